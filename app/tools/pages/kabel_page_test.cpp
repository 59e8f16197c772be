/*
 * Checks the cable page through its widgets and the store: what a first start shows, how the
 * voltage follows the system, what a new page restores, and what a run puts in the sheet and the
 * list of recent results. Every test makes its page with open(), and a second open() works as a
 * restart in which only stored values survive. Runs are started either with the primary button or
 * with Enter in a field.
 */
#include "tools/pages/kabel_page.h"

#include "core/html.h"
#include "core/store.h"
#include "tools/pages/tool_page_test_support.h"

#include <QComboBox>

namespace {

using app::test::named;

class KabelPageTest : public app::test::PageTest {
protected:
    app::KabelPage& open() { return make<app::KabelPage>(); }
    // Reads the page made last, so open() has to come first.
    std::string sheet() const { return named<app::ResultArea>(*page_, "resultArea")->view()->html(); }
};

TEST_F(KabelPageTest, FirstStartDefaults)
{
    auto& p = open();
    EXPECT_EQ(named<QComboBox>(p, "systemChoice")->currentText(), "1-faset (frem og tilbage)");
    EXPECT_EQ(named<app::ValueField>(p, "voltageField")->text(), "230");
    EXPECT_EQ(named<app::Card>(p, "card")->field("cosphi")->text(), "1");
    EXPECT_EQ(named<app::ValueField>(p, "dropLimitField")->text(), "4");
    EXPECT_EQ(named<QComboBox>(p, "conductorChoice")->currentText(), "Kobber (ρ = 0,0175)");
    EXPECT_EQ(named<QPushButton>(p, "primaryButton")->text(), "Find kablet");
    // A null result is the expected one: this page has only its compute button.
    EXPECT_EQ(p.findChild<QPushButton*>(QStringLiteral("clearButton")), nullptr);
    EXPECT_EQ(p.findChild<QPushButton*>(QStringLiteral("extraButton")), nullptr);
}

// A typed 690 survives a change of system, but an emptied field counts as untyped and gets the
// usual voltage at the next change.
TEST_F(KabelPageTest, VoltageFollowsTheSystemUntilTyped)
{
    auto& p = open();
    named<QComboBox>(p, "systemChoice")->setCurrentIndex(1);
    EXPECT_EQ(named<app::ValueField>(p, "voltageField")->text(), "400");
    EXPECT_EQ(stored("kabel_sys").text, "3");
    type(named<app::ValueField>(p, "voltageField"), "690");
    named<QComboBox>(p, "systemChoice")->setCurrentIndex(0);
    EXPECT_EQ(named<app::ValueField>(p, "voltageField")->text(), "690");
    EXPECT_EQ(stored("kabel_sys").text, "1");
    type(named<app::ValueField>(p, "voltageField"), "");
    named<QComboBox>(p, "systemChoice")->setCurrentIndex(1);
    EXPECT_EQ(named<app::ValueField>(p, "voltageField")->text(), "400");
}

TEST_F(KabelPageTest, ChoicesAndLimitComeBack)
{
    {
        auto& p = open();
        named<QComboBox>(p, "systemChoice")->setCurrentIndex(1);
        named<QComboBox>(p, "conductorChoice")->setCurrentIndex(1);
        EXPECT_EQ(stored("kabel_mat").text, "0.0287");
        type(named<app::ValueField>(p, "dropLimitField"), "5");
        enter(named<app::ValueField>(p, "dropLimitField"));  // fails (no current), the limit is kept all the same
        EXPECT_TRUE(has(named<app::SheetView>(p, "messageView")->html(), "Udfyld spændingen"));
        EXPECT_EQ(stored("kabel_dU").text, "5");
    }
    auto& again = open();
    EXPECT_EQ(named<QComboBox>(again, "systemChoice")->currentData().toString(), "3");
    // The voltage itself is not stored. The new page derives 400 from the restored three-phase
    // system.
    EXPECT_EQ(named<app::ValueField>(again, "voltageField")->text(), "400");
    EXPECT_EQ(named<QComboBox>(again, "conductorChoice")->currentData().toString(), "0.0287");
    EXPECT_EQ(named<app::ValueField>(again, "dropLimitField")->text(), "5");
}

// Falling back to the first entry leaves each box with real data, so a run still gets a known
// system and a resistivity that can be read.
TEST_F(KabelPageTest, AStoredChoiceThatMatchesNothingShowsTheFirst)
{
    app::dataStore().put("kabel_sys", app::Json(std::string("7")));
    app::dataStore().put("kabel_mat", app::Json(std::string("x")));
    auto& p = open();
    EXPECT_EQ(named<QComboBox>(p, "systemChoice")->currentIndex(), 0);
    EXPECT_EQ(named<QComboBox>(p, "conductorChoice")->currentIndex(), 0);
}

// With 16 A over 20 m at 230 V, copper of 1,5 mm² drops about 2 × 20 × 16 × 0,0175 / 1,5 = 7,5 V,
// or 3,2 %, which is within the default limit of 4. For aluminium 2,5 mm² would do by the drop
// alone, so the expected 16 mm² shows that the smallest size made is respected.
TEST_F(KabelPageTest, FindsTheCableAndTheConductorCounts)
{
    auto& p = open();
    type(named<app::Card>(p, "card")->field("I"), "16");
    type(named<app::Card>(p, "card")->field("Lk"), "20");
    QTest::mouseClick(named<QPushButton>(p, "primaryButton"), Qt::LeftButton);
    EXPECT_TRUE(has(sheet(), "Kabel ud fra spændingsfaldet: 1,5 mm² kobber")) << sheet();
    // front() on an empty list is undefined, so the test must stop here if nothing was recorded.
    ASSERT_FALSE(recent().empty());
    EXPECT_EQ(recent().front(), "q=1.500000 mm²");
    // Aluminium is taken at the next computation and is not made below 16 mm².
    named<QComboBox>(p, "conductorChoice")->setCurrentIndex(1);
    // Choosing another conductor only stores the choice. The sheet stays with copper until a new
    // run reads the form.
    EXPECT_TRUE(has(sheet(), "kobber"));
    enter(named<app::Card>(p, "card")->field("Lk"));
    EXPECT_TRUE(has(sheet(), "Kabel ud fra spændingsfaldet: 16 mm² aluminium")) << sheet();
    EXPECT_EQ(recent().front(), "q=16.000000 mm²");
}

TEST_F(KabelPageTest, NegativeLengthIsRefused)
{
    auto& p = open();
    type(named<app::Card>(p, "card")->field("I"), "16");
    type(named<app::Card>(p, "card")->field("Lk"), "-20");
    // Counted after typing and just before Enter, so the comparison shows whether the refused run
    // itself added a result. The typed text must also remain, ready to be corrected.
    const auto before = recent().size();
    enter(named<app::Card>(p, "card")->field("Lk"));
    EXPECT_TRUE(has(named<app::SheetView>(p, "messageView")->html(),
                    "Længden " + app::htmlValueSpan("Lk") + " kan ikke være negativ (du skrev -20)."));
    EXPECT_EQ(recent().size(), before);
    EXPECT_EQ(named<app::Card>(p, "card")->field("Lk")->text(), QStringLiteral("-20"));
}

}  // namespace
