/*
 * Works out angle, power factor and the three powers for the branches of parallel groups and
 * writes them up as sheet steps. meterNodes sends every node of the circuit through
 * BranchPowers::visit, which calls branchBody for each branch with enough known values. Results go
 * back into the caller's value map, where sumStep reads them to add up the main group's branches
 * and compare the sums with the circuit's totals. The branches must therefore be finished before
 * the sum.
 */
#include "circuit/sheets/branch_powers.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <initializer_list>

#include "circuit/model/step_rules.h"
#include "circuit/model/var_names.h"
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

const char* pureElementText(const std::string& kind)
{
    if (kind == "R")
        return "En modstand: strømmen er i fase med U, så φ = 0° og cos φ = 1 – al effekten er aktiv (varme).";
    if (kind == "L")
        return "En ideel spole: strømmen er 90° efter U (induktiv), så φ = 90° og cos φ = 0 – spolen bruger ingen "
               "aktiv "
               "effekt, kun reaktiv.";
    return "En kondensator: strømmen er 90° før U (kapacitiv), så φ = 90° og cos φ = 0 – ingen aktiv effekt, kun "
           "reaktiv.";
}

std::string pureBranchText(int sign)
{
    return std::string("Grenen har ingen ohmsk modstand: strømmen er 90° ") +
           (sign < 0 ? "før U (kapacitiv)" : "efter U (induktiv)") +
           ", så φ = 90° og cos φ = 0 – ingen aktiv effekt, kun reaktiv.";
}

// The names' entries of the map, those it has.
VarMap knownOf(const VarMap& vars, std::initializer_list<std::string> names)
{
    // A name the map lacks is left out, not stored as zero, so a copy tells known from unknown
    // just as the full map does.
    VarMap out;
    for (const std::string& name : names)
        if (const auto it = vars.find(name); it != vars.end()) out.insert(*it);
    return out;
}

// Collects the steps while the tree is walked. It holds references to the caller's values and
// signs and a pointer to the angle names, so all three must outlive it.
class BranchPowers {
public:
    BranchPowers(VarMap& vars, const AngleNames& angles, const ReactanceSigns& signs, CNodePtr mainParallel)
        : vars_(vars), angles_(&angles), signs_(signs), main_(std::move(mainParallel))
    {
    }

    void visit(const CNodePtr& g);
    std::vector<SheetStep> steps;

private:
    // Steps 4 to 10 of one branch; throws when an evaluation fails.
    StepBody branchBody(const CNodePtr& b);
    void sumStep(const CNodePtr& g);
    // An entry that is present but not finite counts as unknown.
    bool known(const std::string& name) const { return hasFiniteValue(vars_, name); }

    VarMap& vars_;
    const AngleNames* angles_;
    const ReactanceSigns& signs_;
    // Null unless the root's only child is a parallel group; without it no voltages are filled in
    // and no sum step is made.
    CNodePtr main_;
};

void BranchPowers::visit(const CNodePtr& g)
{
    if (!g->isGroup || g->kind != "P" || g->children.size() < 2) return;
    // The branches of the main group lie directly across the supply, so a missing branch voltage
    // is U. A voltage already known is kept, and the filled-in ones stay in the caller's map.
    if (g == main_ && known("U"))
        for (const CNodePtr& b : g->children)
            if (!known(voltageVarName(b))) vars_[voltageVarName(b)] = vars_.at("U");

    // Counts finished branches. Any branch passed over, a meter included, keeps this below the
    // number of children, and the sum step is left out.
    std::size_t handled = 0;
    for (const CNodePtr& b : g->children) {
        if (!known(voltageVarName(b)) || !known(currentVarName(b))) continue;
        const std::string r = ohmicVarName(b), x = reactanceName(b);
        if (r.empty() && x.empty()) continue;  // a meter: no power of its own
        // Only quantities the branch actually has are required: an empty name means there is no
        // such part.
        if ((!r.empty() && !known(r)) || (!x.empty() && !known(x))) continue;
        // What branchBody writes, kept to be put back: a copy of the whole map for each branch made
        // a large circuit's sheet quadratic in its parts.
        const std::string n = b->name;
        const VarMap before = knownOf(vars_, {"phi_" + n, "cosphi_" + n, "P_" + n, "Q_" + n, "S_" + n});
        StepBody body;
        try {
            body = branchBody(b);
        } catch (const std::exception&) {
            // Both halves are needed: erasing removes values the failed attempt added, and
            // restoring brings back those that were there before it.
            for (const char* written : {"phi_", "cosphi_", "P_", "Q_", "S_"}) vars_.erase(written + n);
            for (const auto& [name, value] : before) vars_[name] = value;  // no half-worked branch values
            continue;
        }
        ++handled;
        appendStep(steps,
                   "Effekt og effektfaktor i " + (b->isGroup ? "grenen " + partName(b) : partName(b)) +
                       " (P = U · I · cos φ, Q = U · I · sin φ, S = U · I)",
                   "12–13", std::move(body), rule::powerWithFactor);
    }
    if (g == main_ && handled == g->children.size() && known("P") && known("Q")) sumStep(g);
}

