/*
 * Declares an empty type; its one include runs from high to low.
 */
#pragma once
#include "low/Base.h"
struct High {};
