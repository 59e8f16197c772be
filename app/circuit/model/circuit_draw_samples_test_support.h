/*
 * Builds a fixed set of circuits from tree text, fills in typed texts or hand-written solved
 * values, and returns their SVG. No solver runs here: solved numbers go straight to circuitSvg.
 * The samples share the one current circuit, so callers reset the state before each draw.
 */
#pragma once
// Sample circuits for the drawing's golden files and render checks: each makes its circuit
// current and draws it.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "circuit/model/circuit_draw.h"
#include "circuit/model/circuit_text_test_support.h"

namespace fl::test {

// The golden test builds its path from the name, so renaming a sample means renaming its file too.
struct DrawSample {
    const char* name;  // golden file name without ".svg"
    std::string (*draw)();
};

inline std::string dcSeriesSample()
{
    const CNodePtr root = useCircuit("S{R,R,C}");
    root->children[0]->value = "100";
    // A reference rather than a number, which is labelled as "= R1".
    root->children[1]->value = "=R1";
    root->children[2]->value = "4,7µ";
    currentCircuit().src["U"] = "24";
    currentCircuit().src["I"] = "0,12";
    return circuitSvg(fl::currentCircuit(), nullptr, nullptr, nullptr, nullptr, nullptr);
}

inline std::string nestedParallelSample()
{
    const CNodePtr root = useCircuit("S{R,P{R,S{R,P{C,R}}}}");
    root->children[0]->value = "1k";
    // Selects the series group inside the parallel one; the mark appears only because
    // Selection::marked is passed below.
    currentCircuit().sel = root->children[1]->children[1]->id;
    return circuitSvg(fl::currentCircuit(), nullptr, nullptr, nullptr, nullptr, nullptr, Selection::marked);
}

inline std::string acLossyCoilSample()
{
    // A coil's own resistance is drawn in alternating current only.
    const CNodePtr root = useCircuit("S{R,L}", "ac");
    root->children[0]->value = "40";
    root->children[1]->value = "0,2";
    root->children[1]->ownR = "10";
    currentCircuit().src["U"] = "230";
    const std::map<std::string, double> values = {
        {"U", 230},       {"I", 2.8209},    {"R1", 40},       {"L1", 0.2},      {"R_L1", 10},    {"X_L1", 62.832},
        {"Z_L1", 63.623}, {"U_R1", 112.84}, {"U_L1", 179.48}, {"I_R1", 2.8209}, {"I_L1", 2.8209}};
    // Names in values but not here, such as I, are highlighted as found.
    const std::set<std::string> given = {"U", "R1", "L1", "R_L1"};
    return circuitSvg(fl::currentCircuit(), &values, &given, nullptr, nullptr, nullptr);
}

inline std::string metersSample()
{
    const CNodePtr root = useCircuit("S{A,P{R,S{R,V}}}");
    root->children[0]->ownR = "0,05";
    const std::map<std::string, double> values = {{"U", 12},     {"I", 0.3},    {"R1", 60},   {"R2", 40},
                                                  {"I_A1", 0.3}, {"U_V1", 12},  {"U_R1", 12}, {"I_R1", 0.2},
                                                  {"U_R2", 12},  {"I_R2", 0.1}, {"R_A", 40},  {"R_B", 120}};
    const std::set<std::string> given = {"U", "R1", "R2"};
    return circuitSvg(fl::currentCircuit(), &values, &given, nullptr, nullptr, nullptr);
}

inline const std::vector<DrawSample>& drawSamples()
{
    // Holds function pointers, so nothing is drawn until a caller invokes draw.
    static const std::vector<DrawSample> samples = {
        {"dc_series", dcSeriesSample},
        {"nested_parallel", nestedParallelSample},
        {"ac_lossy_coil", acLossyCoilSample},
        {"meters", metersSample},
    };
    return samples;
}

}  // namespace fl::test
