#include "figures/shape_figure.h"

#include "figures/angles_arrows.h"
#include "figures/fig_style.h"
#include "figures/figure_test_support.h"
#include "figures/primitives.h"

using namespace fl;
using namespace figtest;

namespace {
const std::vector<Pt> triangle{{0, 0}, {4, 0}, {0, 3}};

std::string body(const std::string& svg)
{
    const auto start = svg.find('>') + 1;
    return svg.substr(start, svg.size() - start - 6);
}
std::string joined(const Fig& fig)
{
    std::string out;
    for (const auto& e : fig.elements) out += e;
    return out;
}
}  // namespace

TEST_F(FigureTest, PolygonShapeIsFittedToScaleWithTheScaleCaption)
{
    const std::string html = figPolygonShape(triangle, ShapeFig{});
    EXPECT_EQ(html,
              "<p class=\"fig\"><img src=\"f:0\" width=\"460\" height=\"280\"></p>"
              "<p class=\"figcap\">Tegnet i målestok · det fundne er fremhævet med blåt</p>");
    // scale min(208 / 3, 280 / 4) = 69.33; centred: offsetX 91.33, offsetY 36.
    EXPECT_EQ(lastSvg(),
              "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 460 280\" width=\"460\" height=\"280\">"
              "<polygon fill=\"#e7edfc\" stroke=\"#1b1f24\" stroke-width=\"2\" stroke-linejoin=\"round\" "
              "points=\"91.3,244 368.7,244 91.3,36\"/></svg>");
}

TEST_F(FigureTest, PolygonShapeDrawsItsMarksInOrder)
{
    ShapeFig shape;
    shape.sides = {{{0, 0}, {4, 0}, "a", "hl"}, {{4, 0}, {0, 3}, "c", ""}};
    shape.rightAngle = true;
    shape.rightAngleAt = {0, 0};
    shape.rightAngleA = {4, 0};
    shape.rightAngleB = {0, 3};
    shape.angles = {{{4, 0}, {0, 0}, {0, 3}, "φ", "hl"}};
    shape.vertexNames = {{{0, 0}, "A"}, {{4, 0}, "B"}};
    shape.showCenterText = true;
    shape.centerPos = {100, 100};  // not used while centerAtCentroid is set
    shape.centerText = "T";
    shape.centerCls = "mut";
    shape.hasCaption = true;
    shape.caption = "Retvinklet";
    std::vector<Pt> seen;
    shape.drawBefore = [&seen](Fig& fig, Pt c) {
        seen.push_back(c);
        fig.elements.push_back("<before/>");
    };
    shape.drawAfter = [&seen](Fig& fig, Pt c) {
        seen.push_back(c);
        fig.elements.push_back("<after/>");
    };
    const std::string html = figPolygonShape(triangle, shape);
    EXPECT_TRUE(containsText(html, "<p class=\"figcap\">Retvinklet</p>"));

    const Pt c{4.0 / 3, 1};  // the centroid
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_DOUBLE_EQ(seen[0].x, c.x);
    EXPECT_DOUBLE_EQ(seen[1].y, c.y);

    Fig expected = fitView(triangle, FitOpts{});
    figPolygon(expected, triangle, "shape");
    expected.elements.push_back("<before/>");
    figLine(expected, {0, 0}, {4, 0}, "hlL");  // only the "hl" side is drawn over
    figPath(expected, {0, 0}, {4, 0}, {0, 3});
    figAngleArc(expected, {4, 0}, {0, 0}, {0, 3}, "", "", 26);
    figSideLabel(expected, {0, 0}, {4, 0}, "a", c, "hl", 0);
    figSideLabel(expected, {4, 0}, {0, 3}, "c", c, "", 0);
    // The angle's label after the sides, at its first spot while that is free.
    const LabelSpot phi = angleArcLabelSpots(expected, {4, 0}, {0, 0}, {0, 3}, "φ", 26).front();
    figAddText(expected, phi.pos.x, phi.pos.y, "φ", phi.anchor, "angt hl");
    figVertexLabel(expected, {0, 0}, c, "A", "vname");
    figVertexLabel(expected, {4, 0}, c, "B", "vname");
    const Pt mid = figMap(expected, c);
    figAddText(expected, mid.x, mid.y, "T", "middle", "mut");
    expected.elements.push_back("<after/>");
    EXPECT_EQ(body(lastSvg()), joined(expected));
}

TEST_F(FigureTest, PolygonShapeViewAndCentreTextPosition)
{
    ShapeFig shape;
    shape.view = {300, 300, 10, 10};
    shape.fitPoints = {{0, 6}};
    shape.showCenterText = true;
    shape.centerAtCentroid = false;
    shape.centerPos = {2, 5};
    shape.centerText = "x";
    figPolygonShape(triangle, shape);  // customView off: 460 × 280 whatever view holds
    Fig fitted = fitView({{0, 0}, {4, 0}, {0, 3}, {0, 6}}, FitOpts{});
    const Pt at = figMap(fitted, {2, 5});
    EXPECT_TRUE(containsText(lastSvg(), "viewBox=\"0 0 460 280\""));
    EXPECT_TRUE(containsText(lastSvg(), figText(at.x, at.y, "x", "middle", "")));

    shape.customView = true;
    figPolygonShape(triangle, shape);
    EXPECT_TRUE(containsText(lastSvg(), "viewBox=\"0 0 300 300\""));
}
