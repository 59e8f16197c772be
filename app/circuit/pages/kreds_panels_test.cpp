/*
 * Drives the panels through their own widgets: each test makes a page for direct or alternating
 * current, changes the circuit by mouse, keys or typed text, and compares what the bar, source
 * fields, table and drawing show with the circuit in memory and its stored text. The current
 * circuit and the data store are shared by page and test, so a test can set up a state directly
 * and then call render(). A render replaces the bar's buttons, the source fields and the table's
 * cells, so widgets are looked up again after each edit. Layout and deferred deletion need the
 * event loop, which is why settle() stands before checks of geometry, tab order or deletion.
 */
#include "circuit/pages/kreds_page_test_support.h"

#include "circuit/model/circuit_text_test_support.h"
#include "circuit/pages/circuit_editor.h"
#include "core/format.h"
#include "core/palette.h"

#include <QHeaderView>
#include <QPointer>
#include <QSignalSpy>

namespace {

using app::test::KredsTest;
using app::test::named;
using app::test::settle;

// Reads the panels back as string lists in screen order, so that one comparison catches a missing,
// an extra and a misplaced entry alike.
class KredsPanelsTest : public KredsTest {
protected:
    // The column count is read from the table because it varies with the circuit: six for direct
    // current without a meter, seven once a meter adds the inner resistance.
    QStringList headers(const app::KredsPage& p) const
    {
        QStringList out;
        for (int col = 0; col < named<QTableWidget>(p, "componentTable")->columnCount(); ++col)
            out << named<QTableWidget>(p, "componentTable")->horizontalHeaderItem(col)->text();
        return out;
    }
    // Goes by layout order, which is the order of the source rows; a layout item that is no
    // ValueField fails the cast and is skipped.
    QStringList sourceIds(const app::KredsPage& p) const
    {
        QStringList out;
        for (int i = 0; i < named<QVBoxLayout>(p, "sourceLayout")->count(); ++i)
            if (auto* f = qobject_cast<app::ValueField*>(named<QVBoxLayout>(p, "sourceLayout")->itemAt(i)->widget()))
                out << f->id();
        return out;
    }
    // The row's cells left to right: "edit:placeholder", "—" or the item's text.
    QStringList rowCells(const app::KredsPage& p, const QString& name) const
    {
        QStringList out;
        const int row = rowOf(p, name);
        // Starts at 1 because column 0 holds the name button, by which the row is known already.
        for (int col = 1; col < named<QTableWidget>(p, "componentTable")->columnCount(); ++col) {
            // The widget is asked for first: an editable cell has a line edit and no item, a fixed
            // one an item and no widget. A cell with neither adds nothing, so the list comes out
            // too short and the comparison fails.
            if (auto* edit = qobject_cast<QLineEdit*>(named<QTableWidget>(p, "componentTable")->cellWidget(row, col)))
                out << QStringLiteral("edit:") + edit->placeholderText();
            else if (QTableWidgetItem* item = named<QTableWidget>(p, "componentTable")->item(row, col))
                out << item->text();
        }
        return out;
    }
    static QString u(const char* text) { return QString::fromUtf8(text); }
};

TEST_F(KredsPanelsTest, EditBarOffersWhatFitsTheSelection)
{
    // One selection and the bar it must give; act brings a fresh page with nothing chosen into
    // that selection.
    struct Case {
        const char* what;
        bool ac;
        std::function<void(app::KredsPage&)> act;
        QStringList texts;
    };
    const QString parallelR = u("+ Modstand parallelt"), seriesR = u("+ Modstand i serie");
    const Case cases[] = {
        {"whole dc circuit",
         false,
         [](app::KredsPage& p) { QTest::mouseClick(named<QPushButton>(p, "wholeButton"), Qt::LeftButton); },
         {u("Valgt: <b>hele kredsen</b>"), seriesR, parallelR, u("+ Amperemeter i serie"), u("+ Voltmeter parallelt"),
          u("Slet")}},
        {"empty root",
         false,
         [](app::KredsPage& p) {
             // R1 is the only component of a new circuit, so deleting it leaves a root without
             // children. Choosing the whole circuit then offers no parallel buttons, neither
             // resistor nor voltmeter, as there is nothing to put them across.
             select(p, "R1");
             clickBar(p, u("Slet"));
             QTest::mouseClick(named<QPushButton>(p, "wholeButton"), Qt::LeftButton);
         },
         {u("Valgt: <b>hele kredsen</b>"), seriesR, u("+ Amperemeter i serie"), u("Slet")}},
        {"whole ac circuit",
         true,
         [](app::KredsPage& p) { QTest::mouseClick(named<QPushButton>(p, "wholeButton"), Qt::LeftButton); },
         {u("Valgt: <b>hele kredsen</b>"), seriesR, u("+ Spole i serie"), u("+ Kondensator i serie"), parallelR,
          u("+ Spole parallelt"), u("+ Kondensator parallelt"), u("+ Amperemeter i serie"), u("+ Voltmeter parallelt"),
          u("Slet")}},
        {"component under the root",
         false,
         [](app::KredsPage& p) { select(p, "R1"); },
         {u("Valgt: <b>R<sub>1</sub> (modstand)</b>"), seriesR, parallelR, u("+ Amperemeter i serie"),
          u("+ Voltmeter parallelt"), u("Slet")}},
        {"component in a group",
         false,
         [](app::KredsPage& p) {
             // R2 sits inside group A here, so its parent is not the root and the button for
             // choosing the group outside appears. For R1 directly under the root, in the case
             // above, it does not.
             buildMixedDc(p);
             select(p, "R2");
         },
         {u("Valgt: <b>R<sub>2</sub> (modstand)</b>"), seriesR, parallelR, u("+ Amperemeter i serie"),
          u("+ Voltmeter parallelt"), u("Vælg gruppen udenom"), u("Slet")}},
        {"a group",
         false,
         [](app::KredsPage& p) {
             // Group A hangs directly under the root, so it gets no button for an outer group. Its
             // name is shown as it is, without the subscript markup that a component's name gets.
             buildMixedDc(p);
             select(p, "A");
         },
         {u("Valgt: <b>parallelgruppe A</b>"), seriesR, parallelR, u("+ Amperemeter i serie"),
          u("+ Voltmeter parallelt"), u("Slet")}},
        {"nothing", false, [](app::KredsPage&) {}, {u("Klik på en komponent i tegningen for at vælge den.")}},
        {"a lost id",
         false,
         [](app::KredsPage& p) {
             // No node has this id, so the lookup fails and the bar falls back to the hint, as
             // with an empty selection. Setting the field redraws nothing by itself, hence the
             // render.
             fl::currentCircuit().sel = "n999999";
             p.render();
         },
         {u("Klik på en komponent i tegningen for at vælge den.")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The bar's buttons save the circuit, so both stored circuits and the mode are cleared
        // before the page is made; otherwise the R1 deleted by "empty root" could be missing from
        // a later case.
        app::dataStore().remove("kreds");
        app::dataStore().remove("kreds_ac");
        fl::storeMode().reset();
        app::KredsPage& p = make(c.ac ? app::KredsKind::ac : app::KredsKind::dc);
        // Every case starts with nothing chosen, which is all that the "nothing" case needs.
        fl::currentCircuit().sel.clear();
        p.render();
        c.act(p);
        EXPECT_EQ(barTexts(p), c.texts);
    }
}

// With nothing chosen, the hint spans the card as the bar does: on one line where the card has
// room for it, wrapped within the card where it has not.
TEST_F(KredsPanelsTest, TheChoiceHintTakesTheCardsWidth)
{
    app::KredsPage& p = make(app::KredsKind::ac);
    fl::currentCircuit().sel.clear();
    p.render();
    auto* hint = named<QLabel>(p, "chooseHint");
    auto* bar = named<QWidget>(p, "editBar");
    const QFontMetrics metrics = hint->fontMetrics();
    // One width on each side of the wrap: at 1100 the text fits on one line, at 340 it must wrap.
    for (const int width : {1100, 340}) {
        SCOPED_TRACE(width);
        p.resize(width, 900);
        // The resize has to reach the page and the layout has to settle before the label's width
        // means anything.
        ASSERT_TRUE(app::test::waitUntil([&] { return p.width() == width; }));
        settle();
        ASSERT_TRUE(hint->isVisibleTo(&p));
        EXPECT_EQ(hint->width(), bar->width());
        // Whether the text fits is worked out from the font in use. The next check makes sure the
        // two widths really fall on different sides, so that both outcomes are tested whatever the
        // font.
        const bool room = metrics.horizontalAdvance(hint->text()) <= hint->width();
        EXPECT_EQ(room, width == 1100) << hint->width();
        // Less than two line spacings high means a single line, so the height must agree with
        // whether there was room.
        EXPECT_EQ(hint->height() < 2 * metrics.lineSpacing(), room) << hint->height();
    }
}

// Follows an edit all the way: a bar button changes the circuit, saves it and renders, so the row
// count and the stored text must change together, both when adding and when deleting.
TEST_F(KredsPanelsTest, ButtonsEditStoreAndRebuild)
{
    app::KredsPage& p = make(app::KredsKind::dc);
    QTest::mouseClick(named<QPushButton>(p, "wholeButton"), Qt::LeftButton);
    EXPECT_FALSE(has(storedText("kreds"), "\"sel\":\"root\""));  // a selection alone is not stored
    clickBar(p, u("+ Amperemeter i serie"));
    // R1 and the new A1; the root itself gets no row.
    EXPECT_EQ(named<QTableWidget>(p, "componentTable")->rowCount(), 2);
    EXPECT_TRUE(has(storedText("kreds"), "\"k\":\"A\""));
    select(p, "A1");
    clickBar(p, u("Slet"));
    EXPECT_EQ(named<QTableWidget>(p, "componentTable")->rowCount(), 1);
    EXPECT_FALSE(has(storedText("kreds"), "\"k\":\"A\""));
    // An empty circuit shows the hint instead of the drawing.
    select(p, "R1");
    // With its last component gone the root has no children, and the render swaps the drawing for
    // the hint. isHidden() is asked because it tells the widget's own state, while isVisible()
    // also depends on its parents.
    clickBar(p, u("Slet"));
    EXPECT_TRUE(named<app::CircuitEditor>(p, "circuitEditor")->isHidden());
    EXPECT_FALSE(named<QLabel>(p, "emptyHint")->isHidden());
}

TEST_F(KredsPanelsTest, SourceFieldsFollowTheCurrentType)
{
    // The same row table serves both types: direct current leaves out f, Z, P and cosphi,
    // alternating current leaves out P_tot and R_tot.
    EXPECT_EQ(sourceIds(make(app::KredsKind::dc)), (QStringList{"U", "I", "P_tot", "R_tot"}));
    EXPECT_EQ(sourceIds(make(app::KredsKind::ac)), (QStringList{"U", "f", "I", "Z", "P", "cosphi"}));
    app::KredsPage& p = make(app::KredsKind::ac);
    typeSource(p, "cosphi", "0,9");
    typeSource(p, "P", "500");
    // The id shown and the key stored can differ: the field "cosphi" is kept under "cos".
    EXPECT_EQ(fl::currentCircuit().src["cos"], "0,9");
    EXPECT_TRUE(has(storedText("kreds_ac"), "\"P\":\"500\""));
    // A newly made page must fill the field from the circuit's values, not from the old widget.
    EXPECT_EQ(sourceField(make(app::KredsKind::ac), "P")->text(), "500");
}

TEST_F(KredsPanelsTest, TableColumnsAndCellsFollowTheCircuit)
{
    app::KredsPage& dc = make(app::KredsKind::dc);
    EXPECT_EQ(headers(dc),
              (QStringList{u("Navn"), u("Type"), u("Værdi"), u("Kendt U [V]"), u("Kendt I [A]"), u("Kendt P [W]")}));
    EXPECT_TRUE(named<QLabel>(dc, "tableHint")->isHidden());
    // Choosing the whole circuit first puts the ammeter in series at the top level. The parallel
    // resistor is then added to R1 alone, which wraps R1 in group A, so the table has a meter, a
    // group and a component to compare.
    QTest::mouseClick(named<QPushButton>(dc, "wholeButton"), Qt::LeftButton);
    clickBar(dc, u("+ Amperemeter i serie"));
    select(dc, "R1");
    clickBar(dc, u("+ Modstand parallelt"));
    // A meter brings the inner resistance column into a direct current table and changes the head
    // of the value column as well.
    EXPECT_EQ(headers(dc), (QStringList{u("Navn"), u("Type"), u("Værdi / måler viser"), u("Målerens indre R [Ω]"),
                                        u("Kendt U [V]"), u("Kendt I [A]"), u("Kendt P [W]")}));
    EXPECT_EQ(rowCells(dc, "A1"), (QStringList{u("Amperemeter"), u("edit:viser (kendt) [A]"), u("edit:tom = ideel"),
                                               u("—"), u("—"), u("—")}));
    // In direct current a group's value cell edits its known resistance, so its placeholder names
    // R and not just a unit.
    EXPECT_EQ(rowCells(dc, "A"),
              (QStringList{u("Parallelgruppe"), u("edit:R [Ω]"), u("—"), u("edit:"), u("edit:"), u("edit:")}));
    EXPECT_EQ(rowCells(dc, "R1"),
              (QStringList{u("Modstand"), u("edit:Ω"), u("—"), u("edit:"), u("edit:"), u("edit:")}));
    EXPECT_FALSE(named<QLabel>(dc, "tableHint")->isHidden());
    EXPECT_TRUE(named<QLabel>(dc, "tableHint")->text().startsWith(u("Målere er ideelle")));

    app::KredsPage& ac = make(app::KredsKind::ac);
    buildMixedAc(ac);
    EXPECT_EQ(headers(ac),
              (QStringList{u("Navn"), u("Type"), u("Værdi"), u("Egen R [Ω]"), u("Kendt U [V]"), u("Kendt I [A]")}));
    // With alternating current a group has no cell to edit: the value cell needs direct current,
    // and so do a group's known U and I.
    EXPECT_EQ(rowCells(ac, "A"), (QStringList{u("Parallelgruppe"), u("—"), u("—"), u("—"), u("—")}));
    EXPECT_EQ(rowCells(ac, "L1"),
              (QStringList{u("Spole"), u("edit:H"), u("edit:tom = ideel"), u("edit:"), u("edit:")}));
    EXPECT_EQ(rowCells(ac, "C1"), (QStringList{u("Kondensator"), u("edit:F"), u("—"), u("edit:"), u("edit:")}));
    EXPECT_TRUE(named<QLabel>(ac, "tableHint")->text().startsWith(u("En rigtig spole")));
    // The dashes are centred and can be neither selected nor edited.
    QTableWidgetItem* dash = named<QTableWidget>(ac, "componentTable")->item(rowOf(ac, "A"), 2);
    ASSERT_NE(dash, nullptr);
    EXPECT_EQ(dash->flags(), Qt::ItemIsEnabled);
    EXPECT_EQ(dash->textAlignment(), int(Qt::AlignCenter));
}

TEST_F(KredsPanelsTest, UnreadableCellsAreMarkedAndStoredAsTyped)
{
    app::KredsPage& p = make(app::KredsKind::ac);
    // The column to type in, the text, and whether the cell must be marked. "?" appears twice on
    // purpose: as an own resistance it means unknown and passes, as a value it cannot be read.
    struct Case {
        const char* header;
        const char* typed;
        bool marked;
    };
    const Case cases[] = {
        {"Værdi", "=R1", false},    {"Værdi", "4,7k", false},   {"Værdi", "abc", true},   {"Værdi", "?", true},
        {"Egen R [Ω]", "?", false}, {"Egen R [Ω]", "x1", true}, {"Værdi", " 12 ", false}, {"Værdi", "", false},
    };
    QTest::mouseClick(named<QPushButton>(p, "wholeButton"), Qt::LeftButton);
    // The own resistance is editable only for meters and for coils in alternating current, so the
    // cases need a coil; it becomes the root's second child, after R1.
    clickBar(p, u("+ Spole i serie"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.header) + " " + c.typed);
        QLineEdit* edit = cell(p, "L1", u(c.header));
        typeInto(edit, c.typed);
        EXPECT_EQ(app::toneOf(edit) == app::Tone::bad, c.marked);
        const fl::CNodePtr coil = fl::currentCircuit().root->children[1];
        // The text is kept exactly as typed, marked or not: " 12 " keeps its spaces and "abc" is
        // not dropped.
        EXPECT_EQ(std::string(c.header) == "Værdi" ? coil->value : coil->ownR, c.typed);
        EXPECT_TRUE(has(storedText("kreds_ac"), std::string("\"") + c.typed + "\""));
    }
    // The last own resistance typed was "x1"; the later cases typed in the value column only, and
    // that must not clear the mark of the neighbouring cell.
    EXPECT_EQ(app::toneOf(cell(p, "L1", u("Egen R [Ω]"))), app::Tone::bad);
}

TEST_F(KredsPanelsTest, OnlyDrawnValuesRedrawTheDrawing)
{
    app::KredsPage& p = make(app::KredsKind::dc);
    auto drawing = [&p] { return named<app::CircuitEditor>(p, "circuitEditor")->grab().toImage(); };
    const QImage before = drawing();
    // A known voltage is stored but not drawn: the cell's handler refreshes the drawing only for
    // the value and the own resistance, so the picture must stay identical to the pixel.
    typeInto(cell(p, "R1", u("Kendt U [V]")), "5");
    EXPECT_EQ(drawing(), before);
    typeCell(p, "R1", "470");
    EXPECT_NE(drawing(), before);
}

TEST_F(KredsPanelsTest, TableHeightFollowsTheRows)
{
    app::KredsPage& p = make(app::KredsKind::dc);
    QTest::mouseClick(named<QPushButton>(p, "wholeButton"), Qt::LeftButton);
    for (int i = 0; i < 9; ++i) clickBar(p, u("+ Modstand i serie"));
    EXPECT_EQ(named<QTableWidget>(p, "componentTable")->rowCount(), 10);
    // 38 per row plus 40: 38 * 10 + 40 = 420.
    EXPECT_EQ(named<QTableWidget>(p, "componentTable")->minimumHeight(), 420);
    for (int i = 0; i < 10; ++i) clickBar(p, u("+ Modstand i serie"));
    // Twenty rows would ask for 38 * 20 + 40 = 800, so the cap of 600 holds; it takes effect from
    // 15 rows, which would need 610.
    EXPECT_EQ(named<QTableWidget>(p, "componentTable")->minimumHeight(), 600);
}

TEST_F(KredsPanelsTest, TheSelectedNameIsBoldInTheAccentColour)
{
    app::KredsPage& p = make(app::KredsKind::dc);
    buildMixedDc(p);
    select(p, "R2");
    auto selected = [&p](const char* name) {
        return app::hasLookState(named<QTableWidget>(p, "componentTable")->cellWidget(rowOf(p, name), 0),
                                 app::LookState::chosen);
    };
    EXPECT_TRUE(selected("R2"));
    EXPECT_FALSE(selected("R1"));
    // R2 is the second child of group A, which is the root's first child; the selection holds the
    // node's id, not its name.
    EXPECT_EQ(fl::currentCircuit().sel, fl::currentCircuit().root->children[0]->children[1]->id);
}

TEST_F(KredsPanelsTest, TabWalksTheFieldsAndEnterComputes)
{
    app::KredsPage& p = make(app::KredsKind::dc);
    // Key focus moves only in an active window, so the test waits for that before any Tab.
    QApplication::setActiveWindow(&p);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
    buildMixedDc(p);
    settle();  // new fields show once the event loop runs
    QLineEdit* r1 = cell(p, "R1", u("Værdi"));
    r1->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), "20");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), cell(p, "R1", u("Kendt U [V]")));
    // On through the row and the next row's name.
    for (int i = 0; i < 3; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), named<QTableWidget>(p, "componentTable")->cellWidget(rowOf(p, "R2"), 0));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), cell(p, "R2", u("Værdi")));
    QTest::keyClicks(QApplication::focusWidget(), "30");
    for (int i = 0; i < 5; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), cell(p, "R3", u("Værdi")));
    QTest::keyClicks(QApplication::focusWidget(), "8");
    // Shift+Tab from the first table cell goes back past its row's name to the source fields.
    app::ValueField* last = sourceField(p, "R_tot");
    QWidget* firstCell = cell(p, "A", u("Værdi"));
    firstCell->setFocus();
    QTest::keyClick(firstCell, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), named<QTableWidget>(p, "componentTable")->cellWidget(rowOf(p, "A"), 0));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), last->edit);
    sourceField(p, "U")->edit->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), "40");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    computed(p);
    EXPECT_TRUE(named<app::SheetView>(p, "noticeView")->isHidden()) << notice(p);
    // 20 and 30 in parallel give 600 / 50 = 12, in series with 8 that is 20, so 40 V drives 2 A.
    EXPECT_TRUE(has(sheet(p), app::formatNumber(40 / (12.0 + 8), 5)));
}

