#pragma once
// The settings popover's controls as a test finds them: by their object name, the setting's key.

#include "core/settings.h"
#include "window/settings_popover.h"

#include <QCheckBox>
#include <QComboBox>

namespace app::test {

// The list of a setting with choices; null when the popover shows none.
inline QComboBox* settingList(SettingsPopover* popover, SettingId id)
{
    return popover->findChild<QComboBox*>(QString::fromUtf8(settingOf(id).key));
}

// The check box of a setting without choices; null when the popover shows none.
inline QCheckBox* settingBox(SettingsPopover* popover, SettingId id)
{
    return popover->findChild<QCheckBox*>(QString::fromUtf8(settingOf(id).key));
}

}  // namespace app::test
