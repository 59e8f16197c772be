/*
 * Checks the recent-results bar at two levels. One fixture puts a bare bar beside two line edits
 * and decides itself which field a chip writes into; the other drives the real main window, with
 * its settings, pages and layout. Results enter through addResult, become chips newest first, and
 * leave through a click that puts the full value and its unit into a field. The configuration is
 * global, so the bare fixture resets it around each test. Chips are rebuilt and deleted later
 * through the event loop, so the tests let events settle before they look at them.
 */
#include "window/recent_results.h"

#include "core/config.h"
#include "core/format.h"
#include "engine/eval_input.h"
#include "core/theme.h"
#include "widgets/card.h"
#include "widgets/value_field.h"
#include "window/formula_page.h"
#include "window/main_window.h"
#include "window/window_test_support.h"
#include "window/display_settings_test_support.h"
#include "window/settings_popover_test_support.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using app::test::named;

// The bar asks its callback for the field at the moment of a click, so a test picks the
// destination by assigning target, without rebuilding the bar.
class RecentResultsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the bar is built, so the first chips are written with the default rounding
        // and decimal comma.
        app::appConfig() = app::AppConfig();
        auto* column = new QVBoxLayout(&host);
        // Yields null while no target is set and again once the target has been deleted.
        bar = new app::RecentResults(&host, [this] { return target.data(); });
        field = new QLineEdit(&host);
        other = new QLineEdit(&host);
        column->addWidget(bar);
        column->addWidget(field);
        column->addWidget(other);
        host.resize(700, 300);
        host.show();
        // Visibility checks, mouse clicks and focus below need a window that is really on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    }
    // Some tests change the decimal sign or the rounding; without this the change would reach
    // whichever test runs next.
    void TearDown() override { app::appConfig() = app::AppConfig(); }

    // The chips in the bar's order, after the deferred deletion of the old ones.
    QList<QPushButton*> chips() const
    {
        // The bar removes old chips with deleteLater, which takes effect when the event loop runs.
        app::test::settle();
        QList<QPushButton*> list;
        // Item 0 is the caption. The closing stretch has no widget, so the cast gives null and
        // skips it. Hidden chips are listed too, so the count does not depend on how many fit in
        // 700 pixels.
        for (int i = 1; i < bar->layout()->count(); ++i)
            if (auto* chip = qobject_cast<QPushButton*>(bar->layout()->itemAt(i)->widget())) list << chip;
        return list;
    }
    QStringList chipTexts() const
    {
        QStringList texts;
        for (QPushButton* chip : chips()) texts << chip->text();
        return texts;
    }

    // Owns the bar and the two fields as their Qt parent, so the raw pointers below are not
    // deleted by hand.
    QWidget host;
    app::RecentResults* bar = nullptr;
    QLineEdit* field = nullptr;
    QLineEdit* other = nullptr;
    // A QPointer turns null by itself when its field is destroyed, which the test of a deleted
    // field relies on.
    QPointer<QLineEdit> target;
};

TEST_F(RecentResultsTest, AChipWritesTheFullValueIntoTheLastFieldAndFocusesIt)
{
    bar->addResult("U_R", 0.0123, "V");
    bar->addResult("I", 2.0 / 3.0, "A");
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->resultsLabel->text(), "Resultater (klik for at indsætte i det sidste felt, du brugte):");
    // The chip rounds 2/3 to five significant digits, 0,66667, and its plain text drops the
    // underscore of U_R.
    EXPECT_EQ(chipTexts(), QStringList({"I = 0,66667 A", "UR = 0,0123 V"}));
    EXPECT_EQ(app::lookOf(chips().first()), app::Look::chip);

    // Focus is put on one field and the target on the other, which shows that the value follows
    // the callback and not the focus.
    other->setFocus();
    target = field;
    QTest::mouseClick(chips().at(1), Qt::LeftButton);
    EXPECT_EQ(field->text(), "0,0123 V");
    EXPECT_EQ(host.focusWidget(), field);

    // Not the rounded figure on the chip: ten significant digits.
    QTest::mouseClick(chips().at(0), Qt::LeftButton);
    EXPECT_EQ(field->text(), "0,6666666667 A");
    double written = 0;
    // Cuts off " A" and turns the comma into a point before parsing. The number read back is the
    // ten-digit 0.6666666667, not 2/3 itself.
    ASSERT_TRUE(app::readDouble(field->text().chopped(2).replace(',', '.').toStdString(), written));
    EXPECT_DOUBLE_EQ(written, 0.6666666667);
    EXPECT_TRUE(other->text().isEmpty());

    // The bar is not rebuilt here: the number is formatted at the click, so the new decimal sign
    // applies to the written text at once.
    app::appConfig().decimalComma = false;
    QTest::mouseClick(chips().at(1), Qt::LeftButton);
    EXPECT_EQ(field->text(), "0.0123 V");
}

