#include "tools/pages/komp_page.h"

#include "core/html.h"
#include "core/store.h"
#include "tools/pages/tool_page_test_support.h"

#include <QComboBox>

namespace {

using app::test::cardOf;
using app::test::messageViewOf;
using app::test::primaryButtonOf;
using app::test::resultAreaOf;

class KompPageTest : public app::test::PageTest {
protected:
    app::KompPage& open() { return make<app::KompPage>(); }
    std::string sheet() const { return resultAreaOf(*page_)->view()->html(); }
};

TEST_F(KompPageTest, FirstStartDefaults)
{
    auto& p = open();
    EXPECT_EQ(p.netChoice->currentText(), "1-faset");
    EXPECT_EQ(p.voltageField->text(), "230");
    EXPECT_EQ(cardOf(p)->field("cosphi2")->text(), "0,95");
    EXPECT_EQ(cardOf(p)->field("f")->text(), "50");
    EXPECT_EQ(cardOf(p)->field("P")->text(), "");
    EXPECT_EQ(primaryButtonOf(p)->text(), "Beregn");
    EXPECT_EQ(p.findChild<QPushButton*>(QStringLiteral("clearButton")), nullptr);
}

TEST_F(KompPageTest, NetworkIsKeptAndMovesTheVoltage)
{
    {
        auto& p = open();
        p.netChoice->setCurrentIndex(p.netChoice->findData("D"));
        EXPECT_EQ(p.voltageField->text(), "400");
        EXPECT_EQ(stored("komp_net").text, "D");
    }
    auto& again = open();
    EXPECT_EQ(again.netChoice->currentText(), "3-faset – kondensatorer i trekant (Δ)");
    EXPECT_EQ(again.voltageField->text(), "400");
    // A typed voltage survives every change; a cleared one gets the usual one back.
    type(again.voltageField, "415");
    again.netChoice->setCurrentIndex(again.netChoice->findData("1"));
    again.netChoice->setCurrentIndex(again.netChoice->findData("Y"));
    EXPECT_EQ(again.voltageField->text(), "415");
    type(again.voltageField, "");
    again.netChoice->setCurrentIndex(again.netChoice->findData("1"));
    EXPECT_EQ(again.voltageField->text(), "230");
    EXPECT_EQ(stored("komp_net").text, "1");
}

TEST_F(KompPageTest, ComputesTheCapacitor)
{
    auto& p = open();
    type(cardOf(p)->field("P"), "2000");
    type(cardOf(p)->field("cosphi1"), "0,7");
    QTest::mouseClick(primaryButtonOf(p), Qt::LeftButton);
    EXPECT_TRUE(has(sheet(), "Kompensering til cos φ = 0,95")) << messageViewOf(p)->html();
    const auto results = recent();
    ASSERT_GE(results.size(), 2u);
    EXPECT_EQ(results[0].substr(0, 3), "QC=");  // newest first: C, then Q_C
    EXPECT_EQ(results[1].substr(0, 2), "C=");
}

TEST_F(KompPageTest, NegativePowerIsRefused)
{
    auto& p = open();
    type(cardOf(p)->field("P"), "-2000");
    type(cardOf(p)->field("cosphi1"), "0,7");
    enter(cardOf(p)->field("cosphi1"));
    EXPECT_TRUE(has(messageViewOf(p)->html(),
                    "Effekten " + app::htmlValueSpan("P") + " kan ikke være negativ (du skrev -2000)."));
    EXPECT_TRUE(recent().empty());
}

}  // namespace
