#include "window/main_window.h"

#include "core/config.h"
#include "core/qt_convert.h"
#include "core/store.h"
#include "core/text_test_support.h"
#include "core/theme.h"
#include "widgets/card.h"
#include "widgets/page.h"
#include "widgets/sheet_view.h"
#include "widgets/sheet_view_test_support.h"
#include "widgets/value_field.h"
#include "window/display_settings_test_support.h"
#include "window/routes.h"
#include "window/settings_popover.h"
#include "window/window_test_support.h"
#include "window/settings_popover_test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QImage>

#include <atomic>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

namespace {

using app::test::named;
using app::test::WindowTest;
using Strings = std::vector<std::string>;
using app::test::cachedPage;
using app::test::pageCount;

// Exposes how many receivers a window signal has.
class CountingWindow : public app::MainWindow {
public:
    int settingsReceivers() const { return receivers(SIGNAL(settingsChanged())); }
    int themeReceivers() const { return receivers(SIGNAL(themeChanged())); }
};

double usageOf(const std::string& title)
{
    return app::dataStore().get("usage", app::Json()).get(title).numberOr(0);
}

TEST_F(WindowTest, UnknownRouteShowsTheHomePage)
{
    app::MainWindow& window = openWindow();
    window.navigate("trafo");
    const Strings recentBefore = storedStrings("recent");
    QSignalSpy navigated(&window, &app::MainWindow::navigated);

    const char* unknown[] = {"xyz", "", "Trafo", "sec:n_ov"};
    for (const char* id : unknown) {
        SCOPED_TRACE(id);
        const double homeVisits = usageOf("Forside");
        window.navigate(id);
        EXPECT_EQ(window.currentRoute(), "hjem");
        EXPECT_EQ(named<QStackedWidget>(window, "pageStack")->currentWidget(), cachedPage(window, "hjem"));
        EXPECT_EQ(stored("last").text, "hjem");
        EXPECT_EQ(storedStrings("recent"), recentBefore);
        EXPECT_EQ(usageOf("Forside"), homeVisits + 1);
        EXPECT_EQ(window.windowTitle(), "Tivalo Varev");
        ASSERT_FALSE(navigated.isEmpty());
        EXPECT_EQ(navigated.takeLast().at(0).toString(), "hjem");
    }
    EXPECT_EQ(pageCount(window), 2);  // no page for the unknown ids
}

// Every pixel of the window's grab within the rect is the colour.
bool allOf(const QImage& grab, const QRect& rect, const QColor& colour)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (grab.pixelColor(x, y).rgb() != colour.rgb()) return false;
    return true;
}

// The page's place in the window, in the window's own pixels.
QRect placeOf(const app::MainWindow& window, const QWidget& page)
{
    return QRect(page.mapTo(&window, QPoint(0, 0)), page.size());
}

TEST_F(WindowTest, FormulaPageIsMadeOnceAndFadesOnlyWhenItComesIntoView)
{
    app::MainWindow& window = openWindow();
    const QColor background = window.palette().color(QPalette::Window);
    window.navigate("ohm");
    ASSERT_TRUE(cachedPage(window, "ohm"));
    app::Page* page = cachedPage(window, "ohm");
    const int stacked = named<QStackedWidget>(window, "pageStack")->count();
    EXPECT_EQ(named<QStackedWidget>(window, "pageStack")->currentWidget(), page);
    // The page comes in from nothing: at first the window shows only its own colour where it stands.
    QWidget* cover = app::test::pageCover(window);
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->geometry(), page->geometry());
    EXPECT_TRUE(allOf(window.grab().toImage(), placeOf(window, *page), background));
    // The fade ends with the cover gone, and the page shows.
    EXPECT_TRUE(app::test::waitUntil([&] { return !app::test::pageCover(window); }));
    EXPECT_FALSE(allOf(window.grab().toImage(), placeOf(window, *page), background));

    window.navigate("ohm");
    EXPECT_EQ(cachedPage(window, "ohm"), page);
    EXPECT_EQ(named<QStackedWidget>(window, "pageStack")->count(), stacked);
    EXPECT_FALSE(app::test::pageCover(window));

    window.navigate("hjem");
    window.navigate("ohm");
    EXPECT_EQ(cachedPage(window, "ohm"), page);
    EXPECT_EQ(named<QStackedWidget>(window, "pageStack")->count(), stacked);
    EXPECT_TRUE(app::test::pageCover(window));
}

