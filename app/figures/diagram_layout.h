#pragma once
// Label layout of crowded diagrams: everything drawn leaves sample points in an obstacle
// list, and each new label goes to the first candidate spot that keeps clear of them (else
// the clearest one). Also the tick lister of a diagram grid and the angle-to-x mapping of the
// waveform plot.

#include "figures/fig.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fl {

// Sample points (pixels) of what a diagram has drawn so far; only appended to.
using Obstacles = std::vector<Pt>;

// A candidate label position: the anchor point (vertically the text's middle) in pixels.
struct LabelSpot {
    Pt pos;
    std::string anchor;  // "start", "end" or "middle"
};

// UTF-8 characters outside "<…>" markup.
int visibleLength(const std::string& text);

// Writes the label at the first candidate whose box keeps minClear px from every obstacle
// (boxes leaving the 600 x 600 canvas are penalised); failing that at the clearest candidate,
// a later one winning only when more than 2 px better. The box then joins the obstacles.
// Nothing is written for an empty candidate list.
void diagPlaceLabel(Fig& fig, Obstacles& obstacles, const std::string& text, const std::string& cls,
                    const std::vector<LabelSpot>& candidates, double minClear);

// 7 x 3 points over a box.
void diagAddBox(Obstacles& obstacles, double left, double top, double right, double bottom);
// 41 points along the mapped segment a–b, ends included.
void diagAddSegment(const Fig& fig, Obstacles& obstacles, Pt a, Pt b);
// 31 points along an arc around a pixel centre, counter-clockwise with data y up.
void diagAddArc(Obstacles& obstacles, Pt centre, double radius, double fromDeg, double toDeg);
// The pixel point at radius and angle from a pixel centre.
Pt diagPolar(Pt centre, double radius, double angleDeg);

// The multiples of step within lo..hi (1e-9 tolerance), each computed as k·step.
std::vector<double> tickValues(double lo, double hi, double step);
// x of an angle in degrees when 0° is at column x0 and 360° at x1.
double waveX(std::int32_t x0, std::int32_t x1, double angleDeg);

}  // namespace fl
