#include "engine/isolate.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/html.h"
#include "core/registries.h"
#include "display_settings_scope.h"
#include "engine/eval.h"
#include "engine/parser.h"
#include "engine/sample_values_for_tests.h"
#include "engine/tree_text_for_tests.h"
#include "formulas/formula.h"

namespace {

using fl::Isolated;

std::string v(const std::string& symbol) { return app::htmlValueSpan(symbol); }

// Markup as it stands, or "img:" + the tree of a registered formula image.
std::string shown(const std::string& html) {
    const std::string head = "<img class=\"math\" src=\"m:";
    if (html.rfind(head, 0) != 0) return html;
    const std::size_t index = std::stoul(html.substr(head.size()));
    return "img:" + fl::treeText(fl::figureRegistry().formulas.at(index));
}

struct Line {
    std::string left, right, note;
};

std::vector<Line> lines(const Isolated& iso) {
    std::vector<Line> out;
    for (const fl::EqStep& s : iso.steps) {
        EXPECT_FALSE(s.noEquals);
        out.push_back({shown(s.left), shown(s.right), s.note});
    }
    return out;
}

void expectLines(const std::vector<Line>& got, const std::vector<Line>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i));
        EXPECT_EQ(got[i].left, want[i].left);
        EXPECT_EQ(got[i].right, want[i].right);
        EXPECT_EQ(got[i].note, want[i].note);
    }
}

Isolated isolated(const std::string& expr, const std::string& subject, const std::string& target) {
    Isolated out;
    EXPECT_TRUE(fl::isolate(fl::parseExpr(expr), subject, target, out));
    return out;
}

fl::Formula made(std::vector<fl::FormulaVar> vars, std::vector<std::pair<std::string, std::string>> forms) {
    return fl::Formula("test", "Matematik", "Prøve", "1", "prøve", "", std::move(vars), std::move(forms), "");
}

class Isolate : public ::testing::Test {
protected:
    void TearDown() override { fl::clearSheetRegistries(); }
    DisplaySettingsScope display_;
};

TEST_F(Isolate, PowerForCurrent) {
    const fl::SolvedForm solved = fl::solveFor(*fl::findFormula("power"), "I");
    EXPECT_TRUE(solved.isolated);
    EXPECT_EQ(fl::treeText(solved.expr), "prod(*P,/U)");
    EXPECT_EQ(solved.isolation.expr, solved.expr);
    expectLines(lines(solved.isolation), {
                                             {v("U") + " · " + v("I"), v("P"), "Byt om på siderne"},
                                             {v("I"), "img:prod(*P,/U)", "Divider med " + v("U") + " på begge sider"},
                                         });
}

