/*
 * Solves an ideal transformer from at least three typed values and draws it. trafoSolve reads the
 * fields and refuses bad input, then lets the rule engine add what it can find to a working map,
 * while an untouched copy of the typed values is kept to judge contradictions. buildSheet turns
 * that map into steps, a control section, a result grid and two drawings made by trafoSvg. The ids
 * in trafoGroups tie it all together: they key the input, the rules' variables, the step names and
 * the labels on the drawing.
 */
#include "tools/solvers/trafo.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <set>
#include <vector>

#include "core/agreement.h"
#include "core/html.h"
#include "core/palette.h"
#include "core/registries.h"
#include "core/sheet_card.h"
#include "core/strings.h"
#include "core/symbols.h"
#include "engine/calc_steps.h"
#include "figures/angles_arrows.h"
#include "figures/fig.h"
#include "figures/fig_style.h"
#include "formulas/examples.h"
#include "tools/solvers/calc_pieces.h"
#include "tools/solvers/calc_tables.h"
#include "tools/solvers/figure_helpers.h"
#include "tools/solvers/solver_helpers.h"
#include "tools/solvers/tool_inputs.h"

namespace fl {

// An id here must match the names used in reportedIds, in labels and in the expressions of
// ratioAndPowerCheck, as all of them look values up by that string. The labels are also read by
// stepNames and labelOf, and may hold HTML, as the one for n does.
const std::vector<ToolFieldGroup> trafoGroups = {
    {"Primær",
     {{"U_P", "Primærspænding", "V", "", Quantity::Voltage},
      {"I_P", "Primærstrøm", "A", "", Quantity::Current},
      {"N_P", "Antal primærvindinger", "", "", Quantity::Turns}}},
    {"Fælles",
     {{"n", "Omsætningsforhold (n = U<sub>P</sub> / U<sub>S</sub>)", "", "", Quantity::Ratio},
      {"S", "Transformerens størrelse", "VA", "", Quantity::ApparentPower},
      {"NV", "Vindinger pr. volt", "vind./V", "", Quantity::TurnsPerVolt}}},
    {"Sekundær",
     {{"U_S", "Sekundærspænding", "V", "", Quantity::Voltage},
      {"I_S", "Sekundærstrøm", "A", "", Quantity::Current},
      {"N_S", "Antal sekundærvindinger", "", "", Quantity::Turns},
      {"R_B", "Belastningens modstand (valgfri)", "Ω", "", Quantity::Resistance}}},
};

namespace {

// A missing id gives NaN, not 0, so callers can tell an unknown value from a real zero with
// std::isfinite.
double valueIn(const std::map<std::string, double>& values, const std::string& id)
{
    const auto it = values.find(id);
    return it == values.end() ? std::numeric_limits<double>::quiet_NaN() : it->second;
}

// a and b are SVG point lists, pasted in as they stand; the two lines share one group and so one
// stroke.
void wiring(std::vector<std::string>& el, const char* a, const char* b)
{
    el.push_back("<g" + figStrokeAttrs("wire") + "><polyline fill=\"none\" points=\"" + a +
                 "\"/><polyline fill=\"none\" points=\"" + b + "\"/></g>");
}

// Must run after the wires are drawn: the filled circles cover the line that passes beneath them.
void terminals(std::vector<std::string>& el)
{
    const auto& pal = app::inkPalette();
    for (const auto& [x, y] : {std::pair{200, 60}, {200, 240}, {430, 60}, {430, 240}})
        el.push_back("<circle cx=\"" + app::intToString(x) + "\" cy=\"" + app::intToString(y) + "\" r=\"4\" fill=\"" +
                     pal.panel + "\" stroke=\"" + pal.text + "\" stroke-width=\"1.5\"/>");
}

// Blue marks a value found by calculation: one still unknown ("?") is not marked.
std::string labelClass(const std::map<std::string, double>& values, const HighlightFn& hl, const std::string& id)
{
    const std::string cls = hl(id);
    return cls == "hl" && !std::isfinite(valueIn(values, id)) ? std::string() : cls;
}

// Runs last in trafoSvg, so that the text lies on top of the drawing.
void labels(std::vector<std::string>& el, const std::map<std::string, double>& values, const HighlightFn& hl)
{
    const auto cls = [&](const std::string& id) { return labelClass(values, hl, id); };
    struct Label {
        const char* id;
        double x, y;
        const char* anchor;
        const char* unit;
    };
    // The anchors make a text grow away from the part it names: U_P ends at x = 102, left of the
    // source, whose edge is at 130 - 20 = 110, and U_S starts at 560, right of the load, which
    // ends at 531 + 18 = 549.
    const Label rows[] = {{"U_P", 102, 150, "end", "V"},   {"I_P", 170, 42, "middle", "A"},
                          {"N_P", 254, 150, "end", ""},    {"N_S", 360, 150, "start", ""},
                          {"I_S", 475, 42, "middle", "A"}, {"U_S", 560, 135, "start", "V"}};
    for (const auto& r : rows)
        pushFigText(el, r.x, r.y, figLabel(r.id, valueIn(values, r.id), r.unit), r.anchor, cls(r.id));

    const double rb = valueIn(values, "R_B");
    // The load is optional, so it is muted unless it was found by calculation; a typed load is
    // muted too.
    const std::string rbClass = cls("R_B").empty() ? "mut" : cls("R_B");
    pushFigText(el, 560, 160,
                std::isfinite(rb) ? app::svgQuantityLabel("R_B", rb, "Ω") : app::svgSymbol("R_B") + " (belastning)",
                "start", rbClass);
    pushFigText(el, 307, 30, "Primær · Sekundær", "middle", "mut");

    // One line, each value in its own colour: a given one is not marked as found.
    const std::string common = figTextRun(figLabel("n", valueIn(values, "n"), ""), cls("n")) + "   ·   " +
                               figTextRun(figLabel("S", valueIn(values, "S"), "VA"), cls("S")) + "   ·   " +
                               figTextRun(figLabel("NV", valueIn(values, "NV"), ""), cls("NV"));
    // The line as a whole gets no class, since each of its three runs carries its own.
    pushFigText(el, 307, 266, common, "middle", "");
}

// R_B is left out on purpose: the load is optional, so it must not be listed as missing. The order
// here is also the order of the result rows and of out.values.
const std::vector<std::string> reportedIds{"U_P", "I_P", "N_P", "n", "S", "NV", "U_S", "I_S", "N_S"};

// S1 and S2 are not fields: they exist only as targets in the power balance of ratioAndPowerCheck,
// and get their descriptions here.
std::map<std::string, std::string> stepNames()
{
    std::map<std::string, std::string> names;
    for (const auto& group : trafoGroups)
        for (const auto& field : group.fields) names[field.id] = field.label;
    names["S1"] = "effekten ind (primær)";
    names["S2"] = "effekten ud (sekundær)";
    return names;
}

std::string labelOf(const std::string& id)
{
    for (const auto& group : trafoGroups)
        for (const auto& field : group.fields)
            if (field.id == id) return field.label;
    return "";
}

// givensAgree: the one rule for typed values finds none that contradict each other; the power
// balance is then judged by it too, so one difference is never a conflict above and a fit below.
std::string ratioAndPowerCheck(VarMap values, bool givensAgree)
{
    // Declared outside the try, so what was finished before an exception is still returned.
    std::string html;
    try {
        // The currents are turned round, since equal power on both sides gives U_P / U_S = I_S /
        // I_P: with 230 V and 10 A against 23 V and 100 A, both are 10.
        std::vector<std::pair<std::string, std::vector<std::string>>> ratios{
            {"U_P/U_S", {"U_P", "U_S"}}, {"N_P/N_S", {"N_P", "N_S"}}, {"I_S/I_P", {"I_S", "I_P"}}};
        bool first = true;
        for (const auto& [expr, names] : ratios) {
            // A ratio is shown only when both its values are known; the introduction comes once,
            // before the first one shown.
            if (!std::all_of(names.begin(), names.end(), [&](const auto& n) { return hasFiniteValue(values, n); }))
                continue;
            if (first)
                html +=
                    "<p class=\"hint0\">Omsætningsforholdet skal være det samme, uanset om det regnes med "
                    "spændinger, vindinger eller strømme:</p>";
            first = false;
            // calcWithSteps stores its result under the target name, so each ratio works on a
            // fresh copy; otherwise it would overwrite n in values.
            VarMap copy = values;
            html += calcWithSteps("n", expr, copy, "").html;
        }
        if (hasFiniteValue(values, "U_P") && hasFiniteValue(values, "I_P") && hasFiniteValue(values, "U_S") &&
            hasFiniteValue(values, "I_S")) {
            // These calls put S1 and S2 into values, where they are read just below. The map is
            // this function's own copy, so the caller's results never gain the two names.
            const std::string s1 = calcWithSteps("S1", "U_P*I_P", values, "VA").html;
            const std::string s2 = calcWithSteps("S2", "U_S*I_S", values, "VA").html;
            html += concat({"<p class=\"hint0\">Ideel transformer: effekten ind er lig effekten ud:</p>", s1, s2});
            // With U_P = 230, U_S = 12,0, S = 60 and n = 19,2, S1 is 60 and S2 is 12 · 19,2 · 60 /
            // 230 = 60,10. The typed values agree within their rounding, so the balance passes
            // whatever the direct comparison says.
            const double a = values.at("S1");
            const double b = values.at("S2");
            // Typed values are rounded: S1 and S2 agree when the typed values do by the one rule.
            html += app::htmlAgreementVerdict(equalToLastDigits(a, b) || givensAgree, a, b);
        }
    } catch (...) {
        // A check that cannot be worked is left out; the sheet stands without it.
    }
    return html;
}

// Sets the message only and leaves ok alone; the caller must still return out itself.
std::string fail(ToolOut& out, const std::string& text)
{
    out.message = app::htmlMessageBox(text, true);
    return {};
}

// Each id in given must have both a reading and a value in the input, as at() throws otherwise;
// trafoSolve catches that.
void buildSheet(ToolOut& out, const ToolInputs& in, const std::set<std::string>& given, VarMap& values,
                const StepOut& run, const std::vector<std::string>& missing, const std::vector<CalcStepEx>& mismatches)
{
    CalcSheet sheet;
    sheet.kind = "Transformer";
    sheet.heading = "Udregning af transformeren";
    // A std::set is walked in sorted order, so the givens come as I_P, N_P, U_P and so on, not in
    // the order of the page.
    for (const auto& id : given)
        sheet.givens.push_back(app::htmlCrumbBlock(id, in.readings.at(id), in.values.at(id), unitOf(id), labelOf(id)));
    if (!missing.empty())
        sheet.intro += app::htmlMessageBox("Disse kunne ikke findes ud fra de givne værdier: " + joinVarNames(missing) +
                                               ". Udfyld flere værdier, hvis du skal bruge dem.",
                                           false);
    if (!mismatches.empty())
        sheet.intro +=
            app::htmlMessageBox("Nogle af de givne værdier passer ikke sammen:<br>" + mismatchText(mismatches), true);
    sheet.steps = run.steps;
    // An empty mismatch list is what tells the control that the typed values agree.
    sheet.check = ratioAndPowerCheck(values, mismatches.empty());

    std::vector<ResultRow> rows;
    std::vector<std::string> shown = reportedIds;
    shown.push_back("R_B");
    for (const auto& id : shown) {
        // Values that were not found get no row; the box about missing values names them instead,
        // apart from R_B.
        if (!hasFiniteValue(values, id)) continue;
        rows.emplace_back(id, values.at(id), unitOf(id), !given.count(id));
        // Only calculated values go out to the caller, and never the load: from U_P, U_S and S
        // these are I_P, n and I_S, while R_B is seen only in the grid.
        if (id != "R_B" && !given.count(id)) out.values.emplace_back(id, values.at(id), unitOf(id));
    }
    sheet.results = app::htmlKvGrid(rows);

    const std::map<std::string, double> all(values.begin(), values.end());
    // The set is captured by value, so the function does not depend on the lifetime of the
    // caller's set.
    const HighlightFn found = [given](const std::string& id) { return given.count(id) ? "" : "hl"; };
    sheet.spoiler = figureImg(trafoSvg(all, found), 680, 285, 720) +
                    "<p class=\"crumb center\">Blå værdier er fundet ved udregning</p>";
    // The alternative drawing gets the typed values only, so what was calculated shows as unknown
    // there.
    sheet.spoilerAlt = figureImg(trafoSvg(in.values, noK()), 680, 285, 720);
    out.sheet = "<div class=\"result\">" + app::htmlSheetCard("tsheet", sheet) + "</div>";
}

}  // namespace

// The order of el is the paint order, so later parts cover earlier ones. The size is given again
// in the figureImg calls of buildSheet and must follow any change here.
std::string trafoSvg(const std::map<std::string, double>& values, const HighlightFn& highlight)
{
    std::vector<std::string> el;
    // The gap between the two lines at x = 130 runs from y = 130 to 170, just the height of the
    // source circle with radius 20; the gap at x = 270 is left for the coil.
    wiring(el, "130,130 130,60 270,60 270,80", "130,170 130,240 270,240 270,220");
    el.push_back("<circle" + figStrokeAttrs("comp") + " cx=\"130\" cy=\"150\" r=\"20\"/>");
    pushFigText(el, 130, 151, "~", "middle", "sym");
    el.push_back(coilPath(270, 1));
    el.push_back("<g" + figStrokeAttrs("ln") +
                 "><line x1=\"302\" y1=\"70\" x2=\"302\" y2=\"230\"/><line x1=\"312\" y1=\"70\" x2=\"312\" "
                 "y2=\"230\"/></g>");
    el.push_back(coilPath(344, 0));
    // The gap from y = 115 to 185 is filled by the load's rectangle, 70 high.
    wiring(el, "344,80 344,60 540,60 540,115", "344,220 344,240 540,240 540,185");
    el.push_back("<rect" + figStrokeAttrs("comp") + " x=\"531\" y=\"115\" width=\"18\" height=\"70\" rx=\"2\"/>");
    terminals(el);
    // The arrows lie on the upper wires, centred at x = 170 and 475, where labels places I_P and
    // I_S.
    el.push_back(figArrow(150, 60, 190, 60, "cur", 9, 4.5));
    el.push_back(figArrow(450, 60, 500, 60, "cur", 9, 4.5));
    labels(el, values, highlight);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 680 285\" width=\"680\" height=\"285\">" +
           app::joinStrings(el, "") + "</svg>";
}

ToolOut trafoSolve(const std::map<std::string, std::string>& fields)
{
    // Must live until the function returns, as the names are needed both while the rules run and
    // while the sheet's control is built.
    DescriberScope names(describeFn(stepNames()));
    ToolOut out;
    out.kind = "Transformer";
    const std::vector<ToolField> fieldsInOrder = fieldsOf(trafoGroups);
    const ToolInputs in = readFields(fields, fieldsInOrder);
    // Comes before the count, so an unreadable or out-of-range value gets its own message instead
    // of a request for more values.
    out.message = refuseTyped(in, fieldRanges(fieldsInOrder));
    if (!out.message.empty()) return out;
    if (in.values.size() < 3) {
        fail(out, "Udfyld mindst tre af værdierne (fx U<sub>P</sub>, U<sub>S</sub> og S).");
        return out;
    }
    std::set<std::string> given;
    for (const auto& [id, value] : in.values) given.insert(id);
    try {
        VarMap values(in.values.begin(), in.values.end());
        // evalStep adds what it finds to values, so the typed ones are copied first;
        // disagreeingSteps needs both maps.
        const VarMap typed = values;
        const StepOut run = evalStep(trafoRules, values);
        if (run.stopped) {
            // The last step holds the box that says which value had no real answer.
            out.message = run.steps.empty() ? noRealAnswerBox() : run.steps.back().body;
            return out;
        }
        std::vector<std::string> missing;
        for (const auto& id : reportedIds)
            if (!hasFiniteValue(values, id)) missing.push_back(id);
        const auto mismatches = disagreeingSteps(run.rules, typed, values, in.halfUnits);
        // With nothing new found there is no sheet, only a message. U_P = 230, U_S = 23 and n = 5
        // contradict each other, as 230 / 23 = 10; U_S = 23, NV = 2 and N_S = 46 agree but lead no
        // further. If steps were found, a contradiction is shown on the sheet instead.
        if (run.steps.empty()) {
            fail(out, mismatches.empty()
                          ? "Med de værdier kan programmet ikke finde mere. Udfyld flere – fx både U<sub>P</sub> og "
                            "U<sub>S</sub> (så kendes n), og S eller en af strømmene."
                          : "De givne værdier passer ikke sammen:<br>" + mismatchText(mismatches));
            return out;
        }
        buildSheet(out, in, given, values, run, missing, mismatches);
    } catch (const std::exception& e) {
        failWith(out, e);
        return out;
    }
    // Set only here, so every earlier return counts as a failure. A sheet that reports
    // contradicting values is still ok.
    out.ok = true;
    return out;
}

}  // namespace fl
