// A text that reads two ways ("16.000": 16 or 16 000) is asked about in every field a page computes
// with, before anything is computed: every field of every page the route table names and of every
// formula page, found on the pages themselves, gets such a text, Enter is pressed in it, and the page
// shows the question and hands no result on. The grey reading beside the field says both readings.
// With the decimal point chosen, a comma before three digits is the text asked about.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/display_scope_test_support.h"
#include "core/format.h"
#include "core/html_text_test_support.h"
#include "core/qt_convert.h"
#include "core/text_test_support.h"
#include "formulas/formula.h"
#include "tools/pages/energi_page.h"
#include "tools/pages/enheder_page.h"
#include "tools/pages/farve_page.h"
#include "tools/pages/kabel_page.h"
#include "tools/pages/short_circuit_pages.h"
#include "tools/pages/tool_page_test_support.h"
#include "widgets/calc_panel.h"
#include "widgets/card.h"
#include "widgets/result_area.h"
#include "widgets/sheet_view.h"
#include "widgets/value_field.h"
#include "window/calc_page.h"
#include "window/formula_page.h"
#include "window/routes.h"
#include "window/shown_theme_test_support.h"
#include "window/window_test_support.h"

namespace {

using app::test::named;
using app::test::settle;

class TwoReadingsFieldsTest : public app::test::WindowTest {
protected:
    // What the page shows in its sheet views that are not hidden: messages, sheets and previews.
    static std::string shownOn(const app::Page& page)
    {
        std::string out;
        for (const app::SheetView* view : page.findChildren<app::SheetView*>())
            if (!view->isHidden()) out += app::readableText(view->html()) + "\n";
        return out;
    }

    // Each field of the page that takes one value gets a text that reads two ways, written with
    // separator; Enter is pressed in it. Returns how many fields were driven.
    int driveFields(app::Page& page, const std::string& route, char separator)
    {
        int driven = 0;
        // A list the page suggests by its placeholder ("12 24 8") is typed in, as a user starts from it.
        for (app::ValueField* field : page.findChildren<app::ValueField*>())
            if (field->freeText && field->text().isEmpty())
                type(field->edit, app::toStd(field->edit->placeholderText()));
        for (app::ValueField* field : page.findChildren<app::ValueField*>()) {
            if (field->freeText) continue;  // a list: the resistor list asks by the value's place
            const int whole = 2 + (count_++ % 97);
            const std::string w = std::to_string(whole);
            const std::string typed = w + separator + "250";
            const std::string decimal = w + (separator == '.' ? "," : ".") + "25";
            const std::string choice = decimal + " eller " + w + "250";
            SCOPED_TRACE(route + ", " + app::toStd(field->id()) + ": " + typed);
            const QString before = field->text();
            type(field->edit, typed);
            EXPECT_EQ(app::toStd(field->interp->text()), "kan betyde " + choice);
            // A circuit page answers once its run on the background work is done.
            const std::string results = resultsAfter([&] {
                QTest::keyClick(field->edit, Qt::Key_Return);
                EXPECT_TRUE(app::test::pageAtRest(&page));
            });
            EXPECT_EQ(results, "") << "computed with one of the readings";
            const std::string shown = shownOn(page);
            EXPECT_TRUE(has(shown, typed) &&
                        has(shown, "kan betyde " + choice + " – skriv " + w + "250 eller " + decimal))
                << shown;
            type(field->edit, app::toStd(before));
            ++driven;
        }
        return driven;
    }

