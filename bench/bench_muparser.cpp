// Every expression of the formula collection (each solve-for form, helper and second answer)
// evaluated again and again, the program's engine (the formula bound once) beside muParser on the
// same expression and values, by CPU time. The muParser text is written from the parsed tree: its
// variables renamed v0, v1, … (muParser reads ASCII names only), angles converted to and from
// degrees as the program takes them, and every part in parentheses. After the table: the median
// ratio, how many forms are over 0,5× and how many slower than muParser (the goal: a median of
// 0,5× or less, none slower). Five familiar formulas also run through the tree walk by name.

#include <benchmark/benchmark.h>
#include <muParser.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/strings.h"
#include "engine/bound_formula.h"
#include "engine/eval.h"
#include "engine/parser.h"
#include "formulas/formula.h"
#include "ratio_reporter.h"

namespace {

// ---- Five formulas, also by tree walk ----

struct Sample {
    const char* name;
    const char* ours;
    const char* muparser;
    std::vector<std::pair<std::string, double>> vars;
};

const Sample kSamples[] = {
    {"power", "U**2/R", "U^2/R", {{"U", 230}, {"R", 47}}},
    {"sine", "(a**2/sin(2*PI/b))-a/2", "(a^2/sin(2*_pi/b*0.017453292519943295))-a/2", {{"a", 3}, {"b", 7}}},
    {"threephase", "sqrt(3)*U*I*cosphi", "sqrt(3)*U*I*cosphi", {{"U", 400}, {"I", 16}, {"cosphi", 0.86}}},
    {"parallel", "R1*R2/(R1+R2)", "R1*R2/(R1+R2)", {{"R1", 47}, {"R2", 100}}},
    {"impedance", "sqrt(R**2+(XL-XC)**2)", "sqrt(R^2+(XL-XC)^2)", {{"R", 30}, {"XL", 80}, {"XC", 40}}},
};
constexpr int kSampleCount = static_cast<int>(std::size(kSamples));

void BM_Formula_Bound(benchmark::State& state)
{
    const Sample& s = kSamples[state.range(0)];
    state.SetLabel(s.name);
    std::vector<std::string> names;
    std::vector<double> values;
    for (const auto& [name, value] : s.vars) {
        names.push_back(name);
        values.push_back(value);
    }
    const fl::BoundFormula formula(fl::parseExpr(s.ours), names);
    for (auto _ : state) benchmark::DoNotOptimize(formula.eval(values));
}
BENCHMARK(BM_Formula_Bound)->DenseRange(0, kSampleCount - 1);

void BM_Formula_TreeWalk(benchmark::State& state)
{
    const Sample& s = kSamples[state.range(0)];
    state.SetLabel(s.name);
    const fl::NodePtr tree = fl::parseExpr(s.ours);
    const fl::VarMap vars(s.vars.begin(), s.vars.end());
    for (auto _ : state) benchmark::DoNotOptimize(fl::evalNode(tree, vars));
}
BENCHMARK(BM_Formula_TreeWalk)->DenseRange(0, kSampleCount - 1);

void BM_Formula_MuParser(benchmark::State& state)
{
    const Sample& s = kSamples[state.range(0)];
    state.SetLabel(s.name);
    std::vector<double> values;
    for (const auto& var : s.vars) values.push_back(var.second);
    mu::Parser parser;
    for (std::size_t i = 0; i < values.size(); ++i) parser.DefineVar(s.vars[i].first, &values[i]);
    parser.SetExpr(s.muparser);
    benchmark::DoNotOptimize(parser.Eval());  // parsed here, the loop runs its bytecode
    for (auto _ : state) benchmark::DoNotOptimize(parser.Eval());
}
BENCHMARK(BM_Formula_MuParser)->DenseRange(0, kSampleCount - 1);

// ---- Every form of the collection ----

std::string numberText(double x)
{
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, x).ptr;
    return "(" + std::string(buffer, end) + ")";
}

// The tree as muParser reads it, with the variables as slot names "v<i>" in the order of names.
std::string muText(const fl::NodePtr& node, const std::vector<std::string>& names)
{
    static const std::map<std::string, std::pair<std::string, std::string>> functions{
        {"sqrt", {"sqrt(", ")"}},           {"abs", {"abs(", ")"}},
        {"log", {"log10(", ")"}},           {"ln", {"ln(", ")"}},
        {"sin", {"sin(_pi/180*", ")"}},     {"cos", {"cos(_pi/180*", ")"}},
        {"tan", {"tan(_pi/180*", ")"}},     {"asin", {"(180/_pi*asin(", "))"}},
        {"acos", {"(180/_pi*acos(", "))"}}, {"atan", {"(180/_pi*atan(", "))"}},
    };
    switch (node->kind) {
    case fl::Num:
        return numberText(node->value);
    case fl::Pi:
        return "_pi";
    case fl::Var:
        return "v" +
               app::intToString(static_cast<int>(std::find(names.begin(), names.end(), node->name) - names.begin()));
    case fl::Sum: {
        std::string out = "(0";
        for (const fl::Term& t : node->terms) out += (t.sign < 0 ? "-" : "+") + muText(t.node, names);
        return out + ")";
    }
    case fl::Product: {
        std::string out = "(1";
        for (const fl::Factor& f : node->factors) out += std::string(1, f.op) + muText(f.node, names);
        return out + ")";
    }
    case fl::Pow:
        return "(" + muText(node->base, names) + "^" + muText(node->exponent, names) + ")";
    case fl::Func: {
        const auto& [open, close] = functions.at(node->name);
        return open + muText(node->argument, names) + close;
    }
    default:
        throw std::runtime_error("ukendt node");
    }
}

