#include "widgets/sheet_table_blocks.h"

#include <QApplication>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/palette.h"
#include "core/qt_convert.h"
#include "widgets/sheet_view.h"
#include "widgets/sheet_view_test_support.h"
#include "widgets/widget_test_support.h"

namespace {

using app::SheetView;
using app::test::kInSlicesWithWork;
using app::test::kWhole;
using app::test::ViewsSideBySide;
using app::test::waitUntil;

// Every table of the document, in order.
std::vector<QTextTable*> tablesOf(QTextFrame* frame)
{
    std::vector<QTextTable*> out;
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child)) out.push_back(table);
        for (QTextTable* inner : tablesOf(child)) out.push_back(inner);
    }
    return out;
}

// A sheet of steps, then a table of results of many rows, striped, whose columns differ in width,
// and a check after it.
fl::SheetText sheetWithResults(int rows)
{
    std::string table = "<tr><th align=\"left\">Del</th><th>R</th><th>U</th><th>I</th><th>P</th></tr>";
    for (int r = 1; r <= rows; ++r)
        table += "<tr><td align=\"left\">R" + std::to_string(r) + " <span class=\"crumb\">modstand</span></td><td>" +
                 std::to_string(10 + r % 17) + " Ω</td><td>" + std::to_string(r % 13) + ",5" + std::string(r % 5, '7') +
                 " V</td><td>0,0" + std::to_string(r * 37 % 1000) + " A</td><td>—</td></tr>";
    return "<div class=\"card sheet\"><h2>Kredsløb</h2>" + app::test::numberedSteps(1, 30) +
           "<h3 class=\"sh\">Resultater</h3><div class=\"tbl\"><table>" + table +
           "</table></div><h3 class=\"sh\">Kontrol</h3><p>Slut</p></div>";
}

// The card's content with a table of results, read as a sheet view reads it.
QString cardWithResults(int rows)
{
    std::string table = "<tr><th align=\"left\">Del</th><th>R</th><th>U</th><th>I</th><th>P</th></tr>";
    for (int r = 1; r <= rows; ++r)
        table += std::string(r % 2 ? "<tr>" : "<tr bgcolor=\"#f4f6f9\">") + "<td align=\"left\">R" + std::to_string(r) +
                 " <span class=\"crumb\">modstand</span></td><td class=\"calc\">" + std::to_string(10 + r % 17) +
                 " Ω</td><td>" + std::to_string(r % 13) + "," + std::string(r % 5 + 1, '7') + " V</td><td>0,0" +
                 std::to_string(r * 37 % 1000) + " A</td><td class=\"mut\">—</td></tr>";
    return app::toQ(
        "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"14\" border=\"1\" "
        "style=\"border-collapse:collapse\"><tr><td><h3 class=\"sh\">Resultater</h3><div class=\"tbl\">"
        "<table class=\"data\">" +
        table + "</table></div><h3 class=\"sh\">Kontrol</h3><p>Slut</p></td></tr></table>");
}

struct Shown {
    QImage image;
    QString text;
    int tables = 0;
};

// The card's content read, cut at the view's layout when given one, and inserted fragment after
// fragment into a frame of a document laid out at that width, as a sheet view does.
Shown shownInFrame(const QString& card, bool inBlocks, int width)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const QFont font = QApplication::font();
    QTextDocument piece;
    piece.setDefaultStyleSheet(SheetView::documentCss());
    piece.setDefaultFont(font);
    piece.setHtml(card);
    auto* table = qobject_cast<QTextTable*>(piece.rootFrame()->childFrames().value(0));
    app::ViewLayout layout;
    if (inBlocks) {
        layout.width = width;
        layout.margin = 12;
        layout.option = option;
    }
    const std::vector<QTextDocumentFragment> fragments = app::cellContentInBlocks(piece, table->cellAt(0, 0), layout);
    QTextDocument document;
    document.setDefaultFont(font);
    document.setDocumentMargin(12);
    document.setDefaultTextOption(option);
    document.setTextWidth(width);
    QTextFrameFormat format;
    format.setPadding(14.5);
    format.setMargin(1);
    QTextFrame* frame = QTextCursor(&document).insertFrame(format);
    for (const QTextDocumentFragment& fragment : fragments) frame->lastCursorPosition().insertFragment(fragment);
    Shown shown;
    shown.image = QImage(width, static_cast<int>(std::ceil(document.size().height())), QImage::Format_ARGB32);
    shown.image.fill(Qt::white);
    {
        QPainter painter(&shown.image);
        document.drawContents(&painter);
    }
    shown.text = document.toPlainText();
    shown.tables = static_cast<int>(tablesOf(document.rootFrame()).size());
    return shown;
}

// The text without the empty line each block after the first starts with; how many it held.
std::pair<QString, int> withoutBlockLines(QString text)
{
    static const QRegularExpression blockLine(QStringLiteral("\n\n(?=R\\d)"));
    const int lines = static_cast<int>(text.count(blockLine));
    return {text.replace(blockLine, QStringLiteral("\n")), lines};
}

