// Start-up: the main window constructed and shown until its first paint, against a bare
// QMainWindow in the same run, offscreen, on a fresh data folder. The first (cold) window of
// each kind is timed apart, then warm windows are timed by the benchmark loop.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench_program.h"
#include "core/startup.h"
#include "core/store.h"
#include "core/theme.h"
#include "ratio_reporter.h"
#include "window/main_window.h"

namespace {

// Notes the first paint of any widget inside the watched window.
class PaintWatch : public QObject {
public:
    QWidget* window = nullptr;
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && window && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->window() == window)
            painted = true;
        return false;
    }
};

PaintWatch* watch = nullptr;

// Milliseconds from construction to the first paint of the window make() gives.
template <typename Make>
double showUntilPainted(Make make) {
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<QWidget> window = make();
    watch->window = window.get();
    watch->painted = false;
    window->show();
    while (!watch->painted) QApplication::processEvents(QEventLoop::AllEvents, 5);
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    watch->window = nullptr;
    window.reset();
    QApplication::processEvents();  // deferred deletes
    return ms;
}

std::unique_ptr<QWidget> bareWindow() {
    auto window = std::make_unique<QMainWindow>();
    window->resize(1200, 800);
    return window;
}

std::unique_ptr<QWidget> mainWindow() { return std::make_unique<app::MainWindow>(); }

template <typename Make>
void timeWindows(benchmark::State& state, Make make) {
    for (auto _ : state) state.SetIterationTime(showUntilPainted(make) / 1e3);
}

void BM_Startup_Bare(benchmark::State& state) { timeWindows(state, bareWindow); }
void BM_Startup_MainWindow(benchmark::State& state) { timeWindows(state, mainWindow); }
BENCHMARK(BM_Startup_Bare)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Startup_MainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    bench::ProgramLikeStart start(argc, argv);

    PaintWatch paintWatch;
    watch = &paintWatch;
    qApp->installEventFilter(&paintWatch);

    const double coldBare = showUntilPainted(bareWindow);
    const double coldMain = showUntilPainted(mainWindow);
    std::printf("cold: bare %.1f ms, main window %.1f ms (%.2fx)\n", coldBare, coldMain, coldMain / coldBare);

    benchmark::Initialize(&argc, argv);
    std::vector<std::pair<std::string, std::string>> pairs{
        {"BM_Startup_MainWindow/iterations:20/manual_time", "BM_Startup_Bare/iterations:20/manual_time"}};
    bench::RatioReporter reporter(std::move(pairs), true);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    app::dataStore().setPath("");
}
