#include "figures/seg_bar.h"

#include "core/format.h"
#include "core/registries.h"
#include "core/strings.h"
#include "core/symbols.h"
#include "figures/fig.h"
#include "figures/fig_style.h"
#include "figures/primitives.h"

#include <algorithm>
#include <cmath>

namespace fl {

std::string figSegBar(const std::vector<std::pair<std::string, double>>& parts, const std::string& unit,
                      const std::string& caption)
{
    double total = 0;
    for (const auto& part : parts) total += std::fabs(part.second);
    // A part that is not a finite number (a division by zero upstream) has no width to draw.
    if (!(total > 0) || !std::isfinite(total) || parts.size() < 2) return "";
    std::string body;
    double x = 20;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const auto& [name, value] = parts[i];
        const double w = 440 * std::fabs(value) / total;
        // A 2 px gap between neighbours.
        body += svgElement("rect", "seg" + app::intToString(static_cast<int>(i % 4) + 1),
                           {{"x", fmtCoord(x)},
                            {"y", "14"},
                            {"width", fmtCoord(std::max(w - 2, 1.0))},
                            {"height", "30"},
                            {"rx", "3"}});
        // Part names can be typed by the user (price shares): escaped before they become SVG.
        const std::string label = app::svgSymbol(app::htmlAttrEscape(name)) + " = " + app::figureQuantity(value, unit);
        body += figText(x + w / 2, i % 2 == 0 ? 58 : 75, label, "middle", "mut");
        x += w;
    }
    return app::htmlSvgFigure(body, 480, 92, caption, 540);
}

}  // namespace fl
