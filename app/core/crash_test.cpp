#include "core/crash.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <stdexcept>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

// Faults with external linkage, so their names are in the dynamic symbol table.
namespace crashprobe {

volatile int* volatile nullTarget = nullptr;

// The sanitizer build must let the null write through to the crash handler.
__attribute__((noinline, no_sanitize("null"))) void writeThroughNull()
{
    *nullTarget = 1;
}

// One real frame per level under any optimisation: the volatile local lives in this frame and is
// read after the call, so the call can neither become a loop nor be folded away.
#ifdef __clang__
#define TIVALO_NOCLONE  // clang makes no clones of a noinline function
#else
#define TIVALO_NOCLONE __attribute__((noclone))
#endif
__attribute__((noinline)) TIVALO_NOCLONE int recurseThenFault(int depth)
{
    volatile int level = depth;
    if (depth == 0) {
        writeThroughNull();
        return 0;
    }
    const int below = recurseThenFault(depth - 1);
    return below + level;
}

// Recurses until the stack runs out (the limit is far beyond any real stack).
__attribute__((noinline)) int overflowStack(int depth)
{
    volatile char pad[512];
    pad[0] = static_cast<char>(depth);
    if (depth > (1 << 30)) return pad[0];
    return overflowStack(depth + 1) + pad[0];
}

__attribute__((noinline)) void throwUncaught()
{
    throw std::runtime_error("nobody catches this");
}

}  // namespace crashprobe

namespace {

// A log's first line starts with the program's name and version.
std::string header()
{
    return std::string("Tivalo ") + app::kAppVersion + " crash: ";
}

struct ChildEnd {
    bool signalled = false;
    int signal = 0;
};

// Runs body in a child process with the crash handlers installed and the log path set to path
// (none when empty), and reports how the child ended.
ChildEnd runChild(const std::string& path, const std::function<void()>& body)
{
    const pid_t pid = fork();
    if (pid == 0) {
        app::installCrashHandlers();
        if (!path.empty()) app::setCrashFilePath(path);
        // Nothing of the test framework may catch what the body throws.
        const auto runUncaught = [&body]() noexcept { body(); };
        runUncaught();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return {WIFSIGNALED(status), WIFSIGNALED(status) ? WTERMSIG(status) : 0};
}

std::string readText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t nl = text.find('\n'); nl != std::string::npos; nl = text.find('\n', start)) {
        out.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    EXPECT_EQ(start, text.size()) << "the log ends with a line feed";
    return out;
}

class CrashTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("tivalo_crash_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string logPath() const { return (dir_ / "crash.txt").string(); }

    // Checks every frame line against the three frame forms and returns the frame lines.
    std::vector<std::string> frameLines(const std::vector<std::string>& log)
    {
        const std::regex frame(R"(  #(\d+) [^ !]*(![^ ]+)?\+0x[0-9a-f]+)");
        std::vector<std::string> frames(log.begin() + 1, log.end());
        for (size_t i = 0; i < frames.size(); ++i) {
            SCOPED_TRACE(frames[i]);
            std::smatch m;
            EXPECT_TRUE(std::regex_match(frames[i], m, frame));
            EXPECT_EQ(m.size() > 1 ? m[1].str() : "", std::to_string(i));
        }
        return frames;
    }

    fs::path dir_;
};

TEST_F(CrashTest, NullWriteLeavesHeaderAndFramesNamingOurCode)
{
    const ChildEnd end = runChild(logPath(), [] { crashprobe::writeThroughNull(); });
    EXPECT_TRUE(end.signalled);
    EXPECT_EQ(end.signal, SIGSEGV);  // the process still dies of the fault

    const std::vector<std::string> log = lines(readText(logPath()));
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], header() + "exception 0x0000000b at (nil)");
    const std::vector<std::string> frames = frameLines(log);
    // Frame 0 is the faulting function itself, not the handler.
    EXPECT_NE(frames[0].find(std::string(program_invocation_short_name) + "!"), std::string::npos);
    EXPECT_NE(frames[0].find("writeThroughNull"), std::string::npos);
}

TEST_F(CrashTest, FaultBeforeThePathIsSetWritesNothing)
{
    const ChildEnd end = runChild("", [] { crashprobe::writeThroughNull(); });
    EXPECT_TRUE(end.signalled);
    EXPECT_EQ(end.signal, SIGSEGV);
    EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(CrashTest, DeepStackGivesExactlyFortyFrames)
{
    runChild(logPath(), [] { crashprobe::recurseThenFault(60); });
    const std::vector<std::string> frames = frameLines(lines(readText(logPath())));
    ASSERT_EQ(frames.size(), 40u);
    EXPECT_NE(frames[0].find("writeThroughNull"), std::string::npos);
    EXPECT_NE(frames[39].find("recurseThenFault"), std::string::npos);
}

TEST_F(CrashTest, StackOverflowIsRecordedOnTheAlternateStack)
{
    const ChildEnd end = runChild(logPath(), [] { crashprobe::overflowStack(0); });
    EXPECT_TRUE(end.signalled);
    EXPECT_EQ(end.signal, SIGSEGV);
    const std::vector<std::string> log = lines(readText(logPath()));
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0].rfind(header() + "exception 0x0000000b at 0x", 0), 0u) << log[0];
    EXPECT_NE(log[1].find("overflowStack"), std::string::npos);
}

TEST_F(CrashTest, UncaughtExceptionIsLoggedAsAbort)
{
    const ChildEnd end = runChild(logPath(), [] { crashprobe::throwUncaught(); });
    EXPECT_TRUE(end.signalled);
    EXPECT_EQ(end.signal, SIGABRT);
    const std::string text = readText(logPath());
    const std::vector<std::string> log = lines(text);
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], header() + "exception 0x00000006 at (nil)");
    frameLines(log);
    EXPECT_NE(text.find("throwUncaught"), std::string::npos);
}

TEST_F(CrashTest, LaterFaultReplacesAnEarlierLog)
{
    std::ofstream(logPath()) << std::string(5000, 'x') << "\n";
    runChild(logPath(), [] { crashprobe::writeThroughNull(); });
    const std::string text = readText(logPath());
    EXPECT_EQ(text.rfind(header(), 0), 0u);
    EXPECT_EQ(text.find("xxxx"), std::string::npos);
}

}  // namespace
