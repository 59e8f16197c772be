/*
 * Runs a timed exam on one scrolling page that shows three views in turn: choices, questions and
 * results. startExam stores the choices, has makeTasks fill the tasks and their sheets, and starts
 * the clock; drawQuestion then shows the task at current, and submit marks every answer, records
 * the exam and leads to drawResults. tasks, sheets and answers, and after hand-in results, are
 * parallel lists: index i means the same task in each. An empty tasks list means no exam, and
 * submitted tells a running exam from a finished one. Each view starts with clearView, which sets
 * the old view's widget pointers to null, and other methods test those pointers to learn what is
 * on screen. Message boxes run their own event loop, so the clock can hand in while a question is
 * open; questionOpen_ and timeUpOpen_ keep the two paths apart.
 */
#include "practice/pages/eksamen_page.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "core/format.h"
#include "core/html.h"
#include "core/palette.h"
#include "core/qt_convert.h"
#include "core/registries.h"
#include "core/sheet_card.h"
#include "core/store.h"
#include "core/store_keys.h"
#include "core/strings.h"
#include "practice/engine/categories.h"
#include "practice/engine/exam_history.h"
#include "practice/engine/exercise_dispatch.h"
#include "practice/engine/min_sec.h"
#include "practice/engine/practice_stats.h"
#include "practice/pages/practice_layout.h"
#include "widgets/calc_panel.h"
#include "widgets/card.h"
#include "widgets/confetti.h"
#include "widgets/controls.h"
#include "widgets/flow_layout.h"
#include "widgets/page_host.h"
#include "widgets/page_utils.h"
#include "widgets/result_area.h"
#include "widgets/sheet_view.h"
#include "widgets/side_split.h"
#include "widgets/success_sound.h"

namespace app {

namespace {

const char* const kExamTopicKey = "ex_cat";
const char* const kExamCountKey = "ex_n";
const char* const kExamMinutesKey = "ex_t";
// All three choices are kept as text, the numbers too: startExam writes them with intToString and
// drawSetup matches them against text keys such as "10".
const ReadStoreKeys examSetupKeys([] {
    return StoreKeys{{kExamTopicKey, readsText}, {kExamCountKey, readsText}, {kExamMinutesKey, readsText}};
});

// Shown both when making tasks throws and when it ends without a single task.
const char* const kNoTasks = "Kunne ikke lave opgaver i det emne – prøv igen eller vælg et andet.";

// The topics an exam may be set in: those the school has not switched off.
ChoiceList examTopics()
{
    ChoiceList topics;
    for (const auto& row : fl::categoryTable())
        if (fl::isCategoryAvailable(row.first)) topics.emplace_back(toQ(row.first), toQ(row.second));
    return topics;
}

// What the setup view is drawn from, as one text: the topics, the stored choices and the history.
std::string setupInputs()
{
    // Each part ends in a line break so that neighbours cannot run together: a count of 5 with 10
    // minutes would otherwise read the same as 51 with 0, and a change could go unseen. A choice
    // not yet stored counts as an empty text here, while drawSetup puts its default in the box.
    std::string inputs;
    for (const auto& [key, label] : examTopics()) inputs += toStd(key) + '\n';
    for (const char* key : {kExamTopicKey, kExamCountKey, kExamMinutesKey}) inputs += stateString(key, "") + '\n';
    return inputs + fl::examHistoryHtml(fl::examHistory());
}

}  // namespace

// Rounds to the nearest whole percent: 7 of 8 is 87.5 and gives 88, 17 of 19 is 89.47 and gives
// 89. A count of zero gives 0 instead of a division by zero.
int examPercent(int right, int count)
{
    return count > 0 ? static_cast<int>(std::lround(right * 100.0 / count)) : 0;
}

// The limits are tested on the rounded percent, highest first: 9 of 10 gives 90 and the top text,
// 17 of 19 gives 89 and the middle one. drawResults celebrates from the same 90, so the two limits
// belong together.
std::string examVerdict(int percent)
{
    if (percent >= 90) return "Flot! Du har styr på det.";
    if (percent >= 60) return "Godt gået – kig på de forkerte herunder, og se tipsene.";
    return "Gennemgå løsningerne herunder – og prøv igen bagefter.";
}

// Tasks and time are fetched through the stored functions makeTask and clock, not by direct calls
// elsewhere in the class. The clock counts in milliseconds, which tick and submit rely on when
// they divide by 1000.
EksamenPage::EksamenPage(PageHost* pageHost)
    : host(pageHost),
      makeTask([](const std::string& key) { return fl::makeExercise(key); }),
      clock([] { return QDateTime::currentMSecsSinceEpoch(); })
{
    body = new QWidget(inner);
    bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(14);
    addWidget(body, 1);
    // The header is a child of the page itself and not of the scrolled column, so the clock and
    // the task buttons stay in place while a long question scrolls. placeHeader has to position it
    // by hand for that reason.
    header = new QWidget(this);
    headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    header->hide();
    header->installEventFilter(this);
    timer = new QTimer(this);
    // The interval only sets how often the display is renewed. The time shown is worked out from
    // clock and startMs, so late or lost ticks do not make the exam longer.
    timer->setInterval(1000);
    connect(timer, &QTimer::timeout, this, [this] { guarded([this] { tick(); }); });
    drawSetup();
}

// A view is drawn again only when another is due or what it shows changed while the page was
// away: drawn at every return, the setup view held a page change at 1920 × 1040 3,3 times as long
// as a plain stack's, and the calculator beside a question lost what was typed into it.
void EksamenPage::onShown()
{
    guarded([this] {
        if (tasks.empty()) {
            // A missing start button means that the setup view is not the one on screen. Otherwise
            // the stored text of its inputs decides whether it is out of date.
            if (!startButton || redrawDue_ || drawnSetup_ != setupInputs()) drawSetup();
        } else if (submitted) {
            drawResults();
        } else if (!answerEdit || redrawDue_) {
            drawQuestion();
        } else {
            // As a drawing shows it: the answer typed before leaving marks its button.
            for (std::size_t i = 0; i < navButtons.size() && i < answers.size(); ++i)
                setLookState(navButtons[i], LookState::filled, !answers[i].empty());
            answerEdit->setFocus(Qt::OtherFocusReason);
            // Brings the time up to date at once instead of up to a second later.
            tick();
        }
    });
}

// Followed at the next drawing, as a view in sight keeps what it shows.
void EksamenPage::onSettingsChanged()
{
    // onShown reads this flag, and clearView takes it down when a view is drawn anew.
    redrawDue_ = true;
}

void EksamenPage::onThemeChanged()
{
    redrawDue_ = true;
}

// An empty text stands for nothing to ask: either no exam has been made or it is already handed
// in, so closing loses no answers.
QString EksamenPage::closeQuestion() const
{
    if (tasks.empty() || submitted) return QString();
    return QStringLiteral("Du er i gang med en eksamen. Luk alligevel?");
}

// Page actions started by a signal go through here because an exception must not pass out of a
// slot into Qt's event loop. The action has finished when this returns, so a lambda passed in may
// capture the caller's locals by reference.
void EksamenPage::guarded(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& e) {
        QMessageBox::warning(this, QStringLiteral("Eksamen"), toQ(std::string(failureLead) + "\n" + e.what()));
    } catch (...) {
        QMessageBox::warning(this, QStringLiteral("Eksamen"), toQ(failureLead));
    }
}

