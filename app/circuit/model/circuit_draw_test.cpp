#include "circuit/model/circuit_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <regex>

#include "circuit/model/circuit_draw_random_test_support.h"
#include "circuit/model/circuit_draw_samples_test_support.h"
#include "circuit/model/circuit_text_test_support.h"
#include "circuit/model/value_lookup.h"
#include "core/build_paths_test_support.h"
#include "core/config.h"
#include "core/file_test_support.h"
#include "core/palette.h"
#include "core/text_test_support.h"
#include "figures/fig_style.h"
#include "figures/primitives.h"
#include "figures/svg_reading_test_support.h"
#include "figures/text_room.h"

using namespace fl;
using fl::test::findByName;
using fl::test::useCircuit;

namespace {

class CircuitDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        fl::test::resetCircuitState();
        app::currentPalette() = app::lightPalette();
    }
    void TearDown() override { fl::test::resetCircuitState(); }
};

bool contains(const std::string& svg, const std::string& part)
{
    return svg.find(part) != std::string::npos;
}

std::string wire(double x1, double y1, double x2, double y2)
{
    return lineElement({x1, y1}, {x2, y2}, "wire");
}
std::string text(double x, double y, const std::string& t, const std::string& cls, const std::string& anchor = "middle")
{
    return figText(x, y, t, anchor, cls);
}

std::string svgOf(const std::map<std::string, double>* values = nullptr, const std::set<std::string>* given = nullptr,
                  std::vector<HitRegion>* hits = nullptr, double* w = nullptr, double* h = nullptr,
                  Selection selection = Selection::hidden)
{
    return circuitSvg(fl::currentCircuit(), values, given, hits, w, h, selection);
}

// As the editor draws it, with the selection marked.
std::string editorSvg()
{
    return svgOf(nullptr, nullptr, nullptr, nullptr, nullptr, Selection::marked);
}

TEST_F(CircuitDraw, NewDirectCurrentCircuit)
{
    setCurrentCircuit(newCircuit());
    double w = 0, h = 0;
    std::vector<HitRegion> hits;
    const std::string svg = svgOf(nullptr, nullptr, &hits, &w, &h);
    EXPECT_EQ(w, 230);
    EXPECT_EQ(h, 212);
    const NodeSize root = currentCircuit().root->box;
    EXPECT_EQ(root.w, 116);
    EXPECT_EQ(root.h, 112);
    EXPECT_EQ(root.axis, 38);
    EXPECT_EQ(
        svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 230 212\" width=\"230\" height=\"212\">", 0),
        0u);
    EXPECT_EQ(svg.substr(svg.size() - 6), "</svg>");
    // Return loop: wire line at 50, bottom wire at 154, right edge at 200.
    for (const auto& e : {wire(30, 50, 62, 50), wire(178, 50, 200, 50), wire(200, 50, 200, 154),
                          wire(200, 154, 30, 154), wire(30, 154, 30, 50)})
        EXPECT_TRUE(contains(svg, e)) << e;
    // The cell in the middle of the bottom wire, and its label.
    EXPECT_TRUE(
        contains(svg, svgElement("rect", "gap", {{"x", "108"}, {"y", "136"}, {"width", "14"}, {"height", "36"}})));
    EXPECT_TRUE(contains(svg, lineElement({110, 138}, {110, 170}, "plate")));
    EXPECT_TRUE(contains(svg, lineElement({120, 146}, {120, 162}, "plate short")));
    EXPECT_TRUE(contains(svg, text(115, 184, "U = ?", "")));
    EXPECT_FALSE(contains(svg, "~"));
    // The resistor: hover area, leads, body, name and "?" for no value.
    EXPECT_TRUE(contains(
        svg, svgElement("rect", "hit", {{"x", "62"}, {"y", "12"}, {"width", "116"}, {"height", "112"}, {"rx", "6"}})));
    EXPECT_TRUE(contains(svg, wire(62, 50, 96, 50)));
    EXPECT_TRUE(contains(svg, wire(144, 50, 178, 50)));
    EXPECT_TRUE(contains(
        svg, svgElement("rect", "comp", {{"x", "96"}, {"y", "41"}, {"width", "48"}, {"height", "18"}, {"rx", "2"}})));
    EXPECT_TRUE(
        contains(svg, text(120, 24, "R<tspan dy=\"4\" font-size=\"11\">1</tspan><tspan dy=\"-4\"></tspan>", "")));
    EXPECT_TRUE(contains(svg, text(120, 77, "?", "mut")));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].id, currentCircuit().root->children[0]->id);
    EXPECT_EQ(hits[0].x, 62);
    EXPECT_EQ(hits[0].y, 12);
    EXPECT_EQ(hits[0].w, 116);
    EXPECT_EQ(hits[0].h, 112);
    EXPECT_FALSE(hits[0].isGroup);
}

