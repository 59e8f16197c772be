#include "figures/polygon_figures.h"

#include "core/symbols.h"
#include "figures/figure_test_support.h"
#include "figures/illustration_test_support.h"
#include "figures/svg_reading_test_support.h"

#include <cmath>
#include <limits>

using namespace fl;
using namespace figtest;
using illtest::captionOf;

namespace {

const double missing = std::numeric_limits<double>::quiet_NaN();

// The sought symbol highlighted, every other name one of the formula's own.
HighlightFn solvedFor(const std::string& sought)
{
    return [sought](const std::string& s) { return s == sought ? std::string("hl") : std::string(); };
}

std::vector<SvgPoint> corners(const std::string& svg)
{
    const auto polygons = svgElements(svg, "polygon");
    return polygons.empty() ? std::vector<SvgPoint>{} : pointList(attrText(polygons.front(), "points"));
}

// The thick highlight line laid over a side, with its pixel ends.
std::string highlightLine(const char* x1, const char* y1, const char* x2, const char* y2)
{
    return "<line fill=\"none\" stroke=\"" + ACCENT + "\" stroke-width=\"4.5\" stroke-linecap=\"round\" x1=\"" + x1 +
           "\" y1=\"" + y1 + "\" x2=\"" + x2 + "\" y2=\"" + y2 + "\"/>";
}

}  // namespace

TEST_F(FigureTest, RegularHexagonStandsOnALevelBottomSide)
{
    const std::string html = drawRegularPolygon({{"n", 6}, {"x", 2}, {"A", 10.392}}, solvedFor("A"));
    EXPECT_EQ(captionOf(html), "Regulær 6-kant · tegnet i målestok");
    const std::string svg = lastSvg();
    // Circumradius 2: corners at -120°, -60°, 0°, 60°, 120°, 180°; scale 208 / (2·√3).
    EXPECT_EQ(attrText(svgElements(svg, "polygon").front(), "points"),
              "170,244 290,244 350.1,140 290,36 170,36 109.9,140");
    const auto texts = svgTexts(svg);
    const auto x = findText(texts, "x = 2");
    ASSERT_TRUE(x);
    EXPECT_DOUBLE_EQ(x->x, 230);  // below the middle of the bottom side
    EXPECT_GT(x->y, 244);
    const auto v = findText(texts, "V = 120°");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->fill, MUTED);  // V is no value of this formula
    const auto a = findText(texts, app::svgQuantityLabel("A", 10.392, ""));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->fill, ACCENT);
    EXPECT_DOUBLE_EQ(a->x, 230);  // at the centre (0, 0)
}

TEST_F(FigureTest, PolygonCornerCountMustBeAWholeNumberFromThreeToSixty)
{
    struct Case {
        double n;
        const char* caption;
    };
    const Case cases[] = {
        {2, nullptr},
        {61, nullptr},
        {4.5, nullptr},
        {missing, nullptr},
        {5.00001, nullptr},
        {5.0000001, "Regulær 5-kant · tegnet i målestok"},
        {3, "Regulær 3-kant · tegnet i målestok"},
        {60, "Regulær 60-kant · tegnet i målestok"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        const std::string html = drawRegularPolygon({{"n", c.n}, {"x", 1}}, solvedFor("x"));
        if (!c.caption) {
            EXPECT_EQ(html, "");
            continue;
        }
        EXPECT_EQ(captionOf(html), c.caption);
        const auto pts = corners(lastSvg());
        ASSERT_GE(pts.size(), 2u);
        EXPECT_DOUBLE_EQ(pts[0].y, pts[1].y);  // the first side level at the bottom
        for (const auto& p : pts) EXPECT_LE(p.y, pts[0].y);
    }
}

TEST_F(FigureTest, PolygonForTheAngleFormulasHasSideOneAndNoScaleClaim)
{
    const std::string html = drawRegularPolygon({{"n", 6}, {"V", 120}}, solvedFor("V"));
    EXPECT_EQ(captionOf(html), "Regulær 6-kant");
    const auto texts = svgTexts(lastSvg());
    const auto v = findText(texts, "V = 120°");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->fill, ACCENT);
    EXPECT_FALSE(findText(texts, "x = 1"));

    drawRegularPolygon({{"n", 6}, {"Vs", 720}}, solvedFor("Vs"));
    const auto sum = findText(svgTexts(lastSvg()), app::svgQuantityLabel("Vs", 720, "°"));
    ASSERT_TRUE(sum);
    EXPECT_EQ(sum->fill, ACCENT);
}

TEST_F(FigureTest, TriangleFromThreeSidesWritesItsThreeAngles)
{
    const std::string html = drawHeronTriangle({{"a", 3}, {"b", 4}, {"c", 5}, {"A", 6}}, solvedFor("A"));
    EXPECT_EQ(captionOf(html), figScaleCaption);
    const std::string svg = lastSvg();
    // Third corner (0, 4): b from the origin, c down to (3, 0).
    const auto pts = corners(svg);
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_DOUBLE_EQ(pts[2].x, pts[0].x);
    const auto texts = svgTexts(svg);
    for (const char* angle : {"36,87°", "53,13°", "90°"}) {
        SCOPED_TRACE(angle);
        const auto t = findText(texts, angle);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->fill, MUTED);
    }
    const auto area = findText(texts, "Areal = 6");
    ASSERT_TRUE(area);
    EXPECT_EQ(area->fill, ACCENT);

    drawHeronTriangle({{"a", 3}, {"b", 4}, {"c", 5}}, solvedFor("c"));
    EXPECT_TRUE(findText(svgTexts(lastSvg()), "Areal = ?"));
}

