// Every place a person types a quantity, driven as a user drives it, with the same rows: the value
// with the field's unit, under another prefix, in another unit, with a bare prefix, in another case
// or spelling, as a per cent, in the program's own writing and with its minus sign. A row either
// gives what the bare number gives, or a sentence that names the field and quotes the text.
// One small adapter per place says how to type into it and what it shows.

#include "core/format.h"
#include "core/html_text_test_support.h"
#include "core/qt_convert.h"
#include "core/text_test_support.h"
#include "core/theme.h"
#include "circuit/pages/kreds_page.h"
#include "practice/pages/eksamen_page.h"
#include "practice/pages/ovelser_page.h"
#include "practice/engine/tekst_task.h"
#include "practice/pages/tekst_page.h"
#include "reference/pages/help_page_test_support.h"
#include "reference/pages/insttest_page.h"
#include "tools/pages/ac_page.h"
#include "tools/pages/energi_page.h"
#include "tools/pages/kabel_page.h"
#include "tools/pages/komp_page.h"
#include "tools/pages/tool_page_test_support.h"
#include "tools/pages/tri_page.h"
#include "tools/pages/enheder_page.h"
#include "tools/pages/vec_page.h"
#include "widgets/card.h"
#include "widgets/result_area.h"
#include "widgets/sheet_view.h"
#include "widgets/value_field.h"
#include "window/formula_page.h"
#include "window/window_test_support.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using app::test::cachedPage;
using app::test::named;
using app::test::settle;

// A field's unit written under another prefix of the same unit, and what a value in the field's
// unit is written as in it; "" for a unit that takes no prefix.
struct Prefixed {
    std::string unit;
    double scale;
};
Prefixed otherPrefix(const std::string& unit)
{
    static const std::map<std::string, Prefixed> table = {
        {"V", {"kV", 1e-3}},   {"A", {"mA", 1e3}},  {"mA", {"A", 1e-3}}, {"W", {"kW", 1e-3}},
        {"kW", {"W", 1e3}},    {"Ω", {"kΩ", 1e-3}}, {"kΩ", {"Ω", 1e3}},  {"µF", {"nF", 1e3}},
        {"Hz", {"kHz", 1e-3}}, {"m", {"mm", 1e3}},  {"mm", {"m", 1e-3}}, {"mm²", {"m²", 1e-6}},
    };
    const auto found = table.find(unit);
    return found == table.end() ? Prefixed{} : found->second;
}

// The field's unit in another case or spelling that can only be it.
std::string otherSpelling(const std::string& unit)
{
    static const std::map<std::string, std::string> table = {
        {"V", "v"},   {"A", "a"},   {"mA", "ma"},   {"W", "w"},     {"kW", "KW"},    {"Ω", "ohm"}, {"kΩ", "kohm"},
        {"µF", "uf"}, {"Hz", "hz"}, {"mm²", "mm2"}, {"h", "timer"}, {"°", "grader"}, {"m", "M"},
    };
    const auto found = table.find(unit);
    return found == table.end() ? unit : found->second;
}

// Whether the unit holds a prefix or a power already, so that a bare prefix typed after a value
// is refused ("5,5 k" in kW).
bool holdsPrefix(const std::string& unit)
{
    return unit == "kW" || unit == "mA" || unit == "kΩ" || unit == "µF" || unit == "mm" || unit == "mm²";
}

// The plain number of a value, as a person types it.
std::string bareText(double v)
{
    return app::formatNumber10(v);
}

struct Row {
    std::string what;
    std::string text;
    bool read;       // else refused by name
    double value;    // when read, in the field's unit
    bool mayRefuse;  // a value no installation has may be refused by the range rule instead
};

