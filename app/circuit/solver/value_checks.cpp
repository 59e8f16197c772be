#include "circuit/solver/value_checks.h"

#include <cmath>
#include <set>

#include "circuit/model/cell_values.h"
#include "circuit/model/circuit.h"
#include "circuit/model/circuit_json.h"
#include "circuit/model/var_names.h"
#include "core/format.h"
#include "core/html.h"
#include "core/strings.h"
#include "core/value_input.h"
#include "engine/eval_input.h"

namespace fl {

namespace {

std::string warningFor(const CNodePtr& node)
{
    if (node->isGroup || (node->kind != "C" && node->kind != "L")) return "";
    if (!equalRef(node->value).empty()) return "";
    // The solve's own reading: a text it refuses or asks about ("1.500") gets its message alone,
    // never a warning or a chip built on one of its readings.
    const app::QuantityReading reading = cellReading(*node, "v");
    const double v = solvedValue(reading);
    if (!std::isfinite(v)) return "";
    const std::string& typed = reading.typed;
    const bool plain = reading.plain;
    const std::string f = app::formatNumber(v, 5);
    const std::string head = "<b>" + app::htmlValueSpan(node->name) + " = " + f;
    // The guess "you meant µF/mH" only holds for a plain number: a prefix or a calculation
    // was meant as written.
    if (node->kind == "C") {
        if (v < 0.01) return "";
        const std::string text =
            head + " F</b> er urealistisk stort – kondensatorer er normalt på nogle µF (mikrofarad). ";
        if (!plain) return text + "Skriv fx 47u for 47 µF.";
        return text + "Mente du " + f + " µF? " +
               fixChips("comp|" + node->id + "|" + typed + "u", "Ret til " + f + " µF");
    }
    if (v <= 20) return "";
    const std::string text = head + " H</b> er urealistisk stort – spoler er normalt højst nogle få henry. ";
    if (!plain) return text + "Skriv fx 80m for 80 mH.";
    return text + "Mente du " + f + " mH? " + fixChips("comp|" + node->id + "|" + typed + "m", "Ret til " + f + " mH");
}

}  // namespace

std::vector<std::string> valueWarnings(const Circuit& circuit)
{
    std::vector<std::string> out;
    const CNodePtr& root = circuit.root;
    if (!root) return out;
    forEachNode(root, [&](const CNodePtr& node) {
        const std::string text = warningFor(node);
        if (!text.empty()) out.push_back(app::htmlMessageBox(text, true));
    });
    return out;
}

std::string fixChips(const std::string& payload, const std::string& label)
{
    return "<a class=\"chip big\" href=\"fix:" + app::htmlAttrEscape(payload) + "\">" + label + "</a>";
}

}  // namespace fl
