#include "widgets/sheet_figure_room.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/qt_convert.h"
#include "widgets/sheet_figures.h"
#include "widgets/sheet_markup.h"
#include "widgets/sheet_slices.h"

namespace app {

namespace {

// About a screenful of a sheet's markup: laying it out takes a few milliseconds.
constexpr std::size_t kMostChars = 16000;

}  // namespace

std::optional<int> firstFigureOverhang(const std::string& richText, const ShownFigures& shown, const QString& css,
                                       const QFont& font, const QTextDocument& like, int viewWidth)
{
    const std::optional<FigureSource> figure = nextFigureSource(richText, 0);
    if (!figure || !figure->inImg || !figure->index || figure->sourceEnd == std::string::npos ||
        !shown.sized(static_cast<int>(*figure->index)))
        return std::nullopt;
    const std::size_t tagEnd = richText.find('>', figure->sourceEnd);
    if (tagEnd == std::string::npos || tagEnd >= kMostChars) return std::nullopt;
    QTextDocument probe;
    probe.setUndoRedoEnabled(false);
    probe.setDefaultFont(font);
    probe.setDocumentMargin(like.documentMargin());
    probe.setDefaultTextOption(like.defaultTextOption());
    probe.documentLayout()->setPaintDevice(like.documentLayout()->paintDevice());
    // An image stands at its tag's size, scaled for the device as the view's drawn one is.
    const std::size_t sourceStart = figure->at + 5;
    QImage blank(1, 1, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    probe.addResource(QTextDocument::ImageResource,
                      QUrl(toQ(richText.substr(sourceStart, figure->sourceEnd - sourceStart))), blank);
    probe.setDefaultStyleSheet(css);
    const int width = std::max(viewWidth, 200);
    const std::string head = richText.substr(0, tagEnd + 1);
    // A figure in the card goes into the card's frame, as the view's slices put it there: the frame
    // takes a pixel more than the card's table where a figure fills it.
    if (const std::optional<CardPieces> cut = openCardPiecesOf(head)) {
        probe.setHtml(toQ(cut->before));
        probe.setTextWidth(width);
        SheetSlices slices([](const QString&) { return false; });
        slices.start(probe, *cut);
        while (!slices.whole()) slices.appendPieces(std::numeric_limits<qsizetype>::max());
    } else {
        probe.setHtml(toQ(head));
        probe.setTextWidth(width);
    }
    return static_cast<int>(std::ceil(probe.size().width())) - width;
}

}  // namespace app
