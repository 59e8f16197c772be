#include "rules/rule_eval.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <utility>

#include "core/agreement.h"
#include "core/html.h"
#include "core/step_body.h"
#include "core/strings.h"
#include "engine/calc_steps.h"
#include "engine/formula_markup.h"
#include "engine/isolate.h"
#include "engine/parser.h"
#include "formulas/examples.h"

namespace fl {

namespace {

constexpr int kMaxSolves = 500;

const char* const kNegativeResistance = "Negativ modstand – de indtastede værdier passer ikke sammen.";
const char* const kNoRealAnswer = "Her giver tallene ikke et reelt svar – tjek de indtastede værdier.";

// The one name of the set that the map lacks, or "" when there is not exactly one.
std::string singleUnknown(const std::set<std::string>& names, const VarMap& values)
{
    std::string unknown;
    for (const std::string& name : names) {
        if (values.count(name)) continue;
        if (!unknown.empty()) return "";
        unknown = name;
    }
    return unknown;
}

std::string joinedInputs(const std::set<std::string>& names, const std::string& found)
{
    std::vector<std::string> others;
    for (const std::string& name : names)
        if (name != found) others.push_back(name);
    return app::joinStrings(others, ",");
}

// What the rule gives for unknown: the expression to compute it from and the HTML shown
// before the computation. False when the rule cannot be turned toward it.
bool expressionFor(const CalcStep& rule, const std::string& unknown, NodePtr& expr, StepBody& lead)
{
    if (rule.node->kind == Var) {
        if (rule.node->name == rule.var) return false;  // X = X says nothing
        expr = mkVar(unknown == rule.var ? rule.node->name : rule.var);
        return true;
    }
    if (unknown == rule.var) {
        expr = rule.node;
        return true;
    }
    Isolated isolated;
    if (!isolate(rule.node, rule.var, unknown, isolated)) return false;
    expr = isolated.expr;
    lead = equationPart({EqStep{app::htmlValueSpan(rule.var), formulaHtml(rule.node), "Formlen", false}}) +
           equationPart(isolated.steps);
    return true;
}

}  // namespace

std::string cosineClampEnd(bool rounding)
{
    return rounding ? " – forskellen skyldes afrunding af de opgivne tal." : ". Se under Kontrol nederst.";
}

std::string negativeResistanceBox(bool rounding)
{
    return rounding
               ? app::htmlMessageBox("Negativ modstand – det skyldes, at de opgivne tal er afrundet for meget.", false)
               : app::htmlMessageBox(kNegativeResistance, true);
}

StepBody clampCosine(const std::string& name, VarMap& values, bool judgedLater)
{
    const double c = valueOrNan(values, name);
    if (c < 1 && c >= 1 - kCosineWithoutAngle) {
        values[name] = 1;  // the angle's digits are the cosine's rounding
        return {};
    }
    if (!(c > 1)) return {};
    values[name] = 1;
    if (equalToLastDigits(c, 1)) return {};
    const std::string note =
        app::htmlValueSpan(name) + " kan højst være 1, så der regnes videre med " + app::htmlValueSpan(name) + " = 1";
    if (judgedLater) return hintPart(note, {PendingVerdict::Form::cosineNote, name, c, 1});
    return hintPart(note + cosineClampEnd(typedValueAgrees(1, c, allowedDifference(c, 0, 0))));
}

std::set<std::string> ruleNames(const CalcStep& rule)
{
    std::set<std::string> names = collectVars(rule.node);
    names.insert(rule.var);
    return names;
}

StepOut evalStep(const std::vector<CalcStep>& rules, VarMap& values, const AngleNames* angles,
                 const NegativeAllowed& mayBeNegative, bool judgedLater)
{
    StepOut out;
    out.rules = rules;
    for (CalcStep& rule : out.rules) rule.node = parseExpr(rule.expr);
    // Each rule's names, read once; a rule with every value known stays so (values are only
    // added), and one that cannot be turned toward an unknown never can: a circuit of 75 parts
    // read its rules' names anew after each of its hundreds of steps.
    std::vector<std::set<std::string>> ruleNameSets;
    ruleNameSets.reserve(out.rules.size());
    for (const CalcStep& rule : out.rules) ruleNameSets.push_back(ruleNames(rule));
    std::vector<char> complete(out.rules.size(), 0);
    std::set<std::pair<std::size_t, std::string>> unturnable;

    for (int solved = 0; solved < kMaxSolves;) {
        bool progress = false;
        for (std::size_t r = 0; r < out.rules.size(); ++r) {
            if (complete[r]) continue;
            const CalcStep& rule = out.rules[r];
            const std::set<std::string>& names = ruleNameSets[r];
            const std::string unknown = singleUnknown(names, values);
            if (unknown.empty()) {
                complete[r] = std::all_of(names.begin(), names.end(),
                                          [&values](const std::string& name) { return values.count(name) > 0; });
                continue;
            }
            if (unturnable.count({r, unknown})) continue;
            NodePtr expr;
            StepBody body;
            if (!expressionFor(rule, unknown, expr, body)) {
                unturnable.insert({r, unknown});
                continue;
            }

            SheetStep step;
            step.title = rule.title;
            step.ref = rule.ref;
            step.rule = rule.rule;
            step.found = unknown;
            const std::string unit = unitOf(unknown);
            try {
                body += computeSteps(unknown, expr, values, unit, angles).body();
            } catch (const std::exception&) {
                setBody(step, StepBody(noRealAnswerBox()));
                out.steps.push_back(std::move(step));
                out.stopped = true;
                return out;
            }
            if (unknown.rfind("cosphi", 0) == 0) body += clampCosine(unknown, values, judgedLater);
            if (unit == "Ω" && values[unknown] < 0 && !(mayBeNegative && mayBeNegative(unknown)))
                body += judgedLater ? verdictPart({PendingVerdict::Form::negativeBox, unknown, values[unknown], 0})
                                    : StepBody(negativeResistanceBox(false));
            setBody(step, std::move(body));
            step.inputs = joinedInputs(names, unknown);
            out.steps.push_back(std::move(step));
            complete[r] = 1;
            ++solved;
            progress = true;
            break;
        }
        if (!progress) break;
    }
    return out;
}

std::vector<CalcStepEx> stepValues(const std::vector<CalcStep>& rules, const VarMap& values)
{
    std::vector<CalcStepEx> out;
    for (const CalcStep& rule : rules) {
        if (!rule.node) continue;
        bool complete = true;
        for (const std::string& name : ruleNames(rule)) complete = complete && values.count(name) > 0;
        if (!complete) continue;
        const double given = values.at(rule.var);
        double computed = std::numeric_limits<double>::quiet_NaN();
        try {
            computed = evalNode(rule.node, values);
        } catch (const std::exception&) {
            // checked below like any other side without a number
        }
        // A side without a number (0/0 in a rule that does not apply here) proves no disagreement.
        if (!std::isfinite(given) || !std::isfinite(computed)) continue;
        if (!equalToLastDigits(given, computed)) {
            CalcStepEx ex;
            static_cast<CalcStep&>(ex) = rule;
            ex.given = given;
            ex.computed = computed;
            out.push_back(std::move(ex));
        }
    }
    return out;
}

std::vector<CalcStepEx> judgedStepValues(const std::vector<CalcStep>& rules, const VarMap& start, const VarMap& values,
                                         const HalfUnits& halfUnits, const AngleNames* angles)
{
    std::vector<CalcStepEx> rows = stepValues(rules, values);
    // How far given − computed of a row lies from where it lies for the values as typed.
    const auto moved = [](const CalcStepEx& row, const VarMap& there) {
        try {
            return std::fabs(valueOrNan(there, row.var) - evalNode(row.node, there) - (row.given - row.computed));
        } catch (const std::exception&) {
            return std::numeric_limits<double>::quiet_NaN();
        }
    };
    std::vector<double> reach(rows.size(), 0);
    for (const auto& [name, half] : halfUnits) {
        if (rows.empty() || !(half > 0) || !start.count(name)) continue;
        std::vector<double> largest(rows.size(), 0);
        for (const double step : {half, -half}) {
            VarMap there = start;
            there[name] += step;
            try {
                if (evalStep(rules, there, angles).stopped) continue;
            } catch (const std::exception&) {
                continue;
            }
            for (std::size_t i = 0; i < rows.size(); ++i)
                if (const double m = moved(rows[i], there); std::isfinite(m)) largest[i] = std::max(largest[i], m);
        }
        for (std::size_t i = 0; i < rows.size(); ++i) reach[i] += largest[i];
    }
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].allowed = allowedDifference(rows[i].computed, 0, reach[i]);
    return rows;
}

std::vector<CalcStepEx> disagreeingSteps(const std::vector<CalcStep>& rules, const VarMap& start, const VarMap& values,
                                         const HalfUnits& halfUnits, const AngleNames* angles)
{
    std::vector<CalcStepEx> out;
    for (CalcStepEx& row : judgedStepValues(rules, start, values, halfUnits, angles))
        if (!typedValueAgrees(row.given, row.computed, row.allowed)) out.push_back(std::move(row));
    return out;
}

double valueOrNan(const VarMap& values, const std::string& name)
{
    const auto it = values.find(name);
    return it == values.end() ? std::numeric_limits<double>::quiet_NaN() : it->second;
}

double valueOrZero(const VarMap& values, const std::string& name)
{
    const auto it = values.find(name);
    return it == values.end() ? 0.0 : it->second;
}

bool hasFiniteValue(const VarMap& values, const std::string& name)
{
    return std::isfinite(valueOrNan(values, name));
}

std::string noRealAnswerBox()
{
    return app::htmlMessageBox(kNoRealAnswer, true);
}

}  // namespace fl
