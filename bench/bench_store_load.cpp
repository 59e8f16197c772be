// The start's load of "data.json" at 1, 10, 25 and 50 MB beside QJsonDocument::fromJson of the
// same file, each read from disk once in a new process, as a start reads it, the two sides in turn
// (which goes first changing each time): the median thread CPU time of several loads, the ratio,
// the exponent of time over size fitted across the sizes (1 is linear), and the resident size a
// load adds per MB of file. Then the program's start with a store of 50 MB, from its data folder
// opened (the load and whatever the start writes) until the main window's first paint, beside a
// plain window that reads the same file with QJsonDocument and shows: the time on the clock and
// the window thread's CPU time.
//
// Run: build/bench/bench_store_load [repeats]   (default 5)
// The load of the whole machine shows in CPU times too: compare the two columns of one run.

#include "core/json.h"
#include "core/startup.h"
#include "core/store.h"
#include "core/theme.h"
#include "child_output.h"
#include "ratio_reporter.h"
#include "school/school_profile.h"
#include "tools/solvers/built_ins.h"
#include "user_data_sample.h"
#include "widgets/sheet_images.h"
#include "window/main_window.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QMainWindow>
#include <QScreen>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

constexpr double kGoalResidentPerMb = 1.3;

double threadCpuSeconds()
{
    timespec ts{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// VmRSS of this process in MB; 0 when it cannot be read.
double residentMb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return 0;
}

// A store of the sample year's entries and saved circuits filled up to about bytes, as the store
// writes it.
std::string storeText(std::size_t bytes)
{
    app::DataStore store;  // no path: nothing is written
    for (const auto& [key, text] : bench::sampleEntries()) store.put(key, app::Json::parse(text));
    const app::Json circuits = app::Json::parse(bench::sampleLargestValue());
    const std::size_t part = app::jsonEscapedSize(circuits.dump(0)) + 32;
    std::size_t size = store.toText().size();
    for (int n = 0; size + part / 2 < bytes; ++n, size += part) store.put("bench_fill_" + std::to_string(n), circuits);
    return store.toText();
}

// One load as the start makes it, in a new process of this program ("--load <file> store|qt"),
// so that no memory of an earlier load is reused: its thread CPU time in seconds and what it
// added to the resident size in MB (while it still holds what it loaded). False when it failed.
bool loadInNewProcess(const std::string& path, bool qt, double& seconds, double& addedMb)
{
    std::string out;
    bench::runSelf({"bench_store_load", "--load", path, qt ? "qt" : "store"}, out);
    return std::sscanf(out.c_str(), "%lf %lf", &seconds, &addedMb) == 2;
}

// The child of loadInNewProcess.
int loadOnce(const std::string& path, bool qt)
{
    const double before = residentMb();
    const double start = threadCpuSeconds();
    bool loaded = false;
    double seconds = 0, added = 0;
    if (qt) {
        QFile file(QString::fromStdString(path));
        if (file.open(QIODevice::ReadOnly)) {
            const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
            seconds = threadCpuSeconds() - start;
            loaded = document.isObject();
            added = residentMb() - before;
        }
    } else {
        app::DataStore store;
        store.setPath(path);
        loaded = store.load();
        seconds = threadCpuSeconds() - start;
        added = residentMb() - before;
    }
    if (!loaded) return 1;
    std::printf("%.6f %.3f\n", seconds, added);
    return 0;
}

struct Figures {
    double seconds = 0;     // median
    double residentMb = 0;  // median
};

double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The store's load and Qt's of the same file, repeats times each in turn, which goes first changing
// each time, so that a change of the machine's load reaches both alike.
std::pair<Figures, Figures> medians(const std::string& path, int repeats)
{
    std::vector<double> times[2], resident[2];
    for (int i = 0; i < repeats; ++i)
        for (int side : {i % 2, 1 - i % 2}) {
            double seconds = 0, added = 0;
            if (!loadInNewProcess(path, side == 1, seconds, added)) {
                std::fprintf(stderr, "the load failed\n");
                std::exit(1);
            }
            times[side].push_back(seconds);
            resident[side].push_back(added);
        }
    return {{medianOf(times[0]), medianOf(resident[0])}, {medianOf(times[1]), medianOf(resident[1])}};
}

// Notes the first paint of any widget of the watched window.
class FirstPaint : public QObject {
public:
    QWidget* window = nullptr;
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() && window &&
            static_cast<QWidget*>(watched)->window() == window)
            painted = true;
        return false;
    }
};

// The child of startInNewProcess: the program's start on the data folder (plain: a plain window
// reading its data file), from the folder's opening until the window's first paint, once the
// application is made as the program makes it. Prints the milliseconds on the clock and of the
// thread's CPU time.
int startOnce(const std::string& folder, bool plain)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    fl::installBuiltIns();
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    int argc = 1;
    char name[] = "bench_store_load";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    app::installFigureTextMeasure();
    QApplication::setApplicationName(QStringLiteral("Tivalo Varev"));
    FirstPaint watch;
    application.installEventFilter(&watch);

    QElapsedTimer clock;
    clock.start();
    const double cpu = threadCpuSeconds();
    std::unique_ptr<QWidget> window;
    std::optional<app::StoreBatch> startChanges;
    if (plain) {
        QFile file(QDir(QString::fromStdString(folder)).filePath(QStringLiteral("data.json")));
        if (!file.open(QIODevice::ReadOnly) || !QJsonDocument::fromJson(file.readAll()).isObject()) return 1;
        window = std::make_unique<QMainWindow>();
        window->resize(QSize(1280, 860).boundedTo(QGuiApplication::primaryScreen()->availableGeometry().size()));
    } else {
        app::seedDataFolder(folder);
        // As the program starts: what the start changes is saved once by the window's writer.
        startChanges.emplace();
        app::openUserData(folder);
        app::setTheme(app::applyStoredSettings());
        app::applySchoolProfile();
        window = std::make_unique<app::MainWindow>();
    }
    watch.window = window.get();
    window->show();
    startChanges.reset();
    while (!watch.painted) QApplication::processEvents(QEventLoop::AllEvents, 5);
    std::printf("%.3f %.3f\n", static_cast<double>(clock.nsecsElapsed()) / 1e6, (threadCpuSeconds() - cpu) * 1e3);
    std::fflush(stdout);
    // What the window and the store do after the first paint is not timed.
    ::_exit(0);
}

