/*
 * Runs one solve phase after another on small circuits typed as text and stops after any chosen
 * phase, so that each phase's record can be checked on its own. One run object holds the problem,
 * the fixing, the worked solution and the verdicts; each phase reads what the earlier ones left
 * there, so they have to run in order. The expected numbers come from closed formulas or complex
 * arithmetic in the tests, not from the solver. Notes and the finished sheet are tested on top of
 * a run that has passed the judge.
 */
#include "circuit/solver/solve_phases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <optional>

#include "circuit/model/circuit_fixture_test_support.h"
#include "circuit/solver/describe.h"
#include "circuit/solver/solver_circuits_test_support.h"
#include "core/config.h"
#include "core/symbols.h"
#include "core/math_constants.h"
#include "core/text_test_support.h"
#include "engine/calc_steps.h"

using namespace fl;
using fl::test::node;
using fl::test::typedCircuit;
using cd = std::complex<double>;

namespace {

// Angular frequency at 50 Hz, about 314,16 rad/s. The expected reactances are kW·L and 1/(kW·C),
// so 0,1 H counts as 31,42 Ω and 100 µF as 31,83 Ω.
const double kW = fl::twoPi * 50;

// Where a run stops. upTo compares these by equality at each stop, so a new phase needs its own
// return there as well as a place in this list.
enum class Phase { readProblem, firstPlan, weighPlan, searchPhase, judgePhase };

class SolvePhases : public fl::test::CircuitFixture {
protected:
    void SetUp() override
    {
        // The base goes first, so that the two settings below stand whatever it leaves in the
        // configuration. The circuits are typed with a decimal comma, as in 0,4.
        CircuitFixture::SetUp();
        app::appConfig().decimalComma = true;
        app::appConfig().rounding = app::RoundingMode::precise;
    }
};

// The current circuit (named, without meters) solved phase by phase, as the driver does.
struct PhaseRun {
    // Runs the phases up to and with last; the message of the one that ended the solve, or "".
    std::string upTo(Phase last)
    {
        // Built in place because a read problem cannot be assigned: Problem has a reference
        // member. That reference also means the circuit must outlive the run and must not be
        // replaced during it.
        read.emplace(readProblem(currentCircuit(), nullptr));
        // A refused circuit leaves problem unset, so returning here also keeps problem() below
        // from reading an empty optional.
        if (!read->problem || last == Phase::readProblem) return read->message;
        firstPlan(problem(), fixing, worked);
        if (last == Phase::firstPlan) return "";
        weighPlan(problem(), fixing, worked);
        if (last == Phase::weighPlan) return "";
        // Called for complete plans too; the tests with every part typed rely on it returning ""
        // for them, so that the judge still gets its turn.
        const std::string message = searchPhase(problem(), fixing, worked);
        if (!message.empty() || last == Phase::searchPhase) return message;
        return judgePhase(problem(), worked, verdicts);
    }
    // Valid only after a read that gave no message; neither optional is checked here. The tests
    // assert the message first.
    const Problem& problem() const { return *read->problem; }

    // Declared first, so it is in place before the records and is destroyed after them. The
    // current circuit is looked up at each call, not when the run is built.
    DescriberScope describer{[](const std::string& name) { return describeVariable(currentCircuit(), name); }};
    std::optional<ProblemRead> read;
    Fixing fixing;
    Worked worked;
    // The plan's sheet refers to the judgement in here once judgePhase has run, so the run must
    // live as long as marks or sheets are written from it. Verdicts cannot be copied, and so
    // neither can the run.
    Verdicts verdicts;
};

// The first row for the variable, or null when there is none. The pointer leads into the caller's
// vector and is good only while that vector is unchanged.
const CalcStepEx* rowFor(const std::vector<CalcStepEx>& rows, const std::string& name)
{
    const auto it = std::find_if(rows.begin(), rows.end(), [&](const CalcStepEx& row) { return row.var == name; });
    return it == rows.end() ? nullptr : &*it;
}

// The mark the sheet writes beside a typed value.
std::string sheetMark(const PhaseRun& run, const std::string& name, double worked, double typed)
{
    // Goes through the verdict writer the judge sets up, so it has a meaning only after
    // judgePhase.
    return run.worked.plan.sheet.verdict({PendingVerdict::Form::mark, name, worked, typed});
}

bool anyHas(const std::vector<std::string>& texts, const std::string& part)
{
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& text) { return has(text, part); });
}

