/*
 * Takes the meters out of a circuit so that it can be solved, and afterwards tells what they show.
 * prepareMeters works on a clone: ideal meters leave it, meters with an internal resistance become
 * resistors, and groups that end up empty or with a single member are folded away. An ideal meter
 * is then tied to the surviving node whose current or voltage it shows. On success the circuit
 * holds the clone until restoreMeters puts the drawn tree back from the same MeterInfo;
 * meterReadingsHtml turns the solved values into steps.
 */
#include "circuit/model/meters.h"

#include <cmath>

#include "circuit/model/cell_values.h"
#include "circuit/model/names.h"
#include "circuit/model/step_rules.h"
#include "circuit/model/value_lookup.h"
#include "circuit/model/var_names.h"
#include "core/format.h"
#include "core/html.h"
#include "core/step_body.h"
#include "core/strings.h"
#include "core/value_input.h"
#include "core/symbols.h"
#include "engine/eval_input.h"
#include "engine/calc_steps.h"

namespace fl {

namespace {

// Bounds the hops in resolveMoved, so that a loop among the recorded moves ends instead of
// hanging.
constexpr int kMaxMoves = 50;

bool hasMeter(const CNodePtr& root)
{
    bool found = false;
    forEachNode(root, [&found](const CNodePtr& node) { found = found || isMeter(node); });
    return found;
}

MeterItem meterItem(const CNodePtr& meter)
{
    MeterItem item;
    item.id = meter->id;
    item.name = meter->name;
    item.kind = meter->kind;
    item.reading = app::trim(meter->value);
    // Also serves as a key: prepareMeters finds a resistive meter's reading by comparing its desc
    // with this text.
    item.label = app::toLowerAscii(kindNames.at(meter->kind)) + " " + meter->name;
    return item;
}

// An ideal meter leaves the copy; error gets the rule it breaks where it sits, if any.
void takeIdealMeter(const CNodePtr& meter, const CNodePtr& group, MeterInfo& info, std::string& error)
{
    const bool ammeter = meter->kind == "A";
    // Without resistance an ammeter would short the other branches. The walk goes on after a
    // mistake and error is overwritten, so of several mistakes the last one met is reported.
    if (ammeter && group->kind == "P")
        error = meter->name +
                ": et amperemeter må ikke sidde alene parallelt – det kortslutter (et ideelt "
                "amperemeter har ingen modstand). Sæt det i serie.";
    if (!ammeter && group->kind == "S")
        error = meter->name + ": et voltmeter skal sidde parallelt med det, det måler over – ikke i serie.";
    MeterItem item = meterItem(meter);
    // This group belongs to the copy and may be folded away later; resolveMoved then leads to what
    // took its place.
    item.position = group;
    info.meters.push_back(std::move(item));
}

// A meter with an internal resistance stays in the copy as a resistor of that value; what its
// reading shows is said once the whole copy is known (resistiveShown).
void keepResistiveMeter(const CNodePtr& meter, const CNodePtr& group, MeterInfo& info)
{
    // Taken before the node is rewritten below, since kind and value hold the meter's kind and
    // reading only until then.
    MeterItem item = meterItem(meter);
    item.resistive = true;
    item.position = group;
    if (!item.reading.empty())
        info.readings.push_back({(meter->kind == "A" ? "I_" : "U_") + meter->name, item.reading, item.label});
    info.meters.push_back(std::move(item));
    meter->origKind = meter->kind;
    meter->kind = "R";
    meter->value = meter->ownR;
    meter->knownU.clear();
    meter->knownI.clear();
    meter->knownP.clear();
}

// Marks where a meter's position leads: to node's replacement when node is held.
void recordMove(std::map<std::string, CNodePtr>& moved, std::set<const CNode*>& held, const CNodePtr& from,
                const CNodePtr& to)
{
    // Keyed by id because resolveMoved looks up by id. The hold passes on to the replacement, or a
    // later fold could merge away the group the meter now refers to.
    moved[from->id] = to;
    if (held.count(from.get())) held.insert(to.get());
}

// What an ideal meter shows, in words: "strømmen gennem modstand R2", "kildespændingen".
std::string shownQuantity(const MeterItem& m)
{
    const bool ammeter = m.kind == "A";
    const CNodePtr& t = m.target;
    if (t->id == "root") return ammeter ? "den samlede strøm" : "kildespændingen";
    // A resistive meter has kind R by now; origKind lets the text still call it a meter.
    const std::string& kind = t->origKind.empty() ? t->kind : t->origKind;
    const std::string where = t->isGroup ? groupName(t) : app::toLowerAscii(kindNames.at(kind)) + " " + t->name;
    return ammeter ? "strømmen gennem " + where : "spændingen over " + where;
}

// What a meter with an internal resistance shows, in words, from where it sits in root: an ammeter
// the current of its series path ("den samlede strøm" in the root's), a voltmeter the voltage over
// what it is parallel with ("kildespændingen" across the whole circuit); the one other member by
// its name, several by their group's.
std::string resistiveShown(const MeterItem& m, const CNodePtr& root)
{
    const CNodePtr& g = m.position;
    const bool ammeter = m.kind == "A";
    // An ammeter measures other parts only in a series group, a voltmeter only in a parallel one.
    // Anywhere else it shows just its own current or voltage.
    const bool measures = g->kind == (ammeter ? "S" : "P");
    if (!measures) return ammeter ? "strømmen i sin egen gren" : "spændingen over sig selv";
    // A group that is the root's only member spans the whole source: in S{P{R,V}} the voltmeter
    // shows the source voltage.
    const bool whole = g == root || (root->children.size() == 1 && root->children.front() == g);
    if (whole) return ammeter ? "den samlede strøm" : "kildespændingen";
    std::vector<CNodePtr> others;
    for (const CNodePtr& member : g->children)
        if (member->name != m.name && !isMeter(member)) others.push_back(member);
    std::string where = groupName(g);
    if (others.size() == 1) {
        const CNodePtr& t = others.front();
        const std::string& kind = t->origKind.empty() ? t->kind : t->origKind;
        where = t->isGroup ? groupName(t) : app::toLowerAscii(kindNames.at(kind)) + " " + t->name;
    }
    return ammeter ? "strømmen gennem " + where : "spændingen over " + where;
}

SheetStep meterStep(std::string title, StepBody body)
{
    SheetStep step;
    step.title = std::move(title);
    setBody(step, std::move(body));
    step.rule = rule::meter;
    return step;
}

// Looks at the tree c holds at the moment. Drawn as S{P{R,V},A} with ideal meters it has a group,
// but the folded copy S{R} has none.
bool rootHasGroup(const Circuit& c)
{
    for (const auto& member : c.root->children)
        if (member->isGroup) return true;
    return false;
}

void explainIdealMeter(const Circuit& c, const MeterItem& m, std::map<std::string, double>& values,
                       std::vector<SheetStep>& steps)
{
    const bool ammeter = m.kind == "A";
    double v = valueOrNaN(&values, m.var);
    if (!std::isfinite(v) && ammeter && std::isfinite(valueOrNaN(&values, "I")) && c.mode == CircuitMode::ac &&
        !rootHasGroup(c))
        v = values["I"];
    if (!std::isfinite(v)) return;
    const std::string own = (ammeter ? "I_" : "U_") + m.name;
    // The steps need a value under m.var, which the fallback above may have supplied. Setting it
    // in a copy keeps it out of the caller's values; only the meter's own name is written back.
    std::map<std::string, double> copy = values;
    copy[m.var] = v;
    const Calc calc = calcWithSteps(own, m.var, copy, ammeter ? "A" : "V");
    steps.push_back(meterStep(ammeter ? "Amperemeteret " + m.name + " sidder i serie og viser strømmen dér"
                                      : "Voltmeteret " + m.name + " sidder parallelt og viser spændingen dér",
                              calc.body()));
    values[own] = v;
}

void explainResistiveMeter(const MeterItem& m, const std::map<std::string, double>& values,
                           std::vector<SheetStep>& steps)
{
    const bool ammeter = m.kind == "A";
    const std::string own = (ammeter ? "I_" : "U_") + m.name;
    // The meter was solved as a resistor under its own name, so its current or voltage is looked
    // up directly and needs no further calculation.
    const double w = valueOrNaN(&values, own);
    if (!std::isfinite(w)) return;
    const EqStep row{app::htmlValueSpan(own), "<b>" + app::figureQuantity(w, ammeter ? "A" : "V") + "</b>",
                     "regnet som en modstand i kredsen", false};
    steps.push_back(
        meterStep((ammeter ? "Amperemeteret " : "Voltmeteret ") + m.name + " (med indre modstand) viser " + m.shows,
                  equationPart({row})));
}

}  // namespace

// Rewrites the copy's groups in place, depth first, building a new member list for each instead of
// erasing while iterating. Names must be assigned beforehand, as items and messages copy them. The
// copy is usable only if error is still empty at the end.
void checkMeters(const CNodePtr& group, MeterInfo& info, std::string& error)
{
    if (!group->isGroup) return;
    std::vector<CNodePtr> kept;
    kept.reserve(group->children.size());
    for (const auto& member : group->children) {
        if (!isMeter(member)) {
            checkMeters(member, info, error);
            kept.push_back(member);
            continue;
        }
        const app::QuantityReading ownR = app::readQuantity(member->ownR, cellUnit(*member, "r"));
        if (ownR.ok()) {
            // Read, yet perhaps two ways ("4.700"): asked, not solved with.
            const std::string question = cellReadingProblem(ownR, cellVarName(member, "r"));
            if (!question.empty()) error = question;
            keepResistiveMeter(member, group, info);
            kept.push_back(member);
        } else {
            // An inner resistance typed in another unit is refused, not taken for an ideal meter.
            const std::string refusal = circuitUnitRefusal(ownR, cellVarName(member, "r"));
            if (!refusal.empty()) error = refusal;
            takeIdealMeter(member, group, info, error);
        }
    }
    group->children = std::move(kept);
}

// Folds from the leaves up, so a fold further down can trigger one above. With an ideal ammeter
// gone from S{P{S{R,A},R}}, the inner S holds one resistor and is replaced by it; the recorded
// move makes the ammeter show that resistor's current.
CNodePtr normalizeMeterTree(const CNodePtr& node, std::map<std::string, CNodePtr>& moved, std::set<const CNode*>& held)
{
    if (!node->isGroup) return node;
    std::vector<CNodePtr> results;
    results.reserve(node->children.size());
    for (const auto& child : node->children) {
        CNodePtr result = normalizeMeterTree(child, moved, held);
        // No move is recorded for a dropped group, so a meter that sat there still resolves to the
        // empty group, which prepareMeters checks for.
        if (result->isGroup && result->children.empty()) continue;
        results.push_back(std::move(result));
    }
    std::vector<CNodePtr> members;
    members.reserve(results.size());
    for (const auto& result : results) {
        const bool sameKind = result->isGroup && result->kind == node->kind;
        // A held group with siblings stays whole, because merging would lose the quantity its
        // meter shows. In S{P{S{R,R},V},R} the P folds into the inner S, which stays apart so that
        // the voltage over its two resistors keeps a name. Without siblings it covers the same
        // parts as node, and merging loses nothing.
        if (sameKind && !(held.count(result.get()) && results.size() > 1)) {
            recordMove(moved, held, result, node);
            members.insert(members.end(), result->children.begin(), result->children.end());
        } else {
            members.push_back(result);
        }
    }
    node->children = std::move(members);
    // The root stays even with one member, since the circuit needs a group on top.
    if (node->id != "root" && node->children.size() == 1) {
        CNodePtr only = node->children.front();
        recordMove(moved, held, node, only);
        return only;
    }
    return node;
}

// Follows the moves from node to node, as a replacement may itself have been replaced, and stops
// at one that has no move or leads to itself.
CNodePtr resolveMoved(const std::map<std::string, CNodePtr>& moved, CNodePtr node)
{
    for (int step = 0; step < kMaxMoves && node; ++step) {
        auto it = moved.find(node->id);
        if (it == moved.end() || it->second == node) break;
        node = it->second;
    }
    return node;
}

// Returns null when there are no meters. If message is set, c keeps its drawn tree and there is
// nothing to solve; otherwise c holds the reduced copy and the caller must hand the result to
// restoreMeters afterwards.
std::shared_ptr<MeterInfo> prepareMeters(Circuit& c)
{
    if (!hasMeter(c.root)) return nullptr;
    // Comes before cloning, so that the drawn tree and the copy carry the same names.
    assignNames(c);
    auto info = std::make_shared<MeterInfo>();
    info->root = c.root;

    CNodePtr copy = cloneTree(c.root);
    std::string error;
    checkMeters(copy, *info, error);
    if (!error.empty()) {
        info->message = error;
        return info;
    }
    // Has to wait until checkMeters has been through the whole copy, and to come before folding,
    // while the positions are still groups in the tree.
    for (MeterItem& m : info->meters) {
        if (!m.resistive) continue;
        m.shows = resistiveShown(m, copy);
        for (MeterReading& reading : info->readings)
            if (reading.desc == m.label) reading.desc += " viser " + m.shows;
    }

    std::map<std::string, CNodePtr> moved;
    std::set<const CNode*> held;
    // Resistive meters hold nothing: they stay in the tree as resistors and their wording is
    // already settled.
    for (const auto& m : info->meters)
        if (m.position && !m.resistive) held.insert(m.position.get());
    CNodePtr newRoot = normalizeMeterTree(copy, moved, held);
    // Only ideal meters were drawn; a resistive one would have stayed as a resistor.
    if (newRoot->children.empty()) {
        info->message = "Tegn mindst én komponent ud over målerne.";
        return info;
    }

    for (auto& m : info->meters) {
        if (m.resistive) continue;
        const bool ammeter = m.kind == "A";
        CNodePtr target = resolveMoved(moved, m.position);
        // In S{P{S{A},R}} the inner S is left empty, so the ammeter alone would short the resistor
        // beside it.
        if (ammeter && target->isGroup && target->kind == "S" && target->id != "root" && target->children.empty()) {
            info->message = m.name + " sidder alene i en gren og kortslutter den.";
            return info;
        }
        // The variable must be named after the node that survived folding, as that is the one in
        // the solved tree.
        m.target = target;
        m.var = ammeter ? currentVarName(target) : voltageVarName(target);
        if (!m.reading.empty()) info->readings.push_back({m.var, m.reading, m.label + " viser " + shownQuantity(m)});
    }
    c.root = newRoot;
    c.transient = true;
    return info;
}

// Accepts the null that prepareMeters gives for a circuit without meters. The restored flag makes
// a second call do nothing, so a root set in the meantime is not overwritten.
void restoreMeters(Circuit& c, const std::shared_ptr<MeterInfo>& info)
{
    if (!info || info->restored) return;
    c.root = info->root;
    c.transient = false;
    info->restored = true;
}

// Adds an I_ or U_ entry to values for each ideal meter it can explain. A meter without a finite
// value gets no step.
std::vector<SheetStep> meterReadingsHtml(const Circuit& c, const std::shared_ptr<MeterInfo>& info,
                                         std::map<std::string, double>& values)
{
    std::vector<SheetStep> steps;
    if (!info) return steps;
    for (const auto& m : info->meters) {
        if (m.resistive)
            explainResistiveMeter(m, values, steps);
        else
            explainIdealMeter(c, m, values, steps);
    }
    return steps;
}

}  // namespace fl
