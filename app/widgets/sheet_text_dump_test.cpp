// Writes the text of many sheets to a file, for comparing two builds: the circuit solver's sheets
// (seeded circuits, direct and alternating current, typed values that fit, fit after rounding,
// contradict or leave a part to be found), its step bodies and procedure sheets, the calculators'
// sheets and the collection's worked solutions, each as produced, as the view rewrites it and as
// the view's document reads in plain text, with and without step mode.
// Off unless run by name: TIVALO_SHEET_DUMP=file tivalo_gui_tests --gtest_also_run_disabled_tests
//     --gtest_filter=SheetViewTextDump.*
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>

#include "circuit/model/circuit_draw_random_test_support.h"
#include "circuit/model/circuit_text_test_support.h"
#include "circuit/solver/solve.h"
#include "circuit/solver/work_sheets.h"
#include "core/config.h"
#include "core/palette.h"
#include "core/theme.h"
#include "formulas/examples.h"
#include "formulas/formula.h"
#include "formulas/sample_values_test_support.h"
#include "practice/engine/tekst_task.h"
#include "reference/content/install_test_calc.h"
#include "tools/solvers/ac_demo.h"
#include "tools/solvers/ac_solver.h"
#include "tools/solvers/cable_sizing.h"
#include "tools/solvers/colour_code.h"
#include "tools/solvers/compensation.h"
#include "tools/solvers/drop_solver.h"
#include "tools/solvers/energy.h"
#include "tools/solvers/motor.h"
#include "tools/solvers/res_solver.h"
#include "tools/solvers/short_circuit.h"
#include "tools/solvers/three_phase.h"
#include "tools/solvers/trafo.h"
#include "tools/solvers/triangle.h"
#include "tools/solvers/units_calc.h"
#include "tools/solvers/vector_sum.h"
#include "widgets/sheet_view.h"
#include "widgets/worksheet_sheet_test_support.h"
#include "worked/solution.h"

namespace {

using Fields = std::map<std::string, std::string>;

// Writes every sheet to one file through one reused view. Two dumps can be compared line by line
// only if both builds write the same labels in the same order.
class SheetTextDump {
public:
    explicit SheetTextDump(const char* path) : file_(QString::fromUtf8(path))
    {
        // Replaces an earlier dump at the same path. Text mode is not asked for, so line ends stay
        // a single "\n" on every platform.
        file_.open(QIODevice::WriteOnly | QIODevice::Truncate);
        view_.resize(720, 400);
        view_.show();
    }

    // Writes the bytes of the string unconverted, with one line end added. The text may itself
    // span several lines.
    void line(const std::string& text) { file_.write((text + "\n").c_str()); }

    // The producer's sheet as made, then as each view mode shows it.
    void sheet(const std::string& label, const app::SheetProducer& producer)
    {
        // The producer runs once, and both view modes show that same result, so differences
        // between them come from the view and not from a second run. A producer that throws gives
        // a message sheet, and the dump goes on.
        const app::Sheet made = app::buildSheetOrMessage(producer);
        line("=== " + label);
        line(made.html());
        // The mode is set before the sheet is handed over. Each mode writes a header, the
        // rewritten HTML and the plain text; the number of steps shown goes into the header in
        // step mode only.
        for (bool stepMode : {false, true}) {
            view_.setStepMode(stepMode);
            view_.setSheet(made);
            line(std::string("--- view") + (stepMode ? " step mode, shown " + std::to_string(view_.shownSteps()) : ""));
            line(view_.toRichText().toStdString());
            line("--- plain");
            line(view_.document()->toPlainText().toStdString());
        }
        ++sheets_;
    }

