/*
 * Exercises the settings popover by itself, with no main window, through the same signals a user's
 * clicks and keys set off. A control's change runs through setSetting into the store and the
 * running configuration, and the cases read both back along with the settingChanged reports.
 * Construction is tested the other way round: the running values are set first and the new popover
 * must show them. The running configuration, text scale, theme and store are shared by the whole
 * program, so a value changed through one popover is what the next one built in the same case
 * starts from. The geometry cases need a shown host window, because they compare global positions
 * and the window mask.
 */
#include "window/settings_popover.h"

#include "core/config.h"
#include "core/palette.h"
#include "core/settings.h"
#include "core/store.h"
#include "core/theme.h"
#include "window/display_settings_test_support.h"
#include "window/settings_popover_test_support.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRegion>
#include <QLabel>
#include <QLayout>

#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using PopoverTest = app::test::DisplaySettingsTest;

// A shown window with a "⚙" button near its top-right corner, as in the header.
struct GearHost {
    QWidget host;
    // Owned by the host as its child, so it is never deleted here. The host is declared first
    // because the button's initialiser takes its address as parent.
    QPushButton* button = new QPushButton(QStringLiteral("⚙"), &host);
    GearHost()
    {
        host.resize(600, 300);
        // The button's right edge lies at 540 + 36 = 576 in a host 600 wide, and its bottom at 10
        // + 32 = 42.
        button->setGeometry(540, 10, 36, 32);
        host.show();
    }
    // False when the window did not appear before the time limit. The cases assert it before they
    // compare global positions.
    bool exposed() { return QTest::qWaitForWindowExposed(&host); }
};

// The settings the popover reports, in order.
struct Reports {
    std::vector<app::SettingId> ids;
    explicit Reports(app::SettingsPopover& popover)
    {
        // The lambda keeps this object's address, so a Reports must stay where it was built for as
        // long as its popover can emit. Declaring it after the popover is enough, as nothing is
        // reported during destruction.
        QObject::connect(&popover, &app::SettingsPopover::settingChanged, &popover,
                         [this](app::SettingId id) { ids.push_back(id); });
    }
};

// The object names of the popover's controls from top to bottom.
QStringList controlsInOrder(app::SettingsPopover& popover)
{
    QStringList names;
    QLayout* column = popover.layout();
    // Walks the top-level column only. A check box is an item there itself, while a list sits
    // inside a row layout, so the row is opened to reach it.
    for (int i = 0; i < column->count(); ++i) {
        QLayoutItem* item = column->itemAt(i);
        if (QLayout* row = item->layout()) item = row->itemAt(row->count() - 1);  // the list after its label
        // Only the controls are given their setting's key as object name, so an unnamed widget
        // such as the title is passed over.
        if (QWidget* widget = item->widget(); widget && !widget->objectName().isEmpty()) names << widget->objectName();
    }
    return names;
}

