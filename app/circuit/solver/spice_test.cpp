// Differential test: random series–parallel circuits evaluated here and by ngspice.
#include "circuit/solver/evaluate.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

#include "circuit/model/circuit_text_test_support.h"
#include "circuit/model/names.h"
#include "circuit/model/var_names.h"
#include "core/math_constants.h"

using namespace fl;
namespace fs = std::filesystem;

namespace {

// Angular frequency at 50 Hz, about 314.16 rad/s, used to turn a drawn reactance into henry or
// farad. The value f given to the evaluator and the frequency in ngspice's ac command must stay
// equal to each other, or the two sides compute different reactances.
constexpr double kOmega = fl::twoPi * 50;
constexpr double kTolerance = 1e-6;
constexpr unsigned kFirstSeed = 24000;
constexpr int kDcCircuits = 150;
constexpr int kAcCircuits = 250;

bool haveNgspice()
{
    // The shell's "command -v" exits with 0 only when it finds the program, and its output is
    // thrown away to keep the test log quiet.
    return std::system("command -v ngspice >/dev/null 2>&1") == 0;
}

// Called without a precision, to_chars writes the shortest text that reads back as the same
// double, so the netlist carries the same value as the sample's map. It ignores the locale, and 32
// characters are enough, since the longest such text has 24.
std::string num(double x)
{
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, x);
    return std::string(buf, res.ptr);
}

// One generated circuit with its values and, per component, the ngspice names that measure it.
struct Probe {
    // Shared with the circuit's tree, which lets compare read the impedance that the evaluation
    // stores on the node.
    CNodePtr node;
    std::string ammeter;   // the 0 V source in series with it
    std::string from, to;  // the nodes across it
};

struct Sample {
    unsigned seed = 0;
    bool ac = false;
    Circuit circuit;
    std::map<std::string, double> values;
    std::vector<Probe> probes;
    std::string source;  // its voltage source
};

// Draws everything for one sample from a single seeded stream: first the shape in make, then the
// values, when Netlist calls magnitude, voltage and coin. Adding, removing or reordering a draw
// therefore changes every later choice for a given seed, and an old failing seed no longer gives
// the same circuit.
class Generator {
public:
    Generator(unsigned seed, bool ac) : rng_(seed), ac_(ac) {}

    Sample make(unsigned seed)
    {
        Sample s;
        s.seed = seed;
        s.ac = ac_;
        // Gives 2 to 8 components. Two is the least, because fill can't split fewer.
        const int components = 2 + static_cast<int>(rng_() % 7);
        s.circuit.mode = ac_ ? CircuitMode::ac : CircuitMode::dc;
        auto root = std::make_shared<CNode>();
        root->kind = "S";
        root->id = "root";
        root->isGroup = true;
        // The root is a series group, so an outermost parallel circuit is made by giving it one
        // parallel group as its only child. About a third of the circuits with three or more
        // components get that shape.
        if (components > 2 && rng_() % 3 == 0)
            root->children.push_back(group("P", components, 2));
        else
            fill(root, components, 1);
        s.circuit.root = root;
        return s;
    }

    // The exponent is drawn evenly, so each decade from 1 mΩ to 1 MΩ is equally likely. An even
    // draw of the value itself would almost never give small ones.
    double magnitude() { return std::pow(10.0, std::uniform_real_distribution<double>(-3, 6)(rng_)); }
    double voltage() { return std::uniform_real_distribution<double>(1, 1000)(rng_); }
    bool coin() { return rng_() % 2 == 0; }

private:
    // Splits count components over at least two members of the group.
    void fill(const CNodePtr& g, int count, int level)
    {
        // Picks 2 to count members: for 5 components, 2 + (0 to 3). The count must be at least 2,
        // or the modulo is by zero. From level 4 on, every member is a single component, which
        // ends the nesting.
        const int parts = level >= 4 ? count : 2 + static_cast<int>(rng_() % (count - 1));
        std::vector<int> sizes(parts, 1);
        // Each member starts with one component and the rest are dealt out at random. Five
        // components over two members start as 1 and 1, and the three extra may make it 3 and 2.
        for (int extra = count - parts; extra > 0; --extra) ++sizes[rng_() % parts];
        // The kind alternates from level to level, so a group never directly holds another of its
        // own kind, which would be the same circuit written in a longer way.
        const std::string other = g->kind == "S" ? "P" : "S";
        for (int size : sizes) g->children.push_back(size == 1 ? component() : group(other, size, level + 1));
    }

