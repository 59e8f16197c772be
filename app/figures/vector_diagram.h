#pragma once
// The vector and phasor diagram: plane vectors on a square grid, drawn as one vector with its
// two legs, all from the origin, or head to tail and closed by their resultant. In phasor mode
// the labels are placed clear of every line (phasor_labels.h).

#include "figures/fig.h"

#include <cstddef>
#include <string>
#include <vector>

namespace fl {

// What the diagram works out before it draws anything (data coordinates).
struct VectorLayout {
    std::vector<Pt> chain;  // the origin, then the tip of each vector laid head to tail
    Pt sum;                 // the resultant: the chain's last point
    bool hasReference = false;
    Pt reference;                                   // tip of the reference arrow, when there is one
    double minX = 0, maxX = 0, minY = 0, maxY = 0;  // the view, margins included
    bool tipLabel = false;                          // the angle is too small for an arc: its label goes beside the tip
};

VectorLayout vectorLayout(const std::vector<Pt>& vectors, const VectorFig& options);

// Grid step for the larger extent of the view: the first of 1, 2, 2.5, 5 times the power of
// ten below a tenth of it that reaches that tenth, else ten times that power.
double vectorGridStep(double extent);

// The label of vector i: options.labels[i], or "v" with the number i + 1 as a subscript.
std::string vectorLabel(const VectorFig& options, std::size_t i);
// "1" … "4" by i, repeating: the digit of the colour class "c…" and the label class "vl…".
std::string vectorColourDigit(std::size_t i);

// Direction of a plane vector in degrees counter-clockwise from the x axis, -180…180.
double directionDeg(Pt v);

// Whether b points back along the line of a (a coil voltage followed by a capacitor voltage):
// then their labels belong on opposite sides.
bool opposedOnOneLine(Pt a, Pt b);

// Draws the diagram and returns its HTML (display width 600, the record's caption). Vectors
// that are not finite numbers draw nothing: "" then.
std::string figVectorDiagram(const std::vector<Pt>& vectors, const VectorFig& options);

}  // namespace fl
