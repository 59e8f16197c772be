// Random consistent tasks through the solver: every worked row of the sheet follows from the row
// before it, recomputed here from the numbers the row writes, and every value the sheet gives
// agrees with the circuit worked out here in exact complex arithmetic. The marks beside the
// worked checks never say other than the judge.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <complex>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "circuit/model/circuit_fixture_test_support.h"
#include "circuit/model/names.h"
#include "circuit/model/var_names.h"
#include "circuit/solver/solve.h"
#include "circuit/solver/solver_circuits_test_support.h"
#include "core/config.h"
#include "core/html.h"
#include "core/math_constants.h"
#include "core/registries.h"
#include "core/text_test_support.h"
#include "engine/node.h"

using namespace fl;
using fl::test::typedCircuit;

namespace {

using Complex = std::complex<double>;

constexpr unsigned kSeed = 7621;
constexpr int kTasks = 400;

class WorkedRows : public fl::test::CircuitFixture {
protected:
    void SetUp() override
    {
        CircuitFixture::SetUp();
        app::appConfig().decimalComma = true;
        app::appConfig().rounding = app::RoundingMode::precise;
    }
    void TearDown() override { fl::test::resetCircuitState(); }
};

// ---- The tasks -------------------------------------------------------------------------------

struct Typed {
    const char* text;
    double value;
};

const Typed kResistances[] = {{"10", 10},  {"47", 47},   {"100", 100}, {"2,2k", 2200},
                              {"1M", 1e6}, {"0,5", 0.5}, {"1m", 1e-3}, {"10M", 1e7}};
const Typed kInductances[] = {{"0,1", 0.1}, {"10m", 0.01}, {"470µ", 470e-6}, {"2", 2}, {"1µ", 1e-6}, {"100", 100}};
const Typed kCapacitances[] = {{"100µ", 100e-6}, {"47n", 47e-9}, {"4,7µ", 4.7e-6},
                               {"1m", 1e-3},     {"1p", 1e-12},  {"1", 1}};
const Typed kFrequencies[] = {{"50", 50}, {"50", 50}, {"0,1", 0.1}, {"1k", 1e3}, {"1M", 1e6}};
const Typed kVoltages[] = {{"230", 230}, {"12", 12}, {"0,5", 0.5}, {"400", 400}};

// A measured value as typed, rounded to digits.
std::string measuredText(double x, int digits)
{
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, digits);
    return std::string(buf, res.ptr);
}

class Generator {
public:
    explicit Generator(unsigned seed) : rng_(seed) {}
    int pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }

    // Series, parallel or mixed (a group two deep), 2 to 5 parts.
    std::string tree(bool ac)
    {
        const int parts = 2 + pick(4);
        switch (pick(4)) {
        case 0:
            return "S{" + members(parts, ac) + "}";
        case 1:
            return "S{P{" + members(parts, ac) + "}}";
        case 2:
            return "S{" + part(ac) + ",P{" + members(parts - 1, ac) + "}}";
        default:
            return "S{P{S{" + members(2, ac) + "}," + members(std::max(parts - 3, 1), ac) + "}," + part(ac) + "}";
        }
    }
    const Typed& value(const std::string& kind)
    {
        if (kind == "L") return kInductances[pick(6)];
        if (kind == "C") return kCapacitances[pick(6)];
        return kResistances[pick(8)];
    }
    const Typed& frequency() { return kFrequencies[pick(5)]; }
    const Typed& voltage() { return kVoltages[pick(4)]; }

private:
    std::string part(bool ac) { return ac ? std::string(1, "RRLC"[pick(4)]) : "R"; }
    std::string members(int n, bool ac)
    {
        std::string out;
        for (int i = 0; i < n; ++i) out += (i ? "," : "") + part(ac);
        return out;
    }
    std::mt19937 rng_;
};

