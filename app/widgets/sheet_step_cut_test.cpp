#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "circuit/model/circuit_text_test_support.h"
#include "circuit/model/names.h"
#include "circuit/solver/solve.h"
#include "core/palette.h"
#include "core/qt_convert.h"
#include "core/strings.h"
#include "engine/node.h"
#include "widgets/sheet_markup.h"
#include "widgets/sheet_view.h"
#include "widgets/widget_test_support.h"

namespace {

using app::SheetView;
using app::test::waitUntil;

class SheetStepCut : public ::testing::Test {
protected:
    void TearDown() override { app::currentPalette() = kept_; }
    app::Palette kept_ = app::currentPalette();
};

std::string equation(int n)
{
    const std::string k = std::to_string(n);
    return "<table class=\"eqs\"><tr><td class=\"l\"><span class=\"v\">Z<sub>" + k +
           "</sub></span></td><td class=\"m\">=</td><td class=\"r\">R<sub>" + k +
           "</sub> + j·X</td><td class=\"n\"></td></tr><tr><td class=\"l\"></td><td class=\"m\">=</td>"
           "<td class=\"r\"><b>" +
           k + ",5 Ω</b></td><td class=\"n\">impedansen af del " + k + "</td></tr></table>";
}

// A sheet of three steps, the second of many equations with a note before some.
fl::SheetText longStepSheet(int equations, int noteEvery)
{
    std::string body;
    for (int n = 1; n <= equations; ++n) {
        if (n % noteEvery == 0) body += "<p class=\"hint0\">En note før ligning " + std::to_string(n) + "</p>";
        body += equation(n);
    }
    // Nothing but steps in the card: the card's heading and text are drawn half a pixel apart
    // whether the card is a table (whole) or a frame (in slices).
    fl::SheetText sheet = "<div class=\"card sheet\">";
    sheet.addStep(fl::StepKind::worked, "1", "Først", "<p>x</p>");
    sheet.addStep(fl::StepKind::worked, "2", "Hver del", body);
    sheet.addStep(fl::StepKind::worked, "3", "Sidst", "<p>y</p>");
    return sheet + "</div>";
}

// How a row of pixels from x to end looks: blank (the paper's colour), a line of one other colour,
// or drawn on.
enum class RowLook { Blank, Line, Drawn };
RowLook rowLook(const QImage& image, int y, int x, int end, QRgb paper)
{
    const QRgb first = image.pixel(x, y);
    for (int at = x; at < end; ++at)
        if (image.pixel(at, y) != first) return RowLook::Drawn;
    return first == paper ? RowLook::Blank : RowLook::Line;
}

// The text a reader reads: the lines that are not empty.
std::string linesOf(const QString& text)
{
    return app::toStd(text.split(QLatin1Char('\n'), Qt::SkipEmptyParts).join(QLatin1Char('\n')));
}

// A long step grown in slices, cut into the step and its continuations, looks as the step shown
// whole: every equation and note at the same place, the same column widths and colours, and no
// line or number where the step goes on. The card around it is drawn half a pixel apart as a frame
// (its border, the number's glyphs): those columns are only compared for what they show in each row.
TEST_F(SheetStepCut, ALongStepGrownInSlicesLooksAsTheWholeStep)
{
    for (const bool dark : {false, true})
        for (const int noteEvery : {3, 7}) {
            SCOPED_TRACE(std::string(dark ? "dark" : "light") + ", a note before every " + std::to_string(noteEvery));
            app::currentPalette() = dark ? app::darkPalette() : app::lightPalette();
            const fl::SheetText sheet = longStepSheet(60, noteEvery);
            const auto cut = app::cardPiecesOf(app::sheetRichText(sheet, {480, false, 0, {}}));
            ASSERT_TRUE(cut.has_value());
            ASSERT_GE(cut->pieces.size(), 5u) << "the long step is cut at least twice";
            QWidget window;
            window.resize(1000, 300);
            SheetView* views[2];
            for (int v = 0; v < 2; ++v) {
                views[v] = new SheetView(&window);
                views[v]->setGrowsInSlices(v == 1);
                views[v]->setGeometry(v * 500, 0, 480, 300);
            }
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            for (SheetView* view : views) view->setBuilder([&] { return sheet; });
            ASSERT_TRUE(waitUntil([&] { return views[0]->isComplete() && views[1]->isComplete(); }, 60000));
            EXPECT_EQ(linesOf(views[1]->toPlainText()), linesOf(views[0]->toPlainText()));
            const QImage whole = views[0]->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QImage sliced = views[1]->grab().toImage().convertToFormat(QImage::Format_RGB32);
            // The card's border, found in the whole view's middle row; the frame's stands a pixel further
            // right and lower.
            const int mid = whole.height() / 2;
            int left = 0, right = whole.width() - 1;
            while (left < right && whole.pixel(left, mid) == whole.pixel(0, mid)) ++left;
            while (right > left && whole.pixel(right, mid) == whole.pixel(whole.width() - 1, mid)) --right;
            ASSERT_GT(right - left, 300);
            EXPECT_LE(std::abs(sliced.height() - whole.height()), 1);
            const int badge = left + 1 + app::CardLook().padding, body = badge + 34,
                      end = right - app::CardLook().padding;
            const QRgb paper = whole.pixel(left + 3, mid);
            int unlike = 0, firstUnlike = -1;
            for (int y = 0; y + app::CardLook().bottomMargin + app::CardLook().padding + 8 <
                            std::min(whole.height(), sliced.height());
                 ++y) {
                const bool same = std::equal(reinterpret_cast<const QRgb*>(whole.constScanLine(y)) + body,
                                             reinterpret_cast<const QRgb*>(whole.constScanLine(y)) + end,
                                             reinterpret_cast<const QRgb*>(sliced.constScanLine(y)) + body) &&
                                  rowLook(whole, y, badge, body, paper) == rowLook(sliced, y, badge, body, paper);
                if (!same && unlike++ == 0) firstUnlike = y;
            }
            EXPECT_EQ(unlike, 0) << "rows unlike, the first at y = " << firstUnlike;
        }
}

// An alternating current circuit of the given number of parts: resistors in groups of three in
// parallel, in series, every second group's last part a coil and every third group's a capacitor.
fl::Circuit acCircuitOfParts(int parts)
{
    std::string tree = "S{";
    for (int made = 0, group = 0; made < parts; ++group) {
        const int size = std::min(3, parts - made);
        tree += std::string(made > 0 ? "," : "") + (size == 1 ? "" : "P{");
        for (int k = 0; k < size; ++k, ++made) {
            const bool last = k == size - 1;
            tree += std::string(k > 0 ? "," : "") + (last && group % 3 == 2 ? "C" : last && group % 2 == 1 ? "L" : "R");
        }
        tree += size == 1 ? "" : "}";
    }
    fl::Circuit circuit = fl::test::circuitOf(tree + "}", "ac");
    for (auto& [key, text] : circuit.src) text = key == "f" ? "50" : "";
    circuit.src["U"] = "230";
    fl::assignNames(circuit);
    int r = 0;
    fl::forEachNode(circuit.root, [&r](const fl::CNodePtr& node) {
        if (!node->isGroup)
            node->value = node->kind == "L" ? "0,1" : node->kind == "C" ? "100µ" : std::to_string(10 + ++r % 7 * 5);
    });
    return circuit;
}

// The sheet of a large circuit has a step of many equations (135 at 200 parts): grown in slices at
// the width a result is shown at, cut into parts none longer than the bound, it ends as the text of
// the sheet shown whole, the tables too wide for the view found among the continuations' tables
// and written a row at a time in both.
TEST_F(SheetStepCut, TheLongStepOfALargeCircuitEndsAsTheWholeSheet)
{
    app::currentPalette() = app::lightPalette();
    const fl::Circuit circuit = acCircuitOfParts(60);
    QWidget window;
    window.resize(900, 300);
    SheetView* views[2];
    for (int v = 0; v < 2; ++v) {
        views[v] = new SheetView(&window);
        views[v]->setGrowsInSlices(v == 1);
        views[v]->setGeometry(v * 450, 0, 430, 300);
    }
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (SheetView* view : views) view->setBuilder([&] { return fl::solveCircuit(circuit).sheet; });
    ASSERT_TRUE(waitUntil([&] { return views[0]->isComplete() && views[1]->isComplete(); }, 120000));
    app::test::settle();
    const std::string whole = linesOf(views[0]->toPlainText());
    EXPECT_EQ(linesOf(views[1]->toPlainText()), whole);
    EXPECT_NE(whole.find("impedans"), std::string::npos);
    // The sheet's pieces at that width: every part of a step within the bound, but one of a single table.
    const auto cut = app::cardPiecesOf(app::sheetRichText(views[1]->sheet().text, {430, false, 0, {}}));
    ASSERT_TRUE(cut.has_value());
    int continued = 0;
    for (const std::string& piece : cut->pieces) {
        if (!app::startsWith(piece, "<table class=\"stept\"")) continue;
        continued += app::startsWith(piece,
                                     "<table class=\"stept\" width=\"100%\" cellspacing=\"0\" cellpadding=\"0\">"
                                     "<tr><td class=\"stbadge\"");
        const std::size_t body = piece.find("<td class=\"stbody\"");
        const bool oneTable = piece.find("<table", piece.find("<table", body) + 1) == std::string::npos;
        EXPECT_TRUE(piece.size() <= app::kStepPieceChars || oneTable) << piece.size();
    }
    EXPECT_GE(continued, 2) << "the long step goes on in several parts";
}

}  // namespace
