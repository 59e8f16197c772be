/*
 * Checks how a producer's output becomes a sheet. The producer runs inside buildSheet, registers
 * figures and formula images as it goes, and returns HTML that names them by position, as "f:0" or
 * "m:0". The sheet then carries that text together with the lists the positions point into and the
 * size each figure is shown at. Showing a kept sheet inside another run means registering its
 * images again and moving the numbers in its text, which reregisterFigures does. The last test
 * runs many real producers and compares the recorded sizes with the tags in the HTML.
 */
#include "widgets/sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <regex>
#include <stdexcept>
#include <utility>
#include <vector>

#include "circuit/model/circuit_draw_random_test_support.h"
#include "circuit/solver/solve.h"
#include "circuit/solver/work_sheets.h"
#include "core/display_scope_test_support.h"
#include "core/registries.h"
#include "core/sheet_card.h"
#include "engine/node.h"
#include "formulas/formula.h"
#include "formulas/sample_values_test_support.h"
#include "practice/engine/circuit_exercise.h"
#include "reference/content/glossary.h"
#include "reference/content/glossary_figures.h"
#include "reference/content/symbols.h"
#include "widgets/sheet_markup.h"
#include "worked/solution.h"

namespace {

using namespace app;

// A sheet keeps what its producer registered, in lists of its own whatever else is open, with
// how each figure is shown.
TEST(BuildSheet, KeepsWhatTheProducerRegisteredInListsOfItsOwn)
{
    // Opens lists outside the run, with one figure already in them. If buildSheet shared them, the
    // producer's first figure would come out as "f:1" instead of "f:0".
    const fl::SheetImages around;
    fl::registerFigure("<svg>around</svg>", {700, 300});
    const auto tree = fl::mkVar("R");
    const Sheet sheet = buildSheet([&] {
        const std::string f = fl::registerFigure("<svg>a</svg>", {120, 60});
        const std::string m = fl::registerFormulaImage(tree);
        // Figures and formula images are numbered separately, so "f:0" and "m:0" stand side by
        // side. figureImg registers its figure too, as "f:1", and fits it to the given limit: 800
        // by 400 with a limit of 540 becomes 540 by 400 * 540 / 800 = 270.
        return "<img src=\"" + f + "\"><img src=\"" + m + "\" class=\"math\">" +
               fl::figureImg("<svg>b</svg>", 800, 400, 540);
    });
    EXPECT_EQ(sheet.html(),
              "<img src=\"f:0\"><img src=\"m:0\" class=\"math\"><p class=\"fig\"><img src=\"f:1\" "
              "width=\"540\" height=\"270\"></p>");
    EXPECT_EQ(sheet.figures, (std::vector<std::string>{"<svg>a</svg>", "<svg>b</svg>"}));
    // The sizes run parallel to the figure list, index by index. The second entry holds the fitted
    // size, not the 800 by 400 passed in, and the widest figure follows from it.
    EXPECT_EQ(sheet.text.figureUses(), (std::vector<fl::FigureUse>{{120, 60}, {540, 270}}));
    EXPECT_EQ(sheet.widestFigure(), 540);
    ASSERT_EQ(sheet.maths.size(), 1u);
    EXPECT_EQ(sheet.maths[0], tree);
    // The lists around it are as they were.
    EXPECT_EQ(around.figures(), std::vector<std::string>{"<svg>around</svg>"});
    EXPECT_TRUE(around.formulas().empty());
    // A sheet without figures has a widest figure of 0, so callers need no separate case for an
    // empty list.
    EXPECT_EQ(buildSheet([] { return std::string("<p>x</p>"); }).widestFigure(), 0);
}

// buildSheet lets the exception of an empty producer through to its caller, while
// buildSheetOrMessage below turns the same case into a message. The figure registered beforehand
// must still be the one entry in the surrounding lists.
TEST(BuildSheet, EmptyProducerThrowsAndTouchesNoList)
{
    const fl::SheetImages around;
    fl::registerFigure("<svg/>", {10, 5});
    EXPECT_THROW(buildSheet(SheetProducer()), std::bad_function_call);
    EXPECT_EQ(around.figures().size(), 1u);
    EXPECT_TRUE(around.formulas().empty());
}

TEST(BuildSheet, FailingProducerGivesTheEscapedBadMessage)
{
    struct Case {
        const char* what;
        SheetProducer producer;
        std::string html;
    };
    // In the message "<" and "&" are escaped while ">" stays as it is. A thrown int has no what(),
    // so a fixed text takes its place. The wording of std::bad_function_call is up to the standard
    // library, hence it is read at run time instead of being written out.
    const Case cases[] = {
        {"runtime error", []() -> std::string { throw std::runtime_error("mangler <R> & U"); },
         "<div class=\"msg bad\">Noget passer ikke – tjek værdierne. <span class=\"crumb\">mangler &lt;R> &amp; U"
         "</span></div>"},
        {"not an exception", []() -> std::string { throw 7; },
         "<div class=\"msg bad\">Noget passer ikke – tjek værdierne. <span class=\"crumb\">ukendt fejl</span></div>"},
        {"empty producer", SheetProducer(),
         "<div class=\"msg bad\">Noget passer ikke – tjek værdierne. <span class=\"crumb\">" +
             std::string(std::bad_function_call().what()) + "</span></div>"},
    };
    // One set of lists lies around all the cases, so anything a failed run left behind would also
    // show in the cases after it.
    const fl::SheetImages around;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts at the opposite of the expected answer, as the success check below does with
        // true, so the flag must really be written in both outcomes.
        bool failed = false;
        const Sheet sheet = buildSheetOrMessage(
            [&] {
                // Registers before failing, so there is something to discard: a message sheet must
                // not keep a figure that its HTML doesn't show.
                fl::registerFigure("<svg/>", {300, 150});
                return c.producer();
            },
            &failed);
        EXPECT_TRUE(failed);
        EXPECT_EQ(sheet.html(), c.html);
        EXPECT_TRUE(sheet.figures.empty());
        EXPECT_EQ(sheet.widestFigure(), 0);
        EXPECT_TRUE(around.figures().empty());  // what the failed run registered went with its lists
    }
    bool failed = true;
    EXPECT_EQ(buildSheetOrMessage([] { return std::string("ok"); }, &failed).html(), "ok");
    EXPECT_FALSE(failed);
}

