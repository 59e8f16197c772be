#include "circuit/pages/kreds_page_test_support.h"

#include "circuit/model/circuit_text_test_support.h"
#include "circuit/model/names.h"
#include "circuit/pages/circuit_editor.h"
#include "circuit/solver/solve.h"
#include "core/config.h"
#include "core/format.h"
#include "core/html.h"
#include "core/html_text_test_support.h"
#include "core/math_constants.h"
#include "core/symbols.h"
#include "widgets/result_area.h"
#include "widgets/sheet.h"
#include "widgets/sheet_box.h"
#include "window/routes.h"
#include "window/shown_theme_test_support.h"

#include <QFile>
#include <QFileDialog>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using app::test::KredsTest;
using app::test::named;
using app::test::settle;

const char* const kStuck = "Udregningen gik i stå – tjek værdierne.";

class KredsPageTest : public KredsTest {
protected:
    // With TIVALO_SHOTS set to a folder, what grab gives is saved there as name_light.png and
    // name_dark.png, each theme chosen as a user does.
    void saveInBothThemes(const QString& name, const std::function<QPixmap()>& grab)
    {
        const QString shots = qEnvironmentVariable("TIVALO_SHOTS");
        if (shots.isEmpty()) return;
        const app::test::ThemeKept kept;
        for (const int mode : {1, 2}) {
            app::test::chooseTheme(*window_, mode);
            settle();
            grab().save(shots + "/" + name + (mode == 1 ? "_light.png" : "_dark.png"));
        }
    }
    // The rest of a long sheet has come in and the page has taken its height.
    static void wholeSheetIn(app::KredsPage& p)
    {
        EXPECT_TRUE(
            app::test::waitUntil([&] { return named<app::ResultArea>(p, "resultArea")->view()->isComplete(); }, 60000));
        settle();
    }
    // The top of the result: the notes and the first steps.
    static QPixmap topOfResult(app::KredsPage& p)
    {
        wholeSheetIn(p);
        return named<app::ResultArea>(p, "resultArea")
            ->grab(QRect(0, 0, named<app::ResultArea>(p, "resultArea")->width(),
                         std::min(named<app::ResultArea>(p, "resultArea")->height(), 1500)));
    }
    // The part of the result around the first place the sheet shows text on: from a little above it, 700 px down.
    static QPixmap resultFrom(app::KredsPage& p, const QString& text)
    {
        wholeSheetIn(p);
        auto* view = named<app::ResultArea>(p, "resultArea")->view();
        const QTextCursor found = view->document()->find(text);
        const int y = found.isNull() ? 0
                                     : std::max(0, view->viewport()
                                                           ->mapTo(named<app::ResultArea>(p, "resultArea"),
                                                                   view->cursorRect(found).topLeft())
                                                           .y() -
                                                       160);
        return named<app::ResultArea>(p, "resultArea")
            ->grab(QRect(0, y, named<app::ResultArea>(p, "resultArea")->width(),
                         std::min(named<app::ResultArea>(p, "resultArea")->height() - y, 700)));
    }
};

// A direct-current circuit of the given number of resistors, groups of three in parallel in
// series, with its values typed in, made current.
void useCircuitOfParts(int parts, int firstValue = 10)
{
    std::string tree = "S{";
    for (int r = 1; r <= parts; r += 3) {
        const int group = std::min(3, parts - r + 1);
        tree += std::string(r > 1 ? "," : "") + (group == 1 ? "R" : group == 2 ? "P{R,R}" : "P{R,R,R}");
    }
    fl::Circuit circuit = fl::test::circuitOf(tree + "}");
    circuit.src["U"] = "230";
    fl::setCurrentCircuit(circuit);
    fl::assignNames(fl::currentCircuit());
    int value = firstValue;
    fl::forEachNode(fl::currentCircuit().root, [&](const fl::CNodePtr& n) {
        if (!n->isGroup) n->value = std::to_string(value++);
    });
}

// The image names of the document, in order, each with the picture it loads; the width a figure
// is drawn at left out, which the card's border may make a pixel narrower.
std::string imagesOf(QTextDocument& document)
{
    static const QRegularExpression width(QStringLiteral("w=[0-9]+"));
    std::string names;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                const QString name = it.fragment().charFormat().toImageFormat().name();
                names += app::toStd(QString(name).replace(width, QStringLiteral("w="))) + " ";
                EXPECT_FALSE(document.resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>().isNull())
                    << app::toStd(name);
            }
    return names;
}

// Once whole, the view's document reads and measures as the same sheet set whole at once in a
// view of the same width and font does.
void expectSameAsSetWhole(app::SheetView& view)
{
    // The whole sheet comes in slices from the event loop: on a busy machine that takes a while.
    ASSERT_TRUE(app::test::waitUntil([&] { return view.isComplete(); }, 60000));
    QWidget window;
    window.resize(view.width(), 400);
    app::SheetView& whole = *new app::SheetView(&window);
    whole.setFont(view.font());
    whole.setFixedWidth(view.width());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    whole.setStepMode(view.stepMode());
    whole.setSheet(view.sheet());
    whole.setShownSteps(view.shownSteps());
    ASSERT_TRUE(whole.isComplete());
    EXPECT_EQ(app::toStd(view.document()->toPlainText()), app::toStd(whole.document()->toPlainText()));
    EXPECT_NEAR(view.document()->size().height(), whole.document()->size().height(), 3.0);
    EXPECT_NEAR(view.height(), whole.height(), 3);
    EXPECT_EQ(imagesOf(*view.document()), imagesOf(*whole.document()));
}

// Records whether the view was painted while its sheet was still coming in, and how much its
// document held when first painted.
class PaintWhileGrowing : public QObject {
public:
    explicit PaintWhileGrowing(app::SheetView& view) : view_(view) { view.viewport()->installEventFilter(this); }
    bool seen = false;
    int firstCharacters = -1;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Paint) return false;
        // An empty view painted before the sheet is made does not count.
        if (firstCharacters <= 1) firstCharacters = view_.document()->characterCount();
        if (!view_.isComplete() && view_.document()->toPlainText().contains(QStringLiteral("Udregning af kredsløbet")))
            seen = true;
        return false;
    }

private:
    app::SheetView& view_;
};

