// Click or keystroke to painted, on the real main window offscreen: each action's handler runs
// and the window is then painted at once, against the repaint of a bare QMainWindow of the same
// size in the same run.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bench_circuits.h"
#include "bench_program.h"
#include "plain_sheet_browser.h"
#include "route_turns.h"
#include "thread_clock.h"
#include "circuit/model/circuit_text_test_support.h"
#include "circuit/model/names.h"
#include "circuit/pages/kreds_page.h"
#include "circuit/solver/solve.h"
#include "core/config.h"
#include "core/startup.h"
#include "core/store.h"
#include "core/theme.h"
#include "formulas/examples.h"
#include "formulas/nav.h"
#include "practice/pages/eksamen_page.h"
#include "practice/pages/opgaveark_page.h"
#include "school/sync_run.h"
#include "school/sync_thread.h"
#include "widgets/result_area.h"
#include "widgets/sheet_view.h"
#include "window/settings_popover_test_support.h"
#include "window/main_window.h"
#include "window/notices.h"
#include "window/routes.h"

namespace {

QMainWindow* bare = nullptr;
app::MainWindow* window = nullptr;

using bench::medianOf;
using bench::settleAndPaint;
using bench::threadCpuMs;

// The page the window shows for the route; each page is named by its route.
app::Page* open(const char* route)
{
    window->navigate(QString::fromUtf8(route));
    settleAndPaint(window);
    auto* page =
        qobject_cast<app::Page*>(window->findChild<QStackedWidget*>(QStringLiteral("pageStack"))->currentWidget());
    return page && page->objectName() == QString::fromUtf8(route) ? page : nullptr;
}

QPushButton* buttonWithText(QWidget* root, const QString& text)
{
    for (QPushButton* b : root->findChildren<QPushButton*>())
        if (b->text() == text && b->isVisible()) return b;
    return nullptr;
}

using bench::typeCircuit;
using bench::typeCircuitOfParts;

void BM_BareRepaint(benchmark::State& state)
{
    for (auto _ : state) bare->repaint();
}

// The reference of a theme switch: the bare window's palette set to light and dark in turn, and
// the window painted.
void BM_BarePaletteChange(benchmark::State& state)
{
    const QPalette light = bare->palette();
    QPalette dark = light;
    dark.setColor(QPalette::Window, QColor(0x20, 0x22, 0x26));
    dark.setColor(QPalette::WindowText, QColor(0xe8, 0xe8, 0xe8));
    bool toDark = true;
    for (auto _ : state) {
        bare->setPalette(toDark ? dark : light);
        settleAndPaint(bare);
        toDark = !toDark;
    }
    bare->setPalette(light);
}

// A page's part of this object name; null when it has none.
template <class T>
T* partOf(QObject* page, const char* name)
{
    return page->findChild<T*>(QLatin1String(name));
}
// A page's "Beregn" button and its result.
QPushButton* beregnOf(QObject* page)
{
    return partOf<QPushButton>(page, "primaryButton");
}
app::ResultArea* resultOf(QObject* page)
{
    return partOf<app::ResultArea>(page, "resultArea");
}

// "Beregn" on a circuit page with the circuit typed in. Pressed again on the same values, or,
// with newValue, after R1's value was changed (untimed), so that every figure
// and formula of the sheet is new, as when a student tries another value.
void circuitClick(benchmark::State& state, const char* route, const std::string& tree, const std::string& mode,
                  std::map<std::string, std::string> values, const std::map<std::string, std::string>& src,
                  bool newValue = false)
{
    auto* page = dynamic_cast<app::KredsPage*>(open(route));
    typeCircuit(tree, mode, values, src);
    page->render();
    const int base = std::stoi(values.at("R1"));
    int changes = 0;
    for (auto _ : state) {
        if (newValue) {
            state.PauseTiming();
            values["R1"] = std::to_string(base + ++changes);
            typeCircuit(tree, mode, values, src);
            page->render();
            settleAndPaint(window);
            state.ResumeTiming();
        }
        beregnOf(page)->click();
        settleAndPaint(window);
    }
    if (resultOf(page)->view()->html().empty()) state.SkipWithError("no sheet");
}

void BM_Click_CircuitRlc(benchmark::State& state)
{
    circuitClick(state, "kredsac", "S{R,L,C}", "ac", {{"R1", "100"}, {"L1", "0,5"}, {"C1", "47µ"}},
                 {{"U", "230"}, {"f", "50"}});
}
void BM_Click_CircuitParallelDc(benchmark::State& state)
{
    circuitClick(state, "kreds", "S{R,P{R,R}}", "dc", {{"R1", "10"}, {"R2", "20"}, {"R3", "30"}}, {{"U", "24"}});
}
void BM_Click_CircuitMixedAc(benchmark::State& state)
{
    circuitClick(state, "kredsac", "S{R,P{R,L},C}", "ac", {{"R1", "10"}, {"R2", "20"}, {"L1", "0,1"}, {"C1", "100µ"}},
                 {{"U", "230"}, {"f", "50"}});
}

void BM_Click_CircuitRlcNewValue(benchmark::State& state)
{
    circuitClick(state, "kredsac", "S{R,L,C}", "ac", {{"R1", "100"}, {"L1", "0,5"}, {"C1", "47µ"}},
                 {{"U", "230"}, {"f", "50"}}, true);
}
void BM_Click_CircuitParallelDcNewValue(benchmark::State& state)
{
    circuitClick(state, "kreds", "S{R,P{R,R}}", "dc", {{"R1", "10"}, {"R2", "20"}, {"R3", "30"}}, {{"U", "24"}}, true);
}
void BM_Click_CircuitMixedAcNewValue(benchmark::State& state)
{
    circuitClick(state, "kredsac", "S{R,P{R,L},C}", "ac", {{"R1", "10"}, {"R2", "20"}, {"L1", "0,1"}, {"C1", "100µ"}},
                 {{"U", "230"}, {"f", "50"}}, true);
}

const char* partsRoute(bool ac)
{
    return ac ? "kredsac" : "kreds";
}

// The sheet as Qt is given it, up to the count-th step's table (all of it past the last one).
QString sheetUpToStep(const QString& whole, int count)
{
    qsizetype at = -1;
    for (int k = 0; k < count; ++k) {
        at = whole.indexOf(QLatin1String("<table class=\"stept\""), at + 1);
        if (at < 0) return whole;
    }
    return whole.left(at);
}

// The reference of a click: the same circuit with a new value solved (its sheet made by the
// solver, as the page's producer does) and a plain QTextBrowser of the window's size given the
// first screenful (the window's height) of that sheet as Qt writes it out, set and painted, its
// figures drawn anew.
class PlainFirstScreen {
public:
    PlainFirstScreen(app::SheetView* view, int height)
    {
        browser_.resize(view->width(), height);
        browser_.column = app::figureColumnWidth(view->viewport()->width());
        browser_.show();
        writer_.resize(view->width(), height);
        // How many steps fill the first screen.
        const QString whole = view->toRichText();
        browser_.sheet = view->sheet();
        for (; sheetUpToStep(whole, steps_) != whole; ++steps_) {
            browser_.document()->setDefaultStyleSheet(css_);
            browser_.setHtml(sheetUpToStep(whole, steps_));
            if (browser_.document()->size().height() >= height) break;
        }
    }

