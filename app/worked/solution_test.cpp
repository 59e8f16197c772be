#include "worked/solution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/format.h"
#include "core/html.h"
#include "engine/eval_input.h"
#include "core/registries.h"
#include "core/strings.h"
#include "core/symbols.h"
#include "core/value_ranges.h"
#include "core/agreement.h"
#include "core/display_scope_test_support.h"
#include "core/html_text_test_support.h"
#include "core/text_test_support.h"
#include "engine/eval.h"
#include "engine/parser.h"
#include "formulas/sample_values_test_support.h"
#include "engine/sheet_html_test_support.h"
#include "figures/formula_figure.h"
#include "formulas/formula.h"
#include "formulas/formula_quantities.h"
#include "formulas/lookups.h"

namespace {

using fl::VarMap;
using fl::testing::equationRows;
using fl::testing::sheetSteps;
using fl::testing::Step;
using Fields = std::map<std::string, std::string>;

std::string v(const std::string& symbol)
{
    return app::htmlValueSpan(symbol);
}

const fl::Formula& get(const std::string& id)
{
    const fl::Formula* f = fl::findFormula(id);
    if (!f) throw std::runtime_error("no formula " + id);
    return *f;
}

std::vector<std::string> titles(const std::vector<Step>& steps)
{
    std::vector<std::string> out;
    for (const Step& s : steps) out.push_back(s.title);
    return out;
}

const Step* findStep(const std::vector<Step>& steps, const std::string& title)
{
    for (const Step& s : steps)
        if (s.title == title) return &s;
    return nullptr;
}
// A pointer into a temporary list would dangle.
const Step* findStep(std::vector<Step>&& steps, const std::string& title) = delete;

fl::Formula made(std::vector<fl::FormulaVar> vars, std::vector<std::pair<std::string, std::string>> forms)
{
    return fl::Formula("test", "Matematik", "Prøve", "7", "prøve", "", std::move(vars), std::move(forms), "");
}

const std::string kPasses = " <span class=\"ok\">✓ passer</span>";
const std::string kFails = " <span class=\"bad\">✗ passer ikke – tallene hænger måske ikke sammen</span>";

class Solution : public ::testing::Test {
protected:
    DisplaySettingsScope display_;
};

TEST_F(Solution, OhmForResistance)
{
    const fl::WorkedSolution calc =
        fl::formulaSolution(get("ohm"), {{"U", 4700}, {"I", 2}},
                            {{"U", app::readQuantity("4,7k", "V")}, {"I", app::readQuantity("2", "A")}}, "R");
    EXPECT_EQ(calc.value, 2350);
    const std::string facit =
        "<div class=\"result\"><div class=\"spoiler\"><div class=\"facit\"><span class=\"k\">FACIT"
        "</span> &nbsp; <span class=\"big\">" +
        v("R") + " = " + app::formatQuantity(2350, "Ω") + "</span>" + app::htmlCrumbEquals(2350, "Ω") + "</div></div>";
    EXPECT_EQ(calc.sheet.html().substr(0, facit.size()), facit);

    const std::vector<Step> steps = sheetSteps(calc.sheet.html());
    EXPECT_EQ(titles(steps),
              (std::vector<std::string>{"Det kender vi", "Det skal vi finde", "Formlen (formelsamlingen s. 3)",
                                        "Isolér " + v("R") + " – få den til at stå alene", "Sæt tallene ind og regn ud",
                                        "Kontrol"}));
    ASSERT_EQ(steps.size(), 6u);
    EXPECT_EQ(steps[0].body, "<div class=\"known\"><div>" + v("U") + " = 4,7 kV = " + app::formatQuantity(4700, "V") +
                                 " <span class=\"crumb\">– Spænding</span></div><div>" + v("I") + " = 2 A" +
                                 " <span class=\"crumb\">– Strøm</span></div></div>");
    EXPECT_EQ(steps[1].body,
              "<div class=\"known\"><div>" + v("R") + " <span class=\"crumb\">– Modstand [Ω]</span></div></div>");

    const auto formula = equationRows(steps[2].body);
    ASSERT_EQ(formula.size(), 1u);
    EXPECT_EQ(formula[0].left, v("U"));
    EXPECT_EQ(formula[0].right, v("I") + " · " + v("R"));

    const auto isolation = equationRows(steps[3].body);
    ASSERT_EQ(isolation.size(), 2u);
    EXPECT_EQ(isolation[1].note, "Divider med " + v("I") + " på begge sider");

    // Without auxiliary equations the calculation starts at once; the result row names the quantity.
    EXPECT_EQ(steps[4].body.rfind("<table", 0), 0u);
    const auto worked = equationRows(steps[4].body);
    EXPECT_EQ(worked.back().right, "<b>" + app::formatQuantity(2350, "Ω") + "</b>");
    EXPECT_EQ(worked.back().note, "Modstand");

    EXPECT_TRUE(has(steps[5].body, "<p class=\"hint0\">Sæt resultatet ind i den oprindelige formel – det skal give " +
                                       v("U") + " = " + app::formatQuantity(4700, "V") + ":</p>"));
    const auto check = equationRows(steps[5].body);
    ASSERT_EQ(check.size(), 2u);
    EXPECT_EQ(check[0].left, v("U"));
    EXPECT_EQ(check[0].right, "2 · 2350");
    EXPECT_EQ(check[1].right, app::formatQuantity(4700, "V") + kPasses);

    // The describer was the solution's own.
    EXPECT_EQ(fl::describe("R"), "");
}

TEST_F(Solution, SubjectStandsAloneAndHasNoCheck)
{
    const fl::WorkedSolution calc = fl::formulaSolution(get("ohm"), {{"I", 2}, {"R", 10}}, {}, "U");
    EXPECT_EQ(calc.value, 20);
    const std::vector<Step> steps = sheetSteps(calc.sheet.html());
    ASSERT_EQ(steps.size(), 5u);
    EXPECT_EQ(steps[3].title, "Isolér " + v("U"));
    EXPECT_EQ(steps[3].body,
              "<p class=\"hint0\">" + v("U") + " står allerede alene, så vi kan sætte tallene ind med det samme.</p>");
    EXPECT_EQ(findStep(steps, "Kontrol"), nullptr);
}

TEST_F(Solution, RepeatedQuantityUsesTheStoredForm)
{
    const fl::Formula& f = get("formod");  // RF = (U-UV)*RV/UV
    const VarMap known{{"RF", 90}, {"U", 100}, {"RV", 10}};
    const fl::WorkedSolution calc = fl::formulaSolution(f, known, {}, "UV");
    EXPECT_NEAR(calc.value, 10, 1e-12);
    const std::vector<Step> steps = sheetSteps(calc.sheet.html());
    ASSERT_GE(steps.size(), 4u);
    EXPECT_EQ(steps[3].title, "Isolér " + v("UV"));
    EXPECT_EQ(steps[3].body.rfind("<p class=\"hint0\">" + v("UV") +
                                      " står flere steder i formlen, så her bruges den omskrevne formel:</p>",
                                  0),
              0u);
    const auto rows = equationRows(steps[3].body);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].left, v("UV"));
    ASSERT_NE(findStep(steps, "Kontrol"), nullptr);
    EXPECT_TRUE(has(findStep(steps, "Kontrol")->body, kPasses));
}

