/*
 * Exercises the flash-card schedule end to end: grading a card, storing and reloading the boxes,
 * and choosing the cards of a round. The tests share one schedule for the whole process, so they
 * place cards straight into cardSchedule(), call gradeCard or buildCardRound, and read the outcome
 * from that map or from the round. The grading and storage tests use made-up ids, while the round
 * tests need real ones from deckCards. The fixture empties the shared state before each test, so
 * no test depends on another having run.
 */
#include "practice/engine/flash_cards.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/config.h"
#include "core/json.h"
#include "core/store.h"
#include "practice/engine/card_faces.h"
#include "practice/engine/practice_stats.h"

namespace {

constexpr double kDay = 86400000.0;

class Schedule : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::dataStore().setPath("");
        app::appConfig().lockedPages.clear();
        // The first call to cardSchedule() loads from the store, so clearing its result also drops
        // whatever that load brought in. Saving afterwards makes "fc" match the empty map.
        fl::cardSchedule().clear();
        fl::saveCardSchedule();
    }
    void TearDown() override { app::appConfig().lockedPages.clear(); }

    // A round over made-up ids (the schedule does not care what they name).
    static fl::CardRound roundOf(int n)
    {
        fl::CardRound r;
        r.active = true;
        for (int i = 0; i < n; ++i) r.cards.push_back("c" + std::to_string(i));
        return r;
    }
};

TEST_F(Schedule, GradingMovesBetweenBoxes)
{
    struct Case {
        int startBox;  // 0 = new card
        int grade;
        int box;
        double days;  // due after the grading
    };
    // "Kunne den" moves up one box, stopping at 5, and waits that box's days: box 3 goes to 4 and
    // 7 days. "Næsten" keeps the box and waits half its days: 16 becomes 8 in box 5, and 1 becomes
    // 0.5 in box 2. "Kunne ikke" returns to box 1, due at once.
    const Case cases[] = {
        {0, 2, 2, 1}, {0, 1, 1, 0}, {0, 0, 1, 0}, {5, 2, 5, 16},
        {5, 1, 5, 8}, {5, 0, 1, 0}, {3, 2, 4, 7}, {2, 1, 2, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.startBox) + "/" + std::to_string(c.grade));
        // Without this, the new-card cases would find the "c0" entry left by the case before.
        fl::cardSchedule().clear();
        if (c.startBox) fl::cardSchedule()["c0"] = {c.startBox, 3, 2, 0};
        fl::CardRound r = roundOf(3);
        // gradeCard reads the clock itself, so the due time can only be bracketed between a
        // reading before and one after.
        const double before = fl::nowMs();
        fl::gradeCard(r, c.grade);
        const double after = fl::nowMs();
        const fl::CardState s = fl::cardSchedule().at("c0");
        EXPECT_EQ(s.box, c.box);
        EXPECT_EQ(s.seen, c.startBox ? 4 : 1);
        EXPECT_EQ(s.known, (c.startBox ? 2 : 0) + (c.grade == 2 ? 1 : 0));
        EXPECT_GE(s.due, before + c.days * kDay);
        EXPECT_LE(s.due, after + c.days * kDay);
        EXPECT_EQ(r.pos, 1u);
        EXPECT_EQ(r.gradeCounts[c.grade], 1);
    }
}

TEST_F(Schedule, FailedAndAlmostCardsComeBackLater)
{
    fl::CardRound r = roundOf(10);
    r.pos = 2;
    r.flipped = r.hintShown = true;
    fl::gradeCard(r, 0);
    EXPECT_EQ(r.cards.size(), 11u);
    // A failed card returns four places further on: graded at index 2, its copy lands at index 6.
    EXPECT_EQ(r.cards[6], "c2");
    EXPECT_FALSE(r.flipped);
    EXPECT_FALSE(r.hintShown);

    fl::CardRound end = roundOf(10);
    // Four places after index 8 would lie past the ten cards, so the copy goes to the end instead.
    end.pos = 8;
    fl::gradeCard(end, 0);
    EXPECT_EQ(end.cards.back(), "c8");

    // "Næsten" re-queues once per round, "Kunne ikke" every time.
    fl::CardRound again = roundOf(3);
    fl::gradeCard(again, 1);
    EXPECT_EQ(again.cards, (std::vector<std::string>{"c0", "c1", "c2", "c0"}));
    // Index 3 is the re-queued copy of "c0"; grading it "Næsten" again must leave the round at
    // four cards.
    again.pos = 3;
    fl::gradeCard(again, 1);
    EXPECT_EQ(again.cards.size(), 4u);
    fl::CardRound fails = roundOf(2);
    fl::gradeCard(fails, 0);
    fails.pos = 2;
    fl::gradeCard(fails, 0);
    EXPECT_EQ(fails.cards, (std::vector<std::string>{"c0", "c1", "c0", "c0"}));
}

TEST_F(Schedule, StoredFormReadsBack)
{
    fl::CardRound r = roundOf(1);
    fl::gradeCard(r, 2);
    const app::Json fc = app::dataStore().get("fc");
    const std::string dump = fc.dump();
    EXPECT_EQ(dump.rfind(R"({"c0":{"b":2,"due":)", 0), 0u) << dump;
    EXPECT_NE(dump.find(R"(,"n":1,"ok":1}})"), std::string::npos) << dump;
    // No decimal point anywhere means due is written as whole milliseconds, which lets the
    // comparison after loading be exact.
    EXPECT_EQ(dump.find('.'), std::string::npos) << dump;

    fl::CardSchedule loaded;
    fl::loadCardSchedule(loaded);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded.at("c0").box, 2);
    EXPECT_EQ(loaded.at("c0").due, fl::cardSchedule().at("c0").due);
}