TEST_F(CircuitDraw, NewAlternatingCurrentCircuit)
{
    Circuit c = newCircuit();
    c.mode = CircuitMode::ac;
    setCurrentCircuit(c);
    double w = 0, h = 0;
    const std::string svg = svgOf(nullptr, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 230);
    EXPECT_EQ(h, 236);
    EXPECT_EQ(leafHeight(true), 136);
    EXPECT_EQ(leafHeight(false), 112);
    EXPECT_TRUE(contains(svg, svgElement("circle", "comp", {{"cx", "115"}, {"cy", "178"}, {"r", "16"}})));
    EXPECT_TRUE(contains(svg, text(115, 179, "~", "sym")));
    EXPECT_TRUE(contains(svg, text(115, 208, "U = ?  ·  f = 50 Hz", "")));
    EXPECT_FALSE(contains(svg, "plate"));
    EXPECT_FALSE(contains(svg, "stroke-width=\"5\""));
}

TEST_F(CircuitDraw, LayoutSizes)
{
    struct Case {
        const char* tree;
        const char* mode;
        double w, h, axis;  // the root's box, worked out by hand
    };
    const Case cases[] = {
        {"S{R}", "dc", 116, 112, 38},           {"S{R,C,L}", "ac", 348, 136, 38},
        {"S{P{R,R}}", "dc", 176, 262, 60},    // 160 x 232 inner, +16 / +30 / +22
        {"S{P{R,S{}}}", "dc", 192, 292, 60},  // branches 112 and 142 high
        {"S{R,P{R,R}}", "dc", 292, 262, 60},  // series aligns on the deepest axis
        {"S{S{}}", "dc", 132, 142, 60},       // an empty group is as large as a component
        {"P{R,R,R}", "ac", 160, 424, 38},     // a parallel root has no frame
        {"S{P{R,S{R,R}}}", "dc", 308, 292, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tree) + " " + c.mode);
        const CNodePtr root = useCircuit(c.tree, c.mode);
        const NodeSize box = layoutNode(root, std::string(c.mode) == "ac");
        EXPECT_EQ(box.w, c.w);
        EXPECT_EQ(box.h, c.h);
        EXPECT_EQ(box.axis, c.axis);
        EXPECT_EQ(root->inner.w, c.w);
        double w = 0, h = 0;
        svgOf(nullptr, nullptr, nullptr, &w, &h);
        EXPECT_EQ(w, c.w + 114);
        EXPECT_EQ(h, c.h + 100);
    }
}