TEST_F(Solution, AuxiliaryEquationLeadsIn)
{
    const fl::WorkedSolution calc = fl::formulaSolution(get("heron"), {{"a", 3}, {"b", 4}, {"c", 5}}, {}, "A");
    EXPECT_DOUBLE_EQ(calc.value, 6);
    const std::vector<Step> steps = sheetSteps(calc.sheet.html());
    ASSERT_EQ(steps.size(), 5u);

    const auto formula = equationRows(steps[2].body);
    ASSERT_EQ(formula.size(), 2u);  // the main form, then the auxiliary table
    EXPECT_EQ(formula[1].left, v("s"));
    EXPECT_EQ(formula[1].note, "den halve omkreds");

    const std::string& worked = steps[4].body;
    EXPECT_EQ(worked.rfind("<p class=\"hint0\">Først den halve omkreds " + v("s") + ":</p><table", 0), 0u);
    EXPECT_TRUE(has(worked, "</table><p class=\"hint0\">Så " + v("A") + ":</p><table"));
    const auto rows = equationRows(worked);
    // s's result row is described by the auxiliary note, A's by the quantity's name.
    EXPECT_EQ(rows[3].right, "<b>6</b>");
    EXPECT_EQ(rows[3].note, "den halve omkreds");
    EXPECT_EQ(rows.back().right, "<b>6</b>");
    EXPECT_EQ(rows.back().note, get("heron").vars[0].name);
}

