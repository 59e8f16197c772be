#pragma once
// When a typed value agrees with the value worked out for it: the one rule every check of the
// program asks, the circuit's judge as well as a worked check on a calculator's sheet.

#include <string>

#include "core/value_input.h"

namespace fl {

// The largest difference between a typed value and its computed value that rounding explains:
// half a unit in its last typed digit, what the rounding of the givens it was computed from
// moves it (propagated), and 1 % of the value itself for a student's rounded steps.
double allowedDifference(double computed, double ownHalfUnit, double propagated);

// Whether typed and computed lie within allowed of each other (give or take the arithmetic's
// last digits).
bool typedValueAgrees(double typed, double computed, double allowed);

// The give or take of typedValueAgrees: the arithmetic's last digits of the larger of a and b.
// A search for the values that fit typed ones adds it to each allowance, so that it stops where
// the verdict agrees.
double lastDigitsOf(double a, double b);

// Whether a value worked out again is the one it was worked from: they differ only in the
// arithmetic's last digits, measured against the larger of the two or against scale, the size of
// the quantities they were worked from when that is larger (a difference that cancels). A
// microvolt or a picofarad is measured against itself, never against 1.
bool equalToLastDigits(double a, double b, double scale = 0);

// The rounding a typed value carries where a count is worked from it: half a unit in its last
// decimal (the reading's halfUnit) for a value typed with decimals ("0,5", "17222,87904", "4,7k");
// none for one typed whole ("8", "1000", "2k"), which a task gives as it is, nor for a calculation.
// A count is stated whole only where this rounding reaches a whole number.
double decimalRounding(const app::QuantityReading& reading);

// Whether two values are one to the reader: alike to the arithmetic's last digits (far below the
// digits typed or printed), or as a sheet writes them with unit (app::figureQuantity). A typed
// value so alike to its worked one is given exactly: a plain ✓, no line of rounding.
bool samePrinted(double a, double b, const std::string& unit);

}  // namespace fl
