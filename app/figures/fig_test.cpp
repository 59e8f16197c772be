/*
 * Pins down the numbers and markup that figures are built from: coordinates as text, the fit of
 * data points into a canvas, and the emitted document with its HTML. The fit tests check scale and
 * offsets first and then send points through figMap, which tells a wrong fit from a wrong mapping.
 * The emit test needs the FigureTest fixture and reads the registered document back through
 * lastSvg.
 */
#include "figures/fig.h"

#include "figures/figure_test_support.h"

#include <cmath>
#include <limits>

using namespace fl;
using namespace figtest;

TEST(FmtCoord, RoundsHalvesAwayFromZeroAndNeverPrintsMinusZero)
{
    struct Case {
        double v;
        const char* text;
    };
    // One decimal is kept and a trailing ".0" dropped: 12.04 gives "12", while the exact half 2.25
    // goes to "2.3" and -2.25 to "-2.3". -0.04 rounds to minus zero, which must read "0". Large
    // values are written out without an exponent.
    const Case cases[] = {
        {12.04, "12"},   {2.25, "2.3"}, {-2.25, "-2.3"},   {-0.04, "0"},
        {-0.0, "0"},     {128, "128"},  {-7.46, "-7.5"},   {0.05, "0.1"},
        {-0.05, "-0.1"}, {0.25, "0.3"}, {99.95, "100"},    {1e6, "1000000"},
        {12.5, "12.5"},  {3.2, "3.2"},  {-128.04, "-128"}, {2.08e11, "208000000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(fmtCoord(c.v), c.text);
    }
    EXPECT_EQ(fmtPoint({-0.01, 20.25}), "0 20.3");
}

TEST(FitView, MapsDataIntoTheCanvasCentredWithOneScale)
{
    // Without points both axes count as 0..1. The margins leave 280 x 208 of the 460 x 280 canvas,
    // so the smaller quotient 208 is the scale and x is centred by (460 - 208) / 2 = 126.
    const Fig empty = fitView({}, FitOpts{});
    EXPECT_DOUBLE_EQ(empty.scale, 208);
    EXPECT_DOUBLE_EQ(empty.offsetX, 126);
    EXPECT_DOUBLE_EQ(empty.offsetY, 36);
    EXPECT_EQ(empty.minX, 0);
    EXPECT_EQ(empty.minY, 0);
    EXPECT_EQ(empty.width, 460);
    EXPECT_EQ(empty.height, 280);
    EXPECT_TRUE(empty.elements.empty());
    // Data y grows upwards and pixel y downwards, so the origin lands low, at 280 - 36 = 244.
    EXPECT_EQ(fmtPoint(figMap(empty, {0, 0})), "126 244");
    EXPECT_EQ(fmtPoint(figMap(empty, {1, 1})), "334 36");

    // A single point has no extent. The scale is then 208 / 1e-9 = 2.08e11, but the offsets use
    // the true extent 0, which puts the point in the middle of the canvas.
    const Fig single = fitView({{2, 3}}, FitOpts{});
    EXPECT_DOUBLE_EQ(single.scale, 2.08e11);
    EXPECT_DOUBLE_EQ(single.offsetX, 230);
    EXPECT_DOUBLE_EQ(single.offsetY, 140);
    EXPECT_EQ(fmtPoint(figMap(single, {2, 3})), "230 140");

    // The flat y axis does not limit the scale: x alone gives 280 / 4 = 70, and the line lies at
    // half height.
    const Fig line = fitView({{0, 0}, {4, 0}}, FitOpts{});
    EXPECT_DOUBLE_EQ(line.scale, 70);
    EXPECT_DOUBLE_EQ(line.offsetX, 90);
    EXPECT_DOUBLE_EQ(line.offsetY, 140);
    EXPECT_EQ(fmtPoint(figMap(line, {0, 0})), "90 140");
    EXPECT_EQ(fmtPoint(figMap(line, {4, 0})), "370 140");

    FitOpts wide;
    wide.width = 600;
    wide.height = 600;
    wide.marginX = 60;
    wide.marginY = 48;
    // The y axis would allow (600 - 96) / 2 = 252, so the smaller x scale decides for both.
    const Fig square = fitView({{-1, -1}, {1, 1}}, wide);
    EXPECT_DOUBLE_EQ(square.scale, 240);  // (600 − 120) / 2: x is the tighter axis
    EXPECT_EQ(fmtPoint(figMap(square, {0, 0})), "300 300");
}

TEST(FitView, ANotANumberIsSkippedOnItsOwnAxisOnly)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Fig fig = fitView({{0, 0}, {1, 1}, {nan, 5}}, FitOpts{});
    EXPECT_EQ(fig.minX, 0);
    EXPECT_EQ(fig.minY, 0);
    EXPECT_DOUBLE_EQ(fig.scale, 208.0 / 5);                // y widened to 0..5
    EXPECT_DOUBLE_EQ(fig.offsetX, (460 - 208.0 / 5) / 2);  // x still 0..1

    // Only NaN points: the axes fall back to 0..1 as for no points, not to a 1e300 box.
    const Fig none = fitView({{nan, nan}}, FitOpts{});
    EXPECT_DOUBLE_EQ(none.scale, 208);
    EXPECT_DOUBLE_EQ(none.offsetX, 126);
}

TEST_F(FigureTest, EmitJoinsElementsIntoOneRegisteredDocument)
{
    Fig fig = pixelFig();
    fig.width = 700;
    fig.height = 350;
    fig.elements = {"<a/>", "<b/>"};
    // The image height follows from the display width: 540 * 350 / 700 = 270. The registered
    // document keeps its own 700 x 350.
    const std::string html = emitFig(fig, "Effekttrekant", 540);
    EXPECT_EQ(html,
              "<p class=\"fig\"><img src=\"f:0\" width=\"540\" height=\"270\"></p>"
              "<p class=\"figcap\">Effekttrekant</p>");
    EXPECT_EQ(lastSvg(),
              "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 700 350\" width=\"700\" "
              "height=\"350\"><a/><b/></svg>");

    PixFig pix;
    pix.width = 600;
    pix.height = 156;
    pix.elements = {"<c/>"};
    // The second document gets the next number, f:1. Its height 156 * 540 / 600 = 140.4 is written
    // as 140, and an empty caption leaves out the caption paragraph.
    EXPECT_EQ(emitPixFig(pix, ""), "<p class=\"fig\"><img src=\"f:1\" width=\"540\" height=\"140\"></p>");
}

TEST(FigureTables, CaptionAndAcNames)
{
    EXPECT_EQ(figScaleCaption, "Tegnet i målestok · det fundne er fremhævet med blåt");
    // size() counts UTF-8 bytes: 52 characters, four of which (å, ·, æ, å) take two bytes each.
    EXPECT_EQ(figScaleCaption.size(), 56u);
    const std::string* names = acQuantityNames;
    EXPECT_EQ(names[0], "U");
    EXPECT_EQ(names[3], "cosphi");
    EXPECT_EQ(names[9], "I_C");
}
