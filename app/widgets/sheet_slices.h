#pragma once
// The pieces of a sheet's card that a sheet view adds to its document a slice at a time: the card
// becomes a frame at the document's end, and each batch of pieces is read inside the card's own
// markup (so it inherits what the whole sheet would) and inserted at the frame's end, a long table
// in it a block of rows at a time (cellContentInBlocks). A long card inside it becomes a frame in
// the card's frame, its pieces read inside both cards' markup. When and how much comes in is the
// view's to say; this holds the pieces, the read batch and the cards.

#include <QPointer>
#include <QString>
#include <QTextBlockFormat>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "widgets/sheet_markup.h"

class QObject;
class QTextDocument;

namespace app {

class BackgroundWork;
class GivenUp;

class SheetSlices {
public:
    // waitsForFigure tells whether a piece shows a figure still being drawn: a batch ends before it.
    explicit SheetSlices(std::function<bool(const QString&)> waitsForFigure);

    // Puts the card at the document's end as an empty frame and keeps its pieces to come.
    void start(QTextDocument& document, const CardPieces& cut);
    // Drops the pieces still to come, a read still running included; so does the slices' end.
    void clear();
    // Goes on with the pieces of another cut of the card that has the pieces taken so far in common.
    void continueWith(std::vector<QString> pieces);

    // Started and not cleared since.
    bool started() const { return !cards_.empty() && !cards_.front().frame.isNull(); }
    // Every piece is in the document: none is left, nor read or being read.
    bool whole() const { return nextPiece_ >= contentEnd_ && !batchRead() && !readingBatch_; }
    bool reading() const { return readingBatch_; }
    // Read and not yet all inserted.
    bool batchRead() const { return nextBlock_ < readBatch_.size(); }
    // The first piece of content not yet read (a card's opening or closing is none); empty when
    // none is left.
    const QString& nextPiece() const;
    // How many pieces were taken for reading.
    std::size_t piecesTaken() const { return nextPiece_; }
    // Whether the piece holds a data table: looked at once for each piece to come, given as
    // nextPiece gives it; any other text each time.
    bool holdsDataTable(const QString& piece) const;

    // Adds the next pieces, together up to about chars characters and at least one, in one
    // insertion: Qt goes through the whole document's frames once for each.
    void appendPieces(qsizetype chars);
    // Reads the next pieces, together up to about chars characters and at least one, for the next
    // insertion.
    void readPieces(qsizetype chars);
    // The same on the background work; then runs once they are read, unless cleared meanwhile. While
    // blocks of the last read are still to come, nothing is read and then runs at once. A read not
    // begun once givenUp is set is never done.
    void readPiecesAhead(qsizetype chars, BackgroundWork& work, QObject* receiver, const GivenUp& givenUp,
                         std::function<void()> then);
    // Inserts the pieces read at the card's end, or the next block of a long table in them; the last
    // leaves the document without its style sheet.
    void insertReadPieces();

private:
    // A card the pieces go into: its frame, and the markup a piece in it is read inside.
    struct Card {
        QPointer<QTextFrame> frame;
        QString opening;
        QString closing;
    };
    enum class Piece { content, opening, closing };

    void notePieces();
    void openCards();
    void closeCards();
    QString takeBatch(qsizetype chars, std::size_t& cards);

    std::function<bool(const QString&)> waitsForFigure_;
    std::shared_ptr<char> live_ = std::make_shared<char>();  // a read's end finds it gone once cleared
    std::vector<QString> pieces_;                            // of the sheet being shown in slices
    std::vector<Piece> kinds_;                               // of each of pieces_
    std::size_t contentEnd_ = 0;                             // just after the last piece of content
    std::size_t nextPiece_ = 0;                              // the first piece not yet in the document
    std::vector<QTextDocumentFragment> readBatch_;           // pieces read, in blocks each added by a slice
    std::size_t nextBlock_ = 0;
    QTextBlockFormat batchFormat_;    // of their first block
    bool batchFormatted_ = false;     // which goes in as the first block of a card inside the card, or after one
    bool formatFirstBlock_ = false;   // the next batch's does
    bool batchOpensBlock_ = false;    // the batch begins with text, not a table
    QPointer<QTextFrame> batchCard_;  // where they go
    bool readingBatch_ = false;       // on the background work
    std::vector<Card> cards_;         // the sheet's card, then each card open inside it
    // Whether each of pieces_ holds a data table, once looked at.
    mutable std::vector<std::optional<bool>> dataTables_;
};

}  // namespace app
