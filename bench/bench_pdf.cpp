// Writing a sheet's PDF against Qt's own print of the same HTML in the same run: the same style
// sheet, the same images drawn for print when the layout asks for them, the same A4 page, written
// by QTextDocument::print to a QPdfWriter, the two in turn. Worksheets of 20 and 50 tasks with
// every solution and circuits of about 100 parts, those at each text size (100, 115 and 130 %,
// made and printed with the text size set as the settings set it); each prints its page count,
// so the time per page shows the growth.
// With TIVALO_PDF_KEEP=folder, each sample's PDF is kept there as <name>.pdf (Qt's as
// <name>-qt.pdf; a name's "/" written "-" and its ":" left out), to be read back and compared
// between builds.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench_circuits.h"
#include "bench_program.h"
#include "circuit/model/circuit_text_test_support.h"
#include "circuit/solver/solve.h"
#include "core/palette.h"
#include "core/qt_convert.h"
#include "core/startup.h"
#include "core/store.h"
#include "core/theme.h"
#include "formulas/examples.h"
#include "widgets/worksheet_sheet_test_support.h"
#include "ratio_reporter.h"
#include "thread_clock.h"
#include "widgets/sheet.h"
#include "widgets/sheet_images.h"
#include "widgets/sheet_pdf.h"

