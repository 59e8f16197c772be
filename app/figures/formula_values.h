#pragma once
// The values of a solved formula as an illustration reads them: the number under a symbol,
// its figure label and the text class the highlight function gives it.

#include "figures/drawer_helpers.h"
#include "figures/fig.h"

#include <map>
#include <string>

namespace fl {

class FormulaValues {
public:
    // Both are kept by reference: the values object lives only as long as one drawing.
    FormulaValues(const std::map<std::string, double>& vars, const HighlightFn& hl) : vars_(vars), hl_(hl) {}

    // The value, NaN when the map does not hold it.
    double operator()(const char* name) const { return varOf(vars_, name); }
    // "symbol = value unit" in figure markup; the symbol alone without a finite value.
    std::string label(const char* name, const std::string& unit = "") const;
    // "hl" for the quantity sought, "" for the formula's others, "mut" for other names.
    std::string cls(const std::string& name) const;
    const HighlightFn& highlight() const { return hl_; }
    // A side of a shape labelled with the quantity name (no unit) in its class.
    ShapeSide side(Pt a, Pt b, const char* name) const;
    // The same with a value the drawing worked out in place of the map's.
    ShapeSide side(Pt a, Pt b, const char* name, double value) const;

private:
    const std::map<std::string, double>& vars_;
    const HighlightFn& hl_;
};

}  // namespace fl
