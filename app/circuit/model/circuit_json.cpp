#include "circuit/model/circuit_json.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "circuit/model/names.h"
#include "core/store.h"
#include "core/store_keys.h"
#include "core/strings.h"

namespace fl {

namespace {

constexpr int kLargestCountedId = 1000000000;  // larger id numbers would overflow the counter

void putText(app::Json& out, const char* key, const std::string& text)
{
    out[key] = app::Json(text);
}

bool knownKind(const std::string& kind)
{
    static const std::set<std::string> kinds = {"R", "L", "C", "A", "V", "S", "P"};
    return kinds.count(kind) != 0;
}

// The characters of a UTF-8 text as the editor's fields count them: one per character, two for
// one beyond the first 65,536.
std::size_t fieldChars(const std::string& text)
{
    std::size_t count = 0;
    for (unsigned char byte : text)
        if ((byte & 0xC0) != 0x80) count += byte >= 0xF0 ? 2 : 1;
    return count;
}

// A text member that is missing or of another kind reads as empty; a text must fit the limits.
bool textFits(const app::Json& value)
{
    return !value.isString() || (fieldChars(value.text) <= maxCircuitTextChars &&
                                 app::jsonEscapedSize(value.text) <= maxCircuitTextJsonBytes);
}

bool nodeTextsFit(const app::Json& json)
{
    for (const char* key : {"k", "id", "n", "v", "U", "I", "P", "r", "R"})
        if (!textFits(json.get(key))) return false;
    return true;
}

// A node below the root must have a known kind, an id other than the root's, and a member
// list exactly when it is a group.
bool validNode(const app::Json& json, int depth, int& nodes)
{
    if (++nodes > maxCircuitNodes || depth > maxCircuitDepth || !nodeTextsFit(json)) return false;
    const app::Json& kind = json.get("k");
    if (!kind.isString() || !knownKind(kind.text)) return false;
    if (json.get("id").str() == "root") return false;  // names and variables treat it as the whole circuit
    const bool group = kind.text == "S" || kind.text == "P";
    const app::Json& members = json.get("ch");
    if (!group) return !json.has("ch");
    if (!members.isArray()) return false;
    for (const auto& member : members.items)
        if (!validNode(member, depth + 1, nodes)) return false;
    return true;
}

bool validRoot(const app::Json& root)
{
    if (!nodeTextsFit(root)) return false;
    int nodes = 1;
    for (const auto& member : root.get("ch").items)
        if (!validNode(member, 2, nodes)) return false;
    return true;
}

// The number after "n" in an id, read like atoi (leading digits, 0 when none); -1 when the
// id does not count or the number is too large to count.
int idNumber(const std::string& id)
{
    if (id.size() < 2 || id[0] != 'n') return -1;
    long long number = 0;
    for (std::size_t i = 1; i < id.size() && app::isDigit(id[i]); ++i) {
        number = number * 10 + (id[i] - '0');
        if (number > kLargestCountedId) return -1;
    }
    return static_cast<int>(number);
}

void bumpNextNodeId(const CNodePtr& root)
{
    int largest = 0;
    forEachNode(root, [&largest](const CNodePtr& node) { largest = std::max(largest, idNumber(node->id)); });
    nextNodeId() = std::max(nextNodeId(), largest + 1);
}

// Gives a node without an id, or with the id of an earlier node, a fresh one, so a click
// finds the node clicked.
void freshDuplicateIds(const CNodePtr& root)
{
    std::set<std::string> seen;
    forEachNode(root, [&](const CNodePtr& node) {
        if (!node->id.empty() && seen.insert(node->id).second) return;
        do node->id = "n" + app::intToString(nextNodeId()++);
        while (!seen.insert(node->id).second);
    });
}

void measure(const CNodePtr& node, int depth, int& deepest, int& nodes)
{
    deepest = std::max(deepest, depth);
    ++nodes;
    for (const auto& member : node->children) measure(member, depth + 1, deepest, nodes);
}

// The notices of circuits kept aside and not yet told, with the mode of the key each was under.
std::vector<std::pair<CircuitMode, std::string>>& loadNotices()
{
    static std::vector<std::pair<CircuitMode, std::string>> notices;
    return notices;
}

std::string keyOf(CircuitMode mode)
{
    return mode == CircuitMode::ac ? "kreds_ac" : "kreds";
}

const char* const kAsideSuffix = "_ulaest";

// Each type's circuit, and what was set aside from it: read only to find a free name, kept for
// the user, whom the notice told where, when it has a circuit's form.
const app::ReadStoreKeys circuitKeys([] {
    app::StoreKeys keys;
    for (const CircuitMode mode : {CircuitMode::dc, CircuitMode::ac}) {
        keys.push_back({keyOf(mode), circuitJsonFits});
        keys.push_back(app::setAsideStoreKeys(keyOf(mode) + kAsideSuffix, circuitShaped));
    }
    return keys;
});

bool readInto(const std::string& key, Circuit& circuit)
{
    return circuitFromJson(app::dataStore().get(key, app::Json()), circuit);
}

// Reads the circuit under the mode's key; a stored value there that is no circuit is first kept
// under a free "_ulaest" key.
bool readOrSetAside(CircuitMode mode, Circuit& circuit)
{
    const std::string key = keyOf(mode);
    const app::Json stored = app::dataStore().get(key, app::Json());
    if (circuitFromJson(stored, circuit)) return true;
    if (stored.isNull()) return false;
    std::string aside = key + kAsideSuffix;
    for (int n = 2; !app::dataStore().get(aside, app::Json()).isNull(); ++n)
        aside = key + kAsideSuffix + "-" + app::intToString(n);
    app::dataStore().put(aside, stored);
    app::dataStore().remove(key);
    loadNotices().emplace_back(mode, "Det gemte kredsløb kunne ikke læses og er lagt til side i brugerdata under \"" +
                                         aside + "\". Du begynder på et nyt kredsløb.");
    return false;
}

}  // namespace

const char* circuitModeText(CircuitMode mode)
{
    return mode == CircuitMode::ac ? "ac" : "dc";
}

CircuitMode circuitModeFromJson(const app::Json& json)
{
    const app::Json& mode = json.get("mode");
    return mode.isString() && mode.text == circuitModeText(CircuitMode::ac) ? CircuitMode::ac : CircuitMode::dc;
}

app::Json nodeToJson(const CNodePtr& node)
{
    app::Json out = app::Json::object();
    putText(out, "k", node->kind);
    putText(out, "id", node->id);
    // The name a student has drawn on paper stays with its part when the circuit is read again.
    if (!node->name.empty() && node->id != "root") putText(out, "n", node->name);
    if (node->isGroup) {
        auto& members = out["ch"].arr();
        for (const auto& child : node->children) members.push_back(nodeToJson(child));
        putText(out, "R", node->knownR);
    } else {
        putText(out, "v", node->value);
        putText(out, "r", node->ownR);
    }
    putText(out, "U", node->knownU);
    putText(out, "I", node->knownI);
    putText(out, "P", node->knownP);
    return out;
}

app::Json circuitToJson(const Circuit& circuit)
{
    app::Json out = app::Json::object();
    putText(out, "mode", circuitModeText(circuit.mode));
    app::Json& src = out["src"] = app::Json::object();
    for (const auto& [key, text] : circuit.src) putText(src, key.c_str(), text);
    out["root"] = nodeToJson(circuit.root);
    out["sel"] = circuit.sel.empty() ? app::Json() : app::Json(circuit.sel);
    return out;
}

CNodePtr nodeFromJson(const app::Json& json)
{
    auto node = std::make_shared<CNode>();
    node->kind = json.get("k").str();
    node->id = json.get("id").str();
    node->name = json.get("n").str();
    const app::Json& members = json.get("ch");
    if (members.isArray()) {
        node->isGroup = true;
        node->children.reserve(members.items.size());
        for (const auto& member : members.items) node->children.push_back(nodeFromJson(member));
    }
    node->value = json.get("v").str();
    node->knownU = json.get("U").str();
    node->knownI = json.get("I").str();
    node->knownP = json.get("P").str();
    node->ownR = json.get("r").str();
    node->knownR = json.get("R").str();
    return node;
}

bool circuitJsonFits(const app::Json& json)
{
    const app::Json& root = json.get("root");
    if (!json.isObject() || !root.isObject() || !root.get("ch").isArray() || !json.get("src").isObject()) return false;
    if (!textFits(json.get("mode")) || !textFits(json.get("sel"))) return false;
    // The sources read are added to a new circuit's own, and all of them are written again.
    const std::map<std::string, std::string> ownSources = Circuit().src;
    std::size_t sources = ownSources.size();
    for (const auto& [key, value] : json.get("src").members()) {
        if (!textFits(app::Json(key)) || !textFits(value)) return false;
        if (!ownSources.count(key) && ++sources > maxCircuitSources) return false;
    }
    return validRoot(root);
}

bool circuitShaped(const app::Json& json)
{
    return json.isObject() && json.get("root").isObject();
}

bool circuitFromJson(const app::Json& json, Circuit& circuit)
{
    if (!circuitJsonFits(json)) return false;
    const app::Json& root = json.get("root");

    circuit = Circuit();
    circuit.mode = circuitModeFromJson(json);
    for (const auto& [key, value] : json.get("src").members()) circuit.src[key] = value.str();
    circuit.root = nodeFromJson(root);
    circuit.root->id = "root";
    circuit.root->isGroup = true;
    circuit.root->name.clear();
    // Names a file gives that the program would not have given are all dropped: the parts are
    // then named in order, as in a file written before names were kept.
    if (!namesReadable(circuit.root)) forEachNode(circuit.root, [](const CNodePtr& node) { node->name.clear(); });
    circuit.sel = json.get("sel").str();
    bumpNextNodeId(circuit.root);
    freshDuplicateIds(circuit.root);
    return true;
}

std::string circuitLimitMessage(const CNodePtr& root)
{
    if (!root) return "";
    int deepest = 0, nodes = 0;
    measure(root, 1, deepest, nodes);
    if (deepest > maxCircuitDepth)
        return "Så dybt kan kredsløbet ikke bygges: grupperne kan højst ligge " +
               app::intToString(maxCircuitDepth - 2) + " lag inden i hinanden.";
    if (nodes > maxCircuitNodes)
        return "Kredsløbet kan højst have " + app::intToString(maxCircuitNodes - 1) + " dele (komponenter og grupper).";
    return "";
}

std::vector<std::string> takeCircuitLoadNotices(CircuitMode mode)
{
    std::vector<std::string> taken;
    auto& notices = loadNotices();
    for (auto it = notices.begin(); it != notices.end();) {
        if (it->first == mode) {
            taken.push_back(std::move(it->second));
            it = notices.erase(it);
        } else {
            ++it;
        }
    }
    return taken;
}

std::optional<CircuitMode>& storeMode()
{
    static std::optional<CircuitMode> mode;
    return mode;
}

namespace {

// The stored circuit of the mode, or a new one; with no mode, the one under "kreds" as stored.
Circuit loadCircuitOf(std::optional<CircuitMode> mode)
{
    Circuit c;
    if (!mode) return readOrSetAside(CircuitMode::dc, c) ? c : newCircuit();

    bool ok = readOrSetAside(*mode, c);
    if (mode == CircuitMode::dc && ok && c.mode == CircuitMode::ac) {
        // An alternating-current circuit kept under the direct-current key moves to its own.
        if (!app::dataStore().get(keyOf(CircuitMode::ac), app::Json()).isObject())
            app::dataStore().put(keyOf(CircuitMode::ac), circuitToJson(c));  // as the program writes it
        ok = false;
    }
    if (mode == CircuitMode::ac && !ok) {
        Circuit fromDc;
        if (readInto("kreds", fromDc) && fromDc.mode == CircuitMode::ac) {
            c = fromDc;
            ok = true;
        }
    }
    if (!ok) c = newCircuit();
    c.mode = *mode;
    return c;
}

}  // namespace

std::string storeKey()
{
    return keyOf(storeMode().value_or(CircuitMode::dc));
}

Circuit loadCircuit()
{
    return loadCircuitOf(storeMode());
}

Circuit storedCircuit(CircuitMode mode)
{
    return loadCircuitOf(mode);
}

void saveCurrentCircuit()
{
    const Circuit& c = currentCircuit();
    if (c.transient) return;
    assignNames(c);  // a part added since the last drawing is stored with its name
    app::dataStore().put(storeKey(), circuitToJson(c));
}

void setCircuitMode(CircuitMode mode)
{
    if (mode == storeMode() && currentCircuitLoaded()) return;
    if (mode != storeMode() && currentCircuitLoaded() && storeMode() && !currentCircuit().transient)
        saveCurrentCircuit();
    storeMode() = mode;
    setCurrentCircuit(loadCircuit());
}

}  // namespace fl
