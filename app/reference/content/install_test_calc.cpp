/*
 * Turns the typed fields of the installation-test page into a worked sheet with up to two
 * independent calculations: earth resistance and voltage drop. Input is read and refused first,
 * then each complete pair of fields runs its calculation on one shared VarMap, where every
 * calculated result is stored under its name for later formulas and texts. Steps and result rows
 * collect in a Sheet, which becomes HTML after all calculations have succeeded. A failure
 * therefore leaves a message and no partial sheet.
 */
#include "reference/content/install_test_calc.h"

#include "core/format.h"
#include "core/html.h"
#include "core/installation_limits.h"
#include "core/sheet_card.h"
#include "core/strings.h"
#include "engine/calc_steps.h"
#include "formulas/examples.h"
#include "tools/solvers/tool_inputs.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace fl {

// The outlet may read 0 V (a dead outlet); the other three leave nothing to work with at 0.
const std::vector<ToolField> installTestFields = {
    {"U_L", "Tilladt berøringsspænding (50 V, 25 V i særlige områder)", "V", "50", Quantity::Voltage},
    {"I_dn", "RCD'ens mærkeudløserstrøm (skriv 30m for 30 mA)", "A", "30m", Quantity::Current},
    {"U0", "Spænding målt ved tilslutningsstedet", "V", "230", Quantity::Voltage},
    {"U1", "Spænding målt i udtaget", "V", "", Quantity::VoltageOrZero},
};

namespace {

// Collects what both calculations produce, in the order they run, until installTestSolve renders
// it: the rows as the grid on top and the steps below it.
struct Sheet {
    std::vector<app::PlainStep> steps;
    std::vector<ResultRow> rows;
};

// Tells whether a field holds a value. A blank field has none, but a typed 0 counts as given,
// which is what lets a dead outlet through.
bool has(const ToolInputs& in, const char* id)
{
    return in.values.count(id) > 0;
}

// Lists each value that was given, even when its partner is missing and nothing is computed from
// it. The fixed list sets the order, and every value is expected to have its typed reading beside
// it.
std::string knownValues(const ToolInputs& in)
{
    std::string out = "<div class=\"known\">";
    for (const char* id : {"U_L", "I_dn", "U0", "U1"}) {
        if (!has(in, id)) continue;
        out += "<div>" + app::htmlEquationLine(id, in.readings.at(id), in.values.at(id), unitOf(id)) + "</div>";
    }
    return out + "</div>";
}

// A result that stands for a measurement gone wrong is listed plainly and kept from the recent
// results.
void addResult(Sheet& sheet, ToolOut& out, const char* symbol, double value, const char* unit, bool meaningful = true)
{
    // The row is added in either case, so the number stays visible; the flag decides whether the
    // grid highlights it.
    sheet.rows.emplace_back(symbol, value, unit, meaningful);
    if (meaningful) out.values.emplace_back(symbol, value, unit);
}

// Divides the permitted touch voltage by the residual current: 50 V and 0.03 A give 1666.7 Ω. The
// current cannot be 0 here, because its field refuses 0 before any calculation starts.
void earthResistance(VarMap& vars, Sheet& sheet, ToolOut& out)
{
    const Calc re = calcWithSteps("R_e", "U_L/I_dn", vars, "Ω");
    const double value = vars.at("R_e");
    sheet.steps.emplace_back(
        "Største tilladte overgangsmodstand til jord – berøringsspændingen må højst nå U<sub>L</sub>, når "
        "fejlstrømmen er IΔn",
        re.html +
            "<p class=\"hint0\">Ved en fejl løber fejlstrømmen gennem jordelektroden, og berøringsspændingen bliver "
            "R<sub>e</sub> · I<sub>fejl</sub>. Fejlstrømsafbryderen udløser senest ved IΔn, så R<sub>e</sub> · IΔn må "
            "ikke overstige " +
            app::formatQuantity(vars.at("U_L"), "V") + ". Målt jordmodstand skal være <b>mindre end " +
            app::formatQuantity(value, "Ω") +
            "</b> – og helst meget mindre, for jordmodstanden stiger i tørke og frost.</p>");
    addResult(sheet, out, "R_e", value, "Ω");
}

// Gives the verdict on a drop, where dUp is in per cent and keeps its sign. The order matters: a
// dead outlet gives dUp = 100 and would otherwise be told to use a larger cable, and a negative
// dUp would pass any limit.
std::string dropCheck(double dUp, double u0, double u1, bool lighting)
{
    // A dead outlet is a fault of its own: a larger cable would not help.
    if (u1 == 0)
        return "<p class=\"bad\">Der er ingen spænding ved udtaget (" + app::htmlValueSpan("U1") +
               " = 0 V) – tjek tilslutningen af udtaget, før spændingsfaldet kan måles.</p>";
    // A rise instead of a drop is no pass: the two readings are most likely swapped.
    if (dUp < 0)
        return "<p class=\"bad\">" + app::htmlValueSpan("U1") + " er større end " + app::htmlValueSpan("U0") +
               " – er målingerne byttet om?</p>";
    const double limit = lighting ? kPublicSupplyDrop.lighting : kPublicSupplyDrop.other;
    // withinLimit allows for rounding: 230 V to 223.1 V is a hair above 3 in doubles but still
    // passes. The sign shown below uses the same result, so text and verdict cannot disagree.
    const bool passes = withinLimit(dUp, limit);
    std::string body = "<p>" + app::htmlValueSpan("dUp") + " = " + app::formatQuantity(dUp, "%") +
                       (passes ? " ≤ " : " > ") + app::formatQuantity(limit, "%") + "</p>";
    body += passes ? "<p class=\"ok\">✓ Spændingsfaldet er inden for grænsen</p>"
                   : "<p class=\"bad\">✗ Spændingsfaldet er for stort – større tværsnit eller del gruppen op</p>";
    // Converts the limit from per cent to volts at the measured supply voltage: 3 · 230 / 100 =
    // 6.9 V.
    body += "<p class=\"hint0\">Grænsen i volt er " + app::formatQuantity(limit * u0 / 100, "V") + " ved " +
            app::formatQuantity(u0, "V") +
            ". Husk, at faldet skal regnes ved den strøm, gruppen er dimensioneret til, ikke ved den tilfældige "
            "belastning under målingen.</p>";
    return body;
}

// Computes the drop in volts, then in per cent, then adds the verdict. For 230 V and 222 V that is
// 8 V and 3.48 %, too much for lighting but accepted for other groups.
void voltageDrop(VarMap& vars, bool lighting, Sheet& sheet, ToolOut& out)
{
    const Calc du = calcWithSteps("dU", "U0-U1", vars, "V");
    sheet.steps.emplace_back("Spændingsfaldet i volt – forskellen mellem tilslutningsstedet og udtaget", du.html);
    // Has to come after the step above, since the formula reads dU from vars.
    const Calc dup = calcWithSteps("dUp", "dU*100/U0", vars, "%");
    sheet.steps.emplace_back("Spændingsfaldet i procent af spændingen ved tilslutningsstedet", dup.html);
    sheet.steps.emplace_back("Kontrol mod grænsen – " +
                                 (lighting ? app::formatQuantity(kPublicSupplyDrop.lighting, "%") + " for belysning"
                                           : app::formatQuantity(kPublicSupplyDrop.other, "%") + " for andre grupper") +
                                 " (Tabel G.52.1)",
                             dropCheck(vars.at("dUp"), vars.at("U0"), vars.at("U1"), lighting));
    // A dead outlet or readings that rise are no drop to remember.
    const bool meaningful = vars.at("U1") > 0 && vars.at("dU") >= 0;
    // Both rows share one flag. Equal readings give a drop of 0, which is a valid result and is
    // kept.
    addResult(sheet, out, "dU", vars.at("dU"), "V", meaningful);
    addResult(sheet, out, "dUp", vars.at("dUp"), "%", meaningful);
}

}  // namespace