TEST_F(SolvePhases, ReadProblemFindsShapeGivensAndUnknowns)
{
    struct Case {
        // S{} puts its members in series and P{} in parallel. Parts are numbered by kind in
        // reading order, so S{R,P{R,L}} has R1, R2 and L1.
        const char* tree;
        const char* mode;
        fl::test::Typed typed;
        const char* ownR;  // typed into L1's own resistance
        CircuitTopology topology;
        std::vector<std::string> unknowns, searchUnknowns;
        bool impedanceOnly;
    };
    const Case cases[] = {
        {"S{R,R}", "dc", {{{"R2", "10"}}, {{"U", "10"}}}, "", CircuitTopology::dc, {"R1"}, {"R1"}, false},
        {"S{R,R}", "dc", {{{"R1", "10"}, {"R2", "20"}}, {{"I", "1"}}}, "", CircuitTopology::dc, {}, {"U"}, false},
        {"S{R,R}", "dc", {{{"R1", "=R2"}, {"R2", "20"}}, {{"U", "1"}}}, "", CircuitTopology::dc, {}, {}, false},
        {"S{R,L}", "ac", {{{"R1", "30"}}, {{"Z", "50"}}}, "", CircuitTopology::series, {"L1"}, {"L1"}, true},
        {"S{R,L}",
         "ac",
         {{{"R1", "10"}, {"L1", "0,1"}}, {{"U", "230"}}},
         "?",
         CircuitTopology::series,
         {"R_L1"},
         {"R_L1"},
         false},
        {"S{P{R,L}}",
         "ac",
         {{{"R1", "30"}, {"L1", "0,1"}}, {{"U", "230"}}},
         "",
         CircuitTopology::parallel,
         {},
         {},
         false},
        {"S{R,P{R,L}}",
         "ac",
         {{{"R1", "30"}, {"R2", "10"}}, {{"I", "2"}}},
         "",
         CircuitTopology::mixed,
         {"L1"},
         {"L1", "U"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tree) + " " + c.mode);
        typedCircuit(c.tree, c.mode, c.typed);
        // Typed has no place for an own resistance, so it is set on the finished circuit, before
        // the run reads it. An empty text leaves the coil as built.
        if (*c.ownR) node("L1")->ownR = c.ownR;
        // A new run for each case, so no record of the case before is carried over.
        PhaseRun run;
        ASSERT_EQ(run.upTo(Phase::readProblem), "");
        const Problem& s = run.problem();
        EXPECT_EQ(s.topology, c.topology);
        // The group is set exactly when the whole circuit is one parallel group; in the mixed
        // circuit it must be null although a group exists inside.
        EXPECT_EQ(s.parallelGroup != nullptr, s.topology == CircuitTopology::parallel);
        EXPECT_EQ(s.unknowns, c.unknowns);
        EXPECT_EQ(s.searchUnknowns, c.searchUnknowns);
        EXPECT_EQ(s.impedanceOnly, c.impedanceOnly);
        // Known by the impedance alone, the circuit is worked at 100 V.
        if (c.impedanceOnly) {
            EXPECT_EQ(s.work.at("U"), 100);
            EXPECT_EQ(s.givenZ, 50);
        } else {
            // Without a typed impedance the value stays NaN, which no equality test would match,
            // hence the test for a finite number.
            EXPECT_FALSE(std::isfinite(s.givenZ));
        }
    }
}

