#include "core/registries.h"

#include <algorithm>
#include <cmath>

#include "core/strings.h"

namespace fl {

SheetRegistries& figureRegistry() {
    static SheetRegistries registries;
    return registries;
}

std::string registerFigure(const std::string& svg) {
    auto& figures = figureRegistry().figures;
    figures.push_back(svg);
    return "f:" + app::uintToString(figures.size() - 1);
}

std::string registerFormulaImage(const std::shared_ptr<const Node>& tree) {
    auto& formulas = figureRegistry().formulas;
    formulas.push_back(tree);
    return "m:" + app::uintToString(formulas.size() - 1);
}

void clearSheetRegistries() {
    auto& r = figureRegistry();
    std::vector<std::string>().swap(r.figures);
    std::vector<std::shared_ptr<const Node>>().swap(r.formulas);
}

}  // namespace fl

namespace app {

std::string htmlSvgFigure(const std::string& body, int width, int height, const std::string& caption,
                          int maxWidth) {
    if (width < 1 || height < 1) return "";  // nothing that could be drawn
    const std::string w = intToString(width);
    const std::string h = intToString(height);
    const std::string src = fl::registerFigure("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + w + " " +
                                               h + "\" width=\"" + w + "\" height=\"" + h + "\">" + body + "</svg>");
    const int shownWidth = std::max(1, std::min(maxWidth, width));
    const long shownHeight = std::lround(static_cast<double>(height) * shownWidth / width);
    std::string out = "<p class=\"fig\"><img src=\"" + src + "\" width=\"" + intToString(shownWidth) + "\" height=\"" +
                      intToString(static_cast<int>(shownHeight)) + "\"></p>";
    if (!caption.empty()) out += "<p class=\"figcap\">" + caption + "</p>";
    return out;
}

}  // namespace app
