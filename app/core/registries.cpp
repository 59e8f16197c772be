#include "core/registries.h"

#include <algorithm>
#include <cmath>

#include "core/strings.h"

namespace fl {

SheetRegistries& figureRegistry()
{
    static SheetRegistries registries;
    return registries;
}

std::string registerFigure(const std::string& svg)
{
    auto& figures = figureRegistry().figures;
    figures.push_back(svg);
    return "f:" + app::uintToString(figures.size() - 1);
}

std::string figureImg(const std::string& svg, double width, double height, int maxWidth)
{
    if (!std::isfinite(width) || !std::isfinite(height) || width < 1 || maxWidth < 1) return "";
    const int shownWidth = static_cast<int>(std::trunc(std::min(static_cast<double>(maxWidth), width)));
    const double shownHeight = std::round(shownWidth * height / width);
    if (!(std::fabs(shownHeight) < 1e9)) return "";
    const std::string src = registerFigure(svg);
    return "<p class=\"fig\"><img src=\"" + src + "\" width=\"" + app::intToString(shownWidth) + "\" height=\"" +
           app::intToString(static_cast<int>(shownHeight)) + "\"></p>";
}

std::string registerFormulaImage(const std::shared_ptr<const Node>& tree)
{
    auto& formulas = figureRegistry().formulas;
    formulas.push_back(tree);
    return "m:" + app::uintToString(formulas.size() - 1);
}

void clearSheetRegistries()
{
    auto& r = figureRegistry();
    std::vector<std::string>().swap(r.figures);
    std::vector<std::shared_ptr<const Node>>().swap(r.formulas);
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
