#include "tools/solvers/cable_tables.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace fl;

TEST(CableTables, ResistanceLookups)
{
    struct Case {
        bool alu;
        double section;
        double expected;
    };  // NaN: not listed
    const double na = std::nan("");
    const Case cases[] = {
        {false, 300, na},     {true, 10, na},       {true, 16, 1.91}, {false, 1.5, 12.1}, {false, 1.5 + 5e-10, 12.1},
        {false, 1.50001, na}, {false, 0, na},       {false, -16, na}, {false, na, na},    {false, 185, 0.1017},
        {true, 300, 0.103},   {false, 240, 0.0787},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.alu ? "Al " : "Cu ") << c.section);
        const double r = conductorR(c.alu, c.section);
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(r)) << r;
        else
            EXPECT_EQ(r, c.expected);
    }
}

TEST(CableTables, ReactanceLookups)
{
    const double na = std::nan("");
    struct Case {
        const char* id;
        double section;
        double expected;
    };
    const Case cases[] = {
        {"pvik5", 50, na},       {"pvik5", 35, 0.094}, {"noikal5", 25, 0.098}, {"nosp4", 35, na},
        {"nosp4", 50, 0.08},     {"PVIK3", 16, na},    {"", 16, na},           {"pvik3", 16, 0.086},
        {"noikal4", 300, 0.077}, {"noak5", 1.5, 0.16}, {"pvik3", 17, na},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.id << " " << c.section);
        const double x = cableX(c.id, c.section);
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(x)) << x;
        else
            EXPECT_EQ(x, c.expected);
    }
}

TEST(CableTables, ShapesAndAliases)
{
    ASSERT_EQ(cableSections().size(), 16u);
    EXPECT_EQ(copperResistance.size(), 16u);
    EXPECT_EQ(aluminiumResistance.size(), 16u);
    ASSERT_EQ(cableTypes().size(), 10u);
    EXPECT_EQ(cableTypes().front().id, "pvik3");
    EXPECT_EQ(cableTypes().back().id, "noak5");
    for (const auto& t : cableTypes()) EXPECT_EQ(t.reactance.size(), 16u) << t.id;
    for (std::size_t i = 0; i < cableSections().size(); ++i) EXPECT_EQ(sectionIndex(cableSections()[i]), int(i));
    // The sizing calculator's names read the same data.
    EXPECT_EQ(&stdSections(), &cableSections());
    EXPECT_EQ(&copperOhmPerKm, &copperResistance);
    EXPECT_EQ(&aluOhmPerKm, &aluminiumResistance);
}
