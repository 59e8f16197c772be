#include "window/settings_popover.h"

#include "core/config.h"
#include "core/palette.h"
#include "core/settings.h"
#include "core/store.h"
#include "core/theme.h"
#include "window/display_settings_test_support.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRegion>
#include <QSignalSpy>

#include <cstdlib>
#include <functional>

namespace {

using PopoverTest = app::test::DisplaySettingsTest;

// A shown window with a "⚙" button near its top-right corner, as in the header.
struct GearHost {
    QWidget host;
    QPushButton* button = new QPushButton(QStringLiteral("⚙"), &host);
    GearHost()
    {
        host.resize(600, 300);
        button->setGeometry(540, 10, 36, 32);
        host.show();
    }
    bool exposed() { return QTest::qWaitForWindowExposed(&host); }
};

// The three modes are all in the list with the current one shown; choosing one stores it and
// applies it, also "Lyst" while the system is light, which changes no colour.
TEST_F(PopoverTest, ThemeChoiceShowsTheThreeModesAndStoresTheChosenOne)
{
    app::SettingsPopover popover(nullptr);
    QSignalSpy themed(&popover, &app::SettingsPopover::themeChanged);
    QComboBox* combo = popover.themeCombo;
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
        EXPECT_EQ(themed.count(), chosen);
    }

    // A new popover shows the stored mode.
    app::SettingsPopover again(nullptr);
    EXPECT_EQ(again.themeCombo->currentText(), "Mørkt");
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
        app::setTextScale(c.scale);
        app::SettingsPopover popover(nullptr);
        EXPECT_EQ(popover.textSizeCombo->currentText(), QString::fromUtf8(c.shown));
    }

    app::appConfig().stepMode = true;
    app::appConfig().rounding = app::RoundingMode::formulaBook;
    app::appConfig().decimalComma = false;
    app::setTextScale(1.3);
    app::setTheme(app::ThemeMode::dark);
    app::SettingsPopover popover(nullptr);
    EXPECT_TRUE(popover.stepCheck->isChecked());
    EXPECT_EQ(popover.roundingCombo->currentIndex(), 1);
    EXPECT_FALSE(popover.commaCheck->isChecked());
    EXPECT_EQ(popover.textSizeCombo->currentText(), "Størst (130 %)");
    EXPECT_EQ(popover.themeCombo->currentText(), "Mørkt");
    EXPECT_EQ(popover.objectName(), "popover");
    EXPECT_TRUE(popover.windowFlags() & Qt::Popup);
    // Building wrote nothing: no handler ran.
    EXPECT_TRUE(app::dataStore().keys().empty());
}

TEST_F(PopoverTest, EachControlWritesItsKeyAndTheConfigurationThenReports)
{
    app::SettingsPopover popover(nullptr);
    QSignalSpy steps(&popover, &app::SettingsPopover::stepModeChanged);
    QSignalSpy formats(&popover, &app::SettingsPopover::numberFormatChanged);
    QSignalSpy scales(&popover, &app::SettingsPopover::textScaleChanged);
    QSignalSpy themes(&popover, &app::SettingsPopover::themeChanged);

    popover.stepCheck->setChecked(true);
    EXPECT_TRUE(stored("trinvis").boolean);
    EXPECT_TRUE(app::appConfig().stepMode);
    ASSERT_EQ(steps.count(), 1);
    EXPECT_TRUE(steps.takeFirst().at(0).toBool());
    EXPECT_EQ(formats.count(), 0);

    popover.roundingCombo->setCurrentIndex(1);
    EXPECT_EQ(stored("rund").text, "d2");
    EXPECT_EQ(app::appConfig().rounding, app::RoundingMode::formulaBook);
    EXPECT_EQ(formats.count(), 1);

    popover.commaCheck->setChecked(false);
    EXPECT_TRUE(stored("komma").isBool());
    EXPECT_FALSE(stored("komma").boolean);
    EXPECT_FALSE(app::appConfig().decimalComma);
    EXPECT_EQ(formats.count(), 2);

    EXPECT_EQ(scales.count(), 0);
    EXPECT_EQ(themes.count(), 0);
    EXPECT_EQ(steps.count(), 0);
}

