/*
 * Turns a glossary key into HTML in two stages. glossaryFigure compares the key with the teaching
 * figures, and when it returns an empty string, glossaryFigureBlock falls back to a component
 * symbol. The teaching figures are drawn by shared figure functions, so the helpers here mostly
 * choose names, proportions and captions. The component symbols are instead put together here from
 * SVG elements. Building a block also registers its drawing, so a call has an effect beyond the
 * returned text.
 */
#include "reference/content/glossary_figures.h"

#include "core/registries.h"
#include "core/strings.h"
#include "core/symbols.h"
#include "figures/fig_style.h"
#include "figures/phase_triangles.h"
#include "figures/series_parallel.h"
#include "figures/transformer_figure.h"
#include "figures/wave_plot.h"
#include "tools/solvers/figure_helpers.h"
#include "tools/solvers/star_delta_figure.h"

#include <cmath>
#include <vector>

namespace fl {

namespace {

// Removes the mark with its leading space, so a label such as "R = ?" shrinks to "R". Labels
// without the mark pass through unchanged.
std::string dropUnknownMarks(const std::string& svg)
{
    return app::replaceAll(svg, " = ?", "");
}

std::string sineFigure()
{
    const std::string uMax = "U" + app::htmlToSvgText("<sub>max</sub>");
    const std::string uEff = "U" + app::htmlToSvgText("<sub>eff</sub>");
    // The second level is derived from the same 75 as the curve's amplitude: 75 / √2 ≈ 53. Change
    // both 75s together, or the levels no longer fit the curve.
    return figWavePlot({{75, 0, "w1", "u"}}, {{{75, uMax, ""}, {75 / std::sqrt(2.0), uEff, ""}}, 0, ""});
}

std::string phasorFigure()
{
    // The 40 of the second wave and the 40 after the empty level list belong together: both give
    // the phase shift that the caption calls φ.
    return figWavePlot({{75, 0, "w1", "u"}, {50, 40, "w2", "i"}},
                       {{}, 40, "Induktiv: strømmen i kommer φ efter spændingen u"});
}

// The sides 4, 3 and 5 satisfy 4² + 3² = 5², so the triangle closes with a right angle, and the
// angle between adjacent and hypotenuse is about 37°. Only the names differ between callers.
std::string triangleFigure(const char* adjacent, const char* opposite, const char* hypotenuse, const char* caption)
{
    return drawPhiTriangle({adjacent, 4, "mut"}, {opposite, 3, "mut"}, {hypotenuse, 5, "mut"}, caption, "mut");
}

std::vector<SchematicItem> threeResistors()
{
    std::vector<SchematicItem> items;
    for (const char* name : {"R1", "R2", "R3"}) items.push_back({app::svgSymbol(name), "", "", "mut"});
    return items;
}

std::string seriesFigure()
{
    const SchematicLabel source{"U", ""};
    const SchematicLabel current{"I", ""};
    return drawSeries(threeResistors(), &source, &current, "Serie: samme strøm gennem alle");
}

std::string parallelFigure()
{
    const SchematicLabel source{"U", ""};
    const SchematicLabel current{"I", ""};
    return drawParallel(threeResistors(), &source, nullptr, &current, "Parallel: samme spænding over alle");
}

// The star or delta drawing with the names alone, no values and nothing highlighted.
std::string connectionFigure(const char* connection)
{
    double width = 0, height = 0;
    std::string caption;
    // This call fills width, height and caption through its reference parameters, so it must come
    // before the line that uses them.
    const std::string svg = starDeltaSvg(connection, {}, noK(), "", width, height, caption);
    return figureImg(dropUnknownMarks(svg), width, height, 540) + "<p class=\"figcap\">" + caption + "</p>";
}

std::string line(int x1, int x2, int y)
{
    return "<line" + figStrokeAttrs("wire") + " x1=\"" + app::intToString(x1) + "\" y1=\"" + app::intToString(y) +
           "\" x2=\"" + app::intToString(x2) + "\" y2=\"" + app::intToString(y) + "\"/>";
}

std::string plate(const char* cls, int x, int y1, int y2)
{
    return "<line" + figStrokeAttrs(cls) + " x1=\"" + app::intToString(x) + "\" y1=\"" + app::intToString(y1) +
           "\" x2=\"" + app::intToString(x) + "\" y2=\"" + app::intToString(y2) + "\"/>";
}

// The circle spans x from 80 − 16 = 64 to 80 + 16 = 96, which is where the wires of its callers
// stop. A new radius means new wire ends.
std::string meter(const std::string& letter)
{
    return "<circle" + figStrokeAttrs("comp") + " cx=\"80\" cy=\"30\" r=\"16\"/>" +
           figText(80, 31, letter, "middle", "sym");
}

// Each symbol sits on the line y = 30, with wires running in from x = 10 and out to x = 150, and
// leaves a gap exactly as wide as its body. For "L", four arcs of 15 cover 50 to 110; for "R", the
// rectangle covers 55 to 105.
std::vector<std::string> symbolElements(const std::string& key)
{
    if (key == "R")
        return {line(10, 55, 30), line(105, 150, 30),
                "<rect" + figStrokeAttrs("comp") + " x=\"55\" y=\"21\" width=\"50\" height=\"18\" rx=\"2\"/>"};
    if (key == "L")
        return {line(10, 50, 30), line(110, 150, 30),
                "<path" + figStrokeAttrs("wire") +
                    " d=\"M50 30 a7.5 7.5 0 0 1 15 0 a7.5 7.5 0 0 1 15 0 a7.5 7.5 0 0 1 15 0 a7.5 7.5 0 0 1 15 0\"/>"};
    if (key == "C")
        return {line(10, 74, 30), line(86, 150, 30), plate("plate", 74, 14, 46), plate("plate", 86, 14, 46)};
    if (key == "A" || key == "V") return {line(10, 64, 30), line(96, 150, 30), meter(key)};
    if (key == "src") return {line(10, 64, 30), line(96, 150, 30), meter("~")};
    if (key == "dc")
        return {line(10, 75, 30), line(85, 150, 30), plate("plate", 75, 12, 48), plate("plate short", 85, 21, 39)};
    // With no elements the join adds nothing, so an unmatched key still yields a complete but
    // blank SVG.
    return {};
}

}  // namespace

std::string glossaryFigure(const std::string& key)
{
    if (key == "sine") return sineFigure();
    if (key == "phasor") return phasorFigure();
    if (key == "ptri") return triangleFigure("P", "Q", "S", "Effekttrekant");
    if (key == "ztri") return triangleFigure("R", "X", "Z", "Modstandstrekant");
    if (key == "series") return seriesFigure();
    if (key == "par") return parallelFigure();
    if (key == "star") return connectionFigure("Y");
    if (key == "delta") return connectionFigure("D");
    if (key == "trafo") return drawTransformerNames();
    return "";
}

std::string componentSymbolSvg(const std::string& key)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 160 60\" width=\"160\" height=\"60\">" +
           app::joinStrings(symbolElements(key), "") + "</svg>";
}

std::string glossaryFigureBlock(const GlossEntry& entry)
{
    if (entry.key.empty()) return "";
    const std::string figure = glossaryFigure(entry.key);
    if (!figure.empty()) return "<div class=\"glfig\">" + figure + "</div>";
    // Any non-empty key that names no teaching figure lands here, including a misspelt one, which
    // shows as a blank 160 × 60 image and not as an error.
    return "<div class=\"glfig small\">" + figureImg(componentSymbolSvg(entry.key), 160, 60, 160) + "</div>";
}

}  // namespace fl