void EksamenPage::resizeEvent(QResizeEvent* event)
{
    // The base class handles the new size first, as placeHeader measures from the viewport and the
    // inner column.
    Page::resizeEvent(event);
    placeHeader();
}

bool EksamenPage::eventFilter(QObject* watched, QEvent* event)
{
    // The task buttons wrap anew when the text size or the width changes.
    if (watched == header && event->type() == QEvent::LayoutRequest) placeHeader();
    // The event is only watched, never consumed: the header's own layout still has to receive it.
    return Page::eventFilter(watched, event);
}

// Lays the header over the top strip of the page and moves the scrolled viewport down by the same
// amount. With a top margin of 20 and a header 100 high, the viewport starts at 120. It has to run
// again whenever the header's content or width changes, or the header would cover the question or
// leave a gap.
void EksamenPage::placeHeader()
{
    // The setup and result views put nothing in the header, so the space it took is given back to
    // the viewport.
    if (headerLayout->isEmpty()) {
        header->hide();
        setViewportMargins(0, 0, 0, 0);
        return;
    }
    // Where the column's cards stand, the column's top margin above it.
    const QMargins margins = innerLayout->contentsMargins();
    const int left = viewport()->x() + inner->x() + margins.left();
    const int width = std::max(0, inner->width() - margins.left() - margins.right());
    // The height depends on the width because the task buttons wrap: a narrower page needs more
    // rows of them.
    const int height = header->hasHeightForWidth() ? header->heightForWidth(width) : header->sizeHint().height();
    header->setGeometry(left, margins.top(), width, height);
    setViewportMargins(0, margins.top() + height, 0, 0);
    header->show();
}

// Run at the end of each drawing, once the view's pointers are set. Several pointers are null
// every time, as each view creates only its own widgets, so the list passed on contains nulls.
void EksamenPage::nameParts()
{
    app::nameParts({{body, "body"},
                    {bodyLayout, "bodyLayout"},
                    {header, "header"},
                    {headerLayout, "headerLayout"},
                    {timer, "timer"},
                    {timeLabel, "timeLabel"},
                    {answerEdit, "answerEdit"},
                    {answerNote, "answerNote"},
                    {calcPanel, "calcPanel"},
                    {topicBox, "topicBox"},
                    {countBox, "countBox"},
                    {timeBox, "timeBox"},
                    {startButton, "startButton"},
                    {setupMessage, "setupMessage"},
                    {primaryButton, "primaryButton"},
                    {previousButton, "previousButton"},
                    {handInButton, "handInButton"},
                    {newExamButton, "newExamButton"}});
    // The task buttons share one name; they are told apart by their order.
    for (QPushButton* button : navButtons) button->setObjectName(QStringLiteral("navButton"));
}

