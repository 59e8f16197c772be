/*
 * Tests the lock questions and small lookups against the real catalogue, route table and formula
 * collection. Most tests use a fixture that writes the global set of locked pages, asks the
 * functions in fl, and puts the set back afterwards. The expected ids are therefore tied to the
 * shipped tables: moving a page or key to another catalogue entry means changing them here. The
 * last tests need no locks and use plain TEST.
 */
#include "formulas/lookups.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/config.h"
#include "formulas/catalogue.h"
#include "formulas/nav.h"

namespace {

// Switches the given features off for one test and restores the teacher's set afterwards.
class Locked : public ::testing::Test {
protected:
    // Replaces the whole set, so a second call within a test drops what the first one locked.
    void lock(std::set<std::string> ids) { app::appConfig().lockedPages = std::move(ids); }
    void TearDown() override { app::appConfig().lockedPages = saved_; }

private:
    // Initialised when the fixture object is made. GoogleTest makes a new one for each test before
    // its body runs, so this holds the set from before any lock() call.
    std::set<std::string> saved_ = app::appConfig().lockedPages;
};

// Throws for an unknown id so that callers get a reference without a null check. GoogleTest
// reports the exception as a failure of the running test.
const fl::Formula& get(const std::string& id)
{
    const fl::Formula* f = fl::findFormula(id);
    if (!f) throw std::runtime_error("no formula " + id);
    return *f;
}

bool sectionOpen(const std::string& path)
{
    const fl::FormulaSection* node = fl::findSection(path);
    if (!node) throw std::runtime_error("no section " + path);
    return fl::sectionHasOpen(*node);
}

TEST_F(Locked, NothingSwitchedOff)
{
    lock({});
    for (const char* key : {"sub:Trefaset|Fejl", "circ:dc|Serie", "gle:Kompensering", "tekst:varme3", ""})
        EXPECT_TRUE(fl::isKeyOpen(key)) << key;
    for (const fl::RouteRow& e : fl::routeRows()) EXPECT_TRUE(fl::isPageOpen(e.id)) << e.id;
    for (const fl::Formula& f : fl::formulas()) {
        EXPECT_TRUE(fl::isPageOpen(f.id)) << f.id;
        EXPECT_TRUE(fl::isFormulaOpen(f)) << f.id;
    }
    EXPECT_TRUE(sectionOpen(""));
    EXPECT_TRUE(sectionOpen("tf"));
}

TEST_F(Locked, ThreePhase)
{
    lock({"ac_trefase"});
    const std::string key = fl::practiceKey(get("tfUY"));
    // Written out because the cases below build on this topic and group.
    EXPECT_EQ(key, "sub:Trefaset|Stjerne og trekant");
    struct Case {
        const char* key;
        const char* lockedBy;
    };
    const Case cases[] = {
        {"sub:Trefaset|Stjerne og trekant", "ac_trefase"},
        {"sub:Trefaset|", "ac_trefase"},
        {"sub:Trefaset|Noget nyt", "ac_trefase"},
        {"tekst:varme3", "ac_trefase"},
        {"gl:Trefaset|Effekt", "ac_trefase"},
        {"sub:Trefaset", ""},        // the prefix is the whole key, "|" included
        {"gl:trefaset|Effekt", ""},  // bytes, case-sensitive
        {" sub:Trefaset|Fejl", ""},
        {"sub:El-lære|Kompensering", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(fl::lockedByKey(c.key), c.lockedBy);
        // Both functions must agree: a key is open exactly when no entry id comes back.
        EXPECT_EQ(fl::isKeyOpen(c.key), std::string(c.lockedBy).empty());
    }
    // These ids are no formulas, so the answer comes from the entry's page list and not from a
    // practice key.
    for (const char* page : {"trefase", "sf3", "ikmax"}) EXPECT_EQ(fl::lockedBy(page), "ac_trefase") << page;
    EXPECT_TRUE(fl::isPageOpen("sf1"));
    EXPECT_EQ(fl::lockedBy("tfUY"), "ac_trefase");  // a formula page goes with its practice key
    EXPECT_FALSE(fl::isFormulaOpen(get("tfUY")));
    EXPECT_TRUE(fl::isPageOpen("kompQ"));

    // The whole topic is hidden, although its compensation node lists open formulas.
    EXPECT_TRUE(sectionOpen("tf/komp"));
    // The lock of a node is checked before its children, and a child that is asked directly knows
    // nothing of its parent's lock. That is why "tf/komp" and "tf" answer differently.
    EXPECT_FALSE(sectionOpen("tf"));
    EXPECT_TRUE(sectionOpen("ac"));
    EXPECT_TRUE(sectionOpen(""));
}

TEST_F(Locked, DirectCurrentCircuits)
{
    lock({"jaevn"});
    EXPECT_EQ(fl::lockedByKey("circ:dc|Serieforbindelse"), "jaevn");
    EXPECT_TRUE(fl::isKeyOpen("circ:ac|Serieforbindelse"));
    EXPECT_EQ(fl::lockedBy("kreds"), "jaevn");
    EXPECT_EQ(fl::lockedBy("kredsguide"), "jaevn");
    EXPECT_TRUE(fl::isPageOpen("kredsac"));

    lock({"jaevn", "kreds"});  // the first feature in catalogue order names the page
    // A std::set sorts "jaevn" before "kreds", so the answer "kreds" shows that the catalogue's
    // order decides and not the set's.
    EXPECT_EQ(fl::lockedBy("kreds"), "kreds");
    EXPECT_EQ(fl::lockedBy("kredsac"), "kreds");
    // The entry "kreds" does not list this page, so the search goes on to the next hidden entry
    // that does.
    EXPECT_EQ(fl::lockedBy("kredsguide"), "jaevn");
}

TEST_F(Locked, CalculatorsOff)
{
    lock({"udregnere"});
    for (const fl::Formula& f : fl::formulas()) {
        EXPECT_EQ(fl::lockedBy(f.id), "udregnere") << f.id;
        EXPECT_TRUE(fl::isFormulaOpen(f)) << f.id;  // still offered for practice
    }
    EXPECT_EQ(fl::lockedBy("udregnere"), "udregnere");
    EXPECT_EQ(fl::lockedBy("finder"), "udregnere");
    EXPECT_TRUE(fl::isPageOpen("res"));

    // Nodes of formulas alone disappear; one with an open page stays, and so do its ancestors.
    EXPECT_FALSE(sectionOpen("dc/ohm"));
    EXPECT_FALSE(sectionOpen("ma/areal"));
    EXPECT_TRUE(sectionOpen("dc/mod"));
    EXPECT_TRUE(sectionOpen("dc"));
    EXPECT_TRUE(sectionOpen(""));

    // "udregnere" is asked before the practice key.
    lock({"ac_trefase", "udregnere"});
    // Both locks apply to this formula, so the answer shows which one is asked first.
    EXPECT_EQ(fl::lockedBy("tfUY"), "udregnere");
}

TEST_F(Locked, ExactKeysMatchOnlyThemselves)
{
    lock({"ac_komp"});
    EXPECT_EQ(fl::lockedByKey("circ:ac|Kompensering"), "ac_komp");
    // The entry's key has a "|" in the middle, but only one at the very end would make it a
    // prefix.
    EXPECT_TRUE(fl::isKeyOpen("circ:ac|Kompensering af motor"));
    EXPECT_TRUE(fl::isKeyOpen("circ:ac|Kompensering "));
    EXPECT_EQ(fl::lockedByKey("gle:Kompensering"), "ac_komp");
    // Closed because the entry lists this key as well, not because it ends like the one above.
    EXPECT_EQ(fl::lockedByKey("gle:Overkompensering"), "ac_komp");
    EXPECT_TRUE(fl::isKeyOpen("gle:kompensering"));
    EXPECT_FALSE(fl::isFormulaOpen(get("kompQ")));
    EXPECT_EQ(fl::lockedBy("komp"), "ac_komp");
}

TEST_F(Locked, PagesOutsideTheCatalogueStayOpen)
{
    std::set<std::string> all;
    for (const fl::CatalogueEntry& e : fl::pageCatalogue()) all.insert(e.id);
    all.insert("no_such_feature");
    // With every catalogue entry hidden, a page can stay open only if no entry lists it.
    lock(all);
    for (const char* page : {"hjem", "laast", "minedata", ""}) EXPECT_TRUE(fl::isPageOpen(page)) << page;
    // Shows that the lock took effect, without which the loop above would prove nothing.
    EXPECT_FALSE(fl::isPageOpen("calc"));

    // An id that names no feature switches nothing off.
    lock({"no_such_feature", "ohm"});
    for (const fl::RouteRow& e : fl::routeRows()) EXPECT_TRUE(fl::isPageOpen(e.id)) << e.id;
    EXPECT_TRUE(fl::isPageOpen("ohm"));
}

// Nothing is cached: a new set counts from the next question.
TEST_F(Locked, AnswersFollowTheCurrentSet)
{
    lock({"calc"});
    EXPECT_FALSE(fl::isPageOpen("calc"));
    lock({});
    EXPECT_TRUE(fl::isPageOpen("calc"));
    // Changes the set in place instead of assigning a new one, so watching for a replaced set
    // would not be enough.
    app::appConfig().lockedPages.insert("calc");
    EXPECT_EQ(fl::lockedBy("calc"), "calc");
}

TEST(Lookups, PracticeKeyOfAFormulaWithoutGroup)
{
    fl::Formula f("x", "Matematik", "Prøve", "1", "prøve", "", {{"y", "", ""}, {"x", "", ""}}, {{"y", "x"}}, "");
    EXPECT_EQ(fl::practiceKey(f), "sub:Matematik|Andet");
    // The same function on a formula that has a group, where "Andet" must not appear.
    EXPECT_EQ(fl::practiceKey(get("ohm")), "sub:El-lære|Jævnstrøm");
}

TEST(Lookups, AssignmentKindLabels)
{
    struct Case {
        const char* kind;
        const char* label;
    };
    // Matching is exact: a capital letter or a trailing space already makes the kind unknown and
    // gives an empty label.
    const Case cases[] = {{"proeve", "Prøve"},
                          {"hjemme", "Hjemmearbejde"},
                          {"jaevnstrom", "Kun jævnstrøm"},
                          {"egen", "Egen"},
                          {"Proeve", ""},
                          {"proeve ", ""},
                          {"", ""},
                          {"andet", ""}};
    for (const Case& c : cases) EXPECT_EQ(fl::assignmentKindLabel(c.kind), c.label) << c.kind;
}

TEST(Lookups, FindVar)
{
    const fl::Formula& ohm = get("ohm");
    ASSERT_NE(fl::findVar(ohm, "R"), nullptr);
    // Compares addresses: the result has to be the third element of the formula's own list, not a
    // copy.
    EXPECT_EQ(fl::findVar(ohm, "R"), &ohm.vars[2]);
    EXPECT_EQ(fl::findVar(ohm, "R")->name, "Modstand");
    // Symbols are case-sensitive, so "r" does not find "R".
    EXPECT_EQ(fl::findVar(ohm, "r"), nullptr);
    EXPECT_EQ(fl::findVar(ohm, ""), nullptr);
}

}  // namespace
