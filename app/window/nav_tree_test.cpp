/*
 * Tests the navigation tree of the main window by driving the real widgets: each test opens a
 * window, acts through routes, clicks, typed searches or keys, then reads back rows, selection and
 * currentRoute(). A tree row holds its title in column 0, the open or closed mark in column 1 and
 * its target under Qt::UserRole, where section headers start with "sec:". A search filters and
 * reorders these rows, and the open states of the sections are kept in the store under "navOpen".
 * Page changes reach the tree by a queued call, so tests that read the tree after navigate() first
 * let the events run.
 */
#include "window/main_window.h"

#include "core/config.h"
#include "core/html.h"
#include "core/palette.h"
#include "core/qt_convert.h"
#include "core/store.h"
#include "core/symbols.h"
#include "core/theme.h"
#include "formulas/formula.h"
#include "window/display_settings_test_support.h"
#include "window/routes.h"
#include "window/window_test_support.h"

#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <string>

namespace {

using app::test::named;
using app::test::WindowTest;

// Whether the item's text is drawn (in the fully covered pixels of its letters) in the colour.
bool drawnIn(QTreeWidget* tree, QTreeWidgetItem* item, int column, const std::string& colour)
{
    // The row must be in view before its rectangle is taken: visualItemRect() answers in viewport
    // coordinates, and only what lies inside the viewport can be grabbed.
    tree->scrollToItem(item);
    const QRect cell = tree->visualItemRect(item);
    const QImage image = tree->viewport()->grab(cell).toImage();
    // The picture begins at the row's left edge, not the viewport's, so the column is shifted by
    // it: a section at 200 in a row starting at 20 begins at x = 180 in the picture.
    const int left = tree->header()->sectionViewportPosition(column) - cell.left();
    const int width = tree->header()->sectionSize(column);
    // rgb() gives a fully opaque value, so the loop forces each pixel's alpha to 0xff before
    // comparing; otherwise equal colours could differ in alpha alone.
    const QRgb wanted = app::qcolor(colour).rgb();
    // One exact match is enough. Smoothed letter edges are blends with the background and do not
    // match, and the clamped x range keeps pixel() inside the picture when the column reaches past
    // it. An empty picture gives false.
    for (int y = 0; y < image.height(); ++y)
        for (int x = std::max(0, left); x < std::min(image.width(), left + width); ++x)
            if ((image.pixel(x, y) | 0xff000000u) == wanted) return true;
    return false;
}

// Looks through the direct children only and gives the first match, or null. The section has to be
// passed in because the same page title can stand under several sections, as "Tegn et kredsløb"
// does.
QTreeWidgetItem* childNamed(QTreeWidgetItem* section, const QString& text)
{
    for (int i = 0; i < section->childCount(); ++i)
        if (section->child(i)->text(0) == text) return section->child(i);
    return nullptr;
}

TEST_F(WindowTest, FirstStartOpensToolsPracticeAndHelpAndSelectsHome)
{
    app::MainWindow& window = openWindow();
    struct Case {
        const char* section;
        bool open;
    };
    // Listed in the order of the tree, since entry i is compared with top-level row i + 1; row 0
    // is the home page.
    const Case cases[] = {
        {"UDREGNERE", false},        {"KREDSLØB – JÆVNSTRØM", false}, {"KREDSLØB – VEKSELSTRØM", false},
        {"VÆRKTØJER", true},         {"DIMENSIONERING", false},       {"ØV DIG", true},
        {"HJÆLP OG OVERBLIK", true}, {"SMÅVÆRKTØJER", false},
    };
    // Nine rows are the home row and the eight sections. A shorter tree must stop the test here,
    // as topLevelItem() gives null past the end and the loop dereferences what it gets.
    ASSERT_EQ(named<QTreeWidget>(window, "navTree")->topLevelItemCount(), 9);
    QTreeWidgetItem* home = named<QTreeWidget>(window, "navTree")->topLevelItem(0);
    EXPECT_EQ(home->text(0), "⌂ Forside");
    EXPECT_EQ(home->data(0, Qt::UserRole).toString(), "hjem");
    EXPECT_TRUE(home->isSelected());
    for (int i = 0; i < 8; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.section);
        QTreeWidgetItem* section = named<QTreeWidget>(window, "navTree")->topLevelItem(i + 1);
        EXPECT_EQ(section->text(0), QString::fromUtf8(c.section));
        // What follows "sec:" begins like the keys of the stored open states, such as "n_dim" and
        // "n_tools".
        EXPECT_TRUE(section->data(0, Qt::UserRole).toString().startsWith("sec:n_"));
        EXPECT_EQ(section->isExpanded(), c.open);
        // The mark is plain text in column 1, separate from Qt's own expanded state, so both are
        // checked: they could drift apart.
        EXPECT_EQ(section->text(1), c.open ? "▾" : "▸");
        EXPECT_TRUE(drawnIn(named<QTreeWidget>(window, "navTree"), section, 0, app::currentPalette().muted));
        EXPECT_TRUE(drawnIn(named<QTreeWidget>(window, "navTree"), section, 1, app::currentPalette().muted));
    }
}

