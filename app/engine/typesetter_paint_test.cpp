/*
 * Checks what the typesetter really draws, where its measuring counterpart is covered by layout
 * arithmetic. A parsed formula is painted through a QPainter onto a device whose engine stores
 * each text, line and polyline as a record, with the pen in force at that moment. The tests then
 * compare those records with positions built from the widths, ascents and descents that the same
 * typesetter measures. The last tests render to an image instead and look at its size, margins and
 * pixels.
 */
#include "engine/typesetter.h"

#include <gtest/gtest.h>

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <cmath>
#include <memory>

#include "core/theme.h"
#include "core/display_scope_test_support.h"
#include "engine/parser.h"

namespace app {
namespace {

// Size handed to the typesetter in these tests. Most expected offsets are fractions of it: an
// exponent is set at 0.72 * 18 = 12.96, which gives a 13-pixel font.
constexpr double s = 18;
const QFont::Style upright = QFont::StyleNormal;
const QFont::Style italic = QFont::StyleItalic;

// What the typesetter asked the painter to draw, in order.
struct Drawn {
    // Decides which of the fields below carry data; the others keep their empty or zero values.
    enum Kind { Text, Line, Polyline } kind;
    QString text;             // Text
    QPointF at;               // Text: baseline start
    int pixelSize = 0;        // Text
    bool italic = false;      // Text
    QVector<QPointF> points;  // Line, Polyline
    double penWidth = 0;      // Line, Polyline
    QColor colour;
};

// Stands in for a real paint backend and keeps the calls in the order they arrive. It claims all
// features so that QPainter passes the primitives on instead of emulating them by other means.
class RecordingEngine : public QPaintEngine {
public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override
    {
        // The painter reports state changes separately from the drawing calls, and the pen in the
        // state is meaningful only when its dirty flag is set. It is therefore kept for the draws
        // that follow.
        if (state.state() & QPaintEngine::DirtyPen) pen_ = state.pen();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    Type type() const override { return QPaintEngine::User; }

    // Without this override the base class would turn the glyphs into outlines and the string
    // would be lost.
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        Drawn d{Drawn::Text, item.text(), p, item.font().pixelSize(), item.font().style() == QFont::StyleItalic, {},
                0,           pen_.color()};
        drawn.push_back(d);
    }
    // The painter may hand over several segments at once; each becomes a record of its own, so
    // tests can count lines.
    void drawLines(const QLineF* lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            drawn.push_back(
                {Drawn::Line, {}, {}, 0, false, {lines[i].p1(), lines[i].p2()}, pen_.widthF(), pen_.color()});
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        // Only open polylines are recorded, which is how the radical sign arrives. Filled polygons
        // leave no trace in the list.
        if (mode != PolylineMode) return;
        drawn.push_back(
            {Drawn::Polyline, {}, {}, 0, false, QVector<QPointF>(points, points + count), pen_.widthF(), pen_.color()});
    }

    std::vector<Drawn> drawn;

private:
    QPen pen_;
};

class RecordingDevice : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &engine; }
    // Mutable because paintEngine() is const but has to give out a pointer through which the
    // painter changes the engine.
    mutable RecordingEngine engine;

protected:
    // Describes a 2000 by 2000 pixel surface at 96 dpi. The device pixel ratio is 1, so the
    // coordinates given to the painter reach the engine unscaled and can be compared directly.
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
        case PdmHeight:
            return 2000;
        case PdmWidthMM:
        case PdmHeightMM:
            return 500;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // This metric is a fixed-point number: Qt divides it by the same scale, so returning
            // the scale itself means a ratio of 1.
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return 0;
        }
    }
};

// googletest builds a new fixture for each test, so a test may change the typesetter, as the image
// test does with its colour, without affecting the others.
class TypesetterPaint : public ::testing::Test {
protected:
    MathTypesetter t{formulaFont(13), QColor(0x1b, 0x1f, 0x24)};
    DisplaySettingsScope display{true, app::RoundingMode::precise};
    // Neither is zero, so a drawing that left out its origin would miss the expected positions.
    const double x0 = 40, y0 = 100;  // pen and baseline of every test drawing

    // Paints the tree onto a recording device; returns the advance.
    double paint(const fl::NodePtr& node, std::vector<Drawn>& drawn, double size = s) const
    {
        RecordingDevice device;
        QPainter painter(&device);
        const double advance = t.paint(painter, node, x0, y0, size);
        // The painter is finished before the records are copied and while its device still exists.
        // The copy replaces whatever the caller's list held, so one vector can serve several
        // drawings.
        painter.end();
        drawn = device.engine.drawn;
        return advance;
    }
    double w(const QString& text, double size = s, QFont::Style style = upright) const
    {
        // The advance width of a single run in one font; names with markup go through measureRich
        // instead.
        return t.measureText(text, size, style).width;
    }
    MathBox box(const std::string& formula, double size = s) const { return t.measure(fl::parseExpr(formula), size); }
};

