// Figure pictures: font-family lists cut to one installed family before Qt's SVG renderer sees them.
#include "widgets/sheet_images.h"

#include <QFontDatabase>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <string>

#include "circuit/model/circuit_draw_random_test_support.h"
#include "core/background_work.h"
#include "core/registries.h"
#include "core/wait_test_support.h"
#include "widgets/figure_fit.h"
#include "widgets/sheet.h"
#include "figures/formula_figure.h"
#include "formulas/formula.h"

namespace {

using app::figureImage;
using app::svgWithInstalledFonts;

const char* const kMathList = "'Cambria Math','Times New Roman',serif";
const char* const kUiList = "'Segoe UI',system-ui,sans-serif";

std::string textSvg(const std::string& familyAttribute, const std::string& label)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" height=\"40\" viewBox=\"0 0 300 40\">"
           "<text x=\"10\" y=\"26\" font-size=\"15\" " +
           familyAttribute + ">" + label + "</text></svg>";
}

// The family names of every font-family attribute, in order.
QStringList familiesIn(const std::string& svg)
{
    QStringList out;
    static const QRegularExpression attribute(QStringLiteral("font-family\\s*=\\s*([\"'])(.*?)\\1"));
    for (auto it = attribute.globalMatch(QString::fromStdString(svg)); it.hasNext();) out << it.next().captured(2);
    return out;
}

// Left and right end of everything not in the fill colour; -1, -1 when nothing is.
std::pair<int, int> inkSpan(const QImage& image, const QColor& fill)
{
    int left = -1, right = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(x, y) != fill) {
                if (left < 0) left = x;
                right = x;
                break;
            }
    return {left, right};
}

