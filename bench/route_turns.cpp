#include "route_turns.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench_circuits.h"
#include "child_output.h"
#include "thread_clock.h"
#include "bench_program.h"
#include "circuit/pages/kreds_page.h"
#include "core/house_look.h"
#include "formulas/examples.h"
#include "formulas/formula.h"
#include "formulas/nav.h"
#include "plain_sheet_browser.h"
#include "practice/pages/eksamen_page.h"
#include "practice/pages/opgaveark_page.h"
#include "ratio_reporter.h"
#include "widgets/page.h"
#include "widgets/result_area.h"
#include "widgets/sheet_markup.h"
#include "widgets/sheet_view.h"
#include "window/main_window.h"

namespace bench {

namespace {

// The window sizes every route is measured at.
const char* const kSizes[] = {"800x600", "1280x860", "1920x1040"};
// The most a turn may take of the window thread's CPU.
constexpr double kGoalTurnMs = 50;
// How often a page change and an action are repeated in one process (the first one cold).
constexpr int kChanges = 4;
constexpr int kActionRuns = 3;

std::vector<std::string> listOption(int argc, char** argv, const char* prefix)
{
    std::vector<std::string> items;
    const std::size_t length = std::strlen(prefix);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], prefix, length) == 0) {
            std::string rest = argv[i] + length;
            for (std::size_t from = 0; from <= rest.size();) {
                const std::size_t comma = std::min(rest.find(',', from), rest.size());
                if (comma > from) items.push_back(rest.substr(from, comma - from));
                from = comma + 1;
            }
        }
    return items;
}

bool hasOption(int argc, char** argv, const char* option)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], option) == 0) return true;
    return false;
}

// The rest of the argument that begins with prefix; empty when none does.
std::string optionValue(int argc, char** argv, const char* prefix)
{
    const std::size_t length = std::strlen(prefix);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], prefix, length) == 0) return argv[i] + length;
    return std::string();
}

// The longest of a run of the window thread's turns, in its CPU time and on the clock.
struct LongestOfTurns {
    double cpu = 0, wall = 0;
    int cpuTurn = -1;  // which turn it was: 0 the visit's or the click's own
    int turns = 0;

    template <typename Turn>
    void turn(Turn&& run)
    {
        QElapsedTimer clock;
        clock.start();
        const double before = threadCpuMs();
        run();
        const double spent = threadCpuMs() - before;
        if (spent > cpu) {
            cpu = spent;
            cpuTurn = turns;
        }
        wall = std::max(wall, static_cast<double>(clock.nsecsElapsed()) / 1e6);
        ++turns;
    }

