#include "reference/content/network_cable.h"

#include "core/palette.h"
#include "core/strings.h"
#include "figures/fig.h"
#include "figures/fig_style.h"
#include "figures/text_room.h"
#include "reference/content/conductor_colours.h"
#include "reference/content/svg_shapes.h"

#include <algorithm>
#include <cmath>

namespace fl {

const std::vector<std::string> t568aPins = {"hvid-grøn",   "grøn",   "hvid-orange", "netblå",
                                            "hvid-netblå", "orange", "hvid-brun",   "brun"};
const std::vector<std::string> t568bPins = {"hvid-orange", "orange", "hvid-grøn", "netblå",
                                            "hvid-netblå", "grøn",   "hvid-brun", "brun"};

namespace {

const std::string whitePrefix = "hvid-";
const char* const gold = "#d4a017";

bool isStriped(const std::string& name)
{
    return app::startsWith(name, whitePrefix);
}
const std::string& colourOf(const std::string& name)
{
    return colourHex.at(name);
}
// The body colour of a conductor: white for a striped one.
const std::string& bodyColour(const std::string& name)
{
    return colourOf(isStriped(name) ? "hvid" : name);
}

// One conductor seen from the front, from y1 down to y2; a striped one gets a stripe every 12.
void drawConductor(std::vector<std::string>& els, double x, double y1, double y2, const std::string& name)
{
    const std::string& ink = app::inkPalette().text;
    els.push_back(svgRect(x - 7, y1, 14, y2 - y1, 3, bodyColour(name), ink, 1));
    if (!isStriped(name)) return;
    for (double y = y1 + 6; y2 > y + 6; y += 12)
        els.push_back(svgRect(x - 6, y, 12, 6, noRx, colourOf(netBaseColour(name))));
}

// The figure is narrower than any sheet shows it (375 px at 800 × 600), so that its texts grow no
// more than the largest text size makes them: each keeps that much room from the others and from
// the drawing.
constexpr double kFigureWidth = 372, kLargestText = 1.3;

// The distance between the middles of two lines of the label's class that keeps them apart grown to
// the largest text, measured in the fonts the figure is drawn with.
double linePitch(const std::string& cls)
{
    TextBox box;
    if (!measuredTextBox(figText(0, 0, "Åg", "start", cls), box)) return 24;
    return (box.bottom - box.top) * kLargestText + 2;
}

void drawPlugFront(std::vector<std::string>& els, double cx, const std::vector<std::string>& pins,
                   const std::string& title, const std::vector<std::string>& lines)
{
    const app::Palette& p = app::inkPalette();
    els.push_back(svgRect(cx - 84, 30, 168, 150, 7, p.chip, p.text, 1.6));
    els.push_back(svgRect(cx - 76, 60, 152, 72, 3, p.panel, p.text, 1));
    for (int i = 0; i < 8; ++i) {
        const double xi = cx - 70 + 20.0 * i;
        els.push_back(figText(xi, 14, app::intToString(i + 1), "middle", "mut"));
        els.push_back(svgRect(xi - 6, 33, 12, 24, 2, gold, p.text, 1));
        drawConductor(els, xi, 62, 130, pins[static_cast<std::size_t>(i)]);
    }
    els.push_back(svgRect(cx - 46, 132, 92, 48, noRx, colourOf("netblå"), p.text, 1.2));
    els.push_back(svgRect(cx - 34, 180, 68, 58, 4, colourOf("netblå"), p.text, 1.2));
    els.push_back(figText(cx, 262, title, "middle", "vname s17"));
    const double pitch = linePitch("mut"), first = 262 + (linePitch("vname s17") + pitch) / 2;
    for (std::size_t k = 0; k < lines.size(); ++k)
        els.push_back(figText(cx, first + pitch * static_cast<double>(k), lines[k], "middle", "mut"));
}

// The oblique plug stands under the front views.
constexpr double kObliqueDown = 300;

// A point of the plug (a along it towards the contacts, b across the pins, c up) in the
// oblique view.
Pt plugProject(double a, double b, double c)
{
    return {72 + 0.9 * a + 0.55 * b, kObliqueDown + 182 - 0.45 * a + 0.3 * b - c};
}

struct P3 {
    double a, b, c;
};

std::string plugFace(const std::vector<P3>& corners, const std::string& fill, double width)
{
    std::string d;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Pt q = plugProject(corners[i].a, corners[i].b, corners[i].c);
        d += (i == 0 ? "M" : "L") + fmtCoord(q.x) + "," + fmtCoord(q.y);
    }
    return "<path" + svgAttr("d", d + "Z") + svgAttr("fill", fill) + svgAttr("stroke", app::inkPalette().text) +
           svgNum("stroke-width", width) + svgAttr("stroke-linejoin", "round") + "/>";
}

void drawObliquePlug(std::vector<std::string>& els)
{
    const app::Palette& p = app::inkPalette();
    const std::string& shade1 = p.faceMid;
    const std::string& shade2 = p.faceDeep;
    const std::string& shade3 = p.faceLight;
    const Pt cableEnd = plugProject(2, 35, 26), cableFar = plugProject(-56, 35, 20);
    els.push_back(svgLine(cableEnd, cableFar, p.text, 36, svgAttr("stroke-linecap", "round")));
    els.push_back(svgLine(cableEnd, cableFar, colourOf("netblå"), 33, svgAttr("stroke-linecap", "round")));

    els.push_back(plugFace({{108, 12.6, 0}, {108, 57.4, 0}, {36, 57.4, -24}, {36, 12.6, -24}}, shade2, 1.4));
    els.push_back(plugFace({{36, 12.6, -24}, {36, 57.4, -24}, {36, 57.4, -32}, {36, 12.6, -32}}, shade2, 1.4));
    els.push_back(plugFace({{0, 70, 0}, {118, 70, 0}, {118, 70, 52}, {0, 70, 52}}, shade1, 1.4));
    els.push_back(plugFace({{118, 0, 0}, {118, 70, 0}, {118, 70, 52}, {118, 0, 52}}, shade3, 1.4));
    els.push_back(plugFace({{0, 0, 52}, {118, 0, 52}, {118, 70, 52}, {0, 70, 52}}, shade3, 1.4));
    els.push_back(plugFace({{58, 4, 52}, {116, 4, 52}, {116, 66, 52}, {58, 66, 52}}, p.panel, 1));

    for (int i = 0; i < 8; ++i) {
        const std::string& name = t568bPins[static_cast<std::size_t>(i)];
        const double b0 = 5 + 7.5 * i, b1 = b0 + 6.3;
        els.push_back(plugFace({{60, b0, 52}, {115, b0, 52}, {115, b1, 52}, {60, b1, 52}}, bodyColour(name), 0.8));
        if (isStriped(name)) {
            for (double d : {66.0, 77.0, 88.0, 99.0})
                els.push_back(plugFace({{d, b0, 52}, {d + 5, b0, 52}, {d + 5, b1, 52}, {d, b1, 52}},
                                       colourOf(netBaseColour(name)), 0.3));
        }
        els.push_back(plugFace({{118, b0, 40}, {118, b1, 40}, {118, b1, 52}, {118, b0, 52}}, gold, 0.8));
        if (i == 0 || i == 7) {
            const Pt at = plugProject(132, (b0 + b1) / 2, 66);
            els.push_back(figText(at.x, at.y, app::intToString(i + 1), "middle", "s16"));
        }
    }
    for (double d : {10.0, 19.0, 28.0, 37.0})
        els.push_back(
            svgLine(plugProject(d, 70, 6), plugProject(d, 70, 46), p.text, 1, svgAttr("stroke-opacity", ".5")));
}

}  // namespace

