#include "window/formula_page.h"

#include "core/display_scope_test_support.h"
#include "core/html.h"
#include "core/html_text_test_support.h"
#include "core/qt_convert.h"
#include "core/text_test_support.h"
#include "worked/solution.h"
#include "formulas/catalogue.h"
#include "formulas/formula.h"
#include "formulas/formula_quantities.h"
#include "core/format.h"
#include "core/value_ranges.h"
#include "widgets/card.h"
#include "widgets/result_area.h"
#include "widgets/sheet_view.h"
#include "widgets/value_field.h"
#include "window/recent_results.h"
#include "window/shown_theme_test_support.h"
#include "window/window_test_support.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace {

using app::FormulaPage;
using app::test::named;

class FormulaPageTest : public app::test::WindowTest {
protected:
    FormulaPage& page(const char* id)
    {
        app::MainWindow& window = openWindow();
        page_ = std::make_unique<FormulaPage>(fl::findFormula(id), &window);
        return *page_;
    }
    void TearDown() override
    {
        page_.reset();
        WindowTest::TearDown();
    }
    app::ValueField* field(const char* id)
    {
        return app::test::named<app::Card>(*page_, "card")->field(QString::fromUtf8(id));
    }
    void fill(std::initializer_list<std::pair<const char*, const char*>> values)
    {
        for (const auto& [id, text] : values) field(id)->setText(QString::fromUtf8(text));
    }
    std::string result() const { return app::test::named<app::ResultArea>(*page_, "resultArea")->view()->html(); }
    // The page's fields emptied, these typed, and "Løs" pressed.
    void solveWith(const std::vector<std::pair<const char*, const char*>>& typed)
    {
        for (app::ValueField* f : app::test::named<app::Card>(*page_, "card")->fields()) f->setText(QString());
        for (const auto& [id, text] : typed) field(id)->setText(QString::fromUtf8(text));
        app::test::named<QPushButton>(*page_, "solveButton")->click();
    }

    std::unique_ptr<FormulaPage> page_;
};

TEST_F(FormulaPageTest, EachProblemGetsItsOwnMessage)
{
    struct Case {
        const char* u;
        const char* i;
        const char* r;
        std::string message;
    };
    const Case cases[] = {
        {"230", "2", "115", "Lad det felt, du vil finde, stå <b>tomt</b>."},
        {"", "", "115",
         "Udfyld alle værdier undtagen den, du vil finde. Tomme felter nu: <span class=\"v\">I</span>, "
         "<span class=\"v\">U</span>."},
        {"", "", "",
         "Udfyld alle værdier undtagen den, du vil finde. Tomme felter nu: <span class=\"v\">I</span>, "
         "<span class=\"v\">R</span>, <span class=\"v\">U</span>."},
        // The unreadable value wins over the empty field, which is not mentioned.
        {"abc", "", "115", "Jeg kan ikke læse værdien for <span class=\"v\">U</span> (du skrev abc)."},
        {"abc", "1/0", "",
         "Jeg kan ikke læse værdien for <span class=\"v\">I</span> (du skrev 1/0), <span class=\"v\">U</span> (du "
         "skrev "
         "abc)."},
        // A value in another unit than its field's is refused naming the field's unit.
        {"230 Hz", "2 A", "", "<span class=\"v\">U</span> skal skrives i V (du skrev 230 Hz)."},
        {"230 Hz", "abc", "",
         "Jeg kan ikke læse værdien for <span class=\"v\">I</span> (du skrev abc). <span class=\"v\">U</span> skal "
         "skrives i V "
         "(du skrev 230 Hz)."},
    };
    page("ohm");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        fill({{"U", c.u}, {"I", c.i}, {"R", c.r}});
        app::test::named<QPushButton>(*page_, "solveButton")->click();
        EXPECT_EQ(result(), app::htmlMessageBox(c.message, true));
        EXPECT_EQ(field("U")->text(), QString::fromUtf8(c.u));  // nothing is cleared
        EXPECT_TRUE(field("R")->edit->placeholderText().isEmpty());
    }
    // The unreadable field is marked until its text changes.
    EXPECT_EQ(app::toneOf(field("U")->edit), app::Tone::bad);
    EXPECT_EQ(app::toneOf(field("I")->edit), app::Tone::bad);
    EXPECT_NE(app::toneOf(field("R")->edit), app::Tone::bad);
    QTest::keyClicks(field("U")->edit, "1");
    EXPECT_NE(app::toneOf(field("U")->edit), app::Tone::bad);
}

