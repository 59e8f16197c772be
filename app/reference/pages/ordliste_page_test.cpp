#include "reference/pages/ordliste_page.h"

#include "core/config.h"
#include "core/palette.h"
#include "core/qt_convert.h"
#include "core/store.h"
#include "core/text_test_support.h"
#include "core/theme.h"
#include "core/strings.h"
#include "reference/content/glossary.h"
#include "widgets/flow_layout.h"
#include "reference/pages/ordliste_view.h"
#include "widgets/sheet.h"
#include "widgets/sheet_markup.h"
#include "widgets/sheet_view.h"
#include "window/display_settings_test_support.h"
#include "window/formula_page.h"
#include "window/settings_popover.h"
#include "window/window_test_support.h"
#include "window/settings_popover_test_support.h"

#include <QClipboard>
#include <QComboBox>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTextCursor>

#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <map>
#include <memory>

namespace {

using app::OrdlistePage;
using app::test::cachedPage;
using app::test::named;
using app::test::WindowTest;

class OrdlisteTest : public WindowTest {
protected:
    OrdlistePage& page()
    {
        if (!page_) page_ = std::make_unique<OrdlistePage>(&openWindow());
        return *page_;
    }
    void TearDown() override
    {
        page_.reset();
        WindowTest::TearDown();
    }
    std::string sheet() { return named<app::OrdlisteView>(page(), "listView")->shownSheet().html(); }
    void type(const QString& text)
    {
        named<QLineEdit>(page(), "searchField")->clear();
        QTest::keyClicks(named<QLineEdit>(page(), "searchField"), text);
    }
    // The chips of the row in order, with "*" before the marked one.
    QStringList chips()
    {
        QStringList out;
        for (int i = 0; i < named<QLayout>(page(), "chipLayout")->count(); ++i) {
            const auto* chip = qobject_cast<QPushButton*>(named<QLayout>(page(), "chipLayout")->itemAt(i)->widget());
            out << (app::hasLookState(chip, app::LookState::chosen) ? QStringLiteral("*") : QString()) + chip->text();
        }
        return out;
    }
    QPushButton* chip(const QString& startsWith)
    {
        for (int i = 0; i < named<QLayout>(page(), "chipLayout")->count(); ++i) {
            auto* c = qobject_cast<QPushButton*>(named<QLayout>(page(), "chipLayout")->itemAt(i)->widget());
            if (c->text().startsWith(startsWith)) return c;
        }
        return nullptr;
    }

    // The titles of the sheet's term cards, in order.
    static std::vector<std::string> cardTitles(const std::string& html)
    {
        static const std::string open = "<div class=\"card\"><p><b style=\"font-size:12pt\">";
        std::vector<std::string> titles;
        for (std::size_t at = html.find(open); at != std::string::npos; at = html.find(open, at)) {
            at += open.size();
            titles.push_back(html.substr(at, html.find("</b>", at) - at));
        }
        return titles;
    }