std::string netBaseColour(const std::string& name)
{
    return isStriped(name) ? name.substr(whitePrefix.size()) : name;
}

std::string netColourLabel(const std::string& name)
{
    std::string label = netBaseColour(name);
    if (label == "netblå") label = "blå";
    return isStriped(name) ? "hvid/" + label : label;
}

std::string netColourSwatch(const std::string& name, int width)
{
    const std::string& base = colourOf(netBaseColour(name));
    const std::string& white = colourOf("hvid");
    const int n = std::max(width / 8, 2);
    std::string out;
    for (int k = 0; k < n; ++k) out += swatchCell(isStriped(name) && k % 2 == 0 ? white : base);
    return out;
}

std::string rj45Html(int* width, int* height)
{
    std::vector<std::string> els;
    drawPlugFront(els, kFigureWidth / 4, t568bPins, "T-568B", {"den almindelige", "samme i begge ender"});
    drawPlugFront(els, kFigureWidth * 3 / 4, t568aPins, "T-568A",
                  {"kun til krydskabler", "A i én ende,", "B i den anden"});
    drawObliquePlug(els);
    // Above the plug's left end and right of its latch, clear of its outline as the texts grow.
    const Pt up = plugProject(60, -6, 90), down = plugProject(118, 70, -20);
    els.push_back(figText(8, up.y, "kontakterne opad", "start", "mut"));
    els.push_back(figText(down.x + 8, down.y, "låsetappen nedad", "start", "mut"));
    const char* const hold[] = {"Hold stikket sådan –", "så er ben 1 til venstre", "og ben 8 til højre"};
    const double pitch = linePitch("s16"), first = plugProject(36, 57.4, -32).y + pitch;
    for (int k = 0; k < 3; ++k) els.push_back(figText(kFigureWidth / 2, first + pitch * k, hold[k], "middle", "s16"));
    const int w = static_cast<int>(kFigureWidth), h = static_cast<int>(std::ceil(first + pitch * 2.5 + 4));
    if (width) *width = w;
    if (height) *height = h;
    return svgDocument(w, h, els);
}

