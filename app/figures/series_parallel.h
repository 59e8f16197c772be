#pragma once
// Schematics of resistor-like components side by side between two rails (parallel) or in a
// row on a closed loop (series), with an optional cell, labels and current arrow.

#include <string>
#include <utility>
#include <vector>

namespace fl {

struct SchematicItem {
    std::string name;      // text beside the box, e.g. "R1"
    std::string value;     // second line, may be empty
    std::string cls;       // class of the name; exactly "hl" highlights the box
    std::string valueCls;  // class of the value
};

// A label: (text, class). A null pointer means no such label.
using SchematicLabel = std::pair<std::string, std::string>;

// An empty caption gives "Parallelforbindelse".
std::string drawParallel(const std::vector<SchematicItem>& items, const SchematicLabel* source,
                         const SchematicLabel* leftLabel, const SchematicLabel* current, const std::string& caption);
// An empty caption gives "Serieforbindelse".
std::string drawSeries(const std::vector<SchematicItem>& items, const SchematicLabel* source,
                       const SchematicLabel* current, const std::string& caption);

}  // namespace fl