    std::unique_ptr<OrdlistePage> page_;
};

TEST_F(OrdlisteTest, AllTopicsListEveryTermUnderItsHeadings)
{
    EXPECT_EQ(chips(), (QStringList{"*Alle emner  163", "Grundbegreber  17", "Jævnstrøm  20", "Vekselstrøm  57",
                                    "Trefaset  14", "Energi og pris  8", "Installation  33", "Matematik  14"}));
    const std::string html = sheet();
    EXPECT_EQ(count(html, "<div class=\"card\">"), 163);
    EXPECT_EQ(count(html, "<h3 class=\"sh\">"), 7);
    EXPECT_EQ(count(html, "<p class=\"hint0\" style=\"margin-top:10px\"><b>"), 23);
    EXPECT_EQ(count(html, "<p class=\"hint0\">"), 0);  // no count line without a search
    EXPECT_LT(html.find("<h3 class=\"sh\">Grundbegreber</h3>"), html.find("<h3 class=\"sh\">Matematik</h3>"));
    // Both "Måling" sections get their heading.
    EXPECT_EQ(count(html, "<b>Måling</b>"), 2);
    EXPECT_EQ(named<QLineEdit>(page(), "searchField")->placeholderText(), QStringLiteral("Søg i ordlisten…"));
}

TEST_F(OrdlisteTest, CardShowsSymbolUnitFormulaFigureAndLinkChips)
{
    type(QStringLiteral("Spænding"));
    const std::string html = sheet();
    EXPECT_TRUE(app::contains(html,
                              "<div class=\"card\"><p><b style=\"font-size:12pt\">Spænding</b> <span "
                              "class=\"glsymb\">U <span class=\"crumb\">[V]</span></span></p><p>Spænding er"));
    EXPECT_TRUE(app::contains(html, "<p class=\"glf\">U = I · R</p><div class=\"glfig small\">"));
    EXPECT_TRUE(app::contains(html, "<a class=\"chip\" href=\"go:ohm\">→ "));
    EXPECT_TRUE(app::contains(html, "<a class=\"chip\" href=\"go:kreds\">→ "));

    // A unit without a symbol shows neither; an entry without formula or key has neither part.
    type(QStringLiteral("elprisen er det"));
    const std::string price = sheet();
    EXPECT_TRUE(app::contains(price, "<b style=\"font-size:12pt\">Elpris</b></p>"));
    EXPECT_FALSE(app::contains(price, "[kr/kWh]"));
    type(QStringLiteral("en blæksprutte er"));
    EXPECT_FALSE(app::contains(sheet(), "glf"));
    EXPECT_FALSE(app::contains(sheet(), "glfig"));
}

// A search runs over every topic, whichever is chosen, with the count line.
TEST_F(OrdlisteTest, SearchRunsOverEveryTopicWithTheCountLine)
{
    page().setSection("");
    type(QStringLiteral("  SPOLE "));
    const std::string html = sheet();
    EXPECT_TRUE(app::contains(html, "<b style=\"font-size:12pt\">Spole</b>"));
    const int cards = count(html, "<div class=\"card\">");
    EXPECT_TRUE(app::startsWith(
        html, "<p class=\"hint0\">" + app::intToString(cards) + " ord i alle emner matcher \"spole\".</p>"))
        << html.substr(0, 120);

    type(QStringLiteral("trefaset"));
    int trefaset = 0;
    for (const fl::GlossEntry& e : fl::glossary()) trefaset += e.group == "Trefaset";
    EXPECT_GT(count(sheet(), "<div class=\"card\">"), trefaset);  // the whole group and more

    type(QStringLiteral("sub"));  // markup is searched too
    EXPECT_TRUE(app::contains(sheet(), "<b style=\"font-size:12pt\">Ledningsmodstand</b>"));

    type(QStringLiteral("Økonomi"));
    EXPECT_EQ(count(sheet(), "<div class=\"card\">"), 4);
    type(QStringLiteral("økonomi"));  // only ASCII folds
    EXPECT_EQ(sheet(), "<p class=\"hint\">Ingen resultater.</p>");

    type(QStringLiteral("a <b>"));
    EXPECT_EQ(sheet(), "<p class=\"hint\">Ingen resultater.</p>");
    type(QStringLiteral("<sub>"));
    EXPECT_TRUE(app::contains(sheet(), "matcher \"&lt;sub>\".</p>"));

    // "impedans" and "spole" with "Trefaset" chosen: every topic is searched, the chip stays marked, the terms
    // come in the table's order; cleared, the topic's own terms come back.
    QTest::mouseClick(chip(QStringLiteral("Trefaset")), Qt::LeftButton);
    type(QStringLiteral("impedans"));
    EXPECT_TRUE(app::hasLookState(chip(QStringLiteral("Trefaset")), app::LookState::chosen));
    std::vector<std::string> expected;
    for (const fl::GlossEntry& e : fl::glossary()) {
        const std::string haystack =
            app::toStd(app::toQ(e.title + " " + e.text + " " + e.symbol + " " + e.group + " " + e.section).toLower());
        if (fl::glossaryVisible(e) && app::contains(haystack, "impedans")) expected.push_back(e.title);
    }
    ASSERT_GT(expected.size(), 2u);
    EXPECT_EQ(cardTitles(sheet()), expected);
    EXPECT_TRUE(app::startsWith(sheet(), "<p class=\"hint0\">" + app::intToString(int(expected.size())) +
                                             " ord i alle emner matcher \"impedans\".</p>"))
        << sheet().substr(0, 120);
    EXPECT_TRUE(app::contains(sheet(), "<h3 class=\"sh\">Vekselstrøm</h3>"));
    type(QStringLiteral("spole"));
    EXPECT_TRUE(app::contains(sheet(), "<b style=\"font-size:12pt\">Spole</b>"));
    EXPECT_TRUE(app::hasLookState(chip(QStringLiteral("Trefaset")), app::LookState::chosen));
    type(QString());
    int inTopic = 0;
    for (const fl::GlossEntry& e : fl::glossary()) inTopic += e.group == "Trefaset" && fl::glossaryVisible(e);
    EXPECT_EQ(count(sheet(), "<div class=\"card\">"), inTopic);
    type(QStringLiteral("impedans"));
    // With TIVALO_SHOTS set, the page so filtered is saved in both themes.
    const QString shots = qEnvironmentVariable("TIVALO_SHOTS");
    for (const app::ThemeMode theme : {app::ThemeMode::light, app::ThemeMode::dark}) {
        if (shots.isEmpty()) break;
        page().resize(1024 - 280, 700);
        page().show();
        app::setTheme(theme);
        page().onThemeChanged();
        QCoreApplication::processEvents();
        page().grab().save(shots + "/ordliste_impedans" + "_" + app::themeModeText(theme) + ".png");
    }
    app::setTheme(app::ThemeMode::automatic);

    page().setSection("Matematik");
    type(QString());
    EXPECT_EQ(count(sheet(), "<div class=\"card\">"), 14);  // back to the topic
}

// The row is made anew after a click on a chip: the focus stays on the chip of the chosen topic,
// not handed on to "↻ Opdatér", where the next Space would start a server call.
TEST_F(OrdlisteTest, AClickedChipLeavesTheFocusOnTheChosenTopic)
{
    auto& shown = pageOf<OrdlistePage>("ordliste");
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    const auto chipOf = [&shown](const QString& startsWith) -> QPushButton* {
        for (int i = 0; i < named<QLayout>(shown, "chipLayout")->count(); ++i) {
            auto* c = qobject_cast<QPushButton*>(named<QLayout>(shown, "chipLayout")->itemAt(i)->widget());
            if (c && c->text().startsWith(startsWith)) return c;
        }
        return nullptr;
    };
    for (const char* topic : {"Trefaset", "Vekselstrøm", "Alle emner"}) {
        SCOPED_TRACE(topic);
        QPointer<QPushButton> clicked = chipOf(QString::fromUtf8(topic));
        ASSERT_TRUE(clicked);
        QTest::mouseClick(clicked, Qt::LeftButton);
        app::test::settle();
        ASSERT_TRUE(clicked.isNull());  // the row was made anew
        QPushButton* chosen = chipOf(QString::fromUtf8(topic));
        ASSERT_TRUE(chosen);
        EXPECT_TRUE(app::hasLookState(chosen, app::LookState::chosen));
        EXPECT_TRUE(app::test::waitUntil([chosen] { return QApplication::focusWidget() == chosen; }));
        EXPECT_NE(QApplication::focusWidget(), named<QPushButton>(*window_, "refreshButton"));
    }
    // Space on the focused chip chooses its topic again and leaves the focus there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    app::test::settle();
    EXPECT_EQ(shown.section, "");
    EXPECT_EQ(QApplication::focusWidget(), chipOf(QStringLiteral("Alle emner")));
}

TEST_F(OrdlisteTest, ChipAndLinkChooseATopicAndRemember)
{
    QPointer<QPushButton> clicked = chip(QStringLiteral("Trefaset"));
    QTest::mouseClick(clicked, Qt::LeftButton);
    EXPECT_EQ(page().section, "Trefaset");
    EXPECT_EQ(app::stateString("ordliste_sec", ""), "Trefaset");
    EXPECT_EQ(count(sheet(), "<div class=\"card\">"), 14);
    EXPECT_TRUE(app::hasLookState(chip(QStringLiteral("Trefaset")), app::LookState::chosen));
    EXPECT_FALSE(app::hasLookState(chip(QStringLiteral("Alle emner")), app::LookState::chosen));

    emit named<app::OrdlisteView>(page(), "listView")->action(QStringLiteral("gls:Matematik"));
    EXPECT_EQ(page().section, "Matematik");
    EXPECT_EQ(count(sheet(), "<div class=\"card\">"), 14);
    emit named<app::OrdlisteView>(page(), "listView")->action(QStringLiteral("gls:"));
    EXPECT_EQ(page().section, "");
    EXPECT_EQ(count(sheet(), "<div class=\"card\">"), 163);

    // A stored topic survives a new page; one that names no group lists nothing.
    app::dataStore().put("ordliste_sec", app::Json(std::string("Trefaset")));
    OrdlistePage again(&openWindow());
    EXPECT_EQ(again.section, "Trefaset");
    EXPECT_EQ(count(named<app::OrdlisteView>(again, "listView")->shownSheet().html(), "<div class=\"card\">"), 14);
    again.setSection("Findes ikke");
    EXPECT_EQ(named<app::OrdlisteView>(again, "listView")->shownSheet().html(),
              "<p class=\"hint\">Ingen resultater.</p>");
}

TEST_F(OrdlisteTest, SwitchedOffTopicsHaveNoChipAndNoTerms)
{
    app::appConfig().lockedPages = {"ac_trefase", "ac_komp", "trefase"};
    EXPECT_EQ(chips(), (QStringList{"*Alle emner  147", "Grundbegreber  17", "Jævnstrøm  20", "Vekselstrøm  55",
                                    "Energi og pris  8", "Installation  33", "Matematik  14"}));
    const std::string html = sheet();
    EXPECT_FALSE(app::contains(html, "Trefaset</h3>"));
    EXPECT_FALSE(app::contains(html, ">Kompensering</b>"));
    EXPECT_FALSE(app::contains(html, "href=\"go:trefase\""));  // a closed page gets no chip
    // "Fasefølge" links only to insttest and trefase: one chip survives.
    type(QStringLiteral("fasefølgen er"));
    EXPECT_EQ(count(sheet(), "<a class=\"chip\""), 1);
}

TEST_F(OrdlisteTest, GlossaryLinkFromAFormulaPageOpensTheTerm)
{
    app::MainWindow& window = openWindow();
    app::dataStore().put("ordliste_sec", app::Json(std::string("Matematik")));  // no "Spole" there
    window.navigate("XL");
    auto* formulaPage = qobject_cast<app::FormulaPage*>(cachedPage(window, QStringLiteral("XL")));
    ASSERT_NE(formulaPage, nullptr);
    emit app::test::named<app::SheetView>(*formulaPage, "staticView")->action(QStringLiteral("gl:Spole"));
    EXPECT_EQ(window.currentRoute(), QStringLiteral("ordliste"));
    auto* glossary = qobject_cast<OrdlistePage*>(cachedPage(window, QStringLiteral("ordliste")));
    ASSERT_NE(glossary, nullptr);
    EXPECT_EQ(named<QLineEdit>(*glossary, "searchField")->text(), QStringLiteral("Spole"));
    EXPECT_EQ(stored("ordliste_q").text, "");
    EXPECT_TRUE(app::contains(named<app::OrdlisteView>(*glossary, "listView")->shownSheet().html(),
                              "ord i alle emner matcher \"spole\"."));
    EXPECT_TRUE(app::contains(named<app::OrdlisteView>(*glossary, "listView")->shownSheet().html(),
                              "<b style=\"font-size:12pt\">Spole</b>"));
    EXPECT_EQ(glossary->section, "Matematik");  // the chosen topic stays

    // Leaving and coming back keeps what the user has typed since.
    named<QLineEdit>(*glossary, "searchField")->setText(QStringLiteral("kondensator"));
    window.navigate("hjem");
    window.navigate("ordliste");
    EXPECT_EQ(named<QLineEdit>(*glossary, "searchField")->text(), QStringLiteral("kondensator"));
}

// A theme change only repaints; the next search finds the terms the teacher leaves open now and
// counts them on the chips.
TEST_F(OrdlisteTest, ThemeChangeKeepsChipsAndSheetAndTheNextDrawFollowsTheOpenTopics)
{
    page();
    app::appConfig().lockedPages = {"ac_trefase"};
    EXPECT_EQ(chips().first(), QStringLiteral("*Alle emner  163"));  // counted at the last rebuild
    page().onThemeChanged();
    EXPECT_EQ(chips().first(), QStringLiteral("*Alle emner  163"));
    EXPECT_EQ(count(sheet(), "<div class=\"card\">"), 163);
    page().draw();
    EXPECT_EQ(chips().first(), QStringLiteral("*Alle emner  149"));
    EXPECT_EQ(count(sheet(), "<div class=\"card\">"), 149);
}

// A search lists its terms in the glossary's order, each group under its heading once.
TEST_F(OrdlisteTest, SearchedTermsComeInTheGlossarysOrder)
{
    for (const char* search : {"transformer", "spole", "ohms lov"}) {
        SCOPED_TRACE(search);
        type(QString::fromUtf8(search));
        const std::string html = sheet();
        std::vector<std::string> expected;
        std::vector<std::string> groups;
        for (const fl::GlossEntry& e : fl::glossary()) {
            const std::string hay =
                app::toLowerAscii(e.title + " " + e.text + " " + e.symbol + " " + e.group + " " + e.section);
            if (!app::contains(hay, search)) continue;
            expected.push_back(e.title);
            if (groups.empty() || groups.back() != e.group) groups.push_back(e.group);
        }
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(cardTitles(html), expected);
        EXPECT_EQ(count(html, "<h3 class=\"sh\">"), static_cast<int>(groups.size()));
        EXPECT_TRUE(app::startsWith(html, "<p class=\"hint0\">" + app::intToString(static_cast<int>(expected.size())) +
                                              " ord i alle emner matcher"));
    }
}

// How the list looks: rows stacked without overlap, each painted, in the theme's colours; the
// list as tall as its rows. The exact spacing is the delegate's own; what is checked here is
// what would show as a fault.
using OrdlisteLookTest = app::test::DisplaySettingsTest;

OrdlistePage* openGlossary(app::MainWindow& window)
{
    window.navigate("ordliste");
    return qobject_cast<OrdlistePage*>(cachedPage(window, QStringLiteral("ordliste")));
}

// The colour most of an image is painted in.
QRgb mostPainted(const QImage& image)
{
    const QImage im = image.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < im.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(im.constScanLine(y));
        for (int x = 0; x < im.width(); ++x) ++counts[line[x]];
    }
    QRgb most = 0;
    int mostCount = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > mostCount) {
            most = it.key();
            mostCount = it.value();
        }
    return most;
}

