/*
 * Turns typed text into code parts and code parts into HTML. parseIpCode normalises the text,
 * splits it at "/" and gives each piece to matchCode; ipCodeHtml looks the resulting digits and
 * letters up in the tables. The parts enter the markup unescaped, so the fixed character sets in
 * matchCode decide what a parsed code can put there.
 */
#include "reference/content/ip_codes.h"

#include "core/strings.h"

namespace fl {

namespace {

// Blanks dropped, a–z raised; bytes of multi-byte characters pass unchanged.
std::string normalised(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (app::isSpace(c)) continue;
        out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return out;
}

bool oneOf(char c, const char* set)
{
    // Stops before the terminating NUL, so a NUL byte in the text matches no set, which strchr
    // would get wrong.
    for (; *set; ++set)
        if (c == *set) return true;
    return false;
}

// Matches the whole part as ("IP")? [0-6X] [0-9X] [A-D]? [HMSW]?.
bool matchCode(const std::string& part, IpCodeParts& out)
{
    // "I" can never be a first digit, so a leading "IP" is always the prefix.
    const std::size_t start = app::startsWith(part, "IP") ? 2 : 0;
    const std::string rest = part.substr(start);
    // The length test comes first because rest[0] and rest[1] are read after it.
    if (rest.size() < 2 || !oneOf(rest[0], "0123456X") || !oneOf(rest[1], "0123456789X")) return false;
    std::size_t at = 2;
    // Filled locally and copied at the end, so a failed match leaves out untouched.
    IpCodeParts code;
    code.first = rest.substr(0, 1);
    code.second = rest.substr(1, 1);
    // The position moves only when a letter is taken: in "54W" the W is still at 2 for the next
    // test, while "54WC" ends at 3 of 4 and fails.
    if (at < rest.size() && oneOf(rest[at], "ABCD")) code.additional = rest.substr(at++, 1);
    if (at < rest.size() && oneOf(rest[at], "HMSW")) code.supplementary = rest.substr(at++, 1);
    if (at != rest.size()) return false;
    code.code = "IP" + code.first + code.second + code.additional + code.supplementary;
    out = code;
    return true;
}

std::string digitDescription(const std::vector<IpDigit>& table, const std::string& digit)
{
    for (const IpDigit& row : table) {
        if (row.digit != digit) continue;
        std::string out = "<b>" + row.protection + "</b>";
        if (!row.example.empty()) out += "<br><span class=\"crumb\">" + row.example + "</span>";
        return out;
    }
    // Reached for "X", and for a digit missing from the table.
    return "<b>Ikke angivet (X)</b>";
}

std::string letterCell(const std::string& letter)
{
    return "<td class=\"kv\"><span class=\"k\">Bogstav " + letter + "</span><br><b>" + ipLetters.at(letter) +
           "</b></td>";
}

}  // namespace

bool parseIpCode(const std::string& text, std::vector<IpCodeParts>& codes)
{
    const std::string clean = normalised(text);
    codes.clear();
    for (const std::string& part : app::splitString(clean, '/')) {
        // Leading, trailing and doubled slashes give empty pieces, which are no error.
        if (part.empty()) continue;
        IpCodeParts code;
        if (!matchCode(part, code)) return false;
        codes.push_back(code);
    }
    // Text of only blanks and slashes ends here with nothing read.
    return !codes.empty();
}

std::string ipCodeHtml(const std::vector<IpCodeParts>& codes)
{
    std::string out;
    for (const IpCodeParts& c : codes) {
        out += "<p class=\"ipbig\">IP<span class=\"hl\">" + c.first + c.second + "</span>" + c.additional +
               c.supplementary + "</p><table class=\"kvgrid\"><tr>";
        out += "<td class=\"kv\"><span class=\"k\">1. ciffer: " + c.first + " – faste genstande</span><br>" +
               digitDescription(ipFirstDigits, c.first) + "</td>";
        out += "<td class=\"kv\"><span class=\"k\">2. ciffer: " + c.second + " – vand</span><br>" +
               digitDescription(ipSecondDigits, c.second) + "</td>";
        if (!c.additional.empty()) out += letterCell(c.additional);
        if (!c.supplementary.empty()) out += letterCell(c.supplementary);
        out += "</tr></table>";
    }
    return out;
}

}  // namespace fl
