/*
 * Readies figures in short turns on the window's thread and hands their painting to the background
 * work, whose images go into the cache every view shares. prepare goes on from next_, and a
 * figure's half-made parts stay in its Source between calls. drawing_ holds the names being
 * painted, for drawingIn to look up in a piece; after waitForOne the next drawing to end calls
 * drawn_ once.
 */
#include "widgets/sheet_figures_ahead.h"

#include <QElapsedTimer>
#include <QImage>
#include <algorithm>
#include <memory>
#include <utility>

#include "core/background_work.h"
#include "core/palette.h"
#include "widgets/sheet_figures.h"
#include "widgets/sheet_images.h"

namespace app {

FiguresAhead::FiguresAhead(std::function<void()> drawn) : drawn_(std::move(drawn)) {}

void FiguresAhead::add(const std::vector<QString>& names, const ShownFigures& shown)
{
    for (const QString& name : names)
        sources_.push_back({name, shown.at(imageIndexOf(name)), std::nullopt, std::string(), nullptr});
    next_ = 0;
}

void FiguresAhead::start(const std::vector<QString>& sources, const ShownFigures& shown)
{
    sources_.clear();
    add(sources, shown);
}

void FiguresAhead::addSourcesOf(const std::string& richText, const ShownFigures& shown)
{
    std::vector<QString> names;
    std::set<QString> seen;
    addFigureSources(richText, names, seen);
    add(names, shown);
}

// A return from inside the loop leaves next_ where it is, so the next call resumes the same
// figure. Half a turn counts as spent: with turnMs 8, true comes from 4 ms on.
bool FiguresAhead::prepare(const std::vector<std::string>& figures, qreal ratio, BackgroundWork& work,
                           QObject* receiver, const GivenUp& givenUp, int turnMs)
{
    if (next_ >= sources_.size()) return false;
    QElapsedTimer spent;
    spent.start();
    const Palette& palette = currentPalette();
    while (next_ < sources_.size() && spent.elapsed() < turnMs) {
        Source& source = sources_[next_];
        const QString name = source.name;
        const int index = imageIndexOf(name);
        const int percent = source.shown.labelPercent, width = source.shown.drawnWidth;
        if (index < 0 || index >= static_cast<int>(figures.size())) {
            ++next_;
            continue;
        }
        const std::string& svg = figures[static_cast<std::size_t>(index)];
        const FigureKey key = figureKeyOf(svg, palette, ratio, percent, width);
        if (hasFigureImage(key)) {
            ++next_;
            continue;
        }
        // A big figure's layers take turns: its SVG as drawn, then its texts' outlines a turn's worth
        // at a time, then the layers. A 75-part circuit's took 80–110 ms in one.
        if (source.asDrawn && source.asDrawnIn != paletteKey(palette)) {
            source.asDrawn.reset();
            source.outlines.reset();
        }
        // Kept layers do not depend on the width, so a figure only drawn narrower than before
        // skips this half.
        if (!source.asDrawn && !hasKeptFigureLayers(svg, palette, percent)) {
            source.asDrawn = themedSvgAsDrawn(svg, palette, percent);
            source.asDrawnIn = paletteKey(palette);
            if (spent.elapsed() >= turnMs / 2) return true;
        }
        if (source.asDrawn) {
            if (!source.outlines) source.outlines = std::make_shared<TextOutlinesAhead>(*source.asDrawn);
            const int left = static_cast<int>(std::max<qint64>(turnMs - spent.elapsed(), 1));
            if (!source.outlines->outline(left) || spent.elapsed() >= turnMs / 2) return true;
        }
        FigureLayers layers =
            themedFigureLayers(svg, palette, percent, true, source.asDrawn ? &*source.asDrawn : nullptr);
        source.asDrawn.reset();
        source.outlines.reset();
        // Moved on before the raster check, so a figure left to its slice is not taken up again.
        ++next_;
        if (!rasterOnly(layers)) continue;  // drawn by its slice
        drawing_.insert(name);
        auto image = std::make_shared<QImage>();
        // Both functions capture copies of the name and key, as source refers into sources_, which
        // may be cleared or grow meanwhile.
        work.run(
            receiver,
            [&work, givenUp, image, layers = std::move(layers), ratio, width] {
                if (!work.stopRequested() && !givenUp()) *image = drawnFigure(layers, ratio, Qt::transparent, width);
            },
            [this, image, key, name, live = std::weak_ptr<char>(live_)] {
                // Kept before the check of live_, since the image serves other views too; this is
                // not touched until that check has passed.
                if (!image->isNull() && !hasFigureImage(key)) keepFigureImage(key, *image);
                if (live.expired()) return;  // cleared, or these gone
                // Erases one entry, not the name: of two drawings of "f:3", the other still
                // counts.
                if (const auto it = drawing_.find(name); it != drawing_.end()) drawing_.erase(it);
                if (waiting_) {
                    // Reset first, so that drawn_ may call waitForOne again.
                    waiting_ = false;
                    drawn_();
                }
            });
    }
    return spent.elapsed() >= turnMs / 2;
}

bool FiguresAhead::drawingIn(const QString& piece) const
{
    // The closing quote keeps "f:1" from matching "f:12".
    return std::any_of(drawing_.begin(), drawing_.end(), [&](const QString& name) {
        return piece.contains(QStringLiteral("src=\"") + name + QLatin1Char('"'));
    });
}

void FiguresAhead::clear()
{
    // Replacing the token expires the weak pointers of running drawings, whose ends could
    // otherwise erase a same-named entry added later.
    live_ = std::make_shared<char>();
    sources_.clear();
    next_ = 0;
    drawing_.clear();
    waiting_ = false;
}

}  // namespace app
