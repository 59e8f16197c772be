// The main window's display settings, recent results and status bar: the window's parts hear
// the settings they show, and the pages what each setting's row asks of them.

#include "window/main_window.h"

#include "core/config.h"
#include "core/palette.h"
#include "core/setting_changes.h"
#include "core/settings.h"
#include "window/recent_results.h"
#include "window/settings_popover.h"
#include "window/status_bar.h"

#include <utility>

namespace app {

SettingsPopover* MainWindow::settingsPopover()
{
    // Its controls start from the settings as they are now.
    if (!popover_) popover_ = new SettingsPopover(this);
    return popover_;
}

void MainWindow::connectSettings()
{
    // The sidebar's width and the tree's fonts follow the text size.
    connect(&settingNotifier(SettingId::textScale), &SettingNotifier::changed, this, [this] {
        fitBodyToTextScale(textScale());
        buildNavTree();
    });
    // Only the result areas switch their reveal: no page is written again.
    connect(&settingNotifier(SettingId::stepMode), &SettingNotifier::changed, this,
            [this] { emit stepModeChanged(stepMode()); });
    for (const Setting& setting : allSettings()) {
        const PagesFollow pages = setting.pages;
        if (pages == PagesFollow::none) continue;
        connect(&settingNotifier(setting.id), &SettingNotifier::changed, this, [this, pages] {
            if (rewritesPages(pages)) emit settingsChanged();
            if (restylesPages(pages)) emit themeChanged();
        });
    }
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

void MainWindow::statusSummary()
{
    statusBar_->updateSummary();
}

}  // namespace app
