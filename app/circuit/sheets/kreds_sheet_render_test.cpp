// The figures of five calculation sheets, made end to end by the solve, are well-formed SVG
// that Qt draws cleanly in the light and the dark theme.

#include <gtest/gtest.h>

#include "circuit/model/circuit_fixture_test_support.h"
#include "circuit/solver/solve.h"
#include "circuit/solver/solver_circuits_test_support.h"
#include "figures/svg_render_test_support.h"

using namespace fl;
using fl::test::node;
using fl::test::typedCircuit;

namespace {

class KredsSheetRender : public fl::test::CircuitFixture {};

TEST_F(KredsSheetRender, FiveSheetsInBothThemes)
{
    struct Case {
        const char* what;
        std::function<void()> make;
        std::size_t figures;  // at least: the two drawings and the sheet's own figures
    };
    const Case cases[] = {
        {"dc mixed",
         [] {
             typedCircuit("S{R,P{R,R}}", "dc", {{{"R1", "10"}, {"R2", "20"}, {"R3", "30"}}, {{"U", "24"}}});
         },
         4},
        {"ac series",
         [] {
             typedCircuit("S{R,L,C}", "ac", {{{"R1", "30"}, {"L1", "0,2"}, {"C1", "100u"}}, {{"U", "230"}}});
         },
         4},
        {"ac parallel",
         [] {
             typedCircuit("S{P{R,L}}", "ac", {{{"R1", "100"}, {"L1", "0,5"}}, {}});
             node("R1")->knownI = "2,3";
         },
         4},
        {"ac mixed",
         [] {
             typedCircuit("S{R,P{R,C}}", "ac", {{{"R1", "10"}, {"R2", "20"}, {"C1", "100u"}}, {{"U", "230"}}});
         },
         3},
        {"meters",
         [] {
             typedCircuit("S{R,P{R,R,V},A}", "dc", {{{"R1", "10"}, {"R2", "20"}, {"R3", "20"}, {"A1", "0,5"}}, {}});
         },
         4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& theme : figtest::figuresInBothThemes([&] {
                 c.make();
                 const CircuitOut out = solveCircuit(currentCircuit());
                 ASSERT_EQ(out.message, "");
             })) {
            SCOPED_TRACE(theme.theme);
            EXPECT_GE(theme.figures.size(), c.figures);
            for (const auto& svg : theme.figures) figtest::expectRendersCleanly(svg);
        }
    }
}

}  // namespace
