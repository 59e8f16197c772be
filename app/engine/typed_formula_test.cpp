/*
 * Checks that typedFormulaHtml shows numbers as the user typed them while the tree behind the
 * picture holds their real values. Plain formulas are compared as HTML. Fractions and roots give
 * only an image tag, so those tests fetch the registered tree from openSheetImages and check its
 * structure and its number texts separately. A SheetImages object opened before the call gives a
 * case its own image list, which is why the tag can be the same each time. Random texts then check
 * that failures stay within the parser's messages, and the last test calls attachNumberTexts
 * directly.
 */
#include "engine/typed_formula.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

#include "core/html.h"
#include "core/registries.h"
#include "core/display_scope_test_support.h"
#include "engine/formula_markup.h"
#include "engine/parser.h"
#include "engine/typed_eval.h"
#include "engine/tree_text_test_support.h"

namespace fl {
namespace {

// Built with the same helper the application has for value names, so the expected HTML follows a
// change of that markup.
std::string V(const std::string& symbol)
{
    return app::htmlValueSpan(symbol);
}
std::string fn(const std::string& html)
{
    return "<span class=\"fn\">" + html + "</span>";
}
// Index 0 is the first image of a list, so this matches only when the call registered its image in
// an empty one.
const std::string img0 = "<img class=\"math\" src=\"m:0\">";

// The number texts of a tree in text order ("=value" for a number shown by its value).
void collectNumberTexts(const NodePtr& node, std::vector<std::string>& out)
{
    if (!node) return;
    if (node->kind == Num) {
        // The "=" marks a number that got no typed text, so a value of 3 ("=3") cannot be mistaken
        // for the typed text "3".
        out.push_back(node->hasText ? node->text : "=" + treeText(node));
        return;
    }
    for (const NodePtr& child : children(node)) collectNumberTexts(child, out);
}

// GoogleTest builds a new fixture for each test, so each one starts with decimal commas and
// precise rounding whatever an earlier test set.
class TypedFormula : public ::testing::Test {
protected:
    // The tree behind the one image the last call registered.
    static NodePtr imageTree()
    {
        EXPECT_EQ(openSheetImages().formulas().size(), 1u);
        // A failed EXPECT does not stop the function, so the empty list is handled here too;
        // treeText then gives "null" and the comparison fails without reading past the list.
        return openSheetImages().formulas().empty() ? nullptr : openSheetImages().formulas().back();
    }
    DisplaySettingsScope display{true, app::RoundingMode::precise};
};

TEST_F(TypedFormula, PlainHtmlOfTypedNotation)
{
    struct Case {
        const char* typed;
        std::string html;
    };
    // Brackets come from the tree, not from the typed text: "(2)(3)" is rewritten to "(2)*(3)" and
    // shown as "2 · 3", while the sums under and in the power keep or lose theirs as the formula
    // needs. "4,7k×2" is parsed as "4.7e3*2" but shown with the saved text "4,7k".
    const Case cases[] = {
        {"2,5·4", "2,5 · 4"},
        {"4,7k×2", "4,7k · 2"},
        {"50u", "50µ"},
        {"50μ", "50µ"},
        {"2^3", "2<sup>3</sup>"},
        {"(1+2)^(3+4)", "(1 + 2)<sup>3 + 4</sup>"},
        {"sin⁻¹(0,5)", fn("sin<sup>−1</sup>") + "(0,5)"},
        {"cos ⁻¹(1)", fn("cos<sup>−1</sup>") + "(1)"},
        {"sin(30)", fn("sin") + "(30°)"},
        {"2π", "2 · π"},
        {"2(3)", "2 · 3"},
        {"(2)(3)", "2 · 3"},
        {"2 sin(30)", "2 · " + fn("sin") + "(30°)"},
        {"ans*2", V("ans") + " · 2"},
        {"2ans", "2 · " + V("ans")},
        {"6 − 2", "6 − 2"},
        {"−2", "−2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(typedFormulaHtml(c.typed), c.html);
        // Formulas without a fraction or root must not register an image.
        EXPECT_TRUE(openSheetImages().formulas().empty());
    }
}

TEST_F(TypedFormula, ExponentsShowAsPowersOfTen)
{
    struct Case {
        const char* typed;
        const char* html;
    };
    // The typed exponent is split from its mantissa: "1,5e-3" gives "1,5" and "-3", whose hyphen
    // becomes a real minus sign. A plus sign is dropped.
    const Case cases[] = {
        {"1,5e-3", "1,5·10<sup>−3</sup>"},
        {"1e+3", "1·10<sup>3</sup>"},
        {"2E5", "2·10<sup>5</sup>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(typedFormulaHtml(c.typed), c.html);
    }
}

TEST_F(TypedFormula, DecimalCommaSettingChangesOnlyTheShownMantissa)
{
    // Replaces the fixture's comma setting for this test. The typed "2,5" must come out as "2.5",
    // so the shown mark follows the setting and not the key pressed.
    DisplaySettingsScope pointMode(false, app::RoundingMode::precise);
    EXPECT_EQ(typedFormulaHtml("2,5·4"), "2.5 · 4");
    EXPECT_EQ(typedFormulaHtml("0.25k"), "0.25k");
}

// The shown text and the number it stands for, read from the registered tree.
TEST_F(TypedFormula, FractionsAndRootsBecomeImagesWithTypedNumbers)
{
    struct Case {
        const char* typed;
        const char* tree;
        std::vector<std::string> texts;
    };
    // The tree column holds the values used for calculation and the texts column what is shown.
    // "4,7k÷2" becomes "4.7e3/2", so the tree has 4700 while its text stays "4,7k". In "2π/3(4+5)"
    // the star put in before the bracket makes the sum a factor of the product, not part of the
    // divisor.
    const Case cases[] = {
        {"√2", "sqrt(2)", {"2"}},
        {"√(2)", "sqrt(2)", {"2"}},
        {"√ 2,25", "sqrt(2.25)", {"2,25"}},
        {"√(9+7)", "sqrt(sum(+9,+7))", {"9", "7"}},
        {"1/3", "prod(*1,/3)", {"1", "3"}},
        {"4,7k÷2", "prod(*4700,/2)", {"4,7k", "2"}},
        {"1,5e-3/2m", "prod(*0.0015,/0.002)", {"1,5·10<sup>−3</sup>", "2m"}},
        {"3,3M/(2+1n)", "prod(*3300000,/sum(+2,+1e-09))", {"3,3M", "2", "1n"}},
        {"100p/5G", "prod(*1e-10,/5e+09)", {"100p", "5G"}},
        {"2π/3(4+5)", "prod(*2,*PI,/3,*sum(+4,+5))", {"2", "3", "4", "5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const fl::SheetImages images;
        EXPECT_EQ(typedFormulaHtml(c.typed), img0);
        const NodePtr tree = imageTree();
        EXPECT_EQ(treeText(tree), c.tree);
        std::vector<std::string> texts;
        collectNumberTexts(tree, texts);
        EXPECT_EQ(texts, c.texts);
    }
}

// Digits that end a name are part of the name, so they take no typed text from the numbers after them.
TEST_F(TypedFormula, DigitsInsideNamesDoNotShiftTheNumberTexts)
{
    // Were the 1 in R1 counted as a number, its text would come first in the list and be attached
    // to 2.5, which would then show as "1".
    EXPECT_EQ(typedFormulaHtml("R1+2,5"), V("R1") + " + 2,5");
    EXPECT_EQ(typedFormulaHtml("U_2·3,3k"), V("U_2") + " · 3,3k");

    const fl::SheetImages images;
    typedFormulaHtml("x2/4,7k+1e2");
    std::vector<std::string> texts;
    collectNumberTexts(imageTree(), texts);
    EXPECT_EQ(texts, (std::vector<std::string>{"4,7k", "1·10<sup>2</sup>"}));
}

TEST_F(TypedFormula, TextsThatDoNotRewriteIntoAFormulaThrow)
{
    // In "1e2k" the prefix is turned into a second exponent, "1e2e3", which the parser refuses.
    const char* texts[] = {
        "",      // nothing typed yet
        "5min",  // m before a letter is no prefix: "min" is left over
        "4kx",   // letters after a prefix
        "4k7",   // a digit after the letter: no prefix, as in the evaluator
        "2+",    // a lone operator
        "(1+2",  // an unclosed bracket
        "1e2k",  // a prefix after an exponent
        "3 ;",   // a character the formula language does not have
    };
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        EXPECT_THROW(typedFormulaHtml(t), std::runtime_error);
    }
    EXPECT_THROW(typedFormulaHtml(std::string(maxTypedLength + 1, '(')), std::runtime_error);
    // Parsing finishes before any markup is made, so a text that throws leaves no image behind.
    EXPECT_TRUE(openSheetImages().formulas().empty());
}

// The preview runs on every keystroke: any text gives HTML or the parser's error, nothing else.
TEST_F(TypedFormula, RandomTextGivesHtmlOrAParseError)
{
    // Mixes operators, names and prefixes with stray bytes: 0xFF and a lone 0xC2 are not valid
    // UTF-8, and the zero byte checks that the text is not cut short there.
    const std::vector<std::string> pieces = {"(",
                                             ")",
                                             "^",
                                             "*",
                                             "/",
                                             "+",
                                             "-",
                                             ",",
                                             ".",
                                             "e",
                                             "E",
                                             " ",
                                             "0",
                                             "1",
                                             "9",
                                             "k",
                                             "m",
                                             "M",
                                             "u",
                                             "p",
                                             "\u00B5",
                                             "\u03BC",
                                             "\u221A",
                                             "\u03C0",
                                             "\u00B7",
                                             "\u00D7",
                                             "\u00F7",
                                             "\u2212",
                                             "\u207B\u00B9",
                                             "sin",
                                             "asin",
                                             "PI",
                                             "ans",
                                             "x",
                                             "_",
                                             "\xFF",
                                             "\xC2",
                                             std::string(1, '\0')};
    // Openings of the accepted messages; the wording after them depends on the text. A new kind of
    // parser message needs its opening added here.
    const std::string parserErrors[] = {"parse: ", "uventet ", "forventede ", "rest i ", "Udtrykket "};
    // The fixed seed makes a failing round repeatable with the same standard library.
    std::mt19937 rng(20240611);
    for (int round = 0; round < 20000; ++round) {
        const fl::SheetImages images;  // each its own lists
        std::string text;
        const int length = std::uniform_int_distribution<int>(0, 30)(rng);
        // About one piece in four is a random byte, the rest come from the list. Length 0 gives
        // the empty text, and 30 pieces of at most 5 bytes keep a text to 150 bytes.
        for (int i = 0; i < length; ++i)
            text += rng() % 4 == 0 ? std::string(1, static_cast<char>(rng() & 0xFF)) : pieces[rng() % pieces.size()];
        // PrintToString escapes control bytes, so a failing text can be read from the log.
        SCOPED_TRACE(::testing::PrintToString(text));
        try {
            typedFormulaHtml(text);
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            bool known = false;
            // rfind with position 0 can match only at the start, so this tests for a prefix.
            for (const std::string& p : parserErrors) known = known || message.rfind(p, 0) == 0;
            ASSERT_TRUE(known) << message;
        }
    }
}

TEST_F(TypedFormula, AttachNumberTextsStopsWhenTheTextsRunOut)
{
    // Four numbers but two texts: the first two take "a" and "b", and the others keep their
    // values. The counter is shared through the recursion and stops at 2.
    const NodePtr tree = parseExpr("1+2*3**4");
    std::size_t counter = 0;
    const NodePtr shown = attachNumberTexts(tree, {"a", "b"}, counter);
    EXPECT_EQ(counter, 2u);
    std::vector<std::string> texts;
    collectNumberTexts(shown, texts);
    EXPECT_EQ(texts, (std::vector<std::string>{"a", "b", "=3", "=4"}));

    texts.clear();
    collectNumberTexts(tree, texts);  // the input keeps its plain numbers
    EXPECT_EQ(texts, (std::vector<std::string>{"=1", "=2", "=3", "=4"}));
    // treeText prints values and ignores attached texts, so equality shows that neither structure
    // nor values changed.
    EXPECT_EQ(treeText(shown), treeText(tree));
}

}  // namespace
}  // namespace fl