// Every setting with a label is a control of the popover, in table order, showing its label and
// tool tip; changing it as a user does stores the new value and reports that setting once. The
// others are not in the popover. A row added to the table is held to the same without a word here.
TEST_F(PopoverTest, EachLabelledSettingIsAControlThatStoresAndReportsItsValue)
{
    using app::SettingId;
    // The words the popover shows for its settings.
    struct Words {
        SettingId id;
        const char* label;
        const char* toolTip;
    };
    // The words are written out a second time on purpose: the loop further down compares the
    // popover with the table, and so would accept a wrong word that stands in the table itself.
    const Words words[] = {
        {SettingId::stepMode, "Vis ét trin ad gangen", "Skjuler facit og de næste trin, til du selv har prøvet"},
        {SettingId::rounding, "Afrunding",
         "Præcis = 5 betydende cifre. Som formelsamlingen = 2 decimaler (3 cifre for tal under 1)."},
        {SettingId::decimalComma, "Decimalkomma (0,5)", ""},
        {SettingId::textScale, "Tekststørrelse", "Størrelsen på al tekst – til små skærme og projektor"},
        {SettingId::theme, "Tema", "Automatisk følger det lyse eller mørke tema, du har valgt i systemet"},
    };
    for (const Words& row : words) {
        const app::Setting& setting = app::settingOf(row.id);
        SCOPED_TRACE(setting.key);
        ASSERT_NE(setting.label, nullptr);
        EXPECT_STREQ(setting.label, row.label);
        EXPECT_STREQ(setting.toolTip, row.toolTip);
    }
    for (const SettingId id : {SettingId::successSound, SettingId::telemetry, SettingId::welcomeSeen})
        EXPECT_EQ(app::settingOf(id).label, nullptr) << app::settingOf(id).key;

    // Built from the table in its own order, so the comparison below catches a missing control, an
    // extra one and a swapped pair alike.
    QStringList labelled;
    for (const app::Setting& setting : app::allSettings())
        if (setting.label) labelled << QString::fromUtf8(setting.key);

    for (const app::Setting& setting : app::allSettings()) {
        if (!setting.label) continue;
        SCOPED_TRACE(setting.key);
        // A new popover for each setting gives each one an empty report list, so a single report
        // can be told from earlier ones.
        app::SettingsPopover popover(nullptr);
        EXPECT_EQ(controlsInOrder(popover), labelled);
        Reports reports(popover);
        app::Json expected;
        if (QCheckBox* box = app::test::settingBox(&popover, setting.id)) {
            EXPECT_TRUE(setting.choices.empty());
            EXPECT_EQ(box->text(), QString::fromUtf8(setting.label));
            EXPECT_EQ(box->toolTip(), QString::fromUtf8(setting.toolTip));
            // Taken before the click, since the click flips the box that the expected value is
            // read from.
            expected = app::Json(!box->isChecked());
            QTest::mouseClick(box, Qt::LeftButton);
        } else {
            QComboBox* list = app::test::settingList(&popover, setting.id);
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->toolTip(), QString::fromUtf8(setting.toolTip));
            bool labelShown = false;
            for (const QLabel* label : popover.findChildren<QLabel*>())
                labelShown = labelShown || label->text() == QString::fromUtf8(setting.label);
            EXPECT_TRUE(labelShown);
            ASSERT_EQ(list->count(), static_cast<int>(setting.choices.size()));
            for (int i = 0; i < list->count(); ++i)
                EXPECT_EQ(list->itemText(i), QString::fromUtf8(setting.choices[static_cast<std::size_t>(i)].label));
            // The choice after the current one, wrapping at the end: with three choices, index 1
            // gives 2 and index 2 gives 0. The Down key does not wrap in a combo box, so the step
            // back to 0 is made with Home.
            const int next = (list->currentIndex() + 1) % list->count();
            expected = setting.choices[static_cast<std::size_t>(next)].value;
            list->setFocus();
            QTest::keyClick(list, next == 0 ? Qt::Key_Home : Qt::Key_Down);
            EXPECT_EQ(list->currentIndex(), next);
        }
        // Comparing the written-out JSON covers the type as well as the value, for boxes, numbers
        // and texts with one line.
        EXPECT_EQ(stored(setting.key).dump(0), expected.dump(0));
        EXPECT_EQ(reports.ids, std::vector<SettingId>({setting.id}));
    }

    app::SettingsPopover popover(nullptr);
    for (const app::Setting& setting : app::allSettings()) {
        if (!setting.label) {
            // Looked up by key among all descendants, so the control would be found in a nested
            // layout too.
            EXPECT_EQ(popover.findChild<QWidget*>(QString::fromUtf8(setting.key)), nullptr) << setting.key;
        }
    }
}