    // The solve plus the set and paint, in nanoseconds, of the circuit as typed in.
    qint64 timeOne()
    {
        QElapsedTimer solve;
        solve.start();
        const app::Sheet sheet = app::buildSheet([] { return fl::solveCircuit(fl::currentCircuit()).sheet; });
        const qint64 solveNs = solve.nsecsElapsed();
        writer_.setSheet(sheet);
        const QString firstScreen = sheetUpToStep(writer_.toRichText(), steps_);
        QElapsedTimer shown;
        shown.start();
        browser_.sheet = sheet;
        browser_.document()->setDefaultStyleSheet(css_);
        browser_.setHtml(firstScreen);
        settleAndPaint(&browser_);
        return solveNs + shown.nsecsElapsed();
    }

private:
    bench::PlainSheetBrowser browser_;
    // The sheet view whose rewriting gives each new sheet as Qt is given it; never shown.
    app::SheetView writer_;
    const QString css_ = app::SheetView::documentCss();
    int steps_ = 1;
};

double meanOf(const std::vector<double>& values)
{
    double sum = 0;
    for (double v : values) sum += v;
    return values.empty() ? 0 : sum / static_cast<double>(values.size());
}

// The load average over the last minute (0 where unknown).
double loadNow()
{
    const std::string load = bench::loadAverage();
    double one = 0;
    std::from_chars(load.data(), load.data() + load.size(), one);
    return one;
}

// "Beregn" on the circuit page for a circuit of state.range(0) parts (AC when state.range(1) is 1),
// R1 given a new value before each click (untimed), as a student tries another value: the solve,
// the sheet and its figure are new each time. Click to painted (the manual time, click_ms). Each
// iteration also times the reference with a value of its own (plain_ms), the two in turn, which
// goes first changing each time, so that a change of the machine's load reaches both alike. Beside
// the means, the medians, the medians of the window's thread's CPU time for each (steadier than
// real time on a loaded machine) and the load over the last minute when the run ended. The rest
// of the sheet then comes in slices from the event loop, untimed: the counters give the longest
// turn of the event loop among them (longest_turn_ms, the most the window's thread is held at a
// time; longest_turn_cpu_ms, the same in its CPU time) and the time until the sheet is whole
// (whole_ms). Then the window repainted as it stands
// (repaint_ms, the median), the part of each click's paint that is there whatever the sheet.
void clickCircuitParts(benchmark::State& state)
{
    const bool ac = state.range(1) == 1;
    const int parts = static_cast<int>(state.range(0));
    auto* page = dynamic_cast<app::KredsPage*>(open(partsRoute(ac)));
    app::SheetView* view = resultOf(page)->view();
    typeCircuitOfParts(parts, ac);
    page->render();
    beregnOf(page)->click();
    while (!view->isComplete()) QApplication::processEvents();
    settleAndPaint(window);
    PlainFirstScreen plain(view, window->height());
    std::vector<double> clicks, plains, repaints;
    double longestTurn = 0, longestTurnCpu = 0, whole = 0;
    int change = 0;
    std::vector<double> clickCpus, plainCpus;
    const auto timePlain = [&] {
        typeCircuitOfParts(parts, ac, ++change);
        const double cpu = threadCpuMs();
        plains.push_back(static_cast<double>(plain.timeOne()) / 1e6);
        plainCpus.push_back(threadCpuMs() - cpu);
    };
    for (auto _ : state) {
        const bool plainFirst = clicks.size() % 2 == 1;
        if (plainFirst) timePlain();
        typeCircuitOfParts(parts, ac, ++change);
        page->render();
        settleAndPaint(window);
        QElapsedTimer click;
        click.start();
        const double cpu = threadCpuMs();
        beregnOf(page)->click();
        // The click's own turn counts among the longest.
        longestTurn = std::max(longestTurn, click.nsecsElapsed() / 1e6);
        longestTurnCpu = std::max(longestTurnCpu, threadCpuMs() - cpu);
        settleAndPaint(window);
        clickCpus.push_back(threadCpuMs() - cpu);
        clicks.push_back(static_cast<double>(click.nsecsElapsed()) / 1e6);
        state.SetIterationTime(clicks.back() / 1e3);
        QElapsedTimer untilWhole;
        untilWhole.start();
        while (!view->isComplete()) {
            QElapsedTimer turn;
            turn.start();
            const double turnCpu = threadCpuMs();
            QApplication::processEvents();
            longestTurn = std::max(longestTurn, turn.nsecsElapsed() / 1e6);
            longestTurnCpu = std::max(longestTurnCpu, threadCpuMs() - turnCpu);
        }
        whole += untilWhole.nsecsElapsed() / 1e6;
        QElapsedTimer repaint;
        repaint.start();
        window->repaint();
        repaints.push_back(static_cast<double>(repaint.nsecsElapsed()) / 1e6);
        if (!plainFirst) timePlain();
    }
    state.counters["longest_turn_ms"] = longestTurn;
    state.counters["longest_turn_cpu_ms"] = longestTurnCpu;
    state.counters["whole_ms"] = whole / static_cast<double>(state.iterations());
    state.counters["click_ms"] = meanOf(clicks);
    state.counters["plain_ms"] = meanOf(plains);
    state.counters["click_median_ms"] = medianOf(clicks);
    state.counters["plain_median_ms"] = medianOf(plains);
    state.counters["click_cpu_median_ms"] = medianOf(clickCpus);
    state.counters["plain_cpu_median_ms"] = medianOf(plainCpus);
    state.counters["repaint_ms"] = medianOf(repaints);
    state.counters["load"] = loadNow();
    if (view->html().empty()) state.SkipWithError("no sheet");
}

void BM_Click_CircuitParts(benchmark::State& state)
{
    clickCircuitParts(state);
}

// The same in a window wide enough that the result tables fit the result's view (846 px against
// 430): they are not written narrow, and a long one goes in whole, a block of rows a turn.
void BM_Click_CircuitPartsWide(benchmark::State& state)
{
    const QSize size = window->size();
    window->resize(1200, size.height());
    settleAndPaint(window);
    clickCircuitParts(state);
    window->resize(size);
    settleAndPaint(window);
}

// A calculator's "Beregn" with the values it starts with.
void BM_Click_CalculatorTrafo(benchmark::State& state)
{
    app::Page* page = open("trafo");
    QPushButton* button = buttonWithText(page, QStringLiteral("Beregn"));
    if (!button) {
        state.SkipWithError("no Beregn button");
        return;
    }
    for (auto _ : state) {
        button->click();
        settleAndPaint(window);
    }
}

// One more letter typed into the glossary's search, then taken back.
void BM_Key_Glossary(benchmark::State& state)
{
    QLineEdit* field = partOf<QLineEdit>(open("ordliste"), "searchField");
    field->setText(QStringLiteral("mod"));
    settleAndPaint(window);
    bool add = true;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, add ? Qt::Key_S : Qt::Key_Backspace, Qt::NoModifier,
                        add ? QStringLiteral("s") : QString());
        QApplication::sendEvent(field, &press);
        settleAndPaint(window);
        add = !add;
    }
    field->clear();
}

