#include "widgets/sheet_view.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextLayout>
#include <QTextTable>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <future>
#include <stdexcept>

#include "circuit/model/circuit_text_test_support.h"
#include "circuit/model/names.h"
#include "circuit/solver/solve.h"
#include "core/background_work.h"
#include "core/config.h"
#include "core/palette.h"
#include "core/qt_convert.h"
#include "core/registries.h"
#include "core/theme.h"
#include "engine/node.h"
#include "engine/parser.h"
#include "widgets/sheet_images.h"
#include "widgets/sheet_markup.h"
#include "widgets/sheet_sample_test_support.h"
#include "widgets/sheet_view_test_support.h"
#include "widgets/widget_test_support.h"

namespace {

using app::Sheet;
using app::SheetView;
using app::test::kInSlices;
using app::test::kInSlicesWithWork;
using app::test::ViewsSideBySide;
using app::test::waitUntil;

// Reaches the image loader the text browser calls.
class ProbeView : public SheetView {
public:
    using SheetView::loadResource;
};

class SheetViewTest : public ::testing::Test {
protected:
    void SetUp() override { app::currentPalette() = app::lightPalette(); }
    void TearDown() override { app::currentPalette() = kept_; }
    app::Palette kept_ = app::currentPalette();
};

// A numbered step as a producer writes it.
fl::SheetText step(const std::string& title, fl::StepKind kind = fl::StepKind::worked)
{
    fl::SheetText out;
    out.addStep(kind, "1", title, "<p>x</p>");
    return out;
}

// The width the document shows the first figure at; -1 without one.
double figureWidth(const SheetView& view)
{
    for (QTextBlock b = view.document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat() && format.toImageFormat().name().startsWith(QLatin1String("f:")))
                return format.toImageFormat().width();
        }
    return -1;
}

// Mean lightness of the opaque pixels.
int inkLightness(const QImage& image)
{
    long sum = 0, count = 0;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const QColor c = argb.pixelColor(x, y);
            if (c.alpha() < 200) continue;
            sum += c.lightness();
            ++count;
        }
    return count ? static_cast<int>(sum / count) : -1;
}

TEST_F(SheetViewTest, EmptyProducerKeepsTheShownSheet)
{
    SheetView view;
    view.show();
    QSignalSpy changed(&view, &SheetView::contentChanged);
    view.setBuilder([] { return std::string("<p>første</p>"); });
    ASSERT_EQ(changed.count(), 1);
    view.setBuilder(app::SheetProducer());
    view.rebuild();
    EXPECT_EQ(view.html(), "<p>første</p>");
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("første")));
    EXPECT_FALSE(view.hasProducer());
    EXPECT_EQ(changed.count(), 1);
}

// A rebuild makes the sheet again only when what its producer writes may have changed: the
// numbers' form or the pages switched off. A theme or text size leaves the sheet as it was made.
TEST_F(SheetViewTest, RebuildRunsTheProducerAgainWhenTheSheetIsWrittenOtherwise)
{
    SheetView view;
    int runs = 0;
    view.setBuilder([&] { return "<p>kørsel " + std::to_string(++runs) + "</p>"; });
    view.rebuild();
    EXPECT_EQ(runs, 1);
    const std::function<void()> changes[] = {
        [] { app::appConfig().decimalComma = !app::appConfig().decimalComma; },
        [] { app::appConfig().rounding = app::RoundingMode::formulaBook; },
        [] { app::appConfig().lockedPages.insert("ohm"); },
    };
    for (const auto& change : changes) {
        change();
        view.rebuild();
        view.rebuild();  // made once for each change
    }
    EXPECT_EQ(runs, 4);
    EXPECT_EQ(view.html(), "<p>kørsel 4</p>");
    app::appConfig().stepMode = !app::appConfig().stepMode;  // cuts what is shown, writes nothing else
    view.rebuild();
    EXPECT_EQ(runs, 4);
}

TEST_F(SheetViewTest, ThrowingProducerShowsTheBadMessageAndNothingEscapes)
{
    SheetView view;
    view.show();
    int runs = 0;
    EXPECT_NO_THROW(view.setBuilder([&]() -> std::string {
        if (++runs == 2) throw std::runtime_error("mangler <b>R</b>");
        if (runs == 3) throw 1;
        return "<p>fint</p>";
    }));
    EXPECT_EQ(view.html(), "<p>fint</p>");
    app::appConfig().decimalComma = !app::appConfig().decimalComma;
    EXPECT_NO_THROW(view.rebuild());
    EXPECT_EQ(view.html(),
              "<div class=\"msg bad\">Noget passer ikke – tjek værdierne. <span class=\"crumb\">"
              "mangler &lt;b>R&lt;/b></span></div>");
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("mangler <b>R</b>")));
    app::appConfig().decimalComma = !app::appConfig().decimalComma;
    EXPECT_NO_THROW(view.rebuild());
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("ukendt fejl")));
    EXPECT_TRUE(view.hasProducer());
}

TEST_F(SheetViewTest, ClearEmptiesTheViewToHeightZero)
{
    SheetView view;
    view.show();
    view.setBuilder([] { return std::string(); });
    EXPECT_GT(view.height(), 0) << "a stored producer keeps the empty document's height";
    QSignalSpy changed(&view, &SheetView::contentChanged);
    view.clear();
    EXPECT_EQ(view.height(), 0);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(view.html().empty());
    EXPECT_FALSE(view.hasProducer());
    EXPECT_TRUE(view.toPlainText().isEmpty());
}

// Counts the images the text browser asks for.
class CountingView : public SheetView {
public:
    int loads = 0;

protected:
    QVariant loadResource(int type, const QUrl& name) override
    {
        ++loads;
        return SheetView::loadResource(type, name);
    }
};

// A sheet shown after clear looks as in a view that never showed one, in the view's own font, its
// images loaded as it is laid out; the document the first sheet was in is deleted once the event
// loop has run.
TEST_F(SheetViewTest, ASheetAfterClearLooksAsInANewViewAndTheOldDocumentGoes)
{
    for (const int pointSize : {0, 17}) {
        SCOPED_TRACE(pointSize);
        const auto made = [&](CountingView& view) {
            if (pointSize > 0) {
                QFont font = view.font();
                font.setPointSize(pointSize);
                view.setFont(font);
            }
            view.resize(720, 100);
            view.show();
            view.setBuilder([] { return app::test::sampleSheetHtml(); });
        };
        CountingView view;
        made(view);
        const QPointer<QTextDocument> first = view.document();
        view.clear();
        view.loads = 0;
        view.setBuilder([] { return app::test::sampleSheetHtml(); });
        CountingView fresh;
        made(fresh);
        EXPECT_GT(fresh.loads, 0);
        EXPECT_EQ(view.loads, fresh.loads);
        EXPECT_EQ(app::toStd(view.toPlainText()), app::toStd(fresh.toPlainText()));
        EXPECT_EQ(view.document()->size(), fresh.document()->size());
        EXPECT_EQ(view.height(), fresh.height());
        for (SheetView* shown : {&view, &fresh}) shown->verticalScrollBar()->setValue(0);
        EXPECT_TRUE(view.grab().toImage() == fresh.grab().toImage()) << "the pixels differ";
        EXPECT_FALSE(view.document()->isUndoRedoEnabled());
        EXPECT_TRUE(waitUntil([&] { return first.isNull(); }));
    }
}