// The rows for a field of this unit taking the value x. Units without a prefix or a symbol (a
// plain number, °, h) refuse what a prefix or a unit would give them.
std::vector<Row> rowsFor(const std::string& unit, double x)
{
    const std::string blank = unit.empty() || unit == "°" ? "" : " ";
    std::vector<Row> rows;
    if (!unit.empty()) rows.push_back({"the field's unit", bareText(x) + blank + unit, true, x, false});
    const Prefixed other = otherPrefix(unit);
    if (!other.unit.empty())
        rows.push_back({"another prefix", bareText(x * other.scale) + " " + other.unit, true, x, false});
    else
        rows.push_back(
            {"a prefix the unit does not take", bareText(x) + " k" + (unit.empty() ? "V" : unit), false, 0, false});
    rows.push_back({"another unit", bareText(x) + (unit == "Hz" ? " V" : " Hz"), false, 0, false});
    const bool barePrefixReads = unit.empty() || (!holdsPrefix(unit) && !other.unit.empty());
    rows.push_back({"a bare prefix", bareText(x / 1000) + " k", barePrefixReads, x, false});
    if (!unit.empty()) {
        const std::string spelled = otherSpelling(unit);
        // "Mm" is mega: a metre field reads "25 Mm" as 25 megametres ("25 M" is the metre in capitals).
        if (unit == "m")
            rows.push_back({"the prefix in another case", bareText(x / 1e6) + " M" + unit, true, x, false});
        else if (spelled != unit)
            rows.push_back({"another case or spelling", bareText(x) + " " + spelled, true, x, false});
        else
            rows.push_back({"the unit without a blank", bareText(x) + unit, true, x, false});
    }
    rows.push_back({"a per cent", bareText(x * 100) + " %", unit.empty(), x, false});
    rows.push_back({"the program's writing", bareText(x * 1000) + "·10⁻³" + blank + unit, true, x, false});
    rows.push_back({"the program's minus", "\u2212" + bareText(x) + blank + unit, true, -x, true});
    rows.push_back({"a calculation with the unit", "2*" + bareText(x) + "/2" + blank + unit, true, x, false});
    const std::string word = unit.empty() ? "m" : unit;
    rows.push_back({"the unit twice", bareText(x) + " " + word + " " + word, false, 0, false});
    rows.push_back({"a mixed number", "5 1/2" + blank + unit, false, 0, false});
    if (unit.empty()) rows.push_back({"a metre where no unit stands", bareText(x) + " m", false, 0, false});
    if (unit.empty()) rows.push_back({"a metre in capitals where no unit stands", bareText(x) + " M", false, 0, false});
    if (unit == "°") rows.push_back({"an angle in radians", "π/6", false, 0, false});
    rows.push_back({"an x for times", "2x" + bareText(x / 2) + blank + unit, false, 0, false});
    if (!unit.empty())
        rows.push_back({"a unit inside a calculation",
                        bareText(x / 2) + blank + unit + " + " + bareText(x / 2) + blank + unit, false, 0, false});
    return rows;
}

// A place a person types a quantity into.
struct Place {
    std::string name;
    std::string unit;   // the field's
    double x;           // a value the field takes, in its unit
    std::string field;  // what its sentences call the field
    // Types the text into the field, hands it in as a user does, and gives the readable text of
    // what the page shows for it.
    std::function<std::string(const std::string& typed)> run;
};

class InputPlacesTest : public app::test::WindowTest {
protected:
    // "Beregn" on the circuit page, until what it made is shown: the sheet is made on the
    // background work.
    static void clickBeregn(const app::KredsPage& p, QPushButton* beregn)
    {
        click(beregn);
        EXPECT_TRUE(app::test::waitUntil([&] { return !p.computing(); }, 60000));
    }
    void check(const Place& place)
    {
        SCOPED_TRACE(place.name);
        const std::string bare = place.run(bareText(place.x));
        const std::string doubled = place.run(bareText(2 * place.x));
        ASSERT_NE(bare, doubled) << "the page does not show what the field holds: " << bare;
        for (const Row& row : rowsFor(place.unit, place.x)) {
            SCOPED_TRACE(row.what + ": " + row.text);
            const std::string shown = place.run(row.text);
            const bool named = has(shown, place.field) && has(shown, row.text);
            if (row.read) {
                if (row.mayRefuse && named) continue;
                EXPECT_EQ(shown, place.run(bareText(row.value)));
            } else {
                EXPECT_TRUE(named) << shown;
                EXPECT_NE(shown, bare);
            }
        }
    }