// The glossary opened from the home page the first time: the page made, filled and painted. The
// page is dropped again before each run, untimed, the way a new school profile drops the cached
// pages; figures drawn by an earlier run are kept, as the program keeps them.
void BM_Open_Glossary(benchmark::State& state)
{
    std::string& profile = app::appConfig().profileName;
    const std::string profileBefore = profile;
    for (auto _ : state) {
        state.PauseTiming();
        open("hjem");
        profile = profile == "bench" ? "bench 2" : "bench";
        window->recheckLocks();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
        open("ordliste");
    }
    profile = profileBefore;
    window->recheckLocks();
}

// Light and dark in turn through the settings popover's theme choice, one switch an iteration,
// the first away from the theme in use: choosing the one in use would change nothing.
void switchThemes(benchmark::State& state)
{
    QComboBox* themes = app::test::settingList(window->settingsPopover(), app::SettingId::theme);
    window->settingsPopover()->showBelow(window->findChild<QPushButton*>(QStringLiteral("gear")));
    int mode = themes->currentIndex() == 2 ? 2 : 1;
    for (auto _ : state) {
        mode = mode == 1 ? 2 : 1;
        themes->setCurrentIndex(mode);
        settleAndPaint(window);
        // What the rebuilt page let go of, as the event loop would delete it: kept, it would
        // pile up and slow every later switch.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    window->settingsPopover()->hide();
}

// The AC circuit page with a series RLC circuit typed in and its sheet shown.
app::KredsPage* showRlcSheet()
{
    auto* page = dynamic_cast<app::KredsPage*>(open("kredsac"));
    typeCircuit("S{R,L,C}", "ac", {{"R1", "100"}, {"L1", "0,5"}, {"C1", "47µ"}}, {{"U", "230"}, {"f", "50"}});
    page->render();
    beregnOf(page)->click();
    settleAndPaint(window);
    return page;
}

// The theme choice of the settings popover, light and dark in turn, with the glossary in view
// showing every topic.
void BM_Click_ThemeSwitchGlossary(benchmark::State& state)
{
    open("ordliste");
    switchThemes(state);
}

// From the home page to a visited calculator and back.
void BM_Click_PageChange(benchmark::State& state)
{
    open("trafo");
    open("hjem");
    bool there = true;
    for (auto _ : state) {
        window->navigate(there ? QStringLiteral("trafo") : QStringLiteral("hjem"));
        settleAndPaint(window);
        there = !there;
    }
}

// The longest of the window's turns: each step is one call that returns to the event loop.
class LongestTurn {
public:
    template <typename Step>
    void step(Step&& run)
    {
        QElapsedTimer clock;
        const double cpuBefore = threadCpuMs();
        clock.start();
        run();
        longest_ = std::max(longest_, static_cast<double>(clock.nsecsElapsed()) / 1e6);
        longestCpu_ = std::max(longestCpu_, threadCpuMs() - cpuBefore);
    }
    // A turn timed elsewhere.
    void took(double ms) { longest_ = std::max(longest_, ms); }
    // Posted events handled, then the window painted, each as a turn of its own.
    void settleAndPaint()
    {
        step([] { QApplication::processEvents(); });
        step([] { window->repaint(); });
    }
    // The longest turn on the clock, and the longest in the window thread's own processor time
    // (what a busy machine does not add to).
    void report(benchmark::State& state) const
    {
        state.counters["longest_turn_ms"] = longest_;
        state.counters["longest_turn_cpu_ms"] = longestCpu_;
    }

private:
    double longest_ = 0;
    double longestCpu_ = 0;
};

app::NoticeStrip* noticeStrip()
{
    return window->findChild<app::NoticeStrip*>();
}

// The result of an automatic run whose "/tasks" reply holds a teacher's message of 2 MB without
// an id, read as the run reads the reply.
app::SyncResult teacherMessageResult()
{
    std::string message;
    while (message.size() < 2'000'000) message += "Husk prøven på fredag – tag lommeregner & formelsamling med. ";
    app::Json reply = app::Json::parse(R"({"tasks":[],"updated":0,"profile":{}})");
    reply["message"] = message;
    const app::TeacherSettings settings = app::teacherSettingsFrom(reply.dump(0));
    app::SyncResult result;
    result.host = window;
    result.status = settings.status;
    result.teacherMessage = settings.teacherMessage;
    result.teacherMessageId = settings.teacherMessageId;
    result.teacherMessageKey = settings.teacherMessageKey;
    result.schoolProfile = settings.schoolProfile;
    return result;
}

// Closes the notice on show and forgets that it was closed.
void closeNoticeUnseen()
{
    noticeStrip()->closeButton->click();
    app::dataStore().remove("notice_seen");
    settleAndPaint(window);
}

// The run's result with a teacher's message of 2 MB handed to the window on the home page: the
// notice shown and painted, and the window made narrower and wider again with it on show. The
// counter is the window's longest turn.
void BM_TeacherMessage_Notice(benchmark::State& state)
{
    open("hjem");
    const app::SyncResult result = teacherMessageResult();
    LongestTurn turns;
    for (auto _ : state) {
        turns.step([&result] { app::applySyncResult(result); });
        turns.settleAndPaint();
        for (int wider : {-300, 300}) {
            turns.step([wider] { window->resize(window->width() + wider, window->height()); });
            turns.settleAndPaint();
        }
        state.PauseTiming();
        if (noticeStrip()->isHidden()) state.SkipWithError("no notice shown");
        closeNoticeUnseen();
        state.ResumeTiming();
    }
    turns.report(state);
    state.counters["shown_bytes"] = static_cast<double>(result.teacherMessage.size());
}

// "Opgaver fra læreren" opened from the home page and left again while that notice is on show;
// the first visit makes the page. The counter is the window's longest turn.
void BM_TeacherMessage_OpenTasks(benchmark::State& state)
{
    open("hjem");
    app::applySyncResult(teacherMessageResult());
    settleAndPaint(window);
    LongestTurn turns;
    for (auto _ : state)
        for (const char* route : {"opgaver", "hjem"}) {
            turns.step([route] { window->navigate(QString::fromUtf8(route)); });
            turns.settleAndPaint();
        }
    if (noticeStrip()->isHidden()) state.SkipWithError("no notice shown");
    closeNoticeUnseen();
    turns.report(state);
}

// The run's result naming the most new tasks a kept list holds, each title at its limit, handed to
// the window on the home page: the task notice shown. The counter is the window's longest turn.
void BM_TeacherTasks_Notice(benchmark::State& state)
{
    open("hjem");
    app::SyncResult result;
    result.host = window;
    result.status = 1;
    std::string title;
    while (title.size() < app::kMaxTaskTitleBytes - 8) title += "Ohms lov ";
    for (std::size_t i = 0; i < app::kMaxTasks; ++i) result.newTaskTitles.push_back(title + std::to_string(i));
    LongestTurn turns;
    for (auto _ : state) {
        turns.step([&result] { app::applySyncResult(result); });
        turns.settleAndPaint();
        state.PauseTiming();
        if (noticeStrip()->isHidden()) state.SkipWithError("no notice shown");
        closeNoticeUnseen();
        state.ResumeTiming();
    }
    turns.report(state);
}

// "Opgaver fra læreren" with the most the program keeps of a task list: 100 tasks with titles
// and texts at their limits, made anew on each visit (the stored stamp changed meanwhile). The
// counter is the window's longest turn.
void BM_TeacherTasks_OpenFullList(benchmark::State& state)
{
    app::Json reply = app::Json::parse(R"({"tasks":[],"updated":1})");
    std::string text;
    while (text.size() < app::kMaxTaskTextBytes) text += "Beregn strømmen i kredsen, når spændingen er 230 V. ";
    for (std::size_t i = 0; i < app::kMaxTasks; ++i) {
        app::Json task = app::Json::object();
        task["id"] = "t" + std::to_string(i);
        task["title"] = std::string(app::kMaxTaskTitleBytes, 'O');
        task["text"] = text;
        task["due"] = "2026-12-24";
        reply["tasks"].arr().push_back(task);
    }
    app::Json kept;
    if (!app::keptTaskList(reply.dump(0), kept)) state.SkipWithError("no task list");
    app::dataStore().put("class_tasks", kept);
    open("hjem");
    LongestTurn turns;
    double stamp = 1;
    for (auto _ : state) {
        state.PauseTiming();
        app::dataStore().put("tasks_updated", ++stamp);
        state.ResumeTiming();
        for (const char* route : {"opgaver", "hjem"}) {
            turns.step([route] { window->navigate(QString::fromUtf8(route)); });
            turns.settleAndPaint();
        }
    }
    state.counters["tasks"] = static_cast<double>(kept.get("tasks").items.size());
    turns.report(state);
    app::dataStore().remove("class_tasks");
    app::dataStore().remove("tasks_updated");
}

// "Opgaver fra læreren" showing a full list whose titles are words, the window made narrower and
// wider again. The counter is the window's longest turn; page_widths counts the widths the page
// was laid out at.
void BM_TeacherTasks_ResizeFullList(benchmark::State& state)
{
    app::Json reply = app::Json::parse(R"({"tasks":[],"updated":1})");
    std::string text;
    while (text.size() < app::kMaxTaskTextBytes) text += "Beregn strømmen i kredsen, når spændingen er 230 V. ";
    for (std::size_t i = 0; i < app::kMaxTasks; ++i) {
        app::Json task = app::Json::object();
        task["id"] = "t" + std::to_string(i);
        std::string title = "Opgave " + std::to_string(i);
        while (title.size() + 4 <= app::kMaxTaskTitleBytes) title += " Ohm";
        task["title"] = title;
        task["text"] = text;
        reply["tasks"].arr().push_back(task);
    }
    app::Json kept;
    if (!app::keptTaskList(reply.dump(0), kept)) state.SkipWithError("no task list");
    app::dataStore().put("class_tasks", kept);
    app::dataStore().put("tasks_updated", 12345.0);
    QWidget* column = partOf<QWidget>(open("opgaver"), "pageInner");
    for (int i = 0; i < 200; ++i) settleAndPaint(window);
    LongestTurn turns;
    int step = 0;
    std::set<int> widths;
    for (auto _ : state)
        for (int narrower : {0, 1}) {
            // A new width each time, as when the window's edge is dragged.
            const int width = 1150 - narrower * 250 - 7 * step++;
            turns.step([width] { window->resize(width, window->height()); });
            turns.settleAndPaint();
            turns.settleAndPaint();
            widths.insert(column->width());
        }
    turns.report(state);
    state.counters["page_widths"] = static_cast<double>(widths.size());
    app::dataStore().remove("class_tasks");
    app::dataStore().remove("tasks_updated");
    open("hjem");
}

// Back to a page shown long ago, after several others: the circuit page, the largest of them.
void BM_Click_PageChangeBackToCircuit(benchmark::State& state)
{
    open("kredsac");
    for (auto _ : state) {
        state.PauseTiming();
        for (const char* route : {"trafo", "kabel", "motor", "tri", "vec", "sf1", "ikmax", "farve", "hjem"})
            open(route);
        state.ResumeTiming();
        window->navigate(QStringLiteral("kredsac"));
        settleAndPaint(window);
    }
}

// The theme choice of the settings popover, light and dark in turn, with several pages visited and the circuit page in
// view.
void BM_Click_ThemeSwitch(benchmark::State& state)
{
    for (const char* route : {"ordliste", "trafo", "finder", "hjem"}) open(route);
    showRlcSheet();
    switchThemes(state);
}

// The theme choice, light and dark in turn, with every page of the named routes made, each
// calculator's "Beregn" pressed, and a calculator with its sheet in view.
void BM_Click_ThemeSwitchEveryPage(benchmark::State& state)
{
    for (const auto& route : app::pageFactories()) {
        app::Page* page = open(route.first.c_str());
        if (QPushButton* button = page ? buttonWithText(page, QStringLiteral("Beregn")) : nullptr) {
            button->click();
            settleAndPaint(window);
        }
    }
    app::Page* trafo = open("trafo");
    buttonWithText(trafo, QStringLiteral("Beregn"))->click();
    settleAndPaint(window);
    switchThemes(state);
    state.counters["pages"] = window->findChild<QStackedWidget*>(QStringLiteral("pageStack"))->count();
}

// Normal and larger text in turn through the settings popover's text-size choice, with several
// pages visited and the circuit page's sheet in view, until the last repaint: the posted
// events and the zero-time timers the change sets off, each round until none is left.
void BM_Click_TextSize(benchmark::State& state)
{
    for (const char* route : {"ordliste", "trafo", "finder", "hjem"}) open(route);
    showRlcSheet();
    QComboBox* sizes = app::test::settingList(window->settingsPopover(), app::SettingId::textScale);
    window->settingsPopover()->showBelow(window->findChild<QPushButton*>(QStringLiteral("gear")));
    const int start = sizes->currentIndex();
    for (auto _ : state) {
        sizes->setCurrentIndex(sizes->currentIndex() == 0 ? 1 : 0);
        for (int round = 0; round < 5; ++round) QApplication::processEvents();
        window->repaint();
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    sizes->setCurrentIndex(start);
    settleAndPaint(window);
    window->settingsPopover()->hide();
}

// A setting chosen in the settings popover, the other choice each iteration, with the AC circuit
// page's sheet of the largest circuit the editor takes in view, until the sheet is whole again: the
// longest turn of the event loop (the choice's own turn among them) in real and CPU time, and the
// time until the sheet is whole (whole_ms). A text size lays the kept sheet out again; a rounding
// makes it again from the circuit "Beregn" read, on the background work, the old one standing.
void changeSettingOnLargestCircuit(benchmark::State& state, app::SettingId setting)
{
    auto* page = dynamic_cast<app::KredsPage*>(open(partsRoute(true)));
    app::SheetView* view = resultOf(page)->view();
    typeCircuitOfParts(bench::largestEditorParts(true), true);
    page->render();
    beregnOf(page)->click();
    const auto sheetIn = [&] { return !page->computing() && !view->textPending() && view->isComplete(); };
    while (!sheetIn()) QApplication::processEvents();
    settleAndPaint(window);
    QComboBox* choices = app::test::settingList(window->settingsPopover(), setting);
    window->settingsPopover()->showBelow(window->findChild<QPushButton*>(QStringLiteral("gear")));
    const int start = choices->currentIndex();
    LongestTurn turns;
    double whole = 0;
    for (auto _ : state) {
        QElapsedTimer untilWhole;
        untilWhole.start();
        turns.step([&] { choices->setCurrentIndex(choices->currentIndex() == 0 ? 1 : 0); });
        while (!sheetIn()) turns.step([] { QApplication::processEvents(); });
        turns.settleAndPaint();
        whole += static_cast<double>(untilWhole.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    turns.report(state);
    state.counters["whole_ms"] = whole / static_cast<double>(state.iterations());
    state.counters["load"] = loadNow();
    choices->setCurrentIndex(start);
    while (!sheetIn()) QApplication::processEvents();
    settleAndPaint(window);
    window->settingsPopover()->hide();
    if (view->html().empty()) state.SkipWithError("no sheet");
}

void BM_TextSize_LargestAcCircuit(benchmark::State& state)
{
    changeSettingOnLargestCircuit(state, app::SettingId::textScale);
}

void BM_Rounding_LargestAcCircuit(benchmark::State& state)
{
    changeSettingOnLargestCircuit(state, app::SettingId::rounding);
}

// "Aflever nu" on a 10-task exam with every task answered, until the results are painted. A new
// exam, the same tasks each time, is made before each hand-in, untimed.
void BM_Click_ExamHandIn(benchmark::State& state)
{
    auto* page = dynamic_cast<app::EksamenPage*>(open("eksamen"));
    for (auto _ : state) {
        state.PauseTiming();
        if (auto* again = partOf<QPushButton>(page, "newExamButton")) again->click();
        auto* count = partOf<QComboBox>(page, "countBox");
        count->setCurrentIndex(count->findData(QStringLiteral("10")));
        auto* time = partOf<QComboBox>(page, "timeBox");
        time->setCurrentIndex(time->findData(QStringLiteral("0")));
        fl::reseedRng(56);  // the same tasks in every run
        page->startExam();
        settleAndPaint(window);
        // Answered, so that no question about unanswered tasks comes up.
        for (std::string& answer : page->answers) answer = "1";
        partOf<QLineEdit>(page, "answerEdit")->setText(QStringLiteral("1"));
        QPushButton* handIn = partOf<QPushButton>(page, "handInButton");
        state.ResumeTiming();
        handIn->click();
        settleAndPaint(window);
    }
    if (!page->submitted || page->results.size() != 10) state.SkipWithError("no results");
}

// "Hent som PDF" with the save dialog answered at once: manual time from the dialog's answer until
// the click handler has returned and the window is painted (what the window's thread does). Beside
// it, untimed, the time until the file is written off the window's thread, the longest repaint of
// the window meanwhile with the events before it (longest_frame_ms) and the longest turn of the
// window's thread from the dialog's answer until the file is written (longest_turn_ms: the rest of
// the click, each round of posted events, each repaint).
void pdfClick(benchmark::State& state, app::ResultArea* area)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("ark.pdf"));
    double writtenMs = 0, longestFrameMs = 0;
    LongestTurn turns;
    int exports = 0;
    for (auto _ : state) {
        QFile::remove(path);  // else the dialog asks whether to replace it
        QElapsedTimer answered;
        auto* poll = new QTimer(qApp);
        poll->setInterval(1);
        QObject::connect(poll, &QTimer::timeout, [poll, path, &answered] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            poll->stop();
            poll->deleteLater();
            dialog->selectFile(path);
            answered.start();
            static_cast<QDialog*>(dialog)->accept();
        });
        poll->start();
        area->pdfButton()->click();
        turns.took(static_cast<double>(answered.nsecsElapsed()) / 1e6);
        turns.settleAndPaint();
        state.SetIterationTime(static_cast<double>(answered.nsecsElapsed()) / 1e9);
        while (area->pdfBusy()) {
            QElapsedTimer frame;
            frame.start();
            turns.settleAndPaint();
            longestFrameMs = std::max(longestFrameMs, static_cast<double>(frame.nsecsElapsed()) / 1e6);
        }
        writtenMs += static_cast<double>(answered.nsecsElapsed()) / 1e6;
        ++exports;
        // The button is held disabled for a moment after each export.
        while (!area->pdfButton()->isEnabled()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    if (area->pdfButton()->text() != QStringLiteral("Hent som PDF") || QFile(path).size() == 0)
        state.SkipWithError("no PDF written");
    state.counters["written_ms"] = exports ? writtenMs / exports : 0;
    state.counters["longest_frame_ms"] = longestFrameMs;
    turns.report(state);
    state.counters["load"] = loadNow();
}

void BM_Click_PdfCircuitRlc(benchmark::State& state)
{
    pdfClick(state, resultOf(showRlcSheet()));
}

// The largest AC circuit the editor takes, its sheet shown at normal text size and the text size
// then set to state.range(0) % from the settings' text-size choice, printed. The longest turn
// counts every turn from the click until the file is written.
void BM_Click_PdfCircuitLargestAc(benchmark::State& state)
{
    QComboBox* sizes = app::test::settingList(window->settingsPopover(), app::SettingId::textScale);
    const int start = sizes->currentIndex();
    const int size = sizes->findData(static_cast<double>(state.range(0)) / 100.0);
    if (size < 0) {
        state.SkipWithError("no such text size");
        return;
    }
    auto* page = dynamic_cast<app::KredsPage*>(open("kredsac"));
    typeCircuitOfParts(bench::largestEditorParts(true), true);
    page->render();
    beregnOf(page)->click();
    app::SheetView* view = resultOf(page)->view();
    // The sheet whole in the text size set: its new layout is no turn of the export.
    const auto settle = [&] {
        const auto pending = [&] { return page->computing() || view->textPending() || !view->isComplete(); };
        do {
            while (pending()) QApplication::processEvents();
            settleAndPaint(window);  // a new width after the new text size renders the sheet again
        } while (pending());
    };
    settle();
    sizes->setCurrentIndex(size);
    settle();
    pdfClick(state, resultOf(page));
    sizes->setCurrentIndex(start);
    settleAndPaint(window);
}

// A 10-task worksheet printed with its key and whole solutions.
void BM_Click_PdfWorksheet(benchmark::State& state)
{
    auto* page = dynamic_cast<app::OpgavearkPage*>(open("opgaveark"));
    auto* count = partOf<QComboBox>(page, "countBox");
    count->setCurrentIndex(count->findData(10));
    auto* key = partOf<QComboBox>(page, "keyBox");
    key->setCurrentIndex(key->findData(QStringLiteral("losning")));
    fl::reseedRng(56);
    partOf<QPushButton>(page, "makeButton")->click();
    while (page->making()) QApplication::processEvents();
    settleAndPaint(window);
    pdfClick(state, partOf<app::ResultArea>(page, "result"));
}

// "Lav nyt opgaveark" with 10 tasks, until the sheet is painted.
void BM_Click_Worksheet(benchmark::State& state)
{
    auto* page = dynamic_cast<app::OpgavearkPage*>(open("opgaveark"));
    auto* count = partOf<QComboBox>(page, "countBox");
    count->setCurrentIndex(count->findData(10));
    QPushButton* make = partOf<QPushButton>(page, "makeButton");
    for (auto _ : state) {
        state.PauseTiming();
        fl::reseedRng(56);  // the same tasks in every run
        state.ResumeTiming();
        make->click();
        while (page->making()) QApplication::processEvents();
        settleAndPaint(window);
    }
    if (page->tasks.size() != 10) state.SkipWithError("no sheet of 10 tasks");
}

}  // namespace

BENCHMARK(BM_BareRepaint)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BarePaletteChange)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Click_CircuitRlc)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Click_CircuitParallelDc)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Click_CircuitMixedAc)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Click_CircuitRlcNewValue)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Click_CircuitParallelDcNewValue)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Click_CircuitMixedAcNewValue)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Click_CalculatorTrafo)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Key_Glossary)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Open_Glossary)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Click_ThemeSwitchGlossary)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Click_PageChange)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Click_PageChangeBackToCircuit)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TeacherMessage_Notice)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_TeacherMessage_OpenTasks)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_TeacherTasks_Notice)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_TeacherTasks_OpenFullList)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_TeacherTasks_ResizeFullList)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_Click_ThemeSwitch)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Click_ThemeSwitchEveryPage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Click_TextSize)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TextSize_LargestAcCircuit)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(6);
BENCHMARK(BM_Rounding_LargestAcCircuit)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(6);
BENCHMARK(BM_Click_ExamHandIn)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Click_Worksheet)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Click_PdfCircuitRlc)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_Click_PdfWorksheet)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_Click_PdfCircuitLargestAc)
    ->ArgName("text")
    ->Arg(100)
    ->Arg(115)
    ->Arg(130)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