// How many pixels are near the wanted colour (each channel within 24).
int pixelsNear(const QImage& image, const QColor& wanted)
{
    const QImage im = image.convertToFormat(QImage::Format_RGB32);
    int near = 0;
    for (int y = 0; y < im.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(im.constScanLine(y));
        for (int x = 0; x < im.width(); ++x)
            near += std::abs(qRed(line[x]) - wanted.red()) <= 24 && std::abs(qGreen(line[x]) - wanted.green()) <= 24 &&
                    std::abs(qBlue(line[x]) - wanted.blue()) <= 24;
    }
    return near;
}

// Whether anything besides the colour is painted.
bool inked(const QImage& image, QRgb background)
{
    const QImage im = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < im.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(im.constScanLine(y));
        if (std::any_of(line, line + im.width(), [background](QRgb c) { return c != background; })) return true;
    }
    return false;
}

class OrdlisteLook : public OrdlisteLookTest, public ::testing::WithParamInterface<bool> {};

TEST_P(OrdlisteLook, RowsStackPaintedInTheThemesColours)
{
    const bool dark = GetParam();
    app::setTheme(app::ThemeMode::light);
    app::MainWindow& window = openWindow();
    OrdlistePage* glossary = openGlossary(window);
    ASSERT_NE(glossary, nullptr);
    if (dark) {  // switched with the glossary made, as a user switches
        window.settingsPopover()->showBelow(named<QPushButton>(window, "gear"));
        app::test::settingList(window.settingsPopover(), app::SettingId::theme)->setCurrentIndex(2);
        window.settingsPopover()->hide();
    }
    const app::Palette& theme = app::currentPalette();
    ASSERT_EQ(theme.dark, dark);
    app::OrdlisteView* view = named<app::OrdlisteView>(*glossary, "listView");
    struct Case {
        const char* search;
        const char* topic;
        int terms;  // -1: some
    };
    const Case cases[] = {{"", "", 163}, {"mods", "", -1}, {"", "Matematik", 14}, {"zz", "", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.search) + "|" + c.topic);
        glossary->setSection(c.topic);
        named<QLineEdit>(*glossary, "searchField")->setText(QString::fromUtf8(c.search));
        app::test::settle();
        if (c.terms >= 0) {
            EXPECT_EQ(view->shownTerms(), c.terms);
        } else {
            EXPECT_GT(view->shownTerms(), 0);
        }
        // Each row below the one before, none cut off by the list's end, each with ink of its own
        // (the lead line only when there is one); the pixels looked at in the first rows, once
        // the rows laid out as they were first painted have their heights.
        view->grab(QRect(0, 0, view->width(), std::min(view->height(), 2500)));
        app::test::settle();
        const QImage image = view->grab(QRect(0, 0, view->width(), std::min(view->height(), 2500))).toImage();
        // With TIVALO_SHOTS set to a folder, what the list shows is saved there.
        if (const QString shots = qEnvironmentVariable("TIVALO_SHOTS"); !shots.isEmpty())
            image.save(QStringLiteral("%1/ordliste_%2%3_%4.png")
                           .arg(shots, QString::fromUtf8(c.search), QString::fromUtf8(c.topic),
                                QLatin1String(dark ? "dark" : "light")));
        const QRgb panel = QColor(QString::fromStdString(theme.panel)).rgb();
        int bottom = -1;
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            const QModelIndex index = view->model()->index(row, 0);
            const QRect rect = view->visualRect(index);
            EXPECT_GT(rect.top(), bottom) << "row " << row;
            bottom = rect.bottom();
            EXPECT_LE(rect.bottom(), view->height()) << "row " << row;
            if (row == 0 && index.data(app::OrdlisteView::CardHtmlRole).toString().isEmpty()) continue;
            if (rect.bottom() >= image.height()) continue;
            EXPECT_TRUE(inked(image.copy(rect), panel)) << "row " << row << " is blank";
        }
        // On the panel colour, the terms in the theme's text colour and their links in its
        // accent, as a sheet of them shows.
        EXPECT_EQ(QColor(mostPainted(image)).name(), QString::fromStdString(theme.panel));
        if (c.terms != 0) {
            EXPECT_GT(pixelsNear(image, QColor(QString::fromStdString(theme.text))), 100);
            EXPECT_GT(pixelsNear(image, QColor(QString::fromStdString(theme.accent))), 100);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Light, OrdlisteLook, ::testing::Values(false));