    // With TIVALO_SHOTS set to a folder, the window is saved there in the light and the dark theme.
    void shoot(const QString& name)
    {
        const QString shots = qEnvironmentVariable("TIVALO_SHOTS");
        if (shots.isEmpty()) return;
        // A page just shown fades in; it is taken once it stands.
        EXPECT_TRUE(app::test::waitUntil([&] {
            for (const QWidget* w : window_->findChildren<QWidget*>())
                if (w->graphicsEffect()) return false;
            return !app::test::pageCover(*window_);
        }));
        for (const app::ThemeMode theme : {app::ThemeMode::light, app::ThemeMode::dark}) {
            app::setTheme(theme);
            settle();
            window_->repaint();
            settle();
            window_->grab().save(shots + "/" + name + "_" + app::themeModeText(theme) + ".png");
        }
        app::setTheme(app::ThemeMode::automatic);
        settle();
    }
};

// A calculator card: U of the AC circuit, with R and f given.
TEST_F(InputPlacesTest, CalculatorCard)
{
    auto& p = pageOf<app::AcPage>("ac");
    type(named<app::Card>(p, "card")->field("R")->edit, "100");
    type(named<app::Card>(p, "card")->field("f")->edit, "50");
    check({"ac U", "V", 230, "U", [&](const std::string& typed) {
               type(named<app::Card>(p, "card")->field("U")->edit, typed);
               const std::string results = resultsAfter([&] { click(named<QPushButton>(p, "primaryButton")); });
               return (named<app::SheetView>(p, "messageView")->isHidden()
                           ? std::string()
                           : app::readableText(named<app::SheetView>(p, "messageView")->html())) +
                      results;
           }});
    type(named<app::Card>(p, "card")->field("U")->edit, "0,23 kV");
    click(named<QPushButton>(p, "primaryButton"));
    shoot("card_other_prefix");
    type(named<app::Card>(p, "card")->field("U")->edit, "230");
    type(named<app::Card>(p, "card")->field("C")->edit, "47u");
    check({"ac f", "Hz", 50, "f", [&](const std::string& typed) {
               type(named<app::Card>(p, "card")->field("f")->edit, typed);
               const std::string results = resultsAfter([&] { click(named<QPushButton>(p, "primaryButton")); });
               return (named<app::SheetView>(p, "messageView")->isHidden()
                           ? std::string()
                           : app::readableText(named<app::SheetView>(p, "messageView")->html())) +
                      results;
           }});
}

// What a person sees for a text that is more than a number and a unit: a calculation with its
// unit sizes the cable for the length it gives, two words are refused quoting them, and a metre
// where no unit stands is refused like any unit.
TEST_F(InputPlacesTest, ACalculationWithItsUnitTwoWordsAndAMetreWhereNoUnitStands)
{
    auto& k = pageOf<app::KabelPage>("kabel");
    app::ValueField* length = named<app::Card>(k, "card")->field("Lk");
    type(named<app::Card>(k, "card")->field("U")->edit, "230");
    type(named<app::Card>(k, "card")->field("I")->edit, "13");
    type(length->edit, "2*17,5 m");
    EXPECT_EQ(length->interp->text(), QStringLiteral("= 35"));
    click(named<QPushButton>(k, "primaryButton"));
    const std::string sheet = app::readableText(named<app::ResultArea>(k, "resultArea")->view()->html());
    EXPECT_TRUE(has(sheet, "Kabel ud fra spændingsfaldet: 2,5 mm²")) << sheet;
    EXPECT_TRUE(has(sheet, "2,7696 %")) << sheet;
    shoot("kabel_calculation_with_unit");

    type(length->edit, "35 m m");
    EXPECT_EQ(length->interp->text(), QStringLiteral("kan ikke læses"));
    click(named<QPushButton>(k, "primaryButton"));
    EXPECT_EQ(app::readableText(named<app::SheetView>(k, "messageView")->html()),
              "Jeg kan ikke læse Lkabel (du skrev 35 m m).");
    shoot("kabel_two_words");

    auto& t = pageOf<app::TriPage>("tri");
    for (app::ValueField* f : named<app::Card>(t, "card")->fields()) type(f->edit, "");
    type(named<app::Card>(t, "card")->field("a")->edit, "3 m");
    type(named<app::Card>(t, "card")->field("b")->edit, "4");
    EXPECT_EQ(named<app::Card>(t, "card")->field("a")->interp->text(), QStringLiteral("skal skrives uden enhed"));
    click(named<QPushButton>(t, "primaryButton"));
    EXPECT_EQ(app::readableText(named<app::SheetView>(t, "messageView")->html()),
              "a skal skrives som et tal uden enhed (du skrev 3 m).");
    shoot("tri_metre_where_no_unit_stands");
}

