#pragma once
// The JSON form of a circuit (store, saved circuits, clipboard, tasks) and the storage of
// the current circuit under "kreds" (direct current) and "kreds_ac" (alternating current).

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "circuit/model/circuit.h"
#include "core/json.h"

namespace fl {

// Limits on a circuit, the same for the reader and the editor: deeper or larger trees are not
// circuits. Depth and node count include the root. The node limit keeps the drawing of the
// editor and of the sheets near a fifth of a second; a larger tree draws slower in proportion.
constexpr int maxCircuitDepth = 64;
constexpr int maxCircuitNodes = 101;
// Every text of a circuit (a value, an id, a source, the mode, the selection) holds at most
// maxCircuitTextChars characters, what the editor's fields take, and so at most six bytes each in
// JSON (a control character is written \u0001); the source has at most maxCircuitSources entries.
constexpr std::size_t maxCircuitTextChars = 16;
constexpr std::size_t maxCircuitTextJsonBytes = 6 * maxCircuitTextChars + 2;  // with the quotes
constexpr std::size_t maxCircuitSources = 16;
// What these limits allow a circuit as the program writes it (circuitToJson of a circuit that
// circuitFromJson read): per node, nine members of a name of at most four bytes with a colon,
// a comma and a text (the member list of a group takes no more than a text); then the sources,
// and the circuit's own members.
constexpr std::size_t maxCircuitJsonBytes =
    static_cast<std::size_t>(maxCircuitNodes) * (2 + 9 * (4 + 1 + 1 + maxCircuitTextJsonBytes)) + 2 +
    maxCircuitSources * (2 * maxCircuitTextJsonBytes + 2) + 64 + 2 * maxCircuitTextJsonBytes;

// Saved circuits ("kreds_saved"): at most this many, under names of at most this many characters
// as a person counts them, and of at most this many UTF-8 bytes (60 characters of any script; a
// long emoji sequence is one character of many bytes).
constexpr std::size_t maxSavedCircuits = 100;
constexpr std::size_t maxSavedCircuitNameChars = 60;
constexpr std::size_t maxSavedCircuitNameBytes = 4 * maxSavedCircuitNameChars;

// Empty when the tree (root included) is within the limits above, else the Danish reason.
std::string circuitLimitMessage(const CNodePtr& root);

// The stored text of a mode: "dc", "ac".
const char* circuitModeText(CircuitMode mode);
// The mode of a circuit's JSON: alternating current when its "mode" is exactly "ac", else direct
// current (a circuit read is written back with the mode it acts as).
CircuitMode circuitModeFromJson(const app::Json& json);

app::Json circuitToJson(const Circuit& circuit);
app::Json nodeToJson(const CNodePtr& node);
// False (circuit and nextNodeId untouched) when the value is not a circuit: not an object
// with an object "src" and an object "root" holding an array "ch", or a tree with an
// unknown kind, a second "root" id, a member list on a component or none on a group, or
// beyond the limits above (a text longer than maxCircuitTextJsonBytes included). A node whose id an earlier node
// already has gets a fresh one. The parts keep the names stored with them ("n"); when one is not a name the program
// gives (namesReadable), none is kept and the parts are named in order.
bool circuitFromJson(const app::Json& json, Circuit& circuit);
// Whether circuitFromJson would read the value; touches nothing (any thread).
bool circuitJsonFits(const app::Json& json);
// Whether the value has a stored circuit's form, an object with an object "root", read or not: what
// a circuit set aside holds (any thread).
bool circuitShaped(const app::Json& json);
// Reads a node and its subtree; members of the wrong type read as empty texts.
CNodePtr nodeFromJson(const app::Json& json);

// The stored circuit of the store mode, or a new one. A stored value that is no circuit is
// first kept aside under the key + "_ulaest" (a free variant of it) and a notice is left.
Circuit loadCircuit();
// The stored circuit of the mode as loadCircuit reads it; the store mode is left as it was.
Circuit storedCircuit(CircuitMode mode);
// The notices of the circuits of the mode kept aside since the last call for it, oldest first;
// each is handed out once, whichever page's load set the circuit aside.
std::vector<std::string> takeCircuitLoadNotices(CircuitMode mode);
// Stores the current circuit under storeKey(), unless it is transient.
void saveCurrentCircuit();
// Keeps the old circuit and loads the stored one of the mode.
void setCircuitMode(CircuitMode mode);
// Empty until the first setCircuitMode, then its mode.
std::optional<CircuitMode>& storeMode();
// "kreds_ac" in alternating-current mode, "kreds" otherwise.
std::string storeKey();

}  // namespace fl
