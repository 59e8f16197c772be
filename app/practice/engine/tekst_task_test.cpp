// Assembly of word problems: candidates and the switch-off, letters, scales, solution HTML.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "core/config.h"
#include "core/format.h"
#include "core/html_text_test_support.h"
#include "formulas/catalogue.h"
#include "formulas/examples.h"
#include "practice/engine/tekst_task.h"
#include "practice/engine/visible_text_test_support.h"

namespace {

// Ids and titles are compared position by position, so reordering the registry fails as surely as
// renaming a kind. An empty generator would pass unnoticed until drawn, because calling an empty
// std::function throws only then; hence the bool check.
TEST(TekstRegistry, EightKindsInOrder)
{
    const std::vector<std::pair<std::string, std::string>> want = {
        {"kedel", "Elkedel"},
        {"kabel", "Kabel til carport"},
        {"spole", "Spole med tab"},
        {"komp", "Kompensering af en motor"},
        {"varme3", "Trefaset varmelegeme"},
        {"motor", "Motorens mærkeplade"},
        {"rc", "Modstand og kondensator i serie"},
        {"trafo", "Transformer til lamper"},
    };
    const auto& kinds = fl::textTaskRegistry();
    // The loop below indexes kinds by the size of want, so a shorter registry must stop the test
    // here.
    ASSERT_EQ(kinds.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(kinds[i].id, want[i].first);
        EXPECT_EQ(kinds[i].title, want[i].second);
        EXPECT_TRUE(bool(kinds[i].make));
    }
    EXPECT_EQ(fl::findTextKind("nope"), nullptr);
}

TEST(TekstRegistry, FirstUseFromTwoThreadsSeesOneRegistry)
{
    // Each thread writes only its own slot, and the slots are read after both joins, so the test
    // adds no data race of its own. Equal addresses show that both calls returned the same vector.
    const std::vector<fl::TekstKind>* seen[2] = {nullptr, nullptr};
    std::thread a([&] { seen[0] = &fl::textTaskRegistry(); });
    std::thread b([&] { seen[1] = &fl::textTaskRegistry(); });
    a.join();
    b.join();
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(seen[0]->size(), 8u);
}

// Switches features off through the catalogue, as the school profile does.
class TekstSwitchOff : public ::testing::Test {
protected:
    // Replaces the whole set of locked ids rather than adding to it.
    void lock(std::set<std::string> ids) { app::appConfig().lockedPages = std::move(ids); }
    void TearDown() override { app::appConfig().lockedPages = saved_; }
    // Copied while the fixture is constructed, before the test body can call lock, so TearDown
    // puts back the settings the test started from.
    std::set<std::string> saved_ = app::appConfig().lockedPages;
};

// Collects the ids that repeated draws return. With eight equally likely kinds, 200 draws miss a
// given one with a chance of about (7/8)^200, roughly 3 in 10^12, so comparing with the full set
// is dependable. The check inside is an EXPECT because a gtest ASSERT cannot be used in a function
// that returns a value.
std::set<std::string> kindsServed(const std::string& topic, int rounds = 200)
{
    std::set<std::string> ids;
    for (int i = 0; i < rounds; ++i) {
        const fl::TekstTask t = fl::makeTextTask(topic);
        EXPECT_TRUE(t.ok);
        ids.insert(t.id);
    }
    return ids;
}

TEST_F(TekstSwitchOff, TopicsAndCandidates)
{
    fl::reseedRng(1);
    const std::set<std::string> all = {"kedel", "kabel", "spole", "komp", "varme3", "motor", "rc", "trafo"};
    EXPECT_EQ(kindsServed(""), all);
    EXPECT_EQ(kindsServed("alle"), all);
    // No kind has this id, so the first pass over the registry selects nothing and the second
    // offers every open kind.
    EXPECT_EQ(kindsServed("xyz"), all);
    EXPECT_EQ(kindsServed("komp", 20), std::set<std::string>{"komp"});

    lock({"ac_trafo"});  // covers "tekst:trafo"
    std::set<std::string> open = all;
    open.erase("trafo");
    // A locked topic is not an error: the request falls back to the seven kinds still open, and
    // trafo itself never appears.
    EXPECT_EQ(kindsServed("trafo"), open);
    EXPECT_EQ(kindsServed(""), open);
}

TEST_F(TekstSwitchOff, EverythingOffLeavesOnlyUncoveredKinds)
{
    std::set<std::string> every;
    for (const auto& e : fl::pageCatalogue()) every.insert(e.id);
    // With every catalogue id locked, the topic "motor" is closed too, so the draw falls back to
    // whatever the catalogue does not cover.
    lock(every);
    // No feature lists the kettle and the cable, so they stay open.
    EXPECT_EQ(kindsServed("motor", 50), (std::set<std::string>{"kedel", "kabel"}));
}

TEST(TekstAssembly, NoKindOpenGivesNoTask)
{
    // The predicate is passed in directly, so the answer does not depend on the app's locked pages
    // and needs no fixture to restore them. Even a topic naming an existing kind gets the default
    // task.
    const auto noneOpen = [](const std::string&) { return false; };
    for (const char* topic : {"", "alle", "kedel"}) {
        SCOPED_TRACE(topic);
        const fl::TekstTask t = fl::makeTextTask(topic, noneOpen);
        EXPECT_FALSE(t.ok);
        EXPECT_TRUE(t.parts.empty());
        EXPECT_TRUE(t.id.empty());
    }
}

TEST(TekstAssembly, FaradPartIsAnsweredInMicrofarad)
{
    fl::reseedRng(3);
    const fl::TekstTask t = fl::makeTextTask("komp");
    ASSERT_TRUE(t.ok);
    // The third part is the capacitance. Its value stays in farad and scale carries the
    // conversion: 47 µF would be held as 4.7e-5 with scale 1e-6.
    const fl::TekstPart& c = t.parts[2];
    EXPECT_EQ(c.unit, "F");
    EXPECT_EQ(c.shownUnit, "µF");
    EXPECT_EQ(c.scale, 1e-6);
    const std::string tail = "= <b>" + app::formatQuantity(c.value * 1e6, "µF") + "</b>";
    EXPECT_NE(c.solutionHtml.find(tail), std::string::npos);
    // The microfarad row must come after the last "eqs" in the solution, so it closes the working
    // instead of standing between steps.
    EXPECT_GT(c.solutionHtml.rfind(tail), c.solutionHtml.rfind("eqs"));
    for (std::size_t i : {0u, 1u, 3u}) {
        EXPECT_EQ(t.parts[i].scale, 1.0);
        EXPECT_EQ(t.parts[i].shownUnit, t.parts[i].unit);
    }
}

TEST(TekstAssembly, LaterPartsUseEarlierResultsAndBadPartsThrow)
{
    fl::TekstGen g;
    // a = 2 gives b = 2*3 = 6, and the second part reads that b: 6 + 2 = 8. There are no givens,
    // so the check against copied values cannot interfere.
    g.values = {{"a", 2}};
    g.parts = {{"?", "b", "a*3", "V", ""}, {"?", "c", "b+a", "V", ""}};
    auto parts = fl::solveTextParts(g);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[1].value, 8);
    EXPECT_EQ(parts[1].letter, "b");

