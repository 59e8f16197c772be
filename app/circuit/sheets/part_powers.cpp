/*
 * Works out the active power of resistors and lossy coils that are direct children of a series
 * group, one step per part. collectNodes walks the groups and hands the candidates to partPower,
 * which asks partCurrent for the name of a usable current. Voltages and currents must already be
 * in the shared variable map, and a power already there suppresses its step.
 */
#include "circuit/sheets/part_powers.h"

#include "circuit/model/step_rules.h"
#include "circuit/model/var_names.h"
#include "circuit/sheets/node_visitors.h"
#include "circuit/sheets/sheet_text.h"
#include "engine/calc_steps.h"

namespace fl {

namespace {

// The current through c: its own, else its series group's, else the source current.
std::string partCurrent(const CNodePtr& c, const CNodePtr& group, const VarMap& vars)
{
    // A NaN counts as missing, so with I_R1 = NaN and I_B = 2 the part R1 in branch B is worked
    // from I_B.
    if (hasFiniteValue(vars, currentVarName(c))) return currentVarName(c);
    if (hasFiniteValue(vars, currentVarName(group))) return currentVarName(group);
    if (group->id == "root" && hasFiniteValue(vars, "I")) return "I";
    return "";
}

void partPower(const CNodePtr& c, const CNodePtr& group, VarMap& vars, const AngleNames* angles,
               std::vector<SheetStep>& steps)
{
    const std::string& n = c->name;
    const std::string p = "P_" + n;
    const std::string i = partCurrent(c, group, vars);
    // Each early return comes before the first write, so a skipped part leaves neither a step nor
    // a value behind.
    if (hasFiniteValue(vars, p) || i.empty()) return;
    SheetStep step;
    step.found = p;
    if (c->kind == "R") {
        const std::string u = voltageVarName(c);
        if (!hasFiniteValue(vars, u)) return;
        const Calc calc = calcWithSteps(p, u + "*" + i, vars, "W", angles);
        // With cos φ = 1 nothing is reactive and S equals P: 20 V and 2 A give P = S = 40 and Q =
        // φ = 0.
        vars["Q_" + n] = 0;
        vars["S_" + n] = calc.value;
        vars["cosphi_" + n] = 1;
        vars["phi_" + n] = 0;
        step.title = "Effekt i " + partName(c) + " (P = U · I – i en modstand er cos φ = 1)";
        step.ref = "13";
        step.rule = rule::ohmicPartPower;
        setBody(step, hintPart("En modstand: strømmen er i fase med spændingen, så cos φ = 1, og hele effekten er "
                               "aktiv (varme).") +
                          calc.body());
        step.inputs = u + "," + i;
    } else if (c->kind == "L" && coilHasOwnR(c)) {
        const std::string r = "R_" + n;
        if (!hasFiniteValue(vars, r)) return;
        // I² · R rather than U · I, because the coil's voltage also holds its reactive share: 3 A
        // through 5 Ω gives 45 W.
        const Calc calc = calcWithSteps(p, i + "**2*" + r, vars, "W", angles);
        step.title = "Effekt (tab) i spolen " + partName(c) + " (P = I² · R i spolens egen modstand)";
        step.ref = "13, 18";
        step.rule = rule::coilLoss;
        setBody(step, hintPart("Spolens aktive effekt er tabet i dens egen ohmske modstand – reaktansen bruger "
                               "ingen aktiv effekt.") +
                          calc.body());
        step.inputs = i + "," + r;
    } else {
        return;
    }
    steps.push_back(std::move(step));
}

}  // namespace

std::vector<SheetStep> collectNodes(const Circuit& circuit, VarMap& vars, const AngleNames* angleNames)
{
    std::vector<SheetStep> steps;
    forEachNode(circuit.root, [&](const CNodePtr& g) {
        if (!g->isGroup || g->kind != "S") return;
        for (const CNodePtr& c : g->children)
            if (!c->isGroup && c->kind != "A" && c->kind != "V") partPower(c, g, vars, angleNames, steps);
    });
    return steps;
}

}  // namespace fl
