#pragma once
// Reading back what a figure wrote: its text elements (without their halo copies), the
// elements of one tag, and attribute values, for tests that check positions.

#include <charconv>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace figtest {

struct SvgText {
    double x = 0;
    double y = 0;  // the y attribute: the line's middle plus 0.35 of the font size
    double size = 0;
    std::string anchor;
    std::string fill;
    std::string weight;
    std::string content;
};

inline double attrNumber(const std::string& element, const std::string& name)
{
    const std::regex re(" " + name + "=\"([^\"]*)\"");
    std::smatch m;
    double value = -1e9;
    if (std::regex_search(element, m, re)) {
        const char* first = element.data() + m.position(1);
        std::from_chars(first, first + m.length(1), value);
    }
    return value;
}

inline std::string attrText(const std::string& element, const std::string& name)
{
    const std::regex re(" " + name + "=\"([^\"]*)\"");
    std::smatch m;
    return std::regex_search(element, m, re) ? m[1].str() : std::string();
}

// The visible text elements in document order (halo copies, which carry a stroke, left out).
inline std::vector<SvgText> svgTexts(const std::string& svg)
{
    std::vector<SvgText> out;
    const std::regex re("<text([^>]*)>([\\s\\S]*?)</text>");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), re); it != std::sregex_iterator(); ++it) {
        const std::string attrs = (*it)[1].str();
        if (attrs.find(" stroke=") != std::string::npos) continue;
        SvgText t;
        t.x = attrNumber(attrs, "x");
        t.y = attrNumber(attrs, "y");
        t.size = attrNumber(attrs, "font-size");
        t.anchor = attrText(attrs, "text-anchor");
        t.fill = attrText(attrs, "fill");
        t.weight = attrText(attrs, "font-weight");
        t.content = (*it)[2].str();
        out.push_back(t);
    }
    return out;
}

// The first text with exactly this content (a copy, so it may outlive the list).
inline std::optional<SvgText> findText(const std::vector<SvgText>& texts, const std::string& content)
{
    for (const auto& t : texts)
        if (t.content == content) return t;
    return std::nullopt;
}

struct SvgPoint {
    double x = 0;
    double y = 0;
};

// The points of a "points" attribute, "x,y x,y …".
inline std::vector<SvgPoint> pointList(const std::string& points)
{
    std::vector<SvgPoint> out;
    const char* p = points.data();
    const char* end = p + points.size();
    while (p < end) {
        SvgPoint pt;
        p = std::from_chars(p, end, pt.x).ptr + 1;  // past the comma
        p = std::from_chars(p, end, pt.y).ptr + 1;  // past the blank
        out.push_back(pt);
    }
    return out;
}

// Every element "<tag …/>" in document order.
inline std::vector<std::string> svgElements(const std::string& svg, const std::string& tag)
{
    std::vector<std::string> out;
    const std::regex re("<" + tag + "[ >][^>]*>");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), re); it != std::sregex_iterator(); ++it)
        out.push_back(it->str());
    return out;
}

}  // namespace figtest
