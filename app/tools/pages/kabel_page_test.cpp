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

// The page's own parts, found by their object names.
QComboBox* systemChoiceOf(const QObject& page)
{
    return app::test::named<QComboBox>(page, "systemChoice");
}
QComboBox* conductorChoiceOf(const QObject& page)
{
    return app::test::named<QComboBox>(page, "conductorChoice");
}
app::ValueField* voltageFieldOf(const QObject& page)
{
    return app::test::named<app::ValueField>(page, "voltageField");
}
app::ValueField* dropLimitFieldOf(const QObject& page)
{
    return app::test::named<app::ValueField>(page, "dropLimitField");
}

class KabelPageTest : public app::test::PageTest {
protected:
    app::KabelPage& open() { return make<app::KabelPage>(); }
    std::string sheet() const { return resultAreaOf(*page_)->view()->html(); }
};

TEST_F(KabelPageTest, FirstStartDefaults)
{
    auto& p = open();
    EXPECT_EQ(systemChoiceOf(p)->currentText(), "1-faset (frem og tilbage)");
    EXPECT_EQ(voltageFieldOf(p)->text(), "230");
    EXPECT_EQ(cardOf(p)->field("cosphi")->text(), "1");
    EXPECT_EQ(dropLimitFieldOf(p)->text(), "4");
    EXPECT_EQ(conductorChoiceOf(p)->currentText(), "Kobber (ρ = 0,0175)");
    EXPECT_EQ(primaryButtonOf(p)->text(), "Find kablet");
    EXPECT_EQ(p.findChild<QPushButton*>(QStringLiteral("clearButton")), nullptr);
    EXPECT_EQ(p.findChild<QPushButton*>(QStringLiteral("extraButton")), nullptr);
}

TEST_F(KabelPageTest, VoltageFollowsTheSystemUntilTyped)
{
    auto& p = open();
    systemChoiceOf(p)->setCurrentIndex(1);
    EXPECT_EQ(voltageFieldOf(p)->text(), "400");
    EXPECT_EQ(stored("kabel_sys").text, "3");
    type(voltageFieldOf(p), "690");
    systemChoiceOf(p)->setCurrentIndex(0);
    EXPECT_EQ(voltageFieldOf(p)->text(), "690");
    EXPECT_EQ(stored("kabel_sys").text, "1");
    type(voltageFieldOf(p), "");
    systemChoiceOf(p)->setCurrentIndex(1);
    EXPECT_EQ(voltageFieldOf(p)->text(), "400");
}

TEST_F(KabelPageTest, ChoicesAndLimitComeBack)
{
    {
        auto& p = open();
        systemChoiceOf(p)->setCurrentIndex(1);
        conductorChoiceOf(p)->setCurrentIndex(1);
        EXPECT_EQ(stored("kabel_mat").text, "0.0287");
        type(dropLimitFieldOf(p), "5");
        enter(dropLimitFieldOf(p));  // fails (no current), the limit is kept all the same
        EXPECT_TRUE(has(messageViewOf(p)->html(), "Udfyld spændingen"));
        EXPECT_EQ(stored("kabel_dU").text, "5");
    }
    auto& again = open();
    EXPECT_EQ(systemChoiceOf(again)->currentData().toString(), "3");
    EXPECT_EQ(voltageFieldOf(again)->text(), "400");
    EXPECT_EQ(conductorChoiceOf(again)->currentData().toString(), "0.0287");
    EXPECT_EQ(dropLimitFieldOf(again)->text(), "5");
}

TEST_F(KabelPageTest, AStoredChoiceThatMatchesNothingShowsTheFirst)
{
    app::dataStore().put("kabel_sys", app::Json(std::string("7")));
    app::dataStore().put("kabel_mat", app::Json(std::string("x")));
    auto& p = open();
    EXPECT_EQ(systemChoiceOf(p)->currentIndex(), 0);
    EXPECT_EQ(conductorChoiceOf(p)->currentIndex(), 0);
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
    conductorChoiceOf(p)->setCurrentIndex(1);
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