TEST_F(CircuitDraw, ParallelBranchesRailsAndDots)
{
    // S{P{R,S{}}}: group box at (62, 12); inner corner (70, 34), inner 176 x 262, axis 38.
    const CNodePtr root = useCircuit("S{P{R,S{}}}");
    std::vector<HitRegion> hits;
    const std::string svg = svgOf(nullptr, nullptr, &hits);
    const std::string dotsFirst = svgElement("circle", "node", {{"cx", "82"}, {"cy", "72"}, {"r", "3.2"}}) +
                                  svgElement("circle", "node", {{"cx", "234"}, {"cy", "72"}, {"r", "3.2"}});
    EXPECT_TRUE(contains(svg, dotsFirst));
    EXPECT_EQ(count(svg, "<circle"), 2);  // none at the last branch
    // The second branch (the empty group) starts at 34 + 112 + 8 = 154; its wire line is 60 lower.
    for (const auto& e :
         {wire(70, 72, 82, 72), wire(234, 72, 246, 72), wire(82, 214, 92, 214), wire(224, 214, 234, 214),
          wire(82, 72, 82, 214), wire(234, 72, 234, 214), wire(62, 72, 70, 72), wire(246, 72, 254, 72),
          wire(92, 214, 100, 214), wire(216, 214, 224, 214)})
        EXPECT_TRUE(contains(svg, e)) << e;
    EXPECT_TRUE(contains(
        svg, svgElement("rect", "gbox", {{"x", "64"}, {"y", "14"}, {"width", "188"}, {"height", "288"}, {"rx", "8"}})));
    // Labels stand 12.75 below the box top, baseline 28.8: between the frame and a nested frame.
    EXPECT_TRUE(contains(svg, text(72, 12 + 12.75, "Parallel A", "glab", "start")));
    EXPECT_TRUE(contains(svg, text(102, 154 + 12.75, "Serie B", "glab", "start")));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[2].id, root->children[0]->children[1]->id);
    EXPECT_EQ(hits[2].x, 94);
    EXPECT_EQ(hits[2].y, 156);
    EXPECT_EQ(hits[2].w, 128);
    EXPECT_EQ(hits[2].h, 138);
    EXPECT_TRUE(hits[2].isGroup);

    useCircuit("S{P{R}}");
    EXPECT_EQ(count(svgOf(), "<circle"), 2);  // a lone branch gets its dots
    useCircuit("S{P{R,R,R}}");
    EXPECT_EQ(count(svgOf(), "<circle"), 4);
}

TEST_F(CircuitDraw, RegionsComeInPreOrderAndTheRootHasNone)
{
    const CNodePtr root = useCircuit("S{P{R,S{R,R}}}");
    std::vector<HitRegion> hits;
    svgOf(nullptr, nullptr, &hits);
    std::vector<std::string> order;
    for (const auto& h : hits) order.push_back(h.id);
    const auto& p = root->children[0];
    const std::vector<std::string> want = {p->id, p->children[0]->id, p->children[1]->id,
                                           p->children[1]->children[0]->id, p->children[1]->children[1]->id};
    EXPECT_EQ(order, want);
    EXPECT_TRUE(hits[0].isGroup);
    EXPECT_FALSE(hits[1].isGroup);
    EXPECT_TRUE(hits[2].isGroup);
    // The frame is inset by 2 from the group's box.
    EXPECT_EQ(hits[0].x, 64);
    EXPECT_EQ(hits[0].y, 14);
    EXPECT_EQ(hits[0].w, 304);
    EXPECT_EQ(hits[0].h, 288);
}

TEST_F(CircuitDraw, TypedValuesAndReferences)
{
    const CNodePtr root = useCircuit("S{R,R,L,C}", "ac");
    root->children[0]->value = "4,7k";
    root->children[1]->value = "= r1";
    root->children[2]->value = "0,2";
    root->children[2]->ownR = "=R1";
    root->children[3]->value = "abc";
    currentCircuit().src["U"] = "230";
    currentCircuit().src["f"] = "60";
    const std::string svg = svgOf();
    EXPECT_TRUE(contains(svg, text(120, 77, "4700 Ω", "mut")));
    EXPECT_TRUE(contains(svg, text(236, 77, "= R1", "mut")));
    // The coil's label is wider than a slot of 116 with 6 clear on each side: its slot is 118.
    EXPECT_TRUE(contains(svg, text(353, 77, "0,2 H · = R(R1)", "mut")));
    EXPECT_TRUE(contains(svg, text(470, 77, "?", "mut")));
    EXPECT_TRUE(contains(svg, text(290, 208, "U = 230 V  ·  f = 60 Hz", "")));
    EXPECT_FALSE(contains(svg, "I = "));  // no total current, no arrow
    EXPECT_FALSE(contains(svg, "<polygon"));

    root->children[2]->ownR = "12";
    EXPECT_TRUE(contains(svgOf(), text(352, 77, "0,2 H · 12 Ω", "mut")));
    root->children[2]->ownR = "?";
    EXPECT_TRUE(contains(svgOf(), text(352, 77, "0,2 H · ? Ω", "mut")));
    currentCircuit().mode = CircuitMode::dc;  // a coil's own resistance shows in AC only
    EXPECT_TRUE(contains(svgOf(), text(352, 77, "0,2 H", "mut")));
}

