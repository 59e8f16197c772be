#include "circuit/sheets/helper_voltage_steps.h"

#include <cmath>

#include "circuit/model/step_rules.h"
#include "circuit/model/var_names.h"
#include "circuit/sheets/branch_steps.h"
#include "circuit/sheets/branch_terms.h"
#include "circuit/sheets/reactive_character.h"
#include "circuit/sheets/sheet_text.h"
#include "core/format.h"
#include "core/html.h"
#include "core/strings.h"
#include "core/symbols.h"
#include "engine/calc_steps.h"

namespace fl {

namespace {

std::string span(const std::string& name)
{
    return app::htmlValueSpan(name);
}

bool hasRAndX(const std::string& code)
{
    return code == "Lr" || code == "G";
}

class HelperSheet {
public:
    HelperSheet(VarMap& values, const CNodePtr& group, const AngleNames* angles)
        : values_(values), group_(group), angles_(angles), kit_(values, angles, out_.signs)
    {
    }

    ParallelOut run()
    {
        for (const CNodePtr& b : group_->children)
            if (b->isGroup && branchReactanceSign(b, values_) < 0) out_.signs[b->name] = -1;
        reactances();
        const bool uGiven = std::isfinite(valueOrNan(values_, "U"));
        if (!uGiven) findVoltage();
        int number = 0;
        for (const CNodePtr& b : group_->children) branch(b, ++number, uGiven);
        totals();
        powers();
        return std::move(out_);
    }

private:
    void reactances();
    void findVoltage();
    StepBody helperVoltageBody();
    void branch(const CNodePtr& b, int number, bool uGiven);
    StepBody seriesMembers(const CNodePtr& b);
    void totals();
    void powers();

    double value(const std::string& name) const { return valueOrNan(values_, name); }

