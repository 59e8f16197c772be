// Circuit drawings measured in the fonts the program draws them with: the layout measures its
// labels so (the measure start-up installs), and as drawn no label meets another or a line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "circuit/model/circuit_draw_random_test_support.h"
#include "circuit/model/circuit_text_test_support.h"
#include "widgets/figure_fit.h"
#include "widgets/sheet_images.h"

namespace {

// Every text of the drawing, its box as the renderer's fonts give it.
std::vector<fl::test::DrawnText> textsInTheirFonts(const std::string& svg)
{
    std::vector<fl::test::DrawnText> out;
    for (const app::FigureText& text : app::figureTexts(svg))
        if (!text.halo)
            out.push_back({text.box.left(), text.box.top(), text.box.right(), text.box.bottom(), text.content});
    return out;
}

class CircuitDrawFonts : public ::testing::Test {
protected:
    void TearDown() override { fl::test::resetCircuitState(); }
};

// Circuits of 1 to 20 parts in every arrangement, with values of 1 to 7 digits: in the installed
// fonts no text comes nearer another than a pixel or runs into a wire, a body or a frame. Shown
// smaller than their own size with their labels enlarged, as the sheets show them, no label
// meets another or a line it kept clear of.
TEST_F(CircuitDrawFonts, NoTextMeetsAnotherOrAStroke)
{
    for (unsigned seed = 1; seed <= 3; ++seed)
        for (const auto& drawing : fl::test::randomDrawings(seed, 30)) {
            SCOPED_TRACE(drawing.what);
            const std::string svg = app::svgWithInstalledFonts(drawing.svg);
            const std::vector<fl::test::DrawnText> texts = textsInTheirFonts(svg);
            ASSERT_FALSE(texts.empty());
            for (const std::string& meeting : fl::test::textsThatMeet(texts, fl::test::straightStrokes(svg), 1.0))
                ADD_FAILURE() << meeting;
            for (const double labelScale : {1.3, 2.2}) {
                const std::string drawn = app::svgAsDrawn(drawing.svg, labelScale);
                EXPECT_EQ(app::labelOverlaps(drawn, svg), 0) << labelScale;
                for (const std::string& meeting : app::labelsMeeting(drawn))
                    ADD_FAILURE() << meeting << " at " << labelScale;
            }
        }
}

}  // namespace