    // Turns of the event loop until done holds and then trailMs more, as the loop runs them: each
    // pass of processEvents is one turn.
    void spin(const std::function<bool()>& done, int trailMs)
    {
        QElapsedTimer since;
        since.start();
        qint64 doneAt = -1;
        while (since.elapsed() < 60000) {
            QElapsedTimer one;
            one.start();
            turn([] { QApplication::processEvents(QEventLoop::AllEvents); });
            if (doneAt < 0 && (!done || done())) doneAt = since.elapsed();
            if (doneAt >= 0 && since.elapsed() - doneAt >= trailMs) return;
            if (one.nsecsElapsed() < 200'000) QThread::usleep(300);  // idle: let the workers run
        }
    }
};

// Every sheet view of the page that is shown holds its whole sheet.
bool sheetsWhole(QWidget* page)
{
    for (app::SheetView* view : page->findChildren<app::SheetView*>())
        if (view->isVisible() && !view->isComplete()) return false;
    return true;
}

// What plain Qt takes to show the same sheets: for each sheet view of the page in view, a plain
// QTextBrowser of its width and at most the window's height given its sheet as Qt writes it out,
// set and painted in one turn; the sum, in the window thread's CPU milliseconds.
double plainSheetsCpu(QWidget* page, int windowHeight)
{
    double sum = 0;
    const QString css = app::SheetView::documentCss();
    for (app::SheetView* view : page->findChildren<app::SheetView*>()) {
        if (!view->isVisible() || view->html().empty()) continue;
        PlainSheetBrowser plain;
        plain.sheet = view->sheet();
        plain.column = app::figureColumnWidth(view->viewport()->width());
        plain.resize(view->width(), std::min(std::max(view->height(), 100), windowHeight));
        plain.show();
        const QString html = view->toRichText();
        QApplication::processEvents();
        const double before = threadCpuMs();
        plain.document()->setDefaultStyleSheet(css);
        plain.setHtml(html);
        plain.repaint();
        sum += threadCpuMs() - before;
    }
    return sum;
}

QPushButton* buttonTexted(QWidget* root, const QString& text)
{
    for (QPushButton* button : root->findChildren<QPushButton*>())
        if (button->isVisible() && button->text() == text) return button;
    return nullptr;
}

template <class T>
T* part(QObject* page, const char* name)
{
    return page->findChild<T*>(QLatin1String(name));
}

void choose(QComboBox* box, const QVariant& data)
{
    if (box) box->setCurrentIndex(box->findData(data));
}

// One action a student takes on a page: made ready (untimed), then the click, whose turn and the
// turns after it are timed until the page is quiet.
struct Action {
    std::string name;
    std::function<bool(app::Page*, int run)> prepare;  // false: the action cannot be taken here
    std::function<void(app::Page*)> click;
    std::function<bool(app::Page*)> done = [](app::Page* page) { return sheetsWhole(page); };
};

bool settled()
{
    QApplication::processEvents();
    return true;
}

// "Beregn" on the largest circuit the editor takes, R1 given a new value before each click.
Action circuitAction(bool ac)
{
    return {"Beregn (" + std::to_string(largestEditorParts(ac)) + " parts)",
            [ac](app::Page* page, int run) {
                auto* kreds = dynamic_cast<app::KredsPage*>(page);
                if (!kreds) return false;
                typeCircuitOfParts(largestEditorParts(ac), ac, run + 1);
                kreds->render();
                return settled();
            },
            [](app::Page* page) { part<QPushButton>(page, "primaryButton")->click(); },
            // The sheet is made on the background work: until it is shown the emptied view is whole.
            [](app::Page* page) {
                auto* kreds = dynamic_cast<app::KredsPage*>(page);
                return kreds && !kreds->computing() && sheetsWhole(page);
            }};
}

// "Vis løsning" on a new task of the topic.
Action solutionAction(const char* topic, const char* label)
{
    return {std::string("Vis løsning (") + label + ")",
            [topic](app::Page* page, int) {
                choose(part<QComboBox>(page, "topicCombo"), QString::fromLatin1(topic));
                part<QPushButton>(page, "newTaskButton")->click();
                return settled();
            },
            [](app::Page* page) { part<QPushButton>(page, "solutionButton")->click(); }};
}

// A 20-task AC exam, every task answered, up to its hand-in.
bool examReady(app::Page* page)
{
    auto* exam = dynamic_cast<app::EksamenPage*>(page);
    if (!exam) return false;
    if (auto* again = part<QPushButton>(page, "newExamButton")) again->click();
    choose(part<QComboBox>(page, "topicBox"), QStringLiteral("ac"));
    choose(part<QComboBox>(page, "countBox"), QStringLiteral("20"));
    choose(part<QComboBox>(page, "timeBox"), QStringLiteral("0"));
    fl::reseedRng(56);
    exam->startExam();
    for (std::string& answer : exam->answers) answer = "1";
    part<QLineEdit>(page, "answerEdit")->setText(QStringLiteral("1"));
    return settled();
}

// A 20-task AC worksheet with its whole solutions as the key.
bool worksheetOptions(app::Page* page)
{
    choose(part<QComboBox>(page, "topicBox"), QStringLiteral("ac"));
    choose(part<QComboBox>(page, "countBox"), 20);
    choose(part<QComboBox>(page, "keyBox"), QStringLiteral("losning"));
    fl::reseedRng(56);
    return true;
}

bool worksheetMade(app::Page* page)
{
    auto* sheet = dynamic_cast<app::OpgavearkPage*>(page);
    return sheet && !sheet->making() && sheetsWhole(page);
}

// Whether the widget is part of a result's area (its "Hent som PDF" asks for a file).
bool inResultArea(const QWidget* widget)
{
    for (; widget; widget = widget->parentWidget())
        if (qobject_cast<const app::ResultArea*>(widget)) return true;
    return false;
}

// The page's first primary button, where it has one that stays on the page.
QPushButton* primaryOf(app::Page* page)
{
    if (auto* named = part<QPushButton>(page, "primaryButton"); named && named->isVisible()) return named;
    for (QPushButton* button : page->findChildren<QPushButton*>())
        if (button->isVisible() && app::lookOf(button) == app::Look::primary && !inResultArea(button)) return button;
    return nullptr;
}

// A dialog an action opens holds the click's turn in its own event loop: it is turned down at once
// and the action's row says so.
class DialogsTurnedDown : public QObject {
public:
    DialogsTurnedDown()
    {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                seen = true;
                dialog->reject();
            }
        });
        timer_.start();
    }
    bool seen = false;

