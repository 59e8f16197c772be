#include "figures/shape_drawing.h"

#include "figures/fig_style.h"
#include "figures/primitives.h"
#include "figures/shape_figure.h"

#include <cmath>

namespace fl {

std::string quantityLineClass(const std::string& cls)
{
    return cls == "hl" ? "hlL" : "dash";
}

void figHeight(Fig& fig, Pt top, Pt foot, const std::string& cls, bool rightAngle, Pt along, const std::string& label,
               Pt labelAt)
{
    figLine(fig, top, foot, quantityLineClass(cls));
    if (rightAngle) figPath(fig, foot, along, top);
    figTextAt(fig, labelAt, label, 8, 0, "start", cls);
}

void setRightAngle(ShapeFig& shape, Pt at, Pt a, Pt b)
{
    shape.rightAngle = true;
    shape.rightAngleAt = at;
    shape.rightAngleA = a;
    shape.rightAngleB = b;
}

void setCentreText(ShapeFig& shape, const std::string& text, const std::string& cls)
{
    shape.showCenterText = true;
    shape.centerText = text;
    shape.centerCls = cls;
}

void setCentreText(ShapeFig& shape, Pt at, const std::string& text, const std::string& cls)
{
    setCentreText(shape, text, cls);
    shape.centerAtCentroid = false;
    shape.centerPos = at;
}

std::string finiteShape(const std::vector<Pt>& corners, const ShapeFig& shape)
{
    for (const Pt& p : corners)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return "";
    return figPolygonShape(corners, shape);
}

}  // namespace fl
