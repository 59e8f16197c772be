#include "window/recent_results.h"

#include "core/config.h"
#include "core/format.h"
#include "window/display_settings_test_support.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <limits>

namespace {

class RecentResultsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::appConfig() = app::AppConfig();
        auto* column = new QVBoxLayout(&host);
        bar = new app::RecentResults(&host, [this] { return target.data(); });
        field = new QLineEdit(&host);
        other = new QLineEdit(&host);
        column->addWidget(bar);
        column->addWidget(field);
        column->addWidget(other);
        host.resize(700, 300);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    }
    void TearDown() override { app::appConfig() = app::AppConfig(); }

    // The chips in the bar's order, after the deferred deletion of the old ones.
    QList<QPushButton*> chips() const
    {
        QTest::qWait(1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QList<QPushButton*> list;
        for (int i = 1; i < bar->layout()->count(); ++i)
            if (auto* chip = qobject_cast<QPushButton*>(bar->layout()->itemAt(i)->widget())) list << chip;
        return list;
    }
    QStringList chipTexts() const
    {
        QStringList texts;
        for (QPushButton* chip : chips())
            texts << chip->text();
        return texts;
    }

    QWidget host;
    app::RecentResults* bar = nullptr;
    QLineEdit* field = nullptr;
    QLineEdit* other = nullptr;
    QPointer<QLineEdit> target;
};

TEST_F(RecentResultsTest, AChipWritesTheFullValueIntoTheLastFieldAndFocusesIt)
{
    bar->addResult("U_R", 0.0123, "V");
    bar->addResult("I", 2.0 / 3.0, "A");
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->resultsLabel->text(), "Resultater (klik for at indsætte i det sidste felt, du brugte):");
    EXPECT_EQ(chipTexts(), QStringList({"I = 0,66667 A", "UR = 0,0123 V"}));
    EXPECT_EQ(app::lookOf(chips().first()), app::Look::chip);

    other->setFocus();
    target = field;
    QTest::mouseClick(chips().at(1), Qt::LeftButton);
    EXPECT_EQ(field->text(), "0,0123");
    EXPECT_EQ(host.focusWidget(), field);

    // Not the rounded figure on the chip: ten significant digits.
    QTest::mouseClick(chips().at(0), Qt::LeftButton);
    EXPECT_EQ(field->text(), "0,6666666667");
    double written = 0;
    ASSERT_TRUE(app::readDouble(field->text().replace(',', '.').toStdString(), written));
    EXPECT_DOUBLE_EQ(written, 0.6666666667);
    EXPECT_TRUE(other->text().isEmpty());

    app::appConfig().decimalComma = false;
    QTest::mouseClick(chips().at(1), Qt::LeftButton);
    EXPECT_EQ(field->text(), "0.0123");
}

TEST_F(RecentResultsTest, KeepsTheNewestTenFiniteValues)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    bar->addResult("U", nan, "V");
    bar->addResult("U", inf, "V");
    bar->addResult("U", -inf, "V");
    EXPECT_TRUE(bar->results().empty());
    EXPECT_FALSE(bar->isVisible());

    for (int i = 1; i <= 11; ++i)
        bar->addResult("R_" + std::to_string(i), i, "Ω");
    bar->addResult("U", nan, "V");
    ASSERT_EQ(bar->results().size(), 10u);
    const QStringList texts = chipTexts();
    ASSERT_EQ(texts.size(), 10);
    EXPECT_EQ(texts.first(), "R11 = 11 Ω");
    EXPECT_EQ(texts.last(), "R2 = 2 Ω");

    // Equal values are kept as two chips.
    bar->addResult("ans", 4, "");
    bar->addResult("ans", 4, "");
    EXPECT_EQ(chipTexts().mid(0, 2), QStringList({"ans = 4", "ans = 4"}));
}

TEST_F(RecentResultsTest, ChipsFollowTheRoundingAndDecimalSign)
{
    bar->addResult("U_R", 12.3456789, "V");
    EXPECT_EQ(chipTexts(), QStringList({"UR = 12,346 V"}));
    app::appConfig().decimalComma = false;
    app::appConfig().rounding = "d2";
    bar->updateResultsList();
    EXPECT_EQ(chipTexts(), QStringList({"UR = " + QString::fromStdString(app::formatQuantity(12.3456789, "V"))}));
    EXPECT_EQ(chipTexts(), QStringList({"UR = 12.35 V"}));
}

TEST_F(RecentResultsTest, WithoutALiveFieldAClickDoesNothing)
{
    bar->addResult("U", 230, "V");
    QTest::mouseClick(chips().at(0), Qt::LeftButton);  // no field has been used yet
    EXPECT_TRUE(field->text().isEmpty());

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
    w.settingsPopover()->textSizeCombo->setCurrentIndex(2);
    ASSERT_EQ(w.settingsPopover()->textSizeCombo->currentText(), "Størst (130 %)");
    w.resize(1024, 700);
    w.navigate(QStringLiteral("kabel"));
    for (int i = 1; i <= 10; ++i)
        w.addResult("U_R" + std::to_string(i), 230.125 * i, "V");
    app::RecentResults* bar = app::test::resultsBar(w);

    int shownBefore = 0;
    for (const int width : {1024, 1600}) {
        SCOPED_TRACE(width);
        w.resize(width, 700);
        QList<QPushButton*> chips;
        ASSERT_TRUE(app::test::waitUntil([&] {
            chips = bar->findChildren<QPushButton*>();
            return bar->isVisible() && bar->width() <= width && chips.size() == 10 && chips.first()->isVisible();
        }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        int shown = 0;
        const int barRight = bar->mapTo(&w, QPoint(bar->width(), 0)).x();
        for (int i = 1; i < bar->layout()->count(); ++i) {
            auto* chip = qobject_cast<QPushButton*>(bar->layout()->itemAt(i)->widget());
            if (!chip) continue;
            SCOPED_TRACE(chip->text().toStdString());
            if (!chip->isVisible()) continue;
            EXPECT_EQ(shown, i - 1) << "the shown chips are the newest";
            ++shown;
            EXPECT_EQ(chip->y(), chips.first()->y());
            EXPECT_GE(chip->width(), chip->sizeHint().width());
            EXPECT_LE(chip->mapTo(&w, QPoint(chip->width(), 0)).x(), barRight);
            EXPECT_LE(chip->mapTo(&w, QPoint(chip->width(), 0)).x(), w.width());
        }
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
        EXPECT_LE(bar->height(), chips.first()->height() + 8 + 4);
    }
}

}  // namespace
