// Figure labels measured in the fonts the renderer really uses: every one inside the view box.
#include "widgets/figure_fit.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>

#include "core/registries.h"
#include "core/strings.h"
#include "core/theme.h"
#include "formulas/sample_values_test_support.h"
#include "worked/solution.h"
#include "figures/figure_catalogue.h"
#include "figures/svg_render_test_support.h"
#include "formulas/formula.h"
#include "widgets/sheet_images.h"

namespace {

using app::figureTexts;
using app::figureViewBox;
using app::svgWithLabelsInside;

std::string svgOf(const std::string& body, int width = 300, int height = 100)
{
    const std::string w = app::intToString(width), h = app::intToString(height);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + w + " " + h + "\" width=\"" + w +
           "\" height=\"" + h + "\">" + body + "</svg>";
}

// The family's metrics at 100 px, where the SVG renderer lays text out.
QFontMetricsF metricsAt100(const char* family, bool bold = false)
{
    QFont font{QString::fromLatin1(family)};
    font.setPixelSize(100);
    if (bold) font.setWeight(QFont::Bold);
    return QFontMetricsF(font);
}

// One worked solution per illustrated formula and quantity, as the formula pages draw them.
void solveEveryIllustratedFormula()
{
    std::mt19937 gen(7);
    for (const fl::Formula& f : fl::formulas()) {
        if (f.figure.empty() || !fl::hasFormulaFigure(f.figure)) continue;
        for (const auto& [unknown, form] : f.forms) {
            fl::VarMap known = fl::testing::sampleValues(f, gen);
            known.erase(unknown);
            try {
                fl::formulaSolution(f, known, {}, unknown);
            } catch (const std::exception&) {
                // no real answer for these values: nothing to draw
            }
        }
    }
}

bool overlap(const QRectF& a, const QRectF& b)
{
    const QRectF both = a.intersected(b);
    return both.width() > 1 && both.height() > 1;
}

// The pairs of labels (halos aside) whose boxes overlap, as the figure is shown.
std::vector<std::string> overlappingLabels(const std::string& figure)
{
    const std::string shown = svgWithLabelsInside(app::svgWithInstalledFonts(figure));
    std::vector<app::FigureText> labels;
    for (const auto& text : figureTexts(shown))
        if (!text.halo && !text.box.isEmpty()) labels.push_back(text);
    std::vector<std::string> pairs;
    for (std::size_t i = 0; i < labels.size(); ++i)
        for (std::size_t j = i + 1; j < labels.size(); ++j)
            if (overlap(labels[i].box, labels[j].box))
                pairs.push_back("\"" + labels[i].content + "\" / \"" + labels[j].content + "\"");
    return pairs;
}

}  // namespace

TEST(FigureFit, TheNamedFontsDrawInTheirMetricTwins)
{
    for (const char* twin : {"Caladea", "Liberation Serif", "Liberation Sans"})
        ASSERT_TRUE(QFontDatabase::hasFamily(QString::fromLatin1(twin))) << twin << ": see .ci/packages";
    struct Case {
        const char* named;
        const char* twin;
    };
    for (const Case& c : {Case{"Cambria Math", "Caladea"}, Case{"Cambria", "Caladea"},
                          Case{"Times New Roman", "Liberation Serif"}, Case{"Segoe UI", "Liberation Sans"}}) {
        SCOPED_TRACE(c.named);
        if (QFontDatabase::hasFamily(QString::fromLatin1(c.named))) continue;  // the real font wins
        EXPECT_EQ(app::metricTwin(QString::fromLatin1(c.named)), QString::fromLatin1(c.twin));
    }
    EXPECT_EQ(app::metricTwin("Arial"), "Arial");  // not ours to map
    if (!QFontDatabase::hasFamily("Cambria Math")) {
        EXPECT_EQ(QFontInfo(app::formulaFont(13)).family(), "Caladea");
    }

    // The sheets' style sheet names the twin in place of each missing font.
    const std::string css =
        ".eq { font-family: \"Cambria Math\", \"Times New Roman\", serif; }"
        " body { font-family: \"Segoe UI\", sans-serif; } .v { font-family: \"Cambria\"; }";
    const std::string fixed = app::cssWithInstalledFonts(css);
    if (!QFontDatabase::hasFamily("Cambria Math")) {
        EXPECT_NE(fixed.find(".eq { font-family: \"Caladea\", "), std::string::npos) << fixed;
    }
    if (!QFontDatabase::hasFamily("Segoe UI")) {
        EXPECT_NE(fixed.find("body { font-family: \"Liberation Sans\", sans-serif; }"), std::string::npos) << fixed;
    }
    if (!QFontDatabase::hasFamily("Cambria")) {
        EXPECT_NE(fixed.find(".v { font-family: \"Caladea\"; }"), std::string::npos) << fixed;
    }
}

