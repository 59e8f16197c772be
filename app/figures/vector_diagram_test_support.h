#pragma once
// For tests of the vector diagram: the figure its view is fitted into (to map expected data
// points to pixels), the SVG it draws, the arc path of an angle sweep around a pixel point,
// and a phasor diagram of branch currents with an angle mark.

#include "core/symbols.h"
#include "figures/angles_arrows.h"
#include "figures/drawer_helpers.h"
#include "figures/figure_test_support.h"
#include "figures/svg_reading_test_support.h"
#include "figures/vector_diagram.h"

#include <string>
#include <vector>

namespace figtest {

inline fl::Fig diagramFrame(const std::vector<fl::Pt>& vectors, const fl::VectorFig& options)
{
    const fl::VectorLayout l = fl::vectorLayout(vectors, options);
    return fl::fitView({{l.minX, l.minY}, {l.maxX, l.maxY}}, fl::FitOpts{600, 600, 60, 48});
}

inline std::string diagramSvg(const std::vector<fl::Pt>& vectors, const fl::VectorFig& options)
{
    fl::figVectorDiagram(vectors, options);
    return lastSvg();
}

// The path figAngleSweep draws (without a label) around a pixel centre.
inline std::string sweepPath(fl::Pt pixelCentre, double radius, double from, double to)
{
    fl::Fig fig = pixelFig();
    fl::figAngleSweep(fig, px(pixelCentre.x, pixelCentre.y), from, to, "", "", radius);
    return fig.elements.front();
}

// Whether the texts first and second stand on opposite sides of the vertical line through the
// data point onLine (two labels of vectors that lie on that line); false when one is missing.
inline bool labelsOnOppositeSides(const std::vector<fl::Pt>& vectors, const fl::VectorFig& options, fl::Pt onLine,
                                  const std::string& first, const std::string& second)
{
    const std::vector<SvgText> texts = svgTexts(diagramSvg(vectors, options));
    const double lineX = fl::figMap(diagramFrame(vectors, options), onLine).x;
    const auto a = findText(texts, first);
    const auto b = findText(texts, second);
    return a && b && (a->x - lineX) * (b->x - lineX) < 0;
}

// A parallel circuit's currents against U pointing up: a resistor branch along U and an RC
// branch 30° ahead of it, with that branch's angle marked.
inline fl::VectorFig branchCurrents()
{
    fl::VectorFig options;
    options.phasorMode = true;
    options.grid = true;
    options.refAngle = 90;
    options.refLabel = "U";
    options.unit = "A";
    options.labels = {app::svgSymbol("I_R"), app::svgSymbol("I_RC")};
    options.resultLabel = app::svgQuantityLabel("I", 4.8, "A");
    options.resultClass = "hl";
    options.angleLabel = "φ = 18°";
    options.angleClass = "hl";
    options.angleMarks = {{1, "φ₁ = 30°\ncos φ₁ = 0,866"}};
    return options;
}
inline const std::vector<fl::Pt> branchVectors{{0, 2}, fl::polarPt(3, 120)};

}  // namespace figtest
