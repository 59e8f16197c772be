#pragma once
// Power conductor colours and fuse tables of the installation reference, the one table from a
// colour name to its display colour, the inline colour swatch and the conductor-colour figure.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace fl {

struct FuseColour {
    std::int32_t ratedCurrent = 0;  // A
    std::string colour;             // indicator colour, Danish
};

struct FuseCharacteristic {
    std::string letter;
    double tripMin = 0;  // magnetic trip current, multiples of the rated current
    double tripMax = 0;
    std::string typicalUse;
    std::string k;  // I_a = k · I_n, equal to tripMax
};

struct ConductorInfo {
    std::string code;
    std::string function;
    std::string swatchKey;   // key of colourHex; "gy" and "pen" are the green-yellow conductor
    std::string colourText;  // the colour as the user reads it
};

extern const std::vector<FuseColour> dFuseColours;                 // rising rated current
extern const std::vector<FuseCharacteristic> fuseCharacteristics;  // B, C, D
extern const std::vector<ConductorInfo> conductorCodes;            // L1, L2, L3, N, PE, PEN
// Colour name -> "#rrggbb", the same in both themes; also the network conductors' colours.
extern const std::map<std::string, std::string> colourHex;

// One block of a swatch: a span with that background holding a no-break space.
std::string swatchCell(const std::string& colour);

// Coloured blocks for running HTML text, one per 8 of width (at least one; green and yellow
// alternating and at least two for "gy" and "pen"); grey "#888" for an unknown key.
std::string powerColourSwatch(const std::string& key, int width);

// One green-yellow conductor strip with its top left corner at (x, y).
std::string stripedConductorSvg(double x, double y, double w, double h, double rx);

// The cross-section of a cable centred on (cx, cy) with one conductor per colour key, the
// first at the top and the others clockwise, and the caption under it. Throws
// std::out_of_range for a key that is neither "gy" nor in colourHex.
void cableCrossSection(std::vector<std::string>& elements, double cx, double cy, const std::vector<std::string>& keys,
                       const std::string& caption);

// The SVG document of the conductor-colour figure, 680 x 262: one strip per conductor code and
// a five- and a three-conductor cable.
std::string cableFigureHtml();

}  // namespace fl
