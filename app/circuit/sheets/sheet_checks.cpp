/*
 * Puts the found values back into the circuit's laws and writes the outcome as HTML, together with
 * the table cells that show single values. controlSection drives the checks: rounding differences
 * come first, conflicts end the section early, and otherwise the checks that fit the circuit's
 * mode and layout follow. A check works on its own copy of the value map, because calcWithSteps
 * stores its result under the target name and would otherwise overwrite the found value it is
 * compared with. Whether two numbers agree is left to the VerdictWriter passed in. A check that
 * lacks a value usually returns an empty string and so leaves no trace in the section.
 */
#include "circuit/sheets/sheet_checks.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "circuit/model/cell_values.h"
#include "circuit/model/names.h"
#include "circuit/model/var_names.h"
#include "circuit/sheets/branch_terms.h"
#include "circuit/sheets/reactive_character.h"
#include "engine/eval_input.h"
#include "core/format.h"
#include "core/html.h"
#include "core/strings.h"
#include "core/value_input.h"
#include "core/symbols.h"
#include "engine/eval_input.h"
#include "engine/calc_steps.h"
#include "engine/parser.h"
#include "engine/eval_input.h"
#include "engine/node.h"
#include "formulas/examples.h"
#include "engine/eval_input.h"

namespace fl {

namespace {

// Missing, NaN and infinite values all count as unknown, as does an empty name. Callers rely on
// this before they read the map with at(), which throws on a missing key.
bool known(const VarMap& values, const std::string& name)
{
    return !name.empty() && std::isfinite(valueOrNan(values, name));
}

// One check of the section; a check that throws is lost alone and says so.
std::string guardedCheck(const std::function<std::string()>& check)
{
    try {
        return check();
    } catch (const std::exception&) {
        return "<p class=\"hint0\">Denne kontrol kunne ikke laves med de fundne værdier.</p>";
    }
}

// A conflict's difference in per cent of the circuit's value, and beside it the most its allowance
// covers, each to as many digits as the difference needs to read larger: 1,04 % is never "1 %"
// on a sheet that calls differences under 1 % rounding.
std::string percentBeyondAllowance(const CalcStepEx& e)
{
    // Both percentages are relative to the computed value, so the caller must have ruled out
    // computed = 0. Given 101,04 against 100 with an allowance of 1 yields a difference of 1,04 %
    // and an allowed 1 %.
    const double difference = 100 * std::fabs(e.given - e.computed) / std::fabs(e.computed);
    const double allowed = e.allowed > 0 ? 100 * e.allowed / std::fabs(e.computed) : 0.0;
    // Without an allowance, or with a difference inside it, there is nothing to contrast and two
    // digits are enough. The negated comparisons also send NaN this way.
    if (!(allowed > 0) || !(difference > allowed)) return app::formatNumber(difference, 2) + " %";
    int digits = 2;
    // For 1,04 against 1 two digits give 1,0 for both, so the loop goes on to three, where 1,04
    // reads larger than 1. Six digits is the ceiling, which ends the loop even for values that are
    // nearly equal.
    while (digits < 6 && !(app::roundedSignificant(difference, digits) > app::roundedSignificant(allowed, digits)))
        ++digits;
    return app::formatNumber(difference, digits) + " % – afrundingen forklarer højst " +
           app::formatNumber(allowed, digits) + " %";
}

// A typed value next to the circuit's, each with its unit; a conflict also says by how much.
std::string mismatchLine(const CalcStepEx& e, bool rounding, const std::map<std::string, std::string>& typedAs)
{
    const std::string unit = unitOf(e.var);
    const std::string given = quotedTyped(typedAs, e.var, e.given), computed = app::figureQuantity(e.computed, unit);
    if (rounding)
        return "<div>" + e.title + ": " + app::htmlValueSpan(e.var) + " opgivet " + given + ", udregnet " + computed +
               " <span class=\"ok\">≈ ✓</span></div>";
    std::string line =
        e.title + ": " + app::htmlValueSpan(e.var) + " = " + given + ", men udregningen giver " + computed;
    // The difference is written only for two finite numbers that are not equal. When the computed
    // value is 0 it stands without a percentage, since that would divide by zero.
    if (e.given != e.computed && std::isfinite(e.given) && std::isfinite(e.computed)) {
        line += " (forskel " + app::figureQuantity(std::fabs(e.given - e.computed), unit);
        if (e.computed != 0) line += ", " + percentBeyondAllowance(e);
        line += ")";
    }
    return line;
}

// Whether every rounding row differs by less than 1 % of its computed value.
bool allUnderOnePercent(const std::vector<CalcStepEx>& roundings)
{
    // The strict, negated comparison makes a computed value of 0 fail the test, as no difference
    // is below 1 % of nothing, and NaN fails as well. An empty list would pass, but the caller
    // asks only when there are rows.
    for (const CalcStepEx& e : roundings)
        if (!(std::fabs(e.given - e.computed) < 0.01 * std::fabs(e.computed))) return false;
    return true;
}

// The verdict's text, nothing without a judge.
std::string verdictText(const VerdictWriter& verdict, const PendingVerdict& check)
{
    return verdict ? verdict(check) : std::string();
}

std::string voltageTriangle(const VarMap& values, const VerdictWriter& verdict)
{
    try {
        // X stands as its size, as the results table writes a capacitive circuit's X ("kap."): the
        // triangle's sides are lengths.
        VarMap copy = values;
        // The sign must be read before the next line removes it, as the text later tells the
        // reader that the circuit is capacitive. With X_tot missing, at() throws and the whole
        // check becomes an empty string.
        const bool capacitive = copy.at("X_tot") < 0;
        copy["X_tot"] = std::fabs(copy.at("X_tot"));
        const Calc ur = calcWithSteps("U_R", "I*R_tot", copy, "V");
        const Calc ux = calcWithSteps("U_X", "I*X_tot", copy, "V");
        // U_R and U_X are in the copy from the two calls before, so the order of the three is
        // fixed. With I = 2, R_tot = 30 and X_tot = -40 the sides are 60 V and 80 V, and U becomes
        // 100 V. The verdict then takes the found U from values, because the copy now holds the
        // recomputed one.
        const Calc u = calcWithSteps("U", "sqrt(U_R**2+U_X**2)", copy, "V");
        return std::string(
                   "<p class=\"hint0\">Spændingstrekanten – den ohmske og den reaktive spænding lagt sammen "
                   "som vektorer skal give kildespændingen") +
               (capacitive ? " (kredsen er kapacitiv, og " + app::htmlValueSpan("X_tot") + " regnes som talværdi)"
                           : "") +
               ":</p>" + ur.html + ux.html + u.html +
               verdictText(verdict, {PendingVerdict::Form::paragraph, "U", u.value, valueOrNan(values, "U")});
    } catch (const std::exception&) {
        return "";
    }
}

// The mark beside a typed value, as the judge writes it.
std::string markFor(const VerdictWriter& verdict, const std::string& name, double found, double given)
{
    return verdictText(verdict, {PendingVerdict::Form::mark, name, found, given});
}

std::string givenChecksText(const VarMap& values, const AcLayout& layout)
{
    std::string text =
        "<p class=\"hint0\">De fundne værdier giver præcis det, opgaven oplyste:</p><div class=\"known\">";
    for (const auto& [name, given] : layout.givenChecks) {
        // A given name that was not found reads as NaN and gets the cross directly; only finite
        // values are passed on to the judge.
        const double found = valueOrNan(values, name);
        const std::string unit = unitOf(name);
        const std::string mark =
            std::isfinite(found) ? markFor(layout.verdict, name, found, given) : " <span class=\"bad\">✗</span>";
        text += "<div>" + app::htmlValueSpan(name) + ": opgivet " + quotedTyped(layout.typedAs, name, given) +
                ", udregnet " + app::figureQuantity(found, unit) + mark + "</div>";
    }
    return text + "</div>";
}

// A group at parallel resonance: its branch currents, each plus for a coil and minus for a
// capacitor, add up to nothing beside their own size.
std::string resonanceCheck(const VarMap& values, const CNodePtr& group, const ReactanceSigns& signs,
                           const VerdictWriter& verdict)
{
    std::vector<SignedTerm> terms;
    double size = 0;
    for (const CNodePtr& c : group->children) {
        const double i = valueOrNan(values, currentVarName(c));
        const int sign = reactiveSign(c, values, signs);
        // One unknown branch current makes the sum meaningless, so the check is dropped as a
        // whole.
        if (!std::isfinite(i)) return "";
        if (i == 0 || sign == kOhmic) continue;  // a branch that blocks itself
        terms.push_back(SignedTerm{sign, currentVarName(c)});
        size += i;
    }
    // Cancelling takes at least two reactive currents; with fewer there is nothing to show.
    if (terms.size() < 2) return "";
    // The plus terms are moved to the front so that the written sum begins with a coil current
    // where there is one. The stable version keeps the branches in circuit order within each sign.
    std::stable_partition(terms.begin(), terms.end(), [](const SignedTerm& t) { return t.sign >= 0; });
    VarMap copy = values;
    const std::string name = "Ib_" + group->name;
    const Calc sum = calcWithSteps(name, signedTermSum(terms), copy, "A");
    // The sum is compared with 0, where a relative difference has no meaning, so the judge also
    // gets size, the currents added without signs. A coil and a capacitor with 2 A each give a sum
    // of 0 against a size of 4.
    return "<p class=\"hint0\">Parallelresonans i " + groupName(group) +
           ": strømmene i grenene er lige store og modsat rettede, så de ophæver hinanden – spolestrømme plus, "
           "kondensatorstrømme minus:</p>" +
           sum.html + verdictText(verdict, {PendingVerdict::Form::paragraph, name, sum.value, 0.0, size});
}

}  // namespace

std::string valueCell(const CellContext& c, const std::string& name, const std::string& unit)
{
    // The early return also guards the at() below. A value whose name is not among the given ones
    // is marked as computed through the class.
    if (!known(c.values, name)) return "<td class=\"mut\">—</td>";
    return std::string("<td") + (c.givenNames.count(name) ? "" : " class=\"calc\"") + ">" +
           app::figureQuantity(c.values.at(name), unit) + "</td>";
}

std::string signedValueCell(const CellContext& c, const std::string& name, const std::string& unit,
                            const CNodePtr& node)
{
    // Only a group with a known, capacitive reactance passes; a null node, a single component or
    // an unknown value falls through to the plain cell. The null test must come first, since the
    // later ones use node.
    if (!(node && node->isGroup && known(c.values, name) && reactiveSign(node, c.values, c.signs) < 0))
        return valueCell(c, name, unit);
    // A capacitive group's reactance stands as its size with "kap.", as a capacitor's does.
    return std::string("<td") + (c.givenNames.count(name) ? "" : " class=\"calc\"") + ">" +
           app::figureQuantity(std::fabs(c.values.at(name)), unit) + " <span class=\"crumb\">kap.</span></td>";
}

std::string reactanceKindCell(const VarMap& values, const ReactanceSigns& signs, const CNodePtr& node)
{
    // A group's character follows from its reactance, so without that value the cell is a dash.
    // The whole circuit keeps its reactance under X_tot, other groups under X_ plus their name.
    // Single components skip this test.
    if (node->isGroup && !known(values, node->id == "root" ? "X_tot" : "X_" + node->name))
        return "<td class=\"mut\">—</td>";
    return std::string("<td>") + characterWord(reactiveSign(node, values, signs)) + "</td>";
}

std::string kirchhoffCheck(const VarMap& values, const CNodePtr& node, const VerdictWriter& verdict)
{
    if (!node->isGroup || node->children.empty()) return "";
    // Voltages add up in a series group, kind S, and currents in any other group. The terms are
    // added as plain numbers without phase, which fits direct current; controlSection calls this
    // only when the mode is not ac.
    const bool series = node->kind == "S";
    const std::string target = series ? voltageVarName(node) : currentVarName(node);
    std::vector<std::string> terms;
    for (const CNodePtr& child : node->children) {
        if (isMeter(child)) continue;  // meters take part in no law of the circuit
        terms.push_back(series ? voltageVarName(child) : currentVarName(child));
    }
    // Every term must be known, as a sum lacking one member would look like a broken law. A group
    // holding nothing but meters has no terms and is skipped.
    if (terms.empty() || !known(values, target)) return "";
    for (const auto& term : terms)
        if (!known(values, term)) return "";
    const std::string title =
        series ? "Kirchhoffs 2. lov – spændingerne i " + groupName(node) + " skal give " + app::htmlValueSpan(target)
               : "Kirchhoffs 1. lov – strømmene i " + groupName(node) + " skal give " + app::htmlValueSpan(target);
    try {
        VarMap copy = values;
        // The result lands in the copy under the same name as the group's own value, so the
        // verdict must compare it with values.at(target) and not with the copy.
        const Calc sum = calcWithSteps(target, app::joinStrings(terms, "+"), copy, unitOf(target));
        return "<p class=\"hint0\">" + title + ":</p>" + sum.html +
               verdictText(verdict, {PendingVerdict::Form::paragraph, target, sum.value, values.at(target)});
    } catch (const std::exception&) {
        return "";
    }
}

std::vector<std::string> givenValueLines(const VarMap& values, const CNodePtr& node, const CellValues& typed,
                                         const VerdictWriter& verdict, const CellTexts& texts)
{
    std::vector<std::string> lines;
    // The root and the meters give no lines; for other nodes a line needs both a typed value and a
    // found one.
    if (node->id == "root" || isMeter(node)) return lines;
    const std::pair<const char*, std::string> cells[] = {{"U", voltageVarName(node)}, {"I", currentVarName(node)}};
    for (const auto& [key, variable] : cells) {
        // Typed cells are keyed by node id and quantity, while found values are keyed by variable
        // name, so the pair in cells ties the two together.
        const auto read = typed.find({node->id, key});
        if (read == typed.end() || !known(values, variable)) continue;
        const double g = read->second;
        const double c = values.at(variable);
        const std::string unit = unitOf(variable);
        const auto text = texts.find({node->id, key});
        lines.push_back(app::htmlValueSpan(variable) + ": opgivet " +
                        (text != texts.end() ? text->second : app::figureQuantity(g, unit)) + ", udregnet " +
                        app::figureQuantity(c, unit) + markFor(verdict, variable, c, g));
    }
    return lines;
}

std::string activePowerCheck(const Circuit& circuit, const VarMap& values, const VerdictWriter& verdict)
{
    const std::vector<std::string> terms = i2rTerms(circuit.root);
    if (terms.empty() || !known(values, "P")) return "";
    for (const auto& term : terms) {
        // The terms are expressions rather than names, so each is parsed to find the variables it
        // uses. A term without variables, or with an unknown one, gives up the whole check,
        // because a partial sum could not equal P.
        const std::set<std::string> names = collectVars(parseExpr(term));
        if (names.empty()) return "";
        for (const auto& name : names)
            if (!known(values, name)) return "";
    }
    VarMap copy = values;
    // Nothing is caught here, unlike in kirchhoffCheck; controlSection wraps the call in
    // guardedCheck, which turns an exception into a hint. With 2 A through 10 Ω and 5 Ω the terms
    // 40 W and 20 W should meet P = 60 W.
    const Calc sum = calcWithSteps("P", app::joinStrings(terms, "+"), copy, "W");
    return "<p class=\"hint0\">Den aktive effekt bliver til varme i de ohmske modstande – også i spolernes egen "
           "modstand. Summen af I² · R skal give P:</p>" +
           sum.html + verdictText(verdict, {PendingVerdict::Form::paragraph, "P", sum.value, values.at("P")});
}

std::string controlSection(const Circuit& circuit, const VarMap& values, const std::vector<CalcStepEx>& conflicts,
                           const std::vector<CalcStepEx>& roundings, bool stopped, const AcLayout& layout)
{
    std::string text;
    if (!roundings.empty()) {
        text +=
            allUnderOnePercent(roundings)
                ? "<p class=\"hint0\">Nogle af de opgivne tal passer ikke helt præcist med hinanden, men forskellen "
                  "er under 1 % – det skyldes afrunding i opgaven:</p><div class=\"known\">"
                : "<p class=\"hint0\">Nogle af de opgivne tal passer ikke helt præcist med hinanden, men forskellen "
                  "skyldes afrundingen af de opgivne tal:</p><div class=\"known\">";
        for (const auto& e : roundings) text += mismatchLine(e, true, layout.typedAs);
        text += "</div>";
    }
    // Conflicting givens end the section here: the box is added after any rounding rows, and none
    // of the law checks below are run.
    if (!conflicts.empty()) {
        std::vector<std::string> lines;
        for (const auto& e : conflicts) lines.push_back(mismatchLine(e, false, layout.typedAs));
        return text + app::htmlMessageBox(
                          "Nogle af de givne værdier passer ikke sammen:<br>" + app::joinStrings(lines, "<br>"), true);
    }
    const CNodePtr& root = circuit.root;
    // Outside ac mode, Kirchhoff's law is tried for every node; components return an empty string,
    // and each group is guarded separately so one failure leaves the others standing.
    if (circuit.mode != CircuitMode::ac) {
        forEachNode(root, [&](const CNodePtr& node) {
            text += guardedCheck([&] { return kirchhoffCheck(values, node, layout.verdict); });
        });
        return text;
    }
    // The single triangle of I, R_tot and X_tot is used only for a pure series layout, and only
    // when all three values are known.
    if (!layout.notSeries && known(values, "I") && known(values, "R_tot") && known(values, "X_tot"))
        text += voltageTriangle(values, layout.verdict);
    if (layout.notSeries) {
        if (layout.parallelRoot) {
            // Said only when the rules were worked out and every one of them fits.
            if (!stopped && roundings.empty())
                text +=
                    "<p class=\"ok\">✓ Alle formlerne passer med de fundne værdier (Kirchhoffs 1. lov er opfyldt "
                    "som vektorer).</p>";
        } else if (layout.showGivenChecks && !layout.givenChecks.empty()) {
            // The task's own checks are preferred when the layout asks for them. With
            // showGivenChecks set but no checks listed, neither this branch nor the next applies,
            // and nothing is written.
            text += givenChecksText(values, layout);
        } else if (!layout.showGivenChecks) {
            std::vector<std::string> lines;
            forEachNode(root, [&](const CNodePtr& node) {
                for (auto& line :
                     givenValueLines(values, node, layout.typedCells, layout.verdict, layout.typedCellTexts))
                    lines.push_back(std::move(line));
            });
            if (!lines.empty()) {
                text += "<p class=\"hint0\">Sammenligning med de værdier, opgaven gav:</p><div class=\"known\">";
                for (const auto& line : lines) text += "<div>" + line + "</div>";
                text += "</div>";
            }
        }
    }
    // From here on the layout no longer matters: each blocked group gets its resonance check, and
    // the power balance closes every ac section that reached this point.
    for (const CNodePtr& group : layout.blocked)
        text += guardedCheck([&] { return resonanceCheck(values, group, layout.signs, layout.verdict); });
    text += guardedCheck([&] { return activePowerCheck(circuit, values, layout.verdict); });
    return text;
}

}  // namespace fl
