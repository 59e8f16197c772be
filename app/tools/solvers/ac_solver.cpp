/*
 * Works out a series circuit at one supply voltage and frequency and writes the calculation as a
 * worked sheet. acSolve reads and refuses the typed fields, then solve runs the sections in a
 * fixed order, from reactances through impedance, current, phase and voltages to power. The steps
 * share one AcRun: a calculation stores its result in the run's variable map, and later formulas
 * read it there by name, so the order of the sections is part of the arithmetic. The result rows,
 * figure and verdict are drawn from that finished map, while the closing voltage check works on a
 * copy.
 */
#include "tools/solvers/ac_solver.h"

#include "circuit/sheets/ac_triangles.h"
#include "core/agreement.h"
#include "core/format.h"
#include "core/html.h"
#include "core/installation_limits.h"
#include "core/sheet_card.h"
#include "core/strings.h"
#include "engine/calc_steps.h"
#include "tools/solvers/solver_helpers.h"
#include "tools/solvers/tool_inputs.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <set>
#include <stdexcept>
#include <vector>

namespace fl {

// XL and XC are each one component's reactance; the sheet works out the net reactance itself. A
// supply of 0 V still gives a sheet of zeros.
const std::vector<ToolField> acFields = {
    {"U", "Forsyningsspænding", "V", "", Quantity::VoltageOrZero},
    {"f", "Frekvens", "Hz", "50", Quantity::Frequency},
    {"R", "Ohmsk modstand (tom = 0)", "Ω", "", Quantity::ResistanceOrZero},
    {"L", "Spolens induktans", "H", "", Quantity::Inductance},
    {"XL", "…eller spolens reaktans direkte", "Ω", "", Quantity::Reactance},
    {"RL", "Spolens egen ohmske modstand (tab i kobbertråden) – tom = ideel spole", "Ω", "",
     Quantity::ResistanceOrZero},
    {"C", "Kondensatorens kapacitet", "F", "", Quantity::Capacitance},
    {"XC", "…eller kondensatorens reaktans direkte", "Ω", "", Quantity::Reactance},
};

namespace {

const FieldUnits& acUnits()
{
    // Built on the first call and kept, so the returned reference stays valid between runs.
    static const FieldUnits units = fieldUnitsOf(acFields);
    return units;
}

// Keys must match the variable names in the formulas exactly; U_R and U_X occur only in the
// closing voltage check.
std::map<std::string, std::string> descriptions()
{
    return {{"Z", "kredsens impedans"},
            {"I", "strømmen i kredsen"},
            {"U", "den samlede spænding"},
            {"UR", "spændingen over modstanden"},
            {"U_R", "spændingen over modstanden"},
            {"UL", "spændingen over spolen"},
            {"UC", "spændingen over kondensatoren"},
            {"U_X", "den reaktive spænding"},
            {"XL", "spolens induktive reaktans"},
            {"XC", "kondensatorens kapacitive reaktans"},
            {"Z_L", "spolens impedans"},
            {"phi", "faseforskydningen mellem U og I"},
            {"cosphi", "effektfaktoren"},
            {"P", "aktiv effekt"},
            {"Q", "reaktiv effekt"},
            {"S", "tilsyneladende effekt"}};
}

// phi is kept in degrees, so the two formulas that write or read it, acos(cosphi) and sin(phi),
// are the ones run with this set.
const std::set<std::string> angleNames{"phi"};

// Has its own type so that acSolve can tell a circuit without impedance from a result too large
// for a number; both reach it as exceptions.
struct ZeroImpedance : std::runtime_error {
    ZeroImpedance() : std::runtime_error("Z er 0") {}
};

// One run of the solver: the typed inputs, the variable map and the sections written so far.
struct AcRun {
    // Held by reference, so the inputs must outlive the run.
    const ToolInputs& in;
    VarMap vars;
    std::vector<app::PlainStep> sections;
    bool coil = false;
    bool capacitor = false;
    // Set only together with coil: a typed RL above 0 needs a coil to belong to.
    bool lossy = false;
    bool hasR = false;             // R typed and not 0
    std::string resistance = "R";  // "Rt" once a lossy coil's RL is added

