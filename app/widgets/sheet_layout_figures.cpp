/*
 * Lets a text layout go on with blanks while the figures themselves are painted in bands as
 * background jobs. A figure is entered under its source name when its blank is handed out, stays
 * there until its image is installed, and leaves the table then or when everything is given up.
 * Installed names are noted separately, so that their images can be taken out of the document
 * before the next render.
 */
#include "widgets/sheet_layout_figures.h"

#include <QTextDocument>
#include <algorithm>
#include <utility>

#include "core/background_work.h"
#include "core/palette.h"
#include "widgets/figure_raster.h"
#include "widgets/sheet_figures.h"
#include "widgets/sheet_images.h"

namespace app {

struct LayoutFigures::PaintingFigure {
    QUrl url;
    QImage blank;
    std::shared_ptr<FigureRaster> raster;
    std::function<void(const QImage&)> keep;  // in the images every view shares
};

std::optional<QImage> LayoutFigures::paint(const QUrl& name, const ShownFigure& shown,
                                           const std::vector<std::string>& figures, qreal ratio, BackgroundWork& work,
                                           QObject* receiver, const std::function<void()>& painted,
                                           const QImage* givenBlank)
{
    const QString source = name.toString();
    const int index = imageIndexOf(source);
    // With three figures, indices 0 to 2 pass; a negative one or 3 gives nothing.
    if (index < 0 || index >= static_cast<int>(figures.size())) return std::nullopt;
    const std::string& svg = figures[static_cast<std::size_t>(index)];
    const Palette& palette = currentPalette();
    const int percent = shown.labelPercent, width = shown.drawnWidth;
    const FigureKey key = figureKeyOf(svg, palette, ratio, percent, width);
    if (hasFigureImage(key)) return std::nullopt;
    FigureLayers layers = themedFigureLayers(svg, palette, percent, false);
    QImage blank = givenBlank ? *givenBlank : blankLikeDrawnFigure(layers, ratio, width);
    // Layers that are not raster only, or a null blank, even a given one, leave nothing to hand
    // out: the figure is drawn here and kept under its key.
    if (!rasterOnly(layers) || blank.isNull()) {
        keepFigureImage(key, drawnFigure(layers, ratio, Qt::transparent, width));
        return std::nullopt;
    }
    auto figure = std::make_shared<PaintingFigure>();
    figure->url = name;
    figure->blank = std::move(blank);
    figure->raster = std::make_shared<FigureRaster>(std::move(layers), ratio, width, figureBands());
    // The key is captured by value, so the image is filed under the palette, ratio and width it
    // was painted for, even if these change before install. Another view may have kept the same
    // figure meanwhile, hence the second look.
    figure->keep = [key](const QImage& image) {
        if (!image.isNull() && !hasFigureImage(key)) keepFigureImage(key, image);
    };
    painting_[source] = figure;
    // Each job shares ownership of the raster, so clear can drop the entry while a band is being
    // painted. work is held by reference and must outlive its jobs.
    for (int band = 0; band < figure->raster->bands(); ++band)
        work.run(
            receiver,
            [&work, givenUp = givenUp_, raster = figure->raster] {
                if (!work.stopRequested() && !givenUp()) raster->paint();
            },
            painted);
    return figure->blank;
}

void LayoutFigures::clear()
{
    // The jobs already queued hold copies of the old flag; a fresh one keeps later figures from
    // being given up with them.
    givenUp_.set();
    givenUp_ = GivenUp();
    painting_.clear();
}

std::optional<QImage> LayoutFigures::blankWhilePainting(const QString& source) const
{
    const auto it = painting_.find(source);
    if (it == painting_.end() || it->second->raster->done()) return std::nullopt;
    return it->second->blank;
}

void LayoutFigures::install(QTextDocument& document, std::map<QString, QImage>& images, bool waiting)
{
    for (auto it = painting_.begin(); it != painting_.end();) {
        const PaintingFigure& figure = *it->second;
        if (!waiting && !figure.raster->done()) {
            ++it;
            continue;
        }
        const QImage image = figure.raster->image();
        figure.keep(image);
        images[it->first] = image;
        put(document, figure.url, image);
        // Erasing ends the life of the entry that figure refers to, so it comes last; it also
        // gives the next position, which is why only the skipping branch advances.
        it = painting_.erase(it);
    }
}

void LayoutFigures::put(QTextDocument& document, const QUrl& name, const QImage& image)
{
    document.addResource(QTextDocument::ImageResource, name, image);
    if (std::find(installed_.begin(), installed_.end(), name) == installed_.end()) installed_.push_back(name);
}

void LayoutFigures::replaceInstalled(QTextDocument& document)
{
    for (const QUrl& url : std::exchange(installed_, {}))
        document.addResource(QTextDocument::ImageResource, url, QVariant());
}

}  // namespace app
