#include "figures/shape_figure.h"

#include "figures/angles_arrows.h"
#include "figures/fig_style.h"
#include "figures/primitives.h"
#include "figures/text_room.h"

namespace fl {

constexpr double angleRadius = 26;  // the largest radius of an angle mark, px

static Pt centroid(const std::vector<Pt>& corners)
{
    Pt c;
    if (corners.empty()) return c;
    for (const Pt& p : corners) {
        c.x += p.x;
        c.y += p.y;
    }
    return {c.x / corners.size(), c.y / corners.size()};
}

std::string figPolygonShape(const std::vector<Pt>& corners, const ShapeFig& shape)
{
    std::vector<Pt> fitPoints = corners;
    fitPoints.insert(fitPoints.end(), shape.fitPoints.begin(), shape.fitPoints.end());
    Fig fig = fitView(fitPoints, shape.customView ? shape.view : FitOpts{});
    const Pt c = centroid(corners);

    figPolygon(fig, corners, "shape");
    if (shape.drawBefore) shape.drawBefore(fig, c);
    for (const ShapeSide& side : shape.sides)
        if (side.cls == "hl") figLine(fig, side.a, side.b, "hlL");
    if (shape.rightAngle) figPath(fig, shape.rightAngleAt, shape.rightAngleA, shape.rightAngleB);
    for (const ShapeAngle& angle : shape.angles) figAngleArc(fig, angle.vertex, angle.a, angle.b, "", "", angleRadius);
    // The side labels keep their places; the angle labels and the centre text find room
    // beside them, so that a steep or flat shape does not stack its labels.
    for (const ShapeSide& side : shape.sides) figSideLabel(fig, side.a, side.b, side.label, c, side.cls, 0);
    for (const ShapeAngle& angle : shape.angles)
        if (!angle.label.empty())
            figAddTextInRoom(fig, angleArcLabelSpots(fig, angle.vertex, angle.a, angle.b, angle.label, angleRadius),
                             angle.label, "angt " + angle.cls);
    for (const ShapeVertexName& v : shape.vertexNames) figVertexLabel(fig, v.p, c, v.name, "vname");
    if (shape.showCenterText) {
        const Pt at = figMap(fig, shape.centerAtCentroid ? c : shape.centerPos);
        figAddTextInRoom(fig, spotsAround(at, "middle", 9, 6), shape.centerText, shape.centerCls);
    }
    if (shape.drawAfter) shape.drawAfter(fig, c);
    return emitFig(fig, shape.hasCaption ? shape.caption : figScaleCaption, 540);
}

}  // namespace fl