// Step mode shows at once the leading steps their producer wrote as known or sought, read from the
// kinds of its steps: the words and classes of the HTML tell nothing, and a step div written as
// plain HTML is no step.
TEST_F(SheetViewTest, StepModeShowsTheLeadingKnownAndSoughtSteps)
{
    using fl::StepKind;
    struct Case {
        const char* what;
        std::function<fl::SheetText()> producer;
        int shown;
        int total;
    };
    const Case cases[] = {
        {"known, sought, two more",
         [] {
             fl::SheetText html = step("Det kender vi", StepKind::given);
             html += step("Det skal vi finde", StepKind::sought);
             html += step("Formlen");
             return html + step("Regn ud");
         },
         2, 4},
        {"known after a worked step",
         [] {
             const fl::SheetText first = step("Formlen");
             return first + step("Det kender vi", StepKind::given);
         },
         0, 2},
        {"known under another title",
         [] {
             const fl::SheetText first = step("Opgivet", StepKind::given);
             return first + step("Formlen");
         },
         1, 2},
        {"the old class words as plain HTML",
         [] {
             return "<div class=\"step given\"><p>Det kender vi</p></div><div class=\"step sought\"><p>Det skal vi "
                    "finde</p></div>" +
                    step("Formlen");
         },
         0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SheetView view;
        view.show();
        view.setStepMode(true);
        view.setBuilder(c.producer);
        EXPECT_EQ(view.shownSteps(), c.shown);
        EXPECT_EQ(view.totalSteps(), c.total);
        const Sheet kept = view.sheet();
        view.setStepMode(false);
        EXPECT_EQ(view.shownSteps(), 0);
        EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("Formlen")));
        // A kept sheet set again carries its kinds with it.
        SheetView again;
        again.show();
        again.setStepMode(true);
        again.setSheet(kept);
        EXPECT_EQ(again.shownSteps(), c.shown);
    }
}

TEST_F(SheetViewTest, HeightFollowsTheContent)
{
    SheetView view;
    view.resize(500, 40);
    view.show();
    view.setBuilder([] { return std::string("<p>a</p>"); });
    const int one = view.height();
    view.setBuilder([] { return std::string("<p>a</p><p>b</p><p>c</p><p>d</p>"); });
    EXPECT_GT(view.height(), one);
    EXPECT_EQ(view.height(), static_cast<int>(std::ceil(view.document()->size().height())) + 4);
}

// A view not shown yet has no real width: its sheet is rendered when it is first shown, at the
// width it is shown at, and is then the document a view shown first would have.
TEST_F(SheetViewTest, ASheetGivenBeforeTheFirstShowIsRenderedAtTheShownWidth)
{
    const auto producer = [] { return "<p>Før visning</p>" + app::test::sampleSheetHtml(); };
    SheetView early;
    early.resize(720, 100);
    early.show();
    early.setBuilder(producer);

    SheetView late;
    late.resize(720, 100);
    QSignalSpy changed(&late, &SheetView::contentChanged);
    late.setBuilder(producer);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(late.html(), early.html());
    EXPECT_TRUE(late.renderPending());
    EXPECT_TRUE(late.document()->isEmpty());
    late.rebuild();
    late.setStepMode(true);
    late.setStepMode(false);
    EXPECT_TRUE(late.document()->isEmpty());

    late.show();
    EXPECT_FALSE(late.renderPending());
    EXPECT_EQ(late.document()->toHtml(), early.document()->toHtml());
    EXPECT_EQ(figureWidth(late), figureWidth(early));
    EXPECT_EQ(late.height(), early.height());
    late.hide();
    late.setBuilder([] { return std::string("<p>Skjult igen</p>"); });
    EXPECT_TRUE(late.toPlainText().contains(QStringLiteral("Skjult igen"))) << "shown once, it renders at once";
}

TEST_F(SheetViewTest, WidthChangesOfMoreThan12PixelsRescaleFigures)
{
    SheetView view;
    view.resize(600, 50);
    view.setBuilder([] { return app::test::sampleFigure(2000, 500); });
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const double first = figureWidth(view);  // the text width, which the frame's style sets
    EXPECT_GT(first, 500);

    view.resize(612, view.height());
    app::test::settle();  // what the resize queued has run
    EXPECT_EQ(figureWidth(view), first) << "12 pixels are not enough";

    view.resize(613, view.height());
    EXPECT_TRUE(waitUntil([&] { return figureWidth(view) == first + 13; })) << figureWidth(view);
}

// Small figures look the same at any width: the text flows again, the sheet is not made anew.
TEST_F(SheetViewTest, WidthChangesKeepASheetOfSmallFiguresAsItIs)
{
    SheetView view;
    view.resize(600, 50);
    view.setBuilder([] { return app::test::sampleFigure(40, 40) + "<p>Tekst der ombrydes</p>"; });
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    app::test::settle();
    QSignalSpy remade(view.document(), &QTextDocument::contentsChanged);
    view.resize(400, view.height());
    app::test::settle();
    view.resize(700, view.height());
    app::test::settle();
    EXPECT_EQ(remade.count(), 0);
    EXPECT_EQ(figureWidth(view), 40);
}

// The most columns of any table of the view's document.
int widestTable(const SheetView& view)
{
    int columns = 0;
    for (QTextFrame* frame : view.document()->rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame)) columns = std::max(columns, table->columns());
    return columns;
}

// Blocks of the document whose text holds a digit and runs over more than one line.
QStringList numbersOverTwoLines(const SheetView& view)
{
    QStringList split;
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    for (QTextBlock b = view.document()->begin(); b.isValid(); b = b.next())
        if (b.text().contains(digit) && b.layout()->lineCount() > 1) split << b.text();
    return split;
}

// A table of numbers wider than the view would split them inside ("0,|023333"): there it is
// written a row at a time, and at a width it fits again it is a table as written.
TEST_F(SheetViewTest, ATableOfNumbersTooWideForTheViewIsWrittenARowAtATime)
{
    const std::string sheet = app::test::wideNumbersTable();
    SheetView view;
    view.resize(900, 50);
    view.setBuilder([&] { return sheet; });
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_EQ(widestTable(view), 5);
    EXPECT_TRUE(numbersOverTwoLines(view).isEmpty());

    view.resize(330, view.height());
    EXPECT_TRUE(waitUntil([&] { return widestTable(view) == 2; })) << widestTable(view);
    EXPECT_TRUE(numbersOverTwoLines(view).isEmpty()) << numbersOverTwoLines(view).join('\n').toStdString();
    for (const char* shown : {"0,023333 mm²", "R pr. leder", "951,09·10⁻⁶ %", "Grænse 4 %"})
        EXPECT_TRUE(view.toPlainText().contains(QString::fromUtf8(shown))) << shown;

    view.resize(900, view.height());
    EXPECT_TRUE(waitUntil([&] { return widestTable(view) == 5; })) << widestTable(view);
}