// Must come first in every drawing. The pointers are set to null together with emptying the
// layouts, since a pointer left behind would make saveAnswer, tick or onShown work on a widget of
// the old view.
void EksamenPage::clearView()
{
    clearLayout(bodyLayout);
    clearLayout(headerLayout);
    // The header layout is empty at this point, so this hides the header and resets the viewport
    // margins until questionHeader fills it again.
    placeHeader();
    // Whatever is drawn next is built with the current settings and theme, so the pending redraw
    // is settled.
    redrawDue_ = false;
    timeLabel = nullptr;
    answerEdit = nullptr;
    answerNote = nullptr;
    calcPanel = nullptr;
    topicBox = countBox = timeBox = nullptr;
    startButton = primaryButton = previousButton = handInButton = newExamButton = nullptr;
    setupMessage = nullptr;
    navButtons.clear();
}

// ---- setup ----

void EksamenPage::drawSetup()
{
    // No exam runs behind this view, so the clock rests until drawQuestion starts it.
    timer->stop();
    clearView();
    // Undoes the closing done by drawQuestion.
    setRecentResultsClosed(this, false);
    auto* card = new Card(body);
    bodyLayout->addWidget(card);
    card->addCrumb(QStringLiteral("Øv dig"));
    card->addTitle(QStringLiteral("Eksamen"));
    card->addHint(
        QStringLiteral("Et sæt opgaver på tid – ligesom en prøve. Du får ikke at vide undervejs, om svarene "
                       "er rigtige. Når du afleverer (eller tiden løber ud), får du point, facit, tips til "
                       "fejlene og hele løsningen til hver opgave."));
    // The second text given to stateString is the choice used before one has been stored: all
    // topics here, 10 tasks and 20 minutes below.
    topicBox = card->addChoice(QStringLiteral("Emne"), examTopics(), toQ(stateString(kExamTopicKey, "alle")));
    countBox = card->addChoice(
        QStringLiteral("Opgaver"),
        makeChoices({{"5", "5 opgaver"}, {"10", "10 opgaver"}, {"15", "15 opgaver"}, {"20", "20 opgaver"}}),
        toQ(stateString(kExamCountKey, "10")));
    timeBox = card->addChoice(QStringLiteral("Tid"),
                              makeChoices({{"0", "Ingen tidsgrænse"},
                                           {"10", "10 minutter"},
                                           {"20", "20 minutter"},
                                           {"30", "30 minutter"},
                                           {"45", "45 minutter"},
                                           {"60", "60 minutter"}}),
                              toQ(stateString(kExamMinutesKey, "20")));
    startButton = addButton(card, card->addButtonRow(), QStringLiteral("Start eksamen"), Look::primary);
    setupMessage = new SheetView(card);
    setupMessage->hide();
    card->layout->addWidget(setupMessage);

    const std::vector<fl::ExamRecord> history = fl::examHistory();
    if (!history.empty()) {
        auto* view = new SheetView(card);
        view->setMaximumHeight(260);
        card->layout->addWidget(view);
        // The history is captured by value because the builder outlives this function's local
        // list.
        view->setBuilder(
            [history] { return "<h3 class=\"sh\">Dine seneste eksamener</h3>" + fl::examHistoryHtml(history); });
    }
    bodyLayout->addStretch(1);
    // Remembers what this drawing was made from, for onShown to compare with at the next return.
    drawnSetup_ = setupInputs();
    connect(startButton, &QPushButton::clicked, this, [this] { guarded([this] { startExam(); }); });
    nameParts();
    // "Ny eksamen" was pressed with the focus on it: it goes on to the first choice.
    returnFocus(this, topicBox);
}

// Puts the start button back as drawSetup made it, since startExam has disabled it and changed its
// text. Both pointers are tested because they are null in the other views.
void EksamenPage::showSetupFailure(const std::string& text)
{
    if (startButton) {
        startButton->setEnabled(true);
        startButton->setText(QStringLiteral("Start eksamen"));
    }
    if (setupMessage) {
        setupMessage->setSheet(Sheet{htmlMessageBox(text, true), {}, {}});
        setupMessage->show();
    }
}

