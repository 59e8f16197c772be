// Resident size, offscreen, on a fresh data folder: first with a bare QMainWindow shown and
// painted, then with the real main window after every named route and every formula page has
// been opened once and painted. The sizes are the process's own (VmRSS and its peak VmHWM), so
// the second includes the first.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench_program.h"
#include "core/startup.h"
#include "core/store.h"
#include "core/theme.h"
#include "formulas/formula.h"
#include "window/main_window.h"
#include "window/routes.h"

namespace {

constexpr double limitMb = 250.0;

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

void BM_Memory_EveryPage(benchmark::State& state)
{
    for (auto _ : state) {
        app::MainWindow window;
        window.show();
        settleAndPaint(&window);
        for (const auto& route : app::routeTable()) {
            window.navigate(QString::fromStdString(route.first));
            settleAndPaint(&window);
        }
        routesRss = statusMb("VmRSS:");
        routePages = static_cast<std::size_t>(window.findChild<QStackedWidget*>(QStringLiteral("pageStack"))->count());
        for (const fl::Formula& formula : fl::formulas()) {
            window.navigate(QString::fromStdString(formula.id));
            settleAndPaint(&window);
        }
        pagesMade = static_cast<std::size_t>(window.findChild<QStackedWidget*>(QStringLiteral("pageStack"))->count());
        mainRss = statusMb("VmRSS:");
    }
    state.counters["VmRSS_MB"] = mainRss;
    state.counters["VmHWM_MB"] = statusMb("VmHWM:");
    state.counters["routes_VmRSS_MB"] = routesRss;
    state.counters["pages"] = static_cast<double>(pagesMade);
}

BENCHMARK(BM_Memory_BareWindow)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memory_EveryPage)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    bench::ProgramLikeStart start(argc, argv);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (bareRss > 0.0 && mainRss > 0.0)
        std::printf(
            "\nresident: bare QMainWindow %.1f MB; main window after the %zu pages of the named routes %.1f MB, "
            "after all %zu pages with the formula pages %.1f MB (%.2fx, limit %.0f MB: %s)\n",
            bareRss, routePages, routesRss, pagesMade, mainRss, mainRss / bareRss, limitMb,
            mainRss <= limitMb ? "under" : "OVER");
    app::dataStore().setPath("");
}