    CNodePtr group(const std::string& kind, int count, int level)
    {
        CNodePtr g = newGroup(kind, {});
        fill(g, count, level);
        return g;
    }

    CNodePtr component()
    {
        if (!ac_) return newNode("R");
        const char* kinds[] = {"R", "L", "C"};
        return newNode(kinds[rng_() % 3]);
    }

    std::mt19937 rng_;
    bool ac_;
};

// Gives every component a value and writes the netlist lines of the sample's circuit.
class Netlist {
public:
    // The index goes into every node and element name, so that many circuits can stand in one
    // netlist with only ground, node 0, in common.
    Netlist(Sample& s, Generator& g, int index) : s_(s), g_(g), prefix_("c" + std::to_string(index)) {}

    // The components must have their names before this is called, since the value map is keyed by
    // them. It also fills in the source and the probes of the sample, which printed and compare
    // read later.
    std::string lines()
    {
        const double u = g_.voltage();
        s_.values["U"] = u;
        s_.values["f"] = 50;
        s_.source = "v" + prefix_;
        const std::string top = prefix_ + "in";
        out_ += s_.source + " " + top + " 0 " + (s_.ac ? "DC 0 AC " : "DC ") + num(u) + "\n";
        emit(s_.circuit.root, top, "0");
        return out_;
    }

private:
    std::string node() { return prefix_ + "n" + std::to_string(nodes_++); }

    void emit(const CNodePtr& n, const std::string& from, const std::string& to)
    {
        // Series members are chained through fresh nodes, and the last one ends at the group's own
        // end. Two members between in and 0 become in to n0 and n0 to 0. Parallel members all get
        // the same two ends.
        if (n->isGroup && n->kind == "S") {
            std::string a = from;
            for (std::size_t i = 0; i < n->children.size(); ++i) {
                const std::string b = i + 1 == n->children.size() ? to : node();
                emit(n->children[i], a, b);
                a = b;
            }
        } else if (n->isGroup) {
            for (const auto& child : n->children) emit(child, from, to);
        } else {
            element(n, from, to);
        }
    }

    void element(const CNodePtr& n, const std::string& from, const std::string& to)
    {
        const std::string id = prefix_ + n->id;
        // A 0 V source sits between the start node and a node of its own. It changes nothing in
        // the circuit, but ngspice can report the current through a voltage source by name, which
        // gives each component an ammeter.
        const std::string a = node();
        out_ += "vm" + id + " " + from + " " + a + " DC 0 AC 0\n";
        const double x = g_.magnitude();  // the size of its resistance or reactance
        if (n->kind == "R") {
            s_.values[n->name] = x;
            out_ += "r" + id + " " + a + " " + to + " " + num(x) + "\n";
        } else if (n->kind == "L") {
            // A drawn reactance of 100 Ω becomes 100 / 314.16 ≈ 0.318 H here, and 1 / (314.16 ·
            // 100) ≈ 31.8 µF for a capacitor below. Drawing reactances keeps coils and capacitors
            // in the same range of sizes as the resistors.
            const double l = x / kOmega;
            s_.values[n->name] = l;
            std::string coilFrom = a;
            // About half the coils get a winding resistance. The same number goes to the node's
            // text, the value map and a series resistor in the netlist, so that both sides see the
            // same coil.
            if (g_.coin()) {
                const double own = g_.magnitude();
                n->ownR = num(own);
                s_.values["R_" + n->name] = own;
                coilFrom = node();
                out_ += "rw" + id + " " + a + " " + coilFrom + " " + num(own) + "\n";
            }
            out_ += "l" + id + " " + coilFrom + " " + to + " " + num(l) + "\n";
        } else {
            const double c = 1 / (kOmega * x);
            s_.values[n->name] = c;
            out_ += "c" + id + " " + a + " " + to + " " + num(c) + "\n";
        }
        // Measured from behind the ammeter to the far end, so a coil's voltage includes that of
        // its winding resistance.
        s_.probes.push_back({n, "vm" + id, a, to});
    }

