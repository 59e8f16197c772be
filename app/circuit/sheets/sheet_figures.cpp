/*
 * Chooses and draws the figures that go with a calculated circuit. Outside ac mode these are
 * segment bars showing how voltage and current divide; in ac mode they are phasor diagrams and
 * triangles picked by the flags in AcLayout. sheetFigures is the entry point and currentSplitBar
 * can also be called alone for one group. A figure is generally left out when its values are
 * unknown, so an empty string is a normal result. Vertical directions carry meaning throughout: an
 * inductive voltage is drawn upwards and an inductive current downwards.
 */
#include "circuit/sheets/sheet_figures.h"

#include <cmath>
#include <utility>
#include <vector>

#include "core/math_constants.h"
#include "circuit/model/var_names.h"
#include "circuit/sheets/ac_triangles.h"
#include "circuit/sheets/branch_phasors.h"
#include "circuit/sheets/reactive_character.h"
#include "core/format.h"
#include "core/html.h"
#include "core/symbols.h"
#include "figures/phase_triangles.h"
#include "figures/seg_bar.h"
#include "figures/vector_diagram.h"

namespace fl {

namespace {

const char* const kWholeResistanceCaption = "Modstandstrekant (ækvivalent R og X for hele kredsen)";

// A value counts only when it is present and finite; the at() calls in this file are made behind
// this test.
bool known(const VarMap& values, const std::string& name)
{
    return !name.empty() && std::isfinite(valueOrNan(values, name));
}

// Takes the root's direct children only, so a nested group counts as one part with its own
// voltage. Meters are left out because they are not a share of the circuit's voltage.
std::vector<CNodePtr> rootParts(const Circuit& circuit)
{
    std::vector<CNodePtr> parts;
    for (const CNodePtr& child : circuit.root->children)
        if (!isMeter(child)) parts.push_back(child);
    return parts;
}

std::string dcVoltageSplit(const Circuit& circuit, const VarMap& values)
{
    const std::vector<CNodePtr> parts = rootParts(circuit);
    if (parts.size() < 2) return "";
    std::vector<std::pair<std::string, double>> bars;
    for (const CNodePtr& child : parts) {
        // One unknown voltage drops the whole bar, since the remaining segments would not add up
        // to the U in the caption.
        if (!known(values, voltageVarName(child))) return "";
        bars.emplace_back(voltageVarName(child), values.at(voltageVarName(child)));
    }
    return figSegBar(bars, "V",
                     "Spændingsfordeling i serieforbindelsen – tilsammen " + app::htmlValueSpan("U") + " = " +
                         app::figureQuantity(valueOrNan(values, "U"), "V"));
}

std::string voltagePhasors(const Circuit& circuit, const VarMap& values)
{
    std::vector<Pt> vectors;
    VectorFig fig;
    for (const CNodePtr& c : rootParts(circuit)) {
        const std::string ohmic = ohmicVarName(c);
        const double r = known(values, ohmic) ? values.at(ohmic) : 0;
        int sign = 0;
        std::string xName;
        // The order of the && matters: reactanceVarName fills in sign and xName, which the rest of
        // the expression reads. A part without a known reactance counts as purely ohmic.
        const double x = reactanceVarName(c, &sign, &xName) && known(values, xName) ? sign * values.at(xName) : 0;
        // The impedance gives the direction and the voltage the length. With r = 30, x = -40 and u
        // = 50 the vector becomes (30, -40), pointing down as for a capacitor. Unknown voltages
        // would put NaN into the diagram, so the caller checks them first.
        const double alpha = std::atan2(x, r);
        const double u = valueOrNan(values, voltageVarName(c));
        vectors.push_back({u * std::cos(alpha), u * std::sin(alpha)});
        fig.labels.push_back(app::svgSymbol(voltageVarName(c)));
    }
    markPhasorResult(fig, values, "U", "V");
    fig.caption =
        "Vektordiagram for spændingerne: strømmen I ligger vandret. Spændingen over en modstand er i fase "
        "med I, over en spole 90° før (opad), over en kondensator 90° efter (nedad). Tilsammen giver de "
        "kildespændingen U (blå).";
    return figVectorDiagram(vectors, fig);
}

std::string currentTriangle(const VarMap& values, bool whole)
{
    const double i = valueOrNan(values, "I");
    const double phi = valueOrNan(values, "phi");
    int sign;
    double iw, ib;
    if (whole) {
        // The sign comes from the reactive current when it is known, and otherwise from the
        // reactance measured against Z.
        sign = known(values, "Ib") ? reactiveCharacter(values.at("Ib"), i)
                                   : reactiveCharacter(valueOrNan(values, "X_tot"), valueOrNan(values, "Z"));
        iw = known(values, "Iw") ? values.at("Iw") : i * std::cos(phi * fl::radiansPerDegree);
        ib = known(values, "Ib") ? std::fabs(values.at("Ib")) : std::fabs(std::sin(phi * fl::radiansPerDegree)) * i;
        if (sign == kOhmic) return "";  // no triangle: the current is in phase with U
    } else {
        // In this form anything not clearly capacitive is drawn as inductive, also when Ib is
        // missing, so there is always a triangle; missing components count as 0.
        sign = reactiveCharacter(valueOrNan(values, "Ib"), i) == kCapacitive ? kCapacitive : kInductive;
        iw = known(values, "Iw") ? values.at("Iw") : 0;
        ib = known(values, "Ib") ? std::fabs(values.at("Ib")) : 0;
    }
    const std::string ending = sign > 0 ? "strømmen er efter U (induktiv)" : "strømmen er før U (kapacitiv)";
    const std::string caption =
        whole ? "Strømtrekant: I = √(I<sub>v</sub>² + I<sub>r</sub>²) – " + ending : "Strømtrekant – " + ending;
    // The reactive side is turned against its sign, because an inductive current lies after U and
    // points down, while the label keeps the plain size.
    return drawPhiTriangle({app::svgQuantityLabel("Iw", iw, "A"), iw, ""},
                           {app::svgQuantityLabel("Ib", ib, "A"), -sign * ib, ""},
                           {app::svgQuantityLabel("I", i, "A"), i, "hl"}, caption, "mut");
}

std::string branchCurrentDiagram(const VarMap& values, const CNodePtr& group)
{
    std::vector<Pt> vectors;
    VectorFig fig;
    for (const CNodePtr& b : group->children) {
        if (isMeter(b)) continue;
        // A branch without a known component gets 0 for it, so a pure resistor lies flat along U.
        const double iw = known(values, "Iw_" + b->name) ? values.at("Iw_" + b->name) : 0;
        const double ib = known(values, "Ib_" + b->name) ? values.at("Ib_" + b->name) : 0;
        // Ib is positive for a coil, so the minus turns its current downwards as the caption says:
        // Iw = 3 and Ib = 4 give the vector (3, -4).
        vectors.push_back({iw, -ib});
        fig.labels.push_back(app::svgSymbol(currentVarName(b)));
    }
    markPhasorResult(fig, values, "I", "A");
    fig.caption =
        "Vektordiagram for strømmene: U ligger vandret. Strømmen i en spole er 90° efter U (nedad), i en "
        "kondensator 90° før U (opad). De lægges sammen til den samlede strøm I (blå).";
    return figVectorDiagram(vectors, fig);
}

std::string acFigures(const Circuit& circuit, const VarMap& values, const AcLayout& layout)
{
    // All eight values are needed before anything is drawn. U is not among them and is passed on
    // as NaN when it is missing.
    for (const char* name : {"I", "Z", "P", "Q", "S", "phi", "R_tot", "X_tot"})
        if (!known(values, name)) return "";
    const AcTriangleValues t{values.at("R_tot"), values.at("X_tot"),      values.at("Z"),
                             values.at("I"),     valueOrNan(values, "U"), values.at("P"),
                             values.at("Q"),     values.at("S"),          values.at("phi")};
    const CNodePtr& root = circuit.root;
    // An ohmic circuit has no phase shift to draw: its triangles would have no height.
    const bool ohmic = reactiveSign(root, values, layout.signs) == kOhmic;
    const auto triangles = [ohmic](const AcTriangleValues& v, const ValueText& o) {
        return ohmic ? std::string() : drawAcTriangles(v, o);
    };
    std::string text;
    // The first branch takes pure series circuits and also those that are neither a parallel root
    // nor mixed parallel. The test is written so that parallelRoot wins over mixedParallel further
    // down.
    if (!layout.notSeries || (!layout.parallelRoot && !layout.mixedParallel)) {
        ValueText options;
        if (layout.notSeries) {
            // For a layout that is not series, the triangle gets its own voltage version only when
            // the root's single child is a parallel group. Meters count as children here, unlike
            // in rootParts.
            options.ownVoltageTriangle =
                root->children.size() == 1 && root->children[0]->isGroup && root->children[0]->kind == "P";
            options.resistanceCaption = kWholeResistanceCaption;
        }
        text += triangles(t, options);
        const std::vector<CNodePtr> parts = rootParts(circuit);
        // A single part starts as false, because one vector alone would just repeat U. The loop
        // then demands every voltage, which voltagePhasors does not check itself.
        bool allKnown = parts.size() > 1;
        for (const CNodePtr& c : parts) allKnown = allKnown && known(values, voltageVarName(c));
        if (allKnown) text += voltagePhasors(circuit, values);
    } else if (layout.parallelRoot) {
        text += branchCurrentPhasors(values, layout.group, layout.signs);
        ValueText options;
        options.ownVoltageTriangle = true;
        // The current triangle travels inside the options, so it disappears together with the
        // others when the circuit is ohmic.
        options.leadHtml = currentTriangle(values, true);
        options.resistanceCaption = kWholeResistanceCaption;
        text += triangles(t, options);
    } else {
        ValueText options;
        options.ownVoltageTriangle = true;
        options.leadHtml = currentTriangle(values, false);
        options.resistanceCaption = "Modstandstrekant (ækvivalent R og X)";
        text += triangles(t, options);
        // The group can be null in this layout, so it is tested before its children are read.
        if (layout.group) text += branchCurrentDiagram(values, layout.group);
    }
    return text;
}

std::string resistanceTriangle(const VarMap& values)
{
    if (!known(values, "R_tot") || !known(values, "X_tot") || !known(values, "Z")) return "";
    const double r = values.at("R_tot"), x = values.at("X_tot"), z = values.at("Z");
    const int character = reactiveCharacter(x, z);
    if (character == kOhmic) return "";  // R alone: no triangle
    // The label shows the size of X while the side keeps its sign, so a capacitive circuit with X
    // = -40 reads 40 Ω and points the opposite way from an inductive one.
    return drawPhiTriangle({app::svgQuantityLabel("R", r, "Ω"), r, ""},
                           {app::svgQuantityLabel("X", std::fabs(x), "Ω"), x, ""},
                           {app::svgQuantityLabel("Z", z, "Ω"), z, "hl"},
                           std::string(kWholeResistanceCaption) + " – " + characterWord(character), "mut");
}

}  // namespace

std::string currentSplitBar(const VarMap& values, const CNodePtr& node)
{
    if (!node->isGroup || node->kind != "P") return "";
    std::vector<std::pair<std::string, double>> bars;
    for (const CNodePtr& branch : node->children) {
        if (isMeter(branch)) continue;
        // As with the voltages, one unknown branch current cancels the bar, because the segments
        // must add up to the group's current. Branches of 2 A and 3 A belong under a total of 5 A.
        if (!known(values, currentVarName(branch))) return "";
        bars.emplace_back(currentVarName(branch), values.at(currentVarName(branch)));
    }
    if (bars.size() < 2) return "";
    return figSegBar(bars, "A",
                     "Strømfordeling i parallelgruppe " + node->name + " – tilsammen " +
                         app::htmlValueSpan(currentVarName(node)) + " = " +
                         app::figureQuantity(valueOrNan(values, currentVarName(node)), "A"));
}

std::string sheetFigures(const Circuit& circuit, const VarMap& values, const AcLayout& layout)
{
    if (!circuit.root) return "";
    std::string text;
    if (circuit.mode != CircuitMode::ac) {
        text += dcVoltageSplit(circuit, values);
        // Every node is offered to currentSplitBar, which returns an empty string for anything but
        // a parallel group, so nested groups get their bars too.
        forEachNode(circuit.root, [&](const CNodePtr& node) { text += currentSplitBar(values, node); });
        return text;
    }
    text += acFigures(circuit, values, layout);
    // This triangle needs only R_tot, X_tot and Z, so it can be drawn even when acFigures came
    // back empty for lack of a current or a power.
    if (layout.notSeries && layout.impedanceOnly) text += resistanceTriangle(values);
    return text;
}

}  // namespace fl
