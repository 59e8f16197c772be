#include "reference/pages/ordliste_page.h"

#include "core/config.h"
#include "core/qt_convert.h"
#include "core/store.h"
#include "core/strings.h"
#include "reference/content/glossary.h"
#include "widgets/flow_layout.h"
#include "widgets/sheet_view.h"
#include "window/formula_page.h"
#include "window/window_test_support.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

using app::OrdlistePage;
using app::test::WindowTest;

int count(const std::string& text, const std::string& part)
{
    int n = 0;
    for (std::size_t i = text.find(part); i != std::string::npos; i = text.find(part, i + part.size()))
        ++n;
    return n;
}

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
    std::string sheet() { return page().sheet->html(); }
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
    EXPECT_EQ(count(again.sheet->html(), "<div class=\"card\">"), 14);
    again.setSection("Findes ikke");
    EXPECT_EQ(again.sheet->html(), "<p class=\"hint\">Ingen resultater.</p>");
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
    EXPECT_TRUE(app::contains(glossary->sheet->html(), "matcher \"spole\"."));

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

}  // namespace
