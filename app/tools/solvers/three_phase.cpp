/*
 * Solves three equal loads in star or delta from whichever fields were typed, and renders the
 * answer as a result sheet. threePhaseSolve reads and checks the fields, picks the load symbol and
 * fills a Run; solveInto then lets the rules add to run.known, looks for typed values that
 * disagree, appends the optional rows and builds the sheet. Refused input, a stopped rule or a run
 * that finds nothing new ends in a message without a sheet, and so does an exception.
 */
#include "tools/solvers/three_phase.h"

#include <cmath>
#include <exception>
#include <set>
#include <vector>

#include "core/agreement.h"
#include "core/format.h"
#include "core/html.h"
#include "core/sheet_card.h"
#include "engine/calc_steps.h"
#include "formulas/examples.h"
#include "rules/rule_eval.h"
#include "tools/solvers/calc_pieces.h"
#include "tools/solvers/calc_tables.h"
#include "tools/solvers/power_triangle_figures.h"
#include "tools/solvers/solver_helpers.h"
#include "tools/solvers/star_delta_figure.h"
#include "tools/solvers/tool_inputs.h"

namespace fl {

// Q keeps its sign: a capacitive load gives it back.
const std::vector<ToolField> threePhaseFields = {
    {"U_N", "Netspænding (mellem to faser)", "V", "400", Quantity::Voltage},
    {"U_F", "Fasespænding (over én belastning)", "V", "", Quantity::Voltage},
    {"I_N", "Netstrøm (i ledningen)", "A", "", Quantity::Current},
    {"I_F", "Fasestrøm (gennem én belastning)", "A", "", Quantity::Current},
    {"R", "Modstand pr. fase (ved cos φ under 1: impedansen Z pr. fase)", "Ω", "", Quantity::Resistance},
    {"cosphi", "Effektfaktor (1 for ren modstand)", "", "1", Quantity::PowerFactor},
    {"P", "Aktiv effekt i alt", "W", "", Quantity::ActivePower},
    {"S", "Tilsyneladende effekt i alt", "VA", "", Quantity::ApparentPower},
    {"Q", "Reaktiv effekt i alt", "VAr", ""},
};

namespace {

const std::string sheetName = "YΔ-arket";

// The state of one solve, handed from step to step. known starts with the typed values and grows
// as the rules run; given keeps the typed symbols, so that computed ones can be told apart later.
struct Run {
    bool star = true;
    std::string connection;
    std::string load;  // "R", or "Z_F" for a load with cos φ below 1
    ToolInputs in;
    VarMap known;
    HalfUnits halfUnits;  // of the values typed, by symbol
    // Symbols, not field ids: what is typed in field R is listed as Z_F when that is the load.
    std::set<std::string> given;
    std::vector<std::string> givenLines;
    std::vector<SheetStep> extra;
};

std::map<std::string, std::string> stepNames()
{
    std::map<std::string, std::string> names;
    for (const ToolField& f : threePhaseFields) names[f.id] = f.label;
    const std::pair<const char*, const char*> more[] = {
        {"Z_F", "impedansen pr. fase"},
        {"R", "modstanden pr. fase"},
        {"phi", "faseforskydningsvinklen"},
        {"P_D", "effekten i trekant"},
        {"P_Y", "effekten i stjerne"},
        {"I_ND", "netstrømmen i trekant"},
        {"I_NY", "netstrømmen i stjerne"},
        {"P_fejl", "effekten med fejlen"},
        {"P_fejlF", "effekten med en fase afbrudt"},
        {"P_fejlK", "effekten med én komponent afbrudt"},
    };
    for (const auto& [symbol, text] : more) names[symbol] = text;
    return names;
}

// The formulas handed to evalStep. The connection decides just the first two; the rest hold for
// both. Star with U_N = 400 and R = 100: U_F = 400/√3 ≈ 230.9, I_F = I_N ≈ 2.309 and P = 400 ·
// 2.309 · √3 ≈ 1600. Delta with the same numbers: U_F = 400, I_F = 4, I_N ≈ 6.928 and P ≈ 4800.
std::vector<CalcStep> rules(const Run& run)
{
    std::vector<CalcStep> list;
    if (run.star) {
        list.push_back({"U_F", "U_N/sqrt(3)", "Stjerne: fasespændingen er netspændingen delt med √3",
                        sheetName + ", stjerne", nullptr});
        list.push_back({"I_F", "I_N", "Stjerne: fasestrømmen er lig netstrømmen", sheetName + ", stjerne", nullptr});
    } else {
        list.push_back({"U_F", "U_N",
                        "Trekant: hver belastning ligger mellem to faser, så U<sub>F</sub> = U<sub>N</sub>",
                        sheetName + ", trekant", nullptr});
        list.push_back({"I_F", "I_N/sqrt(3)", "Trekant: fasestrømmen er netstrømmen delt med √3",
                        sheetName + ", trekant", nullptr});
    }
    const std::string letter = run.load == "R" ? "R" : "Z";
    const std::string common = sheetName + ", fælles";
    list.push_back({run.load, "U_F/I_F", "Ohms lov for én fase (" + letter + " = U<sub>F</sub> / I<sub>F</sub>)",
                    sheetName, nullptr});
    list.push_back({"phi", "acos(cosphi)", "Faseforskydningsvinkel", "12", nullptr});
    list.push_back({"P", "U_N*I_N*sqrt(3)*cosphi", "Aktiv effekt (P = U<sub>N</sub> · I<sub>N</sub> · √3 · cos φ)",
                    common, nullptr});
    list.push_back(
        {"S", "U_N*I_N*sqrt(3)", "Tilsyneladende effekt (S = U<sub>N</sub> · I<sub>N</sub> · √3)", common, nullptr});
    list.push_back({"Q", "U_N*I_N*sqrt(3)*sin(phi)", "Reaktiv effekt (Q = U<sub>N</sub> · I<sub>N</sub> · √3 · sin φ)",
                    common, nullptr});
    // P and S have a second formula from the phase values, so they do not depend on the line
    // values alone; the star example gives 3 · 230.9 · 2.309 ≈ 1600 again.
    list.push_back({"P", "3*U_F*I_F*cosphi",
                    "Aktiv effekt ud fra fasestørrelserne (P = 3 · U<sub>F</sub> · I<sub>F</sub> · cos φ)", sheetName,
                    nullptr});
    list.push_back({"S", "3*U_F*I_F",
                    "Tilsyneladende effekt ud fra fasestørrelserne (S = 3 · U<sub>F</sub> · I<sub>F</sub>)", sheetName,
                    nullptr});
    list.push_back({"cosphi", "P/S", "Effektfaktor (cos φ = P / S)", "13", nullptr});
    return list;
}

std::vector<std::string> outputOrder(const Run& run)
{
    // Both the list of values not found and the result rows follow this order. phi is left out, so
    // it is neither reported as missing nor shown as a result.
    return {"U_N", "U_F", "I_N", "I_F", run.load, "P", "S", "Q", "cosphi"};
}

// "Netspænding (mellem to faser)" reads "Netspænding" beside its value.
std::string shortLabel(const std::string& label)
{
    // Only a label that ends in a parenthesis is cut, at its first " ("; "Aktiv effekt i alt"
    // stays whole.
    if (label.empty() || label.back() != ')') return label;
    const auto cut = label.find(" (");
    return cut == std::string::npos ? label : label.substr(0, cut);
}

void readGivens(Run& run)
{
    for (const ToolField& f : threePhaseFields) {
        if (!hasInput(run.in, f.id)) continue;
        // Field R holds the impedance when the load is Z_F, so its value is stored under run.load;
        // reading and half unit are still looked up by field id.
        const std::string symbol = f.id == "R" ? run.load : f.id;
        const double value = run.in.values.at(f.id);
        run.known[symbol] = value;
        run.halfUnits[symbol] = halfUnitOf(run.in, f.id);
        run.given.insert(symbol);
        run.givenLines.push_back(
            app::htmlCrumbBlock(symbol, run.in.readings.at(f.id), value, f.unit, shortLabel(f.label)));
    }
}

void comparisonRow(Run& run)
{
    if (!hasFiniteValue(run.known, "P") || !hasFiniteValue(run.known, "I_N")) return;
    // The symbols for the other connection go into a copy, so P_D, I_ND and the like stay out of
    // run.known.
    VarMap copy = run.known;
    std::string explanation, first, second;
    if (run.star) {
        // In delta each load has √3 times the voltage and so √3 times the current, which triples
        // its power; the line current gains another √3. From 1600 W and 2.309 A in star come 4800
        // W and 6.928 A.
        copy["P_Y"] = copy.at("P");
        copy["I_NY"] = copy.at("I_N");
        first = calcWithSteps("P_D", "3*P_Y", copy, "W").html;
        second = calcWithSteps("I_ND", "3*I_NY", copy, "A").html;
        explanation =
            "I trekant får hver belastning hele netspændingen (√3 gange mere), så effekten og netstrømmen "
            "bliver 3 gange større:";
    } else {
        copy["P_D"] = copy.at("P");
        copy["I_ND"] = copy.at("I_N");
        first = calcWithSteps("P_Y", "P_D/3", copy, "W").html;
        second = calcWithSteps("I_NY", "I_ND/3", copy, "A").html;
        explanation =
            "I stjerne får hver belastning kun U<sub>N</sub>/√3, så effekten og netstrømmen bliver 3 gange "
            "mindre:";
    }
    run.extra.push_back({"Hvis de samme belastninger kobles i " + std::string(run.star ? "trekant" : "stjerne"),
                         sheetName, "<p class=\"hint0\">" + explanation + "</p>" + concat({first, second}), "", ""});
}

// A resistive load only: cos φ must come out as 1 after the rules, not merely be untyped.
bool resistive(const Run& run)
{
    // run.load alone is not enough: with cosphi left empty and P = 800 and S = 1000 typed, the
    // load is named R but cos φ is 0.8. The tolerance allows for rounding in P / S.
    return run.load == "R" && hasFiniteValue(run.known, "cosphi") && std::abs(run.known.at("cosphi") - 1) <= 1e-12;
}

void faultRow(Run& run)
{
    if (!resistive(run)) return;
    if (!hasFiniteValue(run.known, "R") || !hasFiniteValue(run.known, "U_N") || !hasFiniteValue(run.known, "P")) return;
    VarMap copy = run.known;
    const double P = run.known.at("P");
    // The worked fault power and the text that says what it should be, with ✓ when it is.
    const auto fault = [&](const char* name, const char* formula, const std::string& lead, double expected) {
        const Calc c = calcWithSteps(name, formula, copy, "W");
        // The power is worked from U_N and R but expected as a fraction of P, so the tick shows
        // that the two agree.
        const std::string mark = equalToLastDigits(c.value, expected, P) ? " <span class=\"ok\">✓</span>" : "";
        return c.html + "<p class=\"hint0\">" + lead + app::formatQuantity(expected, "W") + mark + "</p>";
    };
    if (run.star) {
        // With U_N = 400 and R = 100 this is 160000 / 200 = 800, half of the 1600 in star. A
        // broken line and a broken component leave the same circuit, so star needs just this one
        // case.
        const std::string half = fault("P_fejl", "U_N**2/(R+R)", "Det er halv effekt: P / 2 = ", P / 2);
        run.extra.push_back({"Fejl: en fase eller en komponent afbrudt (stjerne uden nul)", sheetName + ", fejl",
                             "<p class=\"hint0\">De to resterende modstande sidder i serie mellem to faser:</p>" + half,
                             "", ""});
        return;
    }
    // Delta with the same numbers has P = 4800: a broken line leaves 1600 + 800 = 2400, half of
    // it, and a broken component 1600 + 1600 = 3200, two thirds.
    const std::string line = fault("P_fejlF", "U_N**2/R+U_N**2/(R+R)", "= halv effekt: P / 2 = ", P / 2);
    const std::string part = fault("P_fejlK", "U_N**2/R+U_N**2/R", "= 2/3 af effekten: 2/3 · P = ", 2 * P / 3);
    run.extra.push_back({"Fejl i trekant", sheetName + ", fejl",
                         "<p class=\"hint0\"><b>En fase afbrudt:</b> én modstand ligger stadig på U<sub>N</sub>, og "
                         "de to andre ligger i serie på U<sub>N</sub>:</p>" +
                             line +
                             "<p class=\"hint0\"><b>Én komponent afbrudt:</b> de to hele modstande ligger stadig på "
                             "U<sub>N</sub>:</p>" +
                             part,
                         "", ""});
}

void buildSheet(ToolOut& out, Run& run, const StepOut& ruled, const std::vector<std::string>& missing,
                const std::vector<CalcStepEx>& mismatches)
{
    CalcSheet sheet;
    sheet.kind = "Trefaset · " + std::string(run.star ? "stjerne (Y)" : "trekant (Δ)");
    sheet.heading = "Trefaset belastning i " + std::string(run.star ? "stjerne" : "trekant");
    if (!missing.empty())
        sheet.intro += app::htmlMessageBox(
            "Disse kunne ikke findes ud fra de givne værdier: " + joinVarNames(missing) + ".", false);
    if (!mismatches.empty())
        sheet.intro +=
            app::htmlMessageBox("Nogle af de givne værdier passer ikke sammen:<br>" + mismatchText(mismatches), true);

    const std::set<std::string> given = run.given;
    const HighlightFn found = [given](const std::string& s) { return given.count(s) ? "" : "hl"; };
    const std::map<std::string, double> all(run.known.begin(), run.known.end());
    sheet.spoiler = starDeltaFigure(run.connection, all, found, run.load);
    std::map<std::string, double> typed = run.in.values;
    // The second figure shows typed values only. They are keyed by field id, so the R field has to
    // be copied to Z_F, or the load would be labelled with a question mark.
    if (run.load == "Z_F" && hasInput(run.in, "R")) typed["Z_F"] = run.in.values.at("R");
    sheet.spoilerAlt = starDeltaFigure(run.connection, typed, noK(), run.load);

    std::vector<ResultRow> rows;
    for (const std::string& s : outputOrder(run))
        if (hasFiniteValue(run.known, s)) rows.emplace_back(s, run.known.at(s), unitOf(s), !given.count(s));
    sheet.results = app::htmlKvGrid(rows);
    sheet.figure = threePhaseTriangleFigure("tfPow", all, found);
    sheet.givens = run.givenLines;
    sheet.steps = ruled.steps;
    sheet.steps.insert(sheet.steps.end(), run.extra.begin(), run.extra.end());
    out.sheet = "<div class=\"result\">" + app::htmlSheetCard("tfsheet", sheet) + "</div>";
}

void solveInto(ToolOut& out, Run& run)
{
    const AngleNames angles{"phi"};
    // Taken before evalStep adds to run.known, because the check for disagreement needs what was
    // typed by itself.
    const VarMap typed = run.known;
    const StepOut ruled = evalStep(rules(run), run.known, &angles);
    if (ruled.stopped) {
        // A value without a real answer (a resistance of 0, …): no sheet, the stop box.
        out.message = ruled.steps.empty() ? noRealAnswerBox() : ruled.steps.back().body;
        return;
    }
    std::vector<std::string> missing;
    for (const std::string& s : outputOrder(run))
        if (!hasFiniteValue(run.known, s)) missing.push_back(s);
    // Typed values can contradict a rule: in star, U_N = 400 calls for U_F ≈ 230.9, so a typed 400
    // does not fit. If steps were found, the sheet is still built and carries the warning.
    const std::vector<CalcStepEx> mismatches = disagreeingSteps(ruled.rules, typed, run.known, run.halfUnits, &angles);
    if (ruled.steps.empty()) {
        out.message = app::htmlMessageBox(
            mismatches.empty() ? "Med de værdier kan programmet ikke finde mere. Udfyld fx netspændingen og enten "
                                 "modstanden pr. fase, strømmen eller effekten."
                               : "De givne værdier passer ikke sammen:<br>" + mismatchText(mismatches),
            true);
        return;
    }
    // The extra rows are a bonus: one that cannot be worked out is left off, the rows before it stay.
    try {
        // Each function pushes its row after all its steps are worked out, so a throw leaves no
        // half-finished row; one in comparisonRow also skips faultRow.
        comparisonRow(run);
        faultRow(run);
    } catch (...) {
    }
    buildSheet(out, run, ruled, missing, mismatches);
    out.ok = true;
}

}  // namespace

ToolOut threePhaseSolve(const std::map<std::string, std::string>& fields, const std::string& connection)
{
    // Must live until the solve is done: step texts get their names from the installed describer,
    // which is withdrawn when the scope ends.
    DescriberScope names(describeFn(stepNames()));
    ToolOut out;
    out.kind = "Trefaset";
    Run run;
    run.in = readFields(fields, threePhaseFields);
    out.message = refuseTyped(run.in, fieldRanges(threePhaseFields));
    if (!out.message.empty()) return out;
    run.connection = connection;
    // Only the exact text Y is star; any other connection is solved as delta, while run.connection
    // keeps the text for the figure.
    run.star = connection == "Y";
    const bool cosGiven = hasInput(run.in, "cosphi");
    // An empty cosphi or a typed 1 means a resistance R, a typed 0.8 an impedance Z_F. This must
    // precede readGivens, which files field R under the symbol chosen here.
    run.load = !cosGiven || std::abs(run.in.values.at("cosphi") - 1) <= 1e-12 ? "R" : "Z_F";
    readGivens(run);
    try {
        solveInto(out, run);
    } catch (const std::exception& e) {
        failWith(out, e);
    }
    return out;
}

}  // namespace fl
