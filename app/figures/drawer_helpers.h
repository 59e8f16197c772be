#pragma once
// Small functions the figure drawers share: reading a value from the variable map, the text
// class of a highlighted quantity, and points given by length and angle.

#include "figures/fig.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fl {

// Gives "hl" for a quantity to be highlighted (a found value), anything else otherwise.
using HighlightFn = std::function<std::string(const std::string&)>;

// The value stored under name, or a quiet NaN when it is missing (drawers test finiteness).
double varOf(const std::map<std::string, double>& vars, const char* name);

// "hl" when hl gives "hl" for any of the names (asked in order), else "". An empty function
// highlights nothing.
std::string hlAny(const HighlightFn& hl, const std::vector<std::string>& names);
// "hl" when hl gives "hl" for the name, else "mut".
std::string hlOrMut(const HighlightFn& hl, const std::string& name);

// (length·cos, length·sin) of an angle in degrees.
Pt polarPt(double length, double angleDeg);

}  // namespace fl
