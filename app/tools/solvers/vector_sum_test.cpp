/*
 * Checks vectorSolve from outside, through its values, messages and sheet HTML. Fixed tables cover
 * the quadrants, cancelling vectors, blank rows, units and refusals, and random sets are compared
 * with a sum worked out separately. The two hint texts are shared by the table of cases and the
 * random sets, and must match the solver's wording.
 */
#include "tools/solvers/vector_sum.h"
#include "core/html.h"
#include "core/html_text_test_support.h"
#include "core/math_constants.h"
#include "core/text_test_support.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>

namespace {

using fl::pi;
// Stops before the arrow and the angle, which differ from case to case.
const std::string leftHint = "x er negativ, så vektoren peger mod venstre: læg 180° til";
const std::string roundHint = "Vinklen regnes mod uret fra x-aksen: ";

// Writes the shortest text that reads back as the same double, so solver and test start from equal
// numbers. to_chars adds no terminating zero, hence the end pointer.
std::string text(double x)
{
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, x).ptr;
    return std::string(buf, end);
}

TEST(VectorSolve, CasesOfThePage)
{
    struct Case {
        std::vector<std::pair<std::string, std::string>> rows;
        double v, V;
        // Null means neither hint may appear; otherwise "left" or "round" names the one expected.
        const char* hint;
        // False where the x sum is practically 0 and the sheet must show no tan⁻¹.
        bool atan;
    };
    // 3 at 0° and 4 at 90° sum to (3, 4): length 5, angle about 53.13°. A length of −3 at 0° ends
    // at (−3, 0), so 3 at 180°. Two opposite vectors cancel to length 0, whose angle is set to 0.
    const Case cases[] = {
        {{{"3", "0"}, {"4", "90"}}, 5, std::atan2(4.0, 3.0) * 180 / pi, nullptr, true},
        {{{"2", "0"}}, 2, 0, nullptr, true},
        {{{"1", "180"}}, 1, 180, "left", true},
        {{{"1", "315"}}, 1, 315, "round", true},
        {{{"2", "270"}}, 2, 270, "round", false},
        {{{"-3", "0"}}, 3, 180, "left", true},
        {{{"2", "30"}, {"2", "210"}}, 0, 0, "round", false},
        {{{"2", "50"}}, 2, 50, nullptr, true},
        {{{"3", "0"}, {"", ""}, {"4", "90"}}, 5, std::atan2(4.0, 3.0) * 180 / pi, nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows.front().first + " at " + c.rows.front().second);
        const auto out = fl::vectorSolve(c.rows);
        ASSERT_TRUE(out.ok) << out.message;
        // Must stop the test here, since the next lines index both values.
        ASSERT_EQ(out.values.size(), 2u);
        EXPECT_NEAR(out.values[0].value, c.v, 1e-9);
        EXPECT_NEAR(out.values[1].value, c.V, 1e-9);
        // −0 equals 0 and would pass the line above, so the sign is tested by itself.
        EXPECT_FALSE(std::signbit(out.values[1].value));
        // The null test comes first because a std::string cannot be built from a null pointer.
        EXPECT_EQ(has(out.sheet.html(), leftHint), c.hint && std::string(c.hint) == "left");
        EXPECT_EQ(has(out.sheet.html(), roundHint), c.hint && std::string(c.hint) == "round");
        EXPECT_EQ(has(out.sheet.html(), "tan<sup>−1</sup>"), c.atan);
    }
    // The blank row takes no number: the third row becomes vector 2, and there is no vector 3.
    EXPECT_TRUE(has(fl::vectorSolve({{"3", "0"}, {"", ""}, {"4", "90"}}).sheet.html(), "Vektor 2 opløses"));
    EXPECT_FALSE(has(fl::vectorSolve({{"3", "0"}, {"", ""}, {"4", "90"}}).sheet.html(), "Vektor 3 opløses"));
}

TEST(VectorSolve, RefusesIncompleteRows)
{
    EXPECT_TRUE(has(fl::vectorSolve({{"3", ""}}).message, "Hver vektor skal have både en længde og en vinkel."));
    EXPECT_TRUE(has(fl::vectorSolve({{"3", "abc"}}).message, "Jeg kan ikke læse vinklen for "));
    EXPECT_TRUE(has(fl::vectorSolve({{"", ""}}).message, "Tilføj mindst én vektor."));
    EXPECT_TRUE(has(fl::vectorSolve({}).message, "Tilføj mindst én vektor."));
    // Each length fits in a double, but their sum, 2e308, is past the largest, about 1.8e308.
    EXPECT_FALSE(fl::vectorSolve({{"1e308", "0"}, {"1e308", "0"}}).ok);
}

