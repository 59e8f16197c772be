/*
 * Checks the formula collection as data and as arithmetic: counts, order, ids and texts are
 * compared with lists written out here, and the expressions are parsed and evaluated with the
 * engine. The tests read the one shared collection through formulas() or get(), so a change to the
 * content tables usually has to be matched by a change to a list or count below. The arithmetic is
 * checked from two sides: random inputs are sent through the main form and back through the stored
 * forms, and a few known results pin the main forms themselves. SampleDrawer supplies the random
 * inputs and keeps them where the formulas have a positive, uniquely invertible result. Only the
 * last test writes shared state, the app configuration, and it puts the old value back.
 */
#include "formulas/formula.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/config.h"
#include "core/math_constants.h"
#include "engine/eval.h"
#include "engine/parser.h"
#include "formulas/formula_test_support.h"

namespace {

using fl::Formula;
using fl::VarMap;
using fl::testing::evalMain;
using fl::testing::expectStoredFormsRecover;
using fl::testing::withAux;

// Throws on an unknown id, so a mistyped id in a test is reported by name instead of being read
// through a null pointer. The reference points into the shared collection and is not a copy.
const Formula& get(const std::string& id)
{
    const Formula* f = fl::findFormula(id);
    if (!f) throw std::runtime_error("no formula " + id);
    return *f;
}

// Symbols in stored order, the main form's first. The order is kept because the tests compare it
// with the order of the quantities.
std::vector<std::string> formSymbols(const Formula& f)
{
    std::vector<std::string> out;
    for (const auto& form : f.forms) out.push_back(form.first);
    return out;
}

// Symbols in the formula's own order. By the rule checked in RecordInvariants, the first is the
// one the main form gives.
std::vector<std::string> varSymbols(const Formula& f)
{
    std::vector<std::string> out;
    for (const auto& v : f.vars) out.push_back(v.symbol);
    return out;
}

// Collects ids in a sorted set, so two selections compare equal whatever the build order. A
// repeated id would collapse into one entry, so the counts taken from these sets rest on the ids
// being unique, which RecordInvariants checks.
template <class Pred>
std::set<std::string> idsWhere(Pred pred)
{
    std::set<std::string> out;
    for (const Formula& f : fl::formulas())
        if (pred(f)) out.insert(f.id);
    return out;
}

TEST(FormulaCollection, TheListed118FormulasInBuildOrderAndLookup)
{
    const auto& all = fl::formulas();
    // Two calls must hand out the same object. The pointer comparisons below and the references
    // returned by get() depend on that.
    EXPECT_EQ(&all, &fl::formulas());
    // Stops the test on a wrong size, because the rows below index up to all[117].
    ASSERT_EQ(all.size(), 118u);
    // Rows count from 1, so {47, "pyth"} is all[46]. The gaps agree with the topic counts in
    // GroupsPerTopic: rows 47 to 73 are 27, the size of Matematik, and rows 74 to 89 are 16, the
    // size of Trefaset.
    const std::pair<std::size_t, const char*> positions[] = {{1, "ohm"},   {46, "reson"}, {47, "pyth"},   {74, "tfS"},
                                                             {89, "tf23"}, {90, "kompQ"}, {118, "instZs"}};
    for (const auto& [row, id] : positions) {
        SCOPED_TRACE(id);
        EXPECT_EQ(all[row - 1].id, id);
        // Compares addresses: the lookup must return the element of the collection itself.
        EXPECT_EQ(fl::findFormula(id), &all[row - 1]);
    }
    EXPECT_EQ(fl::findFormula("ohm")->title, "Ohms lov");
    // A lookup that finds nothing gives null. The match is exact, so another case, an empty id or
    // a trailing space does not find "ohm".
    EXPECT_EQ(fl::findFormula("Ohm"), nullptr);
    EXPECT_EQ(fl::findFormula(""), nullptr);
    EXPECT_EQ(fl::findFormula("ohm "), nullptr);
    // Ids and quantity symbols are separate name spaces.
    EXPECT_EQ(fl::findFormula("S"), &all[19]);
    EXPECT_EQ(all[19].title, "Tilsyneladende effekt / transformerstørrelse (S = U·I)");
    // Here the id and the symbol of the main quantity happen to be the same word, which must not
    // disturb the lookup.
    EXPECT_EQ(get("phi").vars[0].symbol, "phi");
}

TEST(FormulaCollection, GroupsPerTopic)
{
    std::map<std::string, std::map<std::string, int>> counts;
    // The inner entry starts at zero the first time a topic and group pair is met, so a misspelled
    // group shows up as an extra key with a small count.
    for (const Formula& f : fl::formulas()) ++counts[f.topic][f.group];
    const std::map<std::string, std::map<std::string, int>> want{
        {"El-lære",
         {{"Jævnstrøm", 12},
          {"Batteri", 4},
          {"Vekselspænding", 8},
          {"Vekselstrøm", 21},
          {"Parallel vekselstrøm", 4},
          {"Transformer", 4},
          {"Kompensering", 2},
          {"Energi og pris", 7},
          {"Motorer", 10},
          {"Installationstest", 3}}},
        {"Matematik",
         {{"Trekanter og trigonometri", 7}, {"Arealer", 8}, {"Polygoner", 3}, {"Cirkler", 6}, {"Vektorer", 3}}},
        {"Trefaset", {{"Stjerne og trekant", 5}, {"Trefaset effekt", 6}, {"Fejl", 5}}},
    };
    // Compares the whole nested map, so an unexpected group fails as well as a wrong count. The
    // numbers add up to 75 + 27 + 16 = 118.
    EXPECT_EQ(counts, want);

    EXPECT_EQ(get("eff").group, "Vekselspænding");
    // rfind with position 0 tests for a prefix. Comparing the two sets works both ways: a motor
    // formula without the "mot" prefix fails, and so does a "mot" id placed in another group.
    EXPECT_EQ(idsWhere([](const Formula& f) { return f.group == "Motorer"; }),
              idsWhere([](const Formula& f) { return f.id.rfind("mot", 0) == 0; }));
    // Without the count, the comparison above would also hold for two empty sets.
    EXPECT_EQ(idsWhere([](const Formula& f) { return f.group == "Motorer"; }).size(), 10u);
}

TEST(FormulaCollection, RecordInvariants)
{
    std::set<std::string> ids;
    for (const Formula& f : fl::formulas()) {
        SCOPED_TRACE(f.id);
        // insert reports false when the id is already there. A lookup by id can return only one
        // record, so a second one with the same id could not be reached that way.
        EXPECT_TRUE(ids.insert(f.id).second) << "duplicate id";
        EXPECT_FALSE(f.title.empty());
        EXPECT_FALSE(f.source.empty());
        EXPECT_FALSE(f.group.empty());
        // The least a formula can have is its result and one input.
        EXPECT_GE(f.vars.size(), 2u);
        EXPECT_LE(f.vars.size(), 5u);
        // An assertion, not an expectation, because forms[0] is read two lines down. When it fails
        // it leaves the whole test, so the formulas after this one are not checked in that run.
        ASSERT_GE(f.forms.size(), 1u);
        EXPECT_LE(f.forms.size(), 5u);
        // The main form solves for the first quantity. StoredFormsInvertTheMainForm relies on this
        // when it files the main result under vars[0].
        EXPECT_EQ(f.forms[0].first, f.vars[0].symbol);

        // Search words: single spaces, nothing at either end.
        EXPECT_FALSE(f.keywords.empty());
        EXPECT_EQ(f.keywords.find("  "), std::string::npos);
        EXPECT_NE(f.keywords.front(), ' ');
        EXPECT_NE(f.keywords.back(), ' ');

        const std::vector<std::string> vars = varSymbols(f);
        const std::set<std::string> varSet(vars.begin(), vars.end());
        // The set drops repeats, so a smaller size means that a symbol occurs twice.
        EXPECT_EQ(varSet.size(), vars.size()) << "duplicate quantity";
        std::set<std::string> seen;
        // Each form must solve for a quantity of the formula, and no quantity may have two forms.
        // A second solution belongs in altForms instead.
        for (const auto& [symbol, expr] : f.forms) {
            EXPECT_TRUE(varSet.count(symbol)) << symbol;
            EXPECT_TRUE(seen.insert(symbol).second) << "two forms for " << symbol;
        }
        // A preset or second answer filed under a symbol the formula does not have would match no
        // quantity.
        for (const auto& p : f.presets) EXPECT_TRUE(varSet.count(p.first)) << p.first;
        for (const auto& a : f.altForms) EXPECT_TRUE(varSet.count(a.first)) << a.first;
        // A second answer needs the words that go with it: the condition under which it applies
        // and a note.
        if (!f.altForms.empty()) {
            EXPECT_FALSE(f.altCondition.empty());
            EXPECT_FALSE(f.altNote.empty());
        }
    }
}

// Every expression parses and names only the formula's quantities (and its aux symbols);
// a stored form never uses the quantity it solves for.
TEST(FormulaCollection, FormsParseOverOwnQuantities)
{
    for (const Formula& f : fl::formulas()) {
        SCOPED_TRACE(f.id);
        // The names an expression may use: the formula's own quantities and the auxiliary symbols
        // that are worked out from them.
        std::set<std::string> allowed;
        for (const auto& v : f.vars) allowed.insert(v.symbol);
        for (const auto& a : f.aux) allowed.insert(a.symbol);
        // The order matters for the check at the end of the loop. The main form lands at index 0,
        // the other stored forms follow, then the auxiliary expressions with an empty symbol, and
        // last the second answers.
        std::vector<std::pair<std::string, std::string>> exprs = f.forms;
        for (const auto& a : f.aux) exprs.emplace_back("", a.expr);
        for (const auto& a : f.altForms) exprs.push_back(a);
        for (std::size_t i = 0; i < exprs.size(); ++i) {
            const auto& [symbol, expr] = exprs[i];
            SCOPED_TRACE(expr);
            fl::NodePtr node;
            // A parse error is recorded and the loop goes on with the next expression, so one run
            // lists the broken ones together. The skip is needed because there is no tree to
            // inspect.
            try {
                node = fl::parseExpr(expr);
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
                continue;
            }
            for (const std::string& name : fl::collectVars(node)) EXPECT_TRUE(allowed.count(name)) << name;
            // Index 0 is the main form, which is left out of this check, and an auxiliary
            // expression has no symbol to look for. For the rest, a form that contained its own
            // quantity would need the answer before it could give it.
            if (i > 0 && !symbol.empty()) {
                EXPECT_EQ(fl::countVar(node, symbol), 0);
            }
        }
    }
}

TEST(FormulaCollection, SolvableQuantities)
{
    // The formulas that cannot be solved for each of their quantities, with the symbols they do
    // have forms for, in stored order. For heron only the area has one.
    const std::map<std::string, std::vector<std::string>> partial{
        {"ZRLC", {"Z", "R"}}, {"URLC", {"U", "UR"}}, {"heron", {"A"}}, {"polyA", {"A", "x"}}, {"segment", {"A", "r"}}};
    int complete = 0;
    for (const Formula& f : fl::formulas()) {
        SCOPED_TRACE(f.id);
        auto it = partial.find(f.id);
        if (it != partial.end()) {
            EXPECT_EQ(formSymbols(f), it->second);
            continue;
        }
        std::vector<std::string> forms = formSymbols(f), vars = varSymbols(f);
        // Both lists are sorted copies, so only the contents count here. The order is the subject
        // of the second half of the test.
        std::sort(forms.begin(), forms.end());
        std::sort(vars.begin(), vars.end());
        EXPECT_EQ(forms, vars);
        ++complete;
    }
    // 118 formulas less the 5 in the table above. The count also shows that each key of that table
    // was met in the collection, since a key that matched nothing would leave the number too high.
    EXPECT_EQ(complete, 113);

    EXPECT_EQ(formSymbols(get("ohm")), (std::vector<std::string>{"U", "I", "R"}));
    // The forms of power run P, I, U while its quantities run P, U, I, which is why it is in the
    // set below.
    EXPECT_EQ(formSymbols(get("power")), (std::vector<std::string>{"P", "I", "U"}));
    EXPECT_EQ(varSymbols(get("power")), (std::vector<std::string>{"P", "U", "I"}));
    // Formulas whose forms do not follow the order of their quantities. A form list that merely
    // stops early is not counted: ZRLC has forms Z, R and quantities that begin Z, R. polyA is
    // counted, because its forms A, x skip the n that stands between them in the quantities.
    const std::set<std::string> reordered{"power", "wire",  "XL",    "XC",    "polyA",   "arc",   "sector",
                                          "tfP",   "tfFD1", "tfFD2", "kompC", "motSlip", "motI3", "motI1"};
    EXPECT_EQ(idsWhere([](const Formula& f) {
                  const auto v = varSymbols(f);
                  const auto s = formSymbols(f);
                  // The comparison runs over the length of the forms only. That stays within the
                  // quantities because each form has a different symbol of the formula, which
                  // RecordInvariants checks.
                  return !std::equal(s.begin(), s.end(), v.begin());
              }),
              reordered);
}

// Where a quantity occurs more than once in the main form the engine cannot isolate it
// and relies on the stored expression; these are exactly the known cases.
TEST(FormulaCollection, StoredFormsNeededForRepeatedQuantities)
{
    std::set<std::pair<std::string, std::string>> repeated;
    for (const Formula& f : fl::formulas()) {
        const fl::NodePtr main = fl::parseExpr(f.forms[0].second);
        // Starts after the main form and looks only at quantities that have a stored form. A
        // repeated quantity without one, such as the angle V of segment, is therefore not in the
        // set.
        for (std::size_t i = 1; i < f.forms.size(); ++i)
            if (fl::countVar(main, f.forms[i].first) > 1) repeated.emplace(f.id, f.forms[i].first);
    }
    const std::set<std::pair<std::string, std::string>> want{{"formod", "UV"}, {"cells", "n"},   {"polyV", "n"},
                                                             {"tfFY", "R"},    {"tfFD1", "U_N"}, {"tfFD1", "R"},
                                                             {"tfFD2", "U_N"}, {"tfFD2", "R"},   {"motSlip", "n_s"}};
    EXPECT_EQ(repeated, want);
    // Worked with four cells of 1.5 V and 0.2 Ω, a load of 5.2 Ω and a current of 1 A: 1 * 5.2 /
    // (1.5 - 1 * 0.2) = 5.2 / 1.3 = 4 cells.
    EXPECT_EQ(get("cells").forms[1], (std::pair<std::string, std::string>{"n", "I*Ry/(E-I*RI)"}));
    // With 400 V and 2400 W this gives 1.5 * 160000 / 2400 = 100 Ω, the same case as in
    // TextbookValues. The next form leads back: sqrt(2400 * 100 / 1.5) = sqrt(160000) = 400 V.
    EXPECT_EQ(get("tfFD1").forms[1], (std::pair<std::string, std::string>{"R", "1.5*U_N**2/P_fejl"}));
    EXPECT_EQ(get("tfFD1").forms[2], (std::pair<std::string, std::string>{"U_N", "sqrt(P_fejl*R/1.5)"}));
}

TEST(FormulaCollection, AnglesAndFigures)
{
    // Angles are recognised by their unit alone. SampleDrawer uses the same mark to choose its
    // range, so an angle with another unit would be drawn as an ordinary number from 1 to 50.
    std::set<std::pair<std::string, std::string>> angles;
    for (const Formula& f : fl::formulas())
        for (const auto& v : f.vars)
            if (v.unit == "°") angles.emplace(f.id, v.symbol);
    const std::set<std::pair<std::string, std::string>> wantAngles{
        {"phi", "phi"}, {"Qac", "phi"},  {"tfQ", "phi"}, {"tfQf", "phi"},     {"sinV", "V"},        {"cosV", "V"},
        {"tanV", "V"},  {"polyV", "V"},  {"arc", "V"},   {"sector", "V"},     {"segment", "V"},     {"vecX", "V"},
        {"vecY", "V"},  {"polyS", "Vs"}, {"triS", "C"},  {"acInst", "alpha"}, {"acVinkel", "alpha"}};
    EXPECT_EQ(angles, wantAngles);

    // Figure names in the order they first appear. A vector with a search keeps that order, which
    // a set would lose.
    std::vector<std::string> firstUse;
    int without = 0;
    for (const Formula& f : fl::formulas()) {
        if (f.figure.empty())
            ++without;
        else if (std::find(firstUse.begin(), firstUse.end(), f.figure) == firstUse.end())
            firstUse.push_back(f.figure);
    }
    const std::vector<std::string> wantFigures{
        "circ", "par2",   "formod",  "shunt", "wire",  "circD", "vd",     "batt",     "trafo", "eff",
        "ZRL",  "ZRC",    "ZRLC",    "Zcoil", "URL",   "URC",   "URLC",   "cosZ",     "cosU",  "cosP",
        "phiT", "Pac",    "Qac",     "SPQ",   "parI",  "rt",    "trig",   "t45",      "t30",   "triA",
        "triS", "heron",  "trap",    "paral", "rect",  "rhomb", "square", "poly",     "circO", "circA",
        "arc",  "sector", "segment", "vec1",  "tfPow", "tfY",   "tfD",    "tfDbrudt", "komp"};
    EXPECT_EQ(firstUse, wantFigures);
    // The remaining 118 - 42 = 76 formulas share the 49 figures listed above.
    EXPECT_EQ(without, 42);
    for (const char* id : {"ohm", "power", "powerR", "powerU"}) EXPECT_EQ(get(id).figure, "circ");
}

TEST(FormulaCollection, TheListed28StandardFormulasAndTheSources)
{
    EXPECT_EQ(idsWhere([](const Formula& f) { return f.source == fl::sourceStandard; }).size(), 28u);
    // Tested as a prefix, so a source may go on with further text after the common beginning. The
    // equality holds in both directions: these sources and the topic Trefaset cover the same
    // formulas.
    EXPECT_EQ(idsWhere([](const Formula& f) { return f.source.rfind(fl::sourceYD, 0) == 0; }),
              idsWhere([](const Formula& f) { return f.topic == fl::topicTrefaset; }));
    EXPECT_EQ(get("kompC").source, "13 og 15 (Q = U²/X og X = 1/(2·π·f·C))");
    EXPECT_EQ(get("tfS").source, "YΔ-arket, fælles");
    EXPECT_EQ(get("pcos").source, "Parallel s. 5–8");
}

TEST(FormulaCollection, TheListed58NotesAnd12PresetFormulasAndTheExtras)
{
    EXPECT_EQ(idsWhere([](const Formula& f) { return !f.note.empty(); }).size(), 58u);
    EXPECT_TRUE(get("ohm").note.empty());
    EXPECT_EQ(get("vd3").note, "Regel: ΔU% må højst være 4 %.");
    EXPECT_FALSE(get("ZRLC").note.empty());  // its refusal points to the note
    EXPECT_TRUE(get("URLC").note.empty());

    EXPECT_EQ(idsWhere([](const Formula& f) { return !f.presets.empty(); }).size(), 12u);
    // Presets are text as a user would type it, with decimal comma and unit prefix, and not
    // numbers. "30m" stands for 0.03.
    EXPECT_EQ(get("wire").presets, (std::map<std::string, std::string>{{"rho", "0,0175"}}));
    EXPECT_EQ(get("instRe").presets, (std::map<std::string, std::string>{{"U_L", "50"}, {"I_dn", "30m"}}));
    EXPECT_TRUE(get("ohm").presets.empty());

    EXPECT_EQ(idsWhere([](const Formula& f) { return !f.aux.empty(); }), (std::set<std::string>{"heron"}));
    // at() throws if the auxiliary list is empty, so a missing entry fails the test instead of
    // reading outside the vector.
    const fl::FormulaAux& s = get("heron").aux.at(0);
    EXPECT_EQ(s.symbol, "s");
    EXPECT_EQ(s.expr, "(a+b+c)/2");
    EXPECT_EQ(s.note, "den halve omkreds");

    EXPECT_EQ(idsWhere([](const Formula& f) { return !f.altForms.empty(); }),
              (std::set<std::string>{"pRLC", "triS", "acInst", "vecX", "vecY"}));
    // Only asks whether an example is set. What the examples contain is not looked at here.
    EXPECT_EQ(idsWhere([](const Formula& f) { return bool(f.example); }),
              (std::set<std::string>{"enEta",  "motNs",    "motSlip", "motFr", "motEta", "motTab", "motI3",    "motI1",
                                     "motM",   "motStart", "motYD",   "acT",   "acW",    "acInst", "acVinkel", "instRe",
                                     "instIa", "instZs",   "batt",    "battE", "ik",     "cells"}));
}

TEST(FormulaCollection, HeronUsesItsAuxiliaryHalfPerimeter)
{
    // The half perimeter is not passed in; evalMain works it out first. For 3, 4, 5 it is s = 6
    // and the area is sqrt(6 * 3 * 2 * 1) = 6. The next line gets the same area from height 4 and
    // base 3 of the same triangle.
    EXPECT_DOUBLE_EQ(evalMain(get("heron"), {{"a", 3}, {"b", 4}, {"c", 5}}), 6);
    EXPECT_DOUBLE_EQ(evalMain(get("triA"), {{"h", 4}, {"g", 3}}), 6);
}

// The stored forms of parallel R, L, C take the inductive branch; the second answers
// give the capacitive circuit back.
TEST(FormulaCollection, ParallelRlcSecondAnswer)
{
    const Formula& f = get("pRLC");
    // The capacitor current is the larger one, so the circuit is on the branch the stored forms do
    // not take. The total is sqrt(3² + (2 - 6)²) = 5.
    const VarMap capacitive{{"I_R", 3}, {"I_L", 2}, {"I_C", 6}};
    VarMap full = capacitive;
    full["I"] = evalMain(f, capacitive);
    EXPECT_DOUBLE_EQ(full["I"], 5);
    for (const char* symbol : {"I_L", "I_C"}) {
        SCOPED_TRACE(symbol);
        VarMap given = full;
        // The quantity asked for is taken out, so neither expression can read the answer from the
        // map.
        given.erase(symbol);
        // Searched by symbol, so the test does not depend on the order of the forms. The assertion
        // guards the dereference below.
        auto stored = std::find_if(f.forms.begin(), f.forms.end(), [&](const auto& p) { return p.first == symbol; });
        ASSERT_NE(stored, f.forms.end());
        const double inductive = fl::evalNode(fl::parseExpr(stored->second), given);
        const double second = fl::evalNode(fl::parseExpr(f.altForms.at(symbol)), given);
        EXPECT_DOUBLE_EQ(second, full[symbol]);
        // Shows that the second answer is needed. With I = 5 and I_R = 3 the reactive current is
        // 4: for I_L the inductive branch gives 6 + 4 = 10, where the circuit has 6 - 4 = 2.
        EXPECT_NE(inductive, full[symbol]);
    }
    EXPECT_EQ(f.altCondition, "hvis kredsen i stedet er kapacitiv (I<sub>C</sub> > I<sub>L</sub>)");
}

// Sample inputs for a formula: positive, angles 1°-89°, power factors and efficiencies
// below 1, and the orderings the physics needs (the inductive branch of pRLC, a
// hypotenuse longer than its katete, a measuring range above the meter's own ...).
class SampleDrawer {
public:
    // The generator starts from a given seed, so a failure comes back on the next run. The
    // distribution's algorithm is left to the standard library, so another library may draw other
    // numbers from the same seed.
    explicit SampleDrawer(unsigned seed) : gen_(seed) {}