using NavTreeThemeTest = app::test::DisplaySettingsTest;

// The tree is not made again on a theme change: its muted lines take the colour when drawn.
TEST_F(NavTreeThemeTest, MutedLinesFollowAThemeChangeWithoutARebuild)
{
    // Set before the window opens, so that the first drawing is known to use the light palette
    // whatever theme was in force.
    app::setTheme(app::ThemeMode::light);
    app::MainWindow& window = openWindow();
    QTreeWidgetItem* section = named<QTreeWidget>(window, "navTree")->topLevelItem(1);
    ASSERT_TRUE(section);
    EXPECT_TRUE(drawnIn(named<QTreeWidget>(window, "navTree"), section, 0, app::lightPalette().muted));
    app::setTheme(app::ThemeMode::dark);
    // The same pointer at the same place shows that the row was kept. It is an assertion because
    // the checks below go on using the item, which a rebuild would have deleted.
    ASSERT_EQ(named<QTreeWidget>(window, "navTree")->topLevelItem(1), section);
    EXPECT_TRUE(drawnIn(named<QTreeWidget>(window, "navTree"), section, 0, app::darkPalette().muted));
    EXPECT_TRUE(drawnIn(named<QTreeWidget>(window, "navTree"), section, 1, app::darkPalette().muted));
    // Finding the dark colour alone would not show that the whole text was redrawn; the light one
    // must be gone too.
    EXPECT_FALSE(drawnIn(named<QTreeWidget>(window, "navTree"), section, 0, app::lightPalette().muted));
}

TEST_F(WindowTest, CircuitSectionsDropTheCurrentFromTheirLabels)
{
    openWindow();
    for (const char* section : {"KREDSLØB – JÆVNSTRØM", "KREDSLØB – VEKSELSTRØM"}) {
        SCOPED_TRACE(section);
        QTreeWidgetItem* item = treeItem(QString::fromUtf8(section));
        ASSERT_TRUE(item);
        // Guards the two child() calls below, which give null for an index that does not exist.
        ASSERT_EQ(item->childCount(), 2);
        EXPECT_EQ(item->child(0)->text(0), "Tegn et kredsløb");
        EXPECT_EQ(item->child(1)->text(0), "Kredsløb – fremgangsmåde");
    }
    // Elsewhere titles keep their wording.
    EXPECT_TRUE(treeItem("Vekselstrøm – interaktiv"));
}

TEST_F(WindowTest, OpeningAPageOfAClosedSectionOpensItInTheTree)
{
    app::MainWindow& window = openWindow();
    window.navigate("kredsac");
    // navigate() only queues the tree's update, so the section would still be closed and the home
    // row selected if the tree were read at once.
    app::test::settle();
    QTreeWidgetItem* section = treeItem("KREDSLØB – VEKSELSTRØM");
    ASSERT_TRUE(section);
    EXPECT_TRUE(section->isExpanded());
    EXPECT_EQ(section->text(1), "▾");
    // Asked within the section, because the direct current section has a page of the same title
    // and a lookup by title alone could not tell them apart.
    EXPECT_TRUE(childNamed(section, "Tegn et kredsløb")->isSelected());
    EXPECT_FALSE(treeItem("⌂ Forside")->isSelected());
    EXPECT_FALSE(treeItem("KREDSLØB – JÆVNSTRØM")->isExpanded());
}

