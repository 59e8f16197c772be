#include "engine/reading_question.h"

#include <gtest/gtest.h>

#include "core/display_scope_test_support.h"
#include "core/format.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

namespace {

using app::readQuantity;

TEST(ReadingQuestion, AskedExactlyOfTheTextsThatReadTwoWays)
{
    struct Case {
        const char* text;
        const char* question;
    };
    const Case cases[] = {
        {"7.500", "7.500 kan betyde 7,5 eller 7500 – skriv 7500 eller 7,5."},
        {"2.240", "2.240 kan betyde 2,24 eller 2240 – skriv 2240 eller 2,24."},
        {"12.000", "12.000 kan betyde 12 eller 12000 – skriv 12000 eller 12."},
        {"  1.500 ", "1.500 kan betyde 1,5 eller 1500 – skriv 1500 eller 1,5."},
        {"-12.250", "−12.250 kan betyde −12,25 eller −12250 – skriv −12250 eller −12,25."},
        {"\u22127.500 kW", "−7.500 kan betyde −7,5 eller −7500 – skriv −7500 eller −7,5."},
        {"1 000.500", "1000.500 kan betyde 1000,5 eller 1000500 – skriv 1000500 eller 1000,5."},
        // A calculation is 15 or 15 000 as its "7.500" is 7,5 or 7 500: the number is asked about.
        {"2*7.500", "7.500 kan betyde 7,5 eller 7500 – skriv 7500 eller 7,5."},
        {"7.500/2 kW", "7.500 kan betyde 7,5 eller 7500 – skriv 7500 eller 7,5."},
        {"2 · 1.250k", "1.250 kan betyde 1,25 eller 1250 – skriv 1250 eller 1,25."},
        {"3-2.500", "2.500 kan betyde 2,5 eller 2500 – skriv 2500 eller 2,5."},
        {"2*0.500", ""},
        {"2*7.5", ""},
        {"2*1.500e3", ""},
        {"2*7,500", ""},
        {"2*1.5000", ""},
        {"7,500", ""},
        {"7.5", ""},
        {"0.500", ""},
        {"7500", ""},
        {"1.5000", ""},
        {"x.500", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(app::twoReadingsQuestion(readQuantity(c.text, "W")), c.question);
    }
}

// Over every shape of a point before three digits (a comma, with the decimal point chosen), the
// question names the reading the reader gave and the thousands reading, each as a text that reads
// back one way to its value under the same setting.
TEST(ReadingQuestion, BothReadingsReadBackToTheirValues)
{
    std::mt19937 gen(8404);
    std::uniform_int_distribution<int> whole(1, 999999), part(0, 999);
    for (int i = 0; i < 1000; ++i) {
        const int w = whole(gen), p = part(gen);
        std::string digits = std::to_string(p);
        digits.insert(0, 3 - digits.size(), '0');
        // Every other text with the decimal point chosen, where a comma before three digits is the one asked.
        const bool pointChosen = i % 2 == 1;
        const DisplaySettingsScope setting(!pointChosen);
        const std::string text = std::to_string(w) + (pointChosen ? "," : ".") + digits;
        SCOPED_TRACE(text);
        const app::QuantityReading reading = readQuantity(text, "");
        ASSERT_TRUE(reading.pointWithThousands);
        const std::string q = app::twoReadingsQuestion(reading);
        const std::string lead = text + " kan betyde ";
        ASSERT_EQ(q.rfind(lead, 0), 0u) << q;
        const std::size_t orWord = q.find(" eller ");
        const std::size_t dash = q.find(" – skriv ");
        const std::string decimal = q.substr(lead.size(), orWord - lead.size());
        const std::string thousands = q.substr(orWord + 7, dash - orWord - 7);
        EXPECT_EQ(q.substr(dash), " – skriv " + thousands + " eller " + decimal + ".");
        const app::QuantityReading d = readQuantity(decimal, ""), t = readQuantity(thousands, "");
        EXPECT_FALSE(d.pointWithThousands || t.pointWithThousands);
        EXPECT_DOUBLE_EQ(d.value, w + p / 1000.0);
        EXPECT_DOUBLE_EQ(d.value, reading.value);
        EXPECT_DOUBLE_EQ(t.value, w * 1000.0 + p);
    }
}

// With the decimal point chosen the roles of point and comma swap: "1,500" is asked about, its
// decimal reading written with the point, and "1.500" reads one way.
TEST(ReadingQuestion, WithTheDecimalPointChosenACommaBeforeThreeDigitsIsAsked)
{
    const DisplaySettingsScope point(false);
    struct Case {
        const char* text;
        const char* question;
        const char* choice;
    };
    const Case cases[] = {
        {"1,500", "1,500 kan betyde 1.5 eller 1500 – skriv 1500 eller 1.5.", "1.5 eller 1500"},
        {"16,000 A", "16,000 kan betyde 16 eller 16000 – skriv 16000 eller 16.", "16 eller 16000"},
        {"-12,250", "−12,250 kan betyde −12.25 eller −12250 – skriv −12250 eller −12.25.", "−12.25 eller −12250"},
        {"2*3,750", "3,750 kan betyde 3.75 eller 3750 – skriv 3750 eller 3.75.", "3.75 eller 3750"},
        {"1.500", "", ""},
        {"1,5", "", ""},
        {"0,500", "", ""},
        {"1,5000", "", ""},
        {"1.500,250", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const app::QuantityReading r = readQuantity(c.text, c.text == std::string("16,000 A") ? "A" : "W");
        EXPECT_EQ(app::twoReadingsQuestion(r), c.question);
        EXPECT_EQ(app::twoReadingsChoice(r), c.choice);
    }
    EXPECT_EQ(app::readingProblem(readQuantity("4,700", "Ω"), "R1", "4,700"),
              "4,700 i R1 kan betyde 4.7 eller 4700 – skriv 4700 eller 4.7.");
}

TEST(ReadingQuestion, AFieldIsRefusedFirstAndOtherwiseAsked)
{
    struct Case {
        const char* text;
        const char* unit;
        const char* said;
    };
    const Case cases[] = {
        {"4.700", "Ω", "4.700 i R1 kan betyde 4,7 eller 4700 – skriv 4700 eller 4,7."},
        {"4,7 V", "Ω", "R1 skal skrives i Ω (du skrev 4,7 V)."},
        {"4x", "Ω", "Jeg kan ikke læse R1 (du skrev 4x)."},
        {"4700", "Ω", ""},
        {"4,7k", "Ω", ""},
        {"", "Ω", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(app::readingProblem(readQuantity(c.text, c.unit), "R1", c.text), c.said);
    }
}

// A voltage written as on a rating plate, two numbers about √3 apart with a slash between them, is
// asked which of the two is meant, the larger between the phases and the smaller to neutral, in a
// voltage field only; any other division is one.
TEST(ReadingQuestion, AVoltageAsOnARatingPlateIsAskedWhichOfItsTwoItIs)
{
    const DisplaySettingsScope comma(true);
    struct Case {
        const char* text;
        const char* unit;
        const char* question;
        const char* choice;
    };
    const Case cases[] = {
        {"400/230", "V", "400/230 kan betyde 400 V (mellem faserne) eller 230 V (til nul) – skriv 400 eller 230.",
         "400 V (mellem faserne) eller 230 V (til nul)"},
        {"230/400 V", "V", "230/400 kan betyde 230 V (til nul) eller 400 V (mellem faserne) – skriv 230 eller 400.",
         "230 V (til nul) eller 400 V (mellem faserne)"},
        {" 690 / 400 ", "V", "690/400 kan betyde 690 V (mellem faserne) eller 400 V (til nul) – skriv 690 eller 400.",
         "690 V (mellem faserne) eller 400 V (til nul)"},
        {"0,4/0,23 kV", "V", "400/230 kan betyde 400 V (mellem faserne) eller 230 V (til nul) – skriv 400 eller 230.",
         "400 V (mellem faserne) eller 230 V (til nul)"},
        {"230/133", "V", "230/133 kan betyde 230 V (mellem faserne) eller 133 V (til nul) – skriv 230 eller 133.",
         "230 V (mellem faserne) eller 133 V (til nul)"},
        {"400/231", "V", "400/231 kan betyde 400 V (mellem faserne) eller 231 V (til nul) – skriv 400 eller 231.",
         "400 V (mellem faserne) eller 231 V (til nul)"},
        // A division that is no such pair, a calculation, another quantity: one value.
        {"400/2", "V", "", ""},
        {"400/300", "V", "", ""},
        {"230/√3", "V", "", ""},
        {"400/230/2", "V", "", ""},
        {"-400/230", "V", "", ""},
        {"400/230", "W", "", ""},
        {"400/230", "", "", ""},
        {"400", "V", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const app::QuantityReading r = readQuantity(c.text, c.unit);
        EXPECT_EQ(app::twoReadingsQuestion(r), c.question);
        EXPECT_EQ(app::twoReadingsChoice(r), c.choice);
        EXPECT_EQ(r.readsTwoWays(), *c.question != '\0');
    }
    EXPECT_EQ(app::readingProblem(readQuantity("400/230", "V"), "U<sub>N</sub>", "400/230"),
              "400/230 i U<sub>N</sub> kan betyde 400 V (mellem faserne) eller 230 V (til nul) – skriv 400 eller "
              "230.");
}

// Over pairs of every size, either order and with or without a unit after them, a slash between
// two voltages is asked about exactly where one is √3 times the other to 2 %, each as typed, and
// is otherwise the quotient.
TEST(ReadingQuestion, ARatingPlatePairIsAskedExactlyWhereItsVoltagesAreRootThreeApart)
{
    const DisplaySettingsScope comma(true);
    std::mt19937 gen(1245);
    std::uniform_real_distribution<double> off(-0.05, 0.05), size(1, 4);
    std::uniform_int_distribution<int> coin(0, 1);
    for (int i = 0; i < 2000; ++i) {
        const double line = std::round(std::pow(10.0, size(gen)));
        const double shift = off(gen);
        if (std::fabs(std::fabs(shift) - 0.02) < 0.003) continue;  // too near the edge to say
        const double neutral = std::round(line / std::sqrt(3.0) * (1 + shift));
        if (!(neutral > 0)) continue;
        const bool lineFirst = coin(gen);
        const double a = lineFirst ? line : neutral, b = lineFirst ? neutral : line;
        const bool kilo = coin(gen);
        const std::string text = app::formatNumber10(kilo ? a / 1000 : a) + "/" +
                                 app::formatNumber10(kilo ? b / 1000 : b) +
                                 (kilo        ? " kV"
                                  : coin(gen) ? " V"
                                              : "");
        SCOPED_TRACE(text);
        const app::QuantityReading r = readQuantity(text, "V");
        ASSERT_TRUE(r.ok());
        const double ratio = std::max(a, b) / std::min(a, b) / std::sqrt(3.0);
        ASSERT_EQ(r.ratingPlate(), std::fabs(ratio - 1) <= 0.02) << ratio;
        if (r.ratingPlate()) {
            EXPECT_NEAR(r.plateFirst, a, 1e-9 * a);
            EXPECT_NEAR(r.plateSecond, b, 1e-9 * b);
            EXPECT_TRUE(app::twoReadingsQuestion(r).find(" – skriv ") != std::string::npos);
        } else {
            // The kilovolt after the quotient scales it as it would a voltage.
            const double quotient = a / b * (kilo ? 1000 : 1);
            EXPECT_NEAR(r.value, quotient, 1e-12 * quotient);
            EXPECT_EQ(app::twoReadingsQuestion(r), "");
        }
    }
}

// A per cent of 1 % or less in a field of a fraction is asked about as the fraction written with a
// per cent sign by habit; any other reading is not.
TEST(ReadingQuestion, APerCentOfAFractionBelowOnePerCentIsAskedAbout)
{
    const DisplaySettingsScope comma(true);
    struct Case {
        const char* text;
        const char* question;
    };
    const Case cases[] = {
        {"0,87 %", "0,87 % – mener du 87 %?"},
        {"0,87%", "0,87% – mener du 87 %?"},
        {"0,5 procent", "0,5 procent – mener du 50 %?"},
        {"1 %", "1 % – mener du 100 %?"},
        {"0,925 %", "0,925 % – mener du 92,5 %?"},
        {"87 %", ""},
        {"1,5 %", ""},
        {"0,87", ""},
        {"0 %", ""},
        {"-0,5 %", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(app::fractionPerCentQuestion(readQuantity(c.text, "")), c.question);
    }
}

}  // namespace
