#include "circuit/model/var_names.h"

#include <gtest/gtest.h>

#include <cmath>

#include "circuit/model/circuit_fixture_test_support.h"
#include "circuit/model/names.h"

using namespace fl;

namespace {

class VarNames : public fl::test::CircuitFixture {};

struct Names {
    const char* current;
    const char* voltage;
    const char* power;
    const char* resistance;
    const char* ohmic;
    const char* reactance;  // "" for none
    int sign;
    const char* impedance;
};

void expectNames(const CNodePtr& node, const Names& n)
{
    SCOPED_TRACE(node->kind + " " + node->name + " ownR '" + node->ownR + "'");
    EXPECT_EQ(currentVarName(node), n.current);
    EXPECT_EQ(voltageVarName(node), n.voltage);
    EXPECT_EQ(powerVarName(node), n.power);
    EXPECT_EQ(resistanceVarName(node), n.resistance);
    EXPECT_EQ(ohmicVarName(node), n.ohmic);
    int sign = 99;
    std::string name = "untouched";
    EXPECT_EQ(reactanceVarName(node, &sign, &name), *n.reactance != 0);
    EXPECT_EQ(name, *n.reactance ? n.reactance : "untouched");
    EXPECT_EQ(sign, *n.reactance ? n.sign : 99);
    EXPECT_EQ(impedanceVarName(node), n.impedance);
}

TEST_F(VarNames, TableOfEveryKindOfNode)
{
    const CNodePtr root = fl::test::useCircuit("P{R,S{R,L},L,L,C,A,V}");  // the root is known by its id
    root->children[2]->ownR = " \t";
    root->children[3]->ownR = " ? ";
    root->children[4]->ownR = "5";  // a capacitor's ownR means nothing
    assignNames(fl::currentCircuit());
    const auto& ch = root->children;
    expectNames(root, {"I", "U", "P_tot", "R_tot", "R_tot", "X_tot", 1, "Z"});
    expectNames(ch[0], {"I_R1", "U_R1", "P_R1", "R1", "R1", "", 0, "R1"});
    expectNames(ch[1], {"I_A", "U_A", "P_A", "R_A", "R_A", "X_A", 1, "Z_A"});
    expectNames(ch[1]->children[1], {"I_L1", "U_L1", "P_L1", "L1", "", "X_L1", 1, "X_L1"});
    expectNames(ch[2], {"I_L2", "U_L2", "P_L2", "L2", "", "X_L2", 1, "X_L2"});
    expectNames(ch[3], {"I_L3", "U_L3", "P_L3", "L3", "R_L3", "X_L3", 1, "Z_L3"});
    expectNames(ch[4], {"I_C1", "U_C1", "P_C1", "C1", "", "X_C1", -1, "X_C1"});
    expectNames(ch[5], {"I_A1", "U_A1", "P_A1", "A1", "", "", 0, "X_A1"});
    expectNames(ch[6], {"I_V1", "U_V1", "P_V1", "V1", "", "", 0, "X_V1"});
}

TEST_F(VarNames, UnnamedNodeGivesNamesEndingInUnderscore)
{
    const CNodePtr r = newNode("R");
    EXPECT_EQ(currentVarName(r), "I_");
    EXPECT_EQ(powerVarName(newGroup("S", {})), "P_");
}

TEST_F(VarNames, OwnResistanceOfACoil)
{
    struct Case {
        const char* kind;
        const char* ownR;
        int state;
        double value;  // NaN: not read or unreadable
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {"L", "", 0, nan},    {"L", "  ", 0, nan}, {"L", " ? ", 1, nan}, {"L", "12", 2, 12.0}, {"L", "4,7k", 2, 4700.0},
        {"L", "abc", 2, nan}, {"L", "??", 2, nan}, {"R", "5", 0, nan},   {"A", "0,1", 0, nan},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " '" + c.ownR + "'");
        const CNodePtr node = newNode(c.kind);
        node->ownR = c.ownR;
        double value = nan;
        EXPECT_EQ(coilOwnRState(node, &value), c.state);
        EXPECT_EQ(coilOwnRState(node, nullptr), c.state);
        EXPECT_EQ(coilHasOwnR(node), c.state != 0);
        if (std::isnan(c.value))
            EXPECT_TRUE(std::isnan(value));
        else
            EXPECT_DOUBLE_EQ(value, c.value);
    }
}

TEST_F(VarNames, EqualReference)
{
    struct Case {
        const char* text;
        const char* ref;
    };
    const Case cases[] = {
        {"=R1", "R1"}, {" =  l 7 ", "L7"}, {"= r 12", "R12"}, {"=c3", "C3"}, {"=R01", "R01"}, {"\t=L2\n", "L2"},
        {"=R", ""},    {"=R1a", ""},       {"=A1", ""},       {"R1", ""},    {"=", ""},       {"", ""},
        {"=  ", ""},   {"=R 1 2", ""},     {"==R1", ""},      {"=R-1", ""},  {"=V1", ""},     {"=Ω1", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(equalRef(c.text), c.ref);
    }
}

}  // namespace