// A page change shows the tree as it stands after a rebuild: the section of the page open, its
// mark turned, the page the one selection; a section the user closed stays closed. A search typed
// and cleared rebuilds the tree, the reference here.
TEST_F(WindowTest, APageChangeShowsTheTreeAsARebuildDoes)
{
    app::MainWindow& window = openWindow();
    // Writes the tree as one line per row, for example "VÆRKTØJER ▾ open" for an open section. The
    // iterator also visits the children of closed sections, so comparing two lists covers order,
    // titles, marks, open states and selection at once.
    const auto state = [this] {
        QStringList shown;
        const auto* tree = named<QTreeWidget>(*window_, "navTree");
        // The iterator's constructor takes a non-const tree; the walk itself changes nothing.
        for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it)
            shown << (*it)->text(0) + " " + (*it)->text(1) + ((*it)->isExpanded() ? " open" : "") +
                         ((*it)->isSelected() ? " chosen" : "");
        return shown;
    };
    auto* search = named<QLineEdit>(window, "navSearch");
    // Transformer is a page of VÆRKTØJER, so the section is open with its page selected before the
    // click closes it.
    window.navigate("trafo");
    app::test::settle();
    QTreeWidgetItem* tools = treeItem(QString::fromUtf8("VÆRKTØJER"));
    ASSERT_TRUE(tools);
    // The signal is sent directly, which runs the connected click handling without the row having
    // to be in view.
    emit named<QTreeWidget>(window, "navTree")->itemClicked(tools, 0);  // closed by the user
    for (const char* route : {"kredsac", "ohm", "hjem", "eksamen", "kreds"}) {
        SCOPED_TRACE(route);
        window.navigate(route);
        app::test::settle();
        // Taken before the search is touched: this is the tree as the page change alone left it.
        const QStringList followed = state();
        // Some text must go in first, since clearing a field that is already empty changes nothing
        // and sends no textChanged, and then no rebuild would happen.
        search->setText(QStringLiteral("a"));
        search->clear();
        app::test::settle();
        EXPECT_EQ(followed, state());
    }
    // Looked up afresh because the rebuilds in the loop replace the items, so the pointer in tools
    // may no longer be used.
    ASSERT_TRUE(treeItem(QString::fromUtf8("VÆRKTØJER")));
    EXPECT_FALSE(treeItem(QString::fromUtf8("VÆRKTØJER"))->isExpanded());
}

TEST_F(WindowTest, SearchFiltersByTitleAndKeywordsInAnyCase)
{
    app::MainWindow& window = openWindow();
    struct Case {
        const char* query;
        QStringList tree;
    };
    // Two leading spaces mark a page below its section, as treeTexts() writes it. "metrel" is not
    // part of the title it finds, so it hits through the keywords; "  Kabeldim " shows that spaces
    // around the query are dropped.
    const Case cases[] = {
        {"metrel", {"⌂ Forside", "HJÆLP OG OVERBLIK", "  Test af installation"}},
        {"ØVELSER", {"⌂ Forside", "ØV DIG", "  Øvelser"}},
        {"  Kabeldim ", {"⌂ Forside", "VÆRKTØJER", "  Kabeldimensionering"}},
        {"KREDSLØB",
         {"⌂ Forside", "KREDSLØB – JÆVNSTRØM", "  Tegn et kredsløb", "  Kredsløb – fremgangsmåde",
          "KREDSLØB – VEKSELSTRØM", "  Tegn et kredsløb", "  Kredsløb – fremgangsmåde"}},
        {"zzz", {"⌂ Forside", "Ingen resultater"}},
        {"Forside", {"⌂ Forside"}},  // the home item is the hit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        // keyClicks() adds to what the field holds, so without this the second query would read
        // "metrelØVELSER".
        named<QLineEdit>(window, "navSearch")->clear();
        QTest::keyClicks(named<QLineEdit>(window, "navSearch"), QString::fromUtf8(c.query));
        EXPECT_EQ(treeTexts(), c.tree);
        // Starts after the home row. The childless row "Ingen resultater" has nothing to expand
        // and passes by the first condition.
        for (int i = 1; i < named<QTreeWidget>(window, "navTree")->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* top = named<QTreeWidget>(window, "navTree")->topLevelItem(i);
            EXPECT_TRUE(top->childCount() == 0 || top->isExpanded()) << top->text(0).toStdString();
        }
    }

    // Without a search the sections are as the user left them.
    named<QLineEdit>(window, "navSearch")->clear();
    // This section was opened by the search for "KREDSLØB" above, so finding it closed shows that
    // a search opens sections without changing the user's own states.
    EXPECT_FALSE(treeItem("KREDSLØB – JÆVNSTRØM")->isExpanded());
    EXPECT_TRUE(treeItem("VÆRKTØJER")->isExpanded());
}

