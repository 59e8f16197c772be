#pragma once
// Ammeters and voltmeters: before a solve the meters are taken out of a copy of the tree and
// what they show becomes given values; afterwards the drawn tree is put back and each meter
// gets an explanation step.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "circuit/model/circuit.h"
#include "core/sheet_records.h"

namespace fl {

struct MeterItem {
    std::string id;
    std::string name;
    std::string kind;        // "A" or "V"
    CNodePtr position;       // the group of the copied tree it sat in
    CNodePtr target;         // ideal meter: the node whose current or voltage it shows
    bool resistive = false;  // has an internal resistance and stays in as a resistor
    std::string reading;     // what it shows, trimmed; empty when not given
    std::string label;       // "amperemeter A1"
    std::string var;         // ideal meter: the variable it shows
    std::string shows;       // with an internal resistance: what it shows, in words ("strømmen gennem modstand R1")
};

struct MeterReading {
    std::string var;
    std::string text;
    std::string desc;
};

struct MeterInfo {
    CNodePtr root;  // the drawn tree, meters included
    std::vector<MeterItem> meters;
    std::vector<MeterReading> readings;
    bool restored = false;
    std::string message;  // why the circuit cannot be solved as drawn; empty when it can
};

// Empty when circuit c has no meter. Otherwise, without a message, c holds the meter-free
// tree and is transient until restoreMeters.
std::shared_ptr<MeterInfo> prepareMeters(Circuit& c);
// Puts the drawn tree back into c once; later calls and an empty record do nothing.
void restoreMeters(Circuit& c, const std::shared_ptr<MeterInfo>& info);
// One step per meter with something to show, from the solved values of circuit c; writes the
// readings of the explained ideal meters into values. Called after restoreMeters.
std::vector<SheetStep> meterReadingsHtml(const Circuit& c, const std::shared_ptr<MeterInfo>& info,
                                         std::map<std::string, double>& values);

// Restores the drawn tree on every way out of a solve, an exception included.
class MeterRestoreScope {
public:
    MeterRestoreScope(Circuit& c, std::shared_ptr<MeterInfo> info) : circuit_(c), info_(std::move(info)) {}
    ~MeterRestoreScope() { restoreMeters(circuit_, info_); }
    MeterRestoreScope(const MeterRestoreScope&) = delete;
    MeterRestoreScope& operator=(const MeterRestoreScope&) = delete;

private:
    Circuit& circuit_;
    std::shared_ptr<MeterInfo> info_;
};

// The steps of prepareMeters, open for tests.
// Strips the meters from a group of the copied tree, recording them; error gets the last
// rule break met.
void checkMeters(const CNodePtr& group, MeterInfo& info, std::string& error);
// Normalisation that drops empty groups and records in moved which node took the place of
// a spliced or collapsed group. A group in held (where a meter's position has led so far)
// is not spliced into a parent of its kind that has other members, so the meter keeps
// showing that group's quantity.
CNodePtr normalizeMeterTree(const CNodePtr& node, std::map<std::string, CNodePtr>& moved, std::set<const CNode*>& held);
// Follows the record from node, at most 50 moves.
CNodePtr resolveMoved(const std::map<std::string, CNodePtr>& moved, CNodePtr node);

}  // namespace fl