// A big circuit's sheet paints its start first and ends as the whole sheet set at once would;
// a new sheet, the step mode and the shown steps while it comes in leave nothing of the older one.
TEST_F(KredsPageTest, ABigCircuitsSheetPaintsItsStartFirstAndEndsAsTheWholeSheet)
{
    app::KredsPage& p = route("kreds");
    window_->resize(1024, 700);
    useCircuitOfParts(20);
    p.render();
    settle();
    app::SheetView* view = named<app::ResultArea>(p, "resultArea")->view();
    PaintWhileGrowing painted(*view);
    QTest::mouseClick(named<QPushButton>(p, "primaryButton"), Qt::LeftButton);
    computed(p);
    EXPECT_FALSE(view->isComplete());
    const QString start = view->document()->toPlainText();
    EXPECT_TRUE(start.contains(QStringLiteral("Udregning af kredsløbet"))) << app::toStd(start);
    EXPECT_TRUE(start.contains(QStringLiteral("Givet"))) << app::toStd(start);
    EXPECT_FALSE(start.contains(QStringLiteral("Grafik"))) << "the end comes later";
    EXPECT_GE(view->height(), p.window()->height());
    expectSameAsSetWhole(*view);
    EXPECT_TRUE(painted.seen);
    EXPECT_TRUE(view->document()->toPlainText().contains(QStringLiteral("Grafik")));

    // The page lands on the result as it did when the sheet came whole: the top of the result
    // area a little below the page's top.
    const int target = named<app::ResultArea>(p, "resultArea")->mapTo(p.widget(), QPoint(0, 0)).y() - 12;
    EXPECT_TRUE(app::test::waitUntil([&] { return p.verticalScrollBar()->value() == target; }))
        << p.verticalScrollBar()->value() << " against " << target << " max " << p.verticalScrollBar()->maximum();
    saveInBothThemes("kreds_big_circuit", [&] { return window_->grab(); });

    // Other values while the first sheet is still coming in: only the new sheet is left.
    useCircuitOfParts(20, 500);
    QTest::mouseClick(named<QPushButton>(p, "primaryButton"), Qt::LeftButton);
    computed(p);
    ASSERT_FALSE(view->isComplete());
    useCircuitOfParts(20, 700);
    QTest::mouseClick(named<QPushButton>(p, "primaryButton"), Qt::LeftButton);
    computed(p);
    expectSameAsSetWhole(*view);
    settle();
    EXPECT_TRUE(has(sheet(p), "719 Ω"));
    EXPECT_FALSE(view->document()->toPlainText().contains(QStringLiteral("519 Ω")));

    // Step by step, and all steps at once, while the sheet comes in.
    view->setStepMode(true);
    view->setShownSteps(view->totalSteps() - 1);
    EXPECT_FALSE(view->isComplete());
    view->setShownSteps(5);
    expectSameAsSetWhole(*view);
    view->setShownSteps(view->totalSteps());
    expectSameAsSetWhole(*view);
    view->setStepMode(false);
    expectSameAsSetWhole(*view);
}

// "Beregn" on a big circuit, the first time and again with a new value: the button says it is
// working from the click on, and the start laid out once the sheet is made is painted before the
// event loop brings any more of the sheet. The window is tall enough to show the result's place
// without a scroll, which would bring the view in sight a while later.
TEST_F(KredsPageTest, BeregnPaintsTheStartBeforeTheRestComesIn)
{
    app::KredsPage& p = route("kreds");
    window_->resize(1024, 2600);
    app::SheetView* view = named<app::ResultArea>(p, "resultArea")->view();
    for (const int firstValue : {10, 40}) {
        SCOPED_TRACE(firstValue);
        useCircuitOfParts(20, firstValue);
        p.render();
        settle();
        int start = -1;
        bool wholeAtStart = true;
        const QMetaObject::Connection shown = QObject::connect(view, &app::SheetView::textShown, view, [&] {
            if (start >= 0) return;
            start = view->document()->characterCount();
            wholeAtStart = view->isComplete();
        });
        PaintWhileGrowing painted(*view);
        // Clicked in code: QTest's click runs the event loop before it returns.
        named<QPushButton>(p, "primaryButton")->click();
        EXPECT_EQ(named<QPushButton>(p, "primaryButton")->text(), QString::fromUtf8("Regner…"));
        computed(p);
        QObject::disconnect(shown);
        EXPECT_EQ(named<QPushButton>(p, "primaryButton")->text(), "Beregn");
        ASSERT_GT(start, 1);
        EXPECT_FALSE(wholeAtStart);
        ASSERT_TRUE(app::test::waitUntil([&] { return painted.firstCharacters > 1; }, 60000));
        EXPECT_EQ(painted.firstCharacters, start);
        wholeSheetIn(p);
    }
}

// The sheet is made a turn after the click: a second click before then leaves nothing of the
// first, and the button is itself again once the sheet asked for last shows.
TEST_F(KredsPageTest, AClickBeforeTheSheetIsMadeLeavesOnlyTheLastOnesSheet)
{
    app::KredsPage& p = route("kreds");
    auto* beregn = named<QPushButton>(p, "primaryButton");
    useCircuitOfParts(4, 111);
    p.render();
    settle();
    beregn->click();
    ASSERT_TRUE(p.computing());
    useCircuitOfParts(4, 222);
    p.render();
    beregn->click();
    computed(p);
    wholeSheetIn(p);
    EXPECT_TRUE(has(sheet(p), "222 Ω")) << sheet(p);
    EXPECT_FALSE(has(sheet(p), "111 Ω")) << sheet(p);
    EXPECT_EQ(beregn->text(), "Beregn");

    // Enter in a field computes as the button does, and the button says so meanwhile.
    QTest::keyClick(sourceField(p, "U")->edit, Qt::Key_Return);
    EXPECT_EQ(beregn->text(), QString::fromUtf8("Regner…"));
    computed(p);
    EXPECT_EQ(beregn->text(), "Beregn");
    EXPECT_TRUE(has(sheet(p), "222 Ω")) << sheet(p);
}