// A view given its font and sheet before its first show renders the sheet at the show and not
// again: the font needs no second render. Its first layout there has blanks for the figures
// shown narrowed; the view then ends as one shown first and given the same font and sheet after,
// whether a figure sticks out of its card, a table splits a number, both or neither.
TEST_F(SheetViewTest, ASheetAndFontGivenBeforeTheFirstShowEndAsOnesGivenAfterIt)
{
    std::string rows;
    for (const char* n : {"0,023333", "0,0058333", "0,0021875"})
        rows +=
            std::string("<tr><td>") + n + " mm²</td><td>" + n + " Ω</td><td>" + n + " V</td><td>" + n + " %</td></tr>";
    const std::string table =
        "<div class=\"tbl\"><table><tr><th>Tværsnit</th><th>R pr. leder</th><th>ΔU</th>"
        "<th>ΔU%</th></tr>" +
        rows + "</table></div>";
    const struct {
        const char* name;
        int width;
        app::SheetProducer producer;
    } cases[] = {
        {"figure and table in a card", 330,
         [&] {
             return "<div class=\"card sheet\"><h2>Kort</h2>" + app::test::sampleFigure(640, 240) + table + "</div>";
         }},
        {"figure in a card", 720,
         [] { return "<div class=\"card sheet\"><h2>Kort</h2>" + app::test::sampleFigure(900, 300) + "</div>"; }},
        {"figure narrowed outside a card", 500, [] { return app::test::sampleFigure(900, 300) + "<p>Slut</p>"; }},
        {"the sample sheet", 720, [] { return app::test::sampleSheetHtml(); }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Set after the style's own, which the view takes when it is first polished.
        const auto withFont = [](SheetView& view) {
            view.ensurePolished();
            QFont font = view.font();
            font.setPointSize(13);
            view.setFont(font);
        };
        SheetView after;
        after.resize(row.width, 50);
        after.setBuilder([] { return std::string("<p>Først</p>"); });
        after.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&after));
        withFont(after);
        after.setBuilder(row.producer);
        app::test::settle();

        SheetView before;
        before.resize(row.width, 50);
        withFont(before);
        before.setBuilder(row.producer);
        before.show();
        QSignalSpy again(before.document(), &QTextDocument::contentsChanged);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&before));
        app::test::settle();
        EXPECT_EQ(again.count(), 0) << "rendered again after the show";

        EXPECT_EQ(app::toStd(before.toRichText()), app::toStd(after.toRichText()));
        EXPECT_EQ(before.document()->toHtml(), after.document()->toHtml());
        EXPECT_EQ(figureWidth(before), figureWidth(after));
        EXPECT_EQ(before.document()->size(), after.document()->size());
        EXPECT_EQ(before.height(), after.height());
        for (SheetView* shown : {&before, &after}) shown->verticalScrollBar()->setValue(0);
        EXPECT_TRUE(before.grab().toImage() == after.grab().toImage()) << "the pixels differ";
        EXPECT_TRUE(numbersOverTwoLines(before).filter(QStringLiteral(",")).isEmpty());
    }
}

// The same in a view that grows a long card in slices: the table arrives in a late slice, and
// once the sheet is whole it is written a row at a time, each row beside its column headers.
// With background work a sheet given before the first show is laid out with its figures and
// formulas as blanks, drawn after; the paint at once, and the view once settled, show what a view
// without background work shows.
TEST_F(SheetViewTest, AFirstShowWithBackgroundWorkPaintsWhatOneWithoutItPaints)
{
    static int fresh = 0;  // figures no view has drawn yet, however often the test runs
    const int w = 640 + ++fresh % 60;
    const auto formulas = [] {
        std::string out;
        for (const char* f : {"U/(R_1+R_2)", "sqrt(P*R)", "I^2*R"})
            out += "<p>" + fl::formulaHtml(fl::parseExpr(f)) + "</p>";
        return out;
    };
    const struct {
        const char* name;
        int width;
        app::SheetProducer producer;
    } cases[] = {
        {"figure, formulas and table in a card", 330,
         [&] {
             return "<div class=\"card sheet\"><h2>Kort</h2>" + app::test::sampleFigure(w, 240) + formulas() +
                    "<div class=\"tbl\"><table><tr><th>Tværsnit</th><th>ΔU%</th></tr><tr><td>0,0058333 mm²</td>"
                    "<td>0,0021875 %</td></tr></table></div></div>";
         }},
        {"figure in a card", 720,
         [&] { return "<div class=\"card sheet\"><h2>Kort</h2>" + app::test::sampleFigure(w + 260, 300) + "</div>"; }},
        {"figures below the first screen", 500,
         [&] {
             std::string out = formulas();
             for (int k = 0; k < 40; ++k) out += "<p>Linje " + std::to_string(k) + "</p>";
             return out + app::test::sampleFigure(w, 200) + formulas();
         }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        app::BackgroundWork work;
        SheetView later;
        later.setBackground(&work);
        later.resize(row.width, 50);
        later.setBuilder(row.producer);
        later.show();
        const QImage first = later.grab().toImage();

        SheetView plain;
        plain.resize(row.width, 50);
        plain.setBuilder(row.producer);
        plain.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&later));
        app::test::settle();
        ASSERT_EQ(later.height(), plain.height());
        const QImage shown = plain.grab().toImage();
        EXPECT_TRUE(first == shown) << "the first paint differs";
        EXPECT_TRUE(later.grab().toImage() == shown) << "the settled view differs";
    }
}

// An image drawn after the first show goes into the document under its name; a later sheet, and
// the one after it, each show their own image under that name.
TEST_F(SheetViewTest, EachLaterSheetShowsItsOwnFormulasUnderTheNamesOfTheFirst)
{
    app::BackgroundWork work;
    SheetView view;
    view.setBackground(&work);
    view.resize(400, 50);
    const auto sheetOf = [](const char* formula) {
        return [formula] { return "<p>" + fl::formulaHtml(fl::parseExpr(formula)) + "</p>"; };
    };
    view.setBuilder(sheetOf("U/R"));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    app::test::settle();
    view.grab();
    for (const char* formula : {"sqrt(P*R)", "I^2*R", "P/(U*cos(phi))"}) {
        SCOPED_TRACE(formula);
        view.setBuilder(sheetOf(formula));
        app::test::settle();
        SheetView fresh;
        fresh.resize(400, 50);
        fresh.setBuilder(sheetOf(formula));
        fresh.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
        app::test::settle();
        EXPECT_TRUE(view.grab().toImage() == fresh.grab().toImage()) << "the view shows what a fresh view shows";
    }
}

TEST_F(SheetViewTest, ATableTooWideArrivingInALateSliceIsWrittenARowAtATime)
{
    const fl::SheetText sheet = "<div class=\"card sheet\"><h2>Kredsløb</h2>" + app::test::numberedSteps(1, 60) +
                                app::test::wideNumbersTable() + "<p>Slut</p></div>";
    QWidget window;
    window.resize(330, 300);
    auto* view = new SheetView(&window);
    view->setGrowsInSlices(true);
    view->setFixedWidth(330);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    view->setBuilder([&] { return sheet; });
    EXPECT_FALSE(view->isComplete());
    ASSERT_TRUE(waitUntil([&] { return view->isComplete() && view->toPlainText().count("R pr. leder") == 4; }, 60000))
        << view->toPlainText().count("R pr. leder");
    EXPECT_TRUE(view->toPlainText().contains(QStringLiteral("Slut")));
    const QStringList split = numbersOverTwoLines(*view).filter(QStringLiteral(","));
    EXPECT_TRUE(split.isEmpty()) << split.join('\n').toStdString();
}

// A sheet grown in slices whose figure sticks out of its card and whose table splits its numbers is
// rendered again narrower once it is whole, the second time with its text written and its figures
// drawn on the background work: it ends as the document made without that work, with the figure
// drawn narrower than its column and the table a row at a time.
TEST_F(SheetViewTest, ASheetRenderedNarrowerOnTheBackgroundEndsAsTheOneRenderedHere)
{
    // Figures are made inside the producer.
    const auto sheet = [] {
        return "<div class=\"card sheet\"><h2>Kredsløb</h2>" + app::test::sampleFigure(900, 300) +
               app::test::numberedSteps(1, 40) + app::test::wideNumbersTable() + "<p>Slut</p></div>";
    };
    ViewsSideBySide row({kInSlices, kInSlicesWithWork}, {400, 300}, 400, 300);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&row.window));
    const std::vector<SheetView*>& views = row.views;
    for (SheetView* view : views) view->setBuilder(sheet);
    ASSERT_TRUE(waitUntil([&] { return row.complete(); }, 60000));
    const double column = 400 - 30;
    for (SheetView* view : views) {
        SCOPED_TRACE(view == views[0] ? "rendered here" : "on the background work");
        EXPECT_GT(figureWidth(*view), 0);
        EXPECT_LT(figureWidth(*view), column) << "drawn narrower than its column";
        EXPECT_EQ(view->toPlainText().count("R pr. leder"), 4) << "the table a row at a time";
        EXPECT_LE(std::ceil(view->document()->size().width()), view->viewport()->width()) << "nothing sticks out";
    }
    EXPECT_EQ(app::toStd(views[1]->document()->toHtml()), app::toStd(views[0]->document()->toHtml()));
    EXPECT_EQ(views[1]->height(), views[0]->height());
}

