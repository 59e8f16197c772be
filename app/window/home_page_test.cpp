/*
 * Checks the home page from two sides: the HTML its producers give for the sheet and the tiles,
 * and the page run in a window by typing, Enter, navigation and theme changes. Most tests read
 * HTML back as text, cutting out one section by its heading and listing the link targets in it, so
 * headings, chip markup and route order are all part of what is pinned. Stored recent pages and
 * the list of switched-off pages are shared program state: a test sets them first and then has the
 * sheet or the hits made anew. The tests near the end count rebuilds of the sheet and measure
 * where the chips of the hits land on screen.
 */
#include "window/home_page.h"

#include "core/html.h"
#include "core/palette.h"
#include "core/qt_convert.h"
#include "core/registries.h"
#include "core/strings.h"
#include "core/text_test_support.h"
#include "core/theme.h"
#include "formulas/formula.h"
#include "formulas/nav.h"
#include "reference/pages/ordliste_page.h"
#include "widgets/sheet.h"
#include "widgets/sheet_images.h"
#include "widgets/sheet_markup.h"
#include "widgets/sheet_view.h"
#include "window/keyboard_test_support.h"
#include "window/route_icons.h"
#include "window/window_test_support.h"

#include <QLineEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QRegularExpression>
#include <QSignalSpy>

#include <algorithm>
#include <map>
#include <set>

namespace {

using app::HomePage;
using app::test::cachedPage;
using app::test::named;

class HomePageTest : public app::test::WindowTest {
protected:
    HomePage& page()
    {
        // Made on first use, with the fixture's window as host. A test that needs the window
        // itself can fill page_ first, as the Enter test does, and the helpers then work on that
        // page.
        if (!page_) page_ = std::make_unique<HomePage>(&openWindow());
        return *page_;
    }
    void TearDown() override
    {
        // The page keeps a plain pointer to its host window, so it must go before the base class
        // tears down.
        page_.reset();
        WindowTest::TearDown();
    }
    // The home sheet as the producer makes it now.
    std::string sheet()
    {
        // Runs the producer afresh on each call, so a change of the store or of the switched-off
        // pages shows in the next call without touching the page.
        return app::buildSheet([this] { return page().render(); }).html();
    }
    // The part of the sheet from a section heading up to the next heading.
    std::string section(const std::string& html, const std::string& title)
    {
        const std::string head = "<h3 class=\"sh\">" + title + "</h3>";
        const auto start = html.find(head);
        // "(missing)" means the heading is not there; an empty string means the heading is there
        // with nothing under it. Tests below rely on the difference.
        if (start == std::string::npos) return "(missing)";
        // The search starts behind the section's own heading, otherwise it would find that one
        // again. The last section has no heading after it and runs to the end of the HTML.
        const auto end = html.find("<h3", start + head.size());
        return html.substr(start + head.size(),
                           end == std::string::npos ? std::string::npos : end - start - head.size());
    }
    static std::vector<std::string> links(const std::string& html)
    {
        std::vector<std::string> out;
        // Takes the target out of href="go:ohm" as "ohm". Links of another form are passed over;
        // order and repeats are kept, so a result can be compared with a whole list.
        static const QRegularExpression href(QStringLiteral("href=\"go:([^\"]*)\""));
        for (auto it = href.globalMatch(app::toQ(html)); it.hasNext();)
            out.push_back(app::toStd(it.next().captured(1)));
        return out;
    }
    void type(const QString& text)
    {
        // Key clicks add to what the field holds, so it is emptied first. An empty text therefore
        // just clears the search.
        named<QLineEdit>(page(), "searchField")->clear();
        QTest::keyClicks(named<QLineEdit>(page(), "searchField"), text);
    }