TEST_F(FormulaPageTest, AQuantityWithoutASolvedFormPointsElsewhere)
{
    struct Case {
        const char* formula;
        const char* missing;  // a quantity without a solve-for form
        const char* advice;
    };
    for (const Case& c : {Case{"ZRLC", "XL", "Se noten ovenfor."}, Case{"URLC", "UL", "Prøv et af værktøjerne."}}) {
        SCOPED_TRACE(c.formula);
        page(c.formula);
        for (app::ValueField* f : app::test::named<app::Card>(*page_, "card")->fields())
            f->setText(f->id() == QLatin1String(c.missing) ? QString() : QStringLiteral("3"));
        app::test::named<QPushButton>(*page_, "solveButton")->click();
        EXPECT_EQ(result(),
                  app::htmlMessageBox(
                      app::htmlValueSpan(c.missing) + " kan ikke isoleres direkte i denne formel. " + c.advice, true));
        EXPECT_TRUE(has(app::test::named<app::SheetView>(*page_, "staticView")->html(),
                        "De øvrige størrelser kan ikke isoleres enkelt her"));
    }
}

// A value typed with its field's unit, prefixed or not, is read as the field's number.
TEST_F(FormulaPageTest, ValuesTypedWithTheirUnitAreRead)
{
    app::MainWindow& window = openWindow();
    page_ = std::make_unique<FormulaPage>(fl::findFormula("ohm"), &window);
    fill({{"U", "0,23 kV"}, {"I", "2 A"}});
    app::test::named<QPushButton>(*page_, "solveButton")->click();
    EXPECT_TRUE(has(result(), "<span class=\"big\"><span class=\"v\">R</span> = 115 Ω</span>")) << result();
    EXPECT_EQ(field("R")->edit->placeholderText(), QStringLiteral("= 115"));

    // A length in centimetres is read in metres as in millimetres or kilometres; a label pasted
    // with its value cannot be read.
    page_ = std::make_unique<FormulaPage>(fl::findFormula("wire"), &window);
    for (const char* typed : {"2500 cm", "25000 mm", "0,025 km", "25 m"}) {
        SCOPED_TRACE(typed);
        solveWith({{"l", typed}, {"q", "2,5"}, {"rho", "0,0175"}});
        EXPECT_EQ(field("RL")->edit->placeholderText(), app::toQ("= " + app::formatNumber(0.0175 * 25 / 2.5, 5)));
    }
    solveWith({{"l", "l = 25 m"}, {"q", "2,5"}, {"rho", "0,0175"}});
    EXPECT_EQ(result(), app::htmlMessageBox("Jeg kan ikke læse værdien for <span class=\"v\">l</span> (du skrev l = 25 "
                                            "m).",
                                            true));
}

// A calculation carries the unit after it; a side of a triangle takes no unit, so a metre is
// refused like a millimetre, never read as milli.
TEST_F(FormulaPageTest, ACalculationWithItsUnitAndASideWithoutOne)
{
    page("ohm");
    fill({{"U", "2*115 V"}, {"I", "4/2 A"}, {"R", ""}});
    app::test::named<QPushButton>(*page_, "solveButton")->click();
    EXPECT_TRUE(has(result(), "<span class=\"big\"><span class=\"v\">R</span> = 115 Ω</span>")) << result();

    page("pyth");
    for (const char* typed : {"3 m", "3m", "3 mm", "3 km"}) {
        SCOPED_TRACE(typed);
        fill({{"a", typed}, {"b", "4"}, {"c", ""}});
        app::test::named<QPushButton>(*page_, "solveButton")->click();
        EXPECT_EQ(result(),
                  app::htmlMessageBox("<span class=\"v\">a</span> skal skrives som et tal uden enhed (du skrev " +
                                          std::string(typed) + ").",
                                      true));
    }
    fill({{"a", "3"}, {"b", "4"}, {"c", ""}});
    app::test::named<QPushButton>(*page_, "solveButton")->click();
    EXPECT_EQ(field("c")->edit->placeholderText(), QStringLiteral("= 5"));
}

