#include "formulas/examples.h"

#include "core/format.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace fl {

const std::vector<double> e12Base{10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82};
const std::vector<double> exampleFrequencies{50, 50, 60, 100, 400, 1000};
const std::vector<double> motorPowers{750, 1100, 1500, 2200, 3000, 4000, 5500, 7500, 11000, 15000, 18500, 22000};
const std::map<std::string, std::string> symbolUnits{
    {"n_s", "o/min"}, {"nr", "o/min"}, {"s", "%"},  {"f_r", "Hz"},      {"M", "Nm"},
    {"k_st", ""},     {"p", ""},       {"eta", ""}, {"omega", "rad/s"},
};

std::mt19937& rng()
{
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

void reseedRng(std::uint32_t seed)
{
    rng().seed(seed);
}

double uniform(double a, double b)
{
    const std::uint64_t x1 = rng()();
    const std::uint64_t x2 = rng()();
    const double u = static_cast<double>((x2 << 21) + (x1 >> 11)) * 0x1p-53;
    return u * (b - a) + a;
}

std::size_t uniformIndex(std::size_t n)
{
    std::uniform_int_distribution<std::size_t> dist(0, n - 1);
    return dist(rng());
}

const double& pick(const std::vector<double>& list)
{
    if (list.empty()) throw std::invalid_argument("pick: tom liste");
    // Multiply-shift with rejection: the high half of x·n is the index.
    const std::uint64_t n = list.size();
    std::uint64_t m = static_cast<std::uint64_t>(rng()()) * n;
    const std::uint32_t threshold = static_cast<std::uint32_t>((0x100000000ull - n) % n);
    while (static_cast<std::uint32_t>(m) < threshold) m = static_cast<std::uint64_t>(rng()()) * n;
    return list[static_cast<std::size_t>(m >> 32)];
}

namespace {

const std::vector<double> syncSpeeds{3000, 1500, 1000, 750};  // o/min at 50 Hz, 1 to 4 pole pairs
// A cell's EMK by its chemistry: nickel-metal hydride, alkaline, lead-acid, lithium-ion.
const std::vector<double> cellVoltages{1.2, 1.5, 2, 2.1, 3.6, 3.7};
// Batteries of cells in series: a torch's, a 9 V block, a car's and a lorry's, a UPS's.
const std::vector<double> batteryVoltages{1.5, 4.5, 6, 9, 12, 12.6, 24, 48};
// Ω: a car battery's hundredths to a small block's ohm or two.
const std::vector<double> internalResistances{0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1, 1.5};

double slipSpeedFor(double ns)
{
    return std::round((1 - uniform(0.02, 0.07)) * ns / 5) * 5;
}

}  // namespace

double roundScientific(double x, int digits)
{
    return app::roundedSignificant(x, digits + 1);
}

double round3(double x)
{
    return app::roundedSignificant(x, 3);
}

double roundTo(double x, int decimals)
{
    if (!std::isfinite(x)) return x;
    if (decimals < 0) decimals = 6;        // what a negative printf precision means
    if (decimals > 1100) decimals = 1100;  // beyond the last digit a double can have
    std::vector<char> buf(static_cast<std::size_t>(decimals) + 330);
    auto written = std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::fixed, decimals);
    double v = x;
    std::from_chars(buf.data(), written.ptr, v);
    return v;
}

double randomStdValue(double lo, double hi)
{
    std::vector<double> candidates;
    for (double decade : {0.1, 1.0, 10.0, 100.0}) {
        for (double base : e12Base) {
            // Two significant digits remove the noise of the product: 0.1·82 is exactly 8.2.
            const double v = roundScientific(decade * base, 1);
            if (lo <= v && v <= hi) candidates.push_back(v);
        }
    }
    if (candidates.empty()) return lo;
    return pick(candidates);
}

double randomSlipSpeed()
{
    const double ns = pick(syncSpeeds);
    return slipSpeedFor(ns);
}

std::string unitOf(const std::string& symbol)
{
    auto known = symbolUnits.find(symbol);
    if (known != symbolUnits.end()) return known->second;
    if (symbol == "cosphi") return "";
    if (symbol == "phi" || symbol.rfind("phi_", 0) == 0) return "°";
    if (symbol == "f") return "Hz";
    if (symbol == "S" || (symbol.size() == 2 && symbol[0] == 'S' && symbol[1] >= '0' && symbol[1] <= '9')) return "VA";
    if (symbol.rfind("dUp", 0) == 0) return "%";
    if (symbol.rfind("dU", 0) == 0) return "V";
    if (symbol == "q" || symbol == "qmin") return "mm²";
    if (symbol == "l" || symbol == "Lk") return "m";
    if (symbol == "rho") return "Ω·mm²/m";
    if (symbol.empty() || symbol == "NV" || symbol == "n" || symbol == "u") return "";
    switch (symbol[0]) {
    case 'B':
    case 'G':
    case 'Y':
        return "S";
    case 'C':
        return "F";
    case 'I':
        return "A";
    case 'L':
        return "H";
    case 'P':
        return "W";
    case 'Q':
        return "VAr";
    case 'R':
    case 'X':
    case 'Z':
        return "Ω";
    case 'U':
        return "V";
    default:
        return "";
    }
}

std::map<std::string, double> examplePowers()
{
    const double p2 = pick(motorPowers);
    const double p1 = round3(p2 / uniform(0.75, 0.93));
    return {{"P_2", p2}, {"P_1", p1}};
}