// The three modes are all in the list with the current one shown; choosing one stores it and
// applies it, also "Lyst" while the system is light, which changes no colour.
TEST_F(PopoverTest, ThemeChoiceShowsTheThreeModesAndStoresTheChosenOne)
{
    app::SettingsPopover popover(nullptr);
    Reports reports(popover);
    QComboBox* combo = app::test::settingList(&popover, app::SettingId::theme);
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    EXPECT_EQ(items, QStringList({"Automatisk (som systemet)", "Lyst", "Mørkt"}));
    EXPECT_EQ(combo->currentText(), "Automatisk (som systemet)");

    struct Step {
        const char* item;
        const char* stored;
        app::ThemeMode mode;
        bool dark;
    };
    using app::ThemeMode;
    // Each step picks another item than the one showing, starting from automatic, because choosing
    // the current item again changes no index and would report nothing. The expected darkness for
    // automatic is asked of the system once, when this array is built.
    const Step steps[] = {
        {"Mørkt", "dark", ThemeMode::dark, true},
        {"Automatisk (som systemet)", "auto", ThemeMode::automatic, app::systemIsDark()},
        {"Lyst", "light", ThemeMode::light, false},
        {"Mørkt", "dark", ThemeMode::dark, true},
    };
    int chosen = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.item);
        // Chosen as a user does: open the list and click the row.
        combo->showPopup();
        // The list is a window of its own that opens and closes through events, so both are waited
        // for. The row's rectangle is in the viewport's coordinates, which is why the click goes
        // to the viewport and not to the view.
        QAbstractItemView* list = combo->view();
        ASSERT_TRUE(app::test::waitUntil([&] { return list->isVisible(); }));
        const QModelIndex row = list->model()->index(combo->findText(QString::fromUtf8(s.item)), 0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row).center());
        ASSERT_TRUE(app::test::waitUntil([&] { return !list->isVisible(); }));
        ++chosen;
        EXPECT_EQ(combo->currentText(), QString::fromUtf8(s.item));
        EXPECT_EQ(stored("theme").text, s.stored);
        EXPECT_EQ(app::themeMode(), s.mode);
        EXPECT_EQ(app::currentPalette().dark, s.dark);
        // One report per step and no other setting among them: after the third step the list holds
        // the theme three times.
        EXPECT_EQ(reports.ids, std::vector<app::SettingId>(static_cast<std::size_t>(chosen), app::SettingId::theme));
    }

    // A new popover shows the stored mode.
    app::SettingsPopover again(nullptr);
    EXPECT_EQ(app::test::settingList(&again, app::SettingId::theme)->currentText(), "Mørkt");
}

