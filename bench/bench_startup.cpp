// Start-up: the main window constructed and shown until its first paint, against a bare
// QMainWindow in the same run, offscreen, on a fresh data folder. The first (cold) window of
// each kind is timed apart, then warm windows are timed by the benchmark loop. The cold main
// window is also timed until its home sheet is painted. The warm main window is set against the
// bare window and against a window of plain widgets (plainWindow) whose text browser shows the
// same home sheet, as Qt writes it out, taken from the cold main window. With
// --cold-plain-widgets the cold pair is the bare window and the plain widgets with a short sheet
// of their own, and nothing else runs.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>
#include <QVariant>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench_program.h"
#include "core/startup.h"
#include "core/store.h"
#include "core/theme.h"
#include "ratio_reporter.h"
#include "widgets/sheet_view.h"
#include "window/home_page.h"
#include "window/main_window.h"

namespace {

// Notes the first paint of any widget inside the watched window.
class PaintWatch : public QObject {
public:
    QWidget* window = nullptr;
    bool painted = false;
    QWidget* part = nullptr;  // a widget whose own paint is waited for too
    bool partPainted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType()) return false;
        if (window && static_cast<QWidget*>(watched)->window() == window) painted = true;
        if (part && watched == part) partPainted = true;
        return false;
    }
};

PaintWatch* watch = nullptr;

// The main window's home sheet as Qt writes it out, with its style sheet and images; empty until
// the cold main window has shown it.
QString homeHtml;
QString homeCss;
app::Sheet homeSheet;

// A text browser that answers the home sheet's images from its lists, as the sheet view does.
class HomeBrowser : public QTextBrowser {
protected:
    QVariant loadResource(int type, const QUrl& name) override
    {
        if (type != QTextDocument::ImageResource) return QVariant();
        return app::sheetImage(homeSheet.figures, homeSheet.maths, name.toString(), devicePixelRatioF());
    }
};

// Milliseconds from construction to the first paint of the window make() gives; then() may
// wait for more before the window goes.
template <typename Make, typename Then = void (*)(QWidget*, const QElapsedTimer&)>
double showUntilPainted(
    Make make, Then then = [](QWidget*, const QElapsedTimer&) {})
{
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<QWidget> window = make();
    watch->window = window.get();
    watch->painted = false;
    watch->partPainted = false;
    window->show();
    while (!watch->painted) QApplication::processEvents(QEventLoop::AllEvents, 5);
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    then(window.get(), timer);
    watch->window = nullptr;
    window.reset();
    QApplication::processEvents();  // deferred deletes
    return ms;
}

std::unique_ptr<QWidget> bareWindow()
{
    auto window = std::make_unique<QMainWindow>();
    window->resize(1200, 800);
    return window;
}

std::unique_ptr<QWidget> mainWindow()
{
    return std::make_unique<app::MainWindow>();
}

// Plain Qt widgets of the kinds the main window's first picture shows, in the house style and
// with no program code: a header of labels and buttons, a sidebar with a search field and
// a tree, and a text browser with a short sheet. What any such window costs before it paints.
std::unique_ptr<QWidget> plainWindow()
{
    auto window = std::make_unique<QMainWindow>();
    window->resize(1280, 860);
    auto* central = new QWidget(window.get());
    auto* column = new QVBoxLayout(central);
    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(QStringLiteral("Tivalo")));
    header->addWidget(new QLabel(QStringLiteral("Varev · el-lære trin for trin")));
    header->addStretch(1);
    for (const char* text : {"↻  Opdatér", "⚙", "Om"}) header->addWidget(new QPushButton(QString::fromUtf8(text)));
    column->addLayout(header);
    auto* body = new QHBoxLayout;
    auto* side = new QVBoxLayout;
    side->addWidget(new QLineEdit);
    auto* tree = new QTreeWidget;
    tree->setHeaderHidden(true);
    for (int i = 0; i < 24; ++i)
        tree->addTopLevelItem(new QTreeWidgetItem(QStringList(QStringLiteral("Emne %1").arg(i + 1))));
    side->addWidget(tree, 1);
    body->addLayout(side);
    auto* sheet = new HomeBrowser;
    if (!homeHtml.isEmpty()) {
        sheet->document()->setDefaultStyleSheet(homeCss);
        sheet->setHtml(homeHtml);
    }
    QString html = QStringLiteral("<h3>Mest brugt</h3><table>");
    for (int row = 0; row < 8; ++row) {
        html += QStringLiteral("<tr>");
        for (int cell = 0; cell < 3; ++cell)
            html += QStringLiteral("<td><b>Værktøj %1</b><br>Beregn strøm, spænding og effekt</td>")
                        .arg(row * 3 + cell + 1);
        html += QStringLiteral("</tr>");
    }
    if (homeHtml.isEmpty()) sheet->setHtml(html + QStringLiteral("</table>"));
    body->addWidget(sheet, 1);
    column->addLayout(body, 1);
    column->addWidget(new QLabel(QStringLiteral("Afrunding: præcis · decimalkomma")));
    window->setCentralWidget(central);
    return window;
}

