#pragma once
// A sheet as its producer writes it: the HTML in order, with each numbered step a record of its
// own (what it tells, its number, its title and its body) in the list between. What shows a sheet
// writes each step from the record in its own form, counts its steps from the list and, in step
// mode, leaves out the steps after the first few; nothing looks for a step in the HTML.

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/sheet_records.h"

namespace fl {

// One numbered step as written: what it tells, the number its badge reads ("1", "2", … or a part's
// letter), the title beside it and the body under it, both HTML.
struct WrittenStep {
    StepKind kind = StepKind::worked;
    std::string number;
    std::string title;
    std::string body;
};

// How a figure ("f:" + its index in the sheet's lists) is shown, as the tag that shows it was
// written: its width and height in pixels.
struct FigureUse {
    int width = 0;
    int height = 0;
    bool operator==(const FigureUse& other) const { return width == other.width && height == other.height; }
};

// Writes a step in the form its reader takes.
using StepWriter = std::function<std::string(const WrittenStep&)>;
// The step as a sheet's HTML holds it: a "step" div whose first line is its number in a "stnum"
// span, a space and its title.
std::string stepDiv(const WrittenStep& step);

class SheetText {
public:
    SheetText() = default;
    // HTML without numbered steps; a producer that writes none returns its text as it is.
    SheetText(std::string html);  // NOLINT(google-explicit-constructor)
    SheetText(const char* html);  // NOLINT(google-explicit-constructor)

    // Appends a numbered step after everything written so far: the one writer of a step.
    void addStep(StepKind kind, std::string number, std::string title, std::string body);
    SheetText& operator+=(const SheetText& more);
    SheetText& operator+=(const std::string& html);
    SheetText& operator+=(const char* html);

    const std::vector<WrittenStep>& steps() const { return steps_; }
    // How many leading steps state what is known or sought; step mode shows them at once.
    int leadingGivenSteps() const;
    // The whole sheet, its steps as step divs.
    std::string html() const { return htmlWithSteps(steps_.size(), stepDiv); }
    // The sheet with its first count steps, each as writeStep writes it, and none after them.
    std::string htmlWithSteps(std::size_t count, const StepWriter& writeStep) const;
    bool empty() const { return steps_.empty() && between_.front().empty(); }
    // How each of the sheet's figures ("f:" + index) is shown, as the build that made the text
    // recorded it when the figure was registered: what sizes the figures on screen and on paper.
    // None for a text no build has made; a text joined to one that has them takes them, as texts
    // joined belong to one sheet's lists.
    const std::vector<FigureUse>& figureUses() const { return figureUses_; }
    void setFigureUses(std::vector<FigureUse> uses) { figureUses_ = std::move(uses); }
    // The width the widest of them is shown at; 0 without one.
    int widestFigure() const;
    // The same sheet with change applied to each piece of its HTML in order, each step's title and
    // body included; the kinds, the numbers and the figures' uses stay. For a change that never
    // reaches across a step's title or body.
    SheetText transformed(const std::function<std::string(const std::string&)>& change) const;

private:
    std::vector<std::string> between_{std::string()};  // between_[i] before steps_[i], the last after all
    std::vector<WrittenStep> steps_;
    std::vector<FigureUse> figureUses_;
};

SheetText operator+(SheetText a, const SheetText& b);

}  // namespace fl
