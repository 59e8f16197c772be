// Every page with a result area shows and prints the sheet it made: its sheet made as a user makes
// it, then every control of the page changed without making it again, then every setting changed,
// and the PDF saved through the page's own button; the calculators' pages are held to the same in
// KeptCalculation (tools/pages/kept_calculation_test.cpp).

#include "circuit/model/circuit.h"
#include "circuit/model/circuit_json.h"
#include "circuit/pages/kreds_page.h"
#include "core/qt_convert.h"
#include "practice/pages/eksamen_page.h"
#include "practice/pages/opgaveark_page.h"
#include "reference/pages/help_page_test_support.h"
#include "widgets/card.h"
#include "widgets/page.h"
#include "widgets/result_area.h"
#include "widgets/sheet_view.h"
#include "widgets/value_field.h"
#include "widgets/widget_test_support.h"
#include "window/sheet_as_made_test_support.h"
#include "window/window_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using app::test::named;

// Typed as a user types: all of the text selected, then the keys.
void typeInto(QLineEdit* edit, const char* text)
{
    ASSERT_TRUE(edit);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, QString::fromUtf8(text));
}

QLineEdit* fieldOf(app::Page& page, const char* id)
{
    for (app::ValueField* field : page.findChildren<app::ValueField*>())
        if (field->isVisible() && field->id() == QString::fromUtf8(id)) return field->edit;
    ADD_FAILURE() << "no field " << id;
    return nullptr;
}

// The page's shown button of the text, clicked as a user clicks it.
void clickShown(app::Page& page, const QString& text)
{
    for (QPushButton* button : page.findChildren<QPushButton*>())
        if (button->isVisible() && button->text() == text) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    ADD_FAILURE() << "no button " << text.toStdString();
}

// The next choice of the box, round to the first.
void chooseAnother(QComboBox* box)
{
    ASSERT_TRUE(box && box->count() > 1);
    box->setCurrentIndex((box->currentIndex() + 1) % box->count());
}

// A circuit page's table cell of the part's value.
QLineEdit* valueCell(app::Page& page, const char* part)
{
    auto* table = named<QTableWidget>(page, "componentTable");
    int column = -1;
    for (int c = 0; c < table->columnCount(); ++c)
        if (table->horizontalHeaderItem(c)->text() == QString::fromUtf8("Værdi")) column = c;
    for (int row = 0; row < table->rowCount(); ++row)
        if (auto* name = qobject_cast<QPushButton*>(table->cellWidget(row, 0));
            name && name->text() == QString::fromUtf8(part))
            return qobject_cast<QLineEdit*>(table->cellWidget(row, column));
    ADD_FAILURE() << "no part " << part;
    return nullptr;
}

struct PageCase {
    const char* route;
    const char* area;  // the result area's object name
    // Makes the sheet as a user does.
    std::function<void(app::Page&)> make;
    // Every control the page has that does not make the sheet again by itself.
    std::function<void(app::Page&)> change;
    bool printsShown = true;
};

// The circuit pages: R1 of 10 Ω on 230 V; then other values typed into the cell and the source.
PageCase circuitCase(const char* route)
{
    return {route, "resultArea",
            [](app::Page& page) {
                typeInto(valueCell(page, "R1"), "10");
                typeInto(fieldOf(page, "U"), "230");
                QTest::mouseClick(named<QPushButton>(page, "primaryButton"), Qt::LeftButton);
            },
            [](app::Page& page) {
                typeInto(valueCell(page, "R1"), "47");
                typeInto(fieldOf(page, "U"), "12");
            }};
}

