/*
 * Writes the worked lines for one branch of a parallel circuit and keeps new results in the
 * caller's map. A line either computes a missing value or compares a recomputed one with the value
 * stored. The lines of branchAngleSteps build on one another through the map, so R and X must come
 * before Z, Z before cos φ, and cos φ before φ.
 */
#include "circuit/sheets/branch_steps.h"

#include <map>

#include "circuit/model/var_names.h"
#include "circuit/sheets/branch_terms.h"
#include "core/html.h"
#include "core/strings.h"
#include "engine/calc_steps.h"

namespace fl {

namespace {

const std::map<std::string, std::string>& branchLabelTexts()
{
    static const std::map<std::string, std::string> texts{
        {"R", " (modstand)"},    {"L", " (ideel spole)"}, {"Lr", " (spole med egen modstand)"},
        {"C", " (kondensator)"}, {"A", " (amperemeter)"}, {"V", " (voltmeter)"},
    };
    return texts;
}

}  // namespace

int BranchSteps::signEntry(const std::string& name) const
{
    // 0 stands for no entry. The callers test for a value below 0, so a branch without an entry
    // counts as not capacitive.
    const auto it = signs_.find(name);
    return it == signs_.end() ? 0 : it->second;
}

StepBody BranchSteps::stepIfUnknown(const std::string& target, const std::string& expression, const std::string& unit)
{
    // Presence decides, not the value: a key that holds NaN also ends the step here.
    if (values_.count(target)) return {};
    return calcWithSteps(target, expression, values_, unit, angles_).body();
}

StepBody BranchSteps::checkStep(const std::string& target, const std::string& expression, const std::string& unit)
{
    // The calculation stores its result under target; in values_ it would overwrite the very
    // number the verdict compares with.
    VarMap copy = values_;
    const Calc c = calcWithSteps(target, expression, copy, unit, angles_);
    return c.body() + verdictPart({PendingVerdict::Form::paragraph, target, c.value, valueOrNan(values_, target)});
}

StepBody BranchSteps::stepOrCheck(const std::string& target, const std::string& expression, const std::string& unit)
{
    return values_.count(target) ? checkStep(target, expression, unit) : stepIfUnknown(target, expression, unit);
}

bool BranchSteps::isCapacitiveBranch(const CNodePtr& node) const
{
    return elementCode(node) == "C" || signEntry(node->name) < 0;
}

std::string BranchSteps::branchLabel(const CNodePtr& node) const
{
    if (node->isGroup) {
        std::vector<std::string> members;
        for (const CNodePtr& c : node->children) members.push_back(app::htmlValueSpan(c->name));
        return "seriegren " + node->name + " (" + app::joinStrings(members, " + ") +
               (signEntry(node->name) < 0 ? ", kapacitiv" : "") + ")";
    }
    const auto& texts = branchLabelTexts();
    const auto it = texts.find(elementCode(node));
    return app::htmlValueSpan(node->name) + (it == texts.end() ? "" : it->second);
}

StepBody BranchSteps::branchAngleSteps(const CNodePtr& node)
{
    const std::string r = ohmicVarName(node);
    const std::string x = reactanceName(node);
    const std::string z = impedanceVarName(node);
    const std::string& n = node->name;
    StepBody body;
    if (node->isGroup) {
        // For a capacitive group the signs are turned round so that X comes out positive: X_L1 =
        // 10 and X_C1 = 40 give X_C1-X_L1 = 30, not -30.
        const int groupSign = signEntry(n) < 0 ? -1 : 1;
        body += stepIfUnknown(r, memberOhmicSum(node), "Ω");
        body += stepIfUnknown(x, memberReactanceSum(node, groupSign), "Ω");
    }
    // R = 30 and X = 40 give Z = 50, cos φ = 0.6 and φ ≈ 53.1°. acos gives no negative angle, so φ
    // does not tell whether the branch is inductive or capacitive.
    body += stepIfUnknown(z, "sqrt(" + r + "**2+" + x + "**2)", "Ω");
    body += stepIfUnknown("cosphi_" + n, r + "/" + z, "");
    body += stepIfUnknown("phi_" + n, "acos(cosphi_" + n + ")", "°");
    return body;
}

}  // namespace fl
