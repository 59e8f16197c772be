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
#include "widgets/sheet_view.h"
#include "window/home_page.h"
#include "window/routes.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QVariantAnimation>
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

// A page comes in as if its opacity went from 0 to 1 over the window: a cover of the window's colour
// over it, which fades out. Qt's opacity effect painted the whole page into a new picture of its
// size at every frame and laid that over the window: at 1920 × 1040 a page change held the window
// for 27 ms, 12 times a plain stack's change, where the cover takes one fill a frame.
class PageCover : public QWidget {
public:
    explicit PageCover(Page* page) : QWidget(page->parentWidget()), page_(page)
    {
        setObjectName(QStringLiteral("pageCover"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(page->geometry());
        page->installEventFilter(this);
        auto* animation = new QVariantAnimation(this);
        animation->setDuration(fadeMs);
        animation->setStartValue(0.0);
        animation->setEndValue(1.0);
        animation->setEasingCurve(QEasingCurve::OutCubic);
        connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& shown) {
            pageOpacity_ = shown.toReal();
            update();
        });
        connect(animation, &QVariantAnimation::finished, this, &QObject::deleteLater);
        raise();
        show();
        animation->start();
    }

    // How much of the page shows through.
    qreal pageOpacity() const { return pageOpacity_; }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QColor cover = palette().color(QPalette::Window);
        cover.setAlphaF(static_cast<float>(1.0 - pageOpacity_));
        QPainter(this).fillRect(event->rect(), cover);
    }

    // It stands where its page stands, and goes with it.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == page_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
            setGeometry(page_->geometry());
        else if (watched == page_ && event->type() == QEvent::Hide)
            deleteLater();
        return QWidget::eventFilter(watched, event);
    }

private:
    Page* page_;
    qreal pageOpacity_ = 0;
};

// Fades the page in; a page still fading in before it stops.
void fadeInPage(Page* page)
{
    for (QObject* child : page->parentWidget()->children())
        if (auto* cover = dynamic_cast<PageCover*>(child)) delete cover;
    new PageCover(page);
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
    scheduleCurrentInTree();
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
    // The figures of the page's sheets are painted on the background work, a blank of their size
    // standing in meanwhile: drawn here, a calculator's figure held its first visit 15–60 ms.
    for (SheetView* view : page->findChildren<SheetView*>()) view->setBackground(&background());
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
    const bool comesIntoView = stack_->currentWidget() != page;
    stack_->setCurrentWidget(page);
    if (comesIntoView) fadeInPage(page);
    page->catchUp();
    resultsBar_->setShownHere(holdsValueInput(page));
    page->onShown();
    page->verticalScrollBar()->setValue(0);
}

void MainWindow::scheduleCurrentInTree()
{
    if (treeRebuildPending_) return;
    treeRebuildPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (treeRebuildPending_)  // else built directly since
                showCurrentInTree();
        },
        Qt::QueuedConnection);
}

}  // namespace app
