#include "core/qt_convert.h"
#include "core/settings.h"
#include "widgets/page.h"
#include "widgets/widget_test_support.h"
#include "window/display_settings_test_support.h"
#include "window/keyboard_test_support.h"
#include "window/main_window.h"
#include "window/routes.h"
#include "window/settings_popover_test_support.h"
#include "window/shown_theme_test_support.h"
#include "window/window_test_support.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTest>

#include <memory>
#include <set>
#include <string>

namespace {

using app::test::cachedPage;

// A text size and a theme (1 light, 2 dark).
struct WalkDisplay {
    double textScale;
    int theme;
};

// Each page by the keyboard alone, at one text size and in one theme, in a window of 800 × 600.
class KeyboardWalkTest : public app::test::DisplaySettingsTest, public ::testing::WithParamInterface<WalkDisplay> {};

// A button of a route, known by its name, its text and its place on the page (a row of colour
// swatches has neither name nor text).
std::string buttonKey(const QAbstractButton* b, const app::Page* page)
{
    const QPoint at = b->mapTo(page->widget(), QPoint(0, 0));
    return b->objectName().toStdString() + "|" + b->text().toStdString() + "|" + std::to_string(at.x()) + "," +
           std::to_string(at.y());
}

// Presses the key on the focused button and counts its clicks: one is what a click does.
int clicksOnKey(QAbstractButton* button, Qt::Key key)
{
    auto clicks = std::make_shared<int>(0);
    QObject context;
    QObject::connect(button, &QAbstractButton::clicked, &context, [clicks] { ++*clicks; });
    QTest::keyClick(button, key);
    return *clicks;
}

// Every route, walked by Tab from the sidebar: the first Tab lands on the page, ringed; each Tab
// after it on a control of the page that is ringed in the accent and, once the page has
// scrolled, inside its view. Enter and Space on each focused button do what a click does (its one click), and after
// each the focus is on the page shown, ringed and in view: a rebuild that hides the focused
// button, a new page, or a dialog answered no leave it there. A press that opens another page
// starts the route's walk again, past the buttons pressed.
TEST_P(KeyboardWalkTest, EveryFocusedButtonDoesWhatAClickDoesAndTheFocusStaysInSight)
{
    app::MainWindow& window = openWindow();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    app::test::chooseTheme(window, GetParam().theme);
    QComboBox* textSize = app::test::settingList(window.settingsPopover(), app::SettingId::textScale);
    textSize->setCurrentIndex(textSize->findData(GetParam().textScale));
    window.resize(800, 600);
    ASSERT_TRUE(app::test::waitUntil([&] { return window.size() == QSize(800, 600); }));
    const app::test::DialogsSayNo dialogsSayNo;

    for (const auto& route : app::pageFactories()) {
        SCOPED_TRACE(route.first);
        const QString id = app::toQ(route.first);
        window.navigate(id);
        app::Page* page = cachedPage(window, id);
        if (!page) continue;  // a route that shows another page
        ASSERT_TRUE(app::test::pageAtRest(page));
        std::set<std::string> entered, spaced;
        bool walkAgain = true;
        for (int walk = 0; walk < 100 && walkAgain; ++walk) {
            walkAgain = false;
            ASSERT_NO_FATAL_FAILURE(app::test::tabIntoPage(window, page));
            app::test::FocusPlace last;
            last.take(page);
            // A long list of links is walked far enough to tell.
            for (int step = 0; step < 200; ++step) {
                QWidget* before = QApplication::focusWidget();
                QTest::keyClick(before, Qt::Key_Tab);
                app::test::settle();
                std::string lastName;
                EXPECT_TRUE(last.ringed(&lastName)) << lastName << " shows no ring";
                QWidget* at = QApplication::focusWidget();
                if (!at || !page->isAncestorOf(at)) break;  // on past the page's last control
                // Also from link to link of a sheet, which keeps the focus.
                ASSERT_NO_FATAL_FAILURE(app::test::expectFocusInSight(window, page));
                last.take(page);
                EXPECT_TRUE(last.ringedInAccent(&lastName)) << lastName << " is not ringed in the accent";

                auto* button = qobject_cast<QAbstractButton*>(at);
                if (!button || !button->isEnabled()) continue;
                const std::string key = buttonKey(button, page), where = app::test::focusName();
                const bool box = qobject_cast<QCheckBox*>(button) != nullptr;
                for (const Qt::Key press : {Qt::Key_Return, Qt::Key_Space}) {
                    std::set<std::string>& done = press == Qt::Key_Return ? entered : spaced;
                    if ((press == Qt::Key_Return && box) || done.count(key)) continue;
                    if (QApplication::focusWidget() != button) break;  // the first press moved it
                    done.insert(key);
                    SCOPED_TRACE((press == Qt::Key_Return ? "Enter on " : "Space on ") + where);
                    EXPECT_EQ(clicksOnKey(button, press), 1);
                    // A dialog it opened has been answered: the window is made active again, as the
                    // system does, and gives the focus back.
                    if (QApplication::activeWindow() != &window) window.activateWindow();
                    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
                    ASSERT_TRUE(app::test::pageAtRest(app::test::shownPage(window)));
                    app::test::settle();
                    ASSERT_NO_FATAL_FAILURE(app::test::expectFocusInSight(window, app::test::shownPage(window)));
                    if (app::test::shownPage(window) != page) break;
                }
                if (app::test::shownPage(window) != page) {
                    window.navigate(id);
                    ASSERT_TRUE(app::test::pageAtRest(page));
                    walkAgain = true;
                    break;
                }
                last.take(page);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Text100, KeyboardWalkTest, ::testing::Values(WalkDisplay{1.0, 1}));
INSTANTIATE_TEST_SUITE_P(Text130, KeyboardWalkTest, ::testing::Values(WalkDisplay{1.3, 1}));
INSTANTIATE_TEST_SUITE_P(Text130Dark, KeyboardWalkTest, ::testing::Values(WalkDisplay{1.3, 2}));

}  // namespace