TEST(ReregisterFigures, PointsAKeptSheetAtTheCurrentRunsLists)
{
    // The kept sheet names its images in three places, plain HTML, a step's title and a step's
    // body, so the rewriting has to reach all of them.
    const Sheet kept = buildSheet([] {
        fl::registerFigure("<svg>A</svg>", {300, 100});
        fl::registerFigure("<svg>B</svg>", {500, 200});
        fl::registerFormulaImage(fl::mkVar("I"));
        fl::SheetText text = "<img src=\"f:0\">";
        text.addStep(fl::StepKind::given, "1", "<img src=\"f:1\">", "");
        text.addStep(fl::StepKind::worked, "2", "", "<img src=\"m:0\" class=\"math\">");
        // Both of these must come through unchanged: "f:7" lies beyond the two figures of the kept
        // sheet, and "go:f:0" is a link target, not an image source.
        return text + "<img src=\"f:7\"><a href=\"go:f:0\">x</a>";
    });
    // One figure and two formula images come first in this run, so the kept sheet's numbers move
    // by different amounts: "f:0" and "f:1" become "f:1" and "f:2", and "m:0" becomes "m:2".
    const Sheet now = buildSheet([&] {
        fl::registerFigure("<svg>first</svg>", {100, 50});
        fl::registerFormulaImage(fl::mkVar("U"));
        fl::registerFormulaImage(fl::mkVar("P"));
        fl::SheetText text = "<p>ny</p>";
        text.addStep(fl::StepKind::worked, "1", "0", "");
        return text + reregisterFigures(kept.text, kept);
    });
    // Builds each expected step as worked, although the kept sheet's first step is given. The
    // comparison still holds because the kind leaves no trace in the HTML; the kinds are checked
    // on their own at the end.
    const auto step = [](const char* number, const char* title, const char* body) {
        return fl::stepDiv({fl::StepKind::worked, number, title, body});
    };
    EXPECT_EQ(now.html(), "<p>ny</p>" + step("1", "0", "") + "<img src=\"f:1\">" + step("1", "<img src=\"f:2\">", "") +
                              step("2", "", "<img src=\"m:2\" class=\"math\">") +
                              "<img src=\"f:7\"><a href=\"go:f:0\">x</a>");
    ASSERT_EQ(now.figures.size(), 3u);
    EXPECT_EQ(now.figures[1], "<svg>A</svg>");
    EXPECT_EQ(now.figures[2], "<svg>B</svg>");
    // Shown as the kept sheet shows them.
    EXPECT_EQ(now.text.figureUses(), (std::vector<fl::FigureUse>{{100, 50}, {300, 100}, {500, 200}}));
    ASSERT_EQ(now.maths.size(), 3u);
    EXPECT_EQ(now.maths[2], kept.maths[0]);
    // Joining texts joins their steps in order: this run's own worked step, then the kept sheet's
    // given and worked ones with their kinds intact.
    std::vector<fl::StepKind> kinds;
    for (const fl::WrittenStep& step : now.text.steps()) kinds.push_back(step.kind);
    EXPECT_EQ(kinds, (std::vector<fl::StepKind>{fl::StepKind::worked, fl::StepKind::given, fl::StepKind::worked}));
}

