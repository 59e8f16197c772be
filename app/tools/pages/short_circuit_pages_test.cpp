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

using app::test::cardOf;
using app::test::clearButtonOf;
using app::test::messageViewOf;
using app::test::primaryButtonOf;
using app::test::resultAreaOf;

// The Ik pages' own parts, found by their object names.
app::CablePick* stikPickOf(const QObject& page)
{
    return app::test::named<app::CablePick>(page, "stikPick");
}
QComboBox* stikPickConductorBoxOf(const QObject& page)
{
    return app::test::named<QComboBox>(page, "stikPickConductorBox");
}
QComboBox* stikPickSectionBoxOf(const QObject& page)
{
    return app::test::named<QComboBox>(page, "stikPickSectionBox");
}
QComboBox* grpPickConductorBoxOf(const QObject& page)
{
    return app::test::named<QComboBox>(page, "grpPickConductorBox");
}
QComboBox* grpPickSectionBoxOf(const QObject& page)
{
    return app::test::named<QComboBox>(page, "grpPickSectionBox");
}
QComboBox* charBoxOf(const QObject& page)
{
    return app::test::named<QComboBox>(page, "charBox");
}

class ShortCircuitPagesTest : public app::test::PageTest {
protected:
    std::string sheet() const { return resultAreaOf(*page_)->view()->html(); }
};

TEST_F(ShortCircuitPagesTest, IkmaxDefaultsAndRun)
{
    auto& p = make<app::IkmaxPage>();
    EXPECT_EQ(cardOf(p)->field("Ik_fr")->text(), "16k");
    EXPECT_EQ(cardOf(p)->field("R_l")->text(), "1,83");
    EXPECT_EQ(cardOf(p)->field("X_l")->text(), "0,091");
    QTest::mouseClick(primaryButtonOf(p), Qt::LeftButton);
    EXPECT_TRUE(has(messageViewOf(p)->html(), "Udfyld " + app::htmlValueSpan("l") + "."));
    type(cardOf(p)->field("l"), "20");
    stikPickSectionBoxOf(p)->setCurrentIndex(stikPickSectionBoxOf(p)->findData("16"));
    type(cardOf(p)->field("X_l"), "0,08");
    QTest::mouseClick(primaryButtonOf(p), Qt::LeftButton);
    EXPECT_TRUE(has(sheet(), "Ik max i gruppetavlen: 7,3653 kA")) << sheet();
    EXPECT_EQ(stored("ikmax_q").text, "16");
    QTest::mouseClick(clearButtonOf(p), Qt::LeftButton);
    EXPECT_EQ(cardOf(p)->field("l")->text(), "");
    EXPECT_EQ(cardOf(p)->field("X_l")->text(), "0,086");
}

TEST_F(ShortCircuitPagesTest, IkminPickersCharacteristicAndCheck)
{
    {
        auto& p = make<app::IkminPage>();
        EXPECT_EQ(cardOf(p)->field("R_lstik")->text(), "1,83");
        EXPECT_EQ(cardOf(p)->field("R_lgrp")->text(), "12,1");
        EXPECT_EQ(charBoxOf(p)->currentData().toString(), "5");
        EXPECT_TRUE(stored("ikmin_stik_type").text.empty());
        charBoxOf(p)->setCurrentIndex(1);
        EXPECT_EQ(stored("ikmin_char").text, "10");
    }
    ASSERT_TRUE(app::dataStore().load());
    auto& p = make<app::IkminPage>();
    EXPECT_EQ(charBoxOf(p)->currentData().toString(), "10");
    type(cardOf(p)->field("I_Nks"), "35");
    type(cardOf(p)->field("l_stik"), "20");
    type(cardOf(p)->field("R_lstik"), "1,15");
    type(cardOf(p)->field("l_grp"), "15");
    QTest::mouseClick(primaryButtonOf(p), Qt::LeftButton);
    EXPECT_FALSE(has(sheet(), "Kontrol"));
    // Ik_bg ≈ 119,31 A: C at 16 A needs 160 A.
    type(cardOf(p)->field("I_Ngrp"), "16");
    QTest::mouseClick(primaryButtonOf(p), Qt::LeftButton);
    EXPECT_TRUE(has(sheet(), "afbryderen slår ikke sikkert fra")) << sheet();
    charBoxOf(p)->setCurrentIndex(0);
    QTest::mouseClick(primaryButtonOf(p), Qt::LeftButton);
    EXPECT_TRUE(has(sheet(), "– afbryderen slår fra</p>"));
    QTest::mouseClick(clearButtonOf(p), Qt::LeftButton);
    EXPECT_EQ(cardOf(p)->field("k_v")->text(), "1,5");
    EXPECT_EQ(cardOf(p)->field("R_lstik")->text(), "1,83");
    EXPECT_EQ(cardOf(p)->field("I_Ngrp")->text(), "");
}

