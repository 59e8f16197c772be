#include "reference/pages/ordliste_page.h"

#include "core/config.h"
#include "core/qt_convert.h"
#include "core/store.h"
#include "core/text_test_support.h"
#include "core/theme.h"
#include "core/strings.h"
#include "reference/content/glossary.h"
#include "widgets/flow_layout.h"
#include "reference/pages/ordliste_view.h"
#include "window/display_settings_test_support.h"
#include "window/formula_page.h"
#include "window/settings_popover.h"
#include "window/window_test_support.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextCursor>

#include <cstdio>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

using app::OrdlistePage;
using app::test::WindowTest;

class OrdlisteTest : public WindowTest {
protected:
    OrdlistePage& page()
    {
        if (!page_)
            page_ = std::make_unique<OrdlistePage>(&openWindow());
        return *page_;
    }
    void TearDown() override
    {
        page_.reset();
        WindowTest::TearDown();
    }
    std::string sheet() { return page().sheet->shownHtml(); }
    void type(const QString& text)
    {
        page().searchField->clear();
        QTest::keyClicks(page().searchField, text);
    }
    // The chips of the row in order, with "*" before the marked one.
    QStringList chips()
    {
        QStringList out;
        for (int i = 0; i < page().chipLayout->count(); ++i) {
            const auto* chip = qobject_cast<QPushButton*>(page().chipLayout->itemAt(i)->widget());
            out << (chip->property("sel").toBool() ? QStringLiteral("*") : QString()) + chip->text();
        }
        return out;
    }
    QPushButton* chip(const QString& startsWith)
    {
        for (int i = 0; i < page().chipLayout->count(); ++i) {
            auto* c = qobject_cast<QPushButton*>(page().chipLayout->itemAt(i)->widget());
            if (c->text().startsWith(startsWith))
                return c;
        }
        return nullptr;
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
    EXPECT_EQ(page().searchField->placeholderText(), QStringLiteral("Søg i ordlisten…"));
}

TEST_F(OrdlisteTest, CardShowsSymbolUnitFormulaFigureAndLinkChips)
{
    type(QStringLiteral("Spænding"));
    const std::string html = sheet();
    EXPECT_TRUE(app::contains(html, "<div class=\"card\"><p><b style=\"font-size:12pt\">Spænding</b> <span "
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

TEST_F(OrdlisteTest, SearchRunsOverAllTopicsWithTheCountLine)
{
    page().setSection("Matematik");
    type(QStringLiteral("  SPOLE "));
    const std::string html = sheet();
    EXPECT_TRUE(app::contains(html, "<b style=\"font-size:12pt\">Spole</b>"));
    const int cards = count(html, "<div class=\"card\">");
    EXPECT_TRUE(app::startsWith(html, "<p class=\"hint0\">" + app::intToString(cards) +
                                          " ord i alle emner matcher \"spole\".</p>"))
        << html.substr(0, 120);
    EXPECT_TRUE(chip(QStringLiteral("Matematik"))->property("sel").toBool());  // the topic stays marked

    type(QStringLiteral("trefaset"));
    int trefaset = 0;
    for (const fl::GlossEntry& e : fl::glossary())
        trefaset += e.group == "Trefaset";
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

    type(QString());
    EXPECT_EQ(count(sheet(), "<div class=\"card\">"), 14);  // back to the topic
}

TEST_F(OrdlisteTest, ChipAndLinkChooseATopicAndRemember)
{
    QPointer<QPushButton> clicked = chip(QStringLiteral("Trefaset"));
    QTest::mouseClick(clicked, Qt::LeftButton);
    EXPECT_EQ(page().section, "Trefaset");
    EXPECT_EQ(app::stateString("ordliste_sec", ""), "Trefaset");
    EXPECT_EQ(count(sheet(), "<div class=\"card\">"), 14);
    EXPECT_TRUE(chip(QStringLiteral("Trefaset"))->property("sel").toBool());
    EXPECT_FALSE(chip(QStringLiteral("Alle emner"))->property("sel").toBool());

    emit page().sheet->action(QStringLiteral("gls:Matematik"));
    EXPECT_EQ(page().section, "Matematik");
    EXPECT_EQ(count(sheet(), "<div class=\"card\">"), 14);
    emit page().sheet->action(QStringLiteral("gls:"));
    EXPECT_EQ(page().section, "");
    EXPECT_EQ(count(sheet(), "<div class=\"card\">"), 163);

    // A stored topic survives a new page; one that names no group lists nothing.
    app::dataStore().put("ordliste_sec", app::Json(std::string("Trefaset")));
    OrdlistePage again(&openWindow());
    EXPECT_EQ(again.section, "Trefaset");
    EXPECT_EQ(count(again.sheet->shownHtml(), "<div class=\"card\">"), 14);
    again.setSection("Findes ikke");
    EXPECT_EQ(again.sheet->shownHtml(), "<p class=\"hint\">Ingen resultater.</p>");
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
    window.navigate("XL");
    auto* formulaPage = qobject_cast<app::FormulaPage*>(window.pages.at(QStringLiteral("XL")));
    ASSERT_NE(formulaPage, nullptr);
    emit formulaPage->staticView->action(QStringLiteral("gl:Spole"));
    EXPECT_EQ(window.currentRoute, QStringLiteral("ordliste"));
    auto* glossary = qobject_cast<OrdlistePage*>(window.pages.at(QStringLiteral("ordliste")));
    ASSERT_NE(glossary, nullptr);
    EXPECT_EQ(glossary->searchField->text(), QStringLiteral("Spole"));
    EXPECT_EQ(stored("ordliste_q").text, "");
    EXPECT_TRUE(app::contains(glossary->sheet->shownHtml(), "matcher \"spole\"."));

    // Leaving and coming back keeps what the user has typed since.
    glossary->searchField->setText(QStringLiteral("kondensator"));
    window.navigate("hjem");
    window.navigate("ordliste");
    EXPECT_EQ(glossary->searchField->text(), QStringLiteral("kondensator"));
}

TEST_F(OrdlisteTest, ThemeChangeRebuildsChipsAndSheet)
{
    page();
    app::appConfig().lockedPages = {"ac_trefase"};
    EXPECT_EQ(chips().first(), QStringLiteral("*Alle emner  163"));  // counted at the last rebuild
    page().onThemeChanged();
    EXPECT_EQ(chips().first(), QStringLiteral("*Alle emner  149"));
    EXPECT_EQ(count(sheet(), "<div class=\"card\">"), 149);
}

// The shown terms look exactly as a sheet of only them would, in both themes, at the usual
// width and a narrow one, for every topic and for searches; the view also reads as that sheet.
using OrdlisteLookTest = app::test::DisplaySettingsTest;

OrdlistePage* openGlossary(app::MainWindow& window)
{
    window.navigate("ordliste");
    return qobject_cast<OrdlistePage*>(window.pages.at(QStringLiteral("ordliste")));
}

TEST_F(OrdlisteLookTest, ShownTermsLookAsASheetOfOnlyThem)
{
    app::setTheme(1);
    app::MainWindow& window = openWindow();
    OrdlistePage* glossary = openGlossary(window);
    ASSERT_NE(glossary, nullptr);
    app::SheetView plain(glossary->sheet->parentWidget());
    std::vector<std::pair<std::string, std::string>> cases = {{"", ""}, {"mods", ""}, {"spole", ""},
                                                              {"fasefølgen er", ""}, {"zz", ""}};
    for (const fl::GlossEntry& e : fl::glossary())
        if (cases.back().second != e.group) cases.push_back({"", e.group});
    int compared = 0;
    for (const int dark : {0, 1}) {
        if (dark) {
            window.settingsPopover()->showBelow(window.settingsButton);
            window.settingsPopover()->themeCombo->setCurrentIndex(2);
            window.settingsPopover()->hide();
        }
        for (const int width : {0, 420}) {
            if (width) glossary->sheet->parentWidget()->setFixedWidth(width);
            for (const auto& searchAndTopic : cases) {
                const std::string& search = searchAndTopic.first;
                const std::string& topic = searchAndTopic.second;
                SCOPED_TRACE(search + "|" + topic + (dark ? "|dark" : "|light") + (width ? "|narrow" : ""));
                glossary->setSection(topic);
                glossary->searchField->setText(QString::fromStdString(search));
                app::test::settle();
                const app::Sheet alone = app::buildSheet([&] { return app::ordlisteSheetHtml(search, topic); });
                const std::string& html = alone.html;
                const std::string shownHtml = glossary->sheet->shownHtml();
                const auto at = static_cast<std::size_t>(std::mismatch(html.begin(), html.end(), shownHtml.begin(), shownHtml.end()).first - html.begin());
                EXPECT_TRUE(shownHtml == html) << html.substr(at > 60 ? at - 60 : 0, 120) << "\n" << shownHtml.substr(at > 60 ? at - 60 : 0, 120);
                EXPECT_TRUE(glossary->sheet->showsInPlace());
                plain.setGeometry(glossary->sheet->x(), 0, glossary->sheet->width(), 10);
                plain.show();
                plain.setSheet(alone);
                app::test::settle();
                plain.verticalScrollBar()->setValue(0);  // made shorter than its text, it may have scrolled
                const QImage shown = glossary->sheet->grab().toImage();
                const QImage plainImage = plain.grab().toImage();
                EXPECT_EQ(shown.size(), plainImage.size());
                if (shown != plainImage) {
                    int row = 0;
                    const int rows = std::min(shown.height(), plainImage.height());
                    while (row < rows && shown.copy(0, row, shown.width(), 1) == plainImage.copy(0, row, shown.width(), 1)) ++row;
                    ADD_FAILURE() << "painted differently from row " << row;
                    shown.copy(0, std::max(0, row - 300), shown.width(), 600).save(QStringLiteral("/tmp/shots-56/cs-%1.png").arg(compared));
                    plainImage.copy(0, std::max(0, row - 300), shown.width(), 600).save(QStringLiteral("/tmp/shots-56/ca-%1.png").arg(compared));
                    QDir().mkpath(QStringLiteral("/tmp/shots-56"));
                    shown.save(QStringLiteral("/tmp/shots-56/shown-%1.png").arg(compared));
                    plainImage.save(QStringLiteral("/tmp/shots-56/alone-%1.png").arg(compared));
                }
                ++compared;
            }
        }
        glossary->sheet->parentWidget()->setMinimumWidth(0);
        glossary->sheet->parentWidget()->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

// A click on a link of a shown card reaches the page as it would on a sheet of only the shown
// terms, and so does the pointing hand over it.
TEST_F(OrdlisteLookTest, LinksOfShownTermsAnswerWhereTheyArePainted)
{
    app::setTheme(1);
    OrdlistePage* glossary = openGlossary(openWindow());
    ASSERT_NE(glossary, nullptr);
    app::SheetView plain(glossary->sheet->parentWidget());
    for (const char* search : {"spole", "fasefølgen er", "kortslutningsstrøm"}) {
        SCOPED_TRACE(search);
        glossary->searchField->setText(QString::fromUtf8(search));
        app::test::settle();
        ASSERT_TRUE(glossary->sheet->showsInPlace());
        plain.setGeometry(glossary->sheet->x(), 0, glossary->sheet->width(), 10);
        plain.show();
        plain.setSheet(app::buildSheet([&] { return app::ordlisteSheetHtml(search, ""); }));
        app::test::settle();
        plain.verticalScrollBar()->setValue(0);
        // The last link of the sheet of only these terms, found where it is painted there.
        QPoint at;
        QString href;
        for (int y = 0; y < plain.height(); y += 3)
            for (int x = 0; x < plain.width(); x += 6) {
                const QString anchor = plain.anchorAt(QPoint(x, y));
                if (anchor.startsWith(QStringLiteral("go:"))) {
                    at = QPoint(x, y);
                    href = anchor;
                }
            }
        ASSERT_FALSE(href.isEmpty());
        QSignalSpy clicked(glossary->sheet, &app::SheetView::action);
        QMouseEvent move(QEvent::MouseMove, QPointF(at), glossary->sheet->viewport()->mapToGlobal(QPointF(at)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(glossary->sheet->viewport(), &move);
        EXPECT_EQ(glossary->sheet->viewport()->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(glossary->sheet->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        ASSERT_GE(clicked.count(), 1);
        EXPECT_EQ(clicked.takeLast().at(0).toString(), href);
        EXPECT_EQ(glossary->sheet->verticalScrollBar()->value(), 0);  // the page scrolls, never the view

        // Tab goes through the shown links only, in order.
        const std::string shownHtml = glossary->sheet->shownHtml();
        std::vector<QString> shownLinks;
        for (std::size_t at = shownHtml.find("href=\""); at != std::string::npos; at = shownHtml.find("href=\"", at + 1))
            shownLinks.push_back(QString::fromStdString(shownHtml.substr(at + 6, shownHtml.find('"', at + 6) - at - 6)));
        glossary->sheet->setFocus();
        glossary->sheet->moveCursor(QTextCursor::Start);
        std::vector<QString> tabbed;
        for (std::size_t i = 0; i < shownLinks.size(); ++i) {
            QTest::keyClick(glossary->sheet, Qt::Key_Tab);
            if (!glossary->sheet->hasFocus()) break;
            tabbed.push_back(glossary->sheet->textCursor().charFormat().anchorHref());
        }
        EXPECT_EQ(tabbed, shownLinks);
    }
}

// A selection over the shown terms copies only them, not the hidden terms painted away between.
TEST_F(OrdlisteLookTest, CopyingTheSelectionTakesOnlyTheShownTerms)
{
    OrdlistePage* glossary = openGlossary(openWindow());
    ASSERT_NE(glossary, nullptr);
    const auto lines = [](const QString& text) {
        std::vector<std::string> out;
        for (const QString& line : text.split(QChar('\n')))
            if (!line.trimmed().isEmpty()) out.push_back(line.trimmed().toStdString());
        return out;
    };
    for (const char* search : {"spole", "kortslutningsstrøm"}) {
        SCOPED_TRACE(search);
        glossary->searchField->setText(QString::fromUtf8(search));
        app::test::settle();
        ASSERT_TRUE(glossary->sheet->showsInPlace());
        app::SheetView plain;
        plain.resize(glossary->sheet->width(), 10);
        plain.show();
        plain.setSheet(app::buildSheet([&] { return app::ordlisteSheetHtml(search, ""); }));
        const std::vector<std::string> shown = lines(plain.toPlainText());

        glossary->sheet->selectAll();
        glossary->sheet->copy();
        const std::vector<std::string> copied = lines(QApplication::clipboard()->text());
        // The sheet of only these terms has the count line above them, which the view paints apart.
        ASSERT_FALSE(copied.empty());
        EXPECT_EQ(copied, std::vector<std::string>(shown.begin() + 1, shown.end()));
    }
}

}  // namespace
