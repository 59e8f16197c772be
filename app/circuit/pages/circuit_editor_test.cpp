#include "circuit/pages/circuit_editor.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "circuit/model/circuit_draw.h"
#include "circuit/model/circuit_text_test_support.h"
#include "core/palette.h"
#include "core/qt_convert.h"
#include "widgets/figure_fit.h"
#include "widgets/sheet_images.h"

using app::CircuitEditor;

namespace {

// S{R1, P A{R2, S B{R3, R4}}} in DC, worked out by hand from the layout rules: the document is
// 538 x 392; R1's box is at (62, 34), the parallel frame at (180, 14) 304 x 288, R2's box at
// (208, 34), the inner series frame at (210, 156) 244 x 138, R3's box at (216, 176).
constexpr double docW = 538, docH = 392;

class CircuitEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fl::test::resetCircuitState();
        app::currentPalette() = app::lightPalette();
        root = fl::test::useCircuit("S{R,P{R,S{R,R}}}");
        editor.refresh();
        editor.show();
    }
    void TearDown() override { fl::test::resetCircuitState(); }

    std::string idOf(const std::string& name) { return fl::test::findByName(root, name)->id; }

    // Widget pixel of a point in SVG units at the editor's current width.
    QPoint at(double x, double y) const
    {
        const double s = std::min(docW, static_cast<double>(editor.width())) / docW;
        return QPoint(static_cast<int>(std::lround(x * s)), static_cast<int>(std::lround(y * s)));
    }

    QString clickAt(QPoint p)
    {
        QSignalSpy spy(&editor, &CircuitEditor::selected);
        QTest::mouseClick(&editor, Qt::LeftButton, Qt::NoModifier, p);
        EXPECT_EQ(spy.count(), 1);
        return spy.isEmpty() ? QString("<none>") : spy.takeFirst().at(0).toString();
    }

    void moveTo(QPoint p)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(p), editor.mapToGlobal(QPointF(p)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(&editor, &move);
    }

    // How far the painted pixel is from the background colour, summed over the channels.
    int tintAt(QPoint p)
    {
        const QColor painted = editor.grab().toImage().pixelColor(p);
        const QColor bg = app::qcolor(app::currentPalette().bg);
        return std::abs(painted.red() - bg.red()) + std::abs(painted.green() - bg.green()) +
               std::abs(painted.blue() - bg.blue());
    }

    fl::CNodePtr root;
    CircuitEditor editor;
};

TEST_F(CircuitEditorTest, ClicksSelectTheNodeUnderThePointerAtEveryWidth)
{
    struct Case {
        double x, y;       // SVG units
        const char* name;  // "" for no node
    };
    const Case cases[] = {
        {120, 86, "R1"},                    // a component in the root series
        {266, 86, "R2"},                    // a branch of the parallel group
        {274, 220, "R3"},                   // inside both frames: the component wins
        {390, 220, "R4"}, {213, 160, "B"},  // the inner frame above R3: the innermost group
        {184, 20, "A"},                     // the outer frame left of R2
        {195, 200, "A"},                    // between the rail and the inner frame
        {40, 200, ""},                      // inside the drawing, on no region (the root has none)
        {269, 360, ""},                     // the source label
    };
    for (int width : {538, 900, 420, 300}) {
        editor.resize(width, 600);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(width) + " px at " + std::to_string(c.x) + "," + std::to_string(c.y));
            const std::string want = *c.name ? idOf(c.name) : "";
            EXPECT_EQ(app::toStd(clickAt(at(c.x, c.y))), want);
        }
    }
}

TEST_F(CircuitEditorTest, EdgesCountAsInsideAndNothingBeyondTheDrawing)
{
    editor.resize(900, 600);                                 // natural size: one widget pixel per SVG unit
    EXPECT_EQ(app::toStd(clickAt({62, 34})), idOf("R1"));    // R1's top-left corner
    EXPECT_EQ(app::toStd(clickAt({178, 146})), idOf("R1"));  // its bottom-right corner
    EXPECT_EQ(app::toStd(clickAt({180, 200})), idOf("A"));   // the outer frame's left edge
    EXPECT_EQ(app::toStd(clickAt({700, 50})), "");           // right of the drawing
    EXPECT_EQ(app::toStd(clickAt({100, 500})), "");          // below it
}

TEST_F(CircuitEditorTest, ScaledClicksFollowTheDrawingNotTheWidgetPixels)
{
    editor.resize(269, 600);  // half size
    // SVG point (120, 86) is R1; the same widget pixel at natural size would be R1 too, so
    // take one that only the halved drawing puts on R3: widget (137, 110) = SVG (274, 220).
    EXPECT_EQ(app::toStd(clickAt({137, 110})), idOf("R3"));
    EXPECT_EQ(app::toStd(clickAt({300, 100})), "");  // right of the halved drawing
}

TEST_F(CircuitEditorTest, SizeFollowsTheDrawing)
{
    CircuitEditor fresh;
    EXPECT_EQ(fresh.sizeHint(), QSize(400, 200));
    EXPECT_EQ(editor.sizeHint(), QSize(538, 392));
    editor.resize(300, 100);
    EXPECT_EQ(editor.minimumHeight(), static_cast<int>(300 * docH / docW));
    editor.resize(900, 100);
    EXPECT_EQ(editor.minimumHeight(), 392);

    // A drawing wider than 880 is hinted at 880, its height in proportion.
    fl::test::useCircuit("S{R,R,R,R,R,R,R,R}");  // 8 x 116 + 114 = 1042 wide, 212 high
    editor.refresh();
    EXPECT_EQ(editor.sizeHint(), QSize(880, static_cast<int>(std::ceil(880.0 * 212 / 1042))));
}