// A calculator card's plain-number field: cos φ before compensation, with P given.
TEST_F(InputPlacesTest, CalculatorCardPlainNumber)
{
    auto& p = pageOf<app::KompPage>("komp");
    for (app::ValueField* f : named<app::Card>(p, "card")->fields()) type(f->edit, "");
    type(named<app::Card>(p, "card")->field("P")->edit, "10 kW");
    type(named<app::Card>(p, "card")->field("cosphi2")->edit, "0,95");
    type(named<app::Card>(p, "card")->field("U")->edit, "230");
    type(named<app::Card>(p, "card")->field("f")->edit, "50");
    check({"komp cos φ1", "", 0.8, "cos φ", [&](const std::string& typed) {
               type(named<app::Card>(p, "card")->field("cosphi1")->edit, typed);
               const std::string results = resultsAfter([&] { click(named<QPushButton>(p, "primaryButton")); });
               return (named<app::SheetView>(p, "messageView")->isHidden()
                           ? std::string()
                           : app::readableText(named<app::SheetView>(p, "messageView")->html())) +
                      results;
           }});
}

// The formula page: P in kW of E = P · t, t given.
TEST_F(InputPlacesTest, FormulaPage)
{
    auto& p = pageOf<app::FormulaPage>("enE");
    app::ValueField* power = app::test::named<app::Card>(p, "card")->field(QStringLiteral("P_kW"));
    ASSERT_NE(power, nullptr);
    for (app::ValueField* f : app::test::named<app::Card>(p, "card")->fields())
        if (f != power) type(f->edit, f->unit() == "h" ? "2" : "");
    check({"E = P · t, P", power->unit(), 5.5, "P", [&](const std::string& typed) {
               type(power->edit, typed);
               const std::string results =
                   resultsAfter([&] { click(app::test::named<QPushButton>(p, "solveButton")); });
               const std::string sheet =
                   app::readableText(app::test::named<app::ResultArea>(p, "resultArea")->view()->html());
               return results.empty() ? sheet : results;
           }});
}

// The circuit table: R1's value cell with U given.
TEST_F(InputPlacesTest, CircuitTable)
{
    auto& p = pageOf<app::KredsPage>("kreds");
    auto* table = app::test::named<QTableWidget>(p, "componentTable");
    auto* sources = app::test::named<QVBoxLayout>(p, "sourceLayout");
    auto* beregn = app::test::named<QPushButton>(p, "primaryButton");
    auto* notice = app::test::named<app::SheetView>(p, "noticeView");
    auto* result = app::test::named<app::ResultArea>(p, "resultArea");
    QLineEdit* r1 = nullptr;
    int valueColumn = -1;
    for (int col = 0; col < table->columnCount(); ++col)
        if (table->horizontalHeaderItem(col)->text() == QStringLiteral("Værdi")) valueColumn = col;
    for (int row = 0; row < table->rowCount(); ++row)
        if (auto* b = qobject_cast<QPushButton*>(table->cellWidget(row, 0)))
            if (b->text() == QStringLiteral("R1")) r1 = qobject_cast<QLineEdit*>(table->cellWidget(row, valueColumn));
    ASSERT_NE(r1, nullptr);
    for (int i = 0; i < sources->count(); ++i)
        if (auto* f = qobject_cast<app::ValueField*>(sources->itemAt(i)->widget()))
            if (f->id() == QStringLiteral("U")) type(f->edit, "10");
    check({"R1", "Ω", 100, "R1", [&](const std::string& typed) {
               type(r1, typed);
               clickBeregn(p, beregn);
               if (!notice->isHidden()) return app::readableText(notice->html());
               // The sheet shows the value as typed among the givens; its results row is what it was read as.
               static const QRegularExpression whole(QStringLiteral("Hele kredsen(.*? W)"));
               const QString sheet = app::toQ(app::readableText(result->view()->html()));
               return "Hele kredsen: " + app::toStd(whole.match(sheet).captured(1));
           }});
    type(r1, "100");
    app::ValueField* source = nullptr;
    for (int i = 0; i < sources->count(); ++i)
        if (auto* f = qobject_cast<app::ValueField*>(sources->itemAt(i)->widget()))
            if (f->id() == QStringLiteral("U")) source = f;
    ASSERT_NE(source, nullptr);
    check({"source U", "V", 10, "U", [&](const std::string& typed) {
               type(source->edit, typed);
               clickBeregn(p, beregn);
               if (!notice->isHidden()) return app::readableText(notice->html());
               static const QRegularExpression whole(QStringLiteral("Hele kredsen(.*? W)"));
               const QString sheet = app::toQ(app::readableText(result->view()->html()));
               return "Hele kredsen: " + app::toStd(whole.match(sheet).captured(1));
           }});
    type(source->edit, "10");
    type(r1, "4,7 kohm");
    clickBeregn(p, beregn);
    shoot("circuit_typed_unit");
    type(r1, "4,7 kHz");
    clickBeregn(p, beregn);
    shoot("circuit_other_unit");
    type(r1, "abc");
    clickBeregn(p, beregn);
    shoot("circuit_unreadable");
}

