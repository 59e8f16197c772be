#include "rules/rule_eval.h"

#include "core/display_scope_test_support.h"
#include "core/text_test_support.h"
#include "engine/sheet_html_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>

namespace {

using fl::CalcStep;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
const char* const kNegative = "Negativ modstand – de indtastede værdier passer ikke sammen.";
const char* const kNoReal =
    "<div class=\"msg bad\">Her giver tallene ikke et reelt svar – tjek de indtastede værdier.</div>";

CalcStep rule(const std::string& var, const std::string& expr, const std::string& title = "t",
              const std::string& ref = "")
{
    return CalcStep{var, expr, title, ref, nullptr};
}

struct Row {
    std::string title, ref, found, inputs;
};

void expectSteps(const fl::StepOut& out, const std::vector<Row>& rows)
{
    ASSERT_EQ(out.steps.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(out.steps[i].title, rows[i].title);
        EXPECT_EQ(out.steps[i].ref, rows[i].ref);
        EXPECT_EQ(out.steps[i].found, rows[i].found);
        EXPECT_EQ(out.steps[i].inputs, rows[i].inputs);
    }
}

class RuleEvalTest : public ::testing::Test {
protected:
    DisplaySettingsScope display_;
};

TEST_F(RuleEvalTest, NoRulesGiveNothing)
{
    fl::VarMap values{{"U", 1}};
    const fl::StepOut out = fl::evalStep({}, values);
    EXPECT_TRUE(out.steps.empty());
    EXPECT_TRUE(out.rules.empty());
    EXPECT_FALSE(out.stopped);
    EXPECT_EQ(values.size(), 1u);
}

TEST_F(RuleEvalTest, FirstUsableRuleIsSolvedAndTheScanRestarts)
{
    fl::VarMap values{{"R1", 100}, {"R2", 50}, {"U", 30}};
    const std::vector<CalcStep> rules{rule("U", "I*R_tot", "Ohms lov", "3"), rule("R_tot", "R1+R2", "Serie", "3")};
    const fl::StepOut out = fl::evalStep(rules, values);
    expectSteps(out, {{"Serie", "3", "R_tot", "R1,R2"}, {"Ohms lov", "3", "I", "R_tot,U"}});
    EXPECT_FALSE(out.stopped);
    EXPECT_DOUBLE_EQ(values.at("R_tot"), 150);
    EXPECT_DOUBLE_EQ(values.at("I"), 30.0 / 150);

    // The rearranged step shows the formula, the rearranging and the computation.
    const std::vector<fl::testing::Row> lines = fl::testing::equationRows(out.steps[1].body);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front().note, "Formlen");
    EXPECT_TRUE(has(lines.front().left, "U"));
    EXPECT_TRUE(has(lines.back().right, "0,2 A"));
    EXPECT_FALSE(has(out.steps[0].body, "Formlen"));

    // The rules come back in input order, parsed.
    ASSERT_EQ(out.rules.size(), 2u);
    EXPECT_EQ(out.rules[0].var, "U");
    ASSERT_TRUE(out.rules[0].node);
    EXPECT_EQ(fl::collectVars(out.rules[0].node), (std::set<std::string>{"I", "R_tot"}));
}

TEST_F(RuleEvalTest, ABareVariableRuleWorksBothWaysWithoutRearranging)
{
    fl::VarMap values{{"R2", 47}};
    fl::StepOut out = fl::evalStep({rule("R2", "R1")}, values);
    expectSteps(out, {{"t", "", "R1", "R2"}});
    EXPECT_DOUBLE_EQ(values.at("R1"), 47);
    EXPECT_FALSE(has(out.steps[0].body, "Formlen"));

    values = {{"R1", 12}};
    out = fl::evalStep({rule("R2", "R1")}, values);
    expectSteps(out, {{"t", "", "R2", "R1"}});
    EXPECT_DOUBLE_EQ(values.at("R2"), 12);

    values = {};
    out = fl::evalStep({rule("R2", "R2")}, values);  // says nothing, solves nothing
    EXPECT_TRUE(out.steps.empty());
    EXPECT_FALSE(out.stopped);
}

TEST_F(RuleEvalTest, RulesThatCannotBeUsedAreLeftQuietly)
{
    fl::VarMap values{{"P", 100}, {"R", 4}};
    const fl::StepOut out = fl::evalStep({rule("P", "I*R*I"), rule("Q", "S+T")}, values);
    EXPECT_TRUE(out.steps.empty());
    EXPECT_FALSE(out.stopped);
    EXPECT_EQ(values.size(), 2u);
}

TEST_F(RuleEvalTest, KnownMeansPresentNotFinite)
{
    fl::VarMap values{{"A", kNaN}, {"B", 2}};
    const fl::StepOut out = fl::evalStep({rule("A", "B*3"), rule("D", "B*3")}, values);
    // A is a key, so its rule has no unknown although the value is NaN: only D is found.
    ASSERT_EQ(out.steps.size(), 1u);
    EXPECT_EQ(out.steps[0].found, "D");
}

