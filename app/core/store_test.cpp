#include "core/store.h"

#include "core/file_test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <iterator>
#include <mutex>
#include <random>
#include <regex>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace app;
namespace fs = std::filesystem;

namespace {

using app::test::readFile;
using app::test::writeFile;

// The temporary files of saves in the folder, of any process.
std::vector<fs::path> temporaries(const fs::path& folder)
{
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind("data.json.tmp", 0) == 0) out.push_back(entry.path());
    return out;
}

std::vector<fs::path> badCopies(const fs::path& folder)
{
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind("data.json.bad-", 0) == 0) out.push_back(entry.path());
    return out;
}

class StoreTest : public ::testing::Test {
protected:
    // A data file read and imported, as the data page does.
    bool importText(const std::string& text, std::string* savedDate = nullptr)
    {
        Json document;
        return DataStore::readImportDocument(text, document) && store_.importDocument(document, savedDate);
    }
    virtual fs::path baseFolder() { return fs::temp_directory_path(); }
    void SetUp() override
    {
        folder_ = app::test::freshFolder(baseFolder(), "store_test_");
        ASSERT_FALSE(folder_.empty());
        file_ = folder_ / "data.json";
        store_.setPath(file_.string());
    }
    void TearDown() override { app::test::removeFolder(folder_); }
    Json fileDocument() { return Json::parse(readFile(file_)); }

    fs::path folder_;
    fs::path file_;
    DataStore store_;
};

// 20,000 saves of a growing file: on a disk the syncs alone take a minute,
// so this one runs in memory-backed /dev/shm where there is one.
class StoreThreadsTest : public StoreTest {
protected:
    fs::path baseFolder() override
    {
        std::error_code ec;
        if (fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
        return StoreTest::baseFolder();
    }
};

}  // namespace

TEST_F(StoreTest, FirstPutCreatesTheFile)
{
    EXPECT_FALSE(store_.load());
    EXPECT_EQ(store_.get("komma", Json(false)).dump(), "false");
    EXPECT_FALSE(fs::exists(file_));

    store_.put("komma", true);
    EXPECT_EQ(store_.get("komma", Json(false)).dump(), "true");
    Json doc = fileDocument();
    EXPECT_EQ(doc.get("app").str(), "Quillet");
    EXPECT_EQ(doc.get("version").dump(), "1");
    EXPECT_EQ(doc.get("data").dump(), "{\"fs_komma\":\"true\"}");
    EXPECT_TRUE(std::regex_match(doc.get("saved").str(), std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.000Z)")));
    EXPECT_TRUE(temporaries(folder_).empty());
}

// What saves cut short left beside the file goes at the start: the older versions' name and
// the names of processes that have ended. A live process's save and anything else stay.
TEST_F(StoreTest, ALeftTemporaryIsRemovedAndNothingElse)
{
    const pid_t ended = ::fork();
    if (ended == 0) _exit(0);
    ASSERT_GT(ended, 0);
    ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
    struct Case {
        std::string name;
        bool removed;
    };
    const Case cases[] = {
        {"data.json.tmp", true},
        {"data.json.tmp-" + std::to_string(ended), true},
        {"data.json.tmp-" + std::to_string(::getppid()), false},  // alive: its save goes on
        {"data.json.tmp-" + std::to_string(::getpid()), false},   // this process's own
        {"data.json.tmp-x1", false},
        {"data.json.tmp-", false},
        {"other.json.tmp-" + std::to_string(ended), false},
    };
    for (const Case& c : cases) writeFile(folder_ / c.name, "{\"app\": ");
    store_.removeLeftTemporary();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fs::exists(folder_ / c.name), !c.removed);
    }

    fs::remove(folder_ / ("data.json.tmp-" + std::to_string(::getpid())));
    fs::create_directory(folder_ / "data.json.tmp");  // not a file the store writes
    store_.removeLeftTemporary();
    EXPECT_TRUE(fs::is_directory(folder_ / "data.json.tmp"));

    // A store without a file has no temporary: a ".tmp" in the working folder is someone else's.
    const fs::path working = fs::current_path();
    fs::current_path(folder_);
    writeFile(folder_ / ".tmp", "kept");
    DataStore unnamed;
    unnamed.removeLeftTemporary();
    fs::current_path(working);
    EXPECT_EQ(readFile(folder_ / ".tmp"), "kept");
}

TEST_F(StoreTest, DocumentLayout)
{
    // The stamp is the clock's second, which may change between two writes.
    const auto unstamped = [](const std::string& text) {
        return std::regex_replace(text, std::regex("\"saved\": \"[^\"]*\""), "\"saved\": \"S\"");
    };
    EXPECT_EQ(unstamped(store_.toText()),
              "{\n \"app\": \"Quillet\",\n \"data\": {},\n \"saved\": \"S\",\n \"version\": 1\n}");
    store_.put("rund", "p5");
    store_.put("b", Json::object());
    std::string text = store_.toText();
    // The same bytes as the document written by the JSON writer with indent 1.
    EXPECT_EQ(text, Json::parse(text).dump(1));
    EXPECT_NE(text.find("\n  \"fs_rund\": \"\\\"p5\\\"\"\n }"), std::string::npos) << text;
    EXPECT_EQ(unstamped(readFile(file_)), unstamped(text));
}

