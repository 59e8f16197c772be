#pragma once
// The formula collection: 118 read-only formula records, built once on first use.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace fl {

// The three topics. The catalogue and the practice engine compare against these.
extern const std::string topicElLaere;    // "El-lære"
extern const std::string topicMatematik;  // "Matematik"
extern const std::string topicTrefaset;   // "Trefaset"

// Sources: formulas not in the printed collection, and the three-phase sheet
// (alone or followed by a qualifier such as ", stjerne").
extern const std::string sourceStandard;  // "– standardformel"
extern const std::string sourceYD;        // "YΔ-arket"

// One quantity of a formula.
struct FormulaVar {
    std::string symbol;  // formula-language name, field id and variable-map key
    std::string name;    // Danish description
    std::string unit;    // "" when the quantity has none; "°" marks an angle in degrees
};

// A quantity the main form uses that is computed from the formula's own quantities first.
struct FormulaAux {
    std::string symbol;
    std::string expr;
    std::string note;
};

using ExampleGenerator = std::function<std::map<std::string, double>()>;

struct Formula {
    Formula(const std::string& id, const std::string& topic, const std::string& title, const std::string& source,
            const std::string& keywords, const std::string& figure, std::vector<FormulaVar> vars,
            std::vector<std::pair<std::string, std::string>> forms, const std::string& note);

    std::string id;  // route id of the formula page
    std::string topic;
    std::string title;
    std::string source;            // where it stands in the printed collection
    std::string keywords;          // search words, separated by single spaces
    std::string figure;            // illustration id, "" for none
    std::string note;              // HTML fragment, "" for none
    std::string group;             // assigned after building
    std::vector<FormulaVar> vars;  // display order; the first is what the main form gives
    // Solve-for forms {symbol, expression}: the main form first, then stored rearrangements.
    // A quantity without an entry cannot be solved for.
    std::vector<std::pair<std::string, std::string>> forms;
    std::map<std::string, std::string> presets;  // symbol -> text pre-filled into its field
    std::vector<FormulaAux> aux;
    std::map<std::string, std::string> altForms;  // symbol -> second-answer expression
    std::string altCondition;
    std::string altNote;
    ExampleGenerator example;  // empty for most formulas
};

// The collection in build order; built on the first call.
const std::vector<Formula>& formulas();
// The record with exactly this id, or nullptr.
const Formula* findFormula(const std::string& id);
// Builds the 118 records with their extras and groups; only formulas() calls it.
std::vector<Formula> buildFormulas();

// True when the teacher has switched off the feature with this id.
bool isHiddenId(const std::string& id);

}  // namespace fl
