#include "circuit/model/circuit_draw_random_test_support.h"
#include "circuit/model/circuit_text_test_support.h"
#include "circuit/pages/circuit_editor.h"
#include "core/format.h"
#include "core/qt_convert.h"
#include "core/strings.h"
#include "tools/pages/tool_page_test_support.h"
#include "widgets/figure_fit.h"
#include "widgets/sheet_images.h"
#include "widgets/card.h"
#include "widgets/page.h"
#include "widgets/result_area.h"
#include "widgets/sheet_view.h"
#include "widgets/value_field.h"
#include "widgets/widget_test_support.h"
#include "tools/pages/tool_page.h"
#include "window/display_settings_test_support.h"
#include "window/main_window.h"
#include "window/page_compute_test_support.h"
#include "window/routes.h"
#include "window/settings_popover.h"
#include "window/shown_theme_test_support.h"
#include "window/settings_popover_test_support.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTableView>
#include <QHeaderView>
#include <QAbstractTextDocumentLayout>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using app::test::cachedPage;
using app::test::named;

struct Display {
    int theme;  // 1 light, 2 dark
    double scale;
};

// One theme at one text size; the display settings are put back after each test.
class PageFitTest : public app::test::DisplaySettingsTest, public ::testing::WithParamInterface<Display> {};

QString describe(const QWidget* w)
{
    const auto* label = qobject_cast<const QLabel*>(w);
    const auto* button = qobject_cast<const QAbstractButton*>(w);
    const QString text = label ? label->text().left(40) : button ? button->text().left(40) : QString();
    return QString::fromLatin1(w->metaObject()->className()) + QStringLiteral(" \"") + text + QStringLiteral("\"");
}

// The right edge a scroll area lets its content reach: its viewport's, or past it as far as its
// sideways bar scrolls when that bar is shown.
int reachOf(const QAbstractScrollArea* area)
{
    const QScrollBar* bar = area->horizontalScrollBar();
    if (!bar->isVisibleTo(area)) return area->viewport()->width();
    // A table scrolls by columns: it reaches its last column's end.
    if (const auto* table = qobject_cast<const QTableView*>(area))
        return std::max(area->viewport()->width(), table->horizontalHeader()->length());
    return area->viewport()->width() + bar->maximum();
}

// What of the page lies past the right edge of the view that shows it, where that view cannot
// scroll to it: widgets and the lines of sheets that hold a digit.
QStringList cutOnTheRight(app::Page& page)
{
    QStringList cut;
    for (QWidget* w : page.widget()->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&page) || w->width() <= 0) continue;
        // The view whose content it is: the nearest scroll area.
        QAbstractScrollArea* area = nullptr;
        for (QWidget* up = w->parentWidget(); up && !area; up = up->parentWidget())
            area = qobject_cast<QAbstractScrollArea*>(up);
        // A nested view's scroll bars and corners are its own, not content.
        if (!area || !area->viewport()->isAncestorOf(w)) continue;
        const int edge = w->mapTo(area->viewport(), QPoint(w->width(), 0)).x() + area->horizontalScrollBar()->value();
        if (edge > reachOf(area) + 1)
            cut << describe(w) + QStringLiteral(" ends at %1 of %2").arg(edge).arg(reachOf(area));
    }
    for (app::SheetView* view : page.widget()->findChildren<app::SheetView*>()) {
        if (!view->isVisibleTo(&page)) continue;
        QTextDocument* doc = view->document();
        const int reach = reachOf(view);
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
            const QTextLayout* layout = block.layout();
            if (!layout) continue;
            const QRectF box = doc->documentLayout()->blockBoundingRect(block);
            const QString text = block.text();
            for (int i = 0; i < layout->lineCount(); ++i) {
                const QTextLine line = layout->lineAt(i);
                const QString part = text.mid(line.textStart(), line.textLength());
                if (!part.contains(QRegularExpression(QStringLiteral("[0-9]")))) continue;
                const double right = box.x() + line.x() + line.naturalTextWidth();
                if (right > reach + 1)
                    cut << QStringLiteral("\"%1\" ends at %2 of %3").arg(part.trimmed().left(40)).arg(right).arg(reach);
            }
        }
    }
    // Down to 800 × 600 the page is laid out for its view: no sideways scrolling.
    if (page.horizontalScrollBar()->maximum() > 0)
        cut << QStringLiteral("the page scrolls sideways by %1").arg(page.horizontalScrollBar()->maximum());
    // The page itself in its window.
    QWidget* window = page.window();
    const int pageEdge = page.mapTo(window, QPoint(page.width(), 0)).x();
    if (pageEdge > window->width() + 1)
        cut << QStringLiteral("the page ends at %1 of the window's %2").arg(pageEdge).arg(window->width());
    return cut;
}

