#pragma once
// The nine circuit exercise templates, four "dc" and five "ac", and the node builders they use.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "circuit/model/circuit.h"

namespace fl {

struct CircuitTemplate {
    std::string title;
    std::function<Circuit()> generate;                       // a new random circuit on every call
    std::vector<std::pair<std::string, std::string>> asked;  // solver variable, Danish noun phrase (HTML)
    // that names the symbol where it names one: the question adds nothing to it
    std::string note;  // extra given condition, usually empty
};

// The "dc" list for exactly "dc", otherwise the "ac" list.
const std::vector<CircuitTemplate>& circuitTemplates(const std::string& mode);

// A default circuit of the mode with the given source values written over the defaults and a
// new series root holding the children.
Circuit makeCircuit(CircuitMode mode, std::map<std::string, std::string> src, std::vector<CNodePtr> children);
CNodePtr resistor(double ohm);
// An ideal coil when ownOhm is 0.
CNodePtr coil(double henry, double ownOhm);
// An empty value (an unknown) when farad is not above 0.
CNodePtr capacitor(double farad);

}  // namespace fl
