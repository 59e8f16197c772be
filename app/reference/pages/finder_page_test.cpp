/*
 * Runs the finder and the calculator index in an application window and checks the path, the
 * stored place, the chip row and the sheet's HTML after each kind of move. The fixture opens a
 * route and hands out the page the window keeps for it; its helpers then read the row or click in
 * the sheet. Some tests emit the sheet's link signal instead of clicking, and the last one makes a
 * page with no window at all.
 */
#include "reference/pages/finder_page.h"

#include "core/palette.h"
#include "core/text_test_support.h"
#include "widgets/flow_layout.h"
#include "widgets/sheet_view.h"
#include "window/shown_theme_test_support.h"
#include "window/window_test_support.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextCursor>

namespace {

using app::FinderPage;
using app::test::cachedPage;
using app::test::named;

class FinderPageTest : public app::test::WindowTest {
protected:
    void TearDown() override
    {
        app::currentPalette() = kept_;
        WindowTest::TearDown();
    }

    // The window is made on the first call and used again by later ones, so two routes opened in
    // one test share it. The page belongs to the window.
    FinderPage& open(const char* route)
    {
        if (!window_) openWindow();
        window_->navigate(QString::fromUtf8(route));
        app::test::settle();
        auto* page = dynamic_cast<FinderPage*>(cachedPage(*window_, QString::fromUtf8(route)));
        EXPECT_TRUE(page);
        return *page;
    }

    // Chips and buttons of the row in order, a marked chip with a trailing "*".
    static QStringList chips(const FinderPage& page)
    {
        QStringList texts;
        const QLayout* row = named<QLayout>(page, "chipLayout");
        // Relies on the row holding nothing but push buttons, as the cast is used unchecked.
        for (int i = 0; i < row->count(); ++i) {
            const auto* button = qobject_cast<QPushButton*>(row->itemAt(i)->widget());
            texts << button->text() + (app::hasLookState(button, app::LookState::chosen) ? "*" : "");
        }
        return texts;
    }
    // The text must match in full, with the "›" and its two spaces but without the "*" that
    // chips() adds. No match gives null.
    static QPushButton* chip(const FinderPage& page, const QString& text)
    {
        const QLayout* row = named<QLayout>(page, "chipLayout");
        for (int i = 0; i < row->count(); ++i) {
            auto* button = qobject_cast<QPushButton*>(row->itemAt(i)->widget());
            if (button->text() == text) return button;
        }
        return nullptr;
    }
    // A real click in the tile whose text holds the given words.
    static void clickTile(FinderPage& page, const QString& text)
    {
        app::SheetView* view = named<app::SheetView>(page, "sheet");
        // The words as shown, a soft hyphen allowed between any two letters.
        QStringList letters;
        // Each letter is escaped by itself, so the parentheses in a title stand for themselves.
        // "Ohm" becomes O, h and m with an optional soft hyphen between them. The first match in
        // the sheet is the one clicked, so the words must not show earlier outside the tile.
        for (const QChar c : text) letters << QRegularExpression::escape(QString(c));
        const int at = view->toPlainText().indexOf(QRegularExpression(letters.join(QStringLiteral("\u00AD?"))));
        ASSERT_GE(at, 0) << text.toStdString();
        QTextCursor cursor(view->document());
        // One past the start puts the cursor between the first two letters, so the click lands
        // inside the word and not on its edge. cursorRect is in viewport coordinates, hence the
        // click on the viewport.
        cursor.setPosition(at + 1);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->cursorRect(cursor).center());
        app::test::settle();
    }
    static std::string html(const FinderPage& page) { return named<app::SheetView>(page, "sheet")->html(); }
    static QStringList headerTexts(const FinderPage& page)
    {
        QStringList texts;
        // Takes in every label of the page; the tests compare the first three, which are crumb,
        // title and hint.
        for (const QLabel* label : page.findChildren<QLabel*>()) texts << label->text();
        return texts;
    }

    // A copy taken as the fixture is built, before the test body can choose a theme; TearDown
    // writes it back over the shared palette.
    app::Palette kept_ = app::currentPalette();
};