    // Draws the inputs and leaves out vars[0], which the main form is to give. The plain draws
    // come first, and the formulas that need an order between their inputs then have one value
    // replaced.
    VarMap draw(const Formula& f)
    {
        VarMap v;
        for (std::size_t i = 1; i < f.vars.size(); ++i) v[f.vars[i].symbol] = plain(f, f.vars[i]);
        // The larger value is derived from the smaller: 10 gives something from 12 to 30. The
        // factor starts at 1.2 and not at 1, which keeps the difference clear of zero, where
        // rounding would weigh heavily against the tolerance of 1e-9. at() throws if the small
        // symbol is not among the drawn ones.
        for (const Larger& l : larger)
            if (f.id == l.id) v[l.big] = v.at(l.small) * between(1.2, 3);
        if (f.id == "heron") {  // a real triangle
            const double a = v.at("a"), b = v.at("b");
            // Puts the third side strictly between the difference and the sum of the other two.
            // For a = 3 and b = 10 these limits are 7 and 13, and c falls from 7 + 0.1 * 6 = 7.6
            // to 7 + 0.9 * 6 = 12.4. Outside the limits Heron's root would be of a negative
            // number.
            v["c"] = std::fabs(a - b) + between(0.1, 0.9) * (a + b - std::fabs(a - b));
        }
        return v;
    }

private:
    // One order between two inputs: in the formula with this id, big is redrawn as a multiple of
    // small. Both names must be spelled as the formula's symbols.
    struct Larger {
        const char* id;
        const char* big;
        const char* small;
    };
    // Each row keeps a difference positive or a ratio below 1. For sinV the ratio mod / hyp is at
    // most 1 / 1.2, about 0.83, so the arcsine exists; for motSlip the synchronous speed stays
    // above the rotor's, so the slip is positive.
    static constexpr Larger larger[] = {{"formod", "U", "UV"},  {"shunt", "I", "IA"},     {"vd2", "U", "UB"},
                                        {"pRLC", "I_L", "I_C"}, {"sinV", "hyp", "mod"},   {"cosV", "hyp", "hos"},
                                        {"enBes", "P1", "P2"},  {"motTab", "P_1", "P_2"}, {"motSlip", "n_s", "nr"}};