// A page left while it still fades in takes its cover with it; the next page comes in under a
// cover of its own, which stands where the page stands when the window changes size meanwhile.
TEST_F(WindowTest, APageLeftWhileItFadesInLeavesNoCoverOverTheNext)
{
    app::MainWindow& window = openWindow();
    window.navigate("trafo");
    ASSERT_TRUE(app::test::pageCover(window));
    window.navigate("hjem");
    // No turn of the event loop meanwhile, so that the new fade is not over: only what was let go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto covers = window.findChildren<QWidget*>(QStringLiteral("pageCover"));
    ASSERT_EQ(covers.size(), 1);
    app::Page* home = cachedPage(window, "hjem");
    ASSERT_TRUE(home);
    window.resize(window.width() + 120, window.height() + 60);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(covers.front()->geometry(), home->geometry());
    EXPECT_TRUE(app::test::waitUntil([&] { return !app::test::pageCover(window); }));
    EXPECT_FALSE(allOf(window.grab().toImage(), placeOf(window, *home), window.palette().color(QPalette::Window)));
}

// A page's figures are painted on the window's background work: its first visit lays each out as
// a blank, and the figure takes its place, drawn, once it is painted.
TEST_F(WindowTest, APagesFigureIsPaintedAfterItsFirstVisit)
{
    app::MainWindow& window = openWindow();
    window.navigate("acdemo");
    app::Page* page = cachedPage(window, "acdemo");
    ASSERT_TRUE(page);
    app::SheetView* shown = nullptr;
    for (app::SheetView* view : page->findChildren<app::SheetView*>())
        if (!app::test::firstFigureImage(*view).isNull()) shown = view;
    ASSERT_TRUE(shown) << "a view with a figure";
    EXPECT_FALSE(app::test::drawnOn(app::test::firstFigureImage(*shown)));
    EXPECT_TRUE(app::test::waitUntil([&] { return app::test::drawnOn(app::test::firstFigureImage(*shown)); }));
}

TEST_F(WindowTest, OpeningTheSameRouteTwiceKeepsThePreviousRoute)
{
    app::MainWindow& window = openWindow();
    window.navigate("kreds");
    window.navigate("trafo");
    EXPECT_EQ(window.previousRoute(), "kreds");
    window.navigate("trafo");
    EXPECT_EQ(window.currentRoute(), "trafo");
    EXPECT_EQ(window.previousRoute(), "kreds");
    window.navigate("hjem");
    EXPECT_EQ(window.previousRoute(), "trafo");
}

TEST_F(WindowTest, RecentPagesNewestFirstWithoutRepeatsHomeOrLock)
{
    app::MainWindow& window = openWindow();
    window.navigate("kreds");
    window.navigate("trafo");
    window.navigate("kreds");
    EXPECT_EQ(storedStrings("recent"), (Strings{"kreds", "trafo"}));

    for (const char* id : {"hjem", "ohm", "motor", "komp", "kabel", "sf1"}) window.navigate(id);
    EXPECT_EQ(storedStrings("recent"), (Strings{"sf1", "kabel", "komp", "motor", "ohm", "kreds"}));

    app::appConfig().lockedPages = {"vaerktoj"};
    window.navigate("trafo");
    EXPECT_EQ(window.currentRoute(), "laast");
    EXPECT_EQ(storedStrings("recent"), (Strings{"sf1", "kabel", "komp", "motor", "ohm", "kreds"}));
}

// How many times the store replaced data.json in the folder since the watch began: each
// save renames its temporary file over it.
class SaveCounter {
public:
    explicit SaveCounter(const std::string& folder) : fd_(inotify_init1(IN_NONBLOCK))
    {
        if (fd_ >= 0) inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO);
    }
    ~SaveCounter()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    int saves()
    {
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->len > 0 && std::string(event->name) == "data.json") ++saves_;
                at += sizeof(inotify_event) + event->len;
            }
        }
        return saves_;
    }
    bool ok() const { return fd_ >= 0; }

private:
    int fd_;
    int saves_ = 0;
};

