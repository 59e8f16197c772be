#pragma once
// Pieces the polygon illustrations share: the line class of a drawn quantity, a height with
// its label, and the guard that keeps a polygon with unusable corners out of a sheet.

#include "figures/fig.h"

#include <string>
#include <vector>

namespace fl {

// The thick highlight line for a quantity of class exactly "hl", else a dashed line.
std::string quantityLineClass(const std::string& cls);

// A height from top straight down to foot, in quantityLineClass(cls); with rightAngle a
// right-angle mark at the foot towards along; the label 8 px right of the data point labelAt.
void figHeight(Fig& fig, Pt top, Pt foot, const std::string& cls, bool rightAngle, Pt along, const std::string& label,
               Pt labelAt);

// The right-angle mark at the vertex at between the rays to a and b.
void setRightAngle(ShapeFig& shape, Pt at, Pt a, Pt b);
// A text in the middle of the shape (at its centroid), or at the data point at.
void setCentreText(ShapeFig& shape, const std::string& text, const std::string& cls);
void setCentreText(ShapeFig& shape, Pt at, const std::string& text, const std::string& cls);

// figPolygonShape, or "" when a corner is not a finite number (a value the drawing needs is
// missing), so that no NaN reaches the SVG.
std::string finiteShape(const std::vector<Pt>& corners, const ShapeFig& shape);

}  // namespace fl
