#pragma once
// Whether a circuit or a part acts inductively, capacitively or ohmically: the one rule the
// sheets, tables, captions and figures ask before they name it.

namespace fl {

// +1 inductive (current after the voltage), -1 capacitive (current before it), 0 ohmic.
constexpr int kInductive = 1;
constexpr int kCapacitive = -1;
constexpr int kOhmic = 0;

// What is left of a sum or a difference below this share of the quantities it was worked from is
// rounding, not a reactance: reactances that cancel (resonance, typed or found by trying) leave such
// a remainder. A reactance this far below the impedance leaves Z = √(R² + X²) at R and cos φ = R/Z
// at 1 to the last digit of a double, so φ and Q come out 0: ohmic by the same zero as the angle.
constexpr double kOhmicShare = 5e-9;

// The character of a signed reactive quantity (a reactance, a reactive current or power; plus
// is inductive) against scale, the size of the quantities it comes from (the impedance, the sum
// of the reactances or reactive currents that were added). Ohmic when the quantity is not a
// number or no larger than kOhmicShare of scale.
int reactiveCharacter(double reactive, double scale);

// A difference of terms held in doubles (about 16 digits each) keeps its own digits only down to
// a share of the terms; below this share fewer than the five the sheet prints are left, so what
// is left is the arithmetic's rounding and the terms cancel (resonance typed to the last digits).
constexpr double kRoundingShare = 1e-10;

// A part beside a group at resonance counts for nothing below this share of what the group can
// be: an impedance in series with one that blocks, an admittance beside one that shorts. The
// group's share of the voltage or current is then the whole to more digits than the sheet prints;
// above it, the last typed digits decide how they divide.
constexpr double kNegligibleShare = 1e-6;

// Whether a signed sum whose terms add up to terms (each counted plus) is nothing but rounding:
// zero, not a number, or no larger than kRoundingShare of terms.
bool cancels(double sum, double terms);

// "induktiv", "kapacitiv" or "ohmsk".
const char* characterWord(int character);

}  // namespace fl