// A text that reads two ways ("4.700": 4,7 or 4 700) is asked about in its cell; the drawing
// labels it "?" rather than one of the readings. With the decimal point chosen it reads one way.
TEST_F(CircuitDraw, ValuesThatReadTwoWaysAreNotLabelledOneWay)
{
    const CNodePtr root = useCircuit("S{R,L,A}", "ac");
    root->children[0]->value = "4.700";
    root->children[1]->value = "0,2";
    root->children[1]->ownR = "1.500";
    root->children[2]->value = "2.500";
    currentCircuit().src["U"] = "40.000";
    currentCircuit().src["f"] = "50";
    const std::string svg = svgOf();
    EXPECT_TRUE(contains(svg, text(120, 77, "?", "mut"))) << svg;
    EXPECT_TRUE(contains(svg, "0,2 H · ? Ω"));
    EXPECT_TRUE(contains(svg, "viser ?"));
    EXPECT_TRUE(contains(svg, "U = ?  ·  f = 50 Hz"));
    EXPECT_FALSE(contains(svg, "4,7"));
    EXPECT_FALSE(contains(svg, "1,5"));
    EXPECT_FALSE(contains(svg, "2,5"));

    app::appConfig().decimalComma = false;
    const std::string point = svgOf();
    app::appConfig().decimalComma = true;
    EXPECT_TRUE(contains(point, "4.7 Ω")) << point;
    EXPECT_TRUE(contains(point, "0.2 H · 1.5 Ω"));
    EXPECT_TRUE(contains(point, "U = 40 V"));
}

// A capacitor reads as students write it, never with a power of ten whose dot the drawing loses.
TEST_F(CircuitDraw, CapacitancesTakeTheirPrefix)
{
    const CNodePtr root = useCircuit("S{C,C,C}", "ac");
    root->children[0]->value = "47u";
    root->children[1]->value = "0,0001";
    root->children[2]->value = "2,2n";
    const std::string svg = svgOf();
    EXPECT_TRUE(contains(svg, text(120, 77, "47 µF", "mut"))) << svg;
    EXPECT_TRUE(contains(svg, text(236, 77, "100 µF", "mut")));
    EXPECT_TRUE(contains(svg, text(352, 77, "2,2 nF", "mut")));
    EXPECT_FALSE(contains(svg, "10⁻"));
}

TEST_F(CircuitDraw, SolvedValuesAreHighlightedUnlessGiven)
{
    const CNodePtr root = useCircuit("S{R,R}");
    root->children[1]->value = "=R1";
    const std::map<std::string, double> values = {{"R1", 100},  {"R2", 100},  {"U", 20},     {"I", 0.1},
                                                  {"U_R1", 10}, {"U_R2", 10}, {"I_R1", 0.1}, {"I_R2", 0.1}};
    const std::set<std::string> given = {"R1", "U"};
    const std::string svg = svgOf(&values, &given);
    EXPECT_TRUE(contains(svg, text(120, 77, "100 Ω", "mut")));  // given
    EXPECT_TRUE(contains(svg, text(236, 77, "100 Ω", "hl")));   // found, though typed as "=R1"
    // DC: voltage and current lines under each component.
    EXPECT_TRUE(contains(
        svg, text(120, 97, "U<tspan dy=\"4\" font-size=\"11\">R1</tspan><tspan dy=\"-4\"></tspan> = 10 V", "res")));
    EXPECT_TRUE(contains(
        svg, text(120, 118, "I<tspan dy=\"4\" font-size=\"11\">R1</tspan><tspan dy=\"-4\"></tspan> = 0,1 A", "res")));
    // The source label never gets a class; the current label is highlighted when found.
    EXPECT_TRUE(contains(svg, text(173, 184, "U = 20 V", "")));
    // ax = min(173 + 120, 316 − 20) = 293.
    EXPECT_TRUE(contains(svg, text(273, 170, "I = 0,1 A", "hl")));
    EXPECT_TRUE(contains(svg, lineElement({293, 154}, {259.3, 154}, "ar cur")));
    const std::set<std::string> givenI = {"I"};
    EXPECT_TRUE(contains(svgOf(&values, &givenI), text(273, 170, "I = 0,1 A", "")));
    // A missing value is "?", muted, with no result lines.
    const std::map<std::string, double> partial = {{"R1", 100}};
    const std::string unsolved = svgOf(&partial, &given);
    EXPECT_TRUE(contains(unsolved, text(236, 77, "?", "mut")));
    EXPECT_FALSE(contains(unsolved, "\"res\""));
    EXPECT_FALSE(contains(unsolved, "I = "));
}

