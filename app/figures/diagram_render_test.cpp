// Every triangle, polygon and shape illustration and every kind of vector diagram is a
// well-formed SVG document that Qt's renderer draws without complaint, in both themes, and
// the illustrations show the sought quantity in the accent colour.
#include "core/palette.h"
#include "core/registries.h"
#include "core/symbols.h"
#include "figures/drawer_helpers.h"
#include "figures/phase_triangles.h"
#include "figures/polygon_figures.h"
#include "figures/shape_figures.h"
#include "figures/svg_render_test_support.h"
#include "figures/vector_diagram_test_support.h"
#include "figures/vector_diagram.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

using namespace fl;

namespace {

using Vars = std::map<std::string, double>;
using Drawer = std::function<std::string(const Vars&, const HighlightFn&)>;

struct Illustration {
    const char* id;
    Drawer draw;
    Vars vars;
    const char* sought;
};

Drawer triangle(const char* id)
{
    return [id](const Vars& vars, const HighlightFn& hl) { return phaseTriangleFigure(id, vars, hl); };
}

// One solved formula per figure id.
const std::vector<Illustration>& illustrations()
{
    static const std::vector<Illustration> all{
        {"ZRL", triangle("ZRL"), {{"R", 30}, {"XL", 40}, {"Z", 50}}, "Z"},
        {"ZRC", triangle("ZRC"), {{"R", 30}, {"XC", 40}, {"Z", 50}}, "XC"},
        {"ZRLC", triangle("ZRLC"), {{"R", 40}, {"XL", 20}, {"XC", 50}, {"Z", 50}}, "R"},
        {"Zcoil", triangle("Zcoil"), {{"R", 30}, {"RL", 10}, {"XL", 30}, {"Z", 50}}, "Z"},
        {"URL", triangle("URL"), {{"UR", 3}, {"UL", 4}, {"U", 5}}, "UL"},
        {"URC", triangle("URC"), {{"UR", 3}, {"UC", 4}, {"U", 5}}, "U"},
        {"URLC", triangle("URLC"), {{"UR", 4}, {"UL", 5}, {"UC", 2}, {"U", 5}}, "UR"},
        {"cosZ", triangle("cosZ"), {{"R", 40}, {"Z", 50}, {"cosphi", 0.8}}, "cosphi"},
        {"cosU", triangle("cosU"), {{"UR", 4}, {"U", 5}, {"cosphi", 0.8}}, "U"},
        {"cosP", triangle("cosP"), {{"P", 400}, {"S", 500}, {"cosphi", 0.8}}, "P"},
        {"SPQ", triangle("SPQ"), {{"P", 400}, {"Q", 300}, {"S", 500}}, "Q"},
        {"Pac", triangle("Pac"), {{"U", 230}, {"I", 2}, {"P", 400}}, "P"},
        {"Qac", triangle("Qac"), {{"U", 230}, {"I", 2}, {"phi", 30}, {"Q", 230}}, "Q"},
        {"phiT", triangle("phiT"), {{"cosphi", 0.8}, {"phi", 36.87}}, "phi"},
        {"rt", drawRightTriangle, {{"a", 4}, {"b", 3}, {"c", 5}}, "c"},
        {"trig", drawTrigTriangle, {{"mod", 3}, {"hyp", 5}, {"V", 36.87}}, "mod"},
        {"t45", drawTriangle4545, {{"x", 2}, {"y", 2.8284}}, "y"},
        {"t30", drawTriangle3060, {{"a", 1}, {"b", 1.7321}, {"c", 2}}, "b"},
        {"triA", drawTriangleArea, {{"g", 5}, {"h", 2}, {"A", 5}}, "h"},
        {"triS", drawTriangleSAS, {{"a", 4}, {"b", 3}, {"C", 60}, {"A", 5.196}}, "C"},
        {"heron", drawHeronTriangle, {{"a", 3}, {"b", 4}, {"c", 5}, {"A", 6}}, "A"},
        {"rect", drawRectangle, {{"a", 4}, {"b", 3}, {"A", 12}}, "b"},
        {"square", drawSquare, {{"a", 3}, {"A", 9}}, "A"},
        {"paral", drawParallelogram, {{"g", 5}, {"h", 2}, {"A", 10}}, "g"},
        {"trap", drawTrapezoid, {{"a", 3}, {"b", 6}, {"h", 2}, {"A", 9}}, "a"},
        {"rhomb", drawRhombus, {{"d1", 6}, {"d2", 4}, {"A", 12}}, "d1"},
        {"poly", drawRegularPolygon, {{"n", 6}, {"x", 2}, {"A", 10.392}}, "x"},
    };
    return all;
}

// One diagram of every mode: components, vector sum, from the origin, and phasors with a
// turning reference, branch currents with an angle mark, and a phase angle at the tip.
void drawEveryVectorDiagram()
{
    VectorFig components;
    components.rightTriangle = true;
    components.grid = true;
    components.xLegLabel = app::svgQuantityLabel("x", 3, "");
    components.xLegClass = "hl";
    components.yLegLabel = "y";
    components.resultLabel = "v = 5";
    components.angleLabel = "V = 53,13°";
    figVectorDiagram({{3, 4}}, components);

    VectorFig sum;
    sum.grid = true;
    sum.resultLabel = "v = 5";
    sum.resultClass = "hl";
    sum.angleLabel = "V = 33°";
    sum.angleClass = "hl";
    sum.caption = "Vektorerne lagt i forlængelse af hinanden · resultanten er blå";
    figVectorDiagram({{3, 1}, {1, 3}, {-1, 1}, {2, -1}, {1, 1}}, sum);

    VectorFig fromOrigin = sum;
    fromOrigin.fromOrigin = true;
    figVectorDiagram({{3, 1}, {-1, 2}}, fromOrigin);

    VectorFig series;
    series.phasorMode = true;
    series.grid = true;
    series.unit = "V";
    series.refAngle = 40;
    series.refLabel = "I";
    series.labels = {app::svgSymbol("UR"), app::svgSymbol("UL"), app::svgSymbol("UC")};
    series.resultLabel = app::svgQuantityLabel("U", 5, "V");
    series.resultClass = "hl";
    series.angleLabel = "φ = 36,87°";
    series.angleClass = "hl";
    figVectorDiagram({polarPt(4, 40), polarPt(6, 130), polarPt(3, -50)}, series);

    const VectorFig branches = figtest::branchCurrents();
    figVectorDiagram(figtest::branchVectors, branches);

    VectorFig tip = branches;
    tip.angleMarks.clear();
    tip.angleLabel = "φ = 3°";
    figVectorDiagram({{0.1, 2}, {0, 1}}, tip);
}

}  // namespace