// The places where a line of a shown sheet of the page ends and the next begins so that
// broken(end, next) holds, end and next the two lines' texts; each as "end" / "next", cut short.
QStringList linesBroken(app::Page& page, const std::function<bool(const QString& end, const QString& next)>& broken)
{
    QStringList found;
    for (app::SheetView* view : page.widget()->findChildren<app::SheetView*>()) {
        if (!view->isVisibleTo(&page)) continue;
        for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next()) {
            const QTextLayout* layout = block.layout();
            const QString text = block.text();
            for (int i = 1; layout && i < layout->lineCount(); ++i) {
                const QTextLine before = layout->lineAt(i - 1), line = layout->lineAt(i);
                const QString end = text.mid(before.textStart(), before.textLength());
                const QString next = text.mid(line.textStart(), line.textLength());
                if (broken(end, next))
                    found << QStringLiteral("\"%1\" / \"%2\"").arg(end.trimmed().right(30), next.trimmed().left(30));
            }
        }
    }
    return found;
}

// The places where a sheet's line ends inside a number ("0,00|31831") or where a number ends a
// line and its unit starts the next ("0,81667 / Ω"): a value parted from itself or its unit.
QStringList valuesParted(app::Page& page)
{
    // A number as written for a person ("−1.234,5", "12,346·10⁻⁶") and a unit with its prefix
    // ("kΩ", "mm²", "°C", "%", "V·A"), with the punctuation that may follow it.
    static const QRegularExpression number(QStringLiteral("^[−-]?[0-9][0-9.,]*(·10[⁻⁰¹²³⁴⁵⁶⁷⁸⁹]+)?$"));
    static const QRegularExpression unit(
        QStringLiteral("^[pnµmkMG]?(Ω|VA|var|Wh|Hz|V|A|W|F|H|s|m|g|°C|°|%|K|J|h|min)([·/²³][^ ]*)?[.,;:)]*$"));
    static const QRegularExpression blank(QStringLiteral("\\s+"));
    return linesBroken(page, [](const QString& end, const QString& next) {
        if (!number.match(end.trimmed().section(blank, -1)).hasMatch()) return false;
        const bool inside = !end.isEmpty() && !next.isEmpty() && !end.back().isSpace() && next.front().isDigit();
        return inside || unit.match(next.trimmed().section(blank, 0, 0)).hasMatch();
    });
}

// The places where a sheet's line ends inside a word with no hyphen shown: a letter ends the line and
// a letter starts the next, the break at no soft hyphen ("fremgangsm" / "åde").
QStringList wordsSplit(app::Page& page)
{
    return linesBroken(page, [](const QString& end, const QString& next) {
        return !end.isEmpty() && !next.isEmpty() && end.back().isLetter() && next.front().isLetter();
    });
}

// The line checks say where they should: a sheet too narrow for a long number or a long word
// breaks it inside, and a line a word or two wide puts a number and its unit apart, while words
// and numbers that break at their spaces part nothing.
TEST(PageFitLineChecks, FindANumberOrAWordBrokenAndANumberParted)
{
    struct Case {
        const char* html;
        bool parted;
        bool split;
    };
    const Case cases[] = {
        {"<p style=\"font-size:75pt\">318318,318</p>", true, false},
        {"<p style=\"font-size:75pt\">12 Ω 13 kΩ</p>", true, false},
        {"<p style=\"font-size:75pt\">fremgangsmåde</p>", false, true},
        {"<p style=\"font-size:75pt\">en to tre</p>", false, false},
        {"<p style=\"font-size:75pt\">12 13 14</p>", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.html);
        app::Page page;
        auto* view = new app::SheetView;
        page.addWidget(view);
        view->setBuilder([html = std::string(c.html)] { return html; });
        page.resize(240, 400);
        page.show();
        // Made and laid out, a few lines tall at that size.
        ASSERT_TRUE(
            app::test::waitUntil([view] { return view->isComplete() && view->document()->size().height() > 300; }));
        app::test::settle();
        const QStringList parted = valuesParted(page), split = wordsSplit(page);
        EXPECT_EQ(!parted.isEmpty(), c.parted) << parted.join(QStringLiteral("\n")).toStdString();
        EXPECT_EQ(!split.isEmpty(), c.split) << split.join(QStringLiteral("\n")).toStdString();
    }
}