TEST_F(FormulaPageTest, ASolvedFormulaFillsThePlaceholderAndTheRecentResults)
{
    app::MainWindow& window = openWindow();
    page_ = std::make_unique<FormulaPage>(fl::findFormula("ohm"), &window);
    fill({{"U", "230"}, {"I", "2"}});
    QTest::keyClick(field("I")->edit, Qt::Key_Return);  // Enter solves too
    EXPECT_TRUE(has(result(), "<span class=\"big\"><span class=\"v\">R</span> = 115 Ω</span>")) << result();
    EXPECT_EQ(field("R")->edit->placeholderText(), QStringLiteral("= 115"));
    ASSERT_EQ(named<app::RecentResults>(window, "resultsBar")->results().size(), 1u);
    EXPECT_EQ(named<app::RecentResults>(window, "resultsBar")->results()[0].name, "R");
    EXPECT_EQ(named<app::RecentResults>(window, "resultsBar")->results()[0].value, 115.0);
    EXPECT_EQ(named<app::RecentResults>(window, "resultsBar")->results()[0].unit, "Ω");

    // A settings change runs the solution again; the placeholder and the recent results stay.
    {
        const DisplaySettingsScope pointDecimals(false);
        fill({{"U", "231"}});
        page_->onSettingsChanged();
        EXPECT_TRUE(has(result(), "= 115 Ω"));
        EXPECT_EQ(field("R")->edit->placeholderText(), QStringLiteral("= 115"));
        EXPECT_EQ(named<app::RecentResults>(window, "resultsBar")->results().size(), 1u);
    }

    // A solve that fails shows the no-real-answer box and records nothing.
    page_ = std::make_unique<FormulaPage>(fl::findFormula("pyth"), &window);
    fill({{"c", "3"}, {"a", ""}, {"b", "5"}});
    app::test::named<QPushButton>(*page_, "solveButton")->click();
    EXPECT_EQ(result(), app::htmlMessageBox("Der findes intet reelt svar med disse tal. Tjek dem – fx skal hypotenusen "
                                            "være den længste side, og man kan ikke dividere med 0.",
                                            true));
    EXPECT_TRUE(field("a")->edit->placeholderText().isEmpty());
    EXPECT_EQ(named<app::RecentResults>(window, "resultsBar")->results().size(), 1u);
}

