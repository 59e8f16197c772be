/*
 * Solves a right-angled triangle, with the right angle at C, from exactly two typed values of
 * which at least one is a side. triangleSolve keeps the typed input, the growing set of values and
 * the written steps together in one Work. Each step calculates one value from those already there,
 * so the order of the steps matters: acute angle, remaining sides, area and perimeter. Only then
 * is the result tested as a triangle, checked by Pythagoras and drawn. An exception on the way
 * discards everything and gives one common message.
 */
#include "tools/solvers/triangle.h"

#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/agreement.h"
#include "core/format.h"
#include "core/html.h"
#include "core/sheet_card.h"
#include "core/symbols.h"
#include "engine/calc_steps.h"
#include "figures/fig.h"
#include "figures/shape_figure.h"
#include "tools/solvers/calc_pieces.h"
#include "tools/solvers/solver_helpers.h"
#include "tools/solvers/tool_inputs.h"

namespace fl {

// The sides are in any one unit, the same for all three: they have none of their own. An angle is
// one of the two acute angles, refused by name as a side is outside 0°–90°.
const std::vector<ToolField> triangleFields = {
    {"a", "Side a – modstående katete til A", "", "", Quantity::Side},
    {"b", "Side b – hosliggende katete til A", "", "", Quantity::Side},
    {"c", "Hypotenusen", "", "", Quantity::Side},
    {"A", "Vinkel A", "°", "", Quantity::RightAngle},
    {"B", "Vinkel B", "°", "", Quantity::RightAngle},
};

namespace {

// Used both as the text of the exception in requireTriangle and as the message shown when anything
// at all is thrown.
const char* const notATriangle =
    "Disse værdier giver ikke en retvinklet trekant. Hypotenusen skal være den længste side, og vinklerne skal "
    "ligge mellem 0° og 90°.";

using Steps = std::vector<app::PlainStep>;

// Everything but the two angles has no unit, the area and the perimeter included.
std::string unitFor(const std::string& name)
{
    return name == "A" || name == "B" ? "°" : "";
}

// Case matters: "a" is a side, while "A" is the angle opposite it.
bool isSide(const std::string& name)
{
    return name == "a" || name == "b" || name == "c";
}

// Holds the input by reference, so the ToolInputs must outlive it.
struct Work {
    const ToolInputs& in;
    VarMap values;
    Steps steps;
    // Left out where triangleSolve builds the object, so these default names apply.
    AngleNames angles{"A", "B"};

