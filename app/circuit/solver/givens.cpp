#include "circuit/solver/givens.h"

#include <cmath>
#include <set>

#include "core/math_constants.h"
#include "circuit/model/cell_values.h"
#include "circuit/model/var_names.h"
#include "circuit/solver/value_checks.h"
#include "core/format.h"
#include "core/html.h"
#include "core/strings.h"
#include "core/value_input.h"
#include "core/value_ranges.h"
#include "engine/eval_input.h"
#include "formulas/examples.h"

namespace fl {

namespace {

std::string nodeLabel(const CNodePtr& node)
{
    if (node->isGroup) return "gruppe " + node->name;
    const auto kind = kindNames.find(node->kind);
    return app::toLowerAscii(kind == kindNames.end() ? node->kind : kind->second) + " " + node->name;
}

std::string valueDescription(const CNode& node)
{
    // A meter with an inner resistance is solved as a resistor of that value.
    if (!node.origKind.empty())
        return "indre modstand i " + app::toLowerAscii(kindNames.at(node.origKind)) + " " + node.name;
    if (node.kind == "R") return "modstand";
    if (node.kind == "L") return "induktans";
    return "kapacitet";
}

bool isKnown(const CircuitGivens& givens, const std::string& name)
{
    const auto it = givens.known.find(name);
    return it != givens.known.end() && std::isfinite(it->second);
}

void readComponent(CircuitGivens& g, const CNodePtr& node, bool ac)
{
    const std::string ref = equalRef(node->value);
    if (ref.empty())
        readGiven(g, node->name, node->value, valueDescription(*node), cellUnit(*node, "v"));
    else
        resolveEqualRef(g, node->name, ref, false, node);
    if (!ac || node->kind != "L") return;
    const std::string ownRef = equalRef(node->ownR);
    if (!ownRef.empty())
        resolveEqualRef(g, "R_" + node->name, ownRef, true, node);
    else if (coilOwnRState(node, nullptr) == 2)
        readGiven(g, "R_" + node->name, node->ownR, "spolens egen (ohmske) modstand");
}

// Reads a node's U or I cell (key) as the known value name, and keeps the value it took as the cell's.
void readCell(CircuitGivens& g, const CNodePtr& node, const std::string& key, const std::string& name,
              const std::string& desc)
{
    if (!readGiven(g, name, cellText(*node, key), desc)) return;
    g.typedCells[{node->id, key}] = g.known.at(name);
    const auto quoted = g.typedAs.find(name);
    if (quoted != g.typedAs.end()) g.typedCellTexts[{node->id, key}] = quoted->second;
}

void readVoltage(CircuitGivens& g, const CNodePtr& node, const std::string& label)
{
    readCell(g, node, "U", voltageVarName(node), "spænding over " + label);
}
void readCurrent(CircuitGivens& g, const CNodePtr& node, const std::string& label)
{
    readCell(g, node, "I", currentVarName(node), "strøm gennem " + label);
}

bool isMemberOf(const CNodePtr& node, const CNodePtr& group)
{
    if (!group) return false;
    for (const CNodePtr& child : group->children)
        if (child == node) return true;
    return false;
}

void readNodeQuantities(CircuitGivens& g, const CNodePtr& node, CircuitTopology topology, const CNodePtr& parallelGroup)
{
    const std::string label = nodeLabel(node);
    if (topology == CircuitTopology::parallel) {
        if (node == parallelGroup) return;
        if (isMemberOf(node, parallelGroup)) {
            // The first branch voltage stands for U; any other is listed and checked against it.
            if (!isKnown(g, "U"))
                readCell(g, node, "U", "U",
                         "spænding over " + label + " (= kildespændingen, fordi grenene er parallelle)");
            else
                readVoltage(g, node, label);
        } else {
            readVoltage(g, node, label);
        }
        readCurrent(g, node, label);
    } else if (topology == CircuitTopology::series) {
        // The first typed current stands for I; any other is listed and checked against it.
        if (!app::trim(node->knownI).empty() && !isKnown(g, "I"))
            readCell(g, node, "I", "I", "strøm gennem " + label + " (i serie er strømmen den samme overalt)");
        else
            readCurrent(g, node, label);
        readVoltage(g, node, label);
    } else if (topology == CircuitTopology::mixed) {
        readVoltage(g, node, label);
        readCurrent(g, node, label);
    } else {
        readVoltage(g, node, label);
        readCurrent(g, node, label);
        readGiven(g, powerVarName(node), node->knownP, "effekt i " + label);
    }
}

// The range rule for a value of a circuit, chosen by its unit, or null when its sign is free.
// Zero stays allowed where a circuit can have it (a short, a dead branch); frequency and cos φ
// have their own messages.
const Quantity* circuitQuantity(const std::string& name)
{
    static const std::map<std::string, Quantity> byUnit{
        {"Ω", Quantity::ResistanceOrZero}, {"V", Quantity::VoltageOrZero}, {"A", Quantity::CurrentOrZero},
        {"W", Quantity::PowerOrZero},      {"H", Quantity::Inductance},    {"F", Quantity::Capacitance}};
    if (name.rfind('X', 0) == 0) return nullptr;  // a reactance keeps its sign
    const auto quantity = byUnit.find(unitOf(name));
    return quantity == byUnit.end() ? nullptr : &quantity->second;
}

std::string impossibleValue(const std::string& name, double value, const std::string& typed)
{
    const Quantity* quantity = circuitQuantity(name);
    return quantity ? rangeRefusal(*quantity, value, app::htmlValueSpan(name), typed) : "";
}

std::string cosPhiMessage(double c)
{
    std::vector<std::string> chips;
    if (c > 1) {
        // The payload keeps a decimal point whatever the display uses; the label follows it.
        if (c < 90) {
            const double s = fl::round3(std::cos(c * fl::radiansPerDegree));
            chips.push_back(fixChips(
                "src|cos|" + app::roundSignificant(s, 10),
                "Det er vinklen φ = " + app::formatNumber(c, 5) + "° → brug cos φ = " + app::formatNumber(s, 5)));
        }
        if (c <= 100) {
            const double s = c / 100;
            chips.push_back(
                fixChips("src|cos|" + app::roundSignificant(s, 10),
                         "Det er " + app::formatNumber(c, 5) + " % → brug cos φ = " + app::formatNumber(s, 5)));
        }
    }
    std::string text = app::htmlValueSpan("cosphi") + " skal være et tal mellem 0 og 1 (fx 0,8), men der står " +
                       app::formatNumber(c, 5) + ".";
    if (!chips.empty()) text += " Mente du:<div class=\"chips\">" + app::joinStrings(chips, " ") + "</div>";
    return text;
}

// The variable of what a meter itself shows: I_A1, U_V2.
std::string meterOwnVar(const MeterItem& meter)
{
    return (meter.kind == "A" ? "I_" : "U_") + meter.name;
}

// Each reading of the record with the meter that shows it, in the record's order.
std::vector<std::pair<const MeterReading*, const MeterItem*>> readingsWithMeters(const MeterInfo& meters)
{
    std::vector<std::pair<const MeterReading*, const MeterItem*>> out;
    std::set<const MeterItem*> taken;
    for (const MeterReading& reading : meters.readings) {
        const MeterItem* shows = nullptr;
        for (const MeterItem& m : meters.meters) {
            const std::string var = m.resistive ? meterOwnVar(m) : m.var;
            if (!taken.count(&m) && var == reading.var && m.reading == reading.text) {
                shows = &m;
                break;
            }
        }
        if (shows) taken.insert(shows);
        out.emplace_back(&reading, shows);
    }
    return out;
}

// A quantity given already keeps that value; an ideal meter's reading of it is read beside it under
// the meter's own name, so that neither is dropped and the judge compares both with the circuit.
void readMeterReading(CircuitGivens& g, const MeterReading& reading, const MeterItem* meter)
{
    if (!meter || meter->resistive || !g.givenNames.count(reading.var)) {
        readGiven(g, reading.var, reading.text, reading.desc);
        return;
    }
    const std::string own = meterOwnVar(*meter);
    readGiven(g, own, reading.text, reading.desc, unitOf(reading.var));
    if (g.givenNames.count(own)) g.sameAs[own] = reading.var;
}

}  // namespace

bool possibleCircuitValue(const std::string& name, double value)
{
    const Quantity* quantity = circuitQuantity(name);
    return !quantity || inRange(*quantity, value);
}

bool readGiven(CircuitGivens& g, const std::string& name, const std::string& text, const std::string& desc)
{
    return readGiven(g, name, text, desc, unitOf(name));
}

bool readGiven(CircuitGivens& g, const std::string& name, const std::string& text, const std::string& desc,
               const std::string& unit)
{
    const app::QuantityReading reading = app::readQuantity(text, unit);
    if (reading.empty) return false;
    const double value = reading.value;
    const std::string otherUnit = circuitUnitRefusal(reading, name);
    if (!otherUnit.empty()) {
        g.otherUnit.push_back(otherUnit);
        return false;
    }
    // Unreadable, or reading two ways ("4.700"): refused or asked, never solved with.
    const std::string problem = cellReadingProblem(reading, name);
    if (!problem.empty()) {
        g.unreadable.push_back(problem);
        return false;
    }
    const std::string refusal = impossibleValue(name, value, text);
    if (!refusal.empty()) {
        g.impossible.push_back(refusal);
        return false;
    }
    g.known[name] = value;
    g.halfUnit[name] = reading.halfUnit;
    g.givenNames.insert(name);
    const std::string quoted = app::typedWhereItSaysMore(reading, value, unit);
    if (!quoted.empty()) g.typedAs[name] = quoted;
    g.givenLines.push_back(app::htmlCrumbBlock(name, reading, value, unit, desc));
    return true;
}

void resolveEqualRef(CircuitGivens& g, const std::string& name, const std::string& referenced, bool ownR,
                     const CNodePtr& node)
{
    const auto it = g.byName.find(referenced);
    const bool valid =
        it != g.byName.end() && it->second != node && it->second->kind == (ownR ? std::string("L") : node->kind);
    if (!valid) {
        g.badRefs.push_back(app::htmlValueSpan(name) + " = " + app::htmlEscape(referenced));
        return;
    }
    const std::string target = ownR ? "R_" + referenced : referenced;
    g.equalPairs.emplace_back(name, target);
    g.givenLines.push_back("<div>" + app::htmlValueSpan(name) + " = " + app::htmlValueSpan(target) +
                           " <span class=\"crumb\">– samme værdi (opgivet)</span></div>");
}

CircuitGivens readCircuitGivens(const Circuit& circuit, bool ac, CircuitTopology topology,
                                const CNodePtr& parallelGroup, const MeterInfo* meters)
{
    CircuitGivens g;
    if (circuit.root)
        forEachNode(circuit.root, [&](const CNodePtr& node) {
            if (!node->isGroup) g.byName[node->name] = node;
        });
    auto source = [&](const std::string& key) {
        const auto it = circuit.src.find(key);
        return it == circuit.src.end() ? std::string() : it->second;
    };
    readGiven(g, "U", source("U"), "kildespænding");
    if (ac) readGiven(g, "f", source("f"), "frekvens");
    readGiven(g, "I", source("I"), "samlet strøm");
    if (!ac) {
        readGiven(g, "P_tot", source("P"), "samlet effekt");
        readGiven(g, "R_tot", source("R"), "samlet modstand");
    } else {
        readGiven(g, "P", source("P"), "aktiv effekt");
        readGiven(g, "cosphi", source("cos"), "effektfaktor");
        readGiven(g, "Z", source("Z"), "samlet impedans");
    }
    if (circuit.root)
        forEachNode(circuit.root, [&](const CNodePtr& node) {
            if (node->id == "root") return;
            if (!node->isGroup)
                readComponent(g, node, ac);
            else if (!ac)
                readGiven(g, resistanceVarName(node), node->knownR, "samlet modstand i " + nodeLabel(node));
            readNodeQuantities(g, node, topology, parallelGroup);
        });
    if (meters)
        for (const auto& [reading, meter] : readingsWithMeters(*meters)) readMeterReading(g, *reading, meter);
    return g;
}

std::string checkGivens(const CircuitGivens& g, bool ac)
{
    if (!g.unreadable.empty()) return app::joinStrings(g.unreadable, " ");
    if (!g.otherUnit.empty()) return app::joinStrings(g.otherUnit, " ");
    if (!g.impossible.empty()) return app::joinStrings(g.impossible, " ");
    if (!g.badRefs.empty())
        return "\"=\" skal pege på en anden komponent af samme slags (fx =R1 for en modstand, eller =L1 i spolens "
               "R-felt): " +
               app::joinStrings(g.badRefs, ", ");
    if (!ac) return "";
    // A frequency of zero or below cannot be worked with; it counts as not given.
    const auto f = g.known.find("f");
    if (f == g.known.end() || !std::isfinite(f->second) || f->second <= 0) return "Skriv frekvensen f (normalt 50 Hz).";
    const auto cos = g.known.find("cosphi");
    if (cos != g.known.end() && !(cos->second > 0 && cos->second <= 1)) return cosPhiMessage(cos->second);
    return "";
}

}  // namespace fl
