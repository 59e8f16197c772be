#pragma once
// A setting the user changes while the program runs, heard by whoever uses it: each user
// connects to the notifier of its own setting, as a widget's users connect to its signals, so no
// switch routes a change to its users. Every write of a setting is storeSetting, wherever it is
// made (the settings popover, a page's own box, a dialog): what the program keeps a copy of to run
// with (the display configuration, the text scale, the theme) takes the stored value, then the
// users hear of it, once. User-interface thread only.

#include "core/json.h"
#include "core/settings.h"

#include <QObject>

#include <functional>

namespace app {

// The changes of one setting; one for each setting, made on first use and kept for the run.
class SettingNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // The setting was stored and the program runs with it.
    void changed();
};

SettingNotifier& settingNotifier(SettingId id);

// What the program runs with: its copy of the setting, else the stored value.
Json runningSetting(SettingId id);

// Stores the value (writeSetting), lets the program's copy of the setting, where it keeps one,
// take what was stored, and then tells the setting's users through its notifier, once. The
// writer's own part, when given, runs before they hear: the popover, fitted and painted anew in the
// new look before the page in view follows.
void storeSetting(SettingId id, const Json& value, const std::function<void()>& beforeUsersHear = {});

}  // namespace app