TEST_F(CircuitEditorTest, HoverHighlightFollowsTheMouse)
{
    editor.resize(900, 600);
    const QPoint inR1(70, 130);      // inside R1's box, clear of its symbol and texts
    const QPoint inFrame(190, 290);  // inside the parallel frame only
    ASSERT_EQ(tintAt(inR1), 0);
    ASSERT_EQ(tintAt(inFrame), 0);

    moveTo(inR1);
    EXPECT_EQ(editor.cursor().shape(), Qt::PointingHandCursor);
    const int componentTint = tintAt(inR1);
    EXPECT_GT(componentTint, 0);
    EXPECT_EQ(tintAt(inFrame), 0);

    moveTo(inFrame);
    const int groupTint = tintAt(inFrame);
    EXPECT_GT(groupTint, 0);
    EXPECT_LT(groupTint, componentTint);  // a group is highlighted more faintly
    EXPECT_EQ(tintAt(inR1), 0);

    moveTo({40, 200});  // empty space
    EXPECT_EQ(editor.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(tintAt(inFrame), 0);

    moveTo(inR1);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&editor, &leave);
    EXPECT_EQ(tintAt(inR1), 0);
}

TEST_F(CircuitEditorTest, RefreshShowsTheChangedCircuitAndDropsTheOldHover)
{
    editor.resize(900, 600);
    moveTo({70, 130});
    ASSERT_GT(tintAt({70, 130}), 0);
    fl::test::useCircuit("S{C}");
    editor.refresh();
    EXPECT_EQ(editor.sizeHint(), QSize(230, 212));
    EXPECT_EQ(tintAt({70, 130}), 0);
    EXPECT_EQ(app::toStd(clickAt({120, 60})), fl::currentCircuit().root->children[0]->id);
    EXPECT_EQ(app::toStd(clickAt({300, 60})), "");
}

TEST_F(CircuitEditorTest, BeforeTheFirstRefreshOnlyTheBackgroundIsPainted)
{
    CircuitEditor fresh;
    fresh.resize(400, 200);
    const QImage image = fresh.grab().toImage();
    const QColor bg = app::qcolor(app::currentPalette().bg);
    for (QPoint p : {QPoint(5, 5), QPoint(200, 100), QPoint(395, 195)}) EXPECT_EQ(image.pixelColor(p), bg);
    QSignalSpy spy(&fresh, &CircuitEditor::selected);
    QTest::mouseClick(&fresh, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.takeFirst().at(0).toString(), QString());
}

// Six parts in series, shown at the width a window of 800 × 600 leaves the drawing: the labels
// keep their own size where the drawing has room for them (they stood at half of it, 8 px, with
// the room below empty), no label meeting another or a stroke, and a click on a part still
// chooses it.
TEST_F(CircuitEditorTest, ANarrowedDrawingKeepsItsLabelsLarge)
{
    fl::test::useCircuit("S{R,R,R,R,R,R}");
    editor.refresh();
    const std::string own = app::svgWithInstalledFonts(
        fl::circuitSvg(fl::currentCircuit(), nullptr, nullptr, nullptr, nullptr, nullptr, fl::Selection::marked));
    for (const int width : {424, 476}) {
        SCOPED_TRACE(width);
        editor.resize(width, 300);
        const QRectF box = app::figureViewBox(editor.svg());
        ASSERT_GT(box.width(), width) << "the drawing is narrowed";
        const double scale = width / box.width();
        const std::vector<app::FigureText> shown = app::figureTexts(editor.svg()), natural = app::figureTexts(own);
        ASSERT_EQ(shown.size(), natural.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            SCOPED_TRACE(shown[i].content);
            EXPECT_GE(shown[i].box.height() * scale, 0.95 * natural[i].box.height());
        }
        EXPECT_TRUE(app::labelsMeeting(editor.svg()).empty());
        // Each part's middle, from its place in the drawing, shown where the drawing is.
        std::vector<fl::HitRegion> regions;
        fl::circuitSvg(fl::currentCircuit(), nullptr, nullptr, &regions, nullptr, nullptr, fl::Selection::marked);
        for (const fl::HitRegion& r : regions) {
            const QPointF middle((r.x + r.w / 2 - box.x()) * scale, (r.y + r.h / 2 - box.y()) * scale);
            EXPECT_EQ(app::toStd(clickAt(middle.toPoint())), r.id);
        }
    }
}

// The drawing lies on the canvas in either theme: no part of it (the gap in a source's wire, a
// part's body) shows the colour of a card, which would stand out as a box around the source.
TEST_F(CircuitEditorTest, NothingIsPaintedInTheCardColour)
{
    editor.resize(560, 420);
    for (const app::Palette& palette : {app::lightPalette(), app::darkPalette()}) {
        app::currentPalette() = palette;
        const QImage image = editor.grab().toImage();
        const QColor card = app::qcolor(palette.panel);
        int carded = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) carded += image.pixelColor(x, y) == card;
        EXPECT_EQ(carded, 0) << palette.panel;
    }
    app::currentPalette() = app::lightPalette();
}

}  // namespace
