#include "tools/pages/kabel_page.h"

#include "core/html.h"
#include "core/store.h"
#include "tools/pages/tool_page_test_support.h"

#include <QComboBox>

namespace {

using app::test::cardOf;
using app::test::messageViewOf;
using app::test::primaryButtonOf;
using app::test::resultAreaOf;

class KabelPageTest : public app::test::PageTest {
protected:
    app::KabelPage& open() { return make<app::KabelPage>(); }
    std::string sheet() const { return resultAreaOf(*page_)->view()->html(); }
};

TEST_F(KabelPageTest, FirstStartDefaults)
{
    auto& p = open();
    EXPECT_EQ(p.systemChoice->currentText(), "1-faset (frem og tilbage)");
    EXPECT_EQ(p.voltageField->text(), "230");
    EXPECT_EQ(cardOf(p)->field("cosphi")->text(), "1");
    EXPECT_EQ(p.dropLimitField->text(), "4");
    EXPECT_EQ(p.conductorChoice->currentText(), "Kobber (ρ = 0,0175)");
    EXPECT_EQ(primaryButtonOf(p)->text(), "Find kablet");
    EXPECT_EQ(p.findChild<QPushButton*>(QStringLiteral("clearButton")), nullptr);
    EXPECT_EQ(p.findChild<QPushButton*>(QStringLiteral("extraButton")), nullptr);
}

TEST_F(KabelPageTest, VoltageFollowsTheSystemUntilTyped)
{
    auto& p = open();
    p.systemChoice->setCurrentIndex(1);
    EXPECT_EQ(p.voltageField->text(), "400");
    EXPECT_EQ(stored("kabel_sys").text, "3");
    type(p.voltageField, "690");
    p.systemChoice->setCurrentIndex(0);
    EXPECT_EQ(p.voltageField->text(), "690");
    EXPECT_EQ(stored("kabel_sys").text, "1");
    type(p.voltageField, "");
    p.systemChoice->setCurrentIndex(1);
    EXPECT_EQ(p.voltageField->text(), "400");
}

TEST_F(KabelPageTest, ChoicesAndLimitComeBack)
{
    {
        auto& p = open();
        p.systemChoice->setCurrentIndex(1);
        p.conductorChoice->setCurrentIndex(1);
        EXPECT_EQ(stored("kabel_mat").text, "0.0287");
        type(p.dropLimitField, "5");
        enter(p.dropLimitField);  // fails (no current), the limit is kept all the same
        EXPECT_TRUE(has(messageViewOf(p)->html(), "Udfyld spændingen"));
        EXPECT_EQ(stored("kabel_dU").text, "5");
    }
    auto& again = open();
    EXPECT_EQ(again.systemChoice->currentData().toString(), "3");
    EXPECT_EQ(again.voltageField->text(), "400");
    EXPECT_EQ(again.conductorChoice->currentData().toString(), "0.0287");
    EXPECT_EQ(again.dropLimitField->text(), "5");
}

TEST_F(KabelPageTest, AStoredChoiceThatMatchesNothingShowsTheFirst)
{
    app::dataStore().put("kabel_sys", app::Json(std::string("7")));
    app::dataStore().put("kabel_mat", app::Json(std::string("x")));
    auto& p = open();
    EXPECT_EQ(p.systemChoice->currentIndex(), 0);
    EXPECT_EQ(p.conductorChoice->currentIndex(), 0);
}

TEST_F(KabelPageTest, FindsTheCableAndTheConductorCounts)
{
    auto& p = open();
    type(cardOf(p)->field("I"), "16");
    type(cardOf(p)->field("Lk"), "20");
    QTest::mouseClick(primaryButtonOf(p), Qt::LeftButton);
    EXPECT_TRUE(has(sheet(), "Kabel ud fra spændingsfaldet: 1,5 mm² kobber")) << sheet();
    ASSERT_FALSE(recent().empty());
    EXPECT_EQ(recent().front(), "q=1.500000 mm²");
    // Aluminium is taken at the next computation and is not made below 16 mm².
    p.conductorChoice->setCurrentIndex(1);
    EXPECT_TRUE(has(sheet(), "kobber"));
    enter(cardOf(p)->field("Lk"));
    EXPECT_TRUE(has(sheet(), "Kabel ud fra spændingsfaldet: 16 mm² aluminium")) << sheet();
    EXPECT_EQ(recent().front(), "q=16.000000 mm²");
}

TEST_F(KabelPageTest, NegativeLengthIsRefused)
{
    auto& p = open();
    type(cardOf(p)->field("I"), "16");
    type(cardOf(p)->field("Lk"), "-20");
    const auto before = recent().size();
    enter(cardOf(p)->field("Lk"));
    EXPECT_TRUE(has(messageViewOf(p)->html(),
                    "Længden " + app::htmlValueSpan("Lk") + " kan ikke være negativ (du skrev -20)."));
    EXPECT_EQ(recent().size(), before);
    EXPECT_EQ(cardOf(p)->field("Lk")->text(), QStringLiteral("-20"));
}

}  // namespace
