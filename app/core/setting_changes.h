#pragma once
// A setting the user changes while the program runs, heard by whoever uses it: each user
// connects to the notifier of its own setting, as a widget's users connect to its signals, so no
// switch routes a change to its users. What the program keeps a copy of to run with (the display
// configuration, the text scale, the theme) takes the stored value before any user hears of it.
// User-interface thread only.

#include "core/json.h"
#include "core/settings.h"

#include <QObject>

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

// Stores the value (writeSetting) and lets the program's copy of the setting, where it keeps
// one, take what was stored; no user hears of it until the notifier says so.
void storeSetting(SettingId id, const Json& value);

}  // namespace app