// A page whose title holds the query leads; a section found only by its search words follows.
// Titles keep their subscripts, and Ω searches for ohm, never for the ω of angular frequency.
TEST_F(WindowTest, SearchRanksTitleHitsFirstAndKeepsSymbols)
{
    app::MainWindow& window = openWindow();
    named<QLineEdit>(window, "navSearch")->clear();
    QTest::keyClicks(named<QLineEdit>(window, "navSearch"), QStringLiteral("motor"));
    QStringList texts = treeTexts();
    // Rows 0 and 1 are the home page and the leading section, so the first hit is row 2 and at
    // least three rows are needed to read it.
    ASSERT_GE(texts.size(), 3);
    EXPECT_TRUE(texts[2].startsWith("  ") && texts[2].contains("motor", Qt::CaseInsensitive))
        << texts.join('|').toStdString();
    EXPECT_LT(texts.indexOf("  Motor (mærkeplade)"), texts.indexOf("  Udregnere – vælg emne"));
    EXPECT_GE(texts.indexOf("  Udregnere – vælg emne"), 0);  // still found, after

    named<QLineEdit>(window, "navSearch")->clear();
    QTest::keyClicks(named<QLineEdit>(window, "navSearch"), QStringLiteral("modstand pr. fase"));
    QTreeWidgetItem* item = treeItem(QStringLiteral("Modstand pr. fase (R = UF / IF)"));
    ASSERT_NE(item, nullptr) << treeTexts().join('|').toStdString();
    // The title shown is plain text, "UF / IF"; the marked-up form with its subscripts travels
    // beside it under Qt::UserRole + 1.
    EXPECT_TRUE(item->data(0, Qt::UserRole + 1).toString().contains("U<sub>F</sub> / I<sub>F</sub>"));

    struct Case {
        const char* query;
        const char* found;
        const char* notFound;
    };
    // Both the Greek capital omega and the ohm sign U+2126 become ω in lower case, so a search
    // that merely ignored case would find the angular frequency for either of them. The last row
    // checks the other direction: ω must not lead to Ohm's law.
    const Case cases[] = {
        {"Ω", "  Ohms lov", "  Vinkelfrekvens (ω = 2 · π · f)"},
        {"\u2126", "  Ohms lov", "  Vinkelfrekvens (ω = 2 · π · f)"},  // the ohm sign
        {"ω", "  Vinkelfrekvens (ω = 2 · π · f)", "  Ohms lov"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        // Typed as one piece: the key simulator knows no Greek keys.
        named<QLineEdit>(window, "navSearch")->setText(QString::fromUtf8(c.query));
        texts = treeTexts();
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.found))) << texts.join('|').toStdString();
        EXPECT_FALSE(texts.contains(QString::fromUtf8(c.notFound)));
    }
    named<QLineEdit>(window, "navSearch")->clear();
}

