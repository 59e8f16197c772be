#pragma once
// Copies the school profile (the teacher's switched-off features and the profile's name) into
// the display configuration: the profile last obtained from the server, kept under
// "school_profile" (empty when none was ever obtained).

namespace app {

void applySchoolProfile();

}  // namespace app
