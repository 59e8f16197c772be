#include "school/school_profile.h"

#include "core/config.h"

namespace app {

void applySchoolProfile()
{
    AppConfig& config = appConfig();
    config.lockedPages.clear();
    config.profileName.clear();
}

}  // namespace app
