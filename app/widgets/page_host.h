#pragma once
// What pages and dialogs need of the main window: opening a page, the page shown before, the
// recent-results bar, the step-by-step setting, the program's links and the owner of background
// work. app::MainWindow implements it, so widgets stand below the window and reach it only
// through this. The school synchronisation has its own (school/sync_host.h).

#include <QString>

#include <functional>
#include <string>

class QObject;
class QWidget;

namespace app {

class BackgroundWork;

class PageHost {
public:
    virtual ~PageHost() = default;

    // Opens the page of a route id or formula id.
    virtual void navigate(const QString& id) = 0;
    // The route shown before the current one; empty until a second page was opened.
    virtual QString previousRoute() const = 0;
    // Acts on the program's own links ("go:", "gl:", "it:"); ignores every other target.
    virtual void handleLink(const QString& href) = 0;
    // Pushes a finite result onto the recent-results bar.
    virtual void addResult(const std::string& name, double value, const std::string& unit) = 0;
    // Whether step-by-step mode is on.
    virtual bool stepMode() const = 0;
    // Calls onChange with the new step mode on every change, on the user-interface thread,
    // until context or the host is destroyed.
    virtual void watchStepMode(QObject* context, std::function<void(bool)> onChange) = 0;
    // The window that dialogs and connections made for a page belong to.
    virtual QWidget* hostWidget() = 0;
    // Where work that would keep the window waiting runs; shutdown waits for it.
    virtual BackgroundWork& background() = 0;

protected:
    PageHost() = default;
    PageHost(const PageHost&) = default;
    PageHost& operator=(const PageHost&) = default;
};

}  // namespace app