// Returns the first record whose whole string matches, or null. The operators are drawn with their
// spaces, so a plus sign must be looked up as " + ". The pointer aims into the vector and holds
// only while that is unchanged.
const Drawn* findText(const std::vector<Drawn>& drawn, const QString& text)
{
    for (const Drawn& d : drawn)
        if (d.kind == Drawn::Text && d.text == text) return &d;
    return nullptr;
}

std::vector<const Drawn*> ofKind(const std::vector<Drawn>& drawn, Drawn::Kind kind)
{
    // Keeps the drawing order; the pointers refer to the caller's vector, which must outlive them.
    std::vector<const Drawn*> out;
    for (const Drawn& d : drawn)
        if (d.kind == kind) out.push_back(&d);
    return out;
}

void expectPoint(const QPointF& got, double x, double y)
{
    // Line and polyline points arrive as doubles without the rounding that text positions get,
    // hence the much tighter tolerance.
    EXPECT_NEAR(got.x(), x, 1e-9);
    EXPECT_NEAR(got.y(), y, 1e-9);
}

// Text positions reach the paint engine in the toolkit's 1/64-pixel fixed point.
void expectTextAt(const Drawn* text, double x, double y)
{
    // A fatal assertion in a helper leaves only the helper. Tests that go on to dereference the
    // record therefore assert it themselves first.
    ASSERT_TRUE(text);
    EXPECT_NEAR(text->at.x(), x, 1.0 / 64);
    EXPECT_NEAR(text->at.y(), y, 1.0 / 64);
}

// Whatever the formula, the pen ends where the layout's box ends, and every text and line lies in the box.
TEST_F(TypesetterPaint, PaintingStaysInsideTheLayoutBox)
{
    const char* formulas[] = {
        "U_N",         "2.5*x",        "a+b-c",        "-a+(b+c)", "(a+b)*c",         "a/b",
        "(a+b)/(c*d)", "1/(2*PI*f*C)", "x**(y**z)",    "(a+b)**2", "sqrt(R**2+X**2)", "sqrt(1/x)",
        "sin(30)",     "asin(0.5)",    "cos(phi)*U/I", "2**(1/x)", "sqrt(sqrt(x))",   "I_1/(I_2+3)**0.5",
    };
    for (const char* f : formulas) {
        SCOPED_TRACE(f);
        const fl::NodePtr tree = fl::parseExpr(f);
        const MathBox b = t.measure(tree, s);
        std::vector<Drawn> drawn;
        // The advance returned by painting must equal the measured width, because surrounding
        // parts are placed by the measured one.
        EXPECT_NEAR(paint(tree, drawn), b.width, 1e-9);
        ASSERT_FALSE(drawn.empty());
        const double eps = 1e-9;
        for (const Drawn& d : drawn) {
            EXPECT_EQ(d.colour, t.colour);
            if (d.kind == Drawn::Text) {
                SCOPED_TRACE(d.text.toStdString());
                const double fixedPoint = 1.0 / 64;
                EXPECT_GE(d.at.x(), x0 - fixedPoint);
                EXPECT_LE(d.at.x(), x0 + b.width + fixedPoint);
                EXPECT_GE(d.at.y(), y0 - b.ascent - fixedPoint);
                EXPECT_LE(d.at.y(), y0 + b.descent + fixedPoint);
            } else {
                for (const QPointF& p : d.points) {
                    EXPECT_GE(p.x(), x0 - eps);
                    EXPECT_LE(p.x(), x0 + b.width + eps);
                    EXPECT_GE(p.y(), y0 - b.ascent - eps);
                    EXPECT_LE(p.y(), y0 + b.descent + eps);
                }
            }
        }
    }
}