TEST_F(WindowTest, APageChangeSavesItsRecordsOnce)
{
    app::MainWindow& window = openWindow();
    window.navigate("kreds");
    app::dataStore().flush();
    SaveCounter counter(dir_.path().toStdString());
    ASSERT_TRUE(counter.ok());
    window.navigate("trafo");
    app::dataStore().flush();  // the save is written by the background work
    EXPECT_EQ(counter.saves(), 1);
    // The file is current after the action: last, recent and usage all arrived.
    app::DataStore reread;
    reread.setPath(dataPath());
    ASSERT_TRUE(reread.load());
    EXPECT_EQ(reread.get("last").text, "trafo");
    EXPECT_EQ(reread.get("recent").items.at(0).text, "trafo");
    EXPECT_EQ(reread.get("usage").get("Transformer").numberOr(0), 1);
}

TEST_F(WindowTest, DamagedRecentAndUsageAreStartedAfresh)
{
    app::MainWindow& window = openWindow();
    app::dataStore().put("recent", app::Json("kreds"));
    app::dataStore().put("usage", app::Json(5));
    window.navigate("trafo");
    EXPECT_EQ(storedStrings("recent"), (Strings{"trafo"}));
    EXPECT_EQ(usageOf("Transformer"), 1);

    app::Json mixed;
    mixed.type = app::Json::Array;
    mixed.items = {app::Json(7), app::Json("kreds"), app::Json(true)};
    app::dataStore().put("recent", mixed);
    app::Json usage = app::Json::object();
    usage["Transformer"] = app::Json("mange");
    app::dataStore().put("usage", usage);
    window.navigate("motor");
    window.navigate("trafo");
    EXPECT_EQ(storedStrings("recent"), (Strings{"trafo", "motor", "", "kreds", ""}));
    EXPECT_EQ(usageOf("Transformer"), 1);
}

// The synchronisation run takes sent counts off "usage" on its own thread while pages are
// counted: neither a count nor a subtraction may get lost between them.
TEST_F(WindowTest, CountsAndSentCountsTakenOffMeanwhileBothHold)
{
    app::MainWindow& window = openWindow();
    window.navigate("motor");
    app::Json usage = app::Json::object();
    usage["Transformer"] = 1e6;
    app::dataStore().put("usage", usage);
    std::atomic<bool> stop{false};
    std::atomic<int> taken{0};
    std::thread sender([&] {
        while (!stop) {
            app::dataStore().update("usage", [](const app::Json& now) {
                app::Json left = now;
                left["Transformer"] = now.get("Transformer").numberOr(0) - 1;
                return left;
            });
            ++taken;
        }
    });
    const int visits = 80;
    for (int i = 0; i < visits; ++i) {
        window.navigate("trafo");
        window.navigate("motor");
    }
    stop = true;
    sender.join();
    EXPECT_GT(taken, 0);
    EXPECT_EQ(usageOf("Transformer"), 1e6 + visits - taken);
}

