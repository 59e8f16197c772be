#pragma once
// The pictures behind a sheet's "f:" and "m:" image sources, for the screen and for print.

#include <QColor>
#include <QImage>
#include <QSizeF>
#include <memory>
#include <string>
#include <vector>

#include "widgets/figure_fit.h"

namespace fl {
struct Node;
}

namespace app {

// The SVG with each font-family list (CSS style: "'Cambria Math','Times New Roman',serif") cut
// to the one installed family the list would pick: Qt's SVG renderer takes the whole list as a
// single family name, which never exists, and so draws every label in the wider default font.
// An entry counts when it is installed or has a real alias here (a metric twin, say), not when
// it merely lands on a generic fallback; serif, sans-serif, system-ui and the other generic
// names count as their own fallback. Lists are resolved once and remembered.
std::string svgWithInstalledFonts(const std::string& svg);
// The style sheet with each quoted font the sheets name ("Cambria Math", "Cambria", "Times New
// Roman", "Segoe UI") replaced by its installed metric twin when the font itself is missing.
std::string cssWithInstalledFonts(const std::string& css);
// Figures sized by their texts (fl::measuredTextBox) measure them as figureImage draws them: in the
// installed family their font list picks, with its metrics. Called once, before the first figure.
void installFigureTextMeasure();
// The SVG as figureImage draws it: fonts resolved, labels labelScale times their size (less
// where more labels would overlap) and every label inside the view box. A label pushed past the
// edge grows the view box, which shrinks the whole picture again; the labels are enlarged that
// much more, a few rounds at most.
std::string svgAsDrawn(const std::string& svg, double labelScale);
// The SVG (fonts resolved as above) drawn at ratio image pixels per logical pixel on the fill colour. The logical size
// is the SVG's own, or 460 × 280 when it has no usable one, in its proportions width wide when
// that is less. Its labels are drawn labelScale times their size (svgWithLabelsScaled).
QImage figureImage(const std::string& svg, double ratio, const QColor& fill, double labelScale = 1.0, int width = 0);
// The two halves of figureImage. The first asks the fonts and so belongs on the window's thread:
// Qt 6.4's font cache is not safe to lean on from another.
FigureLayers figureLayersAsDrawn(const std::string& svg, double labelScale);
// The second is raster work on outlines already made and may run on any thread, when the drawing
// has no text of its own left (rasterOnly).
QImage drawnFigure(const FigureLayers& layers, double ratio, const QColor& fill, int width);
bool rasterOnly(const FigureLayers& layers);
// drawnFigure's picture in bands of rows that threads may draw at once: the canvas is made once,
// and each band fills and draws its rows through an image of its own over the canvas's pixels,
// pixel for pixel as drawnFigure draws them, with only the texts that reach it.
struct FigureCanvas {
    QImage image;  // null when the figure cannot be drawn
    QSize size;    // the logical size it is drawn at
    uchar* pixels = nullptr;
    quint32 fill = 0;                                 // a pixel of the fill colour
    std::vector<int> rows;                            // the bands' edges, 0 to the height
    std::vector<std::vector<FigureTextPaint>> texts;  // of each band, none drawn by two
};
// At most bands bands, one where the pixel ratio is not whole.
FigureCanvas figureCanvas(const FigureLayers& layers, double ratio, const QColor& fill, int width, int bands);
void drawFigureBand(const std::string& drawing, const FigureCanvas& canvas, int band);
// A transparent image of the size and pixel ratio of the one drawnFigure makes, told without
// reading the drawing through (the same image each time for a size): null when its root does not
// give its size plainly (figureOwnSize).
QImage blankLikeDrawnFigure(const FigureLayers& layers, double ratio, int width);
// The tree typeset in the formula font at 13 pt in the colour; a null tree gives a null image.
QImage formulaImage(const std::shared_ptr<const fl::Node>& tree, const QColor& colour, double ratio);
// The logical size of that image, measured without drawing it.
QSizeF formulaImageSize(const std::shared_ptr<const fl::Node>& tree);
// A transparent image of that image's size and pixel ratio, measured without drawing it.
QImage formulaBlank(const std::shared_ptr<const fl::Node>& tree, double ratio);
// The style rule that stands every formula image on the middle of the text line instead of on its
// baseline, so a fraction's bar lines up with the "=" before it; given with the sheet's style
// sheet, it is set as the document is read, with no edit after.
inline constexpr char kFormulaImageCss[] = "img.math{vertical-align:middle}";

}  // namespace app
