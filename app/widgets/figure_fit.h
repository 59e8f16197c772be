#pragma once
// The labels of an SVG figure measured in the fonts the renderer really uses, and a view box
// grown to hold every one of them, so that no value is ever cut off at the canvas edge.

#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QSize>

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
// The root's width and height when both are whole numbers of pixels, which the renderer takes as
// they stand; else an empty size.
QSize figureOwnSize(const std::string& svg);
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
// How many times labels meet (the outline copy under a label left out), each taken from 20 % below
// its top to 20 % above its bottom and a tenth of its height wider to either side: pairs of labels
// that overlap so, and labels crossed by a straight stroke (a line, a side of an outlined
// rectangle, a straight piece of a polyline or a path, a circle's outline) that no label meets at its own size, in
// ownSize (the same figure before its labels were scaled) when given, else in svg. A figure that writes on a line (a
// grid line under its tick labels) may go on doing so; one that keeps its labels off a line (a group's frame, a wire)
// keeps them off.
int labelOverlaps(const std::string& svg, const std::string& ownSize = std::string());
// Every place where labels meet, described for a person: two labels whose boxes overlap and a
// label whose clear box a stroke crosses, both as labelOverlaps takes them. Only a scale's grid, drawn in
// the ink's line colour, may be written on; a label on the face of a filled circle (a meter's
// letter, a motor's "M" over "3~") covers what lies under the face and may share it.
std::vector<std::string> labelsMeeting(const std::string& svg);
// The largest factor up to wanted by which the labels grow without meeting one more label or
// stroke: a figure packed with text cannot take its labels at any size.
double labelScaleWithoutOverlaps(const std::string& svg, double wanted);

// A part of a text as the outline of its glyphs, filled and, for a label's outline copy (its
// halo), stroked: an invalid colour is not painted.
struct FigureTextPaint {
    QPainterPath outline;  // in the figure's user units
    QColor fill, stroke;
    double strokeWidth = 1;
};
// The figure as figureImage draws it: the drawing without its texts, then every text (outside a
// moved group) as its glyphs' outlines, in the order they come. Qt 6.4's SVG renderer draws a
// text's outline through the font engine it asks for anew, which may have left its full font cache
// since the text was shaped and then lacks the fallback font a glyph came from: a crash. Without
// texts the drawing is the SVG itself.
struct FigureLayers {
    std::string drawing;
    std::vector<FigureTextPaint> texts;
};
FigureLayers figureLayers(const std::string& svg);

// A figure's SVG read a text at a time, as figureLayers reads it: the groups each text stands in,
// and the drawing between them.
class FigureTextScan {
public:
    explicit FigureTextScan(const std::string& svg);
    // Whether the SVG has a root and a text after it; nothing to scan without.
    bool hasTexts() const { return pos_ != std::string::npos; }
    // Where the scan stands: after the root's tag at first, after the last text at the end.
    std::size_t position() const { return pos_; }
    // The next text drawn by its outlines: its paints go to texts and what comes before it to
    // drawing (either may be null). False at the end, all that is left being drawing.
    bool next(std::string* drawing, std::vector<FigureTextPaint>* texts);

private:
    const std::string& svg_;
    std::size_t pos_ = std::string::npos;
    std::vector<std::string> groups_;  // the attributes of each group the scan is inside
};

// A figure's text outlines made ahead, a turn's worth at a time: figureLayers of the same SVG on the
// same thread then finds them remembered. A 75-part circuit's 1 429 labels took 45–52 ms in one
// turn the first time.
class TextOutlinesAhead {
public:
    explicit TextOutlinesAhead(std::string svg);
    TextOutlinesAhead(const TextOutlinesAhead&) = delete;
    TextOutlinesAhead& operator=(const TextOutlinesAhead&) = delete;
    // Outlines texts until budgetMs have gone; true once every one is.
    bool outline(int budgetMs);

private:
    std::string svg_;
    FigureTextScan scan_;
    bool done_ = false;
};
// A figure's layers made a turn's worth at a time, as figureLayers makes them at once: the SVG read
// a text at a time, each text's outlines made as it comes. A 75-part circuit's 1 526 labels took
// 40–76 ms in one turn with their outlines remembered.
class FigureLayersInTurns {
public:
    explicit FigureLayersInTurns(std::string svg);
    FigureLayersInTurns(const FigureLayersInTurns&) = delete;
    FigureLayersInTurns& operator=(const FigureLayersInTurns&) = delete;
    // Reads on, a text at least, until budgetMs have gone; true once the layers are whole.
    bool make(int budgetMs);
    // The layers, once whole.
    FigureLayers take() { return std::move(layers_); }

private:
    std::string svg_;
    FigureTextScan scan_;
    FigureLayers layers_;
    bool started_ = false;
    bool done_ = false;
};

// A copy whose outlines have data of their own: a path keeps what drawing it derives, so two
// threads never draw one path.
FigureTextPaint ownCopy(const FigureTextPaint& text);
FigureLayers ownCopy(const FigureLayers& layers);

}  // namespace app
