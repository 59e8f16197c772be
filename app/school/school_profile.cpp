/*
 * Replaces the locked pages and profile name in appConfig with the stored profile's; clearing
 * first unlocks features opened again.
 */
#include "school/school_profile.h"

#include "core/config.h"
#include "school/sync_run.h"

namespace app {

void applySchoolProfile()
{
    const SchoolProfile profile = storedSchoolProfile();
    AppConfig& config = appConfig();
    config.lockedPages.clear();
    for (const auto& id : profile.lockedPages) config.lockedPages.insert(id);
    config.profileName = profile.name;
}

}  // namespace app
