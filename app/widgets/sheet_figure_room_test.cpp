/*
 * Grows sample sheets in a shown SheetView and measures how the first "f:" figure sits in the
 * finished document. Each row of one table gives a window width, a producer and two expectations;
 * the loop builds a fresh window for it, waits until the sheet is complete and then reads the
 * document. The tight fit is shown by contrast: a copy with the figure at its width must fit the
 * viewport, and one with it a pixel wider must not.
 */
#include "widgets/sheet_figure_room.h"

#include <QPointer>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/background_work.h"
#include "core/palette.h"
#include "core/qt_convert.h"
#include "widgets/sheet_sample_test_support.h"
#include "widgets/sheet_view.h"
#include "widgets/widget_test_support.h"

namespace {

using app::SheetView;
using app::test::waitUntil;

// The width the document shows its first figure at; -1 without one.
double firstFigureWidth(const QTextDocument& document)
{
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            // The width is the one set in the image's format, not the picture's own; formula
            // images, named "m:", are passed over.
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat() && format.toImageFormat().name().startsWith(QLatin1String("f:")))
                return format.toImageFormat().width();
        }
    return -1;
}

fl::SheetText steps(int count)
{
    fl::SheetText out;
    for (int n = 1; n <= count; ++n)
        out.addStep(fl::StepKind::worked, std::to_string(n), "Trin", "<p>R = U / I = 230 / 10 = 23 Ω</p>");
    return out;
}

// The document's width with its first figure shown that wide, laid out again in a copy.
qreal widthWithFirstFigure(const QTextDocument& document, double figureWidth)
{
    // clone() without a parent leaves the copy to the caller, and the view's own document keeps
    // its layout for the checks that follow.
    std::unique_ptr<QTextDocument> copy(document.clone());
    for (QTextBlock b = copy->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            // Held by value, since setCharFormat changes the block being walked; the function
            // returns before the iterator is used again.
            const QTextFragment fragment = it.fragment();
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            if (!format.isValid() || !format.name().startsWith(QLatin1String("f:"))) continue;
            format.setWidth(figureWidth);
            QTextCursor cursor(copy.get());
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
            // The document's width exceeds its text width when something in it cannot shrink, so a
            // figure too wide for its card shows in size().
            copy->setTextWidth(document.textWidth());
            return copy->size().width();
        }
    return -1;
}

// A sheet growing in slices gives its figures the room their card or step leaves them before its
// first layout: the first figure as wide as the card holds, not a pixel wider, in the one document
// the view started with.
TEST(SheetFigureRoom, AGrowingSheetsFirstFigureHasTheRoomItsCardLeaves)
{
    const app::Palette kept = app::currentPalette();
    app::currentPalette() = app::lightPalette();
    // At least 20000 characters put the figure's tag past the 16000 (kMostChars) within which
    // firstFigureOverhang looks, so it gives nothing for that row and ahead is false there.
    std::string longHead;
    while (longHead.size() < 20000) longHead += "Kredsen regnes igennem trin for trin. ";
    const struct {
        const char* name;
        int width;
        bool narrowed;  // less room than the view's column
        bool ahead;     // told before the first layout: the view's document is never replaced
        app::SheetProducer producer;
    } cases[] = {
        {"a wide figure in a card", 430, true, true,
         [] {
             return "<div class=\"card sheet\"><h2>Kreds</h2>" + app::test::sampleFigure(900, 300) + steps(30) +
                    app::test::sampleFigure(600, 400) + "<p>Slut</p></div>";
         }},
        {"a wide figure in a card, wide view", 846, true, true,
         [] {
             return "<div class=\"card sheet\"><h2>Kreds</h2>" + app::test::sampleFigure(1400, 500) + steps(30) +
                    "<p>Slut</p></div>";
         }},
        {"a figure in a step of a card", 430, true, true,
         [] {
             // The step stands inside the card, so the padding and lines of both come off the
             // figure's room.
             fl::SheetText sheet = "<div class=\"card sheet\"><h2>Kreds</h2>";
             sheet.addStep(fl::StepKind::worked, "1", "Figuren", app::test::sampleFigure(900, 300));
             return sheet + steps(30) + "<p>Slut</p></div>";
         }},
        {"a wide figure outside a card", 500, false, true,
         [] { return app::test::sampleFigure(900, 300) + "<div class=\"card sheet\">" + steps(30) + "</div>"; }},
        // Told once the sheet is whole.
        {"a figure that fits its card before a wide one", 720, false, false,
         [] {
             // The first figure's 300 pixels fit, so measuring it says nothing of the 900 wide one
             // after the steps. At 301 it would fit as well, hence narrowed is false.
             return "<div class=\"card sheet\"><h2>Kreds</h2>" + app::test::sampleFigure(300, 200) + steps(30) +
                    app::test::sampleFigure(900, 300) + "<p>Slut</p></div>";
         }},
        {"a figure further down than a screenful", 430, true, false,
         [&] {
             return "<div class=\"card sheet\"><h2>Kreds</h2><p>" + longHead + "</p>" +
                    app::test::sampleFigure(900, 300) + steps(30) + "<p>Slut</p></div>";
         }},
    };
    // Declared before the loop so that it outlives each row's window and the view in it, which
    // holds a pointer to it.
    app::BackgroundWork work;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        QWidget window;
        window.resize(row.width, 400);
        auto* view = new SheetView(&window);
        view->setGrowsInSlices(true);
        view->setBackground(&work);
        view->setGeometry(0, 0, row.width, 400);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Set last, once the view has its size, its background work and an exposed window.
        view->setBuilder(row.producer);
        // A QPointer turns null when its document is deleted, so a new document at the same
        // address could not pass for the first one.
        const QPointer<QTextDocument> started = view->document();
        ASSERT_TRUE(waitUntil([&] { return view->isComplete(); }, 60000));
        app::test::settle();

        const QTextDocument& document = *view->document();
        const double shown = firstFigureWidth(document);
        // The viewport's width, not the row's, is what the text has: a frame or scroll bar takes
        // its part of the window.
        const int room = view->viewport()->width();
        EXPECT_GT(shown, 0);
        EXPECT_LE(std::ceil(document.size().width()), room) << "the card is cut at the right";
        // A control for the next check: with the width unchanged the copy must fit too, so that an
        // overflow at shown + 1 comes from the added pixel and not from the copying.
        EXPECT_LE(std::ceil(widthWithFirstFigure(document, shown)), room) << "the copy lays out as the view";
        if (row.narrowed) {
            EXPECT_GT(std::ceil(widthWithFirstFigure(document, shown + 1)), room) << "a pixel wider would fit";
        }
        if (row.ahead) {
            EXPECT_EQ(view->document(), started.data()) << "laid out a second time";
        }
    }
    app::currentPalette() = kept;
}

}  // namespace