TEST_F(KredsPageTest, EachRouteMakesItsVariantOfThePage)
{
    struct Case {
        const char* route;
        app::KredsKind kind;
        bool ac;
        const char* title;
        const char* primary;
    };
    const Case cases[] = {
        {"kreds", app::KredsKind::dc, false, "Tegn et kredsløb, jævnstrøm", "Beregn"},
        {"kredsac", app::KredsKind::ac, true, "Tegn et kredsløb, vekselstrøm", "Beregn"},
        {"kredsguide", app::KredsKind::dcGuide, false, "Kredsløb – fremgangsmåde, jævnstrøm", "Vis fremgangsmåden"},
        {"kredsguideac", app::KredsKind::acGuide, true, "Kredsløb – fremgangsmåde, vekselstrøm", "Vis fremgangsmåden"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        app::KredsPage& p = route(c.route);
        EXPECT_EQ(p.kind(), c.kind);
        EXPECT_EQ(named<QPushButton>(p, "primaryButton")->text(), QString::fromUtf8(c.primary));
        bool titled = false;
        for (QLabel* label : p.findChildren<QLabel*>()) titled = titled || label->text() == QString::fromUtf8(c.title);
        EXPECT_TRUE(titled);
        EXPECT_EQ(fl::currentCircuit().mode, c.ac ? fl::CircuitMode::ac : fl::CircuitMode::dc);
        EXPECT_EQ(fl::storeMode(), c.ac ? fl::CircuitMode::ac : fl::CircuitMode::dc);
    }
}

TEST_F(KredsPageTest, DirectCurrentRouteSolvesAMixedCircuitEndToEnd)
{
    app::KredsPage& p = route("kreds");
    buildMixedDc(p);
    ASSERT_EQ(named<QTableWidget>(p, "componentTable")->rowCount(), 4);  // group A, R1, R2, R3
    typeCell(p, "R1", "20");
    typeCell(p, "R2", "30");
    typeCell(p, "R3", "8");
    typeSource(p, "U", "40");
    // Each keystroke is stored at once.
    EXPECT_TRUE(has(storedText("kreds"), "\"v\":\"30\""));
    EXPECT_TRUE(has(storedText("kreds"), "\"U\":\"40\""));

    QTest::mouseClick(named<QPushButton>(p, "primaryButton"), Qt::LeftButton);
    computed(p);
    EXPECT_TRUE(named<app::SheetView>(p, "noticeView")->isHidden());
    ASSERT_FALSE(named<app::ResultArea>(p, "resultArea")->isHidden());
    const double parallel = 1 / (1 / 20.0 + 1 / 30.0);
    const double current = 40 / (parallel + 8);
    EXPECT_TRUE(has(sheet(p), app::formatNumber(current, 5))) << sheet(p);
    EXPECT_TRUE(has(sheet(p), app::formatNumber(current * 8, 5)));
    EXPECT_EQ(named<QPushButton>(p, "primaryButton")->text(), "Beregn");
    EXPECT_TRUE(named<QPushButton>(p, "primaryButton")->isEnabled());
}

// Values typed with their units in the table and the source fields are solved as read; a value in
// another unit marks its cell and is refused by name.
TEST_F(KredsPageTest, CellsReadValuesWithTheirUnits)
{
    app::KredsPage& p = route("kreds");
    buildMixedDc(p);
    typeCell(p, "R1", "4,7 k");
    // "Ω" as a key of a keyboard that has it.
    QTest::sendKeyEvent(QTest::Click, cell(p, "R1", QStringLiteral("Værdi")), Qt::Key_unknown, QString::fromUtf8("Ω"),
                        Qt::NoModifier);
    typeCell(p, "R2", "4700");
    typeCell(p, "R3", "0,65k");
    typeSource(p, "U", "230 V");
    EXPECT_TRUE(has(storedText("kreds"), "\"v\":\"4,7 kΩ\""));  // kept as typed
    EXPECT_NE(app::toneOf(cell(p, "R1", QStringLiteral("Værdi"))), app::Tone::bad);
    QTest::mouseClick(named<QPushButton>(p, "primaryButton"), Qt::LeftButton);
    computed(p);
    EXPECT_TRUE(named<app::SheetView>(p, "noticeView")->isHidden()) << notice(p);
    ASSERT_FALSE(named<app::ResultArea>(p, "resultArea")->isHidden());
    // 4,7 kΩ ∥ 4,7 kΩ = 2 350 Ω, with 650 Ω in series: 3 000 Ω, so I = 230 V / 3 000 Ω.
    EXPECT_TRUE(has(sheet(p), app::formatNumber(230.0 / 3000, 5))) << sheet(p);
    EXPECT_TRUE(has(sheet(p), app::formatNumber(230.0 / 3000 * 650, 5)));

    QLineEdit* r1 = cell(p, "R1", QStringLiteral("Værdi"));
    typeInto(r1, "5 V");
    EXPECT_EQ(app::toneOf(r1), app::Tone::bad);
    EXPECT_TRUE(has(app::toStd(r1->toolTip()), "skal skrives i Ω (du skrev 5 V).")) << app::toStd(r1->toolTip());
    QTest::mouseClick(named<QPushButton>(p, "primaryButton"), Qt::LeftButton);
    computed(p);
    ASSERT_FALSE(named<app::SheetView>(p, "noticeView")->isHidden());
    EXPECT_TRUE(has(notice(p), "skal skrives i Ω (du skrev 5 V).")) << notice(p);

    // With TIVALO_SHOTS set to a folder, the page is saved there in both themes.
    saveInBothThemes("kreds_cell_unit", [&] { return p.grab(); });
}

// "4.700" may be 4,7 Ω or 4 700 Ω: the cell is marked and asks which, and Beregn asks the same
// in place of a sheet, on every variant of the page; written one way it is solved.
TEST_F(KredsPageTest, ACellThatReadsTwoWaysAsksAndGetsNoVerdict)
{
    struct Case {
        const char* route;
        const char* name;    // the row, or "" for a source field
        const char* column;  // the table column, or the source field's id
        const char* typed;
        const char* asked;
        const char* oneWay;  // what then reads one way and solves
    };
    const Case cases[] = {
        {"kreds", "R1", "Værdi", "4.700", "4.700 i R1 kan betyde 4,7 eller 4700 – skriv 4700 eller 4,7.", "4700"},
        {"kreds", "R3", "Kendt I [A]", "1.500", "1.500 i IR3 kan betyde 1,5 eller 1500 – skriv 1500 eller 1,5.", ""},
        {"kreds", "R2", "Kendt U [V]", "2.300", "2.300 i UR2 kan betyde 2,3 eller 2300 – skriv 2300 eller 2,3.", ""},
        {"kreds", "", "U", "40.000", "40.000 i U kan betyde 40 eller 40000 – skriv 40000 eller 40.", "40"},
        {"kredsac", "L1", "Værdi", "1.500", "1.500 i L1 kan betyde 1,5 eller 1500 – skriv 1500 eller 1,5.", "1,5"},
        {"kredsac", "C1", "Værdi", "2.200", "2.200 i C1 kan betyde 2,2 eller 2200 – skriv 2200 eller 2,2.", "2,2u"},
        {"kredsguide", "R1", "Værdi", "4.700", "4.700 i R1 kan betyde 4,7 eller 4700 – skriv 4700 eller 4,7.", "4700"},
        {"kredsguideac", "L1", "Værdi", "1.500", "1.500 i L1 kan betyde 1,5 eller 1500 – skriv 1500 eller 1,5.", "1,5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.route) + " " + c.name + " " + c.column + " " + c.typed);
        app::KredsPage& p = route(c.route);
        if (named<QTableWidget>(p, "componentTable")->rowCount() == 1) isAc(p) ? buildMixedAc(p) : buildMixedDc(p);
        struct Typed {
            const char* name;
            const char* text;
        };
        const std::vector<Typed> parts = isAc(p) ? std::vector<Typed>{{"R1", "100"}, {"L1", "0,5"}, {"C1", "10u"}}
                                                 : std::vector<Typed>{{"R1", "20"}, {"R2", "30"}, {"R3", "8"}};
        for (const Typed& part : parts) typeCell(p, part.name, part.text);
        typeSource(p, "U", "40");
        if (isAc(p)) typeSource(p, "f", "50");
        QLineEdit* edit =
            *c.name ? cell(p, QString::fromUtf8(c.name), QString::fromUtf8(c.column)) : sourceField(p, c.column)->edit;
        ASSERT_NE(edit, nullptr);
        typeInto(edit, c.typed);
        if (*c.name) {
            EXPECT_EQ(app::toneOf(edit), app::Tone::bad);
            EXPECT_EQ(app::readableText(app::toStd(edit->toolTip())), c.asked);
        }
        QTest::mouseClick(named<QPushButton>(p, "primaryButton"), Qt::LeftButton);
        computed(p);
        // The guided pages show the question where the procedure would stand; the others under the Beregn row.
        const std::string shown = isGuide(p) ? sheet(p) : notice(p);
        EXPECT_TRUE(has(app::readableText(shown), c.asked)) << shown;
        EXPECT_TRUE(has(shown, "class=\"msg bad\""));
        // The question alone: no warning or chip made from one of the two readings.
        EXPECT_FALSE(has(shown + notice(p), "urealistisk")) << shown;
        EXPECT_FALSE(has(shown + notice(p), "fix:")) << shown;
        if (isGuide(p))
            EXPECT_FALSE(has(sheet(p), "Sådan regner du kredsløbet"));
        else
            EXPECT_TRUE(named<app::ResultArea>(p, "resultArea")->isHidden());
        if (std::string(c.route) == "kreds" && std::string(c.name) == "R1") {
            saveInBothThemes("kreds_cell_two_readings",
                             [&] { return named<QTableWidget>(p, "componentTable")->grab(); });
            saveInBothThemes("kreds_two_readings_asked",
                             [&] { return named<app::SheetView>(p, "noticeView")->grab(); });
        }

        // Written one way, it is solved.
        edit = *c.name ? cell(p, QString::fromUtf8(c.name), QString::fromUtf8(c.column))
                       : sourceField(p, c.column)->edit;  // a theme change renders the table again
        typeInto(edit, c.oneWay);
        if (*c.name) {
            EXPECT_EQ(app::toneOf(edit), app::Tone::none);
            EXPECT_TRUE(edit->toolTip().isEmpty());
        }
        QTest::mouseClick(named<QPushButton>(p, "primaryButton"), Qt::LeftButton);
        computed(p);
        EXPECT_FALSE(named<app::ResultArea>(p, "resultArea")->isHidden()) << notice(p);
        EXPECT_TRUE(named<app::SheetView>(p, "noticeView")->isHidden()) << notice(p);
        EXPECT_FALSE(has(app::readableText(sheet(p)), "kan betyde"));
    }
}

// The drawing and the result made in one theme show in the other once it is chosen.
TEST_F(KredsPageTest, DrawingAndResultShowInTheThemeChosenAfterThem)
{
    const app::test::ThemeKept kept;
    app::KredsPage& p = route("kreds");
    app::test::chooseTheme(*window_, 1);
    buildMixedDc(p);
    typeCell(p, "R1", "20");
    typeCell(p, "R2", "30");
    typeCell(p, "R3", "8");
    typeSource(p, "U", "40");
    QTest::mouseClick(named<QPushButton>(p, "primaryButton"), Qt::LeftButton);
    computed(p);
    ASSERT_FALSE(named<app::ResultArea>(p, "resultArea")->isHidden());
    for (const int mode : {2, 1}) {
        SCOPED_TRACE(mode);
        app::test::chooseTheme(*window_, mode);
        const app::Palette theme = app::test::themePalette(mode), other = app::test::otherPalette(mode);
        app::test::expectDrawnIn(named<app::CircuitEditor>(p, "circuitEditor")->grab().toImage(), theme, other);
        app::test::expectShownIn(*named<app::ResultArea>(p, "resultArea")->view(), theme, other, false);
    }
}

TEST_F(KredsPageTest, StepModeRevealsTheResultAndThePdfIsWritten)
{
    app::KredsPage& p = route("kreds");
    typeCell(p, "R1", "10");
    typeSource(p, "U", "20");
    named<app::ResultArea>(p, "resultArea")->box()->setStepMode(true);
    QTest::keyClick(cell(p, "R1", QString::fromUtf8("Værdi")), Qt::Key_Return);
    computed(p);
    app::SheetBox* box = named<app::ResultArea>(p, "resultArea")->box();
    ASSERT_GT(named<app::ResultArea>(p, "resultArea")->view()->totalSteps(), 0);
    EXPECT_LT(named<app::ResultArea>(p, "resultArea")->view()->shownSteps(),
              named<app::ResultArea>(p, "resultArea")->view()->totalSteps());
    QTest::mouseClick(box->allButton(), Qt::LeftButton);
    EXPECT_EQ(named<app::ResultArea>(p, "resultArea")->view()->shownSteps(),
              named<app::ResultArea>(p, "resultArea")->view()->totalSteps());
    EXPECT_TRUE(
        has(named<app::ResultArea>(p, "resultArea")->view()->toRichText().toStdString(), app::formatNumber(2.0, 5)));

    // A part chosen in the editor: paper shows every part alike. With TIVALO_SHOTS set to a
    // folder, the PDF is written there.
    std::string partId;
    fl::forEachNode(fl::currentCircuit().root, [&](const fl::CNodePtr& n) {
        if (n->name == "R1") partId = n->id;
    });
    ASSERT_FALSE(partId.empty());
    emit named<app::CircuitEditor>(p, "circuitEditor")->selected(QString::fromStdString(partId));
    ASSERT_EQ(fl::currentCircuit().sel, partId);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString shots = qEnvironmentVariable("TIVALO_SHOTS");
    const QString path = shots.isEmpty() ? folder.filePath("kreds.pdf") : shots + "/kreds_selected_part.pdf";
    QFile::remove(path);  // a PDF of an earlier run would pass for this one
    QString suggested;
    app::test::chooseInNextFileDialog(path, &suggested);
    ASSERT_FALSE(named<app::ResultArea>(p, "resultArea")->pdfBar()->isHidden());
    QTest::mouseClick(named<app::ResultArea>(p, "resultArea")->pdfButton(), Qt::LeftButton);
    ASSERT_TRUE(app::test::waitUntil([&] { return !named<app::ResultArea>(p, "resultArea")->pdfBusy(); }));
    EXPECT_TRUE(suggested.contains(QString::fromUtf8("Kredsløb "))) << suggested.toStdString();
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
}

TEST_F(KredsPageTest, AlternatingCurrentRouteSolvesAndFollowsAFixChip)
{
    app::KredsPage& p = route("kredsac");
    buildMixedAc(p);
    ASSERT_EQ(named<QTableWidget>(p, "componentTable")->rowCount(), 4);  // R1, group A, L1, C1
    typeCell(p, "R1", "100");
    typeCell(p, "L1", "0,5");
    typeCell(p, "C1", "10");  // meant as µF
    typeSource(p, "U", "230");
    typeSource(p, "f", "50");
    QTest::keyClick(sourceField(p, "f")->edit, Qt::Key_Return);
    computed(p);

    const std::string shown = named<app::SheetView>(p, "noticeView")->isHidden() ? sheet(p) : notice(p);
    const QString fix = firstFixLink(shown);
    ASSERT_FALSE(fix.isEmpty()) << shown;
    emit named<app::ResultArea>(p, "resultArea")->view()->action(fix);
    if (named<app::ResultArea>(p, "resultArea")->isHidden()) emit named<app::SheetView>(p, "noticeView")->action(fix);
    computed(p);

    ASSERT_FALSE(named<app::ResultArea>(p, "resultArea")->isHidden()) << notice(p);
    EXPECT_EQ(cell(p, "C1", QString::fromUtf8("Værdi"))->text(), "10u");
    EXPECT_TRUE(has(storedText("kreds_ac"), "\"v\":\"10u\""));
    const double w = fl::twoPi * 50;
    const std::complex<double> zl(0, w * 0.5), zc(0, -1 / (w * 10e-6));
    const double current = 230 / std::abs(100.0 + zl * zc / (zl + zc));
    EXPECT_TRUE(has(sheet(p), app::formatNumber(current, 5))) << sheet(p);
}

// An ammeter's reading beside a typed current of the same line: judged both, the conflict said
// above the sheet and under Kontrol when no coil gives both, the sheet worked through when they
// agree within rounding. With TIVALO_SHOTS set to a folder the conflict is saved in both themes.
TEST_F(KredsPageTest, AnAmmetersReadingBesideATypedCurrentIsJudged)
{
    app::KredsPage& p = route("kredsac");
    for (const char* typedI : {"9,926", "10,5"}) {
        SCOPED_TRACE(typedI);
        fl::Circuit circuit = fl::test::circuitOf("S{A,R,L}", "ac");
        circuit.src = {{"U", "110"}, {"f", "50"}, {"I", typedI}};
        fl::setCurrentCircuit(circuit);
        fl::assignNames(fl::currentCircuit());
        fl::test::findByName(fl::currentCircuit().root, "A1")->value = "10,49";
        fl::test::findByName(fl::currentCircuit().root, "R1")->value = "10";
        p.render();
        settle();
        QTest::mouseClick(named<QPushButton>(p, "primaryButton"), Qt::LeftButton);
        computed(p);
        ASSERT_FALSE(named<app::ResultArea>(p, "resultArea")->isHidden()) << notice(p);
        wholeSheetIn(p);
        const std::string shown = app::readableText(sheet(p));
        const bool conflict = std::string(typedI) == "9,926";
        EXPECT_EQ(has(shown, "De opgivne tal passer ikke sammen"), conflict) << shown;
        EXPECT_EQ(has(shown, "Nogle af de givne værdier passer ikke sammen"), conflict) << shown;
        EXPECT_TRUE(has(shown, "amperemeter A1 viser")) << shown;
        if (!conflict) continue;
        saveInBothThemes("kreds_ammeter_beside_typed_current", [&] { return topOfResult(p); });
        saveInBothThemes("kreds_ammeter_beside_typed_current_kontrol", [&] {
            return resultFrom(p, QString::fromUtf8("Nogle af de givne værdier passer ikke sammen"));
        });
    }
}

// A circuit built with the page's buttons, its values typed in and "Beregn" clicked: what the
// page then shows, the sheet or the notice under the Beregn row in its place. With TIVALO_SHOTS
// set to a folder each case is saved there in both themes.
struct WorkedCase {
    const char* name;
    const char* route;
    // Each a part selected ("" for the whole circuit) and the editing bar's button then clicked.
    std::vector<std::pair<const char*, const char*>> parts;
    // Each a part, its table column and the text typed there.
    std::vector<std::tuple<const char*, const char*, const char*>> cells;
    std::vector<std::pair<const char*, const char*>> sources;
    bool sheet;  // else the notice stands alone
    // In the HTML shown or its readable text; in neither.
    std::vector<std::string> mustShow, mustNotShow;
    // Each a screenshot's name and where it is taken: "" the top of the result, "notice" the
    // notice, else the result around that text.
    std::vector<std::pair<const char*, const char*>> shots;
};

std::vector<WorkedCase> workedCases()
{
    const char* const value = "Værdi";
    const std::vector<std::pair<const char*, const char*>> mixedDc = {{"R1", "+ Modstand parallelt"},
                                                                      {"", "+ Modstand i serie"}};
    const std::vector<std::pair<const char*, const char*>> mixedAc = {{"", "+ Spole i serie"},
                                                                      {"L1", "+ Kondensator parallelt"}};
    // R1 and C1 unknown in R1 + (L1 ∥ C1), from I and P: P fixes R1, and the group's reactance
    // ±√(Z² − R1²) is met by a capacitor below resonance and one above it (X_group = ωL / (1 − ω²LC)).
    const double w = fl::twoPi * 50, r1 = 200 / (2.0 * 2), z = 230 / 2.0, x = std::sqrt(z * z - r1 * r1);
    const double cLow = (1 - w * 0.1 / x) / (w * w * 0.1), cHigh = (1 + w * 0.1 / x) / (w * w * 0.1);
    return {
        {"kreds_two_unknowns",
         "kredsac",
         mixedAc,
         {{"L1", value, "0,1"}},
         {{"U", "230"}, {"f", "50"}, {"I", "2"}, {"P", "200"}},
         true,
         {"der findes også en anden løsning", app::figureQuantity(cLow, "F"), app::figureQuantity(cHigh, "F")},
         {"De opgivne tal passer ikke sammen"},
         {{"kreds_two_unknowns", ""}}},
        // (R1 ∥ R2) + R3 with R2 unknown: R1 = 100 Ω, R2 = 100 kΩ, R3 = 10 Ω on 12 V draw
        // I = 12 / 109,90 = 0,10919 A, inside "0,109" (0,1085–0,1095); worked as typed, R1 ∥ R2
        // comes out above R1 and R2 negative. I was rounded too far; the numbers do not disagree.
        {"kreds_rounded_too_far",
         "kreds",
         mixedDc,
         {{"R1", value, "100"}, {"R2", value, ""}, {"R3", value, "10"}},
         {{"U", "12"}, {"I", "0,109"}},
         true,
         {"afrundet for meget til at bestemme"},
         {"passer ikke sammen"},
         {{"kreds_rounded_too_far", ""}}},
        // R1 + (L1 ∥ C1) with L1 and C1 unknown: I and cos φ (100 Ω / (230 V / 2 A)) fix only the
        // group's reactance, so the page cannot find the two apart and names no arbitrary pair.
        {"kreds_fixed_together",
         "kredsac",
         mixedAc,
         {{"R1", value, "100"}},
         {{"U", "230"}, {"f", "50"}, {"I", "2"}, {"cosphi", "0,8696"}},
         false,
         {"hver for sig"},
         {"der findes også en anden løsning"},
         {{"kreds_fixed_together", "notice"}}},
        // R1 = 1 kΩ and L1 in series on 230 V, I and P typed 0,7 % off to either side: L1 fixed from
        // I alone puts P 2 % off, but both lie within their allowance, so the circuit is worked
        // through, saying how the coil was found.
        {"kreds_best_fit",
         "kredsac",
         {{"", "+ Spole i serie"}},
         {{"R1", value, "1000"}},
         {{"U", "230"}, {"f", "50"}, {"I", "0,22839"}, {"P", "53,267"}},
         true,
         {"på én gang – de opgivne tal er afrundede"},
         {"passer ikke sammen"},
         {{"kreds_best_fit", ""}}},
        // R1 (with a typed current), R2 unknown and R3 in series: the sheet works the circuit from I,
        // and the typed I_R1 stands only under Kontrol beside the circuit's own current; the row of
        // R2 names U and I as what it was worked from.
        {"kreds_typed_part_current_checked",
         "kreds",
         {{"", "+ Modstand i serie"}, {"", "+ Modstand i serie"}},
         {{"R1", value, "22"}, {"R1", "Kendt I [A]", "1,241"}, {"R2", value, ""}, {"R3", value, "220"}},
         {{"U", "400"}, {"I", "1,234567901"}},
         true,
         {"opgivet 1,241 A, udregnet 1,2346 A",
          "Regnet ud fra komponenterne, kildespændingen U og den samlede strøm I"},
         {"1,241 · 22"},
         {{"kreds_typed_part_current_checked", "Kontrol"}}},
        // R1 + (R2 ∥ (L1 + C1)) with L1 and C1 at resonance to the last digits typed: the branch's
        // reactance is written 0 and the circuit is ohmic.
        {"kreds_cancelling_reactances",
         "kredsac",
         {{"", "+ Modstand i serie"}, {"R2", "+ Spole parallelt"}, {"L1", "+ Kondensator i serie"}},
         {{"R1", value, "2,2"}, {"R2", value, "56"}, {"L1", value, "0,22"}, {"C1", value, "0,00004605508347"}},
         {{"U", "12"}, {"f", "50"}},
         true,
         {"reaktanserne er lige store og ophæver hinanden"},
         {"nΩ"},
         {{"kreds_cancelling_reactances", "ophæver"}, {"kreds_cancelling_reactances_results", "Resultater"}}},
        // R1 = 47 Ω and a coil on 48 V with I = 1,441 A, above U/R1: the page names I and the most any
        // coil lets through.
        {"kreds_impossible_part_ac",
         "kredsac",
         {{"", "+ Spole i serie"}},
         {{"R1", value, "47"}},
         {{"U", "48"}, {"f", "50"}, {"I", "1,441"}},
         false,
         {"men kredsen giver højst", app::figureQuantity(48.0 / 47, "A")},
         {},
         {{"kreds_impossible_part_ac", "notice"}}},
        // R1 = 10 kΩ before L1 ∥ L2 on 48 V: the current hardly depends on L2, and the page says so.
        {"kreds_hardly_fixed",
         "kredsac",
         {{"", "+ Spole i serie"}, {"L1", "+ Spole parallelt"}},
         {{"R1", value, "10000"}, {"L1", value, "0,047"}, {"L2", value, ""}},
         {{"U", "48"}, {"f", "50"}, {"I", "0,004799995227"}},
         true,
         {"bestemmer næsten ikke"},
         {"der findes også en anden løsning"},
         {{"kreds_hardly_fixed", ""}}},
        // R1 and C1 unknown with cos φ typed 1 beside I and P: the capacitor is met only as it grows
        // without end, so the sheet names the values that fit and works with one inside them, not
        // the thousands of farads where trying runs out.
        {"kreds_cos_phi_one_hardly_fixed",
         "kredsac",
         {{"", "+ Kondensator i serie"}},
         {{"R1", value, ""}, {"C1", value, ""}},
         {{"U", "15,16"}, {"f", "1,049"}, {"I", "11"}, {"P", "168"}, {"cosphi", "1"}},
         true,
         {app::htmlValueSpan("C1") + " ≥ 0,35 F", "Herunder regnes der med " + app::htmlValueSpan("C1") + " = 4 F"},
         {"der findes også en anden løsning"},
         {{"kreds_cos_phi_one_hardly_fixed", ""}}},
        // The guided pages show the procedure, without the numbers.
        {"kredsguide_procedure",
         "kredsguide",
         {},
         {{"R1", value, "47"}},
         {{"U", "12"}},
         true,
         {"Sådan regner du kredsløbet"},
         {app::formatNumber(12.0 / 47, 5)},
         {{"kredsguide_procedure", ""}}},
        {"kredsguideac_procedure",
         "kredsguideac",
         {},
         {{"R1", value, "47"}},
         {{"U", "12"}, {"f", "50"}},
         true,
         {"Sådan regner du kredsløbet"},
         {app::formatNumber(12.0 / 47, 5)},
         {{"kredsguideac_procedure", ""}}},
        // Nothing typed: the solve fails with its message and no result.
        {"kreds_nothing_typed", "kreds", {}, {}, {}, false, {"class=\"msg bad\""}, {}, {}},
    };
}

TEST_F(KredsPageTest, WhatBeregnShowsForEachCircuit)
{
    for (const WorkedCase& c : workedCases()) {
        SCOPED_TRACE(c.name);
        app::KredsPage& p = route(c.route);
        // Each case starts from a fresh circuit of the page's type.
        answerButton("Ja");
        QTest::mouseClick(named<QPushButton>(p, "resetButton"), Qt::LeftButton);
        for (const auto& [part, button] : c.parts) {
            if (*part)
                select(p, QString::fromUtf8(part));
            else
                QTest::mouseClick(named<QPushButton>(p, "wholeButton"), Qt::LeftButton);
            clickBar(p, QString::fromUtf8(button));
        }
        for (const auto& [part, column, text] : c.cells)
            typeInto(cell(p, QString::fromUtf8(part), QString::fromUtf8(column)), text);
        for (const auto& [id, text] : c.sources) typeSource(p, id, text);
        QTest::mouseClick(named<QPushButton>(p, "primaryButton"), Qt::LeftButton);
        computed(p);

        EXPECT_EQ(named<app::ResultArea>(p, "resultArea")->isHidden(), !c.sheet) << notice(p);
        EXPECT_EQ(named<app::SheetView>(p, "noticeView")->isHidden(), c.sheet) << notice(p);
        if (!c.sheet) {
            EXPECT_TRUE(sheet(p).empty());
        }
        const std::string shown = c.sheet ? sheet(p) : notice(p), readable = app::readableText(shown);
        for (const std::string& text : c.mustShow) EXPECT_TRUE(has(shown, text) || has(readable, text)) << text;
        for (const std::string& text : c.mustNotShow) EXPECT_FALSE(has(shown, text) || has(readable, text)) << text;

        for (const auto& [shot, from] : c.shots)
            saveInBothThemes(QString::fromUtf8(shot), [&, from = from] {
                if (std::string(from) == "notice") return named<app::SheetView>(p, "noticeView")->grab();
                return *from ? resultFrom(p, QString::fromUtf8(from)) : topOfResult(p);
            });
    }
}

// A slipped minus sign or a value that cannot be read is refused under the Beregn row, naming
// the component; the typed text stays, and the sign put right gives the sheet.
TEST_F(KredsPageTest, ImpossibleAndUnreadableValuesAreRefusedByName)
{
    struct Case {
        const char* route;
        const char* r1;
        const char* said;  // "" when the sheet is shown
        double current;
    };
    const Case cases[] = {
        {"kreds", "-5", "R1 kan ikke være negativ (du skrev -5).", 0},
        {"kreds", "abc", "Jeg kan ikke læse R1 (du skrev abc).", 0},
        {"kreds", "5", "", 10.0 / 5},
        {"kredsac", "-100", "R1 kan ikke være negativ (du skrev -100).", 0},
        {"kredsac", "1k0", "Jeg kan ikke læse R1 (du skrev 1k0).", 0},
        {"kredsac", "100", "", 10.0 / 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.route) + " " + c.r1);
        app::KredsPage& p = route(c.route);
        typeCell(p, "R1", c.r1);
        typeSource(p, "U", "10");
        if (isAc(p)) typeSource(p, "f", "50");
        QTest::mouseClick(named<QPushButton>(p, "primaryButton"), Qt::LeftButton);
        computed(p);
        EXPECT_EQ(cell(p, "R1", QString::fromUtf8("Værdi"))->text(), QString::fromUtf8(c.r1));
        if (!*c.said) {
            EXPECT_TRUE(named<app::SheetView>(p, "noticeView")->isHidden()) << notice(p);
            ASSERT_FALSE(named<app::ResultArea>(p, "resultArea")->isHidden());
            EXPECT_TRUE(has(sheet(p), app::formatNumber(c.current, 5))) << sheet(p);
            continue;
        }
        ASSERT_FALSE(named<app::SheetView>(p, "noticeView")->isHidden());
        EXPECT_TRUE(named<app::ResultArea>(p, "resultArea")->isHidden());
        EXPECT_TRUE(has(notice(p), "class=\"msg bad\""));
        EXPECT_TRUE(has(app::readableText(notice(p)), c.said)) << notice(p);
    }
}

TEST_F(KredsPageTest, WarningsStandAboveTheOutcome)
{
    app::KredsPage& p = route("kredsac");
    QTest::mouseClick(named<QPushButton>(p, "wholeButton"), Qt::LeftButton);
    clickBar(p, QString::fromUtf8("+ Kondensator i serie"));
    typeCell(p, "C1", "10");
    typeSource(p, "U", "230");
    // R1 unknown and nothing else given: the solve fails, and the warning stands above its message.
    p.compute();
    computed(p);
    ASSERT_FALSE(named<app::SheetView>(p, "noticeView")->isHidden());
    const std::string text = notice(p);
    const auto warning = text.find("urealistisk stort"), bad = text.rfind("class=\"msg bad\"");
    ASSERT_NE(warning, std::string::npos) << text;
    EXPECT_LT(warning, bad);
    // With R1 it solves, and the warning opens the sheet.
    typeCell(p, "R1", "100");
    p.compute();
    computed(p);
    EXPECT_TRUE(named<app::SheetView>(p, "noticeView")->isHidden()) << notice(p);
    EXPECT_LT(sheet(p).find("urealistisk stort"), sheet(p).find("class=\"card sheet\""));
}

// A circuit the solver trips over (a kind no stored circuit can hold) stands in for any fault
// deep inside the solve: the page says the calculation got stuck instead of leaving an empty area.
fl::Circuit brokenCircuit(fl::CircuitMode mode)
{
    fl::Circuit c = fl::newCircuit();
    c.mode = mode;
    c.src["U"] = "10";
    c.root->children[0]->kind = "X";
    c.root->children[0]->value = "5";
    return c;
}

TEST_F(KredsPageTest, ExerciseSheetThatThrowsShowsTheStuckMessage)
{
    app::KredsPage& p = route("kreds");
    fl::setCurrentCircuit(brokenCircuit(fl::CircuitMode::dc));
    QTest::mouseClick(named<QPushButton>(p, "exerciseButton"), Qt::LeftButton);
    computed(p);
    EXPECT_TRUE(named<app::ResultArea>(p, "resultArea")->isHidden());
    ASSERT_FALSE(named<app::SheetView>(p, "noticeView")->isHidden());
    EXPECT_EQ(notice(p), app::htmlMessageBox(kStuck, true));
    // The same fault in compute gives the same message.
    named<app::SheetView>(p, "noticeView")->hide();
    QTest::mouseClick(named<QPushButton>(p, "primaryButton"), Qt::LeftButton);
    computed(p);
    EXPECT_EQ(notice(p), app::htmlMessageBox(kStuck, true));
    EXPECT_TRUE(named<app::ResultArea>(p, "resultArea")->isHidden());
}

TEST_F(KredsPageTest, ExerciseSheetShowsOnTheGuidePagesToo)
{
    for (const char* id : {"kreds", "kredsguideac"}) {
        SCOPED_TRACE(id);
        app::KredsPage& p = route(id);
        typeCell(p, "R1", "47");
        QTest::mouseClick(named<QPushButton>(p, "exerciseButton"), Qt::LeftButton);
        computed(p);
        EXPECT_TRUE(has(sheet(p), "Opgave: regn kredsløbet"));
        EXPECT_FALSE(named<app::ResultArea>(p, "resultArea")->isHidden());
        EXPECT_FALSE(named<app::ResultArea>(p, "resultArea")->pdfBar()->isHidden());
    }
}

TEST_F(KredsPageTest, ARunThatFailsAfterAGoodOneShowsItsMessage)
{
    app::KredsPage& p = route("kreds");
    typeCell(p, "R1", "10");
    typeSource(p, "U", "20");
    QTest::mouseClick(named<QPushButton>(p, "primaryButton"), Qt::LeftButton);
    computed(p);
    ASSERT_FALSE(named<app::ResultArea>(p, "resultArea")->isHidden());
    // Typing does not compute, nor does a settings change: it shows the circuit Beregn read.
    typeCell(p, "R1", "");
    window_->settingsChanged();
    EXPECT_FALSE(named<app::ResultArea>(p, "resultArea")->isHidden());
    EXPECT_TRUE(has(sheet(p), app::formatNumber(2.0, 5)));
    // The next Beregn reads the emptied cell, and fails.
    QTest::mouseClick(named<QPushButton>(p, "primaryButton"), Qt::LeftButton);
    computed(p);
    EXPECT_TRUE(named<app::ResultArea>(p, "resultArea")->isHidden());
    ASSERT_FALSE(named<app::SheetView>(p, "noticeView")->isHidden());
    EXPECT_TRUE(has(notice(p), "class=\"msg bad\""));
    EXPECT_FALSE(notice(p).empty());
    // Fixed again, a theme change shows the sheet; the old notice stays as it was.
    typeCell(p, "R1", "5");
    QTest::mouseClick(named<QPushButton>(p, "primaryButton"), Qt::LeftButton);
    computed(p);
    window_->themeChanged();
    EXPECT_FALSE(named<app::ResultArea>(p, "resultArea")->isHidden());
    EXPECT_TRUE(has(sheet(p), app::formatNumber(4.0, 5)));
}

TEST_F(KredsPageTest, ASettingsChangeRecomputesInTheNewFormat)
{
    app::KredsPage& p = route("kreds");
    typeCell(p, "R1", "3");
    typeSource(p, "U", "10");
    QTest::mouseClick(named<QPushButton>(p, "primaryButton"), Qt::LeftButton);
    computed(p);
    EXPECT_TRUE(has(sheet(p), "3,3333"));
    app::appConfig().decimalComma = false;
    window_->settingsChanged();
    // Made again on the background work, the sheet as it was standing until the new one is in.
    EXPECT_TRUE(p.computing());
    EXPECT_TRUE(has(sheet(p), "3,3333"));
    computed(p);
    EXPECT_TRUE(has(sheet(p), "3.3333"));
    app::appConfig().decimalComma = true;

    // Changed again while the sheet is being made: it comes in the form chosen last.
    typeCell(p, "R1", "6");
    QTest::mouseClick(named<QPushButton>(p, "primaryButton"), Qt::LeftButton);
    ASSERT_TRUE(p.computing());
    app::appConfig().decimalComma = false;
    window_->settingsChanged();
    computed(p);
    EXPECT_TRUE(has(sheet(p), "1.6667")) << sheet(p);
    EXPECT_FALSE(has(sheet(p), "1,6667"));
    app::appConfig().decimalComma = true;
}

TEST_F(KredsPageTest, StartForfraAskedYesLeavesAFreshCircuit)
{
    app::KredsPage& p = route("kredsac");
    buildMixedAc(p);
    typeCell(p, "R1", "5");
    typeSource(p, "U", "10");
    QTest::mouseClick(named<QPushButton>(p, "primaryButton"), Qt::LeftButton);
    computed(p);
    const std::string before = storedText("kreds_ac");

    answerButton("Nej");
    QTest::mouseClick(named<QPushButton>(p, "resetButton"), Qt::LeftButton);
    EXPECT_EQ(storedText("kreds_ac"), before);
    EXPECT_EQ(named<QTableWidget>(p, "componentTable")->rowCount(), 4);

    QString asked;
    answerButton("Ja", &asked);
    QTest::mouseClick(named<QPushButton>(p, "resetButton"), Qt::LeftButton);
    EXPECT_EQ(asked, QString::fromUtf8("Vil du slette tegningen og starte forfra?"));
    EXPECT_EQ(named<QTableWidget>(p, "componentTable")->rowCount(), 1);
    EXPECT_EQ(fl::currentCircuit().mode, fl::CircuitMode::ac);
    EXPECT_TRUE(named<app::ResultArea>(p, "resultArea")->isHidden());
    EXPECT_TRUE(sheet(p).empty());
    EXPECT_NE(storedText("kreds_ac"), before);
    EXPECT_TRUE(has(storedText("kreds_ac"), "\"mode\":\"ac\""));
}

TEST_F(KredsPageTest, EachCurrentTypeKeepsItsOwnCircuit)
{
    app::KredsPage& dc = route("kreds");
    typeCell(dc, "R1", "12");
    app::KredsPage& ac = route("kredsac");
    EXPECT_EQ(cell(ac, "R1", QString::fromUtf8("Værdi"))->text(), "");
    buildMixedAc(ac);
    app::KredsPage& guide = route("kredsguide");
    EXPECT_EQ(named<QTableWidget>(guide, "componentTable")->rowCount(), 1);
    EXPECT_EQ(cell(guide, "R1", QString::fromUtf8("Værdi"))->text(), "12");
    route("kredsguideac");
    EXPECT_EQ(fl::currentCircuit().root->children.size(), 2u);
}

TEST_F(KredsPageTest, NonFixLinksAreLeftAlone)
{
    app::KredsPage& p = route("kreds");
    typeCell(p, "R1", "10");
    const std::string before = storedText("kreds");
    emit named<app::SheetView>(p, "noticeView")->action(QStringLiteral("go:hjem"));
    emit named<app::SheetView>(p, "noticeView")->action(QStringLiteral("FIX:src|U|5"));
    settle();
    EXPECT_EQ(storedText("kreds"), before);
}

}  // namespace