    Sample& s_;
    Generator& g_;
    std::string prefix_;
    std::string out_;
    int nodes_ = 0;
};

// Ground is left out of the expression instead of being written as a second node. The result
// serves both as the text to print and as the key compare looks up, so the two must be built by
// the same function.
std::string across(const char* fn, const Probe& p)
{
    return std::string(fn) + "(" + p.from + (p.to == "0" ? "" : "," + p.to) + ")";
}

// The expressions ngspice prints for a sample.
std::vector<std::string> printed(const Sample& s)
{
    // ngspice repeats each expression before its value, and compare finds the value by that text.
    // A change of spelling here has to be made in compare as well.
    std::vector<std::string> out;
    if (s.ac) {
        out.push_back("mag(i(" + s.source + "))");
        out.push_back("ph(i(" + s.source + "))");
        for (const auto& p : s.probes) {
            out.push_back("mag(i(" + p.ammeter + "))");
            out.push_back("ph(i(" + p.ammeter + "))");
            out.push_back(across("vm", p));
            out.push_back(across("vp", p));
        }
    } else {
        out.push_back("i(" + s.source + ")");
        for (const auto& p : s.probes) {
            out.push_back("i(" + p.ammeter + ")");
            out.push_back(across("v", p));
        }
    }
    return out;
}

std::map<std::string, double> runNgspice(const fs::path& folder, const std::string& name, const std::string& netlist,
                                         const std::vector<std::string>& prints, bool ac)
{
    // The first line of a SPICE file is its title, so without the text line the first source would
    // be swallowed. The stream is a temporary that closes at the end of the statement, which puts
    // the whole file on disk before ngspice starts. More digits than the default are asked for
    // because the comparison works to one part in a million.
    const fs::path file = folder / (name + ".cir");
    std::ofstream(file) << "differential test\n"
                        << netlist << ".options noopac pivrel=1\n.control\nset numdgt=15\n"
                        << (ac ? "ac lin 1 50 50\n" : "op\n") <<
        [&] {
            std::string p;
            for (const auto& e : prints) p += "print " + e + "\n";
            return p;
        }() << ".endc\n.end\n";
    std::map<std::string, double> results;
    const std::string command =
        "cd '" + folder.string() + "' && ngspice -b '" + file.filename().string() + "' 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return results;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe)) {
        const std::string text(line);
        // A line such as "i(vc0) = -2.5e-01" gives the key i(vc0) and the value −0.25. Lines
        // without " = " or without a number after it are skipped, and a result lost that way shows
        // up in compare as a missing key.
        const auto eq = text.find(" = ");
        if (eq == std::string::npos) continue;
        const std::string key = text.substr(0, eq);
        std::size_t end = text.find_first_of(" \r\n\t", eq + 3);
        if (end == std::string::npos) end = text.size();
        double value = 0;
        const auto res = std::from_chars(text.data() + eq + 3, text.data() + end, value);
        if (res.ec == std::errc()) results[key] = value;
    }
    ::pclose(pipe);
    return results;
}

double angleGap(double a, double b)
{
    double d = std::fmod(a - b, fl::twoPi);
    if (d > fl::pi) d -= fl::twoPi;
    if (d < -fl::pi) d += fl::twoPi;
    return std::fabs(d);
}

