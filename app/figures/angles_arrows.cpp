/*
 * Builds the SVG for angle marks and arrows and appends it to a figure. Angle functions and
 * figDataArrow take points in the figure's own coordinates and map them to pixels first, while
 * lengths such as radii and arrow heads are in pixels throughout. Because pixel y runs downwards,
 * the sign of an angle flips between the two systems. One helper computes the arc between two rays
 * for both the drawing and its label positions, so the two agree, and both arrow functions share
 * one routine for shaft and head.
 */
#include "figures/angles_arrows.h"

#include "core/math_constants.h"
#include "core/format.h"
#include "core/symbols.h"
#include "figures/fig_style.h"
#include "figures/primitives.h"

#include <algorithm>
#include <cmath>

namespace fl {

std::string angleLabel(const std::string& name, double degrees)
{
    return app::svgSymbol(name) + " = " + app::figureQuantity(degrees, "°");
}

// Marks the angle from one direction to another, in degrees counter-clockwise from the positive x
// axis. The helper subtracts the sine because pixel y points down. An empty label leaves just the
// arc.
Fig& figAngleSweep(Fig& fig, Pt centre, double fromDeg, double toDeg, const std::string& label,
                   const std::string& labelCls, double radiusPx)
{
    const Pt c = figMap(fig, centre);
    const double r = radiusPx;
    auto onCircle = [&](double radius, double deg) {
        return Pt{c.x + radius * std::cos(degToRad(deg)), c.y - radius * std::sin(degToRad(deg))};
    };
    // The arc runs counter-clockwise, so it covers this much whatever the two angles are.
    const double sweep = std::fmod(std::fmod(toDeg - fromDeg, 360) + 360, 360);
    // fmod keeps the sign of its first argument, so 360 is added before the second one: from 350°
    // to 10° gives −340, then 20. A full turn folds to 0. The large-arc flag is needed above 180°,
    // and the sweep flag 0 means counter-clockwise on screen.
    const std::string d = "M" + fmtPoint(onCircle(r, fromDeg)) + " A" + fmtCoord(r) + " " + fmtCoord(r) + " 0 " +
                          (sweep > 180 ? "1" : "0") + " 0 " + fmtPoint(onCircle(r, toDeg));
    fig.elements.push_back(svgElement("path", "ang", {{"d", d}}));
    if (!label.empty()) {
        // The middle of the arc drawn: from 350° to 10° that is 0°, not the mean 180°.
        const double mid = fromDeg + sweep / 2;
        const double cm = std::cos(degToRad(mid));
        // The text grows away from the arc: to the right of it, to the left, or centred when the
        // direction is within about 17° of vertical. The shift then pulls a side label 4 pixels
        // back towards the arc.
        const char* anchor = cm > 0.3 ? "start" : (cm < -0.3 ? "end" : "middle");
        const double shift = cm > 0.3 ? -4 : (cm < -0.3 ? 4 : 0);
        const Pt at = onCircle(r + 16, mid);
        figAddText(fig, at.x + shift, at.y, label, anchor, labelCls);
    }
    return fig;
}

// Characters of a UTF-8 text, markup included.
static int utf8Length(const std::string& text)
{
    int n = 0;
    // Continuation bytes have the form 10xxxxxx and are skipped, so "α" counts once. Tags count in
    // full: "U<sub>N</sub>" gives 13, which makes such a label claim more room.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

namespace {

// The arc of figAngleArc in pixels: its vertex, start direction, signed sweep (radians), the
// shorter ray's length and the arc's radius.
struct AngleArc {
    Pt v;
    double a1 = 0, delta = 0, m = 0, r = 0;
};

AngleArc angleArcOf(const Fig& fig, Pt vertex, Pt a, Pt b, double maxRadiusPx)
{
    AngleArc arc;
    arc.v = figMap(fig, vertex);
    const Pt pa = figMap(fig, a), pb = figMap(fig, b);
    const Pt d1{pa.x - arc.v.x, pa.y - arc.v.y}, d2{pb.x - arc.v.x, pb.y - arc.v.y};
    arc.a1 = std::atan2(d1.y, d1.x);
    // The difference of two atan2 results can exceed half a turn; the loops bring it into (−π, π],
    // the shorter way round. Directions of 170° and −170° differ by −340°, which becomes 20°.
    double delta = std::atan2(d2.y, d2.x) - arc.a1;
    while (delta > fl::pi) delta -= fl::twoPi;
    while (delta <= -fl::pi) delta += fl::twoPi;
    arc.delta = delta;
    arc.m = std::min(std::hypot(d1.x, d1.y), std::hypot(d2.x, d2.y));
    // The floor of 12 wins over both other limits. With a limit of 30, a shorter ray of 100 gives
    // 42, cut to 30, and one of 20 gives 8.4, raised to 12.
    arc.r = std::max(std::min(0.42 * arc.m, maxRadiusPx), 12.0);
    return arc;
}

}  // namespace

// Lists label positions in order of preference; figAngleArc takes the first.
std::vector<LabelSpot> angleArcLabelSpots(const Fig& fig, Pt vertex, Pt a, Pt b, const std::string& label,
                                          double maxRadiusPx)
{
    const AngleArc arc = angleArcOf(fig, vertex, a, b, maxRadiusPx);
    const double mid = arc.a1 + arc.delta / 2;
    // At distance d along the bisector each ray is d * s away, so dividing a half-width by s tells
    // how far out it fits. The lower bounds on s keep the result finite when the rays coincide.
    const double s = std::sin(std::fabs(arc.delta) / 2);
    const int n = utf8Length(label);
    const double d0 = std::min(10 / std::max(s, 0.15), 34.0) + arc.r + 8;
    // Allows 3.3 pixels of half-width per character plus 7. For a 60° angle and ten characters
    // that is 40 / 0.5 = 80, which exceeds 0.8 of a 90-pixel ray (72), so the label goes behind
    // the vertex.
    const double dist = std::max((3.3 * n + 7) / std::max(s, 0.05), d0);
    auto along = [&](double d) {
        return LabelSpot{{arc.v.x + d * std::cos(mid), arc.v.y + d * std::sin(mid)}, "middle"};
    };
    auto behind = [&](double d) { return along(-(arc.r + d)); };
    // Behind the vertex, the text running on away from it rather than centred.
    auto behindAside = [&](double d) {
        LabelSpot spot = behind(d);
        const double c = -std::cos(mid);
        if (std::fabs(c) > 0.3) spot.anchor = c > 0 ? "start" : "end";
        return spot;
    };
    // Too narrow for the label: behind the vertex instead.
    if (dist > 0.8 * arc.m)
        return {behind(14), behindAside(8), behind(28), behindAside(20), behind(42), along(dist), along(dist + 16)};
    return {along(dist), along(dist + 16), along(dist + 32), behind(14), behind(28)};
}

Fig& figAngleArc(Fig& fig, Pt vertex, Pt a, Pt b, const std::string& label, const std::string& labelCls,
                 double maxRadiusPx)
{
    const AngleArc arc = angleArcOf(fig, vertex, a, b, maxRadiusPx);
    const Pt p1{arc.v.x + arc.r * std::cos(arc.a1), arc.v.y + arc.r * std::sin(arc.a1)};
    const Pt p2{arc.v.x + arc.r * std::cos(arc.a1 + arc.delta), arc.v.y + arc.r * std::sin(arc.a1 + arc.delta)};
    // The large-arc flag stays 0 because the sweep is at most half a turn. A positive one runs
    // clockwise on screen, which is sweep flag 1.
    const std::string d = "M" + fmtPoint(p1) + " A" + fmtCoord(arc.r) + " " + fmtCoord(arc.r) + " 0 0 " +
                          (arc.delta > 0 ? "1" : "0") + " " + fmtPoint(p2);
    fig.elements.push_back(svgElement("path", "ang", {{"d", d}}));
    if (label.empty()) return fig;
    const LabelSpot at = angleArcLabelSpots(fig, vertex, a, b, label, maxRadiusPx).front();
    return figAddText(fig, at.pos.x, at.pos.y, label, at.anchor, labelCls);
}

std::string figArrow(double x1, double y1, double x2, double y2, const std::string& cls, double headLength,
                     double headHalfWidth)
{
    const double len = std::hypot(x2 - x1, y2 - y1);
    // Guards the division below; callers get an empty string for an arrow without direction.
    if (len < 1e-9) return "";
    const Pt u{(x2 - x1) / len, (y2 - y1) / len};
    const Pt base{x2 - headLength * u.x, y2 - headLength * u.y};
    // The shaft stops inside the head so that its butt end does not show at the tip.
    const std::string shaft =
        lineElement({x1, y1}, {x2 - 0.7 * headLength * u.x, y2 - 0.7 * headLength * u.y}, "ar " + cls);
    // Tip first, then the two base corners, offset at right angles to the shaft. An arrow from (0,
    // 0) to (100, 0) with head 9 and half-width 4.5 has corners at (91, ±4.5) and a shaft ending
    // at 93.7.
    const std::vector<Pt> head{{x2, y2},
                               {base.x - headHalfWidth * u.y, base.y + headHalfWidth * u.x},
                               {base.x + headHalfWidth * u.y, base.y - headHalfWidth * u.x}};
    return shaft + svgElement("polygon", "ah " + cls, {{"points", pointsText(head)}});
}

Fig& figDataArrow(Fig& fig, Pt from, Pt to, const std::string& cls)
{
    const Pt a = figMap(fig, from), b = figMap(fig, to);
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    if (len < 2) return fig;
    // Short arrows get a smaller head so that some shaft remains: 20 pixels long gives 8, and from
    // 32.5 on it stays 13.
    const double head = std::min(0.4 * len, 13.0);
    fig.elements.push_back(figArrow(a.x, a.y, b.x, b.y, cls, head, 0.45 * head));
    return fig;
}

PixFig& pixCurrentArrow(PixFig& fig, double x1, double y1, double x2, double y2, const std::string& label,
                        const std::string& labelCls)
{
    const std::string arrow = figArrow(x1, y1, x2, y2, "cur", 9, 4.5);
    // An arrow of no length adds no element, but its label is still placed.
    if (!arrow.empty()) fig.elements.push_back(arrow);
    if (label.empty()) return fig;
    // A level arrow has its label 13 pixels above the middle; any other has it 10 pixels right of
    // its starting x, at half height.
    if (std::fabs(y2 - y1) < 1) return pixAddText(fig, (x1 + x2) / 2, y1 - 13, label, "middle", labelCls);
    return pixAddText(fig, x1 + 10, (y1 + y2) / 2, label, "start", labelCls);
}

}  // namespace fl
