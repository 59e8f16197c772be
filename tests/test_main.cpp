// Test entry point shared by every test program. Widget tests need a
// QApplication; domain tests must stay free of Qt.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "tools/solvers/built_ins.h"

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#ifdef TIVALO_GUI_TEST
#include <QApplication>
#endif

#ifdef __SANITIZE_ADDRESS__
// fontconfig links some of its blocks by offsets, which LeakSanitizer cannot follow: without this,
// a batch that has looked for a fallback font reports them as leaked.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

namespace {

// In a batch run (tests/test_runner.cpp) each test's output goes to <folder>/<test>.out and its
// verdict, with the run's stamp, to <test>.status, which the test's own ctest entry reports.
class BatchRecorder : public ::testing::EmptyTestEventListener {
public:
    BatchRecorder(std::string folder, std::string stamp) : folder_(std::move(folder)), stamp_(std::move(stamp)) {}

    void OnTestStart(const ::testing::TestInfo& test) override {
        flush();
        const int fd = ::open(path(test, ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) return;
        out_ = ::dup(1);
        err_ = ::dup(2);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        ::close(fd);
    }

    void OnTestEnd(const ::testing::TestInfo& test) override {
        if (out_ < 0) return;
        flush();
        ::dup2(out_, 1);
        ::dup2(err_, 2);
        ::close(out_);
        ::close(err_);
        out_ = err_ = -1;
        const ::testing::TestResult& r = *test.result();
        const char* verdict = r.Failed() ? "failed" : r.Skipped() ? "skipped" : "passed";
        const std::string done = path(test, ".status");
#ifdef __SANITIZE_ADDRESS__
        // Counts once the batch's leak check has passed (checkLeaks); until then the test's
        // entry runs it alone.
        if (!r.Failed()) {
            unchecked_.emplace_back(done, verdict);
            verdict = "unchecked";
        }
#endif
        write(done, verdict);
    }

    // Once the tests and the application have gone: one leak check for the whole batch, as a
    // process of its own does at exit. On a leak LeakSanitizer reports it and ends the process
    // here, and the batch's tests run again alone, each with that check, so the leak is pinned
    // on the test that made it.
    void checkLeaks() {
#ifdef __SANITIZE_ADDRESS__
        __lsan_do_leak_check();
        for (const auto& [done, verdict] : unchecked_) write(done, verdict);
        unchecked_.clear();
#endif
    }

private:
    void write(const std::string& done, const char* verdict) const {
        if (FILE* f = std::fopen((done + ".part").c_str(), "w")) {
            std::fprintf(f, "%s %s\n", stamp_.c_str(), verdict);
            std::fclose(f);
            std::rename((done + ".part").c_str(), done.c_str());
        }
    }
    static void flush() {
        std::cout.flush();
        std::cerr.flush();
        std::fflush(nullptr);
    }
    std::string path(const ::testing::TestInfo& test, const char* ext) const {
        return folder_ + "/" + test.test_suite_name() + "." + test.name() + ext;
    }

    std::string folder_, stamp_;
    int out_ = -1, err_ = -1;
    std::vector<std::pair<std::string, const char*>> unchecked_;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const char* folder = std::getenv("TIVALO_TEST_RESULTS");
    const char* stamp = std::getenv("TIVALO_TEST_STAMP");
    BatchRecorder* batch = nullptr;
    if (folder && stamp) {
        batch = new BatchRecorder(folder, stamp);
        ::testing::UnitTest::GetInstance()->listeners().Append(batch);
        // Programs the tests start are not part of the batch.
        ::unsetenv("TIVALO_TEST_RESULTS");
        ::unsetenv("TIVALO_TEST_STAMP");
    }
    // As at the program's start: the formula figures drawn by the calculators.
    fl::installBuiltIns();
    int result = 0;
    {
#ifdef TIVALO_GUI_TEST
        // ctest also runs the program to list its tests, without the test environment.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
#endif
        result = RUN_ALL_TESTS();
    }
    if (batch) batch->checkLeaks();
    return result;
}
