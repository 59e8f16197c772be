#pragma once
// A regular expression (ECMAScript, as std::regex reads it), compiled once where it is made.
// std::regex's matching code is large: built in text_pattern.cpp alone, not again in every unit
// that matches text, it costs the build seconds once instead of in each of them.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace app {

// One match: where it stands in the text, and its groups ([0] is the whole match; a group that
// took no part is "").
struct TextMatch {
    std::size_t position = 0;
    std::size_t length = 0;
    std::vector<std::string> groups;
};

class TextPattern {
public:
    // Throws std::regex_error when the expression does not read.
    explicit TextPattern(const std::string& expression);
    ~TextPattern();
    TextPattern(TextPattern&&) noexcept;
    TextPattern& operator=(TextPattern&&) noexcept;

    // The whole text matches (std::regex_match).
    bool matches(const std::string& text) const;
    // Some part of the text matches (std::regex_search).
    bool foundIn(const std::string& text) const;
    // The first match, or false when there is none.
    bool findFirst(const std::string& text, TextMatch& match) const;
    // Every match from left to right, as std::sregex_iterator walks them.
    std::vector<TextMatch> findAll(const std::string& text) const;
    // Every match replaced by format, with $1… for its groups (std::regex_replace).
    std::string replace(const std::string& text, const std::string& format) const;

private:
    struct Compiled;
    std::unique_ptr<Compiled> compiled_;
};

}  // namespace app
