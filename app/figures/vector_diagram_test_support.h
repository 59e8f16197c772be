#pragma once
// For tests of the vector diagram: the figure its view is fitted into (to map expected data
// points to pixels), the SVG it draws, and the arc path of an angle sweep around a pixel point.

#include "figures/angles_arrows.h"
#include "figures/figure_test_support.h"
#include "figures/vector_diagram.h"

#include <string>
#include <vector>

namespace figtest {

inline fl::Fig diagramFrame(const std::vector<fl::Pt>& vectors, const fl::VectorFig& spec) {
    const fl::VectorLayout l = fl::vectorLayout(vectors, spec);
    return fl::fitView({{l.minX, l.minY}, {l.maxX, l.maxY}}, fl::FitOpts{600, 600, 60, 48});
}

inline std::string diagramSvg(const std::vector<fl::Pt>& vectors, const fl::VectorFig& spec) {
    fl::figVectorDiagram(vectors, spec);
    return lastSvg();
}

// The path figAngleSweep draws (without a label) around a pixel centre.
inline std::string sweepPath(fl::Pt pixelCentre, double radius, double from, double to) {
    fl::Fig fig = pixelFig();
    fl::figAngleSweep(fig, px(pixelCentre.x, pixelCentre.y), from, to, "", "", radius);
    return fig.elements.front();
}

}  // namespace figtest
