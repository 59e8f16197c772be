// The sheets' text over seeded circuits and calculator inputs, written to a file for comparing two
// builds: typed values in every form a person writes them (prefixes, units, commas and points,
// calculations, refusals and values that read two ways). Run by hand:
//   TIVALO_SHEET_DUMP=/tmp/sheets.txt tivalo_domain_tests --gtest_also_run_disabled_tests
//       --gtest_filter=SheetTextDump.*
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "circuit/model/circuit_draw_random_test_support.h"
#include "circuit/model/circuit_text_test_support.h"
#include "circuit/model/names.h"
#include "circuit/solver/solve.h"
#include "core/config.h"
#include "core/registries.h"
#include "formulas/formula.h"
#include "reference/content/install_test_calc.h"
#include "tools/solvers/ac_solver.h"
#include "tools/solvers/cable_sizing.h"
#include "tools/solvers/calc_tables.h"
#include "tools/solvers/compensation.h"
#include "tools/solvers/drop_solver.h"
#include "tools/solvers/motor.h"
#include "tools/solvers/short_circuit.h"
#include "tools/solvers/three_phase.h"
#include "tools/solvers/tool_inputs.h"
#include "tools/solvers/trafo.h"
#include "tools/solvers/triangle.h"
#include "worked/solution.h"

