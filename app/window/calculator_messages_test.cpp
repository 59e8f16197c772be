// What the calculator pages say of typed values, as the user sees it on the page: a value that
// reads two ways is asked about, typed values are set against worked ones by the one agreement
// rule, and a motor that cannot exist is refused. With TIVALO_SHOTS set to a folder, each page is
// saved there in the light and the dark theme.

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <map>
#include <vector>
#include <string>

#include "core/html_text_test_support.h"
#include "core/qt_convert.h"
#include "core/text_test_support.h"
#include "tools/pages/energi_page.h"
#include "tools/pages/enheder_page.h"
#include "tools/pages/farve_page.h"
#include "tools/pages/kabel_page.h"
#include "tools/pages/komp_page.h"
#include "tools/pages/motor_page.h"
#include "tools/pages/res_page.h"
#include "tools/pages/tool_page_test_support.h"
#include "tools/pages/trafo_page.h"
#include "tools/pages/tri_page.h"
#include "tools/pages/vec_page.h"
#include "widgets/card.h"
#include "widgets/result_area.h"
#include "widgets/sheet_view.h"
#include "widgets/value_field.h"
#include "window/shown_theme_test_support.h"
#include "window/window_test_support.h"

namespace {

using app::test::cachedPage;
using app::test::named;
using app::test::settle;

class CalculatorMessagesTest : public app::test::WindowTest {
protected:
    // Empties the whole card before typing, so a case does not inherit values from the one before
    // it on the same page. The ids must be fields of this card; they are typed in the map's sorted
    // order, not in the order a test lists them.
    static void fill(app::Card* card, const std::map<std::string, std::string>& texts)
    {
        for (app::ValueField* f : card->fields()) type(f->edit, "");
        for (const auto& [id, text] : texts) type(card->field(app::toQ(id))->edit, text);
    }
    void shoot(const QString& name) { app::test::saveWindowInBothThemes(*window_, name); }
    // A shot of the page scrolled to where its sheet says text.
    void shootAt(app::Page& page, app::SheetView* view, const QString& text, const QString& name)
    {
        // The scrolling is handed over as a callback because the position can only be worked out
        // from the sheet as it is laid out for the shot.
        app::test::saveWindowInBothThemes(*window_, name, [&page, view, text] {
            settle();  // the sheet's height is known once it is laid out
            // The search runs onward from the cursor, so starting at the top finds the first place
            // that says text.
            view->moveCursor(QTextCursor::Start);
            // A failed ASSERT here leaves only the lambda: the failure is recorded, but shootAt
            // itself is not cut short at this point.
            ASSERT_TRUE(view->find(text)) << text.toStdString();
            // The cursor's rectangle is relative to the view's viewport; mapping it to the page's
            // content gives the height the scroll bar counts in. It is read before the cursor
            // moves back to the start.
            const int y = view->viewport()->mapTo(page.widget(), view->cursorRect().topLeft()).y();
            view->moveCursor(QTextCursor::Start);  // no selection left to keep in sight
            settle();
            // Leaves 250 pixels of the page above the text: at y = 900 the bar goes to 650. Nearer
            // the top than 250 the value is negative, and the scroll bar keeps it at its minimum.
            page.verticalScrollBar()->setValue(y - 250);
        });
    }
};

// The point in "1.000" can be a decimal point (1) or separate thousands (1000). The page has to
// ask instead of choosing, and the message must name the row and offer both ways of writing it.
// The other row is unambiguous, so only v1 can be the cause.
TEST_F(CalculatorMessagesTest, VectorLengthThatReadsTwoWays)
{
    auto& p = pageOf<app::VecPage>("vec");
    const QList<QWidget*> rows = p.findChildren<QWidget*>(QStringLiteral("vecRow"));
    // Both rows are indexed below, so the test stops here if the page starts with fewer than two.
    ASSERT_GE(rows.size(), 2);
    type(app::test::named<QLineEdit>(*rows[0], "lengthEdit"), "1.000");
    type(app::test::named<QLineEdit>(*rows[0], "angleEdit"), "0");
    type(app::test::named<QLineEdit>(*rows[1], "lengthEdit"), "400");
    type(app::test::named<QLineEdit>(*rows[1], "angleEdit"), "90");
    click(app::test::named<QPushButton>(p, "sumButton"));
    auto* messageView = app::test::named<app::SheetView>(p, "messageView");
    // isHidden tells whether the view itself was put away, whatever the state of the widgets
    // around it. Stopping here keeps the text of a hidden message from being compared.
    ASSERT_FALSE(messageView->isHidden());
    EXPECT_EQ(app::readableText(messageView->html()),
              "1.000 i længden af v1 kan betyde 1 eller 1000 – skriv 1000 eller 1.");
    shoot("calc_vec_two_readings");
}

TEST_F(CalculatorMessagesTest, EnergyRowThatReadsTwoWays)
{
    auto& p = pageOf<app::EnergiPage>("energi");
    // The power field is a line edit set into the table's first row, so it is reached through its
    // cell and not by a name. cellWidget gives a plain QWidget, or null for a cell without one,
    // hence the cast and the check after it.
    auto* power = qobject_cast<QLineEdit*>(app::test::named<QTableWidget>(p, "energiAppliances")->cellWidget(0, 1));
    ASSERT_NE(power, nullptr);
    type(power, "1.000");
    click(app::test::named<QPushButton>(p, "computeButton"));
    auto* messageView = app::test::named<app::SheetView>(p, "messageView");
    ASSERT_FALSE(messageView->isHidden());
    // Only this sentence is required, so the message may say more around it; a failure prints the
    // whole text.
    EXPECT_TRUE(has(app::readableText(messageView->html()),
                    "1.000 i kolonnen Effekt [W] kan betyde 1 eller 1000 – skriv 1000 eller 1."))
        << app::readableText(messageView->html());
    shoot("calc_energi_two_readings");
}

TEST_F(CalculatorMessagesTest, ResistorListValueThatReadsTwoWays)
{
    auto& p = pageOf<app::ResPage>("res");
    // The doubtful value is the second of three, so the message must call it R2: the place in the
    // list gives the name. 100 and 220 read only one way.
    type(app::test::named<app::ValueField>(p, "valuesField")->edit, "100 4.700 220");
    click(named<QPushButton>(p, "primaryButton"));
    ASSERT_FALSE(named<app::SheetView>(p, "messageView")->isHidden());
    EXPECT_EQ(app::readableText(named<app::SheetView>(p, "messageView")->html()),
              "4.700 i R2 kan betyde 4,7 eller 4700 – skriv 4700 eller 4,7.");
    shoot("calc_res_two_readings");
}

TEST_F(CalculatorMessagesTest, MotorThatCannotExistIsRefused)
{
    auto& p = pageOf<app::MotorPage>("motor");
    // In the first case P1 = √3 · 400 · 8 · 0,85 = 4711,18 W, so a P2 of 5500 W leaves a loss of
    // −788,82 W. In the second P2 is 4000 W, which leaves a positive loss, but 50 Hz and p = 2
    // give a synchronous speed of 1500, so nr = 1600 makes the slip (1500 − 1600) / 1500 negative.
    // Each case thus breaks one rule while the loss or slip of the other stays possible.
    const struct {
        std::map<std::string, std::string> fields;
        const char* said;
        const char* shot;
    } cases[] = {
        {{{"U_N", "400"},
          {"f", "50"},
          {"P_2", "5500"},
          {"I_N", "8"},
          {"cosphi", "0,85"},
          {"eta", "0,87"},
          {"nr", "1445"},
          {"p", "2"}},
         "så tabet Ptab = −788,82 W bliver negativt.",
         "calc_motor_negative_loss"},
        {{{"U_N", "400"}, {"f", "50"}, {"P_2", "4000"}, {"I_N", "8"}, {"cosphi", "0,85"}, {"nr", "1600"}, {"p", "2"}},
         "så slippet s bliver negativt.",
         "calc_motor_negative_slip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        p.setFields(c.fields);
        click(named<QPushButton>(p, "primaryButton"));
        ASSERT_FALSE(named<app::SheetView>(p, "messageView")->isHidden());
        EXPECT_TRUE(has(app::readableText(named<app::SheetView>(p, "messageView")->html()), c.said))
            << app::readableText(named<app::SheetView>(p, "messageView")->html());
        shoot(c.shot);
    }
}

// A refusal quotes the whole text of its field and names what could not be read, as the page shows it.
TEST_F(CalculatorMessagesTest, RefusalsQuoteTheTextAndNameWhatCouldNotBeRead)
{
    auto& res = pageOf<app::ResPage>("res");
    // A space both separates the values of a list and groups thousands, so "4 700" has two
    // readings and is asked about. In "1 k, 1 k" the space parts the number from its prefix, which
    // leaves "k," as the second piece; that is why R2 is named although the user meant it as part
    // of the first value.
    const std::pair<const char*, const char*> lists[] = {
        {"4 700", "4 700 kan betyde én modstand på 4700 eller to på 4 og 700 – skriv 4700 eller 4; 700."},
        {"1 k, 1 k",
         "Jeg kan ikke læse R2 (du skrev 1 k, 1 k – k, er ingen værdi; skriv værdierne adskilt af mellemrum eller "
         "semikolon)."},
    };
    // Counts on through the whole test and is not reset for each page: the lists take 1 and 2, the
    // triangles 3 and 4, the motors 5 and 6.
    int shot = 0;
    for (const auto& [list, said] : lists) {
        type(app::test::named<app::ValueField>(res, "valuesField")->edit, list);
        click(named<QPushButton>(res, "primaryButton"));
        ASSERT_FALSE(named<app::SheetView>(res, "messageView")->isHidden());
        EXPECT_EQ(app::readableText(named<app::SheetView>(res, "messageView")->html()), said);
        shoot(QStringLiteral("calc_res_list_%1").arg(++shot));
    }

    auto& tri = pageOf<app::TriPage>("tri");
    // A side takes a bare number, so even a lone prefix is refused. π/6 is 30° in radians, but the
    // angle field takes degrees, and the refusal says so instead of converting.
    const std::pair<std::map<std::string, std::string>, const char*> triangles[] = {
        {{{"a", "3 M"}, {"A", "30"}}, "a skal skrives som et tal uden enhed (du skrev 3 M)."},
        {{{"a", "3"}, {"A", "π/6"}}, "A skal skrives i grader, fx 30 (du skrev π/6)."},
    };
    for (const auto& [fields, said] : triangles) {
        fill(named<app::Card>(tri, "card"), fields);
        click(named<QPushButton>(tri, "primaryButton"));
        ASSERT_FALSE(named<app::SheetView>(tri, "messageView")->isHidden());
        EXPECT_EQ(app::readableText(named<app::SheetView>(tri, "messageView")->html()), said);
        shoot(QStringLiteral("calc_tri_%1").arg(++shot));
    }

    auto& kabel = pageOf<app::KabelPage>("kabel");
    // Two fields are unreadable at once, and one message must name both, each with its own reason:
    // the x in the current, and a unit inside the sum for the length. The remaining fields are
    // readable and must not be mentioned.
    fill(named<app::Card>(kabel, "card"),
         {{"U", "230"}, {"I", "3x16 A"}, {"cosphi", "1"}, {"Lk", "17,5 m + 17,5 m"}, {"dUpmax", "4"}});
    click(named<QPushButton>(kabel, "primaryButton"));
    ASSERT_FALSE(named<app::SheetView>(kabel, "messageView")->isHidden());
    EXPECT_EQ(app::readableText(named<app::SheetView>(kabel, "messageView")->html()),
              "Jeg kan ikke læse I (du skrev 3x16 A – skriv * for gange, ikke x), Lkabel (du skrev 17,5 m + 17,5 m – "
              "enheden m kan kun stå til sidst, efter hele regnestykket).");
    shoot("calc_kabel_named_parts");

    auto& energi = pageOf<app::EnergiPage>("energi");
    // 250 øre is 2,50 kr, but the field does not convert: the price must be typed in kr/kWh, and
    // the refusal quotes the text with its unit.
    type(app::test::named<app::ValueField>(energi, "priceField")->edit, "250 øre/kWh");
    click(app::test::named<QPushButton>(energi, "computeButton"));
    auto* messageView = app::test::named<app::SheetView>(energi, "messageView");
    ASSERT_FALSE(messageView->isHidden());
    EXPECT_EQ(app::readableText(messageView->html()), "Elprisen skal skrives i kr/kWh (du skrev 250 øre/kWh).");
    shoot("calc_energi_price");

    auto& motor = pageOf<app::MotorPage>("motor");
    // The first motor is only just impossible: P1 = √3 · 400 · 11 · 0,85 = 6477,87 W against P2 =
    // 6478 W. The message has to give η as 1,00002, since with fewer decimals it would read 1,00
    // and not look over 1. In the second motor the powers agree (5500 / 6325 = 0,87), so the typed
    // η of 1,05 is the only thing to refuse.
    const std::pair<std::map<std::string, std::string>, const char*> motors[] = {
        {{{"U_N", "400"}, {"I_N", "11"}, {"cosphi", "0,85"}, {"P_2", "6478"}},
         "Den afgivne effekt P2 = 6478 W er større end den optagne effekt P1 = 6477,9 W, så virkningsgraden η = "
         "1,00002 bliver over 1. Tjek P2, og tjek de tal, P1 er fundet af."},
        {{{"U_N", "400"}, {"I_N", "11"}, {"cosphi", "0,83"}, {"P_2", "5500"}, {"eta", "1,05"}},
         "η skal være under 1 – fx 0,87 eller 87 % (du skrev 1,05)."},
    };
    for (const auto& [fields, said] : motors) {
        motor.setFields(fields);
        click(named<QPushButton>(motor, "primaryButton"));
        ASSERT_FALSE(named<app::SheetView>(motor, "messageView")->isHidden());
        EXPECT_EQ(app::readableText(named<app::SheetView>(motor, "messageView")->html()), said);
        shoot(QStringLiteral("calc_motor_%1").arg(++shot));
    }

    // One difference, one verdict: n = 20 against 230 / 12 = 19,167 fails the power balance too.
    auto& trafo = pageOf<app::TrafoPage>("trafo");
    // With n = 20 the secondary current becomes 20 · 60 / 230 = 5,2174 A, and 12 V times that is
    // 62,609 VA against the typed 60. The power is off by the same 4 % as the ratio, so both
    // comparisons must come to the same verdict.
    fill(named<app::Card>(trafo, "card"), {{"U_P", "230"}, {"U_S", "12,0"}, {"S", "60"}, {"n", "20"}});
    click(named<QPushButton>(trafo, "primaryButton"));
    const std::string sheet = app::readableText(named<app::ResultArea>(trafo, "resultArea")->view()->html());
    EXPECT_TRUE(has(sheet, "n = 20, men formlen giver 19,167")) << sheet;
    EXPECT_TRUE(has(sheet, "S2=US · IS=12 · 5,2174=62,609 VA")) << sheet;
    EXPECT_TRUE(has(sheet, "✗ Passer ikke")) << sheet;
    // A passing mark anywhere on the sheet would contradict the failed ratio, so its absence is
    // checked as well as the failing mark's presence.
    EXPECT_FALSE(has(sheet, "✓ Passer")) << sheet;
    shootAt(trafo, named<app::ResultArea>(trafo, "resultArea")->view(), QStringLiteral("Ideel transformer"),
            "calc_trafo_one_verdict");
}

// A text pasted (Ctrl+V into the real field) or typed is read as meant or refused for its own
// reason: two values pasted from two lines or two cells are two, never one number; "ohms" is the
// ohm; a field of no-break spaces is empty; the colour code and the unit converter refuse as every
// field does.
TEST_F(CalculatorMessagesTest, PastedTextsAreReadOrRefusedForTheirOwnReason)
{
    // Each case is checked from two sides: shown proves the right reading or reason, and absent
    // rules out the likely wrong one, such as 230 and 400 run together into 230400, or a general
    // refusal where a particular one is due.
    struct Case {
        const char* route;
        std::map<std::string, std::string> typed;  // the other fields, typed first
        const char* field;
        const char* pasted;
        const char* shown;   // what the page then shows (message, then sheet), in part
        const char* absent;  // what it must not show
    };
    // A line break or tab between two numbers is quoted as a visible sign, while one at the very
    // end is ignored. A narrow no-break space groups thousands, so 230 and 000 make 230000. A
    // field holding only such spaces counts as empty, so UF is worked out as 400 / √3 = 230,94 V.
    // -5 can be read but is not positive, and so gets a different answer from 4k7, which cannot be
    // read.
    const Case cases[] = {
        {"trafo",
         {{"U_S", "23"}, {"S", "60"}},
         "U_P",
         "230\n400",
         "Jeg kan ikke læse UP (du skrev 230\u23CE400).",
         "230400"},
        {"trafo",
         {{"U_S", "23"}, {"S", "60"}},
         "U_P",
         "230\r\n400",
         "Jeg kan ikke læse UP (du skrev 230\u23CE400).",
         "230400"},
        {"trafo",
         {{"U_S", "23"}, {"S", "60"}},
         "U_P",
         "230\t400",
         "Jeg kan ikke læse UP (du skrev 230\u21E5400).",
         "230400"},
        {"trafo", {{"U_S", "23"}, {"S", "60"}}, "U_P", "230\n", "UP = 230 V", "Jeg kan ikke læse"},
        {"trafo", {{"U_S", "23"}, {"S", "60"}}, "U_P", "230\u202F000", "UP230000 V", "Jeg kan ikke læse"},
        {"trefase", {{"U_N", "400"}, {"I_N", "10"}}, "U_F", "\u00A0", "UF230,94 V", "Jeg kan ikke læse"},
        {"trefase", {{"U_N", "400"}, {"I_N", "10"}}, "U_F", "\u2009\u00A0 ", "UF230,94 V", "Jeg kan ikke læse"},
        {"trefase", {{"U_N", "400"}}, "R", "4,7 ohms", "R = 4,7 ohms = 4,7 Ω", "skal skrives"},
        {"trefase", {{"U_N", "400"}}, "R", "4,7 kohms", "R = 4,7 kohms = 4700 Ω", "skal skrives"},
        {"farve", {}, "Rv", "4k7", "Jeg kan ikke læse R (du skrev 4k7).", "Skriv en positiv værdi."},
        {"farve", {}, "Rv", "4,7 kV", "R skal skrives i Ω (du skrev 4,7 kV).", "Skriv en positiv værdi."},
        {"farve", {}, "Rv", "4,7 kohms", "Nærmeste standardværdi i E12-rækken: 4,7 kΩ", "Jeg kan ikke læse"},
        {"farve", {}, "Rv", "-5", "Skriv en positiv værdi.", "Jeg kan ikke læse"},
        {"enheder",
         {},
         "ev",
         "5 g",
         "Værdien skal skrives i kg – skriv tallet uden enhed, eller skriv g under Enhed (du skrev 5 g).",
         "Jeg kan ikke læse"},
        {"enheder", {}, "ev", "5", "(ingen)5000 g", "kkg"},
    };
    int shot = 0;
    for (const Case& c : cases) {
        // PrintToString writes line breaks and tabs as escapes, so cases that differ only in those
        // can be told apart in a failure.
        SCOPED_TRACE(std::string(c.route) + " " + c.field + " " + ::testing::PrintToString(std::string(c.pasted)));
        // The route is known only at run time, so the page is fetched as its base type and the
        // casts below find out which parts it has. Tool pages have a card and a button to press;
        // the other two kinds leave button null and show their answer as the text changes.
        app::Page& page = pageOf<app::Page>(c.route);
        std::vector<const app::SheetView*> views;
        QLineEdit* edit = nullptr;
        QPushButton* button = nullptr;
        if (auto* tool = dynamic_cast<app::ToolPage*>(&page)) {
            fill(named<app::Card>(*tool, "card"), c.typed);
            edit = named<app::Card>(*tool, "card")->field(app::toQ(c.field))->edit;
            button = named<QPushButton>(*tool, "primaryButton");
            // The message comes before the sheet, and the texts are joined in this order below.
            views = {named<app::SheetView>(*tool, "messageView"), named<app::ResultArea>(*tool, "resultArea")->view()};
        } else if (auto* farve = dynamic_cast<app::FarvePage*>(&page)) {
            edit = app::test::named<app::ValueField>(*farve, "valueField")->edit;
            views = {app::test::named<app::SheetView>(*farve, "bandsView")};
        } else if (auto* enheder = dynamic_cast<app::EnhederPage*>(&page)) {
            click(enheder->findChildren<QPushButton*>(QStringLiteral("tab")).front());  // "Præfikser"
            // With kg as the unit, "5 g" clashes with the unit field and is refused, while a bare
            // 5 means 5 kg and must come out as 5000 g, not with a second k put before kg.
            type(app::test::named<QLineEdit>(*enheder, "unitEdit"), "kg");
            edit = app::test::named<app::ValueField>(*enheder, "valueField")->edit;
            views = {app::test::named<app::SheetView>(*enheder, "resultView")};
        }
        // Still null if the route's page is none of the three kinds; the test then stops before
        // using it.
        ASSERT_NE(edit, nullptr);
        // Emptied first, so that the pasted text is the field's whole content and not added to
        // what an earlier case left there.
        type(edit, "");
        edit->setFocus();
        QApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
        // A real key press takes the text through the field's own paste handling, which setting
        // the text directly would pass by.
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        // The break, tab or special space must still be in the field. If pasting had dropped or
        // replaced it, the reading checked below would be of another text.
        ASSERT_EQ(edit->text(), QString::fromUtf8(c.pasted));
        if (button) click(button);
        settle();
        std::string shown;
        // A hidden view may still hold text the user cannot see, so it does not count as shown.
        // The line break keeps the end of one view from running into the start of the next.
        for (const app::SheetView* view : views)
            if (!view->isHidden()) shown += app::readableText(view->html()) + "\n";
        EXPECT_TRUE(has(shown, c.shown)) << shown;
        EXPECT_FALSE(has(shown, c.absent)) << shown;
        shoot(QStringLiteral("calc_pasted_%1").arg(++shot));
    }
}

TEST_F(CalculatorMessagesTest, TypedValuesAgreeByTheOneRule)
{
    auto& komp = pageOf<app::KompPage>("komp");
    // The formula gives 2300 / (230 · 0,8) = 12,5 A, and the typed 12 lies half an ampere off. For
    // a current typed without decimals that still counts as agreeing.
    fill(named<app::Card>(komp, "card"),
         {{"P", "2300"}, {"I", "12"}, {"cosphi1", "0,8"}, {"cosphi2", "0,95"}, {"U", "230"}, {"f", "50"}});
    click(named<QPushButton>(komp, "primaryButton"));
    const std::string sheet = app::readableText(named<app::ResultArea>(komp, "resultArea")->view()->html());
    EXPECT_TRUE(has(sheet, "(skrevet: 12 A) ✓ passer")) << sheet;
    // Also fails if the sheet does not contain the word, since shootAt has to find it before it
    // can scroll there.
    shootAt(komp, named<app::ResultArea>(komp, "resultArea")->view(), QStringLiteral("skrevet"),
            "calc_komp_typed_current");

    auto& trafo = pageOf<app::TrafoPage>("trafo");
    // The voltages give 230 / 12 = 19,167 and the turns 1000 / 50 = 20, yet the sheet must not
    // call them at odds: a ratio of 20 means 11,5 V, which rounds to the typed 12. In the refusal
    // test above the voltage is typed as 12,0, which leaves no such room, and there n = 20 fails.
    fill(named<app::Card>(trafo, "card"), {{"U_P", "230"}, {"U_S", "12"}, {"N_P", "1000"}, {"N_S", "50"}});
    click(named<QPushButton>(trafo, "primaryButton"));
    const std::string trafoSheet = app::readableText(named<app::ResultArea>(trafo, "resultArea")->view()->html());
    EXPECT_FALSE(has(trafoSheet, "passer ikke sammen")) << trafoSheet;
    shootAt(trafo, named<app::ResultArea>(trafo, "resultArea")->view(), QStringLiteral("Omsætningsforholdet skal"),
            "calc_trafo_rounded_voltage");
}

}  // namespace