// pRLC for I_C: first answer I_L − √(I² − I_R²), second I_L + √(I² − I_R²).
TEST_F(Solution, SecondAnswers)
{
    const fl::Formula& f = get("pRLC");
    struct Case {
        const char* what;
        double iL, root;  // I_R is 3; I follows from the root
        double facit;
        bool otherSection;
        bool altNote;
    };
    const Case cases[] = {
        {"two positive answers", 4, 1, 3, true, false},
        {"first negative: the second replaces it", 1.5, 3.5, 5, false, true},
        {"second is zero", -1, 1, -2, false, false},
        {"second negative", -3, 1, -4, false, false},
        {"both the same", 4, 0, 4, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const VarMap known{{"I", std::sqrt(9 + c.root * c.root)}, {"I_R", 3}, {"I_L", c.iL}};
        const fl::WorkedSolution calc = fl::formulaSolution(f, known, {}, "I_C");
        EXPECT_NEAR(calc.value, c.facit, 1e-12);
        EXPECT_TRUE(
            has(calc.sheet.html(), "<span class=\"big\">" + v("I_C") + " = " + app::formatQuantity(calc.value, "A")));
        const std::vector<Step> steps = sheetSteps(calc.sheet.html());
        const Step* other = findStep(steps, "Anden mulighed");
        ASSERT_EQ(other != nullptr, c.otherSection);
        if (other) {
            EXPECT_EQ(other->body.rfind("<p class=\"hint0\">Formlen har to svar – " + f.altCondition + ":</p>", 0), 0u);
            EXPECT_EQ(equationRows(other->body).back().right, "<b>" + app::formatQuantity(5, "A") + "</b>");
        }
        const Step* worked = findStep(steps, "Sæt tallene ind og regn ud");
        ASSERT_NE(worked, nullptr);
        EXPECT_EQ(has(worked->body, "<p class=\"hint0\">" + f.altNote + "</p>"), c.altNote);
        ASSERT_NE(findStep(steps, "Kontrol"), nullptr);
        EXPECT_TRUE(has(findStep(steps, "Kontrol")->body, kPasses));
    }
}

// An angle found from a sine or a cosine has a second value with the same sine or cosine: the
// obtuse angle of a triangle, the falling side of a sine curve, a vector pointing down or left.
// Each is offered where the quantity's range holds it and put back into the formula by Kontrol;
// both answers are checked here against the formula worked with the standard library.
TEST_F(Solution, AnAngleFromASineOrACosineGivesItsSecondValue)
{
    constexpr double deg = 3.14159265358979323846 / 180;
    struct Case {
        const char* formula;
        VarMap known;
        const char* unknown;
        double first;
        double second;  // NaN: no second answer
        double (*subject)(const VarMap&, double);
        const char* subjectSymbol;
    };
    const auto triangle = [](const VarMap& k, double c) { return 0.5 * k.at("a") * k.at("b") * std::sin(c * deg); };
    const auto curve = [](const VarMap& k, double alpha) { return k.at("Umax") * std::sin(alpha * deg); };
    const auto across = [](const VarMap& k, double angle) { return k.at("v") * std::cos(angle * deg); };
    const auto up = [](const VarMap& k, double angle) { return k.at("v") * std::sin(angle * deg); };
    const double a53 = std::atan2(4.0, 3.0) / deg;  // 53,13°
    const double a37 = std::asin(0.6) / deg;        // 36,87°
    const Case cases[] = {
        {"triS", {{"A", 7.5}, {"a", 5}, {"b", 6}}, "C", 30, 150, triangle, "A"},
        {"triS", {{"A", 12}, {"a", 4}, {"b", 10}}, "C", a37, 180 - a37, triangle, "A"},
        {"triS", {{"A", 15}, {"a", 5}, {"b", 6}}, "C", 90, NAN, triangle, "A"},  // right-angled: one angle
        {"acInst", {{"u_t", 162.5}, {"Umax", 325}}, "alpha", 30, 150, curve, "u_t"},
        {"acInst", {{"u_t", -162.5}, {"Umax", 325}}, "alpha", -30, 210, curve, "u_t"},
        {"acInst", {{"u_t", 0}, {"Umax", 325}}, "alpha", 0, 180, curve, "u_t"},
        {"acInst", {{"u_t", 325}, {"Umax", 325}}, "alpha", 90, NAN, curve, "u_t"},  // the top: once a period
        {"vecX", {{"x", 3}, {"v", 5}}, "V", a53, -a53, across, "x"},
        {"vecX", {{"x", -3}, {"v", 5}}, "V", 180 - a53, a53 - 180, across, "x"},
        {"vecX", {{"x", 5}, {"v", 5}}, "V", 0, NAN, across, "x"},  // along the axis: 0° and −0° are one
        {"vecY", {{"y", 4}, {"v", 5}}, "V", a53, 180 - a53, up, "y"},
        {"vecY", {{"y", -4}, {"v", 5}}, "V", -a53, 180 + a53, up, "y"},
        {"vecY", {{"y", 5}, {"v", 5}}, "V", 90, NAN, up, "y"},
    };
    for (const Case& c : cases) {
        const fl::SheetImages images;
        SCOPED_TRACE(std::string(c.formula) + " " + std::to_string(c.first));
        const fl::Formula& f = get(c.formula);
        // The case's own arithmetic: both answers give the subject back.
        EXPECT_NEAR(c.subject(c.known, c.first), c.known.at(c.subjectSymbol), 1e-9 * 325);
        if (!std::isnan(c.second)) {
            EXPECT_NEAR(c.subject(c.known, c.second), c.known.at(c.subjectSymbol), 1e-9 * 325);
        }

        const fl::FormulaAnswer answer = fl::answerFormula(f, c.known, {}, c.unknown);
        ASSERT_TRUE(answer.ok) << answer.sheet.html();
        EXPECT_NEAR(answer.value, c.first, 1e-9 * 180);
        const std::string html = answer.sheet.html();
        const std::vector<Step> steps = sheetSteps(html);
        const Step* other = findStep(steps, "Anden mulighed");
        ASSERT_EQ(other != nullptr, !std::isnan(c.second)) << html;
        const Step* check = findStep(steps, "Kontrol");
        ASSERT_NE(check, nullptr);
        const auto checkRows = equationRows(check->body);
        if (!other) {
            EXPECT_EQ(checkRows.size(), 2u);
            continue;
        }
        EXPECT_EQ(other->body.rfind("<p class=\"hint0\">Formlen har to svar – " + f.altCondition + ":</p>", 0), 0u);
        EXPECT_EQ(equationRows(other->body).back().right, "<b>" + app::formatQuantity(c.second, "°") + "</b>");
        // Kontrol puts both answers back, and both pass.
        ASSERT_EQ(checkRows.size(), 4u) << check->body;
        const std::string subjectUnit = fl::findVar(f, c.subjectSymbol)->unit;
        const std::string given = app::formatQuantity(c.known.at(c.subjectSymbol), subjectUnit);
        EXPECT_EQ(checkRows[1].right, given + kPasses);
        EXPECT_EQ(checkRows[3].right, given + kPasses);
        EXPECT_TRUE(has(check->body, "Den anden mulighed, " + v(c.unknown) + " = " +
                                         app::formatQuantity(c.second, "°") + ", sat ind:"));
    }
}

TEST_F(Solution, SecondAnswerThatCannotBeWorkedOutIsLeftOut)
{
    for (const char* second : {"q+1", "sqrt(0-y)", "y/0"}) {
        SCOPED_TRACE(second);
        fl::Formula f = made({{"y", "y", ""}, {"x", "x", ""}}, {{"y", "2*x"}, {"x", "y/2"}});
        f.altForms = {{"x", second}};
        f.altCondition = "betingelse";
        f.altNote = "note";
        const fl::WorkedSolution calc = fl::formulaSolution(f, {{"y", 8}}, {}, "x");
        EXPECT_EQ(calc.value, 4);
        EXPECT_FALSE(has(calc.sheet.html(), "Anden mulighed"));
        EXPECT_FALSE(has(calc.sheet.html(), "betingelse"));
        EXPECT_FALSE(has(calc.sheet.html(), "note</p>"));
    }
}

// A stored form that is off by 2·d shows how close the check has to be.
TEST_F(Solution, CheckTolerance)
{
    const fl::Formula f = made({{"y", "Resultat", "V"}, {"x", "Del", "V"}}, {{"y", "x+x"}, {"x", "y/2+d"}});
    struct Case {
        double given, d;
        bool passes;
    };
    const Case cases[] = {
        {230, 0.000114, true},   {230, 0.000116, false},    // 0.00023 around 230
        {0.5, 0.00000024, true}, {0.5, 0.00000026, false},  // a millionth of the value, also below 1
        {-230, 0.000114, true},  {2e-6, 1e-7, false},       // 10 % off a microvolt is no rounding noise
        {2e-6, 4e-13, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.given) + " " + std::to_string(c.d));
        const fl::WorkedSolution calc = fl::formulaSolution(f, {{"y", c.given}, {"d", c.d}}, {}, "x");
        const std::vector<Step> checkSteps = sheetSteps(calc.sheet.html());
        const Step* check = findStep(checkSteps, "Kontrol");
        ASSERT_NE(check, nullptr);
        EXPECT_TRUE(has(check->body, "det skal give " + v("y") + " = " + app::formatQuantity(c.given, "V") + ":"));
        const auto rows = equationRows(check->body);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[1].right, app::formatQuantity(c.given + 2 * c.d, "V") + (c.passes ? kPasses : kFails));
    }
}