void EksamenPage::startExam()
{
    // These widgets exist in the setup view alone, so a call from any other view does nothing.
    if (!topicBox || !countBox || !timeBox || !startButton) return;
    const std::string key = toStd(topicBox->currentData().toString());
    const int n = countBox->currentData().toString().toInt();
    const int minutes = timeBox->currentData().toString().toInt();
    // Stored before any task is made, so the choices are remembered even when the making fails.
    dataStore().put(kExamTopicKey, Json(key));
    dataStore().put(kExamCountKey, Json(intToString(n)));
    dataStore().put(kExamMinutesKey, Json(intToString(minutes)));

    // Disabled before the events are processed below: a second click waiting in the queue would
    // otherwise start another exam inside this one.
    startButton->setEnabled(false);
    startButton->setText(QStringLiteral("Laver opgaver…"));
    if (setupMessage) setupMessage->hide();
    // Lets the new button text be painted before the making of tasks holds up the event loop.
    QApplication::processEvents();

    // The parallel lists are emptied together, so nothing of an earlier exam can be paired with a
    // new task.
    tasks.clear();
    answers.clear();
    results.clear();
    sheets.clear();
    try {
        makeTasks(key, n);
    } catch (...) {
        // A half-made exam is dropped, because a non-empty task list would make onShown treat it
        // as running. The exception goes on to guarded, which shows its text in a box as well.
        tasks.clear();
        sheets.clear();
        showSetupFailure(kNoTasks);
        throw;
    }
    // Nothing to ask: the setup view stays, with the start button usable again.
    if (tasks.empty()) {
        showSetupFailure(kNoTasks);
        return;
    }
    // Sized by the tasks made, which can be fewer than n. An empty text is an unanswered task,
    // both for the button marks and for the count in submit.
    answers.assign(tasks.size(), std::string());
    current = 0;
    // Read after the tasks are made, so the time spent making them is not taken from the student.
    startMs = clock();
    endMs = 0;
    // Kept in seconds: 20 minutes become 1200. Zero means no limit, and tick and submit both test
    // for it.
    limitSeconds = minutes * 60;
    // The number wished for is kept beside the number made, so that fewerTasksText can compare
    // them.
    askedCount = n;
    submitted = false;
    category = key;
    drawQuestion();
}

// Appends up to n different tasks in at most 3n attempts; for 10 tasks that is 30. Failed,
// unusable and repeated tasks each use up an attempt, so a topic with only 7 different tasks ends
// with at most 7 instead of looping forever. Exceptions not derived from std::exception are not
// caught here and end the whole start in startExam.
void EksamenPage::makeTasks(const std::string& key, int n)
{
    for (int attempt = 0; attempt < 3 * n && static_cast<int>(tasks.size()) < n; ++attempt) {
        fl::Exercise task;
        Sheet sheet;
        try {
            // The task is made inside the sheet's builder, so the sheet is built around the very
            // call that makes it. A task that is not ok returns an empty text, and its sheet is
            // dropped below.
            sheet = buildSheet([&] {
                task = makeTask(key);
                return task.ok ? task.questionHtml : std::string();
            });
        } catch (const std::exception&) {
            continue;  // a generator that fails uses up its attempt like one that makes nothing
        }
        if (!task.ok) continue;
        const bool repeated =
            std::any_of(tasks.begin(), tasks.end(), [&](const fl::Exercise& kept) { return fl::sameTask(kept, task); });
        if (repeated) continue;
        // Task and sheet are added together, and nothing between the two can skip one of them: the
        // rest of the class finds a task's sheet by the task's index.
        tasks.push_back(std::move(task));
        sheets.push_back(std::move(sheet));
    }
}

// ---- question ----

QWidget* EksamenPage::questionHeader()
{
    // Creates timeLabel and navButtons for the view being drawn, so clearView must have run before
    // it; otherwise the new buttons would be added after the old ones.
    auto* card = new Card(header);
    auto* row = new QHBoxLayout;
    auto* column = new QWidget(card);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);
    auto* crumb = new QLabel(QStringLiteral("Eksamen · ") + toQ(fl::categoryLabel(category)), column);
    setLook(crumb, Look::crumb);
    auto* heading = new QLabel(QStringLiteral("Opgave %1 af %2").arg(current + 1).arg(tasks.size()), column);
    setLook(heading, Look::title);
    columnLayout->addWidget(crumb);
    columnLayout->addWidget(heading);
    row->addWidget(column);
    row->addStretch(1);
    // Left without text here; the tick at the end of drawQuestion fills it in.
    timeLabel = new QLabel(card);
    QFont font = timeLabel->font();
    font.setPointSizeF(13.0);
    font.setWeight(QFont::Bold);
    timeLabel->setFont(font);
    row->addWidget(timeLabel);
    card->layout->addLayout(row);

    // Twenty buttons are wider than a small window: they wrap, and the clock above stays in view.
    auto* nav = new QWidget(card);
    auto* navLayout = new FlowLayout(nav, 6, 6);
    navLayout->setContentsMargins(0, 6, 0, 0);
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        auto* button = new QPushButton(QString::number(i + 1), nav);
        button->setCursor(Qt::PointingHandCursor);
        button->setFixedSize(32, 32);
        setLook(button, Look::examNav);
        // chosen marks the task on screen and filled a task with an answer. The marks are set at
        // drawing, so the button of the current task shows a newly typed answer once the view is
        // redrawn or returned to.
        setLookState(button, LookState::chosen, i == current);
        setLookState(button, LookState::filled, !answers[i].empty());
        navLayout->addWidget(button);
        // Kept in task order, as onShown pairs button i with answer i.
        navButtons.push_back(button);
        // The index is captured by value, since the loop variable is gone when the click comes.
        connect(button, &QPushButton::clicked, this, [this, i] {
            guarded([this, i] {
                saveAnswer();
                goTo(i);
            });
        });
    }
    card->layout->addWidget(nav);
    const std::string fewer = fewerTasksText();
    // Tells the student that the exam is shorter than the one chosen.
    if (!fewer.empty()) card->addLabel(toQ(fewer), Look::crumb);
    return card;
}

