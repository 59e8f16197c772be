/*
 * Drives the vector page through its widgets and checks the rows, the sheet, the message and the
 * recent values. Each test calls page() first, and the row helpers then find rows by object name
 * and address them by position. Positions shift after a removal, so an index is good only until
 * the next removeRow. The longer tests run the page several times to see that a result and a
 * message replace each other.
 */
#include "tools/pages/vec_page.h"

#include <QApplication>
#include <QLabel>

#include "core/config.h"
#include "tools/pages/tool_page_test_support.h"

namespace {

using app::test::named;

const std::string noVector = "Tilføj mindst én vektor.";
const std::string halfRow = "Hver vektor skal have både en længde og en vinkel.";

class VecPageTest : public app::test::PageTest {
protected:
    app::VecPage& page() { return make<app::VecPage>(); }
    app::VecPage& p() const { return *static_cast<app::VecPage*>(page_.get()); }
    // The rows as shown, and a part of one row.
    QList<QWidget*> rows() const { return p().findChildren<QWidget*>(QStringLiteral("vecRow")); }
    // Searches inside one row, because the rows share the same names for their parts and a search
    // from the page would not tell them apart.
    template <class T>
    T* rowPart(std::size_t row, const char* name) const
    {
        // at() needs an existing row, so the index must be below the current rows().size().
        return app::test::named<T>(*rows().at(static_cast<qsizetype>(row)), name);
    }
    QLineEdit* lengthEdit(std::size_t row) const { return rowPart<QLineEdit>(row, "lengthEdit"); }
    QLineEdit* angleEdit(std::size_t row) const { return rowPart<QLineEdit>(row, "angleEdit"); }

