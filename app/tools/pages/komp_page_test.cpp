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

// The page's own parts, found by their object names.
QComboBox* netChoiceOf(const QObject& page)
{
    return app::test::named<QComboBox>(page, "netChoice");
}
app::ValueField* voltageFieldOf(const QObject& page)
{
    return app::test::named<app::ValueField>(page, "voltageField");
}

class KompPageTest : public app::test::PageTest {
protected:
    app::KompPage& open() { return make<app::KompPage>(); }
    std::string sheet() const { return resultAreaOf(*page_)->view()->html(); }
};

TEST_F(KompPageTest, FirstStartDefaults)
{
    auto& p = open();
    EXPECT_EQ(netChoiceOf(p)->currentText(), "1-faset");
    EXPECT_EQ(voltageFieldOf(p)->text(), "230");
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
        netChoiceOf(p)->setCurrentIndex(netChoiceOf(p)->findData("D"));
        EXPECT_EQ(voltageFieldOf(p)->text(), "400");
        EXPECT_EQ(stored("komp_net").text, "D");
    }
    auto& again = open();
    EXPECT_EQ(netChoiceOf(again)->currentText(), "3-faset – kondensatorer i trekant (Δ)");
    EXPECT_EQ(voltageFieldOf(again)->text(), "400");
    // A typed voltage survives every change; a cleared one gets the usual one back.
    type(voltageFieldOf(again), "415");
    netChoiceOf(again)->setCurrentIndex(netChoiceOf(again)->findData("1"));
    netChoiceOf(again)->setCurrentIndex(netChoiceOf(again)->findData("Y"));
    EXPECT_EQ(voltageFieldOf(again)->text(), "415");
    type(voltageFieldOf(again), "");
    netChoiceOf(again)->setCurrentIndex(netChoiceOf(again)->findData("1"));
    EXPECT_EQ(voltageFieldOf(again)->text(), "230");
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