template <typename Make>
void timeWindows(benchmark::State& state, Make make)
{
    for (auto _ : state) state.SetIterationTime(showUntilPainted(make) / 1e3);
}

void BM_Startup_Bare(benchmark::State& state)
{
    timeWindows(state, bareWindow);
}
void BM_Startup_PlainWidgets(benchmark::State& state)
{
    timeWindows(state, plainWindow);
}
void BM_Startup_MainWindow(benchmark::State& state)
{
    timeWindows(state, mainWindow);
}
BENCHMARK(BM_Startup_Bare)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Startup_PlainWidgets)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Startup_MainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv)
{
    bench::ProgramLikeStart start(argc, argv);

    PaintWatch paintWatch;
    watch = &paintWatch;
    qApp->installEventFilter(&paintWatch);

    const double coldBare = showUntilPainted(bareWindow);
    // Run alone, in a process of its own, as the first windows are the cold ones.
    if (argc > 1 && std::strcmp(argv[1], "--cold-plain-widgets") == 0) {
        const double coldPlain = showUntilPainted(plainWindow);
        std::printf("cold: bare %.1f ms, plain widgets %.1f ms (%.2fx); load %s\n", coldBare, coldPlain,
                    coldPlain / coldBare, bench::loadAverage().c_str());
        return 0;
    }
    double homeSheetMs = 0;
    const auto mainWindowWatchingHome = [] {
        std::unique_ptr<QWidget> window = mainWindow();
        auto* home = window->findChild<app::HomePage*>(QStringLiteral("hjem"));
        watch->part = home->findChild<app::SheetView*>(QStringLiteral("homeView"))->viewport();
        return window;
    };
    const double coldMain =
        showUntilPainted(mainWindowWatchingHome, [&homeSheetMs](QWidget* window, const QElapsedTimer& timer) {
            while (!watch->partPainted) QApplication::processEvents(QEventLoop::AllEvents, 5);
            homeSheetMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
            watch->part = nullptr;
            const auto* view = window->findChild<app::HomePage*>(QStringLiteral("hjem"))
                                   ->findChild<app::SheetView*>(QStringLiteral("homeView"));
            homeHtml = view->toRichText();
            homeCss = app::SheetView::documentCss();
            homeSheet = view->sheet();
        });
    std::printf("cold: bare %.1f ms, main window %.1f ms (%.2fx); home sheet painted at %.1f ms\n", coldBare, coldMain,
                coldMain / coldBare, homeSheetMs);

    benchmark::Initialize(&argc, argv);
    std::vector<std::pair<std::string, std::string>> pairs{
        {"BM_Startup_MainWindow/iterations:20/manual_time", "BM_Startup_PlainWidgets/iterations:20/manual_time"},
        {"BM_Startup_MainWindow/iterations:20/manual_time", "BM_Startup_Bare/iterations:20/manual_time"},
        {"BM_Startup_PlainWidgets/iterations:20/manual_time", "BM_Startup_Bare/iterations:20/manual_time"}};
    bench::RatioReporter reporter(std::move(pairs), true);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    app::dataStore().setPath("");
}
