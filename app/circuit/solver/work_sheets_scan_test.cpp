// Random circuits through the solver and both sheets: the procedure sheet never shows a worked
// number, every step names its rule, and no figure or table cell writes a power of ten where an
// SI prefix fits.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <complex>
#include <functional>
#include <random>
#include <regex>
#include <set>

#include "circuit/model/circuit_draw.h"
#include "circuit/model/circuit_fixture_test_support.h"
#include "circuit/model/step_rules.h"
#include "circuit/solver/rule_hint_texts.h"
#include "circuit/solver/rule_hints.h"
#include "circuit/solver/solve.h"
#include "circuit/solver/solver_circuits_test_support.h"
#include "circuit/solver/work_sheets.h"
#include "core/config.h"
#include "core/format.h"
#include "core/math_constants.h"
#include "core/registries.h"
#include "core/strings.h"
#include "core/text_test_support.h"
#include "engine/sheet_html_test_support.h"

using namespace fl;
using fl::test::typedCircuit;

namespace {

constexpr unsigned kSeed = 6607;
constexpr int kCircuits = 160;

class WorkSheetScan : public fl::test::CircuitFixture {
protected:
    void SetUp() override
    {
        CircuitFixture::SetUp();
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

// A value as typed and the number it stands for.
struct Typed {
    const char* text;
    double value;
};

const Typed kResistances[] = {{"10", 10},  {"33", 33},      {"100", 100}, {"4,7k", 4700},
                              {"1M", 1e6}, {"2,2M", 2.2e6}, {"0,5", 0.5}};
const Typed kInductances[] = {{"0,1", 0.1}, {"10m", 0.01}, {"470µ", 470e-6}, {"2", 2}};
const Typed kCapacitances[] = {{"100µ", 100e-6}, {"47n", 47e-9}, {"4,7µ", 4.7e-6}, {"1m", 1e-3}};
const Typed kVoltages[] = {{"230", 230}, {"12", 12}, {"0,5", 0.5}, {"400", 400}};

// The text of a number for a typed field: 4 significant digits, point as decimal mark.
std::string roundedText(double x)
{
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 4);
    return std::string(buf, res.ptr);
}

class Generator {
public:
    explicit Generator(unsigned seed) : rng_(seed) {}

    // "S{R,P{L,C}}": a series, parallel or mixed tree of 2 to 6 parts.
    std::string tree(bool ac)
    {
        const int shape = pick(3);
        const int parts = 2 + pick(5);
        if (shape == 0) return "S{" + members(parts, ac) + "}";
        if (shape == 1) return "S{P{" + members(parts, ac) + "}}";
        return "S{" + mixed(parts, ac, 'S', 0) + "}";
    }

    const Typed& value(const std::string& kind)
    {
        if (kind == "L") return kInductances[pick(4)];
        if (kind == "C") return kCapacitances[pick(4)];
        return kResistances[pick(7)];
    }
    const Typed& voltage() { return kVoltages[pick(4)]; }
    int pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }

private:
    std::string part(bool ac) { return ac ? std::string(1, "RLC"[pick(3)]) : "R"; }
    std::string members(int n, bool ac)
    {
        std::string out;
        for (int i = 0; i < n; ++i) out += (i ? "," : "") + part(ac);
        return out;
    }
    // Members of a group of kind kind, some of them groups of the other kind.
    std::string mixed(int n, bool ac, char kind, int depth)
    {
        std::string out;
        while (n > 0) {
            if (!out.empty()) out += ",";
            if (n >= 3 && depth < 2 && pick(2) == 0) {
                const int inner = 2 + pick(std::min(n, 4) - 1);
                const char other = kind == 'S' ? 'P' : 'S';
                out += std::string(1, other) + "{" + mixed(inner, ac, other, depth + 1) + "}";
                n -= inner;
            } else {
                out += part(ac);
                --n;
            }
        }
        return out;
    }

