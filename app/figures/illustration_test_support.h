#pragma once
// Shared set-up of the formula illustration tests: the worked solution's highlight rule and
// the SVG of an expected drawing, registered the same way as the drawer's own.

#include "figures/drawer_helpers.h"
#include "core/registries.h"
#include "core/text_test_support.h"
#include "figures/fig.h"
#include "figures/figure_test_support.h"
#include "figures/svg_reading_test_support.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace illtest {

// A text element in the highlight class: bold and in the accent colour.
inline const std::string highlightedText = "font-weight=\"bold\" fill=\"" + figtest::ACCENT + "\">";

// "hl" for the sought symbol, "" for the formula's other quantities, "mut" for any other name.
inline fl::HighlightFn solvingFor(const std::string& sought, const std::vector<std::string>& quantities)
{
    return [sought, quantities](const std::string& symbol) -> std::string {
        if (symbol == sought) return "hl";
        return std::find(quantities.begin(), quantities.end(), symbol) != quantities.end() ? "" : "mut";
    };
}

// The SVG document of the expected drawing. It is registered in lists of its own, so that
// lastSvg() still is the drawer's whatever the order in which the two are asked for.
inline std::string svgOf(const fl::Fig& expected)
{
    const fl::SheetImages own;
    fl::emitFig(expected, "", 540);
    return figtest::lastSvg();
}
inline std::string svgOf(const fl::PixFig& expected)
{
    const fl::SheetImages own;
    fl::emitPixFig(expected, "");
    return figtest::lastSvg();
}

// One text of a figure as its reader sees it: where the middle of its line stands, how it
// hangs on that point, and its emphasis: "" plain, "hl" highlighted (bold, accent colour),
// "mut" muted.
struct SeenText {
    std::string content;
    double x = 0;
    double y = 0;
    std::string anchor;
    std::string look;
};

inline std::string lookOf(const figtest::SvgText& t)
{
    if (t.fill == figtest::ACCENT && t.weight == "bold") return "hl";
    if (t.fill == figtest::MUTED && t.weight != "bold") return "mut";
    if (t.fill == figtest::TEXT && t.weight != "bold") return "";
    return "fill " + t.fill + " weight " + t.weight;
}

inline std::vector<SeenText> seenTexts(const std::string& svg)
{
    std::vector<SeenText> out;
    for (const figtest::SvgText& t : figtest::svgTexts(svg))
        out.push_back({t.content, t.x, t.y - 0.35 * t.size, t.anchor, lookOf(t)});
    return out;
}

inline std::string describe(const SeenText& t)
{
    std::ostringstream out;
    out << '"' << t.content << "\" at " << t.x << "," << t.y << " " << t.anchor << " look \"" << t.look << '"';
    return out.str();
}

// Coordinates are written with one decimal, so a position read back is within 0.05 of the one drawn.
inline bool sameText(const SeenText& a, const SeenText& b)
{
    return a.content == b.content && std::fabs(a.x - b.x) < 0.06 && std::fabs(a.y - b.y) < 0.06 &&
           a.anchor == b.anchor && a.look == b.look;
}

// The figure shows exactly these texts, in whatever order it draws them.
inline void expectTextsExactly(const std::string& svg, const std::vector<SeenText>& want)
{
    const std::vector<SeenText> got = seenTexts(svg);
    std::string shown;
    for (const SeenText& t : got) shown += "\n  " + describe(t);
    for (const SeenText& w : want)
        EXPECT_TRUE(std::any_of(got.begin(), got.end(), [&](const SeenText& g) { return sameText(g, w); }))
            << "missing " << describe(w) << "; the figure shows:" << shown;
    EXPECT_EQ(got.size(), want.size()) << "the figure shows:" << shown;
}

// The figure shows this text (among others).
inline void expectText(const std::string& svg, const SeenText& want)
{
    const std::vector<SeenText> got = seenTexts(svg);
    std::string shown;
    for (const SeenText& t : got) shown += "\n  " + describe(t);
    EXPECT_TRUE(std::any_of(got.begin(), got.end(), [&](const SeenText& g) { return sameText(g, want); }))
        << "missing " << describe(want) << "; the figure shows:" << shown;
}

// The "points" attributes of the figure's wires (polylines), as written.
inline std::vector<std::string> wirePoints(const std::string& svg)
{
    std::vector<std::string> out;
    for (const std::string& e : figtest::svgElements(svg, "polyline")) out.push_back(figtest::attrText(e, "points"));
    std::sort(out.begin(), out.end());
    return out;
}

// A rectangle as x, y, width, height and its stroke colour.
struct SeenRect {
    double x, y, width, height;
    std::string stroke;
};

// The component box (a rectangle with rounded corners) centred on (cx, cy), if there is one.
inline std::optional<SeenRect> boxAt(const std::string& svg, double cx, double cy)
{
    for (const std::string& e : figtest::svgElements(svg, "rect")) {
        if (figtest::attrText(e, "rx").empty()) continue;
        const SeenRect r{figtest::attrNumber(e, "x"), figtest::attrNumber(e, "y"), figtest::attrNumber(e, "width"),
                         figtest::attrNumber(e, "height"), figtest::attrText(e, "stroke")};
        if (std::fabs(r.x + r.width / 2 - cx) < 0.01 && std::fabs(r.y + r.height / 2 - cy) < 0.01) return r;
    }
    return std::nullopt;
}

// The caption paragraph of a figure's HTML, "" when it has none.
inline std::string captionOf(const std::string& html)
{
    const std::string open = "<p class=\"figcap\">";
    const auto at = html.find(open);
    if (at == std::string::npos) return "";
    const auto start = at + open.size();
    return html.substr(start, html.find("</p>", start) - start);
}

// How often needle occurs in hay.
}  // namespace illtest