// Where a text of a shown figure, as drawn at the page's width and text size, meets another text or
// a stroke of the drawing, or reaches out of it. With shots set to a folder, each such figure is
// saved there as drawn, named by the given name and its place on the page.
QStringList figureTextsMeeting(const app::Page& page, const QString& shots = QString())
{
    QStringList out;
    int place = 0;
    for (const app::test::ShownFigure& figure : app::test::shownFigures(page)) {
        ++place;
        const double labelScale = figure.as.labelPercent / 100.0;
        const std::string drawn = app::svgAsDrawn(figure.svg, labelScale);
        const QString start = app::toQ(figure.svg.substr(0, 120));
        const std::vector<std::string> meetings = app::labelsMeeting(drawn);
        for (const std::string& meeting : meetings) out << app::toQ(meeting) + QStringLiteral(" in ") + start;
        if (!meetings.empty() && !shots.isEmpty())
            app::figureImage(figure.svg, 2.0, Qt::white, labelScale, static_cast<int>(figure.image.width()))
                .save(shots + QStringLiteral("_figure%1.png").arg(place));
        const QRectF view = app::figureViewBox(drawn);
        for (const app::FigureText& text : app::figureTexts(drawn))
            if (!text.halo && !view.contains(text.box))
                out << QStringLiteral("\"%1\" out of the figure in %2").arg(app::toQ(text.content), start);
    }
    // The circuit editor's drawing, shown at its own size or smaller with its texts as measured.
    for (const app::CircuitEditor* editor : page.widget()->findChildren<const app::CircuitEditor*>()) {
        if (!editor->isVisibleTo(&page)) continue;
        const QString start = QStringLiteral("the circuit editor's drawing");
        for (const std::string& meeting : app::labelsMeeting(editor->svg()))
            out << app::toQ(meeting) + QStringLiteral(" in ") + start;
        const QRectF view = app::figureViewBox(editor->svg());
        for (const app::FigureText& text : app::figureTexts(editor->svg()))
            if (!text.halo && !view.contains(text.box))
                out << QStringLiteral("\"%1\" out of %2").arg(app::toQ(text.content), start);
    }
    return out;
}

