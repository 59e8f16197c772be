/*
 * Runs both short-circuit pages through their widgets and compares sheets, filled-in cable values
 * and stored choices with known figures. Later cases look at the layout: a refusal must scroll
 * into view, and the choice boxes must share one left edge. Scrolling and layout settle over time,
 * so those cases wait for a condition instead of checking at once.
 */
#include "tools/pages/short_circuit_pages.h"

#include "core/html.h"
#include "core/html_text_test_support.h"
#include "core/wait_test_support.h"
#include "tools/pages/cable_pick.h"
#include "tools/pages/tool_page_test_support.h"

#include <QComboBox>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScrollBar>

#include <algorithm>

namespace {

using app::test::named;

class ShortCircuitPagesTest : public app::test::PageTest {
protected:
    // Reads the page held by page_, so a page must have been made first.
    std::string sheet() const { return named<app::ResultArea>(*page_, "resultArea")->view()->html(); }
};

TEST_F(ShortCircuitPagesTest, IkmaxDefaultsAndRun)
{
    auto& p = make<app::IkmaxPage>();
    EXPECT_EQ(named<app::Card>(p, "card")->field("Ik_fr")->text(), "16k");
    EXPECT_EQ(named<app::Card>(p, "card")->field("R_l")->text(), "1,83");
    EXPECT_EQ(named<app::Card>(p, "card")->field("X_l")->text(), "0,091");
    // The length has no default, so the first run must be refused and name the missing field.
    QTest::mouseClick(named<QPushButton>(p, "primaryButton"), Qt::LeftButton);
    EXPECT_TRUE(has(named<app::SheetView>(p, "messageView")->html(), "Udfyld " + app::htmlValueSpan("l") + "."));
    type(named<app::Card>(p, "card")->field("l"), "20");
    named<QComboBox>(p, "stikPickSectionBox")
        ->setCurrentIndex(named<QComboBox>(p, "stikPickSectionBox")->findData("16"));
    // Typed after the section is chosen, because choosing a section fills X_l and would overwrite
    // it.
    type(named<app::Card>(p, "card")->field("X_l"), "0,08");
    QTest::mouseClick(named<QPushButton>(p, "primaryButton"), Qt::LeftButton);
    EXPECT_TRUE(has(sheet(), "Ik max i gruppetavlen: 7,3653 kA")) << sheet();
    EXPECT_EQ(stored("ikmax_q").text, "16");
    QTest::mouseClick(named<QPushButton>(p, "clearButton"), Qt::LeftButton);
    EXPECT_EQ(named<app::Card>(p, "card")->field("l")->text(), "");
    // Neither the typed 0,08 nor the 0,091 of the first section: the clear leaves the section at
    // 16, and its own value comes back.
    EXPECT_EQ(named<app::Card>(p, "card")->field("X_l")->text(), "0,086");
}

TEST_F(ShortCircuitPagesTest, IkminPickersCharacteristicAndCheck)
{
    {
        auto& p = make<app::IkminPage>();
        EXPECT_EQ(named<app::Card>(p, "card")->field("R_lstik")->text(), "1,83");
        EXPECT_EQ(named<app::Card>(p, "card")->field("R_lgrp")->text(), "12,1");
        EXPECT_EQ(named<QComboBox>(p, "charBox")->currentData().toString(), "5");
        // The picks on this page are made without a type choice, so nothing may be stored under
        // that key.
        EXPECT_TRUE(stored("ikmin_stik_type").text.empty());
        named<QComboBox>(p, "charBox")->setCurrentIndex(1);
        EXPECT_EQ(stored("ikmin_char").text, "10");
    }
    // The store is loaded again before the second page is made, so the characteristic has to
    // survive that load. A failed load ends the test here.
    ASSERT_TRUE(app::dataStore().load());
    auto& p = make<app::IkminPage>();
    EXPECT_EQ(named<QComboBox>(p, "charBox")->currentData().toString(), "10");
    type(named<app::Card>(p, "card")->field("I_Nks"), "35");
    type(named<app::Card>(p, "card")->field("l_stik"), "20");
    type(named<app::Card>(p, "card")->field("R_lstik"), "1,15");
    type(named<app::Card>(p, "card")->field("l_grp"), "15");
    // Ahead of the group cable: 230 / (5 · 35) ≈ 1,3143 Ω. The service cable adds 2 · 1,5 · 1,15 ·
    // 0,020 = 0,069 Ω and the group cable 2 · 1,5 · 12,1 · 0,015 = 0,5445 Ω. The sum of 1,9278 Ω
    // gives 230 / 1,9278 ≈ 119,31 A.
    QTest::mouseClick(named<QPushButton>(p, "primaryButton"), Qt::LeftButton);
    // The breaker's rated current is still empty, so there is nothing to check against and the
    // sheet leaves the check out.
    EXPECT_FALSE(has(sheet(), "Kontrol"));
    // Ik_bg ≈ 119,31 A: C at 16 A needs 160 A.
    type(named<app::Card>(p, "card")->field("I_Ngrp"), "16");
    QTest::mouseClick(named<QPushButton>(p, "primaryButton"), Qt::LeftButton);
    EXPECT_TRUE(has(sheet(), "afbryderen slår ikke sikkert fra")) << sheet();
    // B at 16 A needs 5 · 16 = 80 A, which is below 119,31 A, so the same circuit now passes.
    named<QComboBox>(p, "charBox")->setCurrentIndex(0);
    QTest::mouseClick(named<QPushButton>(p, "primaryButton"), Qt::LeftButton);
    EXPECT_TRUE(has(sheet(), "– afbryderen slår fra</p>"));
    QTest::mouseClick(named<QPushButton>(p, "clearButton"), Qt::LeftButton);
    EXPECT_EQ(named<app::Card>(p, "card")->field("k_v")->text(), "1,5");
    EXPECT_EQ(named<app::Card>(p, "card")->field("R_lstik")->text(), "1,83");
    EXPECT_EQ(named<app::Card>(p, "card")->field("I_Ngrp")->text(), "");
}

TEST_F(ShortCircuitPagesTest, UnknownStoredCharacteristicLeavesB)
{
    // 7 is none of the three factors 5, 10 and 20. The page falls back to B but must not write
    // that to the store, which changes when the user picks something.
    app::dataStore().put("ikmin_char", app::Json("7"));
    auto& p = make<app::IkminPage>();
    EXPECT_EQ(named<QComboBox>(p, "charBox")->currentData().toString(), "5");
    EXPECT_EQ(stored("ikmin_char").text, "7");
}

}  // namespace

