#include "figures/series_parallel.h"

#include "figures/angles_arrows.h"
#include "figures/fig.h"
#include "figures/fig_style.h"
#include "figures/primitives.h"

#include <algorithm>

namespace fl {

std::string drawParallel(const std::vector<SchematicItem>& items, const SchematicLabel* source,
                         const SchematicLabel* leftLabel, const SchematicLabel* current, const std::string& caption)
{
    // With no items the rails still get one branch's length, so the figure keeps a sane size.
    const int n = std::max(static_cast<int>(items.size()), 1);
    const double x0 = source ? 120 : 140;
    const double x1 = x0 + 90;
    const double xL = x1 + 120.0 * (n - 1);
    PixFig fig;
    fig.width = static_cast<int>(xL) + 130;
    fig.height = 210;
    figPolyline(fig, {{x0, 40}, {xL, 40}});
    figPolyline(fig, {{x0, 175}, {xL, 175}});
    if (source) {
        figPolyline(fig, {{x0, 40}, {x0, 175}});
        figPlates(fig, x0, 108, source->first, source->second, "left");
    } else {
        pixNode(fig, x0, 40);
        pixNode(fig, x0, 175);
        if (leftLabel) pixAddText(fig, 130, 108, leftLabel->first, "end", leftLabel->second);
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        const double xi = x1 + 120.0 * i;
        const SchematicItem& item = items[i];
        figPolyline(fig, {{xi, 40}, {xi, 175}});
        figResistor(fig, xi, 108, true, item.name, item.value, item.cls, item.valueCls);
        if (i + 1 < items.size()) {  // the rails end at the last branch
            pixNode(fig, xi, 40);
            pixNode(fig, xi, 175);
        }
    }
    if (current) pixCurrentArrow(fig, x0 + 16, 40, x1 - 16, 40, current->first, current->second);
    return emitPixFig(fig, caption.empty() ? "Parallelforbindelse" : caption);
}

std::string drawSeries(const std::vector<SchematicItem>& items, const SchematicLabel* source,
                       const SchematicLabel* current, const std::string& caption)
{
    const double xR = 178 + 104.0 * items.size();
    PixFig fig;
    fig.width = static_cast<int>(xR) + 175;
    fig.height = 200;
    figPolyline(fig, {{120, 55}, {xR, 55}, {xR, 165}, {120, 165}, {120, 55}});
    if (source) figPlates(fig, 120, 110, source->first, source->second, "left");
    for (std::size_t i = 0; i < items.size(); ++i) {
        const SchematicItem& item = items[i];
        figResistor(fig, 206 + 104.0 * i, 55, false, item.name, item.value, item.cls, item.valueCls);
    }
    if (current) pixCurrentArrow(fig, xR, 86, xR, 134, current->first, current->second);
    return emitPixFig(fig, caption.empty() ? "Serieforbindelse" : caption);
}

}  // namespace fl
