#include "core/value_ranges.h"

#include <limits>

#include <gtest/gtest.h>

#include "core/html_text_test_support.h"

using namespace fl;

TEST(ValueRanges, RefusalNamesTheFieldAndQuotesTheText)
{
    struct Case {
        Quantity quantity;
        double value;
        const char* typed;
        const char* said;  // "" for an accepted value
    };
    const Case cases[] = {
        {Quantity::Length, -15, "-15", "Længden l kan ikke være negativ (du skrev -15)."},
        {Quantity::Length, 0, "0", "Længden l skal være større end 0 (du skrev 0)."},
        {Quantity::Length, 15, "15", ""},
        {Quantity::LengthOrZero, 0, "0", ""},
        {Quantity::LengthOrZero, -1e-9, "-1n", "Længden l kan ikke være negativ (du skrev -1n)."},
        {Quantity::ResistanceOrZero, 0, "0", ""},
        {Quantity::ReactancePerKm, 0, "0", ""},
        {Quantity::TripFactor, 1, "1", ""},
        {Quantity::TripFactor, 0.5, "0,5", "Faktoren l skal være mindst 1 (du skrev 0,5)."},
        {Quantity::PowerFactor, 1, "1", ""},
        {Quantity::PowerFactor, 0, "0", "Effektfaktoren l skal være større end 0 og højst 1 (du skrev 0)."},
        {Quantity::PowerFactor, 1.2, "1,2", "Effektfaktoren l skal være større end 0 og højst 1 (du skrev 1,2)."},
        {Quantity::Efficiency, 1, "100 %", ""},
        {Quantity::Efficiency, 150, "150",
         "Virkningsgraden l skal være større end 0 og højst 1 (eller 100 %) (du skrev 150)."},
        {Quantity::Simultaneity, 1, "1", ""},
        {Quantity::Simultaneity, 5, "5", "Samtidighedsfaktoren l skal være større end 0 og højst 1 (du skrev 5)."},
        {Quantity::Simultaneity, 0, "0", "Samtidighedsfaktoren l skal være større end 0 og højst 1 (du skrev 0)."},
        {Quantity::Expansion, 1, "1", ""},
        {Quantity::Expansion, 0.5, "0,5", "Udvidelsesfaktoren l skal være mindst 1 (du skrev 0,5)."},
        {Quantity::Reactance, 0, "0", ""},
        {Quantity::Reactance, -5, "-5", "Reaktansen l kan ikke være negativ (du skrev -5)."},
        {Quantity::DropLimit, 99.9, "99,9", ""},
        {Quantity::DropLimit, 100, "100",
         "Grænsen for spændingsfaldet l skal være større end 0 og mindre end 100 % (du skrev 100)."},
        {Quantity::DropLimit, 150, "150",
         "Grænsen for spændingsfaldet l skal være større end 0 og mindre end 100 % (du skrev 150)."},
        {Quantity::DropLimit, 0, "0",
         "Grænsen for spændingsfaldet l skal være større end 0 og mindre end 100 % (du skrev 0)."},
        {Quantity::HoursPerDay, 24, "24", ""},
        {Quantity::HoursPerDay, 0, "0", ""},
        {Quantity::HoursPerDay, 30, "30", "Timetallet pr. dag l kan højst være 24 (du skrev 30)."},
        {Quantity::HoursPerDay, -2, "-2", "Timetallet pr. dag l kan ikke være negativt (du skrev -2)."},
        {Quantity::Days, 0, "0", ""},
        {Quantity::Days, -1, "-1", "Antallet af dage l kan ikke være negativt (du skrev -1)."},
        {Quantity::Price, 0, "0", ""},
        {Quantity::EnergyPrice, 2.5, "2,5", ""},
        {Quantity::EnergyPrice, 0, "0", "Elprisen l skal være større end 0 (du skrev 0)."},
        {Quantity::Temperature, -273.15, "-273,15", ""},
        {Quantity::Temperature, -500, "-500",
         "Temperaturen l kan ikke være under det absolutte nulpunkt, −273,15 °C (du skrev -500)."},
        {Quantity::Voltage, -230, " <b>-230</b> ", "Spændingen l kan ikke være negativ (du skrev <b>-230</b>)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::string html = rangeRefusal(c.quantity, c.value, fieldLabel(c.quantity, "l"), c.typed);
        EXPECT_EQ(app::readableText(html), c.said);
        EXPECT_EQ(html.find("<b>"), std::string::npos);  // the typed text is escaped
        EXPECT_EQ(inRange(c.quantity, c.value), std::string(c.said).empty());
    }
}

TEST(ValueRanges, NonFiniteIsNeverInRange)
{
    EXPECT_FALSE(inRange(Quantity::Length, std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(inRange(Quantity::Temperature, std::numeric_limits<double>::quiet_NaN()));
}

TEST(ValueRanges, RefusalsOfSeveralFieldsSkipBlankOnes)
{
    const std::map<std::string, double> values{{"I", -10}, {"l", 20}, {"R_l", -1}};
    const std::map<std::string, std::string> texts{{"I", "-10"}, {"l", "20"}, {"R_l", "-1"}};
    const std::string said = rangeRefusals(values, texts,
                                           {{"U", Quantity::Voltage},
                                            {"I", Quantity::Current},
                                            {"l", Quantity::Length},
                                            {"R_l", Quantity::ResistancePerKm}});
    EXPECT_EQ(
        app::readableText(said),
        "Strømmen I kan ikke være negativ (du skrev -10). Modstanden pr. km Rl kan ikke være negativ (du skrev -1).");
    EXPECT_EQ(rangeRefusals(values, texts, {{"l", Quantity::Length}}), "");
}