QWidget* EksamenPage::taskCard()
{
    // Valid as long as tasks is not changed, which holds while the card is being built.
    const fl::Exercise& task = tasks[current];
    const std::size_t count = tasks.size();
    auto* card = new Card(body);
    card->addCrumb(toQ(task.source));
    card->addTitle(toQ(task.title));
    auto* view = new SheetView(card);
    view->setMinimumHeight(140);
    // The sheet kept since makeTasks is shown, not a new one, so going back to a task shows the
    // same question.
    view->setSheet(sheets[current]);
    card->layout->addWidget(view);

    auto* answerRow = new QHBoxLayout;
    answerEdit = new QLineEdit(card);
    answerEdit->setPlaceholderText(QStringLiteral("Dit svar"));
    // Set before textChanged is connected further down, so putting an earlier answer back does not
    // run the save and the note.
    answerEdit->setText(toQ(answers[current]));
    auto* unit = new QLabel(toQ(task.unit), card);
    unit->setMinimumWidth(44);
    answerRow->addWidget(answerEdit, 1);
    answerRow->addWidget(unit);
    card->layout->addLayout(answerRow);
    // An answer the marking could not read is pointed at while it is typed, never marked wrong.
    answerNote = new QLabel(card);
    answerNote->setWordWrap(true);
    answerNote->setTextFormat(Qt::PlainText);  // it quotes what was typed
    setTone(answerNote, Tone::bad);
    card->layout->addWidget(answerNote);
    // Called once by hand, because an earlier answer that could not be read should have its note
    // from the start.
    showAnswerNote();

    auto* buttons = new QHBoxLayout;
    previousButton = makeButton(QStringLiteral("← Forrige"), card);
    previousButton->setEnabled(current != 0);
    primaryButton =
        makePrimaryButton(current + 1 < count ? QStringLiteral("Næste →") : QStringLiteral("Aflever"), card);
    handInButton = makeButton(QStringLiteral("Aflever nu"), card);
    buttons->addWidget(previousButton);
    buttons->addWidget(primaryButton);
    buttons->addWidget(handInButton);
    buttons->addStretch(1);
    card->layout->addLayout(buttons);
    // The calculator beside is taller: the card's rows stay together at the top.
    card->layout->addStretch(1);

    // Saved at every change and not just on leaving the task, so that a hand-in by the clock
    // includes what was typed last.
    connect(answerEdit, &QLineEdit::textChanged, this, [this] {
        saveAnswer();
        showAnswerNote();
    });
    // Enter does what the main button does: the next task, or handing in on the last one.
    connect(answerEdit, &QLineEdit::returnPressed, primaryButton, &QPushButton::click);
    connect(previousButton, &QPushButton::clicked, this, [this] {
        guarded([this] {
            saveAnswer();
            if (current > 0) goTo(current - 1);
        });
    });
    connect(primaryButton, &QPushButton::clicked, this, [this] {
        guarded([this] {
            saveAnswer();
            // With 10 tasks, current is 9 on the last one, and 9 + 1 reaches the size. The answer
            // is saved first, as both ways out lead to a new view or to marking.
            if (current + 1 >= tasks.size())
                submit(false);
            else
                goTo(current + 1);
        });
    });
    connect(handInButton, &QPushButton::clicked, this, [this] {
        guarded([this] {
            saveAnswer();
            submit(false);
        });
    });
    return card;
}

// Builds the whole view anew for the task at current, also when moving between tasks. The saved
// answers carry over what was typed; the widgets do not.
void EksamenPage::drawQuestion()
{
    clearView();
    // No task to show (an exam that made none): back to the choices.
    if (tasks.empty()) {
        drawSetup();
        return;
    }
    // Keeps the index inside the list. The list is not empty at this point, so the size minus one
    // cannot wrap round to a huge number.
    current = std::min(current, tasks.size() - 1);
    // Results of the calculators are no help to take into a running exam.
    setRecentResultsClosed(this, true);
    headerLayout->addWidget(questionHeader());
    placeHeader();
    auto* split = new SideSplit(body, 700);
    QWidget* card = taskCard();
    card->setParent(split);
    const fl::Exercise& task = tasks[current];
    // taskCard must have run by now, as it creates answerEdit. The lambda reads the member when it
    // is called, not now.
    calcPanel = besideCalculator(split, card, [this] { return answerEdit; });
    calcPanel->setGivenValues(task.givens, task.inputScale);
    bodyLayout->addWidget(split, 1);
    nameParts();

    answerEdit->setFocus(Qt::OtherFocusReason);
    timer->start();
    // Shows the time at once. If the limit has already passed, this call hands the exam in and may
    // replace the whole view, so nothing after it may use the question's widgets.
    tick();
}

