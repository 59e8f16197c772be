#include "figures/fig.h"

#include "core/format.h"
#include "core/registries.h"

#include <algorithm>
#include <cmath>

namespace fl {

const std::string acQuantityNames[10] = {"U", "I", "Z", "cosphi", "phi", "Iw", "Ib", "I_R", "I_L", "I_C"};

std::string fmtCoord(double v)
{
    double r = std::round(v * 10) / 10;
    if (r == 0) r = 0;  // drops the sign of -0
    if (std::isnan(r)) return app::fixedText(r, 1);
    return app::fixedText(r, r == std::floor(r) ? 0 : 1);
}

std::string fmtPoint(Pt p)
{
    return fmtCoord(p.x) + " " + fmtCoord(p.y);
}

Fig fitView(const std::vector<Pt>& points, const FitOpts& opts)
{
    Fig fig;
    fig.width = opts.width;
    fig.height = opts.height;
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    // Written as comparisons so that a NaN coordinate leaves its axis alone.
    for (const Pt& p : points) {
        minX = p.x < minX ? p.x : minX;
        maxX = p.x > maxX ? p.x : maxX;
        minY = p.y < minY ? p.y : minY;
        maxY = p.y > maxY ? p.y : maxY;
    }
    // No points, or no number on an axis: that axis spans 0..1.
    if (minX > maxX) {
        minX = 0;
        maxX = 1;
    }
    if (minY > maxY) {
        minY = 0;
        maxY = 1;
    }
    const double spanX = maxX - minX;
    const double spanY = maxY - minY;
    fig.scale = std::min((opts.height - 2 * opts.marginY) / std::max(spanY, 1e-9),
                         (opts.width - 2 * opts.marginX) / std::max(spanX, 1e-9));
    fig.offsetX = (opts.width - fig.scale * spanX) / 2;
    fig.offsetY = (opts.height - fig.scale * spanY) / 2;
    fig.minX = minX;
    fig.minY = minY;
    return fig;
}

Pt figMap(const Fig& fig, Pt p)
{
    return {(p.x - fig.minX) * fig.scale + fig.offsetX, fig.height - fig.offsetY - (p.y - fig.minY) * fig.scale};
}

static std::string joined(const std::vector<std::string>& elements)
{
    std::string body;
    for (const auto& e : elements) body += e;
    return body;
}

std::string emitFig(const Fig& fig, const std::string& caption, int displayWidth)
{
    return app::htmlSvgFigure(joined(fig.elements), fig.width, fig.height, caption, displayWidth);
}

std::string emitPixFig(const PixFig& fig, const std::string& caption)
{
    return app::htmlSvgFigure(joined(fig.elements), fig.width, fig.height, caption, 540);
}

}  // namespace fl
