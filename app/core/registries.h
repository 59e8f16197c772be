#pragma once
// The figures and formula images of the sheet being made. HTML refers to their entries as "f:N"
// and "m:N". The lists belong to a sheet, not to the program: they live in a SheetImages that the
// sheet's build opens (app::buildSheet), and registering adds to the innermost one open on the
// thread, so a sheet made while another is being made keeps lists of its own.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/sheet_text.h"

namespace fl {

struct Node;

// Registering with no sheet's lists open is the caller's fault, never the user's: a figure there
// would be shown nowhere. It is reported where it happens, as a failed assertion is: the program
// (or the test program) ends there, saying what was registered, with the caller on the stack of
// the crash log, so no catch can take it for a failed computation.

class SheetImages {
public:
    // Opens the lists; registering adds to them until they close or others open inside them.
    SheetImages();
    // Closes them: the lists open around them take registrations again.
    ~SheetImages();
    SheetImages(const SheetImages&) = delete;
    SheetImages& operator=(const SheetImages&) = delete;

    const std::vector<std::string>& figures() const { return figures_; }  // complete SVG documents
    // How each figure is shown, as its image tag was written.
    const std::vector<FigureUse>& figureUses() const { return figureUses_; }
    const std::vector<std::shared_ptr<const Node>>& formulas() const { return formulas_; }  // trees to typeset

private:
    friend std::string registerFigure(const std::string& svg, FigureUse use);
    friend std::string registerFormulaImage(const std::shared_ptr<const Node>& tree);
    friend class ImageTrial;

    SheetImages* outer_;
    std::vector<std::string> figures_;
    std::vector<FigureUse> figureUses_;
    std::vector<std::shared_ptr<const Node>> formulas_;
};

// The lists registering now adds to, as far as the producer running has filled them; none open
// ends the program.
const SheetImages& openSheetImages();

// Appends the SVG document, shown as use says, to the open lists and returns "f:" + its index.
std::string registerFigure(const std::string& svg, FigureUse use);
// The one writer of a figure's image tag: registers the SVG shown width x height and returns
// <img src="f:N" width="W" height="H">.
std::string figureTag(const std::string& svg, int width, int height);
// Registers the SVG and returns the paragraph that shows it: width min(maxWidth, trunc(width)),
// height scaled and rounded. "" when the size is not a drawable number.
std::string figureImg(const std::string& svg, double width, double height, int maxWidth);
// Appends the tree (shared, not copied) to the open lists and returns "m:" + its index.
std::string registerFormulaImage(const std::shared_ptr<const Node>& tree);

// Work that may come to nothing, such as one try at a task: unless kept, what it registered in
// the open lists is dropped when it ends, so a try that fails leaves no image behind.
class ImageTrial {
public:
    ImageTrial();
    ~ImageTrial();
    ImageTrial(const ImageTrial&) = delete;
    ImageTrial& operator=(const ImageTrial&) = delete;
    void keep() { kept_ = true; }

private:
    SheetImages* lists_;
    std::size_t figures_ = 0;
    std::size_t formulas_ = 0;
    bool kept_ = false;
};

}  // namespace fl

namespace app {

// Wraps the drawing's body in an SVG document of width x height, registers it and returns
// the paragraph that shows it at most maxWidth wide, plus a caption paragraph when given.
// A width or height below 1 draws nothing and returns "".
std::string htmlSvgFigure(const std::string& body, int width, int height, const std::string& caption, int maxWidth);

}  // namespace app