TEST_F(StoreTest, LoadKeepsOnlyPrefixedStrings)
{
    writeFile(file_,
              "{\"data\":{\"komma\":\"true\",\"fs_n\":5,\"fs_rund\":\"\\\"d2\\\"\",\"fs_x\":\"{bad\"},\"extra\":1}");
    ASSERT_TRUE(store_.load());
    EXPECT_EQ(store_.keys(), (std::vector<std::string>{"rund", "x"}));
    EXPECT_EQ(store_.get("rund", Json()).str(), "d2");
    EXPECT_EQ(store_.get("x", Json(5)).number, 5);  // unparsable text: the default, every time
    EXPECT_EQ(store_.get("x", Json(6)).number, 6);
    EXPECT_EQ(store_.get("n", Json("d")).str(), "d");
    EXPECT_EQ(store_.passedOver(), 3u);  // "komma", "fs_n" and "extra"
}

// JSON that is no store of the program's is damaged as a file that does not parse is: nothing
// read, kept whole before the first save. One with members the program cannot use beside its
// entries is read and kept whole too, so that nothing it held is gone after the save.
TEST_F(StoreTest, AFileWithMembersTheProgramCannotUseIsKeptWhole)
{
    struct Case {
        const char* text;
        bool loads;
        std::vector<std::string> keys;
        std::size_t passedOver;
    };
    const Case cases[] = {
        {R"({"app":"Tivalo","data":{"fs_marker":5,"fs_list":[1],"fs_obj":{"a":"b"},"fs_null":null}})", false, {}, 0},
        {R"({"app":"Tivalo","data":[1,2]})", false, {}, 0},
        {R"({"app":"Tivalo","data":"x"})", false, {}, 0},
        {R"({"app":"Tivalo","data":{"komma":"true"}})", false, {}, 0},
        {R"({"settings":{"fs_komma":"true"}})", false, {}, 0},
        {R"({"app":"Tivalo","data":{"fs_komma":"true","fs_n":5}})", true, {"komma"}, 1},
        {R"({"app":"Tivalo","data":{"fs_komma":"true"},"notes":["a"]})", true, {"komma"}, 1},
        // A member named twice: the later replaces the earlier, which is passed over.
        {R"({"app":"Tivalo","data":{"fs_komma":"true"},"version":1,"data":{}})", false, {}, 0},
        {R"({"app":"Tivalo","data":{"fs_komma":"true","fs_tekst":"1.3"},"data":{"fs_rund":"\"d2\""}})",
         true,
         {"rund"},
         2},
        {R"({"app":"Tivalo","data":{},"data":{"fs_rund":"\"d2\""}})", true, {"rund"}, 1},
        {R"({"app":"Tivalo","data":{"fs_komma":"true"},"data":5})", false, {}, 0},
        {R"({"app":"Tivalo","data":{"fs_komma":"true","fs_komma":"false"}})", true, {"komma"}, 1},
        {R"({"app":"Tivalo","data":{"fs_komma":"true","fs_rund":"\"d2\"","fs_komma":5}})", true, {"rund"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        for (const auto& copy : badCopies(folder_)) fs::remove(copy);
        writeFile(file_, c.text);
        DataStore store;
        store.put("before", 1);  // no path yet: in memory only; a failed load leaves it
        store.setPath(file_.string());
        EXPECT_EQ(store.load(), c.loads);
        std::vector<std::string> keys = c.keys;
        if (!c.loads) keys.insert(keys.begin(), "before");
        EXPECT_EQ(store.keys(), keys);
        EXPECT_EQ(store.passedOver(), c.passedOver);
        EXPECT_EQ(readFile(file_), c.text) << "nothing is written before a change";

        store.put("usage_starts", 1);
        const auto copies = badCopies(folder_);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(readFile(copies[0]), c.text);
        EXPECT_EQ(fs::path(store.keptCopy()), copies[0]);

        DataStore next;  // the next start reads the file the save wrote, and keeps nothing more
        next.setPath(file_.string());
        ASSERT_TRUE(next.load());
        EXPECT_EQ(next.passedOver(), 0u);
        next.put("usage_starts", 2);
        EXPECT_EQ(badCopies(folder_).size(), 1u);
        EXPECT_EQ(next.keptCopy(), "");
    }
}

