/*
 * Turns the colour keys of power conductors into HTML swatches and SVG drawings. Plain keys are
 * looked up in colourHex, while the green-yellow ones are recognised first and built from "grøn"
 * and "gul". cableFigureHtml brings the SVG parts together: it collects elements in one vector, a
 * strip for each entry of conductorCodes and then two cable cross-sections, and wraps them in a
 * document. Later elements paint over earlier ones, so the order in which they are added matters.
 */
#include "reference/content/conductor_colours.h"

#include "core/palette.h"
#include "core/strings.h"
#include "figures/fig.h"
#include "figures/fig_style.h"
#include "reference/content/svg_shapes.h"

#include <algorithm>
#include <cmath>

namespace fl {

namespace {

bool isGreenYellow(const std::string& key)
{
    return key == "gy" || key == "pen";
}

// The strip labels of the figure, shorter than the function texts of conductorCodes.
const std::map<std::string, std::string>& stripLabels()
{
    // Read with at(), so a code added to conductorCodes needs a label here too, or building the
    // figure throws std::out_of_range.
    static const std::map<std::string, std::string> labels = {
        {"L1", "Fase 1"},
        {"L2", "Fase 2"},
        {"L3", "Fase 3"},
        {"N", "Nul"},
        {"PE", "Jord (beskyttelsesleder)"},
        {"PEN", "Nul og jord i én leder"},
    };
    return labels;
}

}  // namespace

std::string swatchCell(const std::string& colour)
{
    return "<span style=\"background-color:" + colour + "\">&nbsp;</span>";
}

std::string powerColourSwatch(const std::string& key, int width)
{
    // Whole blocks only: a width of 30 gives 3, and 7 gives 0, which is raised to the minimum
    // below.
    int n = width / 8;
    std::string out;
    if (isGreenYellow(key)) {
        n = std::max(n, 2);
        for (int i = 0; i < n; ++i) out += swatchCell(colourHex.at(i % 2 == 0 ? "grøn" : "gul"));
        return out;
    }
    n = std::max(n, 1);
    const auto found = colourHex.find(key);
    const std::string colour = found == colourHex.end() ? "#888" : found->second;
    for (int i = 0; i < n; ++i) out += swatchCell(colour);
    return out;
}

std::string stripedConductorSvg(double x, double y, double w, double h, double rx)
{
    // For x = 62 and w = 150 the yellow stripes start at 70, 86 and so on up to 198, nine in all.
    // The last ends at 206, inside the edge at 212.
    std::string out = svgRect(x, y, w, h, rx, colourHex.at("grøn"));
    // Counted in whole stripes so that no rounding creeps into the positions.
    for (int k = 0; x + 8 + 16.0 * k < x + w - 8; ++k)
        out += svgRect(x + 8 + 16.0 * k, y + 1, 8, h - 2, noRx, colourHex.at("gul"));
    // The outline has no fill and comes last, so the stripes do not cover it.
    return out + svgRect(x, y, w, h, rx, "none", app::inkPalette().text, 1.2);
}

void cableCrossSection(std::vector<std::string>& elements, double cx, double cy, const std::vector<std::string>& keys,
                       const std::string& caption)
{
    const app::Palette& p = app::inkPalette();
    const std::size_t n = keys.size();
    // With conductors of radius 13, five on a ring of 25 reach 38 from the centre, inside the
    // sheath of 46, and three on 17 reach 30, inside 38. Neighbours stay apart for up to five.
    const double sheath = n > 3 ? 46 : 38;
    const double ring = n > 3 ? 25 : 17;
    elements.push_back(svgCircle(cx, cy, sheath, p.chip, p.text, 1.5));
    for (std::size_t i = 0; i < n; ++i) {
        // SVG's y axis points down, so growing angles run clockwise and -90 is the top. Three
        // conductors sit at -90, 30 and 150 degrees.
        const double a = degToRad(static_cast<double>(i) * 360.0 / static_cast<double>(n) - 90.0);
        const double px = cx + ring * std::cos(a);
        const double py = cy + ring * std::sin(a);
        const bool gy = keys[i] == "gy";
        elements.push_back(svgCircle(px, py, 13, colourHex.at(gy ? "grøn" : keys[i]), p.text, 1.2));
        if (gy) elements.push_back(svgRect(px - 3, py - 11, 6, 22, noRx, colourHex.at("gul")));
    }
    elements.push_back(figText(cx, cy + sheath + 16, caption, "middle", "mut"));
}

std::string cableFigureHtml()
{
    constexpr double stripWidth = 150;
    const std::string& text = app::inkPalette().text;
    std::vector<std::string> els;
    for (std::size_t i = 0; i < conductorCodes.size(); ++i) {
        const ConductorInfo& row = conductorCodes[i];
        const double cy = 26 + 40.0 * static_cast<double>(i);
        // Strips short enough that the longest name, grown to the text size of a narrow window,
        // ends before the cables' cross-sections.
        if (isGreenYellow(row.swatchKey)) {
            els.push_back(stripedConductorSvg(62, cy - 9, stripWidth, 18, 9));
        } else {
            els.push_back(svgRect(62, cy - 9, stripWidth, 18, 9, colourHex.at(row.swatchKey), text, 1.2));
        }
        // Blue ends at 62 and 182, each 30 wide, laid over the striped strip and so added after
        // it.
        if (row.swatchKey == "pen") {
            for (double x : {62.0, 62 + stripWidth - 30})
                els.push_back(svgRect(x, cy - 9, 30, 18, 7, colourHex.at("blå"), text, 1.2));
        }
        els.push_back(figText(50, cy, row.code, "end", "vname s17"));
        els.push_back(figText(74 + stripWidth, cy, stripLabels().at(row.code), "start", "s16"));
    }
    // The sheath spans y 16 to 108 with its caption at 124, which leaves room for the smaller
    // cable from 152 to 228.
    cableCrossSection(els, 600, 62, {"brun", "sort", "grå", "blå", "gy"}, "5G: trefaset med nul");
    cableCrossSection(els, 600, 190, {"brun", "blå", "gy"}, "3G: enfaset");
    return svgDocument(680, 262, els);
}

}  // namespace fl