// The unit converter: Effekt, from kW.
TEST_F(InputPlacesTest, UnitConverter)
{
    auto& p = pageOf<app::EnhederPage>("enheder");
    const auto clickTab = [&](const QString& title) {
        for (QPushButton* tab : p.findChildren<QPushButton*>(QStringLiteral("tab")))
            if (tab->text() == title) click(tab);
    };
    const auto valueEdit = [&] { return app::test::named<app::ValueField>(p, "valueField")->edit; };
    auto* resultView = app::test::named<app::SheetView>(p, "resultView");
    clickTab(QStringLiteral("Effekt"));
    auto* fromBox = app::test::named<QComboBox>(p, "fromBox");
    ASSERT_NE(fromBox, nullptr);
    fromBox->setCurrentIndex(fromBox->findText(QStringLiteral("kW")));
    ASSERT_EQ(fromBox->currentText(), QStringLiteral("kW"));
    check({"Effekt fra kW", "kW", 5.5, "ærdien", [&](const std::string& typed) {
               type(valueEdit(), typed);
               settle();
               return app::readableText(resultView->html());
           }});
    type(valueEdit(), "5,5 k");
    settle();
    shoot("converter_bare_prefix");
    // Længde from mm: "2,5 m" is metres there, never milli.
    clickTab(QStringLiteral("Længde"));
    fromBox = app::test::named<QComboBox>(p, "fromBox");
    ASSERT_NE(fromBox, nullptr);
    fromBox->setCurrentIndex(fromBox->findText(QStringLiteral("mm")));
    ASSERT_EQ(fromBox->currentText(), QStringLiteral("mm"));
    check({"Længde fra mm", "mm", 2500, "ærdien", [&](const std::string& typed) {
               type(valueEdit(), typed);
               settle();
               return app::readableText(resultView->html());
           }});
}

