#include "tools/solvers/motor.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <set>

#include "core/agreement.h"
#include "core/format.h"
#include "core/html.h"
#include "core/registries.h"
#include "core/sheet_card.h"
#include "core/strings.h"
#include "engine/calc_steps.h"
#include "engine/eval.h"
#include "engine/eval_input.h"
#include "formulas/examples.h"
#include "tools/solvers/calc_pieces.h"
#include "tools/solvers/solver_helpers.h"
#include "tools/solvers/tool_inputs.h"

namespace fl {

namespace {

bool present(const VarMap& values, const std::string& id)
{
    return hasFiniteValue(values, id);
}

// One run: the typed inputs, the values found so far and the notes.
struct MotorRun {
    ToolInputs in;
    std::set<std::string> given;
    VarMap vals;
    std::string notes;
    std::vector<SheetStep> steps;
    bool threePhase = false;
    bool starDelta = false;
};

std::string box(const std::string& text, bool bad)
{
    return app::htmlMessageBox(text, bad);
}

// The ranges of the form's rows, and P₁'s after P₂: no field offers P₁, but a caller that gives it
// (the tests do) has it held to its range like the rest.
std::vector<FieldQuantity> motorRanges(const std::vector<ToolField>& form)
{
    std::vector<FieldQuantity> ranges = fieldRanges(form);
    const auto p2 =
        std::find_if(ranges.begin(), ranges.end(), [](const FieldQuantity& range) { return range.id == "P_2"; });
    ranges.insert(p2 == ranges.end() ? p2 : p2 + 1, {"P_1", Quantity::ActivePower});
    return ranges;
}

// The refusals of the ranges, then of p, or "". η typed in per cent has been divided by 100 already.
std::string rangeError(const ToolInputs& in, const std::vector<ToolField>& form)
{
    const std::string outOfRange = rangeRefusals(in.values, in.texts, motorRanges(form));
    if (!outOfRange.empty()) return outOfRange;
    const double p = inputOr(in, "p");
    if (std::isfinite(p) && (p < 1 || std::abs(p - std::round(p)) >= 1e-9))
        return "Antal polpar p skal være et helt tal (1, 2, 3 …). En 4-polet motor har 2 polpar.";
    return "";
}

// The quantity written with the digits it takes to tell it from the other one it is compared with:
// "P2 = 6478,05 W" beside "P1 = 6478 W", never both "6478 W".
std::string larger(const MotorRun& run, const char* id, const char* other)
{
    const std::string unit = unitOf(id);
    return app::htmlValueSpan(id) + " = " + app::formatApart(run.vals.at(id), run.vals.at(other)) +
           (unit.empty() ? "" : " " + unit);
}

// The shaft giving more than the supply delivers is a typing error, whether it shows as a found
// η above 1 or, with η typed, as a negative loss.
std::string shaftAboveSupply(const MotorRun& run)
{
    if (!present(run.vals, "P_1") || !present(run.vals, "P_2")) return "";
    const double p1 = run.vals.at("P_1"), p2 = run.vals.at("P_2");
    if (p2 <= p1 || equalToLastDigits(p2, p1)) return "";
    // Each number is written with the digits it takes to read as the sentence says it is.
    const std::string consequence =
        run.given.count("eta")
            ? "tabet " + app::htmlValueSpan("P_tab") + " = " + app::formatApart(p1 - p2, 0) + " W bliver negativt"
            : "virkningsgraden " + app::htmlValueSpan("eta") + " = " + app::formatApart(p2 / p1, 1) + " bliver over 1";
    return "Den afgivne effekt " + larger(run, "P_2", "P_1") + " er større end den optagne effekt " +
           larger(run, "P_1", "P_2") + ", så " + consequence + ". Tjek " + app::htmlValueSpan("P_2") +
           ", og tjek de tal, " + app::htmlValueSpan("P_1") + " er fundet af.";
}

// The rotor of an induction motor turns slower than the field: a speed above n_s is a typing error.
std::string fasterThanField(const MotorRun& run)
{
    if (!present(run.vals, "nr") || !present(run.vals, "n_s")) return "";
    const double nr = run.vals.at("nr"), ns = run.vals.at("n_s");
    if (nr <= ns || equalToLastDigits(nr, ns)) return "";
    return "Omdrejningstallet " + larger(run, "nr", "n_s") + " er større end det synkrone omdrejningstal " +
           larger(run, "n_s", "nr") + ", så slippet " + app::htmlValueSpan("s") +
           " bliver negativt. Rotoren drejer lidt langsommere end drejefeltet – tjek " + app::htmlValueSpan("nr") +
           ", og tjek " + app::htmlValueSpan("p") + " og " + app::htmlValueSpan("f") + ".";
}

// The rotor turns a little slower than the field: round 60 · f / n down.
void polePairsFromSpeed(MotorRun& run)
{
    if (present(run.vals, "p") || !present(run.vals, "nr") || !present(run.vals, "f")) return;
    const double nr = run.vals.at("nr");
    const double f = run.vals.at("f");
    if (!(nr > 0 && nr < 60 * f)) return;
    VarMap before = run.vals;
    const double p = std::max(1.0, std::floor(60 * f / nr + 1e-9));
    run.vals["p"] = p;
    SheetStep step;
    step.title = "Antal polpar ud fra omdrejningstallet";
    step.body =
        "<p class=\"hint0\">Rotoren drejer lidt langsommere end drejefeltet, så det synkrone omdrejningstal er "
        "det nærmeste <b>over</b> n. Regn 60 · f / n, og rund <b>ned</b> til et helt tal:</p>" +
        calcWithSteps("p", "60*f/nr", before, "").html +
        app::htmlEquationTable({{app::htmlValueSpan("p"), "<b>" + app::formatNumber(p, 5) + "</b>",
                                 "rundet ned til et helt antal polpar", false}});
    run.steps.push_back(step);
}

// Every rule whose quantities are all known, split by how far it misses: up to 3 % is
// name-plate rounding, and so is what the one rule for typed values lets the typed digits explain.
// typed: the values the rules were worked from.
void crossCheck(MotorRun& run, const std::vector<CalcStep>& rules, const VarMap& typed)
{
    std::vector<std::string> near, far;
    for (const CalcStepEx& row : judgedStepValues(rules, typed, run.vals, run.in.halfUnits)) {
        const bool rounding = typedValueAgrees(row.given, row.computed, row.allowed);
        const bool namePlate = app::relativeDifference(row.given, row.computed) <= 0.03;
        (namePlate || rounding ? near : far).push_back(motorMismatchLine(row));
    }
    if (!near.empty())
        run.notes +=
            box("Nogle tal passer næsten, men ikke helt – det er normalt, fordi tallene på en mærkeplade er "
                "afrundede:<br>" +
                    app::joinStrings(near, "<br>"),
                false);
    if (!far.empty())
        run.notes +=
            box("Nogle af de givne tal passer ikke sammen – tjek dem:<br>" + app::joinStrings(far, "<br>"), true);
}

std::vector<std::string> resultIds(bool starDelta)
{
    std::vector<std::string> ids{"P_1",    "eta", "P_tab", "S",   "Q", "I_N", "P_2",
                                 "cosphi", "n_s", "s",     "f_r", "M", "I_st"};
    if (starDelta) ids.push_back("I_stY");
    return ids;
}

void missingNote(MotorRun& run)
{
    std::vector<std::string> missing;
    for (const auto& id : resultIds(run.starDelta))
        if (!present(run.vals, id)) missing.push_back(id);
    if (missing.empty()) return;
    const auto lacks = [&](const char* id) { return std::find(missing.begin(), missing.end(), id) != missing.end(); };
    std::string text = "Kunne ikke findes med de givne tal: " + joinVarNames(missing) + ".";
    if ((lacks("s") || lacks("M") || lacks("n_s") || lacks("f_r")) && !hasInput(run.in, "nr"))
        text += " Skriv omdrejningstallet n for at få slip og moment.";
    if (lacks("I_st") && !hasInput(run.in, "k_st"))
        text += " Skriv startstrømsfaktoren k (typisk 5–8) for at få startstrømmen.";
    run.notes += box(text, false);
}

std::string ruleOfThumbChecks(const VarMap& vals)
{
    std::string check;
    try {
        if (present(vals, "P_2") && present(vals, "nr")) {
            VarMap copy = vals;
            check += "<p class=\"hint0\">Huskereglen M ≈ 9550 · P₂[kW] / n skal give næsten det samme moment:</p>" +
                     calcWithSteps("M", "9550*(P_2/1000)/nr", copy, "Nm").html;
        }
        if (present(vals, "P_1") && present(vals, "P_2") && present(vals, "P_tab")) {
            VarMap copy = vals;
            check += "<p class=\"hint0\">Optaget effekt = afgivet effekt + tab:</p>" +
                     calcWithSteps("P_1", "P_2+P_tab", copy, "W").html;
        }
    } catch (...) {
        // A check that cannot be worked is left out.
    }
    return check;
}

std::string description(const std::string& id)
{
    const auto it = motorQuantities.find(id);
    return it == motorQuantities.end() ? "" : it->second;
}

void buildSheet(ToolOut& out, MotorRun& run)
{
    CalcSheet sheet;
    sheet.kind = "Motor";
    sheet.heading = "Udregning af motoren";
    sheet.intro = run.notes;
    for (const auto& id : run.given)
        sheet.givens.push_back(
            app::htmlCrumbBlock(id, run.in.readings.at(id), run.in.values.at(id), unitOf(id), description(id)));
    sheet.steps = run.steps;
    sheet.check = ruleOfThumbChecks(run.vals);

    std::vector<ResultRow> rows;
    auto ids = resultIds(run.starDelta);
    ids.push_back("p");
    for (const auto& id : ids) {
        if (!present(run.vals, id)) continue;
        rows.emplace_back(
            app::htmlValueSpan(id) + " <span class=\"crumb\">" + app::toLowerAscii(description(id)) + "</span>",
            run.vals.at(id), unitOf(id), !run.given.count(id));
        if (id != "p" && !run.given.count(id)) out.values.emplace_back(id, run.vals.at(id), unitOf(id));
    }
    sheet.results = app::htmlKvGrid(rows);

    // The drawing is 660 × 276 whatever the start; it is registered at that size.
    const std::map<std::string, double> all(run.vals.begin(), run.vals.end());
    sheet.spoiler = figureImg(motorSvg(all, hlFn(run.in.values), run.threePhase, run.starDelta), 660, 276, 720) +
                    "<p class=\"crumb center\">Blå værdier er fundet ved udregning</p>";
    sheet.spoilerAlt = figureImg(motorSvg(run.in.values, noK(), run.threePhase, run.starDelta), 660, 276, 720);
    out.sheet = "<div class=\"result\">" + app::htmlSheetCard("msheet", sheet) + "</div>";
}

void solveInto(ToolOut& out, MotorRun& run)
{
    polePairsFromSpeed(run);
    const VarMap typed = run.vals;
    const StepOut ruled = evalStep(motorSteps(run.threePhase, run.starDelta), run.vals);
    if (ruled.stopped) {
        // A value without a real answer (cos φ above 1, a zero speed…): no sheet, the stop box.
        out.message = ruled.steps.empty() ? noRealAnswerBox() : ruled.steps.back().body;
        return;
    }
    for (const std::string& refusal : {shaftAboveSupply(run), fasterThanField(run)})
        if (!refusal.empty()) {
            out.message = box(refusal, true);
            return;
        }
    run.steps.insert(run.steps.end(), ruled.steps.begin(), ruled.steps.end());
    crossCheck(run, ruled.rules, typed);
    if (run.steps.empty()) {
        const bool far = run.notes.find("Nogle af de givne tal passer ikke sammen") != std::string::npos;
        out.message = (far ? run.notes : std::string()) +
                      box("Med de tal kan programmet ikke finde mere. Udfyld fx U, I og cos φ (så findes P₁), og "
                          "P₂ eller η.",
                          !far);
        return;
    }
    missingNote(run);
    buildSheet(out, run);
    out.ok = true;
}

}  // namespace

ToolInputs motorInputs(const std::map<std::string, std::string>& fields, bool threePhase)
{
    return readFields(fields, fieldsOf(motorForm(threePhase)));
}

std::vector<CalcStep> motorSteps(bool threePhase, bool starDelta)
{
    const std::string root = threePhase ? "sqrt(3)*" : "";
    const std::string rootText = threePhase ? "√3 · " : "";
    std::vector<CalcStep> rules{
        {"P_1", root + "U_N*I_N*cosphi", "Optaget effekt fra nettet (P₁ = " + rootText + "U · I · cos φ)", "", nullptr},
        {"eta", "P_2/P_1", "Virkningsgrad (η = P₂ / P₁)", "", nullptr},
        {"P_tab", "P_1-P_2", "Tab i motoren (P<sub>tab</sub> = P₁ − P₂)", "", nullptr},
        {"S", root + "U_N*I_N", "Tilsyneladende effekt (S = " + rootText + "U · I)", "", nullptr},
        {"Q", "sqrt(S**2-P_1**2)", "Reaktiv effekt (Q = √(S² − P₁²))", "", nullptr},
        {"n_s", "60*f/p", "Synkront omdrejningstal (n<sub>s</sub> = 60 · f / p)", "", nullptr},
        {"s", "(n_s-nr)/n_s*100", "Slip (s = (n<sub>s</sub> − n) / n<sub>s</sub> · 100 %)", "", nullptr},
        {"f_r", "s/100*f", "Rotorfrekvens (f<sub>r</sub> = s · f)", "", nullptr},
        {"M", "60*P_2/(2*PI*nr)", "Moment på akslen (M = P₂ · 60 / (2 · π · n))", "", nullptr},
        {"I_st", "k_st*I_N", "Startstrøm ved direkte start (I<sub>start</sub> = k · I<sub>N</sub>)", "", nullptr},
    };
    if (starDelta)
        rules.push_back(
            {"I_stY", "I_st/3", "Startstrøm ved stjerne-trekant-start (1/3 af direkte start)", "", nullptr});
    for (auto& rule : rules) rule.ref = "standardformel";
    return rules;
}

ToolOut motorSolve(const std::map<std::string, std::string>& fields, bool threePhase, bool starDelta)
{
    DescriberScope names(describeFn(motorQuantities));
    ToolOut out;
    out.kind = "Motor";
    MotorRun run;
    const std::vector<ToolField> form = fieldsOf(motorForm(threePhase));
    run.in = readFields(fields, form);
    run.threePhase = threePhase;
    run.starDelta = starDelta;
    if (!run.in.unreadable.empty()) {
        out.message = box(unreadableText(run.in), true);
        return out;
    }
    const PerCentReading perCent = readPerCents(run.in, fieldRanges(form));
    if (!perCent.refusal.empty()) {
        out.message = box(perCent.refusal, true);
        return out;
    }
    if (!perCent.note.empty()) run.notes += box(perCent.note, false);
    if (const std::string error = rangeError(run.in, form); !error.empty()) {
        out.message = box(error, true);
        return out;
    }
    for (const auto& [id, value] : run.in.values) run.given.insert(id);
    run.vals = VarMap(run.in.values.begin(), run.in.values.end());
    try {
        solveInto(out, run);
    } catch (const std::exception& e) {
        out = ToolOut();
        out.kind = "Motor";
        out.message = app::htmlFailureBox(e.what());
    }
    return out;
}

}  // namespace fl
