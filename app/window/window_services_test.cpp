// The settings popover, recent results and status bar as parts of the main window.
#include "window/main_window.h"

#include "core/config.h"
#include "core/palette.h"
#include "core/qt_convert.h"
#include "core/store.h"
#include "core/theme.h"
#include "formulas/formula.h"
#include "widgets/page.h"
#include "window/recent_results.h"
#include "window/settings_popover.h"
#include "window/status_bar.h"
#include "window/display_settings_test_support.h"
#include "window/settings_popover_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

using app::test::cachedPage;
using app::test::chipTarget;
using app::test::named;

// Drives a whole main window through its settings popover, its recent results and its status bar,
// and checks what the rest of the window then shows, signals or stores. A test opens the window,
// changes a control or the configuration, and compares the outcome with exact texts, routes or
// signal lists. Signals are gathered in one shared list, which a test attaches after start-up and
// clears between steps, so an extra or repeated signal fails the comparison as surely as a missing
// one. Where focus, timers or the file's time are involved, the tests wait for the state before
// going on, since the later steps build on it.
class ServicesTest : public app::test::DisplaySettingsTest {
protected:
    // The window's three settings signals in the order they came.
    void recordSignals(app::MainWindow& window)
    {
        // These connections have no context object, so they last as long as the window does; the
        // window must be gone before the list they append to.
        QObject::connect(&window, &app::MainWindow::settingsChanged, [this] { order << "settings"; });
        QObject::connect(&window, &app::MainWindow::themeChanged, [this] { order << "theme"; });
        QObject::connect(&window, &app::MainWindow::stepModeChanged,
                         [this](bool on) { order << (on ? "step on" : "step off"); });
    }

    QStringList chipTexts(app::MainWindow& window) const
    {
        // Work the bar has left to the event loop is done before its buttons are read.
        app::test::settle();
        QStringList texts;
        for (QPushButton* chip : named<app::RecentResults>(window, "resultsBar")->findChildren<QPushButton*>())
            texts << chip->text();
        return texts;
    }

    QStringList order;
};

// Each change is compared with the full list of signals since the last clear, so the test also
// fails when one change is announced twice.
TEST_F(ServicesTest, EachSettingAnnouncesExactlyItsSignalsInOrder)
{
    app::MainWindow& window = openWindow();
    window.resize(1280, 860);  // room for the sidebar's full width
    app::test::settle();
    // Attached after the opening and the resize, so nothing signalled during start-up lands in the
    // list.
    recordSignals(window);
    app::SettingsPopover& popover = *window.settingsPopover();

    // The text size changes how the pages look, not what their sheets say.
    app::test::settingList(&popover, app::SettingId::textScale)->setCurrentIndex(1);  // "Større (115 %)"
    EXPECT_EQ(order, QStringList({"theme"}));
    // 322 is 280 × 1.15, the factor the store holds after this choice. The width is read straight
    // after the change, with no settling, because the window fits its body in the directly
    // connected handler.
    EXPECT_EQ(named<QWidget>(window, "sidebar")->width(), 322);
    EXPECT_DOUBLE_EQ(stored("tekst").number, 1.15);
    app::test::settingList(&popover, app::SettingId::textScale)->setCurrentIndex(2);
    // 364 is 280 × 1.3: the width is worked out from the unscaled size again, not from the 322
    // before it.
    EXPECT_EQ(named<QWidget>(window, "sidebar")->width(), 364);

    order.clear();
    // The step box has a connection of its own that carries the new value. A "settings" or "theme"
    // beside it would mean that the pages were also told to follow.
    app::test::settingBox(&popover, app::SettingId::stepMode)->setChecked(true);
    EXPECT_EQ(order, QStringList({"step on"}));  // no page re-renders for the reveal
    EXPECT_TRUE(window.stepMode());

    order.clear();
    app::test::settingList(&popover, app::SettingId::rounding)->setCurrentIndex(1);
    app::test::settingBox(&popover, app::SettingId::decimalComma)->setChecked(false);
    // Two changes give two signals: they are not gathered into one.
    EXPECT_EQ(order, QStringList({"settings", "settings"}));

    order.clear();
    app::test::settingList(&popover, app::SettingId::theme)->setCurrentIndex(1);
    EXPECT_EQ(order, QStringList({"theme"}));
    EXPECT_EQ(stored("theme").text, "light");
}