private:
    QTimer timer_;
};

std::vector<Action> actionsOf(const std::string& route)
{
    if (route == "kreds" || route == "kredsguide") return {circuitAction(false)};
    if (route == "kredsac" || route == "kredsguideac") return {circuitAction(true)};
    if (route == "ovelser")
        return {solutionAction("ac", "AC"), solutionAction("dc", "DC"), solutionAction("el", "formel")};
    if (route == "tekstopgaver")
        return {{"Vis hele løsningen",
                 [](app::Page* page, int) {
                     part<QPushButton>(page, "newTaskButton")->click();
                     return settled();
                 },
                 [](app::Page* page) { part<QPushButton>(page, "solutionButton")->click(); }}};
    if (route == "eksamen")
        return {{"Aflever nu (20 AC)", [](app::Page* page, int) { return examReady(page); },
                 [](app::Page* page) { part<QPushButton>(page, "handInButton")->click(); }},
                {"Vis løsning (AC, efter aflevering)",
                 [](app::Page* page, int) {
                     if (!examReady(page)) return false;
                     part<QPushButton>(page, "handInButton")->click();
                     for (int i = 0; i < 50; ++i) settled();
                     return buttonTexted(page, QStringLiteral("Vis løsning")) != nullptr;
                 },
                 [](app::Page* page) { buttonTexted(page, QStringLiteral("Vis løsning"))->click(); }}};
    if (route == "opgaveark")
        return {{"Lav nyt opgaveark (20 AC)", [](app::Page* page, int) { return worksheetOptions(page); },
                 [](app::Page* page) { part<QPushButton>(page, "makeButton")->click(); }, worksheetMade},
                {"Vis facit (20 AC, hele løsningen)",
                 [](app::Page* page, int) {
                     worksheetOptions(page);
                     part<QPushButton>(page, "makeButton")->click();
                     while (!worksheetMade(page)) QApplication::processEvents();
                     return settled();
                 },
                 [](app::Page* page) { part<QPushButton>(page, "keyButton")->click(); }}};
    if (route == "minform")
        return {{"Vælg alle",
                 [](app::Page* page, int) {
                     part<QPushButton>(page, "selectNoneButton")->click();
                     return settled();
                 },
                 [](app::Page* page) { part<QPushButton>(page, "selectAllButton")->click(); }},
                {"a formula ticked (all ticked)",
                 [](app::Page* page, int) {
                     part<QPushButton>(page, "selectAllButton")->click();
                     auto* box = part<QCheckBox>(page, "formulaBox:ohm");
                     if (!box) return false;
                     box->click();
                     return settled();
                 },
                 [](app::Page* page) { part<QCheckBox>(page, "formulaBox:ohm")->click(); }}};
    if (route == "ordliste")
        return {{"a letter typed in the search",
                 [](app::Page* page, int) {
                     part<QLineEdit>(page, "searchField")->clear();
                     return settled();
                 },
                 [](app::Page* page) {
                     QKeyEvent press(QEvent::KeyPress, Qt::Key_M, Qt::NoModifier, QStringLiteral("m"));
                     QApplication::sendEvent(part<QLineEdit>(page, "searchField"), &press);
                 }}};
    // Pages whose primary button leaves the page, opens a file dialog or needs a server.
    if (route == "laast" || route == "minedata" || route == "opgaver" || route == "hjem") return {};
    return {{"primary button", [](app::Page* page, int) { return primaryOf(page) != nullptr; },
             [](app::Page* page) {
                 QPushButton* button = primaryOf(page);
                 button->click();
             }}};
}

void printRow(const std::string& route, const std::string& size, const std::string& what, double cpu, double median,
              double wall, double plain, int turn)
{
    // One line a row, tab-separated, for the parent; what may hold spaces but no tab.
    std::printf("row\t%s\t%s\t%s\t%.2f\t%.2f\t%.2f\t%.2f\t%d\n", route.c_str(), size.c_str(), what.c_str(), cpu, median,
                wall, plain, turn);
    std::fflush(stdout);
}