    // Null until page() or a test makes it.
    std::unique_ptr<HomePage> page_;
};

using Strings = std::vector<std::string>;

TEST_F(HomePageTest, RecentTilesTakeUpToThreeKnownOpenRoutes)
{
    EXPECT_EQ(section(sheet(), "Senest brugt"), "(missing)");  // nothing stored

    app::dataStore().put("recent", app::Json("trafo"));  // not a list
    EXPECT_EQ(section(sheet(), "Senest brugt"), "(missing)");

    app::Json recent;
    recent.type = app::Json::Array;
    for (const char* id : {"laast", "xyz", "trafo", "ohm", "kreds", "res", "motor"}) recent.items.emplace_back(id);
    // The stored list is now laast, 5, xyz, trafo, ohm, kreds, res, motor. The number and the two
    // ids that give no tile are skipped without using up a place, so the three tiles are trafo,
    // ohm and kreds.
    recent.items.insert(recent.items.begin() + 1, app::Json(5));
    app::dataStore().put("recent", recent);
    EXPECT_EQ(links(section(sheet(), "Senest brugt")), (Strings{"trafo", "ohm", "kreds"}));

    // With trafo gone, res moves up into third place: the limit of three counts the tiles shown,
    // not the entries read.
    app::appConfig().lockedPages = {"ac_trafo"};  // switches off trafo
    EXPECT_EQ(links(section(sheet(), "Senest brugt")), (Strings{"ohm", "kreds", "res"}));
}

TEST_F(HomePageTest, TilesCarryIconDescriptionAndFormulaCrumb)
{
    // The colours are written into the tile's HTML, so the palette is fixed before any tile is
    // built.
    app::currentPalette() = app::lightPalette();
    const std::string big = app::buildSheet([] { return HomePage::tile("kreds", true); }).html();
    EXPECT_TRUE(big.find("width=\"44\" height=\"44\"") != std::string::npos) << big;
    // With the break points a narrow column's long words have.
    EXPECT_TRUE(big.find("<span class=\"crumb\">" + app::withWordBreaks(app::routeDescription("kreds")) + "</span>") !=
                std::string::npos)
        << big;
    EXPECT_TRUE(big.find("bgcolor=\"" + app::lightPalette().panel + "\"") != std::string::npos);

    const std::string formula = app::buildSheet([] { return HomePage::tile("ohm", true); }).html();
    // A formula's icon stays at 34 even though a big tile was asked for; the page tile above gets
    // 44.
    EXPECT_TRUE(formula.find("width=\"34\" height=\"34\"") != std::string::npos) << formula;
    EXPECT_TRUE(formula.find("<b class=\"tilet\" style=\"color:" + app::lightPalette().text + "\">Ohms lov</b>") !=
                std::string::npos);
    // A formula has its topic, group and page number where a page tile has its description.
    EXPECT_TRUE(formula.find("<span class=\"crumb\">El-lære · Jævnstrøm · s. 3</span>") != std::string::npos)
        << formula;
    // The formula tile draws the formula icon.
    const app::Sheet built = app::buildSheet([] { return HomePage::tile("ohm", false); });
    // The icon is not in the HTML text but in the sheet's list of figures, so it is compared
    // there.
    ASSERT_EQ(built.figures.size(), 1u);
    EXPECT_EQ(built.figures[0], app::pageIconSvg("formel", 34));
}

TEST_F(HomePageTest, TileTablesFillTheLastRowWithEmptyCells)
{
    const std::string seven =
        app::buildSheet([] {
            return HomePage::tileTable({"trafo", "trefase", "motor", "komp", "kabel", "acdemo", "ac"}, false);
        }).html();
    // Seven tiles make rows of 3, 3 and 1, and the last row gets two empty cells to keep the
    // columns.
    EXPECT_EQ(count(seven, "<tr>"), 3);
    EXPECT_EQ(count(seven, "<td class=\"tile\""), 7);
    EXPECT_TRUE(seven.find("</td><td></td><td></td></tr></table>") != std::string::npos);

    const std::string six =
        app::buildSheet([] {
            return HomePage::tileTable({"trafo", "trefase", "motor", "komp", "kabel", "acdemo"}, false);
        }).html();
    // Six tiles fill two rows exactly: no empty cells and no third row.
    EXPECT_EQ(count(six, "<tr>"), 2);
    EXPECT_EQ(count(six, "<td></td>"), 0);
    // Shows that sf1 gives a table while it is open, so the empty result below comes from the
    // switch.
    EXPECT_FALSE(app::buildSheet([] { return HomePage::tileTable({"sf1"}, false); }).html().empty());
    app::appConfig().lockedPages = {"vaerktoj"};
    // One switch, "vaerktoj", closes both routes. With no tile left the result is an empty string,
    // not a table without rows.
    EXPECT_EQ(HomePage::tileTable({"sf1", "ikmax"}, false), "");
}

TEST_F(HomePageTest, SwitchedOffSectionsAndRoutesAreLeftOut)
{
    const std::string open = sheet();
    for (const char* title :
         {"Mest brugt", "Øv og lær", "Flere værktøjer", "Dimensionering", "Småværktøjer og hjælp", "Formler"})
        EXPECT_NE(section(open, title), "(missing)") << title;
    EXPECT_EQ(links(section(open, "Dimensionering")), (Strings{"sf1", "sf3", "ikmax", "ikmin"}));
    // Only big page tiles have icons 44 wide, so this counts the tiles of the section.
    EXPECT_EQ(count(section(open, "Mest brugt"), "width=\"44\""), 6);

    app::appConfig().lockedPages = {"vaerktoj",   "tekstopgaver", "statistik", "opgaveark",
                                    "formelkort", "udregnere",    "calc"};
    const std::string locked = sheet();
    // Two outcomes when all of a section's pages are off: this section loses its heading as well,
    // while "Øv og lær" and "Flere værktøjer" keep theirs over nothing.
    EXPECT_EQ(section(locked, "Dimensionering"), "(missing)");
    EXPECT_EQ(section(locked, "Øv og lær"), "");  // the heading stays over an empty table
    EXPECT_EQ(section(locked, "Formler"), "(missing)");
    EXPECT_EQ(section(locked, "Flere værktøjer"), "");
    // "energi" is a small tool: the tools' switch leaves its chip.
    const Strings chips = links(section(locked, "Småværktøjer og hjælp"));
    EXPECT_EQ(std::count(chips.begin(), chips.end(), "energi"), 1);
    EXPECT_EQ(std::count(chips.begin(), chips.end(), "calc"), 0);
    // "finder" is not in the list of switched-off pages itself, yet its chip goes too, while
    // "enheder" stays.
    EXPECT_EQ(std::count(chips.begin(), chips.end(), "finder"), 0);
    EXPECT_EQ(std::count(chips.begin(), chips.end(), "enheder"), 1);
}

TEST_F(HomePageTest, EachFormulaGroupHasOneChip)
{
    const std::string formulas = section(sheet(), "Formler");
    // rfind with position 0 looks only at the start, so the section must begin with the chip
    // paragraph.
    ASSERT_EQ(formulas.rfind("<p class=\"chips\">", 0), 0u);
    EXPECT_TRUE(formulas.find("<a class=\"hchip\" href=\"go:ohm\">&nbsp;<span class=\"crumb\">El</span> Jævnstrøm"
                              "&nbsp;</a>&nbsp; ") != std::string::npos)
        << formulas;
    std::set<std::string> groups;
    // Takes the group name between the crumb's end and the closing blank: "Jævnstrøm" from the
    // chip checked above.
    static const QRegularExpression chip(QStringLiteral("</span> ([^&]*)&nbsp;</a>"));
    int chips = 0;
    for (auto it = chip.globalMatch(app::toQ(formulas)); it.hasNext(); ++chips)
        groups.insert(app::toStd(it.next().captured(1)));
    // If the pattern matched nothing, the comparison below would hold as 0 equal to 0; this makes
    // sure there are chips to compare.
    EXPECT_GT(chips, 5);
    EXPECT_EQ(static_cast<int>(groups.size()), chips);  // no group twice
}

TEST_F(HomePageTest, EveryHomeRouteHasATitleAndItsOwnIcon)
{
    const std::string html = sheet();
    for (const char* title :
         {"Mest brugt", "Øv og lær", "Flere værktøjer", "Dimensionering", "Småværktøjer og hjælp"}) {
        for (const std::string& route : links(section(html, title))) {
            SCOPED_TRACE(route);
            EXPECT_NE(fl::findRouteRow(route), nullptr);
            // Icons are compared with the one of "finder", so that route is left out: it would be
            // compared with itself.
            if (route != "finder") {
                EXPECT_NE(app::pageIconSvg(route, 34), app::pageIconSvg("finder", 34));
            }
        }
    }
}

TEST_F(HomePageTest, SearchFindsPagesAndFormulasWhateverTheCase)
{
    type(QStringLiteral("  OHM "));
    ASSERT_FALSE(named<app::SheetView>(page(), "searchView")->isHidden());
    // Both results are copied before the next typing replaces them.
    const std::string upper = named<app::SheetView>(page(), "searchView")->html();
    const QString first = page().firstHit;
    type(QStringLiteral("ohm"));
    EXPECT_EQ(named<app::SheetView>(page(), "searchView")->html(), upper);
    EXPECT_EQ(page().firstHit, first);
    EXPECT_TRUE(upper.find("href=\"go:ohm\">Ohms lov <span class=\"crumb\">Jævnstrøm</span></a> &nbsp; ") !=
                std::string::npos)
        << upper;

    // Danish letters are lower-cased too.
    type(QStringLiteral("SPÆNDINGSFALD"));
    const std::string danish = named<app::SheetView>(page(), "searchView")->html();
    type(QStringLiteral("spændingsfald"));
    EXPECT_EQ(named<app::SheetView>(page(), "searchView")->html(), danish);
    // Two searches without hits would also give equal HTML, so at least one chip is required.
    EXPECT_NE(danish.find("hchip"), std::string::npos);

    type(QString());
    EXPECT_TRUE(named<app::SheetView>(page(), "searchView")->isHidden());
    EXPECT_TRUE(page().firstHit.isEmpty());
}

// Blanks of every kind around the query are trimmed; Ω finds ohm, not the ω formulas.
TEST_F(HomePageTest, SearchTrimsEveryBlankAndReadsOhmAsOhm)
{
    type(QStringLiteral("ohm"));
    const std::string plain = named<app::SheetView>(page(), "searchView")->html();
    // Set as one piece: the key simulator knows no such keys.
    const auto put = [this](const char* text) {
        named<QLineEdit>(page(), "searchField")->setText(QString::fromUtf8(text));
    };
    // No-break space, em space, ideographic space, tab and narrow no-break space, before or after
    // the word.
    for (const char* padded : {"\u00A0ohm\u00A0", "\u2003ohm\u3000", "\tohm\u202F"}) {
        SCOPED_TRACE(padded);
        put(padded);
        EXPECT_EQ(named<app::SheetView>(page(), "searchView")->html(), plain);
    }
    put("Ω");
    const std::string ohm = named<app::SheetView>(page(), "searchView")->html();
    EXPECT_NE(ohm.find("href=\"go:ohm\""), std::string::npos) << ohm;
    // Plain lower-casing would turn Ω into ω and bring in this formula.
    EXPECT_EQ(ohm.find("href=\"go:acW\""), std::string::npos);
    put("ω");
    // ω itself does find the formula, so its absence above is due to how Ω is folded.
    EXPECT_NE(named<app::SheetView>(page(), "searchView")->html().find("href=\"go:acW\""), std::string::npos);
}

TEST_F(HomePageTest, SearchShowsAtMostEighteenHits)
{
    type(QStringLiteral("e"));
    EXPECT_EQ(count(named<app::SheetView>(page(), "searchView")->html(), "<a class=\"hchip\""), 18);
    // Called directly, homeSearchHits expects a query already trimmed and folded. The limit holds
    // in the function itself, not just in the view.
    EXPECT_EQ(app::homeSearchHits(QStringLiteral("e")).size(), 18u);
}

TEST_F(HomePageTest, GlossaryTermsFollowPagesAndFormulas)
{
    // "knudepunkt" names no page or formula: only the glossary term matches.
    const auto hits = app::homeSearchHits(QStringLiteral("knudepunkt"));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].key, "gl:Knudepunkt");
    EXPECT_EQ(hits[0].label, "Knudepunkt <span class=\"crumb\">Ordliste · Jævnstrøm</span>");
    bool coilHit = false;
    // Other entries may match the word as well, so the term is looked for among the hits and not
    // at a fixed place.
    for (const auto& hit : app::homeSearchHits(QStringLiteral("spolens")))
        coilHit = coilHit || hit.key == "gl:Spolens egen modstand";
    EXPECT_TRUE(coilHit);
    bool symbolHit = false;
    // The query holds a tag: a symbol is matched in its HTML form, folded to lower case like other
    // text.
    for (const auto& hit : app::homeSearchHits(QStringLiteral("r<sub>l")))
        symbolHit = symbolHit || hit.key == "gl:Ledningsmodstand";
    EXPECT_TRUE(symbolHit);

    // Switching off a page of the AC part takes the glossary terms of its section out of the
    // search; switching off "ordliste" below takes them all.
    app::appConfig().lockedPages = {"ac_rlc"};  // hides the section "Komponenter"
    for (const auto& hit : app::homeSearchHits(QStringLiteral("spolens")))
        EXPECT_NE(hit.key, "gl:Spolens egen modstand");
    app::appConfig().lockedPages = {"ordliste"};
    EXPECT_TRUE(app::homeSearchHits(QStringLiteral("knudepunkt")).empty());
    app::appConfig().lockedPages.clear();
}

