#include "core/startup.h"

#include "core/config.h"
#include "core/crash.h"
#include "core/json.h"
#include "core/palette.h"
#include "core/settings_test_support.h"
#include "core/store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>
#include <csignal>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A home for the data folder "Tivalo Varev" and its siblings, and an empty store, per test.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = fs::temp_directory_path() / ("tivalo_startup_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(folder());
        resetStore();
        app::appConfig() = app::AppConfig{};
        app::setTextScale(1.0);
    }
    void TearDown() override
    {
        resetStore();
        app::setCrashFilePath("");
        fs::remove_all(root_);
    }

    static void resetStore()
    {
        app::DataStore& store = app::dataStore();
        store.setPath("");
        for (const std::string& key : store.keys()) store.remove(key);
    }

    fs::path folder() const { return root_ / "Tivalo Varev"; }

    // A data file in the program's format with the given entries ("fs_" + key to JSON text).
    void writeDataFile(const fs::path& file, const std::map<std::string, std::string>& entries)
    {
        fs::create_directories(file.parent_path());
        app::Json doc = app::Json::object();
        doc["app"] = "Quillet";
        doc["data"] = app::Json::object();
        for (const auto& [key, text] : entries) doc["data"]["fs_" + key] = text;
        doc["version"] = 1;
        std::ofstream(file, std::ios::binary) << doc.dump(1);
    }

    std::string readText(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The value text of an entry in the data file on disk, "" when missing.
    std::string storedText(const std::string& key)
    {
        app::Json doc;
        if (!app::Json::tryParse(readText(folder() / "data.json"), doc)) return "";
        return doc.get("data").get("fs_" + key).str();
    }

    // Start-up steps 5 to 11 as main runs them, after the store was emptied as at process start.
    app::ThemeMode startOnce()
    {
        resetStore();
        app::seedDataFolder(folder().u8string());
        app::openUserData(folder().u8string());
        return app::applyStoredSettings();
    }

    fs::path root_;
};

TEST_F(StartupTest, FirstStartWritesDataFileAndCountsEachStart)
{
    EXPECT_EQ(startOnce(), app::ThemeMode::automatic);
    ASSERT_TRUE(fs::exists(folder() / "data.json"));
    EXPECT_EQ(storedText("usage_starts"), "1");
    EXPECT_EQ(fs::directory_iterator(folder())->path().filename(), "data.json");  // nothing else

    startOnce();
    EXPECT_EQ(storedText("usage_starts"), "2");

    const app::AppConfig& config = app::appConfig();
    EXPECT_TRUE(config.decimalComma);
    EXPECT_EQ(config.rounding, app::RoundingMode::precise);
    EXPECT_FALSE(config.stepMode);
    EXPECT_EQ(app::textScale(), 1.0);
}

// After start-up a fault leaves its log in the data folder.
TEST_F(StartupTest, AFaultAfterStartUpIsLoggedInTheDataFolder)
{
    const pid_t pid = fork();
    if (pid == 0) {
        app::installCrashHandlers();
        app::openUserData(folder().u8string());
        std::raise(SIGSEGV);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_TRUE(fs::is_regular_file(folder() / "crash.txt"));
}

TEST_F(StartupTest, SeedsFromTheFirstSiblingThatHoldsADataFile)
{
    struct Case {
        bool tivalo;
        bool quillet;
        bool own;
        const char* theme;
    };
    const Case cases[] = {
        {false, true, false, "\"light\""},  // Quillet only
        {true, true, false, "\"dark\""},    // both: Tivalo wins
        {true, false, false, "\"dark\""},   // Tivalo only
        {true, true, true, "\"auto\""},     // own file is never replaced
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.tivalo << c.quillet << c.own);
        fs::remove_all(root_);
        fs::create_directories(folder());
        if (c.tivalo) writeDataFile(root_ / "Tivalo" / "data.json", {{"theme", "\"dark\""}, {"komma", "false"}});
        if (c.quillet) writeDataFile(root_ / "Quillet" / "data.json", {{"theme", "\"light\""}, {"rund", "\"d2\""}});
        if (c.own) writeDataFile(folder() / "data.json", {{"theme", "\"auto\""}, {"usage_starts", "7"}});

        const app::ThemeMode mode = startOnce();
        EXPECT_EQ(storedText("theme"), c.theme);
        EXPECT_EQ(mode, app::themeModeFromText(app::Json::parse(c.theme).str()));
        EXPECT_EQ(storedText("usage_starts"), c.own ? "8" : "1");
        if (!c.own && c.tivalo) {
            EXPECT_FALSE(app::appConfig().decimalComma);  // the copied settings count from the first start
        }
        if (!c.own && !c.tivalo) {
            EXPECT_EQ(app::appConfig().rounding, app::RoundingMode::formulaBook);
        }
        if (c.tivalo) {  // the sibling's own file is left as it was
            EXPECT_EQ(readText(root_ / "Tivalo" / "data.json").find("usage_starts"), std::string::npos);
        }
    }
}