// A sheet of steps, then a long table of numbers and a line after it.
fl::SheetText sheetWithLongTable(const std::string& name, int rows)
{
    const fl::SheetText steps = app::test::numberedSteps(1, 40, name + " trin");
    std::string table;
    for (int r = 1; r <= rows; ++r)
        table += "<tr><td>R" + std::to_string(r) + "</td><td>" + std::to_string(10 + r % 7) + " Ω</td><td>" +
                 std::to_string(r % 13) + ",5 V</td></tr>";
    return "<div class=\"card sheet\"><h2>" + name + "</h2>" + steps +
           "<div class=\"tbl\"><table class=\"data\"><tr><th>Del</th><th>R</th><th>U</th></tr>" + table +
           "</table></div><p>Slut på " + name + "</p></div>";
}

// A long table is read in one turn of the event loop, or on the background work, and laid out in a
// later turn: until it is in the document, with the text after it, the view does not say it holds
// the whole sheet.
TEST_F(SheetViewTest, ALongTableReadButNotYetInKeepsTheSheetIncomplete)
{
    for (const bool background : {false, true}) {
        SCOPED_TRACE(background ? "read on the background work" : "read here");
        app::BackgroundWork work;
        QWidget window;
        window.resize(600, 300);
        auto* view = new SheetView(&window);
        view->setGrowsInSlices(true);
        if (background) view->setBackground(&work);
        view->setFixedWidth(600);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const fl::SheetText sheet = sheetWithLongTable("Kredsløb", 1500);
        view->setBuilder([&] { return sheet; });
        ASSERT_FALSE(view->isComplete());
        // One turn at a time, each looked at.
        QDeadlineTimer deadline(120000);
        while (!view->isComplete() && !deadline.hasExpired()) QCoreApplication::processEvents();
        ASSERT_TRUE(view->isComplete());
        const QString text = view->toPlainText();
        EXPECT_TRUE(text.contains(QStringLiteral("R1500"))) << "the table's last row";
        EXPECT_TRUE(text.contains(QStringLiteral("Slut på Kredsløb"))) << app::toStd(text.right(80));
    }
}

// Pieces read on the background work make the document the pieces read on the window's thread make.
// A new sheet given while a piece of the old one is being read gets none of it: the old read ends
// after the new sheet began and is dropped.
TEST_F(SheetViewTest, PiecesReadOnTheBackgroundMakeTheDocumentReadHereAndAnOldReadIsDropped)
{
    ViewsSideBySide row({kInSlices, kInSlicesWithWork, kInSlicesWithWork}, {400, 300}, 400, 300);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&row.window));
    const std::vector<SheetView*>& views = row.views;
    const fl::SheetText old = sheetWithLongTable("Gammel", 400), sheet = sheetWithLongTable("Ny", 300);
    views[0]->setBuilder([&] { return sheet; });
    views[1]->setBuilder([&] { return sheet; });
    // The old sheet grows until a slice is in; the next piece is then being read.
    views[2]->setBuilder([&] { return old; });
    const int start = views[2]->document()->characterCount();
    ASSERT_TRUE(waitUntil([&] { return views[2]->document()->characterCount() > start; }, 60000));
    ASSERT_FALSE(views[2]->isComplete());
    views[2]->setBuilder([&] { return sheet; });
    ASSERT_TRUE(waitUntil([&] { return row.complete(); }, 60000));
    const QString here = views[0]->document()->toHtml();
    EXPECT_TRUE(here.contains(QStringLiteral("R300")) && here.contains(QStringLiteral("Slut på Ny")));
    for (int v = 1; v < 3; ++v) {
        SCOPED_TRACE(v);
        EXPECT_FALSE(views[v]->toPlainText().contains(QStringLiteral("Gammel")));
        EXPECT_EQ(app::toStd(views[v]->document()->toHtml()), app::toStd(here));
    }
}

// A sheet that begins as the one shown (a worksheet with its key at the back) is written on the
// background work: the turn that sets it leaves the shown document as it was, and it ends as the
// sheet given to a fresh view, with its figure and its wide table; a second one set while the first
// is still being written takes its place.
TEST_F(SheetViewTest, ASheetKeepingTheShownStartIsWrittenOnTheBackgroundAndEndsAsAFreshView)
{
    const auto sheet = [](int steps) {
        return [steps] {
            return "<div class=\"card sheet\"><h2>Opgaveark</h2>" + app::test::sampleFigure(900, 300) +
                   app::test::numberedSteps(1, steps) + app::test::wideNumbersTable(true) + "<p>Slut efter " +
                   std::to_string(steps) + "</p></div>";
        };
    };
    for (const bool twice : {false, true}) {
        SCOPED_TRACE(twice);
        ViewsSideBySide row({kInSlicesWithWork, kInSlicesWithWork}, {330, 300}, 340, 300);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&row.window));
        SheetView* kept = row.views[0];
        SheetView* fresh = row.views[1];
        kept->setBuilder(sheet(5));
        ASSERT_TRUE(waitUntil([&] { return kept->isComplete(); }, 60000));
        app::test::settle();
        const QString shown = kept->document()->toHtml();
        kept->setBuilderKeepingStart(sheet(twice ? 40 : 60));
        EXPECT_FALSE(kept->isComplete());
        EXPECT_EQ(app::toStd(kept->document()->toHtml()), app::toStd(shown)) << "the turn keeps what was shown";
        if (twice) kept->setBuilderKeepingStart(sheet(60));
        fresh->setBuilder(sheet(60));
        ASSERT_TRUE(waitUntil([&] { return row.complete(); }, 60000));
        app::test::settle();
        EXPECT_TRUE(kept->toPlainText().contains(QStringLiteral("Slut efter 60")));
        EXPECT_EQ(kept->narrowTables(), fresh->narrowTables());
        EXPECT_EQ(kept->shownFigure(0), fresh->shownFigure(0));
        EXPECT_EQ(app::toStd(kept->document()->toHtml()), app::toStd(fresh->document()->toHtml()));
    }
}

// A rendering replaced while it is under way leaves nothing behind: whatever its slices, its figures
// drawn ahead, its tables decided or its text written on the background work still had to come, a
// new sheet given a turn or a few after the old one ends as the new sheet given to a fresh view.
TEST_F(SheetViewTest, ARenderingReplacedWhileUnderWayLeavesNothingBehind)
{
    const auto sheet = [](const std::string& name, int figureWidth) {
        return [name, figureWidth] {
            return "<div class=\"card sheet\"><h2>" + name + "</h2>" + app::test::sampleFigure(figureWidth, 300) +
                   app::test::numberedSteps(1, 30, name) + app::test::wideNumbersTable(true) + "<p>Slut på " + name +
                   "</p></div>";
        };
    };
    for (int turns = 0; turns <= 6; ++turns) {
        SCOPED_TRACE(turns);
        ViewsSideBySide row({kInSlicesWithWork, kInSlicesWithWork}, {330, 300}, 340, 300);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&row.window));
        SheetView* replaced = row.views[0];
        SheetView* fresh = row.views[1];
        replaced->setBuilder(sheet("Gammel", 1100 + turns));
        for (int turn = 0; turn < turns; ++turn) QCoreApplication::processEvents();
        replaced->setBuilder(sheet("Ny", 900));
        fresh->setBuilder(sheet("Ny", 900));
        ASSERT_TRUE(waitUntil([&] { return row.complete(); }, 60000));
        app::test::settle();
        EXPECT_FALSE(replaced->toPlainText().contains(QStringLiteral("Gammel")));
        EXPECT_EQ(replaced->narrowTables(), fresh->narrowTables());
        EXPECT_EQ(replaced->shownFigure(0), fresh->shownFigure(0));
        EXPECT_EQ(app::toStd(replaced->document()->toHtml()), app::toStd(fresh->document()->toHtml()));
    }
}

