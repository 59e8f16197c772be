#pragma once
// The recurring HTML pieces of every page: message box, value span, equation table,
// known-value lines, result grid, check verdicts and formula-collection references.
// The builders do not escape their arguments: callers pass HTML and escape outside text.

#include <string>
#include <vector>

#include "core/sheet_records.h"
#include "core/value_input.h"

namespace app {

// <div class="msg"> (or "msg bad") around the text.
std::string htmlMessageBox(const std::string& text, bool bad = false);
// What every failed calculation opens with.
inline constexpr const char* failureLead = "Noget passer ikke – tjek værdierne.";
// The bad message box of a failed calculation: failureLead, then the failure's text, escaped,
// in a crumb span.
std::string htmlFailureBox(const std::string& what);
// <span class="v"> around the symbol's display HTML.
std::string htmlValueSpan(const std::string& symbol);
// <table class="eqs"> with one row per step.
std::string htmlEquationTable(const std::vector<fl::EqStep>& rows);
// <p class="hint0"> around the text.
std::string htmlHintParagraph(const std::string& text);
// The text with every tag ("<" up to the next ">", something between) removed.
std::string withoutTags(const std::string& html);
// What the user typed, as a sheet quotes it as theirs, where it says more than its value formatted
// or is written otherwise: a plain number or one with a prefix, with more significant digits or
// zeros at the end ("3,36598 A", "1,00 A", "67,54745576156 µF"), or written without the power of
// ten its value takes ("0,0002403 A", "12000000 Ω"), in the display's decimal mark, with unit; ""
// where the value formatted writes it alike ("230", "0,5") or the text is no such number.
std::string typedWhereItSaysMore(const QuantityReading& typed, double value, const std::string& unit);
// A known quantity with its value, restating what the user typed when that says more: the value
// and unit as the reader split them (QuantityReading::asRead), a number with a prefix as the
// reader read it ("4,7 kΩ") when it was read in unit, and the digits typed where they say more
// (typedWhereItSaysMore). typed is the reading of the text the value
// came from; an empty one (nothing typed) restates nothing.
std::string htmlEquationLine(const std::string& symbol, const QuantityReading& typed, double value,
                             const std::string& unit);
// The equation line in a div, with an optional muted comment after it.
std::string htmlCrumbBlock(const std::string& symbol, const QuantityReading& typed, double value,
                           const std::string& unit, const std::string& comment);
// <table class="kvgrid">, columns cells to a row (four unless told), the last row filled with
// empty cells.
std::string htmlKvGrid(const std::vector<fl::ResultRow>& rows, std::size_t columns = 4);

// abs(a - b) / max(abs(a), abs(b)); 0 when a == b.
double relativeDifference(double a, double b);
// Paragraph for a verdict already reached: "✗ Passer ikke" unless agrees, "✓ Passer" when a and b
// are equal to the arithmetic's last digits, else "✓ Passer" with a note on rounding that calls
// the difference small only when it is under 1 %.
std::string htmlAgreementVerdict(bool agrees, double a, double b);
// The same as a short inline mark with a leading blank: ✗ unless agrees, ✓ when a and b are equal
// to display precision, else "≈ ✓ (afrunding)".
std::string htmlAgreementMark(bool agrees, double a, double b);

// book + " s. " + source when the source starts with a digit; a source that starts with "– "
// ("– standardformel") without the dash; else the source unchanged.
std::string sourceRef(const std::string& source, const std::string& book);

// The HTML with a soft hyphen (U+00AD) at each break point of the long words narrow table cells
// hold ("Isolations|modstand"): a line breaks there with a hyphen shown, never inside a word
// elsewhere. Tags and their attributes are left alone.
std::string withWordBreaks(const std::string& html);

// The HTML with a no-break space for the blank between a number and the unit after it
// ("0,81667 Ω", "35 m", "3,02 %"), so that no line breaks between the two. A unit is a short
// word without digits (at most six characters) that starts with a letter, "°" or "%". Tags and
// their attributes are left alone.
std::string withUnitsKept(const std::string& html);

}  // namespace app
