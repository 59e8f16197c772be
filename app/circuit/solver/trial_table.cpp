/*
 * Turns a finished search into one sheet step made of HTML parts. The body grows in a fixed order:
 * why the unknowns are tried, the table of trials, the found values and, if there are any, the
 * other solutions. The history holds just the unknowns' numbers, so the table evaluates the
 * circuit again for the rows it shows, to fill the target columns. Position j in a trial point, in
 * best.values and in an alternative's values belongs to unknowns[j] throughout.
 */
#include "circuit/solver/trial_table.h"

#include <cmath>
#include <exception>

#include "circuit/model/circuit.h"
#include "circuit/model/step_rules.h"
#include "circuit/solver/evaluate.h"
#include "core/format.h"
#include "core/html.h"
#include "core/step_body.h"
#include "core/strings.h"
#include "core/symbols.h"
#include "formulas/examples.h"

namespace fl {

namespace {

constexpr std::size_t kMaxTableUnknowns = 3;
constexpr std::size_t kAllRowsUpTo = 9;
// Head and tail together may not exceed the shortest history that is cut, 10 points, or a row
// would be listed twice. With 5 + 4, ten points show indexes 0–4 and 6–9.
constexpr std::size_t kHeadRows = 5;
constexpr std::size_t kTailRows = 4;

StepBody explanation(const std::vector<std::string>& unknowns, const std::vector<KnownTarget>& targets,
                     const TypedTexts& typedAs)
{
    std::vector<std::string> names, givens;
    for (const auto& u : unknowns) names.push_back(app::htmlValueSpan(u));
    for (const auto& t : targets)
        givens.push_back(app::htmlValueSpan(t.name) + " = " + quotedTyped(typedAs, t.name, t.value));
    return hintPart("De ukendte (" + app::joinStrings(names, ", ") +
                    ") kan ikke isoleres i én formel ad gangen her, fordi de hænger sammen gennem hele kredsen. "
                    "Så programmet prøver sig frem: det gætter på de ukendte, regner hele kredsen igennem (med de "
                    "samme formler som nedenfor – for vekselstrøm med komplekse tal, Parallel s. 10–11) og retter "
                    "gættet, indtil de udregnede værdier passer med de opgivne: " +
                    app::joinStrings(givens, ", ") + ".");
}

// Gives ascending history indexes without repeats and keeps the last point, which trialRows labels
// as the result. An empty history gives no rows.
std::vector<std::size_t> shownRows(std::size_t n)
{
    std::vector<std::size_t> rows;
    if (n <= kAllRowsUpTo) {
        for (std::size_t k = 0; k < n; ++k) rows.push_back(k);
        return rows;
    }
    for (std::size_t k = 0; k < kHeadRows; ++k) rows.push_back(k);
    for (std::size_t k = n - kTailRows; k < n; ++k) rows.push_back(k);
    return rows;
}

std::string trialRows(const Circuit& circuit, const SearchSolution& best, const std::vector<std::string>& unknowns,
                      const std::vector<KnownTarget>& targets, bool ac, const std::map<std::string, double>& known,
                      const EqualRefs& equalRefs)
{
    std::string html = "<div class=\"tbl\"><table><tr><th>Forsøg</th>";
    for (const auto& u : unknowns) html += "<th>" + app::htmlValueSpan(u) + "</th>";
    for (const auto& t : targets) html += "<th>" + app::htmlValueSpan(t.name) + " udregnet</th>";
    html += "</tr>";
    const std::vector<std::size_t> rows = shownRows(best.history.size());
    for (std::size_t shown = 0; shown < rows.size(); ++shown) {
        const std::size_t k = rows[shown];
        const std::vector<double>& point = best.history[k];
        std::map<std::string, double> result;
        try {
            // Joins the trial point with the known values and the cells that refer to others, then
            // works the whole circuit through. With the row limit this costs at most nine
            // evaluations.
            result = evaluateCircuit(circuit, trialValues(known, unknowns, point, equalRefs), ac);
        } catch (const std::exception&) {
            // With no results the target lookups below miss and give NaN; the unknowns' columns
            // still show the guess, as they come from the history.
            result.clear();
        }
        // The final row is the last history point, while the list under the table reads
        // best.values, so the caller must pass a history that ends at the solution.
        const bool last = shown + 1 == rows.size();
        const std::string c = last ? " class=\"calc\"" : "";
        html += "<tr" + c + "><td>" + (last ? std::string("Resultat") : app::intToString(static_cast<int>(k + 1))) +
                "</td>";
        // A point shorter than the unknowns list gives NaN cells instead of a read past its end,
        // and the row keeps its number of columns.
        for (std::size_t j = 0; j < unknowns.size(); ++j)
            html += "<td" + c + ">" +
                    app::figureQuantity(j < point.size() ? point[j] : std::nan(""), unknownUnit(unknowns[j])) + "</td>";
        for (const auto& t : targets) {
            auto it = result.find(t.name);
            html += "<td" + c + ">" +
                    app::figureQuantity(it == result.end() ? std::nan("") : it->second, unitOf(t.name)) + "</td>";
        }
        html += "</tr>";
    }
    return html + "</table></div>";
}

// Stops at the shorter of the two lists. One unknown with the value 6.5 reads "R1 = 6,5 Ω".
std::string valueList(const std::vector<double>& values, const std::vector<std::string>& unknowns)
{
    std::vector<std::string> parts;
    for (std::size_t j = 0; j < unknowns.size() && j < values.size(); ++j)
        parts.push_back(app::htmlValueSpan(unknowns[j]) + " = " +
                        app::figureQuantity(values[j], unknownUnit(unknowns[j])));
    return app::joinStrings(parts, ", ");
}

}  // namespace

const char* const kTrialStepTitle = "De ukendte findes ved at prøve sig frem";

std::string unknownUnit(const std::string& name)
{
    if (name == "U") return "V";
    // Must come before the lookup by first letter, which would see just the "R" and not the
    // own-resistance form such as R_L1.
    if (name.compare(0, 2, "R_") == 0) return "Ω";
    if (name.empty()) return "";
    auto it = kindUnits.find(name.substr(0, 1));
    return it == kindUnits.end() ? "" : it->second;
}

std::vector<SheetStep> trialTable(const Circuit& circuit, const SearchSolution& best,
                                  const std::vector<std::string>& unknowns, const std::vector<KnownTarget>& targets,
                                  bool ac, const std::vector<SearchSolution>& alternatives,
                                  const std::map<std::string, double>& known, const EqualRefs& equalRefs,
                                  const TypedTexts& typedAs)
{
    StepBody body = explanation(unknowns, targets, typedAs);
    // Above three unknowns the table is left out and nothing is evaluated; the explanation and the
    // found values remain.
    if (unknowns.size() <= kMaxTableUnknowns)
        body += StepBody(trialRows(circuit, best, unknowns, targets, ac, known, equalRefs));

    std::vector<EqStep> found;
    for (std::size_t j = 0; j < unknowns.size() && j < best.values.size(); ++j)
        found.push_back({app::htmlValueSpan(unknowns[j]),
                         "<b>" + app::figureQuantity(best.values[j], unknownUnit(unknowns[j])) + "</b>",
                         "passer med alle opgivne værdier", false});
    body += equationPart(found);

    if (!alternatives.empty()) {
        std::vector<std::string> texts;
        for (const auto& a : alternatives) texts.push_back(valueList(a.values, unknowns));
        body += StepBody(app::htmlMessageBox("Bemærk: der findes også en anden løsning, som passer lige så godt: " +
                                             app::joinStrings(texts, " – eller ") +
                                             ". Tjek opgaven for, hvilken der er den rigtige."));
    }
    SheetStep step;
    step.title = kTrialStepTitle;
    step.rule = rule::trial;
    // The body is moved into the step, so it may not be read after this.
    setBody(step, std::move(body));
    return {step};
}

}  // namespace fl
