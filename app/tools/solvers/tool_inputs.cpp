#include "tools/solvers/tool_inputs.h"

#include "core/strings.h"
#include "core/value_input.h"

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

std::string cleanDescription(std::string text)
{
    if (text.size() >= 2 && text.back() == ')') {
        const std::size_t open = text.find(" (");
        if (open != std::string::npos) text.erase(open);
    }
    // Only ASCII capitals change; a leading Æ, Ø or Å is two bytes and stays.
    if (!text.empty() && text.front() >= 'A' && text.front() <= 'Z') text.front() = static_cast<char>(text.front() + ('a' - 'A'));
    return text;
}

}  // namespace fl
