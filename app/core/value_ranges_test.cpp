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

// Counts take whole numbers only; lengths of geometry are refused as not above 0 whatever their
// sign; angles name their bounds in degrees; a quantity of either sign has no bound to break. A
// count worked out is only held to its range: a worked count that is not whole is no refusal.
TEST(ValueRanges, CountsAreWholeAndAnglesNameTheirDegrees)
{
    struct Case {
        Quantity quantity;
        double value;
        const char* typed;
        const char* said;  // "" for an accepted value
    };
    const Case cases[] = {
        {Quantity::Turns, 1000, "1000", ""},
        {Quantity::Turns, 1000.5, "1000,5", "Antallet af vindinger l skal være et helt tal (du skrev 1000,5)."},
        {Quantity::Turns, 0.5, "0,5", "Antallet af vindinger l skal være et helt tal (du skrev 0,5)."},
        {Quantity::Turns, 0, "0", "Antallet af vindinger l skal være større end 0 (du skrev 0)."},
        {Quantity::Turns, -3, "-3", "Antallet af vindinger l kan ikke være negativt (du skrev -3)."},
        {Quantity::Cells, 2.5, "2,5", "Antallet af celler l skal være et helt tal (du skrev 2,5)."},
        {Quantity::Cells, 1, "1", ""},
        {Quantity::PolePairs, 1.5, "1,5", "Antallet af polpar l skal være et helt tal (du skrev 1,5)."},
        {Quantity::Edges, 3, "3", ""},
        {Quantity::Edges, 2, "2", "Antallet af kanter l skal være mindst 3 (du skrev 2)."},
        {Quantity::Edges, 4.5, "4,5", "Antallet af kanter l skal være et helt tal (du skrev 4,5)."},
        {Quantity::Days, 182.5, "182,5", "Antallet af dage l skal være et helt tal (du skrev 182,5)."},
        {Quantity::Side, -3, "-3", "Siden l skal være større end 0 (du skrev -3)."},
        {Quantity::Side, 0, "0", "Siden l skal være større end 0 (du skrev 0)."},
        {Quantity::Radius, -5, "−5", "Radien l skal være større end 0 (du skrev −5)."},
        {Quantity::Area, -1, "-1", "Arealet l skal være større end 0 (du skrev -1)."},
        {Quantity::RightAngle, 90, "90", "Vinklen l skal være større end 0° og mindre end 90° (du skrev 90)."},
        {Quantity::RightAngle, -30, "-30", "Vinklen l skal være større end 0° og mindre end 90° (du skrev -30)."},
        {Quantity::RightAngle, 89.99, "89,99", ""},
        {Quantity::TriangleAngle, 180, "180", "Vinklen l skal være større end 0° og mindre end 180° (du skrev 180)."},
        {Quantity::PolygonAngle, 59.9, "59,9", "Vinklen l skal være mindst 60° (du skrev 59,9)."},
        {Quantity::PolygonAngle, 180, "180", "Vinklen l skal være mindre end 180° (du skrev 180)."},
        {Quantity::ArcAngle, 360, "360", ""},
        {Quantity::ArcAngle, 361, "361", "Vinklen l skal være større end 0° og højst 360° (du skrev 361)."},
        {Quantity::AngleSum, 179, "179", "Vinkelsummen l skal være mindst 180° (du skrev 179)."},
        {Quantity::PhaseAngle, -90, "-90", ""},
        {Quantity::PhaseAngle, -90.5, "-90,5", "Vinklen l skal være mindst −90° (du skrev -90,5)."},
        {Quantity::PhaseAngle, 90.5, "90,5", "Vinklen l kan højst være 90° (du skrev 90,5)."},
        {Quantity::DirectionAngle, -360.5, "-360,5", "Vinklen l skal være mindst −360° (du skrev -360,5)."},
        {Quantity::DropPerCent, 100.5, "100,5", "Spændingsfaldet l kan højst være 100 % (du skrev 100,5)."},
        {Quantity::DropPerCent, -1, "-1", "Spændingsfaldet l kan ikke være negativt (du skrev -1)."},
        {Quantity::Slip, 0, "0", ""},
        {Quantity::ReactivePower, -500, "-500", ""},
        {Quantity::VectorComponent, -1e9, "-1G", ""},
        {Quantity::Energy, 0, "0", ""},
        {Quantity::Energy, -60, "-60", "Energien l kan ikke være negativ (du skrev -60)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::string html = rangeRefusal(c.quantity, c.value, fieldLabel(c.quantity, "l"), c.typed);
        EXPECT_EQ(app::readableText(html), c.said);
        EXPECT_EQ(typedValuePossible(c.quantity, c.value), std::string(c.said).empty());
    }
    EXPECT_TRUE(inRange(Quantity::Turns, 52.17));
    EXPECT_EQ(resultRefusal(Quantity::Turns, 52.17, "N2", ""), "");
    EXPECT_EQ(app::readableText(resultRefusal(Quantity::Edges, 2.5, "n", "")),
              "Med disse tal bliver antallet af kanter n = 2,5, men det skal være mindst 3 – tjek værdierne.");
}

// A worked value refused for lying past an end is written with the digits that show it is past
// it: a power factor worked to 1,0000016 from rounded readings is not "cos φ = 1, men den skal være
// … højst 1". At an end the range leaves out, the end itself.
TEST(ValueRanges, AWorkedValueRefusedIsWrittenApartFromTheEndItBreaks)
{
    struct Case {
        Quantity quantity;
        double value;
        const char* id;
        const char* unit;
        const char* said;
    };
    const Case cases[] = {
        {Quantity::PowerFactor, 1.0000016, "cosphi", "",
         "Med disse tal bliver effektfaktoren cos φ = 1,000002, men den skal være større end 0 og højst 1 – tjek "
         "værdierne."},
        {Quantity::PowerFactor, 0, "cosphi", "",
         "Med disse tal bliver effektfaktoren cos φ = 0, men den skal være større end 0 og højst 1 – tjek "
         "værdierne."},
        {Quantity::RightAngle, 90.0000004, "V", "°",
         "Med disse tal bliver vinklen V = 90,0000004°, men den skal være større end 0° og mindre end 90° – tjek "
         "værdierne."},
        {Quantity::DropPerCent, 100.0003, "u", "%",
         "Med disse tal bliver spændingsfaldet u = 100,0003 %, men det kan højst være 100 % – tjek værdierne."},
        {Quantity::Side, -0.0000012, "a", "",
         "Med disse tal bliver siden a = −1,2·10⁻⁶, men den skal være større end 0 – tjek værdierne."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        EXPECT_EQ(app::readableText(resultRefusal(c.quantity, c.value, c.id, c.unit)), c.said);
    }
}
