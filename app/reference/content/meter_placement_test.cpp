/*
 * Checks the measurement figure in two ways: the HTML that meterPlacementFigure returns, and the
 * SVG it adds to the open sheet's images. The expected SVG is rebuilt with the same drawing calls,
 * so a failure points to changed content or order, not to the drawing kit itself.
 */
#include "reference/content/meter_placement.h"

#include "core/palette.h"
#include "core/registries.h"
#include "core/strings.h"
#include "figures/fig_style.h"
#include "figures/figure_test_support.h"
#include "figures/primitives.h"

#include <gtest/gtest.h>

#include <string>

using namespace fl;
using figtest::FigureTest;

namespace {

// The figure's elements, one by one from the kit, in drawing order.
std::string expectedSvg()
{
    // Order, coordinates and texts must follow meterPlacementFigure, since the SVG is compared as
    // one string.
    PixFig e{680, 230, {}};
    figPolyline(e, {{120, 60}, {560, 60}, {560, 170}, {120, 170}, {120, 60}});
    figPlates(e, 120, 115, "U", "", "left");
    figResistor(e, 340, 60, false, "R", "", "", "mut");
    figMeter(e, 490, 60, "A", {{"i serie", "mut"}}, "above");
    figPolyline(e, {{280, 60}, {280, 135}, {400, 135}, {400, 60}});
    figMeter(e, 340, 135, "V", {{"parallelt", "mut"}}, "above");
    pixAddText(e, 340, 200, "Amperemeteret sidder i serie – hele strømmen går igennem det.", "middle", "mut");
    pixAddText(e, 340, 218, "Voltmeteret sidder parallelt over det, man måler over.", "middle", "mut");
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 680 230\" width=\"680\" height=\"230\">" +
           app::joinStrings(e.elements, "") + "</svg>";
}

}  // namespace

TEST_F(FigureTest, MeterFigureIsOneImageAt540)
{
    const std::string html = meterPlacementFigure();
    // The height follows from the drawing's proportions: 230 × 540 / 680 is about 182.6, rounded
    // to 183.
    EXPECT_EQ(html, "<p class=\"fig\"><img src=\"f:0\" width=\"540\" height=\"183\"></p>");
    ASSERT_EQ(openSheetImages().figures().size(), 1u);
    EXPECT_EQ(openSheetImages().figures()[0], expectedSvg());
    // Each call registers one more figure.
    EXPECT_EQ(meterPlacementFigure(), "<p class=\"fig\"><img src=\"f:1\" width=\"540\" height=\"183\"></p>");
}

TEST_F(FigureTest, MeterFigureInTheDarkKeepsPositionsAndTexts)
{
    meterPlacementFigure();
    // The palette is shared state, switched here so that one figure is registered before the
    // change and one after.
    app::currentPalette() = app::darkPalette();
    meterPlacementFigure();
    const auto& figs = openSheetImages().figures();
    ASSERT_EQ(figs.size(), 2u);
    EXPECT_EQ(figs[0], figs[1]);  // written in the ink
    EXPECT_EQ(figs[1], expectedSvg());
    // The stored SVG does not depend on the palette; the dark text colour is looked for after
    // themedColours has run.
    EXPECT_NE(app::themedColours(figs[1], app::darkPalette()).find(app::darkPalette().text), std::string::npos);
}
