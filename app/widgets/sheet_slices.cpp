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

// The content of the innermost card's cell in html read on its own (the cards' openings, pieces,
// their closings), read as the view's own document would: so it takes what it inherits in the
// cards (the table's text size, the cell's paper). In blocks when it holds a long table. Any
// thread: the import loads no image.
std::vector<QTextDocumentFragment> readCardContent(const QString& html, const ViewLayout& layout, std::size_t cards,
                                                   QTextBlockFormat& firstFormat)
{
    QTextDocument piece;
    piece.setUndoRedoEnabled(false);
    piece.setDefaultStyleSheet(layout.css);
    piece.setDefaultFont(layout.font);
    piece.setHtml(html);
    QTextFrame* holder = piece.rootFrame();
    QTextTable* table = nullptr;
    for (std::size_t level = 0; level < cards; ++level) {
        const QList<QTextFrame*> frames = holder->childFrames();
        table = frames.isEmpty() ? nullptr : qobject_cast<QTextTable*>(frames.first());
        if (!table) return {QTextDocumentFragment()};
        holder = table;
    }
    if (!table) return {QTextDocumentFragment()};
    std::vector<QTextDocumentFragment> out = cellContentInBlocks(piece, table->cellAt(0, 0), layout);
    firstFormat = table->cellAt(0, 0).firstCursorPosition().blockFormat();
    // A fragment of text alone (the head of a card inside the card) has not made its document's
    // frame yet: its insertion would make it on the window's thread, a child of a document of this one.
    if (table->childFrames().isEmpty())
        for (const QTextDocumentFragment& fragment : out) (void)fragment.toHtml();
    return out;
}

// Inserted into, the block shows: one left empty beside a card's frame was hidden.
void showBlock(const QTextCursor& at)
{
    QTextBlock block = at.block();
    if (block.isVisible()) return;
    block.setVisible(true);
    at.document()->markContentsDirty(block.position(), block.length());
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
    cards_ = {Card{end.insertFrame(cardFrameFormat(cut.look)), toQ(cut.opening), toQ(cut.closing)}};
    hideIfEmpty(&document, cards_.front().frame->firstCursorPosition().block().previous());
    hideIfEmpty(&document, document.lastBlock());
    pieces_.clear();
    for (const std::string& piece : cut.pieces) pieces_.push_back(toQ(piece));
    notePieces();
    nextPiece_ = 0;
    formatFirstBlock_ = true;
}

void SheetSlices::continueWith(std::vector<QString> pieces)
{
    pieces_ = std::move(pieces);
    notePieces();
}

// Which pieces open or close a card, and where the content ends.
void SheetSlices::notePieces()
{
    static const QString tableOpen = QStringLiteral("<table");
    kinds_.assign(pieces_.size(), Piece::content);
    contentEnd_ = 0;
    for (std::size_t at = 0; at < pieces_.size(); ++at) {
        const QString& piece = pieces_[at];
        // Only a short piece is looked at closer.
        const bool mark = piece.size() < 1000 && (piece.startsWith(tableOpen) || piece.startsWith(QLatin1String("</")));
        if (mark && cardOpeningPiece(toStd(piece)))
            kinds_[at] = Piece::opening;
        else if (mark && cardClosingPiece(toStd(piece)))
            kinds_[at] = Piece::closing;
        else
            contentEnd_ = at + 1;
    }
    dataTables_.assign(pieces_.size(), std::nullopt);
}

void SheetSlices::clear()
{
    live_ = std::make_shared<char>();
    pieces_.clear();
    kinds_.clear();
    contentEnd_ = 0;
    dataTables_.clear();
    nextPiece_ = 0;
    cards_.clear();
    batchCard_ = nullptr;
    formatFirstBlock_ = false;
    readBatch_.clear();
    nextBlock_ = 0;
    readingBatch_ = false;
}

