/*
 * Runs the transformer page on a real window and follows a text from the keys to the store, the
 * preview and the result. Fields are reached by id through the card and views by object name,
 * while the store is read directly, so what is shown and what is kept are checked apart. Each test
 * calls page() before using the other helpers, since they go through page_.
 */
#include "tools/pages/trafo_page.h"

#include <QApplication>
#include <QDir>

#include "core/json.h"
#include "core/qt_convert.h"
#include "core/store.h"
#include "tools/pages/tool_page_test_support.h"
#include "widgets/result_area.h"
#include "widgets/sheet_view.h"
#include "window/shown_theme_test_support.h"

namespace {

using app::test::named;

class TrafoPageTest : public app::test::PageTest {
protected:
    app::TrafoPage& page() { return make<app::TrafoPage>(); }
    // The cast is unchecked and holds because page() is the only maker of pages in these tests;
    // before that call page_ is null.
    app::TrafoPage& p() const { return *static_cast<app::TrafoPage*>(page_.get()); }
    std::string sheet() const { return named<app::ResultArea>(p(), "resultArea")->view()->html(); }
    app::ValueField* field(const char* id) const { return named<app::Card>(p(), "card")->field(id); }
    // A missing key falls back to an empty Json, so this cannot tell a key never written from one
    // holding an empty text.
    static std::string storedText(const std::string& key) { return app::dataStore().get(key, app::Json()).text; }
};

// The preview has a picture before anything is typed, and the store has the text without any
// click. The three numbers are enough for a full solution: 230/23 gives a ratio of 10, and 2300 VA
// gives 10 A and 100 A.
TEST_F(TrafoPageTest, TypingStoresAndRedrawsThePreview)
{
    page();
    EXPECT_TRUE(has(named<app::SheetView>(p(), "previewView")->html(), "<img"));
    type(field("U_P"), "230");
    EXPECT_EQ(storedText("trafo_U_P"), "230");
    type(field("U_S"), "23");
    type(field("S"), "2300");
    QTest::mouseClick(named<QPushButton>(p(), "primaryButton"), Qt::LeftButton);
    EXPECT_TRUE(has(sheet(), "Udregning af transformeren"));
    EXPECT_TRUE(has(sheet(), "✓ Passer"));
    EXPECT_EQ(recent().size(), 3u);
}

// The preview and the result made in one theme show in the other once it is chosen.
TEST_F(TrafoPageTest, PreviewAndResultShowInTheThemeChosenAfterThem)
{
    const app::test::ThemeKept kept;
    page();
    app::test::chooseTheme(*window_, 1);
    type(field("U_P"), "230");
    type(field("U_S"), "23");
    type(field("S"), "2300");
    QTest::mouseClick(named<QPushButton>(p(), "primaryButton"), Qt::LeftButton);
    // Nothing is typed or run inside the loop, so what is checked is still the work done in theme
    // 1. Mode 2 comes first because it is the real change; mode 1 then tests the way back.
    for (const int mode : {2, 1}) {
        SCOPED_TRACE(mode);
        app::test::chooseTheme(*window_, mode);
        const app::Palette theme = app::test::themePalette(mode), other = app::test::otherPalette(mode);
        app::test::expectShownIn(*named<app::SheetView>(p(), "previewView"), theme, other, true);
        app::test::expectShownIn(*named<app::ResultArea>(p(), "resultArea")->view(), theme, other, false);
    }
}

TEST_F(TrafoPageTest, ClearEmptiesFieldsAndStoreEvenForRestoredTexts)
{
    // The texts must be in the store before page() is called, since the fields read it only while
    // the page is being made.
    app::dataStore().put("trafo_U_P", app::Json(std::string("400")));
    app::dataStore().put("trafo_R_B", app::Json(std::string("12")));
    page();
    EXPECT_EQ(field("U_P")->text(), "400");
    EXPECT_EQ(field("R_B")->text(), "12");
    QTest::mouseClick(named<QPushButton>(p(), "clearButton"), Qt::LeftButton);
    // Goes through all fields, not just the two restored ones, as clearing writes an empty text
    // for each.
    for (app::ValueField* f : named<app::Card>(p(), "card")->fields()) {
        SCOPED_TRACE(app::toStd(f->id()));
        EXPECT_EQ(f->text(), "");
        EXPECT_EQ(storedText("trafo_" + app::toStd(f->id())), "");
    }
}

// A secondary voltage of 0 leaves no ratio to calculate. The run must end in a message with the
// button and the cursor back to normal, and the same page must then solve 230, 23 and 100. Typing
// first deletes the old text, so the field holds 23 and not 023.
TEST_F(TrafoPageTest, ZeroSecondaryVoltageGivesABadBoxAndThePageGoesOn)
{
    page();
    type(field("U_P"), "230");
    type(field("U_S"), "0");
    type(field("S"), "100");
    QTest::mouseClick(named<QPushButton>(p(), "primaryButton"), Qt::LeftButton);
    EXPECT_TRUE(has(named<app::SheetView>(p(), "messageView")->html(), "bad"));
    EXPECT_TRUE(named<QPushButton>(p(), "primaryButton")->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    type(field("U_S"), "23");
    QTest::mouseClick(named<QPushButton>(p(), "primaryButton"), Qt::LeftButton);
    EXPECT_TRUE(has(sheet(), "Udregning af transformeren"));
}

}  // namespace
