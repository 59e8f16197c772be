// Every link every page's sheets show, clicked in the view as a user clicks it: each one changes
// what the user sees (the page, a field, a choice, a sheet) or what is stored, or opens an
// address outside the program. A link that leaves everything as it was is a dead link.

#include "core/json.h"
#include "core/store.h"
#include "window/page_compute_test_support.h"
#include "window/routes.h"
#include "window/url_recorder_test_support.h"
#include "window/window_test_support.h"
#include "widgets/calc_panel.h"
#include "widgets/sheet_view.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using app::test::clickSheetLink;
using app::test::settle;
using app::test::sheetLinks;

// What a user can see of the window and what the program keeps, as one text to compare.
std::string stateOf(const app::MainWindow& window)
{
    std::string state = window.currentRoute().toStdString() + "\n";
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        const std::string name = w->metaObject()->className() + std::string(" ") + w->objectName().toStdString() + ": ";
        if (const auto* view = qobject_cast<const app::SheetView*>(w))
            state += name + view->html() + "\n";
        else if (const auto* edit = qobject_cast<const QLineEdit*>(w))
            state += name + edit->text().toStdString() + "\n";
        else if (const auto* combo = qobject_cast<const QComboBox*>(w))
            state += name + std::to_string(combo->currentIndex()) + "\n";
        else if (const auto* button = qobject_cast<const QAbstractButton*>(w); button && button->isCheckable())
            state += name + (button->isChecked() ? "on" : "off") + "\n";
        else if (const auto* stack = qobject_cast<const QStackedWidget*>(w))
            state += name + std::to_string(stack->currentIndex()) + "\n";
        else if (const auto* tabs = qobject_cast<const QTabWidget*>(w))
            state += name + std::to_string(tabs->currentIndex()) + "\n";
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(w))
            state += name + "at " + std::to_string(area->verticalScrollBar()->value()) + "\n";
    }
    for (const QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top != &window) state += "window " + top->windowTitle().toStdString() + "\n";
    app::DataStore& store = app::dataStore();
    for (const std::string& key : store.keys()) state += key + "=" + store.get(key, app::Json()).dump() + "\n";
    return state;
}

// The links the route's page shows in its sheets, by view.
std::vector<std::pair<app::SheetView*, QString>> shownLinks(const app::MainWindow& window, const QString& route)
{
    std::vector<std::pair<app::SheetView*, QString>> links;
    app::Page* page = app::test::cachedPage(window, route);
    if (!page) return links;
    for (app::SheetView* view : page->findChildren<app::SheetView*>())
        if (view->isVisible())
            for (const QString& href : sheetLinks(view)) links.emplace_back(view, href);
    return links;
}

// True when the view shows the place the document names so, within what its parents let show.
bool anchorShown(app::SheetView* view, const QString& name)
{
    for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (!it.fragment().charFormat().anchorNames().contains(name)) continue;
            QTextCursor cursor(view->document());
            cursor.setPosition(it.fragment().position());
            const QRect place = view->cursorRect(cursor).translated(view->viewport()->pos());
            return view->visibleRegion().contains(place.center());
        }
    return false;
}

QString schemeOf(const QString& href)
{
    const int colon = href.indexOf(QLatin1Char(':'));
    return colon < 0 ? QStringLiteral("#") : href.left(colon);
}

class EveryPageLinks : public app::test::WindowTest {};

