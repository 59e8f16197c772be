#include "practice/engine/formula_exercise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>
#include <set>

#include "core/config.h"
#include "core/format.h"
#include "core/html.h"
#include "core/strings.h"
#include "core/text_test_support.h"
#include "engine/eval.h"
#include "engine/eval_input.h"
#include "engine/parser.h"
#include "formulas/examples.h"
#include "formulas/lookups.h"
#include "practice/engine/card_faces.h"
#include "practice/engine/check_answer.h"
#include "practice/engine/exercise_dispatch.h"
#include "practice/engine/formula_check_test_support.h"
#include "practice/engine/visible_text_test_support.h"

namespace {

TEST(FormulaExercise, ThousandTasksWithRightAnswers)
{
    app::appConfig().lockedPages.clear();
    fl::reseedRng(39);
    std::set<std::string> seen;
    for (int n = 0; n < 1000; ++n) {
        const char* topics[] = {"El-lære", "Matematik", "Trefaset", ""};
        const fl::Exercise e = fl::makeFormulaExercise(topics[n % 4], "");
        ASSERT_TRUE(e.ok) << n;
        EXPECT_EQ(e.kind, "formel");
        EXPECT_EQ(e.category.rfind("sub:", 0), 0u);
        EXPECT_EQ(e.unit == "µF", e.inputScale == 0.000001);
        EXPECT_EQ(e.equationHtml.rfind("<div class=\"eq\">", 0), 0u);
        seen.insert(e.subKey);
        fl::test::expectAnswerSolvesTheFormula(e);
    }
    EXPECT_GT(seen.size(), 60u);
}

// No task can be answered by copying a value it prints: every given lies outside the 2 % a right
// answer may miss by. And no text of a task shows a formula name unsubscripted.
TEST(FormulaExercise, NoGivenPassesAsTheAnswerAndNoNameIsRaw)
{
    app::appConfig().lockedPages.clear();
    fl::reseedRng(71);
    for (int n = 0; n < 3000; ++n) {
        const fl::Exercise e = fl::makeFormulaExercise("", "");
        ASSERT_TRUE(e.ok) << n;
        SCOPED_TRACE(e.subKey + ": " + e.questionHtml);
        ASSERT_FALSE(e.givens.empty());
        for (const fl::ToolValue& g : e.givens)
            EXPECT_GT(std::fabs(g.value - e.answer), 0.02 * std::fabs(e.answer)) << g.name << " = " << g.value;
        for (const std::string& text : {e.title, e.source, e.questionHtml, e.equationHtml, e.solution.html()})
            EXPECT_EQ(fl::test::rawNames(text), std::vector<std::string>{});
    }
}

// A battery task gives what a battery has: a cell's EMK of its chemistry, a battery of at most
// 48 V, a fraction of an ohm to an ohm or two inside; so does the answer when it is one of these,
// give or take the rounding of the value the task works from (3 %).
TEST(FormulaExercise, BatteryTasksGiveWhatABatteryHas)
{
    app::appConfig().lockedPages.clear();
    fl::reseedRng(135);
    std::set<std::string> seen;
    for (int n = 0; n < 400; ++n) {
        const fl::Exercise e = fl::makeFormulaExercise("El-lære", "Batteri");
        ASSERT_TRUE(e.ok) << n;
        SCOPED_TRACE(e.subKey + ": " + e.questionHtml);
        seen.insert(e.subKey);
        std::vector<fl::ToolValue> values = e.givens;
        values.emplace_back(e.asked, e.answer, e.unit);
        for (const fl::ToolValue& v : values) {
            SCOPED_TRACE(v.name);
            const bool perCell = e.subKey == "cells";
            if (v.unit == "V") {
                EXPECT_LE(v.value, (perCell ? 3.7 : 48) * 1.03);
                if (perCell) {
                    EXPECT_GE(v.value, 1.2 / 1.03);
                }
            }
            if (v.name == "RI") {
                EXPECT_LE(v.value, (perCell ? 0.2 : 1.5) * 1.03);
            }
            if (v.name == "n") {
                EXPECT_LE(v.value, 12);
            }
        }
    }
    EXPECT_EQ(seen, (std::set<std::string>{"batt", "battE", "ik", "cells"}));
}

TEST(FormulaExercise, GroupFilterAndNoCandidates)
{
    app::appConfig().lockedPages.clear();
    const fl::Exercise none = fl::makeFormulaExercise("El-lære", "Ingen sådan gruppe");
    EXPECT_FALSE(none.ok);
    const fl::Exercise math = fl::makeFormulaExercise("Matematik", "");
    ASSERT_TRUE(math.ok);
    EXPECT_EQ(math.category.rfind("sub:Matematik|", 0), 0u);
}

TEST(FormulaExercise, RandomValueRows)
{
    const fl::Formula& any = fl::formulas().front();
    for (int n = 0; n < 300; ++n) {
        EXPECT_EQ(fl::randomValueFor("f", "Hz", any), 50.0);
        const double poles = fl::randomValueFor("n", "", any);
        EXPECT_TRUE(poles >= 3 && poles <= 8 && poles == std::floor(poles)) << poles;
        const double deg = fl::randomValueFor("phi", "°", any);
        EXPECT_TRUE(deg >= 15 && deg <= 75 && deg == std::floor(deg)) << deg;
        const double c = fl::randomValueFor("C", "F", any) * 1e6;
        const std::set<double> micro{4.7, 10, 22, 33, 47, 68, 100};
        bool found = false;
        for (double x : micro) found = found || std::abs(c - x) < 1e-9;
        EXPECT_TRUE(found) << c;
        const double cos = fl::randomValueFor("cosphi", "", any);
        EXPECT_TRUE(cos >= 0.5 && cos <= 0.95) << cos;
    }
}

TEST(FormulaExercise, PlainTitles)
{
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"Ohms lov (U = R · I)", "Ohms lov"},
        {"Effekt (P = U²/R) i modstand", "Effekt i modstand"},
        {"Spændingsfald (kobber)", "Spændingsfald (kobber)"},
        {"Vinkel (°)", "Vinkel (°)"},  // "°" shares its first byte with "²" and "·"
        {"Rod (√x (kvadrat))", "Rod (√x (kvadrat))"},
        {"  Areal (A = π·r^2)  ", "Areal"},
    };
    for (const auto& c : cases) EXPECT_EQ(fl::plainFormulaTitle(c.in), c.out) << c.in;
}

