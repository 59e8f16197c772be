/*
 * Checks the div functions of the scanner against literal HTML, mostly in tables of cases with the
 * expected offsets or text beside each input. The cases go from finding a div by class word,
 * through finding its end, to removing and unwrapping it, which build on both. Offsets are byte
 * positions counted by hand, so a changed input needs its numbers counted anew.
 */
#include "core/markup_scan.h"

#include <gtest/gtest.h>

namespace {

using namespace app;

TEST(MarkupScan, ClassWordsMatchExactlyInDoubleQuotedClassAttributes)
{
    // Marks a row where no div may be found; its value column is then not looked at.
    const std::size_t none = std::string::npos;
    struct Case {
        const char* html;
        const char* word;
        std::size_t start;
        const char* value;
    };
    // The fourth row starts at 20 because "<p>a</p>" takes 8 bytes and the div without a class 12.
    // The rows without a hit cover words that only begin or resemble the one asked for, another
    // letter case, single quotes, an opening tag that never ends and an element that is no div.
    const Case cases[] = {
        {"<div class=\"card sheet\">x</div>", "card", 0, "card sheet"},
        {"<div class=\"card sheet\">x</div>", "sheet", 0, "card sheet"},
        {"<div id=\"a\" class=\"msg bad\">x</div>", "bad", 0, "msg bad"},
        {"<p>a</p><div>x</div><div class=\"note\">y</div>", "note", 20, "note"},
        {"<div class=\"a  card\">x</div>", "card", 0, "a  card"},
        {"<div class=\"steps\">x</div>", "step", none, ""},
        {"<div class=\"spoilerbox\">x</div>", "spoiler", none, ""},
        {"<div class=\"spoiler-alt\">x</div>", "spoiler", none, ""},
        {"<div class=\"cardx\">x</div>", "card", none, ""},
        {"<div class=\"Card\">x</div>", "card", none, ""},
        {"<div class='card'>x</div>", "card", none, ""},
        {"<div card>x</div>", "card", none, ""},
        // The tag ends at the first ">", so a class after it is not the div's.
        {"<div title=\">\" class=\"card\">x</div>", "card", none, ""},
        {"<div class=\"card", "card", none, ""},
        {"<span class=\"card\">x</span>", "card", none, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.html) + " / " + c.word);
        const auto hit = findDivWithClass(c.html, 0, c.word);
        // A mismatch ends the test here, so the hit is read below only when there is one.
        ASSERT_EQ(hit.has_value(), c.start != none);
        if (!hit) continue;
        EXPECT_EQ(hit->start, c.start);
        EXPECT_EQ(hit->afterTag, std::string(c.html).find('>', c.start) + 1);
        EXPECT_EQ(hit->classValue, c.value);
    }
    // The search starts where it is told to.
    const std::string two = "<div class=\"note\">a</div><div class=\"note\">b</div>";
    // The first div takes 25 bytes, and starting at 1 is already past its "<", so the second one
    // is the first that can be found.
    EXPECT_EQ(findDivWithClass(two, 1, "note")->start, 25u);
}

TEST(MarkupScan, MatchingDivEndCountsNestedDivsAndRunsToTheEndWhenUnclosed)
{
    struct Case {
        const char* html;
        std::size_t start;
        std::size_t end;
    };
    // The third and fourth rows share one text: from 1 the outer div is followed to 35, from 6
    // only the inner empty one, to 17. In the row ending at 22 the extra "</div>" is left alone,
    // as the count reached zero before it. A start at or past the end finds no closing tag and
    // gives the text's length.
    const Case cases[] = {
        {"<div>a</div>tail", 0, 12},
        {"<div><div>a</div><div>b</div></div>tail", 0, 35},
        {"x<div><div></div><div>y</div></div>z", 1, 35},
        {"x<div><div></div><div>y</div></div>z", 6, 17},
        {"<div>a<div>b</div>", 0, 18},  // outer never closed: the end of the text
        {"<div><div>open</div>", 0, 20},
        {"<div>a", 0, 6},
        {"<div>no close", 0, 13},
        {"<div class=\"x\">a</div></div>", 0, 22},
        {"<div>a</div>", 12, 12},  // at the end
        {"<div>a</div>", 40, 12},  // past the end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.html);
        EXPECT_EQ(matchingDivEnd(c.html, c.start), c.end);
    }
}

