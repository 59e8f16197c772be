// Figure pictures: font-family lists cut to one installed family before Qt's SVG renderer sees them.
#include "widgets/sheet_images.h"

#include <QFontDatabase>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/registries.h"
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
    fl::clearSheetRegistries();
    fl::formulaFigure(
        formula->figure, {{"V", 36.87}, {"mod", 3}, {"hyp", 5}}, [](const std::string&) { return std::string(); },
        *formula);
    ASSERT_FALSE(fl::figureRegistry().figures.empty());
    const std::string svg = fl::figureRegistry().figures.back();
    fl::clearSheetRegistries();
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
