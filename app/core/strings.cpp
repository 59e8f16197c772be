/*
 * Text helpers that work on the bytes of a std::string, keep no state between calls and hand back
 * their result without changing the caller's string. Searching and cutting go by byte, so UTF-8
 * passes through intact as long as separators and search texts are whole characters. Only the
 * sentence-start helper looks inside multi-byte letters. The two escaping functions differ in how
 * many characters they replace, which decides where in HTML their result fits.
 */
#include "core/strings.h"

#include <charconv>

namespace app {

// Cuts control characters as well as spaces, since every byte up to 0x20 counts as blank. The cast
// matters where char is signed: UTF-8 bytes from 0x80 up would be negative there and be cut too.
// Text of blanks alone gives an empty string.
std::string trim(const std::string& text)
{
    std::size_t b = 0, e = text.size();
    while (b < e && static_cast<unsigned char>(text[b]) <= 0x20) ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= 0x20) --e;
    return text.substr(b, e - b);
}

// Keeps empty pieces, so there is always one more piece than separators: "a,,b," gives "a", "",
// "b", "", and empty text gives one empty piece.
std::vector<std::string> splitString(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = text.find(separator, start);
        if (at == std::string::npos) break;
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

std::string joinStrings(const std::vector<std::string>& parts, const std::string& separator)
{
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out += separator;
        out += parts[i];
    }
    return out;
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to)
{
    // An empty search text matches at every position without moving done forward, so the loop
    // below would never end.
    if (from.empty()) return text;
    // Written into a new string: replaced in place, each change of length moved the whole rest.
    std::size_t done = 0;
    std::string out;
    // The search goes on in the source after each match, so a replacement that contains the search
    // text is not replaced again. Matches don't overlap: "aaa" with "aa" to "b" gives "ba".
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, done)) {
        out.append(text, done, at - done);
        out += to;
        done = at + from.size();
    }
    if (done == 0) return text;
    out.append(text, done, std::string::npos);
    return out;
}

bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool endsWith(const std::string& text, const std::string& suffix)
{
    // The size check must come first, or the unsigned subtraction would wrap round for a suffix
    // longer than the text.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

std::string toLowerAscii(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string lowerSentenceStart(const std::string& text)
{
    // The capitals Æ Ø Å are C3 86, C3 98 and C3 85; their small letters lie 0x20 higher.
    const auto capitalLength = [&](std::size_t at) -> std::size_t {
        if (at < text.size() && text[at] >= 'A' && text[at] <= 'Z') return 1;
        if (at + 1 < text.size() && static_cast<unsigned char>(text[at]) == 0xC3) {
            const auto c = static_cast<unsigned char>(text[at + 1]);
            if (c == 0x86 || c == 0x98 || c == 0x85) return 2;
        }
        return 0;
    };
    const auto isSmall = [&](std::size_t at) {
        if (at < text.size() && text[at] >= 'a' && text[at] <= 'z') return true;
        if (at + 1 < text.size() && static_cast<unsigned char>(text[at]) == 0xC3) {
            const auto c = static_cast<unsigned char>(text[at + 1]);
            return c >= 0xA0 && c <= 0xBF && c != 0xB7;  // à … ÿ without ÷
        }
        return false;
    };
    const std::size_t capital = capitalLength(0);
    if (capital == 0 || !isSmall(capital)) return text;
    std::string out = text;
    if (capital == 1)
        out[0] = static_cast<char>(out[0] - 'A' + 'a');
    else
        out[1] = static_cast<char>(static_cast<unsigned char>(out[1]) + 0x20);
    return out;
}

std::string intToString(int value)
{
    char buf[16];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    // to_chars writes no terminating null, so res.ptr marks the end of the digits.
    return std::string(buf, res.ptr);
}

std::string uintToString(std::uint64_t value)
{
    // The largest 64-bit value has 20 digits, so the conversion can't run out of room.
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

// Meant for text between tags: quotes pass through unchanged, so attribute values need
// htmlAttrEscape. Escape only once, as a second pass turns "&lt;" into "&amp;lt;".
std::string htmlEscape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else
            out += c;
    }
    return out;
}

std::string htmlAttrEscape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        // Both kinds of quote are replaced, so the value can stand in an attribute delimited by
        // either.
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

}  // namespace app
