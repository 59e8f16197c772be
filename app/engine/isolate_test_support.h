/*
 * Runs isolate for the tests and turns its lines into comparable text, replacing each image tag,
 * which carries only a registry index, with the tree of the formula behind it.
 */
#pragma once
// Reading the lines of an isolation back in tests: formula images become their trees.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/html.h"
#include "core/registries.h"
#include "engine/isolate.h"
#include "engine/parser.h"
#include "engine/tree_text_test_support.h"

namespace fl::testing {

inline std::string v(const std::string& symbol)
{
    return app::htmlValueSpan(symbol);
}

// Markup as it stands, or "img:" + the tree of a registered formula image.
inline std::string shown(const std::string& html)
{
    const std::string head = "<img class=\"math\" src=\"m:";
    if (html.rfind(head, 0) != 0) return html;
    // The number follows the prefix directly, and stoul stops at the first character that is not a
    // digit.
    const std::size_t index = std::stoul(html.substr(head.size()));
    return "img:" + fl::treeText(fl::openSheetImages().formulas().at(index));
}

struct Line {
    std::string left, right, note;
};

inline std::vector<Line> lines(const Isolated& iso)
{
    std::vector<Line> out;
    for (const fl::EqStep& s : iso.steps) {
        // A non-fatal check, because the fatal kind cannot be used in a function that returns a
        // value.
        EXPECT_FALSE(s.noEquals);
        out.push_back({shown(s.left), shown(s.right), s.note});
    }
    return out;
}

inline void expectLines(const std::vector<Line>& got, const std::vector<Line>& want)
{
    // Ends the comparison on unequal lengths, so the loop never indexes past the shorter list.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i));
        EXPECT_EQ(got[i].left, want[i].left);
        EXPECT_EQ(got[i].right, want[i].right);
        EXPECT_EQ(got[i].note, want[i].note);
    }
}

inline Isolated isolated(const std::string& expr, const std::string& subject, const std::string& target)
{
    Isolated out;
    // A failed solve is reported, yet the lines made so far are still returned.
    EXPECT_TRUE(fl::isolate(fl::parseExpr(expr), subject, target, out));
    return out;
}

}  // namespace fl::testing
