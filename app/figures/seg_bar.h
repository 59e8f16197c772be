#pragma once
// A total split into its parts as one bar of coloured segments (the voltages of a series
// circuit, the currents of parallel branches, the shares of a price).

#include <string>
#include <utility>
#include <vector>

namespace fl {

// Figure HTML of a 480 x 92 bar, one segment per (name, value) in order, each labelled
// "name = value unit" on alternating lines; "" for fewer than two parts or a zero total.
// The names are symbols or plain text and are escaped here.
std::string figSegBar(const std::vector<std::pair<std::string, double>>& parts, const std::string& unit,
                      const std::string& caption);

}  // namespace fl