TEST_F(HomePageTest, EnterOpensTheFirstHit)
{
    app::MainWindow& window = openWindow();
    // Hosted by the window held above, so that opening a hit can be read from that window's
    // current route.
    page_ = std::make_unique<HomePage>(&window);

    type(QStringLiteral("qqqzzz"));
    EXPECT_NE(named<app::SheetView>(page(), "searchView")->html().find("Ingen resultater."), std::string::npos);
    const QString before = window.currentRoute();
    QTest::keyClick(named<QLineEdit>(page(), "searchField"), Qt::Key_Return);
    // Without a hit firstHit is empty, and Enter leaves the route as it was.
    EXPECT_EQ(window.currentRoute(), before);  // nothing to open

    type(QStringLiteral("ohms lov"));
    EXPECT_EQ(page().firstHit, QStringLiteral("ohm"));
    QTest::keyClick(named<QLineEdit>(page(), "searchField"), Qt::Key_Return);
    EXPECT_EQ(window.currentRoute(), QStringLiteral("ohm"));

    // A glossary term opens the way its chip does, not as a route.
    page().firstHit = QStringLiteral("gl:Effekt");
    QTest::keyClick(named<QLineEdit>(page(), "searchField"), Qt::Key_Return);
    EXPECT_EQ(window.currentRoute(), QStringLiteral("ordliste"));
    // The glossary page has taken the term over as its search text.
    auto* glossary = qobject_cast<app::OrdlistePage*>(cachedPage(window, QStringLiteral("ordliste")));
    ASSERT_NE(glossary, nullptr);
    EXPECT_EQ(app::test::named<QLineEdit>(*glossary, "searchField")->text(), QStringLiteral("Effekt"));
    // The fallback "?" tells an entry that is absent from one that is empty. The term has been
    // handed over and the stored text is blank again.
    EXPECT_EQ(app::stateString("ordliste_q", "?"), "");

    page().firstHit = QStringLiteral("it:rcd");
    QTest::keyClick(named<QLineEdit>(page(), "searchField"), Qt::Key_Return);
    EXPECT_EQ(window.currentRoute(), QStringLiteral("insttest"));
    // An "it:" key opens the installation test page on its tab "hvad", as the stored tab shows.
    EXPECT_EQ(app::stateString("insttest_tab", ""), "hvad");
}

