/*
 * Checks that typed texts read correctly in the unit of their cell or source field. The first test
 * goes through a table of kinds, keys and texts, taking the unit and the name from cellUnit,
 * sourceUnit and cellVarName, so a wrong mapping there fails as well as a wrong reading. The
 * second checks the precision a typed text implies, and the third draws random numbers, prefixes
 * and spellings. Values are compared through near, and refusals by searching for a part of the
 * Danish sentence.
 */
#include "circuit/model/cell_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/format.h"

using namespace fl;

namespace {

// Builds a lone node without a circuit around it. The name is set by hand because assignNames,
// which otherwise gives it, needs a whole circuit, and cellVarName builds its result from it.
CNodePtr part(const std::string& kind, const std::string& name)
{
    auto node = std::make_shared<CNode>();
    node->kind = kind;
    node->name = name;
    node->id = "n1";
    return node;
}

// The tolerance is relative to b, the expected value, so it suits 47e-6 as well as 2.2e6: for 4700
// it allows 4.7e-9. When b is 0 only an exact 0 passes, and a NaN on either side fails.
bool near(double a, double b)
{
    return std::fabs(a - b) <= 1e-12 * std::fabs(b);
}

// Every kind of cell: a row gives the value in the cell's unit, or the sentence naming the cell.
TEST(CircuitCellValues, EachCellReadsInTheUnitOfItsQuantity)
{
    struct Row {
        const char* kind;  // the node's kind, or "src" for a source field
        const char* key;
        const char* typed;
        double value;          // NaN: refused
        const char* sentence;  // the refusal, "" when read
    };
    const double no = std::nan("");
    // A refusal row gives only a piece of the sentence. Where it starts with the name's markup, as
    // in "R<sub>L1</sub></span> skal", it also pins the name that cellVarName chose for that key.
    const Row rows[] = {
        // a resistor's value
        {"R", "v", "4700", 4700, ""},
        {"R", "v", "4700 Ω", 4700, ""},
        {"R", "v", "4,7 kΩ", 4700, ""},
        {"R", "v", "4,7kΩ", 4700, ""},
        {"R", "v", "4,7k", 4700, ""},
        {"R", "v", "4,7 kohm", 4700, ""},
        {"R", "v", "4.7 KOHM", 4700, ""},
        {"R", "v", "2,2 MΩ", 2.2e6, ""},
        {"R", "v", "5 V", no, "R<sub>1</sub></span> skal skrives i Ω (du skrev 5 V)."},
        {"R", "v", "4,7·10³", 4700, ""},
        // a coil's value and own resistance
        {"L", "v", "0,1 H", 0.1, ""},
        {"L", "v", "100 mH", 0.1, ""},
        {"L", "v", "100m", 0.1, ""},
        {"L", "v", "100 mh", 0.1, ""},
        {"L", "v", "0,1 F", no, "skal skrives i H (du skrev 0,1 F)."},
        {"L", "r", "12 Ω", 12, ""},
        {"L", "r", "12 A", no, "R<sub>L1</sub></span> skal skrives i Ω (du skrev 12 A)."},
        // a capacitor's value
        {"C", "v", "47 µF", 47e-6, ""},
        {"C", "v", "47u", 47e-6, ""},
        {"C", "v", "47 uf", 47e-6, ""},
        {"C", "v", "47 μF", 47e-6, ""},
        {"C", "v", "330,19·10⁻⁶", 330.19e-6, ""},
        {"C", "v", "47 µH", no, "skal skrives i F (du skrev 47 µH)."},
        // the known voltage, current and power of a part, a group's resistance
        {"R", "U", "230 V", 230, ""},
        {"R", "U", "0,4 kV", 400, ""},
        {"R", "U", "230", 230, ""},
        {"R", "U", "230 v", 230, ""},
        {"R", "U", "230 A", no, "U<sub>R1</sub></span> skal skrives i V (du skrev 230 A)."},
        {"R", "I", "0,5 A", 0.5, ""},
        {"R", "I", "500 mA", 0.5, ""},
        {"R", "I", "500m", 0.5, ""},
        {"R", "I", "500 ma", 0.5, ""},
        {"R", "I", "−0,5 A", -0.5, ""},
        {"R", "I", "0,5 W", no, "I<sub>R1</sub></span> skal skrives i A (du skrev 0,5 W)."},
        {"R", "P", "1,5 kW", 1500, ""},
        {"R", "P", "1500 VA", no, "P<sub>R1</sub></span> skal skrives i W (du skrev 1500 VA)."},
        {"S", "R", "1 kΩ", 1000, ""},
        // meters show their own quantity
        {"A", "v", "30 mA", 0.03, ""},
        {"V", "v", "12 V", 12, ""},
        {"V", "v", "12 A", no, "skal skrives i V (du skrev 12 A)."},
        // source fields
        {"src", "U", "230 V", 230, ""},
        {"src", "f", "50 Hz", 50, ""},
        {"src", "f", "50 hz", 50, ""},
        {"src", "f", "0,05 kHz", 50, ""},
        {"src", "f", "50 s", no, "f</span> skal skrives i Hz (du skrev 50 s)."},
        {"src", "I", "500 mA", 0.5, ""},
        {"src", "P", "2 kW", 2000, ""},
        {"src", "Z", "1,2 kΩ", 1200, ""},
        {"src", "cos", "0,8", 0.8, ""},
        {"src", "cos", "80 %", 0.8, ""},
        {"src", "cos", "0,8 V", no, "skal skrives som et tal uden enhed (du skrev 0,8 V)."},
        // a calculation as before
        {"src", "U", "400/√3", 400 / std::sqrt(3.0), ""},
    };
    for (const Row& row : rows) {
        // Names the row in a failure's output, since every row runs through the same checks below.
        SCOPED_TRACE(std::string(row.kind) + " " + row.key + " «" + row.typed + "»");
        const bool source = std::string(row.kind) == "src";
        // A source field has no node. The null pointer is never dereferenced, because the choices
        // of unit and name below test source first. A part is named by its kind and 1, so kind "L"
        // gives "L1", and its key "r" then gives "R_L1".
        const CNodePtr node = source ? nullptr : part(row.kind, std::string(row.kind) + "1");
        const std::string unit = source ? sourceUnit(row.key) : cellUnit(*node, row.key);
        // The std::string makes this a comparison of text; two const char pointers would be
        // compared by address. The field's key is "cos", but its message uses the name "cosphi".
        const std::string name =
            source ? std::string(row.key == std::string("cos") ? "cosphi" : row.key) : cellVarName(node, row.key);
        // The text is read directly instead of through cellReading, since source rows have no node
        // to hold it.
        const double value = app::readQuantity(row.typed, unit).value;
        const std::string refusal = circuitUnitRefusal(app::readQuantity(row.typed, unit), name);
        if (std::isnan(row.value)) {
            // The reading itself must carry NaN, not just a refusal: drawnCellValue returns the
            // reading's value without looking at the refusal.
            EXPECT_TRUE(std::isnan(value)) << value;
            EXPECT_NE(refusal.find(row.sentence), std::string::npos) << refusal;
        } else {
            EXPECT_TRUE(near(value, row.value)) << value;
            // A text that reads must give no sentence at all, because solvedValue turns any
            // refusal into NaN.
            EXPECT_EQ(refusal, "");
        }
    }
}

// Half a unit in the last typed digit, in the cell's unit whatever prefix or unit carried it.
TEST(CircuitCellValues, TypedPrecisionFollowsThePrefix)
{
    struct Row {
        const char* typed;
        const char* unit;
        double half;
    };
    // In "4,7k" the last digit counts 0.1 k = 100 Ω, so half is 50, while "4700" counts single
    // ohms and gives 0.5. "80 %" counts 0.01, so half is 0.005, and "0 kΩ" still has a precision
    // of 500 although its value is 0. A calculation such as "230/√3" has no last typed digit and
    // gives 0.
    const Row rows[] = {
        {"4,7k", "Ω", 50},       {"4,7 kΩ", "Ω", 50},    {"4,7 kohm", "Ω", 50},          {"4700", "Ω", 0.5},
        {"47 µF", "F", 0.5e-6},  {"47u", "F", 0.5e-6},   {"0,1 H", "H", 0.05},           {"100 mH", "H", 0.5e-3},
        {"500 mA", "A", 0.5e-3}, {"0,50 A", "A", 0.005}, {"330,19·10⁻⁶", "F", 0.005e-6}, {"80 %", "", 0.005},
        {"230/√3", "V", 0},      {"0 kΩ", "Ω", 500},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.typed) + " in " + row.unit);
        const app::QuantityReading reading = app::readQuantity(row.typed, row.unit);
        // Stops the test at a text that did not read, as its precision would mean nothing.
        ASSERT_TRUE(reading.ok());
        EXPECT_TRUE(row.half == 0 ? reading.halfUnit == 0 : near(reading.halfUnit, row.half)) << reading.halfUnit;
    }
}

