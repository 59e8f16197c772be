#pragma once
// What the formula illustrations share: a quantity's label with its value taken from the
// variable map, and the scale caption following a lead text.

#include "figures/drawer_helpers.h"

#include <map>
#include <string>

namespace fl {

// Variable map of a solved formula: the given values and the one found.
using FigureValues = std::map<std::string, double>;

// app::svgQuantityLabel of the name and its value in the map; the symbol alone when the
// value is missing or not finite.
std::string valueLabel(const FigureValues& vars, const char* name, const std::string& unit);

// lead + figScaleCaption with its first letter lowered ("… · tegnet i målestok · …").
std::string leadScaleCaption(const std::string& lead);

}  // namespace fl