    // With a = 2 these give zero, a negative number, an unknown name, the root of -2, a division
    // by zero and an unclosed bracket. Zero and negative results are refused just like formulas
    // that cannot be computed.
    const std::vector<std::string> bad = {"a-2", "a-5", "zz*2", "sqrt(0-a)", "1/(a-2)", "a*("};
    for (const auto& expr : bad) {
        SCOPED_TRACE(expr);
        g.parts = {{"?", "b", expr, "V", ""}};
        EXPECT_THROW(fl::solveTextParts(g), std::exception);
    }
    // Letters run from a to h, so the ninth part throws although its formula is valid.
    g.parts.assign(9, fl::TekstPart("?", "b", "a", "V", ""));
    EXPECT_THROW(fl::solveTextParts(g), std::exception);
}

TEST(TekstAssembly, SolutionCard)
{
    fl::reseedRng(8);
    const fl::TekstTask t = fl::makeTextTask("rc");
    ASSERT_TRUE(t.ok);
    const std::string html = fl::solutionCardHtml(t).html();
    const std::string head =
        "<div class=\"card\"><h3 class=\"sh\">Løsning – Modstand og kondensator i serie</h3>"
        "<div class=\"known\"><div>";
    EXPECT_EQ(html.rfind(head, 0), 0u);
    // The given is stored in farad, and the card multiplies it by 1e6 for display.
    const double C = t.givens[1].value;
    EXPECT_NE(html.find(" = " + app::formatQuantity(C * 1e6, "µF") + "</div>"), std::string::npos);
    EXPECT_NE(html.find("</div><div class=\"steps\"><div class=\"step\"><p class=\"h4\"><span class=\"stnum\">a</span> "
                        "Hvor stor er kondensatorens kapacitive reaktans?</p>"),
              std::string::npos);
    EXPECT_NE(html.find("<span class=\"stnum\">e</span>"), std::string::npos);
    EXPECT_EQ(html.substr(html.size() - 12), "</div></div>");
    // Each part is a step of the record, lettered there, and none is written beside it.
    const fl::SheetText card = fl::solutionCardHtml(t);
    ASSERT_EQ(card.steps().size(), t.parts.size());
    for (std::size_t i = 0; i < t.parts.size(); ++i) {
        EXPECT_EQ(card.steps()[i].number, t.parts[i].letter);
        EXPECT_EQ(card.steps()[i].title, t.parts[i].question);
        EXPECT_EQ(card.steps()[i].body, t.parts[i].solutionHtml);
    }
    EXPECT_EQ(app::stepsWrittenByHand(card), 0);

    const std::string empty = fl::solutionCardHtml(fl::TekstTask{}).html();
    EXPECT_EQ(empty,
              "<div class=\"card\"><h3 class=\"sh\">Løsning – </h3><div class=\"known\"></div><div "
              "class=\"steps\"></div></div>");
}