struct Form {
    std::string label;  // formula id and expression
    fl::NodePtr tree;
    std::vector<std::string> names;
    std::vector<double> values;
    std::string muparser;
};

// Every expression text the collection holds, once each, that muParser reads and evaluates to
// what the engine gives (within rounding) at the values drawn for it; unread counts the others.
std::vector<Form> collectionForms(int& unread)
{
    std::vector<Form> forms;
    std::set<std::string> seen;
    unread = 0;
    for (const fl::Formula& f : fl::formulas()) {
        std::vector<std::string> texts;
        for (const auto& form : f.forms) texts.push_back(form.second);
        for (const fl::FormulaAux& a : f.aux) texts.push_back(a.expr);
        for (const auto& alt : f.altForms) texts.push_back(alt.second);
        for (const std::string& text : texts) {
            if (!seen.insert(text).second) continue;
            Form form{f.id + ": " + text, nullptr, {}, {}, {}};
            try {
                form.tree = fl::parseExpr(text);
                int k = 0;
                for (const std::string& name : fl::collectVars(form.tree)) {
                    form.names.push_back(name);
                    form.values.push_back(1.5 + 0.37 * ++k);  // inside every function's domain mostly
                }
                form.muparser = muText(form.tree, form.names);
                mu::Parser parser;
                std::vector<double> values = form.values;
                for (std::size_t i = 0; i < values.size(); ++i)
                    parser.DefineVar("v" + app::intToString(static_cast<int>(i)), &values[i]);
                parser.SetExpr(form.muparser);
                const double theirs = parser.Eval();
                const double ours = fl::BoundFormula(form.tree, form.names).eval(form.values);
                const bool same = (std::isnan(ours) && std::isnan(theirs)) || ours == theirs ||
                                  std::fabs(ours - theirs) <= 1e-9 * std::max(std::fabs(ours), std::fabs(theirs));
                if (!same) {
                    ++unread;
                    continue;
                }
            } catch (const mu::Parser::exception_type& e) {
                std::fprintf(stderr, "muParser: %s: %s\n", form.label.c_str(), e.GetMsg().c_str());
                ++unread;
                continue;
            } catch (...) {
                ++unread;
                continue;
            }
            forms.push_back(std::move(form));
        }
    }
    return forms;
}

void everyFormBound(benchmark::State& state, const Form* form)
{
    const fl::BoundFormula formula(form->tree, form->names);
    for (auto _ : state) benchmark::DoNotOptimize(formula.eval(form->values));
}

void everyFormMuParser(benchmark::State& state, const Form* form)
{
    std::vector<double> values = form->values;
    mu::Parser parser;
    for (std::size_t i = 0; i < values.size(); ++i)
        parser.DefineVar("v" + app::intToString(static_cast<int>(i)), &values[i]);
    parser.SetExpr(form->muparser);
    benchmark::DoNotOptimize(parser.Eval());  // parsed here, the loop runs its bytecode
    for (auto _ : state) benchmark::DoNotOptimize(parser.Eval());
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    std::vector<std::pair<std::string, std::string>> pairs;
    for (int i = 0; i < kSampleCount; ++i) {
        const std::string n = "/" + app::intToString(i);
        pairs.emplace_back("BM_Formula_Bound" + n, "BM_Formula_MuParser" + n);
        pairs.emplace_back("BM_Formula_TreeWalk" + n, "BM_Formula_MuParser" + n);
    }
    // Each form's two runs one after the other, so both see the same load.
    int unread = 0;
    const std::vector<Form> forms = collectionForms(unread);
    std::vector<std::pair<std::string, std::string>> formPairs;
    for (std::size_t i = 0; i < forms.size(); ++i) {
        const std::string n = "/" + app::intToString(static_cast<int>(i));
        benchmark::RegisterBenchmark(("BM_Form_Bound" + n).c_str(), everyFormBound, &forms[i])->MinTime(0.05);
        benchmark::RegisterBenchmark(("BM_Form_MuParser" + n).c_str(), everyFormMuParser, &forms[i])->MinTime(0.05);
        formPairs.emplace_back("BM_Form_Bound" + n + "/min_time:0.050", "BM_Form_MuParser" + n + "/min_time:0.050");
    }
    pairs.insert(pairs.end(), formPairs.begin(), formPairs.end());
    bench::RatioReporter reporter(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // The forms again by label, then the summary.
    std::vector<double> ratios;
    std::map<std::string, double> byName;
    for (const bench::Ratio& r : reporter.ratios()) byName[r.measured] = r.ratio;
    std::printf("\nengine against muParser, by form (CPU time):\n");
    for (std::size_t i = 0; i < forms.size(); ++i) {
        const auto it = byName.find("BM_Form_Bound/" + app::intToString(static_cast<int>(i)) + "/min_time:0.050");
        if (it == byName.end()) continue;
        ratios.push_back(it->second);
        std::printf("%6.2fx  %s\n", it->second, forms[i].label.c_str());
    }
    if (ratios.empty()) {
        std::printf("no form ran (%zu read, %d not)\n", forms.size(), unread);
        return 0;
    }
    std::vector<double> sorted = ratios;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = sorted.size();
    const double median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    const auto over = [&](double limit) {
        return std::count_if(sorted.begin(), sorted.end(), [&](double r) { return r > limit; });
    };
    std::printf(
        "\n%zu forms muParser reads (%d it does not, or evaluates otherwise): median %.2fx muParser (goal 0.50x "
        "or less), %td over 0.5x, %td slower than muParser (goal none), slowest %.2fx; load %s\n",
        n, unread, median, over(0.5), over(1.0), sorted.back(), bench::loadAverage().c_str());
}