// Blocks of rows put one after the other draw, pixel for pixel, what the whole table draws, in both
// themes; their text is the table's, with an empty line where a block starts. Where the table is
// squeezed into less than its width it goes in whole.
TEST(SheetTableBlocks, BlocksOfRowsLookAsTheWholeTable)
{
    const app::Palette kept = app::currentPalette();
    for (const bool dark : {false, true})
        for (const int width : {720, 330}) {
            SCOPED_TRACE((dark ? "dark, " : "light, ") + std::to_string(width));
            app::currentPalette() = dark ? app::darkPalette() : app::lightPalette();
            const QString card = cardWithResults(300);
            const Shown whole = shownInFrame(card, false, width), blocks = shownInFrame(card, true, width);
            EXPECT_EQ(whole.tables, 1);
            EXPECT_EQ(blocks.tables, width > 600 ? 5 : 1) << "300 rows in blocks of about 60";
            EXPECT_EQ(blocks.image.height(), whole.image.height());
            EXPECT_TRUE(blocks.image == whole.image) << "the pixels differ";
            const auto [text, lines] = withoutBlockLines(blocks.text);
            EXPECT_EQ(lines, blocks.tables - 1);
            EXPECT_EQ(app::toStd(text), app::toStd(whole.text));
        }
    app::currentPalette() = kept;
}

// A short table, and one the cut would not look the same for (a width of its own, a cell spanning
// the first rows), go in whole.
TEST(SheetTableBlocks, OtherTablesGoInWhole)
{
    const QString cases[] = {
        cardWithResults(60),
        cardWithResults(300).replace(QStringLiteral("<table class=\"data\">"),
                                     QStringLiteral("<table class=\"data\" width=\"100%\">")),
        cardWithResults(300).replace(QStringLiteral("<th>R</th><th>U</th>"),
                                     QStringLiteral("<th colspan=\"2\">R</th>")),
    };
    for (const QString& card : cases) {
        SCOPED_TRACE(app::toStd(card.left(400)));
        EXPECT_EQ(shownInFrame(card, true, 720).tables, 1);
    }
}

// The tables of a sheet view's document, and whether one of them continues the one before.
bool holdsBlocks(const SheetView& view)
{
    const auto tables = tablesOf(view.document()->rootFrame());
    return std::any_of(tables.begin(), tables.end(), [](QTextTable* t) { return app::continuesTable(*t); });
}

// A view growing in slices inserts a long table of results a block of rows a turn, and ends with
// the text the whole sheet has.
TEST(SheetTableBlocks, ASlicedViewInsertsALongTableInBlocks)
{
    const fl::SheetText sheet = sheetWithResults(300);
    ViewsSideBySide row({kInSlicesWithWork, kWhole}, {720, 600}, 740, 700);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&row.window));
    SheetView* sliced = row.views[0];
    SheetView* whole = row.views[1];
    sliced->setBuilder([&] { return sheet; });
    whole->setBuilder([&] { return sheet; });
    ASSERT_TRUE(waitUntil([&] { return sliced->isComplete() && whole->isComplete(); }, 60000));
    EXPECT_TRUE(holdsBlocks(*sliced));
    const auto [text, lines] = withoutBlockLines(sliced->toPlainText());
    EXPECT_EQ(lines, 4);
    EXPECT_EQ(app::toStd(text), app::toStd(whole->toPlainText()));
    EXPECT_LE(std::ceil(sliced->document()->size().width()), sliced->viewport()->width());
}

// Blocks shown in a view made narrower than the table stick out of the card, where the table would
// split its numbers: the check after the new width finds them, and the view ends with the table
// written a row at a time, as a view set whole at that width shows it.
TEST(SheetTableBlocks, BlocksMadeTooNarrowAreWrittenARowAtATime)
{
    const fl::SheetText sheet = sheetWithResults(300);
    {
        ViewsSideBySide row({kInSlicesWithWork, kWhole}, {720, 600}, 740, 700);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&row.window));
        SheetView* sliced = row.views[0];
        SheetView* whole = row.views[1];
        whole->setFixedWidth(330);
        bool blocksSeen = false;
        sliced->setBuilder([&] { return sheet; });
        ASSERT_TRUE(waitUntil(
            [&] {
                blocksSeen = blocksSeen || holdsBlocks(*sliced);
                return sliced->isComplete();
            },
            60000));
        EXPECT_TRUE(blocksSeen);
        sliced->setFixedWidth(330);
        ASSERT_TRUE(waitUntil([&] { return !holdsBlocks(*sliced) && sliced->isComplete(); }, 60000));
        whole->setBuilder([&] { return sheet; });
        ASSERT_TRUE(waitUntil([&] { return sliced->isComplete() && whole->isComplete(); }, 60000));
        EXPECT_FALSE(holdsBlocks(*sliced));
        EXPECT_GT(tablesOf(sliced->document()->rootFrame()).size(), 300u) << "a table a row";
        EXPECT_EQ(app::toStd(sliced->toPlainText()), app::toStd(whole->toPlainText()));
        EXPECT_LE(std::ceil(sliced->document()->size().width()), sliced->viewport()->width());
    }
}

}  // namespace
