// Every installation reference figure is well-formed XML that Qt's SVG renderer draws without
// complaint, in both themes, and every label stays inside its figure in the fonts Linux has.
#include "core/registries.h"
#include "core/strings.h"
#include "reference/content/conductor_colours.h"
#include "reference/content/meter_placement.h"
#include "reference/content/network_cable.h"
#include "reference/content/symbols.h"
#include "widgets/sheet_images.h"

#include "core/xml_wellformed_test_support.h"
#include "figures/svg_reading_test_support.h"
#include "figures/svg_render_test_support.h"

#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

void drawEveryReferenceFigure()
{
    fl::registerFigure(fl::cableFigureHtml(), {680, 262});
    fl::registerFigure(fl::rj45Html(), {});
    fl::registerFigure(fl::poeHtml(), {680, fl::poeHeight});
    fl::meterPlacementFigure();
    for (const auto* table : {&fl::symbolLibrary, &fl::planSymbols})
        for (const auto& symbol : *table) fl::planSymbolSvg(symbol.body, 150);
}

// The horizontal extent of each text element, measured in the family the renderer will use.
// "" when every text lies within 0 … width, else the first that does not.
std::string textOutside(const std::string& svg)
{
    const std::string resolved = app::svgWithInstalledFonts(svg);
    const double width = figtest::attrNumber(resolved.substr(0, resolved.find('>')), "width");
    const std::regex re("<text([^>]*)>([\\s\\S]*?)</text>");
    for (auto it = std::sregex_iterator(resolved.begin(), resolved.end(), re); it != std::sregex_iterator(); ++it) {
        const std::string attrs = (*it)[1].str();
        const std::string content = std::regex_replace((*it)[2].str(), std::regex("<[^>]*>"), "");
        QFont font(QString::fromStdString(figtest::attrText(attrs, "font-family")));
        font.setPixelSize(100);
        const std::string weight = figtest::attrText(attrs, "font-weight");
        if (weight == "bold") font.setWeight(QFont::Bold);
        if (weight == "600") font.setWeight(QFont::DemiBold);
        font.setItalic(figtest::attrText(attrs, "font-style") == "italic");
        double size = figtest::attrNumber(attrs, "font-size");
        if (size < 0) size = 15;
        const double w = QFontMetricsF(font).horizontalAdvance(QString::fromStdString(content)) * size / 100;
        const double x = figtest::attrNumber(attrs, "x");
        const std::string anchor = figtest::attrText(attrs, "text-anchor");
        const double left = anchor == "middle" ? x - w / 2 : anchor == "end" ? x - w : x;
        // Symbol texts live in a 120-unit view box.
        const double limit = resolved.find("viewBox=\"0 0 120 60\"") != std::string::npos ? 120 : width;
        if (left < 0 || left + w > limit)
            return content + " spans " + std::to_string(left) + " … " + std::to_string(left + w);
    }
    return "";
}

}  // namespace

TEST(ReferenceFigures, LabelCheckSeesTextsThatRunOut)
{
    const std::string head =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 200 50\" width=\"200\" height=\"50\">";
    const std::string text =
        "<text x=\"%\" y=\"30\" text-anchor=\"middle\" font-family=\"'Segoe UI',sans-serif\" "
        "font-size=\"15\">Amperemeteret</text></svg>";
    EXPECT_EQ(textOutside(head + app::replaceAll(text, "%", "100")), "");
    EXPECT_NE(textOutside(head + app::replaceAll(text, "%", "190")), "");
    EXPECT_NE(textOutside(head + app::replaceAll(text, "%", "10")), "");
}

TEST(ReferenceFigures, WellFormedAndRenderedInBothThemes)
{
    for (const auto& theme : figtest::figuresInBothThemes(drawEveryReferenceFigure)) {
        SCOPED_TRACE(theme.theme);
        ASSERT_EQ(theme.figures.size(), 4u + 24u + 16u);
        for (std::size_t i = 0; i < theme.figures.size(); ++i) {
            SCOPED_TRACE(i);
            const std::string& svg = theme.figures[i];
            EXPECT_EQ(testxml::xmlFault(svg), "");
            figtest::expectRendersCleanly(svg);
            EXPECT_EQ(textOutside(svg), "");
        }
    }
}
