#pragma once
// Element writers shared by all drawings: lines, polygons, wires, right-angle marks, arcs,
// circles and dots, labels at data points and beside sides, and the schematic symbols
// (cell plates, meter, component box, dashed group frame).
//
// Writers on a Fig take data points and map them with figMap; writers on a PixFig take
// pixels. Every number goes through fmtCoord; label texts are inserted as they are (see
// figText).

#include "figures/diagram_layout.h"
#include "figures/fig.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace fl {

// "<" + tag, the stroke attributes of cls, then each attribute in the order given, "/>".
std::string svgElement(const char* tag, const std::string& cls,
                       std::initializer_list<std::pair<const char*, std::string>> attrs);
// A line element between two pixel points.
std::string lineElement(Pt a, Pt b, const std::string& cls);
// "x,y x,y …" of pixel points.
std::string pointsText(const std::vector<Pt>& pts);

Fig& figLine(Fig& fig, Pt a, Pt b, const std::string& cls);
Fig& figPolygon(Fig& fig, const std::vector<Pt>& pts, const std::string& cls);
// A wire (class "wire") through pixel points.
PixFig& figPolyline(PixFig& fig, const std::vector<Pt>& pts);
// Right-angle mark of 11 px inside the angle at vertex between the rays to a and b.
Fig& figPath(Fig& fig, Pt vertex, Pt a, Pt b);
// Arc of radius (data units) counter-clockwise from fromDeg to toDeg; kind "sector" closes
// it through the centre, "segment" by the chord, anything else leaves it open.
Fig& figArc(Fig& fig, Pt centre, double radius, double fromDeg, double toDeg, const std::string& kind,
            const std::string& cls);
Fig& figCircle(Fig& fig, Pt centre, double radius, const std::string& cls);
Fig& figNode(Fig& fig, Pt p);
PixFig& pixNode(PixFig& fig, double x, double y);

// Text at the mapped point moved by (dx, dy) pixels.
Fig& figTextAt(Fig& fig, Pt p, const std::string& text, double dx, double dy, const std::string& anchor,
               const std::string& cls);
// Label beside the side a–b on the side away from ref; offset 0 picks 15 px for a nearly
// horizontal side and 10 px otherwise.
Fig& figSideLabel(Fig& fig, Pt a, Pt b, const std::string& text, Pt ref, const std::string& cls, double offset);
// figSideLabel's spot for the side, pushed away from ref, then the same spot on ref's side.
std::vector<LabelSpot> sideLabelSpots(const Fig& fig, Pt a, Pt b, Pt ref, double offset);
// Label 16 px from the vertex, on the side away from the point away.
Fig& figVertexLabel(Fig& fig, Pt vertex, Pt away, const std::string& text, const std::string& cls);

// Cell or capacitor plates across a vertical wire at (cx, cy); the label goes left of it
// when side is "left", else right of it.
PixFig& figPlates(PixFig& fig, double cx, double cy, const std::string& label, const std::string& labelCls,
                  const std::string& side);
// Dashed frame with rounded corners, with an optional caption in its top-left corner.
PixFig& pixBox(PixFig& fig, double x, double y, double w, double h, const std::string& caption);
// Meter circle with its letter; labels (text, class) stacked right of it when side is
// "right", else above it.
PixFig& figMeter(PixFig& fig, double x, double y, const std::string& letter,
                 const std::vector<std::pair<std::string, std::string>>& labels, const std::string& side);
// Component box 16 x 46 (vertical) or 46 x 16 centred on (cx, cy) with its name and value;
// a name class of exactly "hl" highlights the box.
PixFig& figResistor(PixFig& fig, double cx, double cy, bool vertical, const std::string& name, const std::string& value,
                    const std::string& nameCls, const std::string& valueCls);

}  // namespace fl
