#include "figures/current_triangle_figure.h"

#include "core/format.h"
#include "core/math_constants.h"
#include "core/symbols.h"
#include "figures/fig_style.h"
#include "figures/illustration_test_support.h"
#include "figures/vector_diagram.h"

#include <cmath>

using namespace fl;
using namespace figtest;
using namespace illtest;

namespace {

const std::string caption =
    "Strømtrekant som i formelsamlingen: U lodret, I<sub>R</sub> i fase med U, I<sub>L</sub> 90° efter (højre), "
    "I<sub>C</sub> 90° før (venstre)";

// The phasor diagram the illustration should ask for.
std::string expectedSvg(const std::vector<Pt>& vectors, const std::vector<std::string>& labels, double total,
                        double phi, const char* totalCls, const char* angleCls)
{
    VectorFig options;
    options.labels = labels;
    options.refAngle = 90;
    options.refLabel = "U";
    options.resultLabel = app::svgQuantityLabel("I", total, "A");
    options.resultClass = totalCls;
    options.angleLabel = "φ = " + app::formatQuantity(phi, "°");
    options.angleClass = angleCls;
    options.phasorMode = true;
    options.grid = true;
    options.unit = "A";
    options.caption = caption;
    figVectorDiagram(vectors, options);
    return lastSvg();
}

std::string label(const char* name, double value)
{
    return app::svgQuantityLabel(name, value, "A");
}

}  // namespace

TEST_F(FigureTest, CurrentTriangleBranchesAndTotal)
{
    struct Case {
        const char* what;
        FigureValues vars;
        std::string sought;
        std::vector<std::string> quantities;
        std::vector<Pt> vectors;
        std::vector<std::string> labels;
        double total, phi;
        const char *totalCls, *angleCls;
    };
    const double phi34 = std::atan2(4, 3) * 180 / fl::pi;
    const Case cases[] = {
        {"coil",
         {{"I", 5}, {"I_R", 3}, {"I_L", 4}},
         "I",
         {"I", "I_R", "I_L"},
         {{0, 3}, {4, 0}},
         {label("I_R", 3), label("I_L", 4)},
         5,
         phi34,
         "hl",
         ""},
        // Given total: still highlighted, as the total closes the triangle.
        {"capacitor larger",
         {{"I", 5}, {"I_R", 3}, {"I_L", 1}, {"I_C", 5}},
         "I_C",
         {"I", "I_R", "I_L", "I_C"},
         {{0, 3}, {1, 0}, {-5, 0}},
         {label("I_R", 3), label("I_L", 1), label("I_C", 5)},
         5,
         phi34,
         "hl",
         ""},
        // Equal reactive currents cancel, but both are drawn.
        {"resonance",
         {{"I", 3}, {"I_R", 3}, {"I_L", 2}, {"I_C", 2}},
         "I",
         {"I", "I_R", "I_L", "I_C"},
         {{0, 3}, {2, 0}, {-2, 0}},
         {label("I_R", 3), label("I_L", 2), label("I_C", 2)},
         3,
         0,
         "hl",
         ""},
        // A negative capacitor current points right and keeps its sign in the label.
        {"negative",
         {{"I_R", 3}, {"I_C", -4}, {"I", 5}},
         "I_R",
         {"I", "I_R", "I_C"},
         {{0, 3}, {4, 0}},
         {label("I_R", 3), label("I_C", -4)},
         5,
         phi34,
         "hl",
         ""},
        // cos φ from I_R and I: the reactive current follows from the two, in the coil's direction.
        {"power factor",
         {{"cosphi", 0.6}, {"I_R", 3}, {"I", 5}},
         "cosphi",
         {"cosphi", "I_R", "I"},
         {{0, 3}, {4, 0}},
         {label("I_R", 3), app::htmlToSvgText("I<sub>X</sub>") + " = 4 A"},
         5,
         phi34,
         "hl",
         "hl"},
        // The total is not a quantity of the formula here: muted.
        {"no total",
         {{"I_R", 3}, {"I_L", 4}},
         "I_L",
         {"I_R", "I_L"},
         {{0, 3}, {4, 0}},
         {label("I_R", 3), label("I_L", 4)},
         5,
         phi34,
         "mut",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string html = drawCurrentTriangle(c.vars, solvingFor(c.sought, c.quantities));
        const std::string drawn = lastSvg();
        EXPECT_EQ(drawn, expectedSvg(c.vectors, c.labels, c.total, c.phi, c.totalCls, c.angleCls));
        EXPECT_EQ(captionOf(html), caption);
    }
}

TEST_F(FigureTest, CurrentTriangleNeedsTwoCurrents)
{
    const HighlightFn hl = solvingFor("I", {"I", "I_R", "I_L", "I_C"});
    const FigureValues cases[] = {
        {{"I_R", 3}},                        // one vector
        {{"I_R", 5}, {"I", 5}},              // no reactive part left over
        {{"I_R", 6}, {"I", 5}},              // more than the total: none either
        {{"I_L", 2}, {"I_C", 2}, {"I", 0}},  // two reactive currents do make a figure
    };
    EXPECT_EQ(drawCurrentTriangle(cases[0], hl), "");
    EXPECT_EQ(drawCurrentTriangle(cases[1], hl), "");
    EXPECT_EQ(drawCurrentTriangle(cases[2], hl), "");
    EXPECT_NE(drawCurrentTriangle(cases[3], hl), "");
}
