#pragma once
// Test support: a formula task's answer checked by evaluating the formula's main form again.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/eval.h"
#include "engine/parser.h"
#include "formulas/lookups.h"
#include "practice/engine/exercise.h"

namespace fl::test {

// The answer put back into the main form must give the main value again.
inline void expectAnswerSolvesTheFormula(const fl::Exercise& e)
{
    const fl::Formula* f = fl::findFormula(e.subKey);
    ASSERT_NE(f, nullptr) << e.subKey;
    fl::VarMap vals;
    for (const auto& g : e.givens) vals[g.name] = g.value;
    std::string unknown;
    for (const auto& v : f->vars)
        if (!vals.count(v.symbol)) unknown = v.symbol;
    ASSERT_FALSE(unknown.empty()) << f->id;
    EXPECT_EQ(f->altForms.count(unknown), 0u) << f->id << " asks " << unknown;
    vals[unknown] = e.answer;
    const std::string& mainSymbol = f->forms.front().first;
    for (const auto& a : f->aux) vals[a.symbol] = fl::evalNode(fl::parseExpr(a.expr), vals);
    const double m = fl::evalNode(fl::parseExpr(f->forms.front().second), vals);
    const double want = unknown == mainSymbol ? e.answer : vals.at(mainSymbol);
    // A count is asked as the whole number drawn, beside a main value shown rounded.
    const fl::FormulaVar* asked = fl::findVar(*f, unknown);
    const double tolerance = asked && fl::isCount(*asked) ? 0.005 : 1e-6;
    EXPECT_NEAR(m, want, tolerance * std::abs(want)) << f->id << " unknown " << unknown;
}

}  // namespace fl::test
