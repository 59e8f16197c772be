#pragma once
// Layout and SVG drawing of a circuit: sizes of every node, the elements of every
// node, the whole document with source and return wires, and one click region per node.
// Coordinates are SVG units (pixels at natural size), y growing downwards.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "circuit/model/circuit.h"

namespace fl {

// Where a drawn node takes a click: a component's whole box, a group's frame.
struct HitRegion {
    std::string id;
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;
    bool isGroup = false;
};

// Whether a drawing marks the circuit's selected node. Only the editor does: sheets, paper,
// previews and exercises draw every part alike.
enum class Selection { hidden, marked };

// Component box height: 136 in an alternating-current circuit, else 112.
double leafHeight(bool ac);

// Sizes the node and its subtree (box, and inner for groups) as the drawing without values
// draws them, and returns its box.
NodeSize layoutNode(const CNodePtr& node, bool ac);

// The SVG document of circuit c, named first; every pointer may be null. Without values the
// typed values are drawn, with them the solved ones ("hl" for those not in given). Each
// component's slot is as wide as its widest label needs (measured by fl::measuredTextBox), each
// group's frame holds its label. The circuit gives the mode and the selected node, marked if
// selection says so. width and height receive the natural size written into the viewBox.
std::string circuitSvg(const Circuit& c, const std::map<std::string, double>* values,
                       const std::set<std::string>* given, std::vector<HitRegion>* hits, double* width, double* height,
                       Selection selection = Selection::hidden);

void pixLine(std::vector<std::string>* elements, double x1, double y1, double x2, double y2,
             const std::string& classes);
void pixText(std::vector<std::string>* elements, double x, double y, const std::string& text,
             const std::string& classes, const std::string& anchor);

// "?" for a value that is not finite, else the quantity as drawings write it ("47 µF").
std::string quantityOrQuestion(double value, const std::string& unit);

}  // namespace fl