// Several long sheets growing in slices at once, their later figures drawn ahead on one background
// work: each comes in whole, and every figure it shows is, pixel for pixel, the figure drawn on
// the window's thread.
TEST_F(SheetViewTest, FiguresDrawnAheadOfTheirSlicesAreTheFiguresDrawnHere)
{
    ViewsSideBySide row({kInSlicesWithWork, kInSlicesWithWork, kInSlicesWithWork}, {300, 300}, 300, 300);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&row.window));
    const std::vector<SheetView*>& views = row.views;
    for (std::size_t v = 0; v < views.size(); ++v)
        views[v]->setBuilder([v] {
            fl::SheetText sheet = "<div class=\"card sheet\"><h2>Kredsløb</h2>";
            for (int n = 1; n <= 40; ++n)
                sheet.addStep(fl::StepKind::worked, std::to_string(n), "Trin " + std::to_string(n),
                              "<p>R = U / I</p>" +
                                  (n % 4 == 0 ? app::test::sampleFigure(200 + 40 * n + static_cast<int>(v) * 7, 160)
                                              : std::string()));
            return sheet + "<p>Slut</p></div>";
        });
    ASSERT_TRUE(waitUntil([&] { return row.complete(); }, 60000));
    for (SheetView* view : views) {
        view->grab();  // the figures of the first screen are put in by a paint, if not before
        const std::vector<std::string>& figures = view->sheet().figures;
        int shown = 0;
        for (QTextBlock b = view->document()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                const QString name = format.isImageFormat() ? format.toImageFormat().name() : QString();
                if (!name.startsWith(QLatin1String("f:"))) continue;
                SCOPED_TRACE(name.toStdString());
                const QUrl url(name);
                const int index = url.path().toInt();
                const QImage here = app::figureImage(
                    app::themedColours(figures.at(static_cast<std::size_t>(index)), app::currentPalette()),
                    view->devicePixelRatioF(), Qt::transparent, view->shownFigure(index).labelPercent / 100.0,
                    view->shownFigure(index).drawnWidth);
                EXPECT_TRUE(view->document()->resource(QTextDocument::ImageResource, url).value<QImage>() == here);
                ++shown;
            }
        EXPECT_EQ(shown, 10);
    }
}

// The name of the first figure the view's document shows; empty without one.
QUrl firstFigureName(const SheetView& view)
{
    for (QTextBlock b = view.document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat() && format.toImageFormat().name().startsWith(QLatin1String("f:")))
                return QUrl(format.toImageFormat().name());
        }
    return QUrl();
}

// An alternating current circuit with every value typed in; R1's value makes its figure one no view
// has drawn yet.
fl::Circuit typedAcCircuit(const std::string& tree, int r1)
{
    fl::Circuit circuit = fl::test::circuitOf(tree, "ac");
    for (auto& [key, text] : circuit.src) text = key == "f" ? "50" : "";
    circuit.src["U"] = "230";
    fl::assignNames(circuit);
    fl::forEachNode(circuit.root, [r1](const fl::CNodePtr& node) {
        if (node->isGroup) return;
        node->value = node->kind == "L" ? "0,1" : node->kind == "C" ? "100µ" : "47";
        if (node->name == "R1") node->value = std::to_string(r1);
    });
    return circuit;
}

int pixelsUnlike(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    if (x.size() != y.size()) return x.width() * x.height() + 1;
    int unlike = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) unlike += x.pixel(col, row) != y.pixel(col, row);
    return unlike;
}

// The figure the view's document holds for the name, against the sheet's figure drawn here and
// against another: the labels of two drawings of one figure may come out a little apart (a few
// pixels of a hundred), so it is taken for the figure that it is far more like.
void expectFigureShown(const SheetView& view, const QUrl& name, const std::string& otherSvg)
{
    const QImage shown = view.document()->resource(QTextDocument::ImageResource, name).value<QImage>();
    const app::ShownFigure as = view.shownFigure(name.path().toInt());
    const auto drawn = [&](const std::string& svg) {
        return app::figureImage(app::themedColours(svg, app::currentPalette()), view.devicePixelRatioF(),
                                Qt::transparent, as.labelPercent / 100.0, as.drawnWidth);
    };
    const QImage own = drawn(view.sheet().figures.at(static_cast<std::size_t>(name.path().toInt())));
    ASSERT_FALSE(own.isNull());
    const int unlikeOwn = pixelsUnlike(shown, own);
    EXPECT_LT(unlikeOwn, own.width() * own.height() / 25);
    EXPECT_GT(pixelsUnlike(shown, drawn(otherSvg)), 2 * unlikeOwn + 100);
}

// A view growing in slices on a background work of its own, in a shown window, whose pool's
// threads can be held busy, so that what the view hands out waits its turn until let go.
struct ViewOnOwnWork {
    ViewOnOwnWork()
    {
        window.resize(760, 700);
        view = new SheetView(&window);
        view->setGrowsInSlices(true);
        view->setBackground(&work);
        view->setGeometry(0, 0, 720, 600);
        window.show();
    }
    ~ViewOnOwnWork() { letGo(); }
    void holdThreads()
    {
        for (int k = 0; k < app::BackgroundWork::kThreads; ++k) work.run([held = held] { held.wait(); });
    }
    void letGo()
    {
        if (!std::exchange(letGone, true)) release.set_value();
    }

    app::BackgroundWork work;  // destroyed last of the three: it waits for the held threads
    QWidget window;
    SheetView* view = nullptr;
    std::promise<void> release;
    std::shared_future<void> held = release.get_future().share();
    bool letGone = false;
};

// The figures of the first screen are painted on the background work while the layout goes on, yet
// the first paint shows each whole, as the next paint does, and the document's figure is the sheet's
// figure as drawn here, never the blank the layout was handed nor the figure, still being painted,
// of the sheet just before at the same name. With the background work busy, the paint draws the
// figure itself. Small and large circuits, both themes.
TEST_F(SheetViewTest, TheFirstPaintShowsTheFiguresPaintedMeanwhileWhole)
{
    struct Case {
        const char *before, *tree;
    };
    const Case cases[] = {
        {"S{R,R}", "S{R,P{R,L}}"},
        {"S{L,P{R,R,C},P{R,L},C,P{R,C},R,P{R,R,L},C,P{L,R}}", "S{R,P{R,R,L},P{R,C},R,P{R,L},C,P{R,R,R},L,P{C,R}}"},
    };
    static int r1 = 7000;  // each figure one no view has drawn yet, however often the test runs
    for (const bool dark : {false, true})
        for (const Case& c : cases)
            for (const bool busy : {false, true}) {
                SCOPED_TRACE(std::string(c.tree) + (dark ? " dark" : " light") + (busy ? ", work busy" : ""));
                app::currentPalette() = dark ? app::darkPalette() : app::lightPalette();
                ViewOnOwnWork shown;
                SheetView* view = shown.view;
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown.window));
                if (busy) shown.holdThreads();
                const fl::Circuit before = typedAcCircuit(c.before, ++r1), circuit = typedAcCircuit(c.tree, ++r1);
                view->setBuilder([&before] { return fl::solveCircuit(before).sheet; });
                const QUrl beforeName = firstFigureName(*view);
                const std::string beforeSvg = view->sheet().figures.at(0);
                view->setBuilder([&circuit] { return fl::solveCircuit(circuit).sheet; });
                const QUrl name = firstFigureName(*view);
                ASSERT_FALSE(name.isEmpty());
                EXPECT_EQ(name.toString().toStdString(), beforeName.toString().toStdString());
                if (busy) {
                    const QImage laidOut =
                        view->document()->resource(QTextDocument::ImageResource, name).value<QImage>();
                    const QImage alpha = laidOut.convertToFormat(QImage::Format_Alpha8);
                    bool blank = !alpha.isNull();
                    for (int y = 0; y < alpha.height() && blank; ++y)
                        for (int x = 0; x < alpha.width() && blank; ++x) blank = alpha.constScanLine(y)[x] == 0;
                    EXPECT_TRUE(blank) << "the layout was handed the figure, not a blank";
                }
                const QImage first = view->grab().toImage();
                EXPECT_TRUE(first == view->grab().toImage());
                expectFigureShown(*view, name, beforeSvg);
            }
}

