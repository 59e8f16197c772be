#include "figures/shape_figures.h"

#include "core/symbols.h"
#include "figures/angles_arrows.h"
#include "figures/formula_values.h"
#include "figures/shape_drawing.h"

#include <cmath>

namespace fl {

namespace {

// The value, or the fallback when the formula did not give a finite one.
double orElse(double value, double fallback)
{
    return std::isfinite(value) ? value : fallback;
}

}  // namespace

std::string drawSquare(const std::map<std::string, double>& vars, const HighlightFn& hl)
{
    const FormulaValues v(vars, hl);
    const double a = v("a");
    ShapeFig shape;
    shape.sides = {v.side({0, 0}, {a, 0}, "a"), v.side({a, 0}, {a, a}, "a")};
    setRightAngle(shape, {0, 0}, {a, 0}, {0, a});
    setCentreText(shape, v.label("A"), v.cls("A"));
    return finiteShape({{0, 0}, {a, 0}, {a, a}, {0, a}}, shape);
}

std::string drawTriangle3060(const std::map<std::string, double>& vars, const HighlightFn& hl)
{
    const FormulaValues v(vars, hl);
    const double root3 = std::sqrt(3.0);
    const double a = orElse(v("a"), std::isfinite(v("c")) ? v("c") * 0.5 : v("b") / root3);
    const double b = orElse(v("b"), root3 * a);
    const double c = orElse(v("c"), a + a);
    ShapeFig shape;
    shape.sides = {v.side({0, 0}, {0, a}, "a", a), v.side({0, 0}, {b, 0}, "b", b), v.side({0, a}, {b, 0}, "c", c)};
    setRightAngle(shape, {0, 0}, {b, 0}, {0, a});
    // The angles belong to the shape, not to the formula: never highlighted.
    shape.angles = {{{b, 0}, {0, a}, {0, 0}, "30°", "mut"}, {{0, a}, {0, 0}, {b, 0}, "60°", "mut"}};
    return finiteShape({{0, a}, {b, 0}, {0, 0}}, shape);
}

std::string drawTriangle4545(const std::map<std::string, double>& vars, const HighlightFn& hl)
{
    const FormulaValues v(vars, hl);
    const double x = orElse(v("x"), v("y") / std::sqrt(2.0));
    const double y = orElse(v("y"), std::sqrt(2.0) * x);
    ShapeFig shape;
    shape.sides = {v.side({0, 0}, {x, 0}, "x", x), v.side({0, 0}, {0, x}, "x", x), v.side({0, x}, {x, 0}, "y", y)};
    setRightAngle(shape, {0, 0}, {x, 0}, {0, x});
    shape.angles = {{{0, x}, {0, 0}, {x, 0}, "45°", "mut"}, {{x, 0}, {0, x}, {0, 0}, "45°", "mut"}};
    return finiteShape({{0, x}, {x, 0}, {0, 0}}, shape);
}

std::string drawTrapezoid(const std::map<std::string, double>& vars, const HighlightFn& hl)
{
    const FormulaValues v(vars, hl);
    const double a = v("a"), b = v("b"), h = v("h");
    const double d = (b - a) * 0.5;  // how far the bottom reaches past the top at each end
    ShapeFig shape;
    shape.sides = {v.side({0, 0}, {b, 0}, "b"), v.side({d + a, h}, {d, h}, "a")};
    setCentreText(shape, {b * 0.5, h * 0.28}, v.label("A"), v.cls("A"));
    shape.drawBefore = [b, h, label = v.label("h"), cls = v.cls("h")](Fig& fig, Pt) {
        figHeight(fig, {b * 0.5, h}, {b * 0.5, 0}, cls, false, {}, label, {b * 0.5, h * 0.62});
    };
    return finiteShape({{0, 0}, {b, 0}, {d + a, h}, {d, h}}, shape);
}

std::string drawTriangleArea(const std::map<std::string, double>& vars, const HighlightFn& hl)
{
    const FormulaValues v(vars, hl);
    const double g = v("g"), h = v("h");
    const double apexX = 0.3 * g;
    ShapeFig shape;
    shape.sides = {v.side({0, 0}, {g, 0}, "g")};
    setCentreText(shape, {g * 0.62, h / 3}, v.label("A"), v.cls("A"));
    shape.drawBefore = [g, h, apexX, label = v.label("h"), cls = v.cls("h")](Fig& fig, Pt) {
        figHeight(fig, {apexX, h}, {apexX, 0}, cls, true, {g, 0}, label, {apexX, h * 0.5});
    };
    return finiteShape({{0, 0}, {g, 0}, {apexX, h}}, shape);
}

std::string drawTriangleSAS(const std::map<std::string, double>& vars, const HighlightFn& hl)
{
    const FormulaValues v(vars, hl);
    const double a = v("a"), b = v("b"), angleC = v("C");
    const Pt p = polarPt(b, angleC);
    const double c = std::hypot(p.x - a, p.y);
    ShapeFig shape;
    // The third side is only worked out for the drawing: always muted, always with its length.
    shape.sides = {
        v.side({0, 0}, {a, 0}, "a"), v.side({0, 0}, p, "b"), {p, {a, 0}, app::svgQuantityLabel("c", c, ""), "mut"}};
    shape.angles = {{{0, 0}, {a, 0}, p, angleLabel("C", angleC), v.cls("C")}};
    setCentreText(shape, v.label("A"), v.cls("A"));
    return finiteShape({{0, 0}, {a, 0}, p}, shape);
}

std::string drawTrigTriangle(const std::map<std::string, double>& vars, const HighlightFn& hl)
{
    const FormulaValues v(vars, hl);
    const double hyp = orElse(v("hyp"), std::hypot(v("mod"), v("hos")));
    const double mod = orElse(v("mod"), std::sqrt(hyp * hyp - v("hos") * v("hos")));
    const double hos = orElse(v("hos"), std::sqrt(hyp * hyp - mod * mod));
    // A leg longer than the hypotenuse gives a NaN root: no triangle.
    if (!(mod > 0) || !(hos > 0)) return "";
    ShapeFig shape;
    shape.sides = {v.side({0, 0}, {hos, 0}, "hos", hos), v.side({hos, 0}, {hos, mod}, "mod", mod),
                   v.side({0, 0}, {hos, mod}, "hyp", hyp)};
    setRightAngle(shape, {hos, 0}, {0, 0}, {hos, mod});
    shape.angles = {{{0, 0}, {hos, 0}, {hos, mod}, angleLabel("V", v("V")), v.cls("V")}};
    return finiteShape({{0, 0}, {hos, 0}, {hos, mod}}, shape);
}

}  // namespace fl