    // Asks the typed input, not values: a calculated value also lands in values but must still
    // count as found.
    bool given(const std::string& name) const { return hasInput(in, name); }
    // The formula may use only names already in values; the result is stored under target for the
    // steps that follow.
    void step(const std::string& title, const std::string& target, const std::string& formula)
    {
        triangleStep(steps, values, &angles, title, target, formula, unitFor(target));
    }
};

// The right angle is written as known too, though it is neither typed nor kept in values.
void givensStep(Work& w, const std::vector<std::string>& givens)
{
    std::string html = "<div class=\"known\">";
    for (const auto& name : givens)
        html += "<div>" + app::htmlEquationLine(name, w.in.readings.at(name), w.in.values.at(name), unitFor(name)) +
                "</div>";
    html += "<div>" + app::htmlValueSpan("C") + " = 90°</div></div>";
    w.steps.emplace_back("Det kender vi", html, StepKind::given);
}

// The sides and angles not given, by which two were given; A is known here whenever an angle was.
void caseSteps(Work& w)
{
    const bool a = w.given("a"), b = w.given("b"), c = w.given("c");
    // The caller lets through one or two sides only. Two sides mean that no angle was typed, so
    // both angles are found here; one side means that both are already known.
    const int sides = int(a) + int(b) + int(c);
    if (sides == 2) {
        // With b = 3 and c = 5, a = sqrt(25 - 9) = 4 and A = acos(0,6) = 53,13°. A leg as long as
        // the hypotenuse gives a = 0, which is refused as no triangle. The angle is worked from
        // the two typed sides, not from the one just found.
        if (!a) {
            w.step("Kateten a – Pythagoras (s. 22)", "a", "sqrt(c**2-b**2)");
            w.step("Vinkel A – cos A = hos.kat / hyp (s. 25)", "A", "acos(b/c)");
        } else if (!b) {
            w.step("Kateten b – Pythagoras (s. 22)", "b", "sqrt(c**2-a**2)");
            w.step("Vinkel A – sin A = mod.kat / hyp (s. 25)", "A", "asin(a/c)");
        } else {
            w.step("Hypotenusen c – Pythagoras (s. 22)", "c", "sqrt(a**2+b**2)");
            w.step("Vinkel A – tan A = mod.kat / hos.kat (s. 25)", "A", "atan(a/b)");
        }
        w.step("Vinkel B – vinkelsummen er 180°", "B", "90-A");
    } else if (b) {
        // Both steps start from the typed side and A, so neither builds on the other: b = 1 and A
        // = 60° give c = 1 / 0,5 = 2 and a = 1,732.
        w.step("Hypotenusen c – cos A = b / c, så c = b / cos A (s. 25)", "c", "b/cos(A)");
        w.step("Kateten a – tan A = a / b, så a = b · tan A (s. 25)", "a", "b*tan(A)");
    } else if (a) {
        w.step("Hypotenusen c – sin A = a / c, så c = a / sin A (s. 25)", "c", "a/sin(A)");
        w.step("Kateten b – tan A = a / b, så b = a / tan A (s. 25)", "b", "a/tan(A)");
    } else {
        // Only the hypotenuse is typed here: c = 10 and A = 30° give a = 5 and b = 8,66.
        w.step("Kateten a – sin A = a / c, så a = c · sin A (s. 25)", "a", "c*sin(A)");
        w.step("Kateten b – cos A = b / c, så b = c · cos A (s. 25)", "b", "c*cos(A)");
    }
}

void requireTriangle(const VarMap& values)
{
    // Written as a negated comparison so that NaN, which valueOrNan gives for a missing value, is
    // refused along with zero and negative values.
    for (const char* name : {"a", "b", "c", "A", "B"})
        if (!(valueOrNan(values, name) > 0)) throw std::runtime_error(notATriangle);
    // B needs no such test: the two angles are worked out to add up to 90°, so A above 0° keeps B
    // below 90°.
    if (!(values.at("A") < 90)) throw std::runtime_error(notATriangle);
}

std::string checkStep(const VarMap& values)
{
    // The calculation stores its result as c, so it works on a copy; otherwise c would be compared
    // with itself.
    VarMap copy = values;
    const Calc check = calcWithSteps("c", "sqrt(a**2+b**2)", copy, "");
    const double c = values.at("c");
    return check.html + (equalToLastDigits(check.value, c) ? "<p class=\"ok\">✓ Passer</p>" : "<p class=\"bad\">✗</p>");
}

std::string figure(const Work& w)
{
    const auto& v = w.values;
    // The right angle is at the origin with the legs along the axes: a = 3 and b = 4 put A at (0,
    // 4) and B at (3, 0).
    const Pt A{0, v.at("b")}, B{v.at("a"), 0}, C{0, 0};
    const auto cls = [&w](const std::string& name) { return w.given(name) ? std::string() : std::string("hl"); };
    const auto side = [&](const std::string& name, Pt from, Pt to) {
        return ShapeSide{from, to, app::svgQuantityLabel(name, v.at(name), ""), cls(name)};
    };
    ShapeFig shape;
    // Each side runs between the two corners it is not named after, so a goes from C to B.
    shape.sides = {side("a", C, B), side("b", C, A), side("c", A, B)};
    shape.rightAngle = true;
    shape.rightAngleAt = C;
    shape.rightAngleA = B;
    shape.rightAngleB = A;
    shape.angles = {ShapeAngle{A, C, B, app::formatQuantity(v.at("A"), "°"), cls("A")},
                    ShapeAngle{B, A, C, app::formatQuantity(v.at("B"), "°"), cls("B")}};
    shape.vertexNames = {{A, "A"}, {B, "B"}, {C, "C"}};
    return figPolygonShape({A, B, C}, shape);
}

// Needs all seven values, as at() throws on a missing one; call it after requireTriangle, so that
// the figure has real lengths to draw.
void finish(ToolOut& out, Work& w)
{
    std::vector<ResultRow> rows;
    for (const char* name : {"a", "b", "c", "A", "B", "Areal", "Omkreds"})
        rows.emplace_back(name, w.values.at(name), unitFor(name), !w.given(name));
    const std::string fig = figure(w);
    out.sheet = "<div class=\"result\"><div class=\"spoiler\">" + app::htmlKvGrid(rows) + fig + "</div>" +
                app::htmlSteps(w.steps) + "</div>";
    // The area and the perimeter are shown in the grid but not passed on as values.
    for (const char* name : {"a", "b", "c", "A", "B"})
        if (!w.given(name)) out.values.emplace_back(name, w.values.at(name), unitFor(name));
}

}  // namespace

ToolOut triangleSolve(const std::map<std::string, std::string>& fields)
{
    DescriberScope names(
        describeFn({{"a", "den ene katete"}, {"b", "den anden katete"}, {"c", "hypotenusen"}, {"Areal", "arealet"}}));
    ToolOut out;
    const ToolInputs in = readFields(fields, triangleFields);
    out.message = refuseTyped(in, fieldRanges(triangleFields));
    if (!out.message.empty()) return out;
    // Key order puts the angles before the sides.
    std::vector<std::string> givens;
    int sides = 0;
    for (const auto& [name, value] : in.values) {
        givens.push_back(name);
        sides += isSide(name);
    }
    // Two angles fix only the shape, not the size, so at least one side is required. A third value
    // is refused even if it fits.
    if (givens.size() != 2 || sides == 0) {
        out.message = app::htmlMessageBox("Udfyld præcis 2 værdier, og mindst én skal være en side.", true);
        return out;
    }
    try {
        Work w{in, VarMap(in.values.begin(), in.values.end()), {}};
        givensStep(w, givens);
        // The other acute angle comes first, since caseSteps works from A whenever just one side
        // is typed: B = 30° must have become A = 60° by then.
        if (w.given("A"))
            w.step("Vinkel B – vinkelsummen er 180°, og C = 90°", "B", "90-A");
        else if (w.given("B"))
            w.step("Vinkel A – vinkelsummen er 180°, og C = 90°", "A", "90-B");
        caseSteps(w);
        // Needs both legs, and the perimeter all three sides, so these steps must follow
        // caseSteps.
        w.step("Areal – ½ · grundlinje · højde (s. 29)", "Areal", "0.5*a*b");
        w.step("Omkreds – siderne lagt sammen", "Omkreds", "a+b+c");
        requireTriangle(w.values);
        w.steps.emplace_back("Kontrol – Pythagoras", checkStep(w.values));
        finish(out, w);
    } catch (...) {
        // Starts over with an empty result, since finish may already have filled in part of it.
        out = ToolOut();
        out.message = app::htmlMessageBox(notATriangle, true);
        return out;
    }
    out.ok = true;
    return out;
}

}  // namespace fl
