/*
 * Checks the help texts of the formula collection through the public lookup and, for two tests,
 * through tables built on the spot. The helpers at the top walk the bytes of a UTF-8 text and
 * answer one question each. The table-wide tests start from fl::formulas() and fetch each entry by
 * id, so a failure trace names the formula it belongs to. Typed examples go through the program's
 * own input parser, which keeps the advice in the texts and the behaviour of the input fields
 * together. No test changes state that another one reads.
 */
#include "formulas/help.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/value_input.h"
#include "engine/eval_input.h"
#include "formulas/formula.h"

namespace {

using fl::FormulaHelp;
using fl::FormulaHints;

// Every text of the table, with the id and symbol it belongs to for failure messages.
struct HelpText {
    // Either the formula id with "(usage)" or the id and the symbol, such as "ohm / U".
    std::string where;
    // Points into the entry that fl::formulaHelp returned, so it is valid only while that entry
    // stays in place.
    const std::string* text;
};

// Lists each formula's usage text first and then its hints, in the order of the collection.
std::vector<HelpText> allTexts()
{
    std::vector<HelpText> out;
    for (const fl::Formula& f : fl::formulas()) {
        const FormulaHelp* h = fl::formulaHelp(f.id);
        // A formula without an entry is skipped here rather than dereferenced. The gap still
        // shows, because the total asserted in TextsAreFinishedDanishHtmlFragments then comes out
        // too low.
        if (!h) continue;
        out.push_back({f.id + " (usage)", &h->usage});
        // The binding is by reference, so &text is the address of the string inside the entry.
        // Binding by value would store pointers to a loop copy that is gone after each round.
        for (const auto& [symbol, text] : h->hints) out.push_back({f.id + " / " + symbol, &text});
    }
    return out;
}

// Words are runs of letters; bytes of multi-byte characters count as letters so that
// Danish words are never cut into ASCII pieces.
std::vector<std::string> words(const std::string& text)
{
    std::vector<std::string> out;
    std::string word;
    // The byte has to be unsigned: std::isalpha is undefined for negative values, and a signed
    // char could never reach 0x80. "Ohms lov." gives "ohms" and "lov".
    for (unsigned char c : text) {
        if (std::isalpha(c) || c >= 0x80) {
            word += static_cast<char>(std::tolower(c));
        } else if (!word.empty()) {
            out.push_back(word);
            word.clear();
        }
    }
    // A word that runs to the end of the text has no separator after it to push it out.
    if (!word.empty()) out.push_back(word);
    return out;
}

// The only markup allowed is a flat, closed <sub>…</sub> pair.
bool subMarkupWellFormed(const std::string& text)
{
    bool open = false;
    // Visits each "<" in turn. In "I<sub>n</sub>" the one at index 1 opens the pair and the one at
    // index 7 closes it.
    for (std::size_t i = text.find('<'); i != std::string::npos; i = text.find('<', i + 1)) {
        if (!open && text.compare(i, 5, "<sub>") == 0) {
            open = true;
        } else if (open && text.compare(i, 6, "</sub>") == 0) {
            open = false;
        } else {
            // Reached by a nested <sub>, a closing tag without an opening one, any other tag, and
            // a bare "<" as in "a < b".
            return false;
        }
    }
    // A pair still open at the end of the text counts as malformed too.
    return !open;
}

// Unicode characters of a UTF-8 text: every byte that does not continue a sequence.
std::size_t characters(const std::string& text)
{
    std::size_t n = 0;
    // Continuation bytes have the form 10xxxxxx, which the mask turns into 0x80. "kΩ" with Ω
    // stored as CE A9 is three bytes and counts as 2.
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

// Looks for "&", a run of letters, digits or "#", and then ";". Both "&nbsp;" and "&#8211;" match,
// while the "&" in "R & S" does not.
bool hasHtmlEntity(const std::string& text)
{
    for (std::size_t i = text.find('&'); i != std::string::npos; i = text.find('&', i + 1)) {
        std::size_t j = i + 1;
        while (j < text.size() && (std::isalnum(static_cast<unsigned char>(text[j])) || text[j] == '#')) ++j;
        // At least one character must stand between "&" and ";", and the bounds test comes before
        // text[j] is read.
        if (j > i + 1 && j < text.size() && text[j] == ';') return true;
    }
    return false;
}

bool hasDecimalPoint(const std::string& text)
{
    // Starts at 1 and ends one short of the last byte so that both neighbours exist. Writing i + 1
    // < size() avoids size() - 1, which would wrap around for an empty text. "4.7" is found, but
    // the full stop in "230 V." is not.
    for (std::size_t i = 1; i + 1 < text.size(); ++i)
        if (text[i] == '.' && std::isdigit(static_cast<unsigned char>(text[i - 1])) &&
            std::isdigit(static_cast<unsigned char>(text[i + 1])))
            return true;
    return false;
}

TEST(FormulaHelp, LookupIsExactAndStable)
{
    const FormulaHelp* ohm = fl::formulaHelp("ohm");
    ASSERT_NE(ohm, nullptr);
    // Compares addresses, not contents: a second lookup must give the same object, which callers
    // that keep the pointer depend on.
    EXPECT_EQ(fl::formulaHelp("ohm"), ohm);
    // Near misses of a real id in case and spacing, the empty id, and two ids that the lookup
    // tests use for pages, not formulas.
    for (const char* id : {"", "Ohm", "OHM", "ohm ", "kreds", "hjem"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(fl::formulaHelp(id), nullptr);
    }
}

TEST(FormulaHelp, OneEntryPerFormulaWithItsQuantitiesInOrder)
{
    std::set<std::string> ids;
    for (const fl::Formula& f : fl::formulas()) {
        SCOPED_TRACE(f.id);
        ids.insert(f.id);
        const FormulaHelp* h = fl::formulaHelp(f.id);
        // ASSERT rather than EXPECT, because the next lines dereference the pointer.
        ASSERT_NE(h, nullptr);
        // Compared as sequences, so a missing, extra or swapped symbol fails. The order matters to
        // TypedExamplesReadBackAsTheValueNamed, which pairs hints with quantities by index.
        std::vector<std::string> want, got;
        for (const fl::FormulaVar& v : f.vars) want.push_back(v.symbol);
        for (const auto& hint : h->hints) got.push_back(hint.first);
        EXPECT_EQ(got, want);
    }
    // No entry for an id the collection does not have.
    fl::FormulaHelpTable table;
    // formulaHelp answers only for ids it is asked about, so a fresh table is built to list the
    // keys themselves.
    fl::buildFormulaHelp(table);
    std::set<std::string> keys;
    for (const auto& entry : table) keys.insert(entry.first);
    EXPECT_EQ(keys, ids);
}

TEST(FormulaHelp, UsageOpensAsTheFormulaPageExpects)
{
    // The page shows the paragraph after "Bruges til:"; only the two laws open with their own name.
    for (const fl::Formula& f : fl::formulas()) {
        SCOPED_TRACE(f.id);
        const FormulaHelp* h = fl::formulaHelp(f.id);
        ASSERT_NE(h, nullptr);
        // rfind with position 0 can match only at the very start, so it yields 0 for the right
        // opening and npos otherwise. The general case asks for "Bruges" alone, since "Bruges ved"
        // and "Bruges i" occur besides "Bruges til".
        if (f.id == "ohm")
            EXPECT_EQ(h->usage.rfind("Ohms lov er ", 0), 0u);
        else if (f.id == "power")
            EXPECT_EQ(h->usage.rfind("Effektloven giver ", 0), 0u);
        else
            EXPECT_EQ(h->usage.rfind("Bruges", 0), 0u) << h->usage.substr(0, 40);
    }
}

TEST(FormulaHelp, TextsAreFinishedDanishHtmlFragments)
{
    // Words that give away English or unfinished text; none of them is Danish.
    const std::set<std::string> english = {
        "the",        "and",     "of",          "is",   "are",   "with",  "when",    "which",   "this",
        "that",       "from",    "use",         "used", "see",   "value", "voltage", "current", "power",
        "resistance", "formula", "peak",        "rms",  "true",  "false", "example", "help",    "hint",
        "usage",      "text",    "placeholder", "todo", "fixme", "tbd",   "lorem",   "ipsum"};
    const auto texts = allTexts();
    // 118 usage texts and 360 hints. Both numbers move with the collection: one more formula with
    // three quantities makes them 119 and 363.
    ASSERT_EQ(texts.size(), 118u + 360u);
    for (const HelpText& t : texts) {
        SCOPED_TRACE(t.where + ": " + *t.text);
        EXPECT_FALSE(hasHtmlEntity(*t.text));
        EXPECT_TRUE(subMarkupWellFormed(*t.text));
        EXPECT_FALSE(hasDecimalPoint(*t.text));                     // decimal comma throughout
        EXPECT_EQ(t.text->find_first_of("*^"), std::string::npos);  // "·" and "²", not formula language
        EXPECT_EQ(t.text->find(" - "), std::string::npos);          // a dash is "–"
        // Adjacent string literals are joined without a separator, so a piece that ends in a space
        // followed by one that begins with a space would give two.
        EXPECT_EQ(t.text->find("  "), std::string::npos);
        // Whole words are compared, so "is" inside a longer Danish word does not count as a hit.
        for (const std::string& w : words(*t.text)) EXPECT_EQ(english.count(w), 0u) << w;
    }
}

TEST(FormulaHelp, TextLengthsAreWithinBounds)
{
    // Catches stubs and runaway texts: paragraphs run 122 to 634 characters, hints 11 to 151.
    for (const fl::Formula& f : fl::formulas()) {
        SCOPED_TRACE(f.id);
        const FormulaHelp* h = fl::formulaHelp(f.id);
        ASSERT_NE(h, nullptr);
        // Both limits are inclusive and count characters, so "æ" is 1 although it takes two bytes.
        // Markup counts as well: "R<sub>L</sub>" adds up to 13.
        EXPECT_GE(characters(h->usage), 122u);
        EXPECT_LE(characters(h->usage), 634u);
        for (const auto& [symbol, text] : h->hints) {
            SCOPED_TRACE(symbol);
            EXPECT_GE(characters(text), 11u);
            EXPECT_LE(characters(text), 151u);
        }
    }
}

// The id and usage point at string literals, while the hints are a container of their own, built
// before the tests run.
struct GivenEntry {
    const char* id;
    const char* usage;
    FormulaHints hints;
};

// Entries whose wording is fixed word for word.
const GivenEntry kGiven[] = {
    {"ohm",
     "Ohms lov er grundformlen i al el-lære. Den bruges, hver gang du kender to af "
     "størrelserne spænding, strøm og modstand og skal finde den tredje – fx hvor stor strøm "
     "en modstand trækker ved 230 V, eller hvilken modstand der skal til for at begrænse "
     "strømmen til 20 mA. Den gælder for ohmske komponenter (modstande, varmelegemer, "
     "glødetråde) i jævnstrøm og for effektværdier i vekselstrøm. I vekselstrøm med spoler og "
     "kondensatorer bruges impedansen Z i stedet for R.",
     {{"U",
       "Spændingen over komponenten – ikke nødvendigvis kildens spænding, hvis der sidder flere "
       "komponenter i serie. Måles i volt."},
      {"I",
       "Strømmen gennem komponenten. Den er den samme hele vejen rundt i en serieforbindelse. "
       "Måles i ampere; skriv fx 20m for 20 mA."},
      {"R", "Komponentens modstand i ohm. Skriv 4,7k for 4,7 kΩ."}}},
    {"vd3",
     "Bruges til at udtrykke spændingsfaldet i procent af forsyningsspændingen, fordi "
     "grænserne i installationsreglerne er angivet sådan. Et spændingsfald på 9 V ved 230 V er "
     "3,9 %. Formlen gør det muligt at sammenligne kabler ved forskellige spændinger og tjekke "
     "mod grænsen.",
     {{"dUp",
       "Spændingsfaldet i procent af forsyningsspændingen. Tommelfingerregel i opgaverne: højst "
       "4 %."},
      {"dU", "Spændingsfaldet i volt, fundet med I · R<sub>L</sub> eller U − U<sub>B</sub>."},
      {"U", "Forsyningsspændingen i volt, fx 230 eller 400 V."}}},
    {"motSlip",
     "Bruges til at finde slippet: hvor mange procent rotoren drejer langsommere end "
     "drejefeltet. Rotoren skal altid være lidt bagefter, ellers induceres der ingen strøm i "
     "den. Slippet er typisk 2–8 % ved fuld belastning og stiger, når motoren belastes mere. "
     "Kender man slippet, kan man finde rotorens omdrejningstal.",
     {{"s", "Slippet i procent."},
      {"n_s", "Det synkrone omdrejningstal i o/min."},
      {"nr", "Rotorens virkelige omdrejningstal i o/min – det står på mærkepladen, fx 1440."}}},
    {"instZs",
     "Bruges ved verifikation af en installation i et TN-system, hvor sikringen eller "
     "automatsikringen er beskyttelsen mod stød: fejlstrømmen ved en fejl til jord er "
     "spændingen delt med sløjfeimpedansen, og den skal være stor nok til at udløse "
     "beskyttelsen i tide. Formlen giver den største sløjfeimpedans, der kan accepteres for en "
     "given beskyttelse. Den målte Z<sub>s</sub> fra installationstesteren sammenlignes med "
     "den – og bør ligge et stykke under, fordi lederne er varmere og har større modstand, når "
     "installationen er belastet. For en fejlstrømsafbryder sættes I<sub>a</sub> = IΔn, så "
     "grænsen bliver meget høj (230 / 0,03 ≈ 7,7 kΩ).",
     {{"Z_s",
       "Den største tilladte sløjfeimpedans i ohm – summen af impedansen fra transformeren "
       "gennem fasen ud til fejlstedet og hjem gennem PE."},
      {"U_0", "Spændingen mellem fase og jord i volt, 230 V i det danske net."},
      {"I_a",
       "Udløsestrømmen for beskyttelsen i ampere: k · I<sub>n</sub> for en automatsikring, IΔn "
       "for en fejlstrømsafbryder."}}},
    {"pyth",
     "Bruges i alle retvinklede trekanter til at finde den tredje side, når to er kendt. I "
     "el-lære er det samme formel, der ligger bag modstands-, spændings-, strøm- og "
     "effekttrekanten: Z = √(R² + X²), U = √(U<sub>R</sub>² + U<sub>X</sub>²), I = "
     "√(I<sub>v</sub>² + I<sub>r</sub>²) og S = √(P² + Q²). Husk at lægge sammen under "
     "rodtegnet, før du tager roden.",
     {{"c", "Hypotenusen: den længste side, over for den rette vinkel."},
      {"a", "Den ene katete – en af de to sider, der danner den rette vinkel."},
      {"b", "Den anden katete."}}},
};

TEST(FormulaHelp, FixedEntriesWordForWord)
{
    for (const GivenEntry& g : kGiven) {
        SCOPED_TRACE(g.id);
        const FormulaHelp* h = fl::formulaHelp(g.id);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->usage, g.usage);
        // Compares symbols, texts and their order in one go.
        EXPECT_EQ(h->hints, g.hints);
    }
}

// The value a phrase such as "4,7 kΩ", "60 W" or "95 %" names, in the quantity's own unit
// ("kW" takes 60 W as 0,06; a unitless quantity takes 95 % as 0,95). NaN when unreadable.
double namedValue(const std::string& number, const std::string& unitText, const std::string& quantityUnit)
{
    double n = 0;
    std::string ignored;
    // A number that does not parse, or that leaves anything in the third argument, is treated as
    // unreadable.
    if (!app::parseNumber(number, n, ignored) || !ignored.empty()) return NAN;
    if (unitText == "%") return quantityUnit == "%" ? n : n / 100;
    // "VA" has to stand before "A": "kVA" also ends in "A", and matching that first would leave
    // "kV" as the prefix.
    static const char* const bases[] = {"VAr", "VA", "Ω", "W", "A", "V", "H", "F", "s"};
    for (const char* base : bases) {
        const std::string b = base;
        // The size test comes first because the subtraction would wrap around for a unit text
        // shorter than the base.
        if (unitText.size() < b.size() || unitText.compare(unitText.size() - b.size(), b.size(), b) != 0) continue;
        const std::string prefix = unitText.substr(0, unitText.size() - b.size());
        double factor = 1;
        if (!prefix.empty()) {
            const auto it = app::prefixFactors.find(prefix);
            // An unknown prefix gives NaN, which the calling test reports instead of comparing a
            // wrong number.
            if (it == app::prefixFactors.end()) return NAN;
            factor = it->second;
        }
        // For a quantity in kW, "60 W" becomes 60 · 1 · 0.001 = 0.06, and "4 kW" becomes 4 · 1000
        // · 0.001 = 4.
        const double scale = quantityUnit == "k" + b ? 1e-3 : 1;  // a quantity kept in kW
        return n * factor * scale;
    }
    return NAN;
}

// "Skriv 4,7k for 4,7 kΩ": what the text tells the learner to type must read back as the value it names.
TEST(FormulaHelp, TypedExamplesReadBackAsTheValueNamed)
{
    // Group 1 is the typed example, group 2 an optional second one after "eller", group 3 the
    // number named and group 4 its unit. "skriv fx 20m for 20 mA." gives "20m", nothing, "20" and
    // "mA". The prefixes are alternatives and not a character class, because "µ" is several bytes
    // in UTF-8 and a class would match just one of them.
    static const std::regex typed(
        "[Ss]kriv (?:fx )?([0-9]+(?:,[0-9]+)?(?:k|m|u|µ)?)(?: eller ([0-9]+(?:,[0-9]+)?(?:k|m|u|µ)?))? "
        "for ([0-9]+(?:,[0-9]+)?) ([^ .;,]+)");
    int checked = 0;
    for (const fl::Formula& f : fl::formulas()) {
        const FormulaHelp* h = fl::formulaHelp(f.id);
        ASSERT_NE(h, nullptr);
        // The usage text belongs to no single quantity, so its unit is empty: a percentage is then
        // read as a fraction and nothing is scaled to kilo.
        std::vector<std::pair<std::string, std::string>> texts{{"", h->usage}};  // (quantity unit, text)
        for (std::size_t i = 0; i < h->hints.size() && i < f.vars.size(); ++i)
            texts.push_back({f.vars[i].unit, h->hints[i].second});
        for (const auto& [unit, text] : texts) {
            // The iterator keeps positions inside text, which stays alive in texts for the whole
            // loop.
            for (std::sregex_iterator m(text.begin(), text.end(), typed), end; m != end; ++m) {
                SCOPED_TRACE(f.id + ": " + m->str());
                const double want = namedValue((*m)[3], (*m)[4], unit);
                // Stops at an unreadable phrase, since a comparison with NaN would say nothing
                // about the cause.
                ASSERT_FALSE(std::isnan(want));
                for (int g : {1, 2}) {
                    // Group 2 is unmatched when the text offers a single example.
                    if (!(*m)[g].matched) continue;
                    // The tolerance is relative, so it suits 0.02 A as well as 4700 Ω: for "20m"
                    // it is 2e-11.
                    EXPECT_NEAR(app::evalInput((*m)[g]), want, 1e-9 * std::fabs(want));
                }
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 0);  // the pattern still finds the examples
}

TEST(FormulaHelp, AddingAnIdAgainReplacesTheEntry)
{
    fl::FormulaHelpTable table;
    fl::addFormulaHelp(table, "x", "Bruges første gang.", {{"a", "A"}});
    // The second call differs in usage, symbols and number of hints, so merging the two entries
    // instead of replacing the first would leave "a" behind and fail below.
    fl::addFormulaHelp(table, "x", "Bruges anden gang.", {{"b", "B"}, {"c", "C"}});
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table["x"].usage, "Bruges anden gang.");
    EXPECT_EQ(table["x"].hints, (FormulaHints{{"b", "B"}, {"c", "C"}}));
}

}  // namespace
