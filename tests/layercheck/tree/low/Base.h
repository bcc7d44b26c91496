/*
 * Holds the empty base of Low and includes nothing, ending the include chain.
 */
#pragma once
struct Base {};
