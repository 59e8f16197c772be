/*
 * Checks the table of verification tests through its public accessor: its order and step counts,
 * exact texts in some columns, phrases that must stay in longer texts, and which entries a search
 * finds. Two helpers read the shared table, one collecting the ids that match a query and one
 * fetching a single entry by id. Many expectations are literal Danish text, so rewording the
 * content usually means changing the matching expectation too.
 */
#include "reference/content/verification_tests.h"

#include "core/strings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace fl;

namespace {

// The ids whose title + " " + where, lower-cased, hold the query: what the home search offers.
std::vector<std::string> searchHits(const std::string& query)
{
    // Ids are collected in table order, so the expected lists must follow that order as well. The
    // query is compared as given, while title and place are lower-cased first: "rcd" finds a title
    // with "RCD" in it, but the query "RCD" would find nothing.
    std::vector<std::string> ids;
    for (const InstallTest& t : verificationTests())
        if (app::contains(app::toLowerAscii(t.title + " " + t.where), query)) ids.push_back(t.id);
    return ids;
}

const InstallTest& installTest(const std::string& id)
{
    // The loop variable is a reference into the static table, so returning it is valid after the
    // loop ends. A copy here would leave the caller with a dangling reference.
    for (const InstallTest& t : verificationTests())
        if (t.id == id) return t;
    // An id that is not in the table ends the running test with an exception that names the id, so
    // a mistyped or renamed id shows up as a failure.
    throw std::out_of_range(id);
}

}  // namespace

TEST(VerificationTests, EightInOrderWithTheirSteps)
{
    const auto& tests = verificationTests();
    // Compares addresses, not contents: a second call must give the very same object and not an
    // equal copy.
    EXPECT_EQ(&tests, &verificationTests());
    // The number beside each id is how many steps it has. A step added, removed or merged with its
    // neighbour by a lost comma changes the count and fails here.
    const std::vector<std::pair<std::string, std::size_t>> expected = {
        {"pe", 6}, {"iso", 6}, {"pol", 6}, {"rcd", 6}, {"re", 6}, {"zs", 6}, {"faser", 5}, {"fald", 6}};
    // An ASSERT and not an EXPECT, because the loop below indexes both lists with the same i and
    // would run past the shorter one.
    ASSERT_EQ(tests.size(), expected.size());
    for (std::size_t i = 0; i < tests.size(); ++i) {
        SCOPED_TRACE(tests[i].id);
        EXPECT_EQ(tests[i].id, expected[i].first);
        EXPECT_EQ(tests[i].steps.size(), expected[i].second);
        // Goes through pointers to the members so that the long texts are not copied. The tip is
        // included: the struct allows it to be empty, but each entry in the table has one.
        for (const std::string* text :
             {&tests[i].title, &tests[i].clause, &tests[i].state, &tests[i].where, &tests[i].why, &tests[i].requirement,
              &tests[i].judgement, &tests[i].tip, &tests[i].shortLimit})
            EXPECT_FALSE(text->empty());
    }
}

TEST(VerificationTests, TableColumns)
{
    EXPECT_EQ(installTest("iso").clause, "6.4.3.3 og 6.4.3.4 (SELV, PELV og separate strømkredse)");
    EXPECT_EQ(installTest("re").state, "Spændingsløs jordleder");
    EXPECT_EQ(installTest("fald").state, "Med spænding (eller beregning)");
    EXPECT_EQ(installTest("rcd").shortLimit, "≤ 300 ms ved IΔn · ≤ 40 ms ved 5 · IΔn · ikke ved ½ · IΔn");
    EXPECT_EQ(installTest("re").shortLimit, "R<sub>e</sub> ≤ U<sub>L</sub> / IΔn · 1667 Ω ved 30 mA, 167 Ω ved 300 mA");
    EXPECT_EQ(installTest("faser").requirement,
              "Samme rotationsretning (\"højre\"/\"1.2.3\") overalt i installationen.");
    // Index 5 is the sixth and last step, so this also fails if a step is put in before it.
    EXPECT_EQ(installTest("fald").steps[5], "Notér målt eller beregnet fald og grænsen i rapporten.");
    // The drop limits of a public supply, 3 % and 5 %, in volts at 230 V.
    EXPECT_EQ(installTest("fald").shortLimit, "≤ 3 % belysning · ≤ 5 % andre grupper");
    // The volts are worked out from the percentages: 230 * 3 / 100 = 6.9 and 230 * 5 / 100 = 11.5,
    // both with a decimal comma. A changed limit or a changed number format fails here.
    EXPECT_EQ(installTest("fald").requirement,
              "Højst 3 % for belysning og højst 5 % for andre grupper (Tabel G.52.1) – "
              "ved 230 V altså 6,9 V henholdsvis 11,5 V.");
    EXPECT_TRUE(app::contains(installTest("fald").steps[0], "Sæt grænsen til 3 % (lys) eller 5 % (andet)."));
}

TEST(VerificationTests, QuotedPhrasesStandInTheirTexts)
{
    // A pointer to member picks the text to look in, so one row can test any string member of
    // InstallTest. The list of steps has another type and cannot be named this way.
    struct Phrase {
        const char* id;
        const std::string InstallTest::*member;
        const char* text;
    };
    const Phrase phrases[] = {
        {"pe", &InstallTest::why, "en løs skrue i en samledåse kan ikke ses udefra"},
        {"pe", &InstallTest::judgement, "En lav værdi (få tiendedele ohm) = PE er hel"},
        {"pe", &InstallTest::judgement, "∞"},
        {"pe", &InstallTest::judgement, "OL"},
        {"iso", &InstallTest::where, "blæksprutte"},
        {"iso", &InstallTest::tip, "der ligger 500 V på"},
        {"pol", &InstallTest::why, "slukket"},
        {"rcd", &InstallTest::why, "RCD, HPFI/HFI"},
        {"re", &InstallTest::why, "U = R<sub>e</sub> · IΔn"},
        {"re", &InstallTest::judgement, "under 100 Ω = god jord"},
        {"zs", &InstallTest::why, "I<sub>fejl</sub> = U<sub>0</sub> / Z<sub>s</sub>"},
        {"zs", &InstallTest::judgement, "Zs RCD"},
    };
    for (const auto& p : phrases) {
        SCOPED_TRACE(std::string(p.id) + ": " + p.text);
        // The member access in p.member binds before .*, so the entry is fetched first and the
        // chosen text is then read from it.
        EXPECT_TRUE(app::contains(installTest(p.id).*p.member, p.text));
    }
}

TEST(VerificationTests, HomeSearchHits)
{
    // "pe" matches through its place text, which names the earth terminal, and "re" and "zs"
    // through their titles. Rewording the place text of an entry can therefore change what the
    // search finds.
    EXPECT_EQ(searchHits("jord"), (std::vector<std::string>{"pe", "re", "zs"}));
    // The texts of "zs" also mention RCD, but in members the search does not look at, so just one
    // entry is found.
    EXPECT_EQ(searchHits("rcd"), (std::vector<std::string>{"rcd"}));
}
