#pragma once
// Display markup of formula-language symbols ("U_R" -> "U<sub>R</sub>") for HTML and SVG.

#include <map>
#include <string>
#include <vector>

namespace app {

// Symbol -> display HTML for the symbols that the general rules do not cover.
extern const std::map<std::string, std::string>& symbolDisplayNames;
// Units that get an SI-prefixed restatement, "(= 4,7 mA)".
extern const std::vector<std::string>& prefixableUnits;
// Power of ten (a multiple of 3, not 0) -> SI prefix.
extern const std::map<int, std::string>& prefixByExponent;

// Display HTML of a symbol; no escaping (symbols hold no "<" or "&").
std::string symbolHtml(const std::string& symbol);
// htmlToSvgText(symbolHtml(symbol)).
std::string svgSymbol(const std::string& symbol);
// <sub>/<sup> turned into SVG tspan runs; other markup is left as it is.
std::string htmlToSvgText(const std::string& html);
// "47 µF": the value in the SI prefix of its power of ten (a multiple of 3, 10⁻¹² to 10⁹),
// as students write it; the "(= …)" restatement uses the same form.
std::string prefixedQuantity(double value, const std::string& unit);
// A value as drawings write it: formatQuantity, except that a value of a prefixable unit that
// would need a power of ten takes its prefix ("47 µF", not "47·10⁻⁶ F", whose dot is lost at
// drawing size).
std::string figureQuantity(double value, const std::string& unit);
// Figure label "symbol = value unit" (figureQuantity); the symbol alone for a non-finite value.
std::string svgQuantityLabel(const std::string& symbol, double value, const std::string& unit);
// " <span class="crumb">(= 4,7 mA)</span>" for a value worth an SI prefix, else "".
std::string htmlCrumbEquals(double value, const std::string& unit);
// Running text: every "_" followed by letters, digits or Greek letters (a comma between them
// included, "I_start,Y") becomes a subscript of that run; any other "_" stays.
std::string subscriptMarkup(const std::string& text);

}  // namespace app