// A formula page holds each quantity to the range of the calculators' field of it, and reads a
// per cent as they do: η typed "87" is 87 %, "1,05" neither; a cos φ of 85 is refused; and a worked
// value no installation has is said so in place of an answer, recording nothing.
TEST_F(FormulaPageTest, AQuantityKeepsTheCalculatorsRangeTypedOrWorked)
{
    const DisplaySettingsScope comma(true);
    struct Case {
        const char* formula;
        std::vector<std::pair<const char*, const char*>> typed;
        const char* sought;
        double value;      // NaN: refused
        const char* said;  // the refusal, or a note shown above the worked solution
    };
    // The values from the formulas' definitions, worked here.
    const double motor = std::sqrt(3.0) * 400 * 16.8 * 0.84 * 0.87;
    const Case cases[] = {
        {"motI3",
         {{"U_N", "400"}, {"I_N", "16,8"}, {"cosphi", "0,84"}, {"eta", "87"}},
         "P_2",
         motor,
         "η er skrevet i procent – der regnes med η = 0,87."},
        {"motI3", {{"U_N", "400"}, {"I_N", "16,8"}, {"cosphi", "0,84"}, {"eta", "87 %"}}, "P_2", motor, ""},
        {"motI3", {{"U_N", "400"}, {"I_N", "16,8"}, {"cosphi", "0,84"}, {"eta", "0,87"}}, "P_2", motor, ""},
        {"motI3",
         {{"U_N", "400"}, {"I_N", "16,8"}, {"cosphi", "0,84"}, {"eta", "1,05"}},
         "P_2",
         NAN,
         "η skal være under 1 – fx 0,87 eller 87 % (du skrev 1,05)."},
        {"motI3",
         {{"U_N", "400"}, {"I_N", "16,8"}, {"cosphi", "0,84"}, {"eta", "105 %"}},
         "P_2",
         NAN,
         "Virkningsgraden η skal være større end 0 og højst 1 (eller 100 %) (du skrev 105 %)."},
        {"Pac",
         {{"U", "230"}, {"I", "10"}, {"cosphi", "85"}},
         "P",
         NAN,
         "Effektfaktoren cos φ skal være større end 0 og højst 1 (du skrev 85)."},
        {"Pac",
         {{"U", "-230"}, {"I", "10"}, {"cosphi", "0,85"}},
         "P",
         NAN,
         "Spændingen U kan ikke være negativ (du skrev -230)."},
        {"motEta", {{"eta", "87"}, {"P_1", "10000"}}, "P_2", 8700, "η er skrevet i procent – der regnes med η = 0,87."},
        {"cosZ",
         {{"R", "40"}, {"Z", "20"}},
         "cosphi",
         NAN,
         "Med disse tal bliver effektfaktoren cos φ = 2, men den skal være større end 0 og højst 1 – tjek "
         "værdierne."},
        {"cosZ", {{"R", "20"}, {"Z", "20"}}, "cosphi", 1, ""},
        // An impedance's resistance may be none, as the AC calculator's may.
        {"ZRL", {{"R", "0"}, {"XL", "30"}}, "Z", 30, ""},
        {"ohm", {{"U", "230"}, {"R", "0"}}, "I", NAN, "Modstanden R skal være større end 0 (du skrev 0)."},
        {"enEta",
         {{"P_ud", "1200"}, {"P_ind", "1000"}},
         "eta",
         NAN,
         "Med disse tal bliver virkningsgraden η = 1,2, men den skal være større end 0 og højst 1 (eller 100 %) – "
         "tjek værdierne."},
        {"vd2",
         {{"U", "220"}, {"UB", "230"}},
         "dU",
         NAN,
         "Med disse tal bliver spændingen ΔU = −10 V, men den kan ikke være negativ – tjek værdierne."},
        {"wire",
         {{"RL", "-0,5"}, {"rho", "0,0175"}, {"q", "2,5"}},
         "l",
         NAN,
         "Modstanden RL kan ikke være negativ (du skrev -0,5)."},
        // A worked value at an end its range leaves out is refused as the same value typed is.
        {"cosZ",
         {{"R", "0"}, {"Z", "20"}},
         "cosphi",
         NAN,
         "Med disse tal bliver effektfaktoren cos φ = 0, men den skal være større end 0 og højst 1 – tjek "
         "værdierne."},
        {"enE",
         {{"E_kWh", "0"}, {"P_kW", "2"}},
         "t",
         NAN,
         "Med disse tal bliver tiden t = 0 h, men den skal være større end 0 – tjek værdierne."},
        {"enJ",
         {{"E_J", "0"}, {"t_s", "60"}},
         "P",
         NAN,
         "Med disse tal bliver effekten P = 0 W, men den skal være større end 0 – tjek værdierne."},
        {"motSlip",
         {{"s", "100"}, {"n_s", "1500"}},
         "nr",
         NAN,
         "Med disse tal bliver omdrejningstallet n = 0 o/min, men det skal være større end 0 – tjek værdierne."},
        {"vd2",
         {{"dU", "230"}, {"U", "230"}},
         "UB",
         NAN,
         "Med disse tal bliver spændingen UB = 0 V, men den skal være større end 0 – tjek værdierne."},
        // An end the range takes is given.
        {"motSlip", {{"s", "0"}, {"n_s", "1500"}}, "nr", 1500, ""},
        {"enE", {{"E_kWh", "0"}, {"t", "5"}}, "P_kW", 0, ""},
        // A result too large for a number is said so, not as a sum that has no answer.
        {"ohm",
         {{"I", "1e300"}, {"R", "1e300"}},
         "U",
         NAN,
         "Resultatet bliver for stort til at regne med – tjek værdierne."},
    };
    app::MainWindow& window = openWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.formula) + " " + c.said);
        page_ = std::make_unique<FormulaPage>(fl::findFormula(c.formula), &window);
        for (app::ValueField* f : app::test::named<app::Card>(*page_, "card")->fields()) f->setText(QString());
        for (const auto& [id, text] : c.typed) field(id)->setText(QString::fromUtf8(text));
        const std::size_t recorded = named<app::RecentResults>(window, "resultsBar")->results().size();
        app::test::named<QPushButton>(*page_, "solveButton")->click();
        const std::string shown = app::readableText(result());
        if (std::isnan(c.value)) {
            EXPECT_EQ(shown, c.said);
            EXPECT_TRUE(has(result(), "bad")) << result();
            EXPECT_FALSE(has(shown, "FACIT")) << shown;
            EXPECT_TRUE(field(c.sought)->edit->placeholderText().isEmpty());
            EXPECT_EQ(named<app::RecentResults>(window, "resultsBar")->results().size(), recorded);
            continue;
        }
        EXPECT_TRUE(has(shown, c.said)) << shown;
        EXPECT_TRUE(has(shown, "FACIT")) << shown;
        EXPECT_EQ(field(c.sought)->edit->placeholderText(), app::toQ("= " + app::formatNumber(c.value, 5)));
        ASSERT_FALSE(named<app::RecentResults>(window, "resultsBar")->results().empty());
        EXPECT_EQ(named<app::RecentResults>(window, "resultsBar")->results().front().name, c.sought);
        EXPECT_NEAR(named<app::RecentResults>(window, "resultsBar")->results().front().value, c.value, 1e-9 * c.value);
    }
}

