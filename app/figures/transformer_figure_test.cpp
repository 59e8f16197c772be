#include "figures/transformer_figure.h"

#include "core/symbols.h"
#include "figures/fig_style.h"
#include "figures/illustration_test_support.h"
#include "figures/primitives.h"

using namespace fl;
using namespace figtest;
using namespace illtest;

namespace {

// Windings, core, leads, dots and side names: the same for every formula.
PixFig schematic() {
    PixFig e{470, 220, {}};
    e.elements.push_back(
        "<path" + figStrokeAttrs("wire") +
        " d=\"M200 60 a10 10 0 0 1 0 20 a10 10 0 0 1 0 20 a10 10 0 0 1 0 20 a10 10 0 0 1 0 20 a10 10 0 0 1 0 20\"/>"
        "<path" + figStrokeAttrs("wire") +
        " d=\"M270 60 a10 10 0 0 0 0 20 a10 10 0 0 0 0 20 a10 10 0 0 0 0 20 a10 10 0 0 0 0 20 a10 10 0 0 0 0 20\"/>");
    e.elements.push_back(lineElement({228, 48}, {228, 172}, "ln"));
    e.elements.push_back(lineElement({242, 48}, {242, 172}, "ln"));
    figPolyline(e, {{200, 60}, {120, 60}});
    figPolyline(e, {{200, 160}, {120, 160}});
    pixNode(e, 120, 60);
    pixNode(e, 120, 160);
    figPolyline(e, {{270, 60}, {350, 60}});
    figPolyline(e, {{270, 160}, {350, 160}});
    pixNode(e, 350, 60);
    pixNode(e, 350, 160);
    pixAddText(e, 150, 34, "Primær", "middle", "mut");
    pixAddText(e, 320, 34, "Sekundær", "middle", "mut");
    return e;
}

}  // namespace

TEST_F(FigureTest, TransformerColumnsCloseUpOverMissingValues) {
    const FigureValues vars{{"U1", 230}, {"U2", 12}, {"N1", 1150}, {"N2", 60}};
    const std::string html = drawTransformer(vars, solvingFor("N2", {"U1", "U2", "N1", "N2"}));
    PixFig e = schematic();
    pixAddText(e, 110, 90, app::svgQuantityLabel("U1", 230, "V"), "end", "");
    pixAddText(e, 110, 110, app::svgQuantityLabel("N1", 1150, ""), "end", "");
    pixAddText(e, 360, 90, app::svgQuantityLabel("U2", 12, "V"), "start", "");
    pixAddText(e, 360, 110, app::svgQuantityLabel("N2", 60, ""), "start", "hl");
    EXPECT_EQ(lastSvg(), svgOf(e));
    EXPECT_EQ(captionOf(html), "Transformer – primærsiden til venstre, sekundærsiden til højre");
}

TEST_F(FigureTest, TransformerCurrentsAndRatio) {
    drawTransformer({{"I1", 0.5}, {"I2", 10}, {"U1", 240}, {"U2", 12}, {"u", 20}}, solvingFor("I1", {"I1", "I2", "U1", "U2"}));
    PixFig e = schematic();
    pixAddText(e, 110, 90, app::svgQuantityLabel("U1", 240, "V"), "end", "");
    pixAddText(e, 110, 110, app::svgQuantityLabel("I1", 0.5, "A"), "end", "hl");
    pixAddText(e, 360, 90, app::svgQuantityLabel("U2", 12, "V"), "start", "");
    pixAddText(e, 360, 110, app::svgQuantityLabel("I2", 10, "A"), "start", "");
    pixAddText(e, 235, 200, "u = 20", "middle", "mut");  // not a quantity of this formula
    EXPECT_EQ(lastSvg(), svgOf(e));
}
