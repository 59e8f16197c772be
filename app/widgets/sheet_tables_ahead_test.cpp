#include "widgets/sheet_tables_ahead.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "circuit/model/circuit_text_test_support.h"
#include "circuit/model/names.h"
#include "circuit/solver/solve.h"
#include "core/palette.h"
#include "core/qt_convert.h"
#include "widgets/sheet_view.h"
#include "widgets/sheet_view_test_support.h"
#include "widgets/widget_test_support.h"

namespace {

using app::SheetView;
using app::test::kInSlices;
using app::test::kInSlicesWithWork;
using app::test::kWhole;
using app::test::ViewsSideBySide;
using app::test::waitUntil;
using fl::test::circuitOfParts;

// Where two texts part, with a little of each from there; empty when they are the same.
std::string whereTheyPart(const QString& a, const QString& b)
{
    if (a == b) return {};
    qsizetype at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    return "at " + std::to_string(at) + " of " + std::to_string(a.size()) + "/" + std::to_string(b.size()) + ":\n" +
           app::toStd(a.mid(std::max<qsizetype>(at - 60, 0), 160)) + "\n" +
           app::toStd(b.mid(std::max<qsizetype>(at - 60, 0), 160));
}

// The lines that are not empty: a long step grown in slices stands as tables of its own, with
// empty lines between them in the plain text.
QString filledLines(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    lines.removeAll(QString());
    return lines.join(QLatin1Char('\n'));
}

class SheetTablesAheadTest : public ::testing::Test {
protected:
    void SetUp() override { app::currentPalette() = app::lightPalette(); }
    void TearDown() override { app::currentPalette() = kept_; }
    app::Palette kept_ = app::currentPalette();
};

// A sheet of steps with a table of numbers too wide for a narrow view, after the steps or before.
fl::SheetText sheetWithWideTable(bool tableFirst)
{
    const fl::SheetText steps = app::test::numberedSteps(1, 60);
    const std::string table = app::test::wideNumbersTable(true);
    return "<div class=\"card sheet\"><h2>Kredsløb</h2>" + (tableFirst ? table + steps : steps + table) +
           "<p>Slut</p></div>";
}

// A sheet growing in slices with background work has its data tables decided there, from the
// tables alone: it ends as the sheet grown without that work, which is checked whole once in and
// rendered again with the tables that split a word written narrow, and with the tables a view
// given the whole sheet at once finds splitting. Its tables never render it again: its document is
// replaced only where the document already held a table to write narrow when the verdict came. The
// circuits' figures, narrowed for their card, are narrowed before the first layout.
TEST_F(SheetTablesAheadTest, ASheetGrowingWithBackgroundWorkEndsAsTheWholeThenNarrowOne)
{
    struct Case {
        const char* name;
        app::SheetProducer producer;
        int width;
        bool splits;
        int renderings;  // of the view deciding ahead
    };
    const fl::Circuit dc = circuitOfParts(40, false), ac = circuitOfParts(30, true), small = circuitOfParts(12, false);
    const Case cases[] = {
        {"a table after the steps", [] { return sheetWithWideTable(false); }, 330, true, 1},
        {"a table in the first screen", [] { return sheetWithWideTable(true); }, 330, true, 2},
        {"direct current", [&dc] { return fl::solveCircuit(dc).sheet; }, 430, true, 1},
        {"alternating current", [&ac] { return fl::solveCircuit(ac).sheet; }, 430, true, 1},
        {"a table that fits", [] { return sheetWithWideTable(false); }, 900, false, 1},
        {"a circuit that fits", [&small] { return fl::solveCircuit(small).sheet; }, 900, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ahead, in slices here, whole.
        ViewsSideBySide row({kInSlicesWithWork, kInSlices, kWhole}, {c.width, 600}, c.width + 20, 600);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&row.window));
        const std::vector<SheetView*>& views = row.views;
        for (SheetView* view : views) view->setBuilder(c.producer);
        SheetView& ahead = *views[0];
        ASSERT_FALSE(ahead.isComplete());
        // A rendering on the background work puts the view's document in a new one. Each turn looked at.
        int renderings = 1;
        const QTextDocument* shown = ahead.document();
        QDeadlineTimer deadline(120000);
        while (!row.complete() && !deadline.hasExpired()) {
            QCoreApplication::processEvents();
            if (ahead.document() != shown) ++renderings;
            shown = ahead.document();
        }
        ASSERT_FALSE(deadline.hasExpired());
        EXPECT_EQ(renderings, c.renderings);
        const SheetView& here = *views[1];
        const SheetView& whole = *views[2];
        EXPECT_EQ(whole.narrowTables().empty(), !c.splits);
        EXPECT_EQ(ahead.narrowTables(), whole.narrowTables());
        EXPECT_EQ(ahead.narrowTables(), here.narrowTables());
        EXPECT_EQ(whereTheyPart(ahead.toRichText(), here.toRichText()), "");
        EXPECT_EQ(whereTheyPart(ahead.document()->toHtml(), here.document()->toHtml()), "");
        EXPECT_EQ(whereTheyPart(ahead.toPlainText(), here.toPlainText()), "");
        EXPECT_EQ(whereTheyPart(filledLines(ahead.toPlainText()), filledLines(whole.toPlainText())), "");
        EXPECT_EQ(ahead.height(), here.height());
    }
}

// A verdict is kept for the same tables laid out the same way only: a view made wide enough for
// its table decides anew and writes none narrow, as a view grown without background work does.
TEST_F(SheetTablesAheadTest, AViewMadeWiderDecidesItsTablesAnew)
{
    ViewsSideBySide row({kInSlicesWithWork, kInSlices}, {330, 600}, 950, 600);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&row.window));
    const std::vector<SheetView*>& views = row.views;
    for (SheetView* view : views) view->setBuilder([] { return sheetWithWideTable(false); });
    ASSERT_TRUE(waitUntil([&] { return row.complete(); }, 60000));
    ASSERT_FALSE(views[0]->narrowTables().empty());
    ASSERT_EQ(views[0]->narrowTables(), views[1]->narrowTables());
    for (SheetView* view : views) view->resize(900, view->height());
    ASSERT_TRUE(waitUntil(
        [&] {
            return row.complete() && views[1]->narrowTables().empty() &&
                   views[1]->toPlainText().count(QStringLiteral("R pr. leder")) == 1;
        },
        60000));
    EXPECT_TRUE(waitUntil([&] { return views[0]->isComplete() && views[0]->narrowTables().empty(); }))
        << views[0]->narrowTables().size();
    EXPECT_EQ(whereTheyPart(views[0]->toRichText(), views[1]->toRichText()), "");
    EXPECT_EQ(whereTheyPart(views[0]->document()->toHtml(), views[1]->document()->toHtml()), "");
}

}  // namespace
