#include "widgets/sheet_slices.h"

#include <QTest>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/palette.h"
#include "core/qt_convert.h"
#include "widgets/sheet_sample_test_support.h"
#include "widgets/sheet_view.h"
#include "widgets/sheet_view_test_support.h"
#include "widgets/widget_test_support.h"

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

// A card of a circuit's steps, one with a figure and one with a table too wide for a narrow view.
std::string circuitCard(const std::string& name, int steps)
{
    std::string out = "<div class=\"card sheet\"><h2>" + name + "</h2>" + app::test::sampleFigure(900, 300);
    for (int n = 1; n <= steps; ++n) {
        out += "<div class=\"step\"><p class=\"h4\"><span class=\"stnum\">" + std::to_string(n) + "</span> " + name +
               " trin " + std::to_string(n) + "</p>";
        for (int k = 1; k <= 3; ++k)
            out += "<table class=\"eqs\"><tr><td class=\"l\">Z<sub>" + std::to_string(k) +
                   "</sub></td><td class=\"m\">=</td><td class=\"r\"><b>" + std::to_string(n * 10 + k) +
                   " Ω</b></td></tr></table>";
        out += "</div>";
    }
    return out + app::test::wideNumbersTable(true) + "<p>Slut på " + name + "</p></div>";
}

// A sheet whose card holds long cards (an exercise's solution: its heading and the circuit's card; a
// worksheet's key: a card of each task's solution) grows in slices into the long cards too, a piece of
// theirs at a time, with or without the background work: it comes in less than whole at first, and
// ends as the sheet set whole, in the same lines, as high, its wide tables written a row at a time
// in all three.
TEST(SheetSlices, ASheetOfCardsInACardEndsAsTheSheetSetWhole)
{
    const app::Palette kept = app::currentPalette();
    app::currentPalette() = app::lightPalette();
    struct Case {
        const char* what;
        std::function<fl::SheetText()> sheet;
        int wideTables;
    };
    const Case cases[] = {
        {"a solution",
         [] { return "<div class=\"card\"><h3 class=\"sh\">Løsning</h3>" + circuitCard("Kreds", 30) + "</div>"; }, 1},
        {"a key",
         [] {
             return "<div class=\"card sheet\"><h2>Facit</h2><div class=\"wsfac\">" + circuitCard("Opgave 1", 20) +
                    circuitCard("Opgave 2", 20) + "</div><p>Slut</p></div>";
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app::test::ViewsSideBySide row({app::test::kWhole, app::test::kInSlices, app::test::kInSlicesWithWork},
                                       {420, 300}, 440, 300);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&row.window));
        for (app::SheetView* view : row.views) view->setBuilder(c.sheet);
        // The first screenful is in, not the whole of the first card inside; the rest follows.
        for (std::size_t v = 1; v < row.views.size(); ++v) {
            EXPECT_FALSE(row.views[v]->isComplete());
            EXPECT_FALSE(row.views[v]->toPlainText().contains(QStringLiteral("Slut på"))) << v;
        }
        ASSERT_TRUE(app::test::waitUntil([&] { return row.complete(); }, 120000));
        app::test::settle();
        const app::SheetView& whole = *row.views[0];
        EXPECT_EQ(whole.toPlainText().count("R pr. leder"), 4 * c.wideTables) << "each wide table a row at a time";
        for (std::size_t v = 1; v < row.views.size(); ++v) {
            SCOPED_TRACE(v == 1 ? "in slices" : "in slices on the background work");
            const app::SheetView& sliced = *row.views[v];
            EXPECT_EQ(app::test::readLines(sliced), app::test::readLines(whole));
            // Each card a frame drawn as its table is, a pixel or so apart.
            EXPECT_LE(std::abs(sliced.height() - whole.height()), 4)
                << sliced.height() << " against " << whole.height();
            EXPECT_LE(std::ceil(sliced.document()->size().width()), sliced.viewport()->width()) << "nothing sticks out";
        }
    }
    app::currentPalette() = kept;
}

}  // namespace

namespace {

// A card of headings and paragraphs only, as long as a whole collection of formulas.
fl::SheetText paragraphCard()
{
    std::string out =
        "<div class=\"card sheet\"><div class=\"sheet-head\"><div class=\"crumb\">Samling</div>"
        "<h2>Samling</h2></div>";
    for (int n = 1; n <= 150; ++n) {
        if (n % 12 == 1) out += "<h3 class=\"sh\">Gruppe " + std::to_string(n / 12) + "</h3>";
        out += "<p class=\"mftitle\">Formel " + std::to_string(n) + " <span class=\"crumb\">(side " +
               std::to_string(n) + ")</span></p><p class=\"eq\" style=\"font-size:14pt\">U<sub>" + std::to_string(n) +
               "</sub> = R · I</p><p class=\"crumb\">U = spænding [V] · R = modstand [Ω] · I = strøm [A]</p>";
    }
    return out + "<p>Slut på samlingen</p></div>";
}

}  // namespace

// A long card of paragraphs comes in slices too, each slice's first paragraph a line of its own: it
// comes in less than whole at first and ends as the sheet set whole, in the same lines, as high.
TEST(SheetSlices, ACardOfParagraphsEndsAsTheSheetSetWhole)
{
    app::test::ViewsSideBySide row({app::test::kWhole, app::test::kInSlices, app::test::kInSlicesWithWork}, {420, 300},
                                   440, 300);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&row.window));
    for (app::SheetView* view : row.views) view->setBuilder(paragraphCard);
    for (std::size_t v = 1; v < row.views.size(); ++v) {
        EXPECT_FALSE(row.views[v]->isComplete()) << v;
        EXPECT_FALSE(row.views[v]->toPlainText().contains(QStringLiteral("Slut på"))) << v;
    }
    ASSERT_TRUE(app::test::waitUntil([&] { return row.complete(); }, 120000));
    app::test::settle();
    const app::SheetView& whole = *row.views[0];
    for (std::size_t v = 1; v < row.views.size(); ++v) {
        SCOPED_TRACE(v == 1 ? "in slices" : "in slices on the background work");
        const app::SheetView& sliced = *row.views[v];
        EXPECT_EQ(app::test::readLines(sliced), app::test::readLines(whole));
        EXPECT_EQ(sliced.document()->blockCount(), whole.document()->blockCount()) << "no block more or less";
        EXPECT_LE(std::abs(sliced.height() - whole.height()), 4) << sliced.height() << " against " << whole.height();
    }
}