TEST_F(WindowTest, EnterInTheSearchOpensTheFirstHitOrTheHomePage)
{
    app::MainWindow& window = openWindow();
    struct Case {
        const char* query;
        const char* route;
    };
    // "kredsløb" hits pages in both circuit sections, and the direct current one stands first,
    // hence "kreds". Without a hit, or with an empty field, Enter goes home.
    const Case cases[] = {{"metrel", "insttest"}, {"kredsløb", "kreds"}, {"zzz", "hjem"}, {"", "hjem"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        // Each case starts on another page than the one expected, so "hjem" can only come from
        // pressing Enter and not from where the window already was.
        window.navigate("motor");
        named<QLineEdit>(window, "navSearch")->setText(QString::fromUtf8(c.query));
        QTest::keyClick(named<QLineEdit>(window, "navSearch"), Qt::Key_Return);
        EXPECT_EQ(window.currentRoute(), c.route);
    }
}

TEST_F(WindowTest, SwitchedOffPagesAndEmptyGroupsLeaveTheTree)
{
    app::MainWindow& window = openWindow();
    // The two entries work at different levels: "vaerktoj" takes away all the tools, which empties
    // two sections, while "ordliste" takes a single page and leaves its section standing.
    app::appConfig().lockedPages = {"vaerktoj", "ordliste"};
    // The window is already open with its tree built, so it has to be told to apply the changed
    // list.
    window.recheckLocks();
    EXPECT_FALSE(treeItem("VÆRKTØJER"));
    EXPECT_FALSE(treeItem("DIMENSIONERING"));  // every page of it is a tool
    EXPECT_FALSE(treeItem("Ordliste"));
    ASSERT_TRUE(treeItem("HJÆLP OG OVERBLIK"));
    EXPECT_TRUE(treeItem("Formelfinder"));

    // The transformer tool is off; the transformer formulas are still found.
    named<QLineEdit>(window, "navSearch")->setText("transformer");
    const QStringList texts = treeTexts();
    ASSERT_GE(texts.size(), 3);
    EXPECT_EQ(texts.mid(0, 2), QStringList({"⌂ Forside", "FORMLER"}));
    // Only the home row and the formula group remain, so no page section is kept for a page that
    // is switched off.
    EXPECT_EQ(named<QTreeWidget>(window, "navTree")->topLevelItemCount(), 2);
    EXPECT_FALSE(treeItem("Transformer"));
}

// Formulas are searched by title, search words and group, as on the home page, and open their
// own page; a search that finds nothing says so in a line that cannot be opened.
TEST_F(WindowTest, SearchFindsFormulasAndSaysWhenNothingMatches)
{
    app::MainWindow& window = openWindow();
    for (const char* query : {"ohm", "Effekt", "Kompensering"}) {
        SCOPED_TRACE(query);
        QStringList expected;
        QString firstId;
        // The expected rows are worked out from the formula table with the same match, so the test
        // needs no change when formulas are added. Their order is the table's own.
        for (const fl::Formula& f : fl::formulas()) {
            if (!app::toQ(f.title + " " + f.keywords + " " + f.group).toLower().contains(QString(query).toLower()))
                continue;
            // The tree shows plain text, so subscripts are first marked up as in a title and the
            // tags then taken out again.
            expected << app::toQ(app::withoutTags(app::subscriptMarkup(f.title)));
            if (firstId.isEmpty()) firstId = app::toQ(f.id);
        }
        // Without a match there would be no formula group to look at, and no first formula to
        // click.
        ASSERT_FALSE(expected.isEmpty());
        named<QLineEdit>(window, "navSearch")->clear();
        QTest::keyClicks(named<QLineEdit>(window, "navSearch"), query);
        QTreeWidgetItem* section = treeItem("FORMLER");
        ASSERT_TRUE(section);
        EXPECT_EQ(named<QTreeWidget>(window, "navTree")->indexOfTopLevelItem(section),
                  named<QTreeWidget>(window, "navTree")->topLevelItemCount() - 1);  // last
        EXPECT_TRUE(section->isExpanded());
        QStringList shown;
        for (int i = 0; i < section->childCount(); ++i) shown << section->child(i)->text(0);
        EXPECT_EQ(shown, expected);
        // Item views receive mouse events on their viewport, and visualItemRect() uses the
        // viewport's coordinates, so the click goes there and not to the tree itself.
        QTest::mouseClick(named<QTreeWidget>(window, "navTree")->viewport(), Qt::LeftButton, {},
                          named<QTreeWidget>(window, "navTree")->visualItemRect(section->child(0)).center());
        // A formula's id serves as its route, which navigate() accepts beside the ordinary page
        // routes.
        EXPECT_EQ(window.currentRoute(), firstId);
    }

    named<QLineEdit>(window, "navSearch")->clear();
    QTest::keyClicks(named<QLineEdit>(window, "navSearch"), "zzz");
    QTreeWidgetItem* none = treeItem("Ingen resultater");
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->flags() & Qt::ItemIsSelectable);
    // An empty target is what makes the line lead nowhere; page, formula and section rows carry a
    // route or a "sec:" id.
    EXPECT_TRUE(none->data(0, Qt::UserRole).toString().isEmpty());
    EXPECT_TRUE(drawnIn(named<QTreeWidget>(window, "navTree"), none, 0, app::currentPalette().muted));
    QTest::keyClick(named<QLineEdit>(window, "navSearch"), Qt::Key_Return);
    // The loop above left a formula's page open, so this shows that Enter really moved to the home
    // page.
    EXPECT_EQ(window.currentRoute(), "hjem");
    named<QLineEdit>(window, "navSearch")->clear();
    EXPECT_FALSE(treeItem("Ingen resultater"));
    EXPECT_FALSE(treeItem("FORMLER"));
}