// The circuit worked out here: impedance, voltage and current of every node as complex numbers.
class Exact {
public:
    Exact(const Circuit& circuit, std::map<std::string, double> parts, bool ac, double f, Complex u)
        : parts_(std::move(parts)), ac_(ac), f_(f)
    {
        z_ = impedance(circuit.root);
        spread(circuit.root, u, u / z_);
    }
    Complex z() const { return z_; }
    Complex current() const { return values_.at("I"); }
    // The magnitudes the sheet writes, by variable name.
    std::map<std::string, double> magnitudes() const
    {
        std::map<std::string, double> out;
        for (const auto& [name, v] : values_) out[name] = std::abs(v);
        const Complex u = values_.at("U"), i = values_.at("I");
        out["Z"] = std::abs(z_);
        out["P"] = std::real(u * std::conj(i));
        if (ac_) {
            out["Q"] = std::fabs(std::imag(u * std::conj(i)));
            out["S"] = std::abs(u) * std::abs(i);
            out["cosphi"] = std::real(z_) / std::abs(z_);
            out["phi"] = std::fabs(std::arg(z_)) * 180 / fl::pi;
        }
        return out;
    }

private:
    Complex impedance(const CNodePtr& node)
    {
        Complex z = 0;
        if (!node->isGroup) {
            const double v = parts_.at(node->name);
            const double w = fl::twoPi * f_;
            if (node->kind == "L")
                z = ac_ ? Complex(0, w * v) : Complex(0, 0);
            else if (node->kind == "C")
                z = Complex(0, -1 / (w * v));
            else
                z = v;
            if (node->kind != "R") values_["X_" + node->name] = std::abs(z);
        } else if (node->kind == "S") {
            for (const CNodePtr& c : node->children) z += impedance(c);
        } else {
            Complex y = 0;
            for (const CNodePtr& c : node->children) y += 1.0 / impedance(c);
            z = 1.0 / y;
        }
        zOf_[node.get()] = z;
        return z;
    }
    void spread(const CNodePtr& node, Complex u, Complex i)
    {
        values_[voltageVarName(node)] = u;
        values_[currentVarName(node)] = i;
        if (!node->isGroup) return;
        for (const CNodePtr& c : node->children) {
            const Complex zc = zOf_.at(c.get());
            if (node->kind == "S")
                spread(c, i * zc, i);
            else
                spread(c, u, u / zc);
        }
    }
    std::map<std::string, double> parts_;
    bool ac_;
    double f_;
    Complex z_;
    std::map<const CNode*, Complex> zOf_;
    std::map<std::string, Complex> values_;
};

struct Task {
    std::string label;
    bool ac = false;
    std::map<std::string, double> parts;  // every part's true value
    std::string hidden;                   // the part left empty, or ""
    double f = 50;
    double u = 0;
};

// A consistent task made current: every part typed, U typed (or the current in its place), and
// in some tasks one part left empty with I, P or cos φ measured in its place.
Task makeTask(Generator& g, bool ac)
{
    Task task;
    task.ac = ac;
    const std::string tree = g.tree(ac);
    typedCircuit(tree, ac ? "ac" : "dc", {});
    std::vector<CNodePtr> parts;
    forEachNode(currentCircuit().root, [&](const CNodePtr& n) {
        if (n->isGroup) return;
        const Typed& t = g.value(n->kind);
        n->value = t.text;
        task.parts[n->name] = t.value;
        task.label += std::string(task.label.empty() ? "" : " ") + n->name + "=" + t.text;
        parts.push_back(n);
    });
    const Typed& u = g.voltage();
    task.u = u.value;
    task.label = tree + " " + task.label + " U=" + u.text;
    if (ac) {
        const Typed& f = g.frequency();
        currentCircuit().src["f"] = f.text;
        task.f = f.value;
        task.label += std::string(" f=") + f.text;
    }
    const Exact exact(currentCircuit(), task.parts, ac, task.f, u.value);
    // Measured values to 9 digits: the solver's circuit is the one worked out here.
    const int digits = 9;
    const int way = g.pick(4);
    if (way == 0) {  // the current instead of U; the circuit is the one that current gives
        const std::string typed = measuredText(std::abs(exact.current()), digits);
        currentCircuit().src["I"] = typed;
        task.u = u.value * std::stod(typed) / std::abs(exact.current());
        task.label += " I=" + typed + " instead of U";
        return task;
    }
    currentCircuit().src["U"] = u.text;
    if (way == 1) return task;
    const CNodePtr hidden = parts[static_cast<std::size_t>(g.pick(static_cast<int>(parts.size())))];
    const std::map<std::string, double> m = exact.magnitudes();
    const int measured = ac ? g.pick(3) : g.pick(2);
    const char* key = measured == 0 ? "I" : measured == 1 ? "P" : "cos";
    const double value = measured == 0 ? m.at("I") : measured == 1 ? m.at("P") : m.at("cosphi");
    if (!(value > 0) || (measured == 2 && value > 0.999999)) return task;
    currentCircuit().src[key] = measuredText(value, digits);
    hidden->value.clear();
    task.hidden = hidden->name;
    task.label += std::string(" ") + key + "=" + currentCircuit().src[key] + " " + hidden->name + " unknown";
    return task;
}

// ---- Reading the sheet -----------------------------------------------------------------------

std::string stripTags(const std::string& html)
{
    static const std::regex tag("<[^>]*>");
    return std::regex_replace(html, tag, "");
}

struct Row {
    std::string left, right;  // cell HTML
};