StepBody BranchPowers::branchBody(const CNodePtr& b)
{
    const std::string& n = b->name;
    const std::string u = voltageVarName(b), i = currentVarName(b);
    const std::string r = ohmicVarName(b), x = reactanceName(b), z = impedanceVarName(b);
    const std::string cosphi = "cosphi_" + n, phi = "phi_" + n;
    // Decides between the fixed angles of a pure branch and the calculation from its resistance
    // and reactance.
    const bool both = !r.empty() && !x.empty() && !branchWithoutResistance(b);

    const int sign = reactiveSign(b, vars_, signs_);
    // The values the calculations with magnitudes read, reactance and angle as magnitudes.
    VarMap unsigned_ = knownOf(vars_, {u, i, r, x, phi});
    if (known(x)) unsigned_[x] = std::fabs(vars_.at(x));
    if (known(phi)) unsigned_[phi] = std::fabs(vars_.at(phi));

    StepBody body;
    if (!both) {
        // A branch of coils and capacitors whose reactances cancel has no reactance left: ohmic.
        const bool cancelled = b->isGroup && known(x) && vars_.at(x) == 0;
        const double angle = b->kind == "R" || cancelled ? 0 : 90;
        const double cos = angle == 0 ? 1 : 0;
        // Both maps need the values: the P calculation reads cosphi from vars_, the Q calculation
        // reads phi from unsigned_.
        vars_[phi] = unsigned_[phi] = angle;
        vars_[cosphi] = unsigned_[cosphi] = cos;
        body = hintPart(cancelled    ? "Grenens reaktanser er lige store og ophæver hinanden (X = 0), så grenen "
                                       "virker ohmsk: φ = 0° og cos φ = 1."
                        : b->isGroup ? pureBranchText(sign)
                                     : pureElementText(b->kind)) +
               equationPart({EqStep{span(phi), "<b>" + app::formatQuantity(angle, "°") + "</b>", ""},
                             EqStep{span(cosphi), "<b>" + app::formatNumber(cos, 5) + "</b>", ""}});
    } else {
        body = hintPart(std::string(b->isGroup ? "Grenen har både ohmsk modstand og reaktans"
                                               : "Spolen har egen (ohmsk) modstand") +
                        ", så strømmen er forskudt φ " + (sign < 0 ? "før U (kapacitiv)" : "efter U (induktiv)") +
                        ". cos φ findes i modstandstrekanten for grenen:");
        const Calc c = calcWithSteps(cosphi, r + "/" + z, vars_, "", angles_);
        body += c.body();
        // The calculation ran on vars_, so its result is copied over to the magnitudes.
        unsigned_[cosphi] = c.value;
        // An angle already known is kept. Otherwise it follows from the magnitudes: R = 3 and X =
        // -4 give atan(4/3), about 53.13°, and the result is carried over to vars_.
        if (!known(phi)) {
            const Calc a = calcWithSteps(phi, "atan(" + x + "/" + r + ")", unsigned_, "°", angles_);
            body += a.body();
            vars_[phi] = a.value;
        }
    }
    body += calcWithSteps("P_" + n, u + "*" + i + "*" + cosphi, vars_, "W", angles_).body();
    if (both) {
        VarMap fresh = knownOf(vars_, {i, r});
        const std::string heat = b->isGroup ? "grenens modstande" : "spolens egen modstand";
        body += hintPart("Effekten bliver til varme i " + heat + " – P = I² · R giver det samme:") +
                calcWithSteps("P_" + n, i + "**2*" + r, fresh, "W", angles_).body();
    }
    const Calc q = calcWithSteps("Q_" + n, u + "*" + i + "*sin(" + phi + ")", unsigned_, "VAr", angles_);
    body += q.body();
    // Q was worked out on the magnitudes, so it has to be stored here for sumStep to find it.
    vars_["Q_" + n] = q.value;
    if (sign < 0)
        body += hintPart(
            "Grenen er kapacitiv. Q står som et positivt tal, men trækkes fra de induktive grenes Q, "
            "når grenene lægges sammen.");
    body += calcWithSteps("S_" + n, u + "*" + i, vars_, "VA", angles_).body();
    return body;
}