namespace {

// Each generator draws its values in the order written; the lists inside are built per call.
const std::map<std::string, ExampleGenerator>& generatorTable()
{
    static const std::map<std::string, ExampleGenerator> table{
        {"instIa",
         [] {
             const double k = pick({5, 10, 20});
             const double in = pick({6, 10, 13, 16, 20, 25, 32});
             return std::map<std::string, double>{{"k_a", k}, {"I_n", in}};
         }},
        {"motFr",
         [] {
             const double s = round3(uniform(2, 8));
             return std::map<std::string, double>{{"s", s}, {"f", 50}};
         }},
        {"acW",
         [] {
             return std::map<std::string, double>{{"f", pick(exampleFrequencies)}};
         }},
        {"motSlip",
         [] {
             const double ns = pick(syncSpeeds);
             const double nr = slipSpeedFor(ns);
             return std::map<std::string, double>{{"n_s", ns}, {"nr", nr}};
         }},
        {"motStart",
         [] {
             const double k = pick({5, 5.5, 6, 6.5, 7, 7.5, 8});
             const double in = round3(uniform(2, 40));
             return std::map<std::string, double>{{"k_st", k}, {"I_N", in}};
         }},
        {"enEta",
         [] {
             const double pud = round3(uniform(100, 5000));
             const double pind = round3(pud / uniform(0.6, 0.97));
             return std::map<std::string, double>{{"P_ud", pud}, {"P_ind", pind}};
         }},
        {"instZs",
         [] {
             const double ia = pick({30, 50, 80, 100, 130, 160, 200, 320});
             return std::map<std::string, double>{{"U_0", 230}, {"I_a", ia}};
         }},
        {"motM",
         [] {
             const double p2 = pick(motorPowers);
             const double nr = randomSlipSpeed();  // its synchronous speed is not part of the task
             return std::map<std::string, double>{{"P_2", p2}, {"nr", nr}};
         }},
        {"motI1",
         [] {
             const double i = round3(uniform(1, 12));
             const double cosphi = roundTo(uniform(0.7, 0.9), 2);
             const double eta = roundTo(uniform(0.6, 0.85), 2);
             return std::map<std::string, double>{{"U", 230}, {"I", i}, {"cosphi", cosphi}, {"eta", eta}};
         }},
        {"acInst",
         [] {
             const double umax = pick({325, 311, 170, 100, 24});
             const double alpha = std::round(uniform(5, 85));
             return std::map<std::string, double>{{"Umax", umax}, {"alpha", alpha}};
         }},
        {"acT",
         [] {
             return std::map<std::string, double>{{"f", pick(exampleFrequencies)}};
         }},
        {"acVinkel",
         [] {
             const double ms = pick({1, 2, 2.5, 3, 4, 5, 6, 7.5, 8, 10, 12, 15});
             return std::map<std::string, double>{{"f", 50}, {"t_s", ms / 1000}};
         }},
        {"motYD",
         [] {
             return std::map<std::string, double>{{"I_stD", round3(uniform(20, 300))}};
         }},
        {"motI3",
         [] {
             const double in = round3(uniform(1.5, 40));
             const double cosphi = roundTo(uniform(0.75, 0.9), 2);
             const double eta = roundTo(uniform(0.78, 0.93), 2);
             return std::map<std::string, double>{{"U_N", 400}, {"I_N", in}, {"cosphi", cosphi}, {"eta", eta}};
         }},
        {"motNs",
         [] {
             const double p = pick({1, 2, 3, 4});
             const double f = pick({50, 50, 50, 60});
             return std::map<std::string, double>{{"p", p}, {"f", f}};
         }},
        {"instRe",
         [] {
             const double ul = pick({50, 25});
             const double idn = pick({0.03, 0.1, 0.3, 0.5});
             return std::map<std::string, double>{{"U_L", ul}, {"I_dn", idn}};
         }},
        // Batteries as they are: a cell's EMK is that of its chemistry, the internal resistance a
        // fraction of an ohm, the load a few ohms to a hundred.
        {"batt",
         [] {
             const double e = pick(batteryVoltages);
             const double ri = pick(internalResistances);
             return std::map<std::string, double>{{"E", e}, {"RI", ri}, {"Ry", randomStdValue(1, 100)}};
         }},
        {"battE",
         [] {
             const double e = pick(batteryVoltages);
             const double ui = roundTo(e * uniform(0.02, 0.1), 2);
             return std::map<std::string, double>{{"Uy", roundTo(e - ui, 2)}, {"UI", ui}};
         }},
        {"ik",
         [] {
             const double e = pick(batteryVoltages);
             return std::map<std::string, double>{{"E", e}, {"RI", pick(internalResistances)}};
         }},
        {"cells",
         [] {
             const double n = pick({2, 3, 4, 6, 8, 10, 12});
             const double e = pick(cellVoltages);
             const double ri = pick({0.005, 0.01, 0.02, 0.05, 0.1, 0.2});
             return std::map<std::string, double>{{"n", n}, {"E", e}, {"RI", ri}, {"Ry", randomStdValue(1, 100)}};
         }},
        {"motEta", examplePowers},
        {"motTab", examplePowers},
    };
    return table;
}

}  // namespace

ExampleGenerator exampleGeneratorFor(const std::string& formulaId)
{
    auto it = generatorTable().find(formulaId);
    return it == generatorTable().end() ? ExampleGenerator() : it->second;
}

}  // namespace fl
