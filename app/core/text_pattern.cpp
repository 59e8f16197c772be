#include "core/text_pattern.h"

#include <regex>
#include <utility>

namespace app {

struct TextPattern::Compiled {
    std::regex re;
};

namespace {

TextMatch matchOf(const std::smatch& m)
{
    TextMatch out;
    out.position = static_cast<std::size_t>(m.position(0));
    out.length = static_cast<std::size_t>(m.length(0));
    out.groups.reserve(m.size());
    for (std::size_t i = 0; i < m.size(); ++i) out.groups.push_back(m.str(i));
    return out;
}

}  // namespace

TextPattern::TextPattern(const std::string& expression) : compiled_(new Compiled{std::regex(expression)}) {}
TextPattern::~TextPattern() = default;
TextPattern::TextPattern(TextPattern&&) noexcept = default;
TextPattern& TextPattern::operator=(TextPattern&&) noexcept = default;

bool TextPattern::matches(const std::string& text) const
{
    return std::regex_match(text, compiled_->re);
}

bool TextPattern::foundIn(const std::string& text) const
{
    return std::regex_search(text, compiled_->re);
}

bool TextPattern::findFirst(const std::string& text, TextMatch& match) const
{
    std::smatch m;
    if (!std::regex_search(text, m, compiled_->re)) return false;
    match = matchOf(m);
    return true;
}

std::vector<TextMatch> TextPattern::findAll(const std::string& text) const
{
    std::vector<TextMatch> found;
    for (std::sregex_iterator it(text.cbegin(), text.cend(), compiled_->re), end; it != end; ++it)
        found.push_back(matchOf(*it));
    return found;
}

std::string TextPattern::replace(const std::string& text, const std::string& format) const
{
    return std::regex_replace(text, compiled_->re, format);
}

}  // namespace app
