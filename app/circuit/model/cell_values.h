#pragma once
// Reading what is typed into a circuit: the value cells of the table (a part's value, own
// resistance, known U, I, P, a group's R) and the source fields, each in the unit of its quantity.

#include <map>
#include <string>
#include <utility>

#include "circuit/model/circuit.h"
#include "engine/eval_input.h"

namespace fl {

// The unit a node's cell holds, by its circuit-JSON key: "v" the part's value (Ω, H, F; what a
// meter shows in A or V), "r" and "R" Ω, "U" V, "I" A, "P" W.
std::string cellUnit(const CNode& node, const std::string& key);
// The unit of a source field by its key: "U" V, "f" Hz, "I" A, "P" W, "R" and "Z" Ω, "cos" none.
std::string sourceUnit(const std::string& key);
// The name a cell goes by in messages, as the solver names its value ("R1", "U_R1", "R_L1").
std::string cellVarName(const CNodePtr& node, const std::string& key);

// The text a node's cell holds, by its circuit-JSON key ("v", "r", "U", "I", "P", "R").
const std::string& cellText(const CNode& node, const std::string& key);
// The one reading of a cell a solve takes its value from: the cell's text in the cell's unit
// (app::readQuantity). Every message about the cell is made from it.
app::QuantityReading cellReading(const CNode& node, const std::string& key);
// The value a solve works with from a reading; NaN for a blank text and for one the solve refuses
// (unreadable, in another unit) or asks about instead (reading two ways, "4.700").
double solvedValue(const app::QuantityReading& reading);
// The values a solve took from the nodes' cells, by the node's id and the cell's key ("U", "I"),
// whatever name it solved them under: what the sheet compares the found values with.
using CellValues = std::map<std::pair<std::string, std::string>, double>;
// What was typed into those cells where it says more than the value (app::typedWhereItSaysMore).
using CellTexts = std::map<std::pair<std::string, std::string>, std::string>;
// Each typed value's name -> what was typed, where that says more than the value.
using TypedTexts = std::map<std::string, std::string>;
// A typed value as every line of a sheet quotes it: as typed where that says more than the value
// (typedAs), else the value with its name's unit. One typed value, one form.
std::string quotedTyped(const TypedTexts& typedAs, const std::string& name, double value);
// The value a drawing of the circuit labels the cell with: NaN when empty or not read, and for a
// text that reads two ways ("4.700"), which the cell asks about instead. It takes the reading of
// a cell's text in the cell's unit, the one a solve also takes its value from.
double drawnCellValue(const std::string& text, const std::string& unit);
// HTML: the sentence refusing a value typed in another unit or with a bare prefix where the unit
// has one, naming the cell by name ("R1 skal skrives i Ω (du skrev 5 V)."); "" otherwise.
std::string circuitUnitRefusal(const app::QuantityReading& reading, const std::string& name);
// HTML: what stands in place of a value for a typed text that does not read one way, naming the
// cell: the refusal of one that cannot be read ("Jeg kan ikke læse R1 (du skrev abc)."), or the
// question of one that reads two ways ("4.700 i R1 kan betyde 4,7 eller 4700 – skriv 4700 eller
// 4,7."); "" for a blank text or one that reads one way. The cell marks it, a solve shows it.
std::string cellReadingProblem(const app::QuantityReading& reading, const std::string& name);

}  // namespace fl
