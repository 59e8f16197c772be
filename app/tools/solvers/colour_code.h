#pragma once
// The resistor colour code both ways: a resistance to its rings (four and five), and chosen
// rings to the resistance with its tolerance range. Both answer with HTML and a drawing.

#include <string>
#include <vector>

namespace fl {

// The colour codes of the resistance with four and with five rings and the nearest E12 value;
// the message "Skriv en positiv værdi." for a value that is not a positive number.
std::string colourBands(double resistance, int toleranceIndex);

// The resistance shown by the rings: ringCount 4 or 5; rings holds the ringCount − 2 digits,
// then the multiplier's power of ten. A ring outside its table gives a message, never a read
// past a table.
std::string colourValue(int ringCount, const std::vector<int>& rings, int toleranceIndex);

// The table of one ring count (digitRings 2 or 3) for the resistance, with a note when the
// rings cannot show it exactly, or the hint that it cannot be shown with that many rings.
std::string colourTableHtml(double resistance, int toleranceIndex, int digitRings);

// "4,7 kΩ", "220 Ω", "1,5 MΩ": prefixes up to M, five significant digits.
std::string ohmsText(double resistance);

// The E12 value nearest to the resistance (> 0). The candidates run 1.0·D, 10·D, 1.2·D, 12·D …
// for the decade D of the resistance; of two equally near ones the first met stays.
double nearestE12(double resistance);

}  // namespace fl
