/*
 * Builds the resistor picture as one string of SVG, with leads in the shared wire style, then the
 * body, then the bands on top, and finds multiplier rows by a linear search for an equal exponent.
 */
#include "tools/solvers/resistor_drawing.h"

#include "core/strings.h"
#include "figures/fig_style.h"

namespace fl {

std::string resistorSvg(const std::vector<std::string>& bands)
{
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 240 80\" width=\"240\" height=\"80\">";
    const std::string wire = figStrokeAttrs("wire");
    svg += "<line" + wire + " x1=\"0\" y1=\"40\" x2=\"40\" y2=\"40\"/>";
    svg += "<line" + wire + " x1=\"200\" y1=\"40\" x2=\"240\" y2=\"40\"/>";
    // The body keeps its own colours in both themes: it is a picture of the real part.
    svg +=
        "<rect x=\"40\" y=\"18\" width=\"160\" height=\"44\" rx=\"16\" fill=\"#e8d3a8\" stroke=\"#8a7550\" "
        "stroke-width=\"2\"/>";
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const std::string& colour = bands[i];
        // Skipping happens after the index is counted, so the bands that follow do not move up.
        if (colour.empty() || colour == "none") continue;
        // Bands stand at 62, 84, 106 and so on, but the last index goes to 170 whatever the count.
        const int x = i + 1 == bands.size() ? 170 : 62 + 22 * static_cast<int>(i);
        svg += "<rect x=\"" + app::intToString(x) + "\" y=\"18\" width=\"12\" height=\"44\" fill=\"" +
               app::htmlAttrEscape(colour) + "\" stroke=\"rgba(0,0,0,0.25)\"/>";
    }
    return svg + "</svg>";
}

const ColourCode* colourByMultiplier(double exponent)
{
    for (const ColourCode& row : multiplierColours)
        if (row.value == exponent) return &row;  // NaN equals nothing
    return nullptr;
}

}  // namespace fl
