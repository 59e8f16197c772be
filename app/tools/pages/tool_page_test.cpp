/*
 * Checks how a calculator page runs, rebuilds and clears with a scripted solver, then how the
 * fields of the real calculator pages read units. In the first half a click or Enter makes the
 * page call readInputs, which copies the field text into a closure; the closure runs the script,
 * and the test looks at the sheet, the message view and the recent results. Counters tell a new
 * reading from a repeated calculation. In the second half a main window goes through a list of
 * routes while texts with right, wrong and missing units are set in the fields. The script must be
 * set before a run starts.
 */
#include "tools/pages/tool_page.h"

#include "core/config.h"
#include "core/html.h"
#include "core/html_text_test_support.h"
#include "core/palette.h"
#include "core/text_test_support.h"
#include "core/value_input.h"
#include "tools/pages/tool_page_test_support.h"
#include "widgets/page.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>

namespace {

using app::test::named;
using app::test::PageTest;

// A page whose solver the test scripts: it sees the field "x" and answers from the script.
class ScriptedPage : public app::ToolPage {
public:
    // The order matters: "x" is added before the buttons and "y" after them, and only the first of
    // the two gets Enter as a way to run. EnterRunsOnlyForFieldsAddedBeforeTheButtons rests on
    // this.
    explicit ScriptedPage(app::PageHost* pageHost) : ToolPage(pageHost, "trafo", "")
    {
        card()->addField("x", "Et tal", "V", "50");
        choice = card()->addChoice("Valg", app::makeChoices({{"a", "A"}, {"b", "B"}}), "a");
        addButtons("Beregn", true, "Ekstra");
        late = card()->addField("y", "Sent felt", "V");
    }