int main(int argc, char** argv)
{
    if (const int code = bench::routeTurnsMain(argc, argv); code >= 0) return code;
    bench::ProgramLikeStart start(argc, argv);

    {
        bench::WindowBesideBare windows;
        bare = &windows.bare;
        window = &windows.window;
        std::vector<std::pair<std::string, std::string>> pairs;
        for (const char* name :
             {"BM_Click_CircuitRlc", "BM_Click_CircuitParallelDc", "BM_Click_CircuitMixedAc",
              "BM_Click_CircuitRlcNewValue", "BM_Click_CircuitParallelDcNewValue", "BM_Click_CircuitMixedAcNewValue",
              "BM_Click_CalculatorTrafo", "BM_Key_Glossary", "BM_Open_Glossary", "BM_Click_ThemeSwitchGlossary",
              "BM_Click_PageChange", "BM_Click_PageChangeBackToCircuit", "BM_Click_ThemeSwitch", "BM_Click_TextSize",
              "BM_Click_ExamHandIn", "BM_Click_Worksheet"})
            pairs.emplace_back(std::string(name) + "/real_time", "BM_BareRepaint/real_time");
        for (const char* name :
             {"BM_Click_ThemeSwitchGlossary", "BM_Click_ThemeSwitch", "BM_Click_ThemeSwitchEveryPage"})
            pairs.emplace_back(std::string(name) + "/real_time", "BM_BarePaletteChange/real_time");
        // Parts, then DC (0) or AC (1): up to the largest circuit the editor takes.
        for (int ac : {0, 1}) {
            std::vector<int> sizes{5, 10, 20, 50, bench::largestEditorParts(ac == 1)};
            for (int parts : sizes)
                benchmark::RegisterBenchmark("BM_Click_CircuitParts", BM_Click_CircuitParts)
                    ->Args({parts, ac})
                    ->ArgNames({"parts", "ac"})
                    ->Unit(benchmark::kMillisecond)
                    ->UseManualTime()
                    ->Iterations(6);
            for (int parts : {sizes[3], sizes[4]})
                benchmark::RegisterBenchmark("BM_Click_CircuitPartsWide", BM_Click_CircuitPartsWide)
                    ->Args({parts, ac})
                    ->ArgNames({"parts", "ac"})
                    ->Unit(benchmark::kMillisecond)
                    ->UseManualTime()
                    ->Iterations(6);
            for (int parts : sizes) {
                const std::string run = "BM_Click_CircuitParts/parts:" + std::to_string(parts) +
                                        "/ac:" + std::to_string(ac) + "/iterations:6/manual_time";
                pairs.emplace_back(run + "@click_ms", run + "@plain_ms");
                pairs.emplace_back(run + "@click_median_ms", run + "@plain_median_ms");
                pairs.emplace_back(run + "@click_cpu_median_ms", run + "@plain_cpu_median_ms");
            }
        }
        // A setting changed on the largest circuit's sheet: the window's longest turn until it is whole.
        for (const char* name : {"BM_TextSize_LargestAcCircuit", "BM_Rounding_LargestAcCircuit"})
            for (const char* turn : {"@longest_turn_ms", "@longest_turn_cpu_ms"})
                pairs.emplace_back(std::string(name) + "/iterations:6/real_time" + turn, "BM_BareRepaint/real_time");
        for (const char* name : {"BM_Click_PdfCircuitRlc", "BM_Click_PdfWorksheet"})
            pairs.emplace_back(std::string(name) + "/iterations:5/manual_time", "BM_BareRepaint/real_time");
        for (const char* text : {"100", "115", "130"})
            pairs.emplace_back(std::string("BM_Click_PdfCircuitLargestAc/text:") + text + "/iterations:3/manual_time",
                               "BM_BareRepaint/real_time");
        bench::runBenchmarks(argc, argv, std::move(pairs));
    }
    app::dataStore().setPath("");
    if (!bench::routeTableSkipped(argc, argv) && !bench::runRouteTable(argc, argv)) return 1;
}