// Three refusals: no parts, a coil in direct current, and a negative resistance, whose message
// quotes the text as typed.
TEST_F(SolvePhases, ReadProblemRefusesWhatCannotBeSolved)
{
    typedCircuit("S{}", "dc", {});
    EXPECT_EQ(PhaseRun().upTo(Phase::readProblem), "Tegn mindst én komponent først.");
    typedCircuit("S{R,L}", "dc", {{{"R1", "1"}, {"L1", "1"}}, {{"U", "1"}}});
    // rfind from position 0 finds the text only at the very start, so this checks the beginning of
    // the message and leaves the rest free.
    EXPECT_EQ(PhaseRun().upTo(Phase::readProblem).rfind("Spoler og kondensatorer bruges i vekselstrøm.", 0), 0u);
    typedCircuit("S{R}", "dc", {{{"R1", "-5"}}, {{"U", "10"}}});
    EXPECT_EQ(PhaseRun().upTo(Phase::readProblem),
              "<span class=\"v\">R<sub>1</sub></span> kan ikke være negativ (du skrev -5).");
}

// X = 62,83 − 31,83 = 31,00 Ω, so Z = √(30² + 31,00²) = 43,14 Ω, I = 5,33 A, U_C1 = 169,7 V and φ
// = 45,9°, positive because the coil outweighs the capacitor.
TEST_F(SolvePhases, FirstPlanWorksAKnownCircuit)
{
    typedCircuit("S{R,L,C}", "ac", {{{"R1", "30"}, {"L1", "0,2"}, {"C1", "100u"}}, {{"U", "230"}}});
    PhaseRun run;
    ASSERT_EQ(run.upTo(Phase::firstPlan), "");
    const Worked& s = run.worked;
    EXPECT_FALSE(s.incomplete);
    // With only part values and U typed there are no measured values to fix anything from, so the
    // judging before the plan is skipped.
    EXPECT_FALSE(run.fixing.judgedFirst);
    EXPECT_TRUE(run.problem().targets.empty());
    const cd z = 30.0 + cd(0, kW * 0.2 - 1 / (kW * 1e-4));
    const double i = 230 / std::abs(z);
    EXPECT_NEAR(s.plan.values.at("I"), i, 1e-9 * i);
    EXPECT_NEAR(s.plan.values.at("U_C1"), i / (kW * 1e-4), 1e-9 * 230);
    EXPECT_NEAR(s.plan.values.at("phi"), std::arg(z) * 180 / fl::pi, 1e-9);
}

TEST_F(SolvePhases, FirstPlanFixesUnknownsFromMeasuredValues)
{
    // R1 from the current: 10 V / 0,4 A − 10 Ω.
    typedCircuit("S{R,R}", "dc", {{{"R2", "10"}}, {{"U", "10"}, {"I", "0,4"}}});
    PhaseRun fromI;
    ASSERT_EQ(fromI.upTo(Phase::firstPlan), "");
    const std::vector<KnownTarget>& targets = fromI.problem().targets;
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0].name, "I");
    EXPECT_DOUBLE_EQ(targets[0].value, 0.4);
    const Fixing& s = fromI.fixing;
    EXPECT_TRUE(s.judgedFirst);
    // Asserted before solutions[0] is read, since the agreeing solutions lead the list.
    ASSERT_EQ(s.judged.agreeing, 1u);
    EXPECT_NEAR(s.judged.solutions[0].values.at(0), 15, 1e-9);
    EXPECT_EQ(s.judged.determining, std::vector<std::string>{"I"});
    EXPECT_NEAR(fromI.worked.plan.values.at("R1"), 15, 1e-9);
    EXPECT_FALSE(fromI.worked.incomplete);

    // R1 from its power: R1·(10 V / (R1 + 10 Ω))² = 2,4 W has two roots, both fitting.
    typedCircuit("S{R,R}", "dc", {{{"R2", "10"}}, {{"U", "10"}}});
    // A part's known power is no part of Typed; it goes onto the node after the circuit is built
    // and becomes the target P_R1.
    node("R1")->knownP = "2,4";
    PhaseRun fromP;
    ASSERT_EQ(fromP.upTo(Phase::firstPlan), "");
    const JudgedSolutions& judged = fromP.fixing.judged;
    ASSERT_EQ(judged.agreeing, 2u);
    // Multiplied out, 2,4·(R1 + 10)² = 100·R1 gives 2,4·R1² − 52·R1 + 240 = 0. The discriminant is
    // 2704 − 2304 = 400, so R1 = (52 ∓ 20)/4,8, that is 6,67 Ω or 15 Ω.
    const double a = 2.4, b = 2 * 2.4 * 10 - 100, c = 2.4 * 100;
    const double root = std::sqrt(b * b - 4 * a * c);
    std::vector<double> found = {judged.solutions[0].values.at(0), judged.solutions[1].values.at(0)};
    // Sorted because the order among agreeing solutions is not part of what is tested.
    std::sort(found.begin(), found.end());
    EXPECT_NEAR(found[0], (-b - root) / (2 * a), 1e-6);
    EXPECT_NEAR(found[1], (-b + root) / (2 * a), 1e-6);
    EXPECT_EQ(judged.determining, std::vector<std::string>{"P_R1"});
}