    std::mt19937 rng_;
};

using Complex = std::complex<double>;

// The impedance of a node from the values the generator typed, computed here on its own.
Complex impedance(const CNodePtr& node, const std::map<std::string, double>& values, bool ac)
{
    const double w = fl::twoPi * 50;
    if (!node->isGroup) {
        const double v = values.at(node->name);
        if (node->kind == "L") return ac ? Complex(0, w * v) : Complex(0, 0);
        if (node->kind == "C") return Complex(0, -1 / (w * v));
        return Complex(v, 0);
    }
    if (node->kind == "S") {
        Complex sum = 0;
        for (const CNodePtr& c : node->children) sum += impedance(c, values, ac);
        return sum;
    }
    Complex admittance = 0;
    for (const CNodePtr& c : node->children) admittance += 1.0 / impedance(c, values, ac);
    return 1.0 / admittance;
}

// One generated task, made current: values typed into every part, U typed, and for some tasks
// one part left empty with the total current given in its place, rounded to 4 digits.
std::string makeTask(Generator& g, bool ac)
{
    const std::string tree = g.tree(ac);
    typedCircuit(tree, ac ? "ac" : "dc", {});
    std::map<std::string, double> values;
    std::vector<CNodePtr> parts;
    forEachNode(currentCircuit().root, [&](const CNodePtr& n) {
        if (n->isGroup) return;
        const Typed& t = g.value(n->kind);
        n->value = t.text;
        values[n->name] = t.value;
        parts.push_back(n);
    });
    const Typed& u = g.voltage();
    currentCircuit().src["U"] = u.text;
    std::string label = tree + " U=" + u.text;
    if (g.pick(3) == 0) {
        const Complex z = impedance(currentCircuit().root, values, ac);
        const CNodePtr hidden = parts[static_cast<std::size_t>(g.pick(static_cast<int>(parts.size())))];
        currentCircuit().src["I"] = roundedText(u.value / std::abs(z));
        hidden->value.clear();
        label += " I=" + currentCircuit().src["I"] + " " + hidden->name + " unknown";
    }
    return label;
}

// The part of the procedure sheet a student works from: the step list without the fixed
// "Hvorfor" texts, step numbers and reference crumbs, tags removed.
std::string procedureStepText(const std::string& html)
{
    const std::size_t from = html.find("<div class=\"steps\">");
    const std::size_t to = html.find("<h3 class=\"sh\">Tjek dit resultat</h3>");
    if (from == std::string::npos || to == std::string::npos) return "";
    std::string steps = html.substr(from, to - from);
    static const std::regex why("<p class=\"hint0\"><b>Hvorfor:</b>.*?</p>");
    static const std::regex crumb("<span class=\"crumb\">.*?</span>");
    static const std::regex number("<span class=\"stnum\">\\d+</span>");
    static const std::regex tag("<[^>]*>");
    steps = std::regex_replace(steps, why, " ");
    steps = std::regex_replace(steps, crumb, " ");
    steps = std::regex_replace(steps, number, " ");
    return std::regex_replace(steps, tag, " ");
}

// Numbers in the text that no formula holds, decimals and powers of ten, other than the values the
// task gave (a step may restate what it starts from).
std::vector<std::string> workedNumbers(const std::string& text, const CircuitOut* givens = nullptr)
{
    static const std::regex decimal("[\\d,]*\\d(·10[⁻⁰¹²³⁴⁵⁶⁷⁸⁹]+)?");
    std::set<std::string> given;
    if (givens) {
        for (const std::string& name : givens->givenNames)
            if (givens->values.count(name)) given.insert(app::formatNumber(givens->values.at(name), 5));
        // The numbers as typed: a value the circuit was not worked from keeps its typed form there.
        for (const std::string& line : givens->givenLines)
            for (auto it = std::sregex_iterator(line.begin(), line.end(), decimal); it != std::sregex_iterator(); ++it)
                given.insert(it->str());
    }
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), decimal); it != std::sregex_iterator(); ++it) {
        const std::string number = it->str();
        const bool worked = number.find(',') != std::string::npos || number.find("·10") != std::string::npos;
        if (worked && !given.count(number)) found.push_back(number);
    }
    return found;
}

// "251,41·10⁻⁶ A": a power of ten before a unit that takes an SI prefix, where a prefix from p to G
// writes the value; "" when the text has none. A value no prefix writes without a power of ten of
// its own (below 10⁻¹⁵, from 10¹⁶) keeps the power, never a prefix beside it ("41·10⁻⁶ pW").
std::string powerBeforePrefixableUnit(const std::string& text)
{
    static const std::regex re("·10((⁻)?(?:⁰|¹|²|³|⁴|⁵|⁶|⁷|⁸|⁹)+) (VAr|VA|Hz|V|A|Ω|W|F|H)");
    static const std::vector<std::string> digits{"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it) {
        std::string power = (*it)[1].str();
        const bool negative = (*it)[2].matched;
        if (negative) power.erase(0, std::string("⁻").size());
        int exponent = 0;
        for (std::size_t at = 0; at < power.size();) {
            std::size_t d = 0;
            while (d < digits.size() && power.compare(at, digits[d].size(), digits[d]) != 0) ++d;
            if (d == digits.size()) break;
            exponent = exponent * 10 + static_cast<int>(d);
            at += digits[d].size();
        }
        if (negative) exponent = -exponent;
        if (exponent > -18 && exponent < 15) return it->str();
    }
    return "";
}

