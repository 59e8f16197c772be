#include "circuit/solver/evaluate.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "circuit/model/var_names.h"
#include "core/math_constants.h"

namespace fl {

namespace {

constexpr double kDefaultFrequency = 50;
const std::complex<double> kOne(1, 0);

}  // namespace

std::map<std::string, double> evaluateCircuit(const Circuit& circuit, const std::map<std::string, double>& values,
                                              bool ac)
{
    return CircuitEvaluator(circuit, ac).run(values);
}

CircuitEvaluator::CircuitEvaluator(const Circuit& circuit, bool ac) : ac_(ac)
{
    const CNodePtr& root = circuit.root;
    if (!root) throw std::runtime_error("ingen kreds");
    zOut_ = addOutput("Z");
    iOut_ = addOutput("I");
    uOut_ = addOutput("U");
    cosOut_ = addOutput("cosphi");
    pOut_ = addOutput("P");
    pTotOut_ = addOutput("P_tot");
    rTotOut_ = addOutput("R_tot");
    xTotOut_ = addOutput("X_tot");
    build(root);
    uIn_ = inputSlot("U");
    fIn_ = inputSlot("f");
    z_.resize(nodes_.size());
}

int CircuitEvaluator::inputSlot(const std::string& name)
{
    for (std::size_t i = 0; i < inputs_.size(); ++i)
        if (inputs_[i] == name) return static_cast<int>(i);
    inputs_.push_back(name);
    return static_cast<int>(inputs_.size() - 1);
}

int CircuitEvaluator::addOutput(const std::string& name)
{
    auto [it, added] = outputIndex_.emplace(name, static_cast<int>(outputs_.size()));
    if (added) outputs_.push_back(name);
    return it->second;
}

int CircuitEvaluator::outputSlot(const std::string& name) const
{
    auto it = outputIndex_.find(name);
    return it == outputIndex_.end() ? -1 : it->second;
}

// Pre-order, so the slots of a node are made before those of its members.
int CircuitEvaluator::build(const CNodePtr& node)
{
    const int index = static_cast<int>(nodes_.size());
    nodes_.push_back(Node{node.get(), 'C', {}});
    Node rec{node.get(), 'C', {}};
    const bool isRoot = node->id == "root";
    if (node->isGroup) {
        rec.kind = node->kind == "S" ? 'S' : 'P';
        if (!ac_) rec.resistanceOut = addOutput(resistanceVarName(node));
        if (ac_ && !isRoot) {
            rec.zOut = addOutput("Z_" + node->name);
            rec.rOut = addOutput("R_" + node->name);
            rec.xOut = addOutput("X_" + node->name);
            acGroups_.push_back(index);
        }
    } else {
        rec.kind = node->kind == "R" ? 'R' : node->kind == "L" ? 'L' : 'C';
        rec.valueIn = inputSlot(node->name);
        if (rec.kind == 'L' && coilHasOwnR(node)) rec.ownRIn = inputSlot("R_" + node->name);
    }
    rec.uOut = addOutput(voltageVarName(node));
    rec.iOut = addOutput(currentVarName(node));
    if (!ac_) rec.pOut = addOutput(powerVarName(node));
    if (node->isGroup)
        for (const auto& child : node->children) rec.children.push_back(build(child));
    nodes_[index] = std::move(rec);
    return index;
}

double CircuitEvaluator::input(int slot, const double* in, const char* has) const
{
    if (!has[slot]) throw std::runtime_error("mangler " + inputs_[slot]);
    return in[slot];
}

std::complex<double> CircuitEvaluator::impedance(int index, double omega, const double* in, const char* has,
                                                 std::vector<double>& out) const
{
    const Node& n = nodes_[index];
    std::complex<double> z;
    switch (n.kind) {
    case 'R':
        z = {input(n.valueIn, in, has), 0};
        break;
    case 'L': {
        const double l = input(n.valueIn, in, has);
        const double own = n.ownRIn >= 0 ? input(n.ownRIn, in, has) : 0.0;
        z = {own, omega * l};
        break;
    }
    case 'C':
        z = {0, -1 / (omega * input(n.valueIn, in, has))};
        break;
    case 'S':
        for (int child : n.children) z += impedance(child, omega, in, has, out);
        break;
    default: {
        std::complex<double> y;
        for (int child : n.children) y += kOne / impedance(child, omega, in, has, out);
        z = kOne / y;
    }
    }
    n.node->impedance = z;
    z_[index] = z;
    if (n.resistanceOut >= 0) out[n.resistanceOut] = z.real();
    return z;
}

void CircuitEvaluator::distribute(int index, std::complex<double> current, std::complex<double> voltage,
                                  std::vector<double>& out) const
{
    const Node& n = nodes_[index];
    const double u = std::abs(voltage);
    const double i = std::abs(current);
    out[n.uOut] = u;
    out[n.iOut] = i;
    if (n.pOut >= 0) out[n.pOut] = u * i;
    for (int child : n.children) {
        if (n.kind == 'S')
            distribute(child, current, z_[child] * current, out);
        else
            distribute(child, voltage / z_[child], voltage, out);
    }
}

void CircuitEvaluator::run(const double* in, const char* has, std::vector<double>& out) const
{
    out.assign(outputs_.size(), std::numeric_limits<double>::quiet_NaN());
    double f = has[fIn_] ? in[fIn_] : kDefaultFrequency;
    if (!(f > 0)) f = kDefaultFrequency;  // a guard only: the givens refuse such a frequency
    const double omega = twoPi * f;

    const std::complex<double> z = impedance(0, omega, in, has, out);
    const double u = input(uIn_, in, has);
    const std::complex<double> current = std::complex<double>(u, 0) / z;
    const double zAbs = std::abs(z);
    const double iAbs = std::abs(current);
    const double cosphi = z.real() / zAbs;
    out[zOut_] = zAbs;
    out[iOut_] = iAbs;
    out[uOut_] = u;
    out[cosOut_] = cosphi;
    out[pOut_] = u * iAbs * cosphi;
    out[pTotOut_] = out[pOut_];
    out[rTotOut_] = z.real();
    out[xTotOut_] = z.imag();

    for (int g : acGroups_) {
        const Node& n = nodes_[g];
        out[n.zOut] = std::abs(z_[g]);
        out[n.rOut] = z_[g].real();
        out[n.xOut] = z_[g].imag();
    }

    distribute(0, current, {u, 0}, out);
    out[uOut_] = u;
    out[iOut_] = iAbs;
}

std::map<std::string, double> CircuitEvaluator::run(const std::map<std::string, double>& values) const
{
    std::vector<double> in(inputs_.size(), 0.0);
    std::vector<char> has(inputs_.size(), 0);
    for (std::size_t i = 0; i < inputs_.size(); ++i) {
        auto it = values.find(inputs_[i]);
        if (it == values.end()) continue;
        in[i] = it->second;
        has[i] = 1;
    }
    std::vector<double> out;
    run(in.data(), has.data(), out);
    std::map<std::string, double> result;
    for (std::size_t i = 0; i < outputs_.size(); ++i) result.emplace_hint(result.end(), outputs_[i], out[i]);
    return result;
}

}  // namespace fl
