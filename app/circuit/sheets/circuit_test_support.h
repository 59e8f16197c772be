#pragma once
// Small circuits for the sheet tests: built from nodes, made current and named.

#include <complex>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "circuit/model/circuit.h"
#include "circuit/model/circuit_text_test_support.h"
#include "circuit/model/names.h"
#include "core/math_constants.h"

namespace fl::testing {

using Complex = std::complex<double>;

// The angular frequency of the 50 Hz mains the AC circuits of the tests run at.
inline constexpr double kW = twoPi * 50;

inline CNodePtr part(const std::string& kind, const std::string& ownR = "")
{
    CNodePtr n = newNode(kind);
    n->ownR = ownR;
    return n;
}
inline CNodePtr series(std::vector<CNodePtr> members)
{
    return newGroup("S", std::move(members));
}
inline CNodePtr parallel(std::vector<CNodePtr> members)
{
    return newGroup("P", std::move(members));
}

// Makes a circuit whose root series group holds the members current and names it.
inline void useCircuit(std::vector<CNodePtr> members, const std::string& mode = "dc")
{
    Circuit c = newCircuit();
    c.mode = fl::test::modeNamed(mode);
    c.root->children = std::move(members);
    setCurrentCircuit(c);
    assignNames(fl::currentCircuit());
}

// "phi" and "phi_" + the name of every node of the current circuit: the angle names the
// solver hands to the step writers.
inline std::set<std::string> circuitAngleNames()
{
    std::set<std::string> names{"phi"};
    forEachNode(currentCircuit().root, [&](const CNodePtr& n) { names.insert("phi_" + n->name); });
    return names;
}

}  // namespace fl::testing
