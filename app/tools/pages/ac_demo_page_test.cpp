/*
 * Checks the AC page through its widgets, its stored state and the HTML of its two views. Each
 * test puts a state in the store if it needs one, builds the page, and then reads the labels, the
 * store and the sheets. Expected currents and angles are worked out here from the circuit formulas
 * in SI units, while the page holds mH and µF.
 */
#include "tools/pages/ac_demo_page.h"

#include "core/format.h"
#include "core/json.h"
#include "core/store.h"
#include "tools/pages/tool_page_test_support.h"
#include "window/routes.h"

#include <QComboBox>
#include <QLabel>
#include <QSlider>

#include <cmath>

namespace {

using app::test::named;

constexpr double pi = 3.14159265358979323846;

class AcDemoPageTest : public app::test::PageTest {
protected:
    // Builds a new page, which reads the store only as it is constructed, so putState() has to
    // come first. The helpers below look at the page built last and need one to exist.
    app::AcDemoPage& page() { return make<app::AcDemoPage>(); }
    // The cast is unchecked: it relies on page() having made the fixture's current page.
    app::AcDemoPage& p() const { return *static_cast<app::AcDemoPage*>(page_.get()); }
    // The sliders and their value labels in the order they stand; the views' texts.
    QSlider* slider(int i) const { return p().findChildren<QSlider*>(QStringLiteral("slider")).value(i); }
    std::string demo() const { return app::test::named<app::SheetView>(p(), "demoView")->html(); }
    std::string phasors() const { return app::test::named<app::SheetView>(p(), "phasorView")->html(); }
    std::vector<std::string> labels() const
    {
        std::vector<std::string> out;
        for (const QLabel* label : p().findChildren<QLabel*>(QStringLiteral("valueLabel")))
            out.push_back(app::toStd(label->text()));
        return out;
    }
    static void putState(const std::string& text) { app::dataStore().put("acdemo", app::Json::parse(text)); }
};

TEST_F(AcDemoPageTest, FirstStartShowsTheSeriesDefaultsAndStoresThem)
{
    page();
    EXPECT_EQ(named<QComboBox>(p(), "couplingChoice")->currentData().toString(), "S");
    EXPECT_EQ(labels(), (std::vector<std::string>{"230", "50", "50", "150", "40"}));
    // Series circuit: the reactance is about 47.1 - 79.6 = -32.5 Ω, so z is about 59.6 Ω, the
    // current 3.86 A and the angle -33°. It is negative because the capacitor dominates, hence the
    // sign change in the expected text.
    const double w = 2 * pi * 50, x = w * 0.15 - 1 / (w * 40e-6);
    const double z = std::hypot(50, x), phi = std::atan2(x, 50) * 180 / pi;
    EXPECT_TRUE(has(demo(), "Kapacitiv: strømmen kommer " + app::formatQuantity(-phi, "°") + " før spændingen"));
    EXPECT_TRUE(has(demo(), app::formatQuantity(230 / z, "A")));
    // Searching backwards from position 0 can only match at the start, so this is a "starts with"
    // test.
    EXPECT_EQ(phasors().rfind("<div class=\"figs\">", 0), 0u);
    // The keys come out sorted, capitals first, not in the order in which the page sets them.
    EXPECT_EQ(stored("acdemo").dump(), "{\"C\":40,\"L\":150,\"R\":50,\"U\":230,\"f\":50,\"k\":\"S\"}");
    EXPECT_TRUE(recent().empty());  // the demonstration reports nothing to the recent results
}

TEST_F(AcDemoPageTest, StoredValuesAreClampedAndTruncated)
{
    // One case for each slider: above the maximum, a fraction, below the minimum, not a number,
    // and far beyond what an int can hold.
    putState("{\"k\":\"P\",\"U\":1000,\"f\":49.7,\"R\":-20,\"L\":\"x\",\"C\":1e300}");
    page();
    EXPECT_EQ(named<QComboBox>(p(), "couplingChoice")->currentData().toString(), "P");
    EXPECT_EQ(labels(), (std::vector<std::string>{"400", "49", "0", "150", "200"}));
    EXPECT_EQ(p().f, 49);
    const app::Json s = stored("acdemo");
    EXPECT_EQ(s.get("U").number, 400);
    EXPECT_EQ(s.get("f").number, 49);
    EXPECT_EQ(s.get("R").number, 0);
    EXPECT_EQ(s.get("L").number, 150);
    EXPECT_EQ(s.get("C").number, 200);
    EXPECT_EQ(s.get("k").text, "P");
}

TEST_F(AcDemoPageTest, AnUnknownCouplingFallsBackToSeries)
{
    // The codes are case-sensitive, so "p" is as unknown as "X".
    for (const char* k : {"p", "X"}) {
        SCOPED_TRACE(k);
        putState(std::string("{\"k\":\"") + k + "\"}");
        page();
        EXPECT_EQ(named<QComboBox>(p(), "couplingChoice")->currentData().toString(), "S");
        EXPECT_EQ(stored("acdemo").get("k").text, "S");
    }
    putState("[1,2]");  // not an object at all
    page();
    EXPECT_EQ(labels(), (std::vector<std::string>{"230", "50", "50", "150", "40"}));
}

TEST_F(AcDemoPageTest, SlidersAndCouplingRecomputeAtOnce)
{
    page();
    named<QComboBox>(p(), "couplingChoice")->setCurrentIndex(1);
    EXPECT_EQ(stored("acdemo").get("k").text, "P");
    // In parallel the susceptances are compared: about 0.0212 S for L against 0.0126 S for C. With
    // the conductance 1 / 50 = 0.02 S the angle is about 23.4°, positive, so the current lags.
    const double w = 2 * pi * 50, bl = 1 / (w * 0.15), bc = w * 40e-6;
    const double phi = std::atan2(bl - bc, 0.02);
    EXPECT_TRUE(
        has(demo(), "Induktiv: strømmen kommer " + app::formatQuantity(phi * 180 / pi, "°") + " efter spændingen"));
    EXPECT_TRUE(has(phasors(), "Strømmene som vektorer (U lodret)"));

    // A key on the R slider: one step up.
    QSlider* r = slider(2);
    // The sliders follow the page's table, U, f, R, L, C, so index 2 is R.
    r->setFocus();
    QTest::keyClick(r, Qt::Key_Right);
    EXPECT_EQ(p().R, 51);
    EXPECT_EQ(labels()[2], "51");
    EXPECT_EQ(stored("acdemo").get("R").number, 51);
    // Each parallel branch has the full voltage, so the resistor's current is 230 / 51, about 4.51
    // A, whatever L and C are.
    EXPECT_TRUE(has(demo(), app::formatQuantity(230 / 51.0, "A")));  // I_R

    // Every component at 0 in parallel: the message and no phasors.
    slider(2)->setValue(0);
    // Each call recomputes the page, but the message is due only once the third has removed the
    // last branch.
    slider(3)->setValue(0);
    slider(4)->setValue(0);
    EXPECT_TRUE(has(demo(), "Der er ingen grene – sæt mindst én komponent over 0."));
    EXPECT_EQ(phasors(), "");
}

TEST_F(AcDemoPageTest, TheRouteMakesTheDemonstration)
{
    app::MainWindow& window = openWindow();
    std::unique_ptr<app::Page> made(app::makePage("acdemo", &window));
    // The cast gives null for any other kind of page, and also if the route made none.
    EXPECT_NE(dynamic_cast<app::AcDemoPage*>(made.get()), nullptr);
}

}  // namespace
