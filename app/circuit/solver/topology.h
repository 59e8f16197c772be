#pragma once
// The shape of a circuit as the solver writes its steps.

namespace fl {

// A direct-current circuit; an alternating-current one of parts in series, of one parallel
// group, or of groups inside groups.
enum class CircuitTopology { dc, series, parallel, mixed };

}  // namespace fl