// The narrow numerator is centred, the bar is inset 0.1 s at both ends, and the rows come first.
TEST_F(TypesetterPaint, FractionCentresRowsAndInsetsTheBar)
{
    std::vector<Drawn> drawn;
    paint(fl::parseExpr("2/(a+b)"), drawn);
    const MathBox frac = box("2/(a+b)"), top = box("2"), bottom = box("a+b");
    // The fraction bar runs 0.33 s above the baseline: 100 − 5.94 = 94.06.
    const double axis = y0 - 0.33 * s;

    const Drawn* two = findText(drawn, QStringLiteral("2"));
    ASSERT_TRUE(two);
    // The lowest edge of the numerator stays 0.18 s = 3.24 above the bar, so its baseline is
    // higher by its own descent as well. The denominator below mirrors this with its ascent.
    expectTextAt(two, x0 + (frac.width - top.width) / 2, axis - 0.18 * s - top.descent);
    const Drawn* a = findText(drawn, QStringLiteral("a"));
    ASSERT_TRUE(a);
    expectTextAt(a, x0 + (frac.width - bottom.width) / 2, axis + 0.18 * s + bottom.ascent);
    EXPECT_TRUE(a->italic);
    EXPECT_FALSE(two->italic);

    const auto lines = ofKind(drawn, Drawn::Line);
    ASSERT_EQ(lines.size(), 1u);
    expectPoint(lines[0]->points[0], x0 + 0.1 * s, axis);
    expectPoint(lines[0]->points[1], x0 + frac.width - 0.1 * s, axis);
    // The bar is 0.06 of the size thick: 0.06 * 18 = 1.08.
    EXPECT_NEAR(lines[0]->penWidth, 1.08, 1e-12);
    // The bar is 0.3 s longer than the wider row.
    EXPECT_NEAR(lines[0]->points[1].x() - lines[0]->points[0].x(), bottom.width + 0.3 * s, 1e-9);
    // The bar being the last record shows that both rows were painted before it.
    EXPECT_EQ(drawn.back().kind, Drawn::Line);
}

// Each level is placed by the size of its own base, not by the outermost size. The first exponent
// rises 0.45 * 18 = 8.1 to a baseline of 91.9, the second a further 0.45 * 12.96 = 5.832 to
// 86.068. The gaps before them shrink likewise, from 0.9 to 0.648.
TEST_F(TypesetterPaint, NestedExponentsAreRaisedAndSmaller)
{
    std::vector<Drawn> drawn;
    paint(fl::parseExpr("x**(y**z)"), drawn);
    const double s1 = 0.72 * s;
    const double wx = t.measureRich(QStringLiteral("x"), s, true).width;
    const double wy = t.measureRich(QStringLiteral("y"), s1, true).width;
    struct Expect {
        const char* text;
        double x, y;
        int pixels;
    };
    const Expect expected[] = {
        {"x", x0, y0, 18},
        {"y", x0 + wx + 0.05 * s, y0 - 0.45 * s, 13},
        {"z", x0 + wx + 0.05 * s + wy + 0.05 * s1, y0 - 0.45 * s - 0.45 * s1, 9},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.text);
        const Drawn* d = findText(drawn, QString::fromUtf8(e.text));
        ASSERT_TRUE(d);
        expectTextAt(d, e.x, e.y);
        EXPECT_EQ(d->pixelSize, e.pixels);
        EXPECT_TRUE(d->italic);
    }
}