void BranchPowers::sumStep(const CNodePtr& g)
{
    // The totals are recomputed on a copy, because vars_ must keep the circuit's own P and Q for
    // the verdicts below.
    VarMap copy = vars_;
    std::vector<SignedTerm> reactive;
    std::vector<std::string> active, apparent;
    double sumS = 0;
    for (const CNodePtr& c : g->children) {
        // The stored Q values are magnitudes, so the sign that makes a capacitive branch subtract
        // is looked up again here.
        reactive.push_back(SignedTerm{reactiveSign(c, vars_, signs_), "Q_" + c->name});
        active.push_back("P_" + c->name);
        apparent.push_back(span("S_" + c->name));
        sumS += valueOrNan(vars_, "S_" + c->name);
    }
    // Inductive terms go first, so Q_C1 and Q_L1 become Q_L1 - Q_C1 and the sum opens with a minus
    // only when all branches are capacitive. The order within each kind is kept.
    std::stable_partition(reactive.begin(), reactive.end(), [](const SignedTerm& t) { return t.sign >= 0; });

    const Calc p = calcWithSteps("P", app::joinStrings(active, "+"), copy, "W", angles_);
    Calc q = calcWithSteps("Q", signedTermSum(reactive), copy, "VAr", angles_);
    // The branches' Q cancel to their rounding, or the whole circuit's φ is 0: Q = 0.
    if (cancels(q.value, sumS) || valueOrNan(vars_, "cosphi") == 1) q.value = 0;
    StepBody body = hintPart(
                        "Den aktive effekt lægges sammen gren for gren. Den reaktive effekt også, men de "
                        "kapacitive grenes Q trækkes fra de induktive (Q = Q<sub>L</sub> − Q<sub>C</sub>):") +
                    p.body() + verdictPart({PendingVerdict::Form::paragraph, "P", p.value, vars_.at("P")}) + q.body();
    // For 16 VAr inductive and 30 VAr capacitive the sum is -14; the reader is shown the reversed
    // subtraction and 14 VAr.
    if (q.value < 0)
        body += workedParagraph(
            "Resultatet er minus, fordi den kapacitive effekt er størst – kredsen er kapacitiv. Så "
            "vendes regnestykket om (Q = Q<sub>C</sub> − Q<sub>L</sub>), og " +
            span("Q") + " = <b>" + app::figureQuantity(-q.value, "VAr") + "</b> (kapacitiv).");
    // The circuit's Q is compared as a magnitude, so the sign is dropped. sumS goes along as the
    // size of the powers involved, since Q itself can be near zero.
    body += verdictPart({PendingVerdict::Form::paragraph, "Q", std::fabs(q.value), vars_.at("Q"), sumS});
    // For example, a branch with 12 W and one with 16 VAr have S values adding up to 28 VA, while
    // the circuit has √(12² + 16²) = 20 VA.
    body += workedParagraph("Den tilsyneladende effekt kan <b>ikke</b> lægges sammen (" +
                            app::joinStrings(apparent, " + ") + " = " + app::figureQuantity(sumS, "VA") + ", men " +
                            span("S") + " = " + app::figureQuantity(valueOrNan(vars_, "S"), "VA") +
                            "), fordi grenstrømmene er faseforskudt. Den findes af effekttrekanten: S = √(P² + Q²).");
    appendStep(steps, "Grenenes effekter lagt sammen", "13", std::move(body), rule::branchPowers);
}

}  // namespace

// Returns the power steps of the parallel branches and leaves the worked values in vars, so the
// caller's map is changed as well. Branch voltages, currents, resistances and reactances have to
// be in it beforehand; a branch without them gets no step.
std::vector<SheetStep> meterNodes(const Circuit& circuit, VarMap& vars, const AngleNames& angleNames,
                                  const ReactanceSigns& signs)
{
    const CNodePtr root = circuit.root;
    CNodePtr main;
    if (root->children.size() == 1 && root->children.front()->isGroup && root->children.front()->kind == "P")
        main = root->children.front();
    BranchPowers powers(vars, angleNames, signs, main);
    // Nested parallel groups are visited too and get branch steps, but only the main one gets the
    // sum.
    forEachNode(root, [&](const CNodePtr& g) { powers.visit(g); });
    // steps is a member, not a local variable, so without std::move the return would copy it.
    return std::move(powers.steps);
}

}  // namespace fl
