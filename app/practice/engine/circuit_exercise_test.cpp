#include "practice/engine/circuit_exercise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "circuit/model/circuit_fixture_test_support.h"
#include "circuit/model/circuit_json.h"
#include "core/registries.h"
#include "core/config.h"
#include "core/math_constants.h"
#include "core/symbols.h"
#include "engine/eval_input.h"
#include "formulas/examples.h"
#include "practice/engine/exercise_dispatch.h"
#include "practice/engine/visible_text_test_support.h"

namespace {

using cd = std::complex<double>;
constexpr double kW = fl::twoPi * 50;

class CircuitExercise : public fl::test::CircuitFixture {
protected:
    void SetUp() override
    {
        CircuitFixture::SetUp();
        app::appConfig().lockedPages.clear();
        fl::reseedRng(37);
        // The student's own drawing, which every task must leave untouched.
        fl::setCurrentCircuit(
            fl::makeCircuit(fl::CircuitMode::ac, {{"U", "400"}}, {fl::resistor(47), fl::coil(0.2, 3)}));
        studentJson = fl::circuitToJson(fl::currentCircuit()).dump();
    }
    void TearDown() override { app::appConfig().lockedPages.clear(); }
    void expectStudentCircuitBack() { EXPECT_EQ(fl::circuitToJson(fl::currentCircuit()).dump(), studentJson); }
    std::string studentJson;
};

double num(const std::string& text)
{
    return app::evalInput(text);
}

// The asked quantity, recomputed from the generated circuit with complex arithmetic.
double expected(const std::string& title, const std::string& key, const fl::Circuit& c, double& alt)
{
    const auto& top = c.root->children;
    const double u = num(c.src.at("U"));
    auto z = [](const fl::CNodePtr& n) -> cd {
        if (n->kind == "R") return num(n->value);
        if (n->kind == "L") return cd(n->ownR.empty() ? 0.0 : num(n->ownR), kW * num(n->value));
        return cd(0, -1 / (kW * num(n->value)));
    };
    alt = NAN;
    if (title == "Serieforbindelse") {
        double r = 0;
        for (const auto& n : top) r += num(n->value);
        const double i = u / r;
        if (key == "I") return i;
        if (key == "U_R2") return i * num(top[1]->value);
        if (key == "P_tot") return u * i;
        if (key == "R_tot") return r;
    } else if (title == "Parallelforbindelse") {
        double g = 0;
        for (const auto& n : top[0]->children) g += 1 / num(n->value);
        if (key == "I") return u * g;
        if (key == "R_tot") return 1 / g;
        if (key == "I_R2") return u / num(top[0]->children[1]->value);
    } else if (title == "Blandet forbindelse") {
        const double r1 = num(top[0]->value);
        const double r2 = num(top[1]->children[0]->value);
        const double r3 = num(top[1]->children[1]->value);
        const double rp = 1 / (1 / r2 + 1 / r3);
        const double i = u / (r1 + rp);
        if (key == "I") return i;
        if (key == "U_A") return i * rp;
        if (key == "I_R3") return i * rp / r3;
        if (key == "P_R1") return i * i * r1;
    } else if (title == "Find den ukendte modstand") {
        return u / num(c.src.at("I")) - num(top[0]->value);
    } else if (title == "R, L og C i serie") {
        const cd zt = z(top[0]) + z(top[1]) + z(top[2]);
        const double i = u / std::abs(zt);
        if (key == "I") return i;
        if (key == "Z") return std::abs(zt);
        if (key == "cosphi") return zt.real() / std::abs(zt);
        if (key == "U_C1") return i * std::abs(z(top[2]));
    } else if (title == "Spole med tab i serie med en modstand") {
        const cd zt = z(top[0]) + z(top[1]);
        const double i = u / std::abs(zt);
        if (key == "I") return i;
        if (key == "U_L1") return i * std::abs(z(top[1]));
        if (key == "P") return i * i * zt.real();
    } else if (title == "R, L og C i parallel") {
        cd y = 0;
        for (const auto& n : top[0]->children) y += 1.0 / z(n);
        if (key == "I") return u * std::abs(y);
        if (key == "cosphi") return y.real() / std::abs(y);
        if (key == "I_L1") return u / std::abs(z(top[0]->children[1]));
    } else if (title == "Kompensering") {
        // cos φ = 0,9 has two roots: the lagging one (smaller C) and the leading one.
        const auto& g = top[0]->children;
        const double cond = 1 / num(g[0]->value);
        const double bl = 1 / (kW * num(g[1]->value));
        const double b = cond * std::tan(std::acos(0.9));
        alt = (bl + b) / kW;
        return (bl - b) / kW;
    } else if (title == "Blandet vekselstrømskreds") {
        const cd zp = 1.0 / (1.0 / z(top[1]->children[0]) + 1.0 / z(top[1]->children[1]));
        const cd zt = z(top[0]) + zp;
        const double i = u / std::abs(zt);
        if (key == "I") return i;
        if (key == "U_A") return i * std::abs(zp);
        if (key == "cosphi") return zt.real() / std::abs(zt);
    }
    ADD_FAILURE() << "no reference for " << title << " " << key;
    return NAN;
}

std::string askedKey(const fl::CircuitTemplate& t, const std::string& question)
{
    for (const auto& [key, description] : t.asked)
        if (question.find("<b>" + description + "</b>") != std::string::npos) return key;
    return "";
}

// "Find den samlede strøm I.": a question names the asked symbol once, and when its words end in
// a symbol it is the one asked for; no text of the task shows a formula name unsubscripted.
TEST_F(CircuitExercise, QuestionsNameTheAskedSymbolOnceAndRight)
{
    static const std::regex find(R"(<p class="hint0">Find <b>(.*?)</b>(.*?)</p>)");
    static const std::regex symbolAtEnd(R"((?:^| )(cos φ|[A-Z](?:<sub>[^<]+</sub>)?)$)");
    static const std::regex componentBefore(R"((?:^| )(?:over|gennem|i) )");  // names a part
    for (const std::string mode : {"dc", "ac"}) {
        for (const auto& t : fl::circuitTemplates(mode)) {
            const std::vector<fl::CircuitTemplate> one{t};
            for (int n = 0; n < 40; ++n) {
                const fl::Exercise e = fl::makeCircuitExerciseFrom(one, mode, "");
                ASSERT_TRUE(e.ok);
                SCOPED_TRACE(t.title + ": " + e.questionHtml);
                std::smatch m;
                ASSERT_TRUE(std::regex_search(e.questionHtml, m, find));
                EXPECT_EQ(m[2].str(), ".");
                const std::string asked = m[1];
                const std::string key = askedKey(t, e.questionHtml);
                std::smatch end;
                if (std::regex_search(asked, end, symbolAtEnd) && !std::regex_search(asked, componentBefore)) {
                    EXPECT_EQ(end[1].str(), app::symbolHtml(key));
                }
                for (const std::string& text : {e.title, e.questionHtml, e.solution.html()})
                    EXPECT_EQ(fl::test::rawNames(text), std::vector<std::string>{});
            }
        }
    }
}

TEST_F(CircuitExercise, EveryTemplateAgreesWithAnIndependentComputation)
{
    for (const std::string mode : {"dc", "ac"}) {
        for (const auto& t : fl::circuitTemplates(mode)) {
            SCOPED_TRACE(t.title);
            fl::Circuit last;
            fl::CircuitTemplate spy = t;
            spy.generate = [&last, gen = t.generate] { return last = gen(); };
            const std::vector<fl::CircuitTemplate> one{spy};
            bool sawLagging = false;
            for (int n = 0; n < 200; ++n) {
                const fl::Exercise e = fl::makeCircuitExerciseFrom(one, mode, "");
                expectStudentCircuitBack();
                ASSERT_TRUE(e.ok);
                const std::string key = askedKey(t, e.questionHtml);
                ASSERT_FALSE(key.empty()) << e.questionHtml;
                double alt = NAN;
                const double want = expected(t.title, key, last, alt);
                SCOPED_TRACE(key);
                if (t.title == "Kompensering" && !(want > 0)) {
                    EXPECT_NEAR(e.answer, alt, 1e-6 * alt);
                    continue;
                }
                ASSERT_NEAR(e.answer, want, 1e-6 * std::abs(want)) << e.solution.html().substr(0, 300);
                if (t.title == "Kompensering") sawLagging = true;
                EXPECT_EQ(e.kind, "kreds");
                EXPECT_EQ(e.category, "circ:" + mode + "|" + t.title);
                EXPECT_EQ(e.source, mode == "ac" ? "Vekselstrøm" : "Jævnstrøm");
                EXPECT_TRUE(e.subKey.empty());
                EXPECT_TRUE(e.equationHtml.empty());
                EXPECT_FALSE(e.solution.empty());
                ASSERT_GE(e.givens.size(), 1u);
                EXPECT_EQ(e.givens[0].name, "U");
                if (mode == "ac") {
                    ASSERT_EQ(e.givens.size(), 2u);
                    EXPECT_EQ(e.givens[1].name, "f");
                    EXPECT_EQ(e.givens[1].value, 50.0);
                }
            }
            if (t.title == "Kompensering") {
                EXPECT_TRUE(sawLagging);
            }
        }
    }
}

// No answer passes for a value the task prints: the given source values and every component
// value on the drawing lie outside the check's 2 %. The drawn values are read off the generated
// circuit itself.
TEST_F(CircuitExercise, NoAnswerCopiesAValueOnThePage)
{
    for (const std::string mode : {"dc", "ac"}) {
        for (const auto& t : fl::circuitTemplates(mode)) {
            SCOPED_TRACE(t.title);
            fl::Circuit last;
            fl::CircuitTemplate spy = t;
            spy.generate = [&last, gen = t.generate] { return last = gen(); };
            const std::vector<fl::CircuitTemplate> one{spy};
            for (int n = 0; n < 300; ++n) {
                const fl::Exercise e = fl::makeCircuitExerciseFrom(one, mode, "");
                ASSERT_TRUE(e.ok);
                std::vector<double> shown;
                for (const auto& g : e.givens) shown.push_back(g.value);
                std::size_t components = 0;
                fl::forEachNode(last.root, [&](const fl::CNodePtr& node) {
                    if (node->isGroup) return;
                    ++components;
                    for (const std::string& text : {node->value, node->ownR})
                        if (std::isfinite(num(text))) shown.push_back(num(text));
                });
                ASSERT_GT(components, 0u);
                for (double v : shown)
                    ASSERT_GT(std::abs(v - e.answer), 0.02 * std::abs(e.answer)) << e.asked << " = " << e.answer;
            }
        }
    }
}

// Circuit tasks share their question text (the drawing is a picture); they are the same task
// only when template, asked value and the values on the drawing agree.
TEST_F(CircuitExercise, TasksAreTheSameByTemplateAndValues)
{
    std::vector<fl::Exercise> made;
    for (int n = 0; n < 60; ++n) {
        const fl::SheetImages own;  // each task is made for a sheet of its own, as the pages make them
        made.push_back(fl::makeCircuitExercise("ac", "R, L og C i serie"));
    }
    std::size_t distinct = 0;
    std::size_t sameText = 0;
    for (std::size_t i = 0; i < made.size(); ++i) {
        ASSERT_TRUE(made[i].ok);
        EXPECT_TRUE(fl::sameTask(made[i], made[i]));
        bool repeated = false;
        for (std::size_t j = 0; j < i; ++j) {
            if (made[j].questionHtml == made[i].questionHtml) ++sameText;
            if (!fl::sameTask(made[j], made[i])) continue;
            repeated = true;
            // The same task asks the same of the same circuit: the same answer.
            EXPECT_EQ(made[j].answer, made[i].answer);
        }
        distinct += repeated ? 0 : 1;
    }
    EXPECT_GT(sameText, 0u);  // the text alone would call different circuits one task
    EXPECT_GT(distinct, 40u);
    fl::Exercise other = made[0];
    ASSERT_FALSE(other.drawn.empty());
    ASSERT_TRUE(other.dependsOn && other.dependsOn(other.drawn[0]));  // R, L and C in series: every one counts
    other.drawn[0].value *= 2;
    EXPECT_FALSE(fl::sameTask(made[0], other));
    other = made[0];
    other.asked = other.asked == "Z" ? "I" : "Z";
    EXPECT_FALSE(fl::sameTask(made[0], other));
}

TEST_F(CircuitExercise, CompensationAsksMicrofaradForTheLaggingRoot)
{
    const fl::Exercise e = fl::makeCircuitExercise("ac", "Kompensering");
    ASSERT_TRUE(e.ok);
    EXPECT_EQ(e.unit, "µF");
    EXPECT_EQ(e.inputScale, 0.000001);
    EXPECT_LT(e.answer, 1e-3);
    EXPECT_NE(e.questionHtml.find(". Komponenternes værdier står på tegningen. Ønsket effektfaktor: cos φ = 0,9.</p>"),
              std::string::npos);
    EXPECT_NE(e.questionHtml.find("<b>kondensatoren C₁, så cos φ bliver 0,9</b>.</p>"), std::string::npos);
    expectStudentCircuitBack();
}

TEST_F(CircuitExercise, UnknownResistanceGivesCurrentAndOhm)
{
    const fl::Exercise e = fl::makeCircuitExercise("dc", "Find den ukendte modstand");
    ASSERT_TRUE(e.ok);
    EXPECT_EQ(e.unit, "Ω");
    EXPECT_EQ(e.inputScale, 1.0);
    ASSERT_EQ(e.givens.size(), 2u);
    EXPECT_EQ(e.givens[1].name, "I");
    EXPECT_NE(e.questionHtml.find("<b>modstanden R₂</b>"), std::string::npos);
}

TEST_F(CircuitExercise, PowerFactorHasNoUnitAndNoSymbol)
{
    for (int n = 0; n < 60; ++n) {
        const fl::Exercise e = fl::makeCircuitExercise("ac", "R, L og C i parallel");
        ASSERT_TRUE(e.ok);
        if (e.questionHtml.find("effektfaktoren cos φ") == std::string::npos) continue;
        EXPECT_EQ(e.unit, "");
        EXPECT_NE(e.questionHtml.find("<b>effektfaktoren cos φ</b>.</p>"), std::string::npos);
        return;
    }
    ADD_FAILURE() << "cos φ was never asked";
}

TEST_F(CircuitExercise, ClosedOrUnknownTemplatesGiveNoTask)
{
    EXPECT_FALSE(fl::makeCircuitExercise("dc", "Ingen sådan skabelon").ok);
    app::appConfig().lockedPages.insert("veksel");  // switches off "circ:ac|"
    fl::nextNodeId() = 1000;
    EXPECT_FALSE(fl::makeCircuitExercise("ac", "Kompensering").ok);
    EXPECT_FALSE(fl::makeCircuitExercise("ac", "").ok);
    EXPECT_EQ(fl::nextNodeId(), 1000);  // no try was made
    EXPECT_TRUE(fl::makeCircuitExercise("dc", "").ok);
    expectStudentCircuitBack();
}

TEST_F(CircuitExercise, ThrowingOrUnsolvableTemplateLeavesTheStudentCircuit)
{
    fl::CircuitTemplate throwing{
        "Kaster", []() -> fl::Circuit { throw std::runtime_error("x"); }, {{"I", "strømmen"}}, ""};
    fl::CircuitTemplate halfBuilt{
        "Halv",
        [] {
            // becomes current, then the solve fails: an unknown with no way to find it
            return fl::makeCircuit(fl::CircuitMode::dc, {{"U", "12"}}, {fl::resistor(10), fl::newNode("R")});
        },
        {{"I", "strømmen"}},
        ""};
    EXPECT_FALSE(fl::makeCircuitExerciseFrom({throwing}, "dc", "").ok);
    expectStudentCircuitBack();
    EXPECT_FALSE(fl::makeCircuitExerciseFrom({halfBuilt}, "dc", "").ok);
    expectStudentCircuitBack();
}

// Twenty-task sheets of each kind of circuit over many seeds, made as the sheet and the exam make
// them: no task is asked twice. Checked without the dependence found when the task was made: two
// tasks that ask the same of the same template with the same values it depends on have the same
// answer, and kept tasks of one template and asked value never share an answer (a parallel
// circuit's branch current is the same task with two branches or three). Tasks that differ only
// in a value the answer does not depend on are the same.
TEST_F(CircuitExercise, TwentyTaskSheetsAskNoTaskTwice)
{
    for (const char* mode : {"dc", "ac"}) {
        int sameDespiteADrawnValue = 0;
        for (unsigned seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE(std::string(mode) + " seed " + std::to_string(seed));
            fl::reseedRng(seed);
            std::vector<fl::Exercise> made, kept;
            for (int attempt = 0; attempt < 80 && kept.size() < 20; ++attempt) {
                fl::Exercise task = fl::makeExercise(mode);
                if (!task.ok) continue;
                made.push_back(task);
                if (std::none_of(kept.begin(), kept.end(),
                                 [&](const fl::Exercise& k) { return fl::sameTask(k, task); }))
                    kept.push_back(task);
            }
            EXPECT_EQ(kept.size(), 20u);
            for (std::size_t i = 0; i < kept.size(); ++i)
                for (std::size_t j = 0; j < i; ++j) {
                    const fl::Exercise &a = kept[j], &b = kept[i];
                    if (a.category != b.category || a.asked != b.asked) continue;
                    EXPECT_GT(std::fabs(a.answer - b.answer), 1e-9 * std::fabs(a.answer))
                        << a.title << " asks " << a.asked << " twice (tasks " << j + 1 << " and " << i + 1
                        << "): " << a.answer;
                }
            for (std::size_t i = 0; i < made.size(); ++i)
                for (std::size_t j = 0; j < i; ++j) {
                    if (!fl::sameTask(made[j], made[i])) continue;
                    EXPECT_NEAR(made[j].answer, made[i].answer, 1e-9 * std::fabs(made[i].answer)) << made[i].title;
                    sameDespiteADrawnValue +=
                        made[j].drawn.size() != made[i].drawn.size() ||
                        !std::equal(made[j].drawn.begin(), made[j].drawn.end(), made[i].drawn.begin(),
                                    [](const fl::ToolValue& x, const fl::ToolValue& y) {
                                        return x.name == y.name && x.value == y.value;
                                    });
                }
        }
        EXPECT_GT(sameDespiteADrawnValue, 0) << mode;
    }
}

}  // namespace