// The rows of every equation table, split into chains: a row with a left side starts one.
std::vector<std::vector<Row>> chains(const std::string& html)
{
    static const std::regex table("<table class=\"eqs\">(.*?)</table>");
    static const std::regex row("<td class=\"l\">(.*?)</td><td class=\"m\">=?</td><td class=\"r\">(.*?)</td>");
    std::vector<std::vector<Row>> out;
    for (auto t = std::sregex_iterator(html.begin(), html.end(), table); t != std::sregex_iterator(); ++t) {
        const std::string body = (*t)[1].str();
        for (auto r = std::sregex_iterator(body.begin(), body.end(), row); r != std::sregex_iterator(); ++r) {
            Row x{(*r)[1].str(), (*r)[2].str()};
            if (!x.left.empty() || out.empty()) out.emplace_back();
            out.back().push_back(std::move(x));
        }
    }
    return out;
}

// ---- Numbers as the sheet writes them -------------------------------------------------------

// A number the sheet wrote: its value and half a unit in its last written digit.
struct Written {
    double value = 0;
    double halfUnit = 0;
};

// Half a unit in the fifth significant digit of x: what a number written to five digits may be off.
double halfUnitOfFive(double x)
{
    if (x == 0 || !std::isfinite(x)) return 0;
    return 0.5 * std::pow(10.0, std::floor(std::log10(std::fabs(x))) - 4);
}

const std::map<std::string, int>& prefixPowers()
{
    static const std::map<std::string, int> table{{"p", -12}, {"n", -9}, {"µ", -6}, {"m", -3},
                                                  {"k", 3},   {"M", 6},  {"G", 9}};
    return table;
}

