/*
 * Keeps the glossary as one table that is built on first use and then shared, and decides which
 * entries are shown. Building runs glossaryEntries(), whose entries pass through the constructor
 * here, where circuit links are adjusted for the AC group. Visibility is not stored in the table
 * but asked again on every call, so a changed switch takes effect without rebuilding anything.
 */
#include "reference/content/glossary.h"

#include "formulas/lookups.h"

#include <utility>

namespace fl {

// The strings arrive by value and are moved into the members, so temporaries are not copied again.
// After the initialiser list the parameters are moved from, and the body must read the members,
// without the underscore.
GlossEntry::GlossEntry(std::string group_, std::string section_, std::string title_, std::string symbol_,
                       std::string unit_, std::string text_, std::string formula_, std::string key_,
                       std::vector<std::string> links_)
    : group(std::move(group_)),
      section(std::move(section_)),
      title(std::move(title_)),
      symbol(std::move(symbol_)),
      unit(std::move(unit_)),
      text(std::move(text_)),
      formula(std::move(formula_)),
      key(std::move(key_)),
      links(std::move(links_))
{
    // The group name is compared exactly. Renaming the group in the table without changing it here
    // would leave its links pointing to the circuit page in its ordinary mode.
    if (group != "Vekselstrøm") return;
    // By reference, so the stored link itself is changed. Only an exact "kreds" matches: {"XL",
    // "Zcoil", "kreds"} becomes {"XL", "Zcoil", "kredsac"}, while order and number of links stay
    // the same.
    for (std::string& link : links)
        if (link == "kreds") link = "kredsac";
}

// Gives out a reference to the one shared table. Pointers and references to its entries stay valid
// while the program runs, because the vector is const and never grows.
const std::vector<GlossEntry>& glossary()
{
    // A local static is initialised once, even if several threads arrive together, and not before
    // the first call. That also makes it usable from initialisers in other source files.
    static const std::vector<GlossEntry> table = glossaryEntries();
    return table;
}

// Both levels must be open: a closed section hides its entries whatever their own switches say.
// The predicate must hold a function, since calling an empty std::function throws.
bool glossaryVisible(const GlossEntry& entry, const std::function<bool(const std::string&)>& isOpen)
{
    // The group is part of the key because section names repeat: "gl:Jævnstrøm|Måling" and
    // "gl:Installation|Måling" are separate switches. When the section is closed, the entry key is
    // not asked at all.
    if (!isOpen("gl:" + entry.group + "|" + entry.section)) return false;
    // Built from the title alone, for example "gle:Frekvens", so titles have to be unique across
    // all groups.
    return isOpen("gle:" + entry.title);
}

// Forwards to the version above with the program's own switches as the predicate. The second
// argument selects the other overload, so this does not call itself.
bool glossaryVisible(const GlossEntry& entry)
{
    return glossaryVisible(entry, [](const std::string& key) { return isKeyOpen(key); });
}

}  // namespace fl