    // Every route of the route table and every formula page, each field driven; the converter
    // on each of its tabs. Returns the routes that have fields.
    std::vector<std::string> driveEveryPage(char separator, bool withFormulas)
    {
        std::vector<std::string> routes, withFields;
        for (const auto& route : app::pageFactories()) routes.push_back(route.first);
        if (withFormulas)
            for (const fl::Formula& f : fl::formulas()) routes.push_back(f.id);
        for (const std::string& route : routes) {
            SCOPED_TRACE(route);
            window_->navigate(app::toQ(route));
            settle();
            app::Page* page = app::test::cachedPage(*window_, app::toQ(route));
            if (!page) continue;  // a route that shows another page
            int driven = 0;
            if (auto* converter = dynamic_cast<app::EnhederPage*>(page)) {
                for (QPushButton* tab : converter->findChildren<QPushButton*>(QStringLiteral("tab"))) {
                    SCOPED_TRACE(app::toStd(tab->text()));
                    click(tab);
                    driven += driveFields(*page, route, separator);
                }
            } else {
                driven = driveFields(*page, route, separator);
            }
            if (driven > 0) withFields.push_back(route);
        }
        return withFields;
    }

    // Each field of the page that takes one value gets "0,87 %", Enter is pressed in it: the grey
    // reading beside it asks what the page asks ("mener du 87 %?", η and cos φ), or restates the
    // value where the page computes with it. Returns the fields asked about, as "route id".
    std::vector<std::string> driveSmallPerCents(app::Page& page, const std::string& route)
    {
        std::vector<std::string> asked;
        for (app::ValueField* field : page.findChildren<app::ValueField*>()) {
            if (field->freeText || !field->isVisibleTo(&page)) continue;
            const std::string id = app::toStd(field->id());
            SCOPED_TRACE(route + ", " + id);
            const QString before = field->text();
            type(field->edit, "0,87 %");
            const std::string reading = app::toStd(field->interp->text());
            QTest::keyClick(field->edit, Qt::Key_Return);
            EXPECT_TRUE(app::test::pageAtRest(&page));
            const bool pageAsks = has(shownOn(page), "0,87 % – mener du 87 %?");
            EXPECT_EQ(reading == "mener du 87 %?", pageAsks) << reading << "\n" << shownOn(page);
            if (pageAsks) asked.push_back(route + " " + id);
            type(field->edit, app::toStd(before));
        }
        return asked;
    }

