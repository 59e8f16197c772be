#pragma once
// The settings popover under the header's "⚙": one control for each row of the settings table
// (core/settings.h) that has a label, in table order — a check box, or a list of the row's
// choices. A control acts at once: it stores the value, the program takes it (the display
// configuration, the text size, the theme), then the popover reports the change; the main window
// turns the report into its own settingsChanged / themeChanged / stepModeChanged signals.

#include "core/settings.h"

#include <QFrame>

class QVBoxLayout;

namespace app {

class SettingsPopover : public QFrame {
    Q_OBJECT
public:
    // The controls start from the display configuration, the text scale and the theme mode;
    // nothing is reported while they are set. Each control's object name is its setting's key.
    explicit SettingsPopover(QWidget* parent);
    ~SettingsPopover() override;

    // Shows the popover with its top-right corner 6 px below the button's bottom-right corner.
    void showBelow(QWidget* button);

    // What every control does with the value chosen: stores it, lets the program take the stored
    // value, fits the popover to its controls again and reports the change.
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
