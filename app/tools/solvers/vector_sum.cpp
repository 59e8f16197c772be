/*
 * Turns rows of typed lengths and angles into one resultant vector, with a worked sheet, a figure
 * and two result values. vectorSolve reads and checks a row, addVector resolves it into
 * components, and after the last row the components are summed and turned back into a length and
 * an angle. A VectorRun is passed along all the way: calc leaves each result in its vars, and
 * later formulas look it up there by name, so the order of the calculations matters. Refusals and
 * exceptions both end as a message with ok unset.
 */
#include "tools/solvers/vector_sum.h"

#include <cmath>
#include <exception>
#include <set>

#include "core/math_constants.h"
#include "core/format.h"
#include "core/html.h"
#include "core/sheet_card.h"
#include "core/snap_to_zero.h"
#include "core/strings.h"
#include "core/symbols.h"
#include "engine/calc_steps.h"
#include "engine/eval_input.h"
#include "engine/reading_question.h"
#include "figures/fig.h"
#include "figures/vector_diagram.h"
#include "tools/solvers/solver_helpers.h"

namespace fl {

namespace {

struct VectorRun {
    VarMap vars;
    // Names of the variables that hold degrees; calc hands them on only when asked to.
    std::set<std::string> angles;
    std::vector<app::PlainStep> steps;
    std::vector<Pt> components;
    int count = 0;
    std::string lengthUnit;  // "" for plain numbers
};

// Returns only the HTML of the step; the number itself is left in run.vars under name, where later
// formulas and run.vars.at() find it.
std::string calc(VectorRun& run, const std::string& name, const std::string& formula, const std::string& unit,
                 bool angles)
{
    return calcWithSteps(name, formula, run.vars, unit, angles ? &run.angles : nullptr).html;
}

void addVector(VectorRun& run, double length, double angle)
{
    // Counting up first makes the names start at 1. Case tells them apart: v1 is a length, V1 its
    // angle.
    const std::string i = app::intToString(++run.count);
    run.vars["v" + i] = length;
    run.vars["V" + i] = angle;
    run.angles.insert("V" + i);
    // For 2 at 30° this gives x1 = 2·cos 30° ≈ 1.732 and y1 = 2·sin 30° = 1. Components are worked
    // out without a unit.
    const std::string x = calc(run, "x" + i, "v" + i + "*cos(V" + i + ")", "", true);
    const std::string y = calc(run, "y" + i, "v" + i + "*sin(V" + i + ")", "", true);
    run.steps.emplace_back("Vektor " + i + " opløses i komposanter", concat({x, y}));
    run.components.push_back({run.vars.at("x" + i), run.vars.at("y" + i)});
}

// The hint goes by quadrant: left of the y axis add 180°; below the x axis (or no
// direction at all) the angle is counted round from the x axis.
std::string angleStep(VectorRun& run, double xs, double ys, double angle)
{
    std::string body;
    // The quotient ys/xs has no use when xs is practically 0, as for 2 at 270°, so the atan line
    // is left out.
    if (std::abs(xs) > 1e-12) {
        // Works on a copy, so the atan value, which may still lack 180°, does not stay in run.vars
        // as V.
        VarMap copy = run.vars;
        body += calcWithSteps("V", "atan(ys/xs)", copy, "°").html;
    }
    // Rounding noise is judged against the resultant's own length, so a cosine that misses 0 by a
    // hair is not taken for a vector pointing left.
    const double x = app::snapToZero(xs, std::hypot(xs, ys));
    const double y = app::snapToZero(ys, std::hypot(xs, ys));
    // Closes the paragraph that each hint below opens, so it belongs only after one of them.
    const std::string shown = "<b>" + app::formatQuantity(angle, "°") + "</b></p>";
    // atan gives −90° to 90°. The sum (−1, 1) gives −45°, and adding 180° makes it 135°. With x
    // and y both positive atan is already the answer and no hint is added.
    if (x < 0)
        body += "<p class=\"hint0\">x er negativ, så vektoren peger mod venstre: læg 180° til → " + shown;
    else if (y < 0 || (x == 0 && y == 0))
        body += "<p class=\"hint0\">Vinklen regnes mod uret fra x-aksen: " + shown;
    return body;
}

}  // namespace

ToolOut vectorSolve(const std::vector<std::pair<std::string, std::string>>& rows)
{
    DescriberScope names(describeFn({{"xs", "summen af x-komposanterne"},
                                     {"ys", "summen af y-komposanterne"},
                                     {"v", "den samlede vektors længde"},
                                     {"V", "den samlede vektors vinkel"}}));
    ToolOut out;
    VectorRun run;
    try {
        // The lengths are plain numbers or quantities of one unit, the first unit typed ("230 V").
        std::string lengthUnit;
        // The first length with a unit decides for all rows: "30 V" and "0,04 kV" are both read in
        // V, as 30 and 40.
        for (const auto& row : rows)
            if (lengthUnit.empty()) lengthUnit = app::typedBaseUnit(row.first);
        if (lengthUnit == "°" || lengthUnit == "%") lengthUnit.clear();
        // Counts every row, blank ones too, so a message names the row's place on the page, while
        // run.count numbers only the vectors added.
        int k = 0;
        for (const auto& [lengthText, angleText] : rows) {
            ++k;
            const std::string name = app::htmlValueSpan("v_" + app::intToString(k));
            const app::QuantityReading length = app::readQuantity(lengthText, lengthUnit);
            const app::QuantityReading angle = app::readQuantity(angleText, "°");
            if (length.empty && angle.empty) continue;
            if (length.empty || angle.empty) {
                out.message = app::htmlMessageBox("Hver vektor skal have både en længde og en vinkel.", true);
                return out;
            }
            // Both fields are read before either is refused, so a row with two bad fields gets
            // both messages in one box.
            const std::string refusal =
                app::readingProblem(length, "længden af " + name, app::htmlAttrEscape(length.typed));
            const std::string angleRefusal =
                app::readingProblem(angle, "vinklen for " + name, app::htmlAttrEscape(angle.typed));
            if (!refusal.empty() || !angleRefusal.empty()) {
                const std::string gap = refusal.empty() || angleRefusal.empty() ? "" : " ";
                out.message = app::htmlMessageBox(refusal + gap + angleRefusal, true);
                return out;
            }
            addVector(run, length.value, angle.value);
        }
        run.lengthUnit = lengthUnit;
        // Without a vector the sums below would be empty formulas.
        if (run.count == 0) {
            out.message = app::htmlMessageBox("Tilføj mindst én vektor.", true);
            return out;
        }
        // These lists hold names to join, as in "x1+x2"; the sums are stored in run.vars as "xs"
        // and "ys".
        std::vector<std::string> xs, ys;
        for (int i = 1; i <= run.count; ++i) {
            xs.push_back("x" + app::intToString(i));
            ys.push_back("y" + app::intToString(i));
        }
        const std::string sx = calc(run, "xs", app::joinStrings(xs, "+"), "", false);
        const std::string sy = calc(run, "ys", app::joinStrings(ys, "+"), "", false);
        run.steps.emplace_back("Komposanterne lægges sammen", concat({sx, sy}));
        // Needs xs and ys in run.vars, so it comes after both sums. The unit comes back here.
        run.steps.emplace_back("Resultantens længde – Pythagoras",
                               calc(run, "v", "sqrt(xs**2+ys**2)", run.lengthUnit, false));

        const double x = run.vars.at("xs");
        const double y = run.vars.at("ys");
        const double v = run.vars.at("v");
        // atan2 takes the quadrant from the signs and copes with x = 0, unlike the atan shown on
        // the sheet.
        double angle = std::atan2(y, x) / fl::radiansPerDegree;
        if (std::abs(angle) < 1e-12) angle = 0;  // also turns −0 into 0
        // atan2 runs from −180° to 180°: −45° becomes 315°, and −180°, from a y of −0, becomes
        // 180°.
        if (angle < 0) angle += 360;
        if (angle >= 360) angle = 0;  // −1e-14 + 360 rounds to 360
        run.steps.emplace_back("Resultantens vinkel – tan V = y / x", angleStep(run, x, y, angle));

        VectorFig fig;
        fig.grid = true;
        fig.resultLabel = app::svgQuantityLabel("v", v, run.lengthUnit);
        fig.resultClass = "hl";
        fig.angleLabel = app::svgSymbol("V") + " = " + app::formatQuantity(angle, "°");
        fig.angleClass = "hl";
        fig.caption = "Vektorerne lagt i forlængelse af hinanden · resultanten er blå";
        out.sheet =
            "<div class=\"result\"><div class=\"spoiler\"><div class=\"facit\"><span class=\"k\">FACIT</span> "
            "<span class=\"big\">|" +
            app::htmlValueSpan("v") + "| = " + app::formatQuantity(v, run.lengthUnit) + " ved " +
            app::formatQuantity(angle, "°") + "</span></div>" + figVectorDiagram(run.components, fig) + "</div>" +
            app::htmlSteps(run.steps) + "</div>";
        // Callers read these by position: length first, then angle.
        out.values = {ToolValue("v", v, run.lengthUnit), ToolValue("V", angle, "°")};
    } catch (const std::exception& e) {
        // Starts afresh, so nothing half-filled goes out with the message.
        out = ToolOut();
        out.message = app::htmlFailureBox(e.what());
        return out;
    }
    out.ok = true;
    return out;
}

}  // namespace fl
