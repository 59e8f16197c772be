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

using app::test::cardOf;
using app::test::messageViewOf;
using app::test::primaryButtonOf;
using app::test::resultAreaOf;

// The page's own parts, found by their object names.
QComboBox* connBoxOf(const QObject& page)
{
    return app::test::named<QComboBox>(page, "connBox");
}
app::SheetView* previewViewOf(const QObject& page)
{
    return app::test::named<app::SheetView>(page, "previewView");
}

const std::string starCaption = "Stjerne (Y): U<sub>F</sub> = U<sub>N</sub> / √3";
const std::string deltaCaption = "Trekant (Δ): U<sub>F</sub> = U<sub>N</sub>";

class TrefasePageTest : public app::test::PageTest {
protected:
    app::TrefasePage& page() { return make<app::TrefasePage>(); }
    app::TrefasePage& p() const { return *static_cast<app::TrefasePage*>(page_.get()); }
    std::string sheet() const { return resultAreaOf(p())->view()->html(); }
    std::string preview() const { return previewViewOf(p())->html(); }
    std::string message() const { return messageViewOf(p())->isHidden() ? "" : messageViewOf(p())->html(); }
    app::ValueField* field(const char* id) const { return cardOf(p())->field(id); }
    static app::Json stored(const std::string& key) { return app::dataStore().get(key, app::Json()); }
    // The SVG the preview shows last.
    std::string lastFigure() const
    {
        const std::vector<std::string> figures = previewViewOf(p())->sheet().figures;
        return figures.empty() ? "" : figures.back();
    }
};

TEST_F(TrefasePageTest, FirstStartShowsStarWithTheNetVoltage)
{
    page();
    EXPECT_EQ(connBoxOf(p())->currentData().toString(), "Y");
    EXPECT_EQ(connBoxOf(p())->currentText(), "Stjerne (Y)");
    EXPECT_EQ(connBoxOf(p())->count(), 2);
    EXPECT_TRUE(has(preview(), starCaption));
    const std::string svg = lastFigure();
    EXPECT_TRUE(has(svg, " = 400 V")) << svg;
    for (const char* symbol : {"U_F", "I_N", "I_F", "R"})
        EXPECT_TRUE(has(svg, app::svgSymbol(symbol) + " = ?")) << symbol;
    std::vector<std::string> ids;
    for (app::ValueField* f : cardOf(p())->fields()) ids.push_back(app::toStd(f->id()));
    EXPECT_EQ(ids, (std::vector<std::string>{"U_N", "U_F", "I_N", "I_F", "R", "cosphi", "P", "S", "Q"}));
    EXPECT_EQ(field("U_N")->text(), "400");
    EXPECT_EQ(field("cosphi")->text(), "1");
    EXPECT_EQ(p().findChild<QPushButton*>(QStringLiteral("clearButton")), nullptr);
    EXPECT_TRUE(stored("tf_conn").isNull());  // building the page stores nothing
}

TEST_F(TrefasePageTest, PickingDeltaIsStoredAndRedrawn)
{
    page();
    connBoxOf(p())->setCurrentIndex(1);
    EXPECT_EQ(stored("tf_conn").text, "D");
    EXPECT_TRUE(has(preview(), deltaCaption));
    closeWindow();
    page();
    EXPECT_EQ(connBoxOf(p())->currentData().toString(), "D");
    EXPECT_TRUE(has(preview(), deltaCaption));
}

TEST_F(TrefasePageTest, AStoredTextThatFitsNoItemLeavesStar)
{
    app::dataStore().put("tf_conn", app::Json(std::string("Q")));
    page();
    EXPECT_EQ(connBoxOf(p())->currentData().toString(), "Y");
    EXPECT_EQ(stored("tf_conn").text, "Q");
}

TEST_F(TrefasePageTest, TypingRedrawsAndEnterCalculates)
{
    page();
    type(field("R"), "10");
    EXPECT_TRUE(has(lastFigure(), "R = 10 Ω")) << lastFigure();
    enter(field("R"));
    EXPECT_TRUE(has(sheet(), "Trefaset belastning i stjerne"));
    EXPECT_TRUE(has(sheet(), "Fejl: en fase eller en komponent afbrudt"));
    EXPECT_EQ(primaryButtonOf(p())->text(), "Beregn");
    EXPECT_TRUE(recent().empty());
}

TEST_F(TrefasePageTest, ConnectionChangeWaitsForTheNextRunNotARebuild)
{
    page();
    type(field("R"), "10");
    QTest::mouseClick(primaryButtonOf(p()), Qt::LeftButton);
    ASSERT_TRUE(has(sheet(), "Trefaset belastning i stjerne"));
    connBoxOf(p())->setCurrentIndex(1);
    EXPECT_TRUE(has(sheet(), "Trefaset belastning i stjerne"));
    p().onSettingsChanged();
    EXPECT_TRUE(has(sheet(), "Trefaset belastning i stjerne"));
    QTest::mouseClick(primaryButtonOf(p()), Qt::LeftButton);
    EXPECT_TRUE(has(sheet(), "Trefaset belastning i trekant"));
    EXPECT_TRUE(recent().empty());
}

TEST_F(TrefasePageTest, ZeroResistanceGivesABadBoxAndThePageGoesOn)
{
    page();
    type(field("R"), "0");
    QTest::mouseClick(primaryButtonOf(p()), Qt::LeftButton);
    EXPECT_TRUE(has(message(), "msg bad"));
    EXPECT_EQ(sheet(), "");
    EXPECT_TRUE(primaryButtonOf(p())->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    type(field("R"), "1,5");
    type(field("cosphi"), "1,5");
    QTest::mouseClick(primaryButtonOf(p()), Qt::LeftButton);
    EXPECT_TRUE(has(message(), "skal være større end 0 og højst 1 (du skrev 1,5)."));
    type(field("cosphi"), "0,8");
    QTest::mouseClick(primaryButtonOf(p()), Qt::LeftButton);
    EXPECT_TRUE(message().empty());
    EXPECT_TRUE(has(sheet(), "Ohms lov for én fase (Z ="));
}

// The preview's figure is shown in the theme's colours once the theme is chosen.
TEST_F(TrefasePageTest, ThemeChangeRestylesThePreview)
{
    const app::test::ThemeKept kept;
    page();
    EXPECT_EQ(app::lookOf(previewViewOf(p())), app::Look::preview);
    for (const int mode : {2, 1}) {
        SCOPED_TRACE(mode);
        app::test::chooseTheme(*window_, mode);
        app::test::expectShownIn(*previewViewOf(p()), app::test::themePalette(mode), app::test::otherPalette(mode),
                                 true);
    }
}

}  // namespace
