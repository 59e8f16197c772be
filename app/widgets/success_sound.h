#pragma once
// The sound of a right answer, which the user can switch off with "ov_lyd".

#include <functional>

namespace app {

// The stored boolean "ov_lyd"; missing or not a boolean counts as on.
bool successSoundOn();
// The system's information sound when successSoundOn().
void playSuccessSound();

// Replaces what plays the sound (tests listen here); an empty function restores the system beep.
// Returns the previous player.
std::function<void()> setSuccessSoundPlayer(std::function<void()> player);

}  // namespace app