// A cell holds what a stored circuit may hold; a longer paste or keystroke is cut to it, and the
// page says so under the table, naming the field and quoting the whole text.
TEST_F(KredsPageTest, ATextCutToTheCellsLengthIsSaid)
{
    app::KredsPage& p = make(app::KredsKind::dc);
    struct Case {
        const char* field;  // a source field, or a part's value cell
        const char* before;
        const char* pasted;
        const char* kept;
        const char* typed;  // quoted in the notice; "" for none
    };
    const Case cases[] = {
        {"R1", "", "47000000000000000000 Ω", "4700000000000000", "47000000000000000000 Ω"},
        {"R1", "12", "345678901234567", "1234567890123456", "12345678901234567"},
        {"R1", "", "4,7k", "4,7k", ""},
        {"R1", "", "1234567890123456", "1234567890123456", ""},
        {"U", "", "230 V fra nettet i værkstedet", "230 V fra nettet", "230 V fra nettet i værkstedet"},
        {"U", "", "æøå😀😀😀😀😀😀😀😀😀", "æøå😀😀😀😀😀😀", "æøå😀😀😀😀😀😀😀😀😀"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.pasted);
        const bool source = std::string(c.field) == "U";
        QLineEdit* edit =
            source ? sourceField(p, c.field)->edit : cell(p, QString::fromUtf8(c.field), QString::fromUtf8("Værdi"));
        ASSERT_NE(edit, nullptr);
        named<app::SheetView>(p, "noticeView")->hide();
        typeInto(edit, c.before);
        edit->setFocus();
        edit->end(false);
        QApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.kept));
        const fl::Circuit& circuit = fl::currentCircuit();
        EXPECT_EQ(source ? circuit.src.at("U") : circuit.root->children[0]->value, c.kept);
        EXPECT_TRUE(has(storedText("kreds"), std::string("\"") + c.kept + "\""));
        if (!*c.typed) {
            EXPECT_TRUE(named<app::SheetView>(p, "noticeView")->isHidden()) << notice(p);
            continue;
        }
        ASSERT_FALSE(named<app::SheetView>(p, "noticeView")->isHidden());
        EXPECT_EQ(app::readableText(notice(p)), std::string("Feltet for ") + c.field +
                                                    " tager højst 16 tegn, så resten kom ikke med (du skrev " +
                                                    c.typed + ").");
    }
    // One key more than the cell holds is said as well.
    QLineEdit* value = cell(p, QString::fromUtf8("R1"), QString::fromUtf8("Værdi"));
    typeInto(value, "1234567890123456");
    named<app::SheetView>(p, "noticeView")->hide();
    QTest::keyClick(value, Qt::Key_7);
    EXPECT_EQ(value->text(), QString::fromUtf8("1234567890123456"));
    ASSERT_FALSE(named<app::SheetView>(p, "noticeView")->isHidden());
    EXPECT_TRUE(has(app::readableText(notice(p)), "(du skrev 12345678901234567)."));
    saveInBothThemes("kreds_cell_cut", [&] { return p.grab(); });
}