// "⁻⁶" for -6.
std::string superscriptPower(int exponent)
{
    static const char* const sup[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
    std::string digits;
    for (int a = std::abs(exponent); a > 0 || digits.empty(); a /= 10) digits = sup[a % 10] + digits;
    return (exponent < 0 ? "⁻" : "") + digits;
}

const std::map<std::string, int>& superscriptDigits()
{
    static const std::map<std::string, int> table{{"⁰", 0}, {"¹", 1}, {"²", 2}, {"³", 3}, {"⁴", 4},
                                                  {"⁵", 5}, {"⁶", 6}, {"⁷", 7}, {"⁸", 8}, {"⁹", 9}};
    return table;
}

// Reads an expression of a worked row ("0,5 · 500·10⁻⁶ · sin(0,00846°)", "1 / (6,7725∠−90°)",
// "(500·10⁻⁶)^(2) · 1000") in complex arithmetic; each number it meets is listed, and the value
// is worked with the listed values, so a number can be moved by its rounding and read again.
class RowReader {
public:
    explicit RowReader(std::string text) : text_(std::move(text)) {}

    // The value with every number as written; false when the text is not an expression read here.
    bool read(Complex& value)
    {
        numbers.clear();
        override_ = -1;
        return readWith(value);
    }
    // The value with number k moved by delta.
    bool readMoved(std::size_t k, double delta, Complex& value)
    {
        override_ = static_cast<long>(k);
        delta_ = delta;
        const std::vector<Written> keep = numbers;
        numbers.clear();
        const bool ok = readWith(value);
        numbers = keep;
        override_ = -1;
        return ok;
    }
    std::vector<Written> numbers;

private:
    bool readWith(Complex& value)
    {
        at_ = 0;
        count_ = 0;
        try {
            value = sum();
            skipBlanks();
            return at_ == text_.size();
        } catch (const std::exception&) {
            return false;
        }
    }
    [[noreturn]] void fail() { throw std::runtime_error("not read"); }
    void skipBlanks()
    {
        while (at_ < text_.size() && text_[at_] == ' ') ++at_;
    }
    bool take(const std::string& s)
    {
        skipBlanks();
        if (text_.compare(at_, s.size(), s) != 0) return false;
        at_ += s.size();
        return true;
    }
    bool minus() { return take("−") || take("-"); }
    Complex sum()
    {
        Complex v = product();
        for (;;) {
            if (take("+"))
                v += product();
            else if (minus())
                v -= product();
            else
                return v;
        }
    }
    Complex product()
    {
        Complex v = unary();
        for (;;) {
            if (take("·"))
                v *= unary();
            else if (take("/"))
                v /= unary();
            else
                return v;
        }
    }
    Complex unary()
    {
        if (minus()) return -unary();
        Complex v = primary();
        if (take("^(")) {
            const Complex e = sum();
            if (!take(")")) fail();
            v = std::pow(v, e);
        }
        return v;
    }
    Complex primary()
    {
        if (take("(")) {
            const Complex v = sum();
            if (!take(")")) fail();
            return v;
        }
        if (take("π")) return fl::pi;
        static const std::pair<const char*, int> functions[] = {{"acos(", 0}, {"sin(", 1},  {"cos(", 2},
                                                                {"tan(", 3},  {"sqrt(", 4}, {"atan(", 5}};
        for (const auto& [name, f] : functions) {
            if (!take(name)) continue;
            const Complex a = sum();
            if (!take(")")) fail();
            const double x = a.real(), deg = fl::radiansPerDegree;
            switch (f) {
            case 0:
                return std::acos(std::clamp(x, -1.0, 1.0)) / deg;
            case 1:
                return std::sin(x * deg);
            case 2:
                return std::cos(x * deg);
            case 3:
                return std::tan(x * deg);
            case 4:
                return std::sqrt(a);
            default:
                return std::atan(x) / deg;
            }
        }
        if (take("i")) return Complex(0, number());
        const double r = number();
        if (take("∠")) {
            const bool negative = minus();
            double angle = number();
            if (!take("°")) fail();
            if (negative) angle = -angle;
            return std::polar(r, angle * fl::pi / 180);
        }
        take("°");
        return r;
    }
    // "1,2345·10⁻⁶": digits, a decimal comma, a power of ten.
    double number()
    {
        skipBlanks();
        const std::size_t from = at_;
        while (at_ < text_.size() && ((text_[at_] >= '0' && text_[at_] <= '9') || text_[at_] == ',')) ++at_;
        if (at_ == from) fail();
        std::string digits = text_.substr(from, at_ - from);
        for (char& c : digits)
            if (c == ',') c = '.';
        double mantissa = 0;
        const auto res = std::from_chars(digits.data(), digits.data() + digits.size(), mantissa);
        if (res.ec != std::errc() || res.ptr != digits.data() + digits.size()) fail();
        int exponent = 0;
        if (text_.compare(at_, std::string("·10").size(), "·10") == 0) {
            std::size_t k = at_ + std::string("·10").size();
            int sign = 1, e = 0;
            bool any = false;
            if (text_.compare(k, std::string("⁻").size(), "⁻") == 0) {
                sign = -1;
                k += std::string("⁻").size();
            }
            for (bool more = true; more;) {
                more = false;
                for (const auto& [sup, d] : superscriptDigits())
                    if (text_.compare(k, sup.size(), sup) == 0) {
                        e = 10 * e + d;
                        k += sup.size();
                        more = any = true;
                    }
            }
            if (any) {
                exponent = sign * e;
                at_ = k;
            }
        }
        // Half a unit in the last written digit.
        const std::size_t comma = digits.find('.');
        const int decimals = comma == std::string::npos ? 0 : static_cast<int>(digits.size() - comma - 1);
        const double scale = std::pow(10.0, exponent);
        // Written to five significant digits, or more, trailing zeros left out: a decimal that shows
        // more is as precise as its last digit; a whole number may have been rounded in its fifth.
        const double five = halfUnitOfFive(mantissa * scale);
        const Written w{mantissa * scale,
                        comma == std::string::npos ? five : std::min(0.5 * std::pow(10.0, -decimals) * scale, five)};
        const long index = count_++;
        numbers.push_back(w);
        return index == override_ ? w.value + delta_ : w.value;
    }

    std::string text_;
    std::size_t at_ = 0;
    long count_ = 0;
    long override_ = -1;
    double delta_ = 0;
};

// The expression of a formula image, in the reader's notation, its numbers as the typesetter
// writes them (five digits, or the text a number carries). False when it holds a name.
bool imageText(const NodePtr& node, std::string& out)
{
    // "−1,2345·10⁻⁶": the mantissa's digits carry the precision the typesetter writes.
    auto number = [](double x, int digits) -> std::string {
        if (!std::isfinite(x)) return "∞";
        char buf[64];
        const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, digits - 1);
        const std::string s(buf, res.ptr);
        const std::size_t e = s.find('e');
        std::string text = s.substr(0, e);
        for (char& c : text)
            if (c == '.') c = ',';
        text += "·10" + superscriptPower(std::stoi(s.substr(e + 1)));
        return std::string(x < 0 ? "−" : "") + text;
    };
    switch (node->kind) {
    case Num: {
        out += "(" + (node->hasText ? node->text : number(node->value, 5) + (node->angle ? "°" : "")) + ")";
        return true;
    }
    case Pi:
        out += "π";
        return true;
    case Var:
        return false;
    case Sum:
        out += "(";
        for (std::size_t k = 0; k < node->terms.size(); ++k) {
            out += node->terms[k].sign < 0 ? " − " : (k ? " + " : "");
            if (!imageText(node->terms[k].node, out)) return false;
        }
        out += ")";
        return true;
    case Product:
        out += "(";
        for (std::size_t k = 0; k < node->factors.size(); ++k) {
            if (k)
                out += node->factors[k].op == '/' ? " / " : " · ";
            else if (node->factors[k].op == '/')
                out += "1 / ";
            if (!imageText(node->factors[k].node, out)) return false;
        }
        out += ")";
        return true;
    case Pow:
        out += "(";
        if (!imageText(node->base, out)) return false;
        out += ")^(";
        if (!imageText(node->exponent, out)) return false;
        out += ")";
        return true;
    case Func:
        out += node->name + "(";
        if (!imageText(node->argument, out)) return false;
        out += ")";
        return true;
    default:
        return false;
    }
}

