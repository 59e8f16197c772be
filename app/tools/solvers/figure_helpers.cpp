#include "tools/solvers/figure_helpers.h"

#include "core/palette.h"
#include "core/registries.h"
#include "core/strings.h"
#include "core/symbols.h"
#include "figures/fig.h"
#include "figures/fig_style.h"

#include <algorithm>
#include <cmath>

namespace fl {

std::string figLabel(const std::string& symbol, double value, const std::string& unit) {
    if (!std::isfinite(value)) return app::svgSymbol(symbol) + " = ?";
    return app::svgQuantityLabel(symbol, value, unit);
}

void pushFigText(std::vector<std::string>& elements, double x, double y, const std::string& text,
                 const std::string& anchor, const std::string& classes) {
    elements.push_back(figText(x, y, text, anchor, classes));
}

void figLoadBetween(std::vector<std::string>& elements, double x1, double y1, double x2, double y2) {
    elements.push_back("<line fill=\"none\" stroke=\"" + app::currentPalette().text +
                       "\" stroke-width=\"3\" stroke-linejoin=\"round\" x1=\"" + fmtCoord(x1) + "\" y1=\"" +
                       fmtCoord(y1) + "\" x2=\"" + fmtCoord(x2) + "\" y2=\"" + fmtCoord(y2) + "\"/>");
    const double angle = std::atan2(y2 - y1, x2 - x1);
    const double c = std::cos(angle), s = std::sin(angle);
    const double mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
    std::string points;
    for (const Pt corner : {Pt{24, 9}, Pt{24, -9}, Pt{-24, -9}, Pt{-24, 9}})
        points += fmtCoord(mx + corner.x * c - corner.y * s) + "," + fmtCoord(my + corner.x * s + corner.y * c) + " ";
    elements.push_back("<polygon" + figStrokeAttrs("comp") + " points=\"" + points + "\"/>");
}

}  // namespace fl