// A rendering replaced while its figures are being drawn on the background work leaves nothing of
// its own behind: what it handed out and had not begun is never done (none of its figures is drawn
// after it), nothing of it still runs once its jobs had their turn, and no slice, text or figure
// of it reaches the view, which shows the sheet set in its place whole.
TEST_F(SheetViewTest, AReplacedRenderingStopsItsWorkAndNothingOfItIsTaken)
{
    static int r1 = 11000;  // each figure one no view has drawn yet, however often the test runs
    ViewOnOwnWork shown;
    SheetView* view = shown.view;
    app::BackgroundWork& work = shown.work;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown.window));
    // The pool's threads held, so that what the rendering hands out waits its turn.
    shown.holdThreads();

    const fl::Circuit circuit = typedAcCircuit("S{L,P{R,R,C},P{R,L},C,P{R,C},R,P{R,R,L},C,P{L,R}}", ++r1);
    view->setBuilder([&circuit] { return fl::solveCircuit(circuit).sheet; });
    // Everything the rendering does before it waits for the background work: its figures to come
    // handed out there.
    app::test::settle();
    ASSERT_GT(work.pending(), app::BackgroundWork::kThreads);
    ASSERT_FALSE(view->isComplete());
    const app::Sheet old = view->sheet();
    std::vector<app::FigureKey> notDrawn;
    for (std::size_t i = 0; i < old.figures.size(); ++i) {
        const app::ShownFigure shown = view->shownFigure(static_cast<int>(i));
        const app::FigureKey key = app::figureKeyOf(old.figures[i], app::currentPalette(), view->devicePixelRatioF(),
                                                    shown.labelPercent, shown.drawnWidth);
        if (!app::hasFigureImage(key)) notDrawn.push_back(key);
    }
    ASSERT_FALSE(notDrawn.empty());

    view->setBuilder([] { return std::string("<div class=\"card sheet\"><p>Et nyt ark</p></div>"); });
    shown.letGo();
    ASSERT_TRUE(waitUntil([&] { return work.idle(); }, 60000));
    app::test::settle();
    for (const app::FigureKey& key : notDrawn) EXPECT_FALSE(app::hasFigureImage(key));
    EXPECT_TRUE(view->isComplete());
    EXPECT_FALSE(view->textPending());
    EXPECT_EQ(view->toPlainText().trimmed(), QStringLiteral("Et nyt ark"));
}

// A figure painted on the background work goes into the document under its name; a later sheet
// whose figure has that name shows its own figure, not the one painted for the sheet before, as a
// view that only ever showed the later sheet does. That view is given the sheet once the first has
// drawn its figures: two drawings of one figure may have labels a shade apart, the figures every
// view shares are one.
TEST_F(SheetViewTest, ALaterSheetShowsItsOwnFigureUnderANamePaintedBefore)
{
    static int r1 = 9000;  // each figure one no view has drawn yet, however often the test runs
    for (const bool slices : {false, true}) {
        SCOPED_TRACE(slices ? "growing in slices" : "set whole");
        const fl::Circuit before = typedAcCircuit("S{R,R}", ++r1), after = typedAcCircuit("S{R,P{R,L}}", ++r1);
        ViewsSideBySide pair({{slices, true}, {slices, true}}, {720, 600}, 740, 700);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&pair.window));
        SheetView* view = pair.views[0];
        SheetView* fresh = pair.views[1];
        view->setBuilder([&before] { return fl::solveCircuit(before).sheet; });
        const QUrl name = firstFigureName(*view);
        ASSERT_FALSE(name.isEmpty());
        const std::string beforeSvg = view->sheet().figures.at(0);
        const auto shownBy = [&](const SheetView& v) {
            return v.document()->resource(QTextDocument::ImageResource, name).value<QImage>();
        };
        // Painted and put into the document.
        ASSERT_TRUE(waitUntil([&] { return view->isComplete(); }, 60000));
        view->grab();
        QImage blank(shownBy(*view).size(), QImage::Format_ARGB32);
        blank.fill(Qt::transparent);
        ASSERT_GT(pixelsUnlike(shownBy(*view), blank), 0) << "the old figure was painted";

        view->setBuilder([&after] { return fl::solveCircuit(after).sheet; });
        ASSERT_EQ(firstFigureName(*view).toString().toStdString(), name.toString().toStdString());
        ASSERT_TRUE(waitUntil([&] { return view->isComplete(); }, 60000));
        const QImage shown = view->grab().toImage();
        expectFigureShown(*view, name, beforeSvg);
        fresh->setBuilder([&after] { return fl::solveCircuit(after).sheet; });
        ASSERT_TRUE(waitUntil([&] { return fresh->isComplete(); }, 60000));
        EXPECT_TRUE(shown == fresh->grab().toImage()) << "the view shows what a fresh view shows";
        EXPECT_TRUE(shownBy(*view) == shownBy(*fresh));
    }
}

// A figure's source names only the image ("f:0" and the theme's tag); the size it is shown and drawn
// at is the sheet's record at the view's column, in a card what the card leaves. Made narrower, the
// view shows the figure, and holds it drawn, at the new width under the same name, never the image
// drawn for the old width.
TEST_F(SheetViewTest, AFigureIsShownAndDrawnAtItsRecordsSizeForTheColumn)
{
    static const QRegularExpression onlyTheImage(QStringLiteral("^f:0#[dl]$"));
    for (const app::test::ViewSetting setting : {app::test::kWhole, kInSlicesWithWork}) {
        SCOPED_TRACE(setting.slices ? "in slices" : "whole");
        ViewsSideBySide row({setting}, {760, 500}, 780, 600);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&row.window));
        SheetView* view = row.views[0];
        view->setBuilder([] {
            return "<div class=\"card sheet\"><h2>Figur</h2>" + app::test::sampleFigure(900, 300) + "<p>Slut</p></div>";
        });
        double last = 0;
        for (const int width : {760, 420}) {
            SCOPED_TRACE(width);
            view->resize(width, view->height());
            ASSERT_TRUE(waitUntil(
                [&] { return view->isComplete() && figureWidth(*view) > 0 && figureWidth(*view) != last; }, 60000));
            view->grab();  // what a paint puts in is in
            const app::ShownFigure as = view->shownFigure(0);
            const QUrl name = firstFigureName(*view);
            EXPECT_TRUE(onlyTheImage.match(name.toString()).hasMatch()) << name.toString().toStdString();
            EXPECT_EQ(figureWidth(*view), as.width);
            EXPECT_LE(as.width, app::figureColumnWidth(view->viewport()->width()));
            EXPECT_EQ(as.height, static_cast<int>(std::lround(as.width * 300.0 / 900)));
            EXPECT_EQ(as.drawnWidth, as.width) << "shown narrower than its own 900, it is drawn so";
            const QImage held = view->document()->resource(QTextDocument::ImageResource, name).value<QImage>();
            EXPECT_EQ(std::lround(held.width() / held.devicePixelRatio()), as.width) << "drawn at the width shown";
            EXPECT_TRUE(last == 0 || as.width < last);
            last = as.width;
        }
    }
}

