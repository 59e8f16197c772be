#include "figures/drawer_helpers.h"

#include <cmath>
#include <limits>

namespace fl {

double varOf(const std::map<std::string, double>& vars, const char* name)
{
    const auto it = vars.find(name);
    return it == vars.end() ? std::numeric_limits<double>::quiet_NaN() : it->second;
}

static bool isHighlighted(const HighlightFn& hl, const std::string& name)
{
    return hl && hl(name) == "hl";
}

std::string hlAny(const HighlightFn& hl, const std::vector<std::string>& names)
{
    for (const auto& name : names)
        if (isHighlighted(hl, name)) return "hl";
    return "";
}

std::string hlOrMut(const HighlightFn& hl, const std::string& name)
{
    return isHighlighted(hl, name) ? "hl" : "mut";
}

Pt polarPt(double length, double angleDeg)
{
    const double a = degToRad(angleDeg);
    return {length * std::cos(a), length * std::sin(a)};
}

}  // namespace fl
