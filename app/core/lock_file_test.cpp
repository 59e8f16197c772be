#include "core/lock_file.h"

#include "core/file_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace {

using app::test::readFile;
using app::test::writeFile;

namespace fs = std::filesystem;

// A fresh folder of its own, removed at the end.
struct LockFolder : ::testing::Test {
    void SetUp() override
    {
        folder = app::test::freshFolder(fs::temp_directory_path(), "lock-file-test-");
        ASSERT_FALSE(folder.empty());
    }
    void TearDown() override { app::test::removeFolder(folder); }
    std::string lockPath() const { return (folder / "tivalo.lock").string(); }
    fs::path folder;
};

TEST(LockRecord, ReadsWhatItWritesAndWhatEarlierVersionsWrote)
{
    app::LockRecord written{4242, "tivalo", "pc-07.skole.local", "0f1e2d", "b00t", 1765796400};
    const auto read = app::readLockRecord(app::lockRecordText(written));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->pid, 4242);
    EXPECT_EQ(read->host, "pc-07.skole.local");
    EXPECT_EQ(read->machineId, "0f1e2d");
    EXPECT_EQ(read->takenAt, 1765796400);

    // QLockFile's lines, with and without the machine and boot ids (older versions), and as
    // written on Windows.
    for (const char* earlier :
         {"812\ntivalo\nLAERER-PC\n", "812\ntivalo\nLAERER-PC\nabc\ndef\n", "812\r\ntivalo.exe\r\nLAERER-PC\r\n"}) {
        SCOPED_TRACE(earlier);
        const auto old = app::readLockRecord(earlier);
        ASSERT_TRUE(old);
        EXPECT_EQ(old->pid, 812);
        EXPECT_EQ(old->host, "LAERER-PC");
        EXPECT_EQ(old->takenAt, 0);
    }
}

TEST(LockRecord, ATextNoVersionWroteIsNoLock)
{
    std::mt19937 random(95);
    std::string noise(300, '\0');
    for (char& c : noise) c = char(random());
    for (const std::string& text : {std::string(), noise, std::string("\n\n\n"), std::string("0\ntivalo\nhost\n"),
                                    std::string("-5\ntivalo\nhost\n"), std::string("12\ntivalo\n"),
                                    std::string("12\ntivalo\n<b>host</b>\n"), std::string("12\ntivalo\nen vært\n")}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(app::readLockRecord(text));
    }
}

TEST(LockRecord, AnotherComputerIsAnotherNameOrAnotherMachineOfTheName)
{
    const app::LockRecord record{1, "tivalo", "Pc-07", "aaaa", "", 0};
    EXPECT_FALSE(app::writtenElsewhere(record, "pc-07", "aaaa"));
    EXPECT_FALSE(app::writtenElsewhere(record, "PC-07", ""));  // no id here to tell them apart
    EXPECT_TRUE(app::writtenElsewhere(record, "pc-08", "aaaa"));
    EXPECT_TRUE(app::writtenElsewhere(record, "pc-07.skole.local", "aaaa"));
    EXPECT_TRUE(app::writtenElsewhere(record, "pc-07", "bbbb"));
}

// A second lock on the file is refused while the first holds it, whatever the file holds, and
// taken once it is let go; the holder's file goes with it.
TEST_F(LockFolder, HeldUntilLetGo)
{
    app::OsFileLock first;
    ASSERT_EQ(first.take(lockPath()), app::LockState::Taken);
    ASSERT_TRUE(first.write("1\ntivalo\nhere\n"));
    app::OsFileLock second;
    EXPECT_EQ(second.take(lockPath()), app::LockState::Held);
    EXPECT_EQ(second.previousText(), "1\ntivalo\nhere\n");
    EXPECT_FALSE(second.held());

    first.release();
    EXPECT_FALSE(fs::exists(lockPath()));
    EXPECT_EQ(second.take(lockPath()), app::LockState::Taken);
    EXPECT_EQ(second.previousText(), "");
}

// What a file left behind holds is kept until written over, so a start can read who took it.
TEST_F(LockFolder, AFileLeftBehindIsTakenAsItIs)
{
    const std::string left = std::string("7\0\xff garbage\n", 12);
    writeFile(lockPath(), left);
    fs::permissions(lockPath(), fs::perms::none);  // unreadable: its rights are given back
    app::OsFileLock lock;
    ASSERT_EQ(lock.take(lockPath()), app::LockState::Taken);
    EXPECT_EQ(lock.previousText(), left);
    EXPECT_GT(lock.previousTime(), 0);
    ASSERT_TRUE(lock.write("mine\n"));
    EXPECT_EQ(readFile(lockPath()), "mine\n");
    lock.release(false);
    EXPECT_EQ(readFile(lockPath()), "mine\n");
}

