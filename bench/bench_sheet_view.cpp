// Showing a sheet in a SheetView against a plain QTextBrowser given the same final HTML and the
// sheet style sheet, with its images already made, in the same run, offscreen. Each side sets its content and lays the
// whole document out at the same width; the view also makes its figure and formula images.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QListView>
#include <QStringListModel>
#include <QTextDocumentFragment>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench_circuits.h"
#include "bench_program.h"
#include "circuit/model/circuit_text_test_support.h"
#include "circuit/model/names.h"
#include "circuit/solver/solve.h"
#include "core/palette.h"
#include "core/qt_convert.h"
#include "core/registries.h"
#include "core/startup.h"
#include "core/store.h"
#include "core/theme.h"
#include "formulas/examples.h"
#include "practice/engine/exercise_dispatch.h"
#include "practice/engine/worksheet.h"
#include "ratio_reporter.h"
#include "reference/pages/ordliste_page.h"
#include "reference/pages/ordliste_view.h"
#include "widgets/sheet.h"
#include "widgets/sheet_images.h"
#include "widgets/sheet_markup.h"
#include "widgets/sheet_view.h"

namespace {

constexpr int kWidth = 900;

// A text browser that answers the sheet's images from a map made beforehand.
// Its scroll bars are off, as the view's are, so neither lays the document out twice.
class PlainBrowser : public QTextBrowser {
public:
    PlainBrowser()
    {
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    std::map<QString, QImage> images;

protected:
    QVariant loadResource(int type, const QUrl& name) override
    {
        if (type != QTextDocument::ImageResource) return QVariant();
        const auto it = images.find(name.toString());
        return it == images.end() ? QVariant() : QVariant(it->second);
    }
};

// A fresh circuit state, then the circuit typed in.
void typeCircuit(const std::string& tree, const std::string& mode, const std::map<std::string, std::string>& values,
                 const std::map<std::string, std::string>& src)
{
    fl::test::resetCircuitState();
    bench::typeCircuit(tree, mode, values, src);
}

app::Sheet circuitSheet()
{
    return app::buildSheet([] { return fl::solveCircuit(fl::currentCircuit()).sheet; });
}

struct Sample {
    std::string name;
    app::Sheet sheet;
};

std::vector<Sample> makeSamples()
{
    std::vector<Sample> out;
    typeCircuit("S{R,L,C}", "ac", {{"R1", "100"}, {"L1", "0,5"}, {"C1", "47µ"}}, {{"U", "230"}, {"f", "50"}});
    out.push_back({"RlcSeries", circuitSheet()});
    typeCircuit("S{R,P{R,R}}", "dc", {{"R1", "10"}, {"R2", "20"}, {"R3", "30"}}, {{"U", "24"}});
    out.push_back({"ParallelHelperVoltage", circuitSheet()});
    typeCircuit("S{R,P{R,L},C}", "ac", {{"R1", "10"}, {"R2", "20"}, {"L1", "0,1"}, {"C1", "100µ"}},
                {{"U", "230"}, {"f", "50"}});
    out.push_back({"MixedAc", circuitSheet()});
    // Each task made for a sheet of its own, then shown on the worksheet, as its page does.
    std::vector<fl::Exercise> tasks;
    std::vector<app::Sheet> own;
    fl::reseedRng(56);  // the same tasks in every run
    for (int i = 0; i < 10; ++i) {
        fl::Exercise task;
        own.push_back(app::buildSheet([&task] {
            task = fl::makeExercise("alle");
            return task.questionHtml + task.solution;
        }));
        tasks.push_back(task);
    }
    fl::WorksheetOptions options;
    options.facit = "losning";
    out.push_back({"Worksheet10", app::buildSheet([&] {
                       std::vector<fl::Exercise> shown = tasks;
                       for (std::size_t i = 0; i < shown.size(); ++i) {
                           shown[i].questionHtml = app::reregisterFigures(shown[i].questionHtml, own[i]).html();
                           shown[i].solution = app::reregisterFigures(shown[i].solution, own[i]);
                       }
                       return fl::worksheetHtml(shown, options, "13-12-2026", true);
                   })});
    // Every term of the glossary as one sheet, as its list shows them.
    app::OrdlisteView list;
    list.setRows([] { return app::ordlisteRows(); });
    list.setFilter("", "");
    out.push_back({"Glossary", list.shownSheet()});
    return out;
}

std::vector<Sample>* samples = nullptr;
QWidget* holder = nullptr;

// The first show of each sample, when its figures are not drawn yet (later ones find them made).
std::map<std::size_t, double> firstShowMs;

void BM_SheetView(benchmark::State& state, std::size_t index)
{
    const app::Sheet& sheet = (*samples)[index].sheet;
    auto* view = new app::SheetView(holder);
    holder->layout()->addWidget(view);
    QApplication::processEvents();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        view->setSheet(sheet);
        benchmark::DoNotOptimize(view->document()->size());
        firstShowMs.emplace(index, static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    delete view;
}

void BM_PlainBrowser(benchmark::State& state, std::size_t index)
{
    const app::Sheet& sheet = (*samples)[index].sheet;
    auto* view = new app::SheetView(holder);
    holder->layout()->addWidget(view);
    QApplication::processEvents();
    view->setSheet(sheet);
    const QString html = view->toRichText();
    // The whole sheet style sheet, as a text browser is given it; the view trims it to the rules
    // the sheet can use.
    const QString css = app::SheetView::documentCss();
    auto* plain = new PlainBrowser;
    for (std::size_t i = 0; i < sheet.figures.size(); ++i)
        plain->images[QStringLiteral("f:%1").arg(i)] = app::figureImage(sheet.figures[i], 1.0, Qt::transparent);
    for (std::size_t i = 0; i < sheet.maths.size(); ++i)
        plain->images[QStringLiteral("m:%1").arg(i)] = app::formulaImage(sheet.maths[i], Qt::black, 1.0);
    delete view;
    holder->layout()->addWidget(plain);
    plain->document()->setDocumentMargin(12);
    QApplication::processEvents();
    const qreal width = plain->viewport()->width();
    for (auto _ : state) {
        plain->document()->setDefaultStyleSheet(css);
        plain->setHtml(html);
        if (plain->document()->textWidth() != width) plain->document()->setTextWidth(width);
        benchmark::DoNotOptimize(plain->document()->size());
    }
    delete plain;
}

// The glossary's list given the rows of every term and shown with all of them: the rows made
// (their HTML and figures), each piece laid out in its own document and the rows placed.
// BM_GlossaryRows times making the rows alone.
void BM_GlossaryView(benchmark::State& state)
{
    for (auto _ : state) {
        auto* view = new app::OrdlisteView(holder);
        holder->layout()->addWidget(view);
        view->setRows([] { return app::ordlisteRows(); });
        view->setFilter("", "");
        QApplication::processEvents();
        holder->repaint();
        if (view->height() < 1000) state.SkipWithError("the rows were not laid out");
        state.PauseTiming();
        delete view;
        state.ResumeTiming();
    }
}

// The reference of the glossary's list: a plain QListView given the same rows as word-wrapped
// plain text (each term's headings and card), made, shown and painted the same way.
void BM_PlainListView(benchmark::State& state)
{
    QStringList texts;
    const fl::SheetImages lists;  // the rows' figures go somewhere, as the list's own build gives them
    for (const app::OrdlisteRow& row : app::ordlisteRows())
        texts
            << QTextDocumentFragment::fromHtml(app::toQ(row.groupHtml + row.sectionHtml + row.cardHtml)).toPlainText();
    for (auto _ : state) {
        auto* view = new QListView(holder);
        auto* model = new QStringListModel(texts, view);
        view->setWordWrap(true);
        view->setModel(model);
        holder->layout()->addWidget(view);
        QApplication::processEvents();
        holder->repaint();
        state.PauseTiming();
        delete view;
        state.ResumeTiming();
    }
}

// One keystroke's work in the list: a search's rows chosen and shown, then another's.
void BM_GlossaryFilter(benchmark::State& state)
{
    auto* view = new app::OrdlisteView(holder);
    holder->layout()->addWidget(view);
    view->setRows([] { return app::ordlisteRows(); });
    view->setFilter("", "");
    QApplication::processEvents();
    bool longer = true;
    for (auto _ : state) {
        view->setFilter(longer ? "mods" : "mod", "");
        view->repaint();
        longer = !longer;
    }
    delete view;
}

void BM_GlossaryRows(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(app::buildSheet([] {
            std::string html;
            for (const app::OrdlisteRow& row : app::ordlisteRows())
                html += row.groupHtml + row.sectionHtml + row.cardHtml;
            return html;
        }));
}

}  // namespace

int main(int argc, char** argv)
{
    bench::ProgramLikeStart start(argc, argv);

    QWidget window;
    window.resize(kWidth, 700);
    new QVBoxLayout(&window);
    window.show();
    holder = &window;
    std::vector<Sample> made = makeSamples();
    samples = &made;

    benchmark::Initialize(&argc, argv);
    std::vector<std::pair<std::string, std::string>> pairs;
    for (std::size_t i = 0; i < made.size(); ++i) {
        const std::string view = "SheetView/" + made[i].name, plain = "PlainBrowser/" + made[i].name;
        std::printf("%s: %zu bytes, %zu figures, %zu formula images\n", made[i].name.c_str(),
                    made[i].sheet.html().size(), made[i].sheet.figures.size(), made[i].sheet.maths.size());
        benchmark::RegisterBenchmark(view.c_str(), BM_SheetView, i)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark(plain.c_str(), BM_PlainBrowser, i)->Unit(benchmark::kMillisecond)->UseRealTime();
        pairs.emplace_back(view + "/real_time", plain + "/real_time");
    }
    benchmark::RegisterBenchmark("GlossaryView/Glossary", BM_GlossaryView)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("PlainListView/Glossary", BM_PlainListView)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("GlossaryFilter", BM_GlossaryFilter)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("GlossaryRows", BM_GlossaryRows)->Unit(benchmark::kMillisecond)->UseRealTime();
    pairs.emplace_back("GlossaryView/Glossary/real_time", "PlainBrowser/Glossary/real_time");
    pairs.emplace_back("GlossaryView/Glossary/real_time", "PlainListView/Glossary/real_time");
    bench::RatioReporter reporter(std::move(pairs), true);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nfirst show, figures not yet drawn:\n");
    for (const auto& [index, ms] : firstShowMs) std::printf("  %-24s %8.1f ms\n", made[index].name.c_str(), ms);
    benchmark::Shutdown();
    app::dataStore().setPath("");
}