// A sheet shown in a view that showed none yet, 0 high on its page, starts at its top, as one shown
// after another sheet does: set whole or in slices, it scrolled the text browser to its cursor while
// the view was lower than its first line, and the height fitted to it left the view a few pixels of
// that scroll.
TEST_F(SheetViewTest, ASheetInAViewThatShowedNoneStartsAtItsTop)
{
    const fl::Circuit first = typedAcCircuit("S{R,R}", 9059), circuit = typedAcCircuit("S{R,P{R,L}}", 9060);
    const std::pair<const char*, app::SheetProducer> sheets[] = {
        {"circuit", [&circuit] { return fl::solveCircuit(circuit).sheet; }},
        {"sample", [] { return app::test::sampleSheetHtml(); }},
    };
    for (const bool slices : {false, true})
        for (const auto& [what, producer] : sheets) {
            SCOPED_TRACE(std::string(what) + (slices ? ", growing in slices" : ", set whole"));
            ViewsSideBySide pair({{slices, true}, {slices, true}}, {720, 600}, 740, 700);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&pair.window));
            SheetView* later = pair.views[0];
            SheetView* fresh = pair.views[1];
            ASSERT_TRUE(waitUntil([&] { return fresh->height() == 0; })) << "no sheet, no height";
            later->setBuilder([&first] { return fl::solveCircuit(first).sheet; });
            ASSERT_TRUE(waitUntil([&] { return later->isComplete(); }, 60000));
            later->setBuilder(producer);
            ASSERT_TRUE(waitUntil([&] { return later->isComplete(); }, 60000));
            const QImage shown = later->grab().toImage();  // its figures drawn, for both
            fresh->setBuilder(producer);
            ASSERT_TRUE(waitUntil([&] { return fresh->isComplete(); }, 60000));
            EXPECT_EQ(fresh->verticalScrollBar()->value(), 0);
            EXPECT_EQ(later->verticalScrollBar()->value(), 0);
            EXPECT_TRUE(fresh->grab().toImage() == shown) << "the fresh view shows what the other shows";
        }
}

TEST_F(SheetViewTest, ImagesComeFromTheViewsOwnCopies)
{
    ProbeView view;
    view.setBuilder([] {
        app::test::sampleFigure(300, 200);
        fl::registerFigure("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"0\" height=\"0\"></svg>", {});
        for (const char* f : {"U/R", "sqrt(P*R)", "a/b"}) fl::registerFormulaImage(fl::parseExpr(f));
        return std::string("<p>x</p>");
    });
    // A later sheet has lists of its own; the view keeps its sheet's.
    app::buildSheet([] { return fl::figureImg("<svg/>", 10, 10, 10); });

    const QImage figure = view.loadResource(QTextDocument::ImageResource, QUrl("f:0")).value<QImage>();
    ASSERT_FALSE(figure.isNull());
    EXPECT_EQ(figure.deviceIndependentSize().toSize(), QSize(300, 200));
    const QImage unsized = view.loadResource(QTextDocument::ImageResource, QUrl("f:1")).value<QImage>();
    EXPECT_EQ(unsized.deviceIndependentSize().toSize(), QSize(460, 280));
    EXPECT_FALSE(view.loadResource(QTextDocument::ImageResource, QUrl("m:2")).value<QImage>().isNull());
    EXPECT_TRUE(view.loadResource(QTextDocument::ImageResource, QUrl("m:5")).value<QImage>().isNull());
    EXPECT_TRUE(view.loadResource(QTextDocument::ImageResource, QUrl("f:x")).value<QImage>().sizeInBytes() ==
                figure.sizeInBytes())
        << "an unreadable index reads as 0";
}

TEST_F(SheetViewTest, OtherResourcesAreNeverLoaded)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString png = dir.filePath("x.png");
    QImage(4, 4, QImage::Format_ARGB32).save(png);
    ProbeView view;
    view.setBuilder([&] { return "<p><img src=\"" + app::toStd(QUrl::fromLocalFile(png).toString()) + "\"></p>"; });
    for (const QUrl& url : {QUrl::fromLocalFile(png), QUrl("x.png"), QUrl("qrc:/logo.png"), QUrl("http://a/b.png")}) {
        SCOPED_TRACE(url.toString().toStdString());
        EXPECT_FALSE(view.loadResource(QTextDocument::ImageResource, url).isValid());
        EXPECT_FALSE(view.loadResource(QTextDocument::StyleSheetResource, url).isValid());
    }
    EXPECT_FALSE(view.loadResource(QTextDocument::StyleSheetResource, QUrl("f:0")).isValid());
}

TEST_F(SheetViewTest, ThemeChangeRedrawsFormulasInTheNewTextColour)
{
    SheetView view;
    view.show();
    const auto tree = fl::parseExpr("U/(R_1+R_2)");
    view.setBuilder([&] { return "<p>" + fl::formulaHtml(tree) + "</p>"; });
    const auto shown = [&] {
        return view.document()->resource(QTextDocument::ImageResource, QUrl("m:0")).value<QImage>();
    };
    const int light = inkLightness(shown());
    app::currentPalette() = app::darkPalette();
    view.render();  // the kept sheet laid out again in the colours of now
    const int dark = inkLightness(shown());
    EXPECT_LT(light, 100);
    EXPECT_GT(dark, 150);
}

// A sheet made in the light theme shows in the dark one once it is chosen, without being made
// again: at once in a view in sight, when next shown in a hidden one. Its figure is drawn anew
// in the dark colours, then found drawn when the light theme comes back.
TEST_F(SheetViewTest, ASheetMadeEarlierShowsInTheThemeChosenSince)
{
    const app::ThemeMode mode = app::themeMode();
    app::setTheme(app::ThemeMode::light);
    int runs = 0;
    SheetView shown, hidden;
    for (SheetView* view : {&shown, &hidden}) {
        view->setBuilder([&runs] {
            ++runs;
            return app::test::sampleSheetHtml();
        });
        view->show();
    }
    hidden.hide();
    const auto figure = [](SheetView& view) {
        return view.document()->resource(QTextDocument::ImageResource, QUrl("f:0")).value<QImage>();
    };
    const auto lightFigure = figure(shown);
    app::setTheme(app::ThemeMode::dark);
    QCoreApplication::processEvents();
    EXPECT_LT(inkLightness(lightFigure), inkLightness(figure(shown)));
    EXPECT_GT(inkLightness(figure(shown)), 120);
    EXPECT_TRUE(hidden.renderPending());
    hidden.show();
    EXPECT_FALSE(hidden.renderPending());
    EXPECT_EQ(figure(hidden).pixel(150, 100), figure(shown).pixel(150, 100));
    for (SheetView* view : {&shown, &hidden})
        EXPECT_NE(view->toRichText().indexOf(app::toQ(app::darkPalette().chip)), -1) << "the message box";
    app::setTheme(app::ThemeMode::light);
    QCoreApplication::processEvents();
    EXPECT_TRUE(figure(shown) == lightFigure);
    EXPECT_EQ(runs, 2);
    app::setTheme(mode);
}