const std::vector<PageCase>& pageCases()
{
    static const std::vector<PageCase> all{
        {"ohm", "resultArea",
         [](app::Page& page) {
             typeInto(fieldOf(page, "U"), "230");
             typeInto(fieldOf(page, "R"), "100");
             QTest::mouseClick(named<QPushButton>(page, "solveButton"), Qt::LeftButton);
         },
         [](app::Page& page) {
             typeInto(fieldOf(page, "U"), "115");
             typeInto(fieldOf(page, "R"), "abc");
             typeInto(fieldOf(page, "I"), "3");
         }},
        circuitCase("kreds"),
        circuitCase("kredsac"),
        circuitCase("kredsguide"),
        circuitCase("kredsguideac"),
        // The topic box makes a new task, which empties the result: the answer is what is left.
        {"ovelser", "resultArea",
         [](app::Page& page) { QTest::mouseClick(named<QPushButton>(page, "solutionButton"), Qt::LeftButton); },
         [](app::Page& page) { typeInto(named<QLineEdit>(page, "answerEdit"), "12,5"); }},
        // So does the kind of problem: the parts' answers are what is left.
        {"tekstopgaver", "resultArea",
         [](app::Page& page) { QTest::mouseClick(named<QPushButton>(page, "solutionButton"), Qt::LeftButton); },
         [](app::Page& page) {
             for (QLineEdit* answer : page.findChildren<QLineEdit*>(QStringLiteral("answerEdit")))
                 typeInto(answer, "7");
         }},
        // An exam of five tasks handed in unanswered, the first task's solution shown.
        {"eksamen", "",
         [](app::Page& page) {
             app::test::chooseData(named<QComboBox>(page, "countBox"), QStringLiteral("5"));
             app::test::chooseData(named<QComboBox>(page, "timeBox"), QStringLiteral("0"));
             QTest::mouseClick(named<QPushButton>(page, "startButton"), Qt::LeftButton);
             app::test::answerNextBox(QStringLiteral("Ja"));
             QTest::mouseClick(named<QPushButton>(page, "handInButton"), Qt::LeftButton);
             app::test::settle();
             clickShown(page, QString::fromUtf8("Vis løsning"));
         },
         [](app::Page&) {}},
        // The Facit choice shows at once by design; the topic, the count and the room wait for the
        // next sheet. Its PDF has the key at the back whether shown or not.
        {"opgaveark", "result",
         [](app::Page& page) {
             app::test::chooseData(named<QComboBox>(page, "countBox"), 5);
             QTest::mouseClick(named<QPushButton>(page, "makeButton"), Qt::LeftButton);
             EXPECT_TRUE(app::test::waitUntil([&] { return !static_cast<app::OpgavearkPage&>(page).making(); }, 60000));
         },
         [](app::Page& page) {
             chooseAnother(named<QComboBox>(page, "topicBox"));
             chooseAnother(named<QComboBox>(page, "countBox"));
             named<QCheckBox>(page, "spaceCheck")->toggle();
         },
         false},
        {"insttest", "resultArea",
         [](app::Page& page) {
             QTest::mouseClick(app::test::tabOf(page, "beregn"), Qt::LeftButton);
             typeInto(fieldOf(page, "U1"), "225");
             clickShown(page, QStringLiteral("Beregn"));
         },
         [](app::Page& page) {
             typeInto(fieldOf(page, "U1"), "200");
             typeInto(fieldOf(page, "U_L"), "25");
             chooseAnother(named<QComboBox>(page, "groupChoice"));
         }},
        // Every control of the formula sheet shows at once by design: nothing waits to be made.
        {"minform", "resultArea", [](app::Page&) {}, [](app::Page&) {}},
    };
    return all;
}

class SheetAsMadeTest : public app::test::WindowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SheetAsMadeTest, TheShownSheetAndItsPdfAreTheOnesMadeWhateverTheControlsAndSettings)
{
    const std::string route = GetParam();
    const PageCase* found = nullptr;
    for (const PageCase& c : pageCases())
        if (route == c.route) found = &c;
    ASSERT_TRUE(found) << route;
    const PageCase& c = *found;
    app::MainWindow& window = openWindow();
    auto& page = pageOf<app::Page>(c.route);
    auto* circuit = dynamic_cast<app::KredsPage*>(&page);
    c.make(page);
    ASSERT_TRUE(app::test::waitUntil([circuit] { return !circuit || !circuit->computing(); }, 60000));
    app::test::settle();
    app::ResultArea* area = nullptr;
    for (app::ResultArea* candidate : page.findChildren<app::ResultArea*>(QString::fromUtf8(c.area)))
        if (candidate->isVisible() && !candidate->view()->html().empty()) area = candidate;
    ASSERT_TRUE(area) << "no sheet made";
    const auto busy = [circuit] { return circuit && circuit->computing(); };
    app::test::SheetAsMade sheet(window, *area, busy, c.printsShown);
    c.change(page);
    app::test::settle();
    EXPECT_EQ(area->view()->html(), sheet.made());
    sheet.checkSettings();
}

INSTANTIATE_TEST_SUITE_P(FormulaPage, SheetAsMadeTest, ::testing::Values("ohm"));
INSTANTIATE_TEST_SUITE_P(CircuitPages, SheetAsMadeTest, ::testing::Values("kreds", "kredsac"));
INSTANTIATE_TEST_SUITE_P(CircuitGuidePages, SheetAsMadeTest, ::testing::Values("kredsguide", "kredsguideac"));
INSTANTIATE_TEST_SUITE_P(PracticePages, SheetAsMadeTest, ::testing::Values("ovelser", "tekstopgaver"));
INSTANTIATE_TEST_SUITE_P(ExamPage, SheetAsMadeTest, ::testing::Values("eksamen"));
INSTANTIATE_TEST_SUITE_P(WorksheetPage, SheetAsMadeTest, ::testing::Values("opgaveark"));
INSTANTIATE_TEST_SUITE_P(ReferencePages, SheetAsMadeTest, ::testing::Values("insttest", "minform"));

}  // namespace
