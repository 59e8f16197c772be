/*
 * Drives the AC calculator through its widgets: the tests type into fields, press the button or
 * Enter, and read the sheet, the message box and the window's list of results. They cover the
 * fresh page, texts that outlive a reload of the store, one full calculation with its redraw and
 * refusal, an unreadable field and the route "ac". The lookups go through the fixture's current
 * page, so a test makes the page before it uses them.
 */
#include "tools/pages/ac_page.h"

#include "core/format.h"
#include "core/html.h"
#include "core/store.h"
#include "tools/pages/tool_page_test_support.h"
#include "tools/solvers/ac_solver.h"
#include "window/routes.h"

#include <cmath>

namespace {

using app::test::named;

constexpr double pi = 3.14159265358979323846;

class AcPageTest : public app::test::PageTest {
protected:
    app::AcPage& page() { return make<app::AcPage>(); }
    std::string sheet() const { return named<app::ResultArea>(*page_, "resultArea")->view()->html(); }
    app::ValueField* field(const char* id) const { return named<app::Card>(*page_, "card")->field(id); }
};

TEST_F(AcPageTest, AFreshPageHasFiftyHertzAndAsksForU)
{
    app::AcPage& p = page();
    std::vector<std::string> ids, units, expectedIds, expectedUnits;
    // Ids and units are compared as whole lists, so a missing row or a changed order fails too.
    for (app::ValueField* f : named<app::Card>(p, "card")->fields()) {
        ids.push_back(app::toStd(f->id()));
        units.push_back(f->unit());
    }
    for (const fl::ToolField& f : fl::acFields) {
        expectedIds.push_back(f.id);
        expectedUnits.push_back(f.unit);
    }
    EXPECT_EQ(ids, expectedIds);
    EXPECT_EQ(units, expectedUnits);
    EXPECT_EQ(field("f")->text(), "50");
    EXPECT_EQ(field("U")->text(), "");
    // The page asks addButtons for no clear button.
    EXPECT_EQ(p.findChild<QPushButton*>(QStringLiteral("clearButton")), nullptr);
    QTest::mouseClick(named<QPushButton>(p, "primaryButton"), Qt::LeftButton);
    // The message names both U and f although f already holds 50.
    EXPECT_EQ(named<app::SheetView>(p, "messageView")->html(), app::htmlMessageBox("U og f skal udfyldes.", true));
    EXPECT_TRUE(recent().empty());
}

// What was typed comes back after a restart (the store read again from its file), as on the
// other calculators; an untouched f keeps its 50.
TEST_F(AcPageTest, FieldValuesSurviveARestart)
{
    // The comma and the suffix in "4,7k" must come back as typed, not as a converted number.
    const std::pair<const char*, const char*> typed[] = {{"U", "230"}, {"R", "10"}, {"XC", "4,7k"}, {"f", "60"}};
    {
        page();
        for (const auto& [id, text] : typed) type(field(id), text);
        type(field("L"), "1");
        type(field("L"), "");  // emptied again
    }
    // Reads the file again, so the second page can only show what really reached it.
    ASSERT_TRUE(app::dataStore().load());
    page();
    for (const auto& [id, text] : typed) EXPECT_EQ(app::toStd(field(id)->text()), text) << id;
    EXPECT_EQ(field("L")->text(), "");
    EXPECT_EQ(field("C")->text(), "");
}

TEST_F(AcPageTest, SeriesRlcGivesTheSheetAndIThenZ)
{
    app::AcPage& p = page();
    type(field("U"), "230");
    type(field("R"), "100");
    type(field("L"), "0,3");
    type(field("C"), "50µ");
    QTest::mouseClick(named<QPushButton>(p, "primaryButton"), Qt::LeftButton);
    // Worked through: xl is 94.25 and xc 63.66, so z = hypot(100, 30.59) = 104.57 and i = 230 /
    // 104.57 = 2.1994. The power factor is 100 / 104.57 = 0.95627, an angle of 17.007°.
    const double xl = 2 * pi * 50 * 0.3, xc = 1 / (2 * pi * 50 * 50e-6);
    const double z = std::hypot(100, xl - xc), i = 230 / z;
    EXPECT_TRUE(has(sheet(), "2,1994 A"));
    EXPECT_TRUE(has(sheet(), "0,95627"));
    EXPECT_TRUE(has(sheet(), "17,007°"));
    EXPECT_TRUE(named<app::SheetView>(p, "messageView")->isHidden());
    ASSERT_EQ(named<app::RecentResults>(*window_, "resultsBar")->results().size(), 2u);
    EXPECT_EQ(named<app::RecentResults>(*window_, "resultsBar")->results()[0].name, "Z");  // pushed last, stands first
    EXPECT_NEAR(named<app::RecentResults>(*window_, "resultsBar")->results()[0].value, z, 1e-9);
    EXPECT_EQ(named<app::RecentResults>(*window_, "resultsBar")->results()[1].name, "I");
    EXPECT_NEAR(named<app::RecentResults>(*window_, "resultsBar")->results()[1].value, i, 1e-12);

    // A settings change after a changed field shows the run's sheet again and adds nothing.
    type(field("U"), "115");
    p.onSettingsChanged();
    EXPECT_TRUE(has(sheet(), "2,1994 A"));
    // 115 V would give about 1.0997 A, which may appear only after a new run.
    EXPECT_FALSE(has(sheet(), app::formatQuantity(115 / z, "A")));
    EXPECT_EQ(named<app::RecentResults>(*window_, "resultsBar")->results().size(), 2u);

    // A refused run (f = 0) empties the sheet, says why and keeps the typed text.
    type(field("f"), "0");
    // Enter in a field starts a run just as the button does.
    enter(field("f"));
    EXPECT_EQ(sheet(), "");
    EXPECT_EQ(
        named<app::SheetView>(p, "messageView")->html(),
        app::htmlMessageBox("Frekvensen " + app::htmlValueSpan("f") + " skal være større end 0 (du skrev 0).", true));
    EXPECT_EQ(field("f")->text(), QStringLiteral("0"));
    EXPECT_EQ(named<app::RecentResults>(*window_, "resultsBar")->results().size(), 2u);
}

TEST_F(AcPageTest, UnreadableFieldsAreNamed)
{
    app::AcPage& p = page();
    type(field("U"), "230");
    // U and f are readable here, so the message has only the reactance to name.
    type(field("XL"), "abc");
    enter(field("U"));
    EXPECT_EQ(named<app::SheetView>(p, "messageView")->html(),
              app::htmlMessageBox("Jeg kan ikke læse <span class=\"v\">X<sub>L</sub></span> (du skrev abc).", true));
}

TEST_F(AcPageTest, TheRouteMakesTheAcPage)
{
    app::MainWindow& window = openWindow();
    std::unique_ptr<app::Page> made(app::makePage("ac", &window));
    // The cast fails for a page of another class, and for null if the route made none.
    EXPECT_NE(dynamic_cast<app::AcPage*>(made.get()), nullptr);
}

}  // namespace
