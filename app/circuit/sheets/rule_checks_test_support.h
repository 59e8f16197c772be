#pragma once
// Checks shared by the sheet tests: whole rule lists, values to 1e-9 relative, and the
// value span of a component name as the titles show it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "rules/rule_eval.h"

namespace fl::testing {

struct RuleText {
    std::string var, expr, title, ref;
};

// The rules as written, in order, with nothing parsed yet.
inline void expectRules(const std::vector<CalcStep>& rules, const std::vector<RuleText>& expected)
{
    ASSERT_EQ(rules.size(), expected.size());
    for (std::size_t i = 0; i < rules.size(); ++i) {
        SCOPED_TRACE(std::to_string(i) + ": " + expected[i].var + " = " + expected[i].expr);
        EXPECT_EQ(rules[i].var, expected[i].var);
        EXPECT_EQ(rules[i].expr, expected[i].expr);
        EXPECT_EQ(rules[i].title, expected[i].title);
        EXPECT_EQ(rules[i].ref, expected[i].ref);
        EXPECT_FALSE(rules[i].node);
    }
}

// "var=expr" of each rule.
inline std::vector<std::string> equations(const std::vector<CalcStep>& rules)
{
    std::vector<std::string> out;
    for (const CalcStep& r : rules) out.push_back(r.var + "=" + r.expr);
    return out;
}

inline void expectValue(const VarMap& values, const std::string& name, double expected)
{
    SCOPED_TRACE(name);
    ASSERT_EQ(values.count(name), 1u);
    EXPECT_NEAR(values.at(name), expected, 1e-9 * std::fabs(expected));
}

// Like expectValue, but 1e-9 absolute for values below 1: angles and parts that come out as 0.
inline void expectNearValue(const VarMap& values, const std::string& name, double expected)
{
    SCOPED_TRACE(name);
    ASSERT_EQ(values.count(name), 1u);
    EXPECT_NEAR(values.at(name), expected, 1e-9 * std::max(1.0, std::fabs(expected)));
}

// "R1" as <span class="v">R<sub>1</sub></span>.
inline std::string spanOf(const std::string& name)
{
    const std::string sub = name.substr(1);
    return "<span class=\"v\">" + name.substr(0, 1) + (sub.empty() ? "" : "<sub>" + sub + "</sub>") + "</span>";
}

}  // namespace fl::testing
