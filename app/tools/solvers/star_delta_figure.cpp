/*
 * Draws three loads in star, in delta or in delta with L₁ broken as one SVG string, built from
 * fixed coordinates. Wires, load boxes and nodes depend on the connection alone; the values reach
 * only the label texts. starDeltaSvg also hands back size and caption through its reference
 * parameters, and starDeltaFigure uses these to make the image and put the caption below it. An
 * absent value is carried as NaN and shown as a question mark.
 */
#include "tools/solvers/star_delta_figure.h"

#include "core/registries.h"
#include "core/strings.h"
#include "core/symbols.h"
#include "figures/fig.h"
#include "figures/fig_style.h"
#include "tools/solvers/calc_pieces.h"
#include "tools/solvers/figure_helpers.h"

#include <cmath>
#include <limits>
#include <vector>

namespace fl {

namespace {

double valueOf(const std::map<std::string, double>& values, const std::string& symbol)
{
    const auto it = values.find(symbol);
    return it == values.end() ? std::numeric_limits<double>::quiet_NaN() : it->second;
}

std::string chooseLoad(const std::map<std::string, double>& values)
{
    // R wins when it is finite and also when neither is: {R: NaN, Z_F: 23} gives Z_F, an empty map
    // gives R.
    const bool rGiven = std::isfinite(valueOf(values, "R"));
    return !rGiven && std::isfinite(valueOf(values, "Z_F")) ? "Z_F" : "R";
}

std::string wires(const char* points)
{
    // points goes into the attribute unescaped, so it must be plain "x,y x,y" pairs.
    return "<polyline" + figStrokeAttrs("wire") + " points=\"" + points + "\"/>";
}

std::string node(double x, double y)
{
    return "<circle" + figStrokeAttrs("node") + " cx=\"" + fmtCoord(x) + "\" cy=\"" + fmtCoord(y) + "\" r=\"4\"/>";
}

// A cross over a broken lead, with the word beside it.
std::string brokenMark(double x, double y)
{
    const auto stroke = [](double x1, double y1, double x2, double y2) {
        return "<line" + figStrokeAttrs("hlL") + " x1=\"" + fmtCoord(x1) + "\" y1=\"" + fmtCoord(y1) + "\" x2=\"" +
               fmtCoord(x2) + "\" y2=\"" + fmtCoord(y2) + "\"/>";
    };
    // Each arm reaches 9 units from the centre: at (60, 130) one stroke runs from (51, 121) to
    // (69, 139), the other crosses it, and the word starts at x = 76, clear of both.
    std::vector<std::string> el{stroke(x - 9, y - 9, x + 9, y + 9), stroke(x - 9, y + 9, x + 9, y - 9)};
    pushFigText(el, x + 16, y, "afbrudt", "start", "hl");
    return app::joinStrings(el, "");
}

// One text beside the drawing. The symbol picks value, unit and highlight; after is appended to
// the finished label as it is, so markup in it must already be in SVG form.
struct Label {
    std::string symbol;
    double x, y;
    const char* anchor;
    std::string after;
};

}  // namespace

std::string starDeltaSvg(const std::string& connection, const std::map<std::string, double>& values,
                         const FigureHighlight& highlight, std::string loadSymbol, double& width, double& height,
                         std::string& caption)
{
    if (loadSymbol.empty()) loadSymbol = chooseLoad(values);
    const bool star = connection == "Y";
    const bool lineBroken = connection == kDeltaLineBroken;
    std::vector<std::string> el;

    const char* const lines[] = {"L₁", "L₂", "L₃"};
    const double lineX[] = {60, 230, 400};
    for (int i = 0; i < 3; ++i) pushFigText(el, lineX[i] + 12, 22, lines[i], "start", "vname");

    // The three boxes share the end (230, 215), the star point, which gets the only node.
    if (star) {
        el.push_back(wires("60,10 60,270") + wires("400,10 400,270") + wires("230,10 230,60"));
        componentBox(el, 230, 60, 230, 215);
        componentBox(el, 60, 270, 230, 215);
        componentBox(el, 400, 270, 230, 215);
        el.push_back(node(230, 215));
    } else {
        // With L₁ broken its lead stops short of the load, the gap crossed out.
        el.push_back(wires("230,10 230,85") +
                     (lineBroken ? wires("60,10 60,110") + wires("60,150 60,255 100,255") + brokenMark(60, 130)
                                 : wires("60,10 60,255 100,255")) +
                     wires("400,10 400,255 360,255"));
        componentBox(el, 230, 85, 100, 255);
        componentBox(el, 230, 85, 360, 255);
        componentBox(el, 100, 255, 360, 255);
        el.push_back(node(230, 85));
        el.push_back(node(100, 255));
        el.push_back(node(360, 255));
    }

    // The long labels go where no wire runs beside them: the line voltage with its "(L₂–L₃)" under
    // the drawing, the phase voltage beside the upright load, so that grown to the text size of a
    // narrow window they still end before the next wire.
    std::vector<Label> labels;
    // With the line broken only the load and U_N are labelled, since voltage and current then
    // differ from load to load.
    if (lineBroken)
        labels = {{loadSymbol, 230, 280, "middle", " pr. fase"}, {"U_N", 230, 304, "middle", " (L₂–L₃)"}};
    else if (star)
        labels = {{loadSymbol, 246, 125, "start", ""},
                  {"U_N", 230, 294, "middle", " (L₂–L₃)"},
                  {"U_F", 246, 185, "start", ""},
                  {"I_N", 72, 64, "start", ""},
                  {"I_F", 72, 94, "start", " (= I" + app::htmlToSvgText("<sub>N</sub>") + ")"}};
    else
        labels = {{loadSymbol, 230, 280, "middle", " pr. fase"},
                  {"U_F", 312, 150, "start", ""},
                  {"I_N", 72, 60, "start", ""},
                  {"I_F", 140, 150, "end", ""},
                  {"U_N", 315, 50, "middle", ""}};
    for (const Label& l : labels) {
        // The load is tested first: R and Z_F do not start with U and would otherwise get amperes
        // as their unit.
        const std::string unit = l.symbol == loadSymbol ? "Ω" : l.symbol[0] == 'U' ? "V" : "A";
        pushFigText(el, l.x, l.y, figLabel(l.symbol, valueOf(values, l.symbol), unit) + l.after, l.anchor,
                    highlight(l.symbol));
    }

    width = 470;
    // The height follows the lowest label: its baseline is at 304 with L₁ broken, 294 in star and
    // 280 in delta, which leaves 10 to 15 units below it.
    height = lineBroken ? 314 : star ? 304 : 295;
    caption = lineBroken ? "Trekant (Δ) med L₁ afbrudt: modstanden mellem L₂ og L₃ har hele U<sub>N</sub>, "
                           "de to andre deler U<sub>N</sub> i serie"
              : star     ? "Stjerne (Y): U<sub>F</sub> = U<sub>N</sub> / √3 og I<sub>F</sub> = I<sub>N</sub>"
                         : "Trekant (Δ): U<sub>F</sub> = U<sub>N</sub> og I<sub>F</sub> = I<sub>N</sub> / √3";
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + fmtCoord(width) + " " + fmtCoord(height) +
           "\" width=\"" + fmtCoord(width) + "\" height=\"" + fmtCoord(height) + "\">" + app::joinStrings(el, "") +
           "</svg>";
}

std::string starDeltaFigure(const std::string& connection, const std::map<std::string, double>& values,
                            const FigureHighlight& highlight, const std::string& loadSymbol)
{
    double width = 0, height = 0;
    std::string caption;
    // This call must come first, as it fills width, height and caption.
    const std::string svg = starDeltaSvg(connection, values, highlight, loadSymbol, width, height, caption);
    return figureImg(svg, width, height, 540) + "<p class=\"figcap\">" + caption + "</p>";
}

}  // namespace fl
