#include "tools/solvers/tool_inputs.h"

#include "core/strings.h"
#include "engine/eval_input.h"

#include <cmath>

namespace fl {

ToolInputs parseToolInputs(const std::map<std::string, std::string>& fields)
{
    ToolInputs in;
    for (const auto& [id, text] : fields) {
        bool blank = false;
        const double value = app::evalInput(text, &blank);
        if (blank) {
            in.empty.push_back(id);
        } else if (std::isfinite(value)) {
            in.values[id] = value;
            in.texts[id] = app::trim(text);
        } else {
            in.unreadable.push_back(id);
        }
    }
    return in;
}

}  // namespace fl