// Every render replaces the cells; a cell that is still waiting for deletion must not write
// into whatever circuit is current by then.
TEST_F(KredsPanelsTest, AnOldCellNeverWritesIntoANewCircuit)
{
    app::KredsPage& p = make(app::KredsKind::dc);
    // A QPointer turns null when its widget is deleted, so the test can tell a cell that is
    // waiting for deletion from one that is gone.
    QPointer<QLineEdit> old = cell(p, "R1", u("Værdi"));
    typeInto(old, "10");
    select(p, "R1");  // a render: the old cell waits for deletion
    ASSERT_FALSE(old.isNull());
    QLineEdit* fresh = cell(p, "R1", u("Værdi"));
    ASSERT_NE(fresh, old.data());
    typeInto(fresh, "22");
    EXPECT_EQ(fl::currentCircuit().root->children[0]->value, "22");

    fl::Circuit other = fl::newCircuit();
    other.root->children[0]->value = "1";
    // Replaces the tree without a render, so the page still holds cells made for the old nodes:
    // the discarded one and the one still in the table.
    fl::setCurrentCircuit(other);
    fl::saveCurrentCircuit();
    const std::string before = storedText("kreds");
    // setText emits textChanged as typing does. The handler holds its node weakly, finds it gone
    // and returns before it stores anything, so neither text may reach the new circuit.
    if (!old.isNull()) old->setText("99");
    fresh->setText("77");
    EXPECT_EQ(fl::currentCircuit().root->children[0]->value, "1");
    EXPECT_FALSE(has(storedText("kreds"), "99"));
    EXPECT_FALSE(has(storedText("kreds"), "77"));
    EXPECT_EQ(storedText("kreds"), before);
    // The event loop carries out the deferred deletion, and only then does the old cell go.
    settle();
    EXPECT_TRUE(old.isNull());
}

}  // namespace

