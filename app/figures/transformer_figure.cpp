/*
 * Draws a transformer as two facing windings with core lines between them and leads out to
 * terminal nodes. transformerBody builds the shared part; drawTransformer then adds the known
 * values and the ratio, while drawTransformerNames adds bare symbols at the same spots. Both
 * finish through emitPixFig with their own caption.
 */
#include "figures/transformer_figure.h"

#include "core/symbols.h"
#include "figures/fig.h"
#include "figures/fig_style.h"
#include "figures/primitives.h"

#include <cmath>

namespace fl {

namespace {

// Five turns of 20 px end at y 160. The leads are drawn at fixed y 60 and 160, so changing this
// value means moving them as well.
constexpr double windingTop = 60;

// Five half circles of radius 10 going down 20 px each; sweep "1" bulges them to the right.
std::string windingPath(double x, const char* sweep)
{
    std::string d = "M" + fmtCoord(x) + " " + fmtCoord(windingTop);
    for (int turn = 0; turn < 5; ++turn) d += std::string(" a10 10 0 0 ") + sweep + " 0 20";
    return svgElement("path", "wire", {{"d", d}});
}

// The known values of one side stacked from y 90, closing up over missing ones.
void valueColumn(PixFig& fig, const FigureValues& vars, const HighlightFn& hl, const char* const (&names)[3], double x,
                 const char* anchor)
{
    double y = 90;
    for (const char* name : names) {
        const double value = varOf(vars, name);
        // Skipped before y advances: without I1, the label of N1 moves up from y 130 to 110.
        if (!std::isfinite(value)) continue;
        // The unit follows from the first letter: volts for U, amperes for I, none for the turns
        // N.
        const std::string unit = name[0] == 'U' ? "V" : name[0] == 'I' ? "A" : "";
        pixAddText(fig, x, y, app::svgQuantityLabel(name, value, unit), anchor, hl(name));
        y += 20;
    }
}

}  // namespace

namespace {

const char* const kPrimary[3] = {"U1", "I1", "N1"};
const char* const kSecondary[3] = {"U2", "I2", "N2"};

// The windings, the core and the leads, with the sides named above.
PixFig transformerBody()
{
    PixFig fig{470, 220, {}};
    // The left winding bulges right to x 210 and the right one left to x 260, both towards the
    // core lines at 228 and 242.
    fig.elements.push_back(windingPath(200, "1") + windingPath(270, "0"));
    // The core reaches 12 px past the windings at both ends, from y 48 to 172.
    for (double x : {228.0, 242.0})
        fig.elements.push_back(lineElement({x, windingTop - 12}, {x, windingTop + 112}, "ln"));
    figPolyline(fig, {{200, 60}, {120, 60}});
    figPolyline(fig, {{200, 160}, {120, 160}});
    pixNode(fig, 120, 60);
    pixNode(fig, 120, 160);
    figPolyline(fig, {{270, 60}, {350, 60}});
    figPolyline(fig, {{270, 160}, {350, 160}});
    pixNode(fig, 350, 60);
    pixNode(fig, 350, 160);
    pixAddText(fig, 150, windingTop - 26, "Primær", "middle", "mut");
    pixAddText(fig, 320, windingTop - 26, "Sekundær", "middle", "mut");
    return fig;
}

}  // namespace

std::string drawTransformer(const FigureValues& vars, const HighlightFn& hl)
{
    PixFig fig = transformerBody();
    valueColumn(fig, vars, hl, kPrimary, 110, "end");
    valueColumn(fig, vars, hl, kSecondary, 360, "start");
    const double ratio = varOf(vars, "u");
    // An unknown ratio leaves the space below the core empty.
    if (std::isfinite(ratio))
        pixAddText(fig, 235, windingTop + 140, app::svgQuantityLabel("u", ratio, ""), "middle", hl("u"));
    return emitPixFig(fig, "Transformer – primærsiden til venstre, sekundærsiden til højre");
}

std::string drawTransformerNames()
{
    PixFig fig = transformerBody();
    for (int i = 0; i < 3; ++i) {
        // The same rows as valueColumn fills when all three values are known: y 90, 110 and 130.
        pixAddText(fig, 110, 90 + 20 * i, app::svgSymbol(kPrimary[i]), "end", "");
        pixAddText(fig, 360, 90 + 20 * i, app::svgSymbol(kSecondary[i]), "start", "");
    }
    pixAddText(fig, 235, windingTop + 140, "jernkerne", "middle", "mut");
    return emitPixFig(fig,
                      "Transformer – primærviklingen med N<sub>1</sub> vindinger til venstre, sekundærviklingen "
                      "med N<sub>2</sub> vindinger til højre, om en fælles jernkerne");
}

}  // namespace fl
