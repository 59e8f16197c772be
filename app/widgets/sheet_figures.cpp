#include "widgets/sheet_figures.h"

#include <QCache>
#include <QHashFunctions>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "core/palette.h"
#include "core/qt_convert.h"
#include "widgets/sheet_images.h"
#include "widgets/sheet_markup.h"

namespace app {

namespace {

// Figure images shared by every view, so a sheet shown again (a rebuild, the next search in a
// long list) finds its figures drawn. Costed in bytes; beyond the budget the least recently used
// go. User-interface thread only.
QCache<FigureKey, QImage>& figureImages()
{
    static QCache<FigureKey, QImage> images(qsizetype{48} << 20);
    return images;
}

// A figure's layers (figureLayersAsDrawn) do not depend on the width it is drawn at: kept by its
// SVG, palette and label enlargement, a figure drawn again narrower (a card leaving it less room)
// is only painted anew. Their texts' outlines took 150–300 ms of the window's thread on a 200-part
// circuit. They are kept for the renderings of one sheet only: outlines made after the fonts'
// settings changed can differ by a shade at the glyphs' edges. User-interface thread only.
struct LayersKey {
    std::size_t svgHash;
    std::size_t svgSize;
    std::size_t paletteHash;
    int labelPercent;
    bool operator==(const LayersKey& other) const
    {
        return svgHash == other.svgHash && svgSize == other.svgSize && paletteHash == other.paletteHash &&
               labelPercent == other.labelPercent;
    }
};

size_t qHash(const LayersKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.svgHash, key.svgSize, key.paletteHash, key.labelPercent);
}

QCache<LayersKey, FigureLayers>& figureLayerCache()
{
    static QCache<LayersKey, FigureLayers> kept(qsizetype{16} << 20);
    return kept;
}

// The figure as the screen shows it: the ink mapped to the palette, drawn at the ratio and the
// width it is shown at (its own when 0), its labels enlarged by the percentage.
QImage themedFigureImage(const std::string& svg, const Palette& palette, qreal ratio, int labelPercent, int width)
{
    const FigureKey key = figureKeyOf(svg, palette, ratio, labelPercent, width);
    if (const QImage* image = figureImages().object(key)) return *image;
    const QImage image = figureImage(themedColours(svg, palette), ratio, Qt::transparent, labelPercent / 100.0, width);
    keepFigureImage(key, image);
    return image;
}

}  // namespace

size_t qHash(const FigureKey& key, size_t seed)
{
    return qHashMulti(seed, key.svgHash, key.svgSize, key.paletteHash, key.ratio, key.labelPercent, key.width);
}

FigureKey figureKeyOf(const std::string& svg, const Palette& palette, qreal ratio, int labelPercent, int width)
{
    return FigureKey{std::hash<std::string>{}(svg),
                     svg.size(),
                     std::hash<std::string>{}(paletteKey(palette)),
                     ratio,
                     labelPercent,
                     width};
}

bool hasFigureImage(const FigureKey& key)
{
    return figureImages().contains(key);
}

void keepFigureImage(const FigureKey& key, const QImage& image)
{
    figureImages().insert(key, new QImage(image), std::max<qsizetype>(image.sizeInBytes(), 1));
}

void dropFigureImages()
{
    figureImages().clear();
}

namespace {

LayersKey layersKeyOf(const std::string& svg, const Palette& palette, int labelPercent)
{
    return {std::hash<std::string>{}(svg), svg.size(), std::hash<std::string>{}(paletteKey(palette)), labelPercent};
}

}  // namespace

std::string themedSvgAsDrawn(const std::string& svg, const Palette& palette, int labelPercent)
{
    return svgAsDrawn(themedColours(svg, palette), labelPercent / 100.0);
}

bool hasKeptFigureLayers(const std::string& svg, const Palette& palette, int labelPercent)
{
    return figureLayerCache().contains(layersKeyOf(svg, palette, labelPercent));
}