TEST(FigureFit, TextBoxesFollowAnchorSizeAndTspans)
{
    const QFontMetricsF sans = metricsAt100("Liberation Sans"), bold = metricsAt100("Liberation Sans", true);
    const double r15 = sans.horizontalAdvance("R") * 0.15, one11 = sans.horizontalAdvance("1") * 0.11;
    const std::string svg = svgOf(
        "<text x=\"10\" y=\"30\" font-family=\"Liberation Sans\" font-size=\"15\">R<tspan dy=\"4\" font-size=\"11\">1"
        "</tspan><tspan dy=\"-4\"></tspan></text>"
        "<text x=\"150\" y=\"60\" text-anchor=\"middle\" font-family=\"Liberation Sans\" font-size=\"20\" "
        "font-weight=\"bold\">A &amp; B</text>"
        "<text x=\"290\" y=\"90\" text-anchor=\"end\" font-family=\"Liberation Sans\" font-size=\"10\" stroke=\"#fff\">"
        "&#937;</text>");
    const auto texts = figureTexts(svg);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_NEAR(texts[0].box.left(), 10, 1e-9);
    EXPECT_NEAR(texts[0].box.width(), r15 + one11, 1e-6);
    EXPECT_NEAR(texts[0].box.top(), 30 - sans.ascent() * 0.15, 1e-6);
    EXPECT_NEAR(texts[0].box.bottom(), 30 + sans.descent() * 0.15, 1e-6);  // the index stays on the baseline
    const double ab = bold.horizontalAdvance("A & B") * 0.2;
    EXPECT_NEAR(texts[1].box.left(), 150 - ab / 2, 1e-6);
    EXPECT_NEAR(texts[1].box.width(), ab, 1e-6);
    EXPECT_NEAR(texts[2].box.right(), 290, 1e-9);
    EXPECT_NEAR(texts[2].box.width(), sans.horizontalAdvance(QString(QChar(0x03A9))) * 0.1, 1e-6);
    EXPECT_FALSE(texts[0].halo);
    EXPECT_TRUE(texts[2].halo);
}

TEST(FigureFit, TheViewBoxGrowsJustEnoughAndKeepsItsShape)
{
    // Fits: nothing changes.
    const std::string fits =
        svgOf("<text x=\"20\" y=\"50\" font-family=\"Liberation Sans\" font-size=\"15\">U = 1</text>");
    EXPECT_EQ(svgWithLabelsInside(fits), fits);
    EXPECT_EQ(svgWithLabelsInside("<svg><text>no box</text></svg>"), "<svg><text>no box</text></svg>");

    // A label running off the right edge: the box grows, its shape stays 3 : 1.
    const std::string cut = svgOf(
        "<line x1=\"0\" y1=\"0\" x2=\"300\" y2=\"100\"/>"
        "<text x=\"280\" y=\"50\" font-family=\"Liberation Sans\" font-size=\"15\">"
        "Belastning 230 V</text>");
    const std::string grown = svgWithLabelsInside(cut);
    const QRectF view = figureViewBox(grown);
    ASSERT_FALSE(view.isNull());
    EXPECT_NEAR(view.width() / view.height(), 3.0, 1e-3);
    EXPECT_TRUE(view.contains(QRectF(0, 0, 300, 100)));  // the drawing is all still there
    for (const auto& text : figureTexts(grown)) EXPECT_TRUE(view.contains(text.box));
    EXPECT_LT(view.width(), 300 + 2 * 130);  // no more than the label needs
    // Only the view box changed: the size on the page and the drawing are as before.
    EXPECT_EQ(grown.substr(grown.find("width=")), cut.substr(cut.find("width=")));
}

// Every formula figure with sample values, in both themes: each label, measured in the font the
// renderer really uses, lies inside the view box it is drawn with. Overlapping labels are listed
// (LabelsOfAFormulaFigureNeverOverlap below checks them).
TEST(FigureFit, EveryFormulaFigureKeepsItsLabelsInside)
{
    std::size_t grownCount = 0, total = 0;
    std::set<std::string> overlaps;
    for (const auto& [theme, figures] : figtest::figuresInBothThemes(solveEveryIllustratedFormula)) {
        SCOPED_TRACE(theme);
        ASSERT_GT(figures.size(), 100u);
        for (const std::string& figure : figures) {
            const std::string resolved = app::svgWithInstalledFonts(figure);
            const std::string shown = svgWithLabelsInside(resolved);
            const QRectF view = figureViewBox(shown);
            ASSERT_FALSE(view.isNull()) << figure.substr(0, 200);
            ++total;
            if (shown != resolved) ++grownCount;
            for (const auto& text : figureTexts(shown)) {
                SCOPED_TRACE(text.content);
                EXPECT_TRUE(view.contains(text.box)) << figure.substr(0, 300);
            }
            for (const std::string& pair : overlappingLabels(figure)) overlaps.insert(pair);
        }
    }
    // The families the figures end up in are installed, so the renderer uses them as measured.
    static const QRegularExpression family("font-family=\"([^\"]*)\"");
    const fl::SheetImages images;
    solveEveryIllustratedFormula();
    std::set<QString> families;
    for (const std::string& figure : fl::openSheetImages().figures()) {
        const QString text = QString::fromStdString(app::svgWithInstalledFonts(figure));
        for (auto it = family.globalMatch(text); it.hasNext();) families.insert(it.next().captured(1));
    }
    for (const QString& f : families) EXPECT_EQ(QFontInfo(QFont(f)).family(), f);
    std::cout << grownCount << " of " << total << " figures needed a larger view box\n";
    for (const std::string& pair : overlaps) std::cout << "overlap: " << pair << "\n";
}

