#include "window/recent_results.h"

#include "core/config.h"
#include "core/format.h"
#include "widgets/flow_layout.h"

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
            list << qobject_cast<QPushButton*>(bar->layout()->itemAt(i)->widget());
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
    EXPECT_EQ(chips().first()->property("class").toString(), "chip");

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

}  // namespace
