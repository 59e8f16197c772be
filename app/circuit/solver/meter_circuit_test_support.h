#pragma once
// The arithmetic of a circuit with meters in it, written apart from the solver for the tests to
// check it against: complex impedances, a meter taken as the solver must take it (an ideal ammeter a
// wire, an ideal voltmeter open, a meter with inner resistance a resistor), and every node's voltage
// and current for a source voltage, with the whole circuit's R, X, Z, φ, I, P and cos φ.

#include <cmath>
#include <complex>
#include <map>
#include <string>
#include <vector>

namespace fl::test {

// A node of the circuit as a test builds it, with what is typed into its cells.
struct MeterRef {
    char kind = 'S';   // 'S', 'P', the parts 'R', 'L', 'C', the meters 'A', 'V'
    double value = 0;  // a part's value; a meter's inner resistance, NaN for an ideal meter
    std::vector<MeterRef> kids;
    std::string name;  // as the circuit names it
    // Typed: a part's value ("" unknown) or what a meter shows, a meter's inner resistance or a
    // coil's own one, a part's known U and I.
    std::string text, ownR, knownU, knownI;
};

inline bool isMeterRef(const MeterRef& n)
{
    return n.kind == 'A' || n.kind == 'V';
}

inline bool isIdealMeterRef(const MeterRef& n)
{
    return isMeterRef(n) && std::isnan(n.value);
}

// A part's value: the one in found under its name (an unknown part's), else its own.
inline double meterRefValue(const MeterRef& n, const std::map<std::string, double>& found)
{
    const auto it = found.find(n.name);
    return it != found.end() ? it->second : n.value;
}

// The impedance at angular frequency w (0: direct current) of a node that is not an ideal
// voltmeter (open; a parallel group leaves it out).
inline std::complex<double> meterRefImpedance(const MeterRef& n, double w, const std::map<std::string, double>& found)
{
    using cd = std::complex<double>;
    switch (n.kind) {
    case 'A':
    case 'V':
        return isIdealMeterRef(n) ? 0.0 : n.value;
    case 'R':
        return meterRefValue(n, found);
    case 'L':
        return cd(0, w * meterRefValue(n, found));
    case 'C':
        return 1.0 / cd(0, w * meterRefValue(n, found));
    case 'S': {
        cd z = 0;
        for (const MeterRef& k : n.kids) z += meterRefImpedance(k, w, found);
        return z;
    }
    default: {
        cd y = 0;
        for (const MeterRef& k : n.kids)
            if (!(k.kind == 'V' && isIdealMeterRef(k))) y += 1.0 / meterRefImpedance(k, w, found);
        return 1.0 / y;
    }
    }
}

// Each node's voltage and current (complex) for voltage u across n and current i through it.
inline void meterRefSpread(const MeterRef& n, std::complex<double> u, std::complex<double> i, double w,
                           const std::map<std::string, double>& found, std::map<std::string, std::complex<double>>& us,
                           std::map<std::string, std::complex<double>>& is)
{
    us[n.name] = u;
    is[n.name] = i;
    if (n.kind == 'S') {
        for (const MeterRef& k : n.kids) meterRefSpread(k, i * meterRefImpedance(k, w, found), i, w, found, us, is);
    } else if (n.kind == 'P') {
        for (const MeterRef& k : n.kids) {
            const bool open = k.kind == 'V' && isIdealMeterRef(k);
            meterRefSpread(k, u, open ? 0.0 : u / meterRefImpedance(k, w, found), w, found, us, is);
        }
    }
}

// The circuit's values with the unknown parts at found, for source voltage u at angular frequency w,
// under the solver's names: "I", "P", "Z", "R_tot", "X_tot", "phi" (degrees, below 0 for a
// capacitive circuit), "cosphi", and "U_" and "I_" + the name of every node but the root, meters
// included (what a meter shows is its own U or I).
inline std::map<std::string, double> meterRefValues(const MeterRef& root, double u, double w,
                                                    const std::map<std::string, double>& found)
{
    const std::complex<double> z = meterRefImpedance(root, w, found), i = u / z;
    std::map<std::string, std::complex<double>> us, is;
    meterRefSpread(root, u, i, w, found, us, is);
    std::map<std::string, double> out = {{"I", std::abs(i)},
                                         {"P", std::real(u * std::conj(i))},
                                         {"Z", std::abs(z)},
                                         {"R_tot", std::real(z)},
                                         {"X_tot", std::imag(z)},
                                         {"phi", std::arg(z) * 180 / 3.14159265358979323846},
                                         {"cosphi", std::cos(std::arg(z))}};
    for (const auto& [name, v] : us)
        if (!name.empty() && name != root.name) out["U_" + name] = std::abs(v);
    for (const auto& [name, v] : is)
        if (!name.empty() && name != root.name) out["I_" + name] = std::abs(v);
    return out;
}

// The tree as the editor's text ("S{A,R,P{R,V}}").
inline std::string meterRefTree(const MeterRef& n)
{
    if (n.kind != 'S' && n.kind != 'P') return std::string(1, n.kind);
    std::string out(1, n.kind);
    out += "{";
    for (std::size_t k = 0; k < n.kids.size(); ++k) out += (k ? "," : "") + meterRefTree(n.kids[k]);
    return out + "}";
}

}  // namespace fl::test
