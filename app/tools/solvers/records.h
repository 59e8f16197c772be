#pragma once
// Plain records that the calculator solvers fill and the HTML kit reads.

#include <string>
#include <utility>
#include <vector>

namespace fl {

// One numbered step of a calculation sheet.
struct SheetStep {
    std::string title;   // heading of the step (HTML)
    std::string ref;     // page in the printed formula collection, a name, or empty
    std::string body;    // HTML of the step
    std::string found;   // quantity the step finds (rule evaluation only)
    std::string inputs;  // the rule's other quantities, sorted, joined by ","
};

// The calculation sheet of one solver run; app::htmlSheetCard turns it into a card.
struct CalcSheet {
    std::string kind;        // crumb text before the date
    std::string heading;     // title of the card
    std::string facit;       // short answer, held back
    std::string spoiler;     // held back until every step is shown
    std::string spoilerAlt;  // left out of the PDF
    std::string intro;
    std::string results;     // section "Resultater"
    std::string check;       // section "Kontrol"
    std::string figure;      // section "Grafik"
    std::string tail;        // end of the closing block
    std::vector<std::string> givens;
    std::vector<SheetStep> steps;
};

// One cell of a result grid.
struct ResultRow {
    std::string name;        // a symbol, or ready HTML when it holds "<"
    double value = 0.0;
    std::string unit;
    bool highlight = false;  // the value was computed, not typed

    ResultRow() = default;
    ResultRow(std::string name_, double value_, std::string unit_, bool highlight_)
        : name(std::move(name_)), value(value_), unit(std::move(unit_)), highlight(highlight_) {}
};

// A named result value with its unit.
struct ToolValue {
    std::string name;
    double value = 0.0;
    std::string unit;

    ToolValue() = default;
    ToolValue(std::string name_, double value_, std::string unit_)
        : name(std::move(name_)), value(value_), unit(std::move(unit_)) {}
};

// What a calculator solver returns: the sheet and its values, or the message saying why not.
struct ToolOut {
    bool ok = false;              // a result sheet was made
    std::string message;          // shown when ok is false, as a rule a bad message box
    std::string html;             // the result sheet
    std::vector<ToolValue> values;  // for the recent-results list, in the order found
    std::string kind;             // the calculator's name
};

}  // namespace fl
