/*
 * Works out the capacitors that lift a load's cos φ to a wanted value and writes the calculation
 * as a sheet. compSolve reads the fields and stops at the first refusal; otherwise solve puts the
 * typed values in one map of variables and compSteps runs the formulas on it. Each formula stores
 * its result under a name that later formulas read, so the order of the steps matters. The result
 * grid, the checks and the figure are made afterwards from the same map.
 */
#include "tools/solvers/compensation.h"

#include <cmath>
#include <exception>
#include <set>
#include <vector>

#include "core/agreement.h"
#include "core/format.h"
#include "core/html.h"
#include "core/sheet_card.h"
#include "core/symbols.h"
#include "engine/calc_steps.h"
#include "engine/parser.h"
#include "rules/rule_eval.h"
#include "tools/solvers/cable_tools.h"
#include "tools/solvers/formula_step.h"
#include "tools/solvers/power_triangle_figures.h"
#include "tools/solvers/solver_helpers.h"
#include "tools/solvers/tool_inputs.h"

namespace fl {

// The voltage's field serves both nets; its page fills in the usual voltage.
const std::vector<ToolField> compensationFields = {
    {"P", "Belastningens aktive effekt", "W", "", Quantity::ActivePower},
    {"I", "…eller strømmen før kompensering (hvis P ikke er givet)", "A", "", Quantity::Current},
    {"cosphi1", "cos φ før kompensering", "", "", Quantity::PowerFactor},
    {"cosphi2", "Ønsket cos φ efter kompensering", "", "0,95", Quantity::PowerFactor},
    {"U", "1-faset: spændingen U · 3-faset: netspændingen U<sub>N</sub>", "V", "", Quantity::Voltage},
    {"f", "Frekvens", "Hz", "50", Quantity::Frequency},
};

namespace {

// One table serves all the variants, so it also holds names that some runs do not produce, such as
// QC1 (three-phase) and U_F (star).
Describer compDescriber()
{
    return describeFn({{"P", "aktiv effekt"},
                       {"I1", "strømmen før kompensering"},
                       {"I2", "strømmen efter kompensering"},
                       {"I", "strømmen"},
                       {"phi1", "vinklen før kompensering"},
                       {"phi2", "vinklen efter kompensering"},
                       {"Q1", "reaktiv effekt før kompensering"},
                       {"Q2", "reaktiv effekt efter kompensering"},
                       {"QC", "den reaktive effekt, kondensatorerne skal levere"},
                       {"QC1", "den reaktive effekt pr. kondensator"},
                       {"XC", "kondensatorens kapacitive reaktans"},
                       {"C", "kondensatorens kapacitet"},
                       {"U_F", "fasespændingen"},
                       {"S1", "tilsyneladende effekt før kompensering"},
                       {"S2", "tilsyneladende effekt efter kompensering"}});
}

struct CompRun {
    // A reference, so the inputs must outlive the run; compSolve keeps them as a local until solve
    // has returned.
    const ToolInputs& in;
    bool threePhase;
    // Set only together with threePhase; three-phase without delta means star.
    bool delta;
    bool givenP;        // P typed; else it comes from I
    // The key the typed voltage gets in the variable map. It must match the name written in the
    // formulas, while the input field is called U for both nets.
    std::string uName;  // "U" or "U_N"
};

// True also when P is typed, so it is not the opposite of givenP: with both typed, the current
// serves as a control.
bool typedCurrent(const CompRun& run)
{
    return std::isfinite(inputOr(run.in, "I"));
}

// A refusal box, or "" when the input can be worked with.
std::string refusal(const ToolInputs& in)
{
    // Comes first because an unreadable field has no finite value either and would otherwise be
    // reported as missing.
    if (!in.unreadable.empty()) return refuseTyped(in, {});
    std::vector<std::string> missing;
    for (const char* id : {"cosphi1", "cosphi2", "U", "f"})
        if (!std::isfinite(inputOr(in, id))) missing.push_back(id);
    const bool power = std::isfinite(inputOr(in, "P")) || std::isfinite(inputOr(in, "I"));
    // The ending "P eller I" is always part of this message, even when just another field is
    // missing: with P typed but no cosphi2 it still asks for cosphi2 and P or I.
    if (!missing.empty() || !power)
        return app::htmlMessageBox("Udfyld " + (missing.empty() ? "" : joinVarNames(missing) + " og ") + "P eller I.",
                                   true);
    // Refused in the order the sheet restates them.
    const std::string outOfRange =
        refuseTyped(in, fieldRanges(compensationFields, {"P", "I", "U", "f", "cosphi1", "cosphi2"}));
    // The ranges are checked before the two cos φ are compared, so a wanted 1,05 is refused for
    // its range instead of passing as larger than 0,7.
    if (!outOfRange.empty()) return outOfRange;
    // Equal values are refused too: they would make QC zero, and the reactance is found by
    // dividing by QC. Past this line Q1 is larger than Q2.
    if (inputOr(in, "cosphi1") >= inputOr(in, "cosphi2"))
        return app::htmlMessageBox(
            "Den ønskede cos φ skal være større end den nuværende – ellers er der intet at kompensere.", true);
    return "";
}

std::vector<std::string> givenLines(const CompRun& run)
{
    // The spelled-out return type keeps this a reference to the stored reading; without it the
    // lambda would return a copy.
    const auto typed = [&](const std::string& id) -> const app::QuantityReading& { return readingOf(run.in, id); };
    const auto value = [&](const std::string& id) { return inputOr(run.in, id); };
    std::vector<std::string> lines;
    if (run.givenP) lines.push_back(app::htmlCrumbBlock("P", typed("P"), value("P"), "W", "aktiv effekt"));
    // The typed current is called I1 when P is worked out from it. When P is typed as well, I1 is
    // the name of the computed current, so the typed one is shown as plain I.
    if (typedCurrent(run))
        lines.push_back(app::htmlCrumbBlock(
            run.givenP ? "I" : "I1", typed("I"), value("I"), "A",
            run.givenP ? "strøm før kompensering – regnes efter til kontrol" : "strøm før kompensering"));
    lines.push_back(
        app::htmlCrumbBlock(run.uName, typed("U"), value("U"), "V", run.threePhase ? "netspænding" : "spænding"));
    lines.push_back(app::htmlCrumbBlock("f", typed("f"), value("f"), "Hz", "frekvens"));
    lines.push_back(app::htmlCrumbBlock("cosphi1", typed("cosphi1"), value("cosphi1"), "", "før kompensering"));
    lines.push_back(
        app::htmlCrumbBlock("cosphi2", typed("cosphi2"), value("cosphi2"), "", "ønsket efter kompensering"));
    return lines;
}

// Rows 5–7: the capacitor's reactance and capacitance, one capacitor or three per load.
void capacitorSteps(SheetContext& sheet, const CompRun& run)
{
    // A single capacitor lies on U and supplies all of QC. With QC = 1383 VAr at 230 V and 50 Hz,
    // XC is 230²/1383 = 38,25 Ω and C is 1/(2·π·50·38,25), about 83,2 µF.
    if (!run.threePhase) {
        addFormulaStep(sheet, "Kondensatorens reaktans (Q = U² / X)", "13", {{"XC", "U**2/QC", "Ω"}}, "");
        addFormulaStep(sheet, "Kondensatorens kapacitet (X<sub>C</sub> = 1 / (2 · π · f · C))", "15",
                       {{"C", "1/(2*PI*f*XC)", "F"}}, "");
        return;
    }
    // Must come before both branches below, since each finds XC from QC1.
    addFormulaStep(sheet, "Der bruges 3 kondensatorer – hver leverer en tredjedel", "", {{"QC1", "QC/3", "VAr"}}, "");
    // In star the capacitor voltage is smaller by √3, so U² and XC are a third of the delta values
    // and the capacitance comes out three times as large.
    if (run.delta)
        addFormulaStep(sheet,
                       "I trekant ligger hver kondensator på netspændingen, så U<sub>C</sub> = U<sub>N</sub> "
                       "(Q = U² / X)",
                       "YΔ-arket og s. 13", {{"XC", "U_N**2/QC1", "Ω"}}, "");
    else
        addFormulaStep(sheet,
                       "I stjerne ligger hver kondensator på fasespændingen U<sub>F</sub> = U<sub>N</sub> / √3 "
                       "(Q = U² / X)",
                       "YΔ-arket og s. 13", {{"U_F", "U_N/sqrt(3)", "V"}, {"XC", "U_F**2/QC1", "Ω"}}, "");
    // Shared by delta and star, which both have left the reactance of one capacitor in XC.
    addFormulaStep(sheet, "Kapacitet pr. kondensator (X<sub>C</sub> = 1 / (2 · π · f · C))", "15",
                   {{"C", "1/(2*PI*f*XC)", "F"}}, "");
}

void compSteps(SheetContext& sheet, const CompRun& run)
{
    // The reference printed in brackets after the title of the steps that depend on the net.
    const std::string perLoad = run.threePhase ? "YΔ-arket" : "13";
    // After this step P is in the map whichever way the load was typed, so the later formulas need
    // not know the difference. Example: 400 V, 20 A and cos φ 0,7 in three-phase give
    // 400·20·√3·0,7, about 9699 W.
    if (!run.givenP)
        addFormulaStep(sheet, "Den aktive effekt ud fra strømmen", perLoad,
                       {{"P", run.threePhase ? "U_N*I1*sqrt(3)*cosphi1" : "U*I1*cosphi1", "W"}}, "");
    // The names phi1 and phi2 are also listed in the angles set that solve hands over, so a rename
    // has to be made in both places.
    addFormulaStep(sheet, "Vinklerne før og efter (φ = cos⁻¹(cos φ))", "12",
                   {{"phi1", "acos(cosphi1)", "°"}, {"phi2", "acos(cosphi2)", "°"}}, "");
    addFormulaStep(sheet, "Reaktiv effekt før og efter – effekttrekanten (Q = P · tan φ)", "13",
                   {{"Q1", "P*tan(phi1)", "VAr"}, {"Q2", "P*tan(phi2)", "VAr"}},
                   "<p class=\"hint0\">P er den samme før og efter – kondensatorerne ændrer kun den reaktive "
                   "effekt.</p>");
    // Positive, because refusal demands a larger cos φ after than before. For 2000 W from 0,7 to
    // 0,95 it is 2040 − 657 = 1383 VAr.
    addFormulaStep(sheet, "Kondensatorerne skal levere forskellen: Q<sub>C</sub> = P · (tan φ₁ − tan φ₂)", "",
                   {{"QC", "Q1-Q2", "VAr"}}, "");
    capacitorSteps(sheet, run);
    const std::string perU = run.threePhase ? "/(U_N*sqrt(3))" : "/U";
    std::vector<CalcLine> rows{{"S1", "P/cosphi1", "VA"}, {"S2", "P/cosphi2", "VA"}};
    // A typed I1 is already in the map and must stay as given; the row is added just when P was
    // typed. It follows S1, which its formula reads.
    if (!std::isfinite(valueOrNaN(sheet.vars, "I1"))) rows.push_back({"I1", "S1" + perU, "A"});
    rows.push_back({"I2", "S2" + perU, "A"});
    addFormulaStep(sheet, "Tilsyneladende effekt og strøm før og efter", perLoad, rows,
                   "<p class=\"hint0\">Samme aktive effekt med højere cos φ giver mindre S – og dermed mindre strøm "
                   "i kablerne.</p>");
}

std::string resultGrid(const CompRun& run, const std::map<std::string, double>& vars)
{
    struct Row {
        const char* name;
        const char* unit;
    };
    const Row rows[] = {{"QC", "VAr"}, {"C", "F"},   {"XC", "Ω"},  {"I1", "A"},
                        {"I2", "A"},   {"S1", "VA"}, {"S2", "VA"}, {"Q2", "VAr"}};
    std::vector<ResultRow> cells;
    // I1 is computed whenever P was typed, even when a current was typed as well.
    const bool typedI = !run.givenP;
    // A name absent from the map gives NaN instead of an exception. The last argument is false for
    // an I1 that was typed, which marks it as a given, and true for the found values. The name is
    // made a std::string so that the text is compared and not the pointers.
    for (const Row& r : rows)
        cells.emplace_back(r.name, valueOrNaN(vars, r.name), r.unit, std::string(r.name) != "I1" || !typedI);
    return app::htmlKvGrid(cells);
}

// With both P and I typed, P is worked with: the computed I1 is set against the typed I.
std::string currentCheck(const CompRun& run, const std::map<std::string, double>& vars)
{
    if (!run.givenP || !typedCurrent(run)) return "";
    const double typed = inputOr(run.in, "I"), computed = valueOrNaN(vars, "I1");
    // The typed current against the worked one by the one rule: its own last digit, the rounding
    // of P, U and cos φ₁ carried through I₁ = P / (U · cos φ₁), and a student's steps.
    const HalfUnits halfUnits{{"P", halfUnitOf(run.in, "P")},
                              {run.uName, halfUnitOf(run.in, "U")},
                              {"cosphi1", halfUnitOf(run.in, "cosphi1")}};
    // Must use the name held in run.uName, since vars and halfUnits are keyed by it.
    const std::string perU = run.threePhase ? "U_N*sqrt(3)" : "U";
    // Written directly in the typed quantities instead of through S1, so the rounding of P, U and
    // cosphi1 can be followed. A cos φ typed as 0,7 may be anything from 0,65 to 0,75, which alone
    // moves 20,62 A between about 19,2 and 22,2 A.
    const double reach = roundingReach(parseExpr("P/(cosphi1*" + perU + ")"), vars, halfUnits);
    const bool passes = typedValueAgrees(typed, computed, allowedDifference(computed, halfUnitOf(run.in, "I"), reach));
    return "<p class=\"hint0\">Strømmen er regnet ud fra P – den skrevne strøm skal give det samme:</p>" +
           app::htmlEquationTable(
               {{app::htmlValueSpan("I1"),
                 app::formatQuantity(computed, "A") + " (skrevet: " + app::formatQuantity(typed, "A") + ")" +
                     (passes ? " <span class=\"ok\">✓ passer</span>"
                             : " <span class=\"bad\">✗ passer ikke – tallene hænger måske ikke sammen</span>"),
                 "", false}});
}

std::string checkText(const std::map<std::string, double>& vars, double typedCos2)
{
    // The control stores its result as cosphi2 too, so it works on a copy and leaves the caller's
    // typed value alone.
    std::map<std::string, double> copy = vars;
    // Goes back through the power triangle without using S2: P = 2000 and Q1 − QC = 657 give
    // 2000/√(2000² + 657²) = 0,95.
    const Calc check = calcWithSteps("cosphi2", "P/sqrt(P**2+(Q1-QC)**2)", copy, "");
    return "<p class=\"hint0\">Med kondensatorerne bliver den reaktive effekt Q<sub>1</sub> − Q<sub>C</sub>. Så skal "
           "cos φ = P / S blive den ønskede:</p>" +
           check.html +
           (equalToLastDigits(check.value, typedCos2) ? "<p class=\"ok\">✓ Passer</p>"
                                                      : "<p class=\"bad\">✗ Passer ikke</p>");
}

void solve(ToolOut& out, const CompRun& run)
{
    const ToolInputs& in = run.in;
    const double cos2 = inputOr(in, "cosphi2");
    std::map<std::string, double> vars{
        {"cosphi1", inputOr(in, "cosphi1")}, {"cosphi2", cos2}, {"f", inputOr(in, "f")}, {run.uName, inputOr(in, "U")}};
    // One of P and I1 is put in the map and the other is left for compSteps to find. A current
    // typed beside P is left out here, or it would be taken for the result.
    if (run.givenP)
        vars["P"] = inputOr(in, "P");
    else
        vars["I1"] = inputOr(in, "I");

    CalcSheet sheet;
    sheet.givens = givenLines(run);
    // Handed to the context by address, so it has to live until the steps have run.
    const std::set<std::string> angles{"phi1", "phi2"};
    SheetContext context{vars, sheet.steps, &angles};
    compSteps(context, run);

    const std::string connection = run.delta ? "trekant" : "stjerne";
    // Both names exist once compSteps is done; at() would throw on a missing one, and compSolve
    // turns that into a failure.
    const double c = vars.at("C"), qc = vars.at("QC");
    sheet.kind = run.threePhase ? "Kompensering · 3-faset, kondensatorer i " + connection : "Kompensering · 1-faset";
    sheet.heading = "Kompensering til cos φ = " + app::formatNumber(cos2, 5);
    sheet.facit =
        "<span class=\"big\">" + app::htmlValueSpan("C") + " = " + app::formatQuantity(c, "F") + "</span>" +
        app::htmlCrumbEquals(c, "F") +
        (run.threePhase ? " <span class=\"crumb\">pr. kondensator (3 stk. i " + connection + ")</span>" : "") +
        " <span class=\"big2\">" + app::htmlValueSpan("QC") + " = " + app::formatQuantity(qc, "VAr") + "</span>";
    sheet.results = resultGrid(run, vars);
    sheet.check = currentCheck(run, vars) + checkText(vars, cos2);
    sheet.figure = compTriangleSvg(vars);
    out.sheet = "<div class=\"result\">" + app::htmlSheetCard("ksheet", sheet) + "</div>";
    // Given in farads and in this order, C before QC.
    out.values.emplace_back("C", c, "F");
    out.values.emplace_back("QC", qc, "VAr");
    // Set last, so an exception in any earlier line leaves the result without ok.
    out.ok = true;
}

}  // namespace

void compSolve(ToolOut& out, const std::map<std::string, std::string>& fields, const std::string& net)
{
    // Stays in force for the whole call, refusals included, and ends with it on each way out.
    DescriberScope describer(compDescriber());
    // Clears what an earlier call may have left in out; the kind is set before the refusals so
    // that they carry it too.
    out = ToolOut{};
    out.kind = "Kompensering";
    try {
        const ToolInputs in = readFields(fields, compensationFields);
        out.message = refusal(in);
        if (!out.message.empty()) return;
        const bool threePhase = net != "1";
        // Three-phase is everything but "1", so an empty net means star. A finite P decides that
        // the run is worked from P, whether or not a current was typed.
        const CompRun run{in, threePhase, threePhase && net == "D", std::isfinite(inputOr(in, "P")),
                          threePhase ? "U_N" : "U"};
        solve(out, run);
    } catch (const std::exception& e) {
        failWith(out, e);
    }
}

}  // namespace fl
