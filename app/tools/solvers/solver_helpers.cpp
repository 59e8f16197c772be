/*
 * Builds the small closures and strings that solvers put into notes, figures and result sheets.
 * The closures hold their data through a shared pointer, so copying one is cheap and the argument
 * it was made from may die first. Whether a name is given depends on its key alone, both for
 * highlighting and for the input test.
 */
#include "tools/solvers/solver_helpers.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <utility>

#include "core/html.h"
#include "core/registries.h"
#include "core/strings.h"

namespace fl {

Describer describeFn(std::map<std::string, std::string> descriptions)
{
    // Shared so that copies of the describer do not copy the map again.
    auto owned = std::make_shared<const std::map<std::string, std::string>>(std::move(descriptions));
    return [owned](const std::string& name) {
        const auto it = owned->find(name);
        return it == owned->end() ? std::string() : cleanDescription(it->second);
    };
}

HighlightFn noK()
{
    return [](const std::string&) { return std::string(); };
}

HighlightFn hlFn(const std::map<std::string, double>& given)
{
    auto names = std::make_shared<std::set<std::string>>();
    // The map is walked in key order, so the end hint fits and each insert takes constant time.
    for (const auto& entry : given) names->insert(names->end(), entry.first);
    return [names](const std::string& name) { return names->count(name) ? std::string() : std::string("hl"); };
}

bool hasInput(const std::map<std::string, double>& values, const std::string& name)
{
    return values.count(name) > 0;
}

bool hasInput(const ToolInputs& inputs, const std::string& name)
{
    return hasInput(inputs.values, name);
}

void failWith(ToolOut& out, const std::exception& e)
{
    // The computation may have stopped halfway, so anything it already put in sheet or values is
    // dropped.
    out.ok = false;
    out.sheet = SheetText();
    out.values.clear();
    out.message = app::htmlFailureBox(e.what());
}

std::string concat(const std::vector<std::string>& pieces)
{
    std::size_t size = 0;
    for (const std::string& piece : pieces) size += piece.size();
    std::string out;
    out.reserve(size);
    for (const std::string& piece : pieces) out += piece;
    return out;
}

}  // namespace fl