namespace {

using bench::medianOf;
using bench::threadCpuMs;

constexpr int kDpi = 96;
constexpr double kImageRatio = 3.0;

struct Sample {
    std::string name;
    app::Sheet sheet;
    double scale = 1.0;  // the text size it is made and printed at
};

// The text size set as the settings set it: the sheets' style sheets and every font follow it.
void useTextScale(double scale)
{
    app::setTextScale(scale);
    app::applyTheme();
}

// A plain document that answers the sheet's images as the PDF export does: drawn for print the
// first time the layout asks.
class PlainPrintDocument : public QTextDocument {
public:
    explicit PlainPrintDocument(const app::Sheet& sheet) : sheet_(sheet) {}

protected:
    QVariant loadResource(int type, const QUrl& name) override
    {
        if (type != QTextDocument::ImageResource) return QVariant();
        const QString key = name.toString();
        const auto kept = images_.find(key);
        if (kept != images_.end()) return QVariant(kept->second);
        const std::size_t i = key.mid(2).toULongLong();
        QImage image;
        if (key.startsWith(QStringLiteral("m:")) && i < sheet_.maths.size())
            image = app::formulaImage(sheet_.maths[i], Qt::black, kImageRatio);
        else if (key.startsWith(QStringLiteral("f:")) && i < sheet_.figures.size())
            image = app::figureImage(sheet_.figures[i], kImageRatio, Qt::white);
        return QVariant(images_.emplace(key, image).first->second);
    }

private:
    const app::Sheet& sheet_;
    std::map<QString, QImage> images_;
};

app::Sheet worksheet(const std::string& topic, int count)
{
    fl::reseedRng(88);  // the same tasks in every run
    return app::test::worksheetSheet(topic, count, "losning");
}

// Groups of two and three resistors in series, 97 parts with the groups and the whole.
app::Sheet bigCircuit()
{
    std::string tree = "S{";
    std::map<std::string, std::string> values;
    int r = 0;
    for (int group = 0; group < 24; ++group) {
        tree += group ? ",P{R,R,R}" : "P{R,R,R}";
        for (int k = 0; k < 3; ++k) {
            ++r;
            values["R" + std::to_string(r)] = std::to_string(10 + r % 7 * 5);
        }
    }
    tree += "}";
    fl::test::resetCircuitState();
    bench::typeCircuit(tree, "dc", values, {{"U", "230"}});
    return app::buildSheet([] { return fl::solveCircuit(fl::currentCircuit()).sheet; });
}

// The sheet of the circuit as typed in, made at the text size.
app::Sheet circuitSheet(const bench::PartsCircuit& circuit, double scale)
{
    useTextScale(scale);
    fl::test::resetCircuitState();
    bench::typeCircuit(circuit.tree, circuit.mode, circuit.values, circuit.src);
    app::Sheet sheet = app::buildSheet([] { return fl::solveCircuit(fl::currentCircuit()).sheet; });
    useTextScale(1.0);
    return sheet;
}

// The AC circuit of the tree with every component's value typed in.
bench::PartsCircuit acCircuit(std::string tree)
{
    bench::PartsCircuit circuit{std::move(tree), "ac", {}, {{"U", "230"}, {"f", "50"}}};
    for (int k = 1; k <= fl::maxCircuitNodes; ++k) {
        circuit.values["R" + std::to_string(k)] = std::to_string(10 + k % 7 * 5);
        circuit.values["L" + std::to_string(k)] = "0,1";
        circuit.values["C" + std::to_string(k)] = "100µ";
    }
    return circuit;
}

std::string repeated(const std::string& part, int count)
{
    std::string out;
    for (int k = 0; k < count; ++k) out += (k ? "," : "") + part;
    return out;
}

std::vector<Sample>* samples = nullptr;
QString folder;
std::map<std::size_t, int> ourPages, qtPages;

// The PDF last written for the sample, kept where TIVALO_PDF_KEEP asks.
void keepPdf(const QString& from, const std::string& name)
{
    const QString keep = qEnvironmentVariable("TIVALO_PDF_KEEP");
    if (keep.isEmpty()) return;
    QString file = QString::fromStdString(name);
    file.replace(QLatin1Char('/'), QLatin1Char('-')).remove(QLatin1Char(':'));
    const QString to = keep + QStringLiteral("/") + file + QStringLiteral(".pdf");
    QFile::remove(to);
    QFile::copy(from, to);
}

// The pages of a PDF Qt wrote: one page object each.
int pdfPageCount(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    const QByteArray data = file.readAll();
    return static_cast<int>(data.count("/Type /Page\n") + data.count("/Type /Page\r") + data.count("/Type /Page "));
}

// Our PDF of the sample, written to path.
bool writeOurs(const Sample& sample, const QString& path)
{
    return app::writePdf(app::preparePdf(sample.sheet, path, QStringLiteral("Opgaveark")));
}

// Qt's print of the same sheet: the same preparation, so both print the same HTML; its page count.
int printByQt(const Sample& sample, QByteArray& written)
{
    const app::PdfJob job = app::preparePdf(sample.sheet, QString(), QStringLiteral("Opgaveark"));
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QPdfWriter writer(&out);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(16, 14, 16, 14),
                                     QPageLayout::Millimeter));
    writer.setResolution(kDpi);
    PlainPrintDocument doc(job.sheet);
    doc.setDefaultStyleSheet(job.css);
    doc.setPageSize(writer.pageLayout().paintRectPixels(kDpi).size());
    doc.setHtml(job.html);
    doc.print(&writer);
    written = out.data();  // shared, not copied
    return doc.pageCount();
}

