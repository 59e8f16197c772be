#pragma once
// For tests that read produced HTML as a student sees it: the text between the tags, and the
// formula-language names in it that were never turned into a subscript ("U_N", "X_C").

#include <string>
#include <vector>

namespace fl::test {

// The text outside tags, each tag read as a blank.
inline std::string visibleText(const std::string& html)
{
    std::string out;
    bool inTag = false;
    for (char c : html) {
        if (c == '<') inTag = true;
        if (!inTag) out += c;
        if (c == '>') {
            inTag = false;
            out += ' ';
        }
    }
    return out;
}

// Each "_" of the visible text that touches a letter, a digit or a non-ASCII character (a Greek
// letter), with some text around it; answer blanks ("______ V") are no names and are left out.
inline std::vector<std::string> rawNames(const std::string& html)
{
    const std::string text = visibleText(html);
    const auto namePart = [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || u >= 0x80;
    };
    std::vector<std::string> found;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '_') continue;
        const bool before = i > 0 && namePart(text[i - 1]);
        const bool after = i + 1 < text.size() && namePart(text[i + 1]);
        if (before || after) found.push_back(text.substr(i < 20 ? 0 : i - 20, 40));
    }
    return found;
}

}  // namespace fl::test
