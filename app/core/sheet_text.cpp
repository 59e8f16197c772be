#include "core/sheet_text.h"

#include <algorithm>
#include <utility>

namespace fl {

std::string stepDiv(const WrittenStep& step)
{
    return "<div class=\"step\"><p class=\"h4\"><span class=\"stnum\">" + step.number + "</span> " + step.title +
           "</p>" + step.body + "</div>";
}

SheetText::SheetText(std::string html) : between_{std::move(html)} {}

SheetText::SheetText(const char* html) : between_{std::string(html ? html : "")} {}

void SheetText::addStep(StepKind kind, std::string number, std::string title, std::string body)
{
    steps_.push_back({kind, std::move(number), std::move(title), std::move(body)});
    between_.emplace_back();
}

SheetText& SheetText::operator+=(const std::string& html)
{
    between_.back() += html;
    return *this;
}

SheetText& SheetText::operator+=(const char* html)
{
    if (html) between_.back() += html;
    return *this;
}

SheetText& SheetText::operator+=(const SheetText& more)
{
    between_.back() += more.between_.front();  // more's leading text goes after ours
    between_.insert(between_.end(), std::next(more.between_.begin()), more.between_.end());
    steps_.insert(steps_.end(), more.steps_.begin(), more.steps_.end());
    if (figureUses_.empty()) figureUses_ = more.figureUses_;
    return *this;
}

int SheetText::leadingGivenSteps() const
{
    const auto worked =
        std::find_if(steps_.begin(), steps_.end(), [](const WrittenStep& s) { return s.kind == StepKind::worked; });
    return static_cast<int>(worked - steps_.begin());
}

int SheetText::widestFigure() const
{
    int widest = 0;
    for (const FigureUse& use : figureUses_) widest = std::max(widest, use.width);
    return widest;
}

std::string SheetText::htmlWithSteps(std::size_t count, const StepWriter& writeStep) const
{
    std::string out = between_.front();
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        if (i < count) out += writeStep(steps_[i]);
        out += between_[i + 1];
    }
    return out;
}

SheetText SheetText::transformed(const std::function<std::string(const std::string&)>& change) const
{
    SheetText out = change(between_.front());
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        const WrittenStep& step = steps_[i];
        std::string title = change(step.title);  // before the body: a change may keep count of what it met
        out.addStep(step.kind, step.number, std::move(title), change(step.body));
        out.between_.back() = change(between_[i + 1]);
    }
    out.figureUses_ = figureUses_;
    return out;
}

SheetText operator+(SheetText a, const SheetText& b)
{
    a += b;
    return a;
}

}  // namespace fl