// Table cells of a sheet outside its equation tables.
std::vector<std::string> tableCells(const std::string& html)
{
    static const std::regex eqs("<table class=\"eqs\">.*?</table>");
    static const std::regex cell("<td[^>]*>(.*?)</td>");
    const std::string rest = std::regex_replace(html, eqs, "");
    std::vector<std::string> cells;
    for (auto it = std::sregex_iterator(rest.begin(), rest.end(), cell); it != std::sregex_iterator(); ++it)
        cells.push_back((*it)[1].str());
    return cells;
}

// Runs check on kCircuits generated tasks, two of three AC, each made current with empty
// registries and traced by its label.
void forEachTask(unsigned seed, const std::function<void(bool ac)>& check)
{
    Generator g(seed);
    for (int k = 0; k < kCircuits; ++k) {
        const bool ac = k % 3 != 0;
        fl::test::resetCircuitState();
        const fl::SheetImages images;
        SCOPED_TRACE(makeTask(g, ac));
        check(ac);
    }
}

TEST_F(WorkSheetScan, RandomCircuitsKeepNumbersOffTheProcedureAndPrefixesOnFiguresAndCells)
{
    int procedures = 0, figures = 0, cells = 0;
    forEachTask(kSeed, [&](bool ac) {
        const CircuitOut out = solveCircuit(currentCircuit());
        const std::string procedure = procedureSheet(fl::currentCircuit()).html();
        if (out.message.empty() && !out.steps.empty()) {
            ++procedures;
            const std::string text = procedureStepText(procedure);
            EXPECT_EQ(workedNumbers(text, &out), std::vector<std::string>{}) << text;
            for (const SheetStep& step : out.steps) {
                SCOPED_TRACE(step.title);
                // Every step carries a rule of the table, never the general sentence.
                EXPECT_NE(ruleHintByKey(step.rule, ac), ac ? kGeneralHintAc : kGeneralHintDc)
                    << "rule \"" << step.rule << "\"";
            }
        }
        for (const std::string& svg : openSheetImages().figures()) {
            ++figures;
            EXPECT_EQ(powerBeforePrefixableUnit(svg), "");
        }
        for (const std::string& c : tableCells(out.sheet.html())) {
            ++cells;
            EXPECT_EQ(powerBeforePrefixableUnit(c), "") << c;
        }
    });
    // The generator reaches the cases the scan is about.
    EXPECT_GT(procedures, kCircuits / 2);
    EXPECT_GT(figures, kCircuits);
    EXPECT_GT(cells, kCircuits);
}

// The step blocks of a procedure sheet, in order: each from its heading to the next step.
std::vector<std::string> procedureSteps(const std::string& html)
{
    const std::string open = "<div class=\"step\">";
    const std::size_t end = html.find("<h3 class=\"sh\">Tjek dit resultat</h3>");
    std::vector<std::string> steps;
    for (std::size_t at = html.find(open); at != std::string::npos && at < end;) {
        const std::size_t next = html.find(open, at + open.size());
        steps.push_back(html.substr(at, std::min(next, end) - at));
        at = next;
    }
    return steps;
}

// "left = right (note)" of each row, for a readable failure.
std::vector<std::string> rowTexts(const std::vector<fl::testing::Row>& rows)
{
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r.left + " = " + r.right + " (" + r.note + ")");
    return out;
}

// The plain hint paragraphs of the HTML, whole.
std::vector<std::string> hintParagraphs(const std::string& html)
{
    static const std::regex hint("<p class=\"hint0\">.*?</p>");
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), hint); it != std::sregex_iterator(); ++it)
        out.push_back(it->str());
    return out;
}

