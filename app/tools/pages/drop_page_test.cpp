/*
 * Tests the voltage-drop page in both variants through its widgets: the three-phase start values,
 * a single-phase run from missing inputs to a finished sheet, and a clear. The boxes are found by
 * the object names that the page gives them.
 */
#include "tools/pages/drop_page.h"

#include "core/html.h"
#include "tools/pages/cable_pick.h"
#include "tools/pages/tool_page_test_support.h"

#include <QComboBox>

namespace {

using app::test::named;

class DropPageTest : public app::test::PageTest {
protected:
    std::string sheet() const { return named<app::ResultArea>(*page_, "resultArea")->view()->html(); }
};

TEST_F(DropPageTest, ThreePhaseDefaults)
{
    auto& p = make<app::DropPage>(true);
    EXPECT_EQ(named<app::Card>(p, "card")->field("U_N")->text(), "400");
    // The three-phase variant has no row for the phase voltage, and the lookup then gives null.
    EXPECT_EQ(named<app::Card>(p, "card")->field("U_F"), nullptr);
    EXPECT_EQ(named<app::Card>(p, "card")->field("cosphi")->text(), "0,9");
    EXPECT_EQ(named<QComboBox>(p, "pickTypeBox")->currentData().toString(), "pvik5");
    EXPECT_EQ(named<app::Card>(p, "card")->field("X_l")->text(), "0,128");
    EXPECT_EQ(stored("sf3_type").text, "pvik5");
    // Each variant stores under its own prefix, so opening one leaves the other's choice
    // untouched.
    EXPECT_TRUE(stored("sf1_type").text.empty());
}

TEST_F(DropPageTest, MissingInputsThenASheet)
{
    auto& p = make<app::DropPage>(false);
    QTest::mouseClick(named<QPushButton>(p, "primaryButton"), Qt::LeftButton);
    // Only the fields without a start value are named.
    EXPECT_TRUE(has(named<app::SheetView>(p, "messageView")->html(),
                    "Udfyld " + app::htmlValueSpan("I_B") + ", " + app::htmlValueSpan("l") + "."));
    type(named<app::Card>(p, "card")->field("I_B"), "10");
    type(named<app::Card>(p, "card")->field("l"), "20");
    named<QComboBox>(p, "pickSectionBox")->setCurrentIndex(named<QComboBox>(p, "pickSectionBox")->findData("2.5"));
    enter(named<app::Card>(p, "card")->field("l"));
    // 2 · 10 A · 0,02 km · 7,41 Ω/km / 230 V
    EXPECT_TRUE(has(sheet(), "Spændingsfald 1-faset: 1,2887 %")) << sheet();
    EXPECT_TRUE(has(sheet(), "<span class=\"ok\">✓</span>"));
    ASSERT_EQ(recent().size(), 2u);
}

TEST_F(DropPageTest, ClearRefillsFromThePicker)
{
    auto& p = make<app::DropPage>(false);
    // Index 1 is aluminium, the second choice in the box.
    named<QComboBox>(p, "pickConductorBox")->setCurrentIndex(1);
    named<QComboBox>(p, "pickSectionBox")->setCurrentIndex(named<QComboBox>(p, "pickSectionBox")->findData("25"));
    type(named<app::Card>(p, "card")->field("I_B"), "16");
    // Typed after the choices, so the clear has a value to replace: 9 must give way to the table's
    // 1.2.
    type(named<app::Card>(p, "card")->field("R_l"), "9");
    QTest::mouseClick(named<QPushButton>(p, "clearButton"), Qt::LeftButton);
    EXPECT_EQ(named<app::Card>(p, "card")->field("I_B")->text(), "");
    EXPECT_EQ(named<app::Card>(p, "card")->field("U_F")->text(), "230");
    EXPECT_EQ(named<app::Card>(p, "card")->field("R_l")->text(), "1,2");
    EXPECT_EQ(named<QComboBox>(p, "pickConductorBox")->currentData().toString(), "al");
}

}  // namespace