// The right side of a row in the reader's notation; false when it holds a name or is no number.
bool rowText(const std::string& html, std::string& text, std::string& unit)
{
    unit.clear();
    static const std::regex image("<img class=\"math\" src=\"m:(\\d+)\">");
    std::smatch m;
    if (std::regex_match(html, m, image)) {
        const std::size_t k = std::stoul(m[1].str());
        const auto& formulas = openSheetImages().formulas();
        if (k >= formulas.size()) return false;
        text.clear();
        return imageText(formulas[k], text);
    }
    if (html.find("class=\"v\"") != std::string::npos || html.find("<img") != std::string::npos) return false;
    std::string s = std::regex_replace(html, std::regex("<span class=\"fn\">cos<sup>−1</sup></span>"), "acos");
    s = std::regex_replace(s, std::regex("<span class=\"fn\">tan<sup>−1</sup></span>"), "atan");
    s = std::regex_replace(s, std::regex("<sup>(.*?)</sup>"), "^($1)");
    s = stripTags(s);
    // A unit at the end, with its prefix.
    static const std::regex withUnit("^(.*\\S) ([pnµmkMG]?)(VAr|VA|Hz|Ω|V|A|W|F|H)$");
    if (std::regex_match(s, m, withUnit)) {
        text = m[1].str();
        unit = m[3].str();
        if (!m[2].str().empty()) text = "(" + text + ") · 1·10" + superscriptPower(prefixPowers().at(m[2].str()));
        return true;
    }
    // A name written without its span ("1/R<sub>2</sub>" in a sum of admittances) makes the row a formula.
    static const std::regex functions("(acos|atan|sin|cos|tan|sqrt)\\(");
    static const std::regex letter("[A-Za-hj-zΩ]");
    if (std::regex_search(std::regex_replace(s, functions, "("), letter)) return false;
    text = s;
    return !s.empty();
}

// The value of a row and how far the rounding of its written numbers can move it.
bool rowValue(const std::string& text, Complex& value, double& spread)
{
    RowReader reader(text);
    if (!reader.read(value) || !std::isfinite(std::abs(value))) return false;
    spread = 0;
    const std::vector<Written> numbers = reader.numbers;
    for (std::size_t k = 0; k < numbers.size(); ++k) {
        double worst = 0;
        for (double sign : {-1.0, 1.0}) {
            Complex moved;
            if (reader.readMoved(k, sign * numbers[k].halfUnit, moved) && std::isfinite(std::abs(moved)))
                worst = std::max(worst, std::abs(moved - value));
        }
        spread += worst;
    }
    return true;
}

// "U<sub>R1</sub>" → "U_R1", "cos φ" → "cosphi".
std::string nameOf(const std::string& html)
{
    std::string s = std::regex_replace(html, std::regex("<sub>(.*?)</sub>"), "_$1");
    s = stripTags(s);
    s = std::regex_replace(s, std::regex("cos φ"), "cosphi");
    s = std::regex_replace(s, std::regex("φ"), "phi");
    return s;
}

// A row that does not follow from the row before it, or a value that disagrees with the exact one.
struct Finding {
    std::string where, what;
};

// Every pair of neighbouring rows of a chain that both hold numbers: the second must equal the
// first within what the rounding of the numbers written on the two rows explains.
std::vector<Finding> rowsThatDoNotFollow(const std::string& html, int& compared)
{
    std::vector<Finding> out;
    for (const auto& chain : chains(html)) {
        bool have = false;
        Complex before;
        double beforeSpread = 0;
        std::string beforeText;
        for (const Row& r : chain) {
            std::string text, unit;
            Complex v;
            double spread = 0;
            if (!rowText(r.right, text, unit)) {  // a formula: the chain goes on from the next number
                have = false;
                continue;
            }
            if (!rowValue(text, v, spread)) {
                out.push_back({nameOf(chain.front().left), "row not read: " + text});
                have = false;
                continue;
            }
            if (have) {
                ++compared;
                const double d = std::abs(v - before);
                if (d > spread + beforeSpread + 1e-9 * std::max(std::abs(v), std::abs(before)))
                    out.push_back({nameOf(chain.front().left), beforeText + " = " + text});
            }
            have = true;
            before = v;
            beforeSpread = spread;
            beforeText = text;
        }
    }
    return out;
}