// On every route, computed or solved where it can be, up to four links of each kind each view
// shows, the page opened afresh before each click. A dialog a link opens counts as its effect
// and is closed.
TEST_F(EveryPageLinks, EachLinkChangesWhatIsShownOrStored)
{
    app::test::UrlRecorder desktop;
    for (const char* scheme : {"http", "https", "mailto"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &desktop, "open");
    app::dataStore().put("inst_tab", app::Json("ip"));  // the installation guide on its IP codes
    app::MainWindow& window = openWindow();
    window.resize(1200, 900);
    std::set<std::string> schemesClicked;
    int clicked = 0;
    for (const auto& route : app::pageFactories()) {
        const QString id = QString::fromStdString(route.first);
        window.navigate(id);
        settle();
        if (app::Page* page = app::test::cachedPage(window, id)) {
            app::test::computeOrSolve(*page);
            settle();
            ASSERT_TRUE(app::test::waitUntil([page] {
                const auto views = page->findChildren<app::SheetView*>();
                return std::all_of(views.begin(), views.end(), [](app::SheetView* v) { return v->isComplete(); });
            }));
        }
        std::map<std::pair<app::SheetView*, QString>, int> perScheme;
        std::vector<std::pair<app::SheetView*, QString>> toClick;
        for (const auto& link : shownLinks(window, id))
            if (++perScheme[{link.first, schemeOf(link.second)}] <= 4) toClick.push_back(link);
        for (const auto& link : toClick) {
            app::SheetView* view = link.first;
            const QString& href = link.second;
            SCOPED_TRACE(route.first + ": " + href.toStdString());
            window.navigate(id);
            settle();
            if (!view->isVisible() || !sheetLinks(view).contains(href)) continue;  // an earlier click changed the page
            const std::string before = stateOf(window);
            const qsizetype opened = desktop.opened.size();
            QString dialog;
            QTimer closer;
            closer.setInterval(5);
            QObject::connect(&closer, &QTimer::timeout, [&dialog] {
                if (QWidget* modal = QApplication::activeModalWidget()) {
                    dialog = modal->windowTitle().isEmpty() ? QStringLiteral("?") : modal->windowTitle();
                    modal->close();
                }
            });
            closer.start();
            ASSERT_TRUE(clickSheetLink(view, href));
            ++clicked;
            schemesClicked.insert(schemeOf(href).toStdString());
            // A link within the sheet scrolls to its place, which may be in view already; the
            // page may scroll once its sheet is laid out.
            const bool followed = app::test::waitUntil([&] {
                return stateOf(window) != before || desktop.opened.size() > opened || !dialog.isEmpty() ||
                       (href.startsWith(QLatin1Char('#')) && anchorShown(view, href.mid(1)));
            });
            closer.stop();
            EXPECT_TRUE(followed) << "the link did nothing";
            // Whatever it opened outside the program is the address the sheet wrote.
            if (desktop.opened.size() > opened) {
                EXPECT_EQ(desktop.opened.last(), QUrl(href));
            }
        }
    }
    // Each kind of link the pages write as they open was met.
    for (const char* scheme : {"go", "fm", "cards", "tab", "ip", "#"})
        EXPECT_TRUE(schemesClicked.count(scheme)) << scheme;
    EXPECT_GT(clicked, 0);
    for (const char* scheme : {"http", "https", "mailto"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

// The calculator's history chip on an exercise puts its value into the answer field.
TEST_F(EveryPageLinks, TheCalculatorsChipFillsTheAnswer)
{
    app::MainWindow& window = openWindow();
    window.resize(1200, 900);
    window.navigate(QStringLiteral("ovelser"));
    settle();
    auto* panel = app::test::cachedPage(window, QStringLiteral("ovelser"))->findChild<app::CalcPanel*>();
    ASSERT_NE(panel, nullptr);
    QLineEdit* line = panel->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    QTest::keyClicks(line, QStringLiteral("2+3"));
    QTest::keyClick(line, Qt::Key_Return);
    settle();
    app::SheetView* history = nullptr;
    for (app::SheetView* view : panel->findChildren<app::SheetView*>())
        if (sheetLinks(view).contains(QStringLiteral("use:0"))) history = view;
    ASSERT_NE(history, nullptr);
    ASSERT_TRUE(clickSheetLink(history, QStringLiteral("use:0")));
    auto* answer = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(answer, nullptr);
    EXPECT_NE(answer, line);
    EXPECT_EQ(answer->text(), QStringLiteral("5"));
}

}  // namespace