// Every route in one window of 800 × 600 and of 1024 × 700, in each theme at each text size
// (one ctest entry each, so they run side by side): no widget and no number of a computed result
// lies past the right edge of the view that shows it, the pages need no sideways scrolling, and no
// line of a sheet parts a number or a number from its unit or a word where no hyphen shows, and no
// text of a figure meets another or a stroke of its drawing.
// With TIVALO_SHOTS set to a folder, each page at 800 × 600 is saved there, the window and the
// page's whole content.
TEST_P(PageFitTest, EveryPageFitsItsViewDownTo800By600)
{
    const QString shots = qEnvironmentVariable("TIVALO_SHOTS");
    app::MainWindow& window = openWindow();
    QComboBox* textSize = app::test::settingList(window.settingsPopover(), app::SettingId::textScale);
    const Display display = GetParam();
    app::test::chooseTheme(window, display.theme);
    textSize->setCurrentIndex(textSize->findData(display.scale));
    for (const QSize size : {QSize(800, 600), QSize(1024, 700)}) {
        window.resize(size);
        ASSERT_TRUE(app::test::waitUntil([&] { return window.size() == size; }));
        for (const auto& route : app::pageFactories()) {
            const QString id = app::toQ(route.first);
            SCOPED_TRACE(route.first + " at " + std::to_string(size.width()) + " × " + std::to_string(size.height()) +
                         ", text " + std::to_string(display.scale));
            window.navigate(id);
            app::Page* page = cachedPage(window, id);
            if (!page) continue;  // a route that shows another page
            app::test::settle();
            // As opened, before anything is worked out: at 800 × 600 the page's first visit.
            EXPECT_EQ(page->horizontalScrollBar()->maximum(), 0) << "the page scrolls sideways as opened";
            app::test::computeOrSolve(*page);
            app::test::settle();
            if (auto* tool = dynamic_cast<app::ToolPage*>(page);
                tool && tool->findChild<QPushButton*>(QStringLiteral("primaryButton"))) {
                EXPECT_FALSE(named<app::ResultArea>(*tool, "resultArea")->view()->html().empty())
                    << named<app::SheetView>(*tool, "messageView")->html();
            }
            // Every sheet in whole, and its tables written narrow where they need it.
            EXPECT_TRUE(app::test::waitUntil([page] {
                const auto views = page->widget()->findChildren<app::SheetView*>();
                return std::all_of(views.begin(), views.end(), [](app::SheetView* v) { return v->isComplete(); });
            }));
            app::test::settle();
            const QStringList cut = cutOnTheRight(*page);
            EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral("\n")).toStdString();
            const QStringList parted = valuesParted(*page);
            EXPECT_TRUE(parted.isEmpty()) << parted.join(QStringLiteral("\n")).toStdString();
            const QStringList splitWords = wordsSplit(*page);
            EXPECT_TRUE(splitWords.isEmpty()) << splitWords.join(QStringLiteral("\n")).toStdString();
            const QStringList meeting = figureTextsMeeting(
                *page,
                shots.isEmpty()
                    ? QString()
                    : shots + QStringLiteral("/%1_%2_%3").arg(id).arg(size.width()).arg(qRound(display.scale * 100)));
            EXPECT_TRUE(meeting.isEmpty()) << meeting.join(QStringLiteral("\n")).toStdString();
            if (shots.isEmpty() || size.width() != 800) continue;
            EXPECT_TRUE(app::test::waitUntil([&window] { return !app::test::pageCover(window); }));
            const QString name = shots + QStringLiteral("/%1_%2_%3")
                                             .arg(id)
                                             .arg(qRound(display.scale * 100))
                                             .arg(display.theme == 1 ? "light" : "dark");
            window.grab().save(name + QStringLiteral(".png"));
            page->widget()->grab().save(name + QStringLiteral("_whole.png"));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Light100, PageFitTest, ::testing::Values(Display{1, 1.0}));
INSTANTIATE_TEST_SUITE_P(Light115, PageFitTest, ::testing::Values(Display{1, 1.15}));
INSTANTIATE_TEST_SUITE_P(Light130, PageFitTest, ::testing::Values(Display{1, 1.3}));
INSTANTIATE_TEST_SUITE_P(Dark100, PageFitTest, ::testing::Values(Display{2, 1.0}));
INSTANTIATE_TEST_SUITE_P(Dark115, PageFitTest, ::testing::Values(Display{2, 1.15}));
INSTANTIATE_TEST_SUITE_P(Dark130, PageFitTest, ::testing::Values(Display{2, 1.3}));

// The figures of the page's shown sheets whose SVG holds the text.
std::vector<app::test::ShownFigure> figuresHolding(const app::Page& page, const std::string& text)
{
    std::vector<app::test::ShownFigure> out;
    for (app::test::ShownFigure& figure : app::test::shownFigures(page))
        if (figure.svg.find(text) != std::string::npos) out.push_back(std::move(figure));
    return out;
}

class CircuitFrameFit : public app::test::DisplaySettingsTest {
protected:
    void TearDown() override
    {
        DisplaySettingsTest::TearDown();
        fl::test::resetCircuitState();
    }
};

// An ammeter with a given reading of many digits ("viser 0,0082949 A") in a series group inside a
// parallel group, shown in windows of 800 × 600 and 1024 × 700 at both text sizes: as the editor
// draws it, no text of the drawing meets a group's frame, a wire or another text.
TEST_F(CircuitFrameFit, AMetersLongReadingStaysInsideItsGroups)
{
    app::MainWindow& window = openWindow();
    QComboBox* textSize = app::test::settingList(window.settingsPopover(), app::SettingId::textScale);
    window.navigate(QStringLiteral("kreds"));  // made, with the circuit it starts with
    app::test::settle();
    for (const double scale : {1.0, 1.3})
        for (const QSize size : {QSize(800, 600), QSize(1024, 700)}) {
            SCOPED_TRACE(std::to_string(size.width()) + " × " + std::to_string(size.height()) + ", text " +
                         std::to_string(scale));
            const fl::CNodePtr root = fl::test::useCircuit("S{R,P{S{A,R},R}}");
            root->children[0]->value = "1200";
            const fl::CNodePtr branch = root->children[1]->children[0];
            branch->children[0]->value = "0,0082949";
            branch->children[1]->value = "330";
            root->children[1]->children[1]->value = "470";
            fl::currentCircuit().src["U"] = "12";
            textSize->setCurrentIndex(textSize->findData(scale));
            window.resize(size);
            ASSERT_TRUE(app::test::waitUntil([&] { return window.size() == size; }));
            window.navigate(QStringLiteral("hjem"));  // the page draws the circuit as it is shown
            window.navigate(QStringLiteral("kreds"));
            app::Page* page = cachedPage(window, QStringLiteral("kreds"));
            ASSERT_NE(page, nullptr);
            app::test::settle();
            const std::string reading = "viser 0,0082949 A";
            const auto* editor = page->widget()->findChild<const app::CircuitEditor*>();
            ASSERT_NE(editor, nullptr);
            EXPECT_NE(editor->svg().find(reading), std::string::npos) << reading;
            const QStringList meeting = figureTextsMeeting(*page);
            EXPECT_TRUE(meeting.isEmpty()) << meeting.join(QStringLiteral("\n")).toStdString();
        }
}

// Every straight stroke of the drawing: lines, outlined rectangles' sides and the sides of paths
// drawn of straight pieces ("M x,y L x,y … Z"), each as its stroke is wide.
std::vector<fl::test::StraightStroke> strokesOf(const std::string& svg)
{
    std::vector<fl::test::StraightStroke> out = fl::test::straightStrokes(svg);
    for (const std::string& path : fl::test::tagsNamed(svg, "path")) {
        const std::string d = fl::test::tagAttribute(path, "d");
        const double half = fl::test::tagNumber(path, "stroke-width") / 2;
        std::vector<QPointF> points;
        for (const std::string& piece : app::splitString(app::replaceAll(app::replaceAll(d, "M", "L"), "Z", ""), 'L')) {
            const std::vector<std::string> xy = app::splitString(piece, ',');
            double x = 0, y = 0;
            if (xy.size() == 2 && app::readDouble(xy[0], x) && app::readDouble(xy[1], y)) points.emplace_back(x, y);
        }
        for (std::size_t k = 0; points.size() > 1 && k < points.size(); ++k) {
            const QPointF a = points[k], b = points[(k + 1) % points.size()];
            out.push_back({a.x(), a.y(), b.x(), b.y(), half});
        }
    }
    return out;
}

class NetworkPlugsFigure : public app::test::DisplaySettingsTest {};

// The network plugs' figure in windows of 800 × 600, 1024 × 700 and 1600 × 1000 at every text size:
// as drawn there, its texts stay inside it, none meets another or a stroke of the plugs (taken
// by its box, which for a slanting stroke is more than it covers), and the smallest shows at least
// its own size times the text size.
TEST_F(NetworkPlugsFigure, KeepsItsTextsApartAndReadable)
{
    app::MainWindow& window = openWindow();
    QComboBox* textSize = app::test::settingList(window.settingsPopover(), app::SettingId::textScale);
    for (const double scale : {1.0, 1.15, 1.3})
        for (const QSize size : {QSize(800, 600), QSize(1024, 700), QSize(1600, 1000)}) {
            SCOPED_TRACE(std::to_string(size.width()) + " × " + std::to_string(size.height()) + ", text " +
                         std::to_string(scale));
            textSize->setCurrentIndex(textSize->findData(scale));
            window.resize(size);
            ASSERT_TRUE(app::test::waitUntil([&] { return window.size() == size; }));
            window.navigate(QStringLiteral("install"));
            app::Page* page = cachedPage(window, QStringLiteral("install"));
            ASSERT_NE(page, nullptr);
            app::test::settle();
            const std::vector<app::test::ShownFigure> shown = figuresHolding(*page, "T-568A");
            ASSERT_EQ(shown.size(), 1u);
            const std::string own = app::svgWithInstalledFonts(shown[0].svg);
            const std::string drawn = app::svgAsDrawn(shown[0].svg, shown[0].as.labelPercent / 100.0);
            const QRectF view = app::figureViewBox(drawn);
            EXPECT_EQ(view, app::figureViewBox(own));
            const std::vector<app::FigureText> ownTexts = app::figureTexts(own), drawnTexts = app::figureTexts(drawn);
            ASSERT_EQ(ownTexts.size(), drawnTexts.size());
            const double shownScale = shown[0].image.width() / view.width();
            std::vector<fl::test::DrawnText> texts;
            for (std::size_t k = 0; k < drawnTexts.size(); ++k) {
                const app::FigureText& text = drawnTexts[k];
                if (text.halo) continue;
                SCOPED_TRACE(text.content);
                EXPECT_TRUE(view.contains(text.box));
                EXPECT_GE(text.box.height() * shownScale, ownTexts[k].box.height() * scale - 0.25);
                texts.push_back({text.box.left(), text.box.top(), text.box.right(), text.box.bottom(), text.content});
            }
            ASSERT_GT(texts.size(), 20u);
            for (const std::string& meeting : fl::test::textsThatMeet(texts, strokesOf(own), 1.0))
                ADD_FAILURE() << meeting;
        }
}

}  // namespace
