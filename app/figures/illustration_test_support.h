#pragma once
// Shared set-up of the formula illustration tests: the worked solution's highlight rule and
// the SVG of an expected drawing, registered the same way as the drawer's own.

#include "figures/drawer_helpers.h"
#include "core/registries.h"
#include "figures/fig.h"
#include "figures/figure_test_support.h"

#include <algorithm>
#include <string>
#include <vector>

namespace illtest {

// "hl" for the sought symbol, "" for the formula's other quantities, "mut" for any other name.
inline fl::HighlightFn solvingFor(const std::string& sought, const std::vector<std::string>& quantities) {
    return [sought, quantities](const std::string& symbol) -> std::string {
        if (symbol == sought) return "hl";
        return std::find(quantities.begin(), quantities.end(), symbol) != quantities.end() ? "" : "mut";
    };
}

// The SVG document of the expected drawing. It is taken off the figure list again, so that
// lastSvg() still is the drawer's whatever the order in which the two are asked for.
inline std::string takeLastSvg() {
    std::string svg = figtest::lastSvg();
    fl::figureRegistry().figures.pop_back();
    return svg;
}
inline std::string svgOf(const fl::Fig& expected) {
    fl::emitFig(expected, "", 540);
    return takeLastSvg();
}
inline std::string svgOf(const fl::PixFig& expected) {
    fl::emitPixFig(expected, "");
    return takeLastSvg();
}

// The caption paragraph of a figure's HTML, "" when it has none.
inline std::string captionOf(const std::string& html) {
    const std::string open = "<p class=\"figcap\">";
    const auto at = html.find(open);
    if (at == std::string::npos) return "";
    const auto start = at + open.size();
    return html.substr(start, html.find("</p>", start) - start);
}

// How often needle occurs in hay.
inline int countOf(const std::string& hay, const std::string& needle) {
    int n = 0;
    for (auto at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + needle.size())) ++n;
    return n;
}

}  // namespace illtest