INSTANTIATE_TEST_SUITE_P(Dark, OrdlisteLook, ::testing::Values(true));

// The links of the shown terms: each one answers where it is painted, with the pointing hand,
// and reaches the page; Tab goes through them in order and Enter follows the one reached.
TEST_F(OrdlisteLookTest, LinksOfShownTermsAnswerWhereTheyArePainted)
{
    app::setTheme(app::ThemeMode::light);
    app::MainWindow& window = openWindow();
    OrdlistePage* glossary = openGlossary(window);
    ASSERT_NE(glossary, nullptr);
    app::OrdlisteView* view = named<app::OrdlisteView>(*glossary, "listView");
    for (const char* search : {"spole", "fasefølgen er", "kortslutningsstrøm"}) {
        SCOPED_TRACE(search);
        openGlossary(window);  // a followed link leaves the page
        named<QLineEdit>(*glossary, "searchField")->setText(QString::fromUtf8(search));
        app::test::settle();
        const std::string shownHtml = view->shownSheet().html();
        std::vector<QString> shownLinks;
        for (std::size_t at = shownHtml.find("href=\""); at != std::string::npos;
             at = shownHtml.find("href=\"", at + 1))
            shownLinks.push_back(
                QString::fromStdString(shownHtml.substr(at + 6, shownHtml.find('"', at + 6) - at - 6)));
        ASSERT_FALSE(shownLinks.empty());

        // Every shown link is found where the list paints, and nothing else is.
        std::vector<QString> found;
        QPoint last;
        for (int y = 0; y < view->height(); y += 3)
            for (int x = 0; x < view->width(); x += 6) {
                const QString href = view->linkAt(QPoint(x, y));
                if (href.isEmpty()) continue;
                if (std::find(found.begin(), found.end(), href) == found.end()) found.push_back(href);
                last = QPoint(x, y);
            }
        std::vector<QString> distinct;
        for (const QString& href : shownLinks)
            if (std::find(distinct.begin(), distinct.end(), href) == distinct.end()) distinct.push_back(href);
        EXPECT_EQ(found, distinct);

        QSignalSpy clicked(view, &app::OrdlisteView::action);
        QMouseEvent move(QEvent::MouseMove, QPointF(last), view->viewport()->mapToGlobal(QPointF(last)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
        EXPECT_EQ(view->viewport()->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, last);
        ASSERT_EQ(clicked.count(), 1);
        EXPECT_EQ(clicked.takeLast().at(0).toString(), found.back());

        // Tab goes through the shown links only, in order, then leaves the list.
        view->setFocus();
        std::vector<QString> tabbed;
        for (std::size_t i = 0; i < shownLinks.size(); ++i) {
            QTest::keyClick(view, Qt::Key_Tab);
            if (!view->hasFocus()) break;
            tabbed.push_back(view->focusedLink());
        }
        EXPECT_EQ(tabbed, shownLinks);
        if (shownLinks.size() > 1) {
            QTest::keyClick(view, Qt::Key_Backtab);
            EXPECT_EQ(view->focusedLink(), shownLinks[shownLinks.size() - 2]);
            QTest::keyClick(view, Qt::Key_Tab);
        }
        QTest::keyClick(view, Qt::Key_Return);
        ASSERT_EQ(clicked.count(), 1);
        EXPECT_EQ(clicked.takeLast().at(0).toString(), shownLinks.back());
    }
}

// Selecting all and copying takes the shown rows, as a plain sheet of them reads.
TEST_F(OrdlisteLookTest, CopyingTheSelectionTakesTheShownTerms)
{
    OrdlistePage* glossary = openGlossary(openWindow());
    ASSERT_NE(glossary, nullptr);
    app::OrdlisteView* view = named<app::OrdlisteView>(*glossary, "listView");
    const auto lines = [](const QString& text) {
        std::vector<std::string> out;
        for (const QString& line : text.split(QChar('\n')))
            if (!line.trimmed().isEmpty()) out.push_back(line.trimmed().toStdString());
        return out;
    };
    const QString before = QApplication::clipboard()->text();
    std::size_t shownLines = 0;
    for (const char* search : {"spole", "kortslutningsstrøm"}) {
        SCOPED_TRACE(search);
        named<QLineEdit>(*glossary, "searchField")->setText(QString::fromUtf8(search));
        app::test::settle();
        app::SheetView plain;
        plain.resize(view->width(), 10);
        plain.show();
        plain.setSheet(view->shownSheet());
        const std::vector<std::string> shown = lines(plain.toPlainText());
        shownLines = shown.size();

        view->setFocus();
        QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(lines(QApplication::clipboard()->text()), shown);
    }
    // One term chosen with the mouse: only its row, its card last. The rows of the search: the
    // lead line, then one per term.
    ASSERT_GT(view->shownTerms(), 1);
    const QModelIndex card = view->model()->index(1, 0);
    // The term as the list shows it, soft hyphens aside on both sides.
    const std::string title = view->model()->index(1, 0).data().toString().remove(QChar(0x00AD)).toStdString();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->visualRect(card).bottomLeft() + QPoint(30, -20));
    view->copy();
    const std::vector<std::string> copied = lines(QApplication::clipboard()->text().remove(QChar(0x00AD)));
    ASSERT_FALSE(copied.empty());
    EXPECT_TRUE(std::any_of(copied.begin(), copied.end(), [&title](const std::string& line) {
        return app::startsWith(app::toLowerAscii(line), title);
    })) << title;
    EXPECT_LT(copied.size(), shownLines);
    QApplication::clipboard()->setText(before);
}

}  // namespace