    int count_ = 0;
};

TEST_F(TwoReadingsFieldsTest, EveryFieldOfEveryPageAsksBeforeItComputes)
{
    openWindow();
    window_->resize(1200, 900);
    const std::vector<std::string> driven = driveEveryPage('.', true);
    // Pages known to compute with typed values are among those driven: a table that found no
    // fields would prove nothing.
    for (const char* route : {"ikmax", "kabel", "motor", "enheder", "energi", "farve", "insttest", "power"})
        EXPECT_NE(std::find(driven.begin(), driven.end(), route), driven.end()) << route;
    EXPECT_GT(driven.size(), fl::formulas().size());
}

TEST_F(TwoReadingsFieldsTest, WithTheDecimalPointChosenACommaBeforeThreeDigitsIsAsked)
{
    const DisplaySettingsScope point(false);
    openWindow();
    window_->resize(1200, 900);
    const std::vector<std::string> driven = driveEveryPage(',', false);
    EXPECT_GT(driven.size(), 10u);
}

// An η or cos φ typed as a per cent of 1 % or less is asked about by the page, and the grey reading
// beside the field says so rather than give the value the page will not compute with; any other
// field reads the same text as the value it is.
TEST_F(TwoReadingsFieldsTest, ASmallPerCentOfAFractionIsAskedByTheFieldAsByThePage)
{
    const DisplaySettingsScope comma(true);
    openWindow();
    window_->resize(1200, 900);
    std::vector<std::string> routes, asked;
    for (const auto& route : app::pageFactories()) routes.push_back(route.first);
    for (const fl::Formula& f : fl::formulas()) routes.push_back(f.id);
    for (const std::string& route : routes) {
        SCOPED_TRACE(route);
        window_->navigate(app::toQ(route));
        settle();
        app::Page* page = app::test::cachedPage(*window_, app::toQ(route));
        if (!page) continue;
        for (const std::string& field : driveSmallPerCents(*page, route)) asked.push_back(field);
    }
    for (const char* field : {"motor eta", "motor cosphi", "trefase cosphi", "komp cosphi1", "sf1 cosphi",
                              "kabel cosphi", "ikmax cosphi_k", "motI3 eta", "motI3 cosphi"})
        EXPECT_NE(std::find(asked.begin(), asked.end(), field), asked.end()) << field;
}

// What the user sees: the question on a calculator card, the formula page and the converter, and
// the grey reading beside the field. With TIVALO_SHOTS set, each is saved in both themes.
TEST_F(TwoReadingsFieldsTest, TheQuestionAsShown)
{
    auto& ik = pageOf<app::IkmaxPage>("ikmax");
    type(named<app::Card>(ik, "card")->field("Ik_fr")->edit, "16.000");
    EXPECT_EQ(named<app::Card>(ik, "card")->field("Ik_fr")->interp->text(),
              QStringLiteral("kan betyde 16 eller 16000"));
    click(named<QPushButton>(ik, "primaryButton"));
    ASSERT_FALSE(named<app::SheetView>(ik, "messageView")->isHidden());
    EXPECT_EQ(app::readableText(named<app::SheetView>(ik, "messageView")->html()),
              "16.000 i Ik,FR kan betyde 16 eller 16000 – skriv 16000 eller 16.");
    app::test::saveWindowInBothThemes(*window_, "two_readings_card");

    auto& kabel = pageOf<app::KabelPage>("kabel");
    type(named<app::Card>(kabel, "card")->field("Lk")->edit, "1.000");
    type(named<app::Card>(kabel, "card")->field("U")->edit, "2.300");
    click(named<QPushButton>(kabel, "primaryButton"));
    ASSERT_FALSE(named<app::SheetView>(kabel, "messageView")->isHidden());
    EXPECT_EQ(app::readableText(named<app::SheetView>(kabel, "messageView")->html()),
              "1.000 i Lkabel kan betyde 1 eller 1000 – skriv 1000 eller 1. "
              "2.300 i U kan betyde 2,3 eller 2300 – skriv 2300 eller 2,3.");
    app::test::saveWindowInBothThemes(*window_, "two_readings_card_two_fields");

    // P = U · I.
    auto& fp = pageOf<app::FormulaPage>("power");
    for (app::ValueField* f : app::test::named<app::Card>(fp, "card")->fields()) type(f->edit, "");
    type(app::test::named<app::Card>(fp, "card")->field("P")->edit, "2.300");
    type(app::test::named<app::Card>(fp, "card")->field("U")->edit, "230");
    click(app::test::named<QPushButton>(fp, "solveButton"));
    EXPECT_TRUE(has(app::readableText(app::test::named<app::ResultArea>(fp, "resultArea")->view()->html()),
                    "2.300 i P kan betyde 2,3 eller 2300 – skriv 2300 eller 2,3."))
        << app::readableText(app::test::named<app::ResultArea>(fp, "resultArea")->view()->html());
    app::test::saveWindowInBothThemes(*window_, "two_readings_formula");

    auto& units = pageOf<app::EnhederPage>("enheder");
    for (QPushButton* tab : units.findChildren<QPushButton*>(QStringLiteral("tab")))
        if (tab->text() == QStringLiteral("Energi")) click(tab);
    type(app::test::named<app::ValueField>(units, "valueField")->edit, "2.500");
    settle();
    EXPECT_EQ(app::readableText(app::test::named<app::SheetView>(units, "resultView")->html()),
              "2.500 kan betyde 2,5 eller 2500 – skriv 2500 eller 2,5.");
    app::test::saveWindowInBothThemes(*window_, "two_readings_converter");

    auto& colours = pageOf<app::FarvePage>("farve");
    type(app::test::named<app::ValueField>(colours, "valueField")->edit, "4.700");
    settle();
    EXPECT_EQ(app::readableText(app::test::named<app::SheetView>(colours, "bandsView")->html()),
              "4.700 kan betyde 4,7 eller 4700 – skriv 4700 eller 4,7.");
    app::test::saveWindowInBothThemes(*window_, "two_readings_colour_code");

    auto& energy = pageOf<app::EnergiPage>("energi");
    type(energy.findChildren<app::ValueField*>(QStringLiteral("compareField")).at(2)->edit, "1.500");
    click(app::test::named<QPushButton>(energy, "computeButton"));
    auto* messageView = app::test::named<app::SheetView>(energy, "messageView");
    ASSERT_FALSE(messageView->isHidden());
    EXPECT_TRUE(has(app::readableText(messageView->html()), "1.500 i ")) << app::readableText(messageView->html());
    EXPECT_TRUE(has(app::readableText(messageView->html()), " kan betyde 1,5 eller 1500 – skriv 1500 eller 1,5."));
    app::test::saveWindowInBothThemes(*window_, "two_readings_energy_comparison");
}

// The pocket calculator asks under its keypad, in both settings of the decimal sign.
TEST_F(TwoReadingsFieldsTest, TheCalculatorsQuestionAsShown)
{
    app::CalcPanel* panel = app::test::named<app::CalcPanel>(pageOf<app::CalcPage>("calc"), "panel");
    panel->edit->setText(QStringLiteral("16.000*2"));
    QTest::keyClick(panel->edit, Qt::Key_Return);
    ASSERT_FALSE(panel->errorLabel->isHidden());
    EXPECT_EQ(app::toStd(panel->errorLabel->text()), "16.000 kan betyde 16 eller 16000 – skriv 16000 eller 16.");
    EXPECT_TRUE(panel->entries.empty());
    app::test::saveWindowInBothThemes(*window_, "two_readings_calculator");

    const DisplaySettingsScope point(false);
    panel->edit->setText(QStringLiteral("1,500*2"));
    QTest::keyClick(panel->edit, Qt::Key_Return);
    EXPECT_EQ(app::toStd(panel->errorLabel->text()), "1,500 kan betyde 1.5 eller 1500 – skriv 1500 eller 1.5.");
    EXPECT_TRUE(panel->entries.empty());
    app::test::saveWindowInBothThemes(*window_, "two_readings_calculator_decimal_point");
}

TEST_F(TwoReadingsFieldsTest, TheMirroredQuestionAsShown)
{
    const DisplaySettingsScope point(false);
    auto& ik = pageOf<app::IkmaxPage>("ikmax");
    type(named<app::Card>(ik, "card")->field("Ik_fr")->edit, "16,000");
    EXPECT_EQ(named<app::Card>(ik, "card")->field("Ik_fr")->interp->text(),
              QStringLiteral("kan betyde 16 eller 16000"));
    click(named<QPushButton>(ik, "primaryButton"));
    ASSERT_FALSE(named<app::SheetView>(ik, "messageView")->isHidden());
    EXPECT_EQ(app::readableText(named<app::SheetView>(ik, "messageView")->html()),
              "16,000 i Ik,FR kan betyde 16 eller 16000 – skriv 16000 eller 16.");
    type(named<app::Card>(ik, "card")->field("Ik_fr")->edit, "1,500");
    EXPECT_EQ(named<app::Card>(ik, "card")->field("Ik_fr")->interp->text(),
              QStringLiteral("kan betyde 1.5 eller 1500"));
    click(named<QPushButton>(ik, "primaryButton"));
    EXPECT_EQ(app::readableText(named<app::SheetView>(ik, "messageView")->html()),
              "1,500 i Ik,FR kan betyde 1.5 eller 1500 – skriv 1500 eller 1.5.");
    app::test::saveWindowInBothThemes(*window_, "two_readings_card_decimal_point");
    // A point is a decimal point then: "16.000" is 16, computed.
    type(named<app::Card>(ik, "card")->field("Ik_fr")->edit, "16.000");
    EXPECT_EQ(named<app::Card>(ik, "card")->field("Ik_fr")->interp->text(), QString());
    click(named<QPushButton>(ik, "primaryButton"));
    EXPECT_FALSE(has(app::readableText(named<app::SheetView>(ik, "messageView")->html()), "kan betyde"))
        << app::readableText(named<app::SheetView>(ik, "messageView")->html());
}

}  // namespace
