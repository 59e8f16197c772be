#pragma once
// Circuits for the solver tests: a tree from text ("S{R,P{R,L}}"), made current, named,
// with values typed into components by name and into the source fields.

#include <map>
#include <string>

#include "circuit/model/circuit_text_test_support.h"
#include "circuit/model/names.h"

namespace fl::test {

struct Typed {
    std::map<std::string, std::string> values;  // component name -> value text
    std::map<std::string, std::string> src;     // source key -> text
};

// Makes the circuit current, names it and types the texts in.
inline CNodePtr typedCircuit(const std::string& tree, const std::string& mode, const Typed& typed)
{
    Circuit c = circuitOf(tree, mode);
    for (auto& [key, text] : c.src) text = key == "f" && mode == "ac" ? "50" : "";
    for (const auto& [key, text] : typed.src) c.src[key] = text;
    setCurrentCircuit(c);
    assignNames(fl::currentCircuit());
    for (const auto& [name, text] : typed.values) {
        const CNodePtr node = findByName(currentCircuit().root, name);
        if (!node) throw std::invalid_argument("no node " + name);
        node->value = text;
    }
    return currentCircuit().root;
}

inline CNodePtr node(const std::string& name)
{
    return findByName(currentCircuit().root, name);
}

}  // namespace fl::test
