#include "widgets/sheet_slices.h"

#include <QTextDocument>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/qt_convert.h"

namespace {

// A card cut into a piece for each entry: a table of numbers where it is true, else a step.
app::CardPieces cardOf(const std::vector<bool>& dataTables)
{
    app::CardPieces cut;
    cut.opening = "<table width=\"100%\"><tr><td>";
    cut.closing = "</td></tr></table>";
    for (std::size_t n = 0; n < dataTables.size(); ++n)
        cut.pieces.push_back(dataTables[n] ? "<div class=\"tbl\"><table class=\"data\"><tr><td>" + std::to_string(n) +
                                                 " Ω</td></tr></table></div>"
                                           : "<div class=\"step\"><p>Trin " + std::to_string(n) + "</p></div>");
    return cut;
}

// Whether the next piece holds a data table, asked as a slice asks it, again, and of a copy of it;
// then the piece goes in. Up to the piece until.
void expectNextPieces(app::SheetSlices& slices, const std::vector<bool>& dataTables, std::size_t until)
{
    for (std::size_t n = slices.piecesTaken(); n < until; ++n) {
        SCOPED_TRACE(n);
        ASSERT_EQ(slices.piecesTaken(), n);
        EXPECT_EQ(slices.holdsDataTable(slices.nextPiece()), dataTables[n]);
        EXPECT_EQ(slices.holdsDataTable(slices.nextPiece()), dataTables[n]) << "asked again";
        EXPECT_EQ(slices.holdsDataTable(QString(slices.nextPiece())), dataTables[n]) << "a copy";
        slices.appendPieces(0);
    }
}

// What each piece holds is noted once it is asked, for the pieces given last: the pieces of another
// cut, or of a new start, are looked at anew, the piece asked last before them too.
TEST(SheetSlices, TellsWhetherEachPieceToComeHoldsADataTable)
{
    const std::vector<bool> first = {false, true, false, false, true}, other = {false, true, true, false, false, true},
                            next = {true, false, false};
    QTextDocument document;
    app::SheetSlices slices([](const QString&) { return false; });
    slices.start(document, cardOf(first));
    expectNextPieces(slices, first, 2);
    EXPECT_FALSE(slices.holdsDataTable(slices.nextPiece()));
    std::vector<QString> pieces;
    for (const std::string& piece : cardOf(other).pieces) pieces.push_back(app::toQ(piece));
    slices.continueWith(std::move(pieces));
    expectNextPieces(slices, other, other.size());
    EXPECT_TRUE(slices.whole());
    slices.start(document, cardOf(first));
    EXPECT_FALSE(slices.holdsDataTable(slices.nextPiece()));
    slices.start(document, cardOf(next));
    expectNextPieces(slices, next, next.size());
}

}  // namespace