// What the import's read passes over is everything of the file it does not take: a member of
// "data" that is no entry, one a later member of its name replaced, and the entries of a "data"
// a later "data" replaced.
TEST_F(StoreTest, TheImportsReadCountsEveryMemberItPassesOver)
{
    struct Case {
        const char* text;
        const char* data;  // what it takes
        std::size_t passedOver;
    };
    const Case cases[] = {
        {R"({"app":"Tivalo","data":{"fs_a":"1","b":"2","fs_c":3}})", R"({"fs_a":"1"})", 2},
        {R"({"app":"Tivalo","data":{"fs_a":"1","fs_a":"2"}})", R"({"fs_a":"2"})", 1},
        {R"({"app":"Tivalo","data":{"fs_a":"1","fs_a":2}})", "{}", 2},
        {R"({"app":"Tivalo","data":{"fs_a":2,"fs_a":"1"}})", R"({"fs_a":"1"})", 1},
        {R"({"app":"Tivalo","data":{"fs_a":"1","fs_b":"2"},"data":{}})", "{}", 2},
        {R"({"app":"Tivalo","data":{"fs_a":"1","x":1},"data":{"fs_b":"2"}})", R"({"fs_b":"2"})", 2},
        {R"({"app":"Tivalo","data":{},"data":{"fs_b":"2"}})", R"({"fs_b":"2"})", 1},
        {R"({"app":"Tivalo","data":{"fs_a":"1"},"data":{"fs_b":"2"},"data":{"fs_c":"3"}})", R"({"fs_c":"3"})", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Json document;
        std::size_t passedOver = 99;
        ASSERT_TRUE(DataStore::readImportDocument(c.text, document, SIZE_MAX, nullptr, &passedOver));
        EXPECT_EQ(document.get("data").dump(0), c.data);
        EXPECT_EQ(passedOver, c.passedOver);
    }
}

// A store with nothing in it loses nothing when it is written over: not kept.
TEST_F(StoreTest, AnEmptyStoreIsReadAndNotKept)
{
    for (const char* text : {"{}", R"({"app":"Quillet","data":{},"saved":"2026-03-05T14:07:09.000Z","version":1})"}) {
        SCOPED_TRACE(text);
        writeFile(file_, text);
        DataStore store;
        store.setPath(file_.string());
        EXPECT_TRUE(store.load());
        store.put("a", 1);
        EXPECT_TRUE(badCopies(folder_).empty());
        EXPECT_EQ(store.keptCopy(), "");
    }
}

// A byte-order mark before a sound store, as some editors write one: read, never written.
TEST_F(StoreTest, AByteOrderMarkBeforeTheFileIsSkipped)
{
    const std::string mark = "\xEF\xBB\xBF";
    const std::string body = R"({"app":"Quillet","data":{"fs_komma":"false","fs_rund":"\"d2\""}})";
    writeFile(file_, mark + body);
    ASSERT_TRUE(store_.load());
    EXPECT_EQ(store_.keys(), (std::vector<std::string>{"komma", "rund"}));
    EXPECT_EQ(store_.get("rund").str(), "d2");
    store_.put("a", 1);
    EXPECT_TRUE(badCopies(folder_).empty());
    EXPECT_EQ(readFile(file_).rfind("{", 0), 0u) << "written with a mark";
    EXPECT_EQ(store_.toText().rfind("{", 0), 0u);

    Json document;
    std::size_t passedOver = 99;
    ASSERT_TRUE(DataStore::readImportDocument(mark + body, document, SIZE_MAX, nullptr, &passedOver));
    EXPECT_EQ(document.get("data").dump(0), R"({"fs_komma":"false","fs_rund":"\"d2\""})");
    EXPECT_EQ(passedOver, 0u);
    EXPECT_TRUE(DataStore::checkDocument(document));
    // Only a mark at the start, and only once.
    EXPECT_FALSE(DataStore::readImportDocument(mark + mark + body, document));
    EXPECT_FALSE(DataStore::readImportDocument(" " + mark + body, document));
    writeFile(file_, mark + mark + body);
    DataStore twice;
    twice.setPath(file_.string());
    EXPECT_FALSE(twice.load());
}

TEST_F(StoreTest, FailedLoadLeavesEntries)
{
    DataStore memory;  // no path: puts stay in memory
    memory.put("keep", 1);
    for (const char* text : {"", "{\"data\":", "[1,2]", "\"text\""}) {
        SCOPED_TRACE(text);
        writeFile(file_, text);
        memory.setPath(file_.string());
        EXPECT_FALSE(memory.load());
        EXPECT_EQ(memory.keys(), std::vector<std::string>{"keep"});
    }
}

TEST_F(StoreTest, EveryPutRewritesAndRemoveSaves)
{
    store_.put("a", 1);
    fs::remove(file_);
    store_.put("a", 1);  // the same value is written again
    EXPECT_TRUE(fs::exists(file_));
    store_.remove("a");
    EXPECT_EQ(fileDocument().get("data").dump(), "{}");
    EXPECT_TRUE(store_.get("a").isNull());
}