namespace {

// Tab goes down the page as it stands on the screen after every rebuild: the bar's buttons, the
// source fields, the table's names and cells, then "Beregn".
TEST_F(KredsPanelsTest, TabFollowsThePageAfterEachRebuild)
{
    app::KredsPage& p = route("kredsac");
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    const auto walkFromTheTop = [&](const char* after) {
        SCOPED_TRACE(after);
        settle();
        const std::vector<QWidget*> walked = app::test::tabWalk(&p, named<QPushButton>(p, "wholeButton"));
        app::test::expectTabFollowsTheScreen(&p, walked);
        // The walk must get as far as the compute button; one that stopped early could still be in
        // screen order.
        EXPECT_NE(std::find(walked.begin(), walked.end(), named<QPushButton>(p, "primaryButton")), walked.end());
        return walked;
    };
    walkFromTheTop("empty");
    QTest::mouseClick(named<QPushButton>(p, "wholeButton"), Qt::LeftButton);
    walkFromTheTop("whole circuit chosen");
    buildMixedAc(p);
    const std::vector<QWidget*> walked = walkFromTheTop("R1, L1 and C1 built");
    // The bar's buttons, the table's name buttons and a cell are all on the way.
    for (const char* name : {"+ Spole i serie", "Slet", "L1", "C1"}) {
        SCOPED_TRACE(name);
        // Line edits fail the cast and are passed over, so the value cell of C1 is looked for
        // separately below.
        const bool found = std::any_of(walked.begin(), walked.end(), [&](QWidget* w) {
            auto* b = qobject_cast<QPushButton*>(w);
            return b && b->text() == QString::fromUtf8(name);
        });
        EXPECT_TRUE(found);
    }
    EXPECT_NE(std::find(walked.begin(), walked.end(), cell(p, "C1", u("Værdi"))), walked.end());
    select(p, "R1");
    walkFromTheTop("R1 chosen in the table");
}

}  // namespace

