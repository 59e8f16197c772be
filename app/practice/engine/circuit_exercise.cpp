#include "practice/engine/circuit_exercise.h"

#include <cmath>
#include <exception>
#include <limits>
#include <memory>

#include "circuit/model/cell_values.h"
#include "circuit/model/circuit_draw.h"
#include "circuit/model/names.h"
#include "circuit/solver/solve.h"
#include "core/format.h"
#include "core/html.h"
#include "core/registries.h"
#include "core/strings.h"
#include "formulas/examples.h"
#include "formulas/lookups.h"
#include "practice/engine/check_answer.h"

namespace fl {

namespace {

constexpr int kTries = 20;

std::vector<ToolValue> circuitGivens(const Circuit& c)
{
    auto source = [&c](const std::string& key) {
        auto it = c.src.find(key);
        return it == c.src.end() ? std::string() : it->second;
    };
    auto given = [&source](const std::string& key) {
        return ToolValue(key, solvedValue(app::readQuantity(source(key), sourceUnit(key))), sourceUnit(key));
    };
    std::vector<ToolValue> givens{given("U")};
    if (c.mode == CircuitMode::ac) givens.push_back(given("f"));
    if (!source("I").empty()) givens.push_back(given("I"));
    return givens;
}

// Each component's value as the drawing shows it, a coil's own resistance beside its inductance.
std::vector<ToolValue> drawnValues(const Circuit& c)
{
    std::vector<ToolValue> drawn;
    forEachNode(c.root, [&drawn](const CNodePtr& node) {
        if (node->isGroup) return;
        const std::string unit = cellUnit(*node, "v"), ownUnit = cellUnit(*node, "r");
        const double value = solvedValue(cellReading(*node, "v"));
        if (std::isfinite(value)) drawn.emplace_back(node->name, value, unit);
        const double own = solvedValue(cellReading(*node, "r"));
        if (std::isfinite(own)) drawn.emplace_back("R_" + node->name, own, ownUnit);
    });
    return drawn;
}

// The circuit with the one value named changed: a source value ("U", "f", "I"), a component's
// value (its name) or a coil's own resistance ("R_" and its name).
Circuit withValueChanged(const Circuit& c, const ToolValue& v, double factor)
{
    Circuit changed = cloneCircuit(c);
    const std::string text = app::formatNumber10(v.value * factor);
    if (changed.src.count(v.name)) {
        changed.src[v.name] = text;
        return changed;
    }
    forEachNode(changed.root, [&](const CNodePtr& node) {
        if (node->isGroup) return;
        if (node->name == v.name) node->value = text;
        if ("R_" + node->name == v.name) node->ownR = text;
    });
    return changed;
}

// Whether the asked value depends on the value: changed, the circuit solved again gives another
// answer, or none. Asked when two tasks are compared, outside any sheet: only numbers are solved.
bool answerDependsOn(const Circuit& c, const std::string& key, double answer, const ToolValue& v)
{
    try {
        const CircuitValues changed = solveCircuitValues(withValueChanged(c, v, 1.37));
        const auto found = changed.values.find(key);
        if (!changed.message.empty() || found == changed.values.end() || !std::isfinite(found->second)) return true;
        return std::fabs(found->second - answer) > 1e-9 * std::fabs(answer);
    } catch (const std::exception&) {
        return true;
    }
}

std::string questionHtml(const std::string& figure, const std::vector<ToolValue>& givens, const CircuitTemplate& t,
                         const std::string& description)
{
    std::vector<std::string> parts;
    for (const auto& g : givens)
        parts.push_back(app::htmlValueSpan(g.name) + " = " + app::formatQuantity(g.value, g.unit));
    const std::string notePart = t.note.empty() ? "" : " " + t.note;
    return figure + "<p class=\"hint0\">Givet: " + app::joinStrings(parts, ", ") +
           ". Komponenternes værdier står på tegningen." + notePart + "</p><p class=\"hint0\">Find <b>" + description +
           "</b>.</p>";
}

// One try; ok false when the circuit or the asked value is unusable.
Exercise tryTemplate(const CircuitTemplate& t, const std::string& mode)
{
    Circuit c = t.generate();
    c.src["f"] = "50";
    assignNames(c);
    double width = 0;
    double height = 0;
    const std::string svg = circuitSvg(c, nullptr, nullptr, nullptr, &width, &height);
    const CircuitOut out = solveCircuit(c);
    const auto& [key, description] = t.asked[uniformIndex(t.asked.size())];
    auto found = out.values.find(key);
    const double answer = found == out.values.end() ? std::numeric_limits<double>::quiet_NaN() : found->second;
    if (!out.message.empty() || !std::isfinite(answer) || !(answer > 0)) return {};

    const Circuit& solved = c;
    const std::string unit = unitOf(key);
    const std::vector<ToolValue> givens = circuitGivens(solved);
    const std::vector<ToolValue> drawn = drawnValues(solved);
    // An answer that a value on the page would pass for is drawn again.
    if (answerCopiesGiven(answer, givens) || answerCopiesGiven(answer, drawn)) return {};
    Exercise e;
    e.ok = true;
    e.kind = "kreds";
    e.title = t.title;
    e.source = solved.mode == CircuitMode::ac ? "Vekselstrøm" : "Jævnstrøm";
    e.givens = givens;
    e.asked = key;
    e.drawn = drawn;
    // Asked only of two tasks alike but for a value, which is rare: solved again then, not now.
    e.dependsOn = [circuit = std::make_shared<const Circuit>(cloneCircuit(solved)), key = key,
                   answer](const ToolValue& v) { return answerDependsOn(*circuit, key, answer, v); };
    e.questionHtml = questionHtml(figureImg(svg, width, height, 500), e.givens, t, description);
    e.answer = answer;
    e.inputScale = unit == "F" ? 0.000001 : 1.0;
    e.unit = unit == "F" ? "µF" : unit;
    e.solution = out.sheet;
    e.category = "circ:" + mode + "|" + t.title;
    return e;
}

}  // namespace

Exercise makeCircuitExerciseFrom(const std::vector<CircuitTemplate>& templates, const std::string& mode,
                                 const std::string& titleFilter)
{
    std::vector<const CircuitTemplate*> open;
    for (const auto& t : templates) {
        if (!titleFilter.empty() && titleFilter != t.title) continue;
        if (!isKeyOpen("circ:" + mode + "|" + t.title)) continue;
        open.push_back(&t);
    }
    if (open.empty()) return {};
    for (int attempt = 0; attempt < kTries; ++attempt) {
        const CircuitTemplate& t = *open[uniformIndex(open.size())];
        try {
            ImageTrial trial;  // a try that fails leaves no image behind
            Exercise e = tryTemplate(t, mode);
            if (e.ok) {
                trial.keep();
                return e;
            }
        } catch (const std::exception&) {
            // a template that cannot be built or solved is one failed try
        }
    }
    return {};
}

Exercise makeCircuitExercise(const std::string& mode, const std::string& titleFilter)
{
    return makeCircuitExerciseFrom(circuitTemplates(mode), mode, titleFilter);
}

}  // namespace fl
