/*
 * Pins down how a typed answer is read and judged, and which hint a wrong one earns. The first
 * suite sends text through checkAnswer, then hands unreadable results on to unreadableAnswerText
 * to check the Danish message. The second skips the reading and gives mistakeTip two numbers and a
 * hand-built exercise, whose title, category, source, unit and givens steer the choice of hint.
 * Most tests walk a table of cases under SCOPED_TRACE, so a failure names its row; two draw seeded
 * random answers instead. Expected messages are compared word for word, so a change of wording in
 * the engine must be repeated here.
 */
#include "practice/engine/check_answer.h"

#include <cmath>
#include <iterator>
#include <random>
#include <string>

#include "core/display_scope_test_support.h"
#include "core/format.h"
#include "formulas/formula.h"
#include "formulas/lookups.h"

#include <gtest/gtest.h>

namespace {

// Category, source and givens stay empty, so a hint for such a task can be steered by its title
// and unit alone unless the test adds more.
fl::Exercise task(const std::string& title, const std::string& unit = "V")
{
    fl::Exercise e;
    e.ok = true;
    e.title = title;
    e.unit = unit;
    return e;
}

// The exercise is taken by value, so the caller's own stays unchanged and one base task can serve
// several cases. The given is appended, not replaced: two calls with the same name leave both
// entries, in the order of the calls.
fl::Exercise withGiven(fl::Exercise e, const std::string& name, double v)
{
    e.givens.emplace_back(name, v, "");
    return e;
}

// The scale turns a bare number into the answer's base unit: "47" with scale 1e-6 becomes 4.7e-5
// and is right, while "0,000047" is scaled as well, becomes 4.7e-11 and is wrong. A number with
// its own prefix is left out of that scaling.
TEST(CheckAnswer, ReadingScalingAndTolerance)
{
    struct Case {
        const char* text;
        double answer;
        double scale;
        bool empty, unreadable, correct;
        // The value expected after scaling, in the same unit as answer. Rows for empty and
        // unreadable text expect 0.0 here.
        double value;
    };
    // The two rows for 100 fix the edge of the tolerance: 102 is off by exactly 0.02 and passes,
    // 102,1 is off by 0.021 and fails. An answer of 0 leaves no room at all, so 0,001 is wrong
    // there.
    const Case cases[] = {
        {"  2,38  ", 2.38, 1.0, false, false, true, 2.38},
        {"47", 4.7e-5, 1e-6, false, false, true, 4.7e-5},
        {"47u", 4.7e-5, 1e-6, false, false, true, 4.7e-5},  // own prefix, not scaled twice
        {"0,000047", 4.7e-5, 1e-6, false, false, false, 4.7e-11},
        {"94/2", 4.7e-5, 1e-6, false, false, true, 4.7e-5},  // an expression is scaled
        {"102", 100, 1.0, false, false, true, 102},
        {"102,1", 100, 1.0, false, false, false, 102.1},
        {"1,01", 1, 1.0, false, false, true, 1.01},
        {"   ", 5, 1.0, true, false, false, 0.0},
        {"abc", 5, 1.0, false, true, false, 0.0},
        {"1/0", 5, 1.0, false, true, false, 0.0},
        {"0", 0, 1.0, false, false, true, 0.0},
        {"0,001", 0, 1.0, false, false, false, 0.001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The unit follows the scale, because the rows carry none: scale 1.0 means a plain number,
        // any other row is asked in µF.
        const fl::CheckResult r = fl::checkAnswer(c.text, c.answer, c.scale, c.scale == 1.0 ? "" : "µF");
        EXPECT_EQ(r.empty, c.empty);
        EXPECT_EQ(r.unreadable, c.unreadable);
        EXPECT_EQ(r.correct, c.correct);
        // The margin shrinks with the expected value, which keeps the check meaningful at 4.7e-11.
        // For an expected 0.0 the margin is 0 too, so the value must match exactly.
        EXPECT_NEAR(r.value, c.value, std::abs(c.value) * 1e-12);
        if (c.empty || c.unreadable) {
            // A result that was not judged reports an error of 0, the same as a perfect answer.
            // Callers therefore have to look at empty and unreadable before they trust relError.
            EXPECT_EQ(r.relError, 0.0);
        } else if (c.correct) {
            EXPECT_LE(r.relError, 0.02);
        } else {
            // This also covers the answer 0, where a relative error has nothing to divide by: it
            // must still come out above 0.02, and a NaN would fail the comparison.
            EXPECT_GT(r.relError, 0.02);
        }
    }
}

// The answer read with the task's own unit, a prefix where the unit takes one; another unit is
// named, never marked wrong.
TEST(CheckAnswer, AnswersTypedWithTheirUnit)
{
    // An unreadable row with otherUnit set means a number with the wrong unit; with otherUnit
    // empty, the text could not be read as a number with a unit, as for "abc" and "l = 95,14 m".
    struct Case {
        const char* text;
        double answer;
        double scale;
        const char* unit;
        bool unreadable, correct, unitTyped;
        const char* otherUnit;
    };
    // A typed unit or prefix decides the size by itself and the scale is left out: 0,047 mF and
    // 47000 nF both give 4.7e-5. Scaling "47 µF" once more would give 4.7e-11 and mark a right
    // answer wrong. The bare "47" still needs the scale.
    const Case cases[] = {
        {"22,98", 22.98, 1.0, "A", false, true, false, ""},
        {"22,98 A", 22.98, 1.0, "A", false, true, true, ""},
        {"23", 22.98, 1.0, "A", false, true, false, ""},
        {"22.98A", 22.98, 1.0, "A", false, true, true, ""},
        {"22980 mA", 22.98, 1.0, "A", false, true, true, ""},
        {"30 A", 22.98, 1.0, "A", false, false, true, ""},
        {"22,98 V", 22.98, 1.0, "A", true, false, false, "V"},
        {"226,5 V", 226.5, 1.0, "V", false, true, true, ""},
        {"4,7 kΩ", 4700, 1.0, "Ω", false, true, true, ""},
        {"3,67 %", 3.6667, 1.0, "%", false, true, true, ""},
        {"1500 o/min", 1500, 1.0, "o/min", false, true, true, ""},
        {"48 vindinger", 48, 1.0, "vindinger", false, true, true, ""},
        {"47", 4.7e-5, 1e-6, "µF", false, true, false, ""},
        {"47 µF", 4.7e-5, 1e-6, "µF", false, true, true, ""},
        {"47µF", 4.7e-5, 1e-6, "µF", false, true, true, ""},
        {"47u", 4.7e-5, 1e-6, "µF", false, true, true, ""},
        {"0,047 mF", 4.7e-5, 1e-6, "µF", false, true, true, ""},
        {"47000 nF", 4.7e-5, 1e-6, "µF", false, true, true, ""},
        {"47 V", 4.7e-5, 1e-6, "µF", true, false, false, "V"},
        {"0,85", 0.85, 1.0, "", false, true, false, ""},
        {"0,85 A", 0.85, 1.0, "", true, false, false, "A"},
        {"abc", 5, 1.0, "A", true, false, false, ""},
        // A length in centimetres, as in millimetres.
        {"9514 cm", 95.14, 1.0, "m", false, true, true, ""},
        {"95140 mm", 95.14, 1.0, "m", false, true, true, ""},
        {"l = 95,14 m", 95.14, 1.0, "m", true, false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + c.unit);
        const fl::CheckResult r = fl::checkAnswer(c.text, c.answer, c.scale, c.unit);
        EXPECT_FALSE(r.empty);
        EXPECT_EQ(r.unreadable, c.unreadable);
        EXPECT_EQ(r.correct, c.correct);
        EXPECT_EQ(r.otherUnit, c.otherUnit);
        // Whether the unit was typed is compared for readable answers alone; the false in the
        // unreadable rows is just a filler.
        if (!c.unreadable) {
            EXPECT_EQ(r.unitTyped, c.unitTyped);
        }
    }
}

// Whatever the answer and the unit, the answer written as a person writes it reads back right,
// and a number written with another unit is named, never read as a value.
TEST(CheckAnswer, SeededAnswersReadBackInEveryForm)
{
    const char* const units[] = {"A", "V", "W", "Ω", "Hz", "VAr", "kWh", "kr", "%", "o/min", "Nm", "°"};
    // The fixed seed repeats the same run on a given standard library. The engine's numbers are
    // set by the C++ standard but the distributions' are not, so another library may draw other
    // cases.
    std::mt19937 engine(20261214);
    std::uniform_real_distribution<double> mantissa(1.0, 9.99);
    std::uniform_int_distribution<int> exponent(-1, 3);
    // Both ends of this distribution are included, hence the minus one; without it the index could
    // run one past the array.
    std::uniform_int_distribution<std::size_t> unitAt(0, std::size(units) - 1);
    for (int n = 0; n < 3000; ++n) {
        // Answers run from 0.1 up to just under 9990, so the text is tried both with a leading
        // zero and with up to four digits before the decimal sign.
        const double answer = mantissa(engine) * std::pow(10.0, exponent(engine));
        const std::string unit = units[unitAt(engine)];
        const std::string number = app::formatNumber10(answer);
        // The wrong unit must differ from the one asked. For a task in VAr it is V, the first
        // letter of the right unit, so a reader that matched a mere beginning would be caught.
        const std::string other = unit == "V" ? "A" : "V";
        SCOPED_TRACE(number + " " + unit);
        for (const std::string& text : {number, number + " " + unit, number + unit}) {
            SCOPED_TRACE(text);
            const fl::CheckResult r = fl::checkAnswer(text, answer, 1.0, unit);
            EXPECT_TRUE(r.correct);
            // Far tighter than the 2 % that counts as correct, so digits lost in writing out or
            // reading back the number show up here even when the answer would still pass.
            EXPECT_LE(r.relError, 1e-9);
        }
        const fl::CheckResult wrong = fl::checkAnswer(number + " " + other, answer, 1.0, unit);
        EXPECT_TRUE(wrong.unreadable);
        EXPECT_EQ(wrong.otherUnit, other);
    }
}

TEST(CheckAnswer, UnreadableAnswerSaysWhy)
{
    struct Case {
        const char* text;
        const char* unit;
        const char* said;
    };
    // The rows cover each kind of message: a foreign unit, a unit where none belongs, text that is
    // no number, and a number with two readings. The text is quoted without its outer spaces, and
    // an ambiguous number is quoted alone, 3.750 out of "2*3.750". For µF the example adds the
    // short form 70u.
    const Case cases[] = {
        {"22,98 V", "A", "Jeg kan ikke læse dit svar: det skal skrives i A (du skrev 22,98 V)."},
        {"0,85 A", "", "Jeg kan ikke læse dit svar: det er et tal uden enhed (du skrev 0,85 A)."},
        {" abc ", "V", "Jeg kan ikke læse dit svar (du skrev abc). Skriv et tal, fx 2,38 eller 2,38 V."},
        {"x", "µF", "Jeg kan ikke læse dit svar (du skrev x). Skriv et tal, fx 2,38 eller 2,38 µF eller 70u."},
        {"x", "", "Jeg kan ikke læse dit svar (du skrev x). Skriv et tal, fx 2,38."},
        {" 7.500 ", "W", "7.500 kan betyde 7,5 eller 7500 – skriv 7500 eller 7,5."},
        {"2*3.750", "W", "3.750 kan betyde 3,75 eller 3750 – skriv 3750 eller 3,75."},
        {"4.700u", "µF", "4.700 kan betyde 4,7 eller 4700 – skriv 4700 eller 4,7."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The answer 1.0 plays no part, since these texts must fail before any judging. Wrapping
        // one side in std::string makes the comparison look at the characters and not at two
        // pointers.
        const fl::CheckResult r = fl::checkAnswer(c.text, 1.0, c.unit == std::string("µF") ? 1e-6 : 1.0, c.unit);
        // A fatal check: the message on the next line has a meaning for an unreadable result
        // alone.
        ASSERT_TRUE(r.unreadable);
        EXPECT_EQ(fl::unreadableAnswerText(c.text, c.unit, r), c.said);
    }
}

// The example of a count that cannot be read is a whole number, with its unit where it has one.
TEST(CheckAnswer, AnUnreadableCountIsShownAWholeNumber)
{
    struct Case {
        const char* text;
        const char* unit;
        const char* said;
    };
    // "celler" is not taken for a known unit, so the first row gets the general message and not
    // the one about a number without a unit that "0,85 A" gets.
    const Case cases[] = {
        {"3 celler", "", "Jeg kan ikke læse dit svar (du skrev 3 celler). Skriv et helt tal, fx 12."},
        {"x", "vindinger", "Jeg kan ikke læse dit svar (du skrev x). Skriv et helt tal, fx 12 eller 12 vindinger."},
        {"tre", "dage", "Jeg kan ikke læse dit svar (du skrev tre). Skriv et helt tal, fx 12 eller 12 dage."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const fl::CheckResult r = fl::checkAnswer(c.text, 3.0, 1.0, c.unit);
        ASSERT_TRUE(r.unreadable);
        // The last argument marks the task as a count and changes the example from 2,38 to the
        // whole number 12.
        EXPECT_EQ(fl::unreadableAnswerText(c.text, c.unit, r, true), c.said);
    }
}

// A point before three digits may part thousands: whatever the answer, either reading or
// neither, the text is asked about and never judged; written one way, it is judged.
TEST(CheckAnswer, ATextThatReadsTwoWaysIsAskedAbout)
{
    std::mt19937 engine(8404);
    std::uniform_int_distribution<int> whole(1, 99999), part(0, 999), pick(0, 2);
    for (int n = 0; n < 2000; ++n) {
        const int w = whole(engine), p = part(engine);
        std::string digits = std::to_string(p);
        // Pads to exactly three digits, since 7 must become "007" to look like a group of
        // thousands. The upper limit of 999 on p keeps the unsigned subtraction from wrapping.
        digits.insert(0, 3 - digits.size(), '0');
        const std::string text = std::to_string(w) + "." + digits;
        // For "12.345" the three answers are 12.345, 12345 and 45.4: the decimal reading, the
        // thousands reading, and one that fits neither. The text must be asked about in each case,
        // so the verdict cannot leak which reading was right.
        const double readings[] = {w + p / 1000.0, w * 1000.0 + p, w * 3.7 + 1};
        const double answer = readings[pick(engine)];
        SCOPED_TRACE(text + " for " + std::to_string(answer));
        const fl::CheckResult r = fl::checkAnswer(text, answer, 1.0, "W");
        EXPECT_TRUE(r.unreadable);
        EXPECT_FALSE(r.correct);
        // Searching backwards from position 0 can match at the very start alone, which makes this
        // a test that the message begins with the quoted text.
        EXPECT_EQ(fl::unreadableAnswerText(text, "W", r).rfind(text + " kan betyde ", 0), 0u);
        // Without a separator the digits have one reading. The largest product, 99999999, fits in
        // a 32-bit int.
        const fl::CheckResult oneWay = fl::checkAnswer(std::to_string(w * 1000 + p), answer, 1.0, "W");
        EXPECT_FALSE(oneWay.unreadable);
        // The right verdict varies with the drawn answer: 12345 is correct for 12345 but wrong for
        // 12.345. It is therefore compared with answerAgrees and not with a fixed value.
        EXPECT_EQ(oneWay.correct, fl::answerAgrees(w * 1000.0 + p, answer));
    }
}

// With the decimal point chosen the roles swap: an answer 1500 typed "1,500" is asked about, never
// marked 1000 times too small; "1.500" is 1.5 and judged.
TEST(CheckAnswer, WithTheDecimalPointChosenACommaBeforeThreeDigitsIsAskedAbout)
{
    // The object needs its name: an unnamed temporary would be gone at the end of this line,
    // before the checks that depend on the setting.
    const DisplaySettingsScope decimalPoint(false);
    const fl::CheckResult asked = fl::checkAnswer("1,500", 1500, 1.0, "W");
    EXPECT_TRUE(asked.unreadable);
    EXPECT_FALSE(asked.correct);
    EXPECT_EQ(fl::unreadableAnswerText("1,500", "W", asked), "1,500 kan betyde 1.5 eller 1500 – skriv 1500 eller 1.5.");
    const fl::CheckResult point = fl::checkAnswer("1.500", 1.5, 1.0, "W");
    EXPECT_FALSE(point.unreadable);
    EXPECT_TRUE(point.correct);
    EXPECT_FALSE(fl::checkAnswer("1500", 1500, 1.0, "W").unreadable);
}

TEST(MistakeTip, EveryCandidateWithItsText)
{
    const std::string eta =
        " Har du glemt η – eller ganget med den i stedet for at dele (eller omvendt)? Husk: P₂ på mærkepladen er "
        "den <b>afgivne</b> effekt, så motoren tager P₁ = P₂ / η fra nettet.";
    const std::string cosSuffix =
        " Har du glemt cos φ – eller ganget med den i stedet for at dele (eller omvendt)? Ved vekselstrøm er "
        "P = U · I · cos φ, ikke bare U · I.";
    const std::string units = " Tjek enhederne og præfikserne: mA ↔ A, W ↔ kW, mH ↔ H, mm ↔ m, ms ↔ s.";
    const fl::Exercise plain = task("Ohms lov");
    const fl::Exercise motor = task("Motorens moment");
    const fl::Exercise omega = task("Vinkelfrekvens");
    const fl::Exercise three = task("Trefaset effekt");
    const fl::Exercise cable = task("Spændingsfald i kabel");
    const fl::Exercise par = task("Parallelforbindelse");
    fl::Exercise ac = task("Reaktans");
    // A title without a keyword leaves the source as the one mark of alternating voltage, so the
    // √2 and reactance hints for this task prove that the source is searched.
    ac.title = "X";
    ac.source = "Vekselstrøm";
    const fl::Exercise degrees = task("Vinkel", "°");
    const fl::Exercise ratio = task("Effektfaktor", "");
    const double tau = 6.283185307179586;

    struct Case {
        // Points at the exercises declared above, so one task can serve many rows and must outlive
        // the table.
        const fl::Exercise* t;
        double answer;
        double typed;
        std::string tip;
    };
    const fl::Exercise etaTask = withGiven(plain, "eta", 0.8);
    const fl::Exercise cosTask = withGiven(plain, "cosphi", 0.8);
    // Typing 5 for 10 is both η = 0.5 times the answer and plainly half of it. The row expects the
    // η text, so a given η has to win over the factor of 2.
    const fl::Exercise etaHalf = withGiven(withGiven(plain, "eta", 0.9), "eta", 0.5);  // the last one counts
    // Some numbers fit two hints, and the rows fix which wins. For 10, typing 0.1 is both the
    // inverse and a hundredth, and the inverse is expected; the hundredth is therefore shown with
    // 7 and 0.07, whose inverse would be 0.143. Near the end, 10.8 is 8 % off and counts as close,
    // while 12 is 20 % off and gets no hint. For 1 the inverse, square and root are all 1, and
    // 1.05 lies too far off to match them.
    const Case cases[] = {
        {&etaTask, 10, 8, "Dit svar er η gange for lille." + eta},
        {&etaTask, 10, 12.5, "Dit svar er η gange for stort." + eta},
        {&etaHalf, 10, 5, "Dit svar er η gange for lille." + eta},
        {&cosTask, 10, 8, "Dit svar er cos φ gange for lille." + cosSuffix},
        {&cosTask, 10, 12.5, "Dit svar er cos φ gange for stort." + cosSuffix},
        {&motor, 10, 20,
         "Dit svar er dobbelt så stort som facit. Har du brugt antal <b>poler</b> i stedet for antal "
         "<b>polpar</b>? p = antal poler / 2 (en 4-polet motor har 2 polpar)."},
        {&motor, 10, 5,
         "Dit svar er halvt så stort som facit. Har du brugt antal <b>poler</b> i stedet for antal "
         "<b>polpar</b>? p = antal poler / 2."},
        {&motor, 10, 600,
         "Dit svar er 60 gange for stort. Har du blandet omdrejninger pr. minut og pr. sekund? "
         "Husk 60 i n<sub>s</sub> = 60 · f / p og i ω = 2 · π · n / 60."},
        {&motor, 10, 10.0 / 60,
         "Dit svar er 60 gange for lille. Har du blandet omdrejninger pr. minut og pr. sekund? "
         "Husk 60 i n<sub>s</sub> = 60 · f / p."},
        {&omega, 10, 10 / tau, "Dit svar er 2π gange for lille. Husk ω = 2 · π · f."},
        {&omega, 10, 10 * tau, "Dit svar er 2π gange for stort. f = ω / (2 · π)."},
        {&three, 400, 230.9,
         "Dit svar er √3 gange for lille. Har du glemt √3 – fx i P = U<sub>N</sub> · I<sub>N</sub> "
         "· √3 · cos φ, eller blandet fase- og netstørrelser (U<sub>F</sub> = U<sub>N</sub>/√3, "
         "I<sub>F</sub> = I<sub>N</sub>/√3)?"},
        {&plain, 10, 5.7735, "Dit svar er √3 gange for lille."},
        {&three, 10, 17.32,
         "Dit svar er √3 gange for stort. Har du blandet netspænding og fasespænding (U<sub>F</sub> "
         "= U<sub>N</sub>/√3) eller net- og fasestrøm (I<sub>F</sub> = I<sub>N</sub>/√3)?"},
        {&plain, 10, 17.32, "Dit svar er √3 gange for stort."},
        {&cable, 10, 5,
         "Dit svar er halvt så stort som facit. Har du glemt, at lederlængden er 2 × kabellængden "
         "(strømmen løber frem og tilbage)?"},
        {&plain, 10, 5, "Dit svar er præcis halvt så stort som facit – har du glemt en faktor 2?"},
        {&cable, 10, 20,
         "Dit svar er dobbelt så stort som facit. Har du ganget kabellængden med 2 to gange – eller "
         "brugt 2 × længden i trefaset?"},
        {&plain, 10, 20, "Dit svar er præcis dobbelt så stort som facit."},
        {&three, 10, 30,
         "Dit svar er 3 gange for stort. Har du blandet effekten i én fase og den samlede effekt – "
         "eller stjerne og trekant (P<sub>Δ</sub> = 3 · P<sub>Y</sub>)?"},
        {&plain, 10, 30, "Dit svar er 3 gange for stort."},
        {&three, 10, 3.333,
         "Dit svar er 3 gange for lille. Har du kun regnet én fase med (P = 3 · U<sub>F</sub> · "
         "I<sub>F</sub> · cos φ) – eller blandet stjerne og trekant?"},
        {&plain, 10, 3.333, "Dit svar er 3 gange for lille."},
        {&par, 10, 0.1,
         "Dit svar er det omvendte af facit. Har du glemt at tage 1/… til sidst? Ved parallelle "
         "modstande: R = 1 / (1/R₁ + 1/R₂ + …)."},
        {&plain, 10, 0.1,
         "Dit svar er det omvendte af facit (1 delt med svaret). Har du glemt at tage 1/… til sidst, "
         "eller byttet om på tæller og nævner?"},
        {&plain, 10, 100, "Dit svar er facit i anden. Har du glemt at tage kvadratroden (√) til sidst?"},
        {&plain, 10, 3.1623, "Dit svar er kvadratroden af facit. Har du glemt at sætte i anden (²)?"},
        {&plain, 10, 10000, "Dit svar er 1000 gange for stort." + units},
        {&plain, 10, 0.01, "Dit svar er 1000 gange for lille." + units},
        {&plain, 10, 1e7, "Dit svar er en million gange for stort. Husk µ = 10⁻⁶: 50 µF = 50·10⁻⁶ F."},
        {&plain, 10, 1e-5,
         "Dit svar er en million gange for lille. Skriv kapaciteter i µF (fx 47 eller 47u) – eller "
         "husk 10⁻⁶."},
        {&ac, 10, 14.142,
         "Dit svar er √2 gange for stort. Har du brugt maksimalværdien i stedet for effektværdien "
         "(U<sub>eff</sub> = U<sub>max</sub> / √2)?"},
        {&ac, 10, 7.0711,
         "Dit svar er √2 gange for lille. Har du blandet effektværdi og maksimalværdi "
         "(U<sub>max</sub> = U<sub>eff</sub> · √2)?"},
        {&plain, 10, 14.142, ""},  // no alternating voltage: no peak value to mix up
        {&ac, 10, 10 * tau, "Dit svar er 2π gange for stort. Har du blandet X og L (X<sub>L</sub> = 2 · π · f · L)?"},
        {&plain, 10, 10 * tau, "Dit svar er 2π gange for stort."},
        {&ac, 10, 10 / tau,
         "Dit svar er 2π gange for lille. Har du glemt 2 · π i X = 2 · π · f · L eller "
         "X<sub>C</sub> = 1/(2 · π · f · C)?"},
        {&plain, 10, 10 / tau, "Dit svar er 2π gange for lille."},
        {&plain, 10, 1000, "Dit svar er 100 gange for stort – har du blandet procent og decimaltal?"},
        {&plain, 7, 0.07, "Dit svar er 100 gange for lille – skal svaret være i procent (× 100)?"},
        {&plain, 10, -10, "Talværdien er rigtig, men fortegnet er forkert."},
        {&degrees, 30, 0.5236,
         "Dit svar ser ud til at være i radianer. Vinkler skal være i grader – sæt "
         "lommeregneren til DEG."},
        {&degrees, 30, 0.866, "Du har angivet cos φ – der skal svares med selve vinklen φ (φ = cos⁻¹(…))."},
        {&ratio, 0.5, 60, "Du har angivet vinklen φ – der skal svares med cos φ (et tal mellem 0 og 1)."},
        {&ratio, 0.5, 1.0472, "Du har angivet vinklen i radianer – der skal svares med cos φ."},
        {&plain, 10, 10.8,
         "Du er tæt på. Forskellen skyldes nok afrunding undervejs – brug flere decimaler i "
         "mellemregningerne."},
        {&plain, 1, 1.05,
         "Du er tæt på. Forskellen skyldes nok afrunding undervejs – brug flere decimaler i "
         "mellemregningerne."},
        {&plain, 10, 12, ""},
        {&plain, -4, 2, ""},   // √ of a negative answer is skipped, not matched
        {&plain, 0, 0.5, ""},  // an answer of 0 has no candidates and no closeness
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t->title + " a=" + std::to_string(c.answer) + " typed=" + std::to_string(c.typed));
        // The typed value comes first in the call, the reverse of the order in the table. Swapping
        // them would turn each "too large" into "too small".
        EXPECT_EQ(fl::mistakeTip(c.typed, c.answer, *c.t), c.tip);
    }
}

TEST(MistakeTip, KeywordsAreLoweredAsciiOnly)
{
    // "TREFASET" lowers to the keyword; the category and the question count too.
    fl::Exercise upper = task("TREFASET");
    // 17.32 is √3 times 10. The quoted sentence is what a task without a three-phase keyword gets,
    // so meeting it here would mean the capitals were not lowered.
    EXPECT_NE(fl::mistakeTip(17.32, 10, upper), "Dit svar er √3 gange for stort.");
    fl::Exercise inCategory = task("Effekt");
    // The title holds no cable keyword, so the cable version of the half-size hint can come from
    // the category alone.
    inCategory.category = "sub:Kabelberegning|Andet";
    EXPECT_NE(fl::mistakeTip(5, 10, inCategory),
              "Dit svar er præcis halvt så stort som facit – har du glemt en faktor 2?");
    // "Ω" is not lowered into "ω": no angular-frequency reading for a resistance in Ω.
    fl::Exercise ohm = task("Modstand i Ω", "Ω");
    // A task about ω would get the same sentence with "Husk ω = 2 · π · f." added, so the exact
    // match shows that the resistance was not taken for one.
    EXPECT_EQ(fl::mistakeTip(10 / 6.283185307179586, 10, ohm), "Dit svar er 2π gange for lille.");
}

// The √2 tip names a peak value taken for an effective one: offered on a task that asks an
// alternating voltage or current, or a power worked from one it gives, and on no other, whatever
// the ratio of the answer typed. The formula tasks are made as the engine makes them: the
// formula's practice key, the asked quantity's unit, the others given with theirs.
TEST(MistakeTip, TheSquareRootOfTwoTipOnlyWhereAPeakValueCanBeMixedUp)
{
    const std::string tooLarge =
        "Dit svar er √2 gange for stort. Har du brugt maksimalværdien i stedet for effektværdien "
        "(U<sub>eff</sub> = U<sub>max</sub> / √2)?";
    const std::string tooSmall =
        "Dit svar er √2 gange for lille. Har du blandet effektværdi og maksimalværdi "
        "(U<sub>max</sub> = U<sub>eff</sub> · √2)?";
    const auto formulaTask = [](const char* id, const char* asked) {
        const fl::Formula* f = fl::findFormula(id);
        EXPECT_NE(f, nullptr) << id;
        fl::Exercise e;
        e.ok = true;
        e.kind = "formel";
        e.title = f->title;
        e.category = fl::practiceKey(*f);
        // The asked variable lends its unit and the others become givens. Each given is 10, so one
        // that enters as a factor, such as η, points to ten times or a tenth of the answer, far
        // from √2.
        for (const fl::FormulaVar& var : f->vars) {
            if (var.symbol == asked)
                e.unit = var.unit == "F" ? "µF" : var.unit;
            else
                e.givens.emplace_back(var.symbol, 10, var.unit);
        }
        return e;
    };
    // The category has the form mode, bar, title that circuit tasks are built with, but the source
    // stays empty, so the category must be enough to tell alternating from direct current.
    const auto otherTask = [](const char* category, const char* title, const char* unit) {
        fl::Exercise e = task(title, unit);
        e.category = category;
        return e;
    };
    struct Case {
        fl::Exercise task;
        bool offered;
    };
    // Being on alternating current is not enough: the asked unit counts too. The same RL circuit
    // is offered the hint in A but not in Ω, and a formula for power qualifies when it also holds
    // a voltage or current, as "Pac" does and "motTab" does not.
    const Case cases[] = {
        // Formula tasks by group.
        {formulaTask("eff", "Ueff"), true},
        {formulaTask("acInst", "u_t"), true},
        {formulaTask("XL", "XL"), false},
        {formulaTask("Pac", "P"), true},
        {formulaTask("Pac", "I"), true},
        {formulaTask("pRL", "I"), true},
        {formulaTask("kompQ", "QC"), false},
        {formulaTask("kompC", "C"), false},  // a compensation task's capacitance
        {formulaTask("trU", "U2"), true},
        {formulaTask("tfP", "I_N"), true},
        {formulaTask("motI3", "P_2"), true},
        {formulaTask("motTab", "P_tab"), false},  // "Motorens tab": powers only
        {formulaTask("motSlip", "nr"), false},
        {formulaTask("instZs", "I_a"), true},
        {formulaTask("ohm", "U"), false},  // direct current
        {formulaTask("power", "P"), false},
        {formulaTask("batt", "I"), false},
        {formulaTask("enJ", "P"), false},
        {formulaTask("pyth", "c"), false},
        {formulaTask("sinV", "mod"), false},
        // Circuit tasks by mode.
        {otherTask("circ:ac|RL i serie", "RL i serie", "A"), true},
        {otherTask("circ:ac|RC parallel", "RC parallel", "V"), true},
        {otherTask("circ:ac|RL i serie", "RL i serie", "Ω"), false},
        {otherTask("circ:ac|RLC i serie", "RLC i serie", "µF"), false},
        {otherTask("circ:dc|Serieforbindelse", "Serieforbindelse", "A"), false},
        {otherTask("circ:dc|Serieforbindelse", "Serieforbindelse", "V"), false},
        // Word problems, each on the mains.
        {otherTask("tekst:kedel", "Elkedel", "A"), true},
        {otherTask("tekst:kabel", "Kabel til carport", "V"), true},
        {otherTask("tekst:komp", "Kompensering", "µF"), false},
        {otherTask("tekst:kedel", "Elkedel", "kr"), false},
        {otherTask("tekst:kedel", "Elkedel", "Ω"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.task.category + " in " + c.task.unit);
        const double answer = 33.21;
        // Comparing the equality with offered tests both ways in one line: the full text must
        // appear where it is allowed and must not where it is not.
        EXPECT_EQ(fl::mistakeTip(answer * std::sqrt(2.0), answer, c.task) == tooLarge, c.offered);
        EXPECT_EQ(fl::mistakeTip(answer / std::sqrt(2.0), answer, c.task) == tooSmall, c.offered);
        // Within the 2 % a candidate allows: 46,06 for 33,21 µF matched √2 on every task.
        EXPECT_EQ(fl::mistakeTip(46.06, answer, c.task) == tooLarge, c.offered);
        if (!c.offered) {
            // Stricter than the comparisons above: a hint about √2 in some other wording would
            // fail here as well.
            EXPECT_EQ(fl::mistakeTip(answer * std::sqrt(2.0), answer, c.task).find("√2"), std::string::npos);
        }
    }
}

}  // namespace