// R1 = 15 Ω is the one value that gives 0,4 A, so the plan stands: no other root, no alternatives
// and nothing handed to the search. The name of the measured value has to reach the worked record,
// where later phases read it.
TEST_F(SolvePhases, WeighPlanKeepsAPlanTheTypedValuesAgreeWith)
{
    typedCircuit("S{R,R}", "dc", {{{"R2", "10"}}, {{"U", "10"}, {"I", "0,4"}}});
    PhaseRun run;
    ASSERT_EQ(run.upTo(Phase::weighPlan), "");
    const Worked& s = run.worked;
    EXPECT_FALSE(s.incomplete);
    EXPECT_FALSE(run.fixing.otherRoot);
    EXPECT_TRUE(s.alternatives.empty());
    EXPECT_TRUE(run.fixing.presolved.solutions.empty());
    EXPECT_EQ(s.determining, std::vector<std::string>{"I"});
}

TEST_F(SolvePhases, WeighPlanSendsAPowerAboveUTimesIToTheSearch)
{
    // P above U·I: the formulas would clamp cos φ to 1; the values are found by trying instead,
    // and every typed value fits them within its allowance.
    typedCircuit("S{R,L}", "ac", {{}, {{"U", "230"}, {"I", "10"}, {"P", "2356"}}});
    PhaseRun run;
    ASSERT_EQ(run.upTo(Phase::weighPlan), "");
    EXPECT_TRUE(run.worked.incomplete);
    // The best fit follows this order, so index 0 below is the resistance and index 1 the
    // inductance.
    ASSERT_EQ(run.problem().searchUnknowns, (std::vector<std::string>{"R1", "L1"}));
    const JudgedSolutions& presolved = run.fixing.presolved;
    ASSERT_EQ(presolved.bestFit.size(), 2u);
    EXPECT_EQ(presolved.agreeing, 0u);
    const double r = presolved.bestFit[0], l = presolved.bestFit[1];
    const double i = 230 / std::abs(cd(r, kW * l));
    EXPECT_LE(std::fabs(i - 10), 0.5 + 0.01 * i);
    EXPECT_LE(std::fabs(i * i * r - 2356), 0.5 + 0.01 * i * i * r);
}