// The kinds of the steps a producer writes come with its sheet, and the steps that state what is
// known or sought are counted by their kind, whatever their titles say: a title reworded keeps
// its step shown at once, and a title alone makes no step given.
TEST(BuildSheet, KeepsTheKindsOfItsStepsAndCountsTheLeadingKnownAndSought)
{
    using fl::StepKind;
    struct Case {
        std::vector<PlainStep> steps;
        int count;
    };
    // Counting stops at the first step that is neither given nor sought. In the first case the
    // fourth step is given but follows "Formlen", so the count is 2. Step markup inside a body
    // adds no step: the "Opgivet" case has two steps and counts 1.
    const Case cases[] = {
        {{{"Det kender vi", "x", StepKind::given},
          {"Det skal vi finde", "x", StepKind::sought},
          {"Formlen", "x"},
          {"Det kender vi", "x", StepKind::given}},
         2},
        {{{"Vi ved", "x", StepKind::given}, {"Vi søger", "x", StepKind::sought}, {"Formlen", "x"}}, 2},
        {{{"Opgivet", "<div class=\"step\">inde i</div>", StepKind::given}, {"Formlen", "x"}}, 1},
        {{{"Det kender vi", "x"}, {"Det skal vi finde", "x"}}, 0},
        {{{"Formlen", "x"}, {"Det kender vi", "x", StepKind::given}}, 0},
        {{{"Det skal vi finde", "x", StepKind::sought}}, 1},
        {{}, 0},
    };
    for (const auto& c : cases) {
        const Sheet sheet = buildSheet([&] { return htmlSteps(c.steps); });
        SCOPED_TRACE(sheet.html());
        // An assertion, since the loop below indexes both lists with the same i.
        ASSERT_EQ(sheet.text.steps().size(), c.steps.size());
        for (std::size_t i = 0; i < c.steps.size(); ++i) EXPECT_EQ(sheet.text.steps()[i].kind, c.steps[i].kind);
        EXPECT_EQ(sheet.text.leadingGivenSteps(), c.count);
        // The kinds travel beside the HTML, not in it. The check searches the whole text, so the
        // titles and bodies of the cases must not contain these two words themselves.
        EXPECT_EQ(sheet.html().find("given"), std::string::npos);
        EXPECT_EQ(sheet.html().find("sought"), std::string::npos);
    }
}