TEST_F(PopoverTest, ControlsStartFromTheConfigurationWithoutReportingAnything)
{
    struct Case {
        double scale;
        const char* shown;
    };
    const Case cases[] = {{1.0, "Normal"}, {1.15, "Større (115 %)"}, {1.3, "Størst (130 %)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        // Set directly and not through storeSetting, so the store stays empty for the check at the
        // end.
        app::setTextScale(c.scale);
        app::SettingsPopover popover(nullptr);
        EXPECT_EQ(app::test::settingList(&popover, app::SettingId::textScale)->currentText(),
                  QString::fromUtf8(c.shown));
    }

    app::appConfig().stepMode = true;
    app::appConfig().rounding = app::RoundingMode::formulaBook;
    app::appConfig().decimalComma = false;
    app::setTextScale(1.3);
    app::setTheme(app::ThemeMode::dark);
    // Built after the values are set, because the constructor reads them once and these direct
    // writes do not go through storeSetting, which is what the controls rely on to hear of a
    // change.
    app::SettingsPopover popover(nullptr);
    EXPECT_TRUE(app::test::settingBox(&popover, app::SettingId::stepMode)->isChecked());
    EXPECT_EQ(app::test::settingList(&popover, app::SettingId::rounding)->currentIndex(), 1);
    EXPECT_FALSE(app::test::settingBox(&popover, app::SettingId::decimalComma)->isChecked());
    EXPECT_EQ(app::test::settingList(&popover, app::SettingId::textScale)->currentText(), "Størst (130 %)");
    EXPECT_EQ(app::test::settingList(&popover, app::SettingId::theme)->currentText(), "Mørkt");
    EXPECT_EQ(popover.objectName(), "popover");
    EXPECT_TRUE(popover.windowFlags() & Qt::Popup);
    // Building wrote nothing: no handler ran.
    EXPECT_TRUE(app::dataStore().keys().empty());
}

TEST_F(PopoverTest, EachControlWritesItsKeyAndTheConfigurationThenReports)
{
    using app::SettingId;
    app::SettingsPopover popover(nullptr);
    Reports reports(popover);

    // A box or list signals only a real change, so these three writes depend on the starting
    // state: step mode off, rounding at index 0 and decimal comma on. The report list grows across
    // them, which also checks the order.
    app::test::settingBox(&popover, SettingId::stepMode)->setChecked(true);
    EXPECT_TRUE(stored("trinvis").boolean);
    EXPECT_TRUE(app::appConfig().stepMode);
    EXPECT_EQ(reports.ids, std::vector<SettingId>({SettingId::stepMode}));

    app::test::settingList(&popover, SettingId::rounding)->setCurrentIndex(1);
    EXPECT_EQ(stored("rund").text, "d2");
    EXPECT_EQ(app::appConfig().rounding, app::RoundingMode::formulaBook);
    EXPECT_EQ(reports.ids, std::vector<SettingId>({SettingId::stepMode, SettingId::rounding}));

    app::test::settingBox(&popover, SettingId::decimalComma)->setChecked(false);
    // The type is checked first, since a false flag alone would not show that a boolean was
    // stored.
    EXPECT_TRUE(stored("komma").isBool());
    EXPECT_FALSE(stored("komma").boolean);
    EXPECT_FALSE(app::appConfig().decimalComma);
    EXPECT_EQ(reports.ids, std::vector<SettingId>({SettingId::stepMode, SettingId::rounding, SettingId::decimalComma}));
}

TEST_F(PopoverTest, TextSizeChoiceScalesTheFonts)
{
    // Applied before measuring, so that the normal size is the theme's own and not the platform's
    // default font.
    app::applyTheme();
    const double normal = QApplication::font().pointSizeF();
    app::SettingsPopover popover(nullptr);
    Reports reports(popover);

    app::test::settingList(&popover, app::SettingId::textScale)->setCurrentIndex(1);
    EXPECT_EQ(app::test::settingList(&popover, app::SettingId::textScale)->currentText(), "Større (115 %)");
    EXPECT_TRUE(stored("tekst").isNumber());
    EXPECT_DOUBLE_EQ(stored("tekst").number, 1.15);
    EXPECT_DOUBLE_EQ(app::textScale(), 1.15);
    EXPECT_DOUBLE_EQ(QApplication::font().pointSizeF(), normal * 1.15);
    // The controls' text is 11 to the application's 10.5 and must keep that ratio when scaled: an
    // application font of 10.5 becomes 12.075 at 1.15, and the list's 11 becomes 12.65.
    EXPECT_DOUBLE_EQ(app::test::settingList(&popover, app::SettingId::textScale)->font().pointSizeF(),
                     QApplication::font().pointSizeF() * 11 / 10.5);
    // Only the text size is reported: the window announces the theme change itself.
    EXPECT_EQ(reports.ids, std::vector<app::SettingId>({app::SettingId::textScale}));

    // Going back must give exactly the first size, which holds only if the scale is applied to the
    // base size and not to the size already in use.
    app::test::settingList(&popover, app::SettingId::textScale)->setCurrentIndex(0);
    EXPECT_DOUBLE_EQ(stored("tekst").number, 1.0);
    EXPECT_DOUBLE_EQ(QApplication::font().pointSizeF(), normal);
}

// A stored text size between the offered ones shows, and is used, as the nearest offered.
TEST_F(PopoverTest, AStoredTextSizeShowsAsTheNearestOffered)
{
    // With 1.0, 1.15 and 1.3 on offer the borders lie at 1.075 and 1.225. So 1.2 goes to 1.15
    // (0.05 away against 0.1), 1.26 goes to 1.3 and 1.05 to 1.0, while 0.3 lies below the range
    // and ends at the lowest.
    const std::pair<double, const char*> cases[] = {
        {1.2, "Større (115 %)"}, {1.26, "Størst (130 %)"}, {1.05, "Normal"}, {0.3, "Normal"}, {1.15, "Større (115 %)"}};
    for (const auto& [storedScale, shown] : cases) {
        SCOPED_TRACE(storedScale);
        // Put straight into the store, since the value must be one that the popover's own list
        // cannot produce.
        app::dataStore().put("tekst", app::Json(storedScale));
        app::setTextScale(app::readSettingNumber(app::SettingId::textScale));  // as start-up reads it
        app::SettingsPopover popover(nullptr);
        EXPECT_EQ(app::test::settingList(&popover, app::SettingId::textScale)->currentText().toStdString(), shown);
        // The list's item data is the choice's number, so this ties the size in use to the one
        // shown: a stored 1.2 must run as 1.15.
        EXPECT_DOUBLE_EQ(app::textScale(),
                         app::test::settingList(&popover, app::SettingId::textScale)->currentData().toDouble());
    }
}

TEST_F(PopoverTest, OpensWithItsTopRightCornerUnderTheButton)
{
    GearHost gear;
    ASSERT_TRUE(gear.exposed());
    QPushButton* button = gear.button;
    // The popover is on the stack but has the host as parent. It must be declared after the host,
    // so that it is destroyed first and leaves the host's children before the host deletes them.
    app::SettingsPopover popover(&gear.host);
    popover.showBelow(button);
    ASSERT_TRUE(popover.isVisible());
    // In the host's coordinates this is x 576 and y 10 + 32 + 6 = 48. The popover's x plus its
    // width is compared with it, as showBelow lines up the right edges.
    const QPoint corner = button->mapToGlobal(QPoint(button->width(), button->height() + 6));
    // The offscreen platform places a top-level window up to its 2 px frame away from where it was moved.
    const QPoint offset = popover.pos() + QPoint(popover.width(), 0) - corner;
    EXPECT_LE(std::abs(offset.x()), 2);
    EXPECT_LE(std::abs(offset.y()), 2);
    popover.hide();
}

// The popover's window ends at its rounded line: its corners show what lies beneath, not
// squares of the panel colour; its edges' middles are its own.
TEST_F(PopoverTest, TheWindowIsCutToTheRoundedLine)
{
    GearHost gear;
    ASSERT_TRUE(gear.exposed());
    app::SettingsPopover popover(&gear.host);
    // Shown before the mask is read: the mask is made in resizeEvent, and Qt holds that event back
    // while a widget is hidden.
    popover.showBelow(gear.button);
    const QRect r = popover.rect();
    const QRegion shape = popover.mask();
    // The point one pixel in from the corner is also outside: with a radius of 10 the arc's centre
    // is at (10, 10), about 12.7 from (1, 1).
    for (const QPoint corner : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight(), r.topLeft() + QPoint(1, 1)})
        EXPECT_FALSE(shape.contains(corner)) << corner.x() << "," << corner.y();
    // QRect's right and bottom are the last pixels inside, not one past them, so these points lie
    // on the edge itself.
    for (const QPoint inside : {QPoint(r.center().x(), 0), QPoint(0, r.center().y()), r.center(),
                                QPoint(r.right(), r.center().y()), QPoint(r.center().x(), r.bottom())})
        EXPECT_TRUE(shape.contains(inside)) << inside.x() << "," << inside.y();
    popover.hide();
}

