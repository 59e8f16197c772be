/*
 * Runs BranchSteps on small hand-made maps whose results can be checked in the head, such as the
 * 3-4-5 triangle. The kit holds references to the map and the sign map, so both must outlive it,
 * and the tests read results and set new values directly in the map between calls. Labels and
 * angle steps also need a circuit from useCircuit, whose members get the names the maps use as
 * keys.
 */
#include "circuit/sheets/branch_steps.h"

#include "circuit/sheets/circuit_test_support.h"
#include "circuit/sheets/rule_checks_test_support.h"
#include "circuit/sheets/sheet_text_test_support.h"
#include "core/display_scope_test_support.h"
#include "core/math_constants.h"
#include "engine/sheet_html_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using fl::testing::parallel;
using fl::testing::part;
using fl::testing::series;
using fl::testing::useCircuit;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::string span(const std::string& letter, const std::string& sub)
{
    return fl::testing::spanOf(letter + sub);
}

// The result cells of the worked lines: the bold last row of each table.
std::vector<std::string> results(const std::string& html)
{
    std::vector<std::string> out;
    // Rows that do not begin in bold are left out, so the size of the result counts the
    // calculations shown and not their lines.
    for (const auto& row : fl::testing::equationRows(html))
        if (row.right.rfind("<b>", 0) == 0) out.push_back(row.right);
    return out;
}

TEST(BranchStepsTest, StepIfUnknownLooksAtPresenceOnly)
{
    const DisplaySettingsScope display;
    // b is present but NaN. The step for it must give no text and must not replace the NaN with 2
    // · 3 = 6, whereas the absent c is computed and stored.
    fl::VarMap values{{"a", 2}, {"b", kNaN}};
    const fl::ReactanceSigns signs;
    fl::BranchSteps kit(values, nullptr, signs);
    EXPECT_EQ(kit.stepIfUnknown("b", "a*3", "V").html, "");
    EXPECT_TRUE(std::isnan(values.at("b")));
    const std::string html = kit.stepIfUnknown("c", "a*3", "V").html;
    EXPECT_EQ(results(html), (std::vector<std::string>{"<b>6 V</b>"}));
    EXPECT_EQ(values.at("c"), 6);
}

TEST(BranchStepsTest, CheckStepLeavesTheMapAlone)
{
    const DisplaySettingsScope display;
    fl::VarMap values{{"a", 2}, {"c", 6.5}};
    const fl::ReactanceSigns signs;
    fl::BranchSteps kit(values, nullptr, signs);
    // The recomputed value is 6 and the stored one 6.5, so the verdict is a mismatch. The 6.5 must
    // survive, because the check works on a copy.
    const std::string bad = fl::test::unjudged(kit.checkStep("c", "a*3", "V"));
    EXPECT_NE(bad.find("<p class=\"bad\">✗ Passer ikke</p>"), std::string::npos);
    EXPECT_EQ(values.at("c"), 6.5);
    // The kit refers to this same map, so it sees the new value at once and the check now agrees.
    values["c"] = 6;
    EXPECT_NE(fl::test::unjudged(kit.stepOrCheck("c", "a*3", "V")).find("✓ Passer"), std::string::npos);
    // d is absent, so stepOrCheck computes 2 · 4 = 8 and stores it; with nothing to compare
    // against, the text has no verdict.
    EXPECT_EQ(kit.stepOrCheck("d", "a*4", "V").html.find("Passer"), std::string::npos);
    EXPECT_EQ(values.at("d"), 8);
}