// One route at one size, in this process.
int runRouteChild(int argc, char** argv, const std::string& route, const std::string& size)
{
    int width = 0, height = 0;
    if (std::sscanf(size.c_str(), "%dx%d", &width, &height) != 2) return 2;
    // The table is what the parent prints: Qt's warnings of the offscreen platform would only
    // come between its rows.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    ::alarm(900);  // a child that hangs (a dialog's loop) ends, and the table goes on
    ProgramLikeStart start(argc, argv);
    app::MainWindow window;
    window.resize(width, height);
    window.show();
    for (int i = 0; i < 3; ++i) settleAndPaint(&window);
    const std::string shown = std::to_string(window.width()) + "x" + std::to_string(window.height());
    auto* stack = window.findChild<QStackedWidget*>(QStringLiteral("pageStack"));
    const QString id = QString::fromStdString(route);

    // The first visit: the navigation's own turn and those after it, as the page is made,
    // painted and faded in.
    LongestOfTurns visit;
    visit.turn([&] { window.navigate(id); });
    visit.spin({}, 600);
    auto* page = qobject_cast<app::Page*>(stack->currentWidget());
    if (!page || page->objectName() != id) {
        std::fprintf(stderr, "%s: no page\n", route.c_str());
        return 1;
    }
    // Beside it, plain Qt: the plain stack's change to the page, made by then.
    const QString otherId = route == "hjem" ? QStringLiteral("trafo") : QStringLiteral("hjem");
    window.navigate(otherId);
    LongestOfTurns settle;
    settle.spin({}, 300);
    QWidget* other = stack->currentWidget();

    // Page changes from the other page to this one, the program's and the plain stack's in turn.
    std::vector<double> ours, plain, oursWall;
    int longestChangeTurn = -1;
    for (int i = 0; i < kChanges; ++i) {
        LongestOfTurns change;
        change.turn([&] { window.navigate(id); });
        change.spin({}, 300);
        if (ours.empty() || change.cpu > *std::max_element(ours.begin(), ours.end()))
            longestChangeTurn = change.cpuTurn;
        ours.push_back(change.cpu);
        oursWall.push_back(change.wall);
        window.navigate(otherId);
        settle.spin({}, 300);
        LongestOfTurns plainChange;
        plainChange.turn([&] { stack->setCurrentWidget(page); });
        plainChange.spin({}, 300);
        plain.push_back(plainChange.cpu);
        stack->setCurrentWidget(other);
        settle.spin({}, 300);
    }
    const double plainVisit = medianOf(plain);
    printRow(route, shown, "first visit", visit.cpu, visit.cpu, visit.wall, plainVisit, visit.cpuTurn);
    printRow(route, shown, "page change", *std::max_element(ours.begin(), ours.end()), medianOf(ours),
             medianOf(oursWall), plainVisit, longestChangeTurn);

    window.navigate(id);
    settle.spin({}, 300);
    DialogsTurnedDown dialogs;
    const std::string only = optionValue(argc, argv, "--action=");
    for (const Action& action : actionsOf(route)) {
        if (!only.empty() && action.name.find(only) == std::string::npos) continue;
        std::vector<double> cpus, walls, plains;
        int longestTurn = -1;
        double longest = 0;
        for (int run = 0; run < kActionRuns; ++run) {
            if (!action.prepare(page, run)) break;
            settle.spin({}, 300);
            LongestOfTurns turns;
            turns.turn([&] { action.click(page); });
            turns.spin([&] { return action.done(page); }, 400);
            cpus.push_back(turns.cpu);
            walls.push_back(turns.wall);
            if (turns.cpu > longest) {
                longest = turns.cpu;
                longestTurn = turns.cpuTurn;
            }
            plains.push_back(plainSheetsCpu(page, window.height()));
        }
        if (cpus.empty()) {
            std::fprintf(stderr, "%s: %s could not be taken\n", route.c_str(), action.name.c_str());
            continue;
        }
        printRow(route, shown, action.name + (dialogs.seen ? " (a dialog)" : ""), longest, medianOf(cpus),
                 medianOf(walls), medianOf(plains), longestTurn);
        dialogs.seen = false;
    }
    return 0;
}

struct Row {
    std::string route, size, what;
    double cpu = 0, median = 0, wall = 0, plain = 0;
    int turn = -1;
};

// The rows a child printed; false when it did not end well.
bool rowsOfChild(const std::string& route, const std::string& size, const std::string& action, std::vector<Row>& rows)
{
    std::string out;
    const bool ended = bench::runSelf({"bench_responsive", "--route-child", route, size, "--action=" + action}, out);
    std::size_t at = 0;
    while (at < out.size()) {
        const std::size_t end = std::min(out.find('\n', at), out.size());
        const std::string line = out.substr(at, end - at);
        at = end + 1;
        if (line.rfind("row\t", 0) != 0) continue;
        std::vector<std::string> cells;
        for (std::size_t from = 4;;) {
            const std::size_t tab = line.find('\t', from);
            cells.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
            if (tab == std::string::npos) break;
            from = tab + 1;
        }
        if (cells.size() != 8) continue;
        Row row{cells[0], cells[1], cells[2]};
        row.cpu = std::atof(cells[3].c_str());
        row.median = std::atof(cells[4].c_str());
        row.wall = std::atof(cells[5].c_str());
        row.plain = std::atof(cells[6].c_str());
        row.turn = std::atoi(cells[7].c_str());
        rows.push_back(row);
    }
    return ended;
}