// A negative value in Ω gets the bad box unless the caller allows it; other units never do.
TEST_F(RuleEvalTest, NegativeResistanceGetsTheBadBoxUnlessItMayBeNegative)
{
    const fl::NegativeAllowed reactances = [](const std::string& name) { return name == "X_tot" || name == "X_A"; };
    struct Case {
        const char* var;
        bool allowed;  // with the reactances allowed
        bool box;
    };
    const Case cases[] = {{"R_tot", true, true}, {"X_tot", true, false}, {"X_tot", false, true},
                          {"X_A", true, false},  {"X_B", true, true},    {"Z", true, true},
                          {"Q", false, false},   {"U_R1", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.var) + (c.allowed ? " allowed" : ""));
        fl::VarMap values{{"a", 5}, {"b", 10}};
        const fl::StepOut out = c.allowed ? fl::evalStep({rule(c.var, "a-b")}, values, nullptr, reactances)
                                          : fl::evalStep({rule(c.var, "a-b")}, values);
        ASSERT_EQ(out.steps.size(), 1u);
        EXPECT_DOUBLE_EQ(values.at(c.var), -5);
        EXPECT_EQ(has(out.steps[0].body, kNegative), c.box);
        EXPECT_EQ(has(out.steps[0].body, "msg bad"), c.box);
    }
    fl::VarMap zero{{"a", 5}, {"b", 5}};
    EXPECT_FALSE(has(fl::evalStep({rule("R_tot", "a-b")}, zero).steps.at(0).body, "msg bad"));
}

TEST_F(RuleEvalTest, ANonRealResultStopsWithTheBadBox)
{
    fl::VarMap values{{"U", -4}, {"R", 2}};
    const std::vector<CalcStep> rules{rule("P", "U*R", "Først", "3"), rule("I", "sqrt(U)", "Rod", "7"),
                                      rule("Z", "R*3", "Bagefter")};
    const fl::StepOut out = fl::evalStep(rules, values);
    expectSteps(out, {{"Først", "3", "P", "R,U"}, {"Rod", "7", "I", ""}});
    EXPECT_TRUE(out.stopped);
    EXPECT_EQ(out.steps[1].body, kNoReal);
    EXPECT_DOUBLE_EQ(values.at("P"), -8);  // found before the stop, kept
    EXPECT_EQ(values.count("I"), 0u);
    EXPECT_EQ(values.count("Z"), 0u);  // nothing after the stop
    EXPECT_EQ(out.rules.size(), 3u);

    fl::VarMap divide{{"a", 1}, {"b", 0}};
    const fl::StepOut byZero = fl::evalStep({rule("x", "a/b")}, divide);
    EXPECT_TRUE(byZero.stopped);
    EXPECT_EQ(byZero.steps.at(0).found, "x");
}

TEST_F(RuleEvalTest, ARuleThatDoesNotParseThrowsBeforeAnythingIsSolved)
{
    fl::VarMap values{{"a", 1}};
    EXPECT_THROW(fl::evalStep({rule("b", "a*2"), rule("c", "a*(")}, values), std::runtime_error);
    EXPECT_EQ(values.size(), 1u);
}

TEST_F(RuleEvalTest, TheSolveCountIsCappedAt500)
{
    std::vector<CalcStep> chain;
    for (int i = 1; i <= 600; ++i) chain.push_back(rule("x" + std::to_string(i), "x" + std::to_string(i - 1)));
    fl::VarMap values{{"x0", 1}};
    const fl::StepOut out = fl::evalStep(chain, values);
    EXPECT_EQ(out.steps.size(), 500u);
    EXPECT_EQ(out.steps.back().found, "x500");
    EXPECT_EQ(values.count("x501"), 0u);
    EXPECT_FALSE(out.stopped);
}

TEST_F(RuleEvalTest, AngleNamesReachTheWorkedLines)
{
    const fl::AngleNames angles{"phi"};
    fl::VarMap values{{"phi", 30}};
    const fl::StepOut withAngles = fl::evalStep({rule("y", "phi*2")}, values, &angles);
    EXPECT_TRUE(has(withAngles.steps.at(0).body, "30°"));
    values = {{"phi", 30}};
    const fl::StepOut without = fl::evalStep({rule("y", "phi*2")}, values);
    EXPECT_FALSE(has(without.steps.at(0).body, "30°"));
}

