/*
 * Finds catalogue entries by a linear scan and topic nodes by walking down one path segment at a
 * time. The returned pointers lead into the shared tables, so callers must not free them.
 */
#include "formulas/catalogue.h"

#include "core/strings.h"

namespace fl {

const CatalogueEntry* findCatalogueEntry(const std::string& id)
{
    for (const CatalogueEntry& entry : pageCatalogue())
        if (entry.id == id) return &entry;
    return nullptr;
}

const FormulaSection* findSection(const std::string& path)
{
    const FormulaSection* node = &formulaSections();
    // Answered before splitting, since an empty segment matches no child.
    if (path.empty()) return node;
    for (const std::string& segment : app::splitString(path, '/')) {
        const FormulaSection* next = nullptr;
        for (const FormulaSection& child : node->children)
            if (child.id == segment) {
                next = &child;
                break;
            }
        if (!next) return nullptr;
        node = next;
    }
    return node;
}

}  // namespace fl