// The colour the hits' document gives the first text of a crumb (a formula's group); invalid
// without one.
QColor crumbColour(const app::SheetView* view, const std::string& group)
{
    const QString text = app::toQ(group);
    // A fragment is a run of text in one character format, so the fragment holding the group's
    // name has the crumb's colour. The first match in document order counts.
    for (QTextBlock b = view->document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().text().contains(text)) return it.fragment().charFormat().foreground().color();
    return QColor();
}

TEST_F(HomePageTest, ThemeChangeRecoloursTheHitsOnShow)
{
    app::currentPalette() = app::lightPalette();
    page().show();
    type(QStringLiteral("ohm"));
    const std::string hits = named<app::SheetView>(page(), "searchView")->html();
    const fl::Formula* ohm = fl::findFormula("ohm");
    ASSERT_NE(ohm, nullptr);
    // A formula without a group is looked up by its topic instead.
    const std::string group = ohm->group.empty() ? ohm->topic : ohm->group;
    EXPECT_EQ(app::toStd(crumbColour(named<app::SheetView>(page(), "searchView"), group).name()),
              app::lightPalette().muted);

    app::setTheme(app::ThemeMode::dark);
    // Lets the pending events run, so the view has taken the new theme before its colours are
    // read.
    app::test::settle();
    EXPECT_EQ(app::toStd(crumbColour(named<app::SheetView>(page(), "searchView"), group).name()),
              app::darkPalette().muted);
    // The HTML is unchanged although the colours differ: the crumb's colour comes from the
    // document's styling, not from the hits' markup.
    EXPECT_EQ(named<app::SheetView>(page(), "searchView")->html(), hits);
    EXPECT_FALSE(named<app::SheetView>(page(), "searchView")->isHidden());
    app::setTheme(app::ThemeMode::light);
}

}  // namespace

