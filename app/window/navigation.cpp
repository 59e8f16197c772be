// Opening a page: route checks, the page cache, the visit records, the window title and the fade.

#include "window/main_window.h"

#include "core/qt_convert.h"
#include "core/store.h"
#include "core/store_keys.h"
#include "core/theme.h"
#include "formulas/formula.h"
#include "formulas/lookups.h"
#include "formulas/nav.h"
#include "school/locked_page.h"
#include "school/sync_run.h"
#include "widgets/controls.h"
#include "widgets/page.h"
#include "window/home_page.h"
#include "window/routes.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

namespace app {

namespace {

const char* const kLastRouteKey = "last";
const ReadStoreKeys navigationKeys([] {
    return StoreKeys{{kLastRouteKey, readsText},
                     {kRecentKey, readsArray},
                     {kLockedFeatureKey, readsText},
                     {kLockedPageKey, readsText}};
});

constexpr int fadeMs = 170;
constexpr std::size_t recentMax = 6;

// A page whose construction fails is treated like a route without a page.
Page* makePageOrNull(const std::string& route, PageHost* host)
{
    try {
        return makePage(route, host);
    } catch (const std::exception&) {
        return nullptr;
    }
}

void pushRecent(const std::string& route)
{
    const Json stored = dataStore().get(kRecentKey, Json());
    std::vector<std::string> routes;
    if (stored.isArray())
        for (const Json& item : stored.items) routes.push_back(item.isString() ? item.text : std::string());
    routes.erase(std::remove(routes.begin(), routes.end(), route), routes.end());
    routes.insert(routes.begin(), route);
    if (routes.size() > recentMax) routes.resize(recentMax);
    Json list;
    list.type = Json::Array;
    for (const std::string& r : routes) list.items.emplace_back(r);
    dataStore().put(kRecentKey, list);
}

// In one step under the store's lock: the synchronisation run takes sent counts off meanwhile.
void countUsage(const std::string& title)
{
    dataStore().update(kUsageKey, [&title](const Json& stored) {
        Json usage = stored.isObject() ? stored : Json::object();
        Json& count = usage[title];
        count = Json(count.numberOr(0.0) + 1.0);
        return usage;
    });
}

void fadeInPage(Page* page)
{
    auto* effect = new QGraphicsOpacityEffect(page);
    effect->setOpacity(0.0);
    page->setGraphicsEffect(effect);
    auto* animation = new QPropertyAnimation(effect, "opacity", page);
    animation->setDuration(fadeMs);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    QObject::connect(animation, &QPropertyAnimation::finished, page,
                     [page, fading = QPointer<QGraphicsOpacityEffect>(effect)] {
                         // A newer fade may have put its own effect on the page meanwhile.
                         if (fading && page->graphicsEffect() == fading) page->setGraphicsEffect(nullptr);
                     });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace

void MainWindow::navigate(const QString& id)
{
    const StoreBatch oneSave;  // the visit's records reach the file together
    QString route = id;
    const std::string asked = toStd(route);
    if (!fl::findFormula(asked) && !fl::findRouteRow(asked)) route = QStringLiteral("hjem");

    if (!fl::isPageOpen(toStd(route))) {
        dataStore().put(kLockedFeatureKey, Json(fl::lockedBy(toStd(route))));
        dataStore().put(kLockedPageKey, Json(toStd(route)));
        route = QStringLiteral("laast");
    }

    Page* page = pageFor(route);
    if (!page) return;

    if (route != currentRoute_) previousRoute_ = currentRoute_;
    currentRoute_ = route;

    const QString title = route == QLatin1String("hjem") ? QString() : routeTitle(toStd(route));
    recordVisit(route, title);
    const QString appName = QApplication::applicationName();
    setWindowTitle(title.isEmpty() ? appName : title + QStringLiteral(" – ") + appName);

    showPage(page);
    scheduleNavTreeRebuild();
    emit navigated(route);
}

QString MainWindow::currentRoute() const
{
    return currentRoute_;
}

QString MainWindow::previousRoute() const
{
    return previousRoute_;
}

// The cached page of the route, made and wired on its first visit. A route without a page
// becomes "hjem".
Page* MainWindow::pageFor(QString& route)
{
    if (const auto cached = pages_.find(route); cached != pages_.end()) return cached->second;

    Page* page = makePageOrNull(toStd(route), this);
    if (!page) {
        route = QStringLiteral("hjem");
        if (const auto home = pages_.find(route); home != pages_.end()) return home->second;
        page = makePageOrNull("hjem", this);
        if (!page) return nullptr;
    }
    pages_[route] = page;
    page->setObjectName(route);
    stack_->addWidget(page);
    // Only the page in view follows a change at once; the others catch up when next shown.
    connect(this, &MainWindow::settingsChanged, page,
            [this, page] { page->noteSettingsChanged(stack_->currentWidget() == page); });
    connect(this, &MainWindow::themeChanged, page,
            [this, page] { page->noteThemeChanged(stack_->currentWidget() == page); });
    return page;
}

void MainWindow::recordVisit(const QString& route, const QString& title)
{
    const std::string r = toStd(route);
    dataStore().put(kLastRouteKey, Json(r));
    if (r != "hjem" && r != "laast") pushRecent(r);
    if (r != "laast") countUsage(title.isEmpty() ? std::string("Forside") : toStd(title));
}

void MainWindow::showPage(Page* page)
{
    if (stack_->currentWidget() != page) fadeInPage(page);
    stack_->setCurrentWidget(page);
    page->catchUp();
    resultsBar_->setShownHere(holdsValueInput(page));
    page->onShown();
    page->verticalScrollBar()->setValue(0);
}

void MainWindow::scheduleNavTreeRebuild()
{
    if (treeRebuildPending_) return;
    treeRebuildPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (treeRebuildPending_)  // else built directly since
                buildNavTree();
        },
        Qt::QueuedConnection);
}

}  // namespace app
