#pragma once
// The IP code of an enclosure (protection against solid objects and water): the digit and
// letter tables, a reader for what the user types, and the HTML that explains a code.

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace fl {

struct IpDigit {
    std::string digit;  // one character
    std::string protection;
    std::string example;  // may be empty
};

struct IpCodeParts {
    std::string code;           // "IP" + first + second + additional + supplementary
    std::string first;          // "0".."6" or "X"
    std::string second;         // "0".."9" or "X"
    std::string additional;     // "A".."D" or ""
    std::string supplementary;  // "H", "M", "S", "W" or ""
};

extern const std::vector<IpDigit> ipFirstDigits;   // solid objects, 0..6
extern const std::vector<IpDigit> ipSecondDigits;  // water, 0..9
extern const std::map<std::string, std::string> ipLetters;
extern const std::vector<std::pair<std::string, std::string>> ipCommonCodes;  // code text, typical use

// Reads one code or several joined by "/" (blanks anywhere and lower case allowed, "IP"
// optional). Clears codes and appends each code read; on the first part that is no code it
// stops and returns false, keeping what was read before it. False also when nothing was read.
bool parseIpCode(const std::string& text, std::vector<IpCodeParts>& codes);

// One explanation block per code, in order; "" for no codes. Throws std::out_of_range for a
// letter that is not in ipLetters (the parser never gives one).
std::string ipCodeHtml(const std::vector<IpCodeParts>& codes);

}  // namespace fl
