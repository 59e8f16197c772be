#pragma once
// Random but consistent values for a collection formula, for tests and benchmarks: every
// input drawn in a plausible range, redrawn until the main form gives a positive finite
// value, which is then added under the subject.

#include <cmath>
#include <random>
#include <stdexcept>
#include <string>

#include "core/strings.h"
#include "engine/eval.h"
#include "engine/parser.h"
#include "formulas/formula.h"

namespace fl::testing {

// Angles 1°–89°, power factors and efficiencies below 1, anything else 1–50.
inline double drawInput(const FormulaVar& var, std::mt19937& gen)
{
    auto between = [&gen](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(gen); };
    if (var.unit == "°") return between(1, 89);
    if (app::startsWith(var.symbol, "cosphi") || var.symbol == "eta") return between(0.5, 0.99);
    return between(1, 50);
}

// The main form's value from the inputs, the auxiliary quantities worked out first.
inline double mainValue(const Formula& f, VarMap inputs)
{
    for (const FormulaAux& a : f.aux) inputs[a.symbol] = evalNode(parseExpr(a.expr), inputs);
    return evalNode(parseExpr(f.forms.front().second), inputs);
}

// Rejection keeps the orderings the physics needs (a hypotenuse longer than its leg, a
// slip speed below the synchronous one, a real triangle) without a table of them.
inline VarMap sampleValues(const Formula& f, std::mt19937& gen)
{
    for (int attempt = 0; attempt < 1000; ++attempt) {
        VarMap values;
        for (std::size_t i = 1; i < f.vars.size(); ++i) values[f.vars[i].symbol] = drawInput(f.vars[i], gen);
        const double main = mainValue(f, values);
        if (std::isfinite(main) && main > 0) {
            values[f.forms.front().first] = main;
            return values;
        }
    }
    throw std::runtime_error("no sample values for " + f.id);
}

}  // namespace fl::testing
