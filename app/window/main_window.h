#pragma once
// The program's one main window: header, sidebar with search and navigation tree, the page
// stack with the strips above it, and the status bar, all inside the central widget.

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <set>
#include <string>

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

// The sidebar's fixed width at a text scale: 280 px at 1.0, rounded half away from zero.
int sidebarWidth(double scale);

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Opens the page of a route id or formula id; every id ends on some page.
    void navigate(const QString& id);
    // Acts on "go:", "gl:" and "it:" links; ignores every other target.
    void handleLink(const QString& href);
    // Program links go to handleLink; only web and mail addresses leave the program.
    void followLink(const QString& href);

    // The refresh button's handler: starts a manual synchronisation run through syncStarter.
    void startRefresh();
    // A manual run has ended: the refresh button is usable again.
    void refreshFinished(const QString& html);

    // Rebuilds the tree from the menu, the search text and the teacher's switch-offs.
    void buildNavTree();
    // A tree item clicked or activated: toggles a section or opens a page.
    void toggleNavSection(QTreeWidgetItem* item);
    // Return in the search field: opens the first hit.
    void openTreeItem();

    QTreeWidget* tree = nullptr;
    QLineEdit* search = nullptr;
    QStackedWidget* stack = nullptr;
    QWidget* resultsBar = nullptr;  // recent results above the page stack; hidden until filled
    QWidget* sidebar = nullptr;     // fixed width follows the text scale
    QPushButton* settingsButton = nullptr;  // "⚙": opens the settings popover
    QPushButton* aboutButton = nullptr;
    QPushButton* refreshButton = nullptr;
    // Starts a manual synchronisation run; empty until start-up assigns it.
    std::function<void()> syncStarter;
    std::set<std::string> knownLocks;  // switched-off page ids as last seen
    std::string knownProfile;          // school profile name as last seen
    QFrame* noticeFrame = nullptr;     // teacher-notice strip; hidden until a notice comes
    QFrame* statusBar = nullptr;       // bottom strip, object name "statusbar"
    std::map<QString, Page*> pages;    // route id -> the page made for it, kept for the run
    QString currentRoute;
    QString previousRoute;
    // The line edit in the page stack that last had the focus. A page may be dropped while it
    // is remembered, so it is held weakly.
    QPointer<QLineEdit> lastEdit;
    std::map<QString, bool> navOpen;  // open state of each navigation section by group id

signals:
    void settingsChanged();
    void themeChanged();
    void stepModeChanged(bool on);
    void navigated(QString id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildHeader(QVBoxLayout* column);
    void buildBody(QVBoxLayout* column);
    void buildStatusBar(QVBoxLayout* column);
    void setUpSearchAndTree();
    void loadNavOpen();
    void storeNavOpen() const;
    void selectCurrentInTree();
    void restoreStoredGeometry();
    void systemSchemeChanged();

    Page* pageFor(QString& route);
    void recordVisit(const QString& route, const QString& title);
    void showPage(Page* page);
    // The tree is rebuilt after the event that navigated has been handled: navigation often
    // starts inside the tree's own click signal, whose item must outlive it.
    void scheduleNavTreeRebuild();

    SystemSchemeWatcher* schemeWatcher_ = nullptr;
    bool treeRebuildPending_ = false;
};

}  // namespace app