// The kinds write names as formulas do ("n = U_P / U_S"); the student reads every question, hint
// and solution with them subscripted.
TEST(TekstAssembly, NoTextShowsAFormulaNameRaw)
{
    fl::reseedRng(70);
    std::set<std::string> kinds;
    for (int n = 0; n < 300; ++n) {
        const fl::TekstTask t = fl::makeTextTask("");
        ASSERT_TRUE(t.ok);
        kinds.insert(t.id);
        SCOPED_TRACE(t.id);
        std::string all = t.title + t.story + fl::solutionCardHtml(t).html();
        for (const auto& p : t.parts) all += p.question + p.hint + p.solutionHtml;
        // Comparing with an empty list instead of testing its size makes a failure print the text
        // around each raw name.
        EXPECT_EQ(fl::test::rawNames(all), std::vector<std::string>{});
    }
    // Confirms that the 300 draws reached every kind; otherwise the check above would say nothing
    // about those left out.
    EXPECT_EQ(kinds.size(), 8u);
}

TEST(TekstAssembly, VindingerComputedWithoutUnit)
{
    fl::reseedRng(12);
    const fl::TekstTask t = fl::makeTextTask("trafo");
    ASSERT_TRUE(t.ok);
    // A count is worked out with an empty unit, so the word appears only in shownUnit, beside the
    // answer.
    EXPECT_EQ(t.parts[1].solutionHtml.find("vindinger"), std::string::npos);
    EXPECT_EQ(t.parts[1].shownUnit, "vindinger");
}

// No part of any kind can be answered by copying a value of the story: every given lies outside
// the check's 2 % of every answer. The carport asks for the drop alone when its voltage would not.
TEST(TekstCopies, NoAnswerCopiesAGiven)
{
    fl::reseedRng(78);
    for (const auto& kind : fl::textTaskRegistry()) {
        SCOPED_TRACE(kind.id);
        int shortCarports = 0;
        for (int n = 0; n < 1500; ++n) {
            // The predicate opens everything, so each kind is served whatever the configuration
            // locks.
            const fl::TekstTask task = fl::makeTextTask(kind.id, [](const std::string&) { return true; });
            ASSERT_TRUE(task.ok);
            // Both numbers are in base units, so they compare directly. For an answer of 50, every
            // given must lie more than 1 away.
            for (const auto& part : task.parts)
                for (const auto& given : task.givens)
                    ASSERT_GT(std::abs(given.value - part.value), 0.02 * std::abs(part.value))
                        << part.letter << ") " << part.question << " = " << part.value << " / " << given.name;
            if (kind.id == "kabel" && task.parts.size() == 4) {
                ++shortCarports;
                EXPECT_EQ(task.parts[1].name, "dU");
                for (const auto& part : task.parts) EXPECT_NE(part.name, "UB");
            }
        }
        if (kind.id == "kabel") {
            // Without at least one four-part carport the checks on that form would never have run.
            EXPECT_GT(shortCarports, 0);
        }
    }
}

}  // namespace
