// Every kind of figure the kit emits must be well-formed XML that Qt's SVG renderer draws
// without complaint, in both themes.
#include "core/palette.h"
#include "core/registries.h"
#include "core/strings.h"
#include "core/symbols.h"
#include "figures/angles_arrows.h"
#include "figures/fig.h"
#include "figures/fig_style.h"
#include "figures/primitives.h"
#include "figures/seg_bar.h"
#include "figures/series_parallel.h"
#include "figures/shape_figure.h"
#include "figures/wave_plot.h"

#include "figures/svg_render_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace fl;

namespace {

// A data figure holding one of every primitive.
std::string everyPrimitive()
{
    // The two points span 4 x 3, and the shapes below are given in those data coordinates rather
    // than in pixels.
    Fig fig = fitView({{0, 0}, {4, 3}}, FitOpts{});
    figPolygon(fig, {{0, 0}, {4, 0}, {0, 3}}, "shape");
    figLine(fig, {0, 0}, {4, 3}, "hlL");
    figLine(fig, {0, 1}, {4, 1}, "dash");
    figPath(fig, {0, 0}, {4, 0}, {0, 3});
    figArc(fig, {0, 0}, 1, 0, 120, "sector", "hit hsel");
    // The arcs differ in closing style (sector, segment, open) and in sweep, 120, 90 and 270
    // degrees, so that arcs both below and above a half turn are rendered.
    figArc(fig, {4, 0}, 1, 90, 180, "segment", "ln");
    figArc(fig, {2, 2}, 0.5, 0, 270, "", "ang");
    figCircle(fig, {2, 1}, 0.5, "thin");
    figNode(fig, {4, 3});
    // The angles 350 and 10 lie on either side of zero, 20 degrees apart as the label says.
    figAngleSweep(fig, {0, 0}, 350, 10, angleLabel("phi", 20), "angt hl", 36);
    figAngleArc(fig, {4, 0}, {0, 0}, {0, 3}, "α", "angt", 26);
    figDataArrow(fig, {0, 0}, {3, 2}, "res");
    figDataArrow(fig, {0, 3}, {3, 3}, "c3");
    figTextAt(fig, {1, 1}, app::svgQuantityLabel("U_R", 5, "V"), 4, -4, "start", "vl2");
    figSideLabel(fig, {0, 0}, {4, 0}, "a", {0, 3}, "hl", 0);
    figVertexLabel(fig, {0, 3}, {1, 1}, "C", "vname");
    // Text from outside the program, escaped where it enters the figure.
    figAddText(fig, 100, 100, app::htmlAttrEscape("Bent's <tavle> & \"gruppe\""), "start", "tick tbig");
    return emitFig(fig, "Alle", 540);
}

// The counterpart on a pixel canvas: positions are written directly, with no fit and no scale.
// Several parts sit on the wire drawn first: R2 on its top edge, the node on its upper right
// corner and the current arrow along its right side.
std::string everyPixelPrimitive()
{
    PixFig fig;
    fig.width = 400;
    fig.height = 200;
    figPolyline(fig, {{20, 20}, {380, 20}, {380, 180}});
    figPlates(fig, 20, 100, "U", "", "left");
    pixBox(fig, 60, 40, 200, 120, "Gruppe A");
    figMeter(fig, 300, 100, "A", {{"viser 2 A", "mut"}, {"indre R = 0,1 Ω", "mut"}}, "right");
    figMeter(fig, 120, 100, "V", {{"U", "hl"}}, "top");
    figResistor(fig, 200, 100, true, "R1", "10 Ω", "hl", "mut");
    figResistor(fig, 200, 20, false, "R2", "", "glab", "");
    pixCurrentArrow(fig, 380, 60, 380, 120, "I", "hl");
    pixNode(fig, 380, 20);
    // figArrow only returns the element's markup, unlike the calls above that take the figure, so
    // it has to be appended by hand.
    fig.elements.push_back(figArrow(30, 150, 90, 150, "ref", 9, 4.5));
    return emitPixFig(fig, "");
}

// Registers one document per emit call and ignores the returned HTML. The test reads the documents
// from the registry and counts them, so a call added or removed here changes the number expected
// there.
void drawEveryKindOfFigure()
{
    everyPrimitive();
    everyPixelPrimitive();
    // The first name is finished SVG markup: the index is lowered by 4 and an empty tspan moves
    // the baseline back up by 4. The second item leaves its value and name class empty.
    const std::vector<SchematicItem> items{
        {"R<tspan dy=\"4\" font-size=\"11\">1</tspan><tspan dy=\"-4\"></tspan>", "10 Ω", "hl", "mut"},
        {"R2", "", "", "mut"}};
    // The schematic drawers take these labels by pointer, and nullptr stands for a label that is
    // left out, so the calls below mix present and absent ones.
    const SchematicLabel source{"U", ""}, total{"R = 5 Ω", "hl"}, current{"I", "hl"};
    drawParallel(items, &source, &total, &current, "");
    drawParallel(items, nullptr, &total, nullptr, "Uden kilde");
    drawSeries(items, &source, &current, "");
    // The empty case: no items and no labels must still produce a document, since it is one of
    // those counted.
    drawSeries({}, nullptr, nullptr, "");
    WavePlot plot;
    // The second level is the effective value, 75 / sqrt(2), about 53.0. The first label goes
    // through htmlToSvgText because sub is an HTML tag that SVG text does not know.
    plot.levels = {{75, app::htmlToSvgText("U<sub>max</sub>"), ""}, {75 / std::sqrt(2.0), "U", "mut"}};
    plot.phi = 40;
    figWavePlot({{75, 0, "w1", "u"}, {50, 40, "w2", "i"}}, plot);
    // The last name is handed over raw, so the document parses only if figSegBar escapes it. The
    // negative value tests a bar of the other sign.
    figSegBar({{"U_R", 3}, {"U_L", -2}, {"Kaffe & <te>", 1}}, "V", "Fordeling");
    ShapeFig shape;
    shape.sides = {{{0, 0}, {4, 0}, "a", "hl"}};
    shape.rightAngle = true;
    shape.rightAngleB = {0, 3};
    shape.rightAngleA = {4, 0};
    shape.angles = {{{4, 0}, {0, 0}, {0, 3}, "φ", "hl"}};
    shape.vertexNames = {{{0, 0}, "A"}};
    shape.showCenterText = true;
    // The area of the triangle drawn below: 4 * 3 / 2 = 6.
    shape.centerText = "A = 6";
    figPolygonShape({{0, 0}, {4, 0}, {0, 3}}, shape);
    figPolygonShape({{1, 1}, {1, 1}}, ShapeFig{});  // degenerate: every corner on one point
}

}  // namespace

TEST(FigureRendering, EveryEmittedDocumentParsesAndRenders)
{
    for (const auto& [theme, figures] : figtest::figuresInBothThemes(drawEveryKindOfFigure)) {
        SCOPED_TRACE(theme);
        // One data figure, one pixel figure, two parallel, two series, one wave plot, one bar and
        // two shapes make 10. A wrong count ends the test here, before the indices in the trace
        // could point at the wrong drawing.
        ASSERT_EQ(figures.size(), 10u);
        for (std::size_t i = 0; i < figures.size(); ++i) {
            SCOPED_TRACE(i);
            figtest::expectRendersCleanly(figures[i]);
        }
    }
}
