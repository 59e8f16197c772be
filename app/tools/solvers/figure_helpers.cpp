/*
 * Builds the text of figure labels and appends text elements to a figure's list, leaving the
 * markup itself to shared helpers.
 */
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

std::string figLabel(const std::string& symbol, double value, const std::string& unit)
{
    // Not finite covers NaN and both infinities, so none of them is printed as a number.
    if (!std::isfinite(value)) return app::svgSymbol(symbol) + " = ?";
    return app::svgQuantityLabel(symbol, value, unit);
}

void pushFigText(std::vector<std::string>& elements, double x, double y, const std::string& text,
                 const std::string& anchor, const std::string& classes)
{
    elements.push_back(figText(x, y, text, anchor, classes));
}

}  // namespace fl
