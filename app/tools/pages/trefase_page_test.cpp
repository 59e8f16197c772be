/*
 * Checks the star and delta page through its widgets: the starting state, the stored connection,
 * the live drawing and the calculated sheet. Typing or a new connection must show in the preview
 * at once, but in the sheet only after a run. The helpers read the preview both as html, for the
 * caption, and as its last SVG, for the values in the drawing. They go through page_, so page()
 * comes first in each test.
 */
#include "tools/pages/trefase_page.h"

#include <QApplication>
#include <QComboBox>

#include "core/config.h"
#include "core/json.h"
#include "core/palette.h"
#include "core/store.h"
#include "core/symbols.h"
#include "tools/pages/tool_page_test_support.h"
#include "window/shown_theme_test_support.h"

namespace {

using app::test::named;

// The captions tell which connection was drawn. With 400 V between the lines, star gives about 231
// V over each load and delta the full 400 V.
const std::string starCaption = "Stjerne (Y): U<sub>F</sub> = U<sub>N</sub> / √3";
const std::string deltaCaption = "Trekant (Δ): U<sub>F</sub> = U<sub>N</sub>";

class TrefasePageTest : public app::test::PageTest {
protected:
    app::TrefasePage& page() { return make<app::TrefasePage>(); }
    app::TrefasePage& p() const { return *static_cast<app::TrefasePage*>(page_.get()); }
    std::string sheet() const { return named<app::ResultArea>(p(), "resultArea")->view()->html(); }
    std::string preview() const { return named<app::SheetView>(p(), "previewView")->html(); }
    // Gives an empty text while the view is hidden, so a test can ask for "no message" without
    // caring what html the view still holds.
    std::string message() const
    {
        return named<app::SheetView>(p(), "messageView")->isHidden()
                   ? ""
                   : named<app::SheetView>(p(), "messageView")->html();
    }
    app::ValueField* field(const char* id) const { return named<app::Card>(p(), "card")->field(id); }
    // Hands back the whole Json and not its text, so a key that was never written shows as null.
    static app::Json stored(const std::string& key) { return app::dataStore().get(key, app::Json()); }
    // The SVG the preview shows last.
    std::string lastFigure() const
    {
        // An empty list gives an empty text, so a check on a missing drawing fails as a comparison
        // instead of reading past the end.
        const std::vector<std::string> figures = named<app::SheetView>(p(), "previewView")->sheet().figures;
        return figures.empty() ? "" : figures.back();
    }
};

// On a fresh store the net voltage is the one value drawn with a number, the others checked
// standing as "= ?": the preview shows what is typed and solves nothing. The ids are compared as a
// whole list, so a field moved, added or removed in the table shows up here.
TEST_F(TrefasePageTest, FirstStartShowsStarWithTheNetVoltage)
{
    page();
    EXPECT_EQ(named<QComboBox>(p(), "connBox")->currentData().toString(), "Y");
    EXPECT_EQ(named<QComboBox>(p(), "connBox")->currentText(), "Stjerne (Y)");
    EXPECT_EQ(named<QComboBox>(p(), "connBox")->count(), 2);
    EXPECT_TRUE(has(preview(), starCaption));
    const std::string svg = lastFigure();
    EXPECT_TRUE(has(svg, " = 400 V")) << svg;
    for (const char* symbol : {"U_F", "I_N", "I_F", "R"})
        EXPECT_TRUE(has(svg, app::svgSymbol(symbol) + " = ?")) << symbol;
    std::vector<std::string> ids;
    for (app::ValueField* f : named<app::Card>(p(), "card")->fields()) ids.push_back(app::toStd(f->id()));
    EXPECT_EQ(ids, (std::vector<std::string>{"U_N", "U_F", "I_N", "I_F", "R", "cosphi", "P", "S", "Q"}));
    EXPECT_EQ(field("U_N")->text(), "400");
    EXPECT_EQ(field("cosphi")->text(), "1");
    // The page asks for its buttons without a clear button, so none may be found.
    EXPECT_EQ(p().findChild<QPushButton*>(QStringLiteral("clearButton")), nullptr);
    EXPECT_TRUE(stored("tf_conn").isNull());  // building the page stores nothing
}

// The second page is made in a new window on the same store, so "D" can only have come from there.
TEST_F(TrefasePageTest, PickingDeltaIsStoredAndRedrawn)
{
    page();
    named<QComboBox>(p(), "connBox")->setCurrentIndex(1);
    EXPECT_EQ(stored("tf_conn").text, "D");
    EXPECT_TRUE(has(preview(), deltaCaption));
    closeWindow();
    page();
    EXPECT_EQ(named<QComboBox>(p(), "connBox")->currentData().toString(), "D");
    EXPECT_TRUE(has(preview(), deltaCaption));
}

TEST_F(TrefasePageTest, AStoredTextThatFitsNoItemLeavesStar)
{
    // "Q" is neither "Y" nor "D". The box stays on star and the stored text is left as it was,
    // since only a change made in the box writes it.
    app::dataStore().put("tf_conn", app::Json(std::string("Q")));
    page();
    EXPECT_EQ(named<QComboBox>(p(), "connBox")->currentData().toString(), "Y");
    EXPECT_EQ(stored("tf_conn").text, "Q");
}

TEST_F(TrefasePageTest, TypingRedrawsAndEnterCalculates)
{
    page();
    type(field("R"), "10");
    EXPECT_TRUE(has(lastFigure(), "R = 10 Ω")) << lastFigure();
    // Enter works here because the page adds its fields before the buttons; the drawing above was
    // already up to date without it.
    enter(field("R"));
    EXPECT_TRUE(has(sheet(), "Trefaset belastning i stjerne"));
    EXPECT_TRUE(has(sheet(), "Fejl: en fase eller en komponent afbrudt"));
    EXPECT_EQ(named<QPushButton>(p(), "primaryButton")->text(), "Beregn");
    // The sheet is filled, yet no value is passed on to the recent results.
    EXPECT_TRUE(recent().empty());
}

// Runs in star, then switches to delta and looks at the sheet three times: after the switch, after
// a settings change and after a new run. Only the last may say "trekant", because the connection
// is copied when a run starts and a rebuild uses that copy.
TEST_F(TrefasePageTest, ConnectionChangeWaitsForTheNextRunNotARebuild)
{
    page();
    type(field("R"), "10");
    QTest::mouseClick(named<QPushButton>(p(), "primaryButton"), Qt::LeftButton);
    // ASSERT, since the checks that the sheet still says star mean nothing if it never did.
    ASSERT_TRUE(has(sheet(), "Trefaset belastning i stjerne"));
    named<QComboBox>(p(), "connBox")->setCurrentIndex(1);
    EXPECT_TRUE(has(sheet(), "Trefaset belastning i stjerne"));
    p().onSettingsChanged();
    EXPECT_TRUE(has(sheet(), "Trefaset belastning i stjerne"));
    QTest::mouseClick(named<QPushButton>(p(), "primaryButton"), Qt::LeftButton);
    EXPECT_TRUE(has(sheet(), "Trefaset belastning i trekant"));
    EXPECT_TRUE(recent().empty());
}

// Takes one page through three runs: a resistance of 0, a power factor out of range, and values
// that can be solved. The first two must leave it ready for the next.
TEST_F(TrefasePageTest, ZeroResistanceGivesABadBoxAndThePageGoesOn)
{
    page();
    type(field("R"), "0");
    QTest::mouseClick(named<QPushButton>(p(), "primaryButton"), Qt::LeftButton);
    EXPECT_TRUE(has(message(), "msg bad"));
    EXPECT_EQ(sheet(), "");
    EXPECT_TRUE(named<QPushButton>(p(), "primaryButton")->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The resistance is put right here and stays 1,5 for both runs that follow, so the next
    // message is about the power factor alone.
    type(field("R"), "1,5");
    type(field("cosphi"), "1,5");
    QTest::mouseClick(named<QPushButton>(p(), "primaryButton"), Qt::LeftButton);
    // The limit is above 0 and at most 1, and the refusal quotes the text as typed, with its
    // comma.
    EXPECT_TRUE(has(message(), "skal være større end 0 og højst 1 (du skrev 1,5)."));
    type(field("cosphi"), "0,8");
    QTest::mouseClick(named<QPushButton>(p(), "primaryButton"), Qt::LeftButton);
    // Empty only if the good run has hidden the message from the run before it.
    EXPECT_TRUE(message().empty());
    EXPECT_TRUE(has(sheet(), "Ohms lov for én fase (Z ="));
}

// The preview's figure is shown in the theme's colours once the theme is chosen.
TEST_F(TrefasePageTest, ThemeChangeRestylesThePreview)
{
    const app::test::ThemeKept kept;
    page();
    EXPECT_EQ(app::lookOf(named<app::SheetView>(p(), "previewView")), app::Look::preview);
    // Mode 1 is reached from mode 2, so it is a real change whatever theme the test began in.
    // Nothing is typed in between, so the drawing has to follow the theme by itself.
    for (const int mode : {2, 1}) {
        SCOPED_TRACE(mode);
        app::test::chooseTheme(*window_, mode);
        app::test::expectShownIn(*named<app::SheetView>(p(), "previewView"), app::test::themePalette(mode),
                                 app::test::otherPalette(mode), true);
    }
}

}  // namespace
