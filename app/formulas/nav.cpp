#include "formulas/nav.h"

namespace fl {

const SearchEntry* findSearchEntry(const std::string& id)
{
    for (const SearchEntry& entry : searchIndex())
        if (entry.id == id) return &entry;
    return nullptr;
}

}  // namespace fl
