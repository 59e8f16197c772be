/*
 * Checks the shape drawings by reading their SVG back. A test draws a figure, fetches the result
 * with lastSvg() and looks up texts and elements in it, so lastSvg() has to be called again after
 * a further drawing. Derived sides are found by labels built with app::svgQuantityLabel, so both
 * the name and the formatted value must match. The highlight function passed in decides the
 * expected colour: ACCENT for a sought quantity, while fixed or worked-out parts stay MUTED
 * whatever it returns.
 */
#include "figures/shape_figures.h"

#include "core/symbols.h"
#include "figures/figure_test_support.h"
#include "figures/svg_reading_test_support.h"

#include <cmath>

using namespace fl;
using namespace figtest;

namespace {

// Every name is highlighted: the fixed angles must stay muted all the same.
const HighlightFn everything = [](const std::string&) { return std::string("hl"); };

// The lambda holds its own copy of the name, so it stays valid after the argument is gone.
HighlightFn solvedFor(const std::string& sought)
{
    return [sought](const std::string& s) { return s == sought ? std::string("hl") : std::string(); };
}

// Matches the whole text content with an empty unit; a side that is missing or has another value
// gives nullopt.
std::optional<SvgText> textOf(const std::vector<SvgText>& texts, const char* name, double value)
{
    return findText(texts, app::svgQuantityLabel(name, value, ""));
}

}  // namespace

TEST_F(FigureTest, ThirtySixtyTriangleWorksOutTheSidesItIsNotGiven)
{
    const double r3 = std::sqrt(3.0);
    struct Case {
        std::map<std::string, double> vars;
        double a, b, c;
    };
    // The last case starts from b alone: a = 2√3 / √3 = 2 and c = 2·2 = 4.
    const Case cases[] = {
        {{{"a", 1}, {"c", 2}}, 1, r3, 2},
        {{{"a", 1}, {"b", r3}}, 1, r3, 2},
        {{{"c", 2}}, 1, r3, 2},
        {{{"b", 2 * r3}}, 2, 2 * r3, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a);
        ASSERT_NE(drawTriangle3060(c.vars, everything), "");
        const auto texts = svgTexts(lastSvg());
        EXPECT_TRUE(textOf(texts, "a", c.a));
        EXPECT_TRUE(textOf(texts, "b", c.b));
        EXPECT_TRUE(textOf(texts, "c", c.c));
        for (const char* angle : {"30°", "60°"}) {
            const auto t = findText(texts, angle);
            // Must stop the test here on failure, since the next line dereferences t.
            ASSERT_TRUE(t);
            EXPECT_EQ(t->fill, MUTED);
        }
    }
}

TEST_F(FigureTest, FortyFiveTriangleWorksOutLegOrHypotenuse)
{
    // Backwards from the hypotenuse: x = 3√2 / √2 = 3.
    drawTriangle4545({{"y", 3 * std::sqrt(2.0)}}, solvedFor("x"));
    auto texts = svgTexts(lastSvg());
    EXPECT_TRUE(textOf(texts, "x", 3));
    EXPECT_EQ(findText(texts, "45°")->fill, MUTED);

    drawTriangle4545({{"x", 1}}, everything);
    texts = svgTexts(lastSvg());
    EXPECT_TRUE(textOf(texts, "y", std::sqrt(2.0)));
    EXPECT_EQ(findText(texts, "45°")->fill, MUTED);
}