namespace {

// The tree made current in the page's type, named, with values and inner resistances typed in by name.
void useMeteredCircuit(const std::string& tree, const std::string& mode, const std::map<std::string, std::string>& src,
                       const std::map<std::string, std::string>& values,
                       const std::map<std::string, std::string>& ownR = {})
{
    fl::Circuit circuit = fl::test::circuitOf(tree, mode);
    for (const auto& [key, text] : src) circuit.src[key] = text;
    fl::setCurrentCircuit(circuit);
    fl::assignNames(fl::currentCircuit());
    for (const auto& [name, text] : values) fl::test::findByName(fl::currentCircuit().root, name)->value = text;
    for (const auto& [name, text] : ownR) fl::test::findByName(fl::currentCircuit().root, name)->ownR = text;
}

}  // namespace

// An ammeter in the line and a voltmeter across the coil: the meters' lines under "Givet" say what
// they show, and the whole circuit's reactance is the coil's, 14 V / 0,46 A.
TEST_F(KredsPageTest, ASheetWithIdealMetersShowsTheSolvedCircuit)
{
    app::KredsPage& p = route("kredsac");
    useMeteredCircuit("S{A,R,P{L,V}}", "ac", {{"U", "48"}, {"f", "50"}}, {{"A1", "0,46"}, {"V1", "14"}});
    p.render();
    settle();
    QTest::mouseClick(named<QPushButton>(p, "primaryButton"), Qt::LeftButton);
    computed(p);
    ASSERT_FALSE(named<app::ResultArea>(p, "resultArea")->isHidden()) << notice(p);
    wholeSheetIn(p);
    const std::string text = app::readableText(sheet(p));
    EXPECT_TRUE(has(text, "voltmeter V1 viser spændingen over spole L1")) << text;
    EXPECT_TRUE(has(text, "amperemeter A1 viser den samlede strøm")) << text;
    EXPECT_TRUE(has(sheet(p), app::figureQuantity(14 / 0.46, "Ω")));
    EXPECT_FALSE(has(sheet(p), "<td>Hele kredsen</td><td>ohmsk</td>"));

    saveInBothThemes("kreds_meters_given", [&] { return resultFrom(p, "Givet"); });
    saveInBothThemes("kreds_meters_results", [&] { return resultFrom(p, "Resultater"); });
}