// Over random values, prefixes and spellings: a value written with any prefix of the cell's unit
// reads as the number times the prefix, and in the unit of another quantity is refused.
TEST(CircuitCellValues, AnyPrefixAndSpellingReadsAndAnyOtherUnitIsRefused)
{
    // The symbol is the unit handed to readQuantity, and the spellings are what a user may write
    // for it. Units with fewer than three spellings repeat one, so that the draw below can always
    // pick among three.
    struct Unit {
        const char* symbol;
        const char* spellings[3];
    };
    const Unit units[] = {{"Ω", {"Ω", "ohm", "OHM"}}, {"H", {"H", "H", "H"}}, {"F", {"F", "f", "F"}},
                          {"V", {"V", "v", "V"}},     {"A", {"A", "a", "A"}}, {"W", {"W", "w", "W"}},
                          {"Hz", {"Hz", "hz", "HZ"}}};
    // "µ" and "u" share a factor, since both are accepted for micro.
    const std::pair<const char*, double> prefixes[] = {{"", 1},    {"m", 1e-3}, {"µ", 1e-6}, {"u", 1e-6},
                                                       {"k", 1e3}, {"M", 1e6},  {"n", 1e-9}};
    // The fixed seed gives the same sequence on every run, so a failing trial can be repeated.
    // Adding or moving a draw in the loop changes all the trials after it.
    std::mt19937 random(2024);
    for (int trial = 0; trial < 3000; ++trial) {
        const Unit& unit = units[random() % std::size(units)];
        const Unit& other = units[random() % std::size(units)];
        const auto& [prefix, factor] = prefixes[random() % std::size(prefixes)];
        const int mantissa = static_cast<int>(random() % 100000);
        const int decimals = static_cast<int>(random() % 4);
        // The mantissa runs from 0 to 99999 and is divided by 1, 10, 100 or 1000. Mantissa 125
        // with one decimal is 12.5, which with prefix "k" and spelling "ohm" must read as 12500 in
        // Ω.
        const double number = mantissa / std::pow(10.0, decimals);
        const std::string written = app::formatNumber(number, 12);
        const std::string spelling = unit.spellings[random() % 3];
        // The space before the prefix comes in about half the trials, as both "4,7 kΩ" and "4,7kΩ"
        // are valid.
        const std::string typed = written + (random() % 2 ? " " : "") + prefix + spelling;
        SCOPED_TRACE(typed + " in " + unit.symbol);
        const double value = app::readQuantity(typed, unit.symbol).value;
        EXPECT_TRUE(near(value, number * factor) || (number == 0 && value == 0)) << value;
        // Both units come from the same list, so about one trial in seven draws the same unit
        // twice and has nothing to refuse.
        if (std::string(other.symbol) == unit.symbol) continue;
        const std::string wrong = written + " " + prefix + other.symbol;
        EXPECT_TRUE(std::isnan(app::readQuantity(wrong, unit.symbol).value)) << wrong;
        // The sentence must name the unit the cell wants, not the one typed; "X" merely stands in
        // as the cell's name.
        EXPECT_NE(circuitUnitRefusal(app::readQuantity(wrong, unit.symbol), "X")
                      .find(std::string("skrives i ") + unit.symbol),
                  std::string::npos)
            << wrong;
    }
}

}  // namespace