TEST_F(StoreTest, ABatchSavesOnceAtTheEndOfTheOutermostScope)
{
    store_.put("keep", 1);
    fs::remove(file_);
    {
        StoreBatch outer(store_);
        store_.put("a", 1);
        {
            StoreBatch inner(store_);
            store_.put("b", "x");
            store_.remove("keep");
        }
        EXPECT_FALSE(fs::exists(file_));             // nothing written while the action runs
        EXPECT_EQ(store_.get("b").dump(), "\"x\"");  // but every change is readable at once
        store_.put("a", 2);
    }
    ASSERT_TRUE(fs::exists(file_));
    DataStore reread;
    reread.setPath(file_.string());
    ASSERT_TRUE(reread.load());
    EXPECT_EQ(reread.keys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(reread.get("a").numberOr(0), 2);
    EXPECT_EQ(reread.get("b").text, "x");

    // A batch that changes nothing writes nothing; saves go back to every change after it.
    fs::remove(file_);
    {
        StoreBatch idle(store_);
    }
    EXPECT_FALSE(fs::exists(file_));
    store_.put("c", 3);
    EXPECT_TRUE(fs::exists(file_));
}

TEST_F(StoreTest, SaveFailsWhenTheTemporaryFileCannotBeMade)
{
    store_.put("a", "old");
    const std::string before = readFile(file_);
    fs::create_directory(store_.temporaryPath());  // blocks the temporary file, even for root
    store_.put("a", "new");
    EXPECT_FALSE(store_.save());
    EXPECT_EQ(readFile(file_), before);
    EXPECT_EQ(store_.get("a").str(), "new");  // memory keeps the change
    fs::remove(store_.temporaryPath());

    if (::geteuid() != 0) {  // permissions do not bind root
        fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(store_.save());
        EXPECT_EQ(readFile(file_), before);
        fs::permissions(folder_, fs::perms::owner_all);
    }
    EXPECT_TRUE(store_.save());
    EXPECT_EQ(fileDocument().get("data").get("fs_a").str(), "\"new\"");

    DataStore noPath;
    EXPECT_FALSE(noPath.save());
}

TEST_F(StoreTest, FailedSaveIsKnownUntilASaveSucceeds)
{
    EXPECT_FALSE(store_.lastSaveFailed());
    store_.put("a", 1);
    EXPECT_FALSE(store_.lastSaveFailed());

    fs::create_directory(store_.temporaryPath());  // blocks the temporary file, even for root
    store_.put("a", 2);                            // put itself reports nothing
    EXPECT_TRUE(store_.lastSaveFailed());
    store_.remove("a");
    EXPECT_TRUE(store_.lastSaveFailed());

    fs::remove(store_.temporaryPath());
    store_.put("a", 3);
    EXPECT_FALSE(store_.lastSaveFailed());
    EXPECT_EQ(fileDocument().get("data").get("fs_a").str(), "3");

    // Without a path nothing is written, and nothing failed either.
    DataStore noPath;
    noPath.put("a", 1);
    EXPECT_FALSE(noPath.lastSaveFailed());
}

// A write the check refuses leaves the file as it was, for a save, a flush and an import alike,
// and says why; once the check lets it, the next try writes every change made meanwhile.
TEST_F(StoreTest, AWriteTheCheckRefusesLeavesTheFileAsItWas)
{
    store_.put("a", 1);
    const std::string before = readFile(file_);
    std::string refusal = "Tivalo Varev er også åbent et andet sted";
    int asked = 0;
    store_.setWriteCheck([&] {
        ++asked;
        return refusal;
    });
    store_.put("a", 2);
    store_.put("b", "x");
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(store_.lastSaveFailed());
    EXPECT_EQ(store_.saveRefusal(), refusal);
    EXPECT_FALSE(store_.flush());
    EXPECT_FALSE(store_.save());
    Json document;
    ASSERT_TRUE(DataStore::readImportDocument(R"({"app":"Tivalo","data":{"fs_c":"3"}})", document));
    EXPECT_FALSE(store_.importDocument(document));
    EXPECT_EQ(readFile(file_), before);
    EXPECT_EQ(store_.get("b").str(), "x") << "the changes are kept in memory";

    refusal.clear();
    store_.retryFailedSave();
    EXPECT_FALSE(store_.lastSaveFailed());
    EXPECT_EQ(store_.saveRefusal(), "");
    EXPECT_EQ(fileDocument().get("data").get("fs_a").str(), "2");
    EXPECT_EQ(fileDocument().get("data").get("fs_b").str(), "\"x\"");

    store_.setWriteCheck({});
    refusal = "refused";
    store_.put("a", 4);
    EXPECT_EQ(fileDocument().get("data").get("fs_a").str(), "4") << "no check once it is taken away";
}

// A folder that can be written but not listed (mode 0300): the file is replaced, and the save
// counts as made though the folder cannot be opened to sync the rename. Run by an ordinary user,
// as permissions do not bind root.
TEST_F(StoreTest, AFolderThatCannotBeListedStillSaves)
{
    store_.put("a", "old");
    fs::permissions(folder_, fs::perms::owner_write | fs::perms::owner_exec);
    const uid_t nobody = 65534;
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(folder_.c_str(), nobody, nobody), 0);
        ASSERT_EQ(::chown(file_.c_str(), nobody, nobody), 0);
    }
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) _exit(10);
        if (::open(folder_.c_str(), O_RDONLY | O_DIRECTORY) >= 0) _exit(11);  // the fixture holds
        DataStore store;
        store.setPath(file_.string());
        store.put("a", "new");
        _exit(store.lastSaveFailed() ? 1 : store.flush() ? 0 : 2);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    fs::permissions(folder_, fs::perms::owner_all);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(fileDocument().get("data").get("fs_a").str(), "\"new\"");
    EXPECT_TRUE(temporaries(folder_).empty());
}

TEST_F(StoreTest, ShortWriteLeavesTheFileAndNoTemporary)
{
    store_.put("a", "old");
    const std::string before = readFile(file_);
    // A file-size limit makes write() fail part way, as a full disk would.
    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    store_.put("big", std::string(100000, 'x'));
    bool saved_ok = store_.save();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved_ok);
    EXPECT_EQ(readFile(file_), before);
    EXPECT_TRUE(temporaries(folder_).empty());
}

TEST_F(StoreTest, DamagedFileIsKeptAside)
{
    const std::string damaged = "{\"app\":\"Quillet\",\"data\":{\"fs_stats\":\"[1,2";
    writeFile(file_, damaged);
    EXPECT_FALSE(store_.load());
    EXPECT_TRUE(store_.keys().empty());

    store_.put("usage_starts", 1);
    auto copies = badCopies(folder_);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(readFile(copies[0]), damaged);
    EXPECT_TRUE(std::regex_match(copies[0].filename().string(), std::regex(R"(data\.json\.bad-\d{8}T\d{6}Z(-\d+)?)")));
    EXPECT_EQ(fileDocument().get("data").dump(), "{\"fs_usage_starts\":\"1\"}");
    EXPECT_EQ(fs::path(store_.keptCopy()), copies[0]);

    store_.put("usage_starts", 2);  // kept once, not at every save
    EXPECT_EQ(badCopies(folder_).size(), 1u);
    EXPECT_EQ(fs::path(store_.keptCopy()), copies[0]);

    // A second damaged start in the same second keeps both copies.
    writeFile(file_, "[]");
    DataStore next;
    next.setPath(file_.string());
    EXPECT_FALSE(next.load());
    next.put("usage_starts", 1);
    EXPECT_EQ(badCopies(folder_).size(), 2u);
}