TEST_F(StartupTest, SiblingFolderWithoutDataFileIsSkipped)
{
    fs::create_directories(root_ / "Tivalo");  // exists, but holds no data.json
    writeDataFile(root_ / "Quillet" / "data.json", {{"trinvis", "true"}});
    startOnce();
    EXPECT_TRUE(app::appConfig().stepMode);
}

TEST_F(StartupTest, StoredSettingsOfTheWrongKindGiveTheDefaults)
{
    struct Case {
        const char* key;
        const char* text;
        app::ThemeMode mode;
        double scale;
        bool comma;
        const char* rounding;
        const char* starts;
    };
    const app::ThemeMode automatic = app::ThemeMode::automatic;
    const Case cases[] = {
        {"theme", "\"Dark\"", automatic, 1.0, true, "p5", "1"},
        {"theme", "\"dark\"", app::ThemeMode::dark, 1.0, true, "p5", "1"},
        {"theme", "\"light\"", app::ThemeMode::light, 1.0, true, "p5", "1"},
        {"theme", "2", automatic, 1.0, true, "p5", "1"},
        {"tekst", "0.3", automatic, 1.0, true, "p5", "1"},
        {"tekst", "\"1.3\"", automatic, 1.0, true, "p5", "1"},
        {"tekst", "1.2", automatic, 1.15, true, "p5", "1"},
        {"tekst", "1.26", automatic, 1.3, true, "p5", "1"},
        {"tekst", "1.05", automatic, 1.0, true, "p5", "1"},
        {"tekst", "1.15", automatic, 1.15, true, "p5", "1"},
        {"komma", "0", automatic, 1.0, true, "p5", "1"},
        {"komma", "false", automatic, 1.0, false, "p5", "1"},
        {"rund", "\"x\"", automatic, 1.0, true, "p5", "1"},
        {"rund", "\"d2\"", automatic, 1.0, true, "d2", "1"},
        {"rund", "5", automatic, 1.0, true, "p5", "1"},
        {"usage_starts", "\"5\"", automatic, 1.0, true, "p5", "1"},
        {"usage_starts", "5", automatic, 1.0, true, "p5", "6"},
        {"usage_starts", "not json", automatic, 1.0, true, "p5", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.key << "=" << c.text);
        app::appConfig() = app::AppConfig{};
        app::setTextScale(1.0);
        writeDataFile(folder() / "data.json", {{c.key, c.text}});
        EXPECT_EQ(startOnce(), c.mode);
        EXPECT_EQ(app::textScale(), c.scale);
        EXPECT_EQ(app::appConfig().decimalComma, c.comma);
        EXPECT_STREQ(app::roundingModeText(app::appConfig().rounding), c.rounding);
        EXPECT_EQ(storedText("usage_starts"), c.starts);
    }
}