// Our PDF and Qt's print of the sample in turn, which goes first changing each iteration, so that
// a change of the machine's load reaches both alike: the medians of each on the clock (ours_ms,
// qt_ms) and in this thread's CPU time (ours_cpu_ms, qt_cpu_ms). The manual time is ours.
void BM_Pdf(benchmark::State& state, std::size_t index)
{
    const Sample& sample = (*samples)[index];
    useTextScale(sample.scale);
    const QString path = folder + QStringLiteral("/ours.pdf");
    std::vector<double> ours, qt, oursCpu, qtCpu;
    QByteArray written;
    const auto time = [](std::vector<double>& clock, std::vector<double>& cpu, const auto& run) {
        QElapsedTimer spent;
        spent.start();
        const double cpuBefore = threadCpuMs();
        run();
        cpu.push_back(threadCpuMs() - cpuBefore);
        clock.push_back(static_cast<double>(spent.nsecsElapsed()) / 1e6);
    };
    const auto timeQt = [&] { time(qt, qtCpu, [&] { qtPages[index] = printByQt(sample, written); }); };
    for (auto _ : state) {
        const bool qtFirst = ours.size() % 2 == 1;
        if (qtFirst) timeQt();
        time(ours, oursCpu, [&] {
            if (!writeOurs(sample, path)) state.SkipWithError("no PDF");
        });
        state.SetIterationTime(ours.back() / 1e3);
        if (!qtFirst) timeQt();
    }
    state.counters["ours_ms"] = medianOf(ours);
    state.counters["qt_ms"] = medianOf(qt);
    state.counters["ours_cpu_ms"] = medianOf(oursCpu);
    state.counters["qt_cpu_ms"] = medianOf(qtCpu);
    useTextScale(1.0);
    ourPages[index] = pdfPageCount(path);
    keepPdf(path, sample.name);
    if (!qEnvironmentVariableIsEmpty("TIVALO_PDF_KEEP")) {
        QFile file(folder + QStringLiteral("/qt.pdf"));
        if (file.open(QIODevice::WriteOnly)) file.write(written);
        file.close();
        keepPdf(file.fileName(), sample.name + "-qt");
    }
}

}  // namespace

int main(int argc, char** argv)
{
    bench::ProgramLikeStart start(argc, argv);
    QTemporaryDir written;
    folder = written.path();

    std::vector<Sample> made;
    made.push_back({"Worksheet20", worksheet("alle", 20)});
    made.push_back({"Worksheet50", worksheet("alle", 50)});
    made.push_back({"DcWorksheet20", worksheet("dc", 20)});
    made.push_back({"AcWorksheet50", worksheet("ac", 50)});
    made.push_back({"Circuit97", bigCircuit()});
    // Circuits of the most parts the editor takes, at each text size: groups of three in parallel,
    // in series, AC and DC; 72 components in 28 groups; a random AC circuit, whose sheet once took
    // 190 s to print at 115 %, as its every formula image was set in place by an edit of its own.
    const int largestAc = bench::largestEditorParts(true), largestDc = bench::largestEditorParts(false);
    const std::string nested = "S{" + repeated("P{" + repeated("S{R,L,C}", 6) + "}", 4) + "}";
    std::mt19937 rng(4);
    const std::string random = fl::test::randomCircuitTree(rng, "ac", fl::maxCircuitNodes);
    for (const double scale : {1.0, 1.15, 1.3}) {
        const std::string size = "/text:" + std::to_string(static_cast<int>(scale * 100 + 0.5));
        made.push_back({"CircuitAc" + std::to_string(largestAc) + size,
                        circuitSheet(bench::circuitOfParts(largestAc, true), scale), scale});
        made.push_back({"CircuitDc" + std::to_string(largestDc) + size,
                        circuitSheet(bench::circuitOfParts(largestDc, false), scale), scale});
        made.push_back({"CircuitAc72In28" + size, circuitSheet(acCircuit(nested), scale), scale});
        made.push_back({"CircuitAcRandom" + size, circuitSheet(acCircuit(random), scale), scale});
    }
    samples = &made;

    benchmark::Initialize(&argc, argv);
    std::vector<std::pair<std::string, std::string>> pairs;
    for (std::size_t i = 0; i < made.size(); ++i) {
        const std::string name = "Pdf/" + made[i].name;
        benchmark::RegisterBenchmark(name.c_str(), BM_Pdf, i)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(3);
        const std::string run = name + "/iterations:3/manual_time";
        pairs.emplace_back(run + "@ours_ms", run + "@qt_ms");
        pairs.emplace_back(run + "@ours_cpu_ms", run + "@qt_cpu_ms");
    }
    bench::RatioReporter reporter(std::move(pairs), true);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\npages (ours, Qt's print):\n");
    for (const auto& [index, pages] : ourPages)
        std::printf("  %-22s %4d %4d\n", made[index].name.c_str(), pages, qtPages[index]);
    benchmark::Shutdown();
    app::dataStore().setPath("");
}