std::string exactText(double x)
{
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 8);
    return std::string(buf, res.ptr);
}

// A written quantity ("500 µA", "0,99987", "17,441°") read with its rounding; false when it is none.
bool writtenValue(const std::string& html, double& value, double& spread, std::string& unit)
{
    std::string text;
    Complex v;
    const std::string bare = std::regex_replace(html, std::regex(" ?<span class=\"crumb\">.*?</span>"), "");
    if (!rowText(bare, text, unit) || !rowValue(text, v, spread)) return false;
    value = std::abs(v);
    return true;
}

// Whether a written value agrees with the exact one: within its own rounding, and a written 0
// only for what is 0 beside the circuit's own size of that unit.
bool agreesWithExact(double written, double spread, double exact, double scale)
{
    if (written == 0) return std::fabs(exact) <= 1e-9 * scale + spread;
    return std::fabs(written - exact) <= spread + 1e-6 * std::fabs(exact);
}

// The values a sheet writes in its results grid, its tables and as the bold result of a worked
// step, each against the exact value of the same name.
std::vector<Finding> valuesThatDisagree(const CircuitOut& out, const std::map<std::string, double>& exact,
                                        int& compared)
{
    std::vector<Finding> found;
    const double u = exact.at("U"), i = exact.at("I");
    auto scaleOf = [&](const std::string& unit) {
        if (unit == "V") return u;
        if (unit == "A") return i;
        if (unit == "W" || unit == "VA" || unit == "VAr") return u * i;
        if (unit == "Ω") return exact.at("Z");
        return 90.0;
    };
    auto check = [&](const std::string& where, const std::string& name, const std::string& html) {
        const auto e = exact.find(name);
        double value = 0, spread = 0;
        std::string unit;
        if (e == exact.end() || !writtenValue(html, value, spread, unit)) return;
        ++compared;
        // φ = cos⁻¹(cos φ), and Q from it, carry the last digit of a cosine near 1 magnified by
        // 1 / (1 − cos φ): the formula's own limit in double arithmetic, not the sheet's.
        const auto phi = exact.find("phi");
        if ((name == "phi" || name == "Q") && phi != exact.end() && phi->second > 0) {
            const double gap = 2 * std::pow(std::sin(phi->second * fl::pi / 360), 2);  // 1 − cos φ
            spread += 1e-15 / gap * e->second;
            // Below 10⁻⁵ rad the cosine tells the angle to fewer than five digits: it is 0, and so is Q.
            if (value == 0 && std::fabs(phi->second) * fl::pi / 180 <= 1e-5) spread += std::fabs(e->second);
        }
        if (!agreesWithExact(value, spread, e->second, scaleOf(unit)))
            found.push_back({where + " " + name, stripTags(html) + ", exact " + exactText(e->second)});
    };
    const std::string& html = out.sheet.html();
    // The grid of totals.
    static const std::regex kv("<span class=\"k\">(.*?)</span><br><span class=\"val[^\"]*\">(.*?)</span></td>");
    for (auto m = std::sregex_iterator(html.begin(), html.end(), kv); m != std::sregex_iterator(); ++m)
        check("grid", nameOf((*m)[1].str()), (*m)[2].str());
    // The table of parts: U and I of every row, Z of a group.
    const bool ac = currentCircuit().mode == CircuitMode::ac;
    std::map<std::string, CNodePtr> byHeading;
    forEachNode(currentCircuit().root, [&](const CNodePtr& n) { byHeading[groupHeading(n)] = n; });
    const std::size_t from = html.find("<h3 class=\"sh\">Resultater</h3>");
    const std::size_t to = html.find("</table>", from);
    if (from != std::string::npos && to != std::string::npos) {
        const std::string table = html.substr(from, to - from);
        static const std::regex row("<tr><td>(.*?)</td>((?:<td[^>]*>.*?</td>)+)</tr>");
        static const std::regex cell("<td[^>]*>(.*?)</td>");
        for (auto r = std::sregex_iterator(table.begin(), table.end(), row); r != std::sregex_iterator(); ++r) {
            const auto node = byHeading.find((*r)[1].str());
            if (node == byHeading.end()) continue;
            const std::string cellsHtml = (*r)[2].str();
            std::vector<std::string> cells;
            for (auto c = std::sregex_iterator(cellsHtml.begin(), cellsHtml.end(), cell); c != std::sregex_iterator();
                 ++c)
                cells.push_back((*c)[1].str());
            const CNodePtr& n = node->second;
            const std::string where = "table " + n->name;
            if (ac && cells.size() == 6) {
                check(where, voltageVarName(n), cells[4]);
                check(where, currentVarName(n), cells[5]);
                if (n->isGroup) check(where, n->id == "root" ? "Z" : "Z_" + n->name, cells[3]);
            } else if (!ac && cells.size() == 4) {
                check(where, voltageVarName(n), cells[1]);
                check(where, currentVarName(n), cells[2]);
            }
        }
    }
    // The bold result of each worked step.
    for (const auto& chain : chains(html)) {
        const std::string& last = chain.back().right;
        if (chain.front().left.empty() || last.rfind("<b>", 0) != 0) continue;
        check("step", nameOf(chain.front().left), last.substr(3, last.size() - 7));
    }
    return found;
}