// An angle found from its sine is given with its other value on the page: a triangle of area 7,5
// with sides 5 and 6 has C = 30° (½ · 5 · 6 · sin 30° = 7,5) and C = 150° alike. The sheet works
// both out and Kontrol puts both back; the field and the results bar take the first. With
// TIVALO_SHOTS set to a folder, the sheet is saved there in both themes.
TEST_F(FormulaPageTest, ATrianglesAngleFromItsAreaComesWithTheObtuseOne)
{
    const DisplaySettingsScope comma(true);
    auto& triangle = pageOf<FormulaPage>("triS");
    for (app::ValueField* f : named<app::Card>(triangle, "card")->fields()) type(f->edit, "");
    type(named<app::Card>(triangle, "card")->field(QStringLiteral("A"))->edit, "7,5");
    type(named<app::Card>(triangle, "card")->field(QStringLiteral("a"))->edit, "5");
    type(named<app::Card>(triangle, "card")->field(QStringLiteral("b"))->edit, "6");
    click(named<QPushButton>(triangle, "solveButton"));
    auto* area = named<app::ResultArea>(triangle, "resultArea");
    EXPECT_TRUE(app::test::waitUntil([&] { return area->view()->isComplete(); }));
    const std::string shown = app::readableText(area->view()->html());
    EXPECT_TRUE(has(shown, "FACIT &nbsp; C = 30°")) << shown;
    EXPECT_TRUE(has(shown, "Anden mulighed")) << shown;
    EXPECT_TRUE(has(shown, "Formlen har to svar – vinklen C kan også være stump")) << shown;
    EXPECT_TRUE(has(shown, "Den anden mulighed, C = 150°, sat ind:")) << shown;
    const std::size_t kontrol = shown.find("Kontrol");
    ASSERT_NE(kontrol, std::string::npos);
    const std::string check = shown.substr(kontrol);
    EXPECT_NE(check.find("✓ passer"), check.rfind("✓ passer")) << check;  // both answers pass
    EXPECT_FALSE(has(check, "✗")) << check;
    EXPECT_EQ(named<app::Card>(triangle, "card")->field(QStringLiteral("C"))->edit->placeholderText(),
              QStringLiteral("= 30"));

    app::test::saveInBothThemes(*window_, *area, QStringLiteral("triS_second"));
}

// Every field of every formula has a quantity with a range: typed just past either end of it, a
// negative value or a count that is not whole, it is refused in the page's words, naming the field
// and quoting the text, with nothing worked out. Only the quantities of either sign below take a
// negative value, each for its reason.
TEST_F(FormulaPageTest, EveryFieldRefusesAValueJustPastEachEndOfItsRange)
{
    const DisplaySettingsScope comma(true);
    const std::map<fl::Quantity, const char*> eitherSign{
        {fl::Quantity::ReactivePower, "a capacitive load takes a negative reactive power"},
        {fl::Quantity::PhaseAngle, "the current of a capacitive load leads its voltage: φ below 0°"},
        {fl::Quantity::Saving, "a new appliance that uses more than the old one saves a negative amount"},
        {fl::Quantity::InstantVoltage, "a sine is negative half of its period"},
        {fl::Quantity::VectorComponent, "a vector pointing left or down has a negative component"},
        {fl::Quantity::DirectionAngle, "a direction measured clockwise is a negative angle"},
        {fl::Quantity::CurveAngle, "a point before the sine's zero crossing; sin⁻¹ gives angles down to −90°"},
    };
    // A number as a person types it, with a decimal comma and no more digits than it needs.
    const auto typed = [](double v) { return app::formatNumber10(v); };
    app::MainWindow& window = openWindow();
    for (const fl::Formula& formula : fl::formulas()) {
        page_ = std::make_unique<FormulaPage>(&formula, &window);
        for (const fl::FormulaVar& var : formula.vars) {
            SCOPED_TRACE(formula.id + " " + var.symbol);
            const std::optional<fl::Quantity> quantity = fl::formulaQuantity(formula, var);
            ASSERT_TRUE(quantity.has_value());
            const fl::ValueRange& range = fl::valueRange(*quantity);
            const bool signed_ = eitherSign.count(*quantity) > 0;
            EXPECT_EQ(signed_, !(range.low >= 0)) << "a quantity that takes negative values names its reason";
            std::vector<std::string> refused;  // just past each end, a negative one, half a count
            if (std::isfinite(range.low)) refused.push_back(typed(range.lowIncluded ? range.low - 0.01 : range.low));
            if (std::isfinite(range.high))
                refused.push_back(typed(range.highIncluded ? range.high + 0.01 : range.high));
            if (!signed_ && range.low > -3) refused.push_back("-3");
            if (range.whole) refused.push_back(typed(std::max(range.low, 1.0) + 1.5));
            for (const std::string& text : refused) {
                SCOPED_TRACE(text);
                solveWith({{var.symbol.c_str(), text.c_str()}});
                const std::string shown = app::readableText(result());
                EXPECT_TRUE(has(result(), "msg bad")) << shown;
                EXPECT_TRUE(has(shown, app::readableText(app::htmlValueSpan(var.symbol)) + " ")) << shown;
                EXPECT_TRUE(has(shown, "(du skrev " + text + ")")) << shown;
                EXPECT_FALSE(has(shown, "FACIT")) << shown;
            }
            if (signed_) {
                solveWith({{var.symbol.c_str(), "-3"}});
                EXPECT_FALSE(has(app::readableText(result()), "(du skrev -3)")) << result();
            }
        }
    }
}