TEST(BranchStepsTest, LabelsAndCapacitiveBranchesFollowTheSignMapForGroups)
{
    useCircuit({parallel({part("R"), part("L"), part("L", "?"), part("C"), series({part("R"), part("C")}),
                          series({part("L"), part("C")})})},
               "ac");
    const auto& branches = fl::currentCircuit().root->children[0]->children;
    fl::VarMap values;
    // The key is the name of a group, not the element code of a capacitor. B holds C2 but has no
    // entry, so it counts as not capacitive: for groups the map decides and not the contents.
    fl::ReactanceSigns signs{{"C", -1}};  // the second series branch, whatever it holds
    const fl::BranchSteps kit(values, nullptr, signs);
    const std::vector<std::string> labels{
        span("R", "1") + " (modstand)",
        span("L", "1") + " (ideel spole)",
        span("L", "2") + " (spole med egen modstand)",
        span("C", "1") + " (kondensator)",
        "seriegren B (" + span("R", "2") + " + " + span("C", "2") + ")",
        "seriegren C (" + span("L", "3") + " + " + span("C", "3") + ", kapacitiv)",
    };
    const bool capacitive[] = {false, false, false, true, false, true};
    // branches, labels and capacitive run in parallel, so all three must keep the order in which
    // the members are given to useCircuit.
    for (std::size_t i = 0; i < branches.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(kit.branchLabel(branches[i]), labels[i]);
        EXPECT_EQ(kit.isCapacitiveBranch(branches[i]), capacitive[i]);
    }
}

TEST(BranchStepsTest, AngleStepsOfAGroupAndOfALossyCoil)
{
    const DisplaySettingsScope display;
    // A: R1 ∥ B, B = R2 + L1 + C1; L2 with own resistance beside them.
    useCircuit({parallel({part("R"), series({part("R"), part("L"), part("C")}), part("L", "3")})}, "ac");
    const auto& branches = fl::currentCircuit().root->children[0]->children;
    // B gets R = 30 and X = 50 - 10 = 40, hence Z = 50 and cos φ = 30 / 50 = 0.6. The coil has R =
    // 3 and X = 4, hence Z = 5 and the same cos φ.
    fl::VarMap values{{"R2", 30}, {"X_L1", 50}, {"X_C1", 10}, {"R_L2", 3}, {"X_L2", 4}};
    fl::ReactanceSigns signs;
    fl::BranchSteps kit(values, nullptr, signs);
    const std::string group = kit.branchAngleSteps(branches[1]).html;
    EXPECT_EQ(values.at("R_B"), 30);
    EXPECT_EQ(values.at("X_B"), 40);  // X_L1-X_C1
    EXPECT_EQ(values.at("Z_B"), 50);
    EXPECT_DOUBLE_EQ(values.at("cosphi_B"), 0.6);
    EXPECT_NEAR(values.at("phi_B"), std::acos(0.6) * 180 / fl::pi, 1e-9);
    // One result each for R, X, Z, cos φ and φ, as none of the five was in the map.
    EXPECT_EQ(results(group).size(), 5u);

    const std::string coil = kit.branchAngleSteps(branches[2]).html;
    EXPECT_EQ(values.at("Z_L2"), 5);
    EXPECT_DOUBLE_EQ(values.at("cosphi_L2"), 0.6);
    EXPECT_EQ(results(coil).size(), 3u);                    // no R and X lines for a component
    EXPECT_EQ(kit.branchAngleSteps(branches[2]).html, "");  // all present now
}

TEST(BranchStepsTest, ACapacitiveGroupSubtractsItsCoils)
{
    useCircuit({parallel({part("R"), series({part("L"), part("C")}), series({part("L"), part("L")})})}, "ac");
    const auto& branches = fl::currentCircuit().root->children[0]->children;
    // B is marked capacitive, so its coil is subtracted: 40 - 10 = 30. The other series group has
    // two coils and no entry, so its reactances simply add up: 1 + 2 = 3.
    fl::VarMap values{{"X_L1", 10}, {"X_C1", 40}, {"X_L2", 1}, {"X_L3", 2}};
    const fl::ReactanceSigns signs{{"B", -1}};
    fl::BranchSteps kit(values, nullptr, signs);
    kit.branchAngleSteps(branches[1]);
    EXPECT_EQ(values.at("R_B"), 0);   // no resistive part: "0"
    EXPECT_EQ(values.at("X_B"), 30);  // X_C1-X_L1, a positive number
    kit.branchAngleSteps(branches[2]);
    // X_C is the reactance of the series group named C here, not that of a capacitor.
    EXPECT_EQ(values.at("X_C"), 3);
}

}  // namespace
