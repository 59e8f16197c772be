#include "practice/engine/formula_exercise.h"

#include <cmath>
#include <exception>
#include <optional>
#include <random>

#include "core/format.h"
#include "core/html.h"
#include "core/registries.h"
#include "core/strings.h"
#include "core/symbols.h"
#include "core/text_pattern.h"
#include "engine/eval.h"
#include "engine/eval_input.h"
#include "engine/formula_markup.h"
#include "engine/parser.h"
#include "formulas/examples.h"
#include "formulas/lookups.h"
#include "practice/engine/check_answer.h"
#include "worked/solution.h"
#include "worked/solve_for.h"

namespace fl {

namespace {

constexpr int kTries = 80;
// Significant digits of the main value a task shows; a count asked may take up to kMostDigits.
constexpr int kShownDigits = 3;
constexpr int kMostDigits = 5;

bool hasFormulaMark(const std::string& inside)
{
    for (const char* mark : {"=", "·", "/", "²", "√", "^"})
        if (app::contains(inside, mark)) return true;
    return false;
}

// What follows the asked symbol in "Find …": " – " and its name, or only a note in brackets when
// the name just says the symbol again ("Find Pris.", "Find Inv (pris for det nye).").
std::string askedNameAfterSymbol(const std::string& symbol, const std::string& name)
{
    const std::string said = askedQuantityName(name);
    if (said.empty()) return {};
    const std::string shown = app::toLowerAscii(app::symbolHtml(symbol));
    if (app::startsWith(app::toLowerAscii(said), shown)) {
        const std::string rest = app::trim(said.substr(shown.size()));
        if (rest.empty()) return {};
        if (rest.front() == '(') return " " + rest;
    }
    return " – " + said;
}

// The givens a task shows (every quantity but the unknown, as drawn) and the worked solution
// for the unknown from them.
struct ShownSolution {
    VarMap knowns;
    WorkedSolution calc;
};

ShownSolution solveFromShown(const Formula& f, const std::map<std::string, double>& vals, const std::string& unknown)
{
    ShownSolution s;
    std::map<std::string, app::QuantityReading> texts;
    for (const auto& v : f.vars) {
        if (v.symbol == unknown) continue;
        auto it = vals.find(v.symbol);
        s.knowns[v.symbol] = it == vals.end() ? 0.0 : it->second;
        texts[v.symbol] = app::readQuantity(app::formatNumber10(s.knowns[v.symbol]), v.unit);
    }
    s.calc = formulaSolution(f, s.knowns, texts, unknown);
    return s;
}

bool isWholeCount(double x)
{
    return x >= 1 && x == std::round(x);
}

// Whether the shown givens give the whole number drawn for a count: worked out of them, it comes
// out nearest that number and passes for it, and the worked solution states it.
bool givesCount(const Formula& f, const ShownSolution& s, const std::string& unknown, double count)
{
    VarMap values = s.knowns;
    for (const auto& a : f.aux) values[a.symbol] = evalNode(parseExpr(a.expr), values);
    const double solved = evalNode(solveFor(f, unknown).expr, values);
    return std::round(solved) == count && answerAgrees(solved, count) && s.calc.value == count;
}

// The solution from the shown givens, the main value rounded to the fewest digits that will do:
// kShownDigits, or for a count asked as many (up to kMostDigits) as it takes for the other givens
// to give the drawn count back. None will do: nullopt.
std::optional<ShownSolution> solveShown(const Formula& f, std::map<std::string, double>& vals, double mainValue,
                                        const std::string& unknown, bool count)
{
    const std::string& mainSymbol = f.forms.front().first;
    for (int digits = kShownDigits; digits <= (count ? kMostDigits : kShownDigits); ++digits) {
        vals[mainSymbol] = app::roundedSignificant(mainValue, digits);
        ImageTrial trial;  // a rounding that will not do leaves no image behind
        ShownSolution s = solveFromShown(f, vals, unknown);
        if (!count || givesCount(f, s, unknown, vals.at(unknown))) {
            trial.keep();
            return s;
        }
    }
    return std::nullopt;
}

// One try on formula f; ok false when the values or the solution are unusable. May throw.
Exercise tryFormula(const Formula& f)
{
    const std::vector<std::string> syms = solveSymbols(f);
    if (syms.empty()) return {};
    const std::string& mainSymbol = f.forms.front().first;
    const std::string& mainExpr = f.forms.front().second;
    std::map<std::string, double> vals = drawFormulaValues(f);

    std::map<std::string, double> work = vals;  // auxiliary results serve only the main value
    for (const auto& a : f.aux) work[a.symbol] = evalNode(parseExpr(a.expr), work);
    const double m = evalNode(parseExpr(mainExpr), work);
    if (!std::isfinite(m) || m <= 0) return {};
    if ((mainSymbol == "cosphi" || mainSymbol == "eta") && m >= 1) return {};

    const std::string unknown = syms[uniformIndex(syms.size())];
    if (f.altForms.count(unknown)) return {};
    // A count is asked as the whole number drawn for it, the number its worked solution states
    // from the rounded main value.
    const FormulaVar* asked = findVar(f, unknown);
    const bool count = asked && isCount(*asked);
    if (count && (unknown == mainSymbol || !isWholeCount(vals.at(unknown)))) return {};
    const std::optional<ShownSolution> shown = solveShown(f, vals, m, unknown, count);
    if (!shown) return {};
    const VarMap& knowns = shown->knowns;
    const WorkedSolution& r = shown->calc;
    if (!std::isfinite(r.value) || r.value <= 0) return {};
    const double answer = r.value;
    const std::string unit = asked ? asked->unit : "";
    Exercise e;
    e.ok = true;
    e.kind = "formel";
    e.title = formulaTaskTitle(f);
    e.source = f.source == sourceStandard ? "Standardformel" : app::sourceRef(f.source, "Formelsamling");
    std::string question = "<div class=\"known\">";
    for (const auto& v : f.vars) {
        auto it = knowns.find(v.symbol);
        if (it == knowns.end()) continue;
        question += "<div>" + app::htmlValueSpan(v.symbol) + " = " + app::formatQuantity(it->second, v.unit) +
                    " <span class=\"crumb\">– " + v.name + "</span></div>";
        e.givens.emplace_back(v.symbol, it->second, v.unit);
    }
    question += "</div><p class=\"hint0\">Find <b>" + app::htmlValueSpan(unknown) + "</b>" +
                askedNameAfterSymbol(unknown, asked ? asked->name : "") + ".</p>";
    // A task answered by copying what it prints is drawn again.
    if (answerCopiesGiven(answer, e.givens)) return {};
    e.questionHtml = question;
    e.asked = unknown;
    e.equationHtml =
        "<div class=\"eq\">" + app::htmlValueSpan(mainSymbol) + " = " + formulaHtml(parseExpr(mainExpr)) + "</div>";
    e.answer = answer;
    e.unit = unit == "F" ? "µF" : unit;
    e.inputScale = unit == "F" ? 0.000001 : 1.0;
    e.count = count;
    e.solution = r.sheet;
    e.category = practiceKey(f);
    e.subKey = f.id;
    return e;
}

}  // namespace

std::vector<std::string> solveSymbols(const Formula& formula)
{
    std::vector<std::string> out;
    for (const auto& form : formula.forms) out.push_back(form.first);
    return out;
}

std::string plainFormulaTitle(const std::string& title)
{
    std::string out;
    std::size_t pos = 0;
    while (pos < title.size()) {
        const std::size_t open = title.find('(', pos);
        if (open == std::string::npos) break;
        const std::size_t close = title.find_first_of("()", open + 1);
        if (close == std::string::npos) break;
        if (title[close] == '(') {  // not innermost: keep up to the inner one
            out += title.substr(pos, close - pos);
            pos = close;
            continue;
        }
        std::string before = title.substr(pos, open - pos);
        if (hasFormulaMark(title.substr(open + 1, close - open - 1))) {
            while (!before.empty() && std::isspace(static_cast<unsigned char>(before.back()))) before.pop_back();
            out += before;
        } else {
            out += before + title.substr(open, close - open + 1);
        }
        pos = close + 1;
    }
    if (pos < title.size()) out += title.substr(pos);
    return app::trim(out);
}

TitleEquation titleEquation(const std::string& title)
{
    const std::size_t eq = title.find('=');
    if (eq == std::string::npos) return {};
    const std::string before = app::trim(title.substr(0, eq));
    const std::size_t mark = before.find_last_of(":(");
    if (mark != std::string::npos) return {app::trim(before.substr(0, mark)), app::trim(before.substr(mark + 1))};
    const std::size_t space = before.rfind(' ');
    if (space != std::string::npos) {
        const std::string words = app::trim(before.substr(0, space));
        // Words that start small are the equation's own ("cos φ", "sin V").
        if (app::lowerSentenceStart(words) != words) return {words, app::trim(before.substr(space + 1))};
    }
    return {"", before};
}

std::string formulaTaskTitle(const Formula& formula)
{
    std::string t = plainFormulaTitle(formula.title);
    if (app::contains(t, "=")) t = titleEquation(t).lead;
    if (t.empty() || app::contains(t, "=")) t = formula.group.empty() ? formula.topic : formula.group;
    return app::subscriptMarkup(t);
}

std::string askedQuantityName(const std::string& name)
{
    static const app::TextPattern numberInParentheses(R"(\s*\([^()]*[0-9][^()]*\))");
    return app::lowerSentenceStart(app::trim(numberInParentheses.replace(name, "")));
}

double randomValueFor(const std::string& symbol, const std::string& unit, const Formula& formula)
{
    auto preset = formula.presets.find(symbol);
    if (preset != formula.presets.end()) return app::evalInput(preset->second);
    auto u = [](double a, double b) { return uniform(a, b); };
    if (symbol.rfind("cosphi", 0) == 0) return roundTo(u(0.5, 0.95), 2);
    if (symbol == "eta") return roundTo(u(0.6, 0.97), 2);
    if (unit == "o/min") return symbol == "n_s" ? pick({3000, 1500, 1000, 750}) : randomSlipSpeed();
    if (unit == "Nm") return round3(u(2, 150));
    if (unit == "rad/s") return round3(u(100, 2500));
    if (symbol == "p") return pick({1, 2, 3, 4});
    if (symbol == "k_st") return pick({5, 6, 7, 8});
    if (unit == "kr/kWh") return pick({1.5, 2.0, 2.5, 3.0});
    if (unit == "kW") return round3(u(0.05, 5));
    if (unit == "h") return std::round(u(2, 2000));
    if (unit == "h/dag") return std::round(u(1, 24));
    if (unit == "dage") return pick({30, 90, 180, 365});
    if (unit == "kr" || unit == "kr/år") return std::round(u(100, 20000));
    if (unit == "år") return round3(u(1, 15));
    if (unit == "s") return std::round(u(10, 3600));
    if (symbol == "n") return std::floor(u(3, 9));
    if (symbol == "N1" || symbol == "N2") return std::round(u(20, 800));
    if (unit == "V") return pick({6, 12, 24, 48, 110, 230, 400});
    if (unit == "A") return round3(u(0.2, 16));
    if (unit == "Ω") return randomStdValue(1, 4700);
    if (unit == "W") return round3(u(10, 4000));
    if (unit == "VA" || unit == "VAr") return round3(u(50, 4000));
    if (unit == "H") return pick({0.02, 0.05, 0.08, 0.1, 0.15, 0.2, 0.3, 0.5});
    if (unit == "F") return pick({4.7, 10, 22, 33, 47, 68, 100}) * 0.000001;
    if (unit == "Hz") return 50;
    if (unit == "°") return std::round(u(15, 75));
    if (unit == "mm²") return pick({1.5, 2.5, 4, 6, 10});
    if (unit == "mm") return pick({1.4, 1.8, 2.3, 2.8});
    if (unit == "m") return std::round(u(10, 120));
    if (unit == "%") return round3(u(1, 5));
    return roundTo(u(2, 40), 1);
}

std::map<std::string, double> drawFormulaValues(const Formula& formula)
{
    std::map<std::string, double> vals;
    if (formula.example) vals = formula.example();
    if (formula.forms.empty()) return vals;
    const std::string& mainSymbol = formula.forms.front().first;
    vals.erase(mainSymbol);
    for (const auto& v : formula.vars)
        if (v.symbol != mainSymbol && !vals.count(v.symbol)) vals[v.symbol] = randomValueFor(v.symbol, v.unit, formula);
    return vals;
}

Exercise makeFormulaExercise(const std::string& topic, const std::string& group)
{
    std::vector<const Formula*> candidates;
    for (const Formula& f : formulas()) {
        if (!topic.empty() && f.topic != topic) continue;
        if (!group.empty() && (f.group.empty() ? std::string("Andet") : f.group) != group) continue;
        if (!isFormulaOpen(f)) continue;
        candidates.push_back(&f);
    }
    if (candidates.empty()) return {};
    for (int attempt = 0; attempt < kTries; ++attempt) {
        const Formula& f = *candidates[uniformIndex(candidates.size())];
        try {
            ImageTrial trial;  // a try that fails leaves no image behind
            Exercise e = tryFormula(f);
            if (e.ok) {
                trial.keep();
                return e;
            }
        } catch (const std::exception&) {
            // an expression that cannot be evaluated costs only this try
        }
    }
    return {};
}

}  // namespace fl
