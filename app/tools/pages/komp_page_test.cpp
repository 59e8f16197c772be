/*
 * Drives the compensation page through its widgets, found by object name, and reads back field
 * texts, the store, the result sheet and the list of recent results. The cases cover the first
 * start, the network's effect on the voltage, one full calculation and one refused input.
 */
#include "tools/pages/komp_page.h"

#include "core/html.h"
#include "core/store.h"
#include "tools/pages/tool_page_test_support.h"

#include <QComboBox>

namespace {

using app::test::named;

class KompPageTest : public app::test::PageTest {
protected:
    // Call this before sheet(), which looks for the result area in the page held by page_.
    app::KompPage& open() { return make<app::KompPage>(); }
    std::string sheet() const { return named<app::ResultArea>(*page_, "resultArea")->view()->html(); }
};

TEST_F(KompPageTest, FirstStartDefaults)
{
    auto& p = open();
    EXPECT_EQ(named<QComboBox>(p, "netChoice")->currentText(), "1-faset");
    EXPECT_EQ(named<app::ValueField>(p, "voltageField")->text(), "230");
    EXPECT_EQ(named<app::Card>(p, "card")->field("cosphi2")->text(), "0,95");
    EXPECT_EQ(named<app::Card>(p, "card")->field("f")->text(), "50");
    EXPECT_EQ(named<app::Card>(p, "card")->field("P")->text(), "");
    EXPECT_EQ(named<QPushButton>(p, "primaryButton")->text(), "Beregn");
    // The page passes false to addButtons, so no clear button may exist.
    EXPECT_EQ(p.findChild<QPushButton*>(QStringLiteral("clearButton")), nullptr);
}

TEST_F(KompPageTest, NetworkIsKeptAndMovesTheVoltage)
{
    {
        // The block ends the use of this reference before a second page is made; that page can
        // know "D" from the store alone.
        auto& p = open();
        named<QComboBox>(p, "netChoice")->setCurrentIndex(named<QComboBox>(p, "netChoice")->findData("D"));
        EXPECT_EQ(named<app::ValueField>(p, "voltageField")->text(), "400");
        EXPECT_EQ(stored("komp_net").text, "D");
    }
    auto& again = open();
    EXPECT_EQ(named<QComboBox>(again, "netChoice")->currentText(), "3-faset – kondensatorer i trekant (Δ)");
    EXPECT_EQ(named<app::ValueField>(again, "voltageField")->text(), "400");
    // A typed voltage survives every change; a cleared one gets the usual one back.
    type(named<app::ValueField>(again, "voltageField"), "415");
    // Two changes in a row, D to 1 to Y, cross from 400 to 230 and back; 415 must stand through
    // both.
    named<QComboBox>(again, "netChoice")->setCurrentIndex(named<QComboBox>(again, "netChoice")->findData("1"));
    named<QComboBox>(again, "netChoice")->setCurrentIndex(named<QComboBox>(again, "netChoice")->findData("Y"));
    EXPECT_EQ(named<app::ValueField>(again, "voltageField")->text(), "415");
    type(named<app::ValueField>(again, "voltageField"), "");
    named<QComboBox>(again, "netChoice")->setCurrentIndex(named<QComboBox>(again, "netChoice")->findData("1"));
    EXPECT_EQ(named<app::ValueField>(again, "voltageField")->text(), "230");
    EXPECT_EQ(stored("komp_net").text, "1");
}

TEST_F(KompPageTest, ComputesTheCapacitor)
{
    auto& p = open();
    type(named<app::Card>(p, "card")->field("P"), "2000");
    type(named<app::Card>(p, "card")->field("cosphi1"), "0,7");
    QTest::mouseClick(named<QPushButton>(p, "primaryButton"), Qt::LeftButton);
    EXPECT_TRUE(has(sheet(), "Kompensering til cos φ = 0,95")) << named<app::SheetView>(p, "messageView")->html();
    const auto results = recent();
    // ASSERT stops the test here when a result is missing, so the indexing below stays inside the
    // list.
    ASSERT_GE(results.size(), 2u);
    EXPECT_EQ(results[0].substr(0, 3), "QC=");  // newest first: C, then Q_C
    EXPECT_EQ(results[1].substr(0, 2), "C=");
}

TEST_F(KompPageTest, NegativePowerIsRefused)
{
    auto& p = open();
    type(named<app::Card>(p, "card")->field("P"), "-2000");
    type(named<app::Card>(p, "card")->field("cosphi1"), "0,7");
    // Enter in a field starts the run here, where the test above clicks the button. A refused run
    // must leave the recent results empty.
    enter(named<app::Card>(p, "card")->field("cosphi1"));
    EXPECT_TRUE(has(named<app::SheetView>(p, "messageView")->html(),
                    "Effekten " + app::htmlValueSpan("P") + " kan ikke være negativ (du skrev -2000)."));
    EXPECT_TRUE(recent().empty());
}

}  // namespace