// Every route of the route table, and a formula's page.
std::vector<std::string> everyRoute()
{
    std::vector<std::string> routes;
    for (const fl::RouteRow& row : fl::routeRows()) routes.push_back(row.id);
    routes.emplace_back("ohm");
    return routes;
}

}  // namespace

bool routeTableSkipped(int argc, char** argv)
{
    return hasOption(argc, argv, "--no-routes");
}

bool runRouteTable(int argc, char** argv)
{
    std::vector<std::string> routes = listOption(argc, argv, "--routes=");
    if (routes.empty()) routes = everyRoute();
    std::vector<std::string> sizes = listOption(argc, argv, "--sizes=");
    if (sizes.empty()) sizes.assign(std::begin(kSizes), std::end(kSizes));
    const std::string action = optionValue(argc, argv, "--action=");
    const std::string loadAtStart = loadAverage();
    std::printf(
        "\nEach route in a new process: the longest turn of the window's thread, its CPU time in ms, from the\n"
        "visit's or the click's own turn until the page is quiet (\"cpu\" the longest of %d runs, \"median\"\n"
        "their median, \"wall\" the median on the clock); \"plain\" is plain Qt in the same process: the\n"
        "plain stack's change to the same page, or plain text browsers shown the same sheets; \"turn\" is\n"
        "which turn was longest (0 the visit's or the click's own).\n\n",
        kActionRuns);
    std::printf("%-13s %-10s %-36s %8s %8s %8s %8s %7s %5s\n", "route", "size", "what", "cpu", "median", "wall",
                "plain", "ratio", "turn");
    std::fflush(stdout);
    std::vector<Row> all;
    bool ok = true;
    for (const std::string& size : sizes)
        for (const std::string& route : routes) {
            std::vector<Row> rows;
            if (!rowsOfChild(route, size, action, rows)) {
                std::printf("%-13s %-10s the child failed\n", route.c_str(), size.c_str());
                ok = false;
            }
            for (const Row& r : rows) {
                std::printf("%-13s %-10s %-36s %8.1f %8.1f %8.1f %8.1f %6.2fx %5d%s\n", r.route.c_str(), r.size.c_str(),
                            r.what.c_str(), r.cpu, r.median, r.wall, r.plain, r.plain > 0 ? r.median / r.plain : 0,
                            r.turn, r.cpu > kGoalTurnMs && r.what != "page change" ? "  over" : "");
                std::fflush(stdout);
                all.push_back(r);
            }
        }
    // The goals: no turn over 50 ms of CPU; a page change within 3x the plain stack's.
    int over = 0, overPages = 0, pages = 0;
    std::vector<double> pageRatios;
    std::map<std::string, double> worstRatio;
    for (const Row& r : all) {
        if (r.what == "page change") {
            const double ratio = r.plain > 0 ? r.median / r.plain : 0;
            worstRatio[r.size] = std::max(worstRatio[r.size], ratio);
            ++pages;
            if (ratio > 3) ++overPages;
            continue;
        }
        if (r.cpu > kGoalTurnMs) ++over;
    }
    std::printf("\nrows with a turn over %.0f ms of CPU (first visits and actions): %d of %zu\n", kGoalTurnMs, over,
                all.size() - static_cast<std::size_t>(pages));
    std::printf("page changes over 3x the plain stack's (median of %d): %d of %d; worst ratio by size:", kChanges,
                overPages, pages);
    for (const auto& [size, ratio] : worstRatio) std::printf(" %s %.2fx", size.c_str(), ratio);
    std::printf("\nload (/proc/loadavg, 1/5/15 min): %s at the start, %s at the end\n", loadAtStart.c_str(),
                loadAverage().c_str());
    return ok;
}

int routeTurnsMain(int argc, char** argv)
{
    for (int i = 1; i + 2 < argc; ++i)
        if (std::strcmp(argv[i], "--route-child") == 0) return runRouteChild(argc, argv, argv[i + 1], argv[i + 2]);
    bool table = hasOption(argc, argv, "--routes");
    for (int i = 1; i < argc; ++i) table = table || std::strncmp(argv[i], "--routes=", 9) == 0;
    if (!table) return -1;
    return runRouteTable(argc, argv) ? 0 : 1;
}

}  // namespace bench
