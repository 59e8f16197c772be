#include "worked/solve_for.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/display_scope_test_support.h"
#include "core/registries.h"
#include "engine/eval.h"
#include "engine/isolate_test_support.h"
#include "engine/parser.h"
#include "formulas/formula.h"
#include "formulas/sample_values_test_support.h"

namespace {

using fl::Isolated;
using namespace fl::testing;

fl::Formula testFormula(std::vector<fl::FormulaVar> vars, std::vector<std::pair<std::string, std::string>> forms)
{
    return fl::Formula("test", "Matematik", "Prøve", "1", "prøve", "", std::move(vars), std::move(forms), "");
}

class SolveFor : public ::testing::Test {
protected:
    DisplaySettingsScope display_;
};

TEST_F(SolveFor, PowerForCurrent)
{
    const fl::SolvedForm solved = fl::solveFor(*fl::findFormula("power"), "I");
    EXPECT_TRUE(solved.isolated);
    EXPECT_EQ(fl::treeText(solved.expr), "prod(*P,/U)");
    EXPECT_EQ(solved.isolation.expr, solved.expr);
    expectLines(lines(solved.isolation), {
                                             {v("U") + " · " + v("I"), v("P"), "Byt om på siderne"},
                                             {v("I"), "img:prod(*P,/U)", "Divider med " + v("U") + " på begge sider"},
                                         });
}

TEST_F(SolveFor, SolveForChoosesTheForm)
{
    const fl::Formula f = testFormula({{"y", "", ""}, {"x", "", ""}, {"z", "", ""}, {"w", "", ""}},
                                      {{"y", "x*x+z"}, {"x", "sqrt(y-z)"}, {"z", "y-x*x"}});
    struct Case {
        const char* target;
        bool isolated;
        const char* expr;
        std::size_t lines;
    };
    const Case cases[] = {
        {"y", false, "sum(+prod(*x,*x),+z)", 0},  // the subject: the main form itself
        {"x", false, "sqrt(sum(+y,-z))", 0},      // twice in the main form: the stored form
        {"z", true, "sum(+y,-prod(*x,*x))", 2},   // isolation wins over the stored form
        {"w", false, "0", 0},                     // neither
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const fl::SolvedForm s = fl::solveFor(f, c.target);
        EXPECT_EQ(s.isolated, c.isolated);
        EXPECT_EQ(fl::treeText(s.expr), c.expr);
        EXPECT_EQ(s.isolation.steps.size(), c.lines);
        EXPECT_EQ(bool(s.isolation.expr), c.isolated);
    }
    // y = ln(x) cannot be undone here: the stored form is used.
    const fl::Formula ln = testFormula({{"y", "", ""}, {"x", "", ""}}, {{"y", "ln(x)"}, {"x", "2.718281828**y"}});
    EXPECT_FALSE(fl::solveFor(ln, "x").isolated);
    EXPECT_EQ(fl::treeText(fl::solveFor(ln, "x").expr), "pow(2.718281828,y)");

    const fl::Formula broken = testFormula({{"y", "", ""}, {"x", "", ""}}, {{"y", "x+"}});
    EXPECT_THROW(fl::solveFor(broken, "x"), std::runtime_error);
}

TEST_F(SolveFor, RewrittenFormsFollowTheForms)
{
    const auto forms = fl::rewrittenForms(*fl::findFormula("ohm"));
    ASSERT_EQ(forms.size(), 3u);
    EXPECT_EQ(forms[0], (std::pair<std::string, std::string>{"U", v("I") + " · " + v("R")}));
    EXPECT_EQ(forms[1].first, "I");
    EXPECT_EQ(shown(forms[1].second), "img:prod(*U,/R)");
    EXPECT_EQ(forms[2].first, "R");
    EXPECT_EQ(shown(forms[2].second), "img:prod(*U,/I)");
    EXPECT_TRUE(fl::rewrittenForms(testFormula({{"y", "", ""}}, {})).empty());
}

// Over the whole collection: where the engine isolates a quantity its tree gives the same
// value as the stored form; the stored form is needed exactly where the quantity repeats.
TEST_F(SolveFor, IsolationsAgreeWithStoredForms)
{
    std::mt19937 gen(7);
    std::set<std::pair<std::string, std::string>> stored;
    for (const fl::Formula& f : fl::formulas()) {
        SCOPED_TRACE(f.id);
        const fl::NodePtr main = fl::parseExpr(f.forms.front().second);
        for (int trial = 0; trial < 5; ++trial) {
            const fl::SheetImages images;  // each its own lists
            const fl::VarMap full = fl::testing::sampleValues(f, gen);
            for (std::size_t i = 1; i < f.forms.size(); ++i) {
                const auto& [symbol, text] = f.forms[i];
                SCOPED_TRACE(symbol);
                Isolated iso;
                if (!fl::isolate(main, f.forms.front().first, symbol, iso)) {
                    stored.emplace(f.id, symbol);
                    continue;
                }
                fl::VarMap given = full;
                given.erase(symbol);
                for (const fl::FormulaAux& a : f.aux) given[a.symbol] = fl::evalNode(fl::parseExpr(a.expr), given);
                const double want = fl::evalNode(fl::parseExpr(text), given);
                EXPECT_NEAR(fl::evalNode(iso.expr, given), want, 1e-9 * std::fabs(want));
                if (!f.altForms.count(symbol)) {  // else the stored form may hold the other branch
                    EXPECT_NEAR(want, full.at(symbol), 1e-9 * std::fabs(want));
                }
            }
        }
    }
    const std::set<std::pair<std::string, std::string>> repeated{
        {"formod", "UV"}, {"cells", "n"},   {"polyV", "n"}, {"tfFY", "R"},     {"tfFD1", "U_N"},
        {"tfFD1", "R"},   {"tfFD2", "U_N"}, {"tfFD2", "R"}, {"motSlip", "n_s"}};
    EXPECT_EQ(stored, repeated);
}

}  // namespace
