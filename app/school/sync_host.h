#pragma once
// What a synchronisation run needs of the main window: where it runs, where its result comes
// back to, and what that result changes there. app::MainWindow implements it; pages never see it.

#include <QString>

#include <set>
#include <string>

class QWidget;

namespace app {

class BackgroundWork;

class SyncHost {
public:
    virtual ~SyncHost() = default;

    // Where the run goes on; shutdown stops it and waits for it.
    virtual BackgroundWork& background() = 0;
    // The window whose thread the result is handed back to.
    virtual QWidget* hostWidget() = 0;

    // After a new school profile: the switched-off pages and the navigation follow it.
    virtual void recheckLocks() = 0;
    // What the teacher opened and switched off since before, as HTML.
    virtual QString describeTeacherChanges(const std::set<std::string>& before) const = 0;
    // Shows a teacher notice unless its key was closed before; an empty key always shows.
    virtual void showNotice(const QString& html, const QString& key) = 0;
    // A manual run has ended: the refresh button is usable again and html shows as a notice.
    virtual void refreshFinished(const QString& html) = 0;

protected:
    SyncHost() = default;
    SyncHost(const SyncHost&) = default;
    SyncHost& operator=(const SyncHost&) = default;
};

}  // namespace app