TEST_F(RecentResultsTest, KeepsTheNewestTenFiniteValues)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // A value that is not finite must leave the list empty, and an empty list keeps the bar
    // hidden.
    bar->addResult("U", nan, "V");
    bar->addResult("U", inf, "V");
    bar->addResult("U", -inf, "V");
    EXPECT_TRUE(bar->results().empty());
    EXPECT_FALSE(bar->isVisible());

    // Eleven distinct results against a limit of ten push out R_1, so R_2 is the oldest one left.
    for (int i = 1; i <= 11; ++i) bar->addResult("R_" + std::to_string(i), i, "Ω");
    // A refused value must not push out an older result either, so the list still ends with R_2
    // below.
    bar->addResult("U", nan, "V");
    ASSERT_EQ(bar->results().size(), 10u);
    const QStringList texts = chipTexts();
    ASSERT_EQ(texts.size(), 10);
    EXPECT_EQ(texts.first(), "R11 = 11 Ω");
    EXPECT_EQ(texts.last(), "R2 = 2 Ω");

    // The same result again stands once, at the front.
    bar->addResult("ans", 4, "");
    bar->addResult("x", 5, "");
    // Name, value and unit all match the earlier entry, so that one is removed before the
    // insertion and x moves to second place.
    bar->addResult("ans", 4, "");
    EXPECT_EQ(chipTexts().mid(0, 3), QStringList({"ans = 4", "x = 5", "R11 = 11 Ω"}));
}

TEST_F(RecentResultsTest, ChipsFollowTheRoundingAndDecimalSign)
{
    bar->addResult("U_R", 12.3456789, "V");
    EXPECT_EQ(chipTexts(), QStringList({"UR = 12,346 V"}));
    // These writes go straight into the configuration, so the rebuild is asked for by hand below.
    app::appConfig().decimalComma = false;
    app::appConfig().rounding = app::RoundingMode::formulaBook;
    bar->updateResultsList();
    // Ties the chip to the shared formatter, while the next line pins the actual text: four
    // significant digits, 12.35, instead of the 12,346 above.
    EXPECT_EQ(chipTexts(), QStringList({"UR = " + QString::fromStdString(app::formatQuantity(12.3456789, "V"))}));
    EXPECT_EQ(chipTexts(), QStringList({"UR = 12.35 V"}));
}

TEST_F(RecentResultsTest, WithoutALiveFieldAClickDoesNothing)
{
    bar->addResult("U", 230, "V");
    QTest::mouseClick(chips().at(0), Qt::LeftButton);  // no field has been used yet
    EXPECT_TRUE(field->text().isEmpty());

    // The click above covers a target that was never set; this one covers a target that was set
    // and then destroyed.
    auto* doomed = new QLineEdit(&host);
    target = doomed;
    delete doomed;  // a dropped page takes its fields with it
    QTest::mouseClick(chips().at(0), Qt::LeftButton);
    EXPECT_TRUE(target.isNull());
    EXPECT_TRUE(field->text().isEmpty());
}

// A full bar in a small window at the largest text keeps to one row: the newest chips that fit,
// none cut off at the right edge or squeezed, the caption shortened to make room for the newest
// three, and more chips as the window widens.
class RecentResultsInWindowTest : public app::test::DisplaySettingsTest {};

