#include "core/registries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/xml_wellformed_test_support.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class Registries : public ::testing::Test {
protected:
    const fl::SheetImages images_;  // the lists of the sheet the test makes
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
    EXPECT_EQ(fl::registerFigure("<svg/>", {30, 15}), "f:0");
    const auto tree = treeHandle();
    EXPECT_EQ(fl::registerFormulaImage(tree), "m:0");
    EXPECT_EQ(fl::registerFigure("<svg/>", {20, 10}), "f:1");
    EXPECT_EQ(fl::registerFormulaImage(tree), "m:1");
    ASSERT_EQ(images_.figures().size(), 2u);
    EXPECT_EQ(images_.figureUses(), (std::vector<fl::FigureUse>{{30, 15}, {20, 10}}));
    ASSERT_EQ(images_.formulas().size(), 2u);
    EXPECT_EQ(images_.formulas()[0].get(), tree.get());  // shared, not copied
    EXPECT_EQ(&fl::openSheetImages(), &images_);
}

// The one writer of a figure's tag gives the figure the size its sheet records for it.
TEST_F(Registries, AFiguresTagGivesTheSizeItsSheetRecords)
{
    EXPECT_EQ(fl::figureTag("<svg/>", 320, 110), "<img src=\"f:0\" width=\"320\" height=\"110\">");
    EXPECT_EQ(fl::figureTag("<svg>b</svg>", 34, 34), "<img src=\"f:1\" width=\"34\" height=\"34\">");
    EXPECT_EQ(images_.figureUses(), (std::vector<fl::FigureUse>{{320, 110}, {34, 34}}));
}

// Lists opened while others are open take what is registered until they close; the outer ones
// then go on where they stopped, and what the inner held is released with them.
TEST_F(Registries, InnerListsKeepTheirOwnAndReleaseItWhenClosed)
{
    std::weak_ptr<const fl::Node> onlyListed;
    const auto keptElsewhere = treeHandle();
    EXPECT_EQ(fl::registerFigure("<svg>outer</svg>", {100, 50}), "f:0");
    {
        const fl::SheetImages inner;
        {
            const auto tree = treeHandle();
            onlyListed = tree;
            EXPECT_EQ(fl::registerFormulaImage(tree), "m:0");
        }
        fl::registerFormulaImage(keptElsewhere);
        for (int i = 0; i < 100; ++i) fl::registerFigure(kBody, {40, 20});
        EXPECT_EQ(&fl::openSheetImages(), &inner);
        EXPECT_EQ(inner.figures().size(), 100u);
        EXPECT_EQ(inner.formulas().size(), 2u);
        EXPECT_FALSE(onlyListed.expired());
    }
    EXPECT_TRUE(onlyListed.expired());
    EXPECT_EQ(keptElsewhere.use_count(), 1);
    EXPECT_EQ(&fl::openSheetImages(), &images_);
    EXPECT_EQ(fl::registerFigure("<svg/>", {50, 25}), "f:1");
    EXPECT_EQ(images_.figures(), (std::vector<std::string>{"<svg>outer</svg>", "<svg/>"}));
    EXPECT_EQ(images_.figureUses(), (std::vector<fl::FigureUse>{{100, 50}, {50, 25}}));
    EXPECT_TRUE(images_.formulas().empty());
}

