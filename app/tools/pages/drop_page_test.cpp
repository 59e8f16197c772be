#include "tools/pages/drop_page.h"

#include "core/html.h"
#include "tools/pages/cable_pick.h"
#include "tools/pages/tool_page_test_support.h"

#include <QComboBox>

namespace {

using app::test::cardOf;
using app::test::clearButtonOf;
using app::test::messageViewOf;
using app::test::primaryButtonOf;
using app::test::resultAreaOf;

// The boxes of the cable's choice, found by their object names.
QComboBox* pickConductorBoxOf(const QObject& page)
{
    return app::test::named<QComboBox>(page, "pickConductorBox");
}
QComboBox* pickSectionBoxOf(const QObject& page)
{
    return app::test::named<QComboBox>(page, "pickSectionBox");
}
QComboBox* pickTypeBoxOf(const QObject& page)
{
    return app::test::named<QComboBox>(page, "pickTypeBox");
}

class DropPageTest : public app::test::PageTest {
protected:
    std::string sheet() const { return resultAreaOf(*page_)->view()->html(); }
};

TEST_F(DropPageTest, ThreePhaseDefaults)
{
    auto& p = make<app::DropPage>(true);
    EXPECT_EQ(cardOf(p)->field("U_N")->text(), "400");
    EXPECT_EQ(cardOf(p)->field("U_F"), nullptr);
    EXPECT_EQ(cardOf(p)->field("cosphi")->text(), "0,9");
    EXPECT_EQ(pickTypeBoxOf(p)->currentData().toString(), "pvik5");
    EXPECT_EQ(cardOf(p)->field("X_l")->text(), "0,128");
    EXPECT_EQ(stored("sf3_type").text, "pvik5");
    EXPECT_TRUE(stored("sf1_type").text.empty());
}

TEST_F(DropPageTest, MissingInputsThenASheet)
{
    auto& p = make<app::DropPage>(false);
    QTest::mouseClick(primaryButtonOf(p), Qt::LeftButton);
    EXPECT_TRUE(
        has(messageViewOf(p)->html(), "Udfyld " + app::htmlValueSpan("I_B") + ", " + app::htmlValueSpan("l") + "."));
    type(cardOf(p)->field("I_B"), "10");
    type(cardOf(p)->field("l"), "20");
    pickSectionBoxOf(p)->setCurrentIndex(pickSectionBoxOf(p)->findData("2.5"));
    enter(cardOf(p)->field("l"));
    // 2 · 10 A · 0,02 km · 7,41 Ω/km / 230 V
    EXPECT_TRUE(has(sheet(), "Spændingsfald 1-faset: 1,2887 %")) << sheet();
    EXPECT_TRUE(has(sheet(), "<span class=\"ok\">✓</span>"));
    ASSERT_EQ(recent().size(), 2u);
}

TEST_F(DropPageTest, ClearRefillsFromThePicker)
{
    auto& p = make<app::DropPage>(false);
    pickConductorBoxOf(p)->setCurrentIndex(1);
    pickSectionBoxOf(p)->setCurrentIndex(pickSectionBoxOf(p)->findData("25"));
    type(cardOf(p)->field("I_B"), "16");
    type(cardOf(p)->field("R_l"), "9");
    QTest::mouseClick(clearButtonOf(p), Qt::LeftButton);
    EXPECT_EQ(cardOf(p)->field("I_B")->text(), "");
    EXPECT_EQ(cardOf(p)->field("U_F")->text(), "230");
    EXPECT_EQ(cardOf(p)->field("R_l")->text(), "1,2");
    EXPECT_EQ(pickConductorBoxOf(p)->currentData().toString(), "al");
}

}  // namespace