TEST_F(FigureTest, TrigTriangleNeedsTwoPositiveLegs)
{
    // The adjacent leg is not given: hos = √(5² − 3²) = 4.
    drawTrigTriangle({{"mod", 3}, {"hyp", 5}, {"V", 36.87}}, solvedFor("V"));
    const auto texts = svgTexts(lastSvg());
    EXPECT_TRUE(textOf(texts, "hos", 4));
    const auto v = findText(texts, app::svgSymbol("V") + " = 36,87°");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->fill, ACCENT);

    struct Case {
        std::map<std::string, double> vars;
        const char* why;
    };
    // With a leg of 6 and a hypotenuse of 5, 25 − 36 is negative, so no other leg exists. The last
    // case pins down that V is not used to work out lengths: an angle and one length give no
    // figure.
    const Case cases[] = {
        {{{"mod", 6}, {"hyp", 5}}, "mod longer than hyp"},
        {{{"hos", 6}, {"hyp", 5}}, "hos longer than hyp"},
        {{{"mod", 0}, {"hos", 4}}, "mod 0"},
        {{{"mod", 3}, {"hos", -4}}, "hos negative"},
        {{{"V", 30}, {"hyp", 5}}, "one length only"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(drawTrigTriangle(c.vars, solvedFor("V")), "");
    }
}

TEST_F(FigureTest, SquareHighlightsBothSidesWhenItsSideIsSought)
{
    drawSquare({{"a", 3}, {"A", 9}}, solvedFor("a"));
    std::string svg = lastSvg();
    std::size_t thick = 0;
    // Each comparison adds 0 or 1. The width is compared as text, so it has to be written exactly
    // as 4.5.
    for (const auto& line : svgElements(svg, "line")) thick += attrText(line, "stroke-width") == "4.5";
    EXPECT_EQ(thick, 2u);

    // A missing area: its symbol alone in the middle, the square still drawn.
    drawSquare({{"a", 3}}, solvedFor("a"));
    svg = lastSvg();
    const auto a = findText(svgTexts(svg), "A");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->fill, TEXT);
    EXPECT_EQ(drawSquare({{"A", 9}}, solvedFor("a")), "");  // no side: no corners
}

TEST_F(FigureTest, ThirdSideOfTheTwoSidesTriangleIsMutedAndWorkedOut)
{
    // The law of cosines with cos 90° = 0 leaves c = √(4² + 3²) = 5. That side is no variable of
    // the formula, hence muted even though everything is highlighted.
    drawTriangleSAS({{"a", 4}, {"b", 3}, {"C", 90}, {"A", 6}}, everything);
    const auto texts = svgTexts(lastSvg());
    const auto c = textOf(texts, "c", 5);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->fill, MUTED);
    const auto angle = findText(texts, "C = 90°");
    ASSERT_TRUE(angle);
    EXPECT_EQ(angle->fill, ACCENT);
}

TEST_F(FigureTest, HeightsStandWhereTheShapesPutThem)
{
    // Trapezoid 3 over 6, height 2: the height in the middle, its label right of it.
    drawTrapezoid({{"a", 3}, {"b", 6}, {"h", 2}, {"A", 9}}, solvedFor("h"));
    std::string svg = lastSvg();
    // scale min(208 / 2, 280 / 6) = 46.67, centred: x 6·0.5 → 230, y 2 → 93.3, y 0 → 186.7.
    EXPECT_TRUE(containsText(svg, "x1=\"230\" y1=\"93.3\" x2=\"230\" y2=\"186.7\""));
    const auto h = findText(svgTexts(svg), app::svgQuantityLabel("h", 2, ""));
    ASSERT_TRUE(h);
    // 8 px to the right of the height line at x 230.
    EXPECT_DOUBLE_EQ(h->x, 238);
    EXPECT_EQ(h->fill, ACCENT);
    // The trapezoid carries no right-angle mark, which would show up as a path.
    EXPECT_EQ(svgElements(svg, "path").size(), 0u);

    // Triangle with height: the apex at 0.3·g, a right-angle mark at its foot.
    drawTriangleArea({{"g", 5}, {"h", 2}, {"A", 5}}, solvedFor("A"));
    svg = lastSvg();
    EXPECT_EQ(svgElements(svg, "path").size(), 1u);
    EXPECT_TRUE(containsText(svg, "stroke-dasharray"));
    const auto area = findText(svgTexts(svg), app::svgQuantityLabel("A", 5, ""));
    ASSERT_TRUE(area);
    EXPECT_EQ(area->fill, ACCENT);
}