    // Each call advances the generator, so one draw more or less shifts the samples that come
    // after it.
    double between(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(gen_); }

    // Picks the range for one quantity from its unit, symbol and formula. What matches no special
    // case is drawn from 1 to 50, so a new quantity with a narrower domain needs a line of its
    // own.
    double plain(const Formula& f, const fl::FormulaVar& var)
    {
        const std::string& s = var.symbol;
        // Between these limits sine, cosine and tangent are positive and each value belongs to one
        // angle, so the inverse functions give back the angle that was drawn.
        if (var.unit == "°") return between(1, 89);
        // The two ranges do not overlap, so the power factor always improves and the reactive
        // power to supply is positive. At the closest they are 0.8 and 0.85, with tangents of 0.75
        // and about 0.62.
        if (f.id == "kompQ" && s == "cosphi1") return between(0.5, 0.8);
        if (f.id == "kompQ" && s == "cosphi2") return between(0.85, 0.99);
        // Kept below 1, because a power factor of exactly 1 gives an angle of 0, and the test
        // requires a result above zero.
        if (s == "cosphi" || s == "eta") return between(0.5, 0.99);
        // A polygon needs at least three sides: n = 2 would give an angle sum of 0 and n = 1 a
        // negative one. The value need not be whole, since the expressions work for any number
        // here. The n of cells is not caught by the prefix and takes the general range.
        if (s == "n" && f.id.rfind("poly", 0) == 0) return between(3, 12);
        return between(1, 50);
    }