namespace {

using Fields = std::map<std::string, std::string>;

// Changes only the bytes a to z. The UTF-8 bytes of signs such as Ω and µ lie outside that range
// and pass through whole, so "kΩ" becomes "KΩ" and "mA" becomes "MA".
std::string inCapitals(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Gives 0 to n - 1, so n must be at least 1. Each call advances the shared generator, which means
// that one draw added or removed anywhere changes all the inputs after it. The standard leaves the
// distribution's method to the library, so two dumps compare only when built with the same one.
int pick(std::mt19937& gen, int n)
{
    return std::uniform_int_distribution<int>(0, n - 1)(gen);
}

// A number as a person types it: 1 to 4 digits, a decimal comma, from a thousandth up to thousands.
std::string typedNumber(std::mt19937& gen)
{
    // The first digit is 1 to 9, so the number is neither zero nor written with a leading zero.
    int mantissa = 1 + pick(gen, 9);
    const int digits = 1 + pick(gen, 4);
    for (int d = 1; d < digits; ++d) mantissa = mantissa * 10 + pick(gen, 10);
    std::string text = std::to_string(mantissa);
    // The draw covers both ends, and there no comma is put in: "4725" becomes "4,725" for 1 but
    // stays as it is for 0 and 4. A single digit thus never gets a comma.
    const int point = pick(gen, static_cast<int>(text.size()) + 1);
    if (point > 0 && point < static_cast<int>(text.size())) text.insert(static_cast<std::size_t>(point), ",");
    return text;
}

// A typed text for a field of unit: one of the forms a person writes, one in ten of them one that
// is refused or asked about.
std::string typedForm(std::mt19937& gen, const std::string& unit)
{
    static const int good[] = {0, 1, 2, 3, 4, 5, 6, 7, 15, 16, 17, 18, 19, 21, 23, 24};
    static const int bad[] = {8, 9, 10, 11, 12, 13, 14, 20, 22};
    // The counts 9 and 16 are the lengths of bad and good. A new form needs its number in one of
    // the lists, and the count here raised with it, or it is never drawn.
    const int form = pick(gen, 10) == 0 ? bad[pick(gen, 9)] : good[pick(gen, 16)];
    static const char* const prefixes[] = {"k", "m", "M", "µ", "u", "n", "G"};
    static const char* const others[] = {"V", "A", "W", "Ω", "Hz", "kV", "mA", "VA", "m", "s"};
    // The number and the prefix are drawn before the form is looked at, even for forms such as
    // "abc" that use neither.
    const std::string n = typedNumber(gen);
    const std::string p = prefixes[pick(gen, 7)];
    std::string withPoint = n;
    for (char& c : withPoint)
        if (c == ',') c = '.';
    switch (form) {
    case 0:
        return n;
    case 1:
        return n + p;
    case 2:
        return n + " " + unit;
    case 3:
        return n + " " + p + unit;
    case 4:
        return n + p + unit;
    case 5:
        return "2*" + n;
    case 6:
        return n + "/2";
    case 7:
        return withPoint;
    case 8:
        // A point before exactly three digits, as in "12.345", can be a decimal mark or a
        // thousands mark.
        return std::to_string(1 + pick(gen, 99)) + "." + std::to_string(100 + pick(gen, 900));
    case 9:
        // The unit is drawn without regard to the field, so now and then it is the right one after
        // all.
        return n + " " + others[pick(gen, 10)];
    case 10:
        return "abc";
    case 11:
        return "3x" + n;
    case 12:
        return "";
    case 13:
        return "-" + n;
    case 14:
        return "0";
    case 15:
        return n + " " + inCapitals(p + unit);
    case 16:
        return n + "·10⁻³";
    case 17:
        // A blank between digit groups, as in "4 700".
        return std::to_string(1 + pick(gen, 9)) + " " + std::to_string(100 + pick(gen, 900));
    case 18:
        return n + " " + p + "ohm";
    case 19:
        return "(" + n + "+1)*2 " + unit;
    case 20:
        // This is the typographic minus sign, whereas the form that only puts a minus before the
        // number uses the plain hyphen.
        return "−" + n + p;
    case 21:
        return n + "e3";
    case 22:
        return n + " %";
    case 23:
        return " " + n + p + " ";
    default:
        // Form 24 ends up here, being the one number in the two lists without a case of its own.
        return "2*" + n + p;
    }
}

// Both pointers are borrowed, so the strings behind them must outlive the spec.
struct FieldSpec {
    const char* id;
    const char* unit;
};

// Each field typed (or left blank) from the generator, in its unit's forms.
Fields typedFields(std::mt19937& gen, const std::vector<FieldSpec>& specs)
{
    Fields fields;
    // One field in eight is left blank without calling typedForm. Blanks can also come from
    // typedForm itself, which has an empty text among its forms.
    for (const FieldSpec& s : specs) fields[s.id] = pick(gen, 8) == 0 ? std::string() : typedForm(gen, s.unit);
    return fields;
}

std::string fieldsLine(const Fields& fields)
{
    std::string line;
    // The map hands out the fields sorted by id, so the line does not depend on the order of
    // typing. The brackets make blanks at either end of a text visible.
    for (const auto& [id, text] : fields) line += " " + id + "=[" + text + "]";
    return line;
}

std::string outText(const fl::ToolOut& out)
{
    return (out.ok ? "ok\n" : "failed\n") + out.message + "\n" + out.sheet.html() + "\n";
}

// The function member hides the differing signatures of the solvers, so that the dump can run them
// all in one loop.
struct Calculator {
    const char* name;
    std::vector<FieldSpec> specs;
    std::function<fl::ToolOut(const Fields&)> solve;
};

std::vector<FieldSpec> specsOf(const std::vector<fl::ToolField>& fields)
{
    std::vector<FieldSpec> specs;
    // Stores pointers into the strings of the given fields, so the caller must keep that vector
    // alive and unchanged for as long as the specs are used.
    for (const fl::ToolField& f : fields) specs.push_back({f.id.c_str(), f.unit.c_str()});
    return specs;
}

// Each calculator typed in its page's fields and read as its page reads them.
std::vector<Calculator> calculators()
{
    // These four lists are static because the specs returned below point into their strings. As
    // plain locals they would be gone when the function returns, and the ids would dangle.
    static const std::vector<fl::ToolField> trafo = fl::fieldsOf(fl::trafoGroups);
    static const std::vector<fl::ToolField> motor = fl::fieldsOf(fl::motorForm(true));
    static const std::vector<fl::ToolField> drop3 = fl::dropFields(true);
    static const std::vector<fl::ToolField> drop1 = fl::dropFields(false);
    return {
        {"ac", specsOf(fl::acFields), [](const Fields& f) { return fl::acSolve(f); }},
        {"ikmax", specsOf(fl::ikmaxFields), [](const Fields& f) { return fl::ikmaxSolve(f); }},
        {"ikmin", specsOf(fl::ikminFields), [](const Fields& f) { return fl::ikminSolve(f, 5); }},
        {"drop3", specsOf(drop3), [](const Fields& f) { return fl::dropSolve(f, true); }},
        {"drop1", specsOf(drop1), [](const Fields& f) { return fl::dropSolve(f, false); }},
        {"komp", specsOf(fl::compensationFields),
         [](const Fields& f) {
             // This solver fills a result passed to it instead of returning one, so the lambda
             // supplies a fresh one for each call.
             fl::ToolOut out;
             fl::compSolve(out, f, "D");
             return out;
         }},
        {"kabel", specsOf(fl::cableFields),
         [](const Fields& f) {
             fl::ToolOut out;
             fl::cableSolve(out, f, true, 0.0175);
             return out;
         }},
        {"tri", specsOf(fl::triangleFields), [](const Fields& f) { return fl::triangleSolve(f); }},
        {"trefase", specsOf(fl::threePhaseFields), [](const Fields& f) { return fl::threePhaseSolve(f, "Y"); }},
        {"trafo", specsOf(trafo), [](const Fields& f) { return fl::trafoSolve(f); }},
        {"motor", specsOf(motor), [](const Fields& f) { return fl::motorSolve(f, true, false); }},
        {"insttest",
         {{"U_L", "V"}, {"I_dn", "A"}, {"U0", "V"}, {"U1", "V"}},
         [](const Fields& f) { return fl::installTestSolve(f, false); }},
    };
}

// The circuit's typed cells: each value cell, the source fields and some known quantities.
void typeCircuit(std::mt19937& gen, fl::Circuit& c, bool ac)
{
    fl::forEachNode(c.root, [&](const fl::CNodePtr& node) {
        // A group only holds other nodes and has no value of its own to type.
        if (node->isGroup) return;
        const std::string unit = node->kind == "L"   ? "H"
                                 : node->kind == "C" ? "F"
                                 : node->kind == "A" ? "A"
                                 : node->kind == "V" ? "V"
                                                     : "Ω";
        // One node in six keeps the value that randomCircuit gave it.
        if (pick(gen, 6) > 0) node->value = typedForm(gen, unit);
        if ((node->kind == "L" || fl::isMeter(node)) && pick(gen, 3) == 0) node->ownR = typedForm(gen, "Ω");
        if (pick(gen, 15) == 0) node->knownU = typedForm(gen, "V");
        if (pick(gen, 15) == 0) node->knownI = typedForm(gen, "A");
        // Known powers are typed for direct-current circuits only. The test on ac comes first, so
        // an alternating-current circuit makes no draw here.
        if (!ac && pick(gen, 20) == 0) node->knownP = typedForm(gen, "W");
    });
    c.src["U"] = typedForm(gen, "V");
    // Two times in three the frequency is a plain 50, so that most circuits are not lost to an
    // unreadable frequency.
    c.src["f"] = pick(gen, 3) == 0 ? typedForm(gen, "Hz") : "50";
    if (pick(gen, 5) == 0) c.src["I"] = typedForm(gen, "A");
    if (pick(gen, 10) == 0) c.src["P"] = typedForm(gen, "W");
    if (!ac && pick(gen, 6) == 0) c.src["R"] = typedForm(gen, "Ω");
    // With an empty unit the forms shrink to the bare number, perhaps with a prefix or a trailing
    // blank.
    if (ac && pick(gen, 5) == 0) c.src["cos"] = typedForm(gen, "");
    if (ac && pick(gen, 8) == 0) c.src["Z"] = typedForm(gen, "Ω");
}

std::string circuitLine(const fl::Circuit& c)
{
    std::string line = fl::circuitModeText(c.mode);
    for (const auto& [key, text] : c.src) line += " " + key + "=[" + text + "]";
    fl::forEachNode(c.root, [&](const fl::CNodePtr& n) {
        // The five texts stand in a fixed order between bars, empty ones included, so a node's
        // line can be traced back to its cells. Groups are marked by a brace.
        line += " " + n->kind + (n->isGroup ? "{" : "") + "(" + n->value + "|" + n->ownR + "|" + n->knownU + "|" +
                n->knownI + "|" + n->knownP + ")";
    });
    return line;
}

class SheetTextDump : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings are saved before they are changed, and TearDown puts them back even when an
        // assertion has ended the test early. Fixing the decimal comma and the precise rounding
        // keeps the dump independent of whatever was set before.
        saved_ = app::appConfig();
        app::appConfig().decimalComma = true;
        app::appConfig().rounding = app::RoundingMode::precise;
    }
    void TearDown() override
    {
        app::appConfig() = saved_;
        fl::test::resetCircuitState();
    }
    app::AppConfig saved_;
};