TEST_F(ShortCircuitPagesTest, UnknownStoredCharacteristicLeavesB)
{
    app::dataStore().put("ikmin_char", app::Json("7"));
    auto& p = make<app::IkminPage>();
    EXPECT_EQ(charBoxOf(p)->currentData().toString(), "5");
    EXPECT_EQ(stored("ikmin_char").text, "7");
}

}  // namespace

namespace {

// Whether the widget lies wholly inside the page's visible area.
bool inView(const app::Page& page, const QWidget* widget)
{
    const QRect shown(QPoint(0, 0), page.viewport()->size());
    const QPoint top = widget->mapTo(page.viewport(), QPoint(0, 0));
    return shown.contains(QRect(top, widget->size()));
}

// Whether the page's scrolling has come to rest.
bool scrolled(const app::Page& page)
{
    const auto* animation = page.findChild<QPropertyAnimation*>();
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
    const Case cases[] = {
        {"l_stik", "-10", "kan ikke være negativ (du skrev -10)"},
        {"I_Nks", "abc", "Jeg kan ikke læse "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        auto& p = make<app::IkminPage>();
        p.resize(1000, 360);
        p.verticalScrollBar()->setValue(0);
        type(cardOf(p)->field(c.field), c.typed);
        QTest::mouseClick(primaryButtonOf(p), Qt::LeftButton);
        ASSERT_FALSE(messageViewOf(p)->isHidden());
        EXPECT_TRUE(has(app::readableText(messageViewOf(p)->html()), c.said)) << messageViewOf(p)->html();
        EXPECT_TRUE(app::test::waitUntil([&] { return inView(p, messageViewOf(p)); }));
        EXPECT_TRUE(app::test::waitUntil([&] { return scrolled(p); }));
        // In view already: the next refusal leaves the page where it is.
        EXPECT_GT(p.verticalScrollBar()->value(), 0);
        const int at = p.verticalScrollBar()->value();
        QTest::mouseClick(primaryButtonOf(p), Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_TRUE(inView(p, messageViewOf(p)));
        EXPECT_EQ(p.verticalScrollBar()->value(), at);
    }
}

// Every choice of the Ik min card (both cables and the characteristic) starts at one x, also
// after the text grows.
TEST_F(ShortCircuitPagesTest, IkminChoicesStartAtOneX)
{
    auto& p = make<app::IkminPage>();
    const std::vector<QComboBox*> boxes{stikPickConductorBoxOf(p), stikPickSectionBoxOf(p), grpPickConductorBoxOf(p),
                                        grpPickSectionBoxOf(p), charBoxOf(p)};
    const auto lefts = [&] {
        std::vector<int> xs;
        for (QComboBox* box : boxes) xs.push_back(box->mapTo(&p, QPoint(0, 0)).x());
        return xs;
    };
    const auto allEqual = [](const std::vector<int>& xs) {
        return std::all_of(xs.begin(), xs.end(), [&](int x) { return x == xs.front(); });
    };
    EXPECT_TRUE(app::test::waitUntil([&] { return allEqual(lefts()); }));
    QFont bigger = stikPickOf(p)->captions.front()->font();
    bigger.setPointSizeF(bigger.pointSizeF() * 1.3);
    for (QLabel* caption : stikPickOf(p)->captions) caption->setFont(bigger);
    EXPECT_TRUE(app::test::waitUntil([&] { return allEqual(lefts()); }));
}
