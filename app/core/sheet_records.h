#pragma once
// Plain records that the producers of sheets fill (the formula engine, the calculator solvers,
// the circuit sheets) and the HTML kit reads, so neither side stands on the other.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace fl {

// One row of a worked solution: left side, right side, a note, and whether "=" is hidden.
struct EqStep {
    std::string left;       // HTML; empty in continuation rows
    std::string right;      // HTML
    std::string note;       // HTML, may be empty
    bool noEquals = false;  // show the row without "="
    bool worked = false;    // states worked numbers, not a formula: the row is written <tr class="w">
};

// Appends the row; pass an rvalue to move it in.
void pushStep(std::vector<EqStep>& rows, EqStep row);

// A new vector holding copies of the rows, in order.
std::vector<EqStep> copySteps(std::initializer_list<EqStep> rows);

// A worked value compared with another whose verdict waits for the judge of the whole task: a
// sheet is written before its verdicts are known. It stands beside the HTML it belongs to, with
// the place in that HTML where the verdict's text goes.
struct PendingVerdict {
    enum class Form { paragraph, mark, cosineNote, negativeBox };
    Form form = Form::paragraph;
    std::string name;  // the quantity compared
    double worked = 0;
    double typed = 0;    // the value it is compared with
    double scale = 0;    // the size of what a difference (a sum that cancels) was worked from; 0: the values'
    std::size_t at = 0;  // byte offset in the HTML
};

// A piece of a step that the procedure sheet shows, in the order the body has it: the formula
// rows of one equation table, or the text of one plain hint paragraph.
struct OutlinePart {
    std::vector<EqStep> formulas;            // empty for a hint
    std::string hint;                        // HTML inside the paragraph
    std::vector<PendingVerdict> verdicts{};  // waiting in hint
};

// What a step tells: what is known, what is sought (both shown at once in step mode), or a part
// of the working.
enum class StepKind { worked, given, sought };

// One numbered step of a calculation sheet.
struct SheetStep {
    std::string title;   // heading of the step (HTML)
    std::string ref;     // page in the printed formula collection, a name, or empty
    std::string body;    // HTML of the step
    std::string found;   // quantity the step finds (rule evaluation only)
    std::string inputs;  // the rule's other quantities, sorted, joined by ","
    std::string rule{};  // key of the rule that explains the step, set where it is written
    // The body's formula rows and plain hints, set with the body (fl::setBody) by every writer
    // of a circuit step, for the procedure sheet; a calculator's own steps may leave it empty.
    std::vector<OutlinePart> outline{};
    std::vector<PendingVerdict> verdicts{};  // waiting in body
};

// The calculation sheet of one solver run; app::htmlSheetCard turns it into a card.
struct CalcSheet {
    std::string kind;        // crumb text before the date
    std::string heading;     // title of the card
    std::string facit;       // short answer, held back
    std::string spoiler;     // held back until every step is shown
    std::string spoilerAlt;  // left out of the PDF
    std::string intro;
    std::string results;  // section "Resultater"
    std::string check;    // section "Kontrol"
    std::string figure;   // section "Grafik"
    std::string tail;     // end of the closing block
    std::vector<std::string> givens;
    std::vector<SheetStep> steps;
};

// One cell of a result grid.
struct ResultRow {
    std::string name;  // a symbol, or ready HTML when it holds "<"
    double value = 0.0;
    std::string unit;
    bool highlight = false;  // the value was computed, not typed

    ResultRow() = default;
    ResultRow(std::string name_, double value_, std::string unit_, bool highlight_)
        : name(std::move(name_)), value(value_), unit(std::move(unit_)), highlight(highlight_)
    {
    }
};

// A named result value with its unit.
struct ToolValue {
    std::string name;
    double value = 0.0;
    std::string unit;

    ToolValue() = default;
    ToolValue(std::string name_, double value_, std::string unit_)
        : name(std::move(name_)), value(value_), unit(std::move(unit_))
    {
    }
};

}  // namespace fl
