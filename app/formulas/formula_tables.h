#pragma once
// The content tables of the formula collection, one file each, joined by buildFormulas.
// Internal to app/formulas.

#include <string>
#include <utility>
#include <vector>

#include "formulas/formula.h"

namespace fl::tables {

// What every record starts from: identity, quantities and main form (formula_data.cpp).
struct RecordRow {
    std::string id;
    std::string topic;
    std::string title;
    std::string source;
    std::string figure;
    std::vector<FormulaVar> vars;
    std::string mainForm;
};

// Stored rearrangements after the main form, and the search words (formula_forms.cpp).
struct FormsRow {
    std::string id;
    std::vector<std::pair<std::string, std::string>> stored;
    std::string keywords;
};

// Both in build order, one row per formula.
std::vector<RecordRow> recordRows();
std::vector<FormsRow> formsRows();

// The explanatory note of a formula, "" when it has none (formula_notes.cpp).
std::string noteFor(const std::string& id);

// Sets presets, auxiliary equations and the second answer (formula_extras.cpp).
void applyExtras(Formula& f);

}  // namespace fl::tables
