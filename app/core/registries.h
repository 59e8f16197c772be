#pragma once
// The figure list and the formula-image list that a page's HTML producer fills. HTML refers to
// their entries as "f:N" and "m:N". User-interface thread only, no lock.

#include <memory>
#include <string>
#include <vector>

namespace fl {

struct Node;

struct SheetRegistries {
    std::vector<std::string> figures;                   // complete SVG documents
    std::vector<std::shared_ptr<const Node>> formulas;  // trees to typeset
};

// The one process-wide pair of lists.
SheetRegistries& figureRegistry();
// Appends the SVG document and returns "f:" + its index.
std::string registerFigure(const std::string& svg);
// Registers the SVG and returns the paragraph that shows it: width min(maxWidth, trunc(width)),
// height scaled and rounded. "" when the size is not a drawable number.
std::string figureImg(const std::string& svg, double width, double height, int maxWidth);
// Appends the tree (shared, not copied) and returns "m:" + its index.
std::string registerFormulaImage(const std::shared_ptr<const Node>& tree);
// Empties the lists and releases their storage.
void clearSheetRegistries();

}  // namespace fl

namespace app {

// Wraps the drawing's body in an SVG document of width x height, registers it and returns
// the paragraph that shows it at most maxWidth wide, plus a caption paragraph when given.
// A width or height below 1 draws nothing and returns "".
std::string htmlSvgFigure(const std::string& body, int width, int height, const std::string& caption, int maxWidth);

}  // namespace app
