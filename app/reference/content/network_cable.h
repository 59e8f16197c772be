#pragma once
// The network-cable reference: the T-568A and T-568B pin-outs of an RJ45 plug, how their
// conductor colour names read and look, and the RJ45 and PoE figures.

#include <string>
#include <vector>

namespace fl {

// Eight colour names each, index 0 = pin 1. "hvid-" + a colour is the white conductor of that
// pair, striped in the colour.
extern const std::vector<std::string> t568aPins;
extern const std::vector<std::string> t568bPins;

// The name without a leading "hvid-".
std::string netBaseColour(const std::string& name);
// "hvid-netblå" -> "hvid/blå", "netblå" -> "blå", "brun" -> "brun".
std::string netColourLabel(const std::string& name);
// Inline HTML cells, one per 8 of width and at least two; a striped conductor starts white.
// Throws std::out_of_range for a colour that is not in colourHex.
std::string netColourSwatch(const std::string& name, int width);

// SVG documents: the two plugs seen from the front and under them an oblique T-568B plug (440 wide,
// as tall as its measured captions make it, its size given when asked), and the powered pins of
// PoE (680 x poeHeight). Both are written in the ink.
std::string rj45Html(int* width = nullptr, int* height = nullptr);
// The figure's height at its width of 680.
extern const int poeHeight;
std::string poeHtml();
// What PoE's polarity signs mean, said under its figure: one line of the figure could not hold it
// at the largest text.
extern const char* const poePolarityNote;

}  // namespace fl
