// Quitting: from the window's close to the end of the process, the program's own window with
// every page opened once against a bare QMainWindow, each in a child process started for it, in
// the same run. The child is this program with "--child=main" or "--child=bare": it opens its
// window, writes the steady clock's time just before it closes the window, and then ends as
// app/main.cpp ends (the event loop over, shutdown waiting for background work, the process ended
// without taking the window apart; the bare window's child destroys its window and the
// application). The parent times from that stamp until it has seen the child end.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>
#include <QThread>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench_program.h"
#include "core/background_work.h"
#include "core/shutdown.h"
#include "ratio_reporter.h"
#include "school/api_client.h"
#include "school/https_test_server_test_support.h"
#include "window/main_window.h"
#include "window/routes.h"

namespace {

long long steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

enum class Child { bare, main, used, call };

// The child: its window shown (the program's with every page opened once), closed from the
// event loop, then the program's own end.
int child(int argc, char** argv, Child kind)
{
    const bool program = kind != Child::bare, used = kind == Child::used || kind == Child::call;
    bench::ProgramLikeStart start(argc, argv);
    // A school server that takes the request and keeps silent, as one that hangs.
    app::testing::HttpsTestServer silent;
    std::unique_ptr<QMainWindow> bare;
    std::unique_ptr<app::MainWindow> window;
    QMainWindow* shown = nullptr;
    if (program) {
        window = std::make_unique<app::MainWindow>();
        window->show();
        for (const auto& route : app::pageFactories()) {
            window->navigate(QString::fromStdString(route.first));
            QApplication::processEvents();
            if (!used) continue;
            // Used as a student uses it: each calculator's answer asked for.
            for (QPushButton* button : window->findChildren<QPushButton*>())
                if (button->isVisible() && button->text() == QStringLiteral("Beregn")) button->click();
            QApplication::processEvents();
        }
        window->navigate(QStringLiteral("hjem"));
        shown = window.get();
        if (kind == Child::call) {
            // A call to it in flight when the window closes, asking to stop as the sync does.
            if (!silent.start().empty()) return 1;
            app::Json routes = app::Json::object();
            routes["/api/settings"] = app::testing::route(200, "{}", 60);
            silent.setRoutes(routes);
            app::BackgroundWork& work = window->background();
            work.run([&work, base = silent.base(), ca = silent.caFile()] {
                app::ApiClient client;
                client.setBaseAddress(base);
                client.setCaFile(ca);
                client.setStopCheck([&work] { return work.stopRequested(); });
                std::string reply, error;
                client.post("/settings", "{}", reply, error);
            });
            if (silent.awaitRequests().empty()) return 1;
            // Closed a while into the call's wait, as a person closes at any moment of it.
            QThread::msleep(500);
        }
    } else {
        bare = std::make_unique<QMainWindow>();
        bare->resize(1200, 800);
        bare->show();
        shown = bare.get();
    }
    QTimer::singleShot(0, shown, [shown] {
        std::printf("closing %lld\n", steadyNs());
        std::fflush(stdout);
        shown->close();
    });
    const int exitCode = QApplication::exec();
    if (!window) return exitCode;
    app::endProcess(app::shutDown(window->background(), exitCode, 5000));
    return exitCode;
}

QString self;

// One child run: seconds from its stamp to its end as the parent sees it; negative on failure.
double quitOnce(const char* kind)
{
    QProcess process;
    process.setProgram(self);
    process.setArguments({QStringLiteral("--child=") + QString::fromLatin1(kind)});
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start();
    if (!process.waitForFinished(120000)) return -1;
    const long long ended = steadyNs();
    const QByteArray out = process.readAllStandardOutput();
    const int at = out.indexOf("closing ");
    if (at < 0 || process.exitCode() != 0) return -1;
    const long long closing = out.mid(at + 8).trimmed().toLongLong();
    return static_cast<double>(ended - closing) / 1e9;
}

void quit(benchmark::State& state, const char* kind)
{
    for (auto _ : state) {
        const double seconds = quitOnce(kind);
        if (seconds < 0) {
            state.SkipWithError("the child failed");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_Quit_Bare(benchmark::State& state)
{
    quit(state, "bare");
}
void BM_Quit_MainWindow(benchmark::State& state)
{
    quit(state, "main");
}
// The same window after use: every calculator's "Beregn" pressed on the way through the pages.
void BM_Quit_MainWindowUsed(benchmark::State& state)
{
    quit(state, "used");
}
// After use, with a call to a school server that does not answer in flight, as a sync can be.
void BM_Quit_MainWindowCallInFlight(benchmark::State& state)
{
    quit(state, "call");
}

}  // namespace

BENCHMARK(BM_Quit_Bare)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_Quit_MainWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_Quit_MainWindowUsed)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_Quit_MainWindowCallInFlight)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--child=main") == 0) return child(argc, argv, Child::main);
        if (std::strcmp(argv[i], "--child=bare") == 0) return child(argc, argv, Child::bare);
        if (std::strcmp(argv[i], "--child=used") == 0) return child(argc, argv, Child::used);
        if (std::strcmp(argv[i], "--child=call") == 0) return child(argc, argv, Child::call);
    }
    {
        QCoreApplication application(argc, argv);
        self = QCoreApplication::applicationFilePath();
    }
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter(
        {{"BM_Quit_MainWindow/iterations:5/manual_time", "BM_Quit_Bare/iterations:5/manual_time"},
         {"BM_Quit_MainWindowUsed/iterations:5/manual_time", "BM_Quit_Bare/iterations:5/manual_time"},
         {"BM_Quit_MainWindowCallInFlight/iterations:5/manual_time", "BM_Quit_Bare/iterations:5/manual_time"}},
        true);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