TEST_F(WindowTest, ClickingASectionTogglesItAndStoresTheOpenStates)
{
    app::MainWindow& window = openWindow();
    clickItem(treeItem("DIMENSIONERING"));
    QTreeWidgetItem* section = treeItem("DIMENSIONERING");
    EXPECT_TRUE(section->isExpanded());
    EXPECT_EQ(section->text(1), "▾");
    // Toggling a section is no navigation: the page on show stays as it was.
    EXPECT_EQ(window.currentRoute(), "hjem");

    app::dataStore().flush();  // the save is written by the background work
    QFile file(QString::fromStdString(dataPath()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // In the file the key carries the prefix "fs_", while the store is asked for plain "navOpen".
    EXPECT_TRUE(file.readAll().contains("fs_navOpen"));
    // The new variable hides the fixture's method of the same name already in its own initialiser,
    // so this-> is needed to reach the method.
    const app::Json stored = this->stored("navOpen");
    // Each fallback is the opposite of the expected value, so a missing entry fails too. "n_tools"
    // and "n_dc" were not clicked, which shows that one click saves the other sections' states as
    // well.
    EXPECT_TRUE(stored.get("n_dim").boolOr(false));
    EXPECT_TRUE(stored.get("n_tools").boolOr(false));
    EXPECT_FALSE(stored.get("n_dc").boolOr(true));

    clickItem(treeItem("ØV DIG"));
    EXPECT_FALSE(treeItem("ØV DIG")->isExpanded());
    EXPECT_EQ(treeItem("ØV DIG")->text(1), "▸");
    EXPECT_FALSE(this->stored("navOpen").get("n_ov").boolOr(true));

    // The states outlive the window.
    closeWindow();
    openWindow();
    EXPECT_TRUE(treeItem("DIMENSIONERING")->isExpanded());
    EXPECT_FALSE(treeItem("ØV DIG")->isExpanded());
}

TEST_F(WindowTest, ClickingPagesAndHomeOpensThem)
{
    app::MainWindow& window = openWindow();
    clickItem(treeItem("Transformer"));
    EXPECT_EQ(window.currentRoute(), "trafo");
    EXPECT_TRUE(treeItem("Transformer")->isSelected());

    // Opening and closing a section leaves the page on show marked.
    clickItem(treeItem("DIMENSIONERING"));
    // A mouse click would normally move the selection to the row clicked; section headers must
    // leave it on the open page.
    EXPECT_TRUE(treeItem("Transformer")->isSelected());
    EXPECT_FALSE(treeItem("DIMENSIONERING")->isSelected());
    EXPECT_EQ(window.currentRoute(), "trafo");

    clickItem(treeItem("⌂ Forside"));
    EXPECT_EQ(window.currentRoute(), "hjem");
    EXPECT_TRUE(treeItem("⌂ Forside")->isSelected());

    // Typing in the search and clicking the hit.
    QTest::keyClicks(named<QLineEdit>(window, "navSearch"), "farvekode");
    clickItem(treeItem("Modstandens farvekode"));
    EXPECT_EQ(window.currentRoute(), "farve");
}

TEST_F(WindowTest, EnterOnATreeItemActsLikeAClick)
{
    app::MainWindow& window = openWindow();
    named<QTreeWidget>(window, "navTree")->setFocus();
    // Makes the row current without a click; it is the Return key that opens the page.
    named<QTreeWidget>(window, "navTree")->setCurrentItem(treeItem("Kompensering"));
    // The viewport has no use for the key itself, so Qt passes it up to the tree.
    QTest::keyClick(named<QTreeWidget>(window, "navTree")->viewport(), Qt::Key_Return);
    app::test::settle();
    EXPECT_EQ(window.currentRoute(), "komp");

    named<QTreeWidget>(window, "navTree")->setCurrentItem(treeItem("SMÅVÆRKTØJER"));
    QTest::keyClick(named<QTreeWidget>(window, "navTree")->viewport(), Qt::Key_Return);
    EXPECT_TRUE(treeItem("SMÅVÆRKTØJER")->isExpanded());
}

// Down leaves the search for the tree's first row; further keys walk the rows one by one, and
// Enter acts on the current row as a click would: the home row opens the home page, a section
// header opens or closes, a page row opens the page.
TEST_F(WindowTest, KeysFromTheSearchWalkTheTreeRowByRow)
{
    app::MainWindow& window = openWindow();
    // downs counts the press that leaves the search field too. sectionOpenAfter is read only when
    // the row reached is a section header.
    struct Case {
        const char* query;
        int downs;
        const char* current;
        const char* route;
        bool sectionOpenAfter;
    };
    // For "trans" the rows are home, VÆRKTØJER, Transformer, so one, two and three presses reach
    // them in turn. A search shows its sections open, so Enter on VÆRKTØJER closes it and the
    // route stays "komp".
    const Case cases[] = {
        {"trans", 1, "⌂ Forside", "hjem", true},
        {"trans", 2, "VÆRKTØJER", "komp", false},
        {"trans", 3, "Transformer", "trafo", true},
        {"motor", 2, "VÆRKTØJER", "komp", false},  // the section with "Motor" in a title leads
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.query) + " " + std::to_string(c.downs));
        window.navigate("komp");
        app::test::settle();
        named<QLineEdit>(window, "navSearch")->clear();
        named<QLineEdit>(window, "navSearch")->setFocus();
        // The window system may grant focus a little later, and the check below that Down moved it
        // to the tree needs it to start in the field.
        ASSERT_TRUE(app::test::waitUntil([&] { return named<QLineEdit>(window, "navSearch")->hasFocus(); }));
        QTest::keyClicks(named<QLineEdit>(window, "navSearch"), QString::fromUtf8(c.query));
        QTest::keyClick(named<QLineEdit>(window, "navSearch"), Qt::Key_Down);
        ASSERT_TRUE(named<QTreeWidget>(window, "navTree")->hasFocus());
        ASSERT_TRUE(named<QTreeWidget>(window, "navTree")->currentItem());
        EXPECT_EQ(named<QTreeWidget>(window, "navTree")->currentItem()->text(0), "⌂ Forside");
        EXPECT_TRUE(
            named<QTreeWidget>(window, "navTree")->currentItem()->isSelected());  // the row reached shows as current
        // Starts at 1 because the press in the search field already reached the first row: three
        // downs mean two more here.
        for (int i = 1; i < c.downs; ++i) QTest::keyClick(named<QTreeWidget>(window, "navTree"), Qt::Key_Down);
        QTreeWidgetItem* current = named<QTreeWidget>(window, "navTree")->currentItem();
        ASSERT_TRUE(current);
        ASSERT_EQ(current->text(0), QString::fromUtf8(c.current));
        // Read before Return is pressed, as opening a page may change the rows; afterwards current
        // is used only for a section header.
        const bool section = current->data(0, Qt::UserRole).toString().startsWith("sec:");
        QTest::keyClick(named<QTreeWidget>(window, "navTree"), Qt::Key_Return);
        app::test::settle();
        EXPECT_EQ(window.currentRoute(), c.route);
        if (section) {
            EXPECT_EQ(current->isExpanded(), c.sectionOpenAfter);
        }
    }
}