TEST_F(PopoverTest, TextSizeChoiceScalesTheFonts)
{
    app::applyTheme();
    const double normal = QApplication::font().pointSizeF();
    app::SettingsPopover popover(nullptr);
    QSignalSpy scales(&popover, &app::SettingsPopover::textScaleChanged);
    QSignalSpy themes(&popover, &app::SettingsPopover::themeChanged);

    popover.textSizeCombo->setCurrentIndex(1);
    EXPECT_EQ(popover.textSizeCombo->currentText(), "Større (115 %)");
    EXPECT_TRUE(stored("tekst").isNumber());
    EXPECT_DOUBLE_EQ(stored("tekst").number, 1.15);
    EXPECT_DOUBLE_EQ(app::textScale(), 1.15);
    EXPECT_DOUBLE_EQ(QApplication::font().pointSizeF(), normal * 1.15);
    EXPECT_DOUBLE_EQ(popover.textSizeCombo->font().pointSizeF(), QApplication::font().pointSizeF() * 11 / 10.5);
    ASSERT_EQ(scales.count(), 1);
    EXPECT_DOUBLE_EQ(scales.takeFirst().at(0).toDouble(), 1.15);
    EXPECT_EQ(themes.count(), 0);  // the window announces the theme change itself

    popover.textSizeCombo->setCurrentIndex(0);
    EXPECT_DOUBLE_EQ(stored("tekst").number, 1.0);
    EXPECT_DOUBLE_EQ(QApplication::font().pointSizeF(), normal);
}

// A stored text size between the offered ones shows, and is used, as the nearest offered.
TEST_F(PopoverTest, AStoredTextSizeShowsAsTheNearestOffered)
{
    const std::pair<double, const char*> cases[] = {
        {1.2, "Større (115 %)"}, {1.26, "Størst (130 %)"}, {1.05, "Normal"}, {0.3, "Normal"}, {1.15, "Større (115 %)"}};
    for (const auto& [storedScale, shown] : cases) {
        SCOPED_TRACE(storedScale);
        app::dataStore().put("tekst", app::Json(storedScale));
        app::setTextScale(app::readSettingNumber(app::SettingId::textScale));  // as start-up reads it
        app::SettingsPopover popover(nullptr);
        EXPECT_EQ(popover.textSizeCombo->currentText().toStdString(), shown);
        EXPECT_DOUBLE_EQ(app::textScale(), popover.textSizeCombo->currentData().toDouble());
    }
}

TEST_F(PopoverTest, OpensWithItsTopRightCornerUnderTheButton)
{
    GearHost gear;
    ASSERT_TRUE(gear.exposed());
    QPushButton* button = gear.button;
    app::SettingsPopover popover(&gear.host);
    popover.showBelow(button);
    ASSERT_TRUE(popover.isVisible());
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
    popover.showBelow(gear.button);
    const QRect r = popover.rect();
    const QRegion shape = popover.mask();
    for (const QPoint corner : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight(), r.topLeft() + QPoint(1, 1)})
        EXPECT_FALSE(shape.contains(corner)) << corner.x() << "," << corner.y();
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
    popover.roundingCombo->setCurrentIndex(1);  // "Som formelsamlingen", the longest text
    popover.showBelow(gear.button);
    ASSERT_TRUE(popover.isVisible());
    const int right = popover.x() + popover.width();

    struct Change {
        const char* name;
        std::function<void()> act;
    };
    const Change changes[] = {
        {"Større", [&] { popover.textSizeCombo->setCurrentIndex(1); }},
        {"Størst", [&] { popover.textSizeCombo->setCurrentIndex(2); }},
        {"tema", [&] { popover.themeCombo->setCurrentIndex(2); }},
        {"Normal", [&] { popover.textSizeCombo->setCurrentIndex(0); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        change.act();
        app::test::settle();
        EXPECT_GE(popover.width(), popover.sizeHint().width());
        EXPECT_GE(popover.height(), popover.sizeHint().height());
        for (QComboBox* combo : {popover.roundingCombo, popover.textSizeCombo, popover.themeCombo})
            EXPECT_GE(combo->width(), combo->sizeHint().width()) << combo->currentText().toStdString();
        EXPECT_EQ(popover.x() + popover.width(), right);
    }
    popover.hide();
}

}  // namespace
