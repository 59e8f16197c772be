// Writing a sheet's PDF against Qt's own print of the same HTML in the same run: the same style
// sheet, the same images drawn for print when the layout asks for them, the same A4 page, written
// by QTextDocument::print to a QPdfWriter. Worksheets of 20 and 50 tasks with every solution and a
// circuit of about 100 parts; each prints its page count, so the time per page shows the growth.
// With TIVALO_PDF_KEEP=folder, each sample's PDF is kept there as <name>.pdf (Qt's as <name>-qt.pdf),
// to be read back and compared between builds.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>

#include <cstdio>
#include <map>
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
#include "widgets/sheet.h"
#include "widgets/sheet_images.h"
#include "widgets/sheet_pdf.h"

namespace {

constexpr int kDpi = 96;
constexpr double kImageRatio = 3.0;

struct Sample {
    std::string name;
    app::Sheet sheet;
};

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

std::vector<Sample>* samples = nullptr;
QString folder;
std::map<std::size_t, int> ourPages, qtPages;

// The PDF last written for the sample, kept where TIVALO_PDF_KEEP asks.
void keepPdf(const QString& from, const std::string& name)
{
    const QString keep = qEnvironmentVariable("TIVALO_PDF_KEEP");
    if (keep.isEmpty()) return;
    const QString to = keep + QStringLiteral("/") + QString::fromStdString(name) + QStringLiteral(".pdf");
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

void BM_WritePdf(benchmark::State& state, std::size_t index)
{
    const Sample& sample = (*samples)[index];
    const QString path = folder + QStringLiteral("/ours.pdf");
    for (auto _ : state) {
        const app::PdfJob job = app::preparePdf(sample.sheet, path, QStringLiteral("Opgaveark"));
        if (!app::writePdf(job)) state.SkipWithError("no PDF");
    }
    ourPages[index] = pdfPageCount(path);
    keepPdf(path, sample.name);
}

void BM_QtPrint(benchmark::State& state, std::size_t index)
{
    const Sample& sample = (*samples)[index];
    QByteArray written;
    for (auto _ : state) {
        // The same preparation, so both print the same HTML.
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
        qtPages[index] = doc.pageCount();
        written = out.data();  // shared, not copied
    }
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
    samples = &made;

    benchmark::Initialize(&argc, argv);
    std::vector<std::pair<std::string, std::string>> pairs;
    for (std::size_t i = 0; i < made.size(); ++i) {
        const std::string ours = "WritePdf/" + made[i].name, qt = "QtPrint/" + made[i].name;
        benchmark::RegisterBenchmark(ours.c_str(), BM_WritePdf, i)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark(qt.c_str(), BM_QtPrint, i)->Unit(benchmark::kMillisecond)->UseRealTime();
        pairs.emplace_back(ours + "/real_time", qt + "/real_time");
    }
    bench::RatioReporter reporter(std::move(pairs), true);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\npages (ours, Qt's print):\n");
    for (const auto& [index, pages] : ourPages)
        std::printf("  %-16s %4d %4d\n", made[index].name.c_str(), pages, qtPages[index]);
    benchmark::Shutdown();
    app::dataStore().setPath("");
}
