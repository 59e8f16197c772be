/*
 * Words the sentences the sheets use when reactances cancel, compares parts for likeness, and
 * finds how the source sees the whole circuit. The text functions use only names, group kinds and
 * list lengths, never the values. sourceResonance turns f into an angular frequency and lets seen
 * reduce the circuit from its parts up, where cancels() judges whether a leftover reactance or
 * susceptance is mere rounding.
 */
#include "circuit/sheets/resonance.h"

#include <cmath>
#include <complex>

#include "circuit/model/names.h"
#include "circuit/model/var_names.h"
#include "circuit/sheets/node_visitors.h"
#include "circuit/sheets/reactive_character.h"
#include "core/math_constants.h"

namespace fl {

namespace {

// Names that open a sentence: "parallelgruppe A" as "Parallelgruppe A"; a part's symbol as it is.
std::string atSentenceStart(std::string names)
{
    // Only a first byte from a to z is changed, so an empty text, a capital or markup passes
    // through as it is.
    if (!names.empty() && names[0] >= 'a' && names[0] <= 'z') names[0] = static_cast<char>(names[0] - 'a' + 'A');
    return names;
}

}  // namespace

std::string blockedGroupText(const CNodePtr& group)
{
    return "Grenenes strømme ophæver hinanden – parallelresonans: " + groupName(group) +
           " spærrer for strømmen, så I ≈ 0 A. Hvor lille strømmen er, afhænger af de sidste cifre i de "
           "indtastede værdier, så tallene kan ikke give den.";
}

std::string blockedCause(const CNodePtr& group)
{
    return groupName(group) + " spærrer for strømmen (parallelresonans), så I ≈ 0 A.";
}

std::string nearlyBlockedGroupText(const CNodePtr& group, const std::vector<CNodePtr>& opens)
{
    return atSentenceStart(partNames(opens)) + " spærrer for strømmen, og de andre grene i " + groupName(group) +
           " leder så lidt, at det, der alligevel slipper igennem, tæller med. Hvor meget det er, afhænger af de "
           "sidste cifre i de indtastede værdier, så tallene kan ikke give gruppens impedans: " +
           groupName(group) + " spærrer for strømmen, så I ≈ 0 A.";
}

std::string blockedWholeText(const std::vector<CNodePtr>& blocking,
                             const std::vector<std::pair<CNodePtr, std::vector<CNodePtr>>>& untold)
{
    std::string text = atSentenceStart(partNames(blocking)) + " spærrer for strømmen (parallelresonans), så I ≈ 0 A. ";
    if (untold.empty())
        return text +
               "Udregningen giver spændingerne og strømmene i grenene, men ikke Z, cos φ og effekterne: de "
               "afhænger af de sidste cifre i de indtastede værdier.";
    // Each group with an undecided split adds its own sentence, and the closing one then promises
    // only what the numbers can give.
    for (const auto& [group, members] : untold) text += untoldSplitText(group, members) + " ";
    return text + "Udregningen giver de spændinger og strømme, tallene kan give, men ikke Z, cos φ og effekterne.";
}

std::string seriesResonanceText(const CNodePtr& group)
{
    return "Reaktanserne ophæver hinanden – serieresonans: " + groupName(group) +
           " har impedansen Z ≈ 0 Ω, så kun ledningernes modstand ville begrænse strømmen. Hvor stor strømmen "
           "bliver, afhænger af de sidste cifre i de indtastede værdier, så tallene kan ikke give den.";
}

std::string seriesResonanceCause(const CNodePtr& group)
{
    return "reaktanserne i " + groupName(group) +
           " ophæver hinanden (serieresonans), så Z ≈ 0 Ω – kun ledningernes modstand ville begrænse strømmen I.";
}

std::string partNames(const std::vector<CNodePtr>& parts)
{
    std::string text;
    // The last of several names gets " og " before it and those between get a comma. A single name
    // gets neither, and an empty list gives an empty text.
    for (std::size_t k = 0; k < parts.size(); ++k)
        text += (k == 0 ? "" : k + 1 == parts.size() ? " og " : ", ") + partName(parts[k]);
    return text;
}

std::string untoldSplitText(const CNodePtr& group, const std::vector<CNodePtr>& members)
{
    const bool series = group->kind == "S";
    const std::string digits = "afhænger af de sidste cifre i de indtastede værdier, så tallene kan ikke give ";
    // One member alone has nobody to share with, so the sentence speaks of its own voltage or
    // current instead of a division.
    if (members.size() == 1)
        return std::string(series ? "Spændingen over " : "Strømmen i ") + partName(members.front()) + " " + digits +
               "den.";
    return std::string("Hvordan ") + (series ? "spændingen" : "strømmen") + " deler sig mellem " + partNames(members) +
           ", " + digits + "det.";
}

std::string equalSplitText(const CNodePtr& group, const std::vector<CNodePtr>& members)
{
    return atSentenceStart(partNames(members)) + " er ens, så " + (group->kind == "S" ? "spændingen" : "strømmen") +
           " deler sig ligeligt mellem dem.";
}

bool alikeParts(const CNodePtr& a, const CNodePtr& b, const VarMap& values)
{
    if (a->kind != b->kind || a->isGroup != b->isGroup || a->children.size() != b->children.size()) return false;
    if (!a->isGroup) {
        const auto same = [&](const std::string& x, const std::string& y) {
            // Exact equality is meant, with no tolerance. The finite check makes a part without a
            // value unlike everything, even itself.
            const double u = valueOrNan(values, x), v = valueOrNan(values, y);
            return std::isfinite(u) && u == v;
        };
        // Two coils of equal value match only if neither has a resistance of its own or both have
        // the same one.
        return same(a->name, b->name) && coilHasOwnR(a) == coilHasOwnR(b) &&
               (!coilHasOwnR(a) || same("R_" + a->name, "R_" + b->name));
    }
    // The members in any order: each of a's matched by one of b's not matched yet.
    std::vector<bool> taken(b->children.size(), false);
    // Taking the first free match is enough, since parts alike to the same part are alike to each
    // other. Resistors 10 and 10 against 10 and 20 fail, because the single 10 is already taken.
    for (const CNodePtr& x : a->children) {
        bool found = false;
        for (std::size_t k = 0; k < b->children.size() && !found; ++k)
            if (!taken[k] && alikeParts(x, b->children[k], values)) taken[k] = found = true;
        if (!found) return false;
    }
    return true;
}

namespace {

using cd = std::complex<double>;

// A node's impedance as the sheets work it, or that it blocks (open) or is a short its reactances
// leave (resonant).
struct Seen {
    cd z;
    bool open = false;
    bool resonant = false;  // z is 0 because reactances cancelled
    bool known = true;
};

// Recursive: a series group adds its members' impedances, a parallel group its branches'
// admittances. When open is set, z does not hold the node's impedance, so open has to be looked at
// first.
Seen seen(const CNodePtr& node, const VarMap& values, double w)
{
    Seen out;
    if (!node->isGroup) {
        const double v = valueOrNan(values, node->name);
        const double own = coilHasOwnR(node) ? valueOrNan(values, "R_" + node->name) : 0.0;
        out.known = std::isfinite(v) && std::isfinite(own);
        // w is above 0 here, as sourceResonance turns other frequencies away. For w = 314.16 a
        // capacitor of 200e-6 gives about −15.9j.
        out.z = node->kind == "L" ? cd(own, w * v) : node->kind == "C" ? cd(0, -1 / (w * v)) : cd(v, 0);
        return out;
    }
    if (node->kind == "S") {
        double r = 0, x = 0, size = 0;
        for (const CNodePtr& c : node->children) {
            const Seen k = seen(c, values, w);
            out.known = out.known && k.known;
            out.open = out.open || k.open;
            out.resonant = out.resonant || k.resonant;
            r += k.z.real();
            x += k.z.imag();
            // The reactances without their signs, as the measure for cancels(): +31.4159 and
            // −31.4159 leave x = 0 against a size of 62.8318.
            size += std::fabs(k.z.imag());
        }
        if (node->children.size() >= 2 && cancels(x, size)) {
            // Cancelling makes a short only where there were reactances (size > 0) and no
            // resistance. x is then set to exactly 0, which the zero tests here and in an
            // enclosing parallel group rely on.
            out.resonant = out.resonant || (r == 0 && size > 0);
            x = 0;
        }
        out.z = cd(r, x);
        // A shorted member no longer shorts the group once another member adds impedance, so the
        // mark it passed up is dropped.
        if (!(r == 0 && x == 0)) out.resonant = false;
        return out;
    }
    double g = 0, b = 0, size = 0;
    bool live = false;
    for (const CNodePtr& c : node->children) {
        const Seen k = seen(c, values, w);
        out.known = out.known && k.known;
        if (k.open) continue;
        live = true;
        // Must come before 1.0 / k.z, which would divide by zero. resonant is taken from the
        // branch, so a plain resistor of 0 Ω shorts the group without counting as resonance.
        if (std::abs(k.z) == 0) {
            // A branch without impedance shorts the group.
            out.z = 0;
            out.resonant = k.resonant;
            out.open = false;
            return out;
        }
        const cd y = 1.0 / k.z;
        g += y.real();
        b += y.imag();
        size += std::fabs(y.imag());
    }
    // Blocks when no branch conducts, or when the susceptances cancel and the conductance is
    // negligible too. With 100 Ω beside a coil and a capacitor of 0.01 S each, g = 0.01 is far
    // above the limit, so the group stays closed with z = 100.
    out.open = !live || (cancels(b, size) && g <= kRoundingShare * size);
    if (!out.open) out.z = 1.0 / cd(g, cancels(b, size) ? 0.0 : b);
    return out;
}

}  // namespace

SourceResonance sourceResonance(const Circuit& circuit, const VarMap& values)
{
    const double f = valueOrNan(values, "f");
    // Written as !(f > 0) so that NaN is turned away together with zero and negative frequencies.
    if (!circuit.root || !(f > 0)) return SourceResonance::none;
    const Seen whole = seen(circuit.root, values, fl::twoPi * f);
    if (!whole.known) return SourceResonance::none;
    // Asked before resonant, since both can be set: a shorted member in series with one that
    // blocks still lets no current through.
    if (whole.open) return SourceResonance::blocks;
    return whole.resonant ? SourceResonance::shorts : SourceResonance::none;
}

}  // namespace fl
