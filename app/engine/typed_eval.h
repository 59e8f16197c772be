#pragma once
// Evaluation of what a user types: "4,7k", "2·π·50", "√2", "sin⁻¹(0,5)", "3(2+1)", "1,5^2".

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/text_pattern.h"
#include "core/value_input.h"
#include "engine/eval.h"

namespace fl {

// Names a typed expression may use without the caller supplying them.
extern const std::set<std::string>& typedExprNames;
// Power of ten of each SI prefix letter ("µ" and "μ" both micro).
extern const std::map<std::string, int>& siPrefixExponents;

// Longer typed texts are refused unread: no one types them, and the pattern matching
// would recurse once per character. Every typed field takes no more.
constexpr std::size_t maxTypedLength = app::kMaxTypedLength;

// Rewrites the typed notation into the formula language, checks characters and names,
// then parses and evaluates. Throws std::runtime_error ("Ukendt tegn", "Ukendt navn: x",
// or the parser's / evaluator's message). The result is not tested for being finite.
double evalExpression(const std::string& text, const VarMap* vars);

// The SI prefixes the typed text puts after its numbers, in order ("2·4,7k/5m" gives "k", "m"),
// as evalExpression reads them.
std::vector<std::string> typedPrefixes(const std::string& text);

// Whether working the typed text out divides by an exact 0 anywhere ("1/0", "2/(3-3)"). Text
// that does not read gives false; nothing is thrown.
bool dividesByZero(const std::string& text, const VarMap* vars);

// Rewrites shared with the typed-formula preview: "sin⁻¹" -> "asin", "2(" / "2pi" -> "2*",
// ")(" -> ")*(".
const app::TextPattern& inversePattern();
const app::TextPattern& implicitProductPattern();
const app::TextPattern& adjacentBracketsPattern();

// Calculator symbols into the formula language ("×", "·", "÷", "−", "π", "√", "^", "sin⁻¹",
// "μ"); numbers and commas are left alone. rootNumber matches "√" + the number it covers.
std::string rewriteTypedSymbols(std::string s, const app::TextPattern& rootNumber);

// First byte upper-cased when it is an ASCII a-z.
std::string capitalize(const std::string& text);

}  // namespace fl