void EksamenPage::goTo(std::size_t index)
{
    // The caller must have saved the typed answer already: the redraw replaces the answer field
    // with one filled from answers.
    current = index;
    drawQuestion();
}

void EksamenPage::saveAnswer()
{
    // Does nothing in the views without an answer field. Spaces at the ends are cut, so an answer
    // of spaces alone counts as unanswered.
    if (answerEdit && current < answers.size()) answers[current] = trim(toStd(answerEdit->text()));
}

// Marks the saved text and not the field, so saveAnswer comes first. The note under the field, the
// question before handing in and the final marking all use it and therefore agree on what can be
// read.
fl::CheckResult EksamenPage::checkOf(std::size_t i) const
{
    const fl::Exercise& task = tasks[i];
    return fl::checkAnswer(answers[i], task.answer, task.inputScale, task.unit);
}

// Speaks only of whether the answer can be read. Whether it is right stays hidden until the
// hand-in.
void EksamenPage::showAnswerNote()
{
    if (!answerNote || current >= answers.size()) return;
    const fl::CheckResult r = checkOf(current);
    answerNote->setText(
        r.unreadable ? toQ(fl::unreadableAnswerText(answers[current], tasks[current].unit, r, tasks[current].count))
                     : QString());
    answerNote->setVisible(r.unreadable);
}

std::string EksamenPage::fewerTasksText() const
{
    return fl::fewerTasksText(tasks.size(), askedCount);
}

// Returns true when submit must stop: the student goes back to correct an answer, or the clock
// handed the exam in while the question was open. False means that every answer can be read or
// that the student hands in regardless.
bool EksamenPage::pointAtUnreadable()
{
    // Every answer that reads two ways or cannot be read, named in one question.
    std::vector<std::size_t> unclear;
    // Filled in step with unclear: one holds the task's index, the other the text about it.
    std::vector<QString> named;
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        const fl::CheckResult r = checkOf(i);
        if (!r.unreadable) continue;
        unclear.push_back(i);
        // Markup, so that an answer typed with markup in it shows as typed.
        named.push_back(
            QStringLiteral("Opgave %1: %2")
                .arg(i + 1)
                .arg(toQ(htmlEscape(fl::unreadableAnswerText(answers[i], tasks[i].unit, r, tasks[i].count)))));
    }
    if (unclear.empty()) return false;
    QString text;
    if (named.size() == 1) {
        text = QStringLiteral("<p>") + named.front() + QStringLiteral(" Vil du rette det, før du afleverer?</p>");
    } else {
        for (const QString& one : named) text += QStringLiteral("<p>") + one + QStringLiteral("</p>");
        text += QStringLiteral("<p>Vil du rette dem, før du afleverer?</p>");
    }
    bool fix = false;
    {
        // Tells submit, when the clock calls it from inside this box's event loop, to leave the
        // drawing to this function. The guard takes the flag down even if the box throws; left
        // standing, it would keep later results from being drawn.
        questionOpen_ = true;
        const auto closed = qScopeGuard([this] { questionOpen_ = false; });
        fix = askYesNo(this, QStringLiteral("Aflever"), text);
    }
    // The exam was handed in meanwhile, so the student's reply no longer matters.
    if (submitted) {
        drawResults();
        return true;
    }
    // With several unclear answers the first one is shown; the others are named again at the next
    // hand-in if they still cannot be read.
    if (fix) goTo(unclear.front());
    return fix;
}

// ---- clock and hand-in ----

void EksamenPage::tick()
{
    // The time-up box runs its own event loop; the clock does not fire into it again.
    if (timeUpOpen_) return;
    // Without a time label there is no question on screen, and after the hand-in there is no time
    // left to count.
    if (!timeLabel || submitted) {
        timer->stop();
        return;
    }
    const double elapsed = static_cast<double>(clock() - startMs) / 1000.0;
    // Without a limit the label counts up and the exam never ends by itself.
    if (limitSeconds == 0) {
        timeLabel->setText(QStringLiteral("◷ ") + toQ(fl::formatMinSec(elapsed)));
        return;
    }
    const double remaining = limitSeconds - elapsed;
    timeLabel->setText(QStringLiteral("◷ ") + toQ(fl::formatMinSec(remaining)) + QStringLiteral(" tilbage"));
    // The warning colour comes in the last minute: with a limit of 1200 seconds, 1140 elapsed
    // leaves exactly 60 and no colour, while 1141 leaves 59 and sets it.
    setTone(timeLabel, remaining < 60.0 ? Tone::bad : Tone::none);
    if (remaining > 0.0) return;
    timer->stop();
    timeUpOpen_ = true;
    // The flag has to come down on a throw too, or every later tick would return at the top and
    // the clock would stand still.
    try {
        QMessageBox::information(this, QStringLiteral("Eksamen"), QStringLiteral("Tiden er gået – eksamen afleveres."),
                                 QMessageBox::Ok);
    } catch (...) {
        timeUpOpen_ = false;
        throw;
    }
    timeUpOpen_ = false;
    // The hand-in is forced: no question about unreadable or missing answers may hold it up once
    // the time has run out.
    submit(true);
}

