#pragma once
// The voltage field of the pages that offer a single- or three-phase network.

namespace app {

class ValueField;

// The usual voltage of the network (230 V single-phase, 400 V three-phase): set when the text
// is blank or still one of the two usual voltages, left alone when the user typed another.
void syncUsualVoltage(ValueField* field, bool singlePhase);

}  // namespace app
