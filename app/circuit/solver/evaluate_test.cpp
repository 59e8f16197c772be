#include "circuit/solver/evaluate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "circuit/model/circuit_fixture_test_support.h"
#include "circuit/model/meters.h"
#include "circuit/model/names.h"
#include "core/math_constants.h"

using namespace fl;
using Values = std::map<std::string, double>;

namespace {

class Evaluate : public fl::test::CircuitFixture {
protected:
    // Makes the circuit current and names it.
    static CNodePtr use(const std::string& text, const std::string& mode = "dc")
    {
        CNodePtr root = fl::test::useCircuit(text, mode);
        assignNames(fl::currentCircuit());
        return root;
    }
};

std::string thrownText(const Values& values, bool ac)
{
    try {
        evaluateCircuit(fl::currentCircuit(), values, ac);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

TEST_F(Evaluate, OneResistorDirectCurrent)
{
    use("S{R}");
    const Values out = evaluateCircuit(fl::currentCircuit(), {{"R1", 10}, {"U", 230}, {"Q", 5}}, false);
    const Values expected = {{"R_tot", 10}, {"Z", 10},       {"I", 23},     {"U", 230},   {"cosphi", 1}, {"X_tot", 0},
                             {"P", 5290},   {"P_tot", 5290}, {"U_R1", 230}, {"I_R1", 23}, {"P_R1", 5290}};
    EXPECT_EQ(out.size(), expected.size());
    for (const auto& [key, value] : expected) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(out.count(key));
        EXPECT_NEAR(out.at(key), value, 1e-9 * std::max(1.0, value));
    }
    EXPECT_FALSE(out.count("R1"));  // a component's own value is not copied
}

TEST_F(Evaluate, ParallelPairDirectCurrent)
{
    const CNodePtr root = use("S{P{R,R}}");
    const Values out = evaluateCircuit(fl::currentCircuit(), {{"R1", 100}, {"R2", 100}, {"U", 10}}, false);
    EXPECT_DOUBLE_EQ(out.at("R_A"), 50);
    EXPECT_DOUBLE_EQ(out.at("R_tot"), 50);
    EXPECT_DOUBLE_EQ(out.at("I"), 0.2);
    EXPECT_DOUBLE_EQ(out.at("U_A"), 10);
    EXPECT_DOUBLE_EQ(out.at("I_A"), 0.2);
    EXPECT_DOUBLE_EQ(out.at("P_A"), 2);
    for (const char* r : {"R1", "R2"}) {
        EXPECT_DOUBLE_EQ(out.at(std::string("U_") + r), 10);
        EXPECT_DOUBLE_EQ(out.at(std::string("I_") + r), 0.1);
    }
    EXPECT_EQ(root->children[0]->impedance, std::complex<double>(50, 0));
    EXPECT_EQ(root->impedance, std::complex<double>(50, 0));
}

TEST_F(Evaluate, FrequencyFallsBackTo50Hz)
{
    use("S{L}", "ac");
    for (const Values& v : {Values{{"L1", 0.1}, {"U", 230}}, Values{{"L1", 0.1}, {"U", 230}, {"f", 0}},
                            Values{{"L1", 0.1}, {"U", 230}, {"f", -50}}, Values{{"L1", 0.1}, {"U", 230}, {"f", NAN}}}) {
        const Values out = evaluateCircuit(fl::currentCircuit(), v, true);
        EXPECT_NEAR(out.at("X_tot"), fl::twoPi * 50 * 0.1, 1e-12);
        EXPECT_NEAR(out.at("cosphi"), 0, 1e-15);
    }
    EXPECT_NEAR(evaluateCircuit(fl::currentCircuit(), {{"L1", 0.1}, {"U", 230}, {"f", 60}}, true).at("X_tot"),
                fl::twoPi * 60 * 0.1, 1e-12);
}

TEST_F(Evaluate, CapacitorHasNegativeReactance)
{
    use("S{C}", "ac");
    const Values out = evaluateCircuit(fl::currentCircuit(), {{"C1", 1e-4}, {"U", 230}}, true);
    EXPECT_NEAR(out.at("X_tot"), -1 / (fl::twoPi * 50 * 1e-4), 1e-12);
    EXPECT_NEAR(out.at("X_tot"), -31.8309886, 1e-6);
}

TEST_F(Evaluate, MissingValuesInEvaluationOrder)
{
    const CNodePtr root = use("S{R,P{L,R},C}", "ac");
    root->children[1]->children[0]->ownR = "?";
    struct Case {
        Values values;
        const char* message;
    };
    const Case cases[] = {
        {{}, "mangler R1"},
        {{{"R1", 1}}, "mangler L1"},
        {{{"R1", 1}, {"L1", 1}}, "mangler R_L1"},
        {{{"R1", 1}, {"L1", 1}, {"R_L1", 1}, {"C1", 1}}, "mangler R2"},
        {{{"R1", 1}, {"L1", 1}, {"R_L1", 1}, {"R2", 1}, {"C1", 1}}, "mangler U"},
        {{{"R1", 1}, {"L1", 1}, {"R_L1", 1}, {"R2", 1}, {"C1", 1}, {"U", 1}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(thrownText(c.values, true), c.message);
    }
    use("S{L}", "ac");  // an ideal coil never reads R_L1
    EXPECT_EQ(thrownText({{"L1", 1}, {"U", 1}}, true), "");
}

TEST_F(Evaluate, NegativeSourceVoltage)
{
    use("S{R,R}");
    const Values out = evaluateCircuit(fl::currentCircuit(), {{"R1", 10}, {"R2", 30}, {"U", -20}}, false);
    EXPECT_DOUBLE_EQ(out.at("U"), -20);
    EXPECT_DOUBLE_EQ(out.at("P"), -10);
    EXPECT_DOUBLE_EQ(out.at("P_tot"), 10);
    EXPECT_DOUBLE_EQ(out.at("U_R1"), 5);
    EXPECT_DOUBLE_EQ(out.at("U_R2"), 15);
    EXPECT_DOUBLE_EQ(out.at("I"), 0.5);
}

TEST_F(Evaluate, AlternatingCurrentKeys)
{
    const CNodePtr root = use("S{R,P{L,C}}", "ac");
    const Values out =
        evaluateCircuit(fl::currentCircuit(), {{"R1", 10}, {"L1", 0.05}, {"C1", 1e-4}, {"U", 230}}, true);
    for (const char* key : {"P_R1", "P_A", "P_L1", "R_A", "Z_A", "X_A", "U_A", "I_A", "U_L1", "I_C1"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(out.count(key), std::string(key).rfind("P_", 0) == 0 ? 0u : 1u);
    }
    for (const char* key : {"Z_", "R_", "X_", "Z_root", "R_root"}) EXPECT_EQ(out.count(key), 0u);
    // An independent reduction: XL = ωL, XC = −1/(ωC), the parallel pair j·XL·XC/(XL+XC).
    const double w = fl::twoPi * 50, xl = w * 0.05, xc = -1 / (w * 1e-4);
    const double xp = xl * xc / (xl + xc);
    EXPECT_NEAR(out.at("X_A"), xp, 1e-9);
    EXPECT_NEAR(out.at("R_A"), 0, 1e-12);
    EXPECT_NEAR(out.at("Z"), std::hypot(10, xp), 1e-9);
    EXPECT_NEAR(out.at("P"), 230 * 230 / (100 + xp * xp) * 10, 1e-6);
    EXPECT_DOUBLE_EQ(out.at("P_tot"), out.at("P"));
    EXPECT_NEAR(out.at("I_C1"), out.at("U_A") / std::fabs(xc), 1e-9);
    EXPECT_NEAR(root->children[1]->impedance.imag(), xp, 1e-9);
}

TEST_F(Evaluate, DegenerateValuesAreNotErrors)
{
    use("S{P{R,R}}");
    const Values out = evaluateCircuit(fl::currentCircuit(), {{"R1", 0}, {"R2", 10}, {"U", 10}}, false);
    EXPECT_FALSE(std::isfinite(out.at("I")) && std::isfinite(out.at("cosphi")) && std::isfinite(out.at("I_R1")));
    use("S{C}", "ac");
    const Values open = evaluateCircuit(fl::currentCircuit(), {{"C1", 0}, {"U", 10}}, true);
    EXPECT_FALSE(std::isfinite(open.at("X_tot")));
}

// The two circuits whose meters must show their own group's quantity, with the readings
// ngspice gives for them (batch .op runs of the same circuits).
TEST_F(Evaluate, MetersShowTheQuantityOfTheirOwnGroup)
{
    {
        fl::test::useCircuit("S{P{S{R,R},V},R}");
        auto info = prepareMeters(fl::currentCircuit());
        ASSERT_TRUE(info && info->message.empty());
        const Values out =
            evaluateCircuit(fl::currentCircuit(), {{"R1", 100}, {"R2", 220}, {"R3", 470}, {"U", 230}}, false);
        EXPECT_EQ(info->meters[0].var, "U_B");
        EXPECT_NEAR(out.at(info->meters[0].var), 9.316456e+01, 1e-6 * 93.16456);
        EXPECT_NEAR(out.at("I"), 2.91139e-01, 1e-5 * 0.291139);
        restoreMeters(fl::currentCircuit(), info);
    }
    {
        fl::test::useCircuit("S{P{S{A,P{R,R}},R}}");
        auto info = prepareMeters(fl::currentCircuit());
        ASSERT_TRUE(info && info->message.empty());
        const Values out =
            evaluateCircuit(fl::currentCircuit(), {{"R1", 100}, {"R2", 150}, {"R3", 330}, {"U", 12}}, false);
        EXPECT_EQ(info->meters[0].var, "I_C");
        EXPECT_NEAR(out.at(info->meters[0].var), 2.000000e-01, 1e-9);
        EXPECT_NEAR(out.at("I"), 2.36364e-01, 1e-5 * 0.236364);
        restoreMeters(fl::currentCircuit(), info);
    }
}

}  // namespace
