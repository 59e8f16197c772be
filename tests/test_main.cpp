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

#include "tools/solvers/power_triangle_figures.h"

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#ifdef TIVALO_GUI_TEST
#include <QApplication>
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
#ifdef __SANITIZE_ADDRESS__
        // A leak is reported with the test that made it, as a process of its own would at exit.
        const bool leaked = __lsan_do_recoverable_leak_check() != 0;
#else
        const bool leaked = false;
#endif
        flush();
        ::dup2(out_, 1);
        ::dup2(err_, 2);
        ::close(out_);
        ::close(err_);
        out_ = err_ = -1;
        const ::testing::TestResult& r = *test.result();
        const char* verdict = r.Failed() || leaked ? "failed" : r.Skipped() ? "skipped" : "passed";
        const std::string done = path(test, ".status");
        if (FILE* f = std::fopen((done + ".part").c_str(), "w")) {
            std::fprintf(f, "%s %s\n", stamp_.c_str(), verdict);
            std::fclose(f);
            std::rename((done + ".part").c_str(), done.c_str());
        }
    }

private:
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
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const char* folder = std::getenv("TIVALO_TEST_RESULTS");
    const char* stamp = std::getenv("TIVALO_TEST_STAMP");
    if (folder && stamp) {
        ::testing::UnitTest::GetInstance()->listeners().Append(new BatchRecorder(folder, stamp));
        // Programs the tests start are not part of the batch.
        ::unsetenv("TIVALO_TEST_RESULTS");
        ::unsetenv("TIVALO_TEST_STAMP");
    }
    // As at the program's start: the formula figures drawn by the calculators.
    fl::installPowerTriangleFigures();
#ifdef TIVALO_GUI_TEST
    // ctest also runs the program to list its tests, without the test environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
#endif
    return RUN_ALL_TESTS();
}