// Formulas that share their quantities can give the same question; their titles must tell them
// apart, for a task without the case named cannot be solved.
TEST(FormulaExercise, TitlesKeepWhatTellsLookalikesApart)
{
    std::map<std::string, std::vector<const fl::Formula*>> bySymbols;
    for (const fl::Formula& f : fl::formulas()) {
        const std::string title = fl::formulaTaskTitle(f);
        SCOPED_TRACE(f.id + ": " + f.title + " -> " + title);
        EXPECT_FALSE(title.empty());
        EXPECT_EQ(title.find('='), std::string::npos);
        std::set<std::string> symbols;
        for (const auto& v : f.vars) symbols.insert(v.symbol);
        std::string key = f.topic;
        for (const auto& s : symbols) key += "|" + s;
        bySymbols[key].push_back(&f);
    }
    int lookalikes = 0;
    for (const auto& [key, group] : bySymbols)
        for (std::size_t i = 0; i < group.size(); ++i)
            for (std::size_t j = i + 1; j < group.size(); ++j) {
                ++lookalikes;
                EXPECT_NE(fl::formulaTaskTitle(*group[i]), fl::formulaTaskTitle(*group[j]))
                    << group[i]->title << " / " << group[j]->title;
            }
    EXPECT_GT(lookalikes, 0);

    struct Case {
        const char* id;
        const char* title;
    };
    const Case cases[] = {
        {"tfFY", "Fejl i stjerne (en fase eller komponent væk)"},
        {"tfFD1", "Fejl i trekant – en fase afbrudt"},
        {"tfFD2", "Fejl i trekant – én komponent afbrudt"},
        {"tfUY", "Stjerne"},
        {"motSlip", "Slip"},
        {"SPQ", "Effekttrekant"},
        {"cosZ", "Vekselstrøm"},  // the equation alone: the group
        {"ohm", "Ohms lov"},
    };
    for (const auto& c : cases) {
        const fl::Formula* f = fl::findFormula(c.id);
        ASSERT_NE(f, nullptr) << c.id;
        EXPECT_EQ(fl::formulaTaskTitle(*f), c.title) << c.id;
    }
}