TEST_F(WorkSheetScan, EachProcedureStepShowsItsFormulasAndHintsButNoWorkedValue)
{
    int formulas = 0, skipped = 0, hints = 0;
    forEachTask(kSeed + 1, [&](bool) {
        // Each solves into lists of its own, so a formula's image has the same id in both.
        std::vector<std::string> blocks;
        {
            const fl::SheetImages procedure;
            blocks = procedureSteps(procedureSheet(fl::currentCircuit()).html());
        }
        const fl::SheetImages images;
        const CircuitOut out = solveCircuit(currentCircuit());
        if (!out.message.empty() || out.steps.empty()) return;
        ASSERT_EQ(blocks.size(), out.steps.size());
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            SCOPED_TRACE(out.steps[i].title);
            // A row that names what it finds by a formula is shown in order; numbers put in, a
            // result and a bold worked value (a trial result, a meter reading) are not.
            std::vector<fl::testing::Row> wanted;
            for (const auto& row : fl::testing::equationRows(out.steps[i].body)) {
                const bool named = !app::trim(row.left).empty();
                const bool value = has(row.right, "<b>") || has(row.note, "<b>");
                if (named && !value) wanted.push_back(row);
                skipped += !(named && !value);
            }
            formulas += static_cast<int>(wanted.size());
            EXPECT_EQ(rowTexts(fl::testing::equationRows(blocks[i])), rowTexts(wanted));
            EXPECT_FALSE(has(blocks[i], "<tr class=\"w\">"));
            EXPECT_FALSE(has(blocks[i], "<p class=\"hint0 w\">"));
            for (const std::string& hint : hintParagraphs(out.steps[i].body)) {
                ++hints;
                EXPECT_TRUE(has(blocks[i], hint)) << hint;
            }
        }
    });
    // The generator reaches rows of both kinds and hints.
    EXPECT_GT(formulas, kCircuits);
    EXPECT_GT(skipped, kCircuits);
    EXPECT_GT(hints, kCircuits / 4);
}

// The sheet without its equation tables and its list of typed values (which restates a typed
// prefix in base units on purpose).
std::string sheetOutsideWorkings(const std::string& html)
{
    static const std::regex eqs("<table class=\"eqs\">.*?</table>");
    static const std::regex known("<div class=\"known\">.*?</div></div>");
    return std::regex_replace(std::regex_replace(html, eqs, ""), known, "");
}

// The "Hvorfor" text of the first procedure step whose heading holds fragment.
std::string hintOfStep(const std::string& procedure, const std::string& fragment)
{
    const std::size_t title = procedure.find(fragment);
    if (title == std::string::npos) return "(no step " + fragment + ")";
    const std::string lead = "<b>Hvorfor:</b> ";
    const std::size_t from = procedure.find(lead, title);
    if (from == std::string::npos) return "";
    return procedure.substr(from + lead.size(), procedure.find("</p>", from) - from - lead.size());
}

struct Repro {
    const char* what;
    const char* tree;
    const char* mode;
    fl::test::Typed typed;
};

const Repro kMixed{
    "mixed AC, U given", "S{R,P{R,C}}", "ac", {{{"R1", "10"}, {"R2", "10"}, {"C1", "100µ"}}, {{"U", "230"}}}};