// Hands in once. With force, as the clock does it, both questions are skipped; otherwise
// unreadable answers are asked about first and unanswered tasks after that, and either question
// can stop the hand-in.
void EksamenPage::submit(bool force)
{
    // Once handed in (or with nothing to hand in) there is nothing more to mark or count.
    if (submitted || tasks.empty()) return;
    if (!force && pointAtUnreadable()) return;
    if (!force) {
        const auto missing =
            std::count_if(answers.begin(), answers.end(), [](const std::string& a) { return a.empty(); });
        if (missing > 0) {
            const QString text = QStringLiteral("Du mangler at svare på %1 %2. Vil du aflevere alligevel?")
                                     .arg(missing)
                                     .arg(missing == 1 ? QStringLiteral("opgave") : QStringLiteral("opgaver"));
            bool yes = false;
            {
                // As in pointAtUnreadable, the flag covers just the time the box is open.
                questionOpen_ = true;
                const auto closed = qScopeGuard([this] { questionOpen_ = false; });
                yes = askYesNo(this, QStringLiteral("Aflever"), text);
            }
            // The clock may have handed the exam in while the question was open. Its results
            // are drawn here, out of the question's event loop: drawn inside it, the old view
            // (this button among it) would be freed while its click is still being handled.
            if (submitted) {
                drawResults();
                return;
            }
            if (!yes) return;
        }
    }
    // Set before the marking, so that any further call returns at the top and no answer is
    // recorded twice.
    submitted = true;
    // Past the limit the exam ends at the limit: a late tick or a box left open adds no time.
    endMs = limitSeconds > 0 ? std::min(clock(), startMs + qint64{limitSeconds} * 1000) : clock();
    timer->stop();
    results.clear();
    {
        const StoreBatch oneSave;  // every answer's statistics and the exam's record in one save
        int right = 0;
        for (std::size_t i = 0; i < tasks.size(); ++i) {
            const fl::Exercise& task = tasks[i];
            const fl::CheckResult r = checkOf(i);
            // Unanswered and unreadable tasks are left out of the practice statistics, but they
            // still lower the exam's score, as the record counts all tasks.
            if (!r.empty && !r.unreadable) fl::recordAnswer(task.category, task.subKey, r.correct);
            if (r.correct) ++right;
            // Added for every task, answered or not, so that results keeps the same indexes as
            // tasks.
            results.push_back(r);
        }
        fl::ExamRecord record;
        record.date = todayText();
        record.topic = fl::categoryLabel(category);
        record.right = right;
        record.count = static_cast<std::int32_t>(tasks.size());
        record.time = fl::formatMinSec(static_cast<double>(endMs - startMs) / 1000.0);
        fl::addExamHistory(record);
    }
    if (questionOpen_) return;  // the question's handler draws the results once it is closed
    drawResults();
}

// ---- results ----

std::string EksamenPage::resultHtml(std::size_t i) const
{
    // Needs the results filled by submit. The correct answer is divided by inputScale to be shown
    // in the task's unit: 0.02 with a scale of 0.001 is shown as 20.
    const fl::Exercise& task = tasks[i];
    const fl::CheckResult& r = results[i];
    std::string html = std::string("<p><b>") + (r.correct ? "✓" : "✗") + " Opgave " +
                       intToString(static_cast<int>(i + 1)) + ": " + task.title + "</b> <span class=\"crumb\">" +
                       task.source + "</span></p>";
    html += sheets[i].html();
    // The answer as typed, with the task's unit where the student left it out.
    std::string answer = r.empty ? std::string("– (ikke besvaret)") : htmlEscape(answers[i]);
    // The unit is added only to a readable answer typed without one; an unreadable answer is shown
    // just as it was typed.
    if (!r.empty && !r.unitTyped && !r.unreadable && !task.unit.empty()) answer += " " + task.unit;
    // An answer that cannot be read is wrong in the score: it says so beside it, and why below.
    html += "<p class=\"hint0\">Dit svar: <b>" + answer + "</b>" + (r.unreadable ? " – kunne ikke læses" : "") +
            " · Facit: <b>" + formatQuantity(task.answer / task.inputScale, task.unit) + "</b></p>";
    if (r.unreadable)
        html += htmlMessageBox(
            htmlEscape(fl::unreadableAnswerText(answers[i], task.unit, r, task.count)) + " Svaret tæller som forkert.",
            true);
    // A tip needs a number that was read and found wrong. When mistakeTip has nothing to say, no
    // box is added.
    if (!r.empty && !r.unreadable && !r.correct) {
        const std::string tip = fl::mistakeTip(r.value, task.answer, task);
        if (!tip.empty()) html += "<div class=\"note\"><b>Tip:</b> " + tip + "</div>";
    }
    return html;
}

