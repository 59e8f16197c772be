#include "circuit/model/value_lookup.h"

#include <limits>

namespace fl {

double valueOrNaN(const std::map<std::string, double>* values, const std::string& name)
{
    if (!values) return std::numeric_limits<double>::quiet_NaN();
    const auto it = values->find(name);
    return it == values->end() ? std::numeric_limits<double>::quiet_NaN() : it->second;
}

}  // namespace fl