TEST_F(CircuitDraw, AlternatingCurrentResultLines)
{
    // R1 in series with the source, then a parallel group of a lossy coil and a capacitor.
    const CNodePtr root = useCircuit("S{R,P{L,C}}", "ac");
    root->children[1]->children[0]->ownR = "5";
    const std::map<std::string, double> values = {
        {"I", 2},       {"U", 230},     {"R1", 10},     {"U_R1", 20},  {"I_R1", 2},    {"L1", 0.1},
        {"R_L1", 5},    {"Z_L1", 31.8}, {"X_L1", 31.4}, {"U_L1", 100}, {"I_L1", 3.14}, {"C1", 1e-4},
        {"X_C1", 31.8}, {"U_C1", 100},  {"I_C1", 3.14}, {"R_A", 50},   {"Z_A", 12.5}};
    const std::set<std::string> given = {"R1", "L1", "C1", "U"};
    const std::string svg = svgOf(&values, &given);
    // R1 (box at (62, 34), the root's wire line being 60 down) carries the whole current: only its voltage line.
    EXPECT_TRUE(contains(
        svg, text(120, 119, "U<tspan dy=\"4\" font-size=\"11\">R1</tspan><tspan dy=\"-4\"></tspan> = 20 V", "res")));
    EXPECT_FALSE(contains(svg, "I<tspan dy=\"4\" font-size=\"11\">R1</tspan>"));
    // The coil at (178 + 8 + 22, 12 + 22) = (208, 34): impedance, voltage, current.
    const double cx = 266, ay = 72;
    EXPECT_TRUE(contains(svg, text(cx, ay + 27, "0,1 H · 5 Ω", "mut")));
    EXPECT_TRUE(contains(
        svg,
        text(cx, ay + 47, "Z<tspan dy=\"4\" font-size=\"11\">L1</tspan><tspan dy=\"-4\"></tspan> = 31,8 Ω", "res")));
    EXPECT_TRUE(contains(
        svg,
        text(cx, ay + 68, "U<tspan dy=\"4\" font-size=\"11\">L1</tspan><tspan dy=\"-4\"></tspan> = 100 V", "res")));
    EXPECT_TRUE(contains(
        svg,
        text(cx, ay + 89, "I<tspan dy=\"4\" font-size=\"11\">L1</tspan><tspan dy=\"-4\"></tspan> = 3,14 A", "res")));
    EXPECT_TRUE(contains(svg, "X<tspan dy=\"4\" font-size=\"11\">C1</tspan><tspan dy=\"-4\"></tspan> = 31,8 Ω"));
    // An AC group is labelled with its impedance: its ohmic part alone reads as a short for L ∥ C.
    EXPECT_TRUE(
        contains(svg, text(188, 12 + 12.75,
                           "Parallel A:  Z<tspan dy=\"4\" font-size=\"11\">A</tspan><tspan dy=\"-4\"></tspan> = 12,5 Ω",
                           "glab", "start")));
    EXPECT_FALSE(contains(svg, "R<tspan dy=\"4\" font-size=\"11\">A</tspan>"));
    std::map<std::string, double> noImpedance = values;
    noImpedance.erase("Z_A");
    EXPECT_TRUE(contains(svgOf(&noImpedance, &given), text(188, 12 + 12.75, "Parallel A", "glab", "start")));
    // Without a total current no component gets a current line.
    std::map<std::string, double> noTotal = values;
    noTotal.erase("I");
    EXPECT_FALSE(contains(svgOf(&noTotal, &given), "I<tspan dy=\"4\" font-size=\"11\">L1</tspan>"));
    // At a few hundred zeptoamperes the coil's share (0,26 %) is still not the whole current, and
    // R1's current, equal to I but for the last digits, still is.
    std::map<std::string, double> tiny = values;
    tiny["I"] = 3.17e-19;
    tiny["I_R1"] = 3.17e-19 * (1 + 1e-12);
    tiny["I_L1"] = 8.35e-22;
    const std::string tinySvg = svgOf(&tiny, &given);
    EXPECT_TRUE(contains(tinySvg, "I<tspan dy=\"4\" font-size=\"11\">L1</tspan>"));
    EXPECT_FALSE(contains(tinySvg, "I<tspan dy=\"4\" font-size=\"11\">R1</tspan>"));
}

