#pragma once
// What the calculator figures share: showing a finished SVG document as a registered image,
// the label of a quantity with its value or a question mark, text elements, loads drawn as a
// box across a line, and the highlight function that marks nothing.

#include <functional>
#include <string>
#include <vector>

namespace fl {

// Registers the SVG and returns a paragraph of class "fig" with the image shown
// min(maxWidth, width) pixels wide and the height scaled to it. Only while a producer runs.
std::string figureImg(const std::string& svg, double width, double height, int maxWidth);

// The symbol, " = ", the value and the unit as SVG text runs; the symbol followed by " = ?"
// when the value is not finite.
std::string figLabel(const std::string& symbol, double value, const std::string& unit);

// Appends figText(x, y, text, anchor, classes) to the element list.
void pushFigText(std::vector<std::string>& elements, double x, double y, const std::string& text,
                 const std::string& anchor, const std::string& classes);

// One load between two pixel points: the line, then a 48 × 18 box centred on it and turned
// along it.
void figLoadBetween(std::vector<std::string>& elements, double x1, double y1, double x2, double y2);

// A highlight function that gives "" for every name.
std::function<std::string(const std::string&)> noK();

}  // namespace fl