namespace {

// Whether the widget lies wholly inside the page's visible area.
bool inView(const app::Page& page, const QWidget* widget)
{
    // Both rectangles are in viewport coordinates, so the scroll position is already counted in. A
    // widget taller or wider than the viewport can't pass.
    const QRect shown(QPoint(0, 0), page.viewport()->size());
    const QPoint top = widget->mapTo(page.viewport(), QPoint(0, 0));
    return shown.contains(QRect(top, widget->size()));
}

// Whether the page's scrolling has come to rest.
bool scrolled(const app::Page& page)
{
    const auto* animation = page.findChild<QPropertyAnimation*>();
    // A page without an animation has nothing moving and counts as at rest.
    return !animation || animation->state() == QAbstractAnimation::Stopped;
}

}  // namespace

// A refusal under the buttons comes into view however far down the page the student was, and
// a page already showing it does not move.
TEST_F(ShortCircuitPagesTest, ANewMessageIsScrolledIntoView)
{
    struct Case {
        const char* field;
        const char* typed;
        const char* said;
    };
    // Two kinds of refusal, a number out of range and a text that is no number, must behave alike.
    const Case cases[] = {
        {"l_stik", "-10", "kan ikke være negativ (du skrev -10)"},
        {"I_Nks", "abc", "Jeg kan ikke læse "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        auto& p = make<app::IkminPage>();
        // The window is made low, so that the message under the buttons starts outside the view
        // when the page stands at its top.
        p.resize(1000, 360);
        p.verticalScrollBar()->setValue(0);
        type(named<app::Card>(p, "card")->field(c.field), c.typed);
        QTest::mouseClick(named<QPushButton>(p, "primaryButton"), Qt::LeftButton);
        ASSERT_FALSE(named<app::SheetView>(p, "messageView")->isHidden());
        // The message is compared as readable text, because markup may split the sentence.
        EXPECT_TRUE(has(app::readableText(named<app::SheetView>(p, "messageView")->html()), c.said))
            << named<app::SheetView>(p, "messageView")->html();
        EXPECT_TRUE(app::test::waitUntil([&] { return inView(p, named<app::SheetView>(p, "messageView")); }));
        // The message can be in view while the page is still moving. Waiting for rest makes the
        // position read below the final one.
        EXPECT_TRUE(app::test::waitUntil([&] { return scrolled(p); }));
        // In view already: the next refusal leaves the page where it is.
        EXPECT_GT(p.verticalScrollBar()->value(), 0);
        const int at = p.verticalScrollBar()->value();
        QTest::mouseClick(named<QPushButton>(p, "primaryButton"), Qt::LeftButton);
        // Lets any queued scrolling begin before the position is compared; otherwise a late
        // movement would go unnoticed.
        QCoreApplication::processEvents();
        EXPECT_TRUE(inView(p, named<app::SheetView>(p, "messageView")));
        EXPECT_EQ(p.verticalScrollBar()->value(), at);
    }
}

// Every choice of the Ik min card (both cables and the characteristic) starts at one x, also
// after the text grows.
TEST_F(ShortCircuitPagesTest, IkminChoicesStartAtOneX)
{
    auto& p = make<app::IkminPage>();
    const std::vector<QComboBox*> boxes{named<QComboBox>(p, "stikPickConductorBox"),
                                        named<QComboBox>(p, "stikPickSectionBox"),
                                        named<QComboBox>(p, "grpPickConductorBox"),
                                        named<QComboBox>(p, "grpPickSectionBox"), named<QComboBox>(p, "charBox")};
    const auto lefts = [&] {
        std::vector<int> xs;
        // The boxes sit in different parents, so their positions are mapped to the page before
        // they are compared.
        for (QComboBox* box : boxes) xs.push_back(box->mapTo(&p, QPoint(0, 0)).x());
        return xs;
    };
    const auto allEqual = [](const std::vector<int>& xs) {
        return std::all_of(xs.begin(), xs.end(), [&](int x) { return x == xs.front(); });
    };
    EXPECT_TRUE(app::test::waitUntil([&] { return allEqual(lefts()); }));
    // The larger font widens the captions, so the boxes have to move, and they must do so
    // together. The list of stikPick is used because the page gathers the captions of both cables
    // and the characteristic there.
    QFont bigger = named<app::CablePick>(p, "stikPick")->captions.front()->font();
    bigger.setPointSizeF(bigger.pointSizeF() * 1.3);
    for (QLabel* caption : named<app::CablePick>(p, "stikPick")->captions) caption->setFont(bigger);
    EXPECT_TRUE(app::test::waitUntil([&] { return allEqual(lefts()); }));
}
