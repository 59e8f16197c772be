#pragma once
// The labels of an SVG figure measured in the fonts the renderer really uses, and a view box
// grown to hold every one of them, so that no value is ever cut off at the canvas edge.

#include <QRectF>

#include <string>
#include <vector>

namespace app {

struct FigureText {
    QRectF box;           // in the figure's user units
    std::string content;  // the element's text, markup and entities left in
    bool halo = false;    // the outline copy drawn under a label
};

// The figure's view box; a null rectangle when the SVG has none that can be read.
QRectF figureViewBox(const std::string& svg);
// Every text element with its box: advance width in its family, size, weight and style (a
// tspan's own size for its part, on the same baseline as the renderer draws it), placed by its
// anchor, from the ascent above the baseline to the descent below it. Families are taken as
// written, so resolve them first.
std::vector<FigureText> figureTexts(const std::string& svg);
// The SVG with its view box grown, evenly around the drawing and keeping its shape, just
// enough to hold every label; the drawn geometry stays, the picture scales down a little.
// The SVG itself when everything fits already.
std::string svgWithLabelsInside(const std::string& svg);
// The SVG with every label factor times its size, its middle where it stood (the kit sets a
// label's baseline 0.35 of its size below its middle), and a tspan's shift grown alike: a
// figure shown smaller than its own size keeps its text as large as the text size asks.
std::string svgWithLabelsScaled(const std::string& svg, double factor);
// How many pairs of labels overlap (the outline copy under a label left out), each from 20 % below
// its top to 20 % above its bottom.
int labelOverlaps(const std::string& svg);
// The largest factor up to wanted by which the labels grow without one more pair of them
// overlapping: a figure packed with text cannot take its labels at any size.
double labelScaleWithoutOverlaps(const std::string& svg, double wanted);

}  // namespace app
