#pragma once
// The figures of the sheet views: the figure images every view shares, a figure's kept layers,
// the picture behind an "f:" or "m:" image source and what such a source names (its index, its
// labels' enlargement, the width it is shown at), and the figure sources a sheet's HTML names.

#include <QImage>
#include <QString>
#include <QUrl>
#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "widgets/figure_fit.h"

namespace fl {
struct Node;
}

namespace app {

struct Palette;

// The picture behind a sheet's "f:" or "m:" image source, at ratio image pixels per logical
// pixel; figures come from the drawn images every view shares. Null for any other name.
QImage sheetImage(const std::vector<std::string>& figures, const std::vector<std::shared_ptr<const fl::Node>>& maths,
                  const QString& name, double ratio);

// How much larger than their own size the labels of the figure behind an "f:" source are drawn,
// in percent (100 when not at all).
int figureLabelPercent(const QUrl& name);
// The width the figure behind an "f:" source is shown at, when narrower than its own; else 0.
int figureShownWidth(const QUrl& name);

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

// A figure's layers (figureLayersAsDrawn), kept: with takeKept those kept are taken, else they are
// made anew, as for a figure drawn by itself. User-interface thread only.
FigureLayers themedFigureLayers(const std::string& svg, const Palette& palette, int labelPercent, bool takeKept);
// Forgets the kept layers: they serve the renderings of one sheet only.
void dropKeptFigureLayers();

// A blank as wide as the figure of figures behind an "f:" source shown narrowed ("w="), in its
// proportions and small: the tag names that width, which the layout takes. Nothing for any other.
std::optional<QImage> figureBlank(const std::vector<std::string>& figures, const QUrl& name);
// A small transparent image in the figure's proportions, for a layout that takes the figure's size
// from its tag. Nothing when the SVG does not give its size plainly.
std::optional<QImage> blankInProportions(const std::string& svg);

// The index of the figure behind an "f:" or "m:" source ("f:3?k=141#d"); an unreadable one reads
// as the first.
int imageIndexOf(const QString& name);
// Each figure source the html names not in seen, in its order, added to out and seen.
void addFigureSources(const std::string& html, std::vector<QString>& out, std::set<QString>& seen);
// Each figure source the pieces name from the one at from on, once, in their order.
std::vector<QString> figureSourcesOf(const std::vector<std::string>& pieces, std::size_t from);

// The first screen's paint waits for its figure: it is painted in bands at once, one for each core
// the window's thread leaves, at most three (a band draws the drawing again, clipped).
int figureBands();

}  // namespace app