// Two unknowns with no measured value leave nothing to fix them from. In the second case R1 can
// take at most U²/(4·R2) = 100/40 = 2,5 W, reached at R1 = 10 Ω, so 100 W is out of reach.
TEST_F(SolvePhases, SearchPhaseSaysWhyUnknownsCannotBeFound)
{
    struct Case {
        fl::test::Typed typed;
        const char* knownP;  // typed for R1
        std::string start;   // the message's start
    };
    const Case cases[] = {
        {{{}, {{"U", "10"}}}, "", "Der er <b>2 ukendte</b>"},
        {{{{"R2", "10"}}, {{"U", "10"}}},
         "100",
         "<b>De opgivne tal passer ikke sammen:</b> <span class=\"v\">P<sub>R1</sub></span> er opgivet til 100 W, men "
         "kredsen giver højst"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        typedCircuit("S{R,R}", "dc", c.typed);
        node("R1")->knownP = c.knownP;
        PhaseRun run;
        EXPECT_EQ(run.upTo(Phase::weighPlan), "");
        EXPECT_EQ(run.worked.searched.size(), 0u);
        // Called directly instead of through upTo, so that the record can be seen still empty just
        // before the search.
        EXPECT_EQ(searchPhase(run.problem(), run.fixing, run.worked).rfind(c.start, 0), 0u);
    }
}

TEST_F(SolvePhases, SearchPhaseFindsTheUnknownsAndPlansAgain)
{
    typedCircuit("S{R,R}", "dc", {{{"R2", "10"}}, {{"U", "10"}}});
    node("R1")->knownP = "2,4";
    PhaseRun run;
    ASSERT_EQ(run.upTo(Phase::searchPhase), "");
    const Worked& s = run.worked;
    EXPECT_EQ(s.searched, std::vector<std::string>{"R1"});
    // The roots give exactly 2,4 W, so this is no best fit even though they were found by a
    // search.
    EXPECT_FALSE(s.byTrying);
    // Either root fits; the other is named.
    const double r1 = s.plan.values.at("R1");
    ASSERT_EQ(s.alternatives.size(), 1u);
    const double other = s.alternatives[0].values.at(0);
    // Which root the plan works with is left open; the pair of them must be 20/3 Ω and 15 Ω. The
    // current below follows the one taken: 0,6 A or 0,4 A.
    EXPECT_NEAR(std::min(r1, other), 20.0 / 3, 1e-6);
    EXPECT_NEAR(std::max(r1, other), 15, 1e-6);
    EXPECT_NEAR(s.plan.values.at("I"), 10 / (r1 + 10), 1e-9);
    EXPECT_NEAR(s.plan.values.at("P_R1"), 2.4, 1e-6);
    // At least two steps, or front and back would be the same one.
    ASSERT_GE(s.extra.size(), 2u);
    EXPECT_EQ(s.extra.front().title, "De ukendte findes ved at prøve sig frem");
    EXPECT_EQ(s.extra.back().title, "Nu kendes alle komponentværdier – hele kredsen regnes igennem");
}

TEST_F(SolvePhases, SearchPhaseWorksACircuitKnownByItsImpedance)
{
    // Z = 30 Ω over R1 = 50 Ω in parallel: 1/X_L² = 1/Z² − 1/R1², X_L = 37,5 Ω; worked at U = 100 V.
    typedCircuit("S{P{R,L}}", "ac", {{{"R1", "50"}}, {{"Z", "30"}}});
    PhaseRun run;
    ASSERT_EQ(run.upTo(Phase::weighPlan), "");
    const Worked& s = run.worked;
    EXPECT_TRUE(run.problem().impedanceOnly);
    // The parts are not all known after the plan has been weighed, so L1 is left to the search,
    // which must give 37,5/314,16 = 0,119 H.
    EXPECT_TRUE(s.incomplete);
    ASSERT_EQ(searchPhase(run.problem(), run.fixing, run.worked), "");
    EXPECT_NEAR(s.plan.values.at("L1"), 37.5 / kW, 1e-9);
    EXPECT_NEAR(s.plan.values.at("X_L1"), 37.5, 1e-7);
    EXPECT_NEAR(s.plan.values.at("Z"), 30, 1e-9);
    // The 100 V is only assumed, so U and the current that follows from it are still listed as
    // missing.
    EXPECT_EQ(s.plan.missing, (std::vector<std::string>{"I", "U"}));
    EXPECT_TRUE(s.plan.sheet.impedanceOnly);
    EXPECT_EQ(s.searched, std::vector<std::string>{"L1"});
}

// The three currents are one that equals the result, one that differs only within the allowance,
// and one that is off by 0,35 A. The first gets its mark but no check row.
TEST_F(SolvePhases, JudgePhaseSplitsTheChecks)
{
    // I = 30 V / 30 Ω = 1 A.
    struct Case {
        const char* typedI;
        double typed;
        bool agrees;
        bool row;  // a row under Kontrol: the typed value is not given to its printed digits
    };
    const Case cases[] = {{"1", 1, true, false}, {"1,004", 1.004, true, true}, {"1,35", 1.35, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typedI);
        typedCircuit("S{R,R}", "dc", {{{"R1", "10"}, {"R2", "20"}}, {{"U", "30"}, {"I", c.typedI}}});
        PhaseRun run;
        ASSERT_EQ(run.upTo(Phase::judgePhase), "");
        const Verdicts& s = run.verdicts;
        ASSERT_TRUE(s.judgement.solved);
        EXPECT_EQ(has(sheetMark(run, "I", 1, c.typed), "✓"), c.agrees);
        const CalcStepEx* ok = rowFor(s.okChecks, "I");
        const CalcStepEx* failed = rowFor(s.failedChecks, "I");
        EXPECT_EQ(ok != nullptr, c.row && c.agrees);
        EXPECT_EQ(failed != nullptr, c.row && !c.agrees);
        const CalcStepEx* row = ok ? ok : failed;
        // Without a row there is no allowance to look at; the mark was tested above.
        if (!row) continue;
        EXPECT_NEAR(row->computed, 1, 1e-12);
        // The row carries its own limit, and the list it was put in has to match that limit.
        EXPECT_EQ(std::fabs(row->given - row->computed) <= row->allowed, c.agrees);
    }
}

// With U typed the circuit is worked at 230 V, and the typed Z is only compared: |30 + j31,42| =
// 43,44 Ω against 60 Ω.
TEST_F(SolvePhases, JudgePhaseChecksATypedImpedance)
{
    typedCircuit("S{R,L}", "ac", {{{"R1", "30"}, {"L1", "0,1"}}, {{"U", "230"}, {"Z", "60"}}});
    PhaseRun run;
    ASSERT_EQ(run.upTo(Phase::judgePhase), "");
    const CalcStepEx* z = rowFor(run.verdicts.failedChecks, "Z");
    ASSERT_NE(z, nullptr);
    EXPECT_DOUBLE_EQ(z->given, 60);
    EXPECT_NEAR(z->computed, std::abs(cd(30, kW * 0.1)), 1e-9);
    EXPECT_TRUE(has(sheetMark(run, "Z", z->computed, 60), "✗"));
}

TEST_F(SolvePhases, JudgePhaseSaysWhenThereIsNothingToCalculateWith)
{
    typedCircuit("S{R,P{R,L}}", "ac", {{{"R1", "10"}, {"R2", "20"}, {"L1", "0.1"}}, {}});
    EXPECT_EQ(PhaseRun().upTo(Phase::judgePhase),
              "Alle komponenter er kendt, men der mangler en spænding eller strøm at regne med. Skriv kildespændingen "
              "<span class=\"v\">U</span> – eller den samlede strøm <span class=\"v\">I</span>.");
    // The two parts are typed as equal to each other, so neither ever gets a number.
    typedCircuit("S{P{R,R}}", "ac", {{{"R1", "=R2"}, {"R2", "=R1"}}, {}});
    EXPECT_EQ(PhaseRun().upTo(Phase::judgePhase).rfind("Der er for få kendte værdier til at komme i gang. ", 0), 0u);
}

// In the coil cases the typed 4000 W is far above what the parts take: with one coil, 230²/(10² +
// 31,42²)·10 is about 487 W. A resistance in the coil could account for more, but only a single
// ideal coil is retried; with two there is no telling which, so the note asks.
TEST_F(SolvePhases, NotesSayAConflictAndWhichCoilToMend)
{
    struct Case {
        const char* tree;
        const char* mode;
        fl::test::Typed typed;
        const char* coil;  // the ideal coil to retry, or ""
        const char* more;  // in the conflict note after it
    };
    const Case cases[] = {
        {"S{R,R}", "dc", {{{"R1", "10"}, {"R2", "20"}}, {{"U", "30"}, {"I", "1,35"}}}, "", "</b> – se under Kontrol"},
        {"S{R,L}",
         "ac",
         {{{"R1", "10"}, {"L1", "0,1"}}, {{"U", "230"}, {"P", "4000"}}},
         "L1",
         "en ukendt egen modstand, men det gik heller ikke op"},
        {"S{R,L,L}",
         "ac",
         {{{"R1", "10"}, {"L1", "0,1"}, {"L2", "0,1"}}, {{"U", "230"}, {"P", "4000"}}},
         "",
         "Har en af spolerne en egen (ohmsk) modstand?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tree);
        typedCircuit(c.tree, c.mode, c.typed);
        PhaseRun run;
        ASSERT_EQ(run.upTo(Phase::judgePhase), "");
        ASSERT_FALSE(run.verdicts.failedChecks.empty());
        const CNodePtr coil = idealCoilToRetry(run.problem(), run.verdicts, nullptr);
        EXPECT_EQ(coil ? coil->name : "", c.coil);
        const std::string retried = "L1";
        // Once a coil name is given, the solve is itself the retry and must not start another one.
        EXPECT_EQ(idealCoilToRetry(run.problem(), run.verdicts, &retried), nullptr);
        // Comes after the question about the coil, because it may add failed checks to the
        // verdicts. No retry is run here; the note takes for granted that one was tried and
        // failed.
        const std::vector<std::string> notes = writeNotes(run.problem(), run.worked, run.verdicts, nullptr);
        ASSERT_FALSE(notes.empty());
        EXPECT_TRUE(has(notes.front(), "De opgivne tal passer ikke sammen"));
        EXPECT_TRUE(has(notes.front(), c.more)) << notes.front();
    }
}

TEST_F(SolvePhases, NotesNameAnotherSolutionAndAssembleTheSheet)
{
    typedCircuit("S{R,R}", "dc", {{{"R2", "10"}}, {{"U", "10"}}});
    node("R1")->knownP = "2,4";
    PhaseRun run;
    ASSERT_EQ(run.upTo(Phase::judgePhase), "");
    Worked& s = run.worked;
    std::vector<std::string> extra;
    // Titles and the row count are taken now, since assembleSheet gets the worked record to
    // change.
    for (const SheetStep& step : s.extra) extra.push_back(step.title);
    const std::size_t rows = s.plan.rows.size();
    const std::vector<std::string> notes = writeNotes(run.problem(), s, run.verdicts, nullptr);
    EXPECT_TRUE(anyHas(notes, "der findes også en anden løsning"));
    const double other = s.alternatives.at(0).values.at(0);
    const CircuitOut out = assembleSheet(currentCircuit(), run.problem(), s, run.verdicts, notes);
    EXPECT_TRUE(out.message.empty());
    EXPECT_TRUE(out.severalSolutions);
    EXPECT_EQ(out.searched, std::vector<std::string>{"R1"});
    // The search's steps, then the plan's rows; no power or meter steps in direct current.
    ASSERT_EQ(out.steps.size(), extra.size() + rows);
    for (std::size_t k = 0; k < extra.size(); ++k) EXPECT_EQ(out.steps[k].title, extra[k]);
    const double r1 = out.values.at("R1");
    // The divider gives U_R2 = 100/(R1 + 10): 6 V for 6,67 Ω or 4 V for 15 Ω.
    EXPECT_NEAR(out.values.at("U_R2"), 10 * 10 / (r1 + 10), 1e-9);
    EXPECT_TRUE(has(out.sheet.html(), "Regneark · Jævnstrøm"));
    EXPECT_TRUE(has(out.sheet.html(), "der findes også en anden løsning"));
    // The root that was not used must be given with its value, not just mentioned.
    EXPECT_TRUE(has(out.sheet.html(), app::figureQuantity(other, "Ω")));
}

}  // namespace
