#pragma once
// The electrical circuit symbols and the floor-plan symbols of the installation reference, and
// the picture of a symbol: its body drawn in a 120 x 60 box in the current text colour.

#include <string>
#include <vector>

namespace fl {

struct SymbolInfo {
    std::string id;  // unique within its table; part of flash-card ids
    std::string name;
    std::string description;
    std::string body;  // SVG elements in 0..120 x 0..60, y down, no root
};

extern const std::vector<SymbolInfo> symbolLibrary;  // 24 circuit symbols
extern const std::vector<SymbolInfo> planSymbols;    // 16 floor-plan symbols

// <path d="D"/>, the data inserted as they stand.
std::string svgPath(const std::string& d);
// The SVG document of a symbol at the given width (height width / 2): round lines 2.2 wide in
// the text colour, "fillc" dots filled with it, texts centred and semi-bold.
std::string planSymbolBody(const std::string& body, int width);
// The registered picture's HTML, width x width / 2. Width must be positive; call it while a
// sheet producer runs.
std::string planSymbolSvg(const std::string& body, int width);

}  // namespace fl
