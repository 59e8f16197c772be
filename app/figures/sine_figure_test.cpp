/*
 * Checks the sine figure by comparing exact SVG fragments, built with the same lineElement and
 * figText helpers, against the drawn output.
 */
#include "figures/sine_figure.h"

#include "core/symbols.h"
#include "figures/fig_style.h"
#include "figures/illustration_test_support.h"
#include "figures/primitives.h"

using namespace fl;
using namespace figtest;
using namespace illtest;

TEST_F(FigureTest, EffectiveValueLinesStayAtFixedHeights)
{
    struct Case {
        FigureValues vars;
        std::string top, bottom;
    };
    // The first two cases differ only in values, so the same line positions must come out. The
    // third lacks Ueff, whose label then falls back to the bare symbol.
    const Case cases[] = {
        {{{"Umax", 325}, {"Ueff", 229.81}},
         app::svgQuantityLabel("Umax", 325, "V"),
         app::svgQuantityLabel("Ueff", 229.81, "V")},
        {{{"Umax", 10}, {"Ueff", 7.0711}},
         app::svgQuantityLabel("Umax", 10, "V"),
         app::svgQuantityLabel("Ueff", 7.0711, "V")},
        {{{"Umax", 325}}, app::svgQuantityLabel("Umax", 325, "V"), app::svgSymbol("Ueff")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bottom);
        const std::string html = drawSineEffectiveValue(c.vars, solvingFor("Ueff", {"Ueff", "Umax"}));
        const std::string drawn = lastSvg();
        // 85 px and 85/√2 px above the time axis at y 128, whatever the values.
        EXPECT_TRUE(containsText(drawn, lineElement({46, 43}, {430, 43}, "dash")));
        // 128 − 85/√2 = 128 − 60.104, written as 67.9.
        EXPECT_TRUE(containsText(drawn, lineElement({46, 67.9}, {430, 67.9}, "dash")));
        EXPECT_TRUE(containsText(drawn, figText(430, 33, c.top, "end", "")));
        // Labels sit 10 px above their lines: 43 − 10 = 33 and 67.896 − 10 = 57.896. Only Ueff is
        // sought, so only it carries "hl".
        EXPECT_TRUE(containsText(drawn, figText(430, 57.896, c.bottom, "end", "hl")));
        EXPECT_EQ(count(drawn, "<path"), 1);  // the one curve, no phase mark
        EXPECT_EQ(captionOf(html), "Sinuskurve – effektværdien er 0,707 · maksimalværdien");
    }
}
