#include "rules/rule_eval.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <utility>

#include "core/html.h"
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
std::string singleUnknown(const std::set<std::string>& names, const VarMap& values) {
    std::string unknown;
    for (const std::string& name : names) {
        if (values.count(name)) continue;
        if (!unknown.empty()) return "";
        unknown = name;
    }
    return unknown;
}

std::string joinedInputs(const std::set<std::string>& names, const std::string& found) {
    std::vector<std::string> others;
    for (const std::string& name : names)
        if (name != found) others.push_back(name);
    return app::joinStrings(others, ",");
}

// What the rule gives for unknown: the expression to compute it from and the HTML shown
// before the computation. False when the rule cannot be turned toward it.
bool expressionFor(const CalcStep& rule, const std::string& unknown, NodePtr& expr, std::string& lead) {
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
    lead = app::htmlEquationTable({EqStep{app::htmlValueSpan(rule.var), formulaHtml(rule.node), "Formlen", false}}) +
           app::htmlEquationTable(isolated.steps);
    return true;
}

}  // namespace

std::string clampCosine(const std::string& name, VarMap& values) {
    const double c = valueOrNan(values, name);
    if (!(c > 1)) return "";
    values[name] = 1;
    if (c <= 1 + 1e-9) return "";  // the last digit of the arithmetic
    return "<p class=\"hint0\">" + app::htmlValueSpan(name) + " kan højst være 1, så der regnes videre med " +
           app::htmlValueSpan(name) + " = 1" +
           (c <= 1.01 ? " – forskellen skyldes afrunding af de opgivne tal." : ". Se under Kontrol nederst.") + "</p>";
}

std::set<std::string> ruleNames(const CalcStep& rule) {
    std::set<std::string> names = collectVars(rule.node);
    names.insert(rule.var);
    return names;
}

StepOut evalStep(const std::vector<CalcStep>& rules, VarMap& values, const AngleNames* angles,
                 const NegativeAllowed& mayBeNegative) {
    StepOut out;
    out.rules = rules;
    for (CalcStep& rule : out.rules) rule.node = parseExpr(rule.expr);

    for (int solved = 0; solved < kMaxSolves;) {
        bool progress = false;
        for (const CalcStep& rule : out.rules) {
            const std::set<std::string> names = ruleNames(rule);
            const std::string unknown = singleUnknown(names, values);
            if (unknown.empty()) continue;
            NodePtr expr;
            std::string body;
            if (!expressionFor(rule, unknown, expr, body)) continue;

            SheetStep step;
            step.title = rule.title;
            step.ref = rule.ref;
            step.rule = rule.rule;
            step.found = unknown;
            const std::string unit = unitOf(unknown);
            try {
                body += computeSteps(unknown, expr, values, unit, angles).html;
            } catch (const std::exception&) {
                step.body = noRealAnswerBox();
                out.steps.push_back(std::move(step));
                out.stopped = true;
                return out;
            }
            if (unknown.rfind("cosphi", 0) == 0) body += clampCosine(unknown, values);
            if (unit == "Ω" && values[unknown] < 0 && !(mayBeNegative && mayBeNegative(unknown)))
                body += app::htmlMessageBox(kNegativeResistance, true);
            step.body = std::move(body);
            step.inputs = joinedInputs(names, unknown);
            out.steps.push_back(std::move(step));
            ++solved;
            progress = true;
            break;
        }
        if (!progress) break;
    }
    return out;
}

std::vector<CalcStepEx> stepValues(const std::vector<CalcStep>& rules, const VarMap& values) {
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
        const double tolerance = 1e-6 * std::max({1.0, std::fabs(given), std::fabs(computed)});
        if (std::fabs(given - computed) > tolerance) {
            CalcStepEx ex;
            static_cast<CalcStep&>(ex) = rule;
            ex.given = given;
            ex.computed = computed;
            out.push_back(std::move(ex));
        }
    }
    return out;
}

namespace {

// The hypotenuse of the triangle a quantity is a side of, or "" when it stands alone.
std::string triangleOf(const std::string& name) {
    const std::size_t bar = name.find('_');
    const std::string head = name.substr(0, bar);
    const std::string tail = bar == std::string::npos ? "" : name.substr(bar);
    if (head == "P" || head == "Q") return "S" + tail;
    if (head == "Iw" || head == "Ib") return "I" + tail;
    if (name == "R_tot" || name == "X_tot") return "Z";
    if ((head == "R" || head == "X") && !tail.empty()) return "Z" + tail;
    return "";
}

}  // namespace

double checkDifference(const CalcStepEx& check, const VarMap& values) {
    const double g = check.given, c = check.computed;
    if (!std::isfinite(g) || !std::isfinite(c)) return std::numeric_limits<double>::quiet_NaN();
    const std::string& name = check.var;
    if (name == "phi" || name.rfind("phi_", 0) == 0) {
        // Near 0° an angle rests on its cos, near 90° on its sin: compare it there.
        constexpr double kDegree = 3.14159265358979323846 / 180;
        const double cg = std::cos(g * kDegree), sg = std::sin(g * kDegree);
        const double cc = std::cos(c * kDegree), sc = std::sin(c * kDegree);
        if (sg * sc < 0 && std::min(std::fabs(sg), std::fabs(sc)) > 0.01) return 1;  // opposite sides
        return std::fabs(cg) >= std::fabs(sg) ? std::fabs(cg - cc) : std::fabs(sg - sc);
    }
    if (name == "cosphi" || name.rfind("cosphi_", 0) == 0) return std::fabs(g - c);
    // A side of a triangle: its square is the hypotenuse's square less the other side's.
    const std::string whole = triangleOf(name);
    const double size = whole.empty() ? 0.0 : std::fabs(valueOrNan(values, whole));
    if (std::isfinite(size) && size > 0)
        return std::fabs(g * g - c * c) / std::max({g * g, c * c, size * size});
    return app::relativeDifference(g, c);
}

double valueOrNan(const VarMap& values, const std::string& name) {
    const auto it = values.find(name);
    return it == values.end() ? std::numeric_limits<double>::quiet_NaN() : it->second;
}

double valueOrZero(const VarMap& values, const std::string& name) {
    const auto it = values.find(name);
    return it == values.end() ? 0.0 : it->second;
}

bool hasFiniteValue(const VarMap& values, const std::string& name) { return std::isfinite(valueOrNan(values, name)); }

std::string noRealAnswerBox() { return app::htmlMessageBox(kNoRealAnswer, true); }

}  // namespace fl
