#include "tools/pages/short_circuit_pages.h"

#include "core/html.h"
#include "tools/pages/cable_pick.h"
#include "tools/pages/tool_page_test_support.h"

#include <QComboBox>

namespace {

class ShortCircuitPagesTest : public app::test::PageTest {
protected:
    std::string sheet() const { return static_cast<app::ToolPage*>(page_.get())->resultArea->view()->html(); }
};

TEST_F(ShortCircuitPagesTest, IkmaxDefaultsAndRun) {
    auto& p = make<app::IkmaxPage>();
    EXPECT_EQ(p.card->field("Ik_fr")->text(), "16k");
    EXPECT_EQ(p.card->field("R_l")->text(), "1,83");
    EXPECT_EQ(p.card->field("X_l")->text(), "0,091");
    QTest::mouseClick(p.primaryButton, Qt::LeftButton);
    EXPECT_TRUE(has(p.messageView->html(), "Udfyld " + app::htmlValueSpan("l") + "."));
    type(p.card->field("l"), "20");
    p.stikPick->sectionBox->setCurrentIndex(p.stikPick->sectionBox->findData("16"));
    type(p.card->field("X_l"), "0,08");
    QTest::mouseClick(p.primaryButton, Qt::LeftButton);
    EXPECT_TRUE(has(sheet(), "Ik max i gruppetavlen: 7,3653 kA")) << sheet();
    EXPECT_EQ(stored("ikmax_q").text, "16");
    QTest::mouseClick(p.clearButton, Qt::LeftButton);
    EXPECT_EQ(p.card->field("l")->text(), "");
    EXPECT_EQ(p.card->field("X_l")->text(), "0,086");
}

TEST_F(ShortCircuitPagesTest, IkminPickersCharacteristicAndCheck) {
    {
        auto& p = make<app::IkminPage>();
        EXPECT_EQ(p.card->field("R_lstik")->text(), "1,83");
        EXPECT_EQ(p.card->field("R_lgrp")->text(), "12,1");
        EXPECT_EQ(p.charBox->currentData().toString(), "5");
        EXPECT_TRUE(stored("ikmin_stik_type").text.empty());
        p.charBox->setCurrentIndex(1);
        EXPECT_EQ(stored("ikmin_char").text, "10");
    }
    ASSERT_TRUE(app::dataStore().load());
    auto& p = make<app::IkminPage>();
    EXPECT_EQ(p.charBox->currentData().toString(), "10");
    type(p.card->field("I_Nks"), "35");
    type(p.card->field("l_stik"), "20");
    type(p.card->field("R_lstik"), "1,15");
    type(p.card->field("l_grp"), "15");
    QTest::mouseClick(p.primaryButton, Qt::LeftButton);
    EXPECT_FALSE(has(sheet(), "Kontrol"));
    // Ik_bg ≈ 119,31 A: C at 16 A needs 160 A.
    type(p.card->field("I_Ngrp"), "16");
    QTest::mouseClick(p.primaryButton, Qt::LeftButton);
    EXPECT_TRUE(has(sheet(), "afbryderen slår ikke sikkert fra")) << sheet();
    p.charBox->setCurrentIndex(0);
    QTest::mouseClick(p.primaryButton, Qt::LeftButton);
    EXPECT_TRUE(has(sheet(), "– afbryderen slår fra</p>"));
    QTest::mouseClick(p.clearButton, Qt::LeftButton);
    EXPECT_EQ(p.card->field("k_v")->text(), "1,5");
    EXPECT_EQ(p.card->field("R_lstik")->text(), "1,83");
    EXPECT_EQ(p.card->field("I_Ngrp")->text(), "");
}

TEST_F(ShortCircuitPagesTest, UnknownStoredCharacteristicLeavesB) {
    app::dataStore().put("ikmin_char", app::Json("7"));
    auto& p = make<app::IkminPage>();
    EXPECT_EQ(p.charBox->currentData().toString(), "5");
    EXPECT_EQ(stored("ikmin_char").text, "7");
}

}  // namespace