// The values reported refused as the range rule words it, through the page.
TEST_F(FormulaPageTest, TheReportedImpossibleValuesAreRefusedNamingTheField)
{
    const DisplaySettingsScope comma(true);
    struct Case {
        const char* formula;
        std::vector<std::pair<const char*, const char*>> typed;
        const char* said;
    };
    const Case cases[] = {
        {"rhomb", {{"d1", "-6"}, {"d2", "4"}}, "Diagonalen d1 skal være større end 0 (du skrev -6)."},
        {"rhomb", {{"d1", "−6"}, {"d2", "4"}}, "Diagonalen d1 skal være større end 0 (du skrev −6)."},
        {"paral", {{"h", "3"}, {"g", "−4"}}, "Grundlinjen g skal være større end 0 (du skrev −4)."},
        {"circO", {{"r", "−5"}}, "Radien r skal være større end 0 (du skrev −5)."},
        {"sinV", {{"mod", "3"}, {"hyp", "−5"}}, "Siden hyp skal være større end 0 (du skrev −5)."},
        {"cosV", {{"hos", "−4"}, {"hyp", "5"}}, "Siden hos.kat skal være større end 0 (du skrev −4)."},
        {"triS",
         {{"a", "3"}, {"b", "5"}, {"C", "−30"}},
         "Vinklen C skal være større end 0° og mindre end 180° (du skrev −30)."},
        {"enJ", {{"P", "100"}, {"t_s", "-60"}}, "Tiden t kan ikke være negativ (du skrev -60)."},
        {"sinV", {{"V", "90"}, {"hyp", "5"}}, "Vinklen V skal være større end 0° og mindre end 90° (du skrev 90)."},
        {"trU",
         {{"U2", "12"}, {"N1", "1000,5"}, {"N2", "52"}},
         "Antallet af vindinger N1 skal være et helt tal (du skrev 1000,5)."},
        {"trU",
         {{"U2", "12"}, {"N1", "1000"}, {"N2", "52,7"}},
         "Antallet af vindinger N2 skal være et helt tal (du skrev 52,7)."},
        {"cells",
         {{"n", "2,5"}, {"E", "1,5"}, {"RI", "0,2"}, {"Ry", "15"}},
         "Antallet af celler n skal være et helt tal (du skrev 2,5)."},
        {"polyV", {{"n", "2"}}, "Antallet af kanter n skal være mindst 3 (du skrev 2)."},
        {"motNs", {{"f", "50"}, {"p", "1,5"}}, "Antallet af polpar p skal være et helt tal (du skrev 1,5)."},
        {"enAar",
         {{"P_kW", "2"}, {"h", "8"}, {"d_dage", "62,5"}},
         "Antallet af dage d skal være et helt tal (du skrev 62,5)."},
    };
    app::MainWindow& window = openWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        page_ = std::make_unique<FormulaPage>(fl::findFormula(c.formula), &window);
        const std::size_t recorded = named<app::RecentResults>(window, "resultsBar")->results().size();
        solveWith(c.typed);
        EXPECT_EQ(app::readableText(result()), c.said);
        EXPECT_TRUE(has(result(), "msg bad")) << result();
        EXPECT_EQ(named<app::RecentResults>(window, "resultsBar")->results().size(), recorded);
    }
}

