#pragma once
// Seeded circuit drawings of every shape the editor can make (1 to 20 parts, direct and alternating
// current, groups nested in groups, meters, values of 1 to 7 digits, typed or solved, a part
// selected or not), and what they must keep: every text clear of every other and of every straight
// stroke (wires, plates, bodies, the groups' frames).

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "circuit/model/circuit.h"
#include "circuit/model/circuit_draw.h"
#include "circuit/model/names.h"
#include "core/format.h"

namespace fl::test {

struct RandomDrawing {
    std::string what;  // the tree by names, the mode and how it was drawn
    std::string svg;
};

// A number of 1 to 7 significant digits, from a millionth up to tens of millions.
inline double randomValue(std::mt19937& gen)
{
    const int digits = std::uniform_int_distribution<int>(1, 7)(gen);
    double mantissa = std::uniform_int_distribution<int>(1, 9)(gen);
    for (int d = 1; d < digits; ++d) mantissa = mantissa * 10 + std::uniform_int_distribution<int>(0, 9)(gen);
    const int shift = std::uniform_int_distribution<int>(-6, 1)(gen);
    return mantissa * std::pow(10.0, shift);
}

// A tree of parts components, each put into a random group: a new one (of the other kind than the
// group it goes into) in a third of the cases, so groups nest.
inline Circuit randomCircuit(std::mt19937& gen, bool ac, int parts)
{
    Circuit c;
    c.mode = ac ? CircuitMode::ac : CircuitMode::dc;
    c.root = std::make_shared<CNode>();
    c.root->kind = std::uniform_int_distribution<int>(0, 3)(gen) == 0 ? "P" : "S";
    c.root->id = "root";
    c.root->isGroup = true;
    std::vector<CNodePtr> groups{c.root};
    const std::vector<std::string> kinds =
        ac ? std::vector<std::string>{"R", "L", "C", "A", "V"} : std::vector<std::string>{"R", "R", "R", "A", "V"};
    for (int k = 0; k < parts; ++k) {
        CNodePtr into = groups[std::uniform_int_distribution<std::size_t>(0, groups.size() - 1)(gen)];
        if (std::uniform_int_distribution<int>(0, 2)(gen) == 0) {
            CNodePtr group = newGroup(into->kind == "S" ? "P" : "S", {});
            into->children.push_back(group);
            groups.push_back(group);
            into = group;
        }
        CNodePtr part = newNode(kinds[std::uniform_int_distribution<std::size_t>(0, kinds.size() - 1)(gen)]);
        into->children.push_back(part);
    }
    return c;
}

inline std::string typed(double value)
{
    return app::formatNumber(value, 7);
}

// Typed values on the parts and the source: most of them, some left empty or "?".
inline void typeValues(std::mt19937& gen, Circuit& c)
{
    forEachNode(c.root, [&](const CNodePtr& node) {
        if (node->isGroup) return;
        if (std::uniform_int_distribution<int>(0, 4)(gen) > 0) node->value = typed(randomValue(gen));
        if (node->kind == "L" || isMeter(node))
            if (std::uniform_int_distribution<int>(0, 1)(gen) == 0) node->ownR = typed(randomValue(gen));
    });
    c.src["U"] = typed(randomValue(gen));
    c.src["f"] = typed(randomValue(gen));
    if (std::uniform_int_distribution<int>(0, 1)(gen) == 0) c.src["I"] = typed(randomValue(gen));
}

// A solved value for every quantity a drawing of c can show.
inline std::map<std::string, double> solvedValues(std::mt19937& gen, const Circuit& c)
{
    std::map<std::string, double> values{{"U", randomValue(gen)}, {"I", randomValue(gen)}};
    forEachNode(c.root, [&](const CNodePtr& node) {
        if (node->id == "root") return;
        const std::string& n = node->name;
        for (const char* prefix : {"", "U_", "I_", "X_", "Z_", "R_"}) values[prefix + n] = randomValue(gen);
    });
    return values;
}

// count drawings from the seed: each circuit typed, drawn bare with a part selected, and solved.
inline std::vector<RandomDrawing> randomDrawings(unsigned seed, int count)
{
    std::mt19937 gen(seed);
    std::vector<RandomDrawing> out;
    for (int k = 0; k < count; ++k) {
        const bool ac = k % 2 == 1;
        Circuit c = randomCircuit(gen, ac, std::uniform_int_distribution<int>(1, 20)(gen));
        assignNames(c);
        typeValues(gen, c);
        std::vector<std::string> ids;
        forEachNode(c.root, [&](const CNodePtr& node) { ids.push_back(node->id); });
        c.sel = ids[std::uniform_int_distribution<std::size_t>(0, ids.size() - 1)(gen)];
        const std::string what = std::string(ac ? "ac " : "dc ") + std::to_string(k);
        out.push_back({what + " typed, selected " + c.sel,
                       circuitSvg(c, nullptr, nullptr, nullptr, nullptr, nullptr, Selection::marked)});
        const std::map<std::string, double> values = solvedValues(gen, c);
        std::set<std::string> given;
        for (const auto& entry : values)
            if (std::uniform_int_distribution<int>(0, 2)(gen) == 0) given.insert(entry.first);
        out.push_back({what + " solved", circuitSvg(c, &values, &given, nullptr, nullptr, nullptr)});
    }
    return out;
}

struct DrawnText {
    double left, top, right, bottom;
    std::string text;
};

struct StraightStroke {
    double x1, y1, x2, y2, halfWidth;
};

// The attribute's text in a tag; empty when it has none. Read without regular expressions: a
// drawing of twenty parts has some thousand tags.
inline std::string tagAttribute(const std::string& tag, const std::string& name)
{
    const std::string key = " " + name + "=\"";
    const std::size_t at = tag.find(key);
    if (at == std::string::npos) return std::string();
    const std::size_t start = at + key.size();
    return tag.substr(start, tag.find('"', start) - start);
}

inline double tagNumber(const std::string& tag, const std::string& name)
{
    double value = 0;
    app::readDouble(tagAttribute(tag, name), value);
    return value;
}

// Every tag "<name …>" of the document, in order.
inline std::vector<std::string> tagsNamed(const std::string& svg, const std::string& name)
{
    std::vector<std::string> out;
    const std::string open = "<" + name + " ";
    for (std::size_t at = svg.find(open); at != std::string::npos; at = svg.find(open, at + 1))
        out.push_back(svg.substr(at, svg.find('>', at) - at));
    return out;
}

// Every line, and every side of a rectangle drawn with an outline.
inline std::vector<StraightStroke> straightStrokes(const std::string& svg)
{
    std::vector<StraightStroke> out;
    for (const std::string& line : tagsNamed(svg, "line")) {
        if (tagAttribute(line, "stroke").empty()) continue;
        out.push_back({tagNumber(line, "x1"), tagNumber(line, "y1"), tagNumber(line, "x2"), tagNumber(line, "y2"),
                       tagNumber(line, "stroke-width") / 2});
    }
    for (const std::string& rect : tagsNamed(svg, "rect")) {
        const std::string stroke = tagAttribute(rect, "stroke");
        if (stroke.empty() || stroke == "none") continue;
        const double x = tagNumber(rect, "x"), y = tagNumber(rect, "y");
        const double w = tagNumber(rect, "width"), h = tagNumber(rect, "height");
        const double half = tagNumber(rect, "stroke-width") / 2;
        out.push_back({x, y, x + w, y, half});
        out.push_back({x + w, y, x + w, y + h, half});
        out.push_back({x, y + h, x + w, y + h, half});
        out.push_back({x, y, x, y + h, half});
    }
    return out;
}

// A symbol's letter, written inside its circle over the wire it stands on ("A", "V", "~").
inline bool isSymbolLetter(const std::string& text)
{
    return text == "A" || text == "V" || text == "~";
}

// Every way the texts meet: two boxes less than textGap apart, or a box that a stroke comes into
// (the drawing's strokes are all level or upright).
inline std::vector<std::string> textsThatMeet(const std::vector<DrawnText>& texts,
                                              const std::vector<StraightStroke>& strokes, double textGap)
{
    std::vector<std::string> out;
    const auto near = [](double aLow, double aHigh, double bLow, double bHigh, double gap) {
        return aLow < bHigh + gap && bLow < aHigh + gap;
    };
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const DrawnText& a = texts[i];
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            const DrawnText& b = texts[j];
            if (near(a.left, a.right, b.left, b.right, textGap) && near(a.top, a.bottom, b.top, b.bottom, textGap))
                out.push_back("\"" + a.text + "\" and \"" + b.text + "\"");
        }
        if (isSymbolLetter(a.text)) continue;
        for (const StraightStroke& s : strokes) {
            const double h = s.halfWidth;
            if (near(a.left, a.right, std::min(s.x1, s.x2) - h, std::max(s.x1, s.x2) + h, 0) &&
                near(a.top, a.bottom, std::min(s.y1, s.y2) - h, std::max(s.y1, s.y2) + h, 0))
                out.push_back("\"" + a.text + "\" and the stroke from (" + std::to_string(s.x1) + ", " +
                              std::to_string(s.y1) + ") to (" + std::to_string(s.x2) + ", " + std::to_string(s.y2) +
                              ")");
        }
    }
    return out;
}

}  // namespace fl::test
