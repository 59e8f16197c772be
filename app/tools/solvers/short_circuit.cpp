/*
 * Works out short-circuit currents along a cable run and renders each calculation as an HTML card.
 * Both solvers take the same path: typed fields are read into numbers, refused with a message if
 * one is missing or out of range, copied into a map of named variables, and passed through a chain
 * of formula steps. Each step stores its result in that map under its own name, so later formulas,
 * the trip check and the final values look it up there, and the steps must run in the order
 * written.
 */
#include "tools/solvers/short_circuit.h"

#include <cmath>
#include <stdexcept>

#include "core/installation_limits.h"
#include "core/format.h"
#include "core/html.h"
#include "core/sheet_card.h"
#include "tools/solvers/cable_tools.h"
#include "tools/solvers/solver_helpers.h"
#include "tools/solvers/tool_inputs.h"

namespace fl {

// A fault may lie right at the board, so the lengths may be 0.
const std::vector<ToolField> ikmaxFields = {
    {"U_N", "Netspænding", "V", "400", Quantity::Voltage},
    {"Ik_fr", "Ik max ved kabelskabet (FR) – 16 kA skrives 16k", "A", "16k", Quantity::Current},
    {"cosphi_k", "cos φ ved kortslutning (FR)", "", "0,3", Quantity::PowerFactor},
    {"l", "Stikledningens længde", "m", "", Quantity::LengthOrZero},
    {"R_l", "Stikledningens modstand pr. km (tabel 13)", "Ω/km", "", Quantity::ResistancePerKm},
    {"X_l", "Stikledningens reaktans pr. km (tabel 16/17)", "Ω/km", "", Quantity::ReactancePerKm},
};

// The heating factor is a rise: "(50 % = 1,5)". The group breaker is only for the check.
const std::vector<ToolField> ikminFields = {
    {"U_F", "Fasespænding", "V", "230", Quantity::Voltage},
    {"I_Nks", "Sikringen i kabelskabet (I<sub>N</sub>)", "A", "", Quantity::Current},
    {"k_fr", "Faktor for Ik min ved kabelskabet (FR: 5 · I<sub>N</sub>)", "", "5", Quantity::TripFactor},
    {"k_v", "Varmeudviklingsfaktor (50 % = 1,5)", "", "1,5", Quantity::TripFactor, app::PercentAs::Rise},
    {"l_stik", "Stikledningens længde", "m", "", Quantity::LengthOrZero},
    {"R_lstik", "Stikledningens modstand pr. km (tabel 13)", "Ω/km", "", Quantity::ResistancePerKm},
    {"l_grp", "Gruppeledningens længde", "m", "", Quantity::LengthOrZero},
    {"R_lgrp", "Gruppeledningens modstand pr. km (tabel 13)", "Ω/km", "", Quantity::ResistancePerKm},
    {"I_Ngrp", "Gruppeafbryderens mærkestrøm – til kontrollen (kan stå tom)", "A", "", Quantity::Current},
};

namespace {

// A given the sheet restates, in its table's unit: the field's id and what the sheet calls it.
struct Given {
    const char* id;
    const char* text;
};

// Gives one block per given, in table order. The table supplies the wording and the field list
// supplies the unit, so an id in the table must also stand in the matching field list.
std::vector<std::string> givenLines(const ToolInputs& in, const std::vector<Given>& givens,
                                    const std::vector<ToolField>& fields)
{
    std::vector<std::string> lines;
    for (const auto& g : givens)
        lines.push_back(app::htmlCrumbBlock(g.id, readingOf(in, g.id), valueOrNaN(in.values, g.id),
                                            fieldOf(fields, g.id).unit, g.text));
    return lines;
}

SheetText resultCard(const std::string& id, const CalcSheet& sheet)
{
    return "<div class=\"result\">" + app::htmlSheetCard(id, sheet) + "</div>";
}

// The ids here are the fields that must be filled in, the starting variables of the formulas and
// the restated givens of the card, so a row added or removed changes all three. Their order is
// also the order in which missing fields are listed.
const std::vector<Given> ikmaxGivens{
    {"U_N", "netspænding"},
    {"Ik_fr", "Ik max ved kabelskabet (3-faset, oplyst i FR)"},
    {"cosphi_k", "cos φ ved kortslutning (oplyst i FR)"},
    {"l", "stikledningens længde"},
    {"R_l", "stikledningens modstand pr. km (tabel 13)"},
    {"X_l", "stikledningens reaktans pr. km (tabel 16/17)"},
};

// I_Ngrp is left out on purpose: a row here would make it required, and the breaker rating may
// stay empty.
const std::vector<Given> ikminGivens{
    {"U_F", "fasespænding"},
    {"I_Nks", "sikringen i kabelskabet"},
    {"k_fr", "Ik min ved kabelskabet er k · I<sub>N</sub> (FR: 5)"},
    {"k_v", "varmeudviklingsfaktor ved kortslutning (50 % = 1,5)"},
    {"l_stik", "stikledningens længde"},
    {"R_lstik", "stikledningens modstand pr. km"},
    {"l_grp", "gruppeledningens længde"},
    {"R_lgrp", "gruppeledningens modstand pr. km"},
};

std::vector<std::string> idsOf(const std::vector<Given>& table)
{
    std::vector<std::string> ids;
    for (const auto& g : table) ids.push_back(g.id);
    return ids;
}

// Call it after the inputs have been accepted: at() throws on an id without a value. The map is a
// fresh copy for each solve, so the steps can add their results without touching the inputs.
std::map<std::string, double> startVars(const ToolInputs& in, const std::vector<Given>& table)
{
    std::map<std::string, double> vars;
    for (const auto& g : table) vars[g.id] = in.values.at(g.id);
    return vars;
}

// Adds Z_net, R_net, X_net, the cable's values and finally Ik_max to vars; the caller reads the
// answer from there and not from the returned steps.
std::vector<SheetStep> ikmaxSteps(std::map<std::string, double>& vars)
{
    std::vector<SheetStep> steps;
    // Turns the known cabinet current into the impedance that would cause it: 400 V and 16 000 A
    // give 0.01443 Ω.
    appendSheetStep(vars, steps, "Nettets impedans ved kabelskabet (Z = U<sub>N</sub> / (√3 · I<sub>k</sub>))", "",
                    {{"Z_net", "U_N/(sqrt(3)*Ik_fr)", "Ω"}}, "");
    // The 12 appears on the card as a page reference to the formula collection. The root stays
    // real because cos φ above 1 has been refused; 0.3 gives 0.9539.
    appendSheetStep(vars, steps, "sin φ ud fra cos φ (sin φ = √(1 − cos² φ))", "12",
                    {{"sinphi_k", "sqrt(1-cosphi_k**2)", ""}}, "");
    appendSheetStep(vars, steps, "Nettets modstand og reaktans (R = Z · cos φ, X = Z · sin φ)", "",
                    {{"R_net", "Z_net*cosphi_k", "Ω"}, {"X_net", "Z_net*sinphi_k", "Ω"}}, "");
    // The order inside the list matters, since R_kab and X_kab read the L computed just before
    // them. 20 m at 1.15 and 0.08 Ω/km gives 0.023 Ω and 0.0016 Ω.
    appendSheetStep(vars, steps, "Stikledningens modstand og reaktans – længden i km gange tabelværdien", "",
                    {{"L", "l/1000", "km"}, {"R_kab", "L*R_l", "Ω"}, {"X_kab", "L*X_l", "Ω"}},
                    "<p class=\"hint0\">Ved en 3-faset kortslutning regnes kun med én leder (der løber ingen strøm "
                    "tilbage i nul).</p>");
    // Resistance and reactance are at right angles, so each kind is summed alone and the two are
    // joined by the root below. Adding the impedances as plain numbers would give too large a
    // total and too small a current.
    appendSheetStep(vars, steps, "Læg modstandene sammen og reaktanserne sammen hver for sig", "",
                    {{"R_sum", "R_net+R_kab", "Ω"}, {"X_sum", "X_net+X_kab", "Ω"}}, "");
    // With sums of 0.02733 Ω and 0.01537 Ω the impedance is 0.03136 Ω and the current about 7365
    // A. A cable of length 0 leaves just the network part, and the cabinet current comes back.
    appendSheetStep(vars, steps, "Ik max i gruppetavlen (I<sub>k,max</sub> = U<sub>N</sub> / (√3 · √(ΣR² + ΣX²)))", "",
                    {{"Ik_max", "U_N/(sqrt(3)*sqrt(R_sum**2+X_sum**2))", "A"}}, "");
    return steps;
}

// Works on resistance alone and leaves two answers in vars: Ik_gt at the group board and Ik_bg at
// the appliance.
std::vector<SheetStep> ikminSteps(std::map<std::string, double>& vars)
{
    std::vector<SheetStep> steps;
    // A 35 A fuse with factor 5 gives 175 A. The accepted inputs keep this above 0, which the
    // division in the next step relies on.
    appendSheetStep(vars, steps, "Ik min ved kabelskabet (I<sub>k,min</sub> = k · I<sub>N</sub>)", "",
                    {{"Ik_net", "k_fr*I_Nks", "A"}}, "");
    appendSheetStep(vars, steps, "Nettets modstand (R<sub>net</sub> = U<sub>F</sub> / I<sub>k,min</sub>)", "",
                    {{"R_netmin", "U_F/Ik_net", "Ω"}},
                    "<p class=\"hint0\">Ved den mindste kortslutningsstrøm regnes kun med modstanden – fase og nul "
                    "i serie.</p>");
    // The factor is read from vars so that the title shows the number in use. The 2 counts both
    // phase and neutral: 20 m at 1.15 Ω/km with factor 1.5 gives 0.069 Ω.
    appendSheetStep(vars, steps,
                    "Stikledningens modstand – frem og tilbage (· 2) og varm efter kortslutningen (· " +
                        app::formatNumber(vars.at("k_v"), 5) + ")",
                    "", {{"R_stik", "l_stik/1000*R_lstik*2*k_v", "Ω"}}, "");
    // Kept as a variable of its own because both currents below divide by it: 1.3143 + 0.069 =
    // 1.3833 Ω.
    appendSheetStep(
        vars, steps,
        "Den samlede modstand frem til gruppetavlen (R<sub>tavle</sub> = R<sub>net</sub> + R<sub>stik</sub>)", "",
        {{"R_tavle", "R_netmin+R_stik", "Ω"}}, "");
    appendSheetStep(vars, steps, "Ik min i gruppetavlen (I<sub>k,min</sub> = U<sub>F</sub> / R<sub>tavle</sub>)", "",
                    {{"Ik_gt", "U_F/R_tavle", "A"}}, "");
    appendSheetStep(vars, steps, "Gruppeledningens modstand – frem og tilbage og varm", "",
                    {{"R_grp", "l_grp/1000*R_lgrp*2*k_v", "Ω"}}, "");
    // The group cable comes on top of everything before the board, so this current is at most
    // Ik_gt. 15 m at 12.1 Ω/km adds 0.5445 Ω and brings about 166.3 A down to 119.3 A.
    appendSheetStep(vars, steps,
                    "Ik min ved brugsgenstanden (I<sub>k,min</sub> = U<sub>F</sub> / (R<sub>tavle</sub> + "
                    "R<sub>grp</sub>))",
                    "", {{"Ik_bg", "U_F/(R_tavle+R_grp)", "A"}}, "");
    return steps;
}

// Needs I_Ngrp and k_a in vars as well as the Ik_bg left by ikminSteps, so it can run only after
// the steps.
std::string tripCheck(std::map<std::string, double>& vars)
{
    const Calc ia = calcWithSteps("I_a", "k_a*I_Ngrp", vars, "A");
    const double ikbg = vars.at("Ik_bg");
    // The rounded texts are for display; the comparison below uses the unrounded numbers.
    const std::string a = app::formatQuantity(ikbg, "A");
    const std::string b = app::formatQuantity(ia.value, "A");
    std::string html =
        "<p class=\"hint0\">Gruppeafbryderen skal slå fra med det samme (magnetisk), når der er kortslutning ved "
        "brugsgenstanden. Udløsestrømmen er k · I<sub>N</sub> (B: 5, C: 10, D: 20):</p>" +
        ia.html;
    // The trip current is the value and the fault current its limit, so equal currents count as
    // tripping. At 119.3 A a 10 A breaker passes with factor 10 (100 A) and fails with factor 20
    // (200 A).
    if (withinLimit(ia.value, ikbg))
        html += "<p class=\"ok\">✓ " + a + " er større end " + b + " – afbryderen slår fra</p>";
    else
        html += "<p class=\"bad\">✗ " + a + " er mindre end " + b +
                " – afbryderen slår ikke sikkert fra. Brug et større tværsnit, en kortere gruppe eller en anden "
                "karakteristik.</p>";
    return html;
}

}  // namespace

ToolOut ikmaxSolve(const std::map<std::string, std::string>& fields)
{
    // Must be a named variable: an unnamed temporary would be gone at the end of this statement,
    // before the steps and the card are built.
    DescriberScope describer(dropDescribeFn());
    ToolOut out;
    out.kind = "Ik max";
    const ToolInputs in = readFields(fields, ikmaxFields);
    // The required ids and the ranges are separate arguments. A refusal returns here with a
    // message and with neither sheet nor values, so the formulas run just on accepted numbers.
    out.message = refuseInputs(in, idsOf(ikmaxGivens), fieldRanges(ikmaxFields));
    if (!out.message.empty()) return out;
    try {
        auto vars = startVars(in, ikmaxGivens);
        CalcSheet sheet;
        sheet.givens = givenLines(in, ikmaxGivens, ikmaxFields);
        sheet.steps = ikmaxSteps(vars);
        const double ik = vars.at("Ik_max");
        // Only the text is in kA; the value handed back below stays in A and unrounded.
        const std::string kA = app::formatQuantity(ik / 1000, "kA");
        sheet.kind = "Dimensionering · Ik max";
        sheet.heading = "Ik max i gruppetavlen: " + kA;
        sheet.facit = "<span class=\"big\">" + app::htmlValueSpan("Ik_max") + " = " + app::formatQuantity(ik, "A") +
                      "</span> <span class=\"crumb\">= " + kA + "</span>";
        sheet.results = "<div class=\"note\">Sikringer og automatsikringer i gruppetavlen skal kunne bryde mindst " +
                        kA + " – sammenlign med deres <b>brydeevne</b> (fx 6 kA eller 10 kA).</div>";
        out.sheet = resultCard("ikmaxsheet", sheet);
        out.values = {ToolValue("Ik_max", ik, "A")};
        // Set last, so an exception thrown while the sheet is being built never reaches it.
        out.ok = true;
    } catch (const std::exception& e) {
        failWith(out, e);
    }
    return out;
}

// Follows the same path as ikmaxSolve, with an optional breaker check that depends on both I_Ngrp
// and k_a.
ToolOut ikminSolve(const std::map<std::string, std::string>& fields, double k_a)
{
    DescriberScope describer(dropDescribeFn());
    ToolOut out;
    out.kind = "Ik min";
    const ToolInputs in = readFields(fields, ikminFields);
    // The ranges cover the whole field list while the required ids do not, so an empty I_Ngrp
    // passes but an unreadable or negative one is still refused.
    out.message = refuseInputs(in, idsOf(ikminGivens), fieldRanges(ikminFields));
    if (!out.message.empty()) return out;
    try {
        auto vars = startVars(in, ikminGivens);
        CalcSheet sheet;
        sheet.givens = givenLines(in, ikminGivens, ikminFields);
        const double iNgrp = valueOrNaN(in.values, "I_Ngrp");
        // An empty rating arrives as NaN and switches the check off, as does a factor of 0 or
        // less. The currents are computed either way.
        const bool check = std::isfinite(iNgrp) && k_a > 0;
        if (check) {
            // Added by hand because startVars copies just the required ids, and the trip formula
            // looks both names up.
            vars["I_Ngrp"] = iNgrp;
            vars["k_a"] = k_a;
            sheet.givens.push_back(app::htmlCrumbBlock("I_Ngrp", readingOf(in, "I_Ngrp"), iNgrp,
                                                       fieldOf(ikminFields, "I_Ngrp").unit,
                                                       "gruppeafbryderens mærkestrøm"));
        }
        sheet.steps = ikminSteps(vars);
        // Must follow the steps, which put Ik_bg into vars.
        if (check) sheet.check = tripCheck(vars);
        const double ikbg = vars.at("Ik_bg");
        const double ikgt = vars.at("Ik_gt");
        sheet.kind = "Dimensionering · Ik min";
        sheet.heading = "Ik min ved brugsgenstanden: " + app::formatQuantity(ikbg, "A");
        sheet.facit = "<span class=\"big\">" + app::htmlValueSpan("Ik_bg") + " = " + app::formatQuantity(ikbg, "A") +
                      "</span> <span class=\"crumb\">" + app::htmlValueSpan("Ik_gt") + " = " +
                      app::formatQuantity(ikgt, "A") + " i gruppetavlen</span>";
        out.sheet = resultCard("ikminsheet", sheet);
        // The appliance's current comes first and the board's second; the tests read them by
        // position.
        out.values = {ToolValue("Ik_bg", ikbg, "A"), ToolValue("Ik_gt", ikgt, "A")};
        out.ok = true;
    } catch (const std::exception& e) {
        failWith(out, e);
    }
    return out;
}

}  // namespace fl