// Every stored setting, set in the data file to a value the settings do not offer (outside the
// choices, not finite, of another kind, no JSON), starts as its default and is applied as the
// default; each round sets every setting at once.
TEST_F(StartupTest, EverySettingNotOfferedStartsAsItsDefault)
{
    for (const std::map<std::string, std::string>& entries : app::test::roundsNotOffered()) {
        std::string shown;
        for (const auto& [key, text] : entries) shown += " " + key + "=" + text;
        SCOPED_TRACE(shown);
        app::test::leaveTheDefaults();
        writeDataFile(folder() / "data.json", entries);
        EXPECT_EQ(startOnce(), app::ThemeMode::automatic);
        app::test::expectTheDefaults();
    }
}

TEST_F(StartupTest, NoDataFolderRunsOnDefaultsWithoutWriting)
{
    app::openUserData("");
    EXPECT_EQ(app::dataStore().path(), "");
    EXPECT_EQ(app::dataStore().get("usage_starts", app::Json()).number, 1.0);
    EXPECT_EQ(app::applyStoredSettings(), app::ThemeMode::automatic);
}

TEST_F(StartupTest, DamagedDataFileStartsWithDefaults)
{
    std::ofstream(folder() / "data.json", std::ios::binary) << "{\"data\": {\"fs_theme\": ";
    writeDataFile(root_ / "Tivalo" / "data.json", {{"theme", "\"dark\""}});
    EXPECT_EQ(startOnce(), app::ThemeMode::automatic);  // not seeded: a data.json is there, damaged or not
    EXPECT_EQ(storedText("usage_starts"), "1");
}

// The notice names the copy the damaged file was kept as; a sound or missing file gives none.
TEST_F(StartupTest, DamagedDataFileGivesANoticeNamingTheKeptCopy)
{
    startOnce();  // first start: no file at all
    EXPECT_EQ(app::damagedDataNotice(), "");
    startOnce();  // a sound file
    EXPECT_EQ(app::damagedDataNotice(), "");

    const std::string damaged = "{\"app\":\"Quillet\",\"data\":{";
    std::ofstream(folder() / "data.json", std::ios::binary) << damaged;
    startOnce();
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(folder()))
        if (entry.path().filename().u8string().rfind("data.json.bad-", 0) == 0) kept.push_back(entry.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(readText(kept[0]), damaged);
    EXPECT_EQ(app::damagedDataNotice(), "Din datafil kunne ikke læses og er gemt som " + kept[0].filename().u8string() +
                                            " – programmet starter med standardindstillinger.");

    startOnce();  // the next start reads the fresh file
    EXPECT_EQ(app::damagedDataNotice(), "");
    EXPECT_EQ(storedText("usage_starts"), "2");
}

