/*
 * Pins down what the Danish glossary table holds: the number and order of its entries, the wording
 * of chosen terms, the markup allowed in texts and formulas, and where the links lead. The tests
 * walk the table that fl::glossary() returns, with small helpers that scan strings, find an entry
 * by title or collect the titles that pass a condition. The last tests cover visibility, first
 * with a predicate over a list of closed keys, then through the shared app configuration, which a
 * fixture puts back afterwards. Many expectations are exact counts, so adding, moving or removing
 * an entry means updating several tests together.
 */
#include "reference/content/glossary.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/strings.h"
#include "formulas/formula.h"
#include "formulas/nav.h"

namespace {

using fl::GlossEntry;

// Counts the characters of UTF-8 text rather than its bytes, because Danish letters take two
// bytes: "på" has three bytes and gives 2.
std::size_t characters(const std::string& text)
{
    std::size_t n = 0;
    // A continuation byte has the bits 10xxxxxx, so masking it with 0xC0 leaves 0x80 and it adds
    // 0. Every other byte starts a character and adds 1.
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

// Every "<" opens one of the allowed tags; tags pair up and never nest.
bool onlyMarkup(const std::string& text, const std::vector<std::string>& tags)
{
    // The tag still waiting to be closed; empty when there is none. While it is set, an opening
    // tag matches neither test below, so "<sub><sub>" fails at the second "<".
    std::string open;
    for (std::size_t i = text.find('<'); i != std::string::npos; i = text.find('<', i + 1)) {
        bool known = false;
        for (const std::string& tag : tags) {
            // compare() clips at the end of the text, so a cut-off tag such as "x<su" is simply
            // unequal, not out of range. The lengths add the brackets to the tag name: 5 for
            // "<sub>", 6 for "</sub>".
            if (open.empty() && text.compare(i, tag.size() + 2, "<" + tag + ">") == 0) {
                open = tag;
                known = true;
                break;
            }
            if (open == tag && text.compare(i, tag.size() + 3, "</" + tag + ">") == 0) {
                open.clear();
                known = true;
                break;
            }
        }
        if (!known) return false;
    }
    // An opening tag that is never closed, as in "U<sub>L", gets through the loop and is caught
    // here.
    return open.empty();
}

// "&" only as "&nbsp;".
bool onlyNbspEntities(const std::string& text)
{
    // Six characters are compared from each "&", so "&amp;" fails and so does "&nbsp" without its
    // semicolon.
    for (std::size_t i = text.find('&'); i != std::string::npos; i = text.find('&', i + 1))
        if (text.compare(i, 6, "&nbsp;") != 0) return false;
    return true;
}

// The glossary writes numbers with a decimal comma, so a full stop between two digits is a slip:
// "0.03" gives true, "0,03" gives false. A full stop that ends a sentence has no digit right after
// it and does not count.
bool hasDecimalPoint(const std::string& text)
{
    // The bounds leave a neighbour on both sides of i. Writing i + 1 < size() rather than i <
    // size() - 1 keeps an empty text from wrapping the unsigned size.
    for (std::size_t i = 1; i + 1 < text.size(); ++i)
        if (text[i] == '.' && app::isDigit(text[i - 1]) && app::isDigit(text[i + 1])) return true;
    return false;
}

// Returns a reference into the table, not a copy. It stays usable after the call because
// fl::glossary() hands out the same object each time, which the first test checks.
const GlossEntry& entry(const std::string& title)
{
    for (const GlossEntry& e : fl::glossary())
        if (e.title == title) return e;
    // A reference cannot say "not found", so a misspelt title ends the test with an exception that
    // names it.
    throw std::runtime_error("no entry " + title);
}

// Keeps the stored order, which the test of entries without formula relies on. The parameter is a
// plain function pointer, so a lambda passed here cannot capture anything.
std::vector<std::string> titlesWhere(bool (*test)(const GlossEntry&))
{
    std::vector<std::string> out;
    for (const GlossEntry& e : fl::glossary())
        if (test(e)) out.push_back(e.title);
    return out;
}

TEST(Glossary, TheListed163TermsInOneTableInStoredOrder)
{
    const auto& table = fl::glossary();
    // Stops the test on a wrong size, so front() and back() below are never called on an empty
    // table.
    ASSERT_EQ(table.size(), 163u);
    EXPECT_EQ(&table, &fl::glossary());
    EXPECT_EQ(table.front().title, "Spænding");
    EXPECT_EQ(table.front().group, "Grundbegreber");
    EXPECT_EQ(table.front().section, "Størrelser og enheder");
    EXPECT_EQ(table.back().title, "Afrunding og betydende cifre");
    EXPECT_EQ(table.back().group, "Matematik");
    EXPECT_EQ(table.back().section, "Regning");
}

// Compares runs, not just totals: a group or section that returns after another has begun opens a
// second run and breaks the equality, even if its total is right. Sections are counted inside
// their group because "Måling" occurs in both "Jævnstrøm" and "Installation".
TEST(Glossary, GroupsAndSectionsAreContiguousRunsWithTheirCounts)
{
    // Group, then its sections with their entry counts, in stored order.
    const std::vector<std::pair<std::string, std::vector<std::pair<std::string, int>>>> expected = {
        {"Grundbegreber", {{"Størrelser og enheder", 11}, {"Kredsløbet", 6}}},
        {"Jævnstrøm", {{"Forbindelser", 7}, {"Ledninger", 4}, {"Batterier", 5}, {"Måling", 4}}},
        {"Vekselstrøm",
         {{"Sinuskurven", 10},
          {"Komponenter", 8},
          {"Serie og parallel", 11},
          {"Effekt og cos φ", 8},
          {"Transformer", 6},
          {"Motorer", 14}}},
        {"Trefaset", {{"Systemet", 6}, {"Stjerne og trekant", 5}, {"Effekt og fejl", 3}}},
        {"Energi og pris", {{"Energi", 4}, {"Økonomi", 4}}},
        {"Installation", {{"Test af installation", 23}, {"Sikringer", 6}, {"Måling", 4}}},
        {"Matematik", {{"Trekanter", 5}, {"Vektorer og figurer", 4}, {"Regning", 5}}},
    };
    // The runs as they occur in the table.
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, int>>>> runs;
    for (const GlossEntry& e : fl::glossary()) {
        // A new group starts with an empty section list, so its first entry also opens a section,
        // even if the previous group ended with one of the same name. The empty() test must come
        // first, as back() needs an element.
        if (runs.empty() || runs.back().first != e.group) runs.push_back({e.group, {}});
        // Taken after the push_back above, which may move the elements and leave an earlier
        // reference dangling.
        auto& sections = runs.back().second;
        if (sections.empty() || sections.back().first != e.section) sections.push_back({e.section, 0});
        ++sections.back().second;
    }
    EXPECT_EQ(runs, expected);
    // Totals by group name, wherever the entries stand. They are the sums of the section counts:
    // "Jævnstrøm" has 7 + 4 + 5 + 4 = 20, and the seven groups add up to 163.
    std::map<std::string, int> perGroup;
    for (const GlossEntry& e : fl::glossary()) ++perGroup[e.group];
    EXPECT_EQ(perGroup["Grundbegreber"], 17);
    EXPECT_EQ(perGroup["Jævnstrøm"], 20);
    EXPECT_EQ(perGroup["Vekselstrøm"], 57);
    EXPECT_EQ(perGroup["Trefaset"], 14);
    EXPECT_EQ(perGroup["Energi og pris"], 8);
    EXPECT_EQ(perGroup["Installation"], 33);
    EXPECT_EQ(perGroup["Matematik"], 14);
}

TEST(Glossary, TitlesAreUniqueAndPlain)
{
    std::set<std::string> seen;
    for (const GlossEntry& e : fl::glossary()) {
        SCOPED_TRACE(e.title);
        // insert() reports false for a title already in the set. Lowering the case first makes
        // titles that differ only in ASCII case count as duplicates.
        EXPECT_TRUE(seen.insert(app::toLowerAscii(e.title)).second);
        EXPECT_EQ(e.title.find_first_of("<>&"), std::string::npos);
        EXPECT_EQ(e.unit.find_first_of("<>&"), std::string::npos);
        EXPECT_FALSE(e.group.empty());
        EXPECT_FALSE(e.section.empty());
    }
}

// Each entry links one to four formulas or pages, each once; a page is one of the sidebar's.
TEST(Glossary, EveryLinkNamesAFormulaOrAPage)
{
    for (const GlossEntry& e : fl::glossary()) {
        SCOPED_TRACE(e.title);
        EXPECT_GE(e.links.size(), 1u);
        EXPECT_LE(e.links.size(), 4u);
        // Made anew for each entry: two entries may share a link, but one entry may not repeat it.
        std::set<std::string> seen;
        for (const std::string& id : e.links) {
            EXPECT_TRUE(seen.insert(id).second) << "twice: " << id;
            // Formula ids are tried first, and the page lookup runs only for ids that name no
            // formula.
            if (fl::findFormula(id)) continue;
            const fl::RouteRow* page = fl::findRouteRow(id);
            // An ASSERT because the next line dereferences the page. It leaves the whole test, so
            // the entries after a bad link go unchecked in that run.
            ASSERT_NE(page, nullptr) << id;
            EXPECT_FALSE(page->group.empty()) << id;
        }
    }
}

// Building a GlossEntry turns the link "kreds" into "kredsac" when the group is exactly
// "Vekselstrøm". The cases mark the limits: "kredsguide" is left alone although it begins the same
// way, the links keep their order, and a group spelt with a small v changes nothing.
TEST(Glossary, CircuitLinksOfTheAcGroupOpenTheAcCircuit)
{
    struct Case {
        const char* group;
        std::vector<std::string> stored;
    };
    const Case cases[] = {
        {"Vekselstrøm", {"kredsac", "kredsguide", "ohm"}},
        {"Jævnstrøm", {"kreds", "kredsguide", "ohm"}},
        {"vekselstrøm", {"kreds", "kredsguide", "ohm"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        const GlossEntry e(c.group, "s", "t", "", "", "x", "", "", {"kreds", "kredsguide", "ohm"});
        EXPECT_EQ(e.links, c.stored);
    }
    const char* const acTerms[] = {"Spole",
                                   "Spolens egen modstand",
                                   "Seriekredsløb (vekselstrøm)",
                                   "Parallelkredsløb (vekselstrøm)",
                                   "Blandet vekselstrømskreds",
                                   "Aktiv og reaktiv strøm",
                                   "Vektordiagram",
                                   "Komplekse tal"};
    // Counted over all groups, so a "kredsac" link outside "Vekselstrøm" would raise the number
    // too.
    int acCircuitLinks = 0;
    for (const GlossEntry& e : fl::glossary()) {
        for (const std::string& id : e.links) {
            if (id == "kredsac") ++acCircuitLinks;
            if (e.group == "Vekselstrøm") {
                EXPECT_NE(id, "kreds") << e.title;
            }
        }
    }
    // Eight links and eight listed terms. As the loop below finds the link in each term, and no
    // entry repeats a link, no other entry can have one.
    EXPECT_EQ(acCircuitLinks, 8);
    for (const char* title : acTerms) {
        const auto& links = entry(title).links;
        EXPECT_NE(std::find(links.begin(), links.end(), "kredsac"), links.end()) << title;
    }
}

TEST(Glossary, TextsAreParagraphsOfTheProgramsTypography)
{
    for (const GlossEntry& e : fl::glossary()) {
        SCOPED_TRACE(e.title + ": " + e.text);
        // Both limits are inclusive and count characters; size() would give more for a text with
        // æ, ø or å.
        EXPECT_GE(characters(e.text), 226u);
        EXPECT_LE(characters(e.text), 602u);
        EXPECT_TRUE(onlyMarkup(e.text, {"sub"}));
        EXPECT_EQ(e.text.find('&'), std::string::npos);
        EXPECT_FALSE(hasDecimalPoint(e.text));
        EXPECT_EQ(e.text.find(" - "), std::string::npos);  // the dash is "–"
        EXPECT_EQ(e.text.find("  "), std::string::npos);
        EXPECT_EQ(e.text.find_first_of("*^\n"), std::string::npos);
        EXPECT_TRUE(onlyMarkup(e.symbol, {"sub"}));
    }
}

TEST(Glossary, FormulasUseTheirMarkupAndJoinWithADot)
{
    // Must match the stored bytes exactly, including the ordinary spaces outside the two entities,
    // because it is used both to strip the separators and to count the joined formulas.
    const std::string sep = " &nbsp;·&nbsp; ";
    int joined = 0;
    for (const GlossEntry& e : fl::glossary()) {
        SCOPED_TRACE(e.title + ": " + e.formula);
        EXPECT_TRUE(onlyMarkup(e.formula, {"sub", "sup"}));
        EXPECT_TRUE(onlyNbspEntities(e.formula));
        EXPECT_FALSE(hasDecimalPoint(e.formula));
        EXPECT_EQ(e.formula.find('*'), std::string::npos);
        // "&nbsp;" appears only inside the separator.
        EXPECT_EQ(app::replaceAll(e.formula, sep, "").find("&nbsp;"), std::string::npos);
        // Counts entries, not separators: "Ohms lov" joins three formulas with two separators and
        // adds one.
        if (app::contains(e.formula, sep)) ++joined;
    }
    EXPECT_EQ(joined, 48);
}

TEST(Glossary, TheFortyEntriesWithoutFormula)
{
    const std::vector<std::string> expected = {"Præfikser",
                                               "Kredsløb",
                                               "Kilde og belastning",
                                               "Leder og isolator",
                                               "Jævnstrøm og vekselstrøm",
                                               "Blandet forbindelse",
                                               "Knudepunkt",
                                               "Voltmeter og amperemeter",
                                               "Måleområde",
                                               "Fase",
                                               "Vektordiagram",
                                               "Overkompensering",
                                               "Stator og rotor",
                                               "Stjernepunkt",
                                               "Usymmetrisk belastning",
                                               "Verifikation",
                                               "Installationstester",
                                               "Blæksprutte (kortslutningssæt)",
                                               "Spændingsløs tilstand",
                                               "Testspænding",
                                               "SELV, PELV og FELV",
                                               "Polaritet",
                                               "RCD-typer (AC, A, B)",
                                               "Jordelektrode og hjælpeelektroder",
                                               "TN- og TT-system",
                                               "Fasefølge",
                                               "Udsatte ledende dele",
                                               "Fremmede ledende dele",
                                               "Potentialudligning",
                                               "Rapport",
                                               "Smeltesikring",
                                               "Brydeevne",
                                               "Selektivitet",
                                               "Multimeter",
                                               "Tangamperemeter",
                                               "Målekategori (CAT)",
                                               "Spændingstester",
                                               "Retvinklet trekant",
                                               "Omskrivning af formler",
                                               "Afrunding og betydende cifre"};
    // Whole vectors are compared, so an extra title, a missing one or a changed order fails.
    EXPECT_EQ(titlesWhere([](const GlossEntry& e) { return e.formula.empty(); }), expected);
}

TEST(Glossary, TheListed77WithoutSymbol93WithoutUnitAndTheFigureKeys)
{
    EXPECT_EQ(titlesWhere([](const GlossEntry& e) { return e.symbol.empty(); }).size(), 77u);
    EXPECT_EQ(titlesWhere([](const GlossEntry& e) { return e.unit.empty(); }).size(), 93u);
    std::map<std::string, int> keys;
    for (const GlossEntry& e : fl::glossary()) ++keys[e.key];
    // The empty key stands for entries without a figure: 111 of them, and 52 with a key, make 163.
    // An unexpected key adds an element to the map and fails as well.
    const std::map<std::string, int> expected = {{"", 111},     {"sine", 5}, {"phasor", 2}, {"ztri", 6},  {"ptri", 7},
                                                 {"series", 4}, {"par", 3},  {"star", 5},   {"delta", 3}, {"trafo", 2},
                                                 {"V", 3},      {"A", 3},    {"R", 2},      {"L", 3},     {"C", 1},
                                                 {"src", 1},    {"dc", 2}};
    EXPECT_EQ(keys, expected);
    const auto& ptri = entry("Kompensering");
    EXPECT_EQ(ptri.key, "ptri");
    EXPECT_EQ(ptri.symbol, "Q<sub>C</sub>");
    EXPECT_EQ(entry("Potentiale").symbol, "φ / V");
    EXPECT_EQ(entry("Resistivitet").unit, "Ω·mm²/m");
    EXPECT_EQ(entry("Aktiv og reaktiv strøm").symbol, "I<sub>v</sub>, I<sub>r</sub>");
}

TEST(Glossary, TheQuotedExamplesStandAsWritten)
{
    // Only the end of this text is fixed; the wording before it may change.
    EXPECT_TRUE(app::endsWith(entry("Spænding").text, "Symbolet er U, og enheden er volt (V)."));
    EXPECT_TRUE(app::endsWith(entry("Præfikser").text,
                              "I programmet kan du skrive præfikset direkte i feltet: 9m for 0,009 og 50u for "
                              "0,00005."));
    EXPECT_TRUE(app::contains(entry("Forbrug over en periode").text,
                              "Programmets Energi-side regner det ud og sætter pris på."));
    EXPECT_EQ(entry("Spids-spids-værdi").text,
              "Spids-spids-værdien er afstanden fra kurvens bund til dens top, altså to gange maksimalværdien. Det "
              "er den, man nemmest aflæser på et oscilloskop, hvor man tæller tern fra top til bund. For 230 V net "
              "er U<sub>ss</sub> ≈ 650 V.");
    EXPECT_EQ(entry("Ohms lov").formula, "U = I · R &nbsp;·&nbsp; I = U / R &nbsp;·&nbsp; R = U / I");
    EXPECT_EQ(entry("Potentiale").formula, "U<sub>AB</sub> = φ<sub>A</sub> − φ<sub>B</sub>");
    EXPECT_EQ(entry("Drejefelt").formula, "n<sub>s</sub> = 60 · f / p");
    EXPECT_EQ(entry("Overgangsmodstand til jord").formula, "R<sub>e</sub> = U<sub>L</sub> / IΔn = 50 / 0,03 = 1667 Ω");
    // Counts entries, not occurrences, because the || adds 0 or 1 for each text. Leaving out the
    // first letter matches both "Programmet" and "programmet".
    int programMentions = 0;
    for (const GlossEntry& e : fl::glossary())
        programMentions += app::contains(e.text, "rogrammet") || app::contains(e.text, "rogrammets");
    EXPECT_EQ(programMentions, 12);
}

// Keys switched off, matched as the page catalogue matches them: a key ending in "|" covers
// every key that begins with it.
std::function<bool(const std::string&)> closed(std::vector<std::string> keys)
{
    // The keys are captured by value because the returned function outlives the parameter. It
    // answers true for open: with "gl:Vekselstrøm|" in the list, "gl:Vekselstrøm|Motorer" is
    // closed, while an empty list closes nothing.
    return [keys](const std::string& key) {
        // back() needs at least one character, so an empty string must not be put in the list.
        for (const std::string& k : keys)
            if (k.back() == '|' ? app::startsWith(key, k) : k == key) return false;
        return true;
    };
}

std::vector<std::string> hiddenBy(const std::function<bool(const std::string&)>& isOpen)
{
    // Each result carries its group and section, so the tests can tell which of the two "Måling"
    // sections an entry came from.
    std::vector<std::string> out;
    for (const GlossEntry& e : fl::glossary())
        if (!fl::glossaryVisible(e, isOpen)) out.push_back(e.group + "|" + e.section + "|" + e.title);
    return out;
}

TEST(Glossary, VisibilityAsksTheSectionKeyThenTheEntryKey)
{
    std::vector<std::string> asked;
    // The predicate records each key it is asked for, which shows both the order of the questions
    // and where they stop.
    fl::glossaryVisible(entry("Kompensering"), [&](const std::string& key) {
        asked.push_back(key);
        return true;
    });
    EXPECT_EQ(asked, (std::vector<std::string>{"gl:Vekselstrøm|Effekt og cos φ", "gle:Kompensering"}));
    // Without this the two keys from the first call would still be counted below.
    asked.clear();
    fl::glossaryVisible(entry("Kompensering"), [&](const std::string& key) {
        asked.push_back(key);
        return false;
    });
    EXPECT_EQ(asked.size(), 1u);  // a closed section needs no entry key

    EXPECT_TRUE(hiddenBy(closed({})).empty());
    // The section key includes the group, so "Måling" under "Installation" stays visible.
    const auto dcMeters = hiddenBy(closed({"gl:Jævnstrøm|Måling"}));
    ASSERT_EQ(dcMeters.size(), 4u);
    for (const std::string& h : dcMeters) EXPECT_TRUE(app::startsWith(h, "Jævnstrøm|Måling|")) << h;
    // A prefix that ends after the group name closes all six of its sections: 10 + 8 + 11 + 8 + 6
    // + 14 = 57.
    EXPECT_EQ(hiddenBy(closed({"gl:Vekselstrøm|"})).size(), 57u);
    EXPECT_EQ(hiddenBy(closed({"gle:Kompensering"})),
              (std::vector<std::string>{"Vekselstrøm|Effekt og cos φ|Kompensering"}));
}

// The teacher's switch-offs of the page catalogue, restored after each test.
class GlossaryLocked : public ::testing::Test {
protected:
    // Replaces the whole set instead of adding to it, so each call in a test starts afresh.
    void lock(std::set<std::string> ids) { app::appConfig().lockedPages = std::move(ids); }
    // The configuration is shared by the whole process. GoogleTest runs this after a failed
    // assertion too, so the locks do not leak into later tests.
    void TearDown() override { app::appConfig().lockedPages = saved_; }

    // Uses the one-argument glossaryVisible, whose answer follows the pages set by lock(). Only
    // sections with something hidden get an element, so an equal map also shows that the rest is
    // visible.
    static std::map<std::string, int> hiddenPerGroup()
    {
        std::map<std::string, int> out;
        for (const GlossEntry& e : fl::glossary())
            if (!fl::glossaryVisible(e)) ++out[e.group + "|" + e.section];
        return out;
    }

private:
    // Set while the fixture is constructed, which GoogleTest does anew for each test before its
    // body runs, so it holds the value from before any lock().
    std::set<std::string> saved_ = app::appConfig().lockedPages;
};

TEST_F(GlossaryLocked, CatalogueSwitchOffsHideTheirTerms)
{
    // Starts from no locks, whatever the configuration held before.
    lock({});
    EXPECT_TRUE(hiddenPerGroup().empty());

    lock({"ac_trefase"});
    EXPECT_EQ(hiddenPerGroup(),
              (std::map<std::string, int>{
                  {"Trefaset|Systemet", 6}, {"Trefaset|Stjerne og trekant", 5}, {"Trefaset|Effekt og fejl", 3}}));
    // "ac_trefase" is no longer in the set, so the three-phase sections must be gone from the
    // result.
    lock({"ac_sinus"});
    EXPECT_EQ(hiddenPerGroup(), (std::map<std::string, int>{{"Vekselstrøm|Sinuskurven", 10}}));

    // The catalogue entry names both terms; the exact-key case is tested with a predicate above.
    lock({"ac_komp"});
    EXPECT_FALSE(fl::glossaryVisible(entry("Kompensering")));
    EXPECT_FALSE(fl::glossaryVisible(entry("Overkompensering")));  // the entry names both keys
    EXPECT_EQ(hiddenPerGroup(), (std::map<std::string, int>{{"Vekselstrøm|Effekt og cos φ", 2}}));
}

}  // namespace