// A voltmeter of 1 kΩ across a branch: its inner resistance stands under "Givet" as the meter's,
// in ohms, and its I² · R is in the sum that gives P.
TEST_F(KredsPageTest, AMetersInnerResistanceIsGivenAndTakesItsShareOfP)
{
    app::KredsPage& p = route("kredsac");
    useMeteredCircuit("S{R,P{S{R,C},V}}", "ac", {{"U", "110"}, {"f", "50"}},
                      {{"R2", "10k"}, {"C1", "22µ"}, {"V1", "57,834"}}, {{"V1", "1k"}});
    p.render();
    settle();
    QTest::mouseClick(named<QPushButton>(p, "primaryButton"), Qt::LeftButton);
    computed(p);
    ASSERT_FALSE(named<app::ResultArea>(p, "resultArea")->isHidden()) << notice(p);
    wholeSheetIn(p);
    const std::string text = app::readableText(sheet(p));
    EXPECT_TRUE(has(text, "1 kΩ = 1000 Ω – indre modstand i voltmeter V1")) << text;
    EXPECT_FALSE(has(sheet(p), "✗"));

    saveInBothThemes("kreds_meter_inner_resistance", [&] { return resultFrom(p, "Givet"); });
    saveInBothThemes("kreds_meter_power_check", [&] { return resultFrom(p, "Summen af I"); });
}

// The sheet "Beregn" makes on the background work is the one the window's thread makes of the same
// circuit: its text, and its figures with every label measured in the fonts there.
TEST_F(KredsPageTest, TheSheetMadeOnTheBackgroundIsTheWindowThreadsSheet)
{
    for (const bool ac : {false, true}) {
        app::KredsPage& p = route(ac ? "kredsac" : "kreds");
        for (const int parts : {4, 31, 75}) {
            fl::setCurrentCircuit(fl::test::circuitOfParts(parts, ac));
            p.render();
            QTest::mouseClick(named<QPushButton>(p, "primaryButton"), Qt::LeftButton);
            computed(p);
            const fl::Circuit circuit = fl::cloneCircuit(fl::currentCircuit());
            const app::Sheet here = app::buildSheet([&] { return fl::solveCircuit(circuit).sheet; });
            const app::Sheet shown = named<app::ResultArea>(p, "resultArea")->view()->sheet();
            ASSERT_GT(here.figures.size(), 1u) << parts << " parts, ac " << ac;
            EXPECT_EQ(shown.html(), here.html()) << parts << " parts, ac " << ac;
            EXPECT_EQ(shown.figures, here.figures) << parts << " parts, ac " << ac;
        }
    }
}
