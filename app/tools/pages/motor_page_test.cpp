/*
 * Exercises the motor page by clicking its buttons, switching the supply and typing in the form,
 * then checks the fields, the store and the messages. Since a supply switch replaces the form's
 * widgets, fields are looked up afresh by id instead of being kept across a switch.
 */
#include "tools/pages/motor_page.h"

#include <QApplication>
#include <QComboBox>
#include <QVBoxLayout>

#include <set>

#include "core/json.h"
#include "core/qt_convert.h"
#include "core/store.h"
#include "tools/pages/tool_page_test_support.h"
#include "widgets/result_area.h"
#include "widgets/sheet_view.h"

namespace {

using app::test::named;

class MotorPageTest : public app::test::PageTest {
protected:
    app::MotorPage& page() { return make<app::MotorPage>(); }
    // The cast is unchecked, so page() must have made the page first.
    app::MotorPage& p() const { return *static_cast<app::MotorPage*>(page_.get()); }
    std::string sheet() const { return named<app::ResultArea>(p(), "resultArea")->view()->html(); }
    app::ValueField* field(const char* id) const
    {
        // Gives null when the current form has no such id; the tests use the result directly, so
        // they must ask for ids that the shown supply has.
        for (app::ValueField* f : p().findChildren<app::ValueField*>(QStringLiteral("formField")))
            if (f->id() == QLatin1String(id)) return f;
        return nullptr;
    }
    static std::string storedText(const std::string& key) { return app::dataStore().get(key, app::Json()).text; }
    // A rebuilt form's old fields wait for their deletion: none of them may still answer to the name.
    void expectOnlyShownFieldsNamed() const
    {
        const auto* form = app::test::named<QVBoxLayout>(p(), "formLayout");
        std::set<QString> ids;
        for (app::ValueField* f : p().findChildren<app::ValueField*>(QStringLiteral("formField"))) {
            // indexOf gives -1 for a widget outside the layout, which exposes an old field still
            // carrying the name. The set below catches two fields with one id.
            EXPECT_GE(form->indexOf(f), 0) << f->id().toStdString();
            EXPECT_TRUE(ids.insert(f->id()).second) << f->id().toStdString();
        }
        EXPECT_TRUE(ids.count(QStringLiteral("U_N")));
    }
};

TEST_F(MotorPageTest, ExampleSolvesAndClearKeepsTheDefaults)
{
    page();
    EXPECT_EQ(field("U_N")->text(), "400");
    EXPECT_EQ(field("f")->text(), "50");
    QTest::mouseClick(named<QPushButton>(p(), "extraButton"), Qt::LeftButton);
    EXPECT_TRUE(has(sheet(), "Udregning af motoren"));
    EXPECT_EQ(storedText("motor_P_2"), "5,5k");
    QTest::mouseClick(named<QPushButton>(p(), "clearButton"), Qt::LeftButton);
    EXPECT_EQ(field("U_N")->text(), "400");
    // The example stored "1445" here, so an empty text shows that clearing reached the store too.
    EXPECT_EQ(storedText("motor_nr"), "");
}

TEST_F(MotorPageTest, SupplySwitchMovesTheDefaultVoltageOnly)
{
    page();
    named<QComboBox>(p(), "phaseBox")->setCurrentIndex(1);
    expectOnlyShownFieldsNamed();
    EXPECT_EQ(storedText("motor_U_N"), "230");
    EXPECT_EQ(field("U_N")->text(), "230");
    EXPECT_FALSE(p().starDelta());
    // 690 is neither supply's default, so the switch back must not replace it.
    type(field("U_N"), "690");
    named<QComboBox>(p(), "phaseBox")->setCurrentIndex(0);
    expectOnlyShownFieldsNamed();
    EXPECT_EQ(field("U_N")->text(), "690");
}

TEST_F(MotorPageTest, InputWithoutARealAnswerLeavesThePageWorking)
{
    page();
    const char* bad[][2] = {{"nr", "0"}, {"f", "0"}};
    for (const auto& b : bad) {
        SCOPED_TRACE(b[0]);
        // The example is filled in anew on each pass, so just one field is bad at a time.
        QTest::mouseClick(named<QPushButton>(p(), "extraButton"), Qt::LeftButton);
        type(field(b[0]), b[1]);
        QTest::mouseClick(named<QPushButton>(p(), "primaryButton"), Qt::LeftButton);
        EXPECT_TRUE(has(named<app::SheetView>(p(), "messageView")->html(), "bad"));
        // An enabled button and no override cursor show that the failed run has left its busy
        // state.
        EXPECT_TRUE(named<QPushButton>(p(), "primaryButton")->isEnabled());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    // 3-phase 400 V, 11 A, 5,5 kW, η 0,5 and no cos φ: Q has no real value.
    p().setFields({{"U_N", "400"}, {"I_N", "11"}, {"P_2", "5,5k"}, {"eta", "0,5"}});
    // S = √3 · 400 · 11 ≈ 7,62 kVA, but P₁ = 5,5 kW / 0,5 = 11 kW, so S² − P₁² is negative.
    QTest::mouseClick(named<QPushButton>(p(), "primaryButton"), Qt::LeftButton);
    EXPECT_TRUE(has(named<app::SheetView>(p(), "messageView")->html(), "bad"));
    QTest::mouseClick(named<QPushButton>(p(), "extraButton"), Qt::LeftButton);
    EXPECT_TRUE(has(sheet(), "Udregning af motoren"));
}

}  // namespace
