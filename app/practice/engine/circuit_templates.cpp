/*
 * Supplies the random circuits behind the circuit exercises. Small builders turn numbers into
 * nodes whose values are stored as text, makeCircuit hangs them under a root, and each template
 * pairs such a generator with the quantities that may be asked about its result. The lists are
 * built once, but a generator runs anew on every call, and only then are values drawn and nodes
 * created. The asked keys and phrases name parts by number, so the order in which a generator
 * places its parts must match them.
 */
#include "practice/engine/circuit_templates.h"

#include "core/math_constants.h"
#include "core/format.h"
#include "formulas/examples.h"

namespace fl {

Circuit makeCircuit(CircuitMode mode, std::map<std::string, std::string> src, std::vector<CNodePtr> children)
{
    Circuit c;
    c.mode = mode;
    // Written key by key, so a default that the caller does not pass survives: an ac circuit given
    // only U still has its frequency.
    for (auto& [key, value] : src) c.src[key] = std::move(value);
    // Made here, not by newNode: the root takes no number from the id counter.
    c.root = std::make_shared<CNode>();
    c.root->kind = "S";
    // Every circuit's root shares this fixed id, while the nodes below it come from newNode.
    c.root->id = "root";
    c.root->isGroup = true;
    c.root->children = std::move(children);
    return c;
}

CNodePtr resistor(double ohm)
{
    CNodePtr n = newNode("R");
    // The text follows the decimal comma setting at the moment of the call, so it has to be read
    // back under the same setting.
    n->value = app::formatNumber10(ohm);
    return n;
}

CNodePtr coil(double henry, double ownOhm)
{
    CNodePtr n = newNode("L");
    n->value = app::formatNumber10(henry);
    // An ideal coil keeps ownR empty rather than "0".
    if (ownOhm != 0.0) n->ownR = app::formatNumber10(ownOhm);
    return n;
}

CNodePtr capacitor(double farad)
{
    CNodePtr n = newNode("C");
    // The empty text is how a template marks the capacitor as the thing to find; Kompensering
    // passes 0.0 for this.
    if (farad > 0) n->value = app::formatNumber10(farad);
    return n;
}

namespace {

// Shared by dcVoltage and by the unknown resistance template, which needs the voltage as a number
// to work out its current.
const std::vector<double> kDcVoltages{12, 24, 48, 230};
constexpr double kMicro = 0.000001;

std::map<std::string, std::string> dcVoltage()
{
    return {{"U", app::formatNumber10(pick(kDcVoltages))}};
}
// Gives no frequency, so the default of 50 Hz applies. The map is returned by value, and a
// template may add keys of its own to it.
std::map<std::string, std::string> acSource()
{
    return {{"U", "230"}};
}

std::vector<CNodePtr> resistors(double lo, double hi)
{
    // Never fewer than two, because the series and parallel templates both ask about R₂.
    const int n = static_cast<int>(pick({2, 3}));
    std::vector<CNodePtr> list;
    for (int i = 0; i < n; ++i) list.push_back(resistor(randomStdValue(lo, hi)));
    return list;
}

// The title doubles as the key by which a caller requests one template, so rewording it breaks
// those calls.
std::vector<CircuitTemplate> dcTemplates()
{
    std::vector<CircuitTemplate> list;
    list.push_back({"Serieforbindelse",
                    [] {
                        auto parts = resistors(10, 1000);
                        return makeCircuit(CircuitMode::dc, dcVoltage(), std::move(parts));
                    },
                    {{"I", "den samlede strøm I"},
                     {"U_R2", "spændingen over R₂"},
                     {"P_tot", "den samlede effekt P<sub>tot</sub>"},
                     {"R_tot", "den samlede modstand R<sub>tot</sub>"}},
                    ""});
    list.push_back({"Parallelforbindelse",
                    [] {
                        // The group is the root's only child, so the full source voltage lies over
                        // each branch and the branch currents add up to I.
                        auto group = newGroup("P", resistors(10, 1000));
                        return makeCircuit(CircuitMode::dc, dcVoltage(), {group});
                    },
                    {{"I", "den samlede strøm I"},
                     {"R_tot", "den samlede modstand R<sub>tot</sub>"},
                     {"I_R2", "strømmen gennem R₂"}},
                    ""});
    list.push_back({"Blandet forbindelse",
                    [] {
                        auto r1 = resistor(randomStdValue(10, 470));
                        auto r2 = resistor(randomStdValue(22, 1000));
                        auto r3 = resistor(randomStdValue(22, 1000));
                        // With 100 Ω in front of two 100 Ω branches the total is 150 Ω; at 12 V
                        // that gives I = 0.08 A and U_A = 0.08 · 50 = 4 V.
                        auto group = newGroup("P", {r2, r3});
                        return makeCircuit(CircuitMode::dc, dcVoltage(), {r1, group});
                    },
                    {{"I", "den samlede strøm I"},
                     {"U_A", "spændingen over parallelgruppe A"},
                     {"I_R3", "strømmen gennem R₃"},
                     {"P_R1", "effekten i R₁"}},
                    ""});
    list.push_back({"Find den ukendte modstand",
                    [] {
                        const double r1 = randomStdValue(10, 470);
                        const double r2 = randomStdValue(10, 1000);
                        const double u = pick(kDcVoltages);
                        // The task is solved from this rounded current, so the answer is close to
                        // r2 but not equal to it: 12 V over 47 Ω + 100 Ω gives 0.0816 A, and 12 /
                        // 0.0816 - 47 is about 100.06 Ω.
                        const double i = round3(u / (r1 + r2));
                        auto known = resistor(r1);
                        auto unknown = newNode("R");  // the drawn r2 only sets the current
                        return makeCircuit(CircuitMode::dc,
                                           {{"U", app::formatNumber10(u)}, {"I", app::formatNumber10(i)}},
                                           {known, unknown});
                    },
                    {{"R2", "modstanden R₂"}},
                    ""});
    return list;
}

std::vector<CircuitTemplate> acTemplates()
{
    std::vector<CircuitTemplate> list;
    list.push_back({"R, L og C i serie",
                    [] {
                        auto r = resistor(randomStdValue(10, 220));
                        auto l = coil(pick({0.05, 0.1, 0.2, 0.3}), 0.0);
                        auto c = capacitor(pick({22, 33, 47, 68, 100}) * kMicro);
                        return makeCircuit(CircuitMode::ac, acSource(), {r, l, c});
                    },
                    {{"I", "strømmen I"},
                     {"Z", "impedansen Z"},
                     {"cosphi", "effektfaktoren cos φ"},
                     {"U_C1", "spændingen over kondensatoren"}},
                    ""});
    list.push_back({"Spole med tab i serie med en modstand",
                    [] {
                        auto r = resistor(randomStdValue(10, 220));
                        // Never 0, so the coil has losses: P covers both resistances, and the
                        // voltage over the coil includes its own resistance.
                        const double own = pick({5, 10, 15, 20, 30});
                        const double henry = pick({0.05, 0.1, 0.2, 0.3});
                        return makeCircuit(CircuitMode::ac, acSource(), {r, coil(henry, own)});
                    },
                    {{"I", "strømmen I"}, {"U_L1", "spændingen over spolen"}, {"P", "den aktive effekt P"}},
                    ""});
    list.push_back(
        {"R, L og C i parallel",
         [] {
             auto r = resistor(randomStdValue(47, 470));
             auto l = coil(pick({0.1, 0.2, 0.3, 0.5}), 0.0);
             auto c = capacitor(pick({10, 22, 33, 47}) * kMicro);
             // Each branch sees 230 V, so the coil current depends on the coil alone: 0.2 H is
             // about 62.8 Ω at 50 Hz and draws about 3.66 A.
             return makeCircuit(CircuitMode::ac, acSource(), {newGroup("P", {r, l, c})});
         },
         {{"I", "den samlede strøm I"}, {"cosphi", "effektfaktoren cos φ"}, {"I_L1", "strømmen gennem spolen"}},
         ""});
    list.push_back({"Kompensering",
                    [] {
                        const double ohm = randomStdValue(22, 220);
                        // The coil's reactance as a share of the resistance. In parallel tan φ is
                        // 1/x, so cos φ starts between about 0.37 and 0.74, below the wanted 0.9,
                        // and a positive capacitance can raise it.
                        const double x = uniform(0.4, 1.1);
                        // 100π is 2π · 50, which ties the coil to the default frequency. For 47 Ω
                        // and x = 0.8 the result is 0.1197 H, rounded to 0.12 H.
                        const double henry = roundScientific(x * ohm / (100 * fl::pi), 1);
                        auto r = resistor(ohm);
                        auto l = coil(henry, 0.0);
                        auto c = capacitor(0.0);
                        auto src = acSource();
                        // The asked phrase and the note both print 0,9, so all three must change
                        // together.
                        src["cos"] = "0.9";  // a point whatever the comma setting
                        return makeCircuit(CircuitMode::ac, src, {newGroup("P", {r, l, c})});
                    },
                    {{"C1", "kondensatoren C₁, så cos φ bliver 0,9"}},
                    "Ønsket effektfaktor: cos φ = 0,9."});
    list.push_back({"Blandet vekselstrømskreds",
                    [] {
                        auto r = resistor(randomStdValue(22, 150));
                        const double own = pick({5, 10, 20});
                        const double henry = pick({0.1, 0.2, 0.3});
                        auto l = coil(henry, own);
                        auto c = capacitor(pick({10, 22, 33, 47}) * kMicro);
                        // The group can lean either way at 50 Hz: 0.1 H (31 Ω) beside 10 µF (318
                        // Ω) is inductive, 0.3 H (94 Ω) beside 47 µF (68 Ω) is capacitive.
                        return makeCircuit(CircuitMode::ac, acSource(), {r, newGroup("P", {l, c})});
                    },
                    {{"I", "den samlede strøm I"},
                     {"U_A", "spændingen over parallelgruppe A"},
                     {"cosphi", "effektfaktoren cos φ"}},
                    ""});
    return list;
}

}  // namespace

const std::vector<CircuitTemplate>& circuitTemplates(const std::string& mode)
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and callers may hold on to it.
    static const std::vector<CircuitTemplate> dc = dcTemplates();
    static const std::vector<CircuitTemplate> ac = acTemplates();
    return mode == "dc" ? dc : ac;
}

}  // namespace fl
