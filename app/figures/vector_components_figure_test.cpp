#include "figures/vector_components_figure.h"

#include "core/symbols.h"
#include "figures/angles_arrows.h"
#include "figures/fig_style.h"
#include "figures/illustration_test_support.h"
#include "figures/vector_diagram.h"

#include <cmath>

using namespace fl;
using namespace figtest;
using namespace illtest;

namespace {

struct Expected {
    double x, y, v, V;
    const char *xCls, *yCls, *vCls, *VCls;
};

// The diagram of one vector with its legs, as the illustration should ask for it.
std::string expectedSvg(const Expected& e)
{
    VectorFig options;
    options.rightTriangle = true;
    options.grid = true;
    options.xLegLabel = app::svgQuantityLabel("x", e.x, "");
    options.xLegClass = e.xCls;
    options.yLegLabel = app::svgQuantityLabel("y", e.y, "");
    options.yLegClass = e.yCls;
    options.resultLabel = app::svgQuantityLabel("v", e.v, "");
    options.resultClass = e.vCls;
    options.angleLabel = angleLabel("V", e.V);
    options.angleClass = e.VCls;
    options.caption = figScaleCaption;
    figVectorDiagram({{e.x, e.y}}, options);
    return lastSvg();
}

}  // namespace

TEST_F(FigureTest, VectorComponentsCompleteTheMissingPair)
{
    struct Case {
        const char* formula;
        FigureValues vars;
        std::string sought;
        std::vector<std::string> quantities;
        Expected expected;
        const char* angleText;
    };
    const double y30 = 10 * std::sin(degToRad(30)), x60 = 10 * std::cos(degToRad(-60)),
                 y60 = 10 * std::sin(degToRad(-60));
    const double x120 = 10 * std::cos(degToRad(120));
    const Case cases[] = {
        // Length from the components: the angle is worked out and muted.
        {"vecL",
         {{"v", 5}, {"x", 3}, {"y", 4}},
         "v",
         {"v", "x", "y"},
         {3, 4, 5, 53.130102354, "", "", "hl", "mut"},
         "V = 53,13°"},
        {"vecX",
         {{"x", 8.6603}, {"v", 10}, {"V", 30}},
         "x",
         {"x", "v", "V"},
         {8.6603, y30, 10, 30, "hl", "mut", "", ""},
         "V = 30°"},
        // Below the x axis: the value of V is shown as given.
        {"vecY",
         {{"y", y60}, {"v", 10}, {"V", -60}},
         "y",
         {"y", "v", "V"},
         {x60, y60, 10, -60, "mut", "hl", "", ""},
         "V = −60°"},
        // Only the components: both the length and the angle are worked out.
        {"components",
         {{"x", -3}, {"y", 4}},
         "y",
         {"x", "y"},
         {-3, 4, 5, 126.86989765, "", "hl", "mut", "mut"},
         "V = 126,87°"},
        {"vecX",
         {{"x", x120}, {"v", 10}, {"V", 120}},
         "v",
         {"x", "v", "V"},
         {x120, 10 * std::sin(degToRad(120)), 10, 120, "", "mut", "hl", ""},
         "V = 120°"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula + std::string(" ") + c.angleText);
        const std::string html = drawVectorComponents(c.vars, solvingFor(c.sought, c.quantities));
        const std::string drawn = lastSvg();
        EXPECT_EQ(drawn, expectedSvg(c.expected));
        EXPECT_TRUE(containsText(drawn, ">" + std::string(c.angleText) + "</text>"));
        EXPECT_EQ(captionOf(html), figScaleCaption);
    }
}

TEST_F(FigureTest, VectorComponentsWithoutAPointDrawNothing)
{
    const HighlightFn hl = solvingFor("v", {"v", "x", "y"});
    for (const FigureValues& vars :
         {FigureValues{}, FigureValues{{"x", 3}, {"v", 5}}, FigureValues{{"V", 30}, {"y", 2}}})
        EXPECT_EQ(drawVectorComponents(vars, hl), "");
    EXPECT_TRUE(openSheetImages().figures().empty());
}