TEST_F(SheetTextDump, DISABLED_WritesEverySheet)
{
    const char* path = std::getenv("TIVALO_SHEET_DUMP");
    // Has to stop the test here, since the next line would open a file by a null name.
    ASSERT_NE(path, nullptr) << "TIVALO_SHEET_DUMP names the file to write";
    // Binary mode keeps line ends as single newlines on all platforms, so dumps can be compared
    // byte by byte.
    std::ofstream file(path, std::ios::binary);
    int sheets = 0;
    // The fixed seed makes two runs type the same texts, which leaves differences in the dump to
    // the solvers and the formatting.
    std::mt19937 gen(20261215);
    for (int k = 0; k < 800; ++k) {
        const fl::SheetImages images;  // each sheet its own lists, as its build gives it
        // Even numbers are direct current and odd ones alternating, 400 of each.
        const bool ac = k % 2 == 1;
        fl::Circuit c = fl::test::randomCircuit(gen, ac, 1 + pick(gen, 6));
        typeCircuit(gen, c, ac);
        // Written before solving, so the input stands in the dump even when the solver throws.
        file << "=== circuit " << k << " " << circuitLine(c) << "\n";
        try {
            const fl::CircuitOut out = fl::solveCircuit(c);
            file << out.message << "\n" << out.sheet.html() << "\n";
        } catch (const std::exception& e) {
            file << "threw " << e.what() << "\n";
        }
        ++sheets;
    }
    for (const Calculator& calc : calculators()) {
        for (int k = 0; k < 300; ++k) {
            const fl::SheetImages images;
            const Fields fields = typedFields(gen, calc.specs);
            file << "=== " << calc.name << " " << k << fieldsLine(fields) << "\n" << outText(calc.solve(fields));
            ++sheets;
        }
    }
    // Worked solutions of the formula collection, as the formula page reads its fields.
    for (const char* id : {"ohm", "power", "wire"}) {
        const fl::Formula* f = fl::findFormula(id);
        // A formula that is not found is passed over, so the final count drops by 150 for it.
        if (!f) continue;
        for (int k = 0; k < 150; ++k) {
            const fl::SheetImages images;
            Fields fields;
            fl::FieldUnits units;
            for (const fl::FormulaVar& v : f->vars) {
                if (!v.unit.empty()) units[v.symbol] = v.unit;
                fields[v.symbol] = typedForm(gen, v.unit);
            }
            // One variable is picked as the unknown and its text cleared below. It is typed first
            // like the others, so the draws do not depend on which one is chosen.
            const std::string target =
                f->vars[static_cast<std::size_t>(pick(gen, static_cast<int>(f->vars.size())))].symbol;
            fields[target].clear();
            const fl::ToolInputs in = fl::parseToolInputs(fields, units);
            file << "=== formula " << id << " " << k << fieldsLine(fields) << "\n";
            // Solved only when all texts can be read and the target is the single blank. typedForm
            // may have left a second field empty or unreadable, and then the dump holds the input
            // line alone.
            if (in.unreadable.empty() && in.empty.size() == 1) {
                try {
                    file << fl::formulaSolution(*f, in.values, in.readings, target).sheet.html() << "\n";
                } catch (const std::exception& e) {
                    file << "threw " << e.what() << "\n";
                }
            }
            // Counts refused inputs too, so the sum depends on the loops and not on the solvers:
            // 800 circuits, 12 calculators · 300 and 3 formulas · 150 make 4850 when all three
            // formulas are found.
            ++sheets;
        }
    }
    file << "sheets " << sheets << "\n";
    std::cout << "sheets " << sheets << " written to " << path << "\n";
}

}  // namespace