TEST_F(StoreTest, SoundOrMissingFileIsNotKeptAside)
{
    EXPECT_FALSE(store_.load());
    store_.put("a", 1);
    DataStore again;
    again.setPath(file_.string());
    EXPECT_TRUE(again.load());
    again.put("b", 2);
    EXPECT_TRUE(badCopies(folder_).empty());
    EXPECT_EQ(store_.keptCopy(), "");
    EXPECT_EQ(again.keptCopy(), "");
    EXPECT_EQ(again.keys(), (std::vector<std::string>{"a", "b"}));
}

// Opening a FIFO for reading waits for a writer; anything but a regular file is damaged.
TEST_F(StoreTest, OnlyARegularFileIsRead)
{
    ASSERT_EQ(::mkfifo(file_.c_str(), 0600), 0);
    EXPECT_FALSE(store_.load());  // returns at once instead of hanging
    store_.put("a", 1);
    auto copies = badCopies(folder_);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(fs::is_fifo(copies[0]));
    EXPECT_TRUE(fs::is_regular_file(file_));
    EXPECT_EQ(fileDocument().get("data").get("fs_a").str(), "1");

    fs::remove(file_);
    fs::create_directory(file_);
    DataStore next;
    next.setPath(file_.string());
    EXPECT_FALSE(next.load());
    next.put("b", 2);
    EXPECT_EQ(badCopies(folder_).size(), 2u);
    EXPECT_TRUE(fs::is_regular_file(file_));
}