// Start-up builds the home sheet once, when the page first shows at its real width.
TEST_F(HomePageTest, TheFirstSheetWaitsForTheFirstShow)
{
    // A window of its own, not yet shown, because the test is about the time before the first
    // show.
    app::MainWindow window;
    auto* home = qobject_cast<HomePage*>(cachedPage(window, QStringLiteral("hjem")));
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(named<app::SheetView>(*home, "homeView")->html().empty());
    home->onSettingsChanged();  // nothing to redo before it shows
    EXPECT_TRUE(named<app::SheetView>(*home, "homeView")->html().empty());
    // Attached before the window shows, so a second build during start-up would be counted as
    // well.
    QSignalSpy builds(named<app::SheetView>(*home, "homeView"), &app::SheetView::contentChanged);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    app::test::settle();
    EXPECT_EQ(builds.count(), 1);
    EXPECT_NE(section(named<app::SheetView>(*home, "homeView")->html(), "Mest brugt"), "(missing)");
}

// The sheet is built once when the page comes up and again only when what it shows changes.
TEST_F(HomePageTest, TheSheetIsRebuiltOnlyWhenWhatItShowsChanges)
{
    app::MainWindow& window = openWindow();
    auto* home = qobject_cast<HomePage*>(cachedPage(window, QStringLiteral("hjem")));
    ASSERT_NE(home, nullptr);
    // Attached after the window is open, so the first build is not counted and the numbers below
    // are rebuilds only.
    QSignalSpy builds(named<app::SheetView>(*home, "homeView"), &app::SheetView::contentChanged);
    window.navigate("hjem");
    // Going to the page already on show changes no recent page, hence no rebuild.
    EXPECT_EQ(builds.count(), 0);

    window.navigate("ohm");
    window.navigate("hjem");  // a new recent page
    EXPECT_EQ(builds.count(), 1);
    // Only "ohm" gets a tile: the home page does not list itself.
    EXPECT_EQ(links(section(named<app::SheetView>(*home, "homeView")->html(), "Senest brugt")), (Strings{"ohm"}));
    window.navigate("ohm");
    window.navigate("hjem");  // the same recent pages
    EXPECT_EQ(builds.count(), 1);

    home->onSettingsChanged();
    // New settings rebuild the sheet even though the recent pages are the same.
    EXPECT_EQ(builds.count(), 2);
    home->onThemeChanged();  // the view takes the new colours by itself
    EXPECT_EQ(builds.count(), 2);
}