QImage unfixedImage(const std::string& svg)
{
    QSvgRenderer renderer(QByteArray::fromStdString(svg));
    QImage image(renderer.defaultSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

TEST(SvgFonts, EachListBecomesOneInstalledFamily)
{
    struct Case {
        std::string attribute;
        const char* expected;  // the family when it is installed; nullptr: any installed family
    };
    const Case cases[] = {
        {std::string("font-family=\"") + kMathList + "\"", "Caladea"},  // metric twin, not the math fallback
        {std::string("font-family=\"") + kUiList + "\"", "Liberation Sans"},
        {"font-family=\"'Times New Roman',serif\"", "Liberation Serif"},
        {"font-family=\"Cambria,serif\"", "Caladea"},
        {"font-family='&quot;No Such Font&quot;, Arial, sans-serif'", "Liberation Sans"},
        {"font-family = \"No Such Font\"", nullptr},
        {"font-family=\"serif\"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attribute);
        const std::string svg = textSvg(c.attribute, "mod.kat = 3");
        const std::string fixed = svgWithInstalledFonts(svg);
        const QStringList families = familiesIn(fixed);
        ASSERT_EQ(families.size(), 1);
        EXPECT_TRUE(QFontDatabase::hasFamily(families[0])) << families[0].toStdString();
        EXPECT_FALSE(families[0].contains(',')) << families[0].toStdString();
        if (c.expected && QFontDatabase::hasFamily(c.expected)) {
            EXPECT_EQ(families[0], c.expected);
        }
        // Only the attribute's value changes.
        const std::size_t at = svg.find("font-family");
        EXPECT_EQ(fixed.substr(0, at), svg.substr(0, at));
        EXPECT_EQ(fixed.substr(fixed.find(">mod.kat")), svg.substr(svg.find(">mod.kat")));
        // A second pass (answered from the cache) gives the same.
        EXPECT_EQ(svgWithInstalledFonts(svg), fixed);
    }
}

TEST(SvgFonts, LeavesDocumentsWithoutFamiliesAndOtherNamesAlone)
{
    for (const std::string& svg :
         {std::string("<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"4\"/></svg>"),
          textSvg("data-font-family=\"a,b\"", "font-family=x"), std::string("font-family=\"")}) {
        SCOPED_TRACE(svg);
        EXPECT_EQ(svgWithInstalledFonts(svg), svg);
    }
}

TEST(SvgFonts, LabelDrawsNarrowerThanTheWholeListAsOneName)
{
    ASSERT_TRUE(QFontDatabase::hasFamily("Liberation Serif")) << "install fonts-liberation2";
    const std::string svg = textSvg(std::string("font-family=\"") + kMathList + "\"", "mod.kat = 3 Wijk");
    const auto [beforeLeft, beforeRight] = inkSpan(unfixedImage(svg), Qt::white);
    const auto [afterLeft, afterRight] = inkSpan(figureImage(svg, 1.0, Qt::white), Qt::white);
    ASSERT_GE(afterLeft, 0);
    const int before = beforeRight - beforeLeft, after = afterRight - afterLeft;
    // Laid out for a Times-width face: about 109 px; the default sans drew about 130.
    EXPECT_LT(after, before * 0.9) << before << " " << after;
    EXPECT_LE(after, 112);
}

TEST(SvgFonts, TriangleSideLabelStaysInsideTheFigure)
{
    const fl::Formula* formula = fl::findFormula("sinV");
    ASSERT_NE(formula, nullptr);
    const app::Sheet drawn = app::buildSheet([formula] {
        return fl::formulaFigure(
            formula->figure, {{"V", 36.87}, {"mod", 3}, {"hyp", 5}}, [](const std::string&) { return std::string(); },
            *formula);
    });
    ASSERT_FALSE(drawn.figures.empty());
    const std::string svg = drawn.figures.back();
    // Draw it on a canvas 100 px wider each side, so a label running past the figure's own edge
    // shows instead of being cut off.
    static const QRegularExpression box(QStringLiteral("viewBox=\"0 0 (\\d+) (\\d+)\" width=\"\\1\""));
    const QRegularExpressionMatch match = box.match(QString::fromStdString(svg));
    ASSERT_TRUE(match.hasMatch());
    const int width = match.captured(1).toInt();
    const std::string wide =
        QString::fromStdString(svg)
            .replace(match.capturedStart(), match.capturedLength(),
                     QStringLiteral("viewBox=\"-100 0 %1 %2\" width=\"%1\"").arg(width + 200).arg(match.captured(2)))
            .toStdString();
    const QImage image = figureImage(wide, 1.0, Qt::white);
    ASSERT_EQ(image.width(), width + 200);
    // "mod.kat = 3" sits right of the triangle; in the wide default font it ran past the edge.
    const auto [left, right] = inkSpan(image, Qt::white);
    EXPECT_GE(left, 100);
    EXPECT_LT(right, 100 + width);
}

}  // namespace

namespace {

// The box of every pixel within tolerance of the colour.
QRect inkBox(const QImage& image, const QColor& colour, int tolerance = 40)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                    std::abs(c.blue() - colour.blue()) <=
                tolerance)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

}  // namespace

// The program draws a figure's texts itself, as the outlines of their glyphs: each lands where Qt's
// SVG renderer puts it, in its anchor, sizes, weights and fills, a glyph its font lacks included.
TEST(FigureTexts, LandWhereTheSvgRendererPutsThem)
{
    const std::string family = svgWithInstalledFonts("<text font-family=\"" + std::string(kMathList) + "\">");
    struct Case {
        const char* attributes;
        const char* content;
    };
    const Case cases[] = {
        {"x=\"20\" text-anchor=\"start\" font-size=\"16\"", "U = 230 V"},
        {"x=\"150\" text-anchor=\"middle\" font-size=\"23.9\" font-weight=\"bold\"",
         "R<tspan font-size=\"17.5\">B</tspan> = 52,9 Ω"},
        {"x=\"280\" text-anchor=\"end\" font-size=\"13.5\" font-style=\"italic\"", "Hold   stikket   sådan –"},
        {"x=\"150\" text-anchor=\"middle\" font-size=\"20\"",
         "<tspan fill=\"#0000ff\" font-weight=\"bold\">n = 1,7</tspan> · S"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        const std::string svg =
            "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 300 60\" width=\"300\" "
            "height=\"60\"><text y=\"36\" " +
            std::string(c.attributes) + family.substr(5, family.size() - 6) + " fill=\"#000000\">" + c.content +
            "</text></svg>";
        const QRect drawn = inkBox(figureImage(svg, 1.0, Qt::white), Qt::black, 500);
        const QRect rendered = inkBox(unfixedImage(app::svgWithInstalledFonts(svg)), Qt::black, 500);
        ASSERT_FALSE(rendered.isEmpty());
        EXPECT_LE(std::abs(drawn.left() - rendered.left()), 1) << drawn.left() << " " << rendered.left();
        EXPECT_LE(std::abs(drawn.right() - rendered.right()), 1) << drawn.right() << " " << rendered.right();
        EXPECT_LE(std::abs(drawn.top() - rendered.top()), 1);
        EXPECT_LE(std::abs(drawn.bottom() - rendered.bottom()), 1);
    }
}

// A label's outline copy is drawn its full width under the label: a line through the label shows
// nowhere right beside its glyphs, where it does without the copy.
TEST(FigureTexts, AnOutlineCopyKeepsALineOffTheLabel)
{
    const std::string label = "x=\"150\" y=\"35\" text-anchor=\"middle\" font-family=\"DejaVu Sans\" font-size=\"16\"";
    const auto figure = [&](bool halo) {
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 300 60\" width=\"300\" height=\"60\">"
               "<line x1=\"0\" y1=\"30\" x2=\"300\" y2=\"30\" stroke=\"#ff0000\" stroke-width=\"1.5\"/>" +
               (halo ? "<text " + label +
                           " fill=\"#ffffff\" stroke=\"#ffffff\" stroke-width=\"4\" stroke-linejoin=\"round\">"
                           "I = 2,5 A</text>"
                     : std::string()) +
               "<text " + label + " fill=\"#0000ff\">I = 2,5 A</text></svg>";
    };
    const QImage plain = figureImage(figure(false), 1.0, Qt::white);
    const auto blue = [](const QImage& image, int x, int y) {
        const QColor c = image.pixelColor(std::clamp(x, 0, image.width() - 1), std::clamp(y, 0, image.height() - 1));
        return c.blue() > 150 && c.red() < 150;
    };
    // Line pixels right beside the glyphs of the label as drawn alone: within a pixel of its ink.
    const auto redBesideGlyphs = [&](const QImage& image) {
        int count = 0;
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x) {
                bool beside = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) beside = beside || blue(plain, x + dx, y + dy);
                const QColor c = image.pixelColor(x, y);
                count += beside && !blue(plain, x, y) && c.red() > 200 && c.green() < 120 && c.blue() < 120;
            }
        return count;
    };
    EXPECT_GT(redBesideGlyphs(plain), 5);
    const QImage haloed = figureImage(figure(true), 1.0, Qt::white);
    EXPECT_EQ(redBesideGlyphs(haloed), 0);
    EXPECT_EQ(inkBox(haloed, Qt::blue, 120), inkBox(plain, Qt::blue, 120));
}

