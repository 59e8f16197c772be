#pragma once
// The figures of the sheet views: how a rendering shows each figure of its sheet, the figure
// images every view shares, a figure's kept layers, the picture behind an "f:" or "m:" image
// source and which image such a source names, and the figure sources a sheet's HTML names.

#include <QImage>
#include <QString>
#include <QUrl>
#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/sheet_text.h"
#include "widgets/figure_fit.h"

namespace fl {
struct Node;
}

namespace app {

struct Palette;

// A figure as a rendering shows it: the size its tag is given, how much larger than their own
// size its labels are drawn (in percent, 100 when not at all), and the width it is drawn at when
// narrower than its own (else 0).
struct ShownFigure {
    int width = 0;
    int height = 0;
    int labelPercent = 100;
    int drawnWidth = 0;
    bool operator==(const ShownFigure& other) const
    {
        return width == other.width && height == other.height && labelPercent == other.labelPercent &&
               drawnWidth == other.drawnWidth;
    }
};

// How a rendering shows each figure of its sheet: as the sheet's record writes it (uses, by
// index) in a column columnWidth wide (shownSize), its labels never smaller than textScale times
// their size: a label of size s in a figure of view-box width v shown w wide is s·w/v pixels.
// ownWidths holds each figure's view-box width (figureOwnWidths).
class ShownFigures {
public:
    ShownFigures() = default;
    ShownFigures(const std::vector<fl::FigureUse>& uses, const std::vector<double>& ownWidths, int columnWidth,
                 double textScale);
    // Figure index as shown; one the record does not size is drawn at its own size.
    ShownFigure at(int index) const;
    // Whether the record gives the figure's size, which every tag showing it then gives.
    bool sized(int index) const;
    bool operator==(const ShownFigures& other) const { return figures_ == other.figures_; }
    bool operator!=(const ShownFigures& other) const { return !(*this == other); }

private:
    std::vector<ShownFigure> figures_;
};

// The width of each figure's view box (figureViewBox), 0 where it has none.
std::vector<double> figureOwnWidths(const std::vector<std::string>& figures);

// The picture behind a sheet's "f:" or "m:" image source, at ratio image pixels per logical
// pixel; a figure drawn as shown says, from the drawn images every view shares. Null for any
// other name.
QImage sheetImage(const std::vector<std::string>& figures, const std::vector<std::shared_ptr<const fl::Node>>& maths,
                  const QString& name, double ratio, const ShownFigures& shown = ShownFigures());

// A figure drawn: its SVG (by hash and length), the palette it is coloured in, the pixel ratio,
// how much its labels are enlarged and the width it is drawn at.
struct FigureKey {
    std::size_t svgHash;
    std::size_t svgSize;
    std::size_t paletteHash;
    qreal ratio;
    int labelPercent;
    int width;
    bool operator==(const FigureKey& other) const
    {
        return svgHash == other.svgHash && svgSize == other.svgSize && paletteHash == other.paletteHash &&
               ratio == other.ratio && labelPercent == other.labelPercent && width == other.width;
    }
};

size_t qHash(const FigureKey& key, size_t seed = 0);

FigureKey figureKeyOf(const std::string& svg, const Palette& palette, qreal ratio, int labelPercent, int width);
// Whether the figure images every view shares hold the figure drawn so. User-interface thread only.
bool hasFigureImage(const FigureKey& key);
void keepFigureImage(const FigureKey& key, const QImage& image);
// Forgets every figure image drawn, as at the program's start (each test starts so: a figure an
// earlier test drew would show drawn at once).
void dropFigureImages();

// A figure's layers (figureLayersAsDrawn), kept: with takeKept those kept are taken, else they are
// made anew, as for a figure drawn by itself. User-interface thread only.
// Made from asDrawn when given (themedSvgAsDrawn of the same figure), the first half already done.
FigureLayers themedFigureLayers(const std::string& svg, const Palette& palette, int labelPercent, bool takeKept,
                                const std::string* asDrawn = nullptr);
// The first half of making a figure's layers, for a caller that gives each half a turn: the SVG in
// the palette's colours with its labels as drawn (svgAsDrawn).
std::string themedSvgAsDrawn(const std::string& svg, const Palette& palette, int labelPercent);
// Whether themedFigureLayers has the figure's layers kept.
bool hasKeptFigureLayers(const std::string& svg, const Palette& palette, int labelPercent);
// Forgets the kept layers: they serve the renderings of one sheet only.
void dropKeptFigureLayers();

// A small transparent image in the figure's proportions, for a layout that takes the figure's size
// from its tag. Nothing when the SVG does not give its size plainly.
std::optional<QImage> blankInProportions(const std::string& svg);

// The index of the image an "f:" or "m:" source names ("f:3#d"); an unreadable one reads as the
// first.
int imageIndexOf(const QString& name);
// Each figure source the html names not in seen, in its order, added to out and seen.
void addFigureSources(const std::string& html, std::vector<QString>& out, std::set<QString>& seen);
// Each figure source the pieces name from the one at from on, once, in their order.
std::vector<QString> figureSourcesOf(const std::vector<std::string>& pieces, std::size_t from);

// The first screen's paint waits for its figure: it is painted in bands at once, one for each core
// the window's thread leaves, at most three (a band draws the drawing again, clipped).
int figureBands();

}  // namespace app