namespace {

std::vector<std::string> testHits(const QString& query)
{
    std::vector<std::string> keys;
    // Keeps the order of the search, so the tests below also pin the order of the installation
    // tests.
    for (const auto& hit : app::homeSearchHits(query))
        if (app::startsWith(hit.key, "it:")) keys.push_back(hit.key);
    return keys;
}

TEST_F(HomePageTest, InstallationTestsJoinTheSearch)
{
    EXPECT_EQ(testHits(QStringLiteral("jord")), (std::vector<std::string>{"it:pe", "it:re", "it:zs"}));
    EXPECT_EQ(testHits(QStringLiteral("rcd")), (std::vector<std::string>{"it:rcd"}));
    for (const auto& hit : app::homeSearchHits(QStringLiteral("rcd")))
        if (hit.key == "it:rcd") {
            EXPECT_NE(hit.label.find(" <span class=\"crumb\">Test af installation</span>"), std::string::npos);
        }
    app::appConfig().lockedPages = {"insttest"};
    EXPECT_TRUE(testHits(QStringLiteral("rcd")).empty());
    app::appConfig().lockedPages.clear();
}

}  // namespace

namespace {

// Adds nothing to the window fixture; these tests need no page of their own, as they use the one
// in the window.
class HomeSearchChipsTest : public app::test::WindowTest {};

// The search's hits in the window of 800 × 600 at both text sizes: a chip short enough to fit a
// line never breaks, none past the view's right edge; a longer one ("Impedans: spole med egen
// modstand + R Vekselstrøm") starts a line of its own and breaks only at a blank, never inside a
// word ("Veksel-/strøm").
TEST_F(HomeSearchChipsTest, AHitChipNeverBreaksInsideItself)
{
    app::MainWindow& window = openWindow();
    window.navigate(QStringLiteral("hjem"));
    auto* home = app::test::cachedPage<HomePage>(window, QStringLiteral("hjem"));
    ASSERT_TRUE(home);
    for (const app::test::WindowDisplay& display : {app::test::kKeyboardDisplays[0], app::test::kKeyboardDisplays[1]}) {
        SCOPED_TRACE(app::test::displayName(display));
        // A fatal failure inside a helper only leaves the helper; the macro stops this test too,
        // before anything is measured at the wrong size.
        ASSERT_NO_FATAL_FAILURE(app::test::showAt(window, display));
        int whole = 0, long_ = 0;
        for (const char* query : {"impedans", "spole", "kreds", "spænding", "modstand", "test", "effekt"}) {
            SCOPED_TRACE(query);
            named<QLineEdit>(*home, "searchField")->setText(QString::fromUtf8(query));
            app::test::settle();
            app::SheetView* view = named<app::SheetView>(*home, "searchView");
            // Positions mean something only once the view has its whole content laid out.
            ASSERT_TRUE(app::test::waitUntil([view] { return view->isComplete(); }));
            const QString text = view->document()->toPlainText();
            // Each link's first and last character, by its target.
            std::map<QString, std::pair<int, int>> spans;
            for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next())
                for (auto it = block.begin(); !it.atEnd(); ++it) {
                    const QTextFragment f = it.fragment();
                    const QString href = f.charFormat().anchorHref();
                    if (href.isEmpty()) continue;
                    // A chip is several fragments, since its crumb has another format. The first
                    // sets both ends and later ones move the last: "Ohms lov " at 10 gives 10 to
                    // 18, and "Jævnstrøm" at 19 then makes it 10 to 27.
                    auto [at, fresh] = spans.try_emplace(href, f.position(), f.position() + f.length() - 1);
                    if (!fresh) at->second.second = f.position() + f.length() - 1;
                }
            for (const auto& [href, span] : spans) {
                SCOPED_TRACE(text.mid(span.first, span.second - span.first + 1).toStdString());
                QTextCursor at(view->document());
                const auto placeOf = [&](int position) {
                    at.setPosition(position);
                    // The cursor's rectangle before the character at that position, in the
                    // coordinates of the viewport, which the width check below uses too.
                    return view->cursorRect(at);
                };
                // The document's first position marks the left edge of a line; a chip beginning no
                // further right than that stands first on its line.
                const bool startsALine = placeOf(span.first).left() <= placeOf(0).left();
                int lines = 1;
                // Goes one past the last character, because the cursor there stands at the chip's
                // right edge.
                for (int position = span.first + 1; position <= span.second + 1; ++position) {
                    EXPECT_LE(placeOf(position).right(), view->viewport()->width());
                    // The same top as the position before means the same line; a different one
                    // means the chip broke between the two.
                    if (placeOf(position).top() == placeOf(position - 1).top()) continue;
                    ++lines;
                    // Broken: only after a blank, and only in a chip that starts its own line.
                    EXPECT_EQ(text.at(position - 1), QLatin1Char(' ')) << "broken at " << position - span.first;
                    EXPECT_TRUE(startsALine);
                }
                ++(lines == 1 ? whole : long_);
            }
        }
        // Makes sure, for each display, that the seven queries gave enough chips on one line for
        // the checks to mean anything.
        EXPECT_GT(whole, 20);
    }
    named<QLineEdit>(*home, "searchField")->clear();
}

}  // namespace