// 1000 random sets against a sum worked out here in long double, hint chosen by quadrant.
TEST(VectorSolve, RandomSetsAgreeWithAnIndependentSum)
{
    // The fixed seed repeats the same sets on each run with the same standard library.
    std::mt19937 gen(20261213);
    std::uniform_real_distribution<double> length(0.1, 50), angle(0, 360);
    std::uniform_int_distribution<int> count(1, 4);
    for (int run = 0; run < 1000; ++run) {
        std::vector<std::pair<std::string, std::string>> rows;
        long double xs = 0, ys = 0;
        const int n = count(gen);
        for (int i = 0; i < n; ++i) {
            // Rounded before use, so the text and the sum below share one value. Two decimals also
            // keep clear of a point before three digits, which the reader asks about.
            const double l = std::round(length(gen) * 100) / 100;
            const double a = std::round(angle(gen) * 10) / 10;
            rows.emplace_back(text(l), text(a));
            xs += l * std::cos((long double)a * pi / 180);
            ys += l * std::sin((long double)a * pi / 180);
        }
        SCOPED_TRACE(rows.front().first + " at " + rows.front().second + ", n " + std::to_string(n));
        const auto out = fl::vectorSolve(rows);
        ASSERT_TRUE(out.ok);
        const double v = double(std::sqrt(xs * xs + ys * ys));
        if (v < 1e-6) continue;  // no direction to compare
        double V = double(std::atan2(ys, xs) * 180 / pi);
        if (V < 0) V += 360;
        // The tolerance is 1e-9 up to length 1 and grows with the length above it: 1.5e-7 at 150.
        EXPECT_NEAR(out.values[0].value, v, 1e-9 * std::max(1.0, v));
        // Measured round the circle: 359.99999999° and 0.00000001° differ by almost 360 as
        // numbers, but only 2e-8 as directions.
        const double diff = std::fmod(std::abs(out.values[1].value - V), 360.0);
        EXPECT_LT(std::min(diff, 360 - diff), 1e-7);
        EXPECT_GE(out.values[1].value, 0);
        EXPECT_LT(out.values[1].value, 360);
        EXPECT_EQ(has(out.sheet.html(), leftHint), xs < 0);
        // A sum to the left gets only the left hint, even below the x axis, so this one needs xs
        // >= 0.
        EXPECT_EQ(has(out.sheet.html(), roundHint), xs >= 0 && ys < 0);
    }
}

}  // namespace

namespace {

// An angle may carry its degree sign, a length its unit; what cannot be used is named.
TEST(VectorSolve, LengthsAndAnglesCarryTheirUnits)
{
    struct Case {
        std::vector<std::pair<std::string, std::string>> rows;
        double length;     // NaN: refused
        const char* said;  // the refusal, read as text
        // Expected unit of the length; not looked at for a refused case.
        const char* unit;
    };
    // NaN equals nothing, itself included, so the loop has to ask with isnan.
    const double refused = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {{{"3", "0°"}, {"4", "90 °"}}, 5, "", ""},
        {{{"3", "0 grader"}, {"4", "90"}}, 5, "", ""},
        {{{"30 V", "0°"}, {"0,04 kV", "90°"}}, 50, "", "V"},
        {{{"30 V", "0"}, {"40", "90"}}, 50, "", "V"},
        {{{"\u22123", "0"}, {"4", "90"}}, 5, "", ""},
        {{{"30 V", "0"}, {"40 A", "90"}}, refused, "Længden af v2 skal skrives i V (du skrev 40 A).", ""},
        {{{"3", "0"}, {"4", "1,5 rad"}},
         refused,
         "Vinklen for v2 skal skrives i grader, fx 30 (du skrev 1,5 rad).",
         ""},
        // π is radians: never taken as degrees ("π/6" is no 0,5236°).
        {{{"10", "π/6"}, {"5", "120"}}, refused, "Vinklen for v1 skal skrives i grader, fx 30 (du skrev π/6).", ""},
        {{{"10", "30"}, {"5", "2pi/3"}}, refused, "Vinklen for v2 skal skrives i grader, fx 30 (du skrev 2pi/3).", ""},
        {{{"3 M", "0"}, {"4", "90"}}, refused, "Længden af v1 skal skrives som et tal uden enhed (du skrev 3 M).", ""},
        {{{"3", "0"}, {"4", "x"}}, refused, "Jeg kan ikke læse vinklen for v2 (du skrev x).", ""},
        {{{"3", "30°"}, {"4", ""}}, refused, "Hver vektor skal have både en længde og en vinkel.", ""},
        // A point before three digits may part thousands: asked, never read as 1.
        {{{"1.000", "0"}, {"4", "90"}},
         refused,
         "1.000 i længden af v1 kan betyde 1 eller 1000 – skriv 1000 eller 1.",
         ""},
        {{{"1000", "0"}, {"1,5", "90"}}, std::hypot(1000, 1.5), "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows.front().first + " / " + c.rows.back().second);
        const fl::ToolOut out = fl::vectorSolve(c.rows);
        if (std::isnan(c.length)) {
            EXPECT_FALSE(out.ok);
            // Compares the whole message, so an extra or missing sentence fails too.
            EXPECT_EQ(app::readableText(out.message), c.said);
            continue;
        }
        ASSERT_TRUE(out.ok) << out.message;
        ASSERT_EQ(out.values.size(), 2u);
        // Only the length and its unit are compared here; angles are covered by the tests above.
        EXPECT_NEAR(out.values[0].value, c.length, 1e-9);
        EXPECT_EQ(out.values[0].unit, c.unit);
    }
}

}  // namespace