// The holder sees when the name no longer leads to the file it holds: removed, another file
// renamed over it, or a link to it in its place; a lock taken on what the name leads to then
// takes the place of the one held.
TEST_F(LockFolder, TheHolderSeesItsFileTakenAway)
{
    struct Row {
        const char* what;
        std::function<void(const fs::path& lock)> takeAway;
    };
    const fs::path other = folder / "other";
    const Row rows[] = {
        {"left as it is", [](const fs::path&) {}},
        {"removed", [](const fs::path& lock) { fs::remove(lock); }},
        {"another file renamed over it",
         [&](const fs::path& lock) {
             writeFile(other, "7\ntivalo\nhere\n");
             fs::rename(other, lock);
         }},
        {"a link to it in its place",
         [&](const fs::path& lock) {
             fs::rename(lock, other);
             fs::create_symlink(other, lock);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        app::OsFileLock held;
        ASSERT_EQ(held.take(lockPath()), app::LockState::Taken);
        ASSERT_TRUE(held.write("mine\n"));
        row.takeAway(lockPath());
        const bool taken = std::string(row.what) != "left as it is";
        EXPECT_EQ(held.leadsHere(), !taken);
        if (!taken) {
            held.release();
            continue;
        }
        app::OsFileLock again;
        ASSERT_EQ(again.take(lockPath()), app::LockState::Taken);
        held.swap(again);
        again.release(false);
        EXPECT_TRUE(held.leadsHere());
        app::OsFileLock start;
        EXPECT_EQ(start.take(lockPath()), app::LockState::Held);
        held.release();
        EXPECT_FALSE(fs::exists(lockPath()));
        std::error_code ignored;
        fs::remove(other, ignored);
    }
}

// A link of the name is removed, never followed: what it points at stays as it was.
TEST_F(LockFolder, ALinkIsReplacedNotFollowed)
{
    const fs::path target = folder / "elsewhere.txt";
    writeFile(target, "keep\n");
    fs::create_symlink(target, lockPath());
    app::OsFileLock lock;
    ASSERT_EQ(lock.take(lockPath()), app::LockState::Taken);
    EXPECT_FALSE(fs::is_symlink(lockPath()));
    ASSERT_TRUE(lock.write("mine\n"));
    EXPECT_EQ(readFile(target), "keep\n");
    lock.release();

    fs::create_symlink(folder / "nowhere", lockPath());
    EXPECT_EQ(lock.take(lockPath()), app::LockState::Taken);
}

// Starts of the program that run on together: each takes the lock as the program does, all let
// go of one round at the same moment, and the round ends when every one has an answer.
class RacingStarts {
public:
    RacingStarts(std::string path, int starts) : path_(std::move(path)), locks_(std::size_t(starts))
    {
        for (int i = 0; i < starts; ++i) threads_.emplace_back([this, i] { runStart(std::size_t(i)); });
    }
    ~RacingStarts()
    {
        go(-1);
        for (std::thread& t : threads_) t.join();
    }
    // One round: every start tries at once; how many came away holding the lock.
    int round()
    {
        go(++round_);
        std::unique_lock<std::mutex> hold(mutex_);
        answered_.wait(hold, [this] { return answers_ == locks_.size(); });
        answers_ = 0;
        int owners = 0;
        for (auto& lock : locks_) owners += lock.held() ? 1 : 0;
        for (auto& lock : locks_) lock.release();
        return owners;
    }

private:
    void go(int round) { released_.store(round, std::memory_order_release); }
    void runStart(std::size_t which)
    {
        for (int seen = 0;;) {
            int now;
            while ((now = released_.load(std::memory_order_acquire)) == seen) std::this_thread::yield();
            if (now < 0) return;
            seen = now;
            locks_[which].take(path_);
            std::lock_guard<std::mutex> hold(mutex_);
            if (++answers_ == locks_.size()) answered_.notify_one();
        }
    }

    std::string path_;
    std::vector<app::OsFileLock> locks_;
    std::vector<std::thread> threads_;
    std::atomic<int> released_{0};
    int round_ = 0;
    std::mutex mutex_;
    std::condition_variable answered_;
    std::size_t answers_ = 0;
};

// Starts that all find a link left where the lock file belongs: exactly one of them holds the
// lock in every round, however their removing and making of the file interleave.
TEST_F(LockFolder, StartsThatFindALinkTogetherNeverBothHoldTheLock)
{
    for (int starts : {2, 3}) {
        SCOPED_TRACE(starts);
        RacingStarts racing(lockPath(), starts);
        int doubled = 0, none = 0;
        for (int round = 0; round < 1000; ++round) {
            std::error_code ignored;
            fs::remove(lockPath(), ignored);
            fs::create_symlink(folder / "nowhere", lockPath());
            const int owners = racing.round();
            doubled += owners > 1 ? 1 : 0;
            none += owners == 0 ? 1 : 0;
        }
        EXPECT_EQ(doubled, 0) << "rounds with more than one owner";
        EXPECT_EQ(none, 0) << "rounds without an owner";
        EXPECT_FALSE(fs::exists(folder / "nowhere")) << "a link is never followed";
    }
}

TEST_F(LockFolder, WhatCannotBeALock)
{
    fs::create_directory(lockPath());
    app::OsFileLock lock;
    EXPECT_EQ(lock.take(lockPath()), app::LockState::NotAFile);
    EXPECT_TRUE(fs::is_directory(lockPath())) << "a folder is never removed";

    writeFile(folder / "plain", "");
    EXPECT_EQ(lock.take((folder / "plain" / "tivalo.lock").string()), app::LockState::CannotWrite);
    EXPECT_EQ(app::lockErrorReason(lock.error()), "den findes ikke eller er ikke en mappe");
    EXPECT_FALSE(lock.held());
}

}  // namespace