// Validates, picks the calculations that have both their fields, and renders the sheet at the end.
ToolOut installTestSolve(const std::map<std::string, std::string>& fields, bool lighting)
{
    ToolOut out;
    out.kind = "Installationstest";
    const ToolInputs in = readFields(fields, installTestFields);
    // One refused field stops everything, even if the other pair is complete and valid.
    out.message = refuseTyped(in, fieldRanges(installTestFields));
    if (!out.message.empty()) return out;
    const bool earth = has(in, "U_L") && has(in, "I_dn");
    const bool drop = has(in, "U0") && has(in, "U1");
    if (!earth && !drop) {
        out.message = app::htmlMessageBox(
            "Udfyld tilladt berøringsspænding og RCD'ens mærkeudløserstrøm for at få den største tilladte "
            "overgangsmodstand til jord – og/eller de to målte spændinger for at få spændingsfaldet.",
            true);
        return out;
    }
    // A copy, because the calculations add their results to it while in keeps just what was typed.
    VarMap vars = in.values;
    Sheet sheet;
    sheet.steps.emplace_back("Det kender vi", knownValues(in), StepKind::given);
    try {
        if (earth) earthResistance(vars, sheet, out);
        if (drop) voltageDrop(vars, lighting, sheet, out);
    } catch (...) {
        // The values are all in range, so what fails is a result beyond what a number holds.
        // A failure in one calculation also withholds the other: the message replaces the sheet.
        out.values.clear();
        // For example, 1e308 V over 1e-3 A would be 1e311, above the largest double of about
        // 1.8e308.
        out.message = app::htmlMessageBox(tooLargeText, true);
        return out;
    }
    out.sheet = "<div class=\"result\"><div class=\"spoiler\">" + app::htmlKvGrid(sheet.rows) + "</div>" +
                app::htmlSteps(sheet.steps) + "</div>";
    out.ok = true;
    return out;
}

}  // namespace fl