TEST(MarkupScan, RemoveAndUnwrapDivsByClassWord)
{
    struct Case {
        const char* html;
        const char* word;
        const char* removed;
        const char* unwrapped;
    };
    // Each input goes through both functions. In the row giving "1234" the outer div's content is
    // unwrapped first, inner div included, to "123", and the "4" behind it is then added; removing
    // takes the outer div with all it holds and leaves "4". In the first unbalanced row the inner
    // "</div>" closes only the inner div, so the outer one runs to the end of the text.
    const Case cases[] = {
        // the class among other words, nested divs inside
        {"a<div class=\"box facit wide\"><div>x</div><div class=\"q\">y</div></div>b", "facit", "ab",
         "a<div>x</div><div class=\"q\">y</div>b"},
        {"a<div class=\"spoiler\">x<div>y</div></div>b", "spoiler", "ab", "ax<div>y</div>b"},
        {"a<div class=\"spoiler\">x<div class=\"k\">y</div></div>b", "spoiler", "ab", "ax<div class=\"k\">y</div>b"},
        // the class wherever it stands among the attributes
        {"<div id=\"f\" class=\"facit\">x</div>", "facit", "", "x"},
        {"<p>k</p><div class=\"no-print\" id=\"x\">y</div><p>z</p>", "no-print", "<p>k</p><p>z</p>",
         "<p>k</p>y<p>z</p>"},
        // a whole word only: "spoiler" is not one of "spoiler-alt" or "spoilers"
        {"<div class=\"spoiler-alt\">a</div><div class=\"spoilers\">b</div>", "spoiler",
         "<div class=\"spoiler-alt\">a</div><div class=\"spoilers\">b</div>",
         "<div class=\"spoiler-alt\">a</div><div class=\"spoilers\">b</div>"},
        {"a<div class=\"spoiler\">x</div><div class=\"spoiler-alt\">z</div>b", "spoiler",
         "a<div class=\"spoiler-alt\">z</div>b", "ax<div class=\"spoiler-alt\">z</div>b"},
        // nested matches, each taken
        {"<div class=\"spoiler\">1<div class=\"spoiler\">2</div>3</div>4", "spoiler", "4", "1234"},
        {"a<div class=\"spoiler\" id=\"q\">x<div class=\"spoiler\">y</div>z</div>b", "spoiler", "ab", "axyzb"},
        {"<div class=\"no-print\">1</div><div class=\"no-print\">2</div>c", "no-print", "c", "12c"},
        // unbalanced: the div is never closed, and an unwrapped one keeps everything after its opening tag
        {"a<div class=\"facit\">b<div>c</div>d", "facit", "a", "ab<div>c</div>d"},
        {"a<div class=\"facit\">", "facit", "a", "a"},
        {"a<div class=\"facit\">bcdefgh", "facit", "a", "abcdefgh"},
        {"a<div class=\"spoiler\">rest", "spoiler", "a", "arest"},
        // nothing to do
        {"<div class=\"other\">x</div>", "facit", "<div class=\"other\">x</div>", "<div class=\"other\">x</div>"},
        {"", "facit", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.html);
        // Both functions take the text by value, so the second call works on the same untouched
        // input as the first.
        EXPECT_EQ(removeDivs(c.html, c.word), c.removed);
        EXPECT_EQ(unwrapDivs(c.html, c.word), c.unwrapped);
    }
}

TEST(MarkupScan, ClassNamesAreTakenLiterally)
{
    // Were the word read as a pattern, its dot would match the "x" as well and both divs would go.
    EXPECT_EQ(removeDivs("<div class=\"axb\">1</div><div class=\"a.b\">2</div>", "a.b"), "<div class=\"axb\">1</div>");
}

}  // namespace
