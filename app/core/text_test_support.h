#pragma once
// For tests that look for text in produced HTML, SVG or messages.

#include <string>

// Whether the text holds the part.
inline bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