    VarMap& values_;
    const CNodePtr& group_;
    const AngleNames* angles_;
    ParallelOut out_;
    BranchSteps kit_;
};

void HelperSheet::reactances()
{
    StepBody body;
    const NodeList leaves = componentNodes(group_);
    for (const CNodePtr& l : leaves)
        if (l->kind == "L") body += kit_.stepIfUnknown("X_" + l->name, "2*PI*f*" + l->name, "Ω");
    for (const CNodePtr& c : leaves)
        if (c->kind == "C") body += kit_.stepIfUnknown("X_" + c->name, "1/(2*PI*f*" + c->name + ")", "Ω");
    if (!body.empty())
        appendStep(out_.steps, "Reaktanserne: X<sub>L</sub> = 2 · π · f · L og X<sub>C</sub> = 1 / (2 · π · f · C)",
                   "11, 15", body, rule::reactances);
}

void HelperSheet::findVoltage()
{
    StepBody angles;
    int withBoth = 0;
    for (const CNodePtr& b : group_->children) {
        if (!hasRAndX(elementCode(b))) continue;
        angles += kit_.branchAngleSteps(b);
        ++withBoth;
    }
    if (withBoth > 0)
        appendStep(out_.steps,
                   std::string("Impedans og vinkel i ") + (withBoth >= 2 ? "grenene" : "grenen") +
                       " med både R og X: z = √(R² + X²) og cos φ = R / z",
                   "12, 18", angles, rule::impedanceAndAngle);
    if (std::isfinite(value("Z"))) {
        appendStep(out_.steps, "Spændingen: U = I · Z", "12", kit_.stepIfUnknown("U", "I*Z", "V"),
                   rule::voltageFromImpedance);
        return;
    }
    StepBody body = helperVoltageBody();
    body += hintPart("Nu kendes Z, og den opgivne strøm giver spændingen:") + kit_.stepIfUnknown("U", "I*Z", "V");
    appendStep(out_.steps, "Find U – først kredsens impedans Z med en hjælpespænding", parallelRef("9, s. 12"), body,
               rule::helperVoltage);
}

// Works the circuit at U_h = 100 V in a copy of the map; only Z is copied back.
StepBody HelperSheet::helperVoltageBody()
{
    VarMap h = values_;
    h["U_h"] = 100;
    StepBody body = hintPart(
        "U er ikke opgivet. Strømmene i grenene er proportionale med U, så kredsens impedans Z "
        "afhænger ikke af U. Regn derfor først med en hjælpespænding " +
        span("U_h") + " = 100 V:");
    std::vector<std::string> active, reactive;
    for (const CNodePtr& b : group_->children) {
        const std::string& n = b->name;
        const std::string ih = "Ih_" + n;
        body += calcWithSteps(ih, "U_h/" + impedanceVarName(b), h, "A", angles_).body();
        const std::string code = elementCode(b);
        if (code == "R")
            active.push_back(ih);
        else if (code == "L")
            reactive.push_back(ih);
        else if (code == "C")
            reactive.push_back("-" + ih);
        else if (hasRAndX(code)) {
            active.push_back(ih + "*cosphi_" + n);
            reactive.push_back((kit_.isCapacitiveBranch(b) ? "-" : "") + ih + "*sin(phi_" + n + ")");
        }
    }
    body += calcWithSteps("Iw_h", active.empty() ? "0" : app::joinStrings(active, "+"), h, "A", angles_).body();
    body += calcWithSteps("Ib_h", sumOfTerms(reactive), h, "A", angles_).body();
    double branchCurrents = 0;  // what the reactive currents are parts of
    for (const CNodePtr& b : group_->children) branchCurrents += std::fabs(valueOrZero(h, "Ih_" + b->name));
    if (cancels(h["Ib_h"], branchCurrents)) h["Ib_h"] = 0;
    if (h["Ib_h"] < 0) {
        h["Ib_h"] = std::fabs(h["Ib_h"]);
        body += workedParagraph("Minus betyder, at kredsen er kapacitiv. Videre regnes med talværdien.");
    }
    body += calcWithSteps("I_h", "sqrt(Iw_h**2+Ib_h**2)", h, "A", angles_).body();
    body += hintPart("Kredsens impedans er den samme ved alle spændinger:");
    body += calcWithSteps("Z", "U_h/I_h", h, "Ω", angles_).body();
    values_["Z"] = h["Z"];
    return body;
}

void HelperSheet::branch(const CNodePtr& b, int number, bool uGiven)
{
    const std::string code = elementCode(b);
    const std::string& n = b->name;
    const std::string i = currentVarName(b);
    StepBody body;
    if (uGiven && hasRAndX(code)) body += kit_.branchAngleSteps(b);
    body += kit_.stepIfUnknown(i, "U/" + impedanceVarName(b), "A");
    if (code == "R") {
        values_["cosphi_" + n] = 1;
        values_["phi_" + n] = 0;
        values_["Q_" + n] = 0;
        body = hintPart("En modstand: strømmen er i fase med U (φ = 0°, cos φ = 1), så den er helt aktiv.") + body +
               kit_.stepIfUnknown("P_" + n, i + "**2*" + ohmicVarName(b), "W");
    } else if (code == "L" || code == "C") {
        values_["cosphi_" + n] = 0;
        values_["phi_" + n] = 90;
        values_["P_" + n] = 0;
        body = hintPart(code == "L" ? "En ideel spole: strømmen er 90° efter U (cos φ = 0), så den er helt reaktiv "
                                      "(induktiv)."
                                    : "En kondensator: strømmen er 90° før U (cos φ = 0), så den er helt reaktiv "
                                      "(kapacitiv). Den trækkes fra, når grenene lægges sammen.") +
               body + kit_.stepIfUnknown("Q_" + n, i + "**2*" + reactanceName(b), "VAr");
    } else if (hasRAndX(code)) {
        const std::string lag = kit_.isCapacitiveBranch(b) ? "før U (kapacitiv)" : "efter U (induktiv)";
        const bool pure = branchWithoutResistance(b);
        body += hintPart(pure ? "Grenen har ingen ohmsk modstand, så strømmen er 90° " + lag +
                                    ". Delt i en aktiv og en reaktiv del er den aktive del 0:"
                              : "Grenen har både R og X, så strømmen er forskudt φ " + lag +
                                    ". Den deles i en aktiv del og en reaktiv del:");
        body += kit_.stepIfUnknown("Iw_" + n, i + "*cosphi_" + n, "A");
        body += kit_.stepIfUnknown("Ib_" + n, i + "*sin(phi_" + n + ")", "A");
        body += hintPart(pure ? std::string("Effekten: uden modstand er P = 0, Q hører til reaktansen:")
                              : std::string("Effekten: P bliver til varme i ") +
                                    (b->isGroup ? "grenens modstand" : "spolens egen modstand") +
                                    ", Q hører til reaktansen:");
        body += kit_.stepIfUnknown("P_" + n, i + "**2*" + ohmicVarName(b), "W");
        body += kit_.stepIfUnknown("Q_" + n, i + "**2*" + reactanceName(b), "VAr");
    }
    body += kit_.stepIfUnknown("S_" + n, "U*" + i, "VA");
    if (b->isGroup) body += seriesMembers(b);
    const auto u = values_.find("U");
    if (u != values_.end()) values_[voltageVarName(b)] = u->second;
    appendStep(out_.steps, "Gren " + app::intToString(number) + ": " + kit_.branchLabel(b) + " – strøm og effekt",
               parallelRef("5–10, s. 13"), body, rule::currentAndPower);
}

// The members of a series branch carry its current; a lossy coil needs its own z first.
StepBody HelperSheet::seriesMembers(const CNodePtr& b)
{
    const std::string i = currentVarName(b);
    StepBody body = hintPart("Spændingerne i seriegrenen (samme strøm gennem alle dele):");
    const auto current = values_.find(i);
    for (const CNodePtr& m : b->children) {
        if (current != values_.end()) values_[currentVarName(m)] = current->second;
        if (coilHasOwnR(m))
            body += kit_.stepIfUnknown(impedanceVarName(m), "sqrt(R_" + m->name + "**2+X_" + m->name + "**2)", "Ω");
        body += kit_.stepIfUnknown(voltageVarName(m), i + "*" + impedanceVarName(m), "V");
    }
    return body;
}

void HelperSheet::totals()
{
    std::vector<std::string> active, reactive;
    for (const CNodePtr& b : group_->children) {
        const std::string code = elementCode(b);
        const std::string i = currentVarName(b);
        if (code == "R")
            active.push_back(i);
        else if (code == "L")
            reactive.push_back(i);
        else if (code == "C")
            reactive.push_back("-" + i);
        else if (hasRAndX(code)) {
            active.push_back("Iw_" + b->name);
            reactive.push_back((kit_.isCapacitiveBranch(b) ? "-Ib_" : "Ib_") + b->name);
        }
    }
    StepBody body = kit_.stepIfUnknown("Iw", active.empty() ? "0" : app::joinStrings(active, "+"), "A");
    body += kit_.stepIfUnknown("Ib", sumOfTerms(reactive), "A");
    double branchCurrents = 0;
    for (const CNodePtr& b : group_->children) branchCurrents += std::fabs(valueOrZero(values_, currentVarName(b)));
    if (value("Ib") != 0 && cancels(value("Ib"), branchCurrents)) {
        // What is left is the rounding of the branch currents: the reactive currents cancel.
        values_["Ib"] = 0;
        body += workedParagraph("Det, der er tilbage af " + span("Ib") +
                                ", er kun afrunding af grenstrømmene: de reaktive strømme ophæver hinanden, så " +
                                span("Ib") + " = 0.");
    }
    const double ib = value("Ib");
    if (ib < 0) {
        body += workedParagraph(span("Ib") +
                                " er minus, fordi den kapacitive strøm er størst – kredsen er kapacitiv (strømmen "
                                "er før U). Videre regnes med talværdien " +
                                app::figureQuantity(-ib, "A") + ".");
        VarMap copy = values_;
        copy["Ib"] = -ib;
        const Calc c = calcWithSteps("I", "sqrt(Iw**2+Ib**2)", copy, "A", angles_);
        body += c.body();
        if (values_.count("I"))
            body += verdictPart({PendingVerdict::Form::paragraph, "I", c.value, values_["I"]});
        else
            values_["I"] = c.value;
    } else {
        body += kit_.stepOrCheck("I", "sqrt(Iw**2+Ib**2)", "A");
    }
    body += kit_.stepOrCheck("cosphi", "Iw/I", "");
    body += clampCosine("cosphi", values_, true);
    body += kit_.stepIfUnknown("phi", "acos(cosphi)", "°");
    body += kit_.stepIfUnknown("Z", "U/I", "Ω");
    appendStep(out_.steps,
               "Grenene lagt sammen: de aktive strømme for sig og de reaktive for sig (de kapacitive trækkes fra)",
               parallelRef("9"), body, rule::branchesAdded);
}

void HelperSheet::powers()
{
    std::vector<std::string> reactive, active;
    for (const CNodePtr& b : group_->children) {
        active.push_back("P_" + b->name);
        if (elementCode(b) != "R") reactive.push_back((kit_.isCapacitiveBranch(b) ? "-Q_" : "Q_") + b->name);
    }
    VarMap copy = values_;
    Calc q = calcWithSteps("Q", sumOfTerms(reactive), copy, "VAr", angles_);
    double branchPowers = 0;  // what the reactive powers are parts of
    for (const CNodePtr& b : group_->children) branchPowers += std::fabs(valueOrZero(values_, "S_" + b->name));
    // The branches' Q cancel to their rounding, or the whole circuit's φ is 0: Q = U · I · sin φ = 0. A
    // remainder the arithmetic resolves is the circuit's Q, as U · I is its S.
    if (cancels(q.value, branchPowers) || value("cosphi") == 1) q.value = 0;
    StepBody qBody = q.body();
    if (values_.count("Q"))
        qBody += verdictPart({PendingVerdict::Form::paragraph, "Q", std::fabs(q.value), values_["Q"], branchPowers});
    else
        values_["Q"] = std::fabs(q.value);

    StepBody body = kit_.stepOrCheck("P", app::joinStrings(active, "+"), "W") + qBody;
    if (q.value < 0)
        body += workedParagraph(
            "Q er minus, fordi den kapacitive effekt er størst. Så vendes regnestykket om (Q = "
            "Q<sub>C</sub> − Q<sub>L</sub>), og " +
            span("Q") + " = <b>" + app::figureQuantity(-q.value, "VAr") + "</b> (kapacitiv).");
    body += kit_.stepIfUnknown("S", "U*I", "VA");
    body += hintPart("Kontrol med effekttrekanten:");
    // Q came from powers that cancel: S is compared to the last digits of what they were worked from.
    VarMap checked = values_;
    const Calc s = calcWithSteps("S", "sqrt(P**2+Q**2)", checked, "VA", angles_);
    body += s.body() + verdictPart({PendingVerdict::Form::paragraph, "S", s.value, value("S"), branchPowers});
    appendStep(out_.steps, "Effekten for hele kredsen: P lægges sammen, Q = Q<sub>L</sub> − Q<sub>C</sub>, S = U · I",
               "13", body, rule::wholePower);
}

}  // namespace

ParallelOut helperVoltageSteps(VarMap& values, const CNodePtr& group, const AngleNames* angles)
{
    return HelperSheet(values, group, angles).run();
}

}  // namespace fl