TEST_F(FinderPageTest, WalksByTilesChipsAndBack)
{
    FinderPage& page = open("finder");
    EXPECT_EQ(headerTexts(page).mid(0, 3), (QStringList{"Hjælp", "Formelfinder", QString::fromUtf8(app::finderHint)}));
    EXPECT_EQ(page.path, "");
    EXPECT_EQ(chips(page), QStringList{"Alle emner*"});

    clickTile(page, QStringLiteral("Jævnstrøm"));
    EXPECT_EQ(page.path, "dc");
    EXPECT_EQ(stored("finder_path").text, "dc");
    EXPECT_EQ(chips(page), (QStringList{"Alle emner", "›  Jævnstrøm*", "← Tilbage"}));
    EXPECT_TRUE(has(html(page), "fm:dc/ohm"));

    clickTile(page, QStringLiteral("Ohms lov og effekt"));
    EXPECT_EQ(page.path, "dc/ohm");
    EXPECT_EQ(chips(page), (QStringList{"Alle emner", "›  Jævnstrøm", "›  Ohms lov og effekt*", "← Tilbage"}));
    EXPECT_TRUE(has(html(page), "→ Åbn udregneren"));

    // Looked up anew for each click, because every move makes the row again and an earlier pointer
    // would be stale.
    QTest::mouseClick(chip(page, QStringLiteral("← Tilbage")), Qt::LeftButton);
    EXPECT_EQ(page.path, "dc");
    QTest::mouseClick(chip(page, QStringLiteral("← Tilbage")), Qt::LeftButton);
    EXPECT_EQ(page.path, "");
    EXPECT_EQ(chips(page), QStringList{"Alle emner*"});

    clickTile(page, QStringLiteral("Vekselstrøm"));
    clickTile(page, QStringLiteral("Seriekredsløb"));
    EXPECT_EQ(page.path, "ac/serie");
    QTest::mouseClick(chip(page, QStringLiteral("›  Vekselstrøm")), Qt::LeftButton);
    EXPECT_EQ(page.path, "ac");
    QTest::mouseClick(chip(page, QStringLiteral("Alle emner")), Qt::LeftButton);
    EXPECT_EQ(page.path, "");
    // The root has to replace the old place in the store, or the next start would open "ac" again.
    EXPECT_EQ(stored("finder_path").text, "");
}

TEST_F(FinderPageTest, ReopensAtTheStoredPlaceAfterARestart)
{
    FinderPage& page = open("finder");
    clickTile(page, QStringLiteral("Vekselstrøm"));
    clickTile(page, QStringLiteral("Seriekredsløb"));
    closeWindow();

    // The new page can know the place from the store alone, which its constructor reads.
    FinderPage& again = open("finder");
    EXPECT_EQ(again.path, "ac/serie");
    EXPECT_EQ(chips(again),
              (QStringList{"Alle emner", "›  Vekselstrøm", "›  Seriekredsløb (R, L, C i serie)*", "← Tilbage"}));
    EXPECT_TRUE(has(html(again), "go:ZRLC"));
}

TEST_F(FinderPageTest, AStoredPlaceThatNamesNoTopicOpensTheRoot)
{
    // Has to be stored before the page is opened, as the constructor reads it once. "dc" is a real
    // section, yet the path is dropped whole and not cut back to it.
    app::dataStore().put("finder_path", app::Json("dc/nothing"));
    FinderPage& page = open("finder");
    EXPECT_EQ(page.path, "");
    EXPECT_EQ(stored("finder_path").text, "dc/nothing");  // memory only until the user moves
    // The closing quote ties the match to the link to "dc" itself; "fm:dc/ohm" would not do, so
    // this shows the root's tiles.
    EXPECT_TRUE(has(html(page), "fm:dc\""));
}

