/*
 * Derives an empty type from Base, whose header arrives twice, directly and through High.h; the
 * include guard there prevents a redefinition.
 */
#pragma once
#include "low/Base.h"
#include "high/High.h"
struct Low : Base {};
