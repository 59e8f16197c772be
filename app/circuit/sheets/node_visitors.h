#pragma once
// Walks over the circuit tree that the step writers share, and the small rules they have in
// common: reactive signs, reactance names, parallel references, adding like currents, and
// complex numbers as text.

#include <map>
#include <string>
#include <vector>

#include "circuit/model/circuit.h"
#include "rules/rule_eval.h"

namespace fl {

using NodeList = std::vector<CNodePtr>;

// Group name -> +1 or -1: the sign a group's reactance value is multiplied by; no entry is +1.
using ReactanceSigns = std::map<std::string, int>;

// Every node but the root; a group only when it has a member. Pre-order.
NodeList allParts(const CNodePtr& root);
// Every node that is not a group, meters included. Pre-order.
NodeList componentNodes(const CNodePtr& root);
// The coils and the capacitors below node (node included), each list in pre-order.
void coilsAndCapacitors(const CNodePtr& node, NodeList& coils, NodeList& capacitors);
// Every group with a member, after the groups inside it: children in order, then the group.
NodeList groupsBottomUp(const CNodePtr& root);
// "I_R1**2*R1" for each resistor and "I_L1**2*R_L1" for each coil with own resistance.
std::vector<std::string> i2rTerms(const CNodePtr& root);
// Whether name is "X_" + the name of some group below root.
bool isGroupReactance(const CNodePtr& root, const std::string& name);
// True for "X_tot" and for "X_" + the name of a group of circuit: reactances that may be
// negative (the rule evaluator's NegativeAllowed for circuit sheets).
NegativeAllowed negativeReactances(const Circuit& circuit);

// The character of a node (reactiveCharacter): +1 inductive, -1 capacitive, 0 ohmic or unknown. A
// group without coils and capacitors is ohmic; any other group by its reactance against its impedance.
int reactiveSign(const CNodePtr& node, const VarMap& values, const ReactanceSigns& signs);
// The reactance name of reactanceVarName, "" for a node without one.
std::string reactanceName(const CNodePtr& node);
// "Parallel s. " + page.
std::string parallelRef(const std::string& page);
// With two or more components of the kind, appends {target, their currents joined with "+",
// title, "4"} and returns target; with one returns its current name; with none "".
std::string sumCurrentsRule(const NodeList& components, std::vector<CalcStep>& rules, const std::string& kind,
                            const std::string& target, const std::string& title);

// "10∠36,87°"; an angle below 1e-12 in size shows as 0.
std::string polarText(double magnitude, double angle);
// "3 − i4" or "3 + i4" to digits significant digits; parts below 1e-12 in size show as 0.
std::string complexText(double re, double im, int digits = 5);

// Stable: every term beginning with "-" after every term that does not.
void orderMinusLast(std::vector<std::string>& terms);

// The value span of a component's name, or groupName of a group ("hele kredsen",
// "seriegruppe A", "parallelgruppe B"): how step titles name a part of the circuit.
std::string partName(const CNodePtr& node);

}  // namespace fl
