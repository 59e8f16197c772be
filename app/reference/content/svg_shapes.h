#pragma once
// Element writers of the reference figures: one self-closing tag per element, attributes in a
// fixed order, numbers through fmtCoord.

#include "figures/fig.h"

#include <string>
#include <vector>

namespace fl {

// ' name="value"'.
std::string svgAttr(const char* name, const std::string& value);
// ' name="fmtCoord(value)"'.
std::string svgNum(const char* name, double value);

// The rx of a rect without rounded corners.
inline constexpr double noRx = -1;

// A rect with x, y, width, height, then rx unless it is noRx, fill, and stroke with its width
// when a stroke is given.
std::string svgRect(double x, double y, double w, double h, double rx, const std::string& fill,
                    const std::string& stroke = "", double strokeWidth = 0);
// A circle with cx, cy, r, fill, stroke and stroke-width.
std::string svgCircle(double cx, double cy, double r, const std::string& fill, const std::string& stroke,
                      double strokeWidth);
// A line with x1, y1, x2, y2, stroke, stroke-width, then the extra attributes as written.
std::string svgLine(Pt a, Pt b, const std::string& stroke, double strokeWidth, const std::string& extra);

// The root element (namespace, viewBox, width, height), the elements back to back, "</svg>".
std::string svgDocument(int width, int height, const std::vector<std::string>& elements);

}  // namespace fl
