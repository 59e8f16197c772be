/*
 * Lays out the input form of the motor and draws its figure as one SVG string. The drawing is
 * gathered as a list of elements in paint order: supply() puts in the wires with current and
 * voltage, then motorSvg() adds the machine, the shaft and the framed rows of results and joins
 * the list inside the svg element. Both read the same map of values, and cls picks the class of a
 * label from its id.
 */
#include <cmath>
#include <limits>
#include <utility>

#include "core/palette.h"
#include "figures/angles_arrows.h"
#include "figures/fig.h"
#include "figures/fig_style.h"
#include "tools/solvers/calc_pieces.h"
#include "tools/solvers/figure_helpers.h"
#include "tools/solvers/motor.h"

namespace fl {

namespace {

double valueIn(const std::map<std::string, double>& values, const std::string& id)
{
    // An absent quantity becomes NaN, not 0, so a value not found stays apart from a real zero.
    const auto it = values.find(id);
    return it == values.end() ? std::numeric_limits<double>::quiet_NaN() : it->second;
}

void supply(std::vector<std::string>& el, const std::map<std::string, double>& values, const HighlightFn& cls,
            bool threePhase)
{
    const std::vector<std::pair<double, std::string>> lines =
        threePhase ? std::vector<std::pair<double, std::string>>{{62, "L₁"}, {92, "L₂"}, {122, "L₃"}}
                   : std::vector<std::pair<double, std::string>>{{77, "L"}, {107, "N"}};
    for (const auto& [y, name] : lines) {
        // Each wire stops a little short of the motor's circle, whose edge curves away from y =
        // 92: there the wire ends at x = 238 before the edge at 244, and at y = 62 it ends at
        // 245,5 before the edge near 252,7.
        el.push_back("<line" + figStrokeAttrs("wire") + " x1=\"60\" y1=\"" + fmtCoord(y) + "\" x2=\"" +
                     fmtCoord(238 + 0.25 * std::abs(y - 92)) + "\" y2=\"" + fmtCoord(y) + "\"/>");
        pushFigText(el, 50, y, name, "end", "vname");
    }
    // Arrow and texts hang on the outermost wires: at y = 50 and 148 for the arrow and the voltage
    // with three phases, 65 and 133 with one, above the frame that starts at 168.
    const double first = lines.front().first;
    const double last = lines.back().first;
    el.push_back(figArrow(100, first - 12, 152, first - 12, "cur", 9, 4.5));
    pushFigText(el, 126, first - 28, figLabel("I_N", valueIn(values, "I_N"), "A"), "middle", cls("I_N"));
    // Voltage and frequency are one text and carry one class: U_N's wins, and f's is used when U_N
    // has none.
    const std::string uClass = cls("U_N").empty() ? cls("f") : cls("U_N");
    pushFigText(el, 150, last + 26,
                figLabel("U_N", valueIn(values, "U_N"), "V") + "  ·  " + figLabel("f", valueIn(values, "f"), "Hz"),
                "middle", uClass);
}

}  // namespace

std::vector<ToolFieldGroup> motorForm(bool threePhase)
{
    return {
        {"Nettet",
         {{"U_N", threePhase ? "Netspænding (mellem to faser)" : "Spænding", "V", threePhase ? "400" : "230",
           Quantity::Voltage},
          {"f", "Frekvens", "Hz", "50", Quantity::Frequency}}},
        {"Mærkepladen",
         {{"P_2", "Afgivet effekt – akseleffekt (skriv fx 5,5k for 5,5 kW)", "W", "", Quantity::ActivePower},
          {"I_N", "Mærkestrøm", "A", "", Quantity::Current},
          {"cosphi", "Effektfaktor cos φ", "", "", Quantity::PowerFactor},
          {"eta", "Virkningsgrad η (fx 0,87)", "", "", Quantity::Efficiency},
          {"nr", "Omdrejningstal", "o/min", "", Quantity::Speed}}},
        // p is held to whole numbers by the solver.
        {"Valgfrit",
         {{"p", "Antal polpar (findes ellers ud fra n)", "", ""},
          {"k_st", "Startstrømsfaktor I<sub>start</sub> / I<sub>N</sub> (typisk 5–8)", "", "", Quantity::TripFactor}}},
    };
}

std::string motorSvg(const std::map<std::string, double>& values, const HighlightFn& cls, bool threePhase,
                     bool starDelta)
{
    std::vector<std::string> el;
    supply(el, values, cls, threePhase);
    el.push_back("<circle" + figStrokeAttrs("comp") + " cx=\"300\" cy=\"92\" r=\"56\"/>");
    pushFigText(el, 300, 80, "M", "middle", "big30");
    pushFigText(el, 300, 110, threePhase ? "3~" : "1~", "middle", "s17");
    el.push_back("<rect" + figStrokeAttrs("comp") + " x=\"356\" y=\"84\" width=\"74\" height=\"16\" rx=\"2\"/>");
    // The arc ends at 444,122, which is also the first point of the arrowhead, so the two must be
    // moved together.
    el.push_back("<path" + figStrokeAttrs("ar cur") + " d=\"M444 62 a32 32 0 0 1 0 60\"/><polygon" +
                 figStrokeAttrs("ah cur") + " points=\"444,122 452,112 455,125\"/>");
    pushFigText(el, 470, 70, figLabel("nr", valueIn(values, "nr"), "o/min"), "start", cls("nr"));
    pushFigText(el, 470, 94, figLabel("M", valueIn(values, "M"), "Nm"), "start", cls("M"));
    pushFigText(el, 470, 118, figLabel("P_2", valueIn(values, "P_2"), "W") + " (akslen)", "start", cls("P_2"));
    el.push_back("<rect x=\"20\" y=\"168\" width=\"620\" height=\"94\" rx=\"8\" fill=\"none\" stroke=\"" +
                 app::inkPalette().line + "\"/>");
    labelRow(el, values, cls, 190, {{"P_1", "W"}, {"eta", ""}, {"cosphi", ""}, {"P_tab", "W"}});
    labelRow(el, values, cls, 216, {{"S", "VA"}, {"Q", "VAr"}, {"n_s", "o/min"}, {"s", "%"}});
    // The star current belongs between the direct start current and f_r, so the row is built in
    // steps.
    std::vector<std::pair<std::string, std::string>> third{{"I_st", "A"}};
    if (starDelta) third.emplace_back("I_stY", "A");
    third.insert(third.end(), {{"f_r", "Hz"}, {"p", ""}});
    labelRow(el, values, cls, 242, third);
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 660 276\" width=\"660\" height=\"276\">";
    for (const auto& e : el) out += e;
    return out + "</svg>";
}

}  // namespace fl
