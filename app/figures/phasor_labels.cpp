#include "figures/phasor_labels.h"

#include "figures/angles_arrows.h"
#include "figures/drawer_helpers.h"
#include "figures/fig_style.h"
#include "figures/primitives.h"
#include "figures/text_room.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace fl {

namespace {

const Pt origin{0, 0};

double length(Pt p)
{
    return std::hypot(p.x, p.y);
}
// The pixel direction of an angle (pixel y grows downwards).
Pt pixelDirection(double deg)
{
    return {std::cos(degToRad(deg)), -std::sin(degToRad(deg))};
}
const char* anchorFor(double x)
{
    return x > 0.3 ? "start" : (x < -0.3 ? "end" : "middle");
}

// Points along everything the diagram has drawn before its labels: the arrows, the
// reference arrow, the axes and the zones of the tick numbers.
Obstacles drawnObstacles(const Fig& fig, const VectorLayout& l, const VectorFig& options)
{
    Obstacles obs;
    for (std::size_t k = 0; k + 1 < l.chain.size(); ++k) diagAddSegment(fig, obs, l.chain[k], l.chain[k + 1]);
    diagAddSegment(fig, obs, origin, l.sum);
    if (l.hasReference) diagAddSegment(fig, obs, origin, l.reference);
    diagAddSegment(fig, obs, {l.minX, 0}, {l.maxX, 0});
    diagAddSegment(fig, obs, {0, l.minY}, {0, l.maxY});
    // Every text already written (the tick numbers, the reference's name) by its own box.
    for (const TextBox& box : writtenTextBoxes(fig)) diagAddBox(obs, box.left, box.top, box.right, box.bottom);
    if (!options.grid) return obs;
    // Tick numbers stand left of the y axis and below the x axis.
    const Pt bottom = figMap(fig, {0, l.minY}), top = figMap(fig, {0, l.maxY});
    for (int k = 0; k <= 40; ++k) {
        const double y = bottom.y + (top.y - bottom.y) * k / 40;
        obs.push_back({bottom.x - 12, y});
        obs.push_back({bottom.x - 24, y});
    }
    const Pt left = figMap(fig, {l.minX, 0}), right = figMap(fig, {l.maxX, 0});
    for (int k = 0; k <= 40; ++k) obs.push_back({left.x + (right.x - left.x) * k / 40, left.y + 13});
    return obs;
}

void labelVectors(Fig& fig, Obstacles& obs, const std::vector<Pt>& vectors, const VectorLayout& l,
                  const VectorFig& options)
{
    const Pt centre = figMap(fig, {l.sum.x / 2, l.sum.y / 2});
    for (std::size_t i = 0; i < vectors.size(); ++i) {
        if (length(vectors[i]) < 1e-12) continue;
        const Pt a = figMap(fig, l.chain[i]), b = figMap(fig, l.chain[i + 1]);
        const Pt d{b.x - a.x, b.y - a.y};
        const double len = length(d);
        if (len < 1) continue;
        Pt n{-d.y / len, d.x / len};
        // Away from the middle of the resultant…
        const Pt m{(a.x + b.x) / 2, (a.y + b.y) / 2};
        if ((centre.x - m.x) * n.x + (centre.y - m.y) * n.y > 0) n = {-n.x, -n.y};
        // …and opposite the previous label when the two lie on one line.
        if (i > 0 && opposedOnOneLine(vectors[i - 1], vectors[i])) n = {-n.x, -n.y};
        diagPlaceLabel(fig, obs, vectorLabel(options, i), "vl" + vectorColourDigit(i), vectorLabelSpots(a, b, n), 6);
    }
}

void labelResultant(Fig& fig, Obstacles& obs, const VectorLayout& l, const VectorFig& options)
{
    const double h = length(l.sum);
    if (h <= 1e-12) return;
    const Pt u{l.sum.x / h, -l.sum.y / h};
    Pt n{u.y, -u.x};
    const Pt ref = pixelDirection(options.refAngle);
    if (n.x * ref.x + n.y * ref.y > 0) n = {-n.x, -n.y};  // away from the reference
    diagPlaceLabel(fig, obs, options.resultLabel, options.resultClass,
                   resultLabelSpots(figMap(fig, origin), fig.scale * h, u, n), 6);
}

// The label cut at its first "\n" (a second "\n" stays in the second line).
std::vector<std::string> markLines(const std::string& label)
{
    const auto cut = label.find('\n');
    if (cut == std::string::npos) return {label};
    return {label.substr(0, cut), label.substr(cut + 1)};
}

// A vector's angle against the reference: a dashed reference line from its tail, an arc, and
// the label in the nearest free box, with a leader line when that box is far from the arc.
void drawAngleMark(Fig& fig, Obstacles& obs, const std::vector<Pt>& vectors, const VectorLayout& l, double refA,
                   const AngleMark& mark)
{
    if (mark.index < 0 || static_cast<std::size_t>(mark.index) >= vectors.size()) return;
    const Pt v = vectors[static_cast<std::size_t>(mark.index)];
    if (length(v) < 1e-12) return;
    const double angV = directionDeg(v);
    if (std::fabs(std::remainder(angV - refA, 360)) < 1) return;  // along the reference: no angle

    const Pt tail = l.chain[static_cast<std::size_t>(mark.index)];
    const double lengthPx = length(v) * fig.scale;
    const double refLength = std::clamp(lengthPx / 2, 50.0, 110.0) / fig.scale;
    const Pt refEnd = polarPt(refLength, refA);
    const Pt end{tail.x + refEnd.x, tail.y + refEnd.y};
    figLine(fig, tail, end, "dash");
    diagAddSegment(fig, obs, tail, end);

    const double radius = std::min(0.35 * lengthPx, 40.0);
    const ArcSpan arc = shorterArc(angV, refA);
    figAngleSweep(fig, tail, arc.from, arc.to, "", "", radius);
    const Pt centre = figMap(fig, tail);
    diagAddArc(obs, centre, radius, arc.from, arc.to);
    const Pt middle = diagPolar(centre, radius, (arc.from + arc.to) / 2);

    const std::vector<std::string> lines = markLines(mark.label);
    double width = 0;
    for (const auto& line : lines) width = std::max(width, visibleLength(line) * 7.4 + 4);
    const double hw = width / 2, hh = 9.0 * lines.size();
    const MarkBox box = findMarkBox(obs, middle, hw, hh);
    const Pt c = box.centre;
    if (box.leader) {
        const Pt onBox{std::clamp(middle.x, c.x - hw, c.x + hw), std::clamp(middle.y, c.y - hh, c.y + hh)};
        fig.elements.push_back(lineElement(middle, onBox, "thin"));
    }
    for (std::size_t j = 0; j < lines.size(); ++j)
        figAddText(fig, c.x, c.y - hh + 9 + 18.0 * j, lines[j], "middle", "angt");
    diagAddBox(obs, c.x - hw, c.y - hh, c.x + hw, c.y + hh);
}

// The phase angle between the reference and the resultant, unless its label went to the tip.
void markResultantAngle(Fig& fig, Obstacles& obs, const VectorLayout& l, const VectorFig& options)
{
    const double h = length(l.sum);
    if (l.tipLabel || h <= 1e-9) return;
    const ArcSpan arc = shorterArc(directionDeg(l.sum), options.refAngle);
    if (arc.to - arc.from <= 0.5) return;
    const Pt o = figMap(fig, origin);
    figAngleSweep(fig, origin, arc.from, arc.to, "", "", 54);
    diagAddArc(obs, o, 54, arc.from, arc.to);
    const Pt u{l.sum.x / h, -l.sum.y / h};
    diagPlaceLabel(fig, obs, options.angleLabel, "angt " + options.angleClass,
                   resultAngleSpots(o, fig.scale * h, u, (arc.from + arc.to) / 2), 12);
}

struct Box {
    double left, top, right, bottom;
};

double squaredDistance(const Box& b, Pt p)
{
    const double dx = std::max({b.left - p.x, 0.0, p.x - b.right});
    const double dy = std::max({b.top - p.y, 0.0, p.y - b.bottom});
    return dx * dx + dy * dy;
}

// Squared distance from the box to the nearest obstacle point; the scan stops at the first
// point closer than 1 px, which keeps crowded areas cheap.
double boxClearanceSquared(const Box& b, const Obstacles& obs)
{
    double best = std::numeric_limits<double>::infinity();
    for (const Pt& p : obs) {
        const double d = squaredDistance(b, p);
        if (d < 1) return d;
        best = std::min(best, d);
    }
    return best;
}

}  // namespace