TEST_F(WindowTest, WindowTitleAndUsageGoByThePlainPageTitle)
{
    app::MainWindow& window = openWindow();
    struct Case {
        const char* route;
        const char* title;
    };
    const Case cases[] = {
        {"trafo", "Transformer"},
        {"vd1", "Spændingsfald (ΔU = I·RL)"},  // a formula whose title has R_L
        {"kreds", "Tegn et kredsløb – jævnstrøm"},
        {"ohm", "Ohms lov"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        window.navigate(c.route);
        EXPECT_EQ(window.windowTitle(), QString::fromUtf8(c.title) + " – Tivalo Varev");
        EXPECT_EQ(usageOf(c.title), 1);
    }
    window.navigate("trafo");
    EXPECT_EQ(usageOf("Transformer"), 2);
    window.navigate("hjem");
    EXPECT_EQ(window.windowTitle(), "Tivalo Varev");
    EXPECT_EQ(usageOf("Forside"), 2);  // the first at start
}

TEST_F(WindowTest, SwitchedOffRouteOpensTheLockPage)
{
    app::MainWindow& window = openWindow();
    window.navigate("kreds");
    const app::Json usageBefore = stored("usage");
    app::appConfig().lockedPages = {"vaerktoj", "udregnere"};

    struct Case {
        const char* route;
        const char* feature;
    };
    const Case cases[] = {{"trafo", "vaerktoj"}, {"finder", "udregnere"}, {"ohm", "udregnere"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        window.navigate(c.route);
        EXPECT_EQ(window.currentRoute(), "laast");
        EXPECT_EQ(named<QStackedWidget>(window, "pageStack")->currentWidget(), cachedPage(window, "laast"));
        EXPECT_EQ(stored("locked_page").text, c.route);
        EXPECT_EQ(stored("locked_feature").text, c.feature);
        EXPECT_EQ(stored("last").text, "laast");
        EXPECT_FALSE(cachedPage(window, c.route));
    }
    EXPECT_EQ(stored("usage").dump(), usageBefore.dump());
    EXPECT_EQ(storedStrings("recent"), (Strings{"kreds"}));
    EXPECT_EQ(window.windowTitle(), "Slået fra af din lærer – Tivalo Varev");
}

TEST_F(WindowTest, PagesOpenScrolledToTheTop)
{
    app::MainWindow& window = openWindow();
    window.navigate("trafo");
    app::Page* page = cachedPage(window, "trafo");
    auto* tall = new QWidget(app::test::named<QWidget>(*page, "pageInner"));
    tall->setMinimumHeight(4000);
    page->addWidget(tall);
    ASSERT_TRUE(app::test::waitUntil([&] { return page->verticalScrollBar()->maximum() >= 1500; }));
    page->verticalScrollBar()->setValue(1500);
    ASSERT_EQ(page->verticalScrollBar()->value(), 1500);

    window.navigate("hjem");
    window.navigate("trafo");
    EXPECT_EQ(page->verticalScrollBar()->value(), 0);
}

// A page's sheets are rendered when it is first shown; each shows its sheet from the top, also
// one whose first line (a figure) is taller than the view was before it was fitted.
TEST_F(WindowTest, APagesSheetsOpenAtTheirTop)
{
    app::MainWindow& window = openWindow();
    for (const char* route : {"motor", "trafo", "trefase", "ohm"}) {
        SCOPED_TRACE(route);
        window.navigate(route);
        int shown = 0;
        for (const app::SheetView* view : cachedPage(window, route)->findChildren<app::SheetView*>()) {
            if (!view->isVisible()) continue;
            ++shown;
            EXPECT_FALSE(view->renderPending());
            EXPECT_EQ(view->verticalScrollBar()->value(), 0);
        }
        EXPECT_GT(shown, 0);
    }
    // The glossary's list of terms: laid out at its first show, from its top.
    window.navigate("ordliste");
    const auto lists = cachedPage(window, "ordliste")->findChildren<QListView*>();
    ASSERT_EQ(lists.size(), 1);
    EXPECT_TRUE(lists.front()->isVisible());
    EXPECT_GT(lists.front()->height(), 1000);
    EXPECT_EQ(lists.front()->verticalScrollBar()->value(), 0);
}

TEST_F(WindowTest, EachNewPageIsWiredToTheWindowSignalsOnce)
{
    auto window = std::make_unique<CountingWindow>();
    const int settings = window->settingsReceivers();
    const int theme = window->themeReceivers();
    window->navigate("trafo");
    window->navigate("kreds");
    EXPECT_EQ(window->settingsReceivers(), settings + 2);
    EXPECT_EQ(window->themeReceivers(), theme + 2);
    window->navigate("trafo");
    window->navigate("xyz");  // the cached home page
    EXPECT_EQ(window->settingsReceivers(), settings + 2);
    EXPECT_EQ(window->themeReceivers(), theme + 2);
}

TEST_F(WindowTest, AHiddenPageShowsTheNewTextSizeWhenShownAgain)
{
    app::MainWindow& window = openWindow();
    window.navigate("trafo");
    app::test::settle();
    app::Page* page = cachedPage(window, "trafo");
    QLabel* label = nullptr;
    for (QLabel* l : page->findChildren<QLabel*>())
        if (l->isVisible() && !l->text().isEmpty() && !l->wordWrap()) {
            label = l;
            break;
        }
    ASSERT_TRUE(label);
    const int before = label->sizeHint().height();
    window.navigate("hjem");
    // A larger text size while the page is out of view.
    app::setTextScale(1.3);
    app::applyTheme();
    window.navigate("trafo");
    app::test::settle();
    EXPECT_FALSE(page->hasPendingChanges());
    // The label measures itself in the new font, not from before.
    EXPECT_GE(label->sizeHint().height(), QFontMetrics(label->font()).height());
    EXPECT_GT(label->sizeHint().height(), before);
    app::setTextScale(1.0);
    app::applyTheme();
}

// The glossary's list, out of view at a text-size change, lays its terms out in the new size
// when shown again.
TEST_F(WindowTest, AHiddenGlossaryTakesTheNewTextSizeWhenShown)
{
    app::MainWindow& window = openWindow();
    window.navigate("ordliste");
    app::test::settle();
    const auto lists = cachedPage(window, "ordliste")->findChildren<QListView*>();
    ASSERT_EQ(lists.size(), 1);
    QListView* list = lists.front();
    const int before = list->height();
    ASSERT_GT(before, 1000);
    window.navigate("hjem");
    app::setTextScale(1.3);
    app::applyTheme();
    app::test::settle();
    window.navigate("ordliste");
    EXPECT_TRUE(app::test::waitUntil([list, before] { return list->height() > before * 11 / 10; }));
    EXPECT_EQ(list->font().pointSizeF(), QApplication::font().pointSizeF());
    app::setTextScale(1.0);
    app::applyTheme();
    app::test::settle();
    EXPECT_TRUE(app::test::waitUntil([list, before] { return list->height() == before; }));
}

// The colour most of the widget is painted in.
std::string mostPaintedColour(QWidget* widget)
{
    const QImage image = widget->grab().toImage();
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
    QRgb most = 0;
    int mostCount = -1;
    for (const auto& [rgb, count] : counts)
        if (count > mostCount) {
            most = rgb;
            mostCount = count;
        }
    return app::toStd(QColor(most).name());
}

using ThemeSwitchTest = app::test::DisplaySettingsTest;

// The theme chosen in the popover reaches the page in view at once, and a page hidden during the
// switch when it is shown again, with the widgets and dialogs made on it afterwards.
TEST_F(ThemeSwitchTest, ThePageInViewAndAHiddenOneShowTheNewColours)
{
    app::setTheme(app::ThemeMode::light);
    app::MainWindow& window = openWindow();
    window.navigate("trafo");
    app::test::settle();
    // Colours come from the palette alone: no style sheet anywhere.
    EXPECT_TRUE(window.styleSheet().isEmpty());
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    struct Case {
        int mode;
        app::Palette palette;
    };
    for (const Case& c : {Case{2, app::darkPalette()}, Case{1, app::lightPalette()}}) {
        SCOPED_TRACE(c.mode);
        const QString shown = c.mode == 2 ? QStringLiteral("ohm") : QStringLiteral("trafo");
        const QString hidden = c.mode == 2 ? QStringLiteral("trafo") : QStringLiteral("ohm");
        window.navigate(shown);
        app::test::settle();
        window.settingsPopover()->showBelow(named<QPushButton>(window, "gear"));
        app::test::settingList(window.settingsPopover(), app::SettingId::theme)->setCurrentIndex(c.mode);
        EXPECT_EQ(mostPaintedColour(window.settingsPopover()), c.palette.panel);
        window.settingsPopover()->hide();
        for (const QString& route : {shown, hidden}) {
            SCOPED_TRACE(app::toStd(route));
            window.navigate(route);
            app::test::settle();
            app::Page* page = cachedPage(window, route);
            auto* card = page->findChild<app::Card*>();
            ASSERT_TRUE(card);
            EXPECT_EQ(mostPaintedColour(card), c.palette.panel);
            EXPECT_EQ(mostPaintedColour(named<QWidget>(window, "sidebar")), c.palette.panel);
            auto* later = new QLineEdit(card);
            later->show();
            EXPECT_EQ(app::toStd(later->palette().color(QPalette::Base).name()), c.palette.input);
            EXPECT_EQ(app::toStd(later->palette().color(QPalette::Text).name()), c.palette.text);
            delete later;
            QDialog dialog(page);
            dialog.resize(200, 100);
            EXPECT_EQ(mostPaintedColour(&dialog), c.palette.bg);
        }
    }
    // A dialog of the window itself (as "Om" opens), and a window of its own.
    QDialog about(&window);
    about.resize(200, 100);
    EXPECT_EQ(mostPaintedColour(&about), app::lightPalette().bg);
    QLineEdit alone;
    alone.show();
    EXPECT_EQ(app::toStd(alone.palette().color(QPalette::Base).name()), app::lightPalette().input);
}

// The page as the user sees it, once its fade is over, without a caret.
QImage settledLook(app::Page* page)
{
    EXPECT_TRUE(app::test::waitUntil([page] { return !app::test::pageCover(*page->window()); }));
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return page->grab().toImage();
}

// A page switched while out of view looks, when shown again, as one switched while in view, and
// keeps what was typed on it.
TEST_F(ThemeSwitchTest, APageSwitchedOutOfViewLooksAsOneSwitchedInView)
{
    app::setTheme(app::ThemeMode::light);
    app::MainWindow& window = openWindow();
    window.navigate("ohm");
    app::Page* page = cachedPage(window, "ohm");
    auto* card = page->findChild<app::Card*>();
    ASSERT_TRUE(card);
    ASSERT_GE(card->fields().size(), 3U);
    // The last field, so that the first one takes the focus each time the page is shown.
    QLineEdit* typed = card->fields()[2]->edit;
    QTest::keyClicks(typed, "12,5");

    window.navigate("trafo");
    app::setTheme(app::ThemeMode::dark);
    window.navigate("ohm");
    EXPECT_EQ(mostPaintedColour(card), app::darkPalette().panel);
    const QImage switchedHidden = settledLook(page);

    app::setTheme(app::ThemeMode::light);
    window.navigate("trafo");
    window.navigate("ohm");
    app::setTheme(app::ThemeMode::dark);
    EXPECT_EQ(settledLook(page), switchedHidden);
    EXPECT_EQ(typed->text(), QStringLiteral("12,5"));
}

// The colour of one pixel of the window as painted, at a point of the widget.
std::string windowPixel(app::MainWindow& window, QWidget* widget, QPoint at)
{
    return app::toStd(window.grab(QRect(widget->mapTo(&window, at), QSize(1, 1))).toImage().pixelColor(0, 0).name());
}

// Every named route's page made in light, the theme switched to dark and back with the home page
// in view: each page, all of them hidden during the switch, shows the theme chosen last when it
// is shown again: the window behind it, its first card, and the colours its fields and labels are
// drawn in.
TEST_F(ThemeSwitchTest, EveryPageMadeBeforeASwitchShowsTheNewThemeWhenShown)
{
    app::setTheme(app::ThemeMode::light);
    app::MainWindow& window = openWindow();
    std::vector<QString> routes;
    for (const auto& route : app::pageFactories()) routes.push_back(app::toQ(route.first));
    for (const QString& route : routes) window.navigate(route);
    struct Case {
        int mode;
        app::Palette palette;
    };
    for (const Case& c : {Case{2, app::darkPalette()}, Case{1, app::lightPalette()}}) {
        SCOPED_TRACE(c.mode);
        window.navigate("hjem");
        app::test::settle();
        window.settingsPopover()->showBelow(named<QPushButton>(window, "gear"));
        app::test::settingList(window.settingsPopover(), app::SettingId::theme)->setCurrentIndex(c.mode);
        window.settingsPopover()->hide();
        app::test::settle();
        // The text colours the theme draws labels in: its own.
        std::set<std::string> textColours;
        for (const app::ColourRow& row : app::colourTable()) textColours.insert(c.palette.*row.member);
        for (const QString& route : routes) {
            SCOPED_TRACE(app::toStd(route));
            window.navigate(route);
            app::Page* page = app::test::shownPage(window);
            delete app::test::pageCover(window);  // the fade's end
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            EXPECT_EQ(windowPixel(window, page, QPoint(4, 4)), c.palette.bg);
            for (app::Card* card : page->findChildren<app::Card*>()) {
                if (!card->isVisible()) continue;
                EXPECT_EQ(windowPixel(window, card, QPoint(card->width() - 6, card->height() / 2)), c.palette.panel);
                break;
            }
            for (QLineEdit* edit : page->findChildren<QLineEdit*>()) {
                if (!edit->isVisible()) continue;
                EXPECT_EQ(app::toStd(edit->palette().color(QPalette::Base).name()), c.palette.input);
                EXPECT_EQ(app::toStd(edit->palette().color(QPalette::Text).name()), c.palette.text);
            }
            for (QLabel* label : page->findChildren<QLabel*>()) {
                const std::string colour = app::toStd(label->palette().color(label->foregroundRole()).name());
                if (label->isVisible()) {
                    EXPECT_TRUE(textColours.count(colour)) << app::toStd(label->text()) << " in " << colour;
                }
            }
        }
    }
}

// A theme switch repaints and recomputes nothing: with every named route's page made and each
// "Beregn" pressed, no sheet is made again at the switch, and no more when the pages are shown
// afterwards than a round of them without a switch makes; the sheet in view is drawn in the new theme, its figures
// included.
TEST_F(ThemeSwitchTest, ASwitchShowsTheSheetsItHasInTheNewColoursWithoutMakingThemAgain)
{
    app::setTheme(app::ThemeMode::light);
    app::MainWindow& window = openWindow();
    std::vector<QString> routes;
    for (const auto& route : app::pageFactories()) routes.push_back(app::toQ(route.first));
    for (const QString& route : routes) {
        window.navigate(route);
        app::test::settle();
        for (QPushButton* button : app::test::shownPage(window)->findChildren<QPushButton*>())
            if (button->isVisible() && button->text() == QStringLiteral("Beregn")) button->click();
        // A circuit page makes its sheet on the background work.
        ASSERT_TRUE(app::test::pageAtRest(app::test::shownPage(window))) << app::toStd(route);
    }
    window.navigate("trafo");
    app::test::settle();
    auto* trafo = cachedPage(window, "trafo");
    app::SheetView* shown = nullptr;
    for (auto* view : trafo->findChildren<app::SheetView*>())
        if (view->isVisible() && has(view->html(), "f:0")) shown = view;
    ASSERT_TRUE(shown) << "no sheet with a figure on the calculator";
    int made = 0;
    for (auto* view : window.findChildren<app::SheetView*>())
        QObject::connect(view, &app::SheetView::contentChanged, &window, [&made] { ++made; });
    const std::string kept = shown->html();
    // What the pages make again anyway when shown (their records may have changed meanwhile).
    auto showEveryPage = [&] {
        for (const QString& route : routes) {
            window.navigate(route);
            app::test::settle();
            EXPECT_TRUE(app::test::pageAtRest(app::test::shownPage(window))) << app::toStd(route);
        }
    };
    showEveryPage();
    const int madeOnShow = made;

    for (const int mode : {2, 1}) {
        SCOPED_TRACE(mode);
        // The figure's source, with its label scale if it has one, and the theme it is drawn for.
        const QRegularExpression light(QStringLiteral("f:0(\\?[^#\"]*)?#l")),
            dark(QStringLiteral("f:0(\\?[^#\"]*)?#d"));
        window.navigate("trafo");
        app::test::settle();
        made = 0;
        window.settingsPopover()->showBelow(named<QPushButton>(window, "gear"));
        app::test::settingList(window.settingsPopover(), app::SettingId::theme)->setCurrentIndex(mode);
        window.settingsPopover()->hide();
        EXPECT_TRUE(
            app::test::waitUntil([&] { return shown->document()->toHtml().contains(mode == 2 ? dark : light); }));
        EXPECT_EQ(made, 0);
        const QString document = shown->document()->toHtml();
        EXPECT_TRUE(document.contains(mode == 2 ? dark : light)) << app::toStd(document);
        EXPECT_FALSE(document.contains(mode == 2 ? light : dark));
        EXPECT_EQ(shown->html(), kept);
        // With TIVALO_SHOTS set to a folder, the calculator is saved there as the switch left it.
        if (const QString shots = qEnvironmentVariable("TIVALO_SHOTS"); !shots.isEmpty())
            settledLook(trafo).save(
                QStringLiteral("%1/theme_switch_trafo_%2.png").arg(shots, QLatin1String(mode == 2 ? "dark" : "light")));
        showEveryPage();
        EXPECT_EQ(made, madeOnShow);
    }
}

TEST_F(WindowTest, TreeIsRebuiltOnlyAfterTheNavigatingEventIsDone)
{
    app::MainWindow& window = openWindow();
    window.navigate("trafo");
    // Still the old items: navigation may run inside a signal of one of them.
    ASSERT_TRUE(treeItem("⌂ Forside"));
    EXPECT_TRUE(treeItem("⌂ Forside")->isSelected());
    EXPECT_FALSE(treeItem("Transformer")->isSelected());
    app::test::settle();
    EXPECT_FALSE(treeItem("⌂ Forside")->isSelected());
    EXPECT_TRUE(treeItem("Transformer")->isSelected());
}

}  // namespace