TEST(ReregisterFigures, AnUnclosedSourceEndsTheRewriting)
{
    // Made by hand with two figures but no text, so no sizes were ever recorded for them.
    const Sheet kept{fl::SheetText(), {"<svg/>", "<svg/>"}, {}};
    const fl::SheetImages images;
    fl::registerFigure("<svg>x</svg>", {10, 5});
    // "f:0" moves to "f:1" because this run already holds one figure. The second source lacks its
    // closing quote and is copied as it stands, so its "f:1" is still the kept sheet's number.
    EXPECT_EQ(reregisterFigures("<img src=\"f:0\"><img src=\"f:1", kept).html(), "<img src=\"f:1\"><img src=\"f:1");
    // The kept sheet recorded no size.
    EXPECT_EQ(images.figureUses(), (std::vector<fl::FigureUse>{{10, 5}, {0, 0}, {0, 0}}));
}

// A producer may make a sheet inside its own run: the inner one keeps its lists, and shown in
// the outer it is registered anew there.
TEST(BuildSheet, ASheetMadeInsideAnotherKeepsItsOwnLists)
{
    Sheet inner;
    const Sheet outer = buildSheet([&inner] {
        // Registered before the inner run starts, so it takes "f:0" in the outer lists. Once the
        // inner run ends, registrations go to the outer lists again, which is why the inner figure
        // lands at "f:1" there.
        fl::SheetText text = fl::figureImg("<svg>outer</svg>", 200, 100, 540);
        inner = buildSheet([] { return fl::figureImg("<svg>inner</svg>", 900, 300, 600); });
        return text + reregisterFigures(inner.text, inner);
    });
    EXPECT_EQ(inner.figures, std::vector<std::string>{"<svg>inner</svg>"});
    // Registering the inner figure in the outer run leaves the inner sheet as it was, still with
    // "f:0".
    EXPECT_EQ(inner.html(), "<p class=\"fig\"><img src=\"f:0\" width=\"600\" height=\"200\"></p>");
    EXPECT_EQ(outer.figures, (std::vector<std::string>{"<svg>outer</svg>", "<svg>inner</svg>"}));
    EXPECT_EQ(outer.html(),
              "<p class=\"fig\"><img src=\"f:0\" width=\"200\" height=\"100\"></p>"
              "<p class=\"fig\"><img src=\"f:1\" width=\"600\" height=\"200\"></p>");
    EXPECT_EQ(outer.widestFigure(), 600);
}

}  // namespace

namespace {

// Each figure image of the HTML, read from its tag: the figure its source names and the size the
// tag gives it. A figure source in any other form is counted in odd.
std::vector<std::pair<std::size_t, fl::FigureUse>> figureTagsOf(const std::string& html, int* odd)
{
    // The tag must have just these attributes in this order. A figure image written with a class
    // or without a size doesn't match and ends up in odd.
    static const std::regex tag(R"re(<img src="f:(\d+)" width="(\d+)" height="(\d+)">)re");
    std::vector<std::pair<std::size_t, fl::FigureUse>> out;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), tag); it != std::sregex_iterator(); ++it)
        out.push_back({std::stoul((*it)[1]), {std::stoi((*it)[2]), std::stoi((*it)[3])}});
    // Counts figure sources in whatever tag they stand. Each match of the pattern holds one such
    // source, so the difference is the number left unmatched and can't fall below 0.
    std::size_t sources = 0;
    for (std::size_t at = html.find("src=\"f:"); at != std::string::npos; at = html.find("src=\"f:", at + 1)) ++sources;
    *odd = static_cast<int>(sources - out.size());
    return out;
}

}  // namespace