// The stamps the store writes, for moments whose every field is padded, at the ends of the
// ranges and in between.
TEST(StoreStamps, EachStampWritesItsMomentWithItsOwnSeparators)
{
    struct Case {
        int year, month, day, hour, minute, second;
        const char* saved;
        const char* damagedCopy;
        const char* importCopy;
    };
    const Case cases[] = {
        {2026, 3, 5, 14, 7, 9, "2026-03-05T14:07:09.000Z", "20260305T140709Z",
         "Tivalo data før hentning 2026-03-05 14.07.09"},
        {2031, 12, 31, 23, 59, 59, "2031-12-31T23:59:59.000Z", "20311231T235959Z",
         "Tivalo data før hentning 2031-12-31 23.59.59"},
        {2027, 1, 1, 0, 0, 0, "2027-01-01T00:00:00.000Z", "20270101T000000Z",
         "Tivalo data før hentning 2027-01-01 00.00.00"},
        {999, 10, 10, 10, 10, 10, "0999-10-10T10:10:10.000Z", "09991010T101010Z",
         "Tivalo data før hentning 0999-10-10 10.10.10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        std::tm tm{};
        tm.tm_year = c.year - 1900;
        tm.tm_mon = c.month - 1;
        tm.tm_mday = c.day;
        tm.tm_hour = c.hour;
        tm.tm_min = c.minute;
        tm.tm_sec = c.second;
        EXPECT_EQ(savedStamp(tm), c.saved);
        EXPECT_EQ(damagedCopyStamp(tm), c.damagedCopy);
        EXPECT_EQ(importCopyName(tm), c.importCopy);
    }
}

TEST_F(StoreTest, ImportCheck)
{
    struct Case {
        const char* text;
        bool ok;
        const char* date;
        unsigned count;
    };
    const Case cases[] = {
        {"{\"app\":\"Tivalo\",\"data\":{}}", true, "", 0},
        {"{\"app\":\"Quillet\",\"data\":{\"fs_a\":\"1\",\"fs_b\":2,\"c\":\"3\"},\"saved\":\"2026-03-05T14:07:09."
         "000Z\"}",
         true, "5.3.2026", 1},
        {"{\"app\":\"Quillet\",\"data\":{},\"saved\":\"2026-12-31\"}", true, "31.12.2026", 0},
        // Only a date is shown: any other text comes from outside and says nothing of one.
        {"{\"app\":\"Quillet\",\"data\":{},\"saved\":\"gestern\"}", true, "", 0},
        {"{\"app\":\"Quillet\",\"data\":{},\"saved\":\"abcd-ef-ghTxx\"}", true, "", 0},
        {"{\"app\":\"Quillet\",\"data\":{},\"saved\":7}", true, "", 0},
        {"{\"app\":\"Quillet\",\"data\":{},\"saved\":\"2024-02-29T23:59:59.999Z\"}", true, "29.2.2024", 0},
        {"{\"app\":\"Quillet\",\"data\":{},\"saved\":\"2026-02-29T10:00:00.000Z\"}", true, "", 0},
        {"{\"app\":\"Quillet\",\"data\":{},\"saved\":\"2026-13-01T10:00:00.000Z\"}", true, "", 0},
        {"{\"app\":\"Quillet\",\"data\":{},\"saved\":\"0000-01-01\"}", true, "", 0},
        {"{\"app\":\"Quillet\",\"data\":{},\"saved\":\"2026-03-05 garbage\"}", true, "", 0},
        {"{\"app\":\"Quillet\",\"data\":{},\"saved\":\"2026-3-5\"}", true, "", 0},
        {"{\"app\":\"Quillet\",\"data\":{},\"saved\":\"+026-03-05\"}", true, "", 0},
        {"{\"app\":\"Quillet\",\"data\":{},\"saved\":\"2026-03-05\\u202Eevil\"}", true, "", 0},
        {"{\"app\":\"Quillet\",\"data\":{},\"saved\":\"\\u202E2026-03-05\"}", true, "", 0},
        {"{\"app\":\"Other\",\"data\":{}}", false, "", 0},
        {"{\"app\":\"tivalo\",\"data\":{}}", false, "", 0},
        {"{\"app\":1,\"data\":{}}", false, "", 0},
        {"{\"data\":{}}", false, "", 0},
        {"{\"app\":\"Tivalo\",\"data\":[]}", false, "", 0},
        {"{\"app\":\"Tivalo\"}", false, "", 0},
        {"[\"app\"]", false, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Json document;
        ASSERT_TRUE(Json::tryParse(c.text, document));
        std::string date = "unset";
        unsigned count = 99;
        EXPECT_EQ(DataStore::checkDocument(document, &date, &count), c.ok);
        if (c.ok) {
            EXPECT_EQ(date, c.date);
            EXPECT_EQ(count, c.count);
        }
        EXPECT_EQ(DataStore::checkDocument(document), c.ok);
    }
}

// The import reads only the top level of a file; it must accept and take exactly what a full
// parse of the file would, whatever is in the members it passes over.
TEST_F(StoreTest, TheImportsTopLevelReadAgreesWithAFullParse)
{
    const std::string deep = std::string(250, '[') + std::string(250, ']');
    const std::string cases[] = {
        R"({"app":"Tivalo","data":{"fs_a":"1","fs_b":2,"c":"3","fs_d":{"x":["y"]}},"saved":"s","x":[1,{"y":null}]})",
        R"( { "app" : "Tivalo" , "data" : { "fs_a" : "\"\\\u00e6\n" } } )",
        R"({"app":"Other","app":"Tivalo","data":{}})",
        R"({"app":"Tivalo","app":1,"data":{}})",
        R"({"app":"Tivalo","data":{"fs_a":"1"},"data":{"fs_b":"2"}})",
        R"({"app":"Tivalo","data":{"fs_a":"1","fs_a":2}})",
        R"({"app":"Tivalo","data":{"fs_a":3,"fs_a":"4"}})",
        R"({"app":"Tivalo","data":{},"data":[]})",
        R"({"app":"Tivalo","saved":"s","saved":[1],"data":{}})",
        R"({"app":"Tivalo","data":{},"x":)" + deep + "}",
        R"({"app":"Tivalo","data":{"y":)" + deep + "}}",
        R"({"app":"Tivalo","data":{},"x":[1,2})",
        R"({"app":"Tivalo","data":{},"x":"\q"})",
        R"({"app":"Tivalo","data":{},"x":tru})",
        R"({"app":"Tivalo","data":{}} x)",
        R"({"app":"Tivalo","data":{},})",
        R"({"app":"Tivalo","data":{"fs_a":"1",}})",
        R"({"app":"Tivalo","data":{"fs_a"}})",
        R"({"app":"Tivalo","data":{"fs_a":"x\\\"y\\","fs_b":"\\\\","fs_c":"\"\\\"\\"}})",
        R"({"app":"Tivalo","data":{"fs_a":"x\\"y"}})",
        R"({"app":"Tivalo","data":{}})",
        R"({})",
        R"(["app"])",
        "",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 120));
        Json full, expected = Json::object();
        const bool parses = Json::tryParse(text, full) && full.isObject();
        if (parses) {
            for (const char* key : {"app", "saved"})
                if (full.has(key)) expected[key] = full.get(key).isString() ? full.get(key) : Json();
            if (full.has("data")) {
                expected["data"] = full.get("data").isObject() ? Json::object() : Json();
                for (const auto& [key, value] : full.get("data").members())
                    if (key.rfind("fs_", 0) == 0 && value.isString()) expected["data"][key] = value;
            }
        }
        Json read;
        EXPECT_EQ(DataStore::readImportDocument(text, read), parses);
        if (parses) {
            EXPECT_EQ(read.dump(0), expected.dump(0));
            EXPECT_EQ(DataStore::checkDocument(read), DataStore::checkDocument(full));
        }
        // The start's load reads the same way: what it takes is what a full parse holds.
        writeFile(file_, text);
        DataStore store;
        store.setPath(file_.string());
        if (store.load()) {
            ASSERT_TRUE(parses);
            Json loaded = Json::object();
            for (const std::string& key : store.keys())
                loaded["fs_" + key] = store.get(key, Json("unreadable")).dump(0);
            Json fromParse = Json::object();
            for (const auto& [key, value] : expected.get("data").members()) {
                Json parsed;
                fromParse[key] = Json::tryParse(value.text, parsed) ? parsed.dump(0) : Json("unreadable").dump(0);
            }
            EXPECT_EQ(loaded.dump(0), fromParse.dump(0));
        } else {
            EXPECT_TRUE(!parses || expected.get("data").members().empty());
        }
    }
}

TEST_F(StoreTest, ImportReplacesEntriesAndReportsTheSave)
{
    store_.put("old", 1);
    std::string date;
    EXPECT_FALSE(importText("{\"app\":\"Other\",\"data\":{\"fs_new\":\"2\"}}", &date));
    EXPECT_EQ(store_.keys(), std::vector<std::string>{"old"});

    const std::string file =
        "{\"app\":\"Tivalo\",\"data\":{\"fs_new\":\"2\",\"fs_n\":3},\"saved\":\"2025-01-09T00:00:00.000Z\"}";
    EXPECT_TRUE(importText(file, &date));
    EXPECT_EQ(date, "9.1.2025");
    EXPECT_EQ(store_.keys(), std::vector<std::string>{"new"});
    EXPECT_EQ(fileDocument().get("data").dump(), "{\"fs_new\":\"2\"}");

    // A file that cannot be written changes nothing, in memory or on disk.
    const std::string before = readFile(file_);
    fs::create_directory(store_.temporaryPath());
    EXPECT_FALSE(importText("{\"app\":\"Tivalo\",\"data\":{\"fs_other\":\"3\"}}"));
    EXPECT_EQ(store_.keys(), std::vector<std::string>{"new"});
    EXPECT_EQ(readFile(file_), before);
}

