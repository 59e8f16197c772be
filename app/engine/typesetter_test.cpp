#include "engine/typesetter.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QThread>
#include <memory>

#include "core/theme.h"
#include "core/display_scope_test_support.h"
#include "engine/parser.h"

namespace app {
namespace {

constexpr double s = 18;  // the size every caller uses
const QFont::Style upright = QFont::StyleNormal;
const QFont::Style italic = QFont::StyleItalic;

fl::NodePtr parse(const std::string& text)
{
    return fl::parseExpr(text);
}

// A node of no known kind lays out as nothing: a way to get a denominator of zero height.
fl::NodePtr nothing()
{
    auto n = std::make_shared<fl::Node>();
    n->kind = 99;
    return n;
}

class TypesetterLayout : public ::testing::Test {
protected:
    MathTypesetter t{formulaFont(13), QColor(0x1b, 0x1f, 0x24)};
    DisplaySettingsScope display{true, app::RoundingMode::precise};

    double w(const QString& text, double size = s, QFont::Style style = upright) const
    {
        return t.measureText(text, size, style).width;
    }
    MathBox box(const std::string& formula, double size = s) const { return t.measure(parse(formula), size); }
    MathBox var(const char* name, double size) const { return t.measureRich(QString::fromUtf8(name), size, true); }
};

void expectBox(const MathBox& got, const MathBox& want)
{
    EXPECT_NEAR(got.width, want.width, 1e-9);
    EXPECT_NEAR(got.ascent, want.ascent, 1e-9);
    EXPECT_NEAR(got.descent, want.descent, 1e-9);
}

TEST(RichRuns, SplitsSubAndSupAndDropsOtherTags)
{
    struct Case {
        const char* html;
        std::vector<std::pair<const char*, int>> runs;
    };
    const Case cases[] = {
        {"U<sub>N</sub>", {{"U", 0}, {"N", 1}}},
        {"10<sup>−3</sup>k", {{"10", 0}, {"−3", 2}, {"k", 0}}},
        {"a<b>c</b>", {{"a", 0}, {"c", 0}}},
        {"<span class=\"v\">I<sub>N</sub></span>", {{"I", 0}, {"N", 1}}},
        {"a<br>b<img src=\"x\">", {{"a", 0}, {"b", 0}}},  // "b" and "i" match tags that begin with them
        {"x&amp;lt;y", {{"x&lt;y", 0}}},                  // decoded once
        {"&nbsp;&lt;&amp;", {{" <&", 0}}},
        {"<SUB>x</SUB>", {{"<SUB>x</SUB>", 0}}},  // tags are case-sensitive
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.html);
        const std::vector<RichRun> runs = splitRichRuns(QString::fromUtf8(c.html));
        ASSERT_EQ(runs.size(), c.runs.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, QString::fromUtf8(c.runs[i].first));
            EXPECT_EQ(runs[i].kind, c.runs[i].second);
        }
    }
}