TEST_F(Schedule, EditedFilesLoadWithinRange)
{
    struct Case {
        std::string json;
        int box, seen, known;
        double due;
    };
    // A fractional box is cut down (2.9 gives 2), and numbers out of range go to the nearest
    // limit: 99 gives box 5, -4 gradings give 0, and 1e300 gives the largest 32-bit integer. Text
    // in place of a number counts as 0, and an entry that is no object still yields a card with
    // default values.
    const Case cases[] = {
        {R"({"x":{"b":2.9}})", 2, 0, 0, 0},
        {R"({"x":7})", 1, 0, 0, 0},
        {R"({"x":{"b":99,"n":-4,"ok":1e300,"due":"soon"}})", 5, 0, 2147483647, 0},
        {R"({"x":{"b":-3,"n":"2"}})", 1, 0, 0, 0},
        {R"({"x":{"b":0}})", 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        app::dataStore().put("fc", app::Json::parse(c.json));
        fl::CardSchedule s;
        fl::loadCardSchedule(s);
        ASSERT_EQ(s.size(), 1u);
        EXPECT_EQ(s.at("x").box, c.box);
        EXPECT_EQ(s.at("x").seen, c.seen);
        EXPECT_EQ(s.at("x").known, c.known);
        EXPECT_EQ(s.at("x").due, c.due);
    }
    // Valid JSON that is not an object at the top level gives an empty schedule rather than an
    // error.
    for (const char* json : {"[1,2]", "\"fc\"", "null"}) {
        app::dataStore().put("fc", app::Json::parse(json));
        fl::CardSchedule s;
        fl::loadCardSchedule(s);
        EXPECT_TRUE(s.empty()) << json;
    }
    // A box that slipped in some other way is clamped when graded.
    fl::cardSchedule()["c0"] = {42, 0, 0, 0};
    // This path bypasses the clamping done on load, so gradeCard has to bring box 42 into range
    // itself.
    fl::CardRound r = roundOf(1);
    fl::gradeCard(r, 2);
    EXPECT_EQ(fl::cardSchedule().at("c0").box, 5);
}

TEST_F(Schedule, RoundsTakeDueCardsFirstThenNewOnes)
{
    const std::vector<std::string> deck = fl::deckCards("alle");
    ASSERT_GT(deck.size(), 40u);
    const double past = fl::nowMs() - kDay;
    // 25 due cards in boxes 5 … 1; the 20 lowest boxes go first, earliest due first in a box.
    for (int i = 0; i < 25; ++i) fl::cardSchedule()[deck[i]] = {5 - i / 5, 1, 0, past - i};
    // Every other card is known and not due.
    for (std::size_t i = 25; i < deck.size(); ++i) fl::cardSchedule()[deck[i]] = {3, 1, 1, past + 10 * kDay};
    fl::CardRound r;
    fl::buildCardRound(r, "alle", false);
    ASSERT_EQ(r.cards.size(), 20u);
    EXPECT_TRUE(r.active);
    EXPECT_EQ(r.deck, "alle");
    // Indexes 20 to 24 are in box 1, and a higher index is due earlier, so deck[24] leads the
    // round.
    EXPECT_EQ(r.cards.front(), deck[24]);  // box 1, earliest due
    for (std::size_t i = 1; i < r.cards.size(); ++i) {
        const fl::CardState& a = fl::cardSchedule().at(r.cards[i - 1]);
        const fl::CardState& b = fl::cardSchedule().at(r.cards[i]);
        EXPECT_TRUE(a.box < b.box || (a.box == b.box && a.due <= b.due)) << i;
        // Boxes 1 to 4 hold exactly 20 due cards, which leaves no place for box 5.
        EXPECT_LE(b.box, 4);
    }

    // 5 due and the rest new: the 5, then 15 new ones.
    fl::cardSchedule().clear();
    for (int i = 0; i < 5; ++i) fl::cardSchedule()[deck[i]] = {2, 1, 1, past};
    // The round is reused with its 20 old cards still in it, so the size check also shows that
    // building replaces them.
    fl::buildCardRound(r, "alle", false);
    ASSERT_EQ(r.cards.size(), 20u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(fl::cardSchedule().count(r.cards[i]), 1u);
    // A card counts as new when the schedule has no entry for it, and building a round must not
    // create one.
    for (int i = 5; i < 20; ++i) EXPECT_EQ(fl::cardSchedule().count(r.cards[i]), 0u);
}

TEST_F(Schedule, NothingReadyGivesAnEmptyRoundUnlessAnyway)
{
    const std::vector<std::string> deck = fl::deckCards("Matematik");
    ASSERT_FALSE(deck.empty());
    const double later = fl::nowMs() + 5 * kDay;
    for (std::size_t i = 0; i < deck.size(); ++i) fl::cardSchedule()[deck[i]] = {i % 2 ? 3 : 1, 1, 0, later};
    fl::CardRound r;
    fl::buildCardRound(r, "Matematik", false);
    // An empty round is still active, though already over, since pos 0 is not below a size of 0.
    EXPECT_TRUE(r.active);
    EXPECT_TRUE(r.cards.empty());
    fl::buildCardRound(r, "Matematik", true);
    ASSERT_EQ(r.cards.size(), std::min<std::size_t>(deck.size(), 20));
    // Even indexes are in box 1, so an odd deck size has one more there: 7 cards give 4 in box 1
    // and 3 in box 3. The round must list all of box 1 before box 3.
    const std::size_t ones = (deck.size() + 1) / 2;
    for (std::size_t i = 0; i < r.cards.size(); ++i)
        EXPECT_EQ(fl::cardSchedule().at(r.cards[i]).box, i < ones ? 1 : 3) << i;
}

}  // namespace