TEST_F(Solution, SmallValuesAreValues)
{
    const fl::WorkedSolution u = fl::formulaSolution(get("ohm"), {{"I", 1e-13}, {"R", 1}}, {}, "U");
    EXPECT_EQ(u.value, 1e-13);
    EXPECT_TRUE(has(u.sheet.html(), v("U") + " = " + app::formatQuantity(1e-13, "V") + "</span>"));

    const fl::WorkedSolution i = fl::formulaSolution(get("ohm"), {{"U", 1e-13}, {"R", 1}}, {}, "I");
    EXPECT_EQ(i.value, 1e-13);
    const std::vector<Step> checkSteps = sheetSteps(i.sheet.html());
    const Step* check = findStep(checkSteps, "Kontrol");
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(equationRows(check->body).back().right, app::formatQuantity(1e-13, "V") + kPasses);
}

TEST_F(Solution, FailuresRestoreTheCallersDescriber)
{
    const fl::DescriberScope outer([](const std::string&) { return std::string("ydre"); });
    struct Case {
        const char* id;
        VarMap known;
        const char* unknown;
        const char* message;
    };
    const Case cases[] = {
        {"pyth", {{"c", 3}, {"b", 5}}, "a", "intet reelt svar"},  // a leg longer than the hypotenuse
        {"ohm", {{"U", 10}}, "R", "mangler I"},
        {"sinV", {{"mod", 5}, {"hyp", 3}}, "V", "intet reelt svar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        try {
            fl::formulaSolution(get(c.id), c.known, {}, c.unknown);
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_EQ(fl::describe("a"), "ydre");
    }
}

// The illustration follows the FACIT, drawn with the solved values and the sought quantity
// highlighted; a formula without a known illustration gets no block.
TEST_F(Solution, FigureBlock)
{
    const fl::Formula& ohm = get("ohm");
    const fl::WorkedSolution calc = fl::formulaSolution(ohm, {{"I", 2}, {"R", 3}}, {}, "U");
    const auto highlight = [&ohm](const std::string& symbol) -> std::string {
        if (symbol == "U") return "hl";
        return fl::findVar(ohm, symbol) ? "" : "mut";
    };
    const fl::SheetImages own;  // lists of its own, so the direct drawing gets the same figure number
    const std::string figure = fl::formulaFigure("circ", {{"I", 2}, {"R", 3}, {"U", 6}}, highlight, ohm);
    ASSERT_FALSE(figure.empty());
    EXPECT_TRUE(has(calc.sheet.html(), "</div></div><div class=\"spoiler\">" + figure + "</div><h3 class=\"sh\">"));

    fl::Formula unknownFigure = made({{"y", "y", ""}, {"x", "x", ""}}, {{"y", "2*x"}});
    unknownFigure.figure = "nope";
    const fl::WorkedSolution plain[] = {fl::formulaSolution(get("S"), {{"U", 2}, {"I", 3}}, {}, "S"),  // figure ""
                                        fl::formulaSolution(unknownFigure, {{"x", 2}}, {}, "y")};
    for (const fl::WorkedSolution& c : plain)
        EXPECT_TRUE(has(c.sheet.html(), "</div></div><h3 class=\"sh\">")) << c.sheet.html();
}

// The known values and their readings, each text read in its quantity's unit.
std::pair<VarMap, std::map<std::string, app::QuantityReading>> typedValues(const fl::Formula& f, const Fields& texts)
{
    VarMap known;
    std::map<std::string, app::QuantityReading> readings;
    for (const auto& [symbol, text] : texts) {
        const fl::FormulaVar* var = fl::findVar(f, symbol);
        readings[symbol] = app::readQuantity(text, var ? var->unit : "");
        known[symbol] = readings[symbol].value;
    }
    return {known, readings};
}

// A count worked out near a whole number is stated as that number, with the value worked out
// above it, only where the rounding of the typed values reaches it: the main form, worked again
// from the whole number, gives the typed subject back within half a unit in the last decimal of each
// value typed with decimals. A value typed whole is a task's given, exact, and so is a typed count;
// no student's 1 % comes into it. A count it does not reach, or below 1, is stated as worked out and
// said not to be whole, and so is any other quantity stated as worked. The allowances noted per case
// are worked by hand: the subject's own half unit and the moves of the main form, at the whole
// number, when each other value typed with decimals goes half a unit up or down.
TEST_F(Solution, CountsNearAWholeNumberAreStatedWhole)
{
    struct Case {
        const char* id;
        const char* unknown;
        Fields typed;
        double worked;  // the count from the typed values
        double stated;  // in the FACIT
        const char* subject;
        double check;  // the subject worked again from the stated value
    };
    const Case cases[] = {
        // 545 is typed whole: 540 from 5 cells is 5 off, nothing allows it
        {"polyS", "n", {{"Vs", "545"}}, 545.0 / 180 + 2, 545.0 / 180 + 2, "Vs", 545},
        {"polyS", "n", {{"Vs", "544,9"}}, 544.9 / 180 + 2, 544.9 / 180 + 2, "Vs", 544.9},  // 4,9 beyond 0,05
        {"polyS", "n", {{"Vs", "550"}}, 550.0 / 180 + 2, 550.0 / 180 + 2, "Vs", 550},
        {"polyS", "n", {{"Vs", "450"}}, 4.5, 4.5, "Vs", 450},
        {"polyS", "n", {{"Vs", "540"}}, 5, 5, "Vs", 540},  // whole already: no rounding row
        {"polyV", "n", {{"V", "109"}}, 360.0 / 71, 360.0 / 71, "V", 109},
        {"polyV", "n", {{"V", "108,4"}}, 360.0 / 71.6, 360.0 / 71.6, "V", 108.4},  // 108 is 0,4 off, 0,05 allowed
        {"polyV", "n", {{"V", "108,0"}}, 5, 5, "V", 108},
        // 230 from 958,33 windings: every value typed whole
        {"trU", "N1", {{"U1", "230"}, {"U2", "12"}, {"N2", "50"}}, 230.0 * 50 / 12, 230.0 * 50 / 12, "U1", 230},
        {"trU", "N2", {{"U1", "230"}, {"U2", "12"}, {"N1", "1000"}}, 12.0 * 1000 / 230, 12.0 * 1000 / 230, "U1", 230},
        // 52 gives 230,77 against 230,0: allowed 0,05 (U1) + 0,05 · 1000/52 = 0,96 (U2)
        {"trU", "N2", {{"U1", "230,0"}, {"U2", "12,0"}, {"N1", "1000"}}, 12.0 * 1000 / 230, 52, "U1", 12.0 * 1000 / 52},
        // 3 gives 14,1 against 12,00: allowed 0,005 + 3 · 0,0005; the typed N2 moves nothing
        {"trU", "N1", {{"U1", "12,00"}, {"U2", "4,700"}, {"N2", "1"}}, 12.0 / 4.7, 12.0 / 4.7, "U1", 12},
        // 3 gives 0,20013 against 0,2: allowed 0,05 (I) and more
        {"cells",
         "n",
         {{"I", "0,2"}, {"E", "2"}, {"RI", "0,5"}, {"Ry", "28,48"}},
         0.2 * 28.48 / (2 - 0.2 * 0.5),
         3,
         "I",
         3 * 2.0 / (3 * 0.5 + 28.48)},
        // 3 gives 0,2885 against 0,25: allowed 0,005 (I) + 0,0096 (E) + 0,0028 (RI), Ry typed whole
        {"cells",
         "n",
         {{"I", "0,25"}, {"E", "1,5"}, {"RI", "0,2"}, {"Ry", "15"}},
         0.25 * 15 / (1.5 - 0.25 * 0.2),
         0.25 * 15 / (1.5 - 0.25 * 0.2),
         "I",
         0.25},
        // nearest 0: no count
        {"cells",
         "n",
         {{"I", "0,01"}, {"E", "1,5"}, {"RI", "0,1"}, {"Ry", "10"}},
         0.01 * 10 / (1.5 - 0.01 * 0.1),
         0.01 * 10 / (1.5 - 0.01 * 0.1),
         "I",
         0.01},
        // 67 gives 100,5 against 100: allowed 0,05 · 3 · 67 = 10,05 (P)
        {"enAar", "d_dage", {{"E_kWh", "100"}, {"P_kW", "0,5"}, {"h", "3"}}, 100 / 1.5, 67, "E_kWh", 0.5 * 3 * 67},
        // 62,5 days is what whole givens give
        {"enAar", "d_dage", {{"E_kWh", "1000"}, {"P_kW", "2"}, {"h", "8"}}, 62.5, 62.5, "E_kWh", 1000},
        // 63 gives 1008 against 1000: allowed 8 · 63 · 0,05 + 2 · 63 · 0,05 = 31,5
        {"enAar", "d_dage", {{"E_kWh", "1000"}, {"P_kW", "2,0"}, {"h", "8,0"}}, 62.5, 63, "E_kWh", 1008},
        {"enAar",
         "d_dage",
         {{"E_kWh", "17222,87904"}, {"P_kW", "25,25245579"}, {"h", "20"}},
         17222.87904 / (25.25245579 * 20),
         17222.87904 / (25.25245579 * 20),
         "E_kWh",
         17222.87904},
        // a resistance is no count, however near a whole number
        {"ohm", "R", {{"U", "10"}, {"I", "3"}}, 10.0 / 3, 10.0 / 3, "U", 10},
    };
    for (const Case& c : cases) {
        const fl::SheetImages images;  // each its own lists
        SCOPED_TRACE(std::string(c.id) + " " + c.unknown + " " + std::to_string(c.worked));
        const fl::Formula& f = get(c.id);
        const auto [known, readings] = typedValues(f, c.typed);
        const fl::WorkedSolution calc = fl::formulaSolution(f, known, readings, c.unknown);
        const fl::FormulaVar* var = fl::findVar(f, c.unknown);
        ASSERT_NE(var, nullptr);
        const std::string& unit = var->unit;
        EXPECT_NEAR(calc.value, c.stated, 1e-9 * c.stated);
        EXPECT_TRUE(has(calc.sheet.html(), "<span class=\"big\">" + v(c.unknown) + " = " +
                                               app::formatQuantity(c.stated, unit) + "</span>"));

        const std::vector<Step> steps = sheetSteps(calc.sheet.html());
        const Step* worked = findStep(steps, "Sæt tallene ind og regn ud");
        ASSERT_NE(worked, nullptr);
        const auto rows = equationRows(worked->body);
        ASSERT_GE(rows.size(), 2u);
        if (c.stated != c.worked && app::formatQuantity(c.worked, unit) != app::formatQuantity(c.stated, unit)) {
            EXPECT_EQ(rows[rows.size() - 2].right, app::formatQuantity(c.worked, unit));
            EXPECT_EQ(rows.back().left, v(c.unknown));
            EXPECT_EQ(rows.back().right, "<b>" + app::formatQuantity(c.stated, unit) + "</b>");
            EXPECT_EQ(rows.back().note, "rundet til et helt " + app::lowerSentenceStart(var->name));
        } else {
            EXPECT_EQ(rows.back().right, "<b>" + app::formatQuantity(c.worked, unit) + "</b>");
            EXPECT_EQ(rows.back().note, var->name);
        }
        // A count stated as worked out, not whole, is said to be so.
        const bool notWhole = fl::isCount(*var) && c.stated != std::round(c.stated);
        EXPECT_EQ(has(worked->body, "Tallene giver ikke et helt " + app::lowerSentenceStart(var->name) + ": " +
                                        v(c.unknown) + " = " + app::formatQuantity(c.worked, unit) + "."),
                  notWhole)
            << worked->body;

        const Step* check = findStep(steps, "Kontrol");
        ASSERT_NE(check, nullptr);
        const std::string subjectUnit = fl::findVar(f, c.subject)->unit;
        EXPECT_EQ(equationRows(check->body).back().right, app::formatQuantity(c.check, subjectUnit) + kPasses);
        // Where the whole count gives the subject back other than typed, the sheet says why it passes.
        const bool near = c.stated != c.worked && app::formatQuantity(c.check, subjectUnit) !=
                                                      app::formatQuantity(known.at(c.subject), subjectUnit);
        EXPECT_EQ(has(check->body, "(så nær som de tastede tals afrunding rækker, da " + v(c.unknown) +
                                       " er rundet til et helt tal):"),
                  near)
            << check->body;
    }
}

// Every formula, every quantity it can be solved for: values drawn at random, the quantity
// taken away, and the worked solution must find it again and pass its own check.
TEST_F(Solution, EveryFormulaEveryQuantity)
{
    std::mt19937 gen(20240611);
    for (const fl::Formula& f : fl::formulas()) {
        SCOPED_TRACE(f.id);
        const std::string& subject = f.forms.front().first;
        for (int trial = 0; trial < 10; ++trial) {
            const VarMap full = fl::testing::sampleValues(f, gen);
            for (const auto& form : f.forms) {
                const std::string& unknown = form.first;
                const fl::SheetImages images;  // each its own lists
                SCOPED_TRACE(unknown);
                VarMap known = full;
                known.erase(unknown);
                const double want = full.at(unknown);
                fl::WorkedSolution calc;
                try {
                    calc = fl::formulaSolution(f, known, {}, unknown);
                } catch (const std::exception& e) {
                    ADD_FAILURE() << e.what();
                    continue;
                }
                // A count near a whole number is stated as that number: no value is typed, so
                // only a student's rounded steps (1 %) explain the difference.
                const fl::FormulaVar* var = fl::findVar(f, unknown);
                if (var && fl::isCount(*var) && calc.value == std::round(want)) {
                    EXPECT_LE(std::fabs(calc.value - want), 0.01 * want);
                } else if (std::fabs(calc.value - want) > 1e-9 * std::fabs(want)) {
                    // Only the second answer of a two-answer formula may hold the value instead.
                    const auto alt = f.altForms.find(unknown);
                    ASSERT_NE(alt, f.altForms.end()) << "got " << calc.value << ", want " << want;
                    VarMap withFirst = known;
                    withFirst[unknown] = calc.value;
                    EXPECT_NEAR(fl::evalNode(fl::parseExpr(alt->second), withFirst), want, 1e-9 * std::fabs(want));
                    EXPECT_TRUE(has(calc.sheet.html(), "Anden mulighed"));
                }
                const std::vector<Step> checkSteps = sheetSteps(calc.sheet.html());
                const Step* check = findStep(checkSteps, "Kontrol");
                EXPECT_EQ(check != nullptr, unknown != subject);
                if (check) {
                    EXPECT_TRUE(has(check->body, kPasses));
                }
            }
        }
    }
}

// Values with the sought quantity at an end of its range: drawn at random, the sought one set to the
// end and the subject worked from them; or, where the subject is sought, a given set to 0 or to
// another given of its unit, where the subject lands on an end. Only givens a page takes typed.
struct AtAnEnd {
    VarMap known;
    std::string unknown;
    double end;
};

std::vector<AtAnEnd> valuesAtTheEnds(const fl::Formula& f, std::mt19937& gen)
{
    std::vector<AtAnEnd> found;
    const std::string& subject = f.forms.front().first;
    const auto typable = [&f](const VarMap& known) {
        for (const auto& [symbol, value] : known) {
            const fl::FormulaVar* var = fl::findVar(f, symbol);
            const std::optional<fl::Quantity> q = var ? fl::formulaQuantity(f, *var) : std::nullopt;
            if (!q || !fl::typedValuePossible(*q, value)) return false;
        }
        return true;
    };
    for (const auto& form : f.forms) {
        const fl::FormulaVar* var = fl::findVar(f, form.first);
        const std::optional<fl::Quantity> q = var ? fl::formulaQuantity(f, *var) : std::nullopt;
        if (!q) continue;
        const fl::ValueRange& r = fl::valueRange(*q);
        for (const double end : {r.low, r.high}) {
            if (!std::isfinite(end)) continue;
            VarMap full = fl::testing::sampleValues(f, gen);
            if (form.first != subject) {
                full[form.first] = end;
                full[subject] = fl::testing::mainValue(f, full);
                VarMap known = full;
                known.erase(form.first);
                if (typable(known)) found.push_back({known, form.first, end});
                continue;
            }
            for (const fl::FormulaVar& given : f.vars) {
                if (given.symbol == subject) continue;
                std::vector<double> tries{0};
                for (const fl::FormulaVar& other : f.vars)
                    if (other.symbol != subject && other.symbol != given.symbol && other.unit == given.unit)
                        tries.push_back(full.at(other.symbol));
                for (const double value : tries) {
                    VarMap known = full;
                    known.erase(subject);
                    known[given.symbol] = value;
                    double worked = NAN;
                    try {
                        worked = fl::testing::mainValue(f, known);
                    } catch (const std::exception&) {
                        continue;
                    }
                    if (worked == end && typable(known)) found.push_back({known, subject, end});
                }
            }
        }
    }
    return found;
}

// The range rule holds a worked value as it holds a typed one: over every formula and every
// quantity it is solved for, with values at the ends of that quantity's range and values drawn at
// random, an answer the sheet gives is one a page takes typed (a last-digit difference from an end
// the range includes aside), and a value at an end the range leaves out is said in words.
TEST_F(Solution, AWorkedValueIsHeldToTheRangeATypedOneIs)
{
    std::mt19937 gen(135);
    int atEnds = 0;
    for (const fl::Formula& f : fl::formulas()) {
        SCOPED_TRACE(f.id);
        std::vector<AtAnEnd> cases;
        for (int trial = 0; trial < 4; ++trial) {
            for (AtAnEnd& c : valuesAtTheEnds(f, gen)) cases.push_back(std::move(c));
            const VarMap full = fl::testing::sampleValues(f, gen);
            for (const auto& form : f.forms) {
                VarMap known = full;
                known.erase(form.first);
                cases.push_back({known, form.first, NAN});
            }
        }
        for (const AtAnEnd& c : cases) {
            const fl::SheetImages images;
            SCOPED_TRACE(c.unknown + " at " + std::to_string(c.end));
            const fl::FormulaVar* var = fl::findVar(f, c.unknown);
            ASSERT_NE(var, nullptr);
            const std::optional<fl::Quantity> q = fl::formulaQuantity(f, *var);
            ASSERT_TRUE(q.has_value());
            const fl::ValueRange& r = fl::valueRange(*q);
            const fl::FormulaAnswer answer = fl::answerFormula(f, c.known, {}, c.unknown);
            const std::string said = app::readableText(answer.sheet.html());
            const bool atLow = fl::equalToLastDigits(answer.value, r.low);
            const bool atHigh = std::isfinite(r.high) && fl::equalToLastDigits(answer.value, r.high);
            if (answer.ok) {
                const bool possible =
                    fl::inRange(*q, answer.value) || (atLow && r.lowIncluded) || (atHigh && r.highIncluded);
                EXPECT_TRUE(possible) << "FACIT " << answer.value;
                EXPECT_FALSE((atLow && !r.lowIncluded) || (atHigh && !r.highIncluded)) << "FACIT " << answer.value;
            }
            if (std::isnan(c.end)) continue;
            ++atEnds;
            const bool included = c.end == r.low ? r.lowIncluded : r.highIncluded;
            const bool reached = fl::equalToLastDigits(answer.value, c.end);
            if (!reached) continue;  // the arithmetic lands beside the end: held by the rule above
            if (included) {
                EXPECT_TRUE(answer.ok) << said;
            } else {
                EXPECT_FALSE(answer.ok);
                EXPECT_TRUE(app::startsWith(said, "Med disse tal bliver ")) << said;
                EXPECT_TRUE(app::endsWith(said, " – tjek værdierne.")) << said;
            }
        }
    }
    EXPECT_GT(atEnds, 0);
}

// Values typed so that, in decimal arithmetic, the answer is 0: a given typed as the sum or the
// difference of two others (Z = XL − XC, Z = R + RL, c = a + b). Binary arithmetic leaves a
// difference in its last digits there, which is no value of its own: where the range takes 0 the
// answer is 0 and Kontrol passes; where it leaves 0 out, the sheet says so in words. Never "no
// real answer" (a square root of −2·10⁻¹⁵) nor an area of 577·10⁻¹² for a flat triangle. The
// values have two or three digits, as a person types them, over eight decades.
TEST_F(Solution, AnAnswerThatTypedDecimalsMake0Is0)
{
    struct Family {
        const char* formula;
        const char* unknown;
        const char* first;
        const char* second;
        const char* made;  // typed as first + second, or as the difference of the two
        bool sum;
        bool zeroTaken;  // whether the unknown's range takes 0
    };
    const Family families[] = {
        {"ZRLC", "R", "XL", "XC", "Z", false, true},   {"Zcoil", "XL", "R", "RL", "Z", true, true},
        {"URLC", "UR", "UL", "UC", "U", false, false}, {"pRLC", "I_R", "I_L", "I_C", "I", false, false},
        {"heron", "A", "a", "b", "c", true, false},
    };
    std::mt19937 gen(1359);
    std::uniform_int_distribution<long> digits(11, 999);
    std::uniform_int_distribution<int> decade(-5, 2);
    for (const Family& family : families) {
        SCOPED_TRACE(family.formula);
        const fl::Formula& f = get(family.formula);
        int tried = 0;
        for (int n = 0; n < 150; ++n) {
            const long a = digits(gen), b = digits(gen);
            const int e = decade(gen);
            if (!family.sum && a == b) continue;
            // The given made from the other two, in units of the last digit typed: exact.
            const long made = family.sum ? a + b : std::labs(a - b);
            const auto typed = [e](long units) { return std::stod(std::to_string(units) + "e" + std::to_string(e)); };
            VarMap known{{family.first, typed(a)}, {family.second, typed(b)}};
            known[family.made] = typed(made);
            SCOPED_TRACE(std::to_string(a) + ", " + std::to_string(b) + " · 10^" + std::to_string(e));
            ++tried;
            const fl::SheetImages images;
            const fl::FormulaAnswer answer = fl::answerFormula(f, known, {}, family.unknown);
            const std::string said = app::readableText(answer.sheet.html());
            if (family.zeroTaken) {
                ASSERT_TRUE(answer.ok) << said;
                EXPECT_EQ(answer.value, 0);
                const std::vector<Step> steps = sheetSteps(answer.sheet.html());
                const Step* check = findStep(steps, "Kontrol");
                ASSERT_NE(check, nullptr);
                EXPECT_TRUE(has(check->body, kPasses)) << check->body;
            } else {
                EXPECT_FALSE(answer.ok);
                EXPECT_EQ(answer.value, 0) << said;
                EXPECT_TRUE(app::startsWith(said, "Med disse tal bliver ")) << said;
            }
        }
        EXPECT_GT(tried, 100);
    }
}

}  // namespace
