#pragma once
// Test helpers: evaluate a formula of the collection and check that its stored
// forms give every input back. Shared by the formula and example tests.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/eval.h"
#include "engine/parser.h"
#include "formulas/formula.h"

namespace fl::testing {

// The values plus the auxiliary quantities computed from them, in order.
inline VarMap withAux(const Formula& f, VarMap values)
{
    for (const FormulaAux& a : f.aux) values[a.symbol] = evalNode(parseExpr(a.expr), values);
    return values;
}

// The main form's value from the other quantities.
inline double evalMain(const Formula& f, const VarMap& given)
{
    return evalNode(parseExpr(f.forms.front().second), withAux(f, given));
}

inline bool relClose(double got, double want, double tol = 1e-9)
{
    return std::fabs(got - want) <= tol * std::fabs(want);
}

// Each stored form is evaluated without its own symbol in the map, so a form that
// uses the quantity it solves for, or any symbol foreign to the formula, fails here.
// Returns whether every form gave its quantity back.
inline bool expectStoredFormsRecover(const Formula& f, const VarMap& full)
{
    bool ok = true;
    for (std::size_t i = 1; i < f.forms.size(); ++i) {
        const auto& [symbol, expr] = f.forms[i];
        SCOPED_TRACE(f.id + ": " + symbol + " = " + expr);
        VarMap given = full;
        given.erase(symbol);
        double got = NAN;
        try {
            got = evalNode(parseExpr(expr), withAux(f, given));
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
            ok = false;
            continue;
        }
        const bool back = relClose(got, full.at(symbol));
        EXPECT_TRUE(back) << "got " << got << ", want " << full.at(symbol);
        ok = ok && back;
    }
    return ok;
}

}  // namespace fl::testing