// A count is stated whole only where the rounding of the values typed with decimals reaches a
// whole number; otherwise the page gives it as worked out and says it is not whole, and its Kontrol
// restates the subject the count gives, with ✓ only where that is the typed one within the rounding.
TEST_F(FormulaPageTest, ACountIsWholeOnlyWhereTheTypedRoundingReachesIt)
{
    const DisplaySettingsScope comma(true);
    struct Case {
        const char* formula;
        std::vector<std::pair<const char*, const char*>> typed;
        const char* sought;
        double value;       // worked here
        const char* facit;  // as the FACIT shows it
        const char* note;   // the rounding row's note or the note that it is not whole
        const char* check;  // the Kontrol's last row
    };
    const Case cases[] = {
        {"enAar",
         {{"E_kWh", "1000"}, {"P_kW", "2"}, {"h", "8"}},
         "d_dage",
         1000.0 / (2 * 8),
         "d = 62,5 dage",
         "Tallene giver ikke et helt antal dage: d = 62,5 dage.",
         "=1000 kWh ✓ passer"},
        {"enAar",
         {{"E_kWh", "17222,87904"}, {"P_kW", "25,25245579"}, {"h", "20"}},
         "d_dage",
         17222.87904 / (25.25245579 * 20),
         "d = 34,101 dage",
         "Tallene giver ikke et helt antal dage: d = 34,101 dage.",
         "=17223 kWh ✓ passer"},
        // 52 windings give U₁ = 230,77 V, within 0,05 V of 230,0 and 0,96 V that U₂'s 0,05 V moves it
        {"trU",
         {{"U1", "230,0"}, {"U2", "12,0"}, {"N1", "1000"}},
         "N2",
         52,
         "N2 = 52",
         "rundet til et helt antal sekundærviklinger",
         "=230,77 V ✓ passer"},
        {"trU",
         {{"U1", "230"}, {"U2", "12"}, {"N1", "1000"}},
         "N2",
         12000.0 / 230,
         "N2 = 52,174",
         "Tallene giver ikke et helt antal sekundærviklinger: N2 = 52,174.",
         "=230 V ✓ passer"},
    };
    app::MainWindow& window = openWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.facit);
        page_ = std::make_unique<FormulaPage>(fl::findFormula(c.formula), &window);
        solveWith(c.typed);
        const std::string shown = app::readableText(result());
        EXPECT_TRUE(has(shown, std::string("FACIT &nbsp; ") + c.facit)) << shown;
        EXPECT_TRUE(has(shown, c.note)) << shown;
        EXPECT_TRUE(has(shown, c.check)) << shown;
        EXPECT_FALSE(has(shown, "✗")) << shown;
        ASSERT_FALSE(named<app::RecentResults>(window, "resultsBar")->results().empty());
        EXPECT_NEAR(named<app::RecentResults>(window, "resultsBar")->results().front().value, c.value, 1e-9 * c.value);
    }
}

TEST_F(FormulaPageTest, ClearPutsBackThePresets)
{
    const fl::Formula* wire = fl::findFormula("wire");
    ASSERT_FALSE(wire->presets.empty());
    page("wire");
    for (app::ValueField* f : app::test::named<app::Card>(*page_, "card")->fields()) {
        f->setText(QStringLiteral("7"));
        f->edit->setPlaceholderText(QStringLiteral("= 7"));
    }
    app::test::named<QPushButton>(*page_, "solveButton")->click();
    ASSERT_FALSE(result().empty());
    app::test::named<QPushButton>(*page_, "clearButton")->click();
    for (app::ValueField* f : app::test::named<app::Card>(*page_, "card")->fields()) {
        SCOPED_TRACE(app::toStd(f->id()));
        const auto preset = wire->presets.find(app::toStd(f->id()));
        EXPECT_EQ(f->text(), preset == wire->presets.end() ? QString() : app::toQ(preset->second));
        EXPECT_TRUE(f->edit->placeholderText().isEmpty());
    }
    EXPECT_TRUE(result().empty());
}

TEST_F(FormulaPageTest, TheFormulaLineShowsAuxiliaryEquationsOnlyWhenThereAreAny)
{
    page("ohm");
    EXPECT_TRUE(has(app::test::named<app::SheetView>(*page_, "formulaView")->html(),
                    "<div class=\"eq\"><span class=\"v\">U</span> = "));
    EXPECT_FALSE(has(app::test::named<app::SheetView>(*page_, "formulaView")->html(), "hvor"));
    EXPECT_FALSE(has(app::test::named<app::SheetView>(*page_, "staticView")->html(), "De øvrige"));
    EXPECT_TRUE(has(app::test::named<app::SheetView>(*page_, "staticView")->html(),
                    "<p class=\"crumb\">Formlen omskrevet til hver størrelse</p>"));
    EXPECT_EQ(page_->findChild<QLabel*>(QStringLiteral("noteLabel")), nullptr);

    page("heron");
    EXPECT_TRUE(has(app::test::named<app::SheetView>(*page_, "formulaView")->html(),
                    "<p class=\"crumb\">hvor <span class=\"v\">"))
        << app::test::named<app::SheetView>(*page_, "formulaView")->html();
}