void placePhasorLabels(Fig& fig, const std::vector<Pt>& vectors, const VectorLayout& layout, const VectorFig& options)
{
    // The order decides who yields: each placed text becomes an obstacle for the next.
    Obstacles obs = drawnObstacles(fig, layout, options);
    labelVectors(fig, obs, vectors, layout, options);
    labelResultant(fig, obs, layout, options);
    for (const AngleMark& mark : options.angleMarks) drawAngleMark(fig, obs, vectors, layout, options.refAngle, mark);
    markResultantAngle(fig, obs, layout, options);
}

ArcSpan shorterArc(double a, double b)
{
    const double turn = std::remainder(a - b, 360);  // -180 … 180
    return turn >= 0 ? ArcSpan{b, b + turn} : ArcSpan{b + turn, b};
}

std::vector<LabelSpot> vectorLabelSpots(Pt a, Pt b, Pt normal)
{
    const Pt d{b.x - a.x, b.y - a.y};
    const bool horizontal = std::fabs(d.x) >= std::fabs(d.y);
    std::vector<LabelSpot> spots;
    for (double s : {1.0, -1.0})
        for (double r : {16.0, 30.0, 48.0})
            for (double t : {0.5, 0.35, 0.65, 0.22, 0.78}) {
                Pt p{a.x + t * d.x + s * r * normal.x, a.y + t * d.y + s * r * normal.y};
                if (horizontal) {
                    // The text's middle sits a little further off a level arrow.
                    p.y += s * normal.y > 0 ? 4 : -4;
                    spots.push_back({p, "middle"});
                } else {
                    spots.push_back({p, s * normal.x > 0 ? "start" : "end"});
                }
            }
    // Last, a level arrow's label on its own line, beyond the head or the tail: room a short
    // arrow beside the tick numbers does not have.
    if (horizontal && std::fabs(d.x) > 0) {
        const double dir = d.x > 0 ? 1 : -1;
        spots.push_back({{b.x + 8 * dir, b.y}, dir > 0 ? "start" : "end"});
        spots.push_back({{a.x - 8 * dir, a.y}, dir > 0 ? "end" : "start"});
    }
    return spots;
}

