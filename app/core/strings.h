// Small byte-wise string helpers shared by the whole program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app {

// ASCII character classes, independent of the C locale.
inline bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
inline bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
inline bool isSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}
// A character of a name in the formula language: letters, digits and "_".
inline bool isNameChar(char c)
{
    return isLetter(c) || isDigit(c) || c == '_';
}

// Removes bytes up to 0x20 at both ends; multi-byte characters are kept.
std::string trim(const std::string& text);
// "a,,b" gives "a", "", "b"; an empty text gives one empty piece.
std::vector<std::string> splitString(const std::string& text, char separator);
std::string joinStrings(const std::vector<std::string>& parts, const std::string& separator);
// Scans left to right and resumes after each inserted text; an empty from changes nothing.
std::string replaceAll(std::string text, const std::string& from, const std::string& to);
bool startsWith(const std::string& text, const std::string& prefix);
bool endsWith(const std::string& text, const std::string& suffix);
// Whether part occurs in text as a byte sequence; an empty part always does.
bool contains(const std::string& text, const std::string& part);
std::string toLowerAscii(const std::string& text);
// A Danish name set inside a sentence: the first letter lowered when the first word is an ordinary
// word (a capital, Æ, Ø and Å included, then a small letter); symbols, units and abbreviations
// such as "R", "V" and "EMK" stay as they are, wherever they stand.
std::string lowerSentenceStart(const std::string& text);
std::string intToString(int value);
std::string uintToString(std::uint64_t value);
// For element content: & and < only.
std::string htmlEscape(const std::string& text);
// For attribute values (and anything else): & < > " '.
std::string htmlAttrEscape(const std::string& text);

}  // namespace app