const QString& SheetSlices::nextPiece() const
{
    static const QString none;
    for (std::size_t at = nextPiece_; at < contentEnd_; ++at)
        if (kinds_[at] == Piece::content) return pieces_[at];
    return none;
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

// The cards that open before the next piece of content, each a frame at the end of the one it is
// in, as the whole sheet has it a table there.
void SheetSlices::openCards()
{
    for (; nextPiece_ < pieces_.size() && kinds_[nextPiece_] != Piece::content; ++nextPiece_) {
        if (kinds_[nextPiece_] == Piece::closing) {
            if (cards_.size() > 1) cards_.pop_back();
            formatFirstBlock_ = true;
            continue;
        }
        QTextFrame* holder = cards_.back().frame;
        QTextDocument* document = holder->document();
        QTextCursor end = holder->lastCursorPosition();
        const std::optional<CardLook> look = cardOpeningPiece(toStd(pieces_[nextPiece_]));
        const bool first = end.block() == holder->firstCursorPosition().block();
        QTextFrame* card = end.insertFrame(cardFrameFormat(look.value_or(CardLook())));
        // Beside a table, the empty line that starts a cell, or follows the table, takes no room;
        // an empty block of the content before it does.
        if (first) hideIfEmpty(document, card->firstCursorPosition().block().previous());
        hideIfEmpty(document, card->lastCursorPosition().block().next());
        cards_.push_back(Card{card, pieces_[nextPiece_], toQ(CardPieces().closing)});
        formatFirstBlock_ = true;
    }
}

// The cards that close after the last piece taken.
void SheetSlices::closeCards()
{
    for (; nextPiece_ < pieces_.size() && kinds_[nextPiece_] == Piece::closing; ++nextPiece_) {
        if (cards_.size() > 1) cards_.pop_back();
        formatFirstBlock_ = true;
    }
}

// The next pieces of content, together up to about chars characters and at least one, in the
// markup of the cards they are in (how many, cards).
QString SheetSlices::takeBatch(qsizetype chars, std::size_t& cards)
{
    openCards();
    batchFormatted_ = std::exchange(formatFirstBlock_, false);
    QString batch = pieces_[nextPiece_++];
    while (nextPiece_ < pieces_.size() && kinds_[nextPiece_] == Piece::content &&
           batch.size() + pieces_[nextPiece_].size() <= chars && !waitsForFigure_(pieces_[nextPiece_]))
        batch += pieces_[nextPiece_++];
    batchOpensBlock_ = !batch.startsWith(QLatin1String("<table"));
    batchCard_ = cards_.back().frame;
    cards = cards_.size();
    QString opening, closing;
    for (const Card& card : cards_) {
        opening += card.opening;
        closing.prepend(card.closing);
    }
    closeCards();
    return opening + batch + closing;
}

// The card's document is the view's.
void SheetSlices::readPieces(qsizetype chars)
{
    std::size_t cards = 0;
    const QString batch = takeBatch(chars, cards);
    readBatch_ = readCardContent(batch, viewLayoutOf(*batchCard_->document()), cards, batchFormat_);
    nextBlock_ = 0;
}

// The batch is taken here, with the document's layout as it is now; only the reading is on the
// background work.
void SheetSlices::readPiecesAhead(qsizetype chars, BackgroundWork& work, QObject* receiver, const GivenUp& givenUp,
                                  std::function<void()> then)
{
    if (batchRead()) {
        then();
        return;
    }
    auto read = std::make_shared<std::vector<QTextDocumentFragment>>();
    auto format = std::make_shared<QTextBlockFormat>();
    readingBatch_ = true;
    std::size_t cards = 0;
    QString html = takeBatch(chars, cards);
    work.run(
        receiver,
        [&work, givenUp, read, format, html = std::move(html), layout = viewLayoutOf(*batchCard_->document()), cards] {
            if (!work.stopRequested() && !givenUp()) *read = readCardContent(html, layout, cards, *format);
        },
        [this, read, format, then = std::move(then), live = std::weak_ptr<char>(live_)] {
            if (live.expired()) return;  // cleared, or the slices gone
            readingBatch_ = false;
            readBatch_ = std::move(*read);
            batchFormat_ = *format;
            nextBlock_ = 0;
            then();
        });
}

void SheetSlices::insertReadPieces()
{
    QTextDocument* document = batchCard_->document();
    if (batchRead()) {
        QTextCursor end = batchCard_->lastCursorPosition();
        showBlock(end);
        // The first block of a card inside the card, or after one, is the piece's first block: it
        // takes its look (the heading's room below it), as it does in the whole sheet.
        if (nextBlock_ == 0 && batchFormatted_ && end.block().length() == 1) end.setBlockFormat(batchFormat_);
        // A batch that begins with a paragraph after one that ended with one begins a block of its
        // own, as in the whole sheet; inserted at the end of the last, its first line went into it.
        if (nextBlock_ == 0 && batchOpensBlock_ && end.block().length() > 1) end.insertBlock(batchFormat_);
        end.insertFragment(readBatch_[nextBlock_++]);
    }
    if (!batchRead()) {
        readBatch_.clear();
        nextBlock_ = 0;
    }
    if (whole()) {
        pieces_.clear();
        kinds_.clear();
        contentEnd_ = 0;
        dataTables_.clear();
        nextPiece_ = 0;
        document->setDefaultStyleSheet(QString());
    }
}

}  // namespace app
