#include "school/background_call.h"

#include "core/background_work.h"
#include "school/api_client.h"

#include <memory>

namespace app {

void callInBackground(BackgroundWork& background, QObject* receiver, std::function<void(ApiClient&)> work,
                      std::function<void()> done)
{
    // Set up here: the window's client is only touched on the window's thread.
    auto client = std::make_shared<ApiClient>();
    client->copySettingsFrom(interfaceClient());
    client->setStopCheck([&background] { return background.stopRequested(); });
    background.run(
        receiver, [client, work = std::move(work)] { work(*client); }, std::move(done));
}

}  // namespace app
