/*
 * Emits link actions by hand from a parentless sheet view and watches the main window's navigated
 * signal for the route.
 */
#include "widgets/sheet_links.h"

#include <QSignalSpy>

#include "widgets/sheet_view.h"
#include "window/window_test_support.h"

namespace {

using app::test::WindowTest;

TEST_F(WindowTest, SheetLinksGoToTheMainWindowUntilItCloses)
{
    app::MainWindow& window = openWindow();
    app::SheetView view;
    app::connectSheetLinks(&view, &window);
    QSignalSpy navigated(&window, &app::MainWindow::navigated);

    emit view.action(QStringLiteral("go:ohm"));
    ASSERT_EQ(navigated.count(), 1);
    EXPECT_EQ(navigated.at(0).at(0).toString(), QStringLiteral("ohm"));

    // The view outlives this close, and no expectation follows: the second action only has to run
    // without crashing.
    closeWindow();
    emit view.action(QStringLiteral("go:kreds"));  // nothing is left to act on it
}

}  // namespace
