// Where the keyboard lands as a student meets the pages by the keyboard alone, in the real window
// at the smallest size with the largest text and at a laptop's size with larger text, one in each
// theme: a page opened from the sidebar's search waits in its first empty field, a new row takes
// what is typed next, and what Enter worked out is in view.

#include "core/qt_convert.h"
#include "formulas/nav.h"
#include "widgets/calc_panel.h"
#include "widgets/controls.h"
#include "widgets/page.h"
#include "widgets/sheet_view.h"
#include "window/display_settings_test_support.h"
#include "window/keyboard_test_support.h"
#include "window/routes.h"
#include "window/shown_theme_test_support.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <functional>

#include <set>
#include <string>
#include <vector>

namespace {

using app::test::cachedPage;
using app::test::named;

struct Display {
    app::test::WindowDisplay window;
    int theme;  // 1 light, 2 dark
};

std::string displayName(const Display& display)
{
    return app::test::displayName(display.window) + (display.theme == 2 ? ", dark" : ", light");
}

class KeyboardPlacesTest : public app::test::DisplaySettingsTest, public ::testing::WithParamInterface<Display> {
protected:
    app::MainWindow& openAt()
    {
        app::MainWindow& window = openWindow();
        app::test::chooseTheme(window, GetParam().theme);
        app::test::showAt(window, GetParam().window);
        return window;
    }

    // The route opened as a keyboard user opens it: its title typed into the sidebar's search, and
    // Enter. Null when the route shows another page.
    static app::Page* openBySearch(app::MainWindow& window, const std::string& route)
    {
        auto* search = named<QLineEdit>(window, "navSearch");
        search->setFocus(Qt::OtherFocusReason);
        search->clear();
        // QTest::keyClicks takes ASCII only: the other letters go as key events with their text.
        for (const QChar letter : app::toQ(fl::routeRowOf(route).title)) {
            if (letter.unicode() < 128)
                QTest::keyClick(search, letter.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, search, Qt::Key_unknown, QString(letter), Qt::NoModifier);
        }
        QTest::keyClick(search, Qt::Key_Return);
        // A title that another route's search words also hold may lead elsewhere first.
        if (window.currentRoute() != app::toQ(route)) {
            QTest::keyClick(search, Qt::Key_Escape);
            window.navigate(app::toQ(route));
        }
        app::Page* page = cachedPage(window, app::toQ(route));
        if (page) {
            EXPECT_TRUE(app::test::pageAtRest(page));
        }
        return page;
    }

    // A shot of the window in both themes with TIVALO_SHOTS set.
    void shoot(app::MainWindow& window, const std::string& name)
    {
        const Display& d = GetParam();
        app::test::saveWindowInBothThemes(window, app::toQ(name + "_" + std::to_string(d.window.size.width()) + "_" +
                                                           std::to_string(qRound(d.window.textScale * 100))));
    }
};

// The fields a value is typed into, in the order Tab reaches them from the page's start; a
// calculator beside a task is a help to it, not one of its fields.
std::vector<QLineEdit*> valueFieldsInTabOrder(app::Page* page)
{
    std::vector<QLineEdit*> fields;
    for (QWidget* w : app::test::tabWalk(page, page)) {
        auto* edit = qobject_cast<QLineEdit*>(w);
        if (!edit || edit->isReadOnly() || !app::takesValue(edit)) continue;
        bool inCalculator = false;
        for (QWidget* up = edit->parentWidget(); up && !inCalculator; up = up->parentWidget())
            inCalculator = qobject_cast<app::CalcPanel*>(up) != nullptr;
        if (!inCalculator) fields.push_back(edit);
    }
    return fields;
}

// Every page with fields, opened from the sidebar's search, has the focus in its first empty field
// (its first field when every one is filled), in view; what is typed next goes there.
TEST_P(KeyboardPlacesTest, APageOpensInItsFirstEmptyField)
{
    SCOPED_TRACE(displayName(GetParam()));
    // The circuit pages open on their drawing, where a circuit is built: their fields are the
    // supply's and the chosen part's, below it.
    const std::set<std::string> opensOnItsDrawing{"kreds", "kredsac", "kredsguide", "kredsguideac"};
    app::MainWindow& window = openAt();
    for (const auto& route : app::pageFactories()) {
        SCOPED_TRACE(route.first);
        if (opensOnItsDrawing.count(route.first)) continue;
        app::Page* page = openBySearch(window, route.first);
        if (!page) continue;
        QWidget* landed = QApplication::focusWidget();
        // Where the focus landed, found again once the walk below has moved it.
        const std::vector<QLineEdit*> fields = valueFieldsInTabOrder(page);
        if (fields.empty()) continue;
        QLineEdit* expected = fields.front();
        for (QLineEdit* field : fields)
            if (field->text().isEmpty()) {
                expected = field;
                break;
            }
        EXPECT_EQ(landed, expected) << "on " << (landed ? app::test::widgetName(landed) : "nothing") << ", not "
                                    << app::test::widgetName(expected);
        if (landed != expected) continue;
        // Opened again, it is there and in view, and the first key goes into it.
        openBySearch(window, route.first);
        ASSERT_EQ(QApplication::focusWidget(), expected) << app::test::focusName();
        ASSERT_NO_FATAL_FAILURE(app::test::expectFocusInSight(window, page));
        const QString before = expected->text();
        expected->end(false);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_7);
        EXPECT_EQ(expected->text(), before + "7");
        expected->setText(before);
        if (route.first == "motor" || route.first == "energi" || route.first == "vec")
            shoot(window, route.first + "_opened");
    }
}

