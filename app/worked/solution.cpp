#include "worked/solution.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "core/agreement.h"
#include "core/format.h"
#include "core/html.h"
#include "core/sheet_card.h"
#include "core/strings.h"
#include "core/symbols.h"
#include "engine/eval.h"
#include "engine/formula_markup.h"
#include "worked/solve_for.h"
#include "engine/parser.h"
#include "figures/figure_catalogue.h"
#include "figures/formula_figure.h"
#include "formulas/formula.h"
#include "formulas/formula_quantities.h"
#include "formulas/lookups.h"

namespace fl {

const std::string noRealAnswerText =
    "Der findes intet reelt svar med disse tal. Tjek dem – fx skal hypotenusen være den længste side, og man kan "
    "ikke dividere med 0.";

namespace {

using FieldMap = std::map<std::string, app::QuantityReading>;
using Sections = std::vector<app::PlainStep>;

std::string span(const std::string& symbol)
{
    return app::htmlValueSpan(symbol);
}

std::string singleRow(const std::string& left, const std::string& right)
{
    return app::htmlEquationTable({EqStep{left, right, "", false}});
}

// Everything one call works with; made afresh per call.
struct Sheet {
    const Formula& formula;
    const VarMap& known;
    const std::string& unknown;
    std::string unit;  // of the unknown, "" when it is no quantity of the formula
    std::string name;
    std::set<std::string> angles;
    NodePtr mainTree;
    VarMap working;
    Sections sections;
    bool wholeCount;                   // the unknown is a count, stated as the whole number near the one worked out
    HalfUnits rounding;                // of each typed value but a count's (decimalRounding), by symbol
    std::optional<Quantity> quantity;  // of the unknown, whose range an answer must lie in
    std::optional<double> second;      // the other answer, shown beside the first
};

std::string knownSection(const Sheet& s, const FieldMap& typed)
{
    std::string body = "<div class=\"known\">";
    for (const FormulaVar& var : s.formula.vars) {
        const auto value = s.known.find(var.symbol);
        if (value == s.known.end()) continue;
        const auto text = typed.find(var.symbol);
        body += "<div>" +
                app::htmlEquationLine(var.symbol, text == typed.end() ? app::QuantityReading{} : text->second,
                                      value->second, var.unit) +
                " <span class=\"crumb\">– " + var.name + "</span></div>";
    }
    return body + "</div>";
}

std::string soughtSection(const Sheet& s)
{
    return "<div class=\"known\"><div>" + span(s.unknown) + " <span class=\"crumb\">– " + s.name +
           (s.unit.empty() ? "" : " [" + s.unit + "]") + "</span></div></div>";
}

std::string formulaSection(const Sheet& s)
{
    std::string body = singleRow(span(s.formula.forms.front().first), formulaHtml(s.mainTree));
    if (s.formula.aux.empty()) return body;
    std::vector<EqStep> rows;
    for (const FormulaAux& aux : s.formula.aux)
        pushStep(rows, EqStep{span(aux.symbol), formulaHtml(parseExpr(aux.expr)), aux.note, false});
    return body + app::htmlEquationTable(rows);
}

void addIsolationSection(Sheet& s, const SolvedForm& solved)
{
    const std::string title = "Isolér " + span(s.unknown);
    if (s.unknown == s.formula.forms.front().first) {
        s.sections.emplace_back(title, "<p class=\"hint0\">" + span(s.unknown) +
                                           " står allerede alene, så vi kan sætte tallene ind med det samme.</p>");
    } else if (solved.isolated) {
        s.sections.emplace_back(title + " – få den til at stå alene", app::htmlEquationTable(solved.isolation.steps));
    } else {
        s.sections.emplace_back(title, "<p class=\"hint0\">" + span(s.unknown) +
                                           " står flere steder i formlen, så her bruges den omskrevne formel:</p>" +
                                           singleRow(span(s.unknown), formulaHtml(solved.expr)));
    }
}

Describer quantityDescriber(const Formula& formula)
{
    return [&formula](const std::string& symbol) -> std::string {
        if (const FormulaVar* var = findVar(formula, symbol)) return var->name;
        for (const FormulaAux& aux : formula.aux)
            if (aux.symbol == symbol) return aux.note;
        return "";
    };
}

// Each auxiliary quantity worked out first; their values land in the working map.
std::string auxLeadIn(Sheet& s)
{
    std::string leadIn;
    for (const FormulaAux& aux : s.formula.aux) {
        const Calc calc = calcWithSteps(aux.symbol, aux.expr, s.working, "", &s.angles);
        leadIn += "<p class=\"hint0\">Først " + aux.note + " " + span(aux.symbol) + ":</p>" + calc.html +
                  "<p class=\"hint0\">Så " + span(s.unknown) + ":</p>";
    }
    return leadIn;
}

double secondValue(const std::string& expr, const VarMap& working)
{
    try {
        return evalNodeSnapped(parseExpr(expr), working);
    } catch (const std::exception&) {
        return NAN;  // no second answer then
    }
}

// Whether x is an answer the unknown can have: in its quantity's range, or above 0 for one
// with no range.
bool possibleAnswer(const Sheet& s, double x)
{
    return std::isfinite(x) && (s.quantity ? inRange(*s.quantity, x) : x > 0);
}

// A second answer that differs from the first and is one the unknown can have: shown beside a
// possible first answer (returns the text of its section), or in place of one that is not.
std::string applySecondAnswer(Sheet& s, Calc& main, std::string& leadIn)
{
    const auto alt = s.formula.altForms.find(s.unknown);
    if (alt == s.formula.altForms.end()) return "";
    const double x1 = main.value;
    const double x2 = secondValue(alt->second, s.working);
    // A second answer equal to the first is none.
    if (!possibleAnswer(s, x2) || equalToLastDigits(x2, x1)) return "";
    if (possibleAnswer(s, x1)) {
        VarMap copy = s.working;
        const Calc other = calcWithSteps(s.unknown, alt->second, copy, s.unit, &s.angles);
        s.second = other.value;
        return "<p class=\"hint0\">Formlen har to svar – " + s.formula.altCondition + ":</p>" + other.html;
    }
    main = calcWithSteps(s.unknown, alt->second, s.working, s.unit, &s.angles);
    leadIn += "<p class=\"hint0\">" + s.formula.altNote + "</p>";
    return "";
}

// Whether the main form worked from values gives the typed subject back within the typed values'
// rounding: the subject's own, and how far the others' moves it there. worked is what it gives.
bool givesSubjectBack(const Sheet& s, const VarMap& values, double& worked)
{
    const std::string& subject = s.formula.forms.front().first;
    worked = evalNodeSnapped(s.mainTree, values);
    const auto own = s.rounding.find(subject);
    const double allowed = (own == s.rounding.end() ? 0 : own->second) + roundingReach(s.mainTree, values, s.rounding);
    return typedValueAgrees(s.known.at(subject), worked, allowed);
}

const char* const checkPasses = " <span class=\"ok\">✓ passer</span>";
const char* const checkFails = " <span class=\"bad\">✗ passer ikke – tallene hænger måske ikke sammen</span>";

// The main form worked from values, as the check's two rows, and what it gives.
std::vector<EqStep> checkRows(const Sheet& s, const VarMap& values, const std::string& verdictText, double worked)
{
    const std::string& subject = s.formula.forms.front().first;
    const FormulaVar* subjectVar = findVar(s.formula, subject);
    const std::string su = subjectVar ? subjectVar->unit : "";
    std::vector<EqStep> rows;
    pushStep(rows, EqStep{span(subject), formulaHtml(substitute(s.mainTree, values, &s.angles)), "", false});
    pushStep(rows, EqStep{"", app::formatQuantity(worked, su) + verdictText, "", false});
    return rows;
}

// The second answer put back into the main form, below the first.
std::string secondCheck(const Sheet& s, double given)
{
    if (!s.second) return "";
    VarMap values = s.working;
    values[s.unknown] = *s.second;
    const double c = evalNodeSnapped(s.mainTree, values);
    const bool passes = equalToLastDigits(c, given, workedScale(s.mainTree, values));
    return "<p class=\"hint0\">Den anden mulighed, " + span(s.unknown) + " = " +
           app::formatQuantity(*s.second, s.unit) + ", sat ind:</p>" +
           app::htmlEquationTable(checkRows(s, values, passes ? checkPasses : checkFails, c));
}

// The result put back into the main form, when the subject was given; a second answer too.
void addCheckSection(Sheet& s)
{
    const std::string& subject = s.formula.forms.front().first;
    const auto given = s.known.find(subject);
    if (s.unknown == subject || given == s.known.end()) return;
    const double g = given->second;
    double c = 0;
    // A count stated whole gives the subject back only within the typed values' rounding, which
    // reached it; any other result gives it back to the arithmetic's last digits.
    const bool passes = s.wholeCount ? givesSubjectBack(s, s.working, c)
                                     : equalToLastDigits(c = evalNodeSnapped(s.mainTree, s.working), g,
                                                         workedScale(s.mainTree, s.working));
    const FormulaVar* subjectVar = findVar(s.formula, subject);
    const std::string su = subjectVar ? subjectVar->unit : "";
    // A count rounded to a whole number gives the subject back as near as the typed values'
    // rounding reaches, which the sheet says where the two differ on it.
    const bool near = s.wholeCount && app::formatQuantity(c, su) != app::formatQuantity(g, su);
    const std::string within =
        near ? " (så nær som de tastede tals afrunding rækker, da " + span(s.unknown) + " er rundet til et helt tal)"
             : "";
    s.sections.emplace_back(
        "Kontrol", "<p class=\"hint0\">Sæt resultatet ind i den oprindelige formel – det skal give " + span(subject) +
                       " = " + app::formatQuantity(g, su) + within + ":</p>" +
                       app::htmlEquationTable(checkRows(s, s.working, passes ? checkPasses : checkFails, c)) +
                       secondCheck(s, g));
}

// Whether the unknown is a count (one that has a single answer).
bool countSought(const Sheet& s)
{
    const FormulaVar* var = findVar(s.formula, s.unknown);
    return var && isCount(*var) && !s.formula.altForms.count(s.unknown);
}

// The whole number a count worked out as worked is: the nearest, when it is at least 1 and the
// rounding of the typed values reaches it (the main form worked from it gives the typed subject
// back within that rounding); nullopt for any other quantity and for a count that is not whole.
std::optional<double> wholeCount(const Sheet& s, double worked)
{
    const std::string& subject = s.formula.forms.front().first;
    if (!countSought(s) || s.unknown == subject || !s.known.count(subject)) return std::nullopt;
    const double whole = std::round(worked);
    if (!(whole >= 1)) return std::nullopt;
    VarMap values = s.working;
    values[s.unknown] = whole;
    double given = 0;
    if (!givesSubjectBack(s, values, given)) return std::nullopt;
    return whole;
}

// What a count that is not whole says below its value: the numbers give no whole one.
std::string notWholeNote(const Sheet& s, double worked)
{
    if (!countSought(s) || !std::isfinite(worked) || worked == std::round(worked)) return "";
    return "<p class=\"hint0\">Tallene giver ikke et helt " + app::lowerSentenceStart(s.name) + ": " + span(s.unknown) +
           " = " + app::formatQuantity(worked, s.unit) + ".</p>";
}

// The count stated whole below the value worked out, which is then no longer the result; a value
// that already reads as the whole number is only taken as it.
void stateWholeCount(Sheet& s, Calc& main, double whole)
{
    const std::string worked = app::formatQuantity(main.value, s.unit);
    const std::string stated = app::formatQuantity(whole, s.unit);
    if (worked != stated && !main.rows.empty()) {
        main.rows.back().right = worked;
        pushStep(main.rows, EqStep{span(s.unknown), "<b>" + stated + "</b>",
                                   "rundet til et helt " + app::lowerSentenceStart(s.name), false});
        main.html = app::htmlEquationTable(main.rows);
    }
    main.value = whole;
    s.working[s.unknown] = whole;
    s.wholeCount = true;
}

// The illustration block, or "" when the formula has none or drawing it fails.
std::string figureBlock(const Sheet& s)
{
    const std::string& id = s.formula.figure;
    if (id.empty() || !hasFormulaFigure(id)) return "";
    const Formula& formula = s.formula;
    const std::string& unknown = s.unknown;
    const auto highlight = [&formula, &unknown](const std::string& symbol) -> std::string {
        if (symbol == unknown) return "hl";
        return findVar(formula, symbol) ? "" : "mut";
    };
    std::string figure;
    try {
        figure = formulaFigure(id, s.working, highlight, formula);
    } catch (const std::exception&) {
        return "";
    }
    return figure.empty() ? "" : "<div class=\"spoiler\">" + figure + "</div>";
}

}  // namespace

WorkedSolution formulaSolution(const Formula& formula, const VarMap& known, const FieldMap& typed,
                               const std::string& unknown)
{
    Sheet s{formula, known, unknown, {}, {}, {}, nullptr, known, {}, false, {}, std::nullopt, std::nullopt};
    if (const FormulaVar* var = findVar(formula, unknown)) {
        s.unit = var->unit;
        s.name = var->name;
        s.quantity = formulaQuantity(formula, *var);
    }
    // A typed count is exact.
    for (const auto& [symbol, reading] : typed)
        if (const FormulaVar* given = findVar(formula, symbol); given && !isCount(*given))
            s.rounding[symbol] = decimalRounding(reading);
    for (const FormulaVar& var : formula.vars)
        if (var.unit == "°") s.angles.insert(var.symbol);
    s.mainTree = parseExpr(formula.forms.front().second);
    const SolvedForm solved = solveFor(formula, unknown);

    s.sections.emplace_back("Det kender vi", knownSection(s, typed), StepKind::given);
    s.sections.emplace_back("Det skal vi finde", soughtSection(s), StepKind::sought);
    s.sections.emplace_back("Formlen (" + app::sourceRef(formula.source, "formelsamlingen") + ")", formulaSection(s));
    addIsolationSection(s, solved);

    const DescriberScope describer(quantityDescriber(formula));
    std::string leadIn = auxLeadIn(s);
    Calc main = computeSteps(unknown, solved.expr, s.working, s.unit, &s.angles);
    const std::string secondAnswer = applySecondAnswer(s, main, leadIn);
    if (const std::optional<double> whole = wholeCount(s, main.value)) stateWholeCount(s, main, *whole);
    s.sections.emplace_back("Sæt tallene ind og regn ud", leadIn + main.html + notWholeNote(s, main.value));
    if (!secondAnswer.empty()) s.sections.emplace_back("Anden mulighed", secondAnswer);
    addCheckSection(s);

    const double v = main.value;
    SheetText sheet =
        std::string(
            "<div class=\"result\"><div class=\"spoiler\"><div class=\"facit\"><span class=\"k\">FACIT</span>"
            " &nbsp; <span class=\"big\">") +
        span(unknown) + " = " + app::formatQuantity(v, s.unit) + "</span>" + app::htmlCrumbEquals(v, s.unit) +
        "</div></div>" + figureBlock(s) + app::htmlSteps(s.sections) + "</div>";
    return WorkedSolution{v, std::move(sheet)};
}

FormulaAnswer answerFormula(const Formula& formula, const VarMap& known, const FieldMap& typed,
                            const std::string& unknown)
{
    WorkedSolution calc;
    try {
        calc = formulaSolution(formula, known, typed, unknown);
    } catch (const ResultTooLarge&) {
        return {false, 0, app::htmlMessageBox(tooLargeText, true)};
    } catch (const std::exception&) {
        return {false, 0, app::htmlMessageBox(noRealAnswerText, true)};
    }
    const FormulaVar* var = findVar(formula, unknown);
    const std::optional<Quantity> quantity = var ? formulaQuantity(formula, *var) : std::nullopt;
    // A value no installation has is said so, never given as the answer.
    const std::string impossible = quantity ? resultRefusal(*quantity, calc.value, unknown, var->unit) : "";
    if (!impossible.empty()) return {false, calc.value, app::htmlMessageBox(impossible, true)};
    return {true, calc.value, std::move(calc.sheet)};
}

}  // namespace fl