namespace {

// The box around the pixels where two grabs of one widget differ; empty when none do.
QRect differenceBox(const QImage& a, const QImage& b)
{
    // Starts as a null rectangle, which a union ignores, so the first differing pixel becomes the
    // box and later ones widen it. Only the area common to both images is compared.
    QRect box;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) box |= QRect(x, y, 1, 1);
    return box;
}

// The parts of the drawing are reached, shown and chosen by keyboard as a click chooses them:
// Tab reaches the drawing, the arrows move a ring from part to part, Space or Enter chooses the
// part, and the "+ …" buttons Tab reaches next build beside it, as after a click.
TEST_F(KredsPanelsTest, TheKeyboardChoosesAPartOfTheDrawingAsAClickDoes)
{
    app::KredsPage& p = route("kreds");
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    // Gives the mouse and the keyboard the same start. An assertion that fails in here leaves only
    // the lambda, not the test.
    const auto threeInSeries = [&] {
        fl::setCurrentCircuit(fl::newCircuit());
        p.render();
        QTest::mouseClick(named<QPushButton>(p, "wholeButton"), Qt::LeftButton);
        clickBar(p, u("+ Modstand i serie"));
        clickBar(p, u("+ Modstand i serie"));
        settle();
        ASSERT_EQ(fl::test::nameText(fl::currentCircuit().root), "S{R1,R2,R3}");
    };
    // The key goes to whatever has the focus at that moment, and the event loop runs before the
    // next look because a key may rebuild the bar.
    const auto press = [](int key) {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key));
        settle();
    };
    const auto idOf = [](const char* name) {
        std::string id;
        fl::forEachNode(fl::currentCircuit().root, [&](const fl::CNodePtr& n) {
            if (n->name == name) id = n->id;
        });
        return app::toQ(id);
    };

    // With the mouse: R2 chosen in the table, a resistor put beside it.
    threeInSeries();
    select(p, "R2");
    clickBar(p, u("+ Modstand parallelt"));
    // The text describes the structure by names, so two separately built circuits can be compared
    // without regard to their ids.
    const std::string byMouse = fl::test::nameText(fl::currentCircuit().root);

    // With the keyboard, from the button above the drawing.
    threeInSeries();
    auto* drawing = p.findChild<app::CircuitEditor*>(QStringLiteral("circuitEditor"));
    ASSERT_TRUE(drawing);
    named<QPushButton>(p, "wholeButton")->setFocus(Qt::TabFocusReason);
    // Bounded, so that a drawing Tab never reaches fails the assertion below instead of looping
    // for ever.
    for (int i = 0; i < 12 && QApplication::focusWidget() != drawing; ++i) press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), drawing);
    // The keyboard starts at the chosen part, the one just added, and goes left to R2.
    EXPECT_EQ(drawing->keyPart(), idOf("R3"));
    const QImage onR3 = drawing->grab().toImage();
    press(Qt::Key_Left);
    EXPECT_EQ(drawing->keyPart(), idOf("R2"));
    // The ring moved: the two grabs differ around R3 and around R2.
    const QRect moved = differenceBox(onR3, drawing->grab().toImage());
    ASSERT_FALSE(moved.isEmpty());
    press(Qt::Key_Space);
    EXPECT_EQ(app::toQ(fl::currentCircuit().sel), idOf("R2"));
    EXPECT_TRUE(barTexts(p).join(' ').contains(QStringLiteral("R<sub>2</sub>"))) << barTexts(p).join(' ').toStdString();
    EXPECT_EQ(QApplication::focusWidget(), drawing);  // the drawing keeps the focus and its ring
    // The ring shows only while the drawing holds the focus.
    const QImage chosen = drawing->grab().toImage();
    press(Qt::Key_Tab);
    auto* first = qobject_cast<QPushButton*>(QApplication::focusWidget());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->text(), u("+ Modstand i serie"));
    const QRect ring = differenceBox(chosen, drawing->grab().toImage());
    EXPECT_FALSE(ring.isEmpty());
    EXPECT_TRUE(moved.contains(ring));
    // The earlier box spans the rings around both R3 and R2, this one only the ring that vanished
    // with the focus. If the earlier box were 150 wide, this one would have to stay under 100.
    EXPECT_LT(ring.width(), moved.width() * 2 / 3) << "one ring, around R2";
    press(Qt::Key_Tab);
    ASSERT_EQ(qobject_cast<QPushButton*>(QApplication::focusWidget())->text(), u("+ Modstand parallelt"));
    press(Qt::Key_Space);
    EXPECT_EQ(fl::test::nameText(fl::currentCircuit().root), byMouse);

    // Back in the drawing, Enter chooses as Space does; Home and End go to the first and last part.
    drawing->setFocus(Qt::BacktabFocusReason);
    press(Qt::Key_Home);
    press(Qt::Key_Return);
    EXPECT_EQ(app::toQ(fl::currentCircuit().sel), drawing->keyPart());
    press(Qt::Key_End);
    // Qt reports the keypad's Enter as a key of its own, apart from Return, so both are pressed
    // once.
    press(Qt::Key_Enter);
    EXPECT_EQ(app::toQ(fl::currentCircuit().sel), drawing->keyPart());
    EXPECT_NE(drawing->keyPart(), idOf("R1"));
    EXPECT_EQ(QApplication::focusWidget(), drawing);
}

}  // namespace