// The entries an import replaces are kept first as a data file beside the store's, which a later
// import brings back to the byte; an import of nothing changes nothing and keeps nothing.
TEST_F(StoreTest, AnImportKeepsWhatItReplacesForALaterImportToBringBack)
{
    const auto copies = [this] {
        std::vector<fs::path> out;
        for (const auto& entry : fs::directory_iterator(folder_))
            if (entry.path().filename().u8string().rfind("Tivalo data før hentning ", 0) == 0)
                out.push_back(entry.path());
        return out;
    };
    store_.put("komma", false);
    store_.put("minform", Json::parse(R"(["ohm","XL"])"));
    store_.put("ordliste_q", "\"æ\\\n\x01");
    const std::string before = store_.toText();
    std::map<std::string, std::string> beforeTexts;
    for (const std::string& key : store_.keys()) beforeTexts[key] = store_.get(key).dump(0);

    for (const char* nothing : {R"({"app":"Tivalo","data":{}})", R"({"app":"Tivalo","data":{"fs_a":5,"fs_b":{}}})"}) {
        SCOPED_TRACE(nothing);
        std::string keptAs = "unset";
        Json document;
        ASSERT_TRUE(DataStore::readImportDocument(nothing, document));
        EXPECT_FALSE(store_.importDocument(document, nullptr, &keptAs));
        EXPECT_EQ(keptAs, "");
        EXPECT_TRUE(copies().empty());
        EXPECT_EQ(store_.keys().size(), 3u);
    }

    Json document;
    ASSERT_TRUE(DataStore::readImportDocument(R"({"app":"Tivalo","data":{"fs_komma":"true"}})", document));
    std::string keptAs;
    ASSERT_TRUE(store_.importDocument(document, nullptr, &keptAs));
    ASSERT_EQ(copies().size(), 1u);
    EXPECT_EQ(fs::path(keptAs), copies()[0]);
    EXPECT_TRUE(std::regex_match(copies()[0].filename().u8string(),
                                 std::regex(R"(Tivalo data før hentning \d{4}-\d\d-\d\d \d\d\.\d\d\.\d\d\.json)")));
    const std::string copy = readFile(keptAs);
    // The same document as the store wrote, but for the time of writing.
    const auto withoutSaved = [](const std::string& text) {
        return std::regex_replace(text, std::regex("\"saved\": \"[^\"]*\""), "");
    };
    EXPECT_EQ(withoutSaved(copy), withoutSaved(before));
    EXPECT_EQ(store_.keys(), std::vector<std::string>{"komma"});

    // The restart after the import; then the copy is imported.
    DataStore next;
    next.setPath(file_.string());
    ASSERT_TRUE(next.load());
    Json back;
    std::string date;
    ASSERT_TRUE(DataStore::readImportDocument(copy, back));
    ASSERT_TRUE(next.importDocument(back, &date, &keptAs));
    EXPECT_FALSE(date.empty());
    std::map<std::string, std::string> afterTexts;
    for (const std::string& key : next.keys()) afterTexts[key] = next.get(key).dump(0);
    EXPECT_EQ(afterTexts, beforeTexts);
    EXPECT_EQ(copies().size(), 2u);  // what that import replaced is kept in turn
    EXPECT_EQ(Json::parse(readFile(keptAs)).get("data").dump(0), R"({"fs_komma":"true"})");
}

// What an import is measured by before it is made is the size of the file it then writes, to the
// byte, whatever the keys and values hold: quotes, backslashes, control characters, UTF-8.
TEST_F(StoreTest, AnImportsMeasuredSizeIsTheSizeOfTheFileItWrites)
{
    std::mt19937 rng(79);
    const auto anyText = [&rng](std::size_t most) {
        static const char* const pieces[] = {"a", "\"", "\\", "\n", "\t", "\x01", "\x1f", "æ", "😀", "/", "\x7f", " "};
        std::string s;
        for (std::size_t n = rng() % most; n > 0; --n) s += pieces[rng() % std::size(pieces)];
        return s;
    };
    for (int round = 0; round < 200; ++round) {
        Json document = Json::object();
        document["app"] = "Tivalo";
        document["data"] = Json::object();
        for (std::size_t n = rng() % 30; n > 0; --n) {
            const std::string key = (rng() % 4 ? "fs_" : "x_") + anyText(8);
            if (rng() % 5 == 0)
                document["data"][key] = Json(static_cast<int>(rng() % 9));
            else
                document["data"][key] = Json(anyText(40));
        }
        SCOPED_TRACE(document.dump(0));
        const std::size_t measured = DataStore::importedFileSize(document);
        unsigned entries = 0;
        DataStore::checkDocument(document, nullptr, &entries);
        ASSERT_EQ(store_.importDocument(document), entries > 0);
        if (entries == 0) continue;  // never replaces the store with nothing
        EXPECT_EQ(readFile(file_).size(), measured);
        EXPECT_EQ(store_.toText().size(), measured);
    }
}

