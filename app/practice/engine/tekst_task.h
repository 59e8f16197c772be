#pragma once
// Word problems: a story, its values and up to eight lettered parts that build on each other.
// The registry holds the eight kinds; makeTextTask draws one and works every part out.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/sheet_records.h"
#include "core/sheet_text.h"

namespace fl {

// One lettered sub-question.
struct TekstPart {
    std::string question;    // plain text
    std::string name;        // symbol the result is stored under
    std::string expression;  // formula text
    std::string unit;        // "" for a pure number, "F", "vindinger" or a unit symbol
    std::string hint;        // plain text
    // Optional line (may hold HTML) that leads the worked solution; sees the values so far.
    std::function<std::string(const std::map<std::string, double>&)> extraHint;
    std::string letter;  // "a" … "h", set by the assembly
    double value = 0.0;  // the answer in `unit`
    double scale = 1.0;  // 1e-6 when the student answers farad in µF
    std::string shownUnit;
    std::string solutionHtml;
    std::string typed;         // written by the page
    std::string feedbackHtml;  // written by the page
    bool counted = false;      // written by the page
    bool right = false;        // written by the page

    // The answer is a count, written beside its number ("52 vindinger") and whole.
    bool count() const { return unit == "vindinger"; }

    TekstPart() = default;
    TekstPart(std::string question_, std::string name_, std::string expression_, std::string unit_, std::string hint_)
        : question(std::move(question_)),
          name(std::move(name_)),
          expression(std::move(expression_)),
          unit(std::move(unit_)),
          hint(std::move(hint_))
    {
    }
};

// What a kind's generator returns: the drawn values, the story and the raw parts.
struct TekstGen {
    std::map<std::string, double> values;
    std::vector<ToolValue> givens;
    std::string story;
    std::vector<TekstPart> parts;
};

// An assembled word problem; `ok` false stands for none.
struct TekstTask {
    std::string id;
    std::string title;
    std::string story;
    std::vector<ToolValue> givens;
    std::vector<TekstPart> parts;
    bool ok = false;
};

struct TekstKind {
    std::string id;
    std::string title;
    std::function<TekstGen()> make;
};

// The eight kinds in list order; built once, on first use from any thread, never changed.
const std::vector<TekstKind>& textTaskRegistry();

// Whether any kind is open, asked of keyOpen for each practice key "tekst:" + id; none is when
// every kind is switched off.
bool anyTextKindOpen(const std::function<bool(const std::string&)>& keyOpen);

// The kind with this id, or nullptr.
const TekstKind* findTextKind(const std::string& id);

// A solved problem of the kind named by topic ("" or "alle": any open kind). A switched-off
// kind is never served; with nothing open, or after 30 failed draws, the default task.
TekstTask makeTextTask(const std::string& topic);
// The same, with the switch-off asked of keyOpen for each practice key "tekst:" + id.
TekstTask makeTextTask(const std::string& topic, const std::function<bool(const std::string&)>& keyOpen);

// The parts of gen worked out in order over its values; throws on a part that cannot be
// computed or is not above 0.
std::vector<TekstPart> solveTextParts(const TekstGen& gen);

// The full solution: the givens and every part's worked steps.
SheetText solutionCardHtml(const TekstTask& task);

// The eight generators, each drawing from the shared engine.
TekstGen makeKedel();
TekstGen makeKabel();
TekstGen makeSpole();
TekstGen makeKomp();
TekstGen makeVarme3();
TekstGen makeMotor();
TekstGen makeRc();
TekstGen makeTrafo();

}  // namespace fl