// In an exponent (size 12.96) the bar would be 0.78 wide: it is held at 1.
TEST_F(TypesetterPaint, LineWidthHasAFloorOfOnePixel)
{
    std::vector<Drawn> drawn;
    paint(fl::parseExpr("2**(1/x)"), drawn);
    const auto lines = ofKind(drawn, Drawn::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(lines[0]->penWidth, 1.0);
    const Drawn* one = findText(drawn, QStringLiteral("1"));
    ASSERT_TRUE(one);
    // The rows of a fraction keep the size of the fraction itself: the 1 is set at 12.96, rounded
    // to 13, not reduced again.
    EXPECT_EQ(one->pixelSize, 13);
}

TEST_F(TypesetterPaint, RadicalSignAndOverbarFollowTheRadicand)
{
    std::vector<Drawn> drawn;
    const double advance = paint(fl::parseExpr("sqrt(x+1)"), drawn);
    const MathBox arg = box("x+1");
    // The sign takes 0.75 * 18 = 13.5 of width, and its height follows the full box of the
    // radicand.
    const double r = 0.75 * s, H = arg.ascent + arg.descent;
    // The overbar clears the ascent of the radicand by 0.12 s = 2.16, while the sign's lowest
    // point touches its descent.
    const double top = y0 - arg.ascent - 0.12 * s, bottom = y0 + arg.descent;
    const auto signs = ofKind(drawn, Drawn::Polyline);
    ASSERT_EQ(signs.size(), 1u);
    ASSERT_EQ(signs[0]->points.size(), 4);
    // The four points trace one stroke: the short left tip, a little under half the height up,
    // down to the foot, up to the top and along the overbar. Its end is also where the pen ends,
    // as the advance below confirms.
    expectPoint(signs[0]->points[0], x0 + 0.1 * r, bottom - 0.45 * H);
    expectPoint(signs[0]->points[1], x0 + 0.4 * r, bottom);
    expectPoint(signs[0]->points[2], x0 + 0.95 * r, top);
    expectPoint(signs[0]->points[3], x0 + r + arg.width + 0.15 * s, top);
    EXPECT_NEAR(signs[0]->penWidth, 1.08, 1e-12);
    EXPECT_NEAR(advance, r + arg.width + 0.15 * s, 1e-9);
    // The sign comes before the radicand, which starts 0.05 s after it.
    EXPECT_EQ(drawn.front().kind, Drawn::Polyline);
    const Drawn* x = findText(drawn, QStringLiteral("x"));
    ASSERT_TRUE(x);
    expectTextAt(x, x0 + r + 0.05 * s, y0);
}

TEST_F(TypesetterPaint, BracketsAndSignsSitWhereTheLayoutCountsThem)
{
    std::vector<Drawn> drawn;
    paint(fl::parseExpr("(a+b)*c"), drawn);
    const double bracket = w("("), inner = box("a+b").width;
    const Drawn* open = findText(drawn, QStringLiteral("("));
    const Drawn* close = findText(drawn, QStringLiteral(")"));
    const Drawn* dot = findText(drawn, QStringLiteral(" · "));
    const Drawn* c = findText(drawn, QStringLiteral("c"));
    // All four are checked before any is used, since findText gives null for a missing string.
    ASSERT_TRUE(open && close && dot && c);
    expectTextAt(open, x0, y0);
    expectTextAt(close, x0 + bracket + inner, y0);
    // The closing bracket is advanced by the width of "(".
    expectTextAt(dot, x0 + 2 * bracket + inner, y0);
    expectTextAt(c, x0 + 2 * bracket + inner + w(" · "), y0);
    const Drawn* plus = findText(drawn, QStringLiteral(" + "));
    ASSERT_TRUE(plus);
    // Variables are italic but operators are upright, so their widths are measured with the
    // default style.
    EXPECT_FALSE(plus->italic);
}

// The degree sign depends on both the function and its argument: sin and tan with a bare number
// get one, while a variable, a negative number, or a number inside sqrt or log does not.
TEST_F(TypesetterPaint, DegreeSignOnlyAfterAPlainNumberInSinCosTan)
{
    struct Case {
        const char* formula;
        bool degree;
    };
    const Case cases[] = {{"sin(30)", true},   {"tan(45)", true},  {"sin(x)", false},
                          {"sqrt(30)", false}, {"log(30)", false}, {"sin(-30)", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        std::vector<Drawn> drawn;
        paint(fl::parseExpr(c.formula), drawn);
        const Drawn* degree = findText(drawn, QStringLiteral("°"));
        EXPECT_EQ(degree != nullptr, c.degree);
        if (!degree) continue;
        const Drawn* close = findText(drawn, QStringLiteral(")"));
        ASSERT_TRUE(close);
        // The sign sits directly before the closing bracket, so the two are one sign width apart.
        // Both positions are rounded to 1/64, which doubles the tolerance.
        EXPECT_NEAR(close->at.x() - degree->at.x(), w("°"), 2.0 / 64);
    }
}

TEST_F(TypesetterPaint, SubscriptOfANameIsUprightSmallerAndLower)
{
    std::vector<Drawn> drawn;
    const double advance = paint(fl::parseExpr("I_N"), drawn);
    // Fatal on purpose, as the records are indexed below: the name comes first, then its
    // subscript.
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].text, QStringLiteral("I"));
    EXPECT_TRUE(drawn[0].italic);
    EXPECT_EQ(drawn[0].pixelSize, 18);
    expectTextAt(&drawn[0], x0, y0);
    EXPECT_EQ(drawn[1].text, QStringLiteral("N"));
    EXPECT_FALSE(drawn[1].italic);
    EXPECT_EQ(drawn[1].pixelSize, 13);
    // The subscript follows the name without a gap, 0.25 * 18 = 4.5 below the baseline.
    expectTextAt(&drawn[1], x0 + w("I", s, italic), y0 + 0.25 * s);
    EXPECT_NEAR(advance, w("I", s, italic) + w("N", 0.72 * s), 1e-9);
}

// --- the image ---------------------------------------------------------------------------------