// The label scale a figure takes, worked out from one measurement of its labels, is the one the
// labels of each scaled figure, measured as written, give.
TEST(FigureFit, TheLabelScaleIsWhatTheScaledFigureMeasures)
{
    const auto measured = [](const std::string& svg, double wanted) {
        const int own = app::labelOverlaps(svg);
        if (app::labelOverlaps(app::svgWithLabelsScaled(svg, wanted), svg) <= own) return wanted;
        double fits = 1.0, overlaps = wanted;
        for (int step = 0; step < 6; ++step) {
            const double middle = (fits + overlaps) / 2;
            (app::labelOverlaps(app::svgWithLabelsScaled(svg, middle), svg) <= own ? fits : overlaps) = middle;
        }
        return fits;
    };
    int narrowed = 0;
    for (const auto& [theme, figures] : figtest::figuresInBothThemes(solveEveryIllustratedFormula)) {
        SCOPED_TRACE(theme);
        for (const std::string& figure : figures) {
            const std::string resolved = app::svgWithInstalledFonts(figure);
            for (const double wanted : {1.4, 2.19, 3.5}) {
                SCOPED_TRACE(wanted);
                const double scale = app::labelScaleWithoutOverlaps(resolved, wanted);
                EXPECT_DOUBLE_EQ(scale, measured(resolved, wanted)) << figure.substr(0, 300);
                narrowed += scale < wanted;
            }
        }
    }
    EXPECT_GT(narrowed, 0) << "some figure is too crowded for its labels at the largest size";
}

// Labels grown as far as the figure lets them never meet where the page-fit check looks: a figure
// whose labels are clear at its own size keeps them clear of each other and of its strokes at the
// scale it takes, whatever the sheet asks.
TEST(FigureFit, LabelsGrownAsFarAsTheyMayStayClear)
{
    int clear = 0;
    for (const auto& [theme, figures] : figtest::figuresInBothThemes(solveEveryIllustratedFormula)) {
        SCOPED_TRACE(theme);
        for (const std::string& figure : figures) {
            const std::string resolved = app::svgWithInstalledFonts(figure);
            if (!app::labelsMeeting(resolved).empty()) continue;
            ++clear;
            for (const double wanted : {1.3, 1.7, 2.2}) {
                SCOPED_TRACE(wanted);
                const double scale = app::labelScaleWithoutOverlaps(resolved, wanted);
                for (const std::string& meeting : app::labelsMeeting(app::svgWithLabelsScaled(resolved, scale)))
                    ADD_FAILURE() << meeting << " at " << scale << " in " << figure.substr(0, 200);
            }
        }
    }
    EXPECT_GT(clear, 20);
}

// Many random value sets for every illustrated formula and quantity: no two labels of a figure
// overlap, except where listed here with the reason its placement cannot avoid it.
TEST(FigureFit, LabelsOfAFormulaFigureNeverOverlap)
{
    struct Allowed {
        const char* figure;
        const char* label;  // the start of one of the two texts; "" for any
        const char* reason;
    };
    const Allowed allowed[] = {
        {"vec1", "", "the components figure writes its labels at fixed offsets from the arrows and ticks"},
        {"parI", "φ", "a total far smaller than its branches leaves its angle no free spot by the arc"},
    };
    std::mt19937 gen(2026);
    std::map<std::string, std::set<std::string>> found;  // figure id -> overlapping pairs
    for (int round = 0; round < 25; ++round) {
        for (const fl::Formula& f : fl::formulas()) {
            if (f.figure.empty() || !fl::hasFormulaFigure(f.figure)) continue;
            for (const auto& [unknown, form] : f.forms) {
                fl::VarMap known = fl::testing::sampleValues(f, gen);
                known.erase(unknown);
                const fl::SheetImages images;
                try {
                    fl::formulaSolution(f, known, {}, unknown);
                } catch (const std::exception&) {
                    continue;  // no real answer for these values: nothing to draw
                }
                for (const std::string& figure : fl::openSheetImages().figures())
                    for (const std::string& pair : overlappingLabels(figure))
                        found[f.figure].insert(f.id + " " + unknown + ": " + pair);
            }
        }
    }
    for (const auto& [id, pairs] : found)
        for (const std::string& pair : pairs) {
            const Allowed* allow = nullptr;
            for (const Allowed& a : allowed)
                if (id == a.figure && pair.find(std::string("\"") + a.label) != std::string::npos) allow = &a;
            if (allow)
                std::cout << id << " (" << allow->reason << "): " << pair << "\n";
            else
                ADD_FAILURE() << id << ": " << pair;
        }
}