// One start in a new process of this program ("--start <folder> main|plain"); false when it failed.
bool startInNewProcess(const std::string& folder, bool plain, double& wallMs, double& cpuMs)
{
    std::string out;
    bench::runSelf({"bench_store_load", "--start", folder, plain ? "plain" : "main"}, out);
    return std::sscanf(out.c_str(), "%lf %lf", &wallMs, &cpuMs) == 2;
}

// The program's start with the store of that text beside the plain window's, in turn as above;
// each start on the file written anew, as the program's start may write it.
void startRow(const std::string& text, int repeats)
{
    QTemporaryDir folder;
    const std::string data = folder.filePath(QStringLiteral("data.json")).toStdString();
    std::vector<double> wall[2], cpu[2];
    for (int i = 0; i < repeats; ++i)
        for (int side : {i % 2, 1 - i % 2}) {
            std::ofstream(data, std::ios::binary | std::ios::trunc) << text;
            double wallMs = 0, cpuMs = 0;
            if (!startInNewProcess(folder.path().toStdString(), side == 1, wallMs, cpuMs)) {
                std::fprintf(stderr, "a start failed\n");
                std::exit(1);
            }
            wall[side].push_back(wallMs);
            cpu[side].push_back(cpuMs);
        }
    const double mainWall = medianOf(wall[0]), plainWall = medianOf(wall[1]);
    const double mainCpu = medianOf(cpu[0]), plainCpu = medianOf(cpu[1]);
    std::printf(
        "\nThe start with a store of %.1f MB until the window's first paint (median of %d, each in a new "
        "process):\n",
        static_cast<double>(text.size()) / (1024.0 * 1024.0), repeats);
    std::printf("%-28s %10s %10s\n", "", "clock ms", "CPU ms");
    std::printf("%-28s %10.1f %10.1f\n", "the program", mainWall, mainCpu);
    std::printf("%-28s %10.1f %10.1f\n", "a plain window reading it", plainWall, plainCpu);
    std::printf("%-28s %9.2fx %9.2fx\n", "ratio", mainWall / plainWall, mainCpu / plainCpu);
}

// The exponent b of time = a · size^b, fitted by least squares over the logarithms.
double fittedExponent(const std::vector<double>& sizes, const std::vector<double>& times)
{
    const double n = static_cast<double>(sizes.size());
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const double x = std::log(sizes[i]), y = std::log(times[i]);
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--load") return loadOnce(argv[2], std::string(argv[3]) == "qt");
    if (argc == 4 && std::string(argv[1]) == "--start") return startOnce(argv[2], std::string(argv[3]) == "plain");
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir folder;
    if (!folder.isValid()) return 1;
    const std::string loadAtStart = bench::loadAverage();
    std::printf("The store's load of data.json beside QJsonDocument::fromJson of the same file\n");
    std::printf("(one load per new process; median of %d: thread CPU time, resident size added per MB of file)\n\n",
                repeats);
    std::printf("%8s %10s %10s %7s %14s %14s\n", "file MB", "store ms", "Qt ms", "ratio", "store MB/MB", "Qt MB/MB");
    std::vector<double> sizes, storeTimes, qtTimes;
    bool met = true;
    for (const double mb : {1.0, 10.0, 25.0, 50.0}) {
        const std::string path = folder.filePath(QStringLiteral("data.json")).toStdString();
        double fileMb = 0;
        {
            const std::string text = storeText(static_cast<std::size_t>(mb * 1024 * 1024));
            std::ofstream(path, std::ios::binary) << text;
            fileMb = static_cast<double>(text.size()) / (1024.0 * 1024.0);
        }
        const auto [store, qt] = medians(path, repeats);
        const double storeResident = store.residentMb / fileMb;
        const double qtResident = qt.residentMb / fileMb;
        std::printf("%8.1f %10.1f %10.1f %7.2f %14.2f %14.2f\n", fileMb, store.seconds * 1000, qt.seconds * 1000,
                    store.seconds / qt.seconds, storeResident, qtResident);
        sizes.push_back(fileMb);
        storeTimes.push_back(store.seconds);
        qtTimes.push_back(qt.seconds);
        met = met && store.seconds <= qt.seconds && storeResident <= kGoalResidentPerMb;
    }
    std::printf("\nfitted exponent of time over size: store %.2f, Qt %.2f\n", fittedExponent(sizes, storeTimes),
                fittedExponent(sizes, qtTimes));
    std::printf("goal: no slower than Qt at every size, resident at most %.1f MB per MB: %s\n", kGoalResidentPerMb,
                met ? "met" : "NOT met");
    startRow(storeText(50u * 1024 * 1024), repeats);
    std::printf("load (/proc/loadavg, 1/5/15 min): %s at the start, %s at the end\n", loadAtStart.c_str(),
                bench::loadAverage().c_str());
    return 0;
}
