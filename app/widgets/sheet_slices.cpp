#include "widgets/sheet_slices.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <memory>
#include <utility>

#include "core/background_work.h"
#include "core/qt_convert.h"
#include "widgets/sheet_table_blocks.h"
#include "widgets/sheet_view_layout.h"

namespace app {

namespace {

// The card as a frame of the document: drawn as the card's table is, but laid out like the
// document itself, so that what is added at its end is laid out alone.
QTextFrameFormat cardFrameFormat(const CardLook& look)
{
    QTextFrameFormat format;
    format.setBorder(look.border);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderBrush(QColor(toQ(look.line)));
    format.setBackground(QColor(toQ(look.paper)));
    // The table draws its collapsed border a pixel inside its box, and its cell's content 1,5 px
    // further in than border and padding.
    format.setPadding(look.padding + 0.5);
    format.setMargin(1);
    format.setTopMargin(look.topMargin + 1);
    format.setBottomMargin(look.bottomMargin + 1);
    return format;
}

// An empty line beside a table takes no room; beside a frame it would.
void hideIfEmpty(QTextDocument* document, const QTextBlock& block)
{
    if (!block.isValid() || block.length() != 1) return;
    QTextBlock hidden = block;
    hidden.setVisible(false);
    document->markContentsDirty(block.position(), block.length());
}

// The content of the card's cell in html read on its own (the card's opening, pieces, its
// closing), read as the view's own document would: so it takes what it inherits in the card (the
// table's text size, the cell's paper). In blocks when it holds a long table. Any thread: the import
// loads no image.
std::vector<QTextDocumentFragment> readCardContent(const QString& html, const ViewLayout& layout)
{
    QTextDocument piece;
    piece.setUndoRedoEnabled(false);
    piece.setDefaultStyleSheet(layout.css);
    piece.setDefaultFont(layout.font);
    piece.setHtml(html);
    const QList<QTextFrame*> frames = piece.rootFrame()->childFrames();
    auto* table = frames.isEmpty() ? nullptr : qobject_cast<QTextTable*>(frames.first());
    if (!table) return {QTextDocumentFragment()};
    return cellContentInBlocks(piece, table->cellAt(0, 0), layout);
}

}  // namespace

SheetSlices::SheetSlices(std::function<bool(const QString&)> waitsForFigure)
    : waitsForFigure_(std::move(waitsForFigure))
{
}

void SheetSlices::start(QTextDocument& document, const CardPieces& cut)
{
    QTextCursor end(&document);
    end.movePosition(QTextCursor::End);
    card_ = end.insertFrame(cardFrameFormat(cut.look));
    cardOpening_ = toQ(cut.opening);
    cardClosing_ = toQ(cut.closing);
    hideIfEmpty(&document, card_->firstCursorPosition().block().previous());
    hideIfEmpty(&document, document.lastBlock());
    pieces_.clear();
    for (const std::string& piece : cut.pieces) pieces_.push_back(toQ(piece));
    dataTables_.assign(pieces_.size(), std::nullopt);
    nextPiece_ = 0;
}

void SheetSlices::continueWith(std::vector<QString> pieces)
{
    pieces_ = std::move(pieces);
    dataTables_.assign(pieces_.size(), std::nullopt);
}

void SheetSlices::clear()
{
    live_ = std::make_shared<char>();
    pieces_.clear();
    dataTables_.clear();
    nextPiece_ = 0;
    card_ = nullptr;
    readBatch_.clear();
    nextBlock_ = 0;
    readingBatch_ = false;
}

const QString& SheetSlices::nextPiece() const
{
    static const QString none;
    return nextPiece_ < pieces_.size() ? pieces_[nextPiece_] : none;
}

// The piece asked about is the next one: a batch ends before it, or a slice waits for it.
bool SheetSlices::holdsDataTable(const QString& piece) const
{
    for (std::size_t at = nextPiece_; at < pieces_.size(); ++at) {
        if (&pieces_[at] != &piece) continue;
        if (!dataTables_[at].has_value()) dataTables_[at] = !dataTablePlaces(toStd(piece)).data.empty();
        return *dataTables_[at];
    }
    return !dataTablePlaces(toStd(piece)).data.empty();
}

void SheetSlices::appendPieces(qsizetype chars)
{
    if (!batchRead()) readPieces(chars);
    insertReadPieces();
}

// The next pieces, together up to about chars characters and at least one, in the card's html.
QString SheetSlices::takeBatch(qsizetype chars)
{
    QString batch = pieces_[nextPiece_++];
    while (nextPiece_ < pieces_.size() && batch.size() + pieces_[nextPiece_].size() <= chars &&
           !waitsForFigure_(pieces_[nextPiece_]))
        batch += pieces_[nextPiece_++];
    return cardOpening_ + batch + cardClosing_;
}

// The card's document is the view's.
void SheetSlices::readPieces(qsizetype chars)
{
    readBatch_ = readCardContent(takeBatch(chars), viewLayoutOf(*card_->document()));
    nextBlock_ = 0;
}

// The batch is taken here, with the document's layout as it is now; only the reading is on the
// background work.
void SheetSlices::readPiecesAhead(qsizetype chars, BackgroundWork& work, QObject* receiver, std::function<void()> then)
{
    if (batchRead()) {
        then();
        return;
    }
    auto read = std::make_shared<std::vector<QTextDocumentFragment>>();
    readingBatch_ = true;
    work.run(
        receiver,
        [&work, read, html = takeBatch(chars), layout = viewLayoutOf(*card_->document())] {
            if (!work.stopRequested()) *read = readCardContent(html, layout);
        },
        [this, read, then = std::move(then), live = std::weak_ptr<char>(live_)] {
            if (live.expired()) return;  // cleared, or the slices gone
            readingBatch_ = false;
            readBatch_ = std::move(*read);
            nextBlock_ = 0;
            then();
        });
}

void SheetSlices::insertReadPieces()
{
    QTextDocument* document = card_->document();
    if (batchRead()) card_->lastCursorPosition().insertFragment(readBatch_[nextBlock_++]);
    if (!batchRead()) {
        readBatch_.clear();
        nextBlock_ = 0;
    }
    if (whole()) {
        pieces_.clear();
        dataTables_.clear();
        nextPiece_ = 0;
        document->setDefaultStyleSheet(QString());
    }
}

}  // namespace app