// Texts leave the drawing for the program to draw, in their order, each part in its own fill;
// one in a moved group stays, and a figure without texts is left as it is.
TEST(FigureTexts, LeaveTheDrawingInTheirOrder)
{
    const std::string head =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 50\" width=\"100\" height=\"50\">";
    const std::string line = "<line x1=\"0\" y1=\"1\" x2=\"9\" y2=\"1\" stroke=\"#000\"/>";
    const std::string moved = "<g transform=\"rotate(90)\"><text x=\"5\" y=\"5\">M</text></g>";
    const app::FigureLayers layers = app::figureLayers(
        head + line + "<text x=\"5\" y=\"20\" fill=\"#111111\" stroke=\"#ffffff\" stroke-width=\"4\">A</text>" +
        "<g fill=\"#222222\"><text x=\"5\" y=\"30\">B<tspan fill=\"#333333\">C</tspan></text></g>" + moved + "</svg>");
    EXPECT_EQ(layers.drawing, head + line + "<g fill=\"#222222\"></g>" + moved + "</svg>");
    ASSERT_EQ(layers.texts.size(), 3u);
    EXPECT_EQ(layers.texts[0].fill, QColor("#111111"));
    EXPECT_EQ(layers.texts[0].stroke, QColor("#ffffff"));
    EXPECT_EQ(layers.texts[0].strokeWidth, 4);
    EXPECT_EQ(layers.texts[1].fill, QColor("#222222"));
    EXPECT_FALSE(layers.texts[1].stroke.isValid());
    EXPECT_EQ(layers.texts[2].fill, QColor("#333333"));
    EXPECT_LT(layers.texts[1].outline.boundingRect().right(), layers.texts[2].outline.boundingRect().left() + 1);
    const std::string bare = head + line + "</svg>";
    EXPECT_EQ(app::figureLayers(bare).drawing, bare);
    EXPECT_TRUE(app::figureLayers(bare).texts.empty());
}