std::string findingsText(const std::vector<Finding>& findings)
{
    std::string text;
    for (const Finding& f : findings) text += "\n  " + f.where + ": " + f.what;
    return text;
}

TEST_F(WorkedRows, ConsistentTasksFollowRowByRowAndAgreeWithTheExactCircuit)
{
    Generator g(kSeed);
    int sheets = 0, rows = 0, values = 0, hidden = 0, messages = 0;
    for (int k = 0; k < kTasks; ++k) {
        fl::test::resetCircuitState();
        const fl::SheetImages images;
        const bool ac = k % 3 != 0;
        Task task = makeTask(g, ac);
        SCOPED_TRACE(task.label);
        const CircuitOut out = solveCircuit(currentCircuit());
        if (!out.message.empty()) {
            ++messages;
            continue;
        }
        ++sheets;
        // The part the solver found takes the place of the one left out; it must give the measured value.
        if (!task.hidden.empty()) {
            ASSERT_TRUE(out.values.count(task.hidden));
            task.parts[task.hidden] = out.values.at(task.hidden);
            ++hidden;
        }
        const std::map<std::string, double> exact =
            Exact(currentCircuit(), task.parts, ac, task.f, task.u).magnitudes();
        for (const auto& [key, name] : {std::pair<const char*, const char*>{"I", "I"}, {"P", "P"}, {"cos", "cosphi"}}) {
            const std::string typed = currentCircuit().src[key];
            if (typed.empty()) continue;
            EXPECT_NEAR(exact.at(name), std::stod(typed), 1e-7 * std::stod(typed)) << key;
        }
        // The judge finds the task consistent, and every mark on the sheet says so.
        EXPECT_TRUE(out.failedChecks.empty());
        EXPECT_FALSE(has(out.sheet.html(), "✗")) << out.sheet.html();
        EXPECT_FALSE(has(out.sheet.html(), "<!--verdict"));

        const std::vector<Finding> jumps = rowsThatDoNotFollow(out.sheet.html(), rows);
        EXPECT_TRUE(jumps.empty()) << findingsText(jumps);
        const std::vector<Finding> wrong = valuesThatDisagree(out, exact, values);
        EXPECT_TRUE(wrong.empty()) << findingsText(wrong);
    }
    // The generator reaches what the test is about.
    EXPECT_GT(sheets, kTasks * 9 / 10) << messages << " tasks ended in a message";
    EXPECT_GT(hidden, kTasks / 5);
    EXPECT_GT(rows, 20 * sheets);
    EXPECT_GT(values, 10 * sheets);
}

