/*
 * Turns what is typed in a circuit's cells and source fields into numbers or messages. A cell's
 * key picks both its text and its unit, app::readQuantity reads the one in the other, and the
 * reading then gives a value for a solve or a drawing, or a sentence for the user. The key chains
 * of cellUnit, cellVarName and cellText belong together: a key added to one but not the others
 * falls through to their last lines, which serve "v" for the name and the text.
 */
#include "circuit/model/cell_values.h"

#include <cmath>

#include "circuit/model/var_names.h"
#include "core/html.h"
#include "core/strings.h"
#include "core/symbols.h"
#include "engine/reading_question.h"
#include "formulas/examples.h"

namespace fl {

std::string cellUnit(const CNode& node, const std::string& key)
{
    if (key == "v") {
        // Kinds outside the table, such as the groups "S" and "P", fall back to Ω.
        const auto unit = kindUnits.find(node.kind);
        return unit == kindUnits.end() ? "Ω" : unit->second;
    }
    if (key == "U") return "V";
    if (key == "I") return "A";
    if (key == "P") return "W";
    return "Ω";
}

std::string sourceUnit(const std::string& key)
{
    if (key == "U") return "V";
    if (key == "f") return "Hz";
    if (key == "I") return "A";
    if (key == "P") return "W";
    if (key == "R" || key == "Z") return "Ω";
    return "";
}

std::string cellVarName(const CNodePtr& node, const std::string& key)
{
    if (key == "r") return "R_" + node->name;
    if (key == "U") return voltageVarName(node);
    if (key == "I") return currentVarName(node);
    if (key == "P") return powerVarName(node);
    if (key == "R") return resistanceVarName(node);
    return node->name;
}

const std::string& cellText(const CNode& node, const std::string& key)
{
    // Keys are case-sensitive: "r" is the part's own resistance, "R" a group's given one. The
    // reference returned points into node and must not outlive it.
    if (key == "r") return node.ownR;
    if (key == "U") return node.knownU;
    if (key == "I") return node.knownI;
    if (key == "P") return node.knownP;
    if (key == "R") return node.knownR;
    return node.value;
}

app::QuantityReading cellReading(const CNode& node, const std::string& key)
{
    return app::readQuantity(cellText(node, key), cellUnit(node, key));
}

double solvedValue(const app::QuantityReading& reading)
{
    // Only whether a sentence comes back matters here, so the name is left empty.
    if (reading.empty || !circuitUnitRefusal(reading, "").empty() || !cellReadingProblem(reading, "").empty())
        return std::nan("");
    return reading.value;
}

double drawnCellValue(const std::string& text, const std::string& unit)
{
    const app::QuantityReading reading = app::readQuantity(text, unit);
    // No refusal is checked here: a text in another unit already carries NaN as its value.
    return reading.readsTwoWays() ? std::nan("") : reading.value;
}

std::string circuitUnitRefusal(const app::QuantityReading& reading, const std::string& name)
{
    if (reading.otherUnit.empty()) return "";
    return app::readingRefusal(reading, app::htmlValueSpan(name), app::htmlEscape(reading.typed));
}

std::string cellReadingProblem(const app::QuantityReading& reading, const std::string& name)
{
    return app::readingProblem(reading, app::htmlValueSpan(name), app::htmlAttrEscape(reading.typed));
}

std::string quotedTyped(const TypedTexts& typedAs, const std::string& name, double value)
{
    const auto it = typedAs.find(name);
    return it != typedAs.end() ? it->second : app::figureQuantity(value, unitOf(name));
}

}  // namespace fl
