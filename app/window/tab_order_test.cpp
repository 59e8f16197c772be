#include "core/house_look.h"
#include "core/qt_convert.h"
#include "widgets/page.h"
#include "widgets/sheet_view.h"
#include "widgets/widget_test_support.h"
#include "window/keyboard_test_support.h"
#include "window/main_window.h"
#include "window/routes.h"
#include "window/window_test_support.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using app::test::cachedPage;

class TabOrderTest : public app::test::WindowTest {};

// The controls of the page a mouse user can use and a keyboard user must reach.
std::vector<QWidget*> controlsToReach(QWidget* inner)
{
    std::vector<QWidget*> out;
    for (QWidget* w : app::test::mouseControls(inner)) {
        // The calculator's keys only type into its line, which keeps the focus; the keyboard
        // types the same there.
        if (app::lookOf(w) == app::Look::key) continue;
        out.push_back(w);
    }
    // The circuit drawing, whose parts a click chooses.
    for (QWidget* w : inner->findChildren<QWidget*>())
        if (w->inherits("app::CircuitEditor") && w->isVisibleTo(inner) && w->isEnabled()) out.push_back(w);
    return out;
}

// What goes wrong when Tab walks the page from its first control: steps against the screen,
// and controls a mouse user can use that are never reached.
std::string tabFaults(app::Page* page)
{
    QWidget* inner = page->widget();
    const std::vector<QWidget*> controls = controlsToReach(inner);
    if (controls.empty()) return "no control";
    // The first control of the top row: the leftmost of those beside the topmost one, of the
    // controls not inside a scroll area of the page.
    const auto at = [inner](const QWidget* w) { return w->mapTo(inner, QPoint(0, 0)); };
    std::vector<QWidget*> outer;
    for (QWidget* w : controls)
        if ((w->focusPolicy() & Qt::TabFocus) && app::test::scrollAreasHolding(w).size() == 1) outer.push_back(w);
    if (outer.empty()) return "no control takes the focus";
    QWidget* top = outer.front();
    for (QWidget* w : outer)
        if (at(w).y() < at(top).y()) top = w;
    QWidget* first = top;
    for (QWidget* w : outer)
        if (at(w).y() < at(top).y() + top->height() / 2 && at(w).x() < at(first).x()) first = w;

    const std::vector<QWidget*> walked = app::test::tabWalk(inner, first);
    std::string out;
    for (const std::string& step : app::test::tabStepsAgainstTheScreen(inner, walked)) out += step + "\n";
    for (QWidget* w : controls) {
        QWidget* stop = w->focusProxy() ? w->focusProxy() : w;
        if (std::find(walked.begin(), walked.end(), stop) == walked.end())
            out += app::test::widgetName(w) + " at " + std::to_string(at(w).x()) + "," + std::to_string(at(w).y()) +
                   " is never reached\n";
    }
    if (!out.empty()) {
        out += "walked:";
        for (QWidget* w : walked) out += "\n  " + app::test::widgetName(w);
    }
    return out;
}

// The page's shown and enabled button whose text begins with this, or null.
QAbstractButton* buttonStarting(app::Page* page, const QString& text)
{
    for (QAbstractButton* b : page->widget()->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(page) && b->isEnabled() && b->text().startsWith(text)) return b;
    return nullptr;
}

// What rebuilds each page, clicked in turn: the buttons, by the start of their text. A page not
// named here rebuilds on its primary button, when it has one.
const std::map<std::string, std::vector<const char*>> kRebuilds{
    {"kreds", {"Vælg hele kredsen", "+ Modstand i serie", "+ Modstand parallelt", "Beregn"}},
    {"kredsac", {"Vælg hele kredsen", "+ Spole i serie", "+ Kondensator parallelt", "Beregn"}},
    {"kredsguide", {"Vælg hele kredsen", "+ Modstand i serie", "Vis fremgangsmåden"}},
    {"kredsguideac", {"Vælg hele kredsen", "+ Kondensator i serie", "Vis fremgangsmåden"}},
    {"ordliste", {"Trefaset", "Alle emner"}},
    {"opgaveark", {"Lav nyt opgaveark", "Vis facit", "Lav nyt opgaveark"}},
    {"ovelser", {"Vis løsning", "Ny opgave"}},
    {"tekstopgaver", {"Vis hele løsningen", "Ny opgave"}},
    {"formelkort", {"Start", "Vend kortet"}},
    {"enheder", {"Energi"}},
    {"minform", {"Fravælg alle", "Vælg alle"}},
    {"eksamen", {"Start eksamen"}},
    {"minedata", {}},  // its buttons open a file dialog and rebuild nothing
};

// Tab walks every page from its first control as the screen reads, top to bottom and left to
// right in a row, and reaches every control a mouse user can use: as the page opens and after
// each rebuild it makes, in a window of 1024 × 700 and of 800 × 600.
TEST_F(TabOrderTest, TabFollowsEveryPageAfterEachRebuild)
{
    for (const QSize size : {QSize(1024, 700), QSize(800, 600)}) {
        // A window of its own for each size: the pages as a user first meets them.
        app::MainWindow& window = openWindow();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        window.resize(size);
        ASSERT_TRUE(app::test::waitUntil([&] { return window.size() == size; }));
        for (const auto& route : app::pageFactories()) {
            SCOPED_TRACE(route.first + " at " + std::to_string(size.width()));
            const QString id = app::toQ(route.first);
            window.navigate(id);
            app::Page* page = cachedPage(window, id);
            if (!page) continue;  // a route that shows another page
            ASSERT_TRUE(app::test::pageAtRest(page));
            app::test::settle();
            std::string faults = tabFaults(page);
            EXPECT_EQ(faults, "") << "as opened";
            std::vector<QString> steps;
            if (const auto named = kRebuilds.find(route.first); named != kRebuilds.end()) {
                for (const char* text : named->second) steps.push_back(QString::fromUtf8(text));
            } else {
                for (QAbstractButton* b : page->widget()->findChildren<QAbstractButton*>())
                    if (b->isVisibleTo(page) && b->isEnabled() && app::lookOf(b) == app::Look::primary) {
                        steps.push_back(b->text());
                        break;
                    }
            }
            for (const QString& step : steps) {
                QAbstractButton* button = buttonStarting(page, step);
                ASSERT_TRUE(button) << step.toStdString();
                QTest::mouseClick(button, Qt::LeftButton);
                ASSERT_TRUE(app::test::pageAtRest(page));
                app::test::settle();
                faults = tabFaults(page);
                EXPECT_EQ(faults, "") << "after " << step.toStdString();
            }
        }
    }
}

}  // namespace