// Section headers take no selection colour, yet the keyboard's current row must be visible.
TEST_F(WindowTest, TheKeyboardsCurrentRowIsDrawnMarked)
{
    // The program's own style, which draws no focus frame.
    app::applyTheme();
    app::MainWindow& window = openWindow();
    named<QLineEdit>(window, "navSearch")->setFocus();
    ASSERT_TRUE(app::test::waitUntil([&] { return named<QLineEdit>(window, "navSearch")->hasFocus(); }));
    QTest::keyClicks(named<QLineEdit>(window, "navSearch"), "trans");
    QTest::keyClick(named<QLineEdit>(window, "navSearch"), Qt::Key_Down);
    QTest::keyClick(named<QTreeWidget>(window, "navTree"), Qt::Key_Down);
    QTreeWidgetItem* section = treeItem("VÆRKTØJER");
    ASSERT_EQ(named<QTreeWidget>(window, "navTree")->currentItem(), section);
    // Measured once and used for both pictures, so they show the same strip of the viewport and
    // differ only in how the row is drawn.
    const QRect row = named<QTreeWidget>(window, "navTree")->visualItemRect(section);
    const QImage marked = named<QTreeWidget>(window, "navTree")->viewport()->grab(row).toImage();
    QTest::keyClick(named<QTreeWidget>(window, "navTree"), Qt::Key_Down);
    // If the key had not moved the current row, both pictures would show it marked and the
    // comparison would say nothing.
    ASSERT_NE(named<QTreeWidget>(window, "navTree")->currentItem(), section);
    const QImage plain = named<QTreeWidget>(window, "navTree")->viewport()->grab(row).toImage();
    EXPECT_NE(marked, plain);
}