// Relative to the largest of the two values and the scale; a scale of 0 makes it purely relative.
// A caller passes a scale where a result may nearly cancel out. A NaN, as from a missing result,
// fails the comparison.
bool close(double ours, double spice, double scale)
{
    return std::fabs(ours - spice) <= kTolerance * std::max({std::fabs(ours), std::fabs(spice), scale});
}

// A voltage across a component is a difference of two node potentials in ngspice, whose
// rounding is of the order of 1e-15 of the largest voltage in the circuit: a voltage far
// below that is compared within this floor instead of 1e-6 of itself.
constexpr double kSimulatorFloor = 1e-12;

// With 1000 V as the largest voltage the floor is 1e-9 V, so 1.00e-8 V and 1.05e-8 V pass although
// they differ by 5 %.
bool closeWithin(double ours, double spice, double largest)
{
    return close(ours, spice, 0) || std::fabs(ours - spice) <= kSimulatorFloor * largest;
}

// Compares one sample; the failures name the quantity.
void compare(Sample& s, const std::map<std::string, double>& spice)
{
    SCOPED_TRACE("seed " + std::to_string(s.seed) + (s.ac ? " (ac)" : " (dc)"));
    // The current circuit is shared state and other samples have been built since this one, so it
    // must be set and named again before it is evaluated.
    fl::test::resetCircuitState();
    setCurrentCircuit(s.circuit);
    assignNames(fl::currentCircuit());
    std::map<std::string, double> out;
    ASSERT_NO_THROW(out = evaluateCircuit(fl::currentCircuit(), s.values, s.ac));
    auto get = [&](const std::string& key) {
        auto it = spice.find(key);
        EXPECT_NE(it, spice.end()) << "ngspice printed no " << key;
        return it == spice.end() ? std::nan("") : it->second;
    };
    const double u = s.values.at("U");
    if (!s.ac) {
        // SPICE counts current into the + terminal, so a source that delivers power reads
        // negative: 10 V over 5 Ω prints −2 A, and the sign is turned before Z = 10 / 2 is formed.
        const double i = -get("i(" + s.source + ")");
        EXPECT_PRED3(close, out.at("I"), i, 0) << "I";
        EXPECT_PRED3(close, out.at("Z"), u / i, 0) << "Z";
        EXPECT_PRED3(close, out.at("R_tot"), u / i, 0) << "R_tot";
        EXPECT_PRED3(close, out.at("P"), u * i, 0) << "P";
        EXPECT_PRED3(close, out.at("cosphi"), 1, 0) << "cosphi";
        double largestU = std::fabs(u);
        for (const auto& p : s.probes) largestU = std::max(largestU, std::fabs(get(across("v", p))));
        for (const auto& p : s.probes) {
            const std::string name = p.node->name;
            EXPECT_PRED3(close, out.at("I_" + name), std::fabs(get("i(" + p.ammeter + ")")), 0) << "I_" << name;
            EXPECT_PRED3(closeWithin, out.at("U_" + name), std::fabs(get(across("v", p))), largestU) << "U_" << name;
        }
        return;
    }
    // Alternating current: the source current flows out of the + terminal as −i(v).
    const std::complex<double> i = -std::polar(get("mag(i(" + s.source + "))"), get("ph(i(" + s.source + "))"));
    const std::complex<double> power = u * std::conj(i);
    const double apparent = std::abs(power);
    // Keeps the sign of the reactance: X_tot = −40 Ω with Z = 50 Ω gives −0.8, so the check of Q
    // also catches a capacitive circuit taken for an inductive one.
    const double sinphi = out.at("X_tot") / out.at("Z");
    EXPECT_PRED3(close, out.at("I"), std::abs(i), 0) << "I";
    EXPECT_PRED3(close, out.at("Z"), u / std::abs(i), 0) << "Z";
    EXPECT_PRED3(close, out.at("P"), power.real(), apparent) << "P";
    EXPECT_PRED3(close, u * out.at("I") * sinphi, power.imag(), apparent) << "Q";
    EXPECT_PRED3(close, u * out.at("I"), apparent, 0) << "S";
    EXPECT_PRED3(close, out.at("cosphi"), power.real() / apparent, 1) << "cosphi";
    EXPECT_LE(angleGap(std::arg(currentCircuit().root->impedance), -std::arg(i)), kTolerance) << "phi";
    // Near resonance the voltage over a coil or capacitor can be far above the source's, so all
    // components are searched before the floor is set.
    double largestU = u;
    for (const auto& p : s.probes) largestU = std::max(largestU, get(across("vm", p)));
    for (const auto& p : s.probes) {
        const std::string name = p.node->name;
        const double in = get("mag(i(" + p.ammeter + "))");
        const double un = get(across("vm", p));
        EXPECT_PRED3(close, out.at("I_" + name), in, 0) << "I_" << name;
        EXPECT_PRED3(closeWithin, out.at("U_" + name), un, largestU) << "U_" << name;
        // The angle of a voltage inside the simulator's rounding is that much less certain.
        const double angleTolerance = kTolerance + kSimulatorFloor * largestU / std::max(un, 1e-300);
        // The voltage's angle less the current's is the angle of the component's impedance.
        const double phase = get(across("vp", p)) - get("ph(i(" + p.ammeter + "))");
        EXPECT_LE(angleGap(std::arg(p.node->impedance), phase), angleTolerance) << "phi_" << name;
    }
}