namespace {

// Tab from the search field goes on to the topic chips, after every rebuild of their row.
TEST_F(OrdlisteTest, TabFromTheSearchReachesTheTopicChips)
{
    auto& shown = pageOf<OrdlistePage>("ordliste");
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    for (const char* topic : {"", "Trefaset", "Vekselstrøm"}) {
        SCOPED_TRACE(topic);
        shown.setSection(topic);
        app::test::settle();
        named<QLineEdit>(shown, "searchField")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(named<QLineEdit>(shown, "searchField"), Qt::Key_Tab);
        auto* first = qobject_cast<QPushButton*>(named<QLayout>(shown, "chipLayout")->itemAt(0)->widget());
        EXPECT_EQ(QApplication::focusWidget(), first);
        const std::vector<QWidget*> walked = app::test::tabWalk(&shown, named<QLineEdit>(shown, "searchField"));
        app::test::expectTabFollowsTheScreen(&shown, walked);
        EXPECT_GE(walked.size(), static_cast<std::size_t>(named<QLayout>(shown, "chipLayout")->count()) + 1);
    }
}

}  // namespace

namespace {

// Each card knows how wide its widest figure is shown, the width from which narrowing the
// column to it starts to change the card; and the list keeps every card's figures.
TEST(OrdlisteRows, EachCardRecordsTheWidthOfItsWidestFigure)
{
    std::vector<app::OrdlisteRow> rows;
    const app::Sheet sheet = app::buildSheet([&rows] {
        rows = app::ordlisteRows();
        return std::string();
    });
    const std::vector<fl::FigureUse>& uses = sheet.text.figureUses();
    int withFigures = 0;
    for (const app::OrdlisteRow& row : rows) {
        SCOPED_TRACE(row.title);
        const int widest = row.widestFigure;
        EXPECT_EQ(app::withFigureSizes(row.cardHtml, uses, std::max(widest, 1)), row.cardHtml);
        if (widest > 1) {
            EXPECT_NE(app::withFigureSizes(row.cardHtml, uses, widest - 1), row.cardHtml);
        }
        withFigures += widest > 0;
    }
    EXPECT_GT(withFigures, 10);
    EXPECT_EQ(uses.size(), sheet.figures.size());
    EXPECT_GE(sheet.figures.size(), static_cast<std::size_t>(withFigures));
}

}  // namespace