TEST_F(FormulaPageTest, TheBackButtonNamesTheFinderPathItCameFrom)
{
    const fl::FormulaSection& root = fl::formulaSections();
    ASSERT_FALSE(root.children.empty());
    const fl::FormulaSection& first = root.children.front();
    ASSERT_FALSE(first.children.empty());
    const fl::FormulaSection& second = first.children.front();
    app::dataStore().put("udregnere_path", app::Json(first.id + "/" + second.id));
    app::dataStore().put("finder_path", app::Json(first.id + "/nothing"));

    app::MainWindow& window = openWindow();
    page_ = std::make_unique<FormulaPage>(fl::findFormula("ohm"), &window);
    // The window's own visits set the route shown before.
    window.navigate("udregnere");
    window.navigate("ohm");
    ASSERT_EQ(window.previousRoute(), "udregnere");
    page_->onShown();
    EXPECT_FALSE(app::test::named<QPushButton>(*page_, "backButton")->isHidden());
    EXPECT_EQ(app::test::named<QPushButton>(*page_, "backButton")->text(),
              app::toQ("← Udregnere › " + first.title + " › " + second.title));

    window.navigate("finder");
    window.navigate("ohm");
    ASSERT_EQ(window.previousRoute(), "finder");
    page_->onShown();
    EXPECT_EQ(app::test::named<QPushButton>(*page_, "backButton")->text(),
              app::toQ("← Formelfinder › " + first.title));  // unknown ids add nothing
    EXPECT_EQ(page_->backRoute, QStringLiteral("finder"));

    window.navigate("hjem");
    window.navigate("ohm");
    ASSERT_EQ(window.previousRoute(), "hjem");
    page_->onShown();
    EXPECT_TRUE(app::test::named<QPushButton>(*page_, "backButton")->isHidden());
}

}  // namespace

// Disabling the focused "Løs" while it works must not leave the focus on "Ryd": a second
// Space solves again and clears nothing.
TEST_F(FormulaPageTest, SpaceOnSolveTwiceSolvesTwiceAndClearsNothing)
{
    page("ohm");
    page_->show();
    page_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page_.get()));
    fill({{"U", "230"}, {"I", "2"}});
    app::test::named<QPushButton>(*page_, "solveButton")->setFocus();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        QWidget* focused = QApplication::focusWidget();
        ASSERT_EQ(focused, app::test::named<QPushButton>(*page_, "solveButton"));
        QTest::keyClick(focused, Qt::Key_Space);
        EXPECT_TRUE(has(result(), "= 115 Ω")) << result();
        EXPECT_EQ(field("U")->text(), QStringLiteral("230"));
        EXPECT_EQ(field("I")->text(), QStringLiteral("2"));
    }
    EXPECT_EQ(QApplication::focusWidget(), app::test::named<QPushButton>(*page_, "solveButton"));
}

// The transformer's primary voltage reads U₁ in the formula, the fields and the solution.
TEST_F(FormulaPageTest, TheTransformerPageShowsUOne)
{
    page("trU");
    EXPECT_TRUE(
        has(app::test::named<app::SheetView>(*page_, "formulaView")->html(), "<span class=\"v\">U<sub>1</sub></span>"))
        << app::test::named<app::SheetView>(*page_, "formulaView")->html();
    bool labelled = false;
    for (QLabel* label : field("U1")->findChildren<QLabel*>())
        labelled = labelled || label->text() == QStringLiteral("U<sub>1</sub>");
    EXPECT_TRUE(labelled);
    fill({{"U1", ""}, {"U2", "12"}, {"N1", "1150"}, {"N2", "60"}});
    app::test::named<QPushButton>(*page_, "solveButton")->click();
    EXPECT_TRUE(has(result(), "U<sub>1</sub></span> = 230 V")) << result();
    for (const std::string& html : {app::test::named<app::SheetView>(*page_, "formulaView")->html(),
                                    app::test::named<app::SheetView>(*page_, "staticView")->html(), result()})
        EXPECT_FALSE(has(html, "udtag"));
}

namespace {

// The fault of a delta with one line broken is worked out under a drawing of that fault: the lead
// of L₁ stops short of the delta and the gap is crossed out and named.
TEST_F(FormulaPageTest, TheBrokenLineFaultDrawsItsBrokenLine)
{
    page("tfFD1");
    fill({{"U_N", "400"}, {"R", "100"}, {"P_fejl", ""}});
    app::test::named<QPushButton>(*page_, "solveButton")->click();
    EXPECT_TRUE(has(result(), "Trekant (Δ) med L₁ afbrudt")) << result();
    const app::Sheet shown = app::test::named<app::ResultArea>(*page_, "resultArea")->view()->sheet();
    bool broken = false;
    for (const std::string& svg : shown.figures)
        broken = broken || (has(svg, ">afbrudt</text>") && has(svg, "points=\"60,10 60,110\""));
    EXPECT_TRUE(broken);
}

}  // namespace