// "+ Tilføj vektor" and "+ Tilføj apparat" pressed by the keyboard: the new row's first field has
// the focus, in view, and takes what is typed next.
TEST_P(KeyboardPlacesTest, ANewRowTakesTheFocus)
{
    SCOPED_TRACE(displayName(GetParam()));
    app::MainWindow& window = openAt();
    struct Case {
        const char* route;
        const char* button;
        // The new row's first field: the last row's.
        std::function<QLineEdit*(app::Page*)> newField;
    };
    const Case cases[] = {
        {"vec", "+ Tilføj vektor",
         [](app::Page* page) {
             const auto rows = page->findChildren<QWidget*>(QStringLiteral("vecRow"));
             return rows.isEmpty() ? nullptr : named<QLineEdit>(*rows.back(), "lengthEdit");
         }},
        {"energi", "+ Tilføj apparat",
         [](app::Page* page) {
             auto* table = named<QTableWidget>(*page, "energiAppliances");
             return qobject_cast<QLineEdit*>(table->cellWidget(table->rowCount() - 1, 0));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        app::Page* page = openBySearch(window, c.route);
        ASSERT_NE(page, nullptr);
        // Twice: the second row added stands below the first.
        for (int press = 0; press < 2; ++press) {
            ASSERT_NO_FATAL_FAILURE(app::test::tabIntoPage(window, page));
            ASSERT_TRUE(app::test::tabTo(window, page, app::test::buttonStarting(QString::fromUtf8(c.button))));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QLineEdit* field = c.newField(page);
            ASSERT_NE(field, nullptr);
            ASSERT_TRUE(app::test::waitUntil([field] { return field->hasFocus(); })) << app::test::focusName();
            ASSERT_NO_FATAL_FAILURE(app::test::expectFocusInSight(window, page));
            QTest::keyClicks(field, QStringLiteral("12"));
            EXPECT_EQ(field->text(), QStringLiteral("12"));
        }
        shoot(window, std::string(c.route) + "_new_row");
    }
}

// The calculator under an exercise: "24/47" and Enter by the keyboard give the result's line at
// the top of its history, in the page's view, with the focus kept in the line for the next
// calculation.
TEST_P(KeyboardPlacesTest, TheCalculatorsResultIsInView)
{
    SCOPED_TRACE(displayName(GetParam()));
    app::MainWindow& window = openAt();
    app::Page* page = openBySearch(window, "ovelser");
    ASSERT_NE(page, nullptr);
    auto* calc = named<app::CalcPanel>(*page, "calcPanel");
    ASSERT_NO_FATAL_FAILURE(app::test::tabIntoPage(window, page));
    ASSERT_TRUE(app::test::tabTo(window, page, [calc](QWidget* w) { return w == calc->edit; }));
    QTest::keyClicks(calc->edit, QStringLiteral("24/47"));
    QTest::keyClick(calc->edit, Qt::Key_Return);
    // 24/47 = 0,510638297…, written to eight digits.
    ASSERT_TRUE(app::test::waitUntil([calc] { return calc->history->html().find("0,5106383") != std::string::npos; }))
        << calc->history->html();
    ASSERT_EQ(QApplication::focusWidget(), calc->edit) << app::test::focusName();
    ASSERT_NO_FATAL_FAILURE(app::test::expectFocusInSight(window, page));
    // The history's first line: its first block, where the view shows it.
    const auto firstLineInView = [page, calc] {
        const QRectF block =
            calc->history->document()->documentLayout()->blockBoundingRect(calc->history->document()->firstBlock());
        const QPoint top = calc->history->viewport()->mapTo(page->viewport(), block.topLeft().toPoint());
        return top.y() >= 0 && top.y() + block.height() <= page->viewport()->height();
    };
    EXPECT_TRUE(app::test::waitUntil([&] { return !app::test::pageScrolling(page) && firstLineInView(); }));
    EXPECT_TRUE(app::test::wholeInView(*page, calc->edit));
    shoot(window, "ovelser_calculator");
}

// Formelkort's grade buttons, reached by the keyboard once the card is turned, are each ringed in
// the accent as every other button is, not edged in their own colour.
TEST_P(KeyboardPlacesTest, TheGradeButtonsAreRingedInTheAccent)
{
    SCOPED_TRACE(displayName(GetParam()));
    app::MainWindow& window = openAt();
    app::Page* page = openBySearch(window, "formelkort");
    ASSERT_NE(page, nullptr);
    // The round started and the first card turned, each by Enter on its button.
    for (const char* button : {"Start", "Vend kortet"}) {
        ASSERT_NO_FATAL_FAILURE(app::test::tabIntoPage(window, page));
        ASSERT_TRUE(app::test::tabTo(window, page, app::test::buttonStarting(QString::fromUtf8(button)))) << button;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_TRUE(app::test::pageAtRest(page));
    }
    int shots = 0;
    for (const char* grade : {"✗ Kunne ikke", "~ Næsten", "✓ Kunne den"}) {
        SCOPED_TRACE(grade);
        ASSERT_TRUE(app::test::tabTo(window, page, app::test::buttonStarting(QString::fromUtf8(grade))));
        app::test::FocusPlace place;
        place.take(page);
        std::string name;
        EXPECT_TRUE(place.ringedInAccent(&name)) << name;
        shoot(window, "formelkort_grade_" + std::to_string(shots++));
    }
}

// The circuit page's component table after it is laid out anew (a text size, a window size): the
// focused cell in the table's view, or with the focus elsewhere the table's start, never the
// sideways place it had.
TEST_P(KeyboardPlacesTest, TheComponentTableShowsTheFocusedCellOrItsStart)
{
    SCOPED_TRACE(displayName(GetParam()));
    app::MainWindow& window = openAt();
    app::Page* page = openBySearch(window, "kredsac");
    ASSERT_NE(page, nullptr);
    auto* table = named<QTableWidget>(*page, "componentTable");
    QScrollBar* sideways = table->horizontalScrollBar();
    QComboBox* textSize = app::test::settingList(window.settingsPopover(), app::SettingId::textScale);
    const double shown = GetParam().window.textScale;
    const auto otherTextSize = [&] {
        const double now = textSize->currentData().toDouble();
        textSize->setCurrentIndex(textSize->findData(now == shown ? (shown == 1.3 ? 1.0 : 1.3) : shown));
        ASSERT_TRUE(app::test::pageAtRest(page));
    };
    const auto inTablesView = [table](QWidget* w) {
        const int left = w->mapTo(table->viewport(), QPoint(0, 0)).x();
        return left >= 0 && left + w->width() <= table->viewport()->width();
    };
    // The last column's cell of the first row, reached by Tab.
    int last = table->columnCount() - 1;
    while (last > 0 && !qobject_cast<QLineEdit*>(table->cellWidget(0, last))) --last;
    ASSERT_NO_FATAL_FAILURE(app::test::tabIntoPage(window, page));
    ASSERT_TRUE(app::test::tabTo(window, page, [&](QWidget* w) { return w == table->cellWidget(0, last); }));
    EXPECT_TRUE(inTablesView(QApplication::focusWidget()));

    // The table made anew at another text size: the new cell in that place has the focus, in view.
    ASSERT_NO_FATAL_FAILURE(otherTextSize());
    ASSERT_TRUE(app::test::waitUntil([&] { return QApplication::focusWidget() == table->cellWidget(0, last); }))
        << app::test::focusName();
    EXPECT_TRUE(app::test::waitUntil([&] { return inTablesView(table->cellWidget(0, last)); }));
    ASSERT_NO_FATAL_FAILURE(app::test::expectFocusInSight(window, page));

    // With the focus gone on past the table and the table scrolled to its end by the user, a new
    // text size and a new window size each show the table's start.
    ASSERT_TRUE(app::test::tabTo(window, page, app::test::buttonStarting(QStringLiteral("Beregn"))));
    for (const bool byTextSize : {true, false}) {
        SCOPED_TRACE(byTextSize ? "text size" : "window size");
        sideways->triggerAction(QAbstractSlider::SliderToMaximum);
        if (byTextSize) {
            ASSERT_NO_FATAL_FAILURE(otherTextSize());
        } else {
            window.resize(window.size() + QSize(40, 0));
            ASSERT_TRUE(app::test::waitUntil([&] { return window.width() == GetParam().window.size.width() + 40; }));
        }
        EXPECT_TRUE(app::test::waitUntil([&] { return sideways->value() == 0; })) << sideways->value();
        EXPECT_TRUE(inTablesView(table->cellWidget(0, 0)));
    }
    shoot(window, "kredsac_table");
}

// Each its own ctest entry, so they run side by side.
INSTANTIATE_TEST_SUITE_P(Small130Light, KeyboardPlacesTest, ::testing::Values(Display{{{800, 600}, 1.3}, 1}));
INSTANTIATE_TEST_SUITE_P(Small130Dark, KeyboardPlacesTest, ::testing::Values(Display{{{800, 600}, 1.3}, 2}));
INSTANTIATE_TEST_SUITE_P(Laptop115Light, KeyboardPlacesTest, ::testing::Values(Display{{{1366, 768}, 1.15}, 1}));
INSTANTIATE_TEST_SUITE_P(Laptop115Dark, KeyboardPlacesTest, ::testing::Values(Display{{{1366, 768}, 1.15}, 2}));

}  // namespace
