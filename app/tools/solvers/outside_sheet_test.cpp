// A calculator solved with no sheet's lists open is the caller's fault: it ends where the solver
// registers its figures and formula images, past every catch of the solver, never a message such as
// "too large to compute" or a sheet without them.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/registries.h"
#include "reference/content/install_test_calc.h"
#include "tools/solvers/ac_solver.h"
#include "tools/solvers/drop_solver.h"
#include "tools/solvers/motor.h"
#include "tools/solvers/records.h"
#include "tools/solvers/short_circuit.h"
#include "tools/solvers/three_phase.h"
#include "tools/solvers/trafo.h"
#include "tools/solvers/triangle.h"

namespace {

// The arguments are bound inside the closure, so the run with lists and the run without solve the
// very same input; name only labels a failure.
struct Solver {
    const char* name;
    std::function<fl::ToolOut()> solve;
};

// Built on the first call and only read after that. Each entry must be input its solver accepts,
// since a refused value would come back as a message and fail the ok check. A new calculator joins
// the test by one more entry here.
const std::vector<Solver>& solvers()
{
    static const std::vector<Solver> all{
        {"ac",
         [] {
             return fl::acSolve({{"U", "230"}, {"R", "100"}, {"L", "0,3"}, {"C", "50µ"}, {"f", "50"}});
         }},
        {"sf1",
         [] {
             return fl::dropSolve({{"U_F", "230"},
                                   {"I_B", "20"},
                                   {"sf", "0,8"},
                                   {"uf", "1,25"},
                                   {"l", "120"},
                                   {"R_l", "1,83"},
                                   {"X_l", "0,091"},
                                   {"cosphi", "0,95"}},
                                  false);
         }},
        {"ikmax",
         [] {
             return fl::ikmaxSolve({{"U_N", "400"},
                                    {"Ik_fr", "16k"},
                                    {"cosphi_k", "0,3"},
                                    {"l", "20"},
                                    {"R_l", "1,15"},
                                    {"X_l", "0,08"}});
         }},
        {"motor",
         [] {
             return fl::motorSolve({{"U_N", "400"},
                                    {"f", "50"},
                                    {"P_2", "5,5k"},
                                    {"I_N", "11"},
                                    {"cosphi", "0,83"},
                                    {"nr", "1445"},
                                    {"k_st", "7"}},
                                   true, true);
         }},
        {"trefase",
         [] {
             return fl::threePhaseSolve({{"U_N", "400"}, {"cosphi", "1"}, {"R", "10"}}, "Y");
         }},
        {"trafo",
         [] {
             return fl::trafoSolve({{"U_P", "230"}, {"U_S", "23"}, {"S", "2300"}});
         }},
        {"tri",
         [] {
             return fl::triangleSolve({{"a", "3"}, {"b", "4"}});
         }},
        {"insttest",
         [] {
             return fl::installTestSolve({{"U_L", "50"}, {"I_dn", "30m"}, {"U0", "230"}, {"U1", "226"}}, true);
         }},
    };
    return all;
}

// What solve returns on a thread of its own, where no lists are open unless open makes them.
fl::ToolOut solvedAlone(const std::function<fl::ToolOut()>& solve, bool open)
{
    fl::ToolOut out;
    // The captures by reference hold only because join comes before the return: out, solve and
    // open outlive the thread.
    std::thread alone([&] {
        // A pointer, since the lists are optional but must live until solve has returned; a plain
        // local inside the if would close them before the solving starts.
        std::unique_ptr<fl::SheetImages> lists;
        if (open) lists = std::make_unique<fl::SheetImages>();
        out = solve();
    });
    alone.join();
    return out;
}

// GoogleTest runs suites whose name ends in DeathTest ahead of the others, so the suffix has to
// stay.
TEST(SolvedOutsideASheetDeathTest, EachCalculatorEndsWhereItRegisters)
{
    for (const Solver& s : solvers()) {
        SCOPED_TRACE(s.name);
        // The control run: it shows that the input solves when lists are open, so the end below
        // can only come from their absence.
        const fl::ToolOut inSheet = solvedAlone(s.solve, true);
        EXPECT_TRUE(inSheet.ok) << inSheet.message;
        // EXPECT_DEATH runs the statement in a child process, so the loop goes on to the next
        // calculator, and matches the text against the child's stderr. A solver that caught the
        // failure and returned normally would fail here.
        EXPECT_DEATH(solvedAlone(s.solve, false), "registered with no sheet's lists open");
    }
}

}  // namespace