TEST_F(CircuitDraw, MetersShowTheirReadings)
{
    const CNodePtr root = useCircuit("S{A,P{R,V}}");
    root->children[0]->value = "0,5";
    root->children[0]->ownR = "0,1";
    const std::string svg = svgOf();
    // The ammeter at (62, 34), its slot 118 wide for "indre R = 0,1 Ω": circle, letter, reading
    // and own resistance.
    EXPECT_TRUE(contains(svg, svgElement("circle", "comp", {{"cx", "121"}, {"cy", "72"}, {"r", "16"}})));
    EXPECT_TRUE(contains(svg, text(121, 73, "A", "sym")));
    EXPECT_TRUE(contains(svg, wire(62, 72, 105, 72)));
    EXPECT_TRUE(contains(svg, text(121, 102, "viser 0,5 A", "mut")));
    EXPECT_TRUE(contains(svg, text(121, 121, "indre R = 0,1 Ω", "mut")));
    EXPECT_TRUE(contains(svg, text(268, 222, "viser ?", "mut")));  // the voltmeter, second branch
    EXPECT_TRUE(contains(svg, text(268, 241, "ideel", "mut")));
    EXPECT_EQ(count(svg, "\"res\""), 0);

    const std::map<std::string, double> values = {{"I_A1", 0.5}, {"U_V1", 12}};
    const std::set<std::string> given = {"I_A1"};
    const std::string solved = svgOf(&values, &given);
    EXPECT_TRUE(contains(solved, text(121, 102, "viser 0,5 A", "mut")));
    EXPECT_TRUE(contains(solved, text(268, 222, "viser 12 V", "hl")));
}

TEST_F(CircuitDraw, SelectionMarksTheSymbolOrTheFrame)
{
    const CNodePtr root = useCircuit("S{L,P{C,R}}");
    currentCircuit().sel = root->children[0]->id;
    std::string svg = editorSvg();
    EXPECT_TRUE(contains(
        svg,
        svgElement("rect", "hit hsel", {{"x", "62"}, {"y", "34"}, {"width", "116"}, {"height", "112"}, {"rx", "6"}})));
    EXPECT_TRUE(
        contains(svg, svgElement("path", "wire coil hlc",
                                 {{"d", "M96 72a6 6 0 0 1 12 0a6 6 0 0 1 12 0a6 6 0 0 1 12 0a6 6 0 0 1 12 0"}})));
    EXPECT_TRUE(
        contains(svg, text(120, 46, "L<tspan dy=\"4\" font-size=\"11\">1</tspan><tspan dy=\"-4\"></tspan>", "hl")));
    EXPECT_FALSE(contains(svg, "gsel"));

    currentCircuit().sel = root->children[1]->id;
    svg = editorSvg();
    EXPECT_TRUE(
        contains(svg, svgElement("rect", "gbox gsel",
                                 {{"x", "180"}, {"y", "14"}, {"width", "172"}, {"height", "258"}, {"rx", "8"}})));
    EXPECT_TRUE(contains(svg, text(188, 12 + 12.75, "Parallel A", "glab hl", "start")));
    EXPECT_FALSE(contains(svg, "hsel"));

    currentCircuit().sel = root->children[1]->children[0]->id;
    EXPECT_TRUE(contains(editorSvg(), lineElement({260, 57}, {260, 87}, "plate hlc")));
}

// Only the editor shows the selection: any other drawing of the same circuit (a sheet, paper,
// a preview) draws the selected part like every other, solved or not.
TEST_F(CircuitDraw, OnlyTheEditorMarksTheSelection)
{
    const CNodePtr root = useCircuit("S{L,P{C,R}}", "ac");
    std::vector<std::string> ids;
    forEachNode(root, [&](const CNodePtr& node) {
        if (node->id != "root") ids.push_back(node->id);
    });
    const std::map<std::string, double> values = {{"U", 230}, {"I", 0.5}};
    const std::set<std::string> given = {"U"};
    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        currentCircuit().sel.clear();
        const std::string plain = svgOf();
        const std::string plainSolved = svgOf(&values, &given);
        currentCircuit().sel = id;
        EXPECT_NE(editorSvg(), plain);
        EXPECT_EQ(svgOf(), plain);
        EXPECT_EQ(svgOf(&values, &given), plainSolved);
    }
}

