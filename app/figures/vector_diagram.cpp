#include "figures/vector_diagram.h"

#include "core/math_constants.h"
#include "core/format.h"
#include "core/strings.h"
#include "core/symbols.h"
#include "figures/angles_arrows.h"
#include "figures/diagram_layout.h"
#include "figures/drawer_helpers.h"
#include "figures/fig_style.h"
#include "figures/phasor_labels.h"
#include "figures/primitives.h"
#include "figures/shape_drawing.h"
#include "figures/text_room.h"

#include <algorithm>
#include <cmath>

namespace fl {

namespace {

const Pt origin{0, 0};

double length(Pt p)
{
    return std::hypot(p.x, p.y);
}

bool allFinite(const std::vector<Pt>& points)
{
    for (const Pt& p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    return true;
}

// The mirror image of p in the line through on with direction dir.
Pt mirrored(Pt p, Pt on, Pt dir)
{
    const double len = length(dir);
    const Pt u{dir.x / len, dir.y / len};
    const Pt w{p.x - on.x, p.y - on.y};
    const double along = w.x * u.x + w.y * u.y;
    return {on.x + 2 * along * u.x - w.x, on.y + 2 * along * u.y - w.y};
}

// Text of a tick number; the largest tick of the axis (if positive) carries the unit. When a tick
// of the axis would need a power of ten, every tick is written as a quantity with its prefix
// ("200 µV", "1 mV", never "0,001 V" beside "200·10⁻⁶"), so the ticks of one axis read alike.
std::string tickText(double t, const std::vector<double>& ticks, const std::string& unit)
{
    double top = 0;
    bool powerOfTen = false;
    for (double v : ticks) {
        top = std::max(top, v);
        powerOfTen = powerOfTen || app::formatNumber(v, 5).find("·10") != std::string::npos;
    }
    if (powerOfTen && !unit.empty()) return app::prefixedQuantity(t, unit);
    std::string text = app::formatNumber(t, 5);
    if (!unit.empty() && t == top) text += " " + unit;
    return text;
}

// A tick number an arrow runs through where it stands: written last, at the first of its other
// spots clear of the labels by then.
struct MovedTick {
    std::string text;
    std::vector<LabelSpot> spots;  // in pixels, clear of every arrow
};

// A tick number beside its axis, or, where an arrow of the diagram runs through it there, kept for
// the spots no arrow runs through (across the axis, to either side of its grid line); dropped
// where arrows cross them all.
void addTickText(Fig& fig, Pt at, const std::string& text, const std::vector<LabelSpot>& spots,
                 const std::vector<std::pair<Pt, Pt>>& arrows, std::vector<MovedTick>& moved)
{
    const Pt q = figMap(fig, at);
    MovedTick tick{text, {}};
    for (const LabelSpot& spot : spots) {
        const LabelSpot placed{{q.x + spot.pos.x, q.y + spot.pos.y}, spot.anchor};
        TextBox box;
        if (!measuredTextBox(figText(placed.pos.x, placed.pos.y, text, placed.anchor, "tick tbig"), box)) continue;
        // What the label keeps clear of once the sheet shows it larger.
        const double room = 0.25 * (box.bottom - box.top);
        box = {box.left - room, box.top - room, box.right + room, box.bottom + room};
        const bool crossed = std::any_of(arrows.begin(), arrows.end(), [&](const std::pair<Pt, Pt>& arrow) {
            return segmentMeetsBox(figMap(fig, arrow.first), figMap(fig, arrow.second), box);
        });
        if (crossed) continue;
        if (&spot == &spots.front()) {
            figAddText(fig, placed.pos.x, placed.pos.y, text, placed.anchor, "tick tbig");
            return;
        }
        tick.spots.push_back(placed);
    }
    if (!tick.spots.empty()) moved.push_back(std::move(tick));
}

// The moved tick number at the first of its spots clear of every label written; left out where
// none is.
void addMovedTick(Fig& fig, const MovedTick& tick)
{
    const std::vector<TextBox> written = writtenTextBoxes(fig);
    for (const LabelSpot& spot : tick.spots) {
        const std::string element = figText(spot.pos.x, spot.pos.y, tick.text, spot.anchor, "tick tbig");
        TextBox box;
        if (!measuredTextBox(element, box)) continue;
        const bool meets = std::any_of(written.begin(), written.end(), [&](const TextBox& other) {
            return box.left < other.right && other.left < box.right && box.top < other.bottom && other.top < box.bottom;
        });
        if (meets) continue;
        fig.elements.push_back(element);
        return;
    }
}

// Every arrow and leg the diagram may draw, in data units.
std::vector<std::pair<Pt, Pt>> drawnArrows(const std::vector<Pt>& vectors, const VectorLayout& l)
{
    std::vector<std::pair<Pt, Pt>> out;
    for (std::size_t k = 0; k + 1 < l.chain.size(); ++k) out.emplace_back(l.chain[k], l.chain[k + 1]);
    for (const Pt& v : vectors) {
        out.emplace_back(origin, v);
        out.emplace_back(Pt{v.x, 0}, v);  // a right triangle's upright leg
    }
    out.emplace_back(origin, l.sum);
    if (l.hasReference) out.emplace_back(origin, l.reference);
    return out;
}

std::vector<MovedTick> drawGrid(Fig& fig, const VectorLayout& l, const VectorFig& options,
                                const std::vector<Pt>& vectors)
{
    const double step = vectorGridStep(std::max(l.maxY - l.minY, l.maxX - l.minX));
    const std::vector<double> xs = tickValues(l.minX, l.maxX, step);
    const std::vector<double> ys = tickValues(l.minY, l.maxY, step);
    // Zero is left out everywhere: the axes lie there. A tick nearer 0 than a millionth of a step
    // is that zero, whatever the size of the quantities drawn.
    const auto offAxis = [step](double t) { return std::fabs(t) > 1e-6 * step; };
    for (double t : xs)
        if (offAxis(t)) figLine(fig, {t, l.minY}, {t, l.maxY}, "grid");
    for (double t : ys)
        if (offAxis(t)) figLine(fig, {l.minX, t}, {l.maxX, t}, "grid");
    const std::vector<std::pair<Pt, Pt>> arrows = drawnArrows(vectors, l);
    std::vector<MovedTick> moved;
    for (double t : xs)
        if (offAxis(t))
            addTickText(fig, {t, 0}, tickText(t, xs, options.unit),
                        {{{0, 13}, "middle"}, {{0, -13}, "middle"}, {{3, 13}, "start"}, {{-3, 13}, "end"}}, arrows,
                        moved);
    for (double t : ys)
        if (offAxis(t))
            addTickText(fig, {0, t}, tickText(t, ys, options.unit), {{{-6, 0}, "end"}, {{6, 0}, "start"}}, arrows,
                        moved);
    return moved;
}

void drawAxes(Fig& fig, const VectorLayout& l, const VectorFig& options)
{
    figLine(fig, {l.minX, 0}, {l.maxX, 0}, "axis");
    figLine(fig, {0, l.minY}, {0, l.maxY}, "axis");
    if (!l.hasReference) {
        // Beside the axes' ends, or just above them where a tick number took the place.
        const Pt xEnd = figMap(fig, {l.maxX, 0}), yEnd = figMap(fig, {0, l.maxY});
        figAddTextInRoom(fig, {{{xEnd.x + 8, xEnd.y}, "start"}, {{xEnd.x - 4, xEnd.y - 14}, "end"}}, "x", "mut");
        figAddTextInRoom(fig, {{{yEnd.x, yEnd.y - 10}, "middle"}, {{yEnd.x + 8, yEnd.y + 4}, "start"}}, "y", "mut");
        return;
    }
    figDataArrow(fig, origin, l.reference, "ref");
    figTextAt(fig, l.reference, options.refLabel, 10, 0, "start", "vname");
}

// The angle label beside a resultant that lies too close to the reference for an arc.
void drawTipLabel(Fig& fig, const VectorLayout& l, const VectorFig& options)
{
    const Pt s = l.sum;
    const std::string cls = "angt " + options.angleClass;
    if (std::fabs(s.x) >= std::fabs(s.y)) {
        figTextAt(fig, s, options.angleLabel, s.x > 0 ? 12 : -12, -4, s.x > 0 ? "start" : "end", cls);
        return;
    }
    const double h = length(s);
    Pt n{-s.y / h, s.x / h};
    // Away from the reference direction.
    const double ref = degToRad(options.refAngle);
    if (n.x * std::cos(ref) + n.y * std::sin(ref) > 0) n = {-n.x, -n.y};
    const char* anchor = n.x > 0.3 ? "start" : (n.x < -0.3 ? "end" : "middle");
    figTextAt(fig, {0.35 * s.x, 0.35 * s.y}, options.angleLabel, 18 * n.x, -18 * n.y, anchor, cls);
}

void drawRightTriangle(Fig& fig, const std::vector<Pt>& vectors, const VectorFig& options)
{
    if (vectors.empty()) return;
    const Pt v = vectors.front();
    const Pt foot{v.x, 0};
    figLine(fig, origin, foot, quantityLineClass(options.xLegClass));
    figLine(fig, foot, v, quantityLineClass(options.yLegClass));
    if (std::fabs(v.x) > 1e-9 && std::fabs(v.y) > 1e-9) figPath(fig, foot, origin, v);
    // Under the x axis the tick numbers come first; the leg's label goes below them.
    figSideLabel(fig, origin, foot, options.xLegLabel, v, options.xLegClass, options.grid && v.y > 0 ? 32 : 0);
    figSideLabel(fig, foot, v, options.yLegLabel, origin, options.yLegClass, 0);
    figDataArrow(fig, origin, v, "res");
    figSideLabel(fig, origin, v, options.resultLabel, foot, options.resultClass, 0);
}

void drawFromOrigin(Fig& fig, const std::vector<Pt>& vectors, const VectorLayout& l, const VectorFig& options)
{
    // The head-to-tail construction, dashed: each vector moved to the tip of the sum before it.
    for (std::size_t k = 1; k < vectors.size(); ++k)
        if (length(vectors[k]) > 1e-12) figLine(fig, l.chain[k], l.chain[k + 1], "dash");
    const Pt s = l.sum;
    for (std::size_t i = 0; i < vectors.size(); ++i) {
        const Pt v = vectors[i];
        const double h = length(v);
        if (h < 1e-12) continue;
        const std::string digit = vectorColourDigit(i);
        figDataArrow(fig, origin, v, "c" + digit);
        const Pt u{v.x / h, -v.y / h};
        if (std::fabs(u.x) >= std::fabs(u.y))
            figTextAt(fig, v, vectorLabel(options, i), 4 * u.x, -13, u.x > 0 ? "end" : "start", "vl" + digit);
        else
            figTextAt(fig, v, vectorLabel(options, i), s.x > 0 ? -9 : 9, v.y > 0 ? -11 : 11, s.x > 0 ? "end" : "start",
                      "vl" + digit);
    }
    figDataArrow(fig, origin, s, "res");
    double h = length(s);
    if (h < 1e-12) h = 1;
    const Pt u{s.x / h, -s.y / h};
    const double dx = u.x >= 0 ? 16 * u.x + 4 : 16 * u.x - 4;
    figTextAt(fig, s, options.resultLabel, dx, 16 * u.y - 12, u.x >= 0 ? "start" : "end", options.resultClass);
}

void drawHeadToTail(Fig& fig, const std::vector<Pt>& vectors, const VectorLayout& l, const VectorFig& options)
{
    const Pt s = l.sum;
    for (std::size_t i = 0; i < vectors.size(); ++i) {
        const Pt v = vectors[i];
        if (length(v) < 1e-12) continue;
        const std::string digit = vectorColourDigit(i);
        const Pt a = l.chain[i], b = l.chain[i + 1];
        figDataArrow(fig, a, b, "c" + digit);
        if (options.phasorMode) continue;  // the label stage places these
        Pt away{s.x / 2, s.y / 2};
        if (i > 0 && opposedOnOneLine(vectors[i - 1], v)) away = mirrored(away, a, v);
        double offset = 0;  // the default distance of figSideLabel
        if (options.grid && std::fabs(a.x) < 1e-9 && std::fabs(b.x) < 1e-9)
            offset = 32;  // beside the y tick numbers
        else if (options.grid && std::fabs(a.y) < 1e-9 && std::fabs(b.y) < 1e-9)
            offset = 26;
        figSideLabel(fig, a, b, vectorLabel(options, i), away, "vl" + digit, offset);
    }
    figDataArrow(fig, origin, s, "res");
    if (!options.phasorMode) {
        const Pt firstTip = l.chain.size() > 1 ? l.chain[1] : origin;
        figSideLabel(fig, origin, s, options.resultLabel, firstTip, options.resultClass, 0);
    }
}

// The resultant's angle from the x axis, counter-clockwise, outside phasor mode.
void drawAngle(Fig& fig, const VectorLayout& l, const VectorFig& options)
{
    const double a = std::fmod(directionDeg(l.sum) + 360, 360);
    if (l.tipLabel || length(l.sum) <= 1e-9 || a <= 0.5) return;
    figAngleSweep(fig, origin, 0, a, options.angleLabel, "angt " + options.angleClass, 36);
}

}  // namespace

VectorLayout vectorLayout(const std::vector<Pt>& vectors, const VectorFig& options)
{
    VectorLayout l;
    Pt sum;
    l.chain.push_back(sum);
    for (const Pt& v : vectors) {
        sum = {sum.x + v.x, sum.y + v.y};
        l.chain.push_back(sum);
    }
    l.sum = sum;

    std::vector<Pt> extent = l.chain;
    if (!options.refLabel.empty()) {
        double far = 0;
        for (const Pt& p : l.chain) far = std::max(far, length(p));
        l.hasReference = true;
        l.reference = polarPt(1.18 * far, options.refAngle);
        extent.push_back(l.reference);
    }
    if (options.fromOrigin) extent.insert(extent.end(), vectors.begin(), vectors.end());
    // The chain starts at the origin, so the view always holds it.
    l.minX = l.maxX = l.minY = l.maxY = 0;
    for (const Pt& p : extent) {
        l.minX = std::min(l.minX, p.x);
        l.maxX = std::max(l.maxX, p.x);
        l.minY = std::min(l.minY, p.y);
        l.maxY = std::max(l.maxY, p.y);
    }
    const double span = std::max({l.maxX - l.minX, l.maxY - l.minY, 1e-9});
    l.minX -= 0.12 * span;
    l.maxX += 0.12 * span;
    l.minY -= 0.12 * span;
    l.maxY += 0.12 * span;

    const double rel = std::remainder(directionDeg(sum) - (options.phasorMode ? options.refAngle : 0), 360);
    l.tipLabel = length(sum) > 1e-9 && std::fabs(rel) < 8 && !options.angleLabel.empty() && !options.rightTriangle;
    if (l.tipLabel) {
        // Room for the label beside the tip.
        if (std::fabs(sum.x) >= std::fabs(sum.y)) {
            if (sum.x > 0)
                l.maxX += 0.45 * span;
            else
                l.minX -= 0.45 * span;
        } else if (sum.y > 0) {
            l.maxY += 0.14 * span;
        } else {
            l.minY -= 0.14 * span;
        }
    }
    return l;
}

double vectorGridStep(double extent)
{
    const double g = extent / 10;
    const double p = std::pow(10.0, std::floor(std::log10(g)));
    for (double m : {1.0, 2.0, 2.5, 5.0})
        if (m * p >= g) return m * p;
    return 10 * p;
}

std::string vectorLabel(const VectorFig& options, std::size_t i)
{
    if (i < options.labels.size()) return options.labels[i];
    return app::htmlToSvgText("v<sub>" + app::uintToString(i + 1) + "</sub>");
}

double directionDeg(Pt v)
{
    return std::atan2(v.y, v.x) / fl::radiansPerDegree;
}

std::string vectorColourDigit(std::size_t i)
{
    return std::string(1, static_cast<char>('1' + i % 4));
}

bool opposedOnOneLine(Pt a, Pt b)
{
    const double la = length(a), lb = length(b);
    return la > 1e-12 && lb > 1e-12 && a.x * b.x + a.y * b.y < 0 && std::fabs(a.x * b.y - a.y * b.x) < 1e-6 * la * lb;
}

std::string figVectorDiagram(const std::vector<Pt>& vectors, const VectorFig& options)
{
    if (!allFinite(vectors) || !std::isfinite(options.refAngle)) return "";
    const VectorLayout l = vectorLayout(vectors, options);
    // Sums of huge vectors can still overflow.
    if (!allFinite(l.chain) || !std::isfinite(l.maxX - l.minX) || !std::isfinite(l.maxY - l.minY)) return "";
    Fig fig = fitView({{l.minX, l.minY}, {l.maxX, l.maxY}}, FitOpts{600, 600, 60, 48});
    const std::vector<MovedTick> moved = options.grid ? drawGrid(fig, l, options, vectors) : std::vector<MovedTick>();
    drawAxes(fig, l, options);
    if (l.tipLabel) drawTipLabel(fig, l, options);
    if (options.rightTriangle)
        drawRightTriangle(fig, vectors, options);
    else if (options.fromOrigin)
        drawFromOrigin(fig, vectors, l, options);
    else
        drawHeadToTail(fig, vectors, l, options);
    if (!options.phasorMode)
        drawAngle(fig, l, options);
    else if (!options.rightTriangle && !options.fromOrigin)
        placePhasorLabels(fig, vectors, l, options);
    for (const MovedTick& tick : moved) addMovedTick(fig, tick);
    return emitFig(fig, options.caption, 600);
}

}  // namespace fl