    int sheets() const { return sheets_; }

private:
    QFile file_;
    app::SheetView view_;
    int sheets_ = 0;
};

// Gives text rather than a number, because the circuit's source and voltage fields hold what a
// user would type.
std::string rounded(double value, int digits)
{
    return app::formatNumber(value, digits);
}

// The solved sheet of c, its steps' bodies and outlines, and its procedure sheet.
void dumpCircuit(SheetTextDump& dump, const std::string& label, const fl::Circuit& c, fl::CircuitOut* solved)
{
    // Filled by the producer while dump.sheet runs it, and read afterwards for the steps. The
    // solving has to happen inside the producer so that its figures land in that sheet's lists. If
    // it throws, out stays as constructed.
    fl::CircuitOut out;
    dump.sheet(label, [&] {
        out = fl::solveCircuit(c);
        return out.message.empty() ? out.sheet : out.message;
    });
    for (const fl::SheetStep& step : out.steps) {
        dump.line("--- step " + step.title);
        dump.line(step.body);
        for (const fl::OutlinePart& part : step.outline) dump.line("hint " + part.hint);
    }
    dump.sheet(label + " procedure", [&] { return fl::procedureSheet(c); });
    // Hands the solved values on to a caller that wants to derive further cases from them; null
    // means no such interest.
    if (solved) *solved = out;
}

// Tasks whose power factor comes out above 1, by rounding or by far.
void dumpFixedCircuits(SheetTextDump& dump)
{
    struct Case {
        const char* tree;
        std::map<std::string, std::string> values, src;
    };
    const Case cases[] = {
        {"S{R,L}", {}, {{"U", "230"}, {"I", "10"}, {"P", "2356"}}},
        {"S{R,L}", {}, {{"U", "230"}, {"I", "10"}, {"P", "2400"}}},
        {"S{R,L}", {}, {{"U", "48"}, {"I", "1,4"}, {"P", "69"}}},
        {"S{R,L,C}", {{"C1", "68u"}}, {{"U", "230"}, {"I", "1,0"}, {"P", "235"}}},
        {"S{R,P{R,L}}", {{"R2", "10"}}, {{"U", "230"}, {"I", "10"}, {"P", "2350"}}},
        {"P{R,L}", {{"R1", "50"}}, {{"U", "230"}, {"I", "5"}, {"cos", "1,02"}}},
        {"P{R,L}", {{"R1", "50"}}, {{"U", "230"}, {"I", "4,55"}}},
        {"P{R,L}", {{"R1", "50"}}, {{"U", "230"}, {"I", "4"}}},
        {"P{R,L,C}", {{"R1", "50"}, {"C1", "10u"}}, {{"U", "230"}, {"I", "4,58"}}},
        {"S{R,R}", {{"R1", "100"}}, {{"U", "10"}, {"I", "0,2"}}},
    };
    for (const Case& c : cases) {
        // The tree is a char pointer, so it is wrapped in a std::string to compare the text and
        // not the addresses.
        fl::Circuit circuit = fl::test::circuitOf(c.tree, std::string(c.tree) == "S{R,R}" ? "dc" : "ac");
        // Clears the source fields the circuit came with, apart from the frequency, so that only
        // the row's own values are typed. The row is written after this, or it would be wiped too.
        for (auto& [key, text] : circuit.src) text = key == "f" ? "50" : "";
        for (const auto& [key, text] : c.src) circuit.src[key] = text;
        // Must come before the values are set, since they are matched to nodes by name, such as
        // "R2".
        fl::assignNames(circuit);
        std::string label = std::string("fixed ") + c.tree;
        for (const auto& value : c.values) {
            fl::forEachNode(circuit.root, [&](const fl::CNodePtr& node) {
                if (node->name == value.first) node->value = value.second;
            });
            label += " " + value.first + "=" + value.second;
        }
        // The label spells out all typed values, because several rows share the same tree and
        // would otherwise be impossible to tell apart in the file.
        for (const auto& [key, text] : c.src) label += " " + key + "=" + text;
        dumpCircuit(dump, label, circuit, nullptr);
    }
}

void dumpCircuits(SheetTextDump& dump)
{
    // The fixed circuits draw no random numbers, so rows can be added there without changing the
    // seeded circuits below.
    dumpFixedCircuits(dump);
    // One generator serves all 60 rounds, so an extra draw anywhere changes every circuit after
    // it. The distribution used below may differ between standard libraries, so dumps compare best
    // between builds that use the same one.
    std::mt19937 gen(4242);
    for (int k = 0; k < 60; ++k) {
        // One round in three is direct current: 20 of the 60, starting with k = 0.
        const bool ac = k % 3 != 0;
        fl::Circuit c = fl::test::randomCircuit(gen, ac, std::uniform_int_distribution<int>(1, 7)(gen));
        fl::assignNames(c);
        fl::test::typeValues(gen, c);
        const std::string label = std::string(ac ? "ac " : "dc ") + std::to_string(k);
        dumpCircuit(dump, label + " as typed", c, nullptr);
        // With the current left blank the solver has to find it. That result is the basis for the
        // variants below, which type it back rounded, shifted or beside other values.
        c.src["I"] = "";
        fl::CircuitOut exact;
        dumpCircuit(dump, label + " without I", c, &exact);
        const auto i = exact.values.find("I");
        // Without a finite current there is nothing to round or shift, so the round ends after its
        // first two circuits.
        if (!exact.message.empty() || i == exact.values.end() || !std::isfinite(i->second)) continue;
        // Agrees with the other values except for rounding, which the solver should take as a fit
        // and not as a conflict.
        c.src["I"] = rounded(i->second, 3);
        dumpCircuit(dump, label + " I rounded", c, nullptr);
        // A typed voltage over a part and the power factor, rounded, beside I.
        fl::Circuit measured = fl::cloneCircuit(c);
        // Works on a clone, so that the voltages typed here don't carry over into the variants
        // built from c further down. Groups, meters and parts that already have a typed voltage
        // are passed over.
        fl::forEachNode(measured.root, [&](const fl::CNodePtr& node) {
            if (node->isGroup || fl::isMeter(node) || !node->knownU.empty()) return;
            const auto u = exact.values.find("U_" + node->name);
            // The random draw comes last in the condition, so it is made only for parts with a
            // finite solved voltage. About one such part in three gets its voltage typed, and a
            // second draw picks the rounding. A change in which voltages are solved therefore also
            // shifts later draws.
            if (u != exact.values.end() && std::isfinite(u->second) && gen() % 3 == 0)
                node->knownU = rounded(u->second, gen() % 2 ? 3 : 2);
        });
        const auto cos = exact.values.find("cosphi");
        if (ac && cos != exact.values.end() && std::isfinite(cos->second))
            measured.src["cos"] = rounded(cos->second, 3);
        dumpCircuit(dump, label + " measured", measured, nullptr);
        // 35 percent too high, as 2 becoming 2.7, which is well beyond what rounding can explain.
        c.src["I"] = rounded(i->second * 1.35, 3);
        dumpCircuit(dump, label + " I off", c, nullptr);
        // One part left to be found from the current.
        c.src["I"] = rounded(i->second, 4);
        // Gathers the parts that have a value to lose. The pointers refer to the nodes of c
        // itself, so clearing one through this list changes the circuit that is dumped next.
        std::vector<fl::CNodePtr> parts;
        fl::forEachNode(c.root, [&](const fl::CNodePtr& node) {
            if (!node->isGroup && !fl::isMeter(node) && !node->value.empty()) parts.push_back(node);
        });
        // Must stand before the draw below, which would otherwise take a remainder by zero.
        if (parts.empty()) continue;
        parts[gen() % parts.size()]->value.clear();
        dumpCircuit(dump, label + " part sought", c, nullptr);
    }
}

void dumpCalculators(SheetTextDump& dump)
{
    // Picks the sheet or, when the solver reports no success, its message, so rejected input is
    // dumped as well. The solver runs inside the producer, where the figures it registers belong
    // to the sheet being made.
    const auto tool = [&](const std::string& label, const std::function<fl::ToolOut()>& solve) {
        dump.sheet(label, [&] {
            const fl::ToolOut out = solve();
            return out.ok ? out.sheet : out.message;
        });
    };
    tool("ac", [] { return fl::acSolve({{"U", "230"}, {"f", "50"}, {"R", "100"}, {"L", "0,3"}, {"C", "50µ"}}); });
    tool("ac R", [] { return fl::acSolve({{"U", "230"}, {"f", "50"}, {"R", "100"}}); });
    // Fields are typed text with a decimal comma and unit prefixes, as in "0,3" and "50µ" above.
    // Here two of them can't be read as numbers.
    tool("ac bad", [] { return fl::acSolve({{"U", "230"}, {"f", "50"}, {"R", "x"}, {"L", "?"}}); });
    tool("ac lossy", [] { return fl::acSolve({{"U", "230"}, {"f", "50"}, {"R", "0"}, {"L", "0,1"}, {"RL", "5"}}); });
    tool("drop 1", [] {
        return fl::dropSolve(
            {{"U_F", "230"}, {"I_B", "10"}, {"l", "20"}, {"R_l", "7,41"}, {"X_l", "0,099"}, {"sf", ""}}, false);
    });
    tool("drop 3", [] {
        return fl::dropSolve(
            {{"U_N", "400"}, {"I_B", "16"}, {"l", "50"}, {"R_l", "4,61"}, {"X_l", "0,117"}, {"cosphi", "0,9"}}, true);
    });
    tool("drop big", [] {
        return fl::dropSolve({{"U_F", "230"}, {"I_B", "63"}, {"l", "200"}, {"R_l", "7,41"}, {"X_l", "0,099"}}, false);
    });
    // The base values are shared by the calls below, and a variant changes its own copy. "ikmin
    // short" raises l_grp from 15 to 300 and leaves ikmin untouched.
    const Fields ikmax{{"U_N", "400"}, {"Ik_fr", "16k"}, {"cosphi_k", "0,3"},
                       {"l", "20"},    {"R_l", "1,15"},  {"X_l", "0,08"}};
    const Fields ikmin{{"U_F", "230"},   {"I_Nks", "35"},     {"k_fr", "5"},   {"k_v", "1,5"},
                       {"l_stik", "20"}, {"R_lstik", "1,15"}, {"l_grp", "15"}, {"R_lgrp", "12,1"}};
    tool("ikmax", [&] { return fl::ikmaxSolve(ikmax); });
    tool("ikmin", [&] { return fl::ikminSolve(ikmin, 1.0); });
    tool("ikmin short", [&] {
        Fields f = ikmin;
        f["l_grp"] = "300";
        return fl::ikminSolve(f, 1.0);
    });
    tool("motor 3", [] {
        return fl::motorSolve({{"U_N", "400"},
                               {"f", "50"},
                               {"P_2", "5,5k"},
                               {"I_N", "11"},
                               {"cosphi", "0,83"},
                               {"nr", "1445"},
                               {"k_st", "7"}},
                              true, true);
    });
    tool("motor 1", [] {
        return fl::motorSolve({{"U_N", "230"}, {"I_N", "5,2"}, {"cosphi", "0,85"}, {"P_2", "800"}}, false, false);
    });
    tool("res series", [] { return fl::resSolve({{"R", "12 24 8"}, {"U", "12"}}, true); });
    // The semicolon parts the two values, while the comma in each is the decimal mark.
    tool("res parallel", [] { return fl::resSolve({{"R", "2,5; 4,7k"}, {"U", "10"}}, false); });
    tool("res zero", [] { return fl::resSolve({{"R", "10 20"}, {"U", "0"}}, true); });
    tool("trafo", [] { return fl::trafoSolve({{"U_P", "230"}, {"U_S", "23"}, {"S", "2300"}, {"N_P", ""}}); });
    // The two ratios disagree on purpose of the case: 230 / 23 is 10, whereas 1000 / 50 is 20.
    tool("trafo turns", [] { return fl::trafoSolve({{"U_P", "230"}, {"U_S", "23"}, {"N_P", "1000"}, {"N_S", "50"}}); });
    // Apart from U_N, R and cosphi the fields are blank. The same set is solved for "Y" and "D",
    // so the two sheets differ only by the connection.
    const Fields three{{"U_N", "400"},  {"U_F", ""}, {"I_N", ""}, {"I_F", ""}, {"R", "10"},
                       {"cosphi", "1"}, {"P", ""},   {"S", ""},   {"Q", ""}};
    tool("trefase Y", [&] { return fl::threePhaseSolve(three, "Y"); });
    tool("trefase D", [&] { return fl::threePhaseSolve(three, "D"); });
    tool("tri ab", [] { return fl::triangleSolve({{"a", "3"}, {"b", "4"}}); });
    tool("tri ac", [] { return fl::triangleSolve({{"a", "3"}, {"c", "5"}}); });
    tool("tri aA", [] { return fl::triangleSolve({{"a", "2,5"}, {"A", "30"}}); });
    tool("tri cB", [] { return fl::triangleSolve({{"c", "5"}, {"B", "60"}}); });
    // The "tri ac" case with its two numbers swapped, 5 and 3 in place of 3 and 5.
    tool("tri bad", [] { return fl::triangleSolve({{"a", "5"}, {"c", "3"}}); });
    tool("vec", [] { return fl::vectorSolve({{"3", "0"}, {"4", "90"}}); });
    // The blank row sits between filled ones, so the dump shows how a gap in the middle of the
    // list is handled.
    tool("vec 3", [] { return fl::vectorSolve({{"3", "0"}, {"", ""}, {"4", "90"}, {"2", "225"}}); });
    // Some solvers fill a ToolOut passed to them instead of returning one. Each lambda makes a
    // fresh one, so nothing carries over between calls, and returns it for the ok check in tool.
    tool("energy", [] {
        fl::ToolOut out;
        fl::energySolve(
            out, {{"k_el", "2,5"}, {"P1w", "60"}, {"P2w", "8"}, {"tt", "1500"}, {"Inv", "40"}},
            {{"Køleskab", "100", "24", "365"}, {"LED-pære", "8", "5", "365"}, {"Elradiator", "1000", "6", "120"}});
        return out;
    });
    tool("cable 1", [] {
        fl::ToolOut out;
        fl::cableSolve(out, {{"U", "230"}, {"I", "16"}, {"Lk", "20"}, {"dUpmax", "4"}}, false, 0.0175);
        return out;
    });
    tool("cable 3", [] {
        fl::ToolOut out;
        fl::cableSolve(out, {{"U", "400"}, {"P", "20000"}, {"cosphi", "0,85"}, {"Lk", "50"}, {"dUpmax", "3"}}, true,
                       0.0175);
        return out;
    });
    tool("comp", [] {
        fl::ToolOut out;
        fl::compSolve(out, {{"P", "2000"}, {"cosphi1", "0,7"}, {"cosphi2", "0,95"}, {"U", "230"}, {"f", "50"}}, "1");
        return out;
    });
    // The same as the case above but with a target of exactly 1, the largest value a cosine can
    // take.
    tool("comp 1", [] {
        fl::ToolOut out;
        fl::compSolve(out, {{"P", "2000"}, {"cosphi1", "0,7"}, {"cosphi2", "1"}, {"U", "230"}, {"f", "50"}}, "1");
        return out;
    });
    tool("install", [] {
        return fl::installTestSolve({{"U_L", "50"}, {"I_dn", "0,03"}, {"U0", "230"}, {"U1", "224"}}, true);
    });
    const double nan = std::nan("");
    // From here on the functions give their sheet directly, with no ok flag to look at, so they go
    // to dump.sheet without the tool wrapper.
    dump.sheet("units", [&] { return fl::unitsCalc("Effekt", 1, "", 3, nan, nan); });
    dump.sheet("units energy", [&] { return fl::unitsCalc("Energi", 1, "", 4, nan, nan); });
    dump.sheet("acdemo", [] { return fl::acDemo(fl::AcDemoParams{}, true); });
    dump.sheet("acdemo parallel", [] {
        fl::AcDemoParams p;
        p.mode = "P";
        return fl::acDemo(p);
    });
    dump.sheet("colour", [] { return fl::colourBands(4721, 6); });
}

// Every formula of the collection solved for each of its quantities from seeded values.
void dumpFormulas(SheetTextDump& dump)
{
    // Has its own generator, so changes to the circuits' draws leave the formulas' values alone.
    // Within the collection the order matters: a formula added in the middle shifts the values of
    // those after it.
    std::mt19937 gen(31337);
    for (const fl::Formula& f : fl::formulas()) {
        // Drawn once per formula and used for all its forms, each time with only the sought
        // quantity removed. The sheets of one formula therefore start from one consistent set of
        // values.
        const fl::VarMap full = fl::testing::sampleValues(f, gen);
        for (const auto& form : f.forms) {
            fl::VarMap known = full;
            known.erase(form.first);
            dump.sheet("formula " + f.id + " " + form.first,
                       [&] { return fl::formulaSolution(f, known, {}, form.first).sheet; });
        }
    }
}

// Word problems' solutions, lettered steps, and worksheets whose key holds each task's worked
// solution in print form.
void dumpPractice(SheetTextDump& dump)
{
    // Three tasks of each kind. The test seeds the shared generator before the dump starts, so the
    // order of the calls here is part of what makes two dumps comparable.
    for (const fl::TekstKind& kind : fl::textTaskRegistry())
        for (int k = 0; k < 3; ++k)
            dump.sheet("tekst " + kind.id + " " + std::to_string(k),
                       [&] { return fl::solutionCardHtml(fl::makeTextTask(kind.id)); });
    for (const char* topic : {"dc", "ac", "alle"}) {
        // This sheet is already built and has lists of its own. Its text is registered anew inside
        // the dump's producer, or the image numbers would point into lists that the dumped sheet
        // doesn't have.
        const app::Sheet sheet = app::test::worksheetSheet(topic, 6, "losning");
        dump.sheet(std::string("worksheet ") + topic, [&] { return app::reregisterFigures(sheet.text, sheet); });
    }
}

// Fixes the palette and the seed before anything is produced, then runs the groups in a set order.
// Moving a group or seeding later would change the text even where the solvers agree.
TEST(SheetViewTextDump, DISABLED_WritesEverySheet)
{
    const char* path = std::getenv("TIVALO_SHEET_DUMP");
    // Stops the test before the null pointer could reach the constructor of SheetTextDump.
    ASSERT_TRUE(path) << "TIVALO_SHEET_DUMP names the file";
    app::currentPalette() = app::lightPalette();
    fl::reseedRng(7);
    SheetTextDump dump(path);
    dumpCircuits(dump);
    dumpCalculators(dump);
    dumpFormulas(dump);
    dumpPractice(dump);
    // Written last, so a file without this line comes from a run that ended early.
    dump.line("sheets: " + std::to_string(dump.sheets()));
    std::printf("%d sheets\n", dump.sheets());
}

}  // namespace