TEST_F(FinderPageTest, LinksOfTheSheet)
{
    FinderPage& page = open("finder");
    struct Case {
        const char* href;
        const char* path;
        const char* route;
    };
    // The rows run in order on one page, each starting where the last one ended. The first moves
    // to "ac/serie", which the next two must leave alone; "fm:" with nothing after it goes to the
    // root. "go:ohm" stands last because it leaves the finder, whose path then stays at the root.
    const Case cases[] = {
        {"fm:ac/serie", "ac/serie", "finder"},
        {"fm:nothing", "ac/serie", "finder"},  // ignored
        {"FM:dc", "ac/serie", "finder"},       // not the finder's: the window ignores it
        {"fm:", "", "finder"},
        {"go:ohm", "", "ohm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.href);
        emit named<app::SheetView>(page, "sheet")->action(QString::fromUtf8(c.href));
        app::test::settle();
        EXPECT_EQ(page.path, c.path);
        EXPECT_EQ(stored("finder_path").text, c.path);
        EXPECT_EQ(window_->currentRoute(), c.route);
    }
}

TEST_F(FinderPageTest, TheCalculatorIndexListsCalculatorsAndKeepsItsOwnPlace)
{
    FinderPage& finder = open("finder");
    // Moves the finder off the root first, so an index that read the finder's key would open at
    // "ac" and fail the check below.
    finder.setPath("ac");
    FinderPage& index = open("udregnere");
    EXPECT_EQ(headerTexts(index).mid(0, 3),
              (QStringList{"Udregnere", "Udregnere", QString::fromUtf8(app::calculatorIndexHint)}));
    EXPECT_EQ(index.path, "");
    clickTile(index, QStringLiteral("Jævnstrøm"));
    clickTile(index, QStringLiteral("Ohms lov og effekt"));
    EXPECT_EQ(stored("udregnere_path").text, "dc/ohm");
    EXPECT_EQ(stored("finder_path").text, "ac");
    EXPECT_TRUE(has(html(index), "Udregnere <span class=\"crumb\">(4)"));
    EXPECT_EQ(named<app::SheetView>(index, "sheet")->html().find("<div class=\"card\">"), std::string::npos);

    // A formula tile opens its calculator, whose back link leads to the index's place.
    clickTile(index, QStringLiteral("Ohms lov"));
    EXPECT_EQ(window_->currentRoute(), "ohm");
}

// The kept sheet shows in the theme chosen since, without being made again; a settings change
// leaves it as it is.
TEST_F(FinderPageTest, ThemeShowsTheKeptSheetAnewAndSettingsLeaveIt)
{
    const app::test::ThemeKept kept;
    FinderPage& page = open("finder");
    app::test::chooseTheme(*window_, 1);
    // Taken under the first theme and compared after the second: the HTML must stay the same,
    // while the colours shown are checked on their own at the end.
    const std::string made = html(page);
    app::test::chooseTheme(*window_, 2);
    emit window_->settingsChanged();
    EXPECT_EQ(html(page), made);
    app::test::expectShownIn(*named<app::SheetView>(page, "sheet"), app::darkPalette(), app::lightPalette(), true);
}

TEST_F(FinderPageTest, AHiddenPageFollowsAThemeChangeWhenShownAgain)
{
    const app::test::ThemeKept kept;
    FinderPage& page = open("finder");
    app::test::chooseTheme(*window_, 1);
    // Puts another page in front, so the second theme is chosen while the finder is hidden. The
    // page reference stays good, as the window keeps the page.
    window_->navigate("hjem");
    app::test::chooseTheme(*window_, 2);
    window_->navigate("finder");
    app::test::expectShownIn(*named<app::SheetView>(page, "sheet"), app::darkPalette(), app::lightPalette(), true);
    // In view, the next change is followed at once.
    app::test::chooseTheme(*window_, 1);
    app::test::expectShownIn(*named<app::SheetView>(page, "sheet"), app::lightPalette(), app::darkPalette(), true);
}

TEST_F(FinderPageTest, WithoutAWindowThePageWalksTheTree)
{
    // The page is made without a parent, so the test owns it through this pointer; the cast below
    // only looks at it. With a null host, "fm:" links still work because setPath does not use the
    // host.
    std::unique_ptr<app::Page> made(FinderPage::makeFinder(nullptr));
    auto* page = dynamic_cast<FinderPage*>(made.get());
    ASSERT_TRUE(page);
    emit named<app::SheetView>(*page, "sheet")->action(QStringLiteral("fm:dc"));
    EXPECT_EQ(page->path, "dc");
    emit named<app::SheetView>(*page, "sheet")->action(QStringLiteral("go:ohm"));  // nowhere to go: nothing happens
    EXPECT_EQ(page->path, "dc");
}

}  // namespace
