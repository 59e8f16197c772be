#pragma once
// The program's one main window: header, sidebar with search and navigation tree, the page
// stack with the strips above it, and the status bar, all inside the central widget. Its parts
// are its own; tests find them by object name: "navSearch", "navTree", "sidebar", "pageStack"
// (each page in it named by its route), "resultsBar", "notice", "statusbar", "refreshButton",
// "gear" and "aboutButton".

#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/background_work.h"
#include "school/sync_host.h"
#include "widgets/page_host.h"
// Complete types, so that tests may use the window's strips and popover directly.
#include "window/notices.h"
#include "window/recent_results.h"
#include "window/settings_popover.h"
#include "window/status_bar.h"

class QCloseEvent;
class QEvent;
class QFrame;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

namespace app {

class Page;
class SystemSchemeWatcher;

// The sidebar's width at a text scale where the window has room: 280 px at 1.0, rounded half
// away from zero.
int sidebarWidth(double scale);
// The least width of the sidebar, to which it narrows in a narrow window, and the least width
// of the pages beside it, at a text scale.
int sidebarLeastWidth(double scale);
int pageLeastWidth(double scale);
// A window of this inner geometry made to fit the area (a screen's available geometry) with the
// frame the system adds around it: no larger than the area, moved into it.
QRect windowInsideArea(const QRect& inner, const QRect& area);

// The header's 30 px school mark, the large logo scaled smoothly, at a device pixel ratio.
QPixmap headerLogo(qreal ratio);

class MainWindow : public QMainWindow, public PageHost, public SyncHost {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Opens the page of a route id or formula id; every id ends on some page.
    void navigate(const QString& id) override;
    // The route on show, and the one shown before it (empty until a second page was opened).
    QString currentRoute() const;
    QString previousRoute() const override;
    // Acts on "go:", "gl:" and "it:" links; ignores every other target.
    void handleLink(const QString& href) override;

    // Pushes a finite result onto the recent-results bar (newest first, at most 10).
    void addResult(const std::string& name, double value, const std::string& unit) override;
    // Whether the step-by-step setting is on; result areas start from it.
    bool stepMode() const override;
    // onChange follows stepModeChanged until context or the window is destroyed.
    void watchStepMode(QObject* context, std::function<void(bool)> onChange) override;
    // The window itself.
    QWidget* hostWidget() override;
    // The window's background work, waited for before its pages go.
    BackgroundWork& background() override;

    // Shows a teacher notice unless its key was closed before; an empty key always shows.
    void showNotice(const QString& html, const QString& key) override;
    // What the refresh button starts: a manual synchronisation run. Until start-up gives one,
    // the button does nothing.
    void setSyncStarter(std::function<void()> starter);
    // A manual run has ended: the refresh button is usable again and the text shows as a notice.
    void refreshFinished(const QString& html) override;
    // After a new school profile: drops the cached pages when the switch-offs changed, rebuilds
    // the tree, re-renders the pages and moves the user off a page that is now switched off.
    void recheckLocks() override;
    // What the teacher opened and switched off since before, as the notice after a manual run.
    QString describeTeacherChanges(const std::set<std::string>& before) const override;

    // Step mode, rounding, decimal comma, text size, theme: made when first asked for, as no
    // first picture shows it.
    SettingsPopover* settingsPopover();

signals:
    void settingsChanged();
    void themeChanged();
    void stepModeChanged(bool on);
    void navigated(QString id);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;  // the search field's keys
    void closeEvent(QCloseEvent* event) override;

private:
    // Asks what closing would lose (a page's unfinished work, changes the disk would not take)
    // and stores the geometry; whether the window may close.
    bool closeAllowed();
    // Program links go to handleLink; only web and mail addresses leave the program.
    void followLink(const QString& href);
    // Rewrites the status bar's summary of the display settings.
    void statusSummary();
    // The refresh button's handler: starts a manual synchronisation run through the starter.
    void startRefresh();
    // Rebuilds the tree from the menu, the search text and the teacher's switch-offs.
    void buildNavTree();
    // A tree item clicked or activated: toggles a section or opens a page.
    void toggleNavSection(QTreeWidgetItem* item);
    // Return in the search field: opens the first hit.
    void openTreeItem();

    void buildHeader(QVBoxLayout* column);
    void buildBody(QVBoxLayout* column);
    // The sidebar's and the pages' widths for the text scale.
    void fitBodyToTextScale(double scale);
    void buildStatusBar(QVBoxLayout* column);
    void setUpSearchAndTree();
    void loadNavOpen();
    void storeNavOpen() const;
    void selectCurrentInTree();
    void restoreStoredGeometry();
    void systemSchemeChanged();
    // The window hears the settings it shows (the sidebar the text size) and tells the pages
    // what each setting's row asks (settingsChanged, themeChanged) or the result areas the step
    // mode (stepModeChanged), after its own parts have followed.
    void connectSettings();
    // What the first picture does not show: the window icon and the search field's clear button.
    void finishAfterFirstPaint();
    // Gives the refresh button back without a notice (no run was started).
    void enableRefresh();

    Page* pageFor(QString& route);
    void recordVisit(const QString& route, const QString& title);
    void showPage(Page* page);
    // The tree after a navigation, as a rebuild would show it: the section holding the page open,
    // the page its selection. Shown after the event that navigated has been handled: navigation
    // often starts inside the tree's own click signal.
    void showCurrentInTree();
    void scheduleCurrentInTree();

    QTreeWidget* tree_ = nullptr;
    QLineEdit* search_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    RecentResults* resultsBar_ = nullptr;    // recent results above the page stack; hidden until filled
    QWidget* sidebar_ = nullptr;             // narrows when the pages need the room
    QWidget* pageColumn_ = nullptr;          // notices, recent results and the page stack
    QPushButton* settingsButton_ = nullptr;  // "⚙": opens the settings popover
    QPushButton* aboutButton_ = nullptr;
    QPushButton* refreshButton_ = nullptr;
    std::function<void()> syncStarter_;   // empty until start-up gives it
    std::set<std::string> knownLocks_;    // switched-off page ids as last seen
    std::string knownProfile_;            // school profile name as last seen
    NoticeStrip* noticeFrame_ = nullptr;  // teacher-notice strip; hidden until a notice comes
    StatusBar* statusBar_ = nullptr;      // bottom strip
    std::map<QString, Page*> pages_;      // route id -> the page made for it, kept for the run
    QString currentRoute_;
    QString previousRoute_;
    // The line edit in the page stack that last had the focus. A page may be dropped while it
    // is remembered, so it is held weakly.
    QPointer<QLineEdit> lastEdit_;
    std::map<QString, bool> navOpen_;  // open state of each navigation section by group id
    SystemSchemeWatcher* schemeWatcher_ = nullptr;
    bool treeRebuildPending_ = false;
    bool firstPaintSeen_ = false;
    SettingsPopover* popover_ = nullptr;
    // A member, so it is finished before the window's children (the pages) are destroyed.
    BackgroundWork background_;
};

}  // namespace app
