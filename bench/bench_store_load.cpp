// The start's load of "data.json" at 1, 10, 25 and 50 MB beside QJsonDocument::fromJson of the
// same file, each read from disk once in a new process, as a start reads it: the median thread
// CPU time of several loads, the ratio, the exponent of time over size fitted across the sizes
// (1 is linear), and the resident size a load adds per MB of file.
//
// Run: build/bench/bench_store_load [repeats]   (default 5)
// The load of the whole machine shows in CPU times too: compare the two columns of one run.

#include "core/json.h"
#include "core/store.h"
#include "user_data_sample.h"

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/wait.h>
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
bool loadInNewProcess(const char* self, const std::string& path, bool qt, double& seconds, double& addedMb)
{
    int pipe[2];
    if (::pipe(pipe) != 0) return false;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        ::dup2(pipe[1], STDOUT_FILENO);
        ::execl(self, self, "--load", path.c_str(), qt ? "qt" : "store", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipe[1]);
    std::string out;
    char buffer[64];
    for (ssize_t n; child > 0 && (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<std::size_t>(n));
    ::close(pipe[0]);
    if (child > 0) ::waitpid(child, nullptr, 0);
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

Figures median(const std::string& path, bool qt, int repeats)
{
    std::vector<double> times, resident;
    for (int i = 0; i < repeats; ++i) {
        double seconds = 0, added = 0;
        if (!loadInNewProcess("/proc/self/exe", path, qt, seconds, added)) {
            std::fprintf(stderr, "the load failed\n");
            std::exit(1);
        }
        times.push_back(seconds);
        resident.push_back(added);
    }
    std::sort(times.begin(), times.end());
    std::sort(resident.begin(), resident.end());
    return {times[times.size() / 2], resident[resident.size() / 2]};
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
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir folder;
    if (!folder.isValid()) return 1;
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
        const Figures store = median(path, false, repeats);
        const Figures qt = median(path, true, repeats);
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
    return 0;
}
