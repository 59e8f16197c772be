#pragma once
// Expression trees written as HTML: plain markup, or an "m:" formula image when the tree
// holds a division or a square root. Reads the display settings; user-interface thread only.

#include <string>
#include <vector>

#include "engine/node.h"

namespace fl {

// Typed text of a number, else its formatted value (5 digits) with "°" for an angle.
std::string numDisplay(const NodePtr& number);
// Display name of a function ("asin" -> "sin<sup>−1</sup>").
std::string funcDisplay(const std::string& name);

// HTML text of a tree.
std::string nodeMarkup(const NodePtr& node);
// True when the tree holds a '/' factor or a "sqrt" call anywhere.
bool needsImage(const NodePtr& node);
// A formula image (registered) when needsImage, else nodeMarkup.
std::string formulaHtml(const NodePtr& node);
// formulaHtml, in parentheses when the node is a sum.
std::string operandHtml(const NodePtr& node);

// nodeMarkup, in parentheses when wrap is set and the node is a sum or a negative number.
std::string wrappedMarkup(const NodePtr& node, bool wrap);
// Factors joined by " · "; "1" for none.
std::string factorsMarkup(const std::vector<NodePtr>& factors);
// factorsMarkup, in parentheses for two or more factors or a lone sum.
std::string groupedFactorsMarkup(const std::vector<NodePtr>& factors);

}  // namespace fl