// The asked quantity keeps its symbols and units as written, and the question never holds the
// value it asks for.
TEST(FormulaExercise, QuestionsKeepSymbolsAndNeverGiveTheValueAway)
{
    struct Case {
        const char* name;
        const char* asked;
    };
    const Case cases[] = {
        {"Spænding fase–jord (230 V)", "spænding fase–jord"},
        {"Spænding over R", "spænding over R"},
        {"Karakteristikfaktor (B = 5, C = 10, D = 20)", "karakteristikfaktor"},
        {"Resistivitet (kobber 0,0175)", "resistivitet"},
        {"Øjebliksværdi (spændingen lige nu)", "øjebliksværdi (spændingen lige nu)"},
        {"EMK pr. celle", "EMK pr. celle"},
    };
    for (const auto& c : cases) EXPECT_EQ(fl::askedQuantityName(c.name), c.asked) << c.name;

    // Every quantity of the collection: only the first letter may change, and only to a small one.
    static const std::regex digitInParentheses(R"(\([^()]*[0-9][^()]*\))");
    for (const fl::Formula& f : fl::formulas())
        for (const auto& v : f.vars) {
            SCOPED_TRACE(f.id + ": " + v.name);
            const std::string asked = fl::askedQuantityName(v.name);
            EXPECT_FALSE(std::regex_search(asked, digitInParentheses));
            const std::string kept =
                app::trim(std::regex_replace(v.name, std::regex(R"(\s*\([^()]*[0-9][^()]*\))"), ""));
            const std::size_t lead = kept.empty() ? 0 : (static_cast<unsigned char>(kept[0]) >= 0x80 ? 2 : 1);
            EXPECT_EQ(asked.substr(std::min(lead, asked.size())), kept.substr(std::min(lead, kept.size())));
            // The flash card's legend names the quantity the same way.
            EXPECT_NE(fl::cardFaceHtml(f.id, "nf", true, false).find(" = " + fl::askedQuantityName(kept)),
                      std::string::npos);
        }

    // Generated tasks: the "Find" line names no number that is the answer.
    app::appConfig().lockedPages.clear();
    fl::reseedRng(58);
    static const std::regex findLine(R"(Find <b>.*?</b>([^<]*)\.</p>)");
    for (int n = 0; n < 3000; ++n) {
        const fl::Exercise e = fl::makeFormulaExercise("", "");
        ASSERT_TRUE(e.ok);
        std::smatch m;
        ASSERT_TRUE(std::regex_search(e.questionHtml, m, findLine)) << e.questionHtml;
        const std::string asked = m[1].str();
        const std::string answer = app::formatNumber(e.answer / e.inputScale);
        const std::regex answerAlone(
            "(^|[^0-9,])" + std::regex_replace(answer, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") + "([^0-9,]|$)");
        EXPECT_FALSE(std::regex_search(asked, answerAlone)) << e.subKey << ": " << asked << " / " << answer;
        EXPECT_FALSE(std::regex_search(asked, digitInParentheses)) << e.subKey << ": " << asked;
    }
}

}  // namespace

namespace {

// A quantity whose name only says its symbol again is asked by the symbol, a note kept.
TEST(FormulaExercise, AskedNameDoesNotRepeatTheSymbol)
{
    app::appConfig().lockedPages.clear();
    fl::reseedRng(12);
    const std::map<std::string, std::string> want = {
        {"Pris", "Find <b>" + app::htmlValueSpan("Pris") + "</b>.</p>"},
        {"Inv", "Find <b>" + app::htmlValueSpan("Inv") + "</b> (pris for det nye).</p>"},
    };
    std::set<std::string> seen;
    for (int n = 0; n < 20000 && seen.size() < want.size(); ++n) {
        const fl::Exercise e = fl::makeFormulaExercise("El-lære", "");
        const auto line = want.find(e.asked);
        if (line == want.end() || (e.subKey != "enPris" && e.subKey != "enTilb")) continue;
        seen.insert(e.asked);
        EXPECT_NE(e.questionHtml.find(line->second), std::string::npos) << e.questionHtml;
    }
    EXPECT_EQ(seen.size(), want.size());
}

}  // namespace

namespace {

// The values a task shows, read back from its question as a student reads them, by symbol.
fl::VarMap shownGivens(const fl::Exercise& e)
{
    static const std::regex valueText(R"( = ([^<]*) <span class="crumb">– )");
    fl::VarMap shown;
    std::size_t next = 0;
    for (auto it = std::sregex_iterator(e.questionHtml.begin(), e.questionHtml.end(), valueText);
         it != std::sregex_iterator() && next < e.givens.size(); ++it, ++next) {
        std::string text = (*it)[1].str();
        const std::string& unit = e.givens[next].unit;
        if (!unit.empty() && text.size() >= unit.size() &&
            text.compare(text.size() - unit.size(), unit.size(), unit) == 0)
            text = app::trim(text.substr(0, text.size() - unit.size()));
        shown[e.givens[next].name] = app::evalInput(text);
    }
    EXPECT_EQ(next, e.givens.size()) << e.questionHtml;
    return shown;
}

// The unknown that makes the main form give the shown main value, found by bisection on the
// main form alone (no stored rearrangement): a scan for a change of sign, then halving.
double solvedByBisection(const fl::Formula& f, fl::VarMap values, const std::string& unknown)
{
    const std::string& mainSymbol = f.forms.front().first;
    const double target = values.at(mainSymbol);
    const auto miss = [&](double x) {
        values[unknown] = x;
        for (const auto& a : f.aux) values[a.symbol] = fl::evalNode(fl::parseExpr(a.expr), values);
        return fl::evalNode(fl::parseExpr(f.forms.front().second), values) - target;
    };
    for (double lo = 0.01; lo < 1e6; lo *= 1.1) {
        double hi = lo * 1.1;
        if (!std::isfinite(miss(lo)) || !std::isfinite(miss(hi)) || (miss(lo) < 0) == (miss(hi) < 0)) continue;
        const bool rising = miss(lo) < 0;
        for (int n = 0; n < 200; ++n) {
            const double mid = (lo + hi) / 2;
            ((miss(mid) < 0) == rising ? lo : hi) = mid;
        }
        return (lo + hi) / 2;
    }
    return std::nan("");
}

// A quantity that counts things is asked as a whole number of at least one, the count that the
// task's shown (rounded) givens give, and typed as that number it is right. The counts are found
// by their meaning, over every practice topic that asks one.
TEST(FormulaExercise, CountsAreAskedWholeAndTheWholeNumberIsRight)
{
    const std::set<std::pair<std::string, std::string>> counts{{"cells", "n"},      {"trU", "N1"},  {"trU", "N2"},
                                                               {"polyV", "n"},      {"polyS", "n"}, {"polyA", "n"},
                                                               {"enAar", "d_dage"}, {"motNs", "p"}};
    std::set<std::pair<std::string, std::string>> found;
    std::set<std::string> keys;
    std::map<std::pair<std::string, std::string>, int> asked;
    for (const fl::Formula& f : fl::formulas())
        for (const fl::FormulaVar& v : f.vars) {
            if (!fl::isCount(v)) continue;
            found.insert({f.id, v.symbol});
            for (const auto& form : f.forms)
                if (form.first == v.symbol) {
                    keys.insert(fl::practiceKey(f));
                    asked[{f.id, v.symbol}] = 0;
                }
        }
    EXPECT_EQ(found, counts);

    app::appConfig().lockedPages.clear();
    fl::reseedRng(109);
    for (const std::string& key : keys)
        for (int n = 0; n < 1500; ++n) {
            const fl::Exercise e = fl::makeExerciseFor(key);
            ASSERT_TRUE(e.ok) << key;
            const fl::Formula* f = fl::findFormula(e.subKey);
            ASSERT_NE(f, nullptr);
            const fl::FormulaVar* var = fl::findVar(*f, e.asked);
            ASSERT_NE(var, nullptr) << e.subKey << " " << e.asked;
            // The worked solution's FACIT states the task's answer: the whole count, or any other
            // quantity as worked out.
            const std::string facit = "<span class=\"big\">" + app::htmlValueSpan(e.asked) + " = " +
                                      app::formatQuantity(e.answer, var->unit) + "</span>";
            EXPECT_TRUE(has(e.solution.html(), facit)) << e.subKey << " " << e.asked << ": " << facit;
            const auto count = asked.find({e.subKey, e.asked});
            if (count == asked.end()) continue;
            ++count->second;
            SCOPED_TRACE(e.subKey + " asks " + e.asked + ": " + e.questionHtml);
            EXPECT_GE(e.answer, 1.0);
            EXPECT_EQ(e.answer, std::round(e.answer));
            const double solved = solvedByBisection(*f, shownGivens(e), e.asked);
            EXPECT_TRUE(fl::answerAgrees(solved, e.answer)) << solved << " / " << e.answer;
            EXPECT_EQ(std::round(solved), e.answer) << solved;
            const std::string typed = app::formatNumber(e.answer);
            const fl::CheckResult r = fl::checkAnswer(typed, e.answer, e.inputScale, e.unit);
            EXPECT_TRUE(r.correct && !r.roundedOff) << typed;
        }
    for (const auto& [count, times] : asked) EXPECT_GE(times, 20) << count.first << " " << count.second;
}

}  // namespace
