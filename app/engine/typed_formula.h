#pragma once
// The picture of what a user types into the calculator: the typed text rewritten into the
// formula language, parsed, and shown with every number as the user wrote it ("4,7k", not 4700).
// Reads the decimal-comma setting and fills the formula-image list; user-interface thread only.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/node.h"

namespace fl {

// Formula HTML of a typed expression: plain HTML, or one "math" image for a fraction or a root.
// Throws the parser's std::runtime_error when the text does not rewrite into a formula.
std::string typedFormulaHtml(const std::string& typed);

// The tree with its number nodes, in text order, carrying texts[counter], texts[counter + 1], ...
// while texts last; later numbers keep their value. The input tree is not changed.
NodePtr attachNumberTexts(const NodePtr& node, const std::vector<std::string>& texts, std::size_t& counter);

}  // namespace fl
