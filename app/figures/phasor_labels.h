#pragma once
// The label stage of a phasor diagram, run after every line of it is drawn: the name of each
// phasor, the resultant's name, the angle marks of single phasors and the phase angle. Each
// text keeps clear of the lines and of the texts placed before it; everything is in pixels.

#include "figures/diagram_layout.h"
#include "figures/vector_diagram.h"

#include <vector>

namespace fl {

// Writes the labels of a head-to-tail phasor diagram whose lines, grid and axes are drawn.
void placePhasorLabels(Fig& fig, const std::vector<Pt>& vectors, const VectorLayout& layout, const VectorFig& options);

// The counter-clockwise arc between two directions (degrees), taken the shorter way:
// from ≤ to ≤ from + 180.
struct ArcSpan {
    double from = 0;
    double to = 0;
};
ArcSpan shorterArc(double a, double b);

// Candidate spots in the order they are tried, all in pixels.
// Beside the arrow a→b on the side of the unit normal first, then on the other side.
std::vector<LabelSpot> vectorLabelSpots(Pt a, Pt b, Pt normal);
// Beside the resultant from origin (direction dir, lengthPx long), normal side first.
std::vector<LabelSpot> resultLabelSpots(Pt origin, double lengthPx, Pt dir, Pt normal);
// The phase angle's label: outside the arc on its bisector, then beside the resultant.
std::vector<LabelSpot> resultAngleSpots(Pt origin, double lengthPx, Pt dir, double midDeg);

// Where an angle mark's label goes: the free box nearest the arc's middle, or the clearest
// box when none is free.
struct MarkBox {
    Pt centre;
    double clearance = 0;  // to the nearest obstacle point (a scan stops under 1 px)
    double distance = 0;   // from the box to the target point
    bool leader = false;   // draw a leader line from the target to the box
};
MarkBox findMarkBox(const Obstacles& obstacles, Pt target, double halfWidth, double halfHeight);

}  // namespace fl