// The watcher's signal is emitted by hand, so the desktop's real scheme stays as it is throughout
// the test.
TEST_F(ServicesTest, TheSystemSchemeRethemesOnlyInAutomaticMode)
{
    app::MainWindow& window = openWindow();
    recordSignals(window);
    auto* watcher = window.findChild<app::SystemSchemeWatcher*>();
    ASSERT_TRUE(watcher);

    struct Case {
        app::ThemeMode mode;
        QStringList signalled;
    };
    const Case cases[] = {
        {app::ThemeMode::automatic, {"theme"}}, {app::ThemeMode::light, {}}, {app::ThemeMode::dark, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(app::themeModeText(c.mode));
        app::setTheme(c.mode);
        const bool darkBefore = app::currentPalette().dark;
        // Setting the mode may itself be announced; clearing here leaves only what the watcher's
        // signal causes.
        order.clear();
        // The signal carries the opposite of the real scheme. In automatic mode the pages are told
        // once, yet the palette must stay as dark or light as it was, so the carried value alone
        // does not decide it.
        emit watcher->schemeChanged(!app::systemIsDark());
        EXPECT_EQ(order, c.signalled);
        EXPECT_EQ(app::currentPalette().dark, darkBefore);
    }
}

// No first picture shows the popover, so it is made on the first click, from the settings as
// they are by then.
TEST_F(ServicesTest, SettingsButtonOpensThePopover)
{
    app::MainWindow& window = openWindow();
    EXPECT_TRUE(window.findChildren<app::SettingsPopover*>().isEmpty());
    // Changed before the popover exists, so the checks below can only pass if its controls read
    // the settings when it is made.
    app::appConfig().stepMode = true;
    app::setTheme(app::ThemeMode::dark);
    QTest::mouseClick(named<QPushButton>(window, "gear"), Qt::LeftButton);
    ASSERT_EQ(window.findChildren<app::SettingsPopover*>().size(), 1);
    // Returns the popover the click made; the count above is taken first because this call would
    // make one itself.
    app::SettingsPopover* popover = window.settingsPopover();
    EXPECT_TRUE(popover->isVisible());
    EXPECT_TRUE(app::test::settingBox(popover, app::SettingId::stepMode)->isChecked());
    EXPECT_EQ(app::test::settingList(popover, app::SettingId::theme)->currentData().toString(), "dark");
    EXPECT_EQ(app::toStd(popover->palette().color(QPalette::Window).name()), app::darkPalette().bg);
    // Hidden so that the second click has something to show; the count of one and the same pointer
    // being visible prove that the popover is reused.
    popover->hide();
    QTest::mouseClick(named<QPushButton>(window, "gear"), Qt::LeftButton);
    EXPECT_EQ(window.findChildren<app::SettingsPopover*>().size(), 1);
    EXPECT_TRUE(popover->isVisible());
    popover->hide();
}

TEST_F(ServicesTest, StatusSummaryFollowsEveryDisplaySetting)
{
    app::MainWindow& window = openWindow();
    // The label is fetched once and read after each change, so its text must be replaced in place.
    // The step part is there only while the box is on.
    QLabel* summary = named<app::StatusBar>(window, "statusbar")->summaryLabel;
    EXPECT_EQ(summary->text(), "Afrunding: præcis · decimalkomma");
    app::test::settingBox(window.settingsPopover(), app::SettingId::stepMode)->setChecked(true);
    EXPECT_EQ(summary->text(), "Afrunding: præcis · decimalkomma · ét trin ad gangen");
    app::test::settingList(window.settingsPopover(), app::SettingId::rounding)->setCurrentIndex(1);
    app::test::settingBox(window.settingsPopover(), app::SettingId::decimalComma)->setChecked(false);
    EXPECT_EQ(summary->text(), "Afrunding: som formelsamlingen · decimalpunktum · ét trin ad gangen");
}

TEST_F(ServicesTest, ASettingChangeShowsTheSavedNote)
{
    app::MainWindow& window = openWindow();
    named<app::StatusBar>(window, "statusbar")->saveWatch->setInterval(20);  // looks sooner; what it finds is the same
    // The watch must first have a time to compare with; a change made before that could be taken
    // for the starting state and show no note.
    ASSERT_TRUE(
        app::test::waitUntil([&] { return named<app::StatusBar>(window, "statusbar")->lastSaveTime.isValid(); }));
    EXPECT_TRUE(
        named<app::StatusBar>(window, "statusbar")->saveLabel->text().isEmpty());  // start-up's own saves show nothing
    // File times come from the kernel's coarse clock: change the setting until the file's time
    // has moved on from the one the watch knows.
    const QDateTime known = named<app::StatusBar>(window, "statusbar")->lastSaveTime;
    const QString path = QString::fromStdString(app::dataStore().path());
    QCheckBox* comma = app::test::settingBox(window.settingsPopover(), app::SettingId::decimalComma);
    // The condition changes the setting itself: each poll flips the box, so how it ends up depends
    // on the number of polls, and nothing below relies on it.
    ASSERT_TRUE(app::test::waitUntil([&] {
        comma->setChecked(!comma->isChecked());
        return QFileInfo(path).lastModified() > known;
    }));
    ASSERT_TRUE(
        app::test::waitUntil([&] { return !named<app::StatusBar>(window, "statusbar")->saveLabel->text().isEmpty(); }));
    EXPECT_TRUE(named<app::StatusBar>(window, "statusbar")->saveLabel->text().startsWith("✓ gemt "));
}

TEST_F(ServicesTest, AChipWritesIntoTheLastPageFieldNotTheSearchOrADialog)
{
    app::MainWindow& window = openWindow();
    app::Page* page = cachedPage(window, "hjem");
    QWidget* column = app::test::named<QWidget>(*page, "pageInner");
    auto* field = new QLineEdit(column);
    // Put into the page's own column, so the field counts as one of the page's. The cast needs
    // that column to be laid out by a QVBoxLayout.
    qobject_cast<QVBoxLayout*>(column->layout())->insertWidget(0, field);
    field->show();

    window.addResult("U_R", 0.0123, "V");
    window.addResult("P", std::nan(""), "W");
    // Two results were added but one chip appears: a value that is not a number gets none. The
    // underscore of the name is dropped in the chip's text.
    EXPECT_EQ(chipTexts(window), QStringList({"UR = 0,0123 V"}));

    // The focus goes from the page field to the search and then to the dialog, so the field the
    // chip should choose is the one focused longest ago.
    field->setFocus();
    ASSERT_TRUE(app::test::waitUntil([&] { return field->hasFocus(); }));
    named<QLineEdit>(window, "navSearch")->setFocus();
    ASSERT_TRUE(app::test::waitUntil([&] { return named<QLineEdit>(window, "navSearch")->hasFocus(); }));
    QDialog dialog(&window);
    auto* dialogField = new QLineEdit(&dialog);
    dialog.show();
    dialogField->setFocus();
    app::test::settle();
    dialog.hide();

    QTest::mouseClick(named<app::RecentResults>(window, "resultsBar")->findChildren<QPushButton*>().at(0),
                      Qt::LeftButton);
    EXPECT_EQ(field->text(), "0,0123 V");
    EXPECT_TRUE(dialogField->text().isEmpty());
    EXPECT_TRUE(named<QLineEdit>(window, "navSearch")->text().isEmpty());

    // The chips follow the rounding and decimal sign chosen in the popover.
    window.addResult("I", 12.3456789, "A");
    app::test::settingBox(window.settingsPopover(), app::SettingId::decimalComma)->setChecked(false);
    // The newest result comes first. 12.3456789 is shown as 12.346, and the older chip is
    // rewritten too, from 0,0123 to 0.0123.
    EXPECT_EQ(chipTexts(window), QStringList({"I = 12.346 A", "UR = 0.0123 V"}));
}

// The bar follows the student only onto pages with a field a value can go into; the searches,
// the IP-code field and the pocket calculator's sum line take no result.
TEST_F(ServicesTest, TheResultsBarShowsOnlyWhereAValueCanGo)
{
    app::MainWindow& window = openWindow();
    // With a result already there, a hidden bar below cannot be put down to its having nothing to
    // show.
    window.addResult("U_R", 0.0123, "V");
    const std::string formula = fl::formulas().front().id;
    struct Case {
        std::string route;
        bool shown;
    };
    const Case cases[] = {{"trafo", true},    {"ordliste", false}, {"calc", false}, {formula, true},
                          {"install", false}, {"sf1", true},       {"hjem", false}, {"ovelser", true},
                          {"enheder", true},  {"finder", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        window.navigate(app::toQ(c.route));
        // Without this check, a refused route would leave the previous page up, and the bar would
        // be judged for the wrong page.
        ASSERT_EQ(window.currentRoute(), app::toQ(c.route));
        EXPECT_EQ(named<app::RecentResults>(window, "resultsBar")->isVisible(), c.shown);
    }

    // Typing in the glossary's search leaves the chips writing into the last value field.
    window.navigate("trafo");
    // The first edit that is visible is taken, which works only while its page is the one on show.
    QLineEdit* valueField = nullptr;
    for (QLineEdit* edit : cachedPage(window, "trafo")->findChildren<QLineEdit*>())
        if (!valueField && edit->isVisible()) valueField = edit;
    ASSERT_TRUE(valueField);
    valueField->setFocus();
    ASSERT_TRUE(app::test::waitUntil([&] { return valueField->hasFocus(); }));
    window.navigate("ordliste");
    QLineEdit* glossarySearch = cachedPage(window, "ordliste")->findChild<QLineEdit*>();
    ASSERT_TRUE(glossarySearch);
    glossarySearch->setFocus();
    ASSERT_TRUE(app::test::waitUntil([&] { return glossarySearch->hasFocus(); }));
    EXPECT_FALSE(named<app::RecentResults>(window, "resultsBar")->isVisible());
    // chipTarget() inserts through the bar's own method, not by a click, so it works while the bar
    // is hidden; it puts the texts back, so the field is unchanged for the real click below.
    EXPECT_EQ(chipTarget(window), valueField);
    window.navigate("trafo");
    ASSERT_TRUE(named<app::RecentResults>(window, "resultsBar")->isVisible());
    QTest::mouseClick(named<app::RecentResults>(window, "resultsBar")->findChildren<QPushButton*>().at(0),
                      Qt::LeftButton);
    EXPECT_EQ(valueField->text(), "0,0123 V");
    EXPECT_TRUE(glossarySearch->text().isEmpty());
}

// The setting is put in the configuration before the window is made, so no change signal is there
// to help: the box and the window must both read it for themselves.
TEST_F(ServicesTest, ResultAreasStartFromTheStepBox)
{
    app::appConfig().stepMode = true;
    app::MainWindow& window = openWindow();
    EXPECT_TRUE(app::test::settingBox(window.settingsPopover(), app::SettingId::stepMode)->isChecked());
    EXPECT_TRUE(window.stepMode());
}

}  // namespace