    explicit AcRun(const ToolInputs& inputs) : in(inputs) {}

    // Returns only the HTML; the number itself lands in vars under name, where at() and later
    // formulas find it.
    std::string calc(const std::string& name, const std::string& formula, const std::string& unit, bool angles = false)
    {
        return calcWithSteps(name, formula, vars, unit, angles ? &angleNames : nullptr).html;
    }
    // Throws when name has not been stored yet, so a section moved ahead of its source fails
    // instead of reading 0.
    double at(const std::string& name) const { return vars.at(name); }
};

// Lists each value that was read, even one the calculation passes over, such as XL when L is typed
// too. The order is byte order, which puts f after the capital letters.
std::string knownSection(const ToolInputs& in)
{
    std::string out = "<div class=\"known\">";
    for (const auto& [id, value] : in.values) {
        out += "<div>" + app::htmlEquationLine(id, in.readings.at(id), value, acUnits().at(id)) + "</div>";
    }
    return out + "</div>";
}

// A reactance from L or C, or taken as typed, or 0.
std::string reactance(AcRun& run, const char* part, const char* name, const char* formula)
{
    // The component value wins over a typed reactance: L = 0.1 H at 50 Hz gives XL = 31.416 Ω even
    // when XL says 99.
    if (hasInput(run.in, part)) {
        run.vars[part] = run.in.values.at(part);
        return run.calc(name, formula, "Ω");
    }
    const double given = inputOr(run.in, name);
    // An absent component still gets a reactance of 0, because the figure and the voltage check
    // read both XL and XC whatever was typed.
    run.vars[name] = std::isfinite(given) ? given : 0.0;
    if (!std::isfinite(given)) return "";
    return app::htmlEquationTable(
        {{app::htmlValueSpan(name), app::formatQuantity(given, "Ω") + " <span class=\"crumb\">(givet)</span>", "",
          false}});
}

// Stores both XL and XC, so it runs before the sections that read them. With neither component
// typed the two texts are empty and the hint takes their place.
void reactances(AcRun& run)
{
    std::string html = reactance(run, "L", "XL", "2*PI*f*L");
    html += reactance(run, "C", "XC", "1/(2*PI*f*C)");
    if (!run.coil && !run.capacitor)
        html = "<p class=\"hint0\">Ingen spole eller kondensator – kredsen er rent ohmsk, så Z = R.</p>";
    run.sections.emplace_back("Reaktanser (s. 11 og 15)", html);
}

// Needs XL from reactances. Switching resistance to Rt at the end makes the impedance, cos φ, the
// check and the figure use the whole resistance: R = 30 and RL = 10 give Rt = 40 Ω, and with XL =
// 40 the coil's own Z_L is 41.231 Ω.
void lossyCoil(AcRun& run)
{
    run.vars["RL"] = run.in.values.at("RL");
    const std::string rt = run.calc("Rt", "R+RL", "Ω");
    const std::string hint = "<p class=\"hint0\">Spolens egen impedans (bruges til spændingen over spolen):</p>";
    const std::string zl = run.calc("Z_L", "sqrt(RL**2+XL**2)", "Ω");
    run.sections.emplace_back("Spolen har tab – dens egen modstand lægges til de ohmske modstande (s. 18)",
                              concat({rt, hint, zl}));
    run.resistance = "Rt";
}

// Picks the formula by the components present, since its text is shown to the reader as well as
// calculated. A lone resistance gives just Z = R.
void impedance(AcRun& run)
{
    const std::string& n = run.resistance;
    std::string formula = n;
    if (run.coil && run.capacitor)
        formula = "sqrt(" + n + "**2+(XL-XC)**2)";
    else if (run.coil)
        formula = "sqrt(" + n + "**2+XL**2)";
    else if (run.capacitor)
        formula = "sqrt(" + n + "**2+XC**2)";
    run.sections.emplace_back("Impedans – modstandstrekanten (s. 12, 17, 18, 20)", run.calc("Z", formula, "Ω"));
    // Stops here because the current and cos φ both divide by Z. It happens with no resistance and
    // no net reactance, as when only U and f are typed.
    if (run.at("Z") == 0) throw ZeroImpedance();
}

void voltages(AcRun& run)
{
    std::string html;
    if (run.hasR) html += run.calc("UR", "I*R", "V");
    if (run.coil && !run.lossy) html += run.calc("UL", "I*XL", "V");
    if (run.lossy) {
        html += "<p class=\"hint0\">Spændingen over spolen – brug spolens impedans, fordi den har tab:</p>";
        html += run.calc("UL", "I*Z_L", "V");
    }
    if (run.capacitor) html += run.calc("UC", "I*XC", "V");
    run.sections.emplace_back("Spændinger (s. 12, 16 og 18)", html);
}

void voltageCheck(AcRun& run)
{
    // The check calculates U anew, and doing so in run.vars would overwrite the supply voltage it
    // is compared with. With R = 30, RL = 10 and XL = 40 at 100 V, U_R and U_X are both 70.71 V,
    // which add as vectors to 100 V.
    VarMap copy = run.vars;
    std::string html = calcWithSteps("U_R", "I*" + run.resistance, copy, "V").html;
    html += calcWithSteps("U_X", "I*(XL-XC)", copy, "V").html;
    html += calcWithSteps("U", "sqrt(U_R**2+U_X**2)", copy, "V").html;
    const double given = run.at("U");
    const bool passes = equalToLastDigits(copy.at("U"), given);
    html += passes ? "<p class=\"ok\">✓ Giver forsyningsspændingen igen</p>" : "<p class=\"bad\">✗ Passer ikke</p>";
    run.sections.emplace_back(
        "Kontrol – spændingstrekanten (s. 20): den ohmske og den reaktive spænding lagt sammen som vektorer", html);
}

std::string verdict(const AcRun& run)
{
    if (!run.coil && !run.capacitor) return "Rent ohmsk";
    const double xl = run.at("XL"), xc = run.at("XC");
    // Tested before the greater-than, so that reactances the comparison finds equal count as
    // resonance and not as inductive or capacitive.
    if (equalToLastDigits(xl, xc)) return "Resonans (X<sub>L</sub> = X<sub>C</sub>)";
    return xl > xc ? "Induktiv: strømmen kommer efter spændingen" : "Kapacitiv: strømmen kommer før spændingen";
}

std::string powerFactorVerdict(double cosphi)
{
    // The limit itself counts as accepted.
    return cosphi >= kAcceptedCosPhi
               ? "<span class=\"ok\">cos φ ligger i det accepterede område " + acceptedCosPhiRange() + "</span>"
               : "<span class=\"bad\">cos φ er under " + app::formatNumber(kAcceptedCosPhi) +
                     " – den bør kompenseres</span>";
}

std::vector<ResultRow> resultRows(const AcRun& run)
{
    std::vector<ResultRow> rows;
    // at() throws for a name that was never stored, so the optional rows sit behind the same flags
    // that decided whether their values were calculated.
    auto add = [&](const char* name, const char* unit) { rows.emplace_back(name, run.at(name), unit, true); };
    add("Z", "Ω");
    add("I", "A");
    add("cosphi", "");
    add("phi", "°");
    if (run.hasR) add("UR", "V");
    if (run.lossy) {
        add("Rt", "Ω");
        add("Z_L", "Ω");
    }
    if (run.coil) {
        add("XL", "Ω");
        add("UL", "V");
    }
    if (run.capacitor) {
        add("XC", "Ω");
        add("UC", "V");
    }
    add("P", "W");
    add("Q", "VAr");
    add("S", "VA");
    return rows;
}

std::string figure(const AcRun& run)
{
    AcTriangleValues v;
    // Takes R or Rt, whichever went into Z, so that the triangle's sides belong together.
    v.R = run.at(run.resistance);
    v.X = run.at("XL") - run.at("XC");
    v.Z = run.at("Z");
    v.I = run.at("I");
    v.U = run.at("U");
    v.P = run.at("P");
    v.Q = run.at("Q");
    v.S = run.at("S");
    v.phi = run.at("phi");
    return drawAcTriangles(v);
}

ToolOut solve(const ToolInputs& in)
{
    AcRun run(in);
    const double r = inputOr(in, "R");
    // An empty R becomes 0 in the map so that formulas naming R work, while hasR keeps an empty or
    // zero resistor out of the voltage section and the result rows.
    run.vars = {{"U", in.values.at("U")}, {"f", in.values.at("f")}, {"R", std::isfinite(r) ? r : 0.0}};
    // Decided by what was typed and not by its size: an XL of 0 still counts as a coil.
    run.coil = hasInput(in, "L") || hasInput(in, "XL");
    run.capacitor = hasInput(in, "C") || hasInput(in, "XC");
    const double rl = inputOr(in, "RL");
    run.lossy = run.coil && std::isfinite(rl) && rl > 0;
    run.hasR = std::isfinite(r) && r != 0;

    run.sections.emplace_back("Det kender vi", knownSection(in), StepKind::given);
    reactances(run);
    if (run.lossy) lossyCoil(run);
    impedance(run);
    run.sections.emplace_back("Strøm – Ohms lov med impedans (s. 12)", run.calc("I", "U/Z", "A"));
    // Each step reads what the one before stored, so they are written one statement at a time.
    std::string phase = run.calc("cosphi", run.resistance + "/Z", "");
    phase += run.calc("phi", "acos(cosphi)", "°", true);
    run.sections.emplace_back("Faseforskydning (s. 12)", phase);
    voltages(run);
    std::string power = run.calc("P", "U*I*cosphi", "W");
    power += run.calc("Q", "U*I*sin(phi)", "VAr", true);
    power += run.calc("S", "U*I", "VA");
    run.sections.emplace_back("Effekt – effekttrekanten (s. 13 og 20)", power);
    voltageCheck(run);

    ToolOut out;
    out.sheet = "<div class=\"result\"><div class=\"spoiler\"><div class=\"note\">" + verdict(run) + " · " +
                powerFactorVerdict(run.at("cosphi")) + "</div>" + app::htmlKvGrid(resultRows(run)) + figure(run) +
                "</div>" + app::htmlSteps(run.sections) + "</div>";
    out.values.emplace_back("I", run.at("I"), "A");
    out.values.emplace_back("Z", run.at("Z"), "Ω");
    out.ok = true;
    return out;
}

}  // namespace

ToolOut acSolve(const std::map<std::string, std::string>& fields)
{
    // Lives for the whole call, error returns included, and takes the descriptions away again when
    // it ends.
    DescriberScope describer(describeFn(descriptions()));
    ToolOut out;
    const ToolInputs in = readFields(fields, acFields);
    // Runs before the check for missing fields, so an unreadable or out-of-range text is what the
    // user hears about first.
    out.message = refuseTyped(in, fieldRanges(acFields));
    if (!out.message.empty()) return out;
    // f is required even for a purely resistive circuit, where no formula reads it.
    if (!hasInput(in, "U") || !hasInput(in, "f")) {
        out.message = app::htmlMessageBox("U og f skal udfyldes.", true);
        return out;
    }
    // ZeroImpedance derives from std::runtime_error, so its handler has to stand before the one
    // for std::exception, which would otherwise take it.
    try {
        return solve(in);
    } catch (const ZeroImpedance& e) {
        out.message =
            app::htmlMessageBox("Noget passer ikke – tjek værdierne (Z må ikke blive 0). <span class=\"crumb\">" +
                                    app::htmlEscape(e.what()) + "</span>",
                                true);
        return out;
    } catch (const std::exception&) {
        // Every value is in range, so a result without a finite value has outgrown a number.
        out.message = app::htmlMessageBox(tooLargeText, true);
        return out;
    }
}

}  // namespace fl
