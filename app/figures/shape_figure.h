#pragma once
// A polygon drawn to scale with what a geometry task marks on it.

#include "figures/fig.h"

#include <string>
#include <vector>

namespace fl {

// Fits corners and shape.fitPoints, draws the filled polygon, the drawBefore hook,
// highlighted sides, the right-angle mark, angle arcs, side labels (away from the centroid),
// vertex names, the centre text and the drawAfter hook, and returns the figure's HTML
// (display width 540; figScaleCaption unless hasCaption).
std::string figPolygonShape(const std::vector<Pt>& corners, const ShapeFig& shape);

}  // namespace fl
