#pragma once
// For tests that look for text in produced HTML, SVG or messages.

#include <string>

// Whether the text holds the part.
inline bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// How often the part stands in the text, the places not overlapping.
inline int count(const std::string& text, const std::string& part)
{
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}