TEST(DiagramRendering, EveryIllustrationRendersAndHighlightsTheSoughtQuantity)
{
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        app::currentPalette() = dark ? app::darkPalette() : app::lightPalette();
        const std::string accentText = "font-weight=\"bold\" fill=\"" + app::currentPalette().accent + "\"";
        for (const Illustration& ill : illustrations()) {
            SCOPED_TRACE(ill.id);
            const fl::SheetImages images;
            const std::string sought = ill.sought;
            const HighlightFn hl = [&ill, sought](const std::string& s) {
                if (s == sought) return std::string("hl");
                return ill.vars.count(s) ? std::string() : std::string("mut");
            };
            const std::string html = ill.draw(ill.vars, hl);
            ASSERT_NE(html, "");
            ASSERT_EQ(openSheetImages().figures().size(), 1u);
            // As the screen shows it: the ink in the theme's colours.
            const std::string svg = app::themedColours(openSheetImages().figures().front(), app::currentPalette());
            EXPECT_NE(svg.find(accentText), std::string::npos);
            figtest::expectRendersCleanly(svg);
        }
    }
    app::currentPalette() = app::lightPalette();
}

TEST(DiagramRendering, EveryKindOfVectorDiagramRenders)
{
    for (const auto& [theme, figures] : figtest::figuresInBothThemes(drawEveryVectorDiagram)) {
        SCOPED_TRACE(theme);
        ASSERT_EQ(figures.size(), 6u);
        for (std::size_t i = 0; i < figures.size(); ++i) {
            SCOPED_TRACE(i);
            figtest::expectRendersCleanly(figures[i]);
        }
    }
}