    std::string sheet() const { return app::test::named<app::ResultArea>(p(), "resultArea")->view()->html(); }
    std::string message() const
    {
        // Text in a hidden view is not counted, so empty means that the user sees no message.
        return named<app::SheetView>(p(), "messageView")->isHidden()
                   ? ""
                   : named<app::SheetView>(p(), "messageView")->html();
    }
    void fill(std::size_t row, const char* length, const char* angle)
    {
        // setText fills the edits without key events, so a test must still click or press Enter to
        // run the page.
        lengthEdit(row)->setText(QString::fromUtf8(length));
        angleEdit(row)->setText(QString::fromUtf8(angle));
    }
    void sum() { QTest::mouseClick(named<QPushButton>(p(), "sumButton"), Qt::LeftButton); }
    std::vector<QString> labels() const
    {
        std::vector<QString> out;
        for (std::size_t i = 0; i < static_cast<std::size_t>(rows().size()); ++i)
            out.push_back(rowPart<QLabel>(i, "rowLabel")->text());
        return out;
    }
    void removeRow(std::size_t row)
    {
        auto* button = rowPart<QPushButton>(row, "removeButton");
        // A failed assertion returns from this helper alone; the calling test would carry on.
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        // The page removes a row with deleteLater. Sending the deferred deletes here destroys the
        // row before the test looks again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(VecPageTest, OpensWithTwoEmptyRowsAndAsksForAVector)
{
    page();
    ASSERT_EQ(static_cast<std::size_t>(rows().size()), 2u);
    EXPECT_EQ(labels(), (std::vector<QString>{"<i>v</i><sub>1</sub>", "<i>v</i><sub>2</sub>"}));
    EXPECT_EQ(lengthEdit(0)->placeholderText(), "længde");
    EXPECT_EQ(angleEdit(0)->placeholderText(), "vinkel °");
    sum();
    EXPECT_TRUE(has(message(), noVector));
    EXPECT_TRUE(has(message(), "msg bad"));
    EXPECT_EQ(sheet(), "");
    EXPECT_TRUE(recent().empty());
}

TEST_F(VecPageTest, RowsAreAddedRemovedAndNumberedAgain)
{
    page();
    QTest::mouseClick(named<QPushButton>(p(), "addRowButton"), Qt::LeftButton);
    ASSERT_EQ(static_cast<std::size_t>(rows().size()), 3u);
    // The three rows get different values so that the checks below can tell which one was removed.
    fill(0, "9", "9");
    fill(1, "3", "0");
    fill(2, "4", "90");
    removeRow(0);
    ASSERT_EQ(static_cast<std::size_t>(rows().size()), 2u);
    EXPECT_EQ(labels(), (std::vector<QString>{"<i>v</i><sub>1</sub>", "<i>v</i><sub>2</sub>"}));
    // The old second row has moved up to index 0 with its text intact.
    EXPECT_EQ(lengthEdit(0)->text(), "3");
    sum();
    EXPECT_TRUE(has(sheet(), "FACIT"));
    // 3 at 0° and 4 at 90° give the components (3, 4): length 5 and angle atan(4/3), about 53.13°.
    // The removed 9 must not count.
    EXPECT_TRUE(has(sheet(), "| = 5 ved 53,13"));
    // v with no unit, then V in degrees: the last one added stands first.
    const auto r = recent();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_TRUE(has(r[0], "V=53.13") && has(r[0], " °")) << r[0];
    EXPECT_EQ(r[1], "v=5.000000 ");

    // The last row goes first, so index 0 is still valid for the second call.
    removeRow(1);
    removeRow(0);
    EXPECT_TRUE(rows().empty());
    sum();
    EXPECT_TRUE(has(message(), noVector));
    EXPECT_EQ(sheet(), "");
}

TEST_F(VecPageTest, HalfARowReplacesTheOldSheetWithTheMessage)
{
    page();
    // The second row stays blank: a wholly blank row is passed over, while the half-filled one
    // below is refused.
    fill(0, "2", "30");
    sum();
    EXPECT_TRUE(has(sheet(), "FACIT"));
    EXPECT_TRUE(message().empty());
    fill(1, "5", "");
    sum();
    EXPECT_TRUE(has(message(), halfRow));
    EXPECT_EQ(sheet(), "");
    EXPECT_EQ(recent().size(), 2u);  // only the first run's two values
}

TEST_F(VecPageTest, EnterRunsWithoutTheBusyButton)
{
    page();
    fill(0, "1", "180");
    QTest::keyClick(angleEdit(0), Qt::Key_Return);
    // The vector points along the negative x-axis, where the arctangent of y/x alone gives 0°, so
    // the sheet must explain the added 180°.
    EXPECT_TRUE(has(sheet(), "læg 180° til"));
    EXPECT_EQ(named<QPushButton>(p(), "sumButton")->text(), "Læg sammen");
    EXPECT_TRUE(named<QPushButton>(p(), "sumButton")->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(VecPageTest, ARebuildUsesTheTextsOfTheLastRun)
{
    page();
    fill(0, "1,5", "0");
    sum();
    ASSERT_TRUE(has(sheet(), "| = 1,5 ved"));
    // The new text is typed but not run. The rebuild must show 1.5 with the changed decimal sign,
    // not 7.
    fill(0, "7", "0");
    app::appConfig().decimalComma = false;
    p().onSettingsChanged();
    EXPECT_TRUE(has(sheet(), "| = 1.5 ved")) << sheet();
    // Turning the comma back on also leaves the shared configuration as this test found it.
    app::appConfig().decimalComma = true;
    p().onSettingsChanged();
    EXPECT_TRUE(has(sheet(), "| = 1,5 ved"));
}

TEST_F(VecPageTest, HugeValuesEndInAMessageAndThePageGoesOn)
{
    page();
    // Each value fits in a double, but the sum 2e308 is beyond its largest value, about 1.8e308.
    fill(0, "1e308", "0");
    fill(1, "1e308", "0");
    sum();
    EXPECT_TRUE(has(message(), "msg bad"));
    EXPECT_EQ(sheet(), "");
    EXPECT_TRUE(named<QPushButton>(p(), "sumButton")->isEnabled());
    // Ordinary values in the same rows must work again, with no trace of the failed run.
    fill(1, "1", "0");
    fill(0, "1", "90");
    sum();
    EXPECT_TRUE(has(sheet(), "FACIT"));
    EXPECT_TRUE(message().empty());
}

}  // namespace
