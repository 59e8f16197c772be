#include "tools/pages/drop_page.h"

#include "core/html.h"
#include "tools/pages/cable_pick.h"
#include "tools/pages/tool_page_test_support.h"

#include <QComboBox>

namespace {

class DropPageTest : public app::test::PageTest {
protected:
    std::string sheet() const { return static_cast<app::ToolPage*>(page_.get())->resultArea->view()->html(); }
};

TEST_F(DropPageTest, ThreePhaseDefaults)
{
    auto& p = make<app::DropPage>(true);
    EXPECT_EQ(p.card->field("U_N")->text(), "400");
    EXPECT_EQ(p.card->field("U_F"), nullptr);
    EXPECT_EQ(p.card->field("cosphi")->text(), "0,9");
    EXPECT_EQ(p.pick->typeBox->currentData().toString(), "pvik5");
    EXPECT_EQ(p.card->field("X_l")->text(), "0,128");
    EXPECT_EQ(stored("sf3_type").text, "pvik5");
    EXPECT_TRUE(stored("sf1_type").text.empty());
}

TEST_F(DropPageTest, MissingInputsThenASheet)
{
    auto& p = make<app::DropPage>(false);
    QTest::mouseClick(p.primaryButton, Qt::LeftButton);
    EXPECT_TRUE(
        has(p.messageView->html(), "Udfyld " + app::htmlValueSpan("I_B") + ", " + app::htmlValueSpan("l") + "."));
    type(p.card->field("I_B"), "10");
    type(p.card->field("l"), "20");
    p.pick->sectionBox->setCurrentIndex(p.pick->sectionBox->findData("2.5"));
    enter(p.card->field("l"));
    // 2 · 10 A · 0,02 km · 7,41 Ω/km / 230 V
    EXPECT_TRUE(has(sheet(), "Spændingsfald 1-faset: 1,2887 %")) << sheet();
    EXPECT_TRUE(has(sheet(), "<span class=\"ok\">✓</span>"));
    ASSERT_EQ(recent().size(), 2u);
}

TEST_F(DropPageTest, ClearRefillsFromThePicker)
{
    auto& p = make<app::DropPage>(false);
    p.pick->conductorBox->setCurrentIndex(1);
    p.pick->sectionBox->setCurrentIndex(p.pick->sectionBox->findData("25"));
    type(p.card->field("I_B"), "16");
    type(p.card->field("R_l"), "9");
    QTest::mouseClick(p.clearButton, Qt::LeftButton);
    EXPECT_EQ(p.card->field("I_B")->text(), "");
    EXPECT_EQ(p.card->field("U_F")->text(), "230");
    EXPECT_EQ(p.card->field("R_l")->text(), "1,2");
    EXPECT_EQ(p.pick->conductorBox->currentData().toString(), "al");
}

}  // namespace
