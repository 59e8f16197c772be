// Every word of the titles and tile lines the program shows, as its sheets break it: no part
// between two breaks is longer than the narrowest tile holds.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/html.h"
#include "core/strings.h"
#include "formulas/catalogue.h"
#include "formulas/formula.h"
#include "formulas/nav.h"

namespace {

// The letters of a word a tile holds on a line, of its bold title and of the smaller line under it:
// three tiles a row in a window of 800 × 600 at the largest text size.
constexpr std::size_t titleLetters = 9, lineLetters = 16;

// The text without its tags and entities.
std::string plainText(const std::string& html)
{
    std::string out;
    for (std::size_t i = 0; i < html.size(); ++i) {
        if (html[i] == '<' || html[i] == '&') {
            const std::size_t end = html.find(html[i] == '<' ? '>' : ';', i);
            if (end == std::string::npos) break;
            out += ' ';
            i = end;
            continue;
        }
        out += html[i];
    }
    return out;
}

std::size_t letters(const std::string& s)
{
    std::size_t n = 0;
    for (const char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// The runs of letters of the text (anything else a separator), each as the sheets break it.
std::vector<std::string> brokenWords(const std::string& text)
{
    std::vector<std::string> out;
    const std::string broken = app::withWordBreaks(text);
    std::string word;
    for (std::size_t i = 0; i <= broken.size(); ++i) {
        const auto c = i < broken.size() ? static_cast<unsigned char>(broken[i]) : ' ';
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80;
        // A blank, a dash or an arrow ends a word; these all start with 0xE2 in UTF-8.
        const bool breaking =
            c == 0xE2 || (c == 0xC2 && i + 1 < broken.size() && static_cast<unsigned char>(broken[i + 1]) == 0xA0);
        if (letter && !breaking) {
            word += static_cast<char>(c);
            continue;
        }
        if (c == 0xE2) i += 2;
        if (!word.empty()) out.push_back(word);
        word.clear();
    }
    return out;
}

void collectSections(const fl::FormulaSection& section, std::vector<std::string>& titles,
                     std::vector<std::string>& lines)
{
    titles.push_back(section.title);
    lines.push_back(section.description);
    for (const fl::FormulaSection& child : section.children) collectSections(child, titles, lines);
}

// The words the sheets break too long for the narrowest tile.
std::set<std::string> tooLong(const std::vector<std::string>& texts, std::size_t most)
{
    std::set<std::string> out;
    for (const std::string& text : texts)
        for (const std::string& word : brokenWords(plainText(text)))
            for (const std::string& part : app::splitString(app::replaceAll(word, "\xC2\xAD", "|"), '|'))
                if (letters(part) > most) out.insert(app::replaceAll(word, "\xC2\xAD", "|"));
    return out;
}

TEST(TitleBreaks, EveryWordOfATitleOrTileLineFitsTheNarrowestTile)
{
    std::vector<std::string> titles, lines;
    for (const fl::RouteRow& row : fl::routeRows()) {
        titles.push_back(row.title);
        lines.push_back(row.description);
    }
    for (const fl::Formula& f : fl::formulas()) titles.push_back(f.title);
    collectSections(fl::formulaSections(), titles, lines);
    for (const std::string& word : tooLong(titles, titleLetters)) ADD_FAILURE() << "title: " << word;
    for (const std::string& word : tooLong(lines, lineLetters)) ADD_FAILURE() << "line: " << word;
}

// A long compound breaks at its joints only, one after another; a word of the text that is not
// long, or that a listed break has already broken, is left as it is, and so are tags.
TEST(TitleBreaks, CompoundsBreakAtTheirJoints)
{
    struct Case {
        const char* text;
        const char* broken;
    };
    const Case cases[] = {
        {"Kredsløb – fremgangsmåde", "Kredsløb – fremgangs\u00ADmåde"},
        {"Tilbagebetalingstid", "Tilbage\u00ADbetalings\u00ADtid"},
        {"Enhedsomregner", "Enheds\u00ADomregner"},
        {"<a href=\"go:enhedsomregner\">Enhedsomregner</a>", "<a href=\"go:enhedsomregner\">Enheds\u00ADomregner</a>"},
        {"Vekselspændingskilde", "Veksel\u00ADspændings\u00ADkilde"},
        {"Kabelskab", "Kabelskab"},  // short: no break
        {"kabel", "kabel"},
        {"&nbsp;fremgangsmåde&nbsp;", "&nbsp;fremgangs\u00ADmåde&nbsp;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(app::withWordBreaks(c.text), c.broken);
    }
}

}  // namespace
