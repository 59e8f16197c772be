#include "practice/engine/exercise.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "core/agreement.h"
#include "core/strings.h"

namespace fl {

namespace {

bool dependsOn(const Exercise& task, const ToolValue& value)
{
    return !task.dependsOn || task.dependsOn(value);
}

// Whether the two lists hold the same values where the answer depends on them, matched by name:
// a value in both is the same or counts for neither task; a value in one list only (a third
// branch beside the asked one) counts for none of its task.
bool sameValuesThatCount(const Exercise& a, const std::vector<ToolValue>& aValues, const Exercise& b,
                         const std::vector<ToolValue>& bValues)
{
    auto named = [](const std::vector<ToolValue>& values, const std::string& name) {
        return std::find_if(values.begin(), values.end(), [&name](const ToolValue& v) { return v.name == name; });
    };
    // Units first: the rest asks a solve of the circuit again.
    for (const ToolValue& va : aValues) {
        const auto vb = named(bValues, va.name);
        if (vb != bValues.end() && vb->unit != va.unit) return false;
    }
    for (const ToolValue& va : aValues) {
        const auto vb = named(bValues, va.name);
        if (vb == bValues.end() ? dependsOn(a, va) : va.value != vb->value && (dependsOn(a, va) || dependsOn(b, *vb)))
            return false;
    }
    for (const ToolValue& vb : bValues)
        if (named(aValues, vb.name) == aValues.end() && dependsOn(b, vb)) return false;
    return true;
}

// Two answers worked out from the same values, the same but for the last digits of the sum.
bool sameAnswer(double a, double b)
{
    return a == b || equalToLastDigits(a, b);
}

}  // namespace

SheetText exerciseSolutionHtml(const SheetText& solution)
{
    return "<div class=\"card\"><h3 class=\"sh\">Løsning</h3>" + solution + "</div>";
}

bool sameTask(const Exercise& a, const Exercise& b)
{
    if (a.asked.empty() || b.asked.empty()) return a.asked == b.asked && a.questionHtml == b.questionHtml;
    if (std::tie(a.kind, a.category, a.subKey, a.title, a.asked) !=
        std::tie(b.kind, b.category, b.subKey, b.title, b.asked))
        return false;
    // The same values in another circuit of the template can give another answer: not the same task.
    if (!sameAnswer(a.answer, b.answer)) return false;
    return sameValuesThatCount(a, a.givens, b, b.givens) && sameValuesThatCount(a, a.drawn, b, b.drawn);
}

std::string fewerTasksText(std::size_t made, int asked)
{
    if (asked <= 0 || made >= static_cast<std::size_t>(asked)) return {};
    return "Emnet gav kun " + app::intToString(static_cast<int>(made)) + " forskellige opgaver – du bad om " +
           app::intToString(asked) + ".";
}

}  // namespace fl