namespace {

// A few sheets drawn by the view in both themes, with and without step mode, as PNG files in
// TIVALO_SHEET_SHOTS: a circuit with verdicts, a calculator, a worked formula; each also as its
// PDF, with a table too wide for the page.
TEST(SheetViewTextDump, DISABLED_SavesScreenshots)
{
    const char* dir = std::getenv("TIVALO_SHEET_SHOTS");
    ASSERT_TRUE(dir) << "TIVALO_SHEET_SHOTS names the folder";
    // Remembered because the loop at the end switches the theme for the whole program; the last
    // line of the test puts it back.
    const app::ThemeMode mode = app::themeMode();
    fl::Circuit circuit = fl::test::circuitOf("S{R,P{R,L}}", "ac");
    for (auto& [key, text] : circuit.src) text = key == "f" ? "50" : "";
    circuit.src["U"] = "230";
    circuit.src["I"] = "10";
    // Slightly more than 230 * 10 = 2300, a ratio of 1.02, so the sheet shows how a near miss is
    // judged.
    circuit.src["P"] = "2350";
    fl::assignNames(circuit);
    fl::forEachNode(circuit.root, [](const fl::CNodePtr& node) {
        if (node->name == "R2") node->value = "10";
    });
    fl::Circuit conflict = fl::test::circuitOf("S{R,R}", "dc");
    for (auto& [key, text] : conflict.src) text = "";
    conflict.src["U"] = "230";
    conflict.src["I"] = "2";
    fl::assignNames(conflict);
    fl::forEachNode(conflict.root, [](const fl::CNodePtr& node) {
        // R1 at 50 and the other at 100 make 150 in series, through which 230 drives about 1.53
        // and not the 2 typed above, so the values contradict each other.
        if (!node->isGroup) node->value = node->name == "R1" ? "50" : "100";
    });
    // The producers run again for each PDF and each picture, after this list is complete. They
    // hold the circuits by reference, so both circuits must stay alive and unchanged until the end
    // of the test.
    const std::vector<std::pair<std::string, app::SheetProducer>> sheets = {
        {"circuit", [&] { return fl::solveCircuit(circuit).sheet; }},
        {"conflict", [&] { return fl::solveCircuit(conflict).sheet; }},
        {"ac",
         [] {
             return fl::acSolve({{"U", "230"}, {"f", "50"}, {"R", "100"}, {"L", "0,3"}, {"C", "50µ"}}).sheet;
         }},
        {"triangle",
         [] {
             return fl::triangleSolve({{"a", "3"}, {"b", "4"}}).sheet;
         }},
        {"ohm",
         [] {
             const fl::Formula* ohm = nullptr;
             for (const fl::Formula& f : fl::formulas())
                 if (f.id == "ohm") ohm = &f;
             return fl::formulaSolution(*ohm, {{"U", 230}, {"R", 115}}, {}, "I").sheet;
         }},
        {"procedure", [&] { return fl::procedureSheet(circuit); }},
        {"tekst",
         [] {
             // Seeds inside the producer, so that every run of it draws the same task. Seeded once
             // outside, the light, dark and step mode pictures would show different tasks. The
             // worksheet below does the same.
             fl::reseedRng(11);
             return fl::solutionCardHtml(fl::makeTextTask("alle"));
         }},
        {"worksheet",
         [] {
             fl::reseedRng(12);
             const app::Sheet sheet = app::test::worksheetSheet("dc", 3, "losning");
             return app::reregisterFigures(sheet.text, sheet);
         }},
        {"wide",
         [] {
             std::string head = "<tr><th>Tværsnit</th>", row = "<tr><td>1,5 mm²</td>";
             // Adds 13 columns to the heading column, 14 in all, to make the table wider than the
             // page.
             for (int c = 1; c < 14; ++c) {
                 head += "<th>Søjle " + std::to_string(c) + "</th>";
                 row += "<td>0,0021875 Ω</td>";
             }
             return "<div class=\"card sheet\"><div class=\"tbl\"><table>" + head + "</tr>" + row +
                    "</tr></table></div></div>";
         }},
    };
    // The PDFs are written once per sheet, before the theme is switched, so they come from the
    // theme the test started in.
    for (const auto& [name, producer] : sheets) {
        app::SheetView view;
        view.setBuilder(producer);
        view.exportPdf(QString::fromUtf8(dir) + "/" + QString::fromStdString(name) + ".pdf", QString());
    }
    for (const app::ThemeMode theme : {app::ThemeMode::light, app::ThemeMode::dark}) {
        // Set before the views are made, so each view is built and filled under the theme it is
        // pictured in.
        app::setTheme(theme);
        for (const auto& [name, producer] : sheets)
            for (bool stepMode : {false, true}) {
                app::SheetView view;
                view.resize(720, 400);
                // Size and mode are in place before the builder is given, so the sheet is made
                // directly in the state to be pictured.
                view.setStepMode(stepMode);
                view.show();
                view.setBuilder(producer);
                // Handles the events that showing and filling the view have queued. The height is
                // fitted after that and before the grab, since the grab takes the widget at the
                // size it has at that moment.
                QCoreApplication::processEvents();
                view.fitHeight();
                // Gives names such as "circuit-steps-dark.png". Nine sheets in two themes and two
                // modes make 36 pictures.
                const QString file = QString::fromUtf8(dir) + "/" + QString::fromStdString(name) +
                                     (stepMode ? "-steps" : "") + (theme == app::ThemeMode::dark ? "-dark" : "-light") +
                                     ".png";
                view.grab().toImage().save(file);
            }
    }
    app::setTheme(mode);
}

}  // namespace
