/*
 * Computes a cable's voltage drop in volts and per cent and builds the worked sheet that shows it.
 * Typed text is read into numbers by the field table, refused if a needed value is missing or out
 * of range, and then put in a map of named variables. dropSteps evaluates formula strings against
 * that map and stores each result there, so later steps and dropSolve can pick it up by name. The
 * threePhase flag decides the voltage's id, the formula and the result's name, so one call must
 * use the same flag throughout.
 */
#include "tools/solvers/drop_solver.h"

#include <cmath>
#include <stdexcept>

#include "core/format.h"
#include "core/html.h"
#include "core/installation_limits.h"
#include "core/sheet_card.h"
#include "core/strings.h"
#include "tools/solvers/cable_tools.h"
#include "tools/solvers/solver_helpers.h"
#include "tools/solvers/tool_inputs.h"

namespace fl {

namespace {

// A factor or a cos φ left blank is 1.
double factorOr1(const ToolInputs& in, const std::string& id)
{
    // NaN marks a factor without a value, so a typed 0 stays 0 and meets the range check instead
    // of turning into 1.
    const double v = valueOrNaN(in.values, id);
    return std::isnan(v) ? 1.0 : v;
}

// Pairs each typed reading with the number used in the calculation. sf, uf and cosphi come in as
// parameters because a blank one has already become 1, and the sheet must show that 1 and not NaN.
std::vector<std::string> givenLines(const ToolInputs& in, const std::string& uId, bool threePhase, double sf, double uf,
                                    double cosphi)
{
    // The spelled-out return type keeps this a reference; a deduced one would copy the reading.
    const auto typed = [&](const std::string& id) -> const app::QuantityReading& { return readingOf(in, id); };
    const auto v = [&](const std::string& id) { return valueOrNaN(in.values, id); };
    return {
        app::htmlCrumbBlock(uId, typed(uId), v(uId), "V", threePhase ? "netspænding" : "fasespænding"),
        app::htmlCrumbBlock("I_B", typed("I_B"), v("I_B"), "A",
                            "belastningsstrøm (brug sikringens størrelse, hvis I dimensionerer efter den)"),
        app::htmlCrumbBlock("sf", typed("sf"), sf, "", "samtidighedsfaktor"),
        app::htmlCrumbBlock("uf", typed("uf"), uf, "", "udvidelsesfaktor"),
        app::htmlCrumbBlock("l", typed("l"), v("l"), "m", "kabellængde (enkelt vej)"),
        app::htmlCrumbBlock("cosphi", typed("cosphi"), cosphi, "", "effektfaktor"),
        app::htmlCrumbBlock("R_l", typed("R_l"), v("R_l"), "Ω/km", "kablets modstand pr. km (tabel 13)"),
        app::htmlCrumbBlock("X_l", typed("X_l"), v("X_l"), "Ω/km", "kablets reaktans pr. km (tabel 16/17)"),
    };
}

// The order of the steps matters: I_Bdim, L and sinphi must be in vars before the drop formulas
// name them. Both branches end by storing dUp, which lets dropSolve read the percentage without
// asking for the system.
std::vector<SheetStep> dropSteps(std::map<std::string, double>& vars, bool threePhase)
{
    // Shared by the titles of both branches and only displayed. The evaluated formulas spell the
    // same expression out themselves, so a change here has to be made there too.
    const std::string p = "(R<sub>l</sub> · cos φ + X<sub>l</sub> · sin φ)";
    std::vector<SheetStep> steps;
    // With 20 A, sf 0.8 and uf 1.25 the factors cancel and I_Bdim is 20 A again.
    appendSheetStep(vars, steps, "Dimensioneringsstrømmen (I<sub>B,dim</sub> = I<sub>B</sub> · sf · uf)", "",
                    {{"I_Bdim", "I_B*sf*uf", "A"}},
                    "<p class=\"hint0\">Samtidigheds- og udvidelsesfaktoren er 1, hvis de ikke bruges.</p>");
    appendSheetStep(vars, steps, "Længden i km – tabellerne er i Ω pr. km", "", {{"L", "l/1000", "km"}}, "");
    // Needs cos φ no larger than 1, or the root gets a negative argument; dropSolve checks the
    // range first. At cos φ = 1 the result is 0 and the reactance drops out, at 0.9 it is about
    // 0.436.
    appendSheetStep(vars, steps, "sin φ ud fra cos φ (sin φ = √(1 − cos² φ))", "12",
                    {{"sinphi", "sqrt(1-cosphi**2)", ""}}, "");
    if (threePhase) {
        // For 16 A, 50 m, 4.61 and 0.117 Ω/km and cos φ 0.9, one conductor loses 16 · 0.05 · 4.2 =
        // 3.36 V, which gives about 5.82 V between phases.
        appendSheetStep(vars, steps,
                        "Spændingsfaldet mellem to faser (ΔU<sub>net</sub> = √3 · I<sub>B,dim</sub> · L · " + p + ")",
                        "", {{"dU_n", "sqrt(3)*I_Bdim*L*(R_l*cosphi+X_l*sinphi)", "V"}},
                        "<p class=\"hint0\">Ved symmetrisk 3-faset belastning løber der ingen strøm i nul. "
                        "Spændingsfaldet mellem to faser er √3 gange faldet i én leder.</p>");
        appendSheetStep(vars, steps,
                        "Spændingsfaldet i procent af netspændingen (ΔU% = ΔU<sub>net</sub> · 100 / U<sub>N</sub>)",
                        "6", {{"dUp", "dU_n*100/U_N", "%"}}, "");
    } else {
        appendSheetStep(vars, steps, "Spændingsfaldet i fasen (ΔU<sub>fase</sub> = I<sub>B,dim</sub> · L · " + p + ")",
                        "", {{"dU_f", "I_Bdim*L*(R_l*cosphi+X_l*sinphi)", "V"}}, "");
        // The factor 2 covers the return path, because l is the one-way length. A user who typed
        // the length there and back would get double the drop.
        appendSheetStep(vars, steps,
                        "Det totale spændingsfald – strømmen løber frem i fasen og tilbage i nul "
                        "(ΔU<sub>fase,tot</sub> = ΔU<sub>fase</sub> · 2)",
                        "", {{"dU_ft", "dU_f*2", "V"}}, "");
        appendSheetStep(
            vars, steps,
            "Spændingsfaldet i procent af fasespændingen (ΔU% = ΔU<sub>fase,tot</sub> · 100 / U<sub>F</sub>)", "6",
            {{"dUp", "dU_ft*100/U_F", "%"}}, "");
    }
    return steps;
}

}  // namespace

std::string dropLimitTable(double dUp)
{
    std::string html =
        "<div class=\"tbl\"><table><tr><th style=\"text-align:left\">Installationstype (tabel G.52.1)</th>"
        "<th>Belysning</th><th>Anden anvendelse</th></tr>";
    struct Row {
        const char* label;
        double light;
        double other;
    };
    const Row rows[] = {
        {"A – forsynet direkte fra offentligt forsyningssystem", kPublicSupplyDrop.lighting, kPublicSupplyDrop.other},
        {"B – forsynet fra privat lavspændingsforsyning", kPrivateSupplyDrop.lighting, kPrivateSupplyDrop.other}};
    for (const auto& r : rows)
        html += std::string("<tr><td style=\"text-align:left\">") + r.label + "</td>" + checkCell(dUp, r.light) +
                checkCell(dUp, r.other) + "</tr>";
    // The cells compare with the base limits only, since the cable length is not passed in; the
    // reader adds the allowance. At 150 m it is 50 · 0.005 = 0.25 %, and the cap of 0.5 % is
    // reached at 200 m.
    html += "</table></div><p class=\"hint0\">✓ betyder, at " + app::formatQuantity(dUp, "%") +
            " er inden for grænsen. Når hovedledningssystemet er længere end 100 m, må grænserne øges med "
            "0,005 % pr. meter over 100 m, dog højst med 0,5 %.</p>";
    return html;
}

std::vector<ToolField> dropFields(bool threePhase)
{
    // The ids also serve as variable names in the formulas of dropSteps, so renaming one means
    // changing both. The first entry names ToolField because a bare braced list cannot be an
    // operand of the conditional operator.
    return {
        threePhase ? ToolField{"U_N", "Netspænding", "V", "400", Quantity::Voltage}
                   : ToolField{"U_F", "Fasespænding", "V", "230", Quantity::Voltage},
        {"I_B", "Belastningsstrøm – eller sikringens størrelse, hvis I dimensionerer efter den", "A", "",
         Quantity::Current},
        {"sf", "Samtidighedsfaktor (1, hvis den ikke bruges)", "", "1", Quantity::Simultaneity},
        {"uf", "Udvidelsesfaktor (1, hvis den ikke bruges)", "", "1", Quantity::Expansion},
        {"cosphi", "Effektfaktor cos φ", "", threePhase ? "0,9" : "1", Quantity::PowerFactor},
        {"l", "Kabellængde (enkelt vej)", "m", "", Quantity::Length},
        {"R_l", "Modstand pr. km (tabel 13, 50 Hz) – fra tabellen, eller skriv selv", "Ω/km", "",
         Quantity::ResistancePerKm},
        {"X_l", "Reaktans pr. km (tabel 16/17, 50 Hz) – fra tabellen, eller skriv selv", "Ω/km", "",
         Quantity::ReactancePerKm},
    };
}

ToolOut dropSolve(const std::map<std::string, std::string>& fields, bool threePhase)
{
    ToolOut out;
    out.kind = threePhase ? "Spaendingsfald 3-faset" : "Spaendingsfald 1-faset";
    // Has to be a named variable: an unnamed temporary would be destroyed at the end of this
    // statement, before the steps are built.
    DescriberScope describer(dropDescribeFn());

    const std::vector<ToolField> table = dropFields(threePhase);
    const ToolInputs in = readFields(fields, table);
    const std::string uId = threePhase ? "U_N" : "U_F";
    // Refused in the order the sheet restates them.
    out.message = refuseInputs(in, {uId, "I_B", "l", "R_l", "X_l"},
                               fieldRanges(table, {uId, "I_B", "sf", "uf", "l", "cosphi", "R_l", "X_l"}));
    // From here on the five required values are present, so the at() calls below find them. The
    // three factors were only range-checked and may still be blank.
    if (!out.message.empty()) return out;
    // A blank cos φ counts as 1 also in the three-phase system, where the page starts the field at
    // 0,9.
    const double cosphi = factorOr1(in, "cosphi");
    const double sf = factorOr1(in, "sf"), uf = factorOr1(in, "uf");

    try {
        std::map<std::string, double> vars{{uId, in.values.at(uId)},
                                           {"I_B", in.values.at("I_B")},
                                           {"sf", sf},
                                           {"uf", uf},
                                           {"l", in.values.at("l")},
                                           {"R_l", in.values.at("R_l")},
                                           {"X_l", in.values.at("X_l")},
                                           {"cosphi", cosphi}};
        CalcSheet sheet;
        sheet.givens = givenLines(in, uId, threePhase, sf, uf, cosphi);
        // Must run before the lookups below, because it is this call that adds dUp and the drop in
        // volts to vars.
        sheet.steps = dropSteps(vars, threePhase);

        // These are the names the last voltage step of each branch stores. A mismatch makes at()
        // throw, and the catch turns that into a failed result.
        const std::string dUName = threePhase ? "dU_n" : "dU_ft";
        const double dU = vars.at(dUName);
        const double dUp = vars.at("dUp");
        const std::string n = threePhase ? "3-faset" : "1-faset";
        sheet.kind = "Dimensionering · spændingsfald " + n;
        sheet.heading = "Spændingsfald " + n + ": " + app::formatQuantity(dUp, "%");
        sheet.facit = "<span class=\"big\">ΔU% = " + app::formatQuantity(dUp, "%") + "</span> <span class=\"crumb\">" +
                      app::htmlValueSpan(dUName) + " = " + app::formatQuantity(dU, "V") + "</span>";
        sheet.results = "<h4>Højst tilladte spændingsfald</h4>" + dropLimitTable(dUp) +
                        "<div class=\"note\">Husk også at tjekke kablets <b>strømværdi</b> og beskyttelsen for den "
                        "aktuelle installationsmetode. Denne beregning ser kun på spændingsfaldet.</div>";
        out.sheet =
            "<div class=\"result\">" + app::htmlSheetCard(threePhase ? "sf3sheet" : "sf1sheet", sheet) + "</div>";
        out.values = {ToolValue("dUp", dUp, "%"), ToolValue(dUName, dU, "V")};
        // Set last, so a true ok means that both the sheet and the values have been filled in.
        out.ok = true;
    } catch (const std::exception& e) {
        failWith(out, e);
    }
    return out;
}

}  // namespace fl
