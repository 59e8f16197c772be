#include "core/registries.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/strings.h"

namespace fl {

namespace {

// The innermost open lists of the thread.
thread_local SheetImages* openImages = nullptr;

// The caller's fault, reported where it happens: a catch of the caller's could take a thrown
// refusal for a failed computation and show a message in place of the fault.
[[noreturn]] void registeredOutsideSheet(const char* what)
{
    std::fprintf(stderr, "%s with no sheet's lists open: the caller's fault.\n", what);
    std::abort();
}

SheetImages& openLists(const char* what)
{
    if (!openImages) registeredOutsideSheet(what);
    return *openImages;
}

}  // namespace

const SheetImages& openSheetImages()
{
    return openLists("The open lists asked for");
}

SheetImages::SheetImages() : outer_(openImages)
{
    openImages = this;
}

SheetImages::~SheetImages()
{
    openImages = outer_;
}

std::string registerFigure(const std::string& svg, FigureUse use)
{
    SheetImages& lists = openLists("A figure registered");
    lists.figures_.push_back(svg);
    lists.figureUses_.push_back(use);
    return "f:" + app::uintToString(lists.figures_.size() - 1);
}

std::string figureTag(const std::string& svg, int width, int height)
{
    return "<img src=\"" + registerFigure(svg, {width, height}) + "\" width=\"" + app::intToString(width) +
           "\" height=\"" + app::intToString(height) + "\">";
}

std::string figureImg(const std::string& svg, double width, double height, int maxWidth)
{
    if (!std::isfinite(width) || !std::isfinite(height) || width < 1 || maxWidth < 1) return "";
    const int shownWidth = static_cast<int>(std::trunc(std::min(static_cast<double>(maxWidth), width)));
    const double shownHeight = std::round(shownWidth * height / width);
    if (!(std::fabs(shownHeight) < 1e9)) return "";
    return "<p class=\"fig\">" + figureTag(svg, shownWidth, static_cast<int>(shownHeight)) + "</p>";
}

std::string registerFormulaImage(const std::shared_ptr<const Node>& tree)
{
    SheetImages& lists = openLists("A formula image registered");
    lists.formulas_.push_back(tree);
    return "m:" + app::uintToString(lists.formulas_.size() - 1);
}

ImageTrial::ImageTrial() : lists_(openImages)
{
    if (!lists_) return;
    figures_ = lists_->figures_.size();
    formulas_ = lists_->formulas_.size();
}

ImageTrial::~ImageTrial()
{
    if (kept_ || !lists_) return;
    lists_->figures_.resize(figures_);
    lists_->figureUses_.resize(figures_);
    lists_->formulas_.resize(formulas_);
}

}  // namespace fl

namespace app {

std::string htmlSvgFigure(const std::string& body, int width, int height, const std::string& caption, int maxWidth)
{
    if (width < 1 || height < 1) return "";  // nothing that could be drawn
    const std::string w = intToString(width);
    const std::string h = intToString(height);
    std::string out = fl::figureImg("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + w + " " + h +
                                        "\" width=\"" + w + "\" height=\"" + h + "\">" + body + "</svg>",
                                    width, height, maxWidth);
    if (!out.empty() && !caption.empty()) out += "<p class=\"figcap\">" + caption + "</p>";
    return out;
}

}  // namespace app
