#pragma once
// Circuits for the benches, typed in as a student would.

#include <algorithm>
#include <map>
#include <string>

#include "circuit/model/circuit_json.h"
#include "circuit/model/circuit_text_test_support.h"
#include "circuit/model/names.h"

namespace bench {

// Makes the circuit current, names it and types the values into its components.
inline void typeCircuit(const std::string& tree, const std::string& mode,
                        const std::map<std::string, std::string>& values, const std::map<std::string, std::string>& src)
{
    fl::Circuit c = fl::test::circuitOf(tree, mode);
    for (const auto& [key, text] : src) c.src[key] = text;
    fl::setCurrentCircuit(c);
    fl::assignNames(fl::currentCircuit());
    fl::forEachNode(fl::currentCircuit().root, [&](const fl::CNodePtr& n) {
        const auto it = values.find(n->name);
        if (it != values.end()) n->value = it->second;
    });
}

// A circuit of the given number of parts, typed in: DC, resistors in groups of three in
// parallel, in series; AC, the same with every second group's last part a coil and every third
// group's a capacitor. R1's value is 10 + change, so each change is a new circuit to solve.
struct PartsCircuit {
    std::string tree, mode;
    std::map<std::string, std::string> values, src;
};

inline PartsCircuit circuitOfParts(int parts, bool ac)
{
    PartsCircuit c{"S{", ac ? "ac" : "dc", {}, {{"U", "230"}}};
    if (ac) c.src["f"] = "50";
    int r = 0, l = 0, cap = 0, group = 0;
    for (int made = 0; made < parts; ++group) {
        const int size = std::min(3, parts - made);
        c.tree += made > 0 ? "," : "";
        c.tree += size == 1 ? "" : "P{";
        for (int k = 0; k < size; ++k, ++made) {
            const bool last = k == size - 1;
            std::string kind = "R";
            if (ac && last && group % 3 == 2)
                kind = "C";
            else if (ac && last && group % 2 == 1)
                kind = "L";
            c.tree += (k > 0 ? "," : "") + kind;
            if (kind == "R") {
                ++r;
                c.values["R" + std::to_string(r)] = std::to_string(10 + r % 7 * 5);
            } else if (kind == "L")
                c.values["L" + std::to_string(++l)] = "0,1";
            else
                c.values["C" + std::to_string(++cap)] = "100µ";
        }
        c.tree += size == 1 ? "" : "}";
    }
    c.tree += "}";
    return c;
}

inline void typeCircuitOfParts(int parts, bool ac, int change = 0)
{
    PartsCircuit c = circuitOfParts(parts, ac);
    c.values["R1"] = std::to_string(10 + change);
    typeCircuit(c.tree, c.mode, c.values, c.src);
}

// The most parts such a circuit has that the circuit editor still takes (its parts and groups
// within the editor's limit).
inline int largestEditorParts(bool ac)
{
    int parts = 1;
    while (
        fl::circuitLimitMessage(fl::test::circuitOf(circuitOfParts(parts + 1, ac).tree, ac ? "ac" : "dc").root).empty())
        ++parts;
    return parts;
}

}  // namespace bench