std::vector<LabelSpot> resultLabelSpots(Pt origin, double lengthPx, Pt dir, Pt normal)
{
    std::vector<LabelSpot> spots;
    for (double s : {1.0, -1.0})
        for (double r : {18.0, 36.0, 54.0})
            for (double t : {0.62, 0.5, 0.75, 0.4, 0.86})
                spots.push_back({{origin.x + t * lengthPx * dir.x + s * r * normal.x,
                                  origin.y + t * lengthPx * dir.y + s * r * normal.y},
                                 anchorFor(s * normal.x)});
    return spots;
}

std::vector<LabelSpot> resultAngleSpots(Pt origin, double lengthPx, Pt dir, double midDeg)
{
    std::vector<LabelSpot> spots;
    for (double r : {84.0, 110.0, 140.0}) spots.push_back({diagPolar(origin, r, midDeg), "middle"});
    const Pt e{-dir.y, dir.x};
    for (double r : {18.0, 44.0, 72.0})
        for (double t : {0.3, 0.45, 0.6, 0.8})
            for (double s : {1.0, -1.0})
                spots.push_back(
                    {{origin.x + t * lengthPx * dir.x + s * r * e.x, origin.y + t * lengthPx * dir.y + s * r * e.y},
                     anchorFor(s * e.x)});
    // Last, on the bisector again but running away from the axis it leans from: a small
    // resultant leaves no room beside it, and the tick numbers stand along the axes.
    const Pt away = diagPolar({0, 0}, 1, midDeg);
    if (std::fabs(away.x) > 0.2)
        for (double r : {84.0, 110.0, 140.0}) {
            const Pt p = diagPolar(origin, r, midDeg);
            spots.push_back({{p.x - 10 * (away.x > 0 ? 1 : -1), p.y}, anchorFor(away.x)});
        }
    return spots;
}

MarkBox findMarkBox(const Obstacles& obstacles, Pt target, double halfWidth, double halfHeight)
{
    // Compared squared; the root is taken once for the box returned.
    struct Found {
        Pt centre;
        double clear2 = 0, dist2 = 0;
        bool found = false;
    } nearest, clearest;
    // Rows from the top, boxes from the left; a later box wins only when strictly better.
    for (int row = 0; 14 + 8 * row <= 586; ++row) {
        const double cy = 14 + 8 * row;
        for (int col = 0; halfWidth + 8 + 8 * col <= 592 - halfWidth; ++col) {
            const double cx = halfWidth + 8 + 8 * col;
            const Box b{cx - halfWidth, cy - halfHeight, cx + halfWidth, cy + halfHeight};
            const double clear2 = boxClearanceSquared(b, obstacles);
            const double dist2 = squaredDistance(b, target);
            if (clear2 >= 100 && (!nearest.found || dist2 < nearest.dist2)) nearest = {{cx, cy}, clear2, dist2, true};
            if (!clearest.found || clear2 > clearest.clear2) clearest = {{cx, cy}, clear2, dist2, true};
        }
    }
    const auto box = [](const Found& f, bool leader) {
        return MarkBox{f.centre, std::sqrt(f.clear2), std::sqrt(f.dist2), leader};
    };
    if (nearest.found) return box(nearest, nearest.dist2 > 18 * 18);
    if (clearest.found) return box(clearest, true);
    // A label wider than the canvas has no box at all: centre it on the target.
    return {target, 0, 0, false};
}

}  // namespace fl
