#include "core/registries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "core/xml_wellformed_test_support.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class Registries : public ::testing::Test {
protected:
    void SetUp() override { fl::clearSheetRegistries(); }
    void TearDown() override { fl::clearSheetRegistries(); }
    static const fl::SheetRegistries& reg() { return fl::figureRegistry(); }
};

// A tree handle of its own for the list to share and drop. The lists never look inside a
// tree, so the handle points at an int it owns rather than at a node.
std::shared_ptr<const fl::Node> treeHandle()
{
    const auto owner = std::make_shared<int>(0);
    return std::shared_ptr<const fl::Node>(owner, reinterpret_cast<const fl::Node*>(owner.get()));
}

const char* const kBody = "<line x1=\"0\" y1=\"0\" x2=\"10\" y2=\"10\" stroke=\"#000\"/><text x=\"2\" y=\"8\">U</text>";

TEST_F(Registries, ListsCountSeparatelyAndNeverMerge)
{
    EXPECT_EQ(fl::registerFigure("<svg/>"), "f:0");
    const auto tree = treeHandle();
    EXPECT_EQ(fl::registerFormulaImage(tree), "m:0");
    EXPECT_EQ(fl::registerFigure("<svg/>"), "f:1");
    EXPECT_EQ(fl::registerFormulaImage(tree), "m:1");
    ASSERT_EQ(reg().figures.size(), 2u);
    ASSERT_EQ(reg().formulas.size(), 2u);
    EXPECT_EQ(reg().formulas[0].get(), tree.get());  // shared, not copied
}

TEST_F(Registries, ClearingReleasesTreesHeldOnlyByTheList)
{
    std::weak_ptr<const fl::Node> onlyListed;
    const auto keptElsewhere = treeHandle();
    {
        const auto tree = treeHandle();
        onlyListed = tree;
        fl::registerFormulaImage(tree);
    }
    fl::registerFormulaImage(keptElsewhere);
    for (int i = 0; i < 100; ++i) fl::registerFigure(kBody);
    EXPECT_FALSE(onlyListed.expired());

    fl::clearSheetRegistries();
    EXPECT_TRUE(onlyListed.expired());
    EXPECT_EQ(keptElsewhere.use_count(), 1);
    EXPECT_TRUE(reg().figures.empty());
    EXPECT_EQ(reg().figures.capacity(), 0u);
    EXPECT_EQ(fl::registerFigure("<svg/>"), "f:0");
}

TEST_F(Registries, SvgFigureSizesAndCaptions)
{
    struct Case {
        int width, height;
        const char* caption;
        int maxWidth;
        const char* html;
    };
    const Case cases[] = {
        {480, 92, "", 540, "<p class=\"fig\"><img src=\"f:0\" width=\"480\" height=\"92\"></p>"},
        {700, 350, "Effekttrekant", 540,
         "<p class=\"fig\"><img src=\"f:1\" width=\"540\" height=\"270\"></p><p class=\"figcap\">Effekttrekant</p>"},
        {600, 156, "", 540, "<p class=\"fig\"><img src=\"f:2\" width=\"540\" height=\"140\"></p>"},  // 140.4
        {4, 5, "", 2, "<p class=\"fig\"><img src=\"f:3\" width=\"2\" height=\"3\"></p>"},            // 2.5 rounds up
        {600, 300, "", 600, "<p class=\"fig\"><img src=\"f:4\" width=\"600\" height=\"300\"></p>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.html);
        EXPECT_EQ(app::htmlSvgFigure(kBody, c.width, c.height, c.caption, c.maxWidth), c.html);
    }
    // The documents keep the drawing's own size whatever the display limit.
    ASSERT_EQ(reg().figures.size(), 5u);
    EXPECT_EQ(reg().figures[0], std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 480 92\" "
                                            "width=\"480\" height=\"92\">") +
                                    kBody + "</svg>");
    EXPECT_EQ(reg().figures[1], std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 700 350\" "
                                            "width=\"700\" height=\"350\">") +
                                    kBody + "</svg>");
    for (const auto& svg : reg().figures) {
        SCOPED_TRACE(svg);
        EXPECT_EQ(testxml::xmlFault(svg), "");
    }
}

TEST_F(Registries, SvgFigureWithoutAreaDrawsNothing)
{
    EXPECT_EQ(app::htmlSvgFigure(kBody, 0, 100, "x", 540), "");
    EXPECT_EQ(app::htmlSvgFigure(kBody, 100, -1, "x", 540), "");
    EXPECT_TRUE(reg().figures.empty());
}

TEST(FigureImgTest, ShownSizeIsTruncatedWidthAndRoundedHeight)
{
    struct Case {
        double width, height;
        int maxWidth;
        const char* size;
    };
    const Case cases[] = {
        {240, 80, 240, "width=\"240\" height=\"80\""},
        {660, 300, 540, "width=\"540\" height=\"245\""},
        {400, 200, 540, "width=\"400\" height=\"200\""},
        {240.9, 80, 540, "width=\"240\" height=\"80\""},  // 79.67 rounds up
        {300, 101, 200, "width=\"200\" height=\"67\""},   // 67.33
        {200, 101, 100, "width=\"100\" height=\"51\""},   // 50.5: halves away from zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        fl::clearSheetRegistries();
        const std::string html = fl::figureImg("<svg id=\"x\"/>", c.width, c.height, c.maxWidth);
        EXPECT_EQ(html, std::string("<p class=\"fig\"><img src=\"f:0\" ") + c.size + "></p>");
        ASSERT_EQ(fl::figureRegistry().figures.size(), 1u);
        EXPECT_EQ(fl::figureRegistry().figures[0], "<svg id=\"x\"/>");
    }
    fl::clearSheetRegistries();
}

TEST(FigureImgTest, SizesThatCannotBeDrawnGiveNothing)
{
    fl::clearSheetRegistries();
    EXPECT_EQ(fl::figureImg("<svg/>", 0, 80, 240), "");
    EXPECT_EQ(fl::figureImg("<svg/>", kNaN, 80, 240), "");
    EXPECT_EQ(fl::figureImg("<svg/>", 240, std::numeric_limits<double>::infinity(), 240), "");
    EXPECT_EQ(fl::figureImg("<svg/>", 1e-300 + 1, 1e300, 240), "");
    EXPECT_TRUE(fl::figureRegistry().figures.empty());
}

}  // namespace