QWidget* EksamenPage::resultCard(std::size_t i)
{
    auto* card = new Card(body);
    setTone(card, results[i].correct ? Tone::ok : Tone::bad);
    auto* view = new SheetView(card);
    view->setMinimumHeight(60);
    view->setMaximumHeight(500);
    // The task's figures are drawn after the first paint, those out of sight a turn at a time: a
    // hand-in of twenty circuit tasks drew every figure in the click's turn.
    if (host) view->setBackground(&host->background());
    fl::SheetText result = resultHtml(i);
    result.setFigureUses(sheets[i].text.figureUses());  // it shows the task's figures as the task did
    view->setSheet(Sheet{result, sheets[i].figures, sheets[i].maths});
    card->layout->addWidget(view);
    QPushButton* toggle = makeButton(QStringLiteral("Vis løsning"), card);
    card->layout->addWidget(toggle, 0, Qt::AlignLeft);
    // Starts hidden and empty; the solution is built when the student first asks for it.
    auto* area = new ResultArea(host, QStringLiteral("Eksamen"), card);
    area->setMinimumHeight(0);
    area->hide();
    card->layout->addWidget(area);
    // The solution and the sheet are copied into the click handler, so it does not depend on the
    // lists that "Ny eksamen" and startExam clear.
    const fl::SheetText solution = tasks[i].solution;
    connect(toggle, &QPushButton::clicked, this, [this, toggle, area, solution, kept = sheets[i]] {
        guarded([&] {
            // Hiding also empties the area, and the next press builds the solution again.
            if (area->isVisible()) {
                area->hide();
                area->clear();
                toggle->setText(QStringLiteral("Vis løsning"));
                return;
            }
            area->show();
            // The builder holds its own copies instead of references to the handler's. The task's
            // sheet goes along so that the solution's figures can be registered again.
            area->show([solution, kept] { return reregisterFigures(solution, kept); });
            toggle->setText(QStringLiteral("Skjul løsning"));
        });
    });
    return card;
}

// Reads only what submit has left behind and marks nothing itself, so it can be called again for
// the same exam without changing the score or the history.
void EksamenPage::drawResults()
{
    clearView();
    setRecentResultsClosed(this, false);
    const int count = static_cast<int>(tasks.size());
    const int right = static_cast<int>(
        std::count_if(results.begin(), results.end(), [](const fl::CheckResult& r) { return r.correct; }));
    const int percent = examPercent(right, count);

    auto* card = new Card(body);
    bodyLayout->addWidget(card);
    card->addCrumb(QStringLiteral("Eksamen · ") + toQ(fl::categoryLabel(category)) + QStringLiteral(" · tid brugt ") +
                   toQ(fl::formatMinSec(static_cast<double>(endMs - startMs) / 1000.0)));
    card->addTitle(QStringLiteral("Resultat: %1 af %2 rigtige (%3 %)").arg(right).arg(count).arg(percent));
    auto* bar = new QProgressBar(card);
    bar->setRange(0, 100);
    bar->setValue(percent);
    bar->setTextVisible(false);
    bar->setFixedHeight(10);
    card->layout->addWidget(bar);
    card->addLabel(toQ(examVerdict(percent)));
    const std::string fewer = fewerTasksText();
    if (!fewer.empty()) card->addLabel(toQ(fewer), Look::crumb);
    if (percent >= 90) {
        playSuccessSound();
        // The page is given as the timer's context, so the call is dropped if the page is gone
        // before the 150 ms have passed.
        QTimer::singleShot(150, this, [this] { celebrate(this); });
    }
    newExamButton = addButton(card, card->addButtonRow(), QStringLiteral("Ny eksamen"), Look::primary);
    connect(newExamButton, &QPushButton::clicked, this, [this] {
        guarded([this] {
            // The task list is emptied first, as an empty list is what tells onShown and
            // closeQuestion that no exam exists. The other lists are left for startExam to clear.
            tasks.clear();
            submitted = false;
            drawSetup();
        });
    });
    // Bounded by both lists, since resultCard reads the result and the task at the same index.
    for (std::size_t i = 0; i < tasks.size() && i < results.size(); ++i) bodyLayout->addWidget(resultCard(i));
    bodyLayout->addStretch(1);
    nameParts();
    // Handed in from the keyboard: the focus goes on to the results' first button.
    returnFocus(this, newExamButton);
}

}  // namespace app