// Text size and theme change fonts and paddings while the popover is open; it must fit them
// at once, or the combo boxes cut their texts off.
TEST_F(PopoverTest, OpenPopoverFitsItsControlsAfterATextSizeOrThemeChange)
{
    GearHost gear;
    ASSERT_TRUE(gear.exposed());
    app::applyTheme();
    app::SettingsPopover popover(&gear.host);
    app::test::settingList(&popover, app::SettingId::rounding)
        ->setCurrentIndex(1);  // "Som formelsamlingen", the longest text
    popover.showBelow(gear.button);
    ASSERT_TRUE(popover.isVisible());
    // Read once, after the popover is placed, and held against every change below.
    const int right = popover.x() + popover.width();

    struct Change {
        const char* name;
        std::function<void()> act;
    };
    // Each entry moves its list to another index, or nothing would happen. The sizes grow twice,
    // then the theme changes to dark, and the last entry shrinks the text again, so the right edge
    // is tested in both directions.
    const Change changes[] = {
        {"Større", [&] { app::test::settingList(&popover, app::SettingId::textScale)->setCurrentIndex(1); }},
        {"Størst", [&] { app::test::settingList(&popover, app::SettingId::textScale)->setCurrentIndex(2); }},
        {"tema", [&] { app::test::settingList(&popover, app::SettingId::theme)->setCurrentIndex(2); }},
        {"Normal", [&] { app::test::settingList(&popover, app::SettingId::textScale)->setCurrentIndex(0); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        change.act();
        // The refit runs once at once and once more from a zero timer, after the layouts have
        // taken the new fonts, so events must be processed before the sizes are read.
        app::test::settle();
        EXPECT_GE(popover.width(), popover.sizeHint().width());
        EXPECT_GE(popover.height(), popover.sizeHint().height());
        for (QComboBox* combo : {app::test::settingList(&popover, app::SettingId::rounding),
                                 app::test::settingList(&popover, app::SettingId::textScale),
                                 app::test::settingList(&popover, app::SettingId::theme)})
            EXPECT_GE(combo->width(), combo->sizeHint().width()) << combo->currentText().toStdString();
        // The width changes but the right edge may not: a popover growing from 260 to 300 must
        // move its left side 40 px to the left.
        EXPECT_EQ(popover.x() + popover.width(), right);
    }
    popover.hide();
}

}  // namespace