    // Looked up through the page each time the solver runs, so a test can swap it between a run
    // and a rebuild and change the answer without a new reading of the fields.
    std::function<fl::ToolOut(const std::string& x)> script;
    // The counters start at 0 with each page and are not reset, so a test compares with a saved
    // count or with the total since the page was made.
    int reads = 0;
    int computed = 0;
    int cleared = 0;
    int extras = 0;
    int lives = 0;
    QComboBox* choice = nullptr;
    app::ValueField* late = nullptr;

protected:
    // Splits a run in two: the text of "x" is copied here, while the script waits until the
    // returned closure is called. A rebuild calls the closure again, so computed may grow while
    // reads stays the same.
    Solve readInputs() override
    {
        ++reads;
        return [this, x = app::toStd(card()->field("x")->text())] {
            ++computed;
            return script(x);
        };
    }
    void afterClear() override { ++cleared; }
    void extraAction() override { ++extras; }
    void live() override { ++lives; }
};

// Gives three values with a NaN in the middle, so a test can see both that B is left out and that
// A and C keep their order around the gap.
fl::ToolOut success(const std::string& x)
{
    fl::ToolOut out;
    out.sheet = "<div class=\"result\">x er " + x + "</div>";
    out.values = {{"A", 1, "V"}, {"B", std::numeric_limits<double>::quiet_NaN(), "V"}, {"C", 3, "Ω"}};
    out.ok = true;
    return out;
}

// Leaves ok untouched but still fills in a sheet and a value. Neither may reach the page, so a
// test that finds them there has caught a failed run being treated as a good one.
fl::ToolOut failure(const std::string&)
{
    fl::ToolOut out;
    out.message = app::htmlMessageBox("Forkert", true);
    out.sheet = "<p>ignoreres</p>";
    out.values = {{"Z", 9, "Ω"}};
    return out;
}

class ToolPageTest : public PageTest {
protected:
    ScriptedPage& page() { return make<ScriptedPage>(); }
    // Goes through page_, so page() must have been called first in the test.
    std::string sheet() const { return named<app::ResultArea>(*page_, "resultArea")->view()->html(); }
};

TEST_F(ToolPageTest, SuccessShowsTheSheetAndPassesFiniteValuesInOrder)
{
    ScriptedPage& p = page();
    p.script = success;
    QTest::mouseClick(named<QPushButton>(p, "primaryButton"), Qt::LeftButton);
    EXPECT_EQ(sheet(), "<div class=\"result\">x er 50</div>");
    EXPECT_TRUE(named<app::SheetView>(p, "messageView")->isHidden());
    // The list is newest first, so values passed on as A, C come back as C, A. B is NaN and has no
    // entry. The six decimals come from std::to_string.
    EXPECT_EQ(recent(), (std::vector<std::string>{"C=3.000000 Ω", "A=1.000000 V"}));
    EXPECT_EQ(named<QPushButton>(p, "primaryButton")->text(), "Beregn");
    EXPECT_TRUE(named<QPushButton>(p, "primaryButton")->isEnabled());
    // No override cursor may be left on the application once the run is over; one left behind
    // would cover every window.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Starts with a good run so there is an old sheet to lose and a list of recent results that must
// not change. Without it, an empty sheet afterwards would prove nothing.
TEST_F(ToolPageTest, AFailedRunClearsTheOldSheetAndShowsTheMessage)
{
    ScriptedPage& p = page();
    p.script = success;
    QTest::mouseClick(named<QPushButton>(p, "primaryButton"), Qt::LeftButton);
    const auto before = recent();
    p.script = failure;
    QTest::mouseClick(named<QPushButton>(p, "primaryButton"), Qt::LeftButton);
    EXPECT_EQ(sheet(), "");
    // An empty sheet is not enough: the view must also have let go of its producer, or the next
    // settings change could bring the old result back. The unchanged count further down checks the
    // same from the solver's side.
    EXPECT_FALSE(named<app::ResultArea>(p, "resultArea")->view()->hasProducer());
    EXPECT_FALSE(named<app::SheetView>(p, "messageView")->isHidden());
    EXPECT_EQ(named<app::SheetView>(p, "messageView")->html(), app::htmlMessageBox("Forkert", true));
    EXPECT_EQ(recent(), before);
    // A settings change afterwards leaves both as they are.
    const int runs = p.computed;
    p.onSettingsChanged();
    EXPECT_EQ(p.computed, runs);
    EXPECT_EQ(sheet(), "");
    EXPECT_FALSE(named<app::SheetView>(p, "messageView")->isHidden());
}

TEST_F(ToolPageTest, AnEmptyMessageLeavesTheMessageViewHidden)
{
    ScriptedPage& p = page();
    // A default ToolOut is neither ok nor has a message, so the run ends with nothing to show: no
    // box, no sheet and no recent result.
    p.script = [](const std::string&) { return fl::ToolOut(); };
    QTest::mouseClick(named<QPushButton>(p, "primaryButton"), Qt::LeftButton);
    EXPECT_TRUE(named<app::SheetView>(p, "messageView")->isHidden());
    EXPECT_EQ(sheet(), "");
    EXPECT_TRUE(recent().empty());
}

// Follows one page through a run with 50, a rebuild, a run with 7, a theme change and a failing
// rebuild. The field is edited before both the first rebuild and the theme change, so a sheet
// showing the newly typed number would mean the fields had been read at the wrong time.
TEST_F(ToolPageTest, ARebuildSolvesWhatTheLastRunReadNotTheFieldsAsTheyAreNow)
{
    ScriptedPage& p = page();
    p.script = success;
    QTest::mouseClick(named<QPushButton>(p, "primaryButton"), Qt::LeftButton);
    auto before = recent();
    type(named<app::Card>(p, "card")->field("x"), "7");
    p.onSettingsChanged();
    EXPECT_EQ(sheet(), "<div class=\"result\">x er 50</div>");
    // Still 1 after the rebuild: the closure from the click was used again, with its own copy of
    // "50", though the field now says 7.
    EXPECT_EQ(p.reads, 1);
    EXPECT_EQ(recent(), before);  // a rebuild adds nothing
    // The next run reads the field as it is.
    QTest::mouseClick(named<QPushButton>(p, "primaryButton"), Qt::LeftButton);
    EXPECT_EQ(sheet(), "<div class=\"result\">x er 7</div>");
    before = recent();
    // A theme change repaints what is there: nothing is computed again.
    const int runs = p.computed;
    type(named<app::Card>(p, "card")->field("x"), "8");
    p.onThemeChanged();
    EXPECT_EQ(p.computed, runs);
    // The count runs from the making of the page, so 0 also covers the typing, the two runs and
    // the settings change before this. A page that wants live() on typing has to connect it
    // itself.
    EXPECT_EQ(p.lives, 0);
    EXPECT_EQ(sheet(), "<div class=\"result\">x er 7</div>");
    // A rebuild that now fails shows an empty sheet, leaves the message view alone and adds nothing.
    p.script = failure;
    app::appConfig().decimalComma = !app::appConfig().decimalComma;  // made again in the new form
    p.onSettingsChanged();
    EXPECT_EQ(sheet(), "");
    EXPECT_TRUE(named<app::SheetView>(p, "messageView")->isHidden());
    EXPECT_EQ(recent(), before);
}

// An exception from the solver must end like any failed run: message shown, sheet emptied, recent
// results kept, button and cursor back to normal. The text of the exception goes into the message,
// so it holds characters that mean something in HTML.
TEST_F(ToolPageTest, AnExceptionEndsTheRunAsAFailure)
{
    ScriptedPage& p = page();
    p.script = success;
    QTest::mouseClick(named<QPushButton>(p, "primaryButton"), Qt::LeftButton);
    const auto before = recent();
    p.script = [](const std::string&) -> fl::ToolOut { throw std::runtime_error("mangler <x> & y"); };
    QTest::mouseClick(named<QPushButton>(p, "primaryButton"), Qt::LeftButton);
    const std::string message = named<app::SheetView>(p, "messageView")->html();
    // With 0 as its second argument rfind looks only at the start, so the result is 0 when the
    // message begins with this text and npos otherwise.
    EXPECT_EQ(
        message.rfind("<div class=\"msg bad\">Noget passer ikke – tjek værdierne. <span class=\"crumb\">mangler ", 0),
        0u);
    // The check stops at the x, so it does not settle how the closing > is written; the next check
    // only rules out the raw tag.
    EXPECT_TRUE(has(message, "&lt;x") && has(message, "&amp; y</span></div>"));
    EXPECT_FALSE(has(message, "<x>"));  // the text is escaped
    EXPECT_FALSE(named<app::SheetView>(p, "messageView")->isHidden());
    EXPECT_EQ(sheet(), "");
    EXPECT_EQ(recent(), before);
    EXPECT_EQ(named<QPushButton>(p, "primaryButton")->text(), "Beregn");
    EXPECT_TRUE(named<QPushButton>(p, "primaryButton")->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The same from Enter, and from a rebuild after a good run.
    type(named<app::Card>(p, "card")->field("x"), "1");
    enter(named<app::Card>(p, "card")->field("x"));
    EXPECT_FALSE(named<app::SheetView>(p, "messageView")->isHidden());
    p.script = success;
    enter(named<app::Card>(p, "card")->field("x"));
    EXPECT_EQ(sheet(), "<div class=\"result\">x er 1</div>");
    // Here the exception comes while the sheet is made again, not from a click. The rebuild must
    // catch it too and end with an empty sheet.
    p.script = [](const std::string&) -> fl::ToolOut { throw std::runtime_error("bang"); };
    app::appConfig().decimalComma = !app::appConfig().decimalComma;
    p.onSettingsChanged();
    EXPECT_EQ(sheet(), "");
}

TEST_F(ToolPageTest, EnterRunsOnlyForFieldsAddedBeforeTheButtons)
{
    ScriptedPage& p = page();
    p.script = success;
    // Enter in the late field comes first, while the count is still 0, so a run started by it
    // could not be mistaken for the one from "x".
    enter(p.late);
    EXPECT_EQ(p.computed, 0);
    enter(named<app::Card>(p, "card")->field("x"));
    EXPECT_EQ(p.computed, 1);
    EXPECT_EQ(sheet(), "<div class=\"result\">x er 50</div>");
}

// Text fields go back to the text they were made with, here from 123 to 50, while the choice stays
// at index 1. The failing run first puts up a message, so there is something for the clear to
// hide.
TEST_F(ToolPageTest, ClearPutsBackInitialTextsAndKeepsTheChoice)
{
    ScriptedPage& p = page();
    p.script = failure;
    type(named<app::Card>(p, "card")->field("x"), "123");
    p.choice->setCurrentIndex(1);
    QTest::mouseClick(named<QPushButton>(p, "primaryButton"), Qt::LeftButton);
    // ASSERT stops the test here, since the later check for a hidden message would pass without
    // any clearing if none had been shown.
    ASSERT_FALSE(named<app::SheetView>(p, "messageView")->isHidden());
    QTest::mouseClick(named<QPushButton>(p, "clearButton"), Qt::LeftButton);
    EXPECT_EQ(named<app::Card>(p, "card")->field("x")->text(), "50");
    EXPECT_EQ(p.choice->currentIndex(), 1);
    EXPECT_TRUE(named<app::SheetView>(p, "messageView")->isHidden());
    EXPECT_EQ(sheet(), "");
    EXPECT_EQ(p.cleared, 1);
    QTest::mouseClick(named<QPushButton>(p, "extraButton"), Qt::LeftButton);
    EXPECT_EQ(p.extras, 1);
}

// The view stands alone, outside the page's card, so its look and its margin come from
// stylePreview. The empty style sheet shows that the look is not set as a style on the widget
// itself.
TEST_F(ToolPageTest, StylePreviewTakesThePreviewLookOfTheTheme)
{
    page();
    app::SheetView view;
    app::stylePreview(&view);
    EXPECT_EQ(app::lookOf(&view), app::Look::preview);
    EXPECT_TRUE(view.styleSheet().isEmpty());
    EXPECT_EQ(view.document()->documentMargin(), 10);
}

}  // namespace

namespace {

// Every field of every calculator that shows a unit reads a value followed by that unit as the
// bare value, and refuses a value in another unit naming its own: under the field as it is
// typed, and in the calculator's message when it is computed.
class CalculatorUnitsTest : public app::test::WindowTest {
protected:
    // What a run shows: the message, if any, then the sheet.
    static std::string shown(app::ToolPage& page)
    {
        page.run();
        // A hidden message view counts as empty whatever html it still holds, so an old message
        // cannot slip into a comparison of two runs.
        return (named<app::SheetView>(page, "messageView")->isVisible()
                    ? named<app::SheetView>(page, "messageView")->html()
                    : std::string()) +
               "\n" + named<app::ResultArea>(page, "resultArea")->view()->html();
    }
};

TEST_F(CalculatorUnitsTest, EachFieldReadsItsOwnUnitAndRefusesAnother)
{
    app::MainWindow& w = openWindow();
    int fieldsSeen = 0;
    for (const char* route : {"ac", "sf1", "sf3", "energi", "enheder", "farve", "ikmax", "ikmin", "kabel", "komp",
                              "motor", "res", "trafo", "trefase", "tri", "vec", "ohm"}) {
        SCOPED_TRACE(route);
        w.navigate(QString::fromUtf8(route));
        app::Page* page = app::test::cachedPage(w, QString::fromUtf8(route));
        ASSERT_TRUE(page);
        // Null for a page that is not a ToolPage. Such a page has no run to start, so only the
        // reading under its fields is checked.
        auto* tool = dynamic_cast<app::ToolPage*>(page);
        // A list (the resistances) gets two values, so there is something to compute.
        for (app::ValueField* field : page->findChildren<app::ValueField*>())
            if (field->freeText && field->text().isEmpty()) field->setText(QStringLiteral("10 20"));
        for (app::ValueField* field : page->findChildren<app::ValueField*>()) {
            const std::string unit = field->unit();
            // Skips fields with no unit, free text fields such as the lists, and fields not
            // visible on the page in its present state.
            if (unit.empty() || field->freeText || !field->isVisible()) continue;
            SCOPED_TRACE(app::toStd(field->id()) + " in " + unit);
            ++fieldsSeen;
            const QString before = field->text();
            // Keeps the field's own number where it has one, so the calculation still gets a value
            // that suits it; an empty field or other text gives way to 7.
            const std::string number = app::isPlainNumber(app::toStd(before)) ? app::toStd(before) : "7";
            const std::string withUnit = number + " " + unit;
            // The other unit must never be the field's own. A field in V holding 50 is tried with
            // "50 V" and "50 Hz", an empty field in A with "7 A" and "7 V".
            const std::string other = number + (unit == "V" ? " Hz" : " V");

            field->setText(app::toQ(withUnit));
            const QString reading = field->interp->text();
            // An empty reading is accepted here, since a plain number with its unit may need no
            // explanation. What may not stand there is a refusal.
            EXPECT_TRUE(reading.isEmpty() || reading.startsWith(QStringLiteral("= "))) << reading.toStdString();
            field->setText(app::toQ(other));
            EXPECT_EQ(app::toStd(field->interp->text()), "skal skrives i " + unit);

            if (tool) {
                field->setText(app::toQ(number));
                const std::string bare = shown(*tool);
                field->setText(app::toQ(withUnit));
                const std::string typed = shown(*tool);
                // A refusal quotes what was typed; anything else is the same with or without the unit.
                if (!has(bare, "(du skrev " + number + ")")) {
                    // When the bare number is itself refused and quoted, the two messages differ
                    // in the quote, "7" against "7 A", so they are compared only when no such
                    // quote is there.
                    EXPECT_EQ(typed, bare);
                }
                EXPECT_FALSE(has(typed, "Jeg kan ikke læse")) << typed;
                field->setText(app::toQ(other));
                const std::string wrong = app::readableText(shown(*tool));
                // A degree field says degrees in words, with an example.
                const std::string writeIn = unit == "°" ? "grader, fx 30" : unit;
                EXPECT_TRUE(has(wrong, "skal skrives i " + writeIn + " (du skrev " + other + ")."))
                    << wrong.substr(0, 300);
            }
            // Puts the text back so the next field is tried against the page's own values, not
            // against the wrong unit left here.
            field->setText(before);
        }
    }
    // The loop skips fields without a word, so a page that showed none would pass unseen. The
    // lower bound makes sure the checks were in fact made.
    EXPECT_GT(fieldsSeen, 40);
}

// Every field of every calculator: a calculation followed by the field's unit reads as the same
// number typed with the unit, never as a prefix of its last number; the unit typed twice is
// refused; where no unit stands, a metre is refused like any other unit, never read as milli.
TEST_F(CalculatorUnitsTest, ACalculationCarriesItsUnitAndNoUnitStandsWhereNoneIs)
{
    app::MainWindow& w = openWindow();
    int withUnit = 0, withoutUnit = 0;
    for (const char* route : {"ac", "sf1", "sf3", "energi", "enheder", "farve", "ikmax", "ikmin", "kabel", "komp",
                              "motor", "res", "trafo", "trefase", "tri", "vec", "ohm"}) {
        SCOPED_TRACE(route);
        w.navigate(QString::fromUtf8(route));
        app::Page* page = app::test::cachedPage(w, QString::fromUtf8(route));
        ASSERT_TRUE(page);
        auto* tool = dynamic_cast<app::ToolPage*>(page);
        for (app::ValueField* field : page->findChildren<app::ValueField*>()) {
            const std::string unit = field->unit();
            // Also leaves out a field whose reading unit differs from the unit it shows, since the
            // expected texts below are built from the shown one.
            if (field->freeText || !field->isVisible() || field->readingUnit() != unit) continue;
            SCOPED_TRACE(app::toStd(field->id()) + " in " + unit);
            const QString before = field->text();
            if (unit.empty()) {
                ++withoutUnit;
                // "m" can be taken for metre or for milli. Read as milli, 7 m would quietly become
                // 0.007, so the field has to refuse it.
                field->setText(QStringLiteral("7 m"));
                EXPECT_EQ(app::toStd(field->interp->text()), "skal skrives uden enhed");
                if (tool) {
                    const std::string said = app::readableText(shown(*tool));
                    EXPECT_TRUE(has(said, "skal skrives som et tal uden enhed (du skrev 7 m).")) << said.substr(0, 300);
                }
            } else {
                ++withUnit;
                const std::string plain = app::toStd(before);
                // The number is set into the middle of "2*…/2", so one with a leading minus is
                // replaced by 7 rather than placed right after the multiplication sign.
                const std::string number = app::isPlainNumber(plain) && plain[0] != '-' ? plain : "7";
                field->setText(app::toQ(number + " " + unit));
                const QString meant = field->interp->text();
                // Worth the same as the number alone: with 400 V, "2*400/2 V" is 800/2 = 400, so
                // the reading must match the one for "400 V". A unit tied only to the last 2 would
                // give another value.
                field->setText(app::toQ("2*" + number + "/2 " + unit));
                EXPECT_EQ(field->interp->text(), meant);
                // Two empty or two refused readings would also be equal, so this makes sure the
                // calculation was really read.
                EXPECT_TRUE(field->interp->text().startsWith(QStringLiteral("= ")));
                field->setText(app::toQ(number + " " + unit + " " + unit));
                EXPECT_EQ(app::toStd(field->interp->text()), "kan ikke læses");
            }
            field->setText(before);
        }
    }
    // Counted apart, so many fields with a unit cannot hide that hardly any without one were
    // tried.
    EXPECT_GT(withUnit, 40);
    EXPECT_GT(withoutUnit, 10);
}

}  // namespace