TEST_F(WorkSheetScan, ProcedureSheetsOfTheReportedTasksShowNoWorkedNumber)
{
    const Repro cases[] = {
        kMixed,
        {"mixed AC with a coil", "S{L,P{R,C}}", "ac", {{{"L1", "0,1"}, {"R1", "33"}, {"C1", "100µ"}}, {{"U", "230"}}}},
        {"parallel, capacitive, only I", "S{P{R,C}}", "ac", {{{"R1", "100"}, {"C1", "100µ"}}, {{"I", "3"}}}},
        {"parallel, capacitive, U",
         "S{P{R,L,C}}",
         "ac",
         {{{"R1", "100"}, {"L1", "1"}, {"C1", "100µ"}}, {{"U", "230"}}}},
        {"parallel, capacitive powers",
         "S{P{S{R,L},C}}",
         "ac",
         {{{"R1", "10"}, {"L1", "0,1"}, {"C1", "100µ"}}, {{"U", "230"}}}},
        {"mixed worked from U branch by branch",
         "S{P{S{R,P{L,C}},R}}",
         "ac",
         {{{"R1", "10"}, {"L1", "0,1"}, {"C1", "100µ"}, {"R2", "47"}}, {{"U", "230"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        typedCircuit(c.tree, c.mode, c.typed);
        const CircuitOut out = solveCircuit(currentCircuit());
        ASSERT_EQ(out.message, "");
        const std::string text = procedureStepText(procedureSheet(fl::currentCircuit()).html());
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(workedNumbers(text), std::vector<std::string>{}) << text;
        EXPECT_FALSE(has(text, "talværdien")) << text;
    }
    // The full sheet still says it.
    typedCircuit("S{P{S{R,L},C}}", "ac", {{{"R1", "10"}, {"L1", "0,1"}, {"C1", "100µ"}}, {{"U", "230"}}});
    EXPECT_TRUE(has(solveCircuit(currentCircuit()).sheet.html(), "Så vendes regnestykket om"));
}

TEST_F(WorkSheetScan, EachStepIsExplainedByTheRuleItWasWrittenWith)
{
    struct Case {
        const Repro* task;
        const char* title;  // part of the step's heading
        const char* rule;
    };
    const Repro branches{"mixed worked from U branch by branch",
                         "S{P{S{R,P{L,C}},R}}",
                         "ac",
                         {{{"R1", "10"}, {"L1", "0,1"}, {"C1", "100µ"}, {"R2", "47"}}, {{"U", "230"}}}};
    const Case cases[] = {
        {&kMixed, "Serie (hele kredsen): ohmske dele og reaktanser", rule::impedance},
        // "samme spænding over alle grene" reads like a part voltage, but the step finds branch currents
        {&kMixed, "Parallel (parallelgruppe A): samme spænding over alle grene", rule::branchCurrent},
        {&kMixed, "Parallel (parallelgruppe A): z = ", rule::complexParallel},
        {&kMixed, "Effekt – effekttrekanten", rule::powerWithFactor},
        {&kMixed, "Serie (hele kredsen): samme strøm", rule::partVoltage},
        {&branches, "Læg de aktive strømme og de reaktive strømme sammen", rule::branchesAdded},
        {&branches, "Strømmene er faseforskudt", rule::branchesAdded},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.task->what) + ": " + c.title);
        typedCircuit(c.task->tree, c.task->mode, c.task->typed);
        const std::string hint = hintOfStep(procedureSheet(fl::currentCircuit()).html(), c.title);
        EXPECT_EQ(hint, ruleHintByKey(c.rule, true));
        EXPECT_NE(hint, ruleHintByKey("", true));
    }
}

TEST_F(WorkSheetScan, QuantitiesInDrawingsCellsAndNotesTakeAnSiPrefix)
{
    // 10 V over 1 kΩ in series with 1 MΩ ∥ 1 kΩ: I_R2 = 10 · (1/(1/10⁶ + 1/10³)) / (10³ + 1/(1/10⁶ + 1/10³)) / 10⁶
    // = 4,9975 µA (worked by hand).
    typedCircuit("S{R,P{R,R}}", "dc", {{{"R1", "1k"}, {"R2", "1M"}, {"R3", "1k"}}, {{"U", "10"}}});
    CircuitOut out = solveCircuit(currentCircuit());
    ASSERT_EQ(out.message, "");
    const std::string drawing =
        circuitSvg(fl::currentCircuit(), &out.values, &out.givenNames, nullptr, nullptr, nullptr);
    EXPECT_TRUE(has(drawing, "= 4,9975 µA")) << drawing;
    EXPECT_FALSE(has(drawing, "·10"));
    EXPECT_FALSE(has(sheetOutsideWorkings(out.sheet.html()), "·10"));

    // An unknown capacitor from cos φ: its value and any other solution are written in µF.
    typedCircuit("S{R,L,C}", "ac", {{{"R1", "100"}, {"L1", "0,1"}}, {{"U", "230"}, {"cos", "0,8"}}});
    out = solveCircuit(currentCircuit());
    ASSERT_EQ(out.message, "");
    EXPECT_EQ(powerBeforePrefixableUnit(sheetOutsideWorkings(out.sheet.html())), "");
}

TEST_F(WorkSheetScan, AnAcDrawingOfACoilAndCapacitorGroupShowsItsImpedance)
{
    typedCircuit("S{R,P{L,C}}", "ac", {{{"R1", "10"}, {"L1", "0,1"}, {"C1", "47µ"}}, {{"U", "230"}}});
    const CircuitOut out = solveCircuit(currentCircuit());
    ASSERT_EQ(out.message, "");
    const std::string drawing =
        circuitSvg(fl::currentCircuit(), &out.values, &out.givenNames, nullptr, nullptr, nullptr);
    EXPECT_FALSE(has(drawing, "= 0 Ω")) << drawing;
    // Z_A = X_L · X_C / (X_C − X_L) with X_L = 2π·50·0,1 and X_C = 1/(2π·50·47µ): 58,598 Ω.
    const double xl = fl::twoPi * 50 * 0.1, xc = 1 / (fl::twoPi * 50 * 47e-6);
    EXPECT_NEAR(xl * xc / (xc - xl), 58.598, 5e-4);
    EXPECT_TRUE(has(drawing, "Parallel A:  Z")) << drawing;
    EXPECT_TRUE(has(drawing, " = 58,598 Ω")) << drawing;
}

}  // namespace