const char* const poePolarityNote =
    "+ og − er den almindelige polaritet; den kan være omvendt – udstyret retter selv strømmen";

const int poeHeight = 226;

std::string poeHtml()
{
    struct PoeRow {
        const char* label;
        const char* description;
        const char* signs[8];  // "" for a pin without power
    };
    static const PoeRow rows[] = {
        {"Mode A", "strøm på dataparrene 1–2 og 3–6", {"+", "+", "−", "", "", "−", "", ""}},
        {"Mode B", "strøm på de ledige par 4–5 og 7–8", {"", "", "", "+", "+", "", "−", "−"}},
        {"4 par (802.3bt)", "alle otte ben – op til 90 W", {"+", "+", "−", "+", "+", "−", "−", "−"}},
    };
    const app::Palette& p = app::inkPalette();
    const std::string& signColour = p.panel;
    std::vector<std::string> els;
    // The labels end where the pins leave room for them grown to the text size of a narrow window.
    constexpr double labelEnd = 340, firstPin = 375;
    for (int k = 1; k <= 8; ++k)
        els.push_back(figText(firstPin + 40.0 * (k - 1), 22, app::intToString(k), "middle", "mut"));
    for (int r = 0; r < 3; ++r) {
        const PoeRow& row = rows[r];
        // The name above the middle of its pins and the description below it, apart enough for both
        // to grow to the text size of a narrow window.
        const double rowY = 58.0 + 62.0 * r;
        els.push_back(figText(labelEnd, rowY - 6, row.label, "end", "vname s16"));
        els.push_back(figText(labelEnd, rowY + 24, row.description, "end", "mut"));
        for (int j = 0; j < 8; ++j) {
            const std::string sign = row.signs[j];
            const std::string& name = t568bPins[static_cast<std::size_t>(j)];
            const double x = firstPin + 40.0 * j;
            els.push_back(svgRect(x - 15, rowY - 14, 30, 36, 5, sign.empty() ? p.chip : p.accent, p.text, 1.2));
            els.push_back(svgRect(x - 11, rowY + 13, 22, 5, 1, colourOf(netBaseColour(name))));
            if (isStriped(name)) els.push_back(svgRect(x - 11, rowY + 13, 7, 5, noRx, colourOf("hvid")));
            if (!sign.empty())
                els.push_back("<text" + svgNum("x", x) + svgNum("y", rowY + 6) +
                              " text-anchor=\"middle\" font-family=\"'Segoe UI',sans-serif\" font-size=\"17\" "
                              "font-weight=\"bold\"" +
                              svgAttr("fill", signColour) + ">" + sign + "</text>");
        }
    }
    return svgDocument(680, poeHeight, els);
}

}  // namespace fl