// JSON with nothing of the program's in it is kept and named as a file that does not parse is; a
// file with members it cannot use beside its entries starts with those entries and is kept whole.
TEST_F(StartupTest, ADataFileWithWhatTheProgramCannotUseIsKeptAndNamed)
{
    struct Case {
        const char* text;
        const char* theme;  // the setting read from the file, "" when none is
        std::size_t passedOver;
    };
    const Case cases[] = {
        {R"({"app":"Tivalo","data":{"fs_marker":5,"fs_theme":{"a":1},"fs_tekst":[2]}})", "", 0},
        {R"({"app":"Tivalo","data":[1,2]})", "", 0},
        {R"({"app":"Tivalo","data":"x"})", "", 0},
        {R"({"app":"Tivalo","data":{"theme":"\"dark\""}})", "", 0},
        {R"({"noter":["a","b"]})", "", 0},
        {R"({"app":"Tivalo","data":{"fs_theme":"\"dark\"","fs_marker":5}})", "dark", 1},
        {R"({"app":"Tivalo","data":{"fs_theme":"\"dark\"","fs_a":1,"b":"2"},"noter":[]})", "dark", 3},
        // "data" named twice: the last replaces the first, whose entries are kept in the copy.
        {R"({"app":"Tivalo","data":{"fs_theme":"\"dark\"","fs_marker":"\"mine\""},"version":1,"data":{}})", "", 0},
        {R"({"app":"Tivalo","data":{"fs_marker":"\"mine\"","fs_komma":"false"},"data":{"fs_theme":"\"dark\""}})",
         "dark", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        fs::remove_all(folder());
        fs::create_directories(folder());
        std::ofstream(folder() / "data.json", std::ios::binary) << c.text;
        const app::ThemeMode mode = startOnce();
        EXPECT_EQ(mode, std::string(c.theme) == "dark" ? app::ThemeMode::dark : app::ThemeMode::automatic);
        EXPECT_EQ(storedText("usage_starts"), "1");

        std::vector<fs::path> kept;
        for (const auto& entry : fs::directory_iterator(folder()))
            if (entry.path().filename().u8string().rfind("data.json.bad-", 0) == 0) kept.push_back(entry.path());
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(readText(kept[0]), c.text);
        const std::string name = kept[0].filename().u8string();
        if (c.passedOver == 0)
            EXPECT_EQ(app::damagedDataNotice(), "Din datafil kunne ikke læses og er gemt som " + name +
                                                    " – programmet starter med standardindstillinger.");
        else
            EXPECT_EQ(app::damagedDataNotice(), "Din datafil havde " + std::to_string(c.passedOver) +
                                                    (c.passedOver == 1 ? " gemt ting" : " gemte ting") +
                                                    ", som programmet ikke kan bruge. Hele filen er gemt som " + name +
                                                    " – programmet starter med resten.");
        EXPECT_EQ(storedText("theme"), std::string(c.theme).empty() ? "" : "\"dark\"");

        startOnce();  // the file the first start wrote is the program's own
        EXPECT_EQ(app::damagedDataNotice(), "");
        EXPECT_EQ(storedText("usage_starts"), "2");
    }
}

// A data file whose members repeat ("data" named up to three times, an entry twice), drawn at
// random: whatever of it the start does not hold, the file is kept whole beside the one the start
// writes and the notice names that copy.
TEST_F(StartupTest, NothingOfADataFileNamingItsDataTwiceIsLostWithoutACopyAndANotice)
{
    std::mt19937 random(126);
    const std::vector<std::string> keys = {"komma", "rund", "ov_cat", "student_name", "marker"};
    const auto draw = [&random](std::size_t count) {
        return static_cast<std::size_t>(std::uniform_int_distribution<std::size_t>(0, count - 1)(random));
    };
    for (int round = 0; round < 80; ++round) {
        SCOPED_TRACE(round);
        fs::remove_all(folder());
        fs::create_directories(folder());
        std::string text = R"({"app":"Tivalo")";
        std::vector<std::pair<std::string, std::string>> entries;  // every entry of the file, in order
        const std::size_t members = 1 + draw(3);
        for (std::size_t m = 0; m < members; ++m) {
            text += R"(,"data":{)";
            const std::size_t count = draw(5);
            for (std::size_t e = 0; e < count; ++e) {
                const std::string key = keys[draw(keys.size())];
                const std::string value = "\"" + std::to_string(draw(1000)) + "\"";
                text += (e ? "," : "");
                app::jsonEscape(text, "fs_" + key);
                text += ":";
                app::jsonEscape(text, value);
                entries.emplace_back(key, value);
            }
            text += "}";
        }
        text += "}";
        std::ofstream(folder() / "data.json", std::ios::binary) << text;
        startOnce();

        bool lost = false;
        for (const auto& [key, value] : entries) lost = lost || app::dataStore().get(key, app::Json()).dump(0) != value;
        if (!lost) continue;
        std::vector<fs::path> kept;
        for (const auto& entry : fs::directory_iterator(folder()))
            if (entry.path().filename().u8string().rfind("data.json.bad-", 0) == 0) kept.push_back(entry.path());
        ASSERT_EQ(kept.size(), 1u) << text;
        EXPECT_EQ(readText(kept[0]), text);
        EXPECT_NE(app::damagedDataNotice().find(kept[0].filename().u8string()), std::string::npos) << text;
    }
}

