// What the teacher's server changes reaches the user here: notices, the manual refresh, and the
// re-check of the switched-off pages after a new school profile.

#include "window/main_window.h"

#include "core/config.h"
#include "core/qt_convert.h"
#include "core/store.h"
#include "formulas/lookups.h"
#include "school/locked_page.h"
#include "widgets/page.h"
#include "window/notices.h"

#include <QPushButton>
#include <QStackedWidget>
#include <QTime>

#include <exception>
#include <utility>

namespace app {

void MainWindow::showNotice(const QString& html, const QString& key)
{
    noticeFrame_->showNotice(html, key);
}

void MainWindow::setSyncStarter(std::function<void()> starter)
{
    syncStarter_ = std::move(starter);
}

void MainWindow::startRefresh()
{
    if (!syncStarter_) return;
    refreshButton_->setEnabled(false);
    refreshButton_->setText(QStringLiteral("Henter…"));
    try {
        syncStarter_();
    } catch (const std::exception&) {
        // No run was started, so no result will come back to re-enable the button.
        enableRefresh();
    }
}

void MainWindow::enableRefresh()
{
    refreshButton_->setEnabled(true);
    refreshButton_->setText(QStringLiteral("↻  Opdatér"));
}

void MainWindow::refreshFinished(const QString& html)
{
    enableRefresh();
    showNotice(html, QString());
}

void MainWindow::recheckLocks()
{
    const AppConfig& config = appConfig();
    const bool changed = config.lockedPages != knownLocks_ || config.profileName != knownProfile_;
    knownLocks_ = config.lockedPages;
    knownProfile_ = config.profileName;

    if (changed) {
        // Every page may show what was switched on or off; a running exam is not interrupted.
        const QString keep = currentRoute_ == QLatin1String("eksamen") ? currentRoute_ : QString();
        for (auto it = pages_.begin(); it != pages_.end();) {
            if (it->first == keep) {
                ++it;
                continue;
            }
            // A dropped page re-renders nothing more: the signals below are for the pages kept.
            disconnect(this, nullptr, it->second, nullptr);
            stack_->removeWidget(it->second);
            it->second->deleteLater();
            it = pages_.erase(it);
        }
    }

    buildNavTree();
    emit settingsChanged();

    QString target = currentRoute_;
    if (currentRoute_ == QLatin1String("laast")) {
        const std::string refused = stateString(kLockedPageKey, "");
        if (!refused.empty() && fl::isPageOpen(refused)) target = toQ(refused);
    }
    if (!fl::isPageOpen(toStd(target))) target = QStringLiteral("hjem");
    if (!changed && target == currentRoute_) return;
    navigate(target);
}

QString MainWindow::describeTeacherChanges(const std::set<std::string>& before) const
{
    return app::describeTeacherChanges(before, appConfig().lockedPages, QTime::currentTime());
}

}  // namespace app