TEST_F(Isolate, RulesAndTheirNotes) {
    struct Case {
        const char* expr;
        const char* subject;
        const char* target;
        std::vector<Line> after;  // the lines after "Byt om på siderne"
        const char* result;
    };
    const Case cases[] = {
        {"E-R*I", "U", "I",
         {{v("R") + " · " + v("I"), v("E") + " − " + v("U"),
           "Læg " + v("R") + " · " + v("I") + " til og træk " + v("U") + " fra på begge sider"},
          {v("I"), "img:prod(*sum(+E,-U),/R)", "Divider med " + v("R") + " på begge sider"}},
         "prod(*sum(+E,-U),/R)"},
        {"U/R", "I", "R",
         {{v("R"), "img:prod(*U,/I)", "Gang med " + v("R") + " og divider med " + v("I") + " på begge sider"}},
         "prod(*U,/I)"},
        {"sqrt(R**2+X**2)", "Z", "X",
         {{v("R") + "<sup>2</sup> + " + v("X") + "<sup>2</sup>", v("Z") + "<sup>2</sup>", "Sæt begge sider i anden"},
          {v("X") + "<sup>2</sup>", v("Z") + "<sup>2</sup> − " + v("R") + "<sup>2</sup>",
           "Træk " + v("R") + "<sup>2</sup> fra på begge sider"},
          {v("X"), "img:sqrt(sum(+pow(Z,2),-pow(R,2)))", "Tag kvadratroden på begge sider"}},
         "sqrt(sum(+pow(Z,2),-pow(R,2)))"},
        {"c*sin(A)", "a", "A",
         {{"<span class=\"fn\">sin</span>(" + v("A") + ")", "img:prod(*a,/c)", "Divider med " + v("c") + " på begge sider"},
          {v("A"), "img:asin(prod(*a,/c))", "Tag sin<sup>−1</sup> på begge sider"}},
         "asin(prod(*a,/c))"},
        {"asin(x)", "y", "x", {{v("x"), "<span class=\"fn\">sin</span>(" + v("y") + ")", "Tag sin på begge sider"}},
         "sin(y)"},
        {"-x", "y", "x", {{v("x"), "−" + v("y"), "Læg " + v("x") + " til og træk " + v("y") + " fra på begge sider"}},
         "sum(-y)"},
        // Both lists of the subtract-and-add note; each operand as its own markup.
        {"U+R1+R2-E", "Y", "U",
         {{v("U"), v("Y") + " − " + v("R1") + " − " + v("R2") + " + " + v("E"),
           "Træk " + v("R1") + " og " + v("R2") + " fra og læg " + v("E") + " til på begge sider"}},
         "sum(+Y,-R1,-R2,+E)"},
        {"a*b*x/c", "y", "x",
         {{v("x"), "img:prod(*y,*c,/a,/b)",
           "Divider med " + v("a") + " · " + v("b") + " og gang med " + v("c") + " på begge sider"}},
         "prod(*y,*c,/a,/b)"},
        // A sum as an operand stands in parentheses.
        {"(a+b)*x", "y", "x",
         {{v("x"), "img:prod(*y,/sum(+a,+b))", "Divider med (" + v("a") + " + " + v("b") + ") på begge sider"}},
         "prod(*y,/sum(+a,+b))"},
        // Dividing by one half is multiplying by 2.
        {"x*0.5", "y", "x", {{v("x"), "2 · " + v("y"), "Divider med 0,5 på begge sider"}}, "prod(*2,*y)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expr);
        const Isolated out = isolated(c.expr, c.subject, c.target);
        ASSERT_FALSE(out.steps.empty());
        const std::vector<Line> all = lines(out);
        EXPECT_EQ(all[0].note, "Byt om på siderne");
        EXPECT_EQ(all[0].right, v(c.subject));
        expectLines(std::vector<Line>(all.begin() + 1, all.end()), c.after);
        EXPECT_EQ(fl::treeText(out.expr), c.result);
    }
}

TEST_F(Isolate, TargetNotOnceLeavesTheResultUntouched) {
    for (const char* expr : {"x*x", "a+b", "x+sqrt(x)"}) {
        SCOPED_TRACE(expr);
        Isolated out;
        out.steps.push_back({"sentinel", "", "", false});
        EXPECT_FALSE(fl::isolate(fl::parseExpr(expr), "y", "x", out));
        ASSERT_EQ(out.steps.size(), 1u);
        EXPECT_EQ(out.steps[0].left, "sentinel");
        EXPECT_FALSE(out.expr);
    }
}

TEST_F(Isolate, NoRuleFailsAfterTheFirstLine) {
    for (const char* expr : {"x**3", "ln(x)", "abs(x)", "log(x)", "x**0.5", "2**x", "x**(0-1)", "2*x**3"}) {
        SCOPED_TRACE(expr);
        Isolated out;
        EXPECT_FALSE(fl::isolate(fl::parseExpr(expr), "y", "x", out));
        EXPECT_FALSE(out.expr);
        // The lines made before the rules ran out stay.
        EXPECT_EQ(out.steps.size(), std::string(expr) == "2*x**3" ? 2u : 1u);
    }
}

// Each square root needs one pass; 26 passes may end with the target alone, a 27th is refused.
TEST_F(Isolate, PassLimit) {
    auto nested = [](int depth) {
        std::string expr = "x";
        for (int i = 0; i < depth; ++i) expr = "sqrt(" + expr + ")";
        return fl::parseExpr(expr);
    };
    Isolated ok;
    EXPECT_TRUE(fl::isolate(nested(26), "y", "x", ok));
    EXPECT_EQ(ok.steps.size(), 27u);
    EXPECT_EQ(ok.expr->kind, fl::Pow);

    Isolated refused;
    EXPECT_FALSE(fl::isolate(nested(27), "y", "x", refused));
    EXPECT_FALSE(refused.expr);
    EXPECT_EQ(refused.steps.size(), 27u);
}

TEST_F(Isolate, SolveForChoosesTheForm) {
    const fl::Formula f = made({{"y", "", ""}, {"x", "", ""}, {"z", "", ""}, {"w", "", ""}},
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
    const fl::Formula ln = made({{"y", "", ""}, {"x", "", ""}}, {{"y", "ln(x)"}, {"x", "2.718281828**y"}});
    EXPECT_FALSE(fl::solveFor(ln, "x").isolated);
    EXPECT_EQ(fl::treeText(fl::solveFor(ln, "x").expr), "pow(2.718281828,y)");

    const fl::Formula broken = made({{"y", "", ""}, {"x", "", ""}}, {{"y", "x+"}});
    EXPECT_THROW(fl::solveFor(broken, "x"), std::runtime_error);
}

TEST_F(Isolate, RewrittenFormsFollowTheForms) {
    const auto forms = fl::rewrittenForms(*fl::findFormula("ohm"));
    ASSERT_EQ(forms.size(), 3u);
    EXPECT_EQ(forms[0], (std::pair<std::string, std::string>{"U", v("I") + " · " + v("R")}));
    EXPECT_EQ(forms[1].first, "I");
    EXPECT_EQ(shown(forms[1].second), "img:prod(*U,/R)");
    EXPECT_EQ(forms[2].first, "R");
    EXPECT_EQ(shown(forms[2].second), "img:prod(*U,/I)");
    EXPECT_TRUE(fl::rewrittenForms(made({{"y", "", ""}}, {})).empty());
}

// Over the whole collection: where the engine isolates a quantity its tree gives the same
// value as the stored form; the stored form is needed exactly where the quantity repeats.
TEST_F(Isolate, IsolationsAgreeWithStoredForms) {
    std::mt19937 gen(7);
    std::set<std::pair<std::string, std::string>> stored;
    for (const fl::Formula& f : fl::formulas()) {
        SCOPED_TRACE(f.id);
        const fl::NodePtr main = fl::parseExpr(f.forms.front().second);
        for (int trial = 0; trial < 5; ++trial) {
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
            fl::clearSheetRegistries();
        }
    }
    const std::set<std::pair<std::string, std::string>> repeated{
        {"formod", "UV"}, {"cells", "n"},   {"polyV", "n"},   {"tfFY", "R"},      {"tfFD1", "U_N"},
        {"tfFD1", "R"},   {"tfFD2", "U_N"}, {"tfFD2", "R"},   {"motSlip", "n_s"}};
    EXPECT_EQ(stored, repeated);
}

}  // namespace