FigureLayers themedFigureLayers(const std::string& svg, const Palette& palette, int labelPercent, bool takeKept,
                                const std::string* asDrawn)
{
    QCache<LayersKey, FigureLayers>& kept = figureLayerCache();
    const LayersKey key = layersKeyOf(svg, palette, labelPercent);
    // The kept layers are never drawn themselves: whoever takes them draws a copy of its own.
    if (const FigureLayers* layers = kept.object(key); layers && takeKept) return ownCopy(*layers);
    FigureLayers layers = figureLayers(asDrawn ? *asDrawn : themedSvgAsDrawn(svg, palette, labelPercent));
    // An outline's path is small beside the drawing's text; a few hundred bytes each is near enough.
    const qsizetype cost = static_cast<qsizetype>(layers.drawing.size() + 256 * layers.texts.size());
    kept.insert(key, new FigureLayers(ownCopy(layers)), std::max<qsizetype>(cost, 1));
    return layers;
}

void dropKeptFigureLayers()
{
    figureLayerCache().clear();
}

int imageIndexOf(const QString& name)
{
    bool ok = false;
    const int index = QUrl(name).path().toInt(&ok);
    return ok ? index : 0;
}

void addFigureSources(const std::string& html, std::vector<QString>& out, std::set<QString>& seen)
{
    for (auto tag = nextFigureSource(html, 0); tag; tag = nextFigureSource(html, tag->at + 1)) {
        if (tag->sourceEnd == std::string::npos) break;
        QString name = toQ(html.substr(tag->at + 5, tag->sourceEnd - tag->at - 5));
        if (seen.insert(name).second) out.push_back(std::move(name));
    }
}

std::vector<QString> figureSourcesOf(const std::vector<std::string>& pieces, std::size_t from)
{
    std::vector<QString> out;
    std::set<QString> seen;
    for (std::size_t k = from; k < pieces.size(); ++k) addFigureSources(pieces[k], out, seen);
    return out;
}

int figureBands()
{
    static const int bands = std::clamp(QThread::idealThreadCount() - 1, 1, 3);
    return bands;
}

std::optional<QImage> blankInProportions(const std::string& svg)
{
    const QSize own = figureOwnSize(svg);
    if (own.isEmpty()) return std::nullopt;
    constexpr int kBlankWidth = 32;
    QImage blank(kBlankWidth,
                 std::max(1, static_cast<int>(std::lround(double(kBlankWidth) * own.height() / own.width()))),
                 QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    return blank;
}

ShownFigures::ShownFigures(const std::vector<fl::FigureUse>& uses, const std::vector<double>& ownWidths,
                           int columnWidth, double textScale)
{
    figures_.reserve(uses.size());
    for (std::size_t i = 0; i < uses.size(); ++i) {
        const fl::FigureUse size = shownSize(uses[i], columnWidth);
        ShownFigure figure{size.width, size.height, 100, 0};
        const double own = i < ownWidths.size() ? ownWidths[i] : 0;
        if (size.width >= 1) {
            const int percent = static_cast<int>(std::ceil(textScale * own / size.width * 100.0 - 0.5));
            if (own > 0 && percent > 100) figure.labelPercent = std::min(percent, 400);
            if (own > size.width) figure.drawnWidth = std::min(size.width, 20000);
        }
        figures_.push_back(figure);
    }
}

ShownFigure ShownFigures::at(int index) const
{
    return sized(index) ? figures_[static_cast<std::size_t>(index)] : ShownFigure();
}

bool ShownFigures::sized(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < figures_.size() &&
           figures_[static_cast<std::size_t>(index)].width >= 1;
}

std::vector<double> figureOwnWidths(const std::vector<std::string>& figures)
{
    std::vector<double> out;
    out.reserve(figures.size());
    for (const std::string& svg : figures) out.push_back(std::max(0.0, figureViewBox(svg).width()));
    return out;
}

QImage sheetImage(const std::vector<std::string>& figures, const std::vector<std::shared_ptr<const fl::Node>>& maths,
                  const QString& name, double ratio, const ShownFigures& shown)
{
    const bool figure = name.startsWith(QLatin1String("f:"));
    if (!figure && !name.startsWith(QLatin1String("m:"))) return QImage();
    const int index = imageIndexOf(name);
    if (index < 0) return QImage();
    const auto at = static_cast<std::size_t>(index);
    if (figure) {
        if (at >= figures.size()) return QImage();
        const ShownFigure as = shown.at(index);
        return themedFigureImage(figures[at], currentPalette(), ratio, as.labelPercent, as.drawnWidth);
    }
    return at < maths.size() ? formulaImage(maths[at], qcolor(currentPalette().text), ratio) : QImage();
}

}  // namespace app