    // Shared by the draws of all formulas, so the samples of a formula depend on those before it
    // in build order.
    std::mt19937 gen_;
};

// The heart of the collection: for every formula, the main form's result fed into each
// stored form gives the inputs back. A wrong operator, power or unit factor in any form
// shows up here.
TEST(FormulaCollection, StoredFormsInvertTheMainForm)
{
    // One drawer serves the whole loop, with a fixed seed that makes the run repeatable.
    SampleDrawer drawer(20240611);
    for (const Formula& f : fl::formulas()) {
        SCOPED_TRACE(f.id);
        for (int trial = 0; trial < 25; ++trial) {
            VarMap full = drawer.draw(f);
            const double main = evalMain(f, full);
            // From here the map holds a complete, consistent set of values. Each stored form is
            // then evaluated with its own symbol removed and compared with the entry it had.
            full[f.vars[0].symbol] = main;
            // Rules out infinity, NaN, zero and negative results. The comparison of the stored
            // forms is relative to the wanted value, so it needs ordinary numbers to work with.
            const bool positive = std::isfinite(main) && main > 0;
            EXPECT_TRUE(positive) << "main form gives " << main;
            // Leaves the trials of this formula only. The draws that are skipped shift the random
            // sequence, so after a failure the later formulas get other samples than in a run
            // without one.
            if (!positive || !expectStoredFormsRecover(f, full)) break;  // one report per formula
        }
    }
}

// A few textbook values, so a form that is consistently wrong in both directions
// (same slip in main and stored form) still shows.
TEST(FormulaCollection, TextbookValues)
{
    // One known result: the formula, its inputs without the main quantity, and the value the main
    // form must give.
    struct Case {
        const char* id;
        VarMap given;
        double want;
    };
    // Some of the numbers by hand: tfFD1 is 400² / 100 + 400² / 200 = 1600 + 800 = 2400 W, wire is
    // 0.0175 * 100 / 2.5 = 0.7 Ω, and tfS is 400 * 10 * √3 ≈ 6928 VA. For kompQ the tangents
    // belonging to cos φ 0.6 and 0.8 are 4/3 and 3/4, so the result is about 583 VAr.
    const Case cases[] = {
        {"ohm", {{"I", 2}, {"R", 115}}, 230},
        {"wire", {{"rho", 0.0175}, {"l", 100}, {"q", 2.5}}, 0.7},
        {"XL", {{"f", 50}, {"L", 0.1}}, 31.41592653589793},
        {"eff", {{"Umax", 325.2691193458119}}, 230},
        {"phi", {{"cosphi", 0.5}}, 60},
        {"tfS", {{"U_N", 400}, {"I_N", 10}}, 6928.203230275509},
        {"tfUY", {{"U_N", 400}}, 230.94010767585033},
        {"tfFD1", {{"U_N", 400}, {"R", 100}}, 2400},
        {"tf23", {{"P", 3000}}, 2000},
        {"kompQ", {{"P", 1000}, {"cosphi1", 0.6}, {"cosphi2", 0.8}}, 1000 * (4.0 / 3 - 3.0 / 4)},
        {"polyV", {{"n", 6}}, 120},
        {"motNs", {{"f", 50}, {"p", 2}}, 1500},
        {"motM", {{"P_2", 3000}, {"nr", 1450}}, 60 * 3000 / (fl::twoPi * 1450)},
        {"acForm", {{"Umid", 1}}, 1.1107207345395915},
        {"instZs", {{"U_0", 230}, {"I_a", 160}}, 1.4375},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The tolerance is a fraction of the wanted value, so a row must have a positive one. A
        // negative value would make the tolerance negative and the check could not pass.
        EXPECT_NEAR(evalMain(get(c.id), c.given), c.want, 1e-9 * c.want);
    }
}

TEST(FormulaCollection, HiddenIdsFollowTheTeachersSwitches)
{
    // A reference to the configuration of the running program, so the assignment below takes
    // effect for whatever else reads it in the same process.
    auto& locked = app::appConfig().lockedPages;
    // auto without a reference makes a copy. It has to be taken before the list is overwritten.
    const auto saved = locked;
    locked = {"ohm"};
    EXPECT_TRUE(fl::isHiddenId("ohm"));
    EXPECT_FALSE(fl::isHiddenId("power"));
    EXPECT_FALSE(fl::isHiddenId("Ohm"));
    // Puts the old list back for the tests that run later in the same process. The checks above
    // are expectations, which do not leave the test when they fail, so this line is still reached;
    // an assertion in their place could skip it.
    locked = saved;
}

}  // namespace
