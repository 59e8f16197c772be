// A sheet view's rendering growing in slices: its card's pieces come in from the event loop, read on
// the background work when the view has one, with the figures they show drawn there ahead of them
// and the sheet's data tables decided there meanwhile.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPoint>
#include <QRect>
#include <QTextDocument>
#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/background_work.h"
#include "core/palette.h"
#include "core/qt_convert.h"
#include "widgets/sheet_figures.h"
#include "widgets/sheet_images.h"
#include "widgets/sheet_render.h"
#include "widgets/sheet_view.h"
#include "widgets/sheet_view_layout.h"

namespace app {

// Qt reads and lays out a document whole, and a table with everything in it whole again on each
// change: "Beregn" on a 20-part circuit took 300 ms, on a 100-part one 1,6 s, against 5–41 ms for
// a plain QTextBrowser given the first screenful of the same sheet (bench_responsive). Here the
// card becomes a frame, which Qt lays out only where it changes, its content comes in pieces cut
// before its tables, as far down as is seen at once, and the rest from the event loop in slices
// of about kSliceMs each (bench_responsive gives the times beside the plain browser's).
void SheetView::growFromStart(const CardPieces& cut, const QString& css)
{
    SheetRender& r = *render_;
    // The pieces are read with it; it goes once the last one is in.
    document()->setDefaultStyleSheet(css);
    setHtml(toQ(cut.before));
    r.slices.start(*document(), cut);
    const qreal width = std::max(viewport()->width(), 200);
    if (document()->textWidth() != width) document()->setTextWidth(width);
    // Laid out at once: what the page shows of the view, and at least the window's height, which
    // is what shows once the page has scrolled to the view's top. At the view's show its page shows
    // its top, and only what of the window lies below the view's top can be seen: the window's
    // height there held a first visit's turn with a sheet below the fold.
    const QRect seen = visibleRegion().boundingRect();
    const qreal wanted = r.choices.start == RenderStart::atShow
                             ? std::max(window()->height() - mapTo(window(), QPoint()).y(), 0)
                             : std::max(window()->height(), seen.isEmpty() ? 0 : seen.bottom() + 1);
    while (!r.slices.whole() && document()->size().height() < wanted) r.slices.appendPieces(0);
    r.figuresAhead.start(background_ ? figureSourcesOf(cut.pieces, r.slices.piecesTaken()) : std::vector<QString>(),
                         r.shown.figures);
    r.sliceChars = kFirstSliceChars;
    viewport()->update();  // the paint is asked for before the first slice is queued
    queueSlice(true);
}

// A growing sheet's data tables are checked on the background work meanwhile, laid out alone
// (tablesVerdict): until the verdict, a slice takes no piece holding one. Without a verdict (a
// figure among the tables), the whole sheet is checked once it is in.
void SheetView::decideTablesAhead(RenderedText shown, const QString& css)
{
    render_->decidingTables = true;
    auto decided = std::make_shared<std::optional<TablesAhead>>();
    ViewLayout layout = viewLayoutOf(*document());
    layout.css = css;
    layout.maths = sheet_.maths;
    layout.ratio = devicePixelRatioF();
    BackgroundWork& work = *background_;
    work.run(
        this,
        [&work, decided, shown = std::make_shared<const RenderedText>(std::move(shown)), layout = std::move(layout),
         known = tablesVerdict_, text = sheet_.text, own = figureOwnWidths_,
         state = richTextState(render_->choices, render_->tables), givenUp = render_->givenUp, scale = textScale(),
         palette = currentPalette(), documentCss = sheetDocumentCss()] {
            if (work.stopRequested() || givenUp()) return;
            *decided = tablesAhead(*shown, layout, known, [&](const std::vector<int>& narrow) {
                RichTextState narrowState = state;
                narrowState.narrowTables = narrow;
                return screenRendering(text, narrowState, own, scale, palette, documentCss, true);
            });
        },
        [this, decided, render = std::weak_ptr<const SheetRender>(render_)] {
            if (!isCurrent(render) || !render_->decidingTables) return;
            render_->decidingTables = false;
            if (*decided) tablesVerdict_ = (*decided)->verdict;
            // Once the sheet is in, the whole sheet's check has the say.
            if (*decided && !render_->slices.whole()) takeTablesAhead(std::move(**decided));
            queueSlice(false);
        });
}

// With tables to write narrow, the sheet goes on with the pieces of the one written so when the
// document holds only pieces the two share; else that one is shown in its place by a rendering of
// its own, as renderAgain would show it.
void SheetView::takeTablesAhead(TablesAhead decided)
{
    render_->tables = {decided.verdict->narrow, true};
    if (!decided.narrowed) return;
    RenderedText& narrowed = *decided.narrowed;
    if (narrowed.cut && render_->slices.piecesTaken() <= decided.samePieces) {
        render_->shown.places = placesInSlices(std::move(narrowed.places), *narrowed.cut);
        document()->setDefaultStyleSheet(toQ(narrowed.css));
        render_->slices.continueWith(std::move(decided.pieces));
        return;
    }
    SheetRender& again = newRender(render_->choices, render_->tables);
    again.writtenText = std::make_unique<RenderedText>(std::move(narrowed));
    again.figuresAhead.addSourcesOf(again.writtenText->richText, again.writtenText->figures);
}

// The next slice's pieces read on the background work, as a long table held the window's thread
// 25–45 ms to read on a 100-part circuit. The slice is queued once they are read.
void SheetView::readPiecesAhead()
{
    render_->slices.readPiecesAhead(render_->sliceChars, *background_, this, render_->givenUp,
                                    [this, render = std::weak_ptr<const SheetRender>(render_)] {
                                        if (!isCurrent(render)) return;
                                        render_->readMs = 0;  // none of the window's thread
                                        queueSlice(false);
                                    });
}

namespace {

const QEvent::Type kSliceEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// The next slice of the rendering it was queued for.
struct SliceEvent : QEvent {
    SliceEvent(std::weak_ptr<const SheetRender> render, bool first)
        : QEvent(kSliceEvent), render(std::move(render)), first(first)
    {
    }
    std::weak_ptr<const SheetRender> render;
    bool first;
};

}  // namespace

void SheetView::customEvent(QEvent* event)
{
    if (event->type() != kSliceEvent) return QTextBrowser::customEvent(event);
    const auto* slice = static_cast<SliceEvent*>(event);
    if (isCurrent(slice->render)) runSlice(slice->first);
}

// Posted at low priority, as Qt posts a window's paint, and such events keep their order: the
// paint the click asked for comes before the first slice, however the page's own queued work
// (its scroll to the result sends the queued layouts at once) reorders the rest.
void SheetView::queueSlice(bool first)
{
    if (isComplete()) return;
    QCoreApplication::postEvent(this, new SliceEvent(render_, first), Qt::LowEventPriority);
}

void SheetView::runSlice(bool first)
{
    SheetRender& r = *render_;
    if (std::exchange(r.fitQueued, false)) {
        checkWholeSheet();
        return;
    }
    // A text written on the background work is shown once the figures it shows are drawn there.
    if (r.writtenText) {
        if (prepareFiguresAhead() || r.figuresAhead.toPrepare()) {
            queueSlice(false);
        } else if (r.figuresAhead.drawing()) {
            r.figuresAhead.waitForOne();  // the last one's drawing queues the slice
        } else {
            const std::unique_ptr<RenderedText> written = std::move(r.writtenText);
            // Freeing the whole sheet's layout here took 20–30 ms.
            droppedDocuments_.replaceDocument(*this);
            showText(std::move(*written));
            checkWholeSheet();
        }
        return;
    }
    if (!r.slices.started() || isComplete() || r.slices.reading()) return;  // a read's end queues the slice
    // Behind the start's paint; the slices begin a turn later, once the pass that paints is over.
    if (first) {
        queueSlice(false);
        return;
    }
    if (prepareFiguresAhead()) {
        queueSlice(false);
        return;
    }
    QElapsedTimer spent;
    spent.start();
    if (!r.slices.batchRead()) {
        if (r.figuresAhead.drawingIn(r.slices.nextPiece())) {
            r.figuresAhead.waitForOne();  // the figure's drawing queues the slice once it is done
            return;
        }
        if (r.waitsForTables(r.slices.nextPiece())) return;  // the verdict queues the slice
        if (background_) {
            readPiecesAhead();
            return;
        }
        r.slices.readPieces(r.sliceChars);
        r.readMs = spent.restart();
        // A long table is laid out about as long as it is read: after a long read the insertion
        // waits for the next turn, so that a turn holds one of the two.
        if (r.readMs > kSliceMs) {
            queueSlice(false);
            return;
        }
    }
    r.slices.insertReadPieces();
    fitHeight();
    // The next slice takes as much as this one's time says fits in kSliceMs, never less than
    // the first: each insertion goes through the whole document, and on a busy machine ever
    // smaller slices would make the sheet take ever longer to come in.
    const qint64 ms = std::max<qint64>(r.readMs + spent.elapsed(), 1);
    r.sliceChars = std::clamp<qsizetype>(r.sliceChars * kSliceMs / ms, std::max(r.sliceChars / 2, kFirstSliceChars),
                                         std::min(r.sliceChars * 2, kMostSliceChars));
    if (r.slices.whole()) {
        // A turn of its own: the check goes through the whole document.
        r.fitQueued = true;
        queueSlice(false);
    } else if (background_ && !r.figuresAhead.drawingIn(r.slices.nextPiece()) &&
               !r.waitsForTables(r.slices.nextPiece()))
        readPiecesAhead();  // read while this insertion is painted
    else
        queueSlice(false);
}

// The figures of the pieces still to come are drawn on the background work while the slices come
// in (FiguresAhead), a turn's worth at a time. True when this turn is spent.
bool SheetView::prepareFiguresAhead()
{
    return background_ && render_->figuresAhead.prepare(sheet_.figures, devicePixelRatioF(), *background_, this,
                                                        render_->givenUp, kSliceMs);
}

}  // namespace app