TEST_F(WorkedRows, TheCheckFindsARowThatDoesNotFollowAndAValueOffTheExactOne)
{
    auto sheet = [](const std::string& second, const std::string& result) {
        return "<table class=\"eqs\"><tr class=\"w\"><td class=\"l\"><span class=\"v\">U</span></td><td "
               "class=\"m\">=</td><td class=\"r\"><span class=\"v\">I</span> · <span class=\"v\">R</span></td><td "
               "class=\"n\"></td></tr><tr><td class=\"l\"></td><td class=\"m\">=</td><td class=\"r\">" +
               second +
               "</td><td class=\"n\"></td></tr><tr><td class=\"l\"></td><td class=\"m\">=</td><td class=\"r\">" +
               result + "</td><td class=\"n\"></td></tr></table>";
    };
    struct Case {
        const char* second;
        const char* result;
        bool follows;
    };
    const Case cases[] = {
        {"2,5 · 100", "<b>250 V</b>", true},
        {"2,5 · 100", "<b>250,01 V</b>", true},  // 2,5 may be 2,50004
        {"2,5 · 100", "<b>251 V</b>", false},
        {"500·10⁻⁶ · 1000", "<b>0,5 V</b>", true},
        {"500·10⁻⁶ · 1000", "<b>0,5 mV</b>", false},
        {"1 / (0,021277 − 0,021277)", "<b>10 MV</b>", false},  // nothing to follow it from
        {"1 / (0,0212766 − 0,0212765)", "<b>10 MV</b>", true},
        {"0,5 · 2 · <span class=\"fn\">sin</span>(30°)", "<b>0,5 V</b>", true},
        {"230∠−90°", "<b>0 − i230</b>", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.second) + " = " + c.result);
        int compared = 0;
        const std::vector<Finding> found = rowsThatDoNotFollow(sheet(c.second, c.result), compared);
        EXPECT_EQ(found.empty(), c.follows) << findingsText(found);
        if (c.follows) {
            EXPECT_EQ(compared, 1);
        }
    }
    // A written value against the exact one: its own rounding, and 0 only for what is 0.
    EXPECT_TRUE(agreesWithExact(0.0021263, halfUnitOfFive(0.0021263), 0.00212629, 1));
    EXPECT_FALSE(agreesWithExact(0.0021263, halfUnitOfFive(0.0021263), 0.00212620, 1));
    EXPECT_TRUE(agreesWithExact(0, 0, 1e-14, 230));
    EXPECT_FALSE(agreesWithExact(0, 0, 299.72e-6, 1e-3));  // a small voltage is a voltage
    EXPECT_FALSE(agreesWithExact(60.928e-18, 5e-22, 0, 1));
}

// A typed value the sheet does not work from carries the judge's verdict: the total current typed to
// two digits leaves P 3 % from the circuit worked from I, and the judge (which lets every typed value
// use its own allowance) accepts it; a P that no rounding explains is refused. The worked sum of the
// branches' P is the circuit's own, never the typed P.
TEST_F(WorkedRows, TheMarkOfAWorkedSumIsTheJudgesVerdict)
{
    struct Case {
        const char* what;
        const char* current;
        const char* power;
        bool consistent;
        double currentValue, powerValue;  // the same as numbers
    };
    // R1 = 100 Ω ∥ C1 = 10 µF at 50 Hz on 230 V: I = 230 · |0,01 + i·0,0031416| = 2,4109 A, P = 529 W.
    const Case cases[] = {
        {"I to two digits: P worked from it is 3 % off, within its rounding", "2,4", "540", true, 2.4, 540},
        {"I to four digits, P rounded", "2,411", "529", true, 2.411, 529},
        {"I to four digits, P 13 % off", "2,411", "600", false, 2.411, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        typedCircuit("S{P{R,C}}", "ac", {{{"R1", "100"}, {"C1", "10µ"}}, {{"I", c.current}, {"P", c.power}}});
        const CircuitOut out = solveCircuit(currentCircuit());
        ASSERT_EQ(out.message, "");
        EXPECT_EQ(out.failedChecks.empty(), c.consistent);
        bool powerNamed = false;
        for (const CalcStepEx& e : out.failedChecks) powerNamed = powerNamed || e.var == "P";
        EXPECT_EQ(powerNamed, !c.consistent);
        // The worked sum of the branches' P is the circuit's P; the typed one is only checked.
        const std::size_t sum = out.sheet.html().find("Effekten for hele kredsen");
        ASSERT_NE(sum, std::string::npos);
        ASSERT_TRUE(out.values.count("P") && out.values.count("U") && out.values.count("I"));
        const std::string kontrol = out.sheet.html().substr(out.sheet.html().rfind("Kontrol"));
        if (c.consistent) {
            const double u = out.values.at("U");
            EXPECT_NEAR(out.values.at("P"), u * u / 100, 1e-9 * u * u / 100);
            // Each typed value is the circuit's, or stands beside it under Kontrol.
            const std::tuple<const char*, const char*, const char*, double> typedValues[] = {
                {"I", c.current, "A", c.currentValue}, {"P", c.power, "W", c.powerValue}};
            for (const auto& [name, text, unit, typedValue] : typedValues) {
                if (std::fabs(out.values.at(name) - typedValue) > 1e-9 * typedValue) {
                    EXPECT_TRUE(has(kontrol, app::htmlValueSpan(name) + " opgivet " + text + " " + unit)) << kontrol;
                }
            }
        }
        EXPECT_EQ(has(out.sheet.html(), "✗"), !c.consistent);
        EXPECT_FALSE(has(out.sheet.html(), "<!--verdict"));
    }
}

}  // namespace
