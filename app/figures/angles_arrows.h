#pragma once
// Angle marks and arrows: arcs with their labels between two directions or two rays, and
// arrows with a filled head (vectors, currents).

#include "figures/diagram_layout.h"
#include "figures/fig.h"

#include <string>
#include <vector>

namespace fl {

// svgSymbol(name) + " = " + the angle with "°".
std::string angleLabel(const std::string& name, double degrees);

// Arc of radiusPx around centre, counter-clockwise from fromDeg to toDeg; the label stands
// 16 px outside the middle of the arc as drawn, also when the arc crosses 0°.
Fig& figAngleSweep(Fig& fig, Pt centre, double fromDeg, double toDeg, const std::string& label,
                   const std::string& labelCls, double radiusPx);
// Arc of the smaller angle between the rays vertex→a and vertex→b, radius 0.42 of the
// shorter ray within 12..maxRadiusPx; the label on the bisector, or behind the vertex when
// the angle is too narrow for it.
Fig& figAngleArc(Fig& fig, Pt vertex, Pt a, Pt b, const std::string& label, const std::string& labelCls,
                 double maxRadiusPx);
// Where figAngleArc's label may stand, the spot it takes first: on the bisector further out,
// then behind the vertex (or the other way round for a narrow angle).
std::vector<LabelSpot> angleArcLabelSpots(const Fig& fig, Pt vertex, Pt a, Pt b, const std::string& label,
                                          double maxRadiusPx);

// Shaft (class "ar " + cls) and head (class "ah " + cls) of a pixel arrow; "" when the two
// points coincide.
std::string figArrow(double x1, double y1, double x2, double y2, const std::string& cls, double headLength,
                     double headHalfWidth);
// Arrow between data points with a head sized to its length; nothing under 2 px.
Fig& figDataArrow(Fig& fig, Pt from, Pt to, const std::string& cls);
// Current arrow (class "cur") with its label above a horizontal arrow, else right of it.
PixFig& pixCurrentArrow(PixFig& fig, double x1, double y1, double x2, double y2, const std::string& label,
                        const std::string& labelCls);

}  // namespace fl