// The program's start counts inside a batch that ends once its window shows: nothing is written
// before that, and then the window's writer makes one save, on its own thread, holding the count
// and what the window put meanwhile; a damaged file is kept whole by that save, and the notice
// names the copy once it is written.
TEST_F(StartupTest, TheStartsChangesAreOneSaveOfTheWriterAfterTheWindowShows)
{
    struct Case {
        const char* what;
        std::string text;
        bool kept;
    };
    const Case cases[] = {
        {"a sound file", R"({"app":"Quillet","data":{"fs_usage_starts":"4","fs_komma":"false"}})", false},
        {"a file with a member the program cannot use",
         R"({"app":"Quillet","data":{"fs_usage_starts":"4","fs_komma":"false","fs_n":5}})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder());
        fs::create_directories(folder());
        std::ofstream(folder() / "data.json", std::ios::binary) << c.text;
        resetStore();
        std::vector<std::function<void()>> jobs;  // what the writer was handed
        {
            app::StoreBatch start;
            app::openUserData(folder().u8string());
            app::dataStore().setWriter([&jobs](std::function<void()> job) { jobs.push_back(std::move(job)); });
            app::dataStore().put("last", app::Json("hjem"));  // as the window does while it is made
            EXPECT_TRUE(jobs.empty());
            EXPECT_EQ(readText(folder() / "data.json"), c.text);
        }
        ASSERT_EQ(jobs.size(), 1u);
        EXPECT_EQ(readText(folder() / "data.json"), c.text);
        EXPECT_EQ(app::damagedDataNotice(), "");
        std::thread(jobs[0]).join();
        app::dataStore().setWriter({});
        EXPECT_EQ(storedText("usage_starts"), "5");
        EXPECT_EQ(storedText("last"), "\"hjem\"");
        std::vector<fs::path> kept;
        for (const auto& entry : fs::directory_iterator(folder()))
            if (entry.path().filename().u8string().rfind("data.json.bad-", 0) == 0) kept.push_back(entry.path());
        ASSERT_EQ(kept.size(), c.kept ? 1u : 0u);
        if (c.kept) {
            EXPECT_EQ(readText(kept[0]), c.text);
            EXPECT_NE(app::damagedDataNotice().find(kept[0].filename().u8string()), std::string::npos);
        } else {
            EXPECT_EQ(app::damagedDataNotice(), "");
        }
    }
}

// A byte-order mark before a sound file: read as it is, and the next save writes none.
TEST_F(StartupTest, ADataFileWithAByteOrderMarkIsRead)
{
    std::ofstream(folder() / "data.json", std::ios::binary)
        << "\xEF\xBB\xBF"
        << R"({"app":"Tivalo","data":{"fs_theme":"\"dark\"","fs_usage_starts":"4"}})";
    EXPECT_EQ(startOnce(), app::ThemeMode::dark);
    EXPECT_EQ(app::damagedDataNotice(), "");
    EXPECT_EQ(storedText("usage_starts"), "5");
    EXPECT_EQ(readText(folder() / "data.json").rfind("{", 0), 0u);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder()), fs::directory_iterator()), 1);
}

TEST_F(StartupTest, DataFileThatIsAFifoStartsWithoutWaiting)
{
    ASSERT_EQ(::mkfifo((folder() / "data.json").c_str(), 0600), 0);
    EXPECT_EQ(startOnce(), app::ThemeMode::automatic);
    EXPECT_TRUE(fs::is_regular_file(folder() / "data.json"));
    EXPECT_EQ(storedText("usage_starts"), "1");
    EXPECT_NE(app::damagedDataNotice(), "");
}

}  // namespace