TEST_F(FigureTest, SidesThatMakeNoTriangleDrawNothing)
{
    struct Case {
        double a, b, c;
    };
    const Case cases[] = {{1, 1, 3}, {1, 2, 3}, {3, 1, 1}, {-3, 4, 5}, {3, -4, 5}, {0, 4, 4}, {3, missing, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " " + std::to_string(c.b) + " " + std::to_string(c.c));
        EXPECT_EQ(drawHeronTriangle({{"a", c.a}, {"b", c.b}, {"c", c.c}}, solvedFor("A")), "");
    }
}

TEST_F(FigureTest, NearlyFlatTriangleKeepsItsAnglesNumbers)
{
    // Rounding puts the cosine of the angle at (a, 0) a hair above 1 here.
    drawHeronTriangle({{"a", 61.970428414721056}, {"b", 8.117280609847784}, {"c", 53.85314780487328}}, solvedFor("A"));
    const std::string svg = lastSvg();
    EXPECT_FALSE(containsText(svg, "?°"));
    EXPECT_FALSE(containsText(svg, "nan"));
    EXPECT_TRUE(findText(svgTexts(svg), "0°"));
}

TEST_F(FigureTest, RectangleHighlightsTheSoughtSideOrTheArea)
{
    const std::map<std::string, double> vars{{"a", 4}, {"b", 3}, {"A", 12}};
    drawRectangle(vars, solvedFor("a"));
    // 4 x 3 fitted into 460 x 280: scale 69.33, the bottom side from (91.3, 244) to (368.7, 244).
    std::string svg = lastSvg();
    EXPECT_TRUE(containsText(svg, highlightLine("91.3", "244", "368.7", "244")));
    EXPECT_EQ(findText(svgTexts(svg), app::svgQuantityLabel("a", 4, ""))->fill, ACCENT);

    drawRectangle(vars, solvedFor("A"));
    svg = lastSvg();
    EXPECT_FALSE(containsText(svg, "stroke-width=\"4.5\""));
    EXPECT_EQ(findText(svgTexts(svg), app::svgQuantityLabel("A", 12, ""))->fill, ACCENT);

    // The area missing: its symbol alone, the rectangle still drawn.
    drawRectangle({{"a", 4}, {"b", 3}}, solvedFor("b"));
    EXPECT_TRUE(findText(svgTexts(lastSvg()), "A"));
}

TEST_F(FigureTest, RightTriangleOverlaysTheSoughtSide)
{
    drawRightTriangle({{"a", 4}, {"b", 3}, {"c", 5}}, solvedFor("c"));
    // Hypotenuse from (0, 3) to (4, 0).
    EXPECT_TRUE(containsText(lastSvg(), highlightLine("91.3", "36", "368.7", "244")));
    drawRightTriangle({{"a", 4}, {"b", 3}}, solvedFor("b"));
    const std::string svg = lastSvg();
    EXPECT_TRUE(containsText(svg, highlightLine("91.3", "244", "91.3", "36")));
    EXPECT_TRUE(findText(svgTexts(svg), "c"));
}

TEST_F(FigureTest, ParallelogramAndRhombusDrawTheirHeightAndDiagonals)
{
    drawParallelogram({{"g", 5}, {"h", 2}, {"A", 10}}, solvedFor("h"));
    std::string svg = lastSvg();
    EXPECT_EQ(svgElements(svg, "path").size(), 1u);  // the right-angle mark at the foot
    const auto h = findText(svgTexts(svg), app::svgQuantityLabel("h", 2, ""));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->anchor, "start");
    EXPECT_TRUE(containsText(svg, "stroke-width=\"4.5\""));

    const std::string html = drawRhombus({{"d1", 6}, {"d2", 4}, {"A", 12}}, solvedFor("d2"));
    EXPECT_EQ(captionOf(html), figScaleCaption + " · <span class=\"v\">A</span> = 12");
    svg = lastSvg();
    EXPECT_FALSE(findText(svgTexts(svg), app::svgQuantityLabel("A", 12, "")));  // only in the caption
    const auto lines = svgElements(svg, "line");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(containsText(lines[0], "stroke-dasharray"));      // d1, given
    EXPECT_TRUE(containsText(lines[1], "stroke-width=\"4.5\""));  // d2, sought
}

TEST_F(FigureTest, PolygonsWithoutTheirCornerValuesDrawNothing)
{
    EXPECT_EQ(drawRectangle({{"a", 4}}, solvedFor("b")), "");
    EXPECT_EQ(drawRightTriangle({{"b", 3}, {"c", 5}}, solvedFor("a")), "");
    EXPECT_EQ(drawParallelogram({{"g", 5}, {"A", 10}}, solvedFor("h")), "");
    EXPECT_EQ(drawRhombus({{"d1", 6}}, solvedFor("d2")), "");
    EXPECT_TRUE(openSheetImages().figures().empty());
}