// A figure's layers made a text at a time, a turn each, are the layers made at once: the same drawing, and each text's
// outline, fill and stroke in the same order.
TEST(FigureTexts, MadeInTurnsAsAtOnce)
{
    int split = 0;
    for (const fl::test::RandomDrawing& drawing : fl::test::randomDrawings(5307, 6)) {
        SCOPED_TRACE(drawing.what);
        const std::string svg = app::svgAsDrawn(drawing.svg, 1.0);
        const app::FigureLayers whole = app::figureLayers(svg);
        app::FigureLayersInTurns turns(svg);
        int calls = 1;
        while (!turns.make(0)) ++calls;
        const app::FigureLayers made = turns.take();
        // A text a call, and one more to find the end.
        EXPECT_EQ(calls > 1, !whole.texts.empty());
        split += calls > 2 ? 1 : 0;
        EXPECT_EQ(made.drawing, whole.drawing);
        ASSERT_EQ(made.texts.size(), whole.texts.size());
        for (std::size_t k = 0; k < whole.texts.size(); ++k) {
            EXPECT_TRUE(made.texts[k].outline == whole.texts[k].outline) << "text " << k;
            EXPECT_EQ(made.texts[k].fill, whole.texts[k].fill);
            EXPECT_EQ(made.texts[k].stroke, whole.texts[k].stroke);
            EXPECT_EQ(made.texts[k].strokeWidth, whole.texts[k].strokeWidth);
        }
    }
    EXPECT_GT(split, 2);
}

// Figures drawn ahead: the outlines made on this thread, the painting on the background work,
// many at once; each comes out pixel for pixel as drawn here whole, at the scales and widths a
// sheet asks for.
TEST(FigureDrawing, PaintedOnTheBackgroundWorkAsOnTheWindowsThread)
{
    struct Job {
        std::string what;
        app::FigureLayers layers;
        double ratio;
        int width;
        QImage here, ahead;
    };
    const struct {
        double labelScale, ratio;
        int width;
    } ways[] = {{1.0, 1.0, 0}, {1.41, 2.0, 0}, {2.5, 1.5, 300}};
    std::vector<Job> jobs;
    for (const fl::test::RandomDrawing& drawing : fl::test::randomDrawings(8124, 4)) {
        for (const auto& way : ways) {
            app::FigureLayers layers = app::figureLayersAsDrawn(drawing.svg, way.labelScale);
            ASSERT_TRUE(app::rasterOnly(layers)) << drawing.what;
            const QImage here = app::figureImage(drawing.svg, way.ratio, Qt::transparent, way.labelScale, way.width);
            jobs.push_back({drawing.what, std::move(layers), way.ratio, way.width, here, QImage()});
        }
    }
    std::atomic<int> done{0};
    {
        app::BackgroundWork work;
        for (Job& job : jobs)
            work.run([&job, &done] {
                job.ahead = app::drawnFigure(job.layers, job.ratio, Qt::transparent, job.width);
                ++done;
            });
        ASSERT_TRUE(app::test::waitUntil([&] { return done.load() == static_cast<int>(jobs.size()); }, 120000));
    }
    int withTexts = 0;
    for (const Job& job : jobs) {
        SCOPED_TRACE(job.what + " at " + std::to_string(job.ratio) + ", width " + std::to_string(job.width));
        ASSERT_FALSE(job.here.isNull());
        EXPECT_TRUE(job.ahead == job.here);
        withTexts += job.layers.texts.empty() ? 0 : 1;
    }
    EXPECT_GT(withTexts, static_cast<int>(jobs.size()) / 2);
}