namespace {

// What a task's answer depends on is asked when two tasks are compared, outside any sheet (the
// sheet and the exam compare the tasks they made): it solves only numbers there, with the same
// verdicts as inside a sheet, and a coil's current beside a parallel resistor and capacitor
// depends on neither of them.
TEST_F(CircuitExercise, WhatAnAnswerDependsOnIsFoundOutsideAnySheet)
{
    struct Asked {
        std::string title, asked, value;
        bool depends;
    };
    std::vector<Asked> inSheet;
    std::vector<fl::Exercise> made;
    for (const char* mode : {"dc", "ac"})
        for (const fl::CircuitTemplate& t : fl::circuitTemplates(mode))
            for (int n = 0; n < 6; ++n) {
                const fl::SheetImages own;
                fl::Exercise task = fl::makeCircuitExercise(mode, t.title);
                ASSERT_TRUE(task.ok) << t.title;
                ASSERT_TRUE(task.dependsOn);
                for (const auto* list : {&task.givens, &task.drawn})
                    for (const fl::ToolValue& v : *list)
                        inSheet.push_back({task.title, task.asked, v.name, task.dependsOn(v)});
                made.push_back(std::move(task));
            }
    std::vector<Asked> outside;
    // No lists are open on a thread of its own: a registration there ends the test program.
    std::thread alone([&] {
        for (const fl::Exercise& task : made)
            for (const auto* list : {&task.givens, &task.drawn})
                for (const fl::ToolValue& v : *list)
                    outside.push_back({task.title, task.asked, v.name, task.dependsOn(v)});
    });
    alone.join();
    ASSERT_EQ(outside.size(), inSheet.size());
    int independent = 0, coilCurrents = 0;
    for (std::size_t i = 0; i < outside.size(); ++i) {
        const Asked &a = inSheet[i], &b = outside[i];
        SCOPED_TRACE(a.title + " asks " + a.asked + ", " + a.value);
        EXPECT_EQ(b.depends, a.depends);
        if (a.title == "R, L og C i parallel" && a.asked == "I_L1") {
            ++coilCurrents;
            EXPECT_EQ(b.depends, a.value == "U" || a.value == "f" || a.value == "L1");
        }
        independent += !b.depends;
    }
    EXPECT_GT(coilCurrents, 0);
    EXPECT_GT(independent, coilCurrents);
}

}  // namespace
