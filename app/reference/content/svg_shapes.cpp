/*
 * Builds SVG text from the inside out: svgAttr writes one attribute, svgNum feeds it a number
 * through fmtCoord, and the shape writers join these into a tag. svgDocument wraps the finished
 * tags in the order given, so later elements paint over earlier ones.
 */
#include "reference/content/svg_shapes.h"

#include "core/strings.h"

namespace fl {

// The value goes in unescaped, so it must not hold a double quote, an ampersand or a less-than
// sign.
std::string svgAttr(const char* name, const std::string& value)
{
    return std::string(" ") + name + "=\"" + value + "\"";
}

std::string svgNum(const char* name, double value)
{
    return svgAttr(name, fmtCoord(value));
}

std::string svgRect(double x, double y, double w, double h, double rx, const std::string& fill,
                    const std::string& stroke, double strokeWidth)
{
    std::string out = "<rect" + svgNum("x", x) + svgNum("y", y) + svgNum("width", w) + svgNum("height", h);
    // noRx is passed through untouched, so the exact comparison holds; an rx of 0 is still
    // written.
    if (rx != noRx) out += svgNum("rx", rx);
    out += svgAttr("fill", fill);
    // Without a stroke the width is dropped too, whatever was passed.
    if (!stroke.empty()) out += svgAttr("stroke", stroke) + svgNum("stroke-width", strokeWidth);
    return out + "/>";
}

std::string svgCircle(double cx, double cy, double r, const std::string& fill, const std::string& stroke,
                      double strokeWidth)
{
    return "<circle" + svgNum("cx", cx) + svgNum("cy", cy) + svgNum("r", r) + svgAttr("fill", fill) +
           svgAttr("stroke", stroke) + svgNum("stroke-width", strokeWidth) + "/>";
}

std::string svgLine(Pt a, Pt b, const std::string& stroke, double strokeWidth, const std::string& extra)
{
    return "<line" + svgNum("x1", a.x) + svgNum("y1", a.y) + svgNum("x2", b.x) + svgNum("y2", b.y) +
           svgAttr("stroke", stroke) + svgNum("stroke-width", strokeWidth) + extra + "/>";
}

std::string svgDocument(int width, int height, const std::vector<std::string>& elements)
{
    const std::string w = app::intToString(width), h = app::intToString(height);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + w + " " + h + "\" width=\"" + w +
           "\" height=\"" + h + "\">" + app::joinStrings(elements, "") + "</svg>";
}

}  // namespace fl