TEST_F(RecentResultsInWindowTest, AFullBarStaysOneRowAtTheLargestText)
{
    app::MainWindow& w = openWindow();
    app::test::settingList(w.settingsPopover(), app::SettingId::textScale)->setCurrentIndex(2);
    // Guards the index chosen above: if the list is reordered, the test stops here instead of
    // measuring at a smaller text size.
    ASSERT_EQ(app::test::settingList(w.settingsPopover(), app::SettingId::textScale)->currentText(), "Størst (130 %)");
    w.resize(1024, 700);
    w.navigate(QStringLiteral("kabel"));
    // Ten different names and values, so none is merged as a repeat and the bar is filled to its
    // limit.
    for (int i = 1; i <= 10; ++i) w.addResult("U_R" + std::to_string(i), 230.125 * i, "V");
    app::RecentResults* bar = named<app::RecentResults>(w, "resultsBar");

    int shownBefore = 0;
    // Runs from narrow to wide, because the count from the first pass is what the second must
    // exceed.
    for (const int width : {1024, 1600}) {
        SCOPED_TRACE(width);
        w.resize(width, 700);
        QList<QPushButton*> chips;
        // The ten additions each rebuilt the row, and replaced chips stay children of the bar
        // until their deferred deletion. Waiting for exactly ten means that the list holds just
        // the current ones, the newest first.
        ASSERT_TRUE(app::test::waitUntil([&] {
            chips = bar->findChildren<QPushButton*>();
            return bar->isVisible() && bar->width() <= width && chips.size() == 10 && chips.first()->isVisible();
        }));
        // Delivers pending layout requests now, since the bar fits its chips again on that event
        // and the measurements below must see the final result.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        int shown = 0;
        const int barRight = bar->mapTo(&w, QPoint(bar->width(), 0)).x();
        for (int i = 1; i < bar->layout()->count(); ++i) {
            auto* chip = qobject_cast<QPushButton*>(bar->layout()->itemAt(i)->widget());
            if (!chip) continue;
            SCOPED_TRACE(chip->text().toStdString());
            if (!chip->isVisible()) continue;
            // Layout index 1 is the newest chip, so the shown ones must have no gap. If chips 1
            // and 3 were visible but not 2, shown would be 1 at i = 3 where 2 is expected.
            EXPECT_EQ(shown, i - 1) << "the shown chips are the newest";
            ++shown;
            EXPECT_EQ(chip->y(), chips.first()->y());
            // A width below the size hint would mean that the layout squeezed the chip to make it
            // fit.
            EXPECT_GE(chip->width(), chip->sizeHint().width());
            // Both edges are mapped to window coordinates, so they can be compared directly.
            EXPECT_LE(chip->mapTo(&w, QPoint(chip->width(), 0)).x(), barRight);
            EXPECT_LE(chip->mapTo(&w, QPoint(chip->width(), 0)).x(), w.width());
        }
        // Three is the number of newest chips the caption gives way to.
        EXPECT_GE(shown, 3);
        EXPECT_GT(shown, shownBefore) << "a wider window shows more";
        shownBefore = shown;
        // A caption shortened for the chips keeps its first word and has its whole text as tooltip.
        const QString caption = QStringLiteral("Resultater (klik for at indsætte i det sidste felt, du brugte):");
        const QString label = bar->resultsLabel->text();
        if (label != caption) {
            EXPECT_TRUE(label.startsWith(QStringLiteral("Resultater")) && label.endsWith(QChar(0x2026)))
                << label.toStdString();
            EXPECT_EQ(bar->resultsLabel->toolTip(), caption);
        }
        EXPECT_LE(bar->resultsLabel->mapTo(&w, QPoint(bar->resultsLabel->width(), 0)).x(),
                  chips.first()->mapTo(&w, QPoint()).x());
        // One row: no room for a second row of chips under the first.
        EXPECT_LT(bar->height(), 2 * chips.first()->height());
        // The 8 is the row's top margin, and the 4 is leeway in pixels.
        EXPECT_LE(bar->height(), chips.first()->height() + 8 + 4);
    }
}

}  // namespace

