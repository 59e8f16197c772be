#pragma once
// Circuits for the benches, typed in as a student would.

#include <map>
#include <string>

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

}  // namespace bench
