#include "tools/pages/kabel_page.h"

#include "core/html.h"
#include "core/store.h"
#include "tools/pages/tool_page_test_support.h"
#include "widgets/sheet_view.h"
#include "window/display_settings_test_support.h"
#include "window/main_window.h"
#include "window/settings_popover.h"

#include <QComboBox>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

class KabelPageTest : public app::test::PageTest {
protected:
    app::KabelPage& open() { return make<app::KabelPage>(); }
    std::string sheet() const { return static_cast<app::ToolPage*>(page_.get())->resultArea->view()->html(); }
};

TEST_F(KabelPageTest, FirstStartDefaults)
{
    auto& p = open();
    EXPECT_EQ(p.systemChoice->currentText(), "1-faset (frem og tilbage)");
    EXPECT_EQ(p.voltageField->text(), "230");
    EXPECT_EQ(p.card->field("cosphi")->text(), "1");
    EXPECT_EQ(p.dropLimitField->text(), "4");
    EXPECT_EQ(p.conductorChoice->currentText(), "Kobber (ρ = 0,0175)");
    EXPECT_EQ(p.primaryButton->text(), "Find kablet");
    EXPECT_EQ(p.clearButton, nullptr);
    EXPECT_EQ(p.extraButton, nullptr);
}

TEST_F(KabelPageTest, VoltageFollowsTheSystemUntilTyped)
{
    auto& p = open();
    p.systemChoice->setCurrentIndex(1);
    EXPECT_EQ(p.voltageField->text(), "400");
    EXPECT_EQ(stored("kabel_sys").text, "3");
    type(p.voltageField, "690");
    p.systemChoice->setCurrentIndex(0);
    EXPECT_EQ(p.voltageField->text(), "690");
    EXPECT_EQ(stored("kabel_sys").text, "1");
    type(p.voltageField, "");
    p.systemChoice->setCurrentIndex(1);
    EXPECT_EQ(p.voltageField->text(), "400");
}

TEST_F(KabelPageTest, ChoicesAndLimitComeBack)
{
    {
        auto& p = open();
        p.systemChoice->setCurrentIndex(1);
        p.conductorChoice->setCurrentIndex(1);
        EXPECT_EQ(stored("kabel_mat").text, "0.0287");
        type(p.dropLimitField, "5");
        enter(p.dropLimitField);  // fails (no current), the limit is kept all the same
        EXPECT_TRUE(has(p.messageView->html(), "Udfyld spændingen"));
        EXPECT_EQ(stored("kabel_dU").text, "5");
    }
    auto& again = open();
    EXPECT_EQ(again.systemChoice->currentData().toString(), "3");
    EXPECT_EQ(again.voltageField->text(), "400");
    EXPECT_EQ(again.conductorChoice->currentData().toString(), "0.0287");
    EXPECT_EQ(again.dropLimitField->text(), "5");
}

TEST_F(KabelPageTest, AStoredChoiceThatMatchesNothingShowsTheFirst)
{
    app::dataStore().put("kabel_sys", app::Json(std::string("7")));
    app::dataStore().put("kabel_mat", app::Json(std::string("x")));
    auto& p = open();
    EXPECT_EQ(p.systemChoice->currentIndex(), 0);
    EXPECT_EQ(p.conductorChoice->currentIndex(), 0);
}

TEST_F(KabelPageTest, FindsTheCableAndTheConductorCounts)
{
    auto& p = open();
    type(p.card->field("I"), "16");
    type(p.card->field("Lk"), "20");
    QTest::mouseClick(p.primaryButton, Qt::LeftButton);
    EXPECT_TRUE(has(sheet(), "Kabel ud fra spændingsfaldet: 1,5 mm² kobber")) << sheet();
    ASSERT_FALSE(recent().empty());
    EXPECT_EQ(recent().front(), "q=1.500000 mm²");
    // Aluminium is taken at the next computation and is not made below 16 mm².
    p.conductorChoice->setCurrentIndex(1);
    EXPECT_TRUE(has(sheet(), "kobber"));
    enter(p.card->field("Lk"));
    EXPECT_TRUE(has(sheet(), "Kabel ud fra spændingsfaldet: 16 mm² aluminium")) << sheet();
    EXPECT_EQ(recent().front(), "q=16.000000 mm²");
}

TEST_F(KabelPageTest, NegativeLengthIsRefused)
{
    auto& p = open();
    type(p.card->field("I"), "16");
    type(p.card->field("Lk"), "-20");
    const auto before = recent().size();
    enter(p.card->field("Lk"));
    EXPECT_TRUE(
        has(p.messageView->html(), "Længden " + app::htmlValueSpan("Lk") + " kan ikke være negativ (du skrev -20)."));
    EXPECT_EQ(recent().size(), before);
    EXPECT_EQ(p.card->field("Lk")->text(), QStringLiteral("-20"));
}

}  // namespace

namespace {

class KabelWindowTest : public app::test::DisplaySettingsTest {};

// The lines of the view's text where a number ends a line and the next line goes on with its
// unit or another word: the places a value parted from what follows it.
QStringList partedValues(app::SheetView& view)
{
    QStringList parted;
    for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        const QString text = block.text();
        for (int i = 1; layout && i < layout->lineCount(); ++i) {
            const QTextLine before = layout->lineAt(i - 1), line = layout->lineAt(i);
            const QString end = text.mid(before.textStart(), before.textLength()).trimmed();
            const QString next = text.mid(line.textStart(), line.textLength()).trimmed();
            if (!end.isEmpty() && end.back().isDigit() && !next.isEmpty() && !next.front().isDigit())
                parted << end + QStringLiteral(" / ") + next;
        }
    }
    return parted;
}

// In a small window at the large text the result's narrow tables keep each value with its unit
// ("0,81667 Ω" never breaks after the number), on screen and in the PDF's text.
TEST_F(KabelWindowTest, AValueAndItsUnitStayOnOneLine)
{
    app::MainWindow& w = openWindow();
    w.resize(1024, 700);
    QComboBox* textSize = w.settingsPopover()->textSizeCombo;
    textSize->setCurrentIndex(textSize->findData(1.3));
    w.navigate(QStringLiteral("kabel"));
    auto* p = dynamic_cast<app::KabelPage*>(app::test::cachedPage(w, QStringLiteral("kabel")));
    ASSERT_TRUE(p);
    app::test::settle();
    for (const auto& [id, text] : {std::pair{"U", "230"}, std::pair{"I", "22,7"}, std::pair{"Lk", "35"}})
        p->card->field(QString::fromUtf8(id))->setText(QString::fromUtf8(text));
    QTest::mouseClick(p->primaryButton, Qt::LeftButton);
    app::test::settle();
    app::SheetView* view = p->resultArea->view();
    ASSERT_TRUE(view->html().find("Ω") != std::string::npos) << view->html();
    EXPECT_EQ(partedValues(*view).join(QStringLiteral("\n")).toStdString(), "");
}

}  // namespace