TEST_F(RuleEvalTest, StepValuesReportsRulesWhoseSidesDisagree)
{
    struct Case {
        fl::VarMap values;
        bool reported;
    };
    const Case cases[] = {
        {{{"U", 230}, {"I", 2}, {"R", 100}}, true},
        {{{"U", 200.0001}, {"I", 2}, {"R", 100}}, false},  // 1e-4 is inside a millionth of 200,0001
        {{{"U", 200.0003}, {"I", 2}, {"R", 100}}, true},
        {{{"U", 0}, {"I", 2e-6}, {"R", 1}}, true},
        {{{"U", 0}, {"I", 5e-7}, {"R", 1}}, true},  // a small value is a value: 0,5 µV is not 0
        {{{"U", 47e-6}, {"I", 48e-6}, {"R", 1}}, true},
        {{{"U", 47e-6}, {"I", 47.00001e-6}, {"R", 1}}, false},
        {{{"U", kNaN}, {"I", 2}, {"R", 100}}, false},  // a side without a number proves nothing
        {{{"U", 200}, {"I", kNaN}, {"R", 100}}, false},
        {{{"U", 200}, {"I", 2}, {"R", kInf}}, false},
        {{{"U", 230}, {"I", 2}}, false},  // R missing: not checked
    };
    fl::VarMap scratch;
    const std::vector<CalcStep> parsed = fl::evalStep({rule("U", "I*R", "Ohm", "3")}, scratch).rules;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values.at("U"));
        const std::vector<fl::CalcStepEx> bad = fl::stepValues(parsed, c.values);
        ASSERT_EQ(bad.size(), c.reported ? 1u : 0u);
        if (!c.reported) continue;
        EXPECT_EQ(bad[0].var, "U");
        EXPECT_EQ(bad[0].expr, "I*R");
        EXPECT_EQ(bad[0].title, "Ohm");
        EXPECT_EQ(bad[0].ref, "3");
        EXPECT_TRUE(bad[0].node);
    }
    const std::vector<fl::CalcStepEx> bad = fl::stepValues(parsed, {{"U", 230}, {"I", 2}, {"R", 100}});
    EXPECT_DOUBLE_EQ(bad.at(0).given, 230);
    EXPECT_DOUBLE_EQ(bad.at(0).computed, 200);
}

TEST_F(RuleEvalTest, StepValuesKeepsRuleOrder)
{
    fl::VarMap scratch;
    const std::vector<CalcStep> parsed =
        fl::evalStep({rule("a", "b+1"), rule("c", "b*2"), rule("d", "b")}, scratch).rules;
    const std::vector<fl::CalcStepEx> bad = fl::stepValues(parsed, {{"a", 0}, {"b", 1}, {"c", 1}, {"d", 1}});
    ASSERT_EQ(bad.size(), 2u);
    EXPECT_EQ(bad[0].var, "a");
    EXPECT_EQ(bad[1].var, "c");
}

TEST(ValueOrNanTest, AbsentIsNaN)
{
    const fl::VarMap values{{"U", 230}, {"I", kNaN}};
    EXPECT_EQ(fl::valueOrNan(values, "U"), 230);
    EXPECT_TRUE(std::isnan(fl::valueOrNan(values, "I")));
    EXPECT_TRUE(std::isnan(fl::valueOrNan(values, "R")));
}

// Typed values rounded to the digits they were written with agree with the rules they fill;
// values 30 % off (more than three roundings of two digits explain) do not. U = I · R, each of I, R and U written to
// 2–4 significant digits.
TEST_F(RuleEvalTest, DisagreeingStepsAreThoseRoundingDoesNotExplain)
{
    fl::VarMap scratch;
    const std::vector<CalcStep> parsed = fl::evalStep({rule("U", "I*R", "Ohm", "3")}, scratch).rules;
    std::mt19937 gen(8407);
    std::uniform_real_distribution<double> mantissa(1, 10), decade(-6, 4);
    std::uniform_int_distribution<int> digits(2, 4);
    // x rounded to n significant digits, and half a unit in its last one.
    const auto written = [](double x, int n) {
        const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(x))) - n + 1);
        return std::pair<double, double>{std::round(x / unit) * unit, unit / 2};
    };
    for (int k = 0; k < 1000; ++k) {
        const double i = mantissa(gen) * std::pow(10.0, std::floor(decade(gen)));
        const double r = mantissa(gen) * std::pow(10.0, std::floor(decade(gen)));
        const auto [iw, ih] = written(i, digits(gen));
        const auto [rw, rh] = written(r, digits(gen));
        const auto [uw, uh] = written(i * r, digits(gen));
        SCOPED_TRACE(::testing::Message() << "U " << uw << " I " << iw << " R " << rw);
        const fl::HalfUnits halfUnits{{"U", uh}, {"I", ih}, {"R", rh}};
        const fl::VarMap written{{"U", uw}, {"I", iw}, {"R", rw}}, off3{{"U", uw * 1.3}, {"I", iw}, {"R", rw}};
        EXPECT_TRUE(fl::disagreeingSteps(parsed, written, written, halfUnits).empty());
        const auto off = fl::disagreeingSteps(parsed, off3, off3, halfUnits);
        ASSERT_EQ(off.size(), 1u);
        EXPECT_GT(off[0].allowed, 0);
        // Worked to the last digit, nothing is typed: only the rule's 1 % remains.
        EXPECT_NEAR(fl::roundingReach(parsed[0].node, {{"I", iw}, {"R", rw}}, {}), 0, 0);
        EXPECT_NEAR(fl::roundingReach(parsed[0].node, {{"I", iw}, {"R", rw}}, {{"I", ih}}), rw * ih, 1e-9 * rw * ih);
    }
}

}  // namespace
