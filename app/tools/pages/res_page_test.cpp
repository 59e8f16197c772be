/*
 * Checks the resistor page from an empty start to finished sheets, and that the route "res" leads
 * to it. Besides the sums themselves, the cases pin down when the inputs are read: at a run, and
 * not when a setting changes. They also follow what each run adds to the recent results.
 */
#include "tools/pages/res_page.h"

#include "core/format.h"
#include "core/html.h"
#include "tools/pages/tool_page_test_support.h"
#include "window/routes.h"

#include <QComboBox>
#include <QLabel>

namespace {

using app::test::named;

class ResPageTest : public app::test::PageTest {
protected:
    // Makes the page that sheet() later reads through page_, so it has to come first.
    app::ResPage& page() { return make<app::ResPage>(); }
    std::string sheet() const { return named<app::ResultArea>(*page_, "resultArea")->view()->html(); }
};

TEST_F(ResPageTest, AFreshPageAsksForValues)
{
    app::ResPage& p = page();
    EXPECT_EQ(named<app::ValueField>(p, "valuesField")->text(), "");
    EXPECT_EQ(named<app::ValueField>(p, "valuesField")->edit->placeholderText(), "12 24 8");
    EXPECT_EQ(named<QComboBox>(p, "typeChoice")->currentData().toString(), "s");
    // The page asks for neither a clear nor an extra button, so both lookups must find nothing.
    EXPECT_EQ(p.findChild<QPushButton*>(QStringLiteral("clearButton")), nullptr);
    EXPECT_EQ(p.findChild<QPushButton*>(QStringLiteral("extraButton")), nullptr);
    // The list is still empty, so this run must end in a message and leave no result behind.
    QTest::mouseClick(named<QPushButton>(p, "primaryButton"), Qt::LeftButton);
    EXPECT_EQ(named<app::SheetView>(p, "messageView")->html(),
              app::htmlMessageBox("Skriv mindst én gyldig modstandsværdi (større end 0).", true));
    EXPECT_FALSE(named<app::SheetView>(p, "messageView")->isHidden());
    EXPECT_TRUE(recent().empty());
}

TEST_F(ResPageTest, TypingAListAndEnterGivesTheSheetAndRt)
{
    app::ResPage& p = page();
    type(named<app::ValueField>(p, "valuesField"), "12 24 8");
    EXPECT_TRUE(
        named<app::ValueField>(p, "valuesField")->interp->text().isEmpty());  // a list is not read as one number
    // In series the values add up: 12 + 24 + 8 = 44 Ω.
    enter(named<app::ValueField>(p, "valuesField"));
    EXPECT_TRUE(has(sheet(), app::htmlValueSpan("Rt") + " = 44 Ω"));
    EXPECT_TRUE(named<app::SheetView>(p, "messageView")->isHidden());
    EXPECT_EQ(recent(), (std::vector<std::string>{"Rt=44.000000 Ω"}));

    // Enter in U too, with the voltage: still only Rt reaches the recent results.
    type(named<app::Card>(p, "card")->field("U"), "12");
    // With 12 V across 44 Ω the current is 12 / 44 ≈ 0,273 A, and the sheet gains the voltage
    // check. Rt is unchanged, so the list of recent results must not grow.
    enter(named<app::Card>(p, "card")->field("U"));
    EXPECT_TRUE(has(sheet(), "Kontrol – Kirchhoffs 2. lov"));
    EXPECT_TRUE(has(sheet(), app::formatNumber(12.0 / 44, 5)));
    EXPECT_EQ(recent(), (std::vector<std::string>{"Rt=44.000000 Ω"}));  // the same result stands once
}

TEST_F(ResPageTest, TheTypeCountsAtTheNextRunNotAtARebuild)
{
    app::ResPage& p = page();
    type(named<app::ValueField>(p, "valuesField"), "2,5; 4,7k");
    QTest::mouseClick(named<QPushButton>(p, "primaryButton"), Qt::LeftButton);
    EXPECT_TRUE(has(sheet(), "Serieforbindelse – "));
    // Index 1 is the parallel choice.
    named<QComboBox>(p, "typeChoice")->setCurrentIndex(1);
    EXPECT_TRUE(has(sheet(), "Serieforbindelse – "));  // nothing until asked
    // A setting changed shows the sheet the run made, in the new setting.
    p.onSettingsChanged();
    // The rebuilt sheet still says series although the box now says parallel, because the run
    // captured its type: 2,5 + 4700 = 4702,5 Ω.
    EXPECT_TRUE(has(sheet(), "Serieforbindelse – "));
    EXPECT_TRUE(has(sheet(), app::formatQuantity(2.5 + 4700.0, "Ω")));
    QTest::mouseClick(named<QPushButton>(p, "primaryButton"), Qt::LeftButton);
    EXPECT_TRUE(has(sheet(), "Parallelforbindelse – "));
    // In parallel the total falls just below the smallest resistor: 1 / (1/2,5 + 1/4700) ≈ 2,4987
    // Ω.
    EXPECT_TRUE(has(sheet(), app::formatQuantity(1 / (1 / 2.5 + 1 / 4700.0), "Ω")));
    // The two totals differ, so both stay in the list.
    EXPECT_EQ(recent().size(), 2u);
}

TEST_F(ResPageTest, TheRouteMakesTheResistorPage)
{
    app::MainWindow& window = openWindow();
    // The unique_ptr takes ownership of the page that the route makes. The cast below gives null
    // for another page type, and for no page at all.
    std::unique_ptr<app::Page> made(app::makePage("res", &window));
    EXPECT_NE(dynamic_cast<app::ResPage*>(made.get()), nullptr);
}

}  // namespace