TEST_F(TypesetterLayout, FontPixelSizeRoundsHalfAwayAndStopsAtSix)
{
    struct Case {
        double size;
        int pixels;
    };
    const Case cases[] = {{18, 18}, {12.96, 13}, {9.3312, 9}, {6.5, 7}, {6.4, 6}, {5.4, 6}, {0, 6}, {-3, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(t.fontAt(c.size, upright).pixelSize(), c.pixels);
    }
    const QFont slanted = t.fontAt(18, italic);
    EXPECT_EQ(slanted.style(), QFont::StyleItalic);
    EXPECT_EQ(slanted.families(), t.font.families());
}

// Each glyph comes from the first family of the font's list that has it, on every thread: left
// to Qt, φ and π, which the first family lacks, came from one fallback font on a fresh thread and
// from another on a thread that had loaded more fonts, so a formula printed on the background work
// stood wider than the same formula on the window's thread.
TEST_F(TypesetterLayout, AGlyphTheFirstFamilyLacksComesFromTheNextListedOneOnEveryThread)
{
    const QStringList families = t.font.families();
    ASSERT_GE(families.size(), 2);
    const auto alone = [&](int family, const QString& text) {
        QFont f(families[family]);
        f.setPixelSize(static_cast<int>(s));
        f.setStyleStrategy(QFont::NoFontMerging);
        return QFontMetricsF(f).horizontalAdvance(text);
    };
    const QString greek = QString::fromUtf8("φπ");
    int shows = 0;
    while (shows < families.size() && !QFontMetricsF(t.familyFontAt(shows, s, upright)).inFontUcs4(greek[0].unicode()))
        ++shows;
    ASSERT_LT(shows, families.size()) << "no listed family has φ";
    const QString text = QString::fromUtf8("cos φπ");
    const double expected = alone(0, QStringLiteral("cos ")) + alone(shows, greek);
    EXPECT_DOUBLE_EQ(w(text), expected);
    // A thread of its own starts with no fonts loaded, one more after it loaded the other families.
    for (const bool loadedFirst : {false, true}) {
        SCOPED_TRACE(loadedFirst);
        double measured = 0;
        QThread* thread = QThread::create([&] {
            if (loadedFirst)
                for (const QString& family : families) QFontMetricsF(QFont(family)).horizontalAdvance(greek);
            measured = MathTypesetter{formulaFont(13), Qt::black}.measureText(text, s, upright).width;
        });
        thread->start();
        thread->wait();
        delete thread;
        EXPECT_DOUBLE_EQ(measured, expected);
    }
}

TEST_F(TypesetterLayout, TextHeightComesFromTheFontNotTheGlyphs)
{
    const QFontMetricsF metrics(t.fontAt(s, upright));
    const MathBox dot = t.measureText(QStringLiteral("."), s, upright);
    const MathBox tall = t.measureText(QStringLiteral("(Ég)"), s, upright);
    EXPECT_DOUBLE_EQ(dot.ascent, 0.85 * metrics.ascent());
    EXPECT_DOUBLE_EQ(dot.descent, 0.9 * metrics.descent());
    EXPECT_DOUBLE_EQ(tall.ascent, dot.ascent);
    EXPECT_DOUBLE_EQ(tall.descent, dot.descent);
    EXPECT_DOUBLE_EQ(tall.width, metrics.horizontalAdvance(QStringLiteral("(Ég)")));
}

TEST_F(TypesetterLayout, RichTextScriptsAreSmallerUprightAndShifted)
{
    const MathBox U = t.measureText(QStringLiteral("U"), s, italic);
    const MathBox N = t.measureText(QStringLiteral("N"), 0.72 * s, upright);
    expectBox(t.measureRich(QStringLiteral("U<sub>N</sub>"), s, true),
              {U.width + N.width, std::max(U.ascent, N.ascent - 0.25 * s), std::max(U.descent, 0.25 * s + N.descent)});
    expectBox(t.measureRich(QStringLiteral("U<sup>N</sup>"), s, true),
              {U.width + N.width, std::max(U.ascent, 0.4 * s + N.ascent), std::max(U.descent, N.descent)});
    // A quantity name reaches the layout through the symbol markup.
    expectBox(box("U_N"), t.measureRich(QStringLiteral("U<sub>N</sub>"), s, true));
    EXPECT_DOUBLE_EQ(box("2").width, w("2"));
    EXPECT_DOUBLE_EQ(box("PI").width, w("π"));
}

// Each level of exponent is set at 0.72 of the one below: 18, then 13 (12.96), then 9 (9.3312).
TEST_F(TypesetterLayout, NestedExponentsShrinkByLevel)
{
    const double s1 = 0.72 * s, s2 = 0.72 * s1;
    const MathBox x = var("x", s), y = var("y", s1), z = var("z", s2);
    const MathBox inner{y.width + 0.05 * s1 + z.width, std::max(y.ascent, 0.45 * s1 + z.ascent), y.descent};
    const MathBox outer{x.width + 0.05 * s + inner.width, std::max(x.ascent, 0.45 * s + inner.ascent), x.descent};
    expectBox(box("x**(y**z)"), outer);
    expectBox(box("x**y**z"), outer);  // the parser nests to the right
    EXPECT_EQ(t.fontAt(s1, italic).pixelSize(), 13);
    EXPECT_EQ(t.fontAt(s2, italic).pixelSize(), 9);
    // Deeper down the size stops at six pixels: the fourth and fifth levels (4.8 and 3.5) measure alike.
    const double s4 = 0.72 * 0.72 * s2;
    EXPECT_EQ(t.fontAt(s4, italic).pixelSize(), 6);
    EXPECT_DOUBLE_EQ(var("a", s4).width, var("a", 0.72 * s4).width);
}

TEST_F(TypesetterLayout, BaseIsBracketedUnlessPlainAtom)
{
    const double bracket = 2 * w("(");
    const MathBox two = box("2"), three = t.measure(parse("3"), 0.72 * s);
    EXPECT_NEAR(box("2**3").width, two.width + 0.05 * s + three.width, 1e-9);
    const MathBox sum = box("a+b");
    EXPECT_NEAR(box("(a+b)**3").width, sum.width + bracket + 0.05 * s + three.width, 1e-9);
    const MathBox minusTwo = t.measure(fl::mkNum(-2), s);
    EXPECT_NEAR(t.measure(fl::mkPow(fl::mkNum(-2), parse("3")), s).width,
                minusTwo.width + bracket + 0.05 * s + three.width, 1e-9);
}

TEST_F(TypesetterLayout, FractionStacksRowsAroundTheAxis)
{
    const MathBox top = box("a+b"), bottom = box("c");
    expectBox(box("(a+b)/c"),
              {std::max(top.width, bottom.width) + 0.5 * s, top.ascent + top.descent + 0.18 * s + 0.33 * s,
               bottom.ascent + bottom.descent + 0.18 * s - 0.33 * s});
    // Several factors in a row: " · " between them, a sum among them in brackets.
    const MathBox row{box("a+b").width + 2 * w("(") + w(" · ") + box("c").width, top.ascent, top.descent};
    expectBox(box("(a+b)*c"), row);
    EXPECT_NEAR(box("(a+b)*c/d").width, std::max(row.width, box("d").width) + 0.5 * s, 1e-9);
    // A lone sum factor keeps no brackets.
    EXPECT_NEAR(t.measure(fl::mkProduct({{'*', parse("a+b")}}), s).width, top.width, 1e-9);
}

TEST_F(TypesetterLayout, EmptyRowsAreTheTextOne)
{
    const MathBox one = t.measureText(QStringLiteral("1"), s, upright);
    expectBox(t.measure(fl::mkProduct({}), s), one);
    const MathBox c = box("c");
    expectBox(t.measure(fl::mkProduct({{'/', parse("c")}}), s),
              {std::max(one.width, c.width) + 0.5 * s, one.ascent + one.descent + 0.51 * s,
               c.ascent + c.descent + 0.18 * s - 0.33 * s});
}

// A denominator shorter than 0.15 s would reach above the baseline: the descent stays 0.
TEST_F(TypesetterLayout, ShortDenominatorHasNoNegativeDescent)
{
    const fl::NodePtr fraction = fl::mkProduct({{'*', parse("x")}, {'/', nothing()}});
    const MathBox x = box("x");
    expectBox(t.measure(fraction, s), {x.width + 0.5 * s, x.ascent + x.descent + 0.51 * s, 0});
    expectBox(t.measure(nothing(), s), {0, 0, 0});
}

TEST_F(TypesetterLayout, SumsBracketNestedSumsAndLaterNegativeNumbers)
{
    const fl::NodePtr a = parse("a"), b = parse("b"), minus3 = fl::mkNum(-3);
    const double bracket = 2 * w("(");
    const double wa = box("a").width, w3 = t.measure(minus3, s).width;
    struct Case {
        const char* what;
        fl::NodePtr tree;
        double width;
    };
    const Case cases[] = {
        {"a + (−3)", fl::mkSum({{1, a}, {1, minus3}}), wa + w(" + ") + w3 + bracket},
        {"−3 + a", fl::mkSum({{1, minus3}, {1, a}}), w3 + w(" + ") + wa},
        {"−a − b", fl::mkSum({{-1, a}, {-1, b}}), w("−") + wa + w(" − ") + box("b").width},
        {"(a + b) + a", fl::mkSum({{1, parse("a+b")}, {1, a}}), box("a+b").width + bracket + w(" + ") + wa},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(t.measure(c.tree, s).width, c.width, 1e-9);
    }
}

TEST_F(TypesetterLayout, RadicalAndFunctionCalls)
{
    const MathBox arg = box("x+1");
    expectBox(box("sqrt(x+1)"), {0.75 * s + arg.width + 0.15 * s, arg.ascent + 0.22 * s, arg.descent});

    const double brackets = 2 * w("("), degree = w("°"), thirty = box("30").width;
    struct Case {
        const char* formula;
        double width;
    };
    const Case cases[] = {
        {"sin(30)", w("sin") + brackets + thirty + degree},
        {"cos(30)", w("cos") + brackets + thirty + degree},
        {"sin(x)", w("sin") + brackets + box("x").width},
        {"log(30)", w("log") + brackets + thirty},
        {"sqrt(30)", 0.75 * s + thirty + 0.15 * s},
        {"asin(0.5)", t.measureRich(QStringLiteral("sin<sup>−1</sup>"), s, false).width + brackets + box("0.5").width},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        EXPECT_NEAR(box(c.formula).width, c.width, 1e-9);
    }
    // A number that is already an angle shows its own "°" and gets no second one.
    const fl::NodePtr angle = fl::mkNum(30, true);
    EXPECT_NEAR(t.measure(fl::mkFunc("sin", angle), s).width, w("sin") + brackets + w("30°"), 1e-9);
}

}  // namespace
}  // namespace app