// The installation test's calculator: IΔn in A, with the touch voltage given.
TEST_F(InputPlacesTest, InstallationTest)
{
    auto& p = pageOf<app::InstTestPage>("insttest");
    click(app::test::tabOf(p, "beregn"));
    app::Card* calcCard = app::test::calcCardOf(p);
    ASSERT_NE(calcCard, nullptr);
    QPushButton* compute = nullptr;
    for (QPushButton* b : calcCard->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Beregn")) compute = b;
    ASSERT_NE(compute, nullptr);
    app::ValueField* idn = calcCard->field(QStringLiteral("I_dn"));
    ASSERT_NE(idn, nullptr);
    for (app::ValueField* f : calcCard->fields())
        if (f != idn) type(f->edit, f->id() == QStringLiteral("U_L") ? "50" : "");
    auto* messageView = app::test::named<app::SheetView>(p, "messageView");
    check({"IΔn", "A", 0.03, "IΔn", [&](const std::string& typed) {
               type(idn->edit, typed);
               const std::string results = resultsAfter([&] { click(compute); });
               return (messageView->isHidden() ? std::string() : app::readableText(messageView->html())) + results;
           }});
}

// Vektorer: the angle of the second vector.
TEST_F(InputPlacesTest, Vectors)
{
    auto& p = pageOf<app::VecPage>("vec");
    const QList<QWidget*> rows = p.findChildren<QWidget*>(QStringLiteral("vecRow"));
    ASSERT_GE(rows.size(), 2);
    auto* messageView = app::test::named<app::SheetView>(p, "messageView");
    type(app::test::named<QLineEdit>(*rows[0], "lengthEdit"), "230 V");
    type(app::test::named<QLineEdit>(*rows[0], "angleEdit"), "0");
    type(app::test::named<QLineEdit>(*rows[1], "lengthEdit"), "230 V");
    check({"v2's angle", "°", 30, "inklen for v2", [&](const std::string& typed) {
               type(app::test::named<QLineEdit>(*rows[1], "angleEdit"), typed);
               const std::string results = resultsAfter([&] { click(app::test::named<QPushButton>(p, "sumButton")); });
               return (messageView->isHidden() ? std::string() : app::readableText(messageView->html())) + results;
           }});
}

// Energi og pris: the table's hours a day, and the comparison's power before.
TEST_F(InputPlacesTest, EnergyTableAndComparison)
{
    auto& p = pageOf<app::EnergiPage>("energi");
    const auto shown = [&p] {
        click(app::test::named<QPushButton>(p, "computeButton"));
        auto* messageView = app::test::named<app::SheetView>(p, "messageView");
        if (!messageView->isHidden()) return app::readableText(messageView->html());
        return app::readableText(app::test::named<app::ResultArea>(p, "resultArea")->view()->html());
    };
    auto* hours = qobject_cast<QLineEdit*>(app::test::named<QTableWidget>(p, "energiAppliances")->cellWidget(0, 2));
    ASSERT_NE(hours, nullptr);
    check({"Timer pr. dag", "h", 8, "Timer pr. dag", [&](const std::string& typed) {
               type(hours, typed);
               return shown();
           }});
    type(hours, "8");
    check({"P1w", "W", 60, "Pfør", [&](const std::string& typed) {
               type(p.findChildren<app::ValueField*>(QStringLiteral("compareField")).at(0)->edit, typed);
               return shown();
           }});
}

// A practice verdict as the student reads it: right, wrong, or why the answer cannot be read.
std::string verdict(const std::string& html)
{
    const std::string text = app::readableText(html);
    if (has(text, "kan ikke læse")) return text;
    return has(text, "Rigtigt") ? "Rigtigt" : "Forkert";
}

// Øvelser: the answer to a task of direct current.
TEST_F(InputPlacesTest, OvelserAnswer)
{
    auto& p = pageOf<app::OvelserPage>("ovelser");
    app::test::named<QComboBox>(p, "topicCombo")
        ->setCurrentIndex(app::test::named<QComboBox>(p, "topicCombo")->findData(QStringLiteral("dc")));
    for (int n = 0; n < 20 && (!p.task.ok || otherPrefix(p.task.unit).unit.empty()); ++n) p.next();
    ASSERT_TRUE(p.task.ok);
    check({"Øvelser in " + p.task.unit, p.task.unit, p.task.answer / p.task.inputScale, "dit svar",
           [&](const std::string& typed) {
               type(app::test::named<QLineEdit>(p, "answerEdit"), typed);
               click(app::test::named<QPushButton>(p, "checkButton"));
               return verdict(app::test::named<app::SheetView>(p, "noteView")->html());
           }});
    // A result chip in another unit of the quantity goes in with its unit and is read converted.
    const Prefixed other = otherPrefix(p.task.unit);
    app::test::named<QLineEdit>(p, "answerEdit")->setFocus();
    named<app::RecentResults>(*window_, "resultsBar")
        ->insertResult(fl::ToolValue("x", p.task.answer / p.task.inputScale * other.scale, other.unit));
    EXPECT_TRUE(app::test::named<QLineEdit>(p, "answerEdit")->text().endsWith(app::toQ(other.unit)))
        << app::toStd(app::test::named<QLineEdit>(p, "answerEdit")->text());
    click(app::test::named<QPushButton>(p, "checkButton"));
    EXPECT_EQ(verdict(app::test::named<app::SheetView>(p, "noteView")->html()), "Rigtigt");
}

// Tekstopgaver: the first part of a story.
TEST_F(InputPlacesTest, TekstopgaverAnswer)
{
    auto& p = pageOf<app::TekstPage>("tekstopgaver");
    for (int n = 0; n < 30 && (!p.problem.ok || otherPrefix(p.problem.parts[0].shownUnit).unit.empty()); ++n) p.next();
    ASSERT_TRUE(p.problem.ok);
    const fl::TekstPart& part = p.problem.parts[0];
    check({"Tekstopgaver in " + part.shownUnit, part.shownUnit, part.value / part.scale, "dit svar",
           [&](const std::string& typed) {
               type(app::test::named<QLineEdit>(p, "answerEdit"), typed);
               QTest::keyClick(app::test::named<QLineEdit>(p, "answerEdit"), Qt::Key_Return);
               settle();
               return verdict(app::test::named<app::SheetView>(p, "feedbackView")->html());
           }});
    const Prefixed other = otherPrefix(part.shownUnit);
    app::test::named<QLineEdit>(p, "answerEdit")->setFocus();
    named<app::RecentResults>(*window_, "resultsBar")
        ->insertResult(fl::ToolValue("x", part.value / part.scale * other.scale, other.unit));
    EXPECT_TRUE(app::test::named<QLineEdit>(p, "answerEdit")->text().endsWith(app::toQ(other.unit)))
        << app::toStd(app::test::named<QLineEdit>(p, "answerEdit")->text());
    QTest::keyClick(app::test::named<QLineEdit>(p, "answerEdit"), Qt::Key_Return);
    settle();
    EXPECT_EQ(verdict(app::test::named<app::SheetView>(p, "feedbackView")->html()), "Rigtigt");
}

// The exam: the first of five tasks answered in A, the others right; what the page says before
// the hand-in, then the result.
TEST_F(InputPlacesTest, ExamAnswer)
{
    auto& p = pageOf<app::EksamenPage>("eksamen");
    p.makeTask = [](const std::string&) {
        fl::Exercise e;
        e.ok = true;
        e.title = "Strøm";
        e.source = "Kilde";
        e.questionHtml = "<p>Find I.</p>";
        e.answer = 22.98;
        e.unit = "A";
        e.solution = "<div class=\"card sheet\"><p>I = 22,98 A</p></div>";
        e.category = "sub:El-lære|Ohm";
        e.subKey = "ohm";
        return e;
    };
    const auto labels = [&p] {
        std::string out;
        for (QLabel* label : app::test::named<QWidget>(p, "body")->findChildren<QLabel*>())
            if (label->text().startsWith(QStringLiteral("Resultat:"))) out += app::toStd(label->text());
        return out;
    };
    check({"Eksamen in A", "A", 22.98, "dit svar", [&](const std::string& typed) {
               if (auto* again = p.findChild<QPushButton*>(QStringLiteral("newExamButton"))) click(again);
               app::test::chooseData(app::test::named<QComboBox>(p, "countBox"), QStringLiteral("5"));
               app::test::named<QComboBox>(p, "timeBox")->setCurrentIndex(0);
               click(app::test::named<QPushButton>(p, "startButton"));
               // Each click draws the task buttons anew.
               const auto task = [&p](qsizetype i) {
                   return p.findChildren<QPushButton*>(QStringLiteral("navButton")).at(i);
               };
               for (qsizetype i = p.findChildren<QPushButton*>(QStringLiteral("navButton")).size(); i-- > 0;) {
                   click(task(i));
                   type(app::test::named<QLineEdit>(p, "answerEdit"), i == 0 ? typed : "22,98");
               }
               const QLabel* note = p.findChild<QLabel*>(QStringLiteral("answerNote"));
               std::string said = note && !note->isHidden() ? app::toStd(note->text()) : "";
               // An answer that cannot be read is pointed at before the hand-in; handed in as it is.
               if (!said.empty())
                   app::test::answerNextModal([](QWidget* box) {
                       for (QPushButton* b : box->findChildren<QPushButton*>())
                           if (b->text() == QStringLiteral("Nej")) b->click();
                   });
               click(app::test::named<QPushButton>(p, "handInButton"));
               return said + labels();
           }});
}

}  // namespace
