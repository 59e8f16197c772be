// Resident size, offscreen, on a fresh data folder: first with a bare QMainWindow shown and
// painted, then with the real main window after every named route and every formula page has
// been opened once and painted. The sizes are the process's own (VmRSS and its peak VmHWM), so
// the second includes the first.
//
// Before them, each in a process of its own: the main window after every page on an empty store,
// and the same on a folder whose "data.json" holds a full store (about 10 MB), read at the start
// as the program reads it. The goals: 150 MB or less after every page on an empty store, and what
// the full store adds at most 3 MB for each MB of the file.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "bench_program.h"
#include "core/startup.h"
#include "core/store.h"
#include "core/theme.h"
#include "formulas/formula.h"
#include "ratio_reporter.h"
#include "user_data_sample.h"
#include "window/main_window.h"
#include "window/routes.h"

namespace {

constexpr double goalMb = 150.0;         // resident after every page, on an empty store
constexpr double goalGrowthPerMb = 3.0;  // resident added for each MB of a full store's file

// A line of /proc/self/status ("VmRSS:", "VmHWM:") in megabytes; 0 when it cannot be read.
double statusMb(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, field.size(), field) == 0)
            return std::strtod(line.c_str() + field.size(), nullptr) / 1024.0;
    return 0.0;
}

using bench::settleAndPaint;

double bareRss = 0.0;
double routesRss = 0.0;  // after the named routes, before the formula pages
double mainRss = 0.0;
std::size_t routePages = 0;
std::size_t pagesMade = 0;

void BM_Memory_BareWindow(benchmark::State& state)
{
    for (auto _ : state) {
        QMainWindow window;
        window.resize(1280, 860);
        window.show();
        settleAndPaint(&window);
        bareRss = statusMb("VmRSS:");
    }
    state.counters["VmRSS_MB"] = bareRss;
    state.counters["VmHWM_MB"] = statusMb("VmHWM:");
}

std::size_t pageCount(app::MainWindow& window)
{
    return static_cast<std::size_t>(window.findChild<QStackedWidget*>(QStringLiteral("pageStack"))->count());
}

// Opens and paints every named route, then every formula page; afterRoutes runs between.
void visitEveryPage(app::MainWindow& window, const std::function<void()>& afterRoutes = {})
{
    window.show();
    settleAndPaint(&window);
    for (const auto& route : app::pageFactories()) {
        window.navigate(QString::fromStdString(route.first));
        settleAndPaint(&window);
    }
    if (afterRoutes) afterRoutes();
    for (const fl::Formula& formula : fl::formulas()) {
        window.navigate(QString::fromStdString(formula.id));
        settleAndPaint(&window);
    }
}

void BM_Memory_EveryPage(benchmark::State& state)
{
    for (auto _ : state) {
        app::MainWindow window;
        visitEveryPage(window, [&window] {
            routesRss = statusMb("VmRSS:");
            routePages = pageCount(window);
        });
        pagesMade = pageCount(window);
        mainRss = statusMb("VmRSS:");
    }
    state.counters["VmRSS_MB"] = mainRss;
    state.counters["VmHWM_MB"] = statusMb("VmHWM:");
    state.counters["routes_VmRSS_MB"] = routesRss;
    state.counters["pages"] = static_cast<double>(pagesMade);
}

BENCHMARK(BM_Memory_BareWindow)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memory_EveryPage)->Iterations(1)->Unit(benchmark::kMillisecond);

// measure run in a child process, forked before this one has any thread; its result, or -1.
double inChild(const std::function<double()>& measure)
{
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const double value = measure();
        const bool sent = ::write(fds[1], &value, sizeof value) == static_cast<ssize_t>(sizeof value);
        std::fflush(stdout);
        _exit(sent ? 0 : 1);
    }
    ::close(fds[1]);
    double value = -1;
    if (pid < 0 || ::read(fds[0], &value, sizeof value) != static_cast<ssize_t>(sizeof value)) value = -1;
    ::close(fds[0]);
    if (pid > 0) ::waitpid(pid, nullptr, 0);
    return value;
}

// The resident size after every page, started on folder (a fresh one when empty).
double everyPageRss(int argc, char** argv, const std::string& folder)
{
    bench::ProgramLikeStart start(argc, argv, folder);
    double rss = 0;
    {
        app::MainWindow window;
        visitEveryPage(window);
        rss = statusMb("VmRSS:");
    }
    app::dataStore().setPath("");
    return rss;
}

// The full store beside the empty one, each in a process started as the program starts.
void compareFullStore(int argc, char** argv)
{
    std::string folder = (std::filesystem::temp_directory_path() / "bench_memory_XXXXXX").string();
    if (!::mkdtemp(folder.data())) return;
    const double fileMb = inChild([&] {
        bench::ProgramLikeStart start(argc, argv, folder);
        bench::fillFullStore();
        app::dataStore().flush();
        app::dataStore().setPath("");
        return static_cast<double>(std::filesystem::file_size(folder + "/data.json")) / (1024.0 * 1024.0);
    });
    const double emptyRss = inChild([&] { return everyPageRss(argc, argv, std::string()); });
    const double fullRss = inChild([&] { return everyPageRss(argc, argv, folder); });
    std::filesystem::remove_all(folder);
    if (fileMb <= 0 || emptyRss <= 0 || fullRss <= 0) {
        std::printf("full store: not measured\n");
        return;
    }
    const double added = fullRss - emptyRss;
    std::printf(
        "resident after every page: empty store %.1f MB (goal %.0f MB or less: %s); with a %.1f MB data.json "
        "%.1f MB, +%.1f MB, %.2f MB a MB of store (goal %.0f or less: %s); load %s\n\n",
        emptyRss, goalMb, emptyRss <= goalMb ? "met" : "OVER", fileMb, fullRss, added, added / fileMb, goalGrowthPerMb,
        added <= goalGrowthPerMb * fileMb ? "met" : "OVER", bench::loadAverage().c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    compareFullStore(argc, argv);
    bench::ProgramLikeStart start(argc, argv);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (bareRss > 0.0 && mainRss > 0.0)
        std::printf(
            "\nresident: bare QMainWindow %.1f MB; main window after the %zu pages of the named routes %.1f MB, "
            "after all %zu pages with the formula pages %.1f MB (%.2fx; goal %.0f MB or less: %s); load %s\n",
            bareRss, routePages, routesRss, pagesMade, mainRss, mainRss / bareRss, goalMb,
            mainRss <= goalMb ? "met" : "OVER", bench::loadAverage().c_str());
    app::dataStore().setPath("");
}
