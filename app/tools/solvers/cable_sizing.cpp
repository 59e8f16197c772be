/*
 * Finds the smallest standard cable section that keeps the voltage drop within a typed limit, for
 * one or three phases. cableSolve settles whether the input can be used and where the current
 * comes from, and packs these choices into a CableRun. solve then runs the formulas over one
 * shared variable map down to the smallest section, picks a standard size, stores it as q and
 * recalculates the drop with it. The comparison table repeats that last calculation for the
 * neighbouring sections. A refusal leaves a message in the output instead of a sheet.
 */
#include "tools/solvers/cable_sizing.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "core/installation_limits.h"
#include "core/format.h"
#include "core/html.h"
#include "core/sheet_card.h"
#include "core/strings.h"
#include "engine/calc_steps.h"
#include "tools/solvers/cable_tables.h"
#include "tools/solvers/cable_tools.h"
#include "tools/solvers/formula_step.h"
#include "tools/solvers/solver_helpers.h"
#include "tools/solvers/tool_inputs.h"

namespace fl {

// The voltage's field serves both systems; its page fills in the usual voltage.
const std::vector<ToolField> cableFields = {
    {"U", "1-faset: spændingen U · 3-faset: netspændingen U<sub>N</sub>", "V", "", Quantity::Voltage},
    {"I", "Belastningsstrøm", "A", "", Quantity::Current},
    {"P", "…eller effekten (hvis I ikke er givet)", "W", "", Quantity::ActivePower},
    {"cosphi", "Effektfaktor (bruges kun sammen med P)", "", "1", Quantity::PowerFactor},
    {"Lk", "Kabellængde (enkelt vej)", "m", "", Quantity::Length},
    {"dUpmax", "Største tilladte spændingsfald – afhænger af installationstypen", "%", "4", Quantity::DropLimit},
};

namespace {

// In Ω·mm²/m. cableSolve also tells the material by it: a rho that is not exactly this number is
// handled as aluminium.
constexpr double copperRho = 0.0175;
constexpr int windowBelow = 2;  // sections shown below the chosen one
// With two below, this leaves room for the chosen section and four above it.
constexpr int windowSize = 7;

Describer cableDescriber()
{
    return describeFn({{"I", "belastningsstrømmen"},
                       {"dUmax", "største tilladte spændingsfald"},
                       {"l", "lederlængden"},
                       {"RLmax", "største tilladte ledningsmodstand"},
                       {"qmin", "mindste tværsnit"},
                       {"RL", "ledningsmodstanden i det valgte kabel"},
                       {"dU", "spændingsfaldet i det valgte kabel"},
                       {"dUp", "spændingsfaldet i procent"}});
}

// What one run works with.
struct CableRun {
    // Held by reference, so the inputs must outlive the run.
    const ToolInputs& in;
    bool threePhase;
    double rho;
    bool useP;          // the current comes from P and cos φ
    // The name the voltage has in the formulas and the variable map; the input field is called U
    // in both systems.
    std::string uName;  // "U" or "U_N"
    std::string material;
    std::size_t firstMade;  // aluminium is not made below 16 mm²
};

// The index found in aluOhmPerKm is used on stdSections(), so the two tables must list the
// sections in the same order. An entry that is not finite marks a section not made in aluminium.
std::size_t firstMadeSection(bool aluminium)
{
    if (!aluminium) return 0;
    for (std::size_t i = 0; i < aluOhmPerKm.size(); ++i)
        if (std::isfinite(aluOhmPerKm[i])) return i;
    return aluOhmPerKm.size();
}

// A refusal box, or "" when the input can be worked with.
std::string refusal(const ToolInputs& in)
{
    return refuseTyped(in, fieldRanges(cableFields));
}

// Lists only what the calculation uses: with a typed I, any P and cos φ are left out.
std::vector<std::string> givenLines(const CableRun& run, const std::map<std::string, double>& vars)
{
    // The written-out return type keeps the reading a reference; with a deduced one the lambda
    // would return a copy.
    const auto typed = [&](const std::string& id) -> const app::QuantityReading& { return readingOf(run.in, id); };
    std::vector<std::string> lines{app::htmlCrumbBlock(run.uName, typed("U"), inputOr(run.in, "U"), "V",
                                                       run.threePhase ? "netspænding" : "spænding")};
    if (run.useP) {
        lines.push_back(app::htmlCrumbBlock("P", typed("P"), inputOr(run.in, "P"), "W", "effekt"));
        // The value comes from vars and not from the input, because an empty field has become 1
        // there.
        lines.push_back(app::htmlCrumbBlock("cosphi", typed("cosphi"), vars.at("cosphi"), "", "effektfaktor"));
    } else {
        lines.push_back(app::htmlCrumbBlock("I", typed("I"), inputOr(run.in, "I"), "A", "belastningsstrøm"));
    }
    lines.push_back(app::htmlCrumbBlock("Lk", typed("Lk"), inputOr(run.in, "Lk"), "m", "kabellængde (enkelt vej)"));
    lines.push_back(app::htmlCrumbBlock("dUpmax", typed("dUpmax"), inputOr(run.in, "dUpmax"), "%",
                                        "største tilladte spændingsfald"));
    lines.push_back("<div>" + app::htmlValueSpan("rho") + " = " + app::formatNumber(run.rho, 5) +
                    " Ω·mm²/m <span class=\"crumb\">– " + run.material + "</span></div>");
    return lines;
}

// Steps a–e: the current (from P), the largest drop, the conductor length, the largest
// resistance and the smallest section.
void sizingSteps(SheetContext& sheet, const CableRun& run)
{
    // Each formula reads results stored by those before it, so the order is fixed. One phase at
    // 230 V with 16 A, 25 m, 4 % and copper gives dUmax = 9.2 V, l = 50 m, RLmax = 0.575 Ω and
    // qmin = 0.0175·50/0.575 = 1.52 mm².
    const std::string& u = run.uName;
    if (run.useP)
        addFormulaStep(sheet, "Strømmen ud fra effekten", run.threePhase ? "YΔ-arket" : "13",
                       {{"I", run.threePhase ? "P/(U_N*sqrt(3)*cosphi)" : "P/(U*cosphi)", "A"}}, "");
    addFormulaStep(sheet, "Største tilladte spændingsfald i volt", "6", {{"dUmax", u + "*dUpmax/100", "V"}}, "");
    // Three phases count one conductor and carry √3 in the drop, while one phase counts the way
    // out and back. At 400 V, 16 A, 25 m and 4 % with copper, three phases give RLmax = 0.577 Ω
    // and qmin = 0.76 mm².
    if (run.threePhase) {
        addFormulaStep(sheet, "Lederlængden – ved symmetrisk belastning regnes med én leder", "", {{"l", "Lk", "m"}},
                       "<p class=\"hint0\">I et symmetrisk 3-faset system løber der ingen strøm i nul, og "
                       "spændingsfaldet mellem to faser er ΔU = √3 · I · R<sub>L</sub>, hvor R<sub>L</sub> er "
                       "modstanden i én leder.</p>");
        addFormulaStep(sheet, "Største tilladte modstand pr. leder (ΔU = √3 · I · R<sub>L</sub>)", "",
                       {{"RLmax", "dUmax/(sqrt(3)*I)", "Ω"}}, "");
    } else {
        addFormulaStep(sheet, "Lederlængden – strømmen løber frem og tilbage, så l = 2 × kabellængden", "6",
                       {{"l", "2*Lk", "m"}}, "");
        addFormulaStep(sheet, "Største tilladte ledningsmodstand (ΔU = I · R<sub>L</sub>)", "6",
                       {{"RLmax", "dUmax/I", "Ω"}}, "");
    }
    // l already holds the right length for either system, so one formula serves both.
    addFormulaStep(sheet, "Mindste tværsnit (R<sub>L</sub> = ρ · l / q, isoleret: q = ρ · l / R<sub>L</sub>)", "6",
                   {{"qmin", "rho*l/RLmax", "mm²"}}, "");
}

// Index of the first section of the material that is at least qmin; sections.size() when none.
std::size_t chooseSection(double qmin, std::size_t firstMade)
{
    // Relies on the sections being listed in rising order, so that the first fit is also the
    // smallest. Starting at firstMade skips the sizes not made in the material.
    const auto& sections = stdSections();
    for (std::size_t i = firstMade; i < sections.size(); ++i)
        if (withinLimit(qmin, sections[i])) return i;
    return sections.size();
}

// chosen must be a valid index; solve has already turned away the case where no section fits.
SheetStep selectionStep(const CableRun& run, std::size_t chosen, double qmin)
{
    const auto& sections = stdSections();
    std::vector<std::string> listed;
    for (std::size_t i = run.firstMade; i < sections.size(); ++i) {
        const std::string s = app::formatNumber(sections[i], 5);
        listed.push_back(i == chosen ? "<b class=\"ok\">" + s + "</b>" : s);
    }
    const double s = sections[chosen];
    const std::string body =
        "<p class=\"hint0\">Standardtværsnit: " + app::joinStrings(listed, " · ") + " mm²</p>" +
        app::htmlEquationTable({EqStep{app::htmlValueSpan("q"), "<b>" + app::formatQuantity(s, "mm²") + "</b>",
                                       "det første, der er ≥ " + app::formatQuantity(qmin, "mm²"), false}});
    return SheetStep{"Vælg det nærmeste standardtværsnit, der er mindst " + app::htmlValueSpan("qmin"), "", body, "",
                     ""};
}

void checkStep(SheetContext& sheet, const CableRun& run, double dUpmax)
{
    // Needs q among the variables and calculates forwards from it. One phase at 230 V with 16 A, l
    // = 50 m, copper and q = 2.5 mm² gives RL = 0.35 Ω, dU = 5.6 V and dUp = 2.43 %.
    addFormulaStep(sheet, "Kontrol – spændingsfaldet med det valgte kabel", "6",
                   {{"RL", "rho*l/q", "Ω"},
                    {"dU", run.threePhase ? "sqrt(3)*I*RL" : "I*RL", "V"},
                    {"dUp", "dU*100/" + run.uName, "%"}},
                   "");
    const double dUp = sheet.vars.at("dUp");
    // The step just added is the last one, so back() is this check and the verdict lands below its
    // formulas.
    sheet.steps.back().body += !withinLimit(dUp, dUpmax)
                                   ? "<p class=\"bad\">✗ Over grænsen</p>"
                                   : "<p class=\"ok\">✓ " + app::formatQuantity(dUp, "%") + " er under grænsen på " +
                                         app::formatQuantity(dUpmax, "%") + "</p>";
}

// The neighbouring sections of the material, at most seven, two below the chosen one.
std::string comparisonTable(const CableRun& run, const std::map<std::string, double>& vars, std::size_t chosen,
                            double dUpmax)
{
    const auto& sections = stdSections();
    // The comparison guards an unsigned subtraction, which would wrap round for chosen 0 or 1. The
    // maximum then keeps out sizes below the material's first: chosen 7 with firstMade 6 starts at
    // 6 and not at 5.
    const std::size_t first = std::max(chosen >= windowBelow ? chosen - windowBelow : 0, run.firstMade);
    // Near the end of the list the window is cut short and not moved down, so the largest section
    // gets just the two below it.
    const std::size_t end = std::min(first + windowSize, sections.size());
    const double l = vars.at("l"), current = vars.at("I"), u = inputOr(run.in, "U");
    // For one phase l already includes the return conductor, so the factor is 1 and not 2.
    const double f = run.threePhase ? std::sqrt(3.0) : 1.0;
    std::string rows;
    for (std::size_t i = first; i < end; ++i) {
        const double s = sections[i];
        // The same formulas as in checkStep, but in plain arithmetic, so the variables keep the
        // values of the chosen cable and no steps are written.
        const double r = run.rho * l / s;
        const double dU = f * current * r;
        const double dUp = dU * 100 / u;
        const std::string mark =
            withinLimit(dUp, dUpmax) ? "<span class=\"ok\">✓</span>" : "<span class=\"bad\">✗ for stort fald</span>";
        rows += std::string("<tr") + (i == chosen ? " class=\"calc\"" : "") + "><td>" + app::formatNumber(s, 5) +
                " mm²</td><td>" + app::formatQuantity(r, "Ω") + "</td><td>" + app::formatQuantity(dU, "V") +
                "</td><td>" + app::formatQuantity(dUp, "%") + "</td><td>" + mark + "</td></tr>";
    }
    return "<div class=\"tbl\"><table><tr><th>Tværsnit</th><th>" + app::htmlValueSpan("RL") + " pr. leder" +
           (run.threePhase ? "" : " (frem + tilbage)") + "</th><th>ΔU</th><th>ΔU%</th><th>Grænse " +
           app::formatQuantity(dUpmax, "%") + "</th></tr>" + rows + "</table></div>" +
           "<div class=\"note\">Husk også at tjekke kablets <b>strømværdi (belastningsevne)</b> og beskyttelsen i "
           "jeres tabeller for den aktuelle installationsmetode – det er ikke med i denne beregning, som kun ser på "
           "spændingsfaldet.</div>";
}

void solve(ToolOut& out, const CableRun& run)
{
    const ToolInputs& in = run.in;
    const double dUpmax = inputOr(in, "dUpmax");
    const double typedCos = inputOr(in, "cosphi");
    // The voltage goes in under run.uName, because the formula texts are built with that name.
    std::map<std::string, double> vars{{"Lk", inputOr(in, "Lk")},
                                       {"dUpmax", dUpmax},
                                       {"rho", run.rho},
                                       {"cosphi", std::isfinite(typedCos) ? typedCos : 1.0},
                                       {run.uName, inputOr(in, "U")}};
    if (run.useP)
        vars["P"] = inputOr(in, "P");
    else
        vars["I"] = inputOr(in, "I");

    CalcSheet sheet;
    sheet.givens = givenLines(run, vars);
    // The context works on vars and sheet.steps themselves and not on copies: qmin is read back
    // from vars below, and the selection step is pushed directly between the formula steps.
    SheetContext context{vars, sheet.steps};
    sizingSteps(context, run);

    const double qmin = vars.at("qmin");
    const std::size_t chosen = chooseSection(qmin, run.firstMade);
    // No section is large enough, so the run ends before out.sheet or out.values is set. The 300
    // mm² in the text is a literal and does not follow the table.
    if (chosen == stdSections().size()) {
        out.message = app::htmlMessageBox(
            "Der skal bruges mindst " + app::formatQuantity(qmin, "mm²") +
                " – det er større end standardkablerne her (300 mm²). Overvej parallelle kabler eller en "
                "kortere/højere spænding.",
            true);
        return;
    }
    const double s = stdSections()[chosen];
    sheet.steps.push_back(selectionStep(run, chosen, qmin));
    // The first formula in checkStep divides by q, so it has to be stored before that call.
    vars["q"] = s;
    checkStep(context, run, dUpmax);
    const double dUp = vars.at("dUp");

    sheet.kind = std::string("Kabeldimensionering · ") + (run.threePhase ? "3-faset" : "1-faset");
    // The drop alone chose the section: the heading must not read as a current rating.
    sheet.heading = "Kabel ud fra spændingsfaldet: " + app::formatNumber(s, 5) + " mm² " + run.material;
    sheet.facit = "<span class=\"big\">" + app::htmlValueSpan("q") + " = " + app::formatQuantity(s, "mm²") +
                  "</span> <span class=\"crumb\">spændingsfald " + app::formatQuantity(dUp, "%") + " (grænse " +
                  app::formatQuantity(dUpmax, "%") + ")</span>";
    sheet.results = comparisonTable(run, vars, chosen, dUpmax);
    // Written only after the last calculation, so a step that throws leaves no half-finished sheet
    // in out.
    out.sheet = "<div class=\"result\">" + app::htmlSheetCard("kbsheet", sheet) + "</div>";
    out.values.emplace_back("q", s, "mm²");
    out.ok = true;
}

}  // namespace

void cableSolve(ToolOut& out, const std::map<std::string, std::string>& fields, bool threePhase, double rho)
{
    DescriberScope describer(cableDescriber());
    // Clears what the caller's out may hold from an earlier run. kind is set at once, so a refusal
    // carries it too.
    out = ToolOut{};
    out.kind = "Kabeldimensionering";
    try {
        const ToolInputs in = readFields(fields, cableFields);
        // Unreadable text is answered first, ahead of the message about missing fields.
        if (!in.unreadable.empty()) {
            out.message = refusal(in);
            return;
        }
        // A typed current wins, and P is then not used at all.
        const bool haveI = std::isfinite(inputOr(in, "I"));
        const bool useP = !haveI && std::isfinite(inputOr(in, "P"));
        // cosphi is not among the required fields, because solve takes 1 for an empty one.
        for (const char* id : {"U", "Lk", "dUpmax"})
            if (!std::isfinite(inputOr(in, id))) {
                out.message = app::htmlMessageBox(
                    "Udfyld spændingen, kabellængden, det største spændingsfald og enten I eller P.", true);
                return;
            }
        if (!haveI && !useP) {
            out.message = app::htmlMessageBox(
                "Udfyld spændingen, kabellængden, det største spændingsfald og enten I eller P.", true);
            return;
        }
        // The ranges are checked only now that the required fields are known to be there, so a
        // missing length is reported before a negative current.
        out.message = refusal(in);
        if (!out.message.empty()) return;
        const bool aluminium = rho != copperRho;
        const CableRun run{in,
                           threePhase,
                           rho,
                           useP,
                           threePhase ? "U_N" : "U",
                           aluminium ? "aluminium" : "kobber",
                           firstMadeSection(aluminium)};
        // in and run are locals that last beyond this call, as the reference inside CableRun
        // requires.
        solve(out, run);
    } catch (const std::exception& e) {
        failWith(out, e);
    }
}

}  // namespace fl
