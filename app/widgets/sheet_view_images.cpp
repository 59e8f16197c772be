// A sheet view's images: each "f:" and "m:" source the layout asks for answered from the sheet's own
// lists, drawn here, laid out as a blank and drawn after the show, or painted on the background
// work while the layout goes on.

#include <QImage>
#include <QTextDocument>
#include <QUrl>
#include <QVariant>
#include <optional>

#include "widgets/sheet_images.h"
#include "widgets/sheet_view.h"

namespace app {

// A figure the layout asks for that is not drawn yet is painted on the background work, so that
// the layout goes on meanwhile (LayoutFigures). Nothing when the view has no background work or
// the figure is drawn or drawn here already.
std::optional<QImage> SheetView::paintFigureForLayout(const QUrl& name, const QImage* blank)
{
    const QString source = name.toString();
    if (!background_ || !source.startsWith(QLatin1String("f:"))) return std::nullopt;
    if (layoutFigures_.has(source)) {
        if (std::optional<QImage> blank = layoutFigures_.blankWhilePainting(source)) return blank;
        installPaintedFigures(false);
        return imageCache_[source];
    }
    return layoutFigures_.paint(
        name, render_->shown.figures.at(imageIndexOf(source)), sheet_.figures, devicePixelRatioF(), *background_, this,
        [this] { installPaintedFigures(false); }, blank);
}

// The image a blank stands for goes into the document in its place: a figure painted on the
// background work (installPaintedFigures puts it there), else drawn here at once.
void SheetView::drawLaterFigure(const QUrl& name)
{
    const QString source = name.toString();
    if (source.startsWith(QLatin1String("f:")))
        if (const auto blank = blankInProportions(sheet_.figures[static_cast<std::size_t>(imageIndexOf(source))]))
            if (paintFigureForLayout(name, &*blank)) return;
    const QImage image = sheetImage(sheet_.figures, sheet_.maths, source, devicePixelRatioF(), render_->shown.figures);
    imageCache_[source] = image;
    layoutFigures_.put(*document(), name, image);
}

// Each figure painted for the layout goes into the document in place of its blank, the same size,
// so nothing is laid out again; waiting, those still being painted too, else only those done.
void SheetView::installPaintedFigures(bool waiting)
{
    layoutFigures_.install(*document(), imageCache_, waiting);
}

QVariant SheetView::loadResource(int type, const QUrl& name)
{
    const QString key = name.toString();
    if (type != QTextDocument::ImageResource ||
        !(key.startsWith(QLatin1String("f:")) || key.startsWith(QLatin1String("m:"))))
        return QVariant();
    SheetRender& r = *render_;
    const ShownFigures& shown = r.shown.figures;
    // A blank for an image not drawn yet, drawn after the layout, before a paint shows it.
    if (r.laterFigures.laying() && background_ && !imageCache_.count(key) && !layoutFigures_.has(key))
        if (std::optional<QImage> blank =
                r.laterFigures.blank(name, sheet_.figures, sheet_.maths, devicePixelRatioF(), shown))
            return *blank;
    if (r.blankFigures && key.startsWith(QLatin1String("f:"))) {
        // A figure shown narrowed: only its width counts, which its tag gives.
        const int index = imageIndexOf(key);
        if (shown.at(index).drawnWidth > 0 && static_cast<std::size_t>(index) < sheet_.figures.size())
            if (std::optional<QImage> blank = blankInProportions(sheet_.figures[static_cast<std::size_t>(index)])) {
                ++r.blanksGiven;
                return *blank;
            }
    }
    if (const auto it = imageCache_.find(key); it != imageCache_.end()) return it->second;
    if (const std::optional<QImage> blank = paintFigureForLayout(name)) return *blank;
    const QImage image = sheetImage(sheet_.figures, sheet_.maths, key, devicePixelRatioF(), shown);
    imageCache_[key] = image;
    return image;
}

}  // namespace app
