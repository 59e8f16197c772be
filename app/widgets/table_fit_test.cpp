#include "widgets/table_fit.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QUrl>
#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "core/palette.h"
#include "core/qt_convert.h"
#include "widgets/sheet_images.h"

namespace {

struct LineEnd {
    const char16_t* text;
    int end;
    bool may;
};

TEST(TableFit, ALineMayEndAtABlankOrDashButNeverInsideANumberOrBeforeItsUnit)
{
    const LineEnd cases[] = {
        {u"12 V", 3, true},            // after a blank
        {u"12 V", 2, true},            // before a blank
        {u"12,5", 3, false},           // inside a number
        {u"0,0031831", 2, false},      //
        {u"12\u00A0V", 3, false},      // after a no-break space: the unit parted from its number
        {u"12\u00A0V", 2, false},      // before one
        {u"12\u202FV", 3, false},      // a narrow no-break space holds as well
        {u"U–I", 2, true},             // after a dash
        {u"A/B", 2, true},             // after a slash
        {u"spæn\u00ADding", 5, true},  // after a soft hyphen
        {u"abc", 0, true},             // at either end
        {u"abc", 3, true},
    };
    for (const LineEnd& c : cases)
        EXPECT_EQ(app::lineMayEndAt(QString::fromUtf16(c.text), c.end), c.may)
            << QString::fromUtf16(c.text).toStdString() << " at " << c.end;
}

}  // namespace

// A seeded mix of equation tables, some of them wider than the page, among tables of numbers: each
// laid out alone at the page's width, every one that ends a line in a cell is among those the
// print looks at first, and none of those is far narrower than the page when laid out unhindered.
TEST(TableFit, EveryEquationTableThatEndsALineComesNearTheWidth)
{
    const QString css = app::toQ(app::cssWithInstalledFonts(app::printCss()) + app::kFormulaImageCss);
    const double width = 600;
    const auto imageWidth = [](int k) { return 20.0 + 40.0 * k; };
    std::mt19937 rng(139);
    const std::string words[] = {"U",
                                 "=",
                                 "230&nbsp;V",
                                 "·",
                                 "<span class=\"v\">I<sub>R12</sub></span><sup>2</sup>",
                                 "0,0031831",
                                 "fra udregningen ovenfor",
                                 "+",
                                 "35,002∠−0,67943°"};
    std::string text;
    std::vector<std::string> equations;
    for (int t = 0; t < 60; ++t) {
        if (rng() % 4 == 0) text += "<div class=\"tbl\"><table class=\"data\"><tr><td>1</td></tr></table></div>";
        std::string table = "<table class=\"eqs\">";
        const int rows = 1 + static_cast<int>(rng() % 3);
        const int longest = 1 + static_cast<int>(rng() % 14);
        for (int r = 0; r < rows; ++r) {
            table += "<tr>";
            for (const char* cell : {"l", "m", "r", "n"}) {
                std::string content;
                const int pieces = 1 + static_cast<int>(rng() % static_cast<unsigned>(cell[0] == 'r' ? longest : 2));
                for (int p = 0; p < pieces; ++p)
                    content += (p ? " " : "") +
                               (rng() % 8 == 0 ? "<img class=\"math\" src=\"m:" + std::to_string(rng() % 12) + "\">"
                                               : words[rng() % std::size(words)]);
                table += "<td class=\"" + std::string(cell) + "\">" + content + "</td>";
            }
            table += "</tr>";
        }
        table += "</table>";
        equations.push_back(table);
        text += "<div class=\"step\">" + table + "</div>";
    }
    const std::vector<int> near = app::equationTablesNearWidth(
        text, css, width, [&](const std::string& source) { return imageWidth(std::stoi(source.substr(2))); });
    const app::DataTablePlaces places = app::dataTablePlaces(text);
    ASSERT_EQ(places.equations.size(), equations.size());
    int wrapping = 0;
    for (std::size_t e = 0; e < equations.size(); ++e) {
        QTextDocument alone;
        for (int k = 0; k < 12; ++k) {
            QImage image(static_cast<int>(imageWidth(k)), 20, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
            alone.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("m:%1").arg(k)), image);
        }
        alone.setDefaultStyleSheet(css);
        alone.setHtml(app::toQ(equations[e]));
        const double unhindered = alone.idealWidth();
        alone.setTextWidth(width);
        bool wraps = false;
        for (QTextBlock block = alone.begin(); block.isValid(); block = block.next())
            wraps = wraps || (block.layout() && block.layout()->lineCount() > 1);
        const bool looked = std::find(near.begin(), near.end(), places.equations[e]) != near.end();
        SCOPED_TRACE(equations[e]);
        if (wraps) {
            EXPECT_TRUE(looked);
        }
        if (looked) {
            EXPECT_GT(unhindered, 0.6 * width);
        }
        wrapping += wraps;
    }
    EXPECT_GT(wrapping, 5);                                               // the mix holds tables wider than the page
    EXPECT_LT(static_cast<std::size_t>(wrapping), equations.size() - 5);  // and narrower ones
}
