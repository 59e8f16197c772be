#include "circuit/model/circuit_draw.h"

#include <algorithm>
#include <cmath>

#include "circuit/model/cell_values.h"
#include "circuit/model/names.h"
#include "circuit/model/value_lookup.h"
#include "circuit/model/var_names.h"
#include "engine/eval_input.h"
#include "core/agreement.h"
#include "core/format.h"
#include "core/strings.h"
#include "core/symbols.h"
#include "core/value_input.h"
#include "figures/angles_arrows.h"
#include "figures/fig.h"
#include "figures/fig_style.h"
#include "figures/primitives.h"
#include "figures/text_room.h"

namespace fl {

namespace {

// A component's slot is at least leafWidth wide, and wider by its widest label with labelPad
// clear to either side, so that no label reaches its neighbour's or a frame.
constexpr double leafWidth = 116;
constexpr double labelPad = 6;
constexpr double leafAxis = 38;
constexpr double parallelExtra = 44;  // 12 to each rail and 10 from rail to branch, both sides
constexpr double branchGap = 8;
constexpr double rootLeft = 62;
constexpr double rootTop = 12;
// A group's box: its frame inset 2, then its members 8 in from the sides and the bottom and
// groupHead from the top, below the label.
constexpr double frameInset = 2;
constexpr double groupHead = 22;
// A group's label starts 10 in from its box and ends at least 10 before its right edge: 8 clear
// of the frame line.
constexpr double groupLabelLeft = 10;
constexpr double groupLabelRight = 10;

using Values = std::map<std::string, double>;

// What every node of one drawing needs.
struct DrawContext {
    std::vector<std::string>* elements;
    const Values* values;
    const std::set<std::string>* given;
    std::vector<HitRegion>* hits;
    bool ac;
    std::string sel;
};

bool isGiven(const DrawContext& ctx, const std::string& name)
{
    return ctx.given->count(name) != 0;
}

// "hl" for a solved value that was found by calculation, else "mut".
std::string valueClass(const DrawContext& ctx, const std::string& name, double value)
{
    return ctx.values && std::isfinite(value) && !isGiven(ctx, name) ? "hl" : "mut";
}

std::string rectElement(double x, double y, double w, double h, const char* rx, const std::string& cls)
{
    return svgElement(
        "rect", cls,
        {{"x", fmtCoord(x)}, {"y", fmtCoord(y)}, {"width", fmtCoord(w)}, {"height", fmtCoord(h)}, {"rx", rx}});
}

std::string circleElement(double cx, double cy, double r, const std::string& cls)
{
    return svgElement("circle", cls, {{"cx", fmtCoord(cx)}, {"cy", fmtCoord(cy)}, {"r", fmtCoord(r)}});
}

// Names come from the tree, which a pasted circuit fills; escaped before they become markup.
std::string nameSvg(const std::string& name)
{
    return app::svgSymbol(app::htmlEscape(name));
}

// The width of a text as drawn in the class.
double textWidth(const std::string& text, const std::string& cls)
{
    TextBox box;
    return measuredTextBox(figText(0, 0, text, "start", cls), box) ? box.right - box.left : 0;
}

// The leads from the slot's edges to a symbol of half-width half, on the wire line.
void leads(const DrawContext& ctx, double x, double w, double cx, double ay, double half)
{
    pixLine(ctx.elements, x, ay, cx - half, ay, "wire");
    pixLine(ctx.elements, cx + half, ay, x + w, ay, "wire");
}

void drawSymbol(const DrawContext& ctx, const CNodePtr& node, double x, double cx, double ay, const std::string& sel)
{
    const double w = node->box.w;
    if (isMeter(node)) {
        leads(ctx, x, w, cx, ay, 16);
        ctx.elements->push_back(circleElement(cx, ay, 16, "comp" + sel));
        pixText(ctx.elements, cx, ay + 1, node->kind, "sym", "middle");
    } else if (node->kind == "C") {
        leads(ctx, x, w, cx, ay, 6);
        pixLine(ctx.elements, cx - 6, ay - 15, cx - 6, ay + 15, "plate" + sel);
        pixLine(ctx.elements, cx + 6, ay - 15, cx + 6, ay + 15, "plate" + sel);
    } else if (node->kind == "L") {
        leads(ctx, x, w, cx, ay, 24);
        std::string d = "M" + fmtCoord(cx - 24) + " " + fmtCoord(ay);
        for (int i = 0; i < 4; ++i) d += "a6 6 0 0 1 12 0";
        ctx.elements->push_back(svgElement("path", "wire coil" + sel, {{"d", d}}));
    } else {
        leads(ctx, x, w, cx, ay, 24);
        ctx.elements->push_back(rectElement(cx - 24, ay - 9, 48, 18, "2", "comp" + sel));
    }
}

// One text of a component, centred on its slot, its middle dy below the wire line.
struct Label {
    double dy;
    std::string text;
    std::string cls;
};

// What a meter shows and its own resistance.
void addMeterLabels(const DrawContext& ctx, const CNodePtr& node, std::vector<Label>& labels)
{
    const std::string var = (node->kind == "A" ? "I_" : "U_") + node->name;
    const double value = ctx.values ? valueOrNaN(ctx.values, var) : drawnCellValue(node->value, cellUnit(*node, "v"));
    const std::string reading =
        std::isfinite(value) ? "viser " + app::figureQuantity(value, node->kind) : std::string("viser ?");
    labels.push_back({30, reading, valueClass(ctx, var, value)});
    const double r = drawnCellValue(node->ownR, cellUnit(*node, "r"));
    labels.push_back({49, std::isfinite(r) ? "indre R = " + app::figureQuantity(r, "Ω") : std::string("ideel"), "mut"});
}

// " · " and a coil's own resistance.
std::string coilOwnRText(const DrawContext& ctx, const CNodePtr& node)
{
    double r = std::nan("");
    if (ctx.values) {
        r = valueOrNaN(ctx.values, "R_" + node->name);
    } else {
        if (coilOwnRState(node, nullptr) == 2) r = drawnCellValue(node->ownR, cellUnit(*node, "r"));
    }
    if (std::isfinite(r)) return " · " + app::figureQuantity(r, "Ω");
    const std::string ref = ctx.values ? std::string() : equalRef(node->ownR);
    if (!ref.empty()) return " · = R(" + ref + ")";
    return " · ? Ω";
}

void addValueLabel(const DrawContext& ctx, const CNodePtr& node, std::vector<Label>& labels)
{
    const std::string unit = cellUnit(*node, "v");
    const double value = ctx.values ? valueOrNaN(ctx.values, node->name) : drawnCellValue(node->value, unit);
    const std::string ref = ctx.values ? std::string() : equalRef(node->value);
    std::string text;
    if (!ref.empty())
        text = "= " + app::replaceAll(app::replaceAll(app::symbolHtml(ref), "<sub>", ""), "</sub>", "");
    else
        text = quantityOrQuestion(value, unit);
    if (ctx.ac && coilHasOwnR(node)) text += coilOwnRText(ctx, node);
    labels.push_back({27, text, valueClass(ctx, node->name, value)});
}

// Up to three solved lines under the symbol: reactance or impedance, voltage, current.
void addResultLabels(const DrawContext& ctx, const CNodePtr& node, std::vector<Label>& labels)
{
    std::vector<std::string> lines;
    auto add = [&](const std::string& var, const std::string& unit) {
        const double v = valueOrNaN(ctx.values, var);
        if (std::isfinite(v)) lines.push_back(app::svgQuantityLabel(var, v, unit));
    };
    const std::string& name = node->name;
    if (ctx.ac && node->kind != "R") add((node->kind == "L" && coilHasOwnR(node) ? "Z_" : "X_") + name, "Ω");
    add("U_" + name, "V");
    if (!ctx.ac) {
        add("I_" + name, "A");
    } else {
        // A component that carries the whole current gets no current line; a nanoampere is
        // measured against itself, not against 1 A.
        const double total = valueOrNaN(ctx.values, "I");
        const double own = valueOrNaN(ctx.values, "I_" + name);
        if (std::isfinite(total) && std::isfinite(own) && !equalToLastDigits(own, total)) add("I_" + name, "A");
    }
    for (std::size_t k = 0; k < lines.size() && k < 3; ++k)
        labels.push_back({47 + 21 * static_cast<double>(k), lines[k], "res"});
}

bool isSelected(const DrawContext& ctx, const CNodePtr& node)
{
    return !ctx.sel.empty() && node->id == ctx.sel;
}

// Every text under and over a component's symbol: its name, then its value or reading and its
// solved lines.
std::vector<Label> componentLabels(const DrawContext& ctx, const CNodePtr& node)
{
    std::vector<Label> labels{{-26, nameSvg(node->name), isSelected(ctx, node) ? "hl" : ""}};
    if (isMeter(node)) {
        addMeterLabels(ctx, node, labels);
    } else {
        addValueLabel(ctx, node, labels);
        if (ctx.values) addResultLabels(ctx, node, labels);
    }
    return labels;
}

// As wide as the widest label needs; the name is measured as the selection draws it too, so
// that choosing a part never moves the drawing.
double componentWidth(const DrawContext& ctx, const CNodePtr& node)
{
    double widest = textWidth(nameSvg(node->name), "hl");
    for (const Label& label : componentLabels(ctx, node)) widest = std::max(widest, textWidth(label.text, label.cls));
    return std::max(leafWidth, std::ceil(widest + 2 * labelPad));
}

void drawComponent(const DrawContext& ctx, const CNodePtr& node, double x, double y)
{
    const double w = node->box.w, cx = x + w / 2, ay = y + leafAxis;
    const bool selected = isSelected(ctx, node);
    const std::string sel = selected ? " hlc" : "";
    if (ctx.hits) ctx.hits->push_back({node->id, x, y, w, leafHeight(ctx.ac), false});
    ctx.elements->push_back(rectElement(x, y, w, leafHeight(ctx.ac), "6", selected ? "hit hsel" : "hit"));
    drawSymbol(ctx, node, x, cx, ay, sel);
    for (const Label& label : componentLabels(ctx, node))
        pixText(ctx.elements, cx, ay + label.dy, label.text, label.cls, "middle");
}

void drawMember(const DrawContext& ctx, const CNodePtr& node, double x, double y);

void drawSeries(const DrawContext& ctx, const CNodePtr& group, double ix, double iy)
{
    double left = ix;
    for (const auto& member : group->children) {
        drawMember(ctx, member, left, iy + group->inner.axis - member->box.axis);
        left += member->box.w;
    }
}

void drawParallel(const DrawContext& ctx, const CNodePtr& group, double ix, double iy)
{
    const double iw = group->inner.w, wy = iy + group->inner.axis;
    const double lx = ix + 12, rx = ix + iw - 12, bx = ix + 22;
    pixLine(ctx.elements, ix, wy, lx, wy, "wire");
    pixLine(ctx.elements, rx, wy, ix + iw, wy, "wire");
    const std::size_t n = group->children.size();
    double top = iy, lastWire = wy;
    for (std::size_t k = 0; k < n; ++k) {
        const CNodePtr& member = group->children[k];
        const double by = top + member->box.axis;
        pixLine(ctx.elements, lx, by, bx, by, "wire");
        drawMember(ctx, member, bx, top);
        pixLine(ctx.elements, bx + member->box.w, by, rx, by, "wire");
        // The last branch turns into the rails' corners; a lone branch still gets its dots.
        if (k + 1 < n || n == 1)
            ctx.elements->push_back(circleElement(lx, by, 3.2, "node") + circleElement(rx, by, 3.2, "node"));
        lastWire = by;
        top += member->box.h + branchGap;
    }
    pixLine(ctx.elements, lx, wy, lx, lastWire, "wire");
    pixLine(ctx.elements, rx, wy, rx, lastWire, "wire");
}

// The label's middle line below the box top: its box, as figures estimate text, centred between
// the frame line and the frame of a first member that is a group (lines as wide as a selected
// frame's), so it keeps a clear gap from both at whatever scale the drawing is shown.
double groupLabelMiddle()
{
    TextBox box;
    elementTextBox(figText(0, 0, "X", "start", "glab"), box);
    const double halfStroke = 1;
    const double above = frameInset + halfStroke, below = groupHead + frameInset - halfStroke;
    return (above + below) / 2 - (box.top + box.bottom) / 2;
}

// "Parallel A", with the group's resistance once solved.
std::string groupLabel(const DrawContext& ctx, const CNodePtr& group)
{
    std::string label = (group->kind == "P" ? "Parallel " : "Serie ") + nameSvg(group->name);
    // In AC a group's resistance is only its ohmic part (0 Ω for L ∥ C): it shows its impedance.
    const std::string size = (ctx.ac ? "Z_" : "R_") + group->name;
    const double r = valueOrNaN(ctx.values, size);
    if (std::isfinite(r)) label += ":  " + app::svgQuantityLabel(size, r, "Ω");
    return label;
}

// The least width of a group's box that holds its label inside the frame, as the selection draws it too.
double groupLabelWidth(const DrawContext& ctx, const CNodePtr& group)
{
    const std::string label = groupLabel(ctx, group);
    return std::ceil(groupLabelLeft + std::max(textWidth(label, "glab"), textWidth(label, "glab hl")) +
                     groupLabelRight);
}

void drawGroup(const DrawContext& ctx, const CNodePtr& group, double x, double y)
{
    double ix = x, iy = y;
    if (group->id != "root") {
        const bool selected = isSelected(ctx, group);
        const NodeSize& box = group->box;
        const double in = frameInset;
        if (ctx.hits) ctx.hits->push_back({group->id, x + in, y + in, box.w - 2 * in, box.h - 2 * in, true});
        ctx.elements->push_back(
            rectElement(x + in, y + in, box.w - 2 * in, box.h - 2 * in, "8", selected ? "gbox gsel" : "gbox"));
        pixText(ctx.elements, x + groupLabelLeft, y + groupLabelMiddle(), groupLabel(ctx, group),
                selected ? "glab hl" : "glab", "start");
        pixLine(ctx.elements, x, y + box.axis, x + 8, y + box.axis, "wire");
        pixLine(ctx.elements, x + 8 + group->inner.w, y + box.axis, x + box.w, y + box.axis, "wire");
        ix = x + 8;
        iy = y + groupHead;
    }
    if (group->children.empty()) return;
    if (group->kind == "S")
        drawSeries(ctx, group, ix, iy);
    else
        drawParallel(ctx, group, ix, iy);
}

void drawMember(const DrawContext& ctx, const CNodePtr& node, double x, double y)
{
    if (node->isGroup)
        drawGroup(ctx, node, x, y);
    else
        drawComponent(ctx, node, x, y);
}

NodeSize innerSize(const CNodePtr& group, const std::vector<NodeSize>& members, bool ac)
{
    if (members.empty()) return {leafWidth, leafHeight(ac), leafAxis};
    NodeSize inner;
    if (group->kind == "S") {
        double below = 0;
        for (const NodeSize& m : members) {
            inner.w += m.w;
            inner.axis = std::max(inner.axis, m.axis);
            below = std::max(below, m.h - m.axis);
        }
        inner.h = inner.axis + below;
    } else {
        for (const NodeSize& m : members) {
            inner.w = std::max(inner.w, m.w);
            inner.h += m.h;
        }
        inner.w += parallelExtra;
        inner.h += branchGap * static_cast<double>(members.size() - 1);
        inner.axis = members.front().axis;
    }
    return inner;
}

// Sizes the node and its subtree (box, and inner for groups) as the context draws them.
NodeSize layoutMember(const DrawContext& ctx, const CNodePtr& node)
{
    if (!node->isGroup) {
        node->box = {componentWidth(ctx, node), leafHeight(ctx.ac), leafAxis};
        return node->box;
    }
    std::vector<NodeSize> members;
    members.reserve(node->children.size());
    for (const auto& member : node->children) members.push_back(layoutMember(ctx, member));
    node->inner = innerSize(node, members, ctx.ac);
    if (node->id == "root") {
        node->box = node->inner;
    } else {
        // A label wider than the members widens the box; the wire out runs on to its edge.
        const double w = std::max(node->inner.w + 16, groupLabelWidth(ctx, node));
        node->box = {w, node->inner.h + groupHead + 8, node->inner.axis + groupHead};
    }
    return node->box;
}

// Return wires, source, source label and the total current around the root at (62, 12); the
// right wire's x. The current's arrow stands 120 right of the source, 20 in from the right wire
// at most; further right, and the loop wider, when its label would come near the source's.
double drawSourceLoop(std::vector<std::string>* elements, const Circuit& c, const NodeSize& root, const Values* values,
                      const std::set<std::string>& given)
{
    const bool ac = c.mode == CircuitMode::ac;
    auto src = [&c](const char* key) {
        const auto it = c.src.find(key);
        return it == c.src.end() ? std::string() : it->second;
    };
    const double ay = root.axis + rootTop, by = root.h + 42, mx = (root.w + 114) / 2;
    double xr = root.w + 84;
    const double u = values ? valueOrNaN(values, "U") : drawnCellValue(src("U"), sourceUnit("U"));
    std::string label = "U = " + quantityOrQuestion(u, "V");
    if (ac) label += "  ·  f = " + quantityOrQuestion(drawnCellValue(src("f"), sourceUnit("f")), "Hz");
    const double i = values ? valueOrNaN(values, "I") : drawnCellValue(src("I"), sourceUnit("I"));
    const std::string current = std::isfinite(i) ? "I = " + app::figureQuantity(i, "A") : std::string();
    const std::string currentClass = values && given.count("I") == 0 ? "hl" : "";
    double ax = std::min(mx + 120, xr - 20);
    if (!current.empty()) {
        const double clear = mx + textWidth(label, "") / 2 + 2 * labelPad + textWidth(current, currentClass) / 2;
        ax = std::max(ax, std::ceil(clear) + 20);
        xr = std::max(xr, ax + 20);
    }
    pixLine(elements, 30, ay, rootLeft, ay, "wire");
    pixLine(elements, root.w + rootLeft, ay, xr, ay, "wire");
    pixLine(elements, xr, ay, xr, by, "wire");
    pixLine(elements, xr, by, 30, by, "wire");
    pixLine(elements, 30, by, 30, ay, "wire");
    if (ac) {
        elements->push_back(circleElement(mx, by, 16, "comp"));
        pixText(elements, mx, by + 1, "~", "sym", "middle");
    } else {
        elements->push_back(svgElement(
            "rect", "gap", {{"x", fmtCoord(mx - 7)}, {"y", fmtCoord(by - 18)}, {"width", "14"}, {"height", "36"}}));
        pixLine(elements, mx - 5, by - 16, mx - 5, by + 16, "plate");
        pixLine(elements, mx + 5, by - 8, mx + 5, by + 8, "plate short");
    }
    pixText(elements, mx, by + 30, label, "", "middle");
    if (current.empty()) return xr;
    elements->push_back(figArrow(ax, by, ax - 40, by, "cur", 9, 4.5));
    pixText(elements, ax - 20, by + 16, current, currentClass, "middle");
    return xr;
}

}  // namespace

double leafHeight(bool ac)
{
    return ac ? 136 : 112;
}

NodeSize layoutNode(const CNodePtr& node, bool ac)
{
    static const std::set<std::string> none;
    return layoutMember(DrawContext{nullptr, nullptr, &none, nullptr, ac, std::string()}, node);
}

std::string circuitSvg(const Circuit& c, const std::map<std::string, double>* values,
                       const std::set<std::string>* given, std::vector<HitRegion>* hits, double* width, double* height,
                       Selection selection)
{
    // A circuit without a tree draws as an empty series group.
    CNodePtr root = c.root;
    if (root) {
        assignNames(c);
    } else {
        root = std::make_shared<CNode>();
        root->kind = "S";
        root->id = "root";
        root->isGroup = true;
    }
    const std::set<std::string> none;
    const std::set<std::string>& givenSet = given ? *given : none;
    std::vector<std::string> elements;
    const DrawContext ctx{&elements,
                          values,
                          &givenSet,
                          hits,
                          c.mode == CircuitMode::ac,
                          selection == Selection::marked ? c.sel : std::string()};
    const NodeSize size = layoutMember(ctx, root);
    drawMember(ctx, root, rootLeft, rootTop);
    const double w = drawSourceLoop(&elements, c, size, values, givenSet) + 30, h = size.h + 100;
    if (width) *width = w;
    if (height) *height = h;
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + fmtCoord(w) + " " + fmtCoord(h) +
                      "\" width=\"" + fmtCoord(w) + "\" height=\"" + fmtCoord(h) + "\">";
    for (const auto& e : elements) svg += e;
    return svg + "</svg>";
}

void pixLine(std::vector<std::string>* elements, double x1, double y1, double x2, double y2, const std::string& classes)
{
    elements->push_back(lineElement({x1, y1}, {x2, y2}, classes));
}

void pixText(std::vector<std::string>* elements, double x, double y, const std::string& text,
             const std::string& classes, const std::string& anchor)
{
    elements->push_back(figText(x, y, text, anchor, classes));
}

std::string quantityOrQuestion(double value, const std::string& unit)
{
    return std::isfinite(value) ? app::figureQuantity(value, unit) : std::string("?");
}

}  // namespace fl