// What the sheet records of how each figure is shown is what the figure's tag in its HTML gives,
// for the producers that draw figures: circuit sheets and their procedures, worked formulas,
// practice tasks, the glossary's figures and the plan symbols. A circuit's procedure registers the solved sheet's
// figures too (it shows the solve's formula images) and shows only the plain drawing: its widest figure may be one it
// does not show.
TEST(BuildSheet, RecordsHowEachFigureItsHtmlShowsIsShown)
{
    DisplaySettingsScope display;
    // The producers are collected first and run in the loop at the end, so whatever they capture
    // must live past the block that adds them.
    std::vector<std::pair<std::string, SheetProducer>> producers;
    std::mt19937 gen(11);
    for (int k = 0; k < 40; ++k) {
        // Odd k gives alternating current. As 6 is even, the size argument follows the parity of
        // k: 2, 4 or 6 for alternating current and 1, 3 or 5 for direct current.
        const bool ac = k % 2 == 1;
        fl::Circuit c = fl::test::randomCircuit(gen, ac, 1 + k % 6);
        fl::forEachNode(c.root, [](const fl::CNodePtr& node) {
            if (!node->isGroup) node->value = node->kind == "L" ? "0,1" : node->kind == "C" ? "47µ" : "10";
        });
        c.src["U"] = "230";
        c.src["f"] = "50";
        // The two producers of this round share one constant circuit, which the shared pointer
        // keeps alive after c is gone.
        const auto circuit = std::make_shared<const fl::Circuit>(fl::cloneCircuit(c));
        producers.emplace_back("circuit " + std::to_string(k), [circuit]() -> fl::SheetText {
            const fl::CircuitOut out = fl::solveCircuit(*circuit);
            return out.message.empty() ? out.sheet : out.message;
        });
        producers.emplace_back("procedure " + std::to_string(k), [circuit] { return fl::procedureSheet(*circuit); });
    }
    for (const fl::Formula& f : fl::formulas()) {
        if (f.figure.empty()) continue;
        const fl::VarMap full = fl::testing::sampleValues(f, gen);
        // Solves for the quantity of the formula's first form, so that one is taken out of the
        // known values. The lambda holds f by reference, which relies on the collection outliving
        // this loop.
        const std::string unknown = f.forms.front().first;
        fl::VarMap known = full;
        known.erase(unknown);
        producers.emplace_back("formula " + f.id,
                               [&f, known, unknown] { return fl::formulaSolution(f, known, {}, unknown).sheet; });
    }
    for (const char* mode : {"dc", "ac"})
        producers.emplace_back(std::string("task ") + mode, [mode] {
            const fl::Exercise task = fl::makeCircuitExercise(mode, "");
            return task.questionHtml + task.solution;
        });
    // All entries go into one sheet, so the figure numbers run on from entry to entry and a wrong
    // offset would pair a tag with another figure's size.
    producers.emplace_back("glossary", [] {
        std::string html;
        for (const fl::GlossEntry& e : fl::glossary()) html += fl::glossaryFigureBlock(e);
        return html;
    });
    producers.emplace_back("plan symbols", [] {
        std::string html;
        for (const fl::SymbolInfo& symbol : fl::planSymbols) html += fl::planSymbolSvg(symbol.body, 150);
        return html;
    });
    int withFigures = 0;
    for (const auto& [label, producer] : producers) {
        SCOPED_TRACE(label);
        const Sheet sheet = buildSheet(producer);
        const std::vector<fl::FigureUse>& uses = sheet.text.figureUses();
        ASSERT_EQ(uses.size(), sheet.figures.size());
        int odd = 0, widest = 0;
        for (const auto& [index, size] : figureTagsOf(sheet.html(), &odd)) {
            ASSERT_LT(index, uses.size());
            EXPECT_EQ(uses[index].width, size.width) << "f:" << index;
            EXPECT_EQ(uses[index].height, size.height) << "f:" << index;
            widest = std::max(widest, size.width);
        }
        EXPECT_EQ(odd, 0) << "a figure source not in a tag of its own";
        // rfind with position 0 tests for a prefix. Procedures may have a wider figure registered
        // than shown, so they get a lower bound where the others must match exactly.
        if (label.rfind("procedure", 0) == 0) {
            EXPECT_GE(sheet.widestFigure(), widest);
        } else {
            EXPECT_EQ(sheet.widestFigure(), widest);
        }
        withFigures += sheet.widestFigure() > 0;
    }
    // Keeps the test from passing merely because the producers drew nothing.
    EXPECT_GT(withFigures, 60);
}
