#include "widgets/sheet_figures_ahead.h"

#include <QElapsedTimer>
#include <QImage>
#include <QUrl>
#include <algorithm>
#include <memory>
#include <utility>

#include "core/background_work.h"
#include "core/palette.h"
#include "widgets/sheet_figures.h"
#include "widgets/sheet_images.h"

namespace app {

FiguresAhead::FiguresAhead(std::function<void()> drawn) : drawn_(std::move(drawn)) {}

void FiguresAhead::start(std::vector<QString> sources)
{
    sources_ = std::move(sources);
    next_ = 0;
}

void FiguresAhead::addSourcesOf(const std::string& richText)
{
    std::set<QString> seen;
    addFigureSources(richText, sources_, seen);
    next_ = 0;
}

bool FiguresAhead::prepare(const std::vector<std::string>& figures, qreal ratio, BackgroundWork& work,
                           QObject* receiver, int turnMs)
{
    if (next_ >= sources_.size()) return false;
    QElapsedTimer spent;
    spent.start();
    const Palette& palette = currentPalette();
    while (next_ < sources_.size() && spent.elapsed() < turnMs) {
        const QString& name = sources_[next_++];
        const int index = imageIndexOf(name);
        if (index < 0 || index >= static_cast<int>(figures.size())) continue;
        const std::string& svg = figures[static_cast<std::size_t>(index)];
        const int percent = figureLabelPercent(QUrl(name)), width = figureShownWidth(QUrl(name));
        const FigureKey key = figureKeyOf(svg, palette, ratio, percent, width);
        if (hasFigureImage(key)) continue;
        FigureLayers layers = themedFigureLayers(svg, palette, percent, true);
        if (!rasterOnly(layers)) continue;  // drawn by its slice
        drawing_.insert(name);
        auto image = std::make_shared<QImage>();
        work.run(
            receiver,
            [&work, image, layers = std::move(layers), ratio, width] {
                if (!work.stopRequested()) *image = drawnFigure(layers, ratio, Qt::transparent, width);
            },
            [this, image, key, name, generation = generation_] {
                if (!image->isNull() && !hasFigureImage(key)) keepFigureImage(key, *image);
                if (generation != generation_) return;
                drawing_.erase(name);
                if (waiting_) {
                    waiting_ = false;
                    drawn_();
                }
            });
    }
    return spent.elapsed() >= turnMs / 2;
}

bool FiguresAhead::drawingIn(const QString& piece) const
{
    return std::any_of(drawing_.begin(), drawing_.end(), [&](const QString& name) {
        return piece.contains(QStringLiteral("src=\"") + name + QLatin1Char('"'));
    });
}

void FiguresAhead::clear()
{
    ++generation_;
    sources_.clear();
    next_ = 0;
    drawing_.clear();
    waiting_ = false;
}

}  // namespace app
