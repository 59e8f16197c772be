#pragma once
// Copies the school profile (the teacher's switched-off features and the profile's name) into
// the display configuration. Until the school link exists the profile is empty.

namespace app {

void applySchoolProfile();

}  // namespace app