TEST_F(CircuitDraw, NamesAreEscaped)
{
    const CNodePtr root = useCircuit("S{R}");
    root->children[0]->kind = "<R&";  // not a kind a circuit file can hold; drawn as a resistor
    const std::string svg = svgOf();
    EXPECT_FALSE(contains(svg, "<R&"));
    EXPECT_TRUE(contains(svg, "&lt;R&amp;1"));
}

// A group label's box, estimated from its position, font size and text, and the clear gap it
// keeps from a frame's line (negative when it meets it). Frames are rounded rectangles drawn
// with a stroke; a label whose middle lies inside the frame must stay inside it, any other
// label outside.
struct Frame {
    double x, y, w, h, rx, halfStroke;
};

double gapInside(const TextBox& box, const Frame& f)
{
    double gap = 1e9;
    for (const double px : {box.left, box.right})
        for (const double py : {box.top, box.bottom}) {
            const double cx = std::clamp(px, f.x + f.rx, f.x + f.w - f.rx);
            const double cy = std::clamp(py, f.y + f.rx, f.y + f.h - f.rx);
            double d = std::min({px - f.x, f.x + f.w - px, py - f.y, f.y + f.h - py});
            if (cx != px && cy != py) d = f.rx - std::hypot(px - cx, py - cy);  // in a rounded corner
            gap = std::min(gap, d - f.halfStroke);
        }
    return gap;
}

double gapOutside(const TextBox& box, const Frame& f)
{
    const double dx = std::max(f.x - box.right, box.left - (f.x + f.w));
    const double dy = std::max(f.y - box.bottom, box.top - (f.y + f.h));
    if (dx <= 0 && dy <= 0) return std::max(dx, dy) - f.halfStroke;
    return std::hypot(std::max(dx, 0.0), std::max(dy, 0.0)) - f.halfStroke;
}

// Every group label of the drawing against every frame: at least a quarter of the label's size
// clear. Everything scales together, so the gap holds wherever the drawing is shown smaller
// (the saved circuit's preview, a narrow window).
void expectLabelsClearOfFrames(const std::string& svg)
{
    std::vector<Frame> frames;
    for (const std::string& rect : figtest::svgElements(svg, "rect"))
        if (figtest::attrText(rect, "rx") == "8")
            frames.push_back({figtest::attrNumber(rect, "x"), figtest::attrNumber(rect, "y"),
                              figtest::attrNumber(rect, "width"), figtest::attrNumber(rect, "height"), 8,
                              figtest::attrNumber(rect, "stroke-width") / 2});
    ASSERT_FALSE(frames.empty());
    int labels = 0;
    const std::regex textElement("<text[^>]*>([\\s\\S]*?)</text>");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), textElement); it != std::sregex_iterator(); ++it) {
        const std::string element = it->str(), content = it->str(1);
        if (element.find(" stroke=") != std::string::npos) continue;  // a halo copy
        if (content.rfind("Parallel ", 0) != 0 && content.rfind("Serie ", 0) != 0) continue;
        ++labels;
        TextBox box;
        ASSERT_TRUE(elementTextBox(element, box)) << element;
        const double wanted = 0.25 * figtest::attrNumber(element, "font-size");
        const double mx = (box.left + box.right) / 2, my = (box.top + box.bottom) / 2;
        for (const Frame& f : frames) {
            const bool inside = f.x < mx && mx < f.x + f.w && f.y < my && my < f.y + f.h;
            const double gap = inside ? gapInside(box, f) : gapOutside(box, f);
            EXPECT_GE(gap, wanted) << content << " and the frame at (" << f.x << ", " << f.y << ")";
        }
    }
    EXPECT_EQ(labels, static_cast<int>(frames.size()));
}

