#include "circuit/sheets/mixed_steps.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <stdexcept>

#include "core/math_constants.h"
#include "circuit/model/names.h"
#include "circuit/model/step_rules.h"
#include "circuit/model/var_names.h"
#include "circuit/sheets/branch_steps.h"
#include "circuit/sheets/branch_terms.h"
#include "circuit/sheets/node_visitors.h"
#include "circuit/sheets/reactive_character.h"
#include "circuit/sheets/resonance.h"
#include "circuit/sheets/series_parallel_rules.h"
#include "circuit/sheets/sheet_text.h"
#include "core/format.h"
#include "core/html.h"
#include "core/strings.h"
#include "core/symbols.h"
#include "engine/calc_steps.h"
#include "formulas/examples.h"

namespace fl {

namespace {

const char* const kNoSource = "Angiv kildespændingen U eller den samlede strøm I.";

std::string span(const std::string& name)
{
    return app::htmlValueSpan(name);
}
double degrees(double radians)
{
    return radians / fl::radiansPerDegree;
}

// The name or "0" when there is none.
std::string sumOrZero(const std::vector<std::string>& names)
{
    return names.empty() ? "0" : app::joinStrings(names, "+");
}

class MixedSheet {
public:
    MixedSheet(const Circuit& circuit, VarMap& known, const AngleNames* angles)
        : circuit_(circuit), known_(known), angles_(angles)
    {
    }

    MixedSteps run();

private:
    void componentSections(const CNodePtr& root);
    void copyOnlyChild(const CNodePtr& root);
    void seriesGroup(const CNodePtr& g);
    bool parallelGroup(const CNodePtr& g);
    bool unlimitedShort(const CNodePtr& root);
    void wholeFromImpedance(const CNodePtr& root);
    bool wholeFromBranches(const CNodePtr& p);
    void powers();
    // φ = cos⁻¹(cos φ) in the last step, after its cos φ; one that rounds to 1 is 1 (clampCosine).
    void anglePart();
    // A parallel group whose branches cancel blocks, its admittance no more than cap; the first is
    // named where the sheet stops.
    void blocks(const CNodePtr& g, double cap, std::complex<double> admittance);
    bool isOpen(const CNodePtr& node) const { return splits_.open.count(node.get()) > 0; }
    bool isShort(const CNodePtr& node) const;
    // How a group's voltage (series, beside members that block) or current (parallel, beside
    // members that short it) divides: told when one member, or alike ones, take it all, the others
    // counting for nothing beside cap, the most admittance (series) or impedance (parallel) the
    // resonant members can have; untold otherwise. The cap of the group that results.
    double divide(const CNodePtr& g, const NodeList& resonant, double cap);
    // A member's impedance R + iX as worked (a capacitor's X minus).
    std::complex<double> impedanceOf(const CNodePtr& c) const;
    // The admittances of a parallel group's branches that do not block, added.
    std::complex<double> liveAdmittance(const CNodePtr& p) const;
    // Whether what a parallel group's branches that block may let through counts beside what the
    // others lead.
    bool opensCount(const CNodePtr& p) const;
    // The significant digits of what a node that blocks lets through, as worked: its terms'
    // rounding (a few of the last of sixteen digits) against its size, one to five.
    int carriedDigits(const CNodePtr& node) const;
    // A member's size as its group adds it: |Z| in series, |1/Z| in parallel.
    double sizeIn(const CNodePtr& g, const CNodePtr& c) const;
    // The groups at resonance that make the root block, and the groups whose division is untold.
    NodeList blockingFrom(const CNodePtr& node) const;
    std::vector<std::pair<CNodePtr, NodeList>> untoldSplits(const CNodePtr& root) const;
    // The whole circuit blocks: I ≈ 0, and what blocks gets the voltage and carries its own currents.
    void blockedWhole(const CNodePtr& root);
    // A group whose impedance came out 0: the series group whose reactances cancelled to it, if any.
    void noteShort(const CNodePtr& g, bool cancelled);

    void row(const std::string& rule, const std::string& title, const std::string& page, const FormulaList& formulas,
             const StepBody& intro = {})
    {
        formulaRow(out_.steps, known_, angles_, title, page, formulas, intro, rule);
    }
    // Computes I, or checks a given finite I against the computation and keeps it.
    StepBody currentOrCheck(const std::string& expression);
    double value(const std::string& name) const { return valueOrZero(known_, name); }
    // Stores a value only when the source name is present: missing names stay missing.
    void copyPresent(const std::string& from, const std::string& to);

