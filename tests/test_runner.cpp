// Runs the tests behind one ctest entry. Starting one of the large test programs costs more than
// most tests take, so a batch entry runs a group of tests in one process, which leaves each test's
// output and verdict in a folder; each test's own entry then reports that verdict. A test's entry
// runs its test alone when no batch of the same ctest run left a verdict (a test picked with
// `ctest -R`) or when the batch saw it fail.
//
//   tivalo_test_runner batch <folder> <program> <filter>
//   tivalo_test_runner one <folder> <program> <Suite.Test>
//
// Under AddressSanitizer a test that passed or was skipped is "unchecked" until its batch's leak
// check at the end has passed; a batch that leaks leaves all of them to run alone.
//
// Verdicts carry the ctest process id (the parent of both entries), so an earlier run's never count.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string readFile(const std::string& path, bool* found) {
    std::string text;
    FILE* f = std::fopen(path.c_str(), "rb");
    *found = f != nullptr;
    if (!f) return text;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
    return text;
}

void makeFolder(const std::string& path) {
    for (size_t i = 1; i <= path.size(); ++i)
        if (i == path.size() || path[i] == '/') mkdir(path.substr(0, i).c_str(), 0755);
}

[[noreturn]] void runAlone(const std::string& program, const std::string& test) {
    std::fflush(stdout);
    const std::string filter = "--gtest_filter=" + test;
    execl(program.c_str(), program.c_str(), filter.c_str(), "--gtest_also_run_disabled_tests",
          static_cast<char*>(nullptr));
    std::perror(program.c_str());
    std::_Exit(127);
}

pid_t child = 0;

void forwardSignal(int sig) {
    if (child > 0) kill(child, sig);
}

// The batch entry always passes: the verdicts are the tests' own entries'. A batch that dies
// leaves the rest of its tests without a verdict, and their entries run them alone.
int runBatch(const std::string& folder, const std::string& program, const std::string& filter) {
    makeFolder(folder);
    const std::string stamp = std::to_string(getppid());
    std::signal(SIGTERM, forwardSignal);
    std::signal(SIGINT, forwardSignal);
    std::fflush(stdout);
    child = fork();
    if (child < 0) {
        std::perror("fork");
        return 0;
    }
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        setenv("TIVALO_TEST_RESULTS", folder.c_str(), 1);
        setenv("TIVALO_TEST_STAMP", stamp.c_str(), 1);
        const std::string arg = "--gtest_filter=" + filter;
        execl(program.c_str(), program.c_str(), arg.c_str(), "--gtest_also_run_disabled_tests",
              static_cast<char*>(nullptr));
        std::perror(program.c_str());
        std::_Exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
    }
    if (WIFSIGNALED(status))
        std::printf("The batch ended on signal %d; its remaining tests run alone.\n", WTERMSIG(status));
    else if (WIFEXITED(status) && WEXITSTATUS(status) > 1)
        std::printf("The batch ended with code %d; its tests without a final verdict run alone.\n", WEXITSTATUS(status));
    return 0;
}

int reportOne(const std::string& folder, const std::string& program, const std::string& test) {
    const std::string base = folder + "/" + test;
    bool found = false;
    const std::string status = readFile(base + ".status", &found);
    if (!found) runAlone(program, test);
    const std::string output = readFile(base + ".out", &found);
    std::remove((base + ".status").c_str());
    std::remove((base + ".out").c_str());

    char verdict[16] = {};
    long stamp = 0;
    if (std::sscanf(status.c_str(), "%ld %15s", &stamp, verdict) != 2 || stamp != static_cast<long>(getppid()))
        runAlone(program, test);
    const std::string v = verdict;
    std::printf("[ RUN      ] %s (in its batch)\n%s", test.c_str(), output.c_str());
    if (v == "passed") {
        std::printf("[       OK ] %s\n", test.c_str());
        return 0;
    }
    if (v == "skipped") {
        std::printf("[  SKIPPED ] %s\n", test.c_str());
        return 0;
    }
    if (v == "unchecked") {
        std::printf("[  FAILED  ] %s: its batch found a leak or ended before its leak check; now alone:\n",
                    test.c_str());
        runAlone(program, test);
    }
    std::printf("[  FAILED  ] %s in its batch; now alone:\n", test.c_str());
    runAlone(program, test);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s batch|one <folder> <program> <filter or test>\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    if (mode == "batch") return runBatch(argv[2], argv[3], argv[4]);
    if (mode == "one") return reportOne(argv[2], argv[3], argv[4]);
    std::fprintf(stderr, "%s: unknown mode %s\n", argv[0], argv[1]);
    return 2;
}