TEST_F(CircuitDraw, GroupLabelsKeepClearOfFrames)
{
    // A parallel group, groups nested in both kinds, and a group as the first member, right
    // under its parent's label; each drawn with nothing selected and with each group selected.
    const char* const trees[] = {"S{P{R,R,R}}", "S{R,P{R,S{R,P{R,R}}}}", "S{P{S{R,R},P{R,R}}}", "S{S{P{R,R},R}}",
                                 "P{S{R,R},R}"};
    for (const char* mode : {"dc", "ac"})
        for (const char* tree : trees) {
            const CNodePtr root = useCircuit(tree, mode);
            std::vector<std::string> selections = {""};
            forEachNode(root, [&](const CNodePtr& node) {
                if (node->isGroup && node->id != "root") selections.push_back(node->id);
            });
            for (const std::string& sel : selections) {
                SCOPED_TRACE(std::string(tree) + " " + mode + " selected " + sel);
                currentCircuit().sel = sel;
                expectLabelsClearOfFrames(editorSvg());
            }
        }
    // Solved labels carry the group's resistance.
    for (const auto& sample : fl::test::drawSamples()) {
        SCOPED_TRACE(sample.name);
        fl::test::resetCircuitState();
        const std::string svg = sample.draw();
        if (svg.find("rx=\"8\"") != std::string::npos) expectLabelsClearOfFrames(svg);
    }
}

// Every text of a drawing with its box as the drawing measures it (without fonts: the estimate).
std::vector<fl::test::DrawnText> estimatedTexts(const std::string& svg)
{
    std::vector<fl::test::DrawnText> out;
    for (std::size_t at = svg.find("<text "); at != std::string::npos; at = svg.find("<text ", at + 1)) {
        const std::size_t tagEnd = svg.find('>', at), end = svg.find("</text>", at);
        const std::string element = svg.substr(at, end + 7 - at);
        if (svg.substr(at, tagEnd - at).find(" stroke=") != std::string::npos) continue;  // a halo copy
        TextBox box;
        if (elementTextBox(element, box))
            out.push_back({box.left, box.top, box.right, box.bottom, svg.substr(tagEnd + 1, end - tagEnd - 1)});
    }
    return out;
}

// Circuits of 1 to 20 parts in every arrangement, with values of 1 to 7 digits: no text comes
// nearer another than a pixel, and none runs into a wire, a part's body or a group's frame.
TEST_F(CircuitDraw, NoTextMeetsAnotherOrAStroke)
{
    for (unsigned seed = 1; seed <= 6; ++seed)
        for (const auto& drawing : fl::test::randomDrawings(seed, 40)) {
            SCOPED_TRACE(drawing.what);
            const std::vector<fl::test::DrawnText> texts = estimatedTexts(drawing.svg);
            ASSERT_FALSE(texts.empty());
            for (const std::string& meeting :
                 fl::test::textsThatMeet(texts, fl::test::straightStrokes(drawing.svg), 1.0))
                ADD_FAILURE() << meeting;
        }
}

TEST_F(CircuitDraw, ValueLookup)
{
    const std::map<std::string, double> values = {{"U", 230}};
    EXPECT_EQ(valueOrNaN(&values, "U"), 230);
    EXPECT_TRUE(std::isnan(valueOrNaN(&values, "I")));
    EXPECT_TRUE(std::isnan(valueOrNaN(nullptr, "U")));
    EXPECT_EQ(quantityOrQuestion(INFINITY, "V"), "?");
    EXPECT_EQ(quantityOrQuestion(std::nan(""), "V"), "?");
    EXPECT_EQ(quantityOrQuestion(230, "V"), "230 V");
}

}  // namespace

namespace {

// The golden files were checked by hand against the layout rules; run with
// TIVALO_UPDATE_GOLDEN=1 to write them again after a deliberate change.
TEST_F(CircuitDraw, GoldenDocuments)
{
    const bool update = std::getenv("TIVALO_UPDATE_GOLDEN") != nullptr;
    for (const auto& sample : fl::test::drawSamples()) {
        SCOPED_TRACE(sample.name);
        fl::test::resetCircuitState();
        const std::string svg = sample.draw();
        const std::string path =
            std::string(app::test::sourceRoot()) + "/app/circuit/model/testdata/" + sample.name + ".svg";
        if (update) app::test::writeFile(path, svg);
        EXPECT_EQ(svg, app::test::readFile(path));
    }
}

}  // namespace
