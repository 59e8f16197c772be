#pragma once
// The settings popover under the header's "⚙": one control for each row of the settings table
// (core/settings.h) that has a label, in table order — a check box, or a list of the row's
// choices. A control acts at once: it stores the value, which the program's copy takes (the
// display configuration, the text size, the theme), then the setting's notifier tells whoever uses
// it (core/setting_changes.h) and the popover reports the change.

#include "core/settings.h"

#include <QFrame>

class QVBoxLayout;

namespace app {

class SettingsPopover : public QFrame {
    Q_OBJECT
public:
    // The controls start from what the program runs with (runningSetting) and show a change
    // written elsewhere; nothing is reported while they are set. Each control's object name is its
    // setting's key.
    explicit SettingsPopover(QWidget* parent);
    ~SettingsPopover() override;

    // Shows the popover with its top-right corner 6 px below the button's bottom-right corner.
    void showBelow(QWidget* button);

    // What every control does with the value chosen: stores it for the program to run with
    // (storeSetting), fits the popover to its controls again before the setting's users hear of
    // it, and then reports settingChanged.
    void setSetting(SettingId id, const Json& value);

signals:
    void settingChanged(app::SettingId id);

protected:
    // The window is cut to the rounded line, so no square corner stands outside it.
    void resizeEvent(QResizeEvent* event) override;

private:
    void addControl(QVBoxLayout* column, const Setting& setting);
    void refit();
    void fitToContents();
};

}  // namespace app