TEST_F(SheetViewTest, LinkClicksAreReportedNotFollowed)
{
    SheetView view;
    view.resize(500, 100);
    view.setBuilder([] { return std::string("<p>Se <a href=\"gl:Impedans\">impedans</a> her.</p>"); });
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QSignalSpy actions(&view, &SheetView::action);
    QTextCursor cursor(view.document());
    cursor.setPosition(view.toPlainText().indexOf(QStringLiteral("impedans")) + 3);
    const QPoint pos = view.cursorRect(cursor).center();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, pos);
    ASSERT_EQ(actions.count(), 1);
    EXPECT_EQ(actions.at(0).at(0).toString(), QStringLiteral("gl:Impedans"));
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("Se impedans her.")));
}

// The sample sheet in step mode, in both themes.
TEST_F(SheetViewTest, SampleSheetShowsEveryBlock)
{
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        app::currentPalette() = dark ? app::darkPalette() : app::lightPalette();
        SheetView view;
        view.resize(720, 100);
        view.show();
        view.setStepMode(true);
        view.setBuilder([] { return app::test::sampleSheetHtml(); });
        const QString text = view.toPlainText();
        EXPECT_EQ(view.shownSteps(), 2);
        EXPECT_TRUE(text.contains(QStringLiteral("Facit vises sammen med det sidste trin.")));
        EXPECT_FALSE(text.contains(QStringLiteral("FACIT")));
        EXPECT_FALSE(text.contains(QStringLiteral("Formlen")));
        view.setShownSteps(4);
        const QString all = view.toPlainText();
        EXPECT_TRUE(all.contains(QStringLiteral("FACIT")));
        EXPECT_TRUE(all.contains(QStringLiteral("Formlen")));
        EXPECT_FALSE(all.contains(QStringLiteral("Facit vises sammen")));
        const QString rich = view.toRichText();
        EXPECT_TRUE(rich.contains(QStringLiteral("class=\"data\"")));
        EXPECT_TRUE(rich.contains(QStringLiteral("bgcolor=\"%1\"").arg(dark ? "#1f232a" : "#f4f6f9")));
        // Image names carry the theme they are drawn in.
        const QString tag = dark ? QStringLiteral("#d") : QStringLiteral("#l");
        EXPECT_TRUE(rich.contains(QStringLiteral("<img class=\"math\" src=\"m:0") + tag + "\">"));
        EXPECT_TRUE(rich.contains(QStringLiteral("<img src=\"f:0") + tag + "\" width=\"640\" height=\"240\">"));
    }
}

// The view hands the text browser only the style rules its sheet can use: the document it
// builds is the one the whole style sheet gives, in both themes and with every step shown or not.
TEST_F(SheetViewTest, TrimmedStyleSheetBuildsTheSameDocument)
{
    for (bool dark : {false, true}) {
        app::currentPalette() = dark ? app::darkPalette() : app::lightPalette();
        for (int shown : {2, 4}) {
            SCOPED_TRACE(std::string(dark ? "dark, " : "light, ") + std::to_string(shown) + " steps");
            SheetView view;
            view.resize(720, 100);
            view.show();
            view.setStepMode(true);
            view.setBuilder([] { return app::test::sampleSheetHtml(); });
            view.setShownSteps(shown);
            const QString css = SheetView::documentCss();
            EXPECT_LT(app::cssUsedBy(app::toStd(css), app::toStd(view.toRichText())).size(),
                      static_cast<std::size_t>(css.size()));
            QTextDocument whole;
            whole.setDefaultFont(view.document()->defaultFont());
            whole.setDocumentMargin(view.document()->documentMargin());
            whole.setDefaultStyleSheet(css);
            whole.setHtml(view.toRichText());
            EXPECT_EQ(view.document()->toHtml(), whole.toHtml());
        }
    }
}

// A fraction stands with its bar at the height of the "=" before it, not with its foot on the
// baseline, in the view as in print.
// The vertical alignment of the first formula image; -1 without one.
int mathAlignment(const SheetView& view)
{
    for (QTextBlock b = view.document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat() && format.toImageFormat().name().startsWith(QLatin1String("m:")))
                return format.verticalAlignment();
        }
    return -1;
}

// The sheet's styles are given up after each import; every later render of the view styles its
// document exactly as the first did.
TEST_F(SheetViewTest, EveryRenderStylesTheDocumentAsTheFirst)
{
    const auto producer = [] {
        const std::string source = fl::registerFormulaImage(fl::parseExpr("U/R"));
        const fl::SheetText known = step("Det kender vi", fl::StepKind::given);
        return known + step("Regn ud") + "<p class=\"res\"><span class=\"v\">I</span> = <img class=\"math\" src=\"" +
               source + "\"></p>";
    };
    SheetView view;
    view.show();
    view.setBuilder(producer);
    const QString first = view.document()->toHtml();
    EXPECT_EQ(mathAlignment(view), QTextCharFormat::AlignMiddle);
    view.setStepMode(true);
    view.setStepMode(false);
    view.rebuild();
    EXPECT_EQ(view.document()->toHtml(), first);
    EXPECT_EQ(mathAlignment(view), QTextCharFormat::AlignMiddle);
    SheetView fresh;
    fresh.show();
    fresh.setBuilder(producer);
    EXPECT_EQ(fresh.document()->toHtml(), first);
}

TEST_F(SheetViewTest, FormulaImagesStandOnTheMiddleOfTheLine)
{
    const app::ThemeMode theme = app::themeMode();
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        app::setTheme(dark ? app::ThemeMode::dark : app::ThemeMode::light);
        SheetView view;
        view.resize(400, 100);
        QPalette colours = view.palette();  // what the application palette gives the view in the theme
        colours.setColor(QPalette::Base, app::qcolor(app::currentPalette().panel));
        colours.setColor(QPalette::Text, app::qcolor(app::currentPalette().text));
        view.setPalette(colours);
        view.setBuilder([] {
            const std::string source = fl::registerFormulaImage(fl::parseExpr("U/R"));
            return "<p><span class=\"v\">I</span> = <img class=\"math\" src=\"" + source + "\"></p>";
        });
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        QTextBlock block = view.document()->begin();
        while (block.isValid() && !block.text().contains(QChar::ObjectReplacementCharacter)) block = block.next();
        ASSERT_TRUE(block.isValid());
        const int image = static_cast<int>(block.text().indexOf(QChar::ObjectReplacementCharacter));
        const int equals = static_cast<int>(block.text().indexOf(QLatin1Char('=')));
        const QTextLayout* layout = block.layout();
        const QTextLine line = layout->lineForTextPosition(image);
        const double left = layout->position().x();
        const auto columns = [&](int at) {
            return std::pair<int, int>(static_cast<int>(left + line.cursorToX(at)) + 1,
                                       static_cast<int>(left + line.cursorToX(at + 1)) - 1);
        };
        const QImage shot = view.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QColor paper = shot.pixelColor(2, 2);
        const auto ink = [&](int x, int y) {
            const QColor c = shot.pixelColor(x, y);
            return std::abs(c.lightness() - paper.lightness()) > 80;
        };
        // The "=": the middle of its inked rows. The fraction: its bar, the row with the most ink.
        const auto [eqLeft, eqRight] = columns(equals);
        double eqSum = 0;
        int eqRows = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = eqLeft; x <= eqRight; ++x)
                if (ink(x, y)) {
                    eqSum += y;
                    ++eqRows;
                    break;
                }
        ASSERT_GT(eqRows, 0);
        const auto [fracLeft, fracRight] = columns(image);
        int barRow = -1, barInk = 0;
        for (int y = 0; y < shot.height(); ++y) {
            int count = 0;
            for (int x = fracLeft; x <= fracRight; ++x) count += ink(x, y);
            if (count > barInk) barInk = count, barRow = y;
        }
        EXPECT_GT(barInk, 5);
        EXPECT_NEAR(barRow, eqSum / eqRows, 3.0);
    }
    app::setTheme(theme);
}

}  // namespace
