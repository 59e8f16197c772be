#include "circuit/model/circuit_draw.h"

#include <gtest/gtest.h>

#include "circuit/model/circuit_draw_samples_test_support.h"
#include "core/palette.h"
#include "figures/svg_render_test_support.h"

namespace {

// Every sample is well-formed XML that the SVG renderer draws cleanly, in both themes.
TEST(CircuitDrawRender, SamplesRenderInBothThemes)
{
    for (bool dark : {false, true}) {
        app::currentPalette() = dark ? app::darkPalette() : app::lightPalette();
        for (const auto& sample : fl::test::drawSamples()) {
            SCOPED_TRACE(std::string(sample.name) + (dark ? " dark" : " light"));
            fl::test::resetCircuitState();
            // As the screen shows it: the ink in the theme's colours.
            const std::string svg = app::themedColours(sample.draw(), app::currentPalette());
            figtest::expectRendersCleanly(svg);
            EXPECT_NE(svg.find(dark ? app::darkPalette().text : app::lightPalette().text), std::string::npos);
        }
    }
    app::currentPalette() = app::lightPalette();
    fl::test::resetCircuitState();
}

// Names of nodes made in code rather than read from a file may hold markup characters.
TEST(CircuitDrawRender, OddNamesStayWellFormed)
{
    fl::test::resetCircuitState();
    const fl::CNodePtr root = fl::test::useCircuit("S{R,P{R,R}}");
    root->children[0]->kind = "<&\"";
    figtest::expectRendersCleanly(fl::circuitSvg(fl::currentCircuit(), nullptr, nullptr, nullptr, nullptr, nullptr));
    fl::test::resetCircuitState();
}

}  // namespace
