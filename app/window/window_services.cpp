// The main window's display settings, recent results and status bar: the popover's reports
// become the window's signals, with the window's own updates done first.

#include "window/main_window.h"

#include "core/config.h"
#include "core/palette.h"
#include "core/theme.h"
#include "window/recent_results.h"
#include "window/settings_popover.h"
#include "window/status_bar.h"

#include <utility>

namespace app {

SettingsPopover* MainWindow::settingsPopover()
{
    if (!popover_) {
        // Its controls start from the settings as they are now.
        popover_ = new SettingsPopover(this);
        connectSettings();
    }
    return popover_;
}

void MainWindow::connectSettings()
{
    connect(popover_, &SettingsPopover::settingChanged, this, [this](SettingId id) {
        switch (id) {
        case SettingId::stepMode:
            // Step mode re-renders no page: only the result areas switch their reveal.
            statusSummary();
            emit stepModeChanged(appConfig().stepMode);
            break;
        case SettingId::rounding:
        case SettingId::decimalComma:
            updateResultsList();
            emit settingsChanged();
            break;
        case SettingId::textScale:
            fitBodyToTextScale(textScale());
            buildNavTree();
            emit settingsChanged();
            emit themeChanged();
            break;
        case SettingId::theme:
            emit themeChanged();
            break;
        default:
            break;
        }
    });
}

bool MainWindow::stepMode() const
{
    return appConfig().stepMode;
}

void MainWindow::watchStepMode(QObject* context, std::function<void(bool)> onChange)
{
    connect(this, &MainWindow::stepModeChanged, context, std::move(onChange));
}

QWidget* MainWindow::hostWidget()
{
    return this;
}

BackgroundWork& MainWindow::background()
{
    return background_;
}

void MainWindow::addResult(const std::string& name, double value, const std::string& unit)
{
    resultsBar_->addResult(name, value, unit);
}

void MainWindow::updateResultsList()
{
    resultsBar_->updateResultsList();
}

void MainWindow::statusSummary()
{
    statusBar_->updateSummary();
}

}  // namespace app
