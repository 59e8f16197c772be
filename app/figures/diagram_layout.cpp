#include "figures/diagram_layout.h"

#include "figures/fig_style.h"

#include <algorithm>
#include <cmath>

namespace fl {

int visibleLength(const std::string& text)
{
    int n = 0;
    bool markup = false;
    for (unsigned char c : text) {
        if (c == '<')
            markup = true;
        else if (c == '>')
            markup = false;
        else if (!markup && (c & 0xC0) != 0x80)
            ++n;
    }
    return n;
}

namespace {

struct Box {
    double left, top, right, bottom;
};

double labelWidth(const std::string& text)
{
    return 7.4 * visibleLength(text) + 4;
}

Box labelBox(const LabelSpot& spot, double w)
{
    const double x = spot.pos.x;
    const double left = spot.anchor == "start" ? x : (spot.anchor == "end" ? x - w : x - w / 2);
    return {left, spot.pos.y - 9, left + w, spot.pos.y + 9};
}

// Smallest distance from an obstacle point to the box, 0 inside it; less 1000 for a box
// that leaves the canvas.
double clearance(const Box& b, const Obstacles& obstacles)
{
    double nearest = 1e18;  // squared, so one root serves the whole scan
    for (const Pt& p : obstacles) {
        const double dx = std::max({b.left - p.x, 0.0, p.x - b.right});
        const double dy = std::max({b.top - p.y, 0.0, p.y - b.bottom});
        nearest = std::min(nearest, dx * dx + dy * dy);
    }
    double clear = std::sqrt(nearest);
    if (b.left < 4 || b.top < 4 || b.right > 596 || b.bottom > 596) clear -= 1000;
    return clear;
}

}  // namespace

void diagPlaceLabel(Fig& fig, Obstacles& obstacles, const std::string& text, const std::string& cls,
                    const std::vector<LabelSpot>& candidates, double minClear)
{
    if (candidates.empty()) return;
    const double w = labelWidth(text);
    double best = -1e9;
    const LabelSpot* chosen = &candidates.front();
    for (const LabelSpot& spot : candidates) {
        const double clear = clearance(labelBox(spot, w), obstacles);
        if (clear >= minClear) {
            chosen = &spot;
            break;
        }
        // A later spot must be clearly better to replace an earlier, preferred one.
        if (clear > best + 2) {
            chosen = &spot;
            best = clear;
        }
    }
    figAddText(fig, chosen->pos.x, chosen->pos.y, text, chosen->anchor, cls);
    const Box b = labelBox(*chosen, w);
    diagAddBox(obstacles, b.left, b.top, b.right, b.bottom);
}

void diagAddBox(Obstacles& obstacles, double left, double top, double right, double bottom)
{
    for (int i = 0; i <= 6; ++i)
        for (int j = 0; j <= 2; ++j) obstacles.push_back({left + i * (right - left) / 6, top + j * (bottom - top) / 2});
}

void diagAddSegment(const Fig& fig, Obstacles& obstacles, Pt a, Pt b)
{
    const Pt pa = figMap(fig, a), pb = figMap(fig, b);
    for (int i = 0; i <= 40; ++i) obstacles.push_back({pa.x + (pb.x - pa.x) * i / 40, pa.y + (pb.y - pa.y) * i / 40});
}

void diagAddArc(Obstacles& obstacles, Pt centre, double radius, double fromDeg, double toDeg)
{
    for (int i = 0; i <= 30; ++i) obstacles.push_back(diagPolar(centre, radius, fromDeg + i * (toDeg - fromDeg) / 30));
}

Pt diagPolar(Pt centre, double radius, double angleDeg)
{
    const double t = degToRad(angleDeg);
    return {centre.x + radius * std::cos(t), centre.y - radius * std::sin(t)};
}

std::vector<double> tickValues(double lo, double hi, double step)
{
    std::vector<double> ticks;
    if (!(step > 0) || !std::isfinite(lo) || !std::isfinite(hi)) return ticks;
    const double first = std::ceil(lo / step - 1e-9);
    // A step far too small for the range would list millions of ticks; no grid wants that.
    if ((hi - lo) / step > 100000 || std::fabs(first) > 2e9) return ticks;
    for (auto k = static_cast<std::int32_t>(first); k * step <= hi + 1e-9; ++k) ticks.push_back(k * step);
    return ticks;
}

double waveX(std::int32_t x0, std::int32_t x1, double angleDeg)
{
    return x0 + (x1 - x0) * angleDeg / 360;
}

}  // namespace fl