TEST_F(WindowTest, StoredOpenStatesAreMergedOverTheDefaults)
{
    app::Json stored = app::Json::object();
    stored["n_dc"] = app::Json(true);
    stored["n_tools"] = app::Json(false);
    // A number, not a boolean: the section is expected closed although it is open by default, so 1
    // does not count as true.
    stored["n_ov"] = app::Json(1);
    // Stored before the window opens, as the open states are taken up when the window is made.
    app::dataStore().put("navOpen", stored);
    openWindow();
    struct Case {
        const char* section;
        bool open;
    };
    // The first three sections have stored values; the last two have none and so show their
    // defaults, one open and one closed.
    const Case cases[] = {{"KREDSLØB – JÆVNSTRØM", true},
                          {"VÆRKTØJER", false},
                          {"ØV DIG", false},
                          {"HJÆLP OG OVERBLIK", true},
                          {"SMÅVÆRKTØJER", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        EXPECT_EQ(treeItem(QString::fromUtf8(c.section))->isExpanded(), c.open);
    }

    closeWindow();
    app::dataStore().put("navOpen", app::Json("n_dc"));  // not an object: the defaults stand
    openWindow();
    // Both sections had the opposite state in the window before, so the defaults seen here cannot
    // be left over from the earlier stored object.
    EXPECT_TRUE(treeItem("VÆRKTØJER")->isExpanded());
    EXPECT_FALSE(treeItem("KREDSLØB – JÆVNSTRØM")->isExpanded());
}

}  // namespace