namespace {

// Every kind of result a page hands on, into a field of another unit of the same quantity: the
// field reads it converted, and says what it reads; a field of another quantity names the unit.
TEST_F(RecentResultsTest, AChipIntoAFieldOfAnotherUnitIsConverted)
{
    struct Case {
        const char* name;
        double value;
        const char* unit;       // the chip's
        const char* fieldUnit;  // the field's
        double read;            // NaN: refused by name
    };
    // NaN marks a refusal. It compares unequal even to itself, so the loop tests for it with
    // std::isnan.
    const double refused = std::numeric_limits<double>::quiet_NaN();
    // The expected number is in the field's unit: 0.25 H into a field in mH reads 250. The last
    // two rows put watts into a field in amperes and into one without a unit, and both must be
    // refused.
    const Case cases[] = {
        {"P_1", 6325.449549, "W", "kW", 6.325449549},
        {"P", 5.5, "kW", "W", 5500},
        {"I", 0.03, "A", "mA", 30},
        {"I_k", 16000, "A", "kA", 16},
        {"U", 400, "V", "kV", 0.4},
        {"X_C", 3300, "Ω", "kΩ", 3.3},
        {"C", 330.19e-6, "F", "µF", 330.19},
        {"L", 0.25, "H", "mH", 250},
        {"f", 50, "Hz", "kHz", 0.05},
        {"S", 2500, "VA", "kVA", 2.5},
        {"Q", 1200, "VAr", "kVAr", 1.2},
        {"E", 12, "kWh", "Wh", 12000},
        {"l", 25, "m", "mm", 25000},
        {"q", 2.5, "mm²", "m²", 2.5e-6},
        {"R_l", 0.8, "Ω/km", "Ω/km", 0.8},
        {"V", 36.87, "°", "°", 36.87},
        {"ans", 4.8936, "", "", 4.8936},
        {"eta", 0.87, "", "", 0.87},
        {"P_1", 6325.4, "W", "A", refused},
        {"P_1", 6325.4, "W", "", refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " in " + c.fieldUnit);
        auto* valueField = new app::ValueField(QStringLiteral("x"), "", c.fieldUnit, QString(), &host);
        valueField->readsUnit = true;
        target = valueField->edit;
        // Called directly rather than through a chip, so nothing enters the results list and no
        // chips are rebuilt between cases.
        bar->insertResult(fl::ToolValue(c.name, c.value, c.unit));
        // Parses the written text apart from the field's own display, so both the number and the
        // message shown to the user are checked.
        const app::QuantityReading r = app::readQuantity(valueField->text().toStdString(), c.fieldUnit);
        if (std::isnan(c.read)) {
            EXPECT_FALSE(r.ok()) << valueField->text().toStdString();
            EXPECT_FALSE(r.otherUnit.empty());
            EXPECT_TRUE(valueField->interp->text().startsWith(QStringLiteral("skal skrives")));
        } else {
            ASSERT_TRUE(r.ok()) << valueField->text().toStdString();
            // The tolerance is relative, because the expected values run from 2.5e-6 to 25000 and
            // the text carries ten significant digits.
            EXPECT_NEAR(r.value, c.read, 1e-9 * std::abs(c.read));
            EXPECT_NE(valueField->interp->text(), QStringLiteral("kan ikke læses"));
        }
        delete valueField;
    }
}

// A name shows as the pages show it: the subscript lowered, not run into the letter.
TEST_F(RecentResultsTest, AChipShowsItsSymbolAsThePagesDo)
{
    bar->addResult("X_C", 3300, "Ω");
    ASSERT_EQ(chips().size(), 1);
    // The button's own text is plain, so the lowered subscript is looked for in the rich text of
    // the label inside it.
    const QLabel* label = chips().first()->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->text().contains(QStringLiteral("X<sub>C</sub>"))) << label->text().toStdString();
}

}  // namespace