    const Circuit& circuit_;
    VarMap& known_;
    const AngleNames* angles_;
    MixedSteps out_;
    ResonantSplits splits_;  // groups that block the current (parallel resonance), and how their groups divide
    std::map<const CNode*, double> openCap_;  // a node that blocks -> the most admittance it can have
    // A node that blocks -> its admittance as worked: what it lets through, a rounding of its terms
    // in size but not in sign, to add beside branches that lead more.
    std::map<const CNode*, std::complex<double>> openY_;
    std::map<const CNode*, double> shortCap_;  // a node at series resonance -> the most impedance it can have
    // A group of impedance 0 -> the series group whose cancelling reactances made it so.
    std::map<const CNode*, CNodePtr> resonantShort_;
};

MixedSteps MixedSheet::run()
{
    const CNodePtr root = circuit_.root;
    componentSections(root);

    if (root->children.size() == 1 && root->children.front()->kind == "P") out_.mainParallel = root->children.front();
    out_.branchesFromVoltage = out_.mainParallel && hasFiniteValue(known_, "U");

    for (const CNodePtr& g : groupsBottomUp(root)) {
        // Beside branches that block, what the others lead may be too little for the branch currents
        // to tell the whole: then the group is worked with complex numbers.
        if (out_.branchesFromVoltage && g == out_.mainParallel && opensCount(g)) out_.branchesFromVoltage = false;
        if (out_.branchesFromVoltage && (g == root || g == out_.mainParallel)) continue;
        if (g == root && g->children.size() == 1 && g->children.front()->isGroup)
            copyOnlyChild(g);
        else if (g->kind == "S")
            seriesGroup(g);
        else if (!parallelGroup(g))
            return std::move(out_);
    }

    if (isOpen(root)) {
        blockedWhole(root);
        return std::move(out_);
    }
    if (unlimitedShort(root)) return std::move(out_);
    if (out_.branchesFromVoltage) {
        if (!wholeFromBranches(out_.mainParallel)) return std::move(out_);
    } else {
        wholeFromImpedance(root);
    }
    if (hasFiniteValue(known_, "cosphi")) powers();
    return std::move(out_);
}

void MixedSheet::componentSections(const CNodePtr& root)
{
    FormulaList coils, capacitors, lossy;
    for (const CNodePtr& c : componentNodes(root)) {
        const std::string& n = c->name;
        if (c->kind == "L") coils.emplace_back("X_" + n, "2*PI*f*" + n);
        if (c->kind == "C") capacitors.emplace_back("X_" + n, "1/(2*PI*f*" + n + ")");
        if (coilHasOwnR(c)) lossy.emplace_back("Z_" + n, "sqrt(R_" + n + "**2+X_" + n + "**2)");
    }
    if (!coils.empty()) row(rule::inductiveReactance, "Spolernes induktive reaktans", "11", coils);
    if (!capacitors.empty()) row(rule::capacitiveReactance, "Kondensatorernes kapacitive reaktans", "15", capacitors);
    if (!lossy.empty())
        row(rule::coilImpedance, "Spolens impedans – spolen har både ohmsk modstand og reaktans", "18", lossy);
}

void MixedSheet::copyPresent(const std::string& from, const std::string& to)
{
    const auto it = known_.find(from);
    if (it != known_.end()) known_[to] = it->second;
}

void MixedSheet::copyOnlyChild(const CNodePtr& root)
{
    const CNodePtr& only = root->children.front();
    if (isOpen(only)) {
        splits_.open.insert(root.get());
        openCap_[root.get()] = openCap_.at(only.get());
        openY_[root.get()] = openY_.at(only.get());
    }
    if (shortCap_.count(only.get())) shortCap_[root.get()] = shortCap_.at(only.get());
    const auto shorted = resonantShort_.find(only.get());
    if (shorted != resonantShort_.end()) resonantShort_[root.get()] = shorted->second;
    copyPresent(ohmicVarName(only), ohmicVarName(root));
    copyPresent(reactanceName(only), reactanceName(root));
    copyPresent(impedanceVarName(only), impedanceVarName(root));
}

void MixedSheet::noteShort(const CNodePtr& g, bool cancelled)
{
    if (valueOrNan(known_, impedanceVarName(g)) != 0) return;
    if (cancelled) {
        resonantShort_[g.get()] = g;
        return;
    }
    for (const CNodePtr& c : g->children) {
        const auto shorted = resonantShort_.find(c.get());
        if (shorted != resonantShort_.end()) {
            resonantShort_[g.get()] = shorted->second;
            return;
        }
    }
}

void MixedSheet::seriesGroup(const CNodePtr& g)
{
    // A member that blocks the current blocks the whole series group: it has no impedance to add.
    NodeList opens;
    double cap = 0;
    for (const CNodePtr& c : g->children)
        if (isOpen(c)) {
            opens.push_back(c);
            cap = std::max(cap, openCap_.at(c.get()));
        }
    if (!opens.empty()) {
        splits_.open.insert(g.get());
        openCap_[g.get()] = divide(g, opens, cap);
        std::complex<double> z = 0;
        bool shut = false;  // a member that lets nothing through
        for (const CNodePtr& c : g->children) {
            if (!isOpen(c)) {
                z += impedanceOf(c);
                continue;
            }
            const std::complex<double> y = openY_.at(c.get());
            shut = shut || y == 0.0;
            if (!shut) z += 1.0 / y;
        }
        openY_[g.get()] = shut ? 0.0 : 1.0 / z;
        return;
    }
    std::vector<std::string> ohmic;
    std::vector<SignedTerm> reactive;
    for (const CNodePtr& c : g->children) {
        const std::string r = ohmicVarName(c);
        if (!r.empty()) ohmic.push_back(r);
        int sign = 0;
        std::string x;
        if (reactanceVarName(c, &sign, &x)) reactive.push_back(SignedTerm{sign, x});
    }
    const std::string r = ohmicVarName(g), x = reactanceName(g), z = impedanceVarName(g);
    const std::string title = "Serie (" + partName(g) +
                              "): ohmske dele og reaktanser lægges sammen hver for sig – spoler tæller plus, "
                              "kondensatorer minus";
    // Reactances that cancel to the arithmetic's rounding leave no reactance: written 0.
    double sumX = 0, sizeX = 0;
    for (const SignedTerm& t : reactive) {
        sumX += t.sign * value(t.text);
        sizeX += std::fabs(value(t.text));
    }
    const bool cancelled = reactive.size() >= 2 && sumX != 0 && cancels(sumX, sizeX);
    // What the members at series resonance can add to the group: its reactances' rounding when they
    // cancel, and each short member's own.
    const bool atResonance = reactive.size() >= 2 && sizeX > 0 && cancels(sumX, sizeX);
    double shortSize = atResonance ? kRoundingShare * sizeX : 0.0;
    bool shortMember = false;
    for (const CNodePtr& c : g->children)
        if (shortCap_.count(c.get())) {
            shortSize += shortCap_.at(c.get());
            shortMember = true;
        }
    if (cancelled) {
        std::vector<std::string> names, numbers;
        for (std::size_t i = 0; i < reactive.size(); ++i) {
            const char* glue = i == 0 ? (reactive[i].sign < 0 ? "−" : "") : (reactive[i].sign < 0 ? " − " : " + ");
            names.push_back(glue + span(reactive[i].text));
            numbers.push_back(glue + app::formatNumber(value(reactive[i].text), 5));
        }
        StepBody body = calcWithSteps(r, sumOrZero(ohmic), known_, unitOf(r), angles_).body();
        known_[x] = 0;
        body += equationPart({
            EqStep{span(x), app::joinStrings(names, ""), ""},
            EqStep{"", app::joinStrings(numbers, ""), "", false, true},
            EqStep{"", "<b>0 Ω</b>", "reaktanserne er lige store og ophæver hinanden – ohmsk"},
        });
        body += calcWithSteps(z, "sqrt(" + r + "**2+" + x + "**2)", known_, unitOf(z), angles_).body();
        appendStep(out_.steps, title, "3, 18, 20", std::move(body), rule::impedance);
    } else {
        row(rule::impedance, title, "3, 18, 20",
            {{r, sumOrZero(ohmic)},
             {x, reactive.empty() ? "0" : signedTermSum(reactive)},
             {z, "sqrt(" + r + "**2+" + x + "**2)"}});
    }
    // Reactances that cancel leave rounding, not an angle.
    const double phi = reactiveCharacter(value(x), value(z)) == kOhmic ? 0.0 : degrees(std::atan2(value(x), value(r)));
    if (g->id != "root") known_["phi_" + g->name] = phi;
    noteShort(g, atResonance);
    // At resonance the group is a short whose impedance the rounding decides, unless what else it
    // holds outweighs that.
    const double size = std::hypot(value(r), value(x));
    if ((atResonance || shortMember) && shortSize > kNegligibleShare * size) shortCap_[g.get()] = size + shortSize;
    addToBody(out_.steps.back(),
              equationPart({
                  EqStep{span(z), complexText(value(r), value(x)), "Som komplekst tal: z = R + iX = z∠φ", false, true},
                  EqStep{"", polarText(value(z), phi), ""},
              }));
}

std::string branchNote(const CNodePtr& c)
{
    if (c->isGroup) return "fra udregningen ovenfor";
    if (c->kind == "R") return "modstand: vinkel 0°";
    if (c->kind == "C") return "kondensator: vinkel −90°";
    if (coilHasOwnR(c)) return "spole med tab: z∠φ";
    return "spole: vinkel 90°";
}

// A usable impedance or admittance magnitude: finite and above zero.
bool usableMagnitude(double m)
{
    return std::isfinite(m) && m > 0;
}

std::complex<double> MixedSheet::impedanceOf(const CNodePtr& c) const
{
    const std::string rName = ohmicVarName(c);
    int sign = 0;
    std::string xName;
    const double r = rName.empty() ? 0.0 : value(rName);
    const double x = reactanceVarName(c, &sign, &xName) ? sign * value(xName) : 0.0;
    return {r, x};
}

std::complex<double> MixedSheet::liveAdmittance(const CNodePtr& p) const
{
    std::complex<double> y = 0;
    for (const CNodePtr& c : p->children)
        if (!isOpen(c)) y += 1.0 / impedanceOf(c);
    return y;
}

bool MixedSheet::opensCount(const CNodePtr& p) const
{
    double openSize = 0;
    bool live = false;
    for (const CNodePtr& c : p->children) {
        if (isOpen(c))
            openSize += openCap_.at(c.get());
        else
            live = true;
    }
    return live && openSize > 0 && !(openSize <= kNegligibleShare * std::abs(liveAdmittance(p)));
}

int MixedSheet::carriedDigits(const CNodePtr& node) const
{
    // The cap is kRoundingShare of the terms; a few of their last digits are 1e-15 of them.
    const double rounding = openCap_.at(node.get()) / kRoundingShare * 1e-15;
    const double size = std::abs(openY_.at(node.get()));
    if (!(size > rounding)) return 1;
    return std::clamp(static_cast<int>(std::floor(std::log10(size / rounding))), 1, 5);
}

bool MixedSheet::isShort(const CNodePtr& node) const
{
    return shortCap_.count(node.get()) > 0;
}

double MixedSheet::sizeIn(const CNodePtr& g, const CNodePtr& c) const
{
    if (g->kind == "S") return isShort(c) ? shortCap_.at(c.get()) : std::fabs(value(impedanceVarName(c)));
    if (isOpen(c)) return openCap_.at(c.get());
    return 1 / std::fabs(value(impedanceVarName(c)));
}

double MixedSheet::divide(const CNodePtr& g, const NodeList& resonant, double cap)
{
    const auto atResonance = [&](const CNodePtr& c) {
        return std::find(resonant.begin(), resonant.end(), c) != resonant.end();
    };
    double rest = 0;
    for (const CNodePtr& c : g->children)
        if (!atResonance(c)) rest += sizeIn(g, c);
    bool alike = cap > 0;
    for (const CNodePtr& c : resonant) alike = alike && alikeParts(resonant.front(), c, known_);
    if ((resonant.size() == 1 || alike) && rest * cap <= kNegligibleShare) {
        if (resonant.size() > 1) splits_.equal[g.get()] = resonant;
        return cap / static_cast<double>(resonant.size());
    }
    // Branches typed 0 Ω: the wires decide, which the sheet does not say.
    if (cap == 0) return 0;
    NodeList untold;
    const double each = kNegligibleShare / static_cast<double>(g->children.size());
    for (const CNodePtr& c : g->children)
        if (atResonance(c) || sizeIn(g, c) * cap > each) untold.push_back(c);
    splits_.untold[g.get()] = untold;
    return cap;
}

bool MixedSheet::parallelGroup(const CNodePtr& g)
{
    const std::string title = "Parallel (" + partName(g) + "): z = (1/z₁ + 1/z₂ + …)⁻¹ med komplekse tal";
    const std::string ref = parallelRef("10–11");
    const StepBody intro = hintPart(
        "Grenstrømmene er faseforskudt, så impedanserne lægges sammen som komplekse tal: hver gren skrives som z∠φ, "
        "man tager 1/z, lægger sammen og vender tilbage. Resultatet skrives som R + iX, så det kan lægges i serie "
        "med resten.");
    // What the branches that block may let through, beside what the others lead: nothing to count,
    // a part of the group's admittance to add as worked (its size is a rounding of their terms, but
    // beside ten times as much that rounding is below the last digit), or the most of it.
    NodeList opens;
    double openSize = 0;
    for (const CNodePtr& c : g->children)
        if (isOpen(c)) {
            opens.push_back(c);
            openSize += openCap_.at(c.get());
        }
    const double led = std::abs(liveAdmittance(g));
    const bool opensAdded = opensCount(g) && led >= 10 * openSize;
    std::vector<EqStep> rows;
    std::vector<std::string> inverses;
    double sumG = 0, sumB = 0, sizeB = 0;  // sizeB: the susceptances added, each counted plus
    NodeList shorts;                       // branches without impedance
    double shortMost = 0;                  // the most impedance a branch at series resonance can have
    for (const CNodePtr& c : g->children) {
        const std::string zName = impedanceVarName(c);
        if (isOpen(c) && !opensAdded) {
            rows.push_back(EqStep{span(zName), "∞", "spærrer for strømmen – grenen tæller ikke med"});
            continue;
        }
        if (isOpen(c)) {
            const std::complex<double> y = openY_.at(c.get());
            sumG += y.real();
            sumB += y.imag();
            sizeB += std::fabs(y.imag());
            rows.push_back(EqStep{"1 / " + span(zName), complexText(y.real(), y.imag(), carriedDigits(c)),
                                  "spærrer næsten, men det, der slipper igennem, tæller med", false, true});
            inverses.push_back("1/" + app::symbolHtml(zName));
            continue;
        }
        const std::string rName = ohmicVarName(c);
        int sign = 0;
        std::string xName;
        const double r = rName.empty() ? 0.0 : value(rName);
        const double x = reactanceVarName(c, &sign, &xName) ? sign * value(xName) : 0.0;
        const double z = std::hypot(r, x);
        const double phi = degrees(std::atan2(x, r));
        rows.push_back(EqStep{span(zName), complexText(r, x), branchNote(c), false, true});
        rows.push_back(EqStep{"", polarText(z, phi), ""});
        if (isShort(c) ||
            (z == 0 && (rName.empty() || known_.count(rName)) && (xName.empty() || known_.count(xName)))) {
            shorts.push_back(c);  // typed 0 or at series resonance, not missing
            shortMost = std::max(shortMost, isShort(c) ? shortCap_.at(c.get()) : 0.0);
            continue;
        }
        if (!usableMagnitude(z)) {
            // 1/z has no value: stop here rather than carry NaN into the sheet and the map.
            appendStep(out_.steps, title, ref, intro + equationPart(rows) + StepBody(noRealAnswerBox()),
                       rule::complexParallel);
            out_.stopped = true;
            return false;
        }
        const double conductance = r / (z * z), susceptance = -x / (z * z);
        sumG += conductance;
        sumB += susceptance;
        sizeB += std::fabs(susceptance);
        rows.push_back(
            EqStep{"1 / " + span(zName), "1 / (" + polarText(z, phi) + ")", "1 / (z∠φ) = (1/z)∠−φ", false, true});
        rows.push_back(EqStep{"", polarText(1 / z, -phi), ""});
        rows.push_back(EqStep{"", complexText(conductance, susceptance), ""});
        inverses.push_back("1/" + app::symbolHtml(zName));
    }
    const std::string zName = impedanceVarName(g);
    if (!shorts.empty()) {
        // The current takes the branch without impedance; the group is a short.
        known_[zName] = 0;
        known_[ohmicVarName(g)] = 0;
        known_[reactanceName(g)] = 0;
        if (g->id != "root") known_["phi_" + g->name] = 0;
        rows.push_back(EqStep{span(zName), "<b>0</b>", "en gren uden impedans kortslutter gruppen"});
        appendStep(out_.steps, title, ref, intro + equationPart(rows), rule::complexParallel);
        const auto resonant = resonantShort_.find(shorts.front().get());
        if (resonant != resonantShort_.end()) resonantShort_[g.get()] = resonant->second;
        const double cap = divide(g, shorts, shortMost);
        if (shortMost > 0) shortCap_[g.get()] = cap;
        return true;
    }
    std::complex<double> passed = 0;  // what the branches that block let through, as worked
    for (const CNodePtr& c : opens) passed += openY_.at(c.get());
    if (opens.size() == g->children.size()) {
        // Every branch blocks: so does the group.
        appendStep(out_.steps, title, ref,
                   intro + equationPart(rows) + StepBody(app::htmlMessageBox(blockedGroupText(g), false)),
                   rule::complexParallel);
        blocks(g, openSize, passed);
        return true;
    }
    const double y = std::hypot(sumG, sumB);
    const double theta = degrees(std::atan2(sumB, sumG));
    rows.push_back(EqStep{"1 / " + span(zName), app::joinStrings(inverses, " + "),
                          "Læg reelle og imaginære dele sammen hver for sig"});
    rows.push_back(EqStep{"", complexText(sumG, sumB), ""});
    rows.push_back(EqStep{"", polarText(y, theta), ""});
    if (!usableMagnitude(y) || (cancels(sumB, sizeB) && sumG <= kRoundingShare * sizeB)) {
        // The branches cancel (ideal parallel resonance): what is left of 1/z is the arithmetic's
        // rounding, so the group's impedance has no digits to show. It blocks the current.
        appendStep(out_.steps, title, ref,
                   intro + equationPart(rows) + StepBody(app::htmlMessageBox(blockedGroupText(g), false)),
                   rule::complexParallel);
        blocks(g, kRoundingShare * sizeB + std::fabs(sumG) + (opensAdded ? 0.0 : openSize),
               std::complex<double>(sumG, sumB) + (opensAdded ? 0.0 : passed));
        return true;
    }
    if (opensCount(g) && !opensAdded) {
        // The others lead so little that what the branches that block let through is most of it: the
        // group blocks too, and how its current divides between those branches is untold.
        appendStep(out_.steps, title, ref,
                   intro + equationPart(rows) + StepBody(app::htmlMessageBox(nearlyBlockedGroupText(g, opens), false)),
                   rule::complexParallel);
        splits_.open.insert(g.get());
        openCap_[g.get()] = led + openSize;
        openY_[g.get()] = std::complex<double>(sumG, sumB) + passed;
        splits_.untold[g.get()] = opens;
        return true;
    }
    const double z = 1 / y;
    // Branches whose reactive parts cancel leave rounding, not an angle: the group is ohmic, as it is
    // when what is left is too small beside the group's admittance to turn its angle.
    const int character = cancels(sumB, sizeB) ? kOhmic : reactiveCharacter(-sumB, y);
    const double phi = character == kOhmic ? 0.0 : -theta;
    // R and X from the admittance itself: branches without resistance leave R exactly 0, where
    // z · cos 90° would leave the cosine's last digits.
    const double r = character == kOhmic ? z : sumG / (y * y);
    const double x = character == kOhmic ? 0.0 : -sumB / (y * y);
    known_[zName] = z;
    known_[ohmicVarName(g)] = r;
    known_[reactanceName(g)] = x;
    if (g->id != "root") known_["phi_" + g->name] = phi;
    rows.push_back(EqStep{span(zName), "1 / (" + polarText(y, theta) + ")",
                          character == kInductive    ? "φ er plus: gruppen virker induktivt"
                          : character == kCapacitive ? "φ er minus: gruppen virker kapacitivt"
                                                     : "φ er 0: gruppen virker ohmsk",
                          false, true});
    rows.push_back(EqStep{"", "<b>" + polarText(z, phi) + "</b>", ""});
    rows.push_back(EqStep{"", complexText(r, x), ""});
    appendStep(out_.steps, title, ref, intro + equationPart(rows), rule::complexParallel);
    return true;
}

void MixedSheet::blocks(const CNodePtr& g, double cap, std::complex<double> admittance)
{
    splits_.open.insert(g.get());
    openCap_[g.get()] = cap;
    openY_[g.get()] = admittance;
    out_.blocked.push_back(g);
}

NodeList MixedSheet::blockingFrom(const CNodePtr& node) const
{
    if (std::find(out_.blocked.begin(), out_.blocked.end(), node) != out_.blocked.end()) return {node};
    NodeList out;
    for (const CNodePtr& c : node->children)
        if (isOpen(c))
            for (const CNodePtr& b : blockingFrom(c)) out.push_back(b);
    return out;
}

std::vector<std::pair<CNodePtr, NodeList>> MixedSheet::untoldSplits(const CNodePtr& root) const
{
    std::vector<std::pair<CNodePtr, NodeList>> out;
    forEachNode(root, [&](const CNodePtr& node) {
        const auto it = splits_.untold.find(node.get());
        if (it != splits_.untold.end()) out.emplace_back(node, it->second);
    });
    return out;
}

void MixedSheet::blockedWhole(const CNodePtr& root)
{
    NodeList blocking = blockingFrom(root);
    if (blocking.empty()) blocking = out_.blocked;
    out_.stopped = true;
    // A given current cannot pass: no voltage drives it, so nothing more is worked.
    if (!hasFiniteValue(known_, "U")) {
        out_.stopText = "Udregningen stoppede, fordi " + blockedCause(blocking.front());
        return;
    }
    const auto untold = untoldSplits(root);
    out_.stopText = blockedWholeText(blocking, untold);
    known_["I"] = 0;
    appendStep(
        out_.steps, "Strømmen – " + partNames(blocking) + " spærrer", "12",
        equationPart({EqStep{span("I"), "≈ <b>0 A</b>", "parallelresonans: grenenes strømme ophæver hinanden"}}) +
            hintPart(untold.empty()
                         ? "Der går (næsten) ingen strøm gennem kredsen, så spændingen I · Z over de dele, der ikke "
                           "spærrer, er ≈ 0. Hele spændingen ligger over det, der spærrer, og i gruppen løber "
                           "strømmen rundt mellem grenene."
                         : "Der går (næsten) ingen strøm gennem kredsen, så spændingen I · Z over de dele med en "
                           "lille impedans er ≈ 0. Hele spændingen ligger over det, der spærrer, og det, der har en "
                           "meget stor impedans, og i en gruppe, der spærrer, løber strømmen rundt mellem grenene."),
        rule::ohmImpedance);
    complexSeriesParallelRows(root, known_, angles_, out_.steps, &splits_);
}

StepBody MixedSheet::currentOrCheck(const std::string& expression)
{
    if (hasFiniteValue(known_, "I")) {
        static const ReactanceSigns noSigns;
        return BranchSteps(known_, angles_, noSigns).checkStep("I", expression, unitOf("I"));
    }
    return calcWithSteps("I", expression, known_, unitOf("I"), angles_).body();
}

// A short straight across the source: nothing limits the current, so the sheet stops here. A
// given current limits it: U = I · 0 = 0.
bool MixedSheet::unlimitedShort(const CNodePtr& root)
{
    if (!hasFiniteValue(known_, "U") && hasFiniteValue(known_, "I")) return false;
    // Each node whose impedance of 0 shorts the source.
    std::vector<CNodePtr> candidates = {root};
    if (out_.branchesFromVoltage)
        candidates.insert(candidates.end(), out_.mainParallel->children.begin(), out_.mainParallel->children.end());
    else if (root->children.size() == 1 && root->children.front()->isGroup)
        candidates.push_back(root->children.front());
    bool shorted = valueOrNan(known_, "Z") == 0;
    if (!out_.branchesFromVoltage && !(root->children.size() == 1 && root->children.front()->isGroup))
        shorted = shorted || (valueOrNan(known_, "R_tot") == 0 && valueOrNan(known_, "X_tot") == 0);
    CNodePtr resonant;
    shorted = shorted || isShort(root);
    for (const CNodePtr& c : candidates) {
        const bool zero = c == root ? shorted : valueOrNan(known_, impedanceVarName(c)) == 0 || isShort(c);
        shorted = shorted || zero;
        const auto cancelled = resonantShort_.find(c.get());
        if (zero && !resonant && cancelled != resonantShort_.end()) resonant = cancelled->second;
    }
    if (!shorted) return false;
    // Reactances that cancel to the last digits leave the wires' resistance alone to limit I: said so.
    const std::string box = resonant ? app::htmlMessageBox(seriesResonanceText(resonant), false) : noRealAnswerBox();
    appendStep(out_.steps, "Strømmen – Ohms lov med impedans", "12", StepBody(box), rule::ohmImpedance);
    out_.stopped = true;
    if (resonant) out_.stopText = "Udregningen stoppede, fordi " + seriesResonanceCause(resonant);
    return true;
}

void MixedSheet::wholeFromImpedance(const CNodePtr& root)
{
    if (hasFiniteValue(known_, "U"))
        appendStep(out_.steps, "Strømmen – Ohms lov med impedans", "12", currentOrCheck("U/Z"), rule::ohmImpedance);
    else if (!hasFiniteValue(known_, "I"))
        throw std::runtime_error(kNoSource);
    else
        row(rule::ohmImpedance, "Spændingen – Ohms lov med impedans", "12", {{"U", "I*Z"}});
    if (known_.at("Z") == 0) {
        // A short: no voltage, no power and no angle between U and I.
        complexSeriesParallelRows(root, known_, angles_, out_.steps, &splits_);
        return;
    }
    row(rule::impedanceTriangle, "Effektfaktor og faseforskydning – modstandstrekanten", "12", {{"cosphi", "R_tot/Z"}});
    anglePart();
    complexSeriesParallelRows(root, known_, angles_, out_.steps, &splits_);
}

bool MixedSheet::wholeFromBranches(const CNodePtr& p)
{
    known_[voltageVarName(p)] = known_.at("U");
    FormulaList voltages, currents, active, reactive;
    std::vector<std::string> activeNames, reactiveNames;
    std::vector<EqStep> openRows;  // branches that block carry no current
    double openSize = 0;           // the most admittance they can have
    std::complex<double> passed = 0;
    for (const CNodePtr& c : p->children) {
        const std::string i = currentVarName(c), m = c->name;
        voltages.emplace_back(voltageVarName(c), "U");
        if (isOpen(c)) {
            openSize += openCap_.at(c.get());
            passed += openY_.at(c.get());
            known_[i] = 0;
            openRows.push_back(EqStep{span(i), "≈ <b>0 A</b>", partName(c) + " spærrer for strømmen"});
            continue;
        }
        currents.emplace_back(i, voltageVarName(c) + "/" + impedanceVarName(c));
        if (c->kind == "R") {
            active.emplace_back("Iw_" + m, i);
        } else if (c->kind == "C") {
            reactive.emplace_back("Ib_" + m, "-" + i);
        } else if (c->kind == "L" && !coilHasOwnR(c)) {
            reactive.emplace_back("Ib_" + m, i);
        } else {
            const std::string z = impedanceVarName(c);
            active.emplace_back("Iw_" + m, i + "*" + ohmicVarName(c) + "/" + z);
            reactive.emplace_back("Ib_" + m, i + "*" + reactanceName(c) + "/" + z);
        }
    }
    for (const auto& a : active) activeNames.push_back(a.first);
    for (const auto& b : reactive) reactiveNames.push_back(b.first);
    FormulaList parts = active;
    parts.insert(parts.end(), reactive.begin(), reactive.end());

    row(rule::parallelVoltage, "Parallel: spændingen er den samme over alle grene", "4", voltages);
    row(rule::branchCurrent, "Strømmen i hver gren – Ohms lov med impedans", "12", currents);
    if (!openRows.empty()) addToBody(out_.steps.back(), equationPart(openRows));
    row(rule::branchesAdded,
        "Strømmene er faseforskudt – del dem i en aktiv del (i fase med U) og en reaktiv del (90° forskudt)",
        "26 (komposanter)", parts,
        hintPart("Strømmen i en ren modstand er i fase med U, så den er helt aktiv. Strømmen i en ren spole eller "
                 "kondensator er 90° forskudt, så den er helt reaktiv. For en gren med både R og X: "
                 "I<sub>v</sub> = I · R / Z og I<sub>r</sub> = I · X / Z. Spolestrømme regnes plus og "
                 "kondensatorstrømme minus."));
    row(rule::branchesAdded, "Læg de aktive strømme og de reaktive strømme sammen hver for sig", "26",
        {{"Iw", sumOrZero(activeNames)}, {"Ib", sumOrZero(reactiveNames)}});
    double size = 0;  // the reactive currents added, each counted plus
    for (const std::string& b : reactiveNames) size += std::fabs(value(b));
    const bool none = currents.empty();
    if (none || (!reactiveNames.empty() && cancels(value("Ib"), size) && value("Iw") <= kRoundingShare * size)) {
        // The branches' currents cancel (parallel resonance): the group blocks, and the current
        // circulates between its branches.
        const double u = std::fabs(known_.at("U"));
        addToBody(out_.steps.back(), StepBody(app::htmlMessageBox(blockedGroupText(p), false)));
        blocks(p, (kRoundingShare * size + std::fabs(value("Iw"))) / u + openSize,
               std::complex<double>(value("Iw"), -value("Ib")) / u + passed);
        known_.erase("Iw");
        known_.erase("Ib");
        known_["I"] = known_[currentVarName(p)] = 0;
        out_.stopped = true;
        out_.stopText = blockedWholeText(blockingFrom(circuit_.root), untoldSplits(circuit_.root));
        for (const CNodePtr& c : p->children)
            if (c->isGroup) complexSeriesParallelRows(c, known_, angles_, out_.steps, &splits_);
        return false;
    }
    appendStep(out_.steps, "Den samlede strøm – strømtrekanten (Pythagoras)", "22", currentOrCheck("sqrt(Iw**2+Ib**2)"),
               rule::currentTriangle);
    row(rule::powerFactor, "Effektfaktor og faseforskydning", "12", {{"cosphi", "Iw/I"}});
    anglePart();
    row(rule::ohmImpedance, "Samlet impedans – Ohms lov", "12", {{"Z", "U/I"}});

    known_[currentVarName(p)] = known_.at("I");
    const double z = known_.at("Z");
    known_["R_tot"] = z * known_.at("cosphi");
    known_["X_tot"] = (known_.at("Ib") >= 0 ? 1 : -1) * z * std::sin(known_.at("phi") * fl::radiansPerDegree);
    for (const CNodePtr& c : p->children)
        if (c->isGroup) complexSeriesParallelRows(c, known_, angles_, out_.steps, &splits_);
    return true;
}

void MixedSheet::anglePart()
{
    StepBody body = clampCosine("cosphi", known_, true);
    body += calcWithSteps("phi", "acos(cosphi)", known_, unitOf("phi"), angles_).body();
    addToBody(out_.steps.back(), body);
}

void MixedSheet::powers()
{
    row(rule::powerWithFactor, "Effekt – effekttrekanten", "13",
        {{"P", "U*I*cosphi"}, {"Q", "U*I*sin(phi)"}, {"S", "U*I"}});
}

}  // namespace

MixedSteps acMixedSteps(const Circuit& circuit, VarMap& known, const AngleNames* angles)
{
    return MixedSheet(circuit, known, angles).run();
}

}  // namespace fl