// Registering with no lists open ends the program where it happens, as a failed assertion does:
// no catch of the caller's, not even a catch (...), can take it for a failed computation.
TEST(RegistriesOutsideASheetDeathTest, RegisteringEndsTheProgramPastEveryCatch)
{
    const struct {
        const char* name;
        std::function<void()> registering;
        const char* says;
    } cases[] = {
        {"figure",
         [] {
             fl::registerFigure("<svg/>", {10, 5});
         },
         "A figure registered with no sheet's lists open"},
        {"formula", [] { fl::registerFormulaImage(treeHandle()); },
         "A formula image registered with no sheet's lists open"},
        {"figureImg", [] { fl::figureImg("<svg/>", 10, 10, 10); }, "A figure registered with no sheet's lists open"},
        {"lists", [] { fl::openSheetImages(); }, "The open lists asked for with no sheet's lists open"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The test program opens lists around each domain test on its own thread; lists belong to
        // the thread that opened them.
        const auto caught = [&c] {
            std::thread other([&c] {
                try {
                    c.registering();
                } catch (...) {
                }
            });
            other.join();
        };
        EXPECT_DEATH(caught(), c.says);
    }
}

// A try that fails leaves nothing in the open lists; one that is kept leaves all it registered.
TEST_F(Registries, AFailedTryLeavesNoImageBehind)
{
    fl::registerFigure("<svg>before</svg>", {10, 5});
    fl::registerFormulaImage(treeHandle());
    std::weak_ptr<const fl::Node> tried;
    {
        const fl::ImageTrial trial;
        const auto tree = treeHandle();
        tried = tree;
        fl::registerFormulaImage(tree);
        fl::registerFigure("<svg>failed</svg>", {900, 450});
    }
    EXPECT_TRUE(tried.expired());
    EXPECT_EQ(images_.figures(), (std::vector<std::string>{"<svg>before</svg>"}));
    EXPECT_EQ(images_.figureUses(), (std::vector<fl::FigureUse>{{10, 5}}));
    EXPECT_EQ(images_.formulas().size(), 1u);
    try {
        const fl::ImageTrial trial;
        fl::registerFigure("<svg>thrown</svg>", {900, 450});
        throw std::runtime_error("no good");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(images_.figures().size(), 1u);
    {
        fl::ImageTrial trial;
        EXPECT_EQ(fl::registerFigure("<svg>kept</svg>", {20, 10}), "f:1");
        trial.keep();
    }
    EXPECT_EQ(images_.figures(), (std::vector<std::string>{"<svg>before</svg>", "<svg>kept</svg>"}));
    EXPECT_EQ(images_.figureUses(), (std::vector<fl::FigureUse>{{10, 5}, {20, 10}}));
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
    // The documents keep the drawing's own size whatever the display limit; the size shown is
    // recorded beside each, as its tag gives it.
    EXPECT_EQ(images_.figureUses(),
              (std::vector<fl::FigureUse>{{480, 92}, {540, 270}, {540, 140}, {2, 3}, {600, 300}}));
    ASSERT_EQ(images_.figures().size(), 5u);
    EXPECT_EQ(images_.figures()[0], std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 480 92\" "
                                                "width=\"480\" height=\"92\">") +
                                        kBody + "</svg>");
    EXPECT_EQ(images_.figures()[1], std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 700 350\" "
                                                "width=\"700\" height=\"350\">") +
                                        kBody + "</svg>");
    for (const auto& svg : images_.figures()) {
        SCOPED_TRACE(svg);
        EXPECT_EQ(testxml::xmlFault(svg), "");
    }
}

TEST_F(Registries, SvgFigureWithoutAreaDrawsNothing)
{
    EXPECT_EQ(app::htmlSvgFigure(kBody, 0, 100, "x", 540), "");
    EXPECT_EQ(app::htmlSvgFigure(kBody, 100, -1, "x", 540), "");
    EXPECT_TRUE(images_.figures().empty());
}

TEST(FigureImgTest, ShownSizeIsTruncatedWidthAndRoundedHeight)
{
    struct Case {
        double width, height;
        int maxWidth;
        const char* size;
        fl::FigureUse shown;
    };
    const Case cases[] = {
        {240, 80, 240, "width=\"240\" height=\"80\"", {240, 80}},
        {660, 300, 540, "width=\"540\" height=\"245\"", {540, 245}},
        {400, 200, 540, "width=\"400\" height=\"200\"", {400, 200}},
        {240.9, 80, 540, "width=\"240\" height=\"80\"", {240, 80}},  // 79.67 rounds up
        {300, 101, 200, "width=\"200\" height=\"67\"", {200, 67}},   // 67.33
        {200, 101, 100, "width=\"100\" height=\"51\"", {100, 51}},   // 50.5: halves away from zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const fl::SheetImages images;
        const std::string html = fl::figureImg("<svg id=\"x\"/>", c.width, c.height, c.maxWidth);
        EXPECT_EQ(html, std::string("<p class=\"fig\"><img src=\"f:0\" ") + c.size + "></p>");
        ASSERT_EQ(images.figures().size(), 1u);
        EXPECT_EQ(images.figures()[0], "<svg id=\"x\"/>");
        EXPECT_EQ(images.figureUses(), std::vector<fl::FigureUse>{c.shown});
    }
}

TEST(FigureImgTest, SizesThatCannotBeDrawnGiveNothing)
{
    const fl::SheetImages images;
    EXPECT_EQ(fl::figureImg("<svg/>", 0, 80, 240), "");
    EXPECT_EQ(fl::figureImg("<svg/>", kNaN, 80, 240), "");
    EXPECT_EQ(fl::figureImg("<svg/>", 240, std::numeric_limits<double>::infinity(), 240), "");
    EXPECT_EQ(fl::figureImg("<svg/>", 1e-300 + 1, 1e300, 240), "");
    EXPECT_TRUE(images.figures().empty());
}

}  // namespace