class SpiceDifferential : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!haveNgspice())
            GTEST_SKIP() << "ngspice is not installed (Debian package ngspice): differential test skipped";
        // mkdtemp replaces the six X's in the string itself, so the pattern must be writable.
        // folder_ is set only once that has worked; it stays empty after a skip, and TearDown then
        // removes nothing.
        std::string pattern = (fs::temp_directory_path() / "spice_test_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    // SPICE_KEEP=1 keeps the netlists for a look at a failing seed.
    void TearDown() override
    {
        if (!folder_.empty() && !std::getenv("SPICE_KEEP")) fs::remove_all(folder_);
    }

    // All samples of a mode go into one netlist of independent circuits, run once.
    void check(bool ac, int count, unsigned firstSeed)
    {
        std::vector<Sample> samples;
        std::string netlist;
        std::vector<std::string> prints;
        for (int k = 0; k < count; ++k) {
            const unsigned seed = firstSeed + static_cast<unsigned>(k);
            // The order matters: clear the shared state, build the shape, set and name the
            // circuit, and only then write the netlist, which needs the names and draws the
            // values. The expressions are collected after that, because they use the probes the
            // netlist step has filled in.
            fl::test::resetCircuitState();
            Generator gen(seed, ac);
            Sample s = gen.make(seed);
            setCurrentCircuit(s.circuit);
            assignNames(fl::currentCircuit());
            netlist += Netlist(s, gen, k).lines();
            for (auto& p : printed(s)) prints.push_back(std::move(p));
            samples.push_back(std::move(s));
        }
        const auto spice = runNgspice(folder_, ac ? "ac" : "dc", netlist, prints, ac);
        // An empty result means that ngspice could not be run or printed nothing usable. Stopping
        // here gives one clear failure instead of one for every quantity of every sample.
        ASSERT_FALSE(spice.empty()) << "ngspice gave no results";
        for (auto& s : samples) compare(s, spice);
    }

    fs::path folder_;
};

TEST_F(SpiceDifferential, DirectCurrentResistorNetworks)
{
    check(false, kDcCircuits, kFirstSeed);
}

TEST_F(SpiceDifferential, AlternatingCurrentAt50Hz)
{
    // Seeds start at 25000 here, clear of the 24000 to 24149 used for direct current, so the seed
    // in a failure message belongs to one test only.
    check(true, kAcCircuits, kFirstSeed + 1000);
}

}  // namespace