// An import stops reading at the first entry past its limit, counted over every "data" member,
// so a file of a hundred thousand entries is refused after a thousand.
TEST_F(StoreTest, TheImportsReadStopsPastTheMostEntries)
{
    const auto fileOf = [](std::size_t entries, std::size_t split) {
        std::string text = R"({"app":"Tivalo","data":{)";
        for (std::size_t i = 0; i < entries; ++i) {
            if (i == split)
                text += R"(},"data":{)";
            else if (i > 0)
                text += ",";
            text += "\"fs_k" + std::to_string(i) + "\":" + (i % 2 ? "\"1\"" : "[1]");
        }
        return text + "}}";
    };
    struct Case {
        std::size_t entries, split;
        bool read;
    };
    const Case cases[] = {{1000, 0, true}, {1001, 0, false}, {600, 300, true}, {1001, 500, false}, {100000, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.entries) + " split at " + std::to_string(c.split));
        Json document;
        bool tooMany = !c.read;
        EXPECT_EQ(DataStore::readImportDocument(fileOf(c.entries, c.split), document, 1000, &tooMany), c.read);
        EXPECT_EQ(tooMany, !c.read);
        bool unbounded = true;
        EXPECT_TRUE(DataStore::readImportDocument(fileOf(c.entries, c.split), document, SIZE_MAX, &unbounded));
        EXPECT_FALSE(unbounded);
    }
}

// With a writer, a change is in memory at once and its save is a job: changes made before the job
// runs share its one write, and flush writes what is left on the calling thread.
TEST_F(StoreTest, AWriterTakesTheSavesAndChangesMadeMeanwhileShareOneWrite)
{
    std::vector<std::function<void()>> jobs;
    store_.setWriter([&jobs](std::function<void()> job) { jobs.push_back(std::move(job)); });
    store_.put("a", 1);
    store_.put("b", 2);
    store_.remove("a");
    EXPECT_FALSE(fs::exists(file_));
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(store_.get("b").numberOr(0), 2);
    jobs[0]();
    EXPECT_EQ(fileDocument().get("data").dump(0), R"({"fs_b":"2"})");

    store_.put("c", 3);
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_TRUE(store_.flush());
    EXPECT_EQ(fileDocument().get("data").dump(0), R"({"fs_b":"2","fs_c":"3"})");
    const auto written = fs::last_write_time(file_);
    const std::string text = readFile(file_);
    jobs[1]();  // nothing is left for it
    EXPECT_EQ(readFile(file_), text);
    EXPECT_EQ(fs::last_write_time(file_), written);

    // A failed write is known once it has happened.
    fs::create_directory(store_.temporaryPath());
    store_.put("d", 4);
    EXPECT_FALSE(store_.lastSaveFailed());
    jobs.back()();
    EXPECT_TRUE(store_.lastSaveFailed());
    EXPECT_FALSE(store_.flush());
    fs::remove(store_.temporaryPath());
    store_.put("d", 5);
    EXPECT_TRUE(store_.flush());
    EXPECT_FALSE(store_.lastSaveFailed());
    store_.setWriter({});
}

TEST_F(StoreThreadsTest, TwoThreadsPuttingAtOnceLoseNothing)
{
    // Every put rewrites the file, so the time grows with the square of the count: a thousand
    // each interleave thousands of times and stay within seconds in a sanitizer build.
    const int perThread = 1000;
    auto writer = [this](const char* prefix) {
        for (int i = 0; i < perThread; ++i) {
            store_.put(prefix + std::to_string(i), i);
            if (i % 97 == 0) store_.get(prefix + std::to_string(i / 2));
        }
    };
    std::thread a(writer, "a");
    std::thread b(writer, "b");
    a.join();
    b.join();

    EXPECT_EQ(store_.keys().size(), 2u * perThread);
    Json doc;
    ASSERT_TRUE(Json::tryParse(readFile(file_), doc));
    const auto& data = doc.get("data").members();
    EXPECT_EQ(data.size(), 2u * perThread);
    for (int i = 0; i < perThread; i += 49) {
        EXPECT_EQ(store_.get("a" + std::to_string(i)).number, i);
        EXPECT_EQ(data.at("fs_b" + std::to_string(i)).str(), std::to_string(i));
    }
    EXPECT_TRUE(temporaries(folder_).empty());
}

// Saves written on other threads while two threads change the store: once flushed, the file
// holds every change, and no write was ever cut into by another.
TEST_F(StoreThreadsTest, SavesOnOtherThreadsLoseNothing)
{
    std::mutex jobsMutex;
    std::vector<std::thread> writers;
    store_.setWriter([&](std::function<void()> job) {
        std::lock_guard<std::mutex> lock(jobsMutex);
        writers.emplace_back(std::move(job));
    });
    const auto putMany = [this](const char* prefix) {
        for (int i = 0; i < 2000; ++i) store_.put(prefix + std::to_string(i), i);
    };
    std::thread other(putMany, "a");
    putMany("b");
    other.join();
    EXPECT_TRUE(store_.flush());
    store_.setWriter({});
    for (std::thread& writer : writers) writer.join();
    EXPECT_LT(writers.size(), 4000u);
    const Json document = fileDocument();
    const auto& data = document.get("data").members();
    EXPECT_EQ(data.size(), 4000u);
    EXPECT_EQ(data.at("fs_a1999").str(), "1999");
    EXPECT_EQ(data.at("fs_b1999").str(), "1999");
    EXPECT_TRUE(temporaries(folder_).empty());
}

TEST_F(StoreThreadsTest, UpdatesFromTwoThreadsLoseNoCount)
{
    const auto countUp = [this] {
        for (int i = 0; i < 300; ++i) store_.update("usage", [](const Json& v) { return Json(v.numberOr(0) + 1); });
    };
    std::thread other(countUp);
    countUp();
    other.join();
    EXPECT_EQ(store_.get("usage").numberOr(-1), 600);
    EXPECT_EQ(Json::parse(fileDocument().get("data").get("fs_usage").str()).numberOr(-1), 600);
}