namespace {

// The places a chip goes: the formula page, the unit converter and the installation test each
// read a chip from a field of another unit converted. With TIVALO_SHOTS set to a folder, each is
// saved there in the light and the dark theme.
TEST_F(RecentResultsInWindowTest, AChipIntoTheFormulaPageConverterAndInstallationTest)
{
    app::MainWindow& window = openWindow();
    window.resize(1100, 760);
    const QString shots = qEnvironmentVariable("TIVALO_SHOTS");
    const auto shoot = [&](const QString& name) {
        // Without the variable no picture is taken and the theme is left alone, so the checks run
        // the same either way.
        if (shots.isEmpty()) return;
        for (int theme : {0, 1}) {
            app::setTheme(theme == 0 ? app::ThemeMode::light : app::ThemeMode::dark);
            app::test::settle();
            window.repaint();
            app::test::settle();
            window.grab().save(shots + "/" + name + (theme == 0 ? "_light.png" : "_dark.png"));
        }
        // Leaves the dark theme again, so the next page is not driven in the theme of the last
        // picture.
        app::setTheme(app::ThemeMode::automatic);
    };
    window.addResult("P_1", 6325.449549, "W");
    window.addResult("I_dn", 0.03, "A");
    const auto chipNamed = [&](const QString& text) -> QPushButton* {
        // Looked up afresh before a click, since a rebuild replaces the buttons. A chip that did
        // not fit in the row is hidden and does not count as found.
        for (QPushButton* b : named<app::RecentResults>(window, "resultsBar")->findChildren<QPushButton*>())
            if (b->text() == text && b->isVisible()) return b;
        return nullptr;
    };

    // Formula page: E = P · t with P in kW.
    window.navigate(QStringLiteral("enE"));
    app::test::settle();
    auto* formula = qobject_cast<app::FormulaPage*>(app::test::shownPage(window));
    ASSERT_NE(formula, nullptr);
    app::ValueField* p = app::test::named<app::Card>(*formula, "card")->field(QStringLiteral("P_kW"));
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->unit(), "kW");
    // A real click in the field makes it the one the window remembers as last used, which is where
    // the chip then writes.
    QTest::mouseClick(p->edit, Qt::LeftButton);
    QPushButton* power = chipNamed(QStringLiteral("P1 = 6325,4 W"));
    ASSERT_NE(power, nullptr);
    QTest::mouseClick(power, Qt::LeftButton);
    EXPECT_EQ(p->text(), QStringLiteral("6325,449549 W"));
    // The field keeps the text in watts, while its reading is in kW: 6325.449549 / 1000, shown as
    // 6,3254.
    EXPECT_EQ(p->interp->text(), QStringLiteral("= 6,3254"));
    shoot("formula_page_chip");

    // Converter: Effekt, from kW.
    window.navigate(QStringLiteral("enheder"));
    app::test::settle();
    for (QPushButton* tab : app::test::shownPage(window)->findChildren<QPushButton*>())
        if (tab->text() == QStringLiteral("Effekt")) tab->click();
    app::test::settle();
    auto* from = app::test::shownPage(window)->findChild<QComboBox*>();
    ASSERT_NE(from, nullptr);
    // The unit is chosen by its text, so its position in the list does not matter.
    from->setCurrentIndex(from->findText(QStringLiteral("kW")));
    app::ValueField* value = nullptr;
    for (app::ValueField* f : app::test::shownPage(window)->findChildren<app::ValueField*>())
        if (f->id() == QLatin1String("ev")) value = f;
    ASSERT_NE(value, nullptr);
    QTest::mouseClick(value->edit, Qt::LeftButton);
    QTest::mouseClick(chipNamed(QStringLiteral("P1 = 6325,4 W")), Qt::LeftButton);
    EXPECT_EQ(value->interp->text(), QStringLiteral("= 6,3254"));
    shoot("converter_chip");

    // Installation test: IΔn in A, the chip in A; and "30 mA" typed.
    window.navigate(QStringLiteral("insttest"));
    app::test::settle();
    for (QPushButton* tab : app::test::shownPage(window)->findChildren<QPushButton*>())
        if (tab->text() == QStringLiteral("Udregner")) {
            tab->click();
            break;
        }
    app::test::settle();
    app::ValueField* idn = nullptr;
    for (app::ValueField* f : app::test::shownPage(window)->findChildren<app::ValueField*>())
        if (f->id() == QLatin1String("I_dn")) idn = f;
    ASSERT_NE(idn, nullptr);
    // Being found is not enough: the field must be on the tab now on show for the click below to
    // reach it.
    ASSERT_TRUE(idn->isVisible());
    // Typed text takes the same conversion as a chip: 30 mA reads as 0,03 in a field in amperes.
    idn->setText(QStringLiteral("30 mA"));
    EXPECT_EQ(idn->interp->text(), QStringLiteral("= 0,03"));
    QTest::mouseClick(idn->edit, Qt::LeftButton);
    QTest::mouseClick(chipNamed(QStringLiteral("IΔn = 0,03 A")), Qt::LeftButton);
    // The chip replaces the typed "30 mA" with its own value and unit, although both stand for the
    // same current.
    EXPECT_EQ(idn->text(), QStringLiteral("0,03 A"));
    shoot("insttest_typed");
}

}  // namespace