bool transparent(const QImage& image, int x, int y)
{
    // Only an alpha of exactly zero counts; a faint glyph edge is already paint.
    return qAlpha(image.pixel(x, y)) == 0;
}

TEST_F(TypesetterPaint, ImageSizeMarginAndRatio)
{
    struct Case {
        const char* formula;
        double ratio;
    };
    const Case cases[] = {{"U_N", 1},          {"U_N", 2},          {"U_N", 3},
                          {"1/(2*PI*f*C)", 1}, {"1/(2*PI*f*C)", 2}, {"sqrt(R**2+X**2)", 1.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.formula) + " at " + std::to_string(c.ratio));
        const MathBox b = box(c.formula);
        const QImage image = renderExpression(t, fl::parseExpr(c.formula), s, c.ratio);
        EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(image.devicePixelRatio(), c.ratio);
        // The margins add 0.25 s = 4.5 in each direction, and the size is rounded up in device
        // pixels. A box 20 wide at ratio 3 gives 24.5 * 3 = 73.5, hence 74 pixels, or 24.67
        // logical ones.
        EXPECT_EQ(image.width(), static_cast<int>(std::ceil((b.width + 4.5) * c.ratio)));
        EXPECT_EQ(image.height(), static_cast<int>(std::ceil((b.ascent + b.descent + 4.5) * c.ratio)));
        // The same logical size at every ratio, to within one device pixel.
        EXPECT_NEAR(image.deviceIndependentSize().width(), b.width + 4.5, 1 / c.ratio);
        EXPECT_NEAR(image.deviceIndependentSize().height(), b.ascent + b.descent + 4.5, 1 / c.ratio);
    }
}

// Nothing but the formula is painted, on a transparent ground; where it covers a pixel fully the
// pixel has the given colour (glyph edges are blended by the toolkit's text gamma).
TEST_F(TypesetterPaint, ImageIsTransparentExceptTheFormulaInItsColour)
{
    // Set after construction and different from the fixture's colour, so the image has to use the
    // colour as it stands when rendering.
    t.colour = QColor(0x24, 0x57, 0xd6);
    for (double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        const QImage image = renderExpression(t, fl::parseExpr("(a+b)/sqrt(c)"), s, ratio);
        const int W = image.width(), H = image.height();
        // The corners lie in the margin, which no part of the formula reaches.
        EXPECT_TRUE(transparent(image, 0, 0) && transparent(image, W - 1, 0) && transparent(image, 0, H - 1) &&
                    transparent(image, W - 1, H - 1));
        int solid = 0, clear = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                // pixel() returns the colour with the premultiplication undone, so a fully covered
                // pixel can be compared with the plain colour. Partly covered ones are counted in
                // neither group.
                const QRgb p = image.pixel(x, y);
                if (qAlpha(p) == 0) {
                    ++clear;
                    EXPECT_EQ(p, 0u) << x << "," << y;  // premultiplied transparent is all zero
                } else if (qAlpha(p) == 255) {
                    ++solid;
                    EXPECT_EQ(p, t.colour.rgba()) << x << "," << y;
                }
            }
        // Covered area grows with the square of the ratio: more than 20 pixels at 1, more than 80
        // at 2.
        EXPECT_GT(solid, 20 * ratio * ratio);
        EXPECT_GT(clear, W * H / 2);  // the ground stays clear
    }
}

// The formula's origin is 0.1 s from the left and 0.12 s above its ascent: the bar of 1/x lies
// at ascent + 0.12 s − 0.33 s and starts 0.2 s from the image's left edge.
TEST_F(TypesetterPaint, ImagePlacesTheFormulaAtTheMargin)
{
    const MathBox b = box("1/x");
    const double barY = b.ascent + 0.12 * s - 0.33 * s;
    const double barMid = 0.1 * s + b.width / 2;
    for (double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        const QImage image = renderExpression(t, fl::parseExpr("1/x"), s, ratio);
        // Truncation picks the pixel row that holds the bar's centre line. Even if that line falls
        // on the row's edge, a stroke 1.08 thick covers 0.54 of it, an alpha of about 137, which
        // is why the limit of 128 holds.
        const int row = static_cast<int>(barY * ratio);
        EXPECT_GT(qAlpha(image.pixel(static_cast<int>(barMid * ratio), row)), 128);
        // Left of the bar's cap (from 0.2 s − 0.54 px) nothing is painted on its row.
        for (int x = 0; x < static_cast<int>(0.12 * s * ratio); ++x) EXPECT_TRUE(transparent(image, x, row)) << x;
    }
}

}  // namespace
}  // namespace app
