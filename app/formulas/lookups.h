#pragma once
// What the teacher has switched off, asked per page, practice key, formula and finder node,
// and the small lookups of the formula collection. Every answer reads the current set
// app::AppConfig::lockedPages afresh, so a new school profile counts from the next call.

#include <string>

#include "formulas/catalogue.h"
#include "formulas/formula.h"

namespace fl {

// The switched-off catalogue entry whose keys cover the key, or "".
// A key ending in "|" covers every key that begins with it; others cover only themselves.
std::string lockedByKey(const std::string& key);
bool isKeyOpen(const std::string& key);

// The switched-off catalogue entry that closes the page, or "". A formula page is closed by
// "udregnere" first, else by the entry covering its practice key.
std::string lockedBy(const std::string& routeId);
bool isPageOpen(const std::string& routeId);

// "sub:" + topic + "|" + group, "Andet" standing in for an empty group.
std::string practiceKey(const Formula& formula);
// By the practice key alone: a formula may be practised while its page is closed.
bool isFormulaOpen(const Formula& formula);
// Whether the finder still shows the node: not locked, and something in it is open.
bool sectionHasOpen(const FormulaSection& node);

// Display label of a school profile's kind, "" for an unknown kind.
std::string assignmentKindLabel(const std::string& kind);

// The formula's first quantity with exactly this symbol, or nullptr.
const FormulaVar* findVar(const Formula& formula, const std::string& symbol);

// Whether the quantity counts whole things (cells, windings, corners, pole pairs, days): its
// name says "Antal …". A task asks it as a whole number.
bool isCount(const FormulaVar& var);

}  // namespace fl
