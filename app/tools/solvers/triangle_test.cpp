/*
 * Feeds triangleSolve maps of typed texts and checks what comes back: the ok flag, the found
 * values, the HTML sheet and the message box. Solved triangles are compared with sides and angles
 * worked out here from the two legs, and sheets are searched for headings and their order.
 * Refusals are checked for their wording and for leaving the sheet and the values empty. The
 * fixture sets the shared palette and configuration before each test, because the solver takes
 * only the fields as its argument.
 */
#include "tools/solvers/triangle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "core/config.h"
#include "core/html.h"
#include "core/html_text_test_support.h"
#include "core/math_constants.h"
#include "core/palette.h"
#include "core/registries.h"
#include "core/symbols.h"
#include "core/text_test_support.h"
#include "engine/calc_steps.h"

namespace {

// Degrees times this give radians for cos and tan; radians divided by it give degrees, as after
// atan2.
constexpr double deg = fl::radiansPerDegree;
const std::string notATriangle =
    "Disse værdier giver ikke en retvinklet trekant. Hypotenusen skal være den længste side, og vinklerne skal "
    "ligge mellem 0° og 90°.";
// Expected when the count is wrong, and expected to be absent when a field cannot be read.
const std::string countText = "Udfyld præcis 2 værdier, og mindst én skal være en side.";

class TriangleSolve : public ::testing::Test {
protected:
    // The palette and the configuration are reached by reference and outlive a test, so each test
    // starts by writing the settings it relies on.
    void SetUp() override
    {
        app::currentPalette() = app::lightPalette();
        // Inputs such as "2,5" and "2*1,5" below are typed with a decimal comma.
        app::appConfig().decimalComma = true;
        app::appConfig().rounding = app::RoundingMode::precise;
        app::appConfig().stepMode = false;
    }
};

// Each case is worked out here from a and b, the two legs, by plain trigonometry.
TEST_F(TriangleSolve, EveryPairOfGivensGivesTheSameTriangle)
{
    // The legs a and b are the whole expected triangle, since c, A and B follow from them;
    // firstStep is the heading of the first step that computes something.
    struct Case {
        std::map<std::string, std::string> fields;
        double a, b;
        const char* firstStep;
    };
    // The triangle with hypotenuse 5 and A = 30°: a = 5 · sin 30° = 2.5 and b = 5 · cos 30° ≈
    // 4.33. Two cases reach it, one from c and A, the other from a and A.
    const double a30 = 2.5, b30 = 5 * std::cos(30 * deg);
    // The first three cases give the 3-4-5 triangle by each pair of its sides. With b = 4, B = 30°
    // and A = 60° describe one triangle, a = 4 · tan 60° ≈ 6.93, but the first step finds the
    // angle that was not given. With c = 10 and B = 45° both legs are 10 / √2 ≈ 7.07.
    const Case cases[] = {
        {{{"a", "3"}, {"b", "4"}}, 3, 4, "Hypotenusen c – Pythagoras (s. 22)"},
        {{{"b", "4"}, {"c", "5"}}, 3, 4, "Kateten a – Pythagoras (s. 22)"},
        {{{"a", "3"}, {"c", "5"}}, 3, 4, "Kateten b – Pythagoras (s. 22)"},
        {{{"c", "5"}, {"A", "30"}}, a30, b30, "Vinkel B – vinkelsummen er 180°, og C = 90°"},
        {{{"a", "2,5"}, {"A", "30"}}, a30, b30, "Vinkel B – vinkelsummen er 180°, og C = 90°"},
        {{{"b", "4"}, {"B", "30"}}, 4 * std::tan(60 * deg), 4, "Vinkel A – vinkelsummen er 180°, og C = 90°"},
        {{{"b", "4"}, {"A", "60"}}, 4 * std::tan(60 * deg), 4, "Vinkel B – vinkelsummen er 180°, og C = 90°"},
        {{{"c", "10"}, {"B", "45"}}, 10 / std::sqrt(2.0), 10 / std::sqrt(2.0), "Vinkel A – vinkelsummen er 180°"},
    };
    for (const Case& k : cases) {
        // Each case needs two fields, as the second is dereferenced too. The map sorts capitals
        // first, so a case with a and A is traced as A before a.
        SCOPED_TRACE(k.fields.begin()->first + "=" + k.fields.begin()->second + ", " +
                     std::next(k.fields.begin())->first);
        const fl::ToolOut out = fl::triangleSolve(k.fields);
        ASSERT_TRUE(out.ok) << out.message;
        // Side a lies opposite A, so it is the first argument of atan2: legs 3 and 4 give c = 5, A
        // ≈ 36.87° and B ≈ 53.13°.
        const double c = std::hypot(k.a, k.b), A = std::atan2(k.a, k.b) / deg;
        const std::map<std::string, double> expected{{"a", k.a}, {"b", k.b}, {"c", c}, {"A", A}, {"B", 90 - A}};
        // Five quantities less the two given leave three, and the loop below checks that no given
        // is handed back as a result.
        ASSERT_EQ(out.values.size(), 3u);
        for (const fl::ToolValue& v : out.values) {
            SCOPED_TRACE(v.name);
            EXPECT_EQ(k.fields.count(v.name), 0u);
            // The tolerance is relative above 1 and a flat 1e-9 below it, so an expected 53.13 may
            // differ by about 5.3e-8.
            EXPECT_NEAR(v.value, expected.at(v.name), 1e-9 * std::max(1.0, expected.at(v.name)));
            EXPECT_EQ(v.unit, v.name == "A" || v.name == "B" ? "°" : "");
        }
        EXPECT_TRUE(has(out.sheet.html(), "✓ Passer"));
        EXPECT_FALSE(has(out.sheet.html(), "✗"));
        // The complementary angle comes straight after the givens when an angle was given.
        const auto known = out.sheet.html().find("Det kender vi");
        const auto first = out.sheet.html().find(k.firstStep);
        // A failed search gives npos, the largest position, which would pass as coming after the
        // givens; both searches must succeed before the positions are compared.
        ASSERT_NE(known, std::string::npos);
        ASSERT_NE(first, std::string::npos);
        EXPECT_LT(known, first);
        EXPECT_LT(out.sheet.html().find("Omkreds – siderne lagt sammen"),
                  out.sheet.html().find("Kontrol – Pythagoras"));
        EXPECT_TRUE(out.message.empty());
    }
}

TEST_F(TriangleSolve, ThreeFourFiveSheet)
{
    // Empty and blank fields count as not given, so five keys with two filled still meet the rule
    // of exactly two values.
    const fl::ToolOut out = fl::triangleSolve({{"a", "3"}, {"b", "4"}, {"c", ""}, {"A", " "}, {"B", ""}});
    ASSERT_TRUE(out.ok) << out.message;
    // The missing side comes before the angles in the values.
    EXPECT_EQ(out.values[0].name, "c");
    EXPECT_EQ(out.values[1].name, "A");
    EXPECT_EQ(out.values[2].name, "B");
    EXPECT_TRUE(has(out.sheet.html(), "Areal – ½ · grundlinje · højde (s. 29)"));
    EXPECT_TRUE(has(out.sheet.html(), "arealet"));  // the area step names its target
    EXPECT_TRUE(has(out.sheet.html(), "= 90°</div></div>"));
    EXPECT_TRUE(has(out.sheet.html(), "Tegnet i målestok"));
    EXPECT_TRUE(has(out.sheet.html(), "<img"));
    // No complementary-angle step when no angle was given.
    EXPECT_FALSE(has(out.sheet.html(), "og C = 90°</"));
    // The result grid holds the area 6 and the perimeter 12, both highlighted as found.
    EXPECT_TRUE(has(out.sheet.html(), "kvgrid"));
}

TEST_F(TriangleSolve, GivensListAnglesBeforeSides)
{
    const fl::ToolOut out = fl::triangleSolve({{"c", "5"}, {"B", "60"}});
    ASSERT_TRUE(out.ok) << out.message;
    // The searches below start at the block of givens, so a mention earlier in the sheet cannot be
    // taken for an entry of it.
    const auto known = out.sheet.html().find("<div class=\"known\">");
    ASSERT_NE(known, std::string::npos);
    const auto angle = out.sheet.html().find(app::htmlValueSpan("B") + " = 60°", known);
    const auto side = out.sheet.html().find(app::htmlValueSpan("c") + " = 5", known);
    // A missing angle or side is npos, larger than any position found, and fails one of these two
    // comparisons.
    EXPECT_LT(angle, side);
    EXPECT_LT(side, out.sheet.html().find(app::htmlValueSpan("C") + " = 90°</div></div>", known));
}

TEST_F(TriangleSolve, ImpossibleTrianglesGetTheFixedText)
{
    // Each value is acceptable alone; the pair is what fails. A leg of 5 exceeds the hypotenuse 3,
    // and a leg equal to the hypotenuse leaves 0 for the other. Legs of 1e308 have a hypotenuse of
    // about 1.41e308, which a double holds, but their squares, the area and the perimeter overflow
    // to infinity.
    const std::map<std::string, std::string> cases[] = {
        {{"a", "5"}, {"c", "3"}},
        {{"a", "3"}, {"c", "3"}},
        {{"b", "1e308"}, {"a", "1e308"}},
    };
    for (const auto& fields : cases) {
        SCOPED_TRACE(fields.begin()->first + "=" + fields.begin()->second);
        const fl::ToolOut out = fl::triangleSolve(fields);
        EXPECT_FALSE(out.ok);
        EXPECT_TRUE(has(out.message, "msg bad"));
        EXPECT_TRUE(has(out.message, notATriangle));
        EXPECT_TRUE(out.sheet.empty());
        EXPECT_TRUE(out.values.empty());
    }
    // Asked after three refused solves, so it covers the way out through a refusal.
    EXPECT_EQ(fl::describe("a"), "");  // the describer is gone again
}

// A side that is not above 0, or an angle outside 0°–90°, is refused as the range rule refuses it,
// naming the side or the angle and quoting what was typed, never as a triangle that is not
// right-angled; several together, in the fields' order.
TEST_F(TriangleSolve, ASideOrAnAngleOutOfItsRangeIsRefusedQuotingIt)
{
    struct Case {
        std::map<std::string, std::string> fields;
        const char* said;
    };
    // The limits 0 and 90 are themselves refused. Quotes keep the typed form: a hyphen or a true
    // minus sign, and 90 with or without its degree sign. In the last case side a is named before
    // angle A, although the map holds A first.
    const Case cases[] = {
        {{{"a", "-3"}, {"b", "4"}}, "Siden a skal være større end 0 (du skrev -3)."},
        {{{"a", "0"}, {"b", "4"}}, "Siden a skal være større end 0 (du skrev 0)."},
        {{{"b", "−4"}, {"A", "30"}}, "Siden b skal være større end 0 (du skrev −4)."},
        {{{"c", "-0,001"}, {"B", "60"}}, "Siden c skal være større end 0 (du skrev -0,001)."},
        {{{"a", "-3"}, {"c", "0"}},
         "Siden a skal være større end 0 (du skrev -3). Siden c skal være større end 0 (du skrev 0)."},
        {{{"a", "3"}, {"A", "90"}}, "Vinklen A skal være større end 0° og mindre end 90° (du skrev 90)."},
        {{{"a", "3"}, {"A", "90°"}}, "Vinklen A skal være større end 0° og mindre end 90° (du skrev 90°)."},
        {{{"a", "3"}, {"A", "0"}}, "Vinklen A skal være større end 0° og mindre end 90° (du skrev 0)."},
        {{{"c", "5"}, {"B", "120"}}, "Vinklen B skal være større end 0° og mindre end 90° (du skrev 120)."},
        {{{"b", "4"}, {"B", "-30"}}, "Vinklen B skal være større end 0° og mindre end 90° (du skrev -30)."},
        {{{"a", "0"}, {"A", "90"}},
         "Siden a skal være større end 0 (du skrev 0). Vinklen A skal være større end 0° og mindre end 90° (du "
         "skrev 90)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        const fl::ToolOut out = fl::triangleSolve(c.fields);
        EXPECT_FALSE(out.ok);
        EXPECT_TRUE(has(out.message, "msg bad"));
        // Compared as a whole, so an extra sentence beside the expected ones fails too.
        EXPECT_EQ(app::readableText(out.message), c.said);
        EXPECT_TRUE(out.sheet.empty());
        EXPECT_TRUE(out.values.empty());
    }
}

TEST_F(TriangleSolve, CountAndReadingMessages)
{
    // Two angles are the right number of values but fix only the shape, not the size. Three sides
    // are refused even when they agree, as 3, 4 and 5 do.
    const std::map<std::string, std::string> wrongCount[] = {
        {{"A", "30"}, {"B", "60"}},
        {{"a", "3"}},
        {{"a", "3"}, {"b", "4"}, {"c", "5"}},
        {},
    };
    for (const auto& fields : wrongCount) {
        const fl::ToolOut out = fl::triangleSolve(fields);
        EXPECT_FALSE(out.ok);
        EXPECT_TRUE(has(out.message, countText)) << out.message;
    }
    // Four fields are filled and one is unreadable, so both rules are broken; the reading message
    // is the one shown, without the count text.
    const fl::ToolOut unreadable = fl::triangleSolve({{"a", "3"}, {"b", "x"}, {"c", "5"}, {"A", "4"}});
    EXPECT_TRUE(has(unreadable.message, "Jeg kan ikke læse " + app::htmlValueSpan("b"))) << unreadable.message;
    EXPECT_FALSE(has(unreadable.message, countText));
}

}  // namespace

// The sides take no unit: a metre is refused like a millimetre, never read as milli.
TEST_F(TriangleSolve, ASideTypedWithAUnitIsRefusedNamingIt)
{
    // The last text puts a unit after a calculation; the same calculation without the unit is
    // accepted below.
    for (const char* typed : {"3 m", "3m", "3 mm", "3 cm", "3 km", "2*1,5 m"}) {
        SCOPED_TRACE(typed);
        const fl::ToolOut out = fl::triangleSolve({{"a", typed}, {"b", "4"}});
        EXPECT_FALSE(out.ok);
        EXPECT_TRUE(has(app::readableText(out.message),
                        std::string("a skal skrives som et tal uden enhed (du skrev ") + typed + ")."))
            << out.message;
    }
    // 2 · 1,5 is 3, so plain arithmetic in a field is worked out before solving.
    const fl::ToolOut out = fl::triangleSolve({{"a", "2*1,5"}, {"b", "4"}});
    ASSERT_TRUE(out.ok) << out.message;
    EXPECT_NEAR(out.values[0].value, 5, 1e-12);  // c of the 3-4-5 triangle
}
