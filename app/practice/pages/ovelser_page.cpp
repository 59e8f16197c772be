/*
 * Sets random exercises, judges the typed answer and keeps a running score. A new task starts in
 * next(), which makes the exercise and its question sheet together and hands them to showTask();
 * check() then runs judge(), which counts the task once and puts its feedback in the note. The
 * question, note and solution are all kept in a form that can be built again, so redraw() can
 * follow a settings change without making another task. The topic and both counts live in the data
 * store and are read back when the page is constructed.
 */
#include "practice/pages/ovelser_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

#include "core/format.h"
#include "core/html.h"
#include "core/qt_convert.h"
#include "core/settings.h"
#include "core/store.h"
#include "core/store_keys.h"
#include "core/strings.h"
#include "practice/engine/categories.h"
#include "practice/engine/check_answer.h"
#include "practice/engine/exercise_dispatch.h"
#include "practice/engine/practice_stats.h"
#include "practice/engine/stored_count.h"
#include "practice/pages/practice_layout.h"
#include "widgets/calc_panel.h"
#include "widgets/card.h"
#include "widgets/confetti.h"
#include "widgets/controls.h"
#include "widgets/fade_in.h"
#include "widgets/flow_layout.h"
#include "widgets/page_host.h"
#include "widgets/page_utils.h"
#include "widgets/result_area.h"
#include "widgets/sheet_view.h"
#include "widgets/side_split.h"
#include "widgets/success_sound.h"

namespace app {

const char* const kExerciseTopicKey = "ov_cat";

namespace {

const char* const kRightKey = "ov_right";
const char* const kTotalKey = "ov_total";
// Pairs each key with the kind of value it is read as: the topic as text, both counts as numbers.
const ReadStoreKeys exerciseKeys([] {
    return StoreKeys{{kExerciseTopicKey, readsText}, {kRightKey, readsNumber}, {kTotalKey, readsNumber}};
});

const char* const kNoTask = "Kunne ikke lave en opgave – tryk \"Ny opgave\" igen.";

int storedInt(const char* key)
{
    return fl::storedCount(dataStore().get(key));
}

// The task's question with its source line and title over it, figures kept.
Sheet questionSheet(const fl::Exercise& task, const Sheet& kept)
{
    // A failed task shows the error message alone, whatever the kept sheet holds.
    if (!task.ok) return Sheet{htmlMessageBox(kNoTask, true), {}, {}};
    // Works on a copy so the figures go along with the text. The kept sheet itself stays without
    // the heading, so calling this again on a redraw does not stack a second one on top.
    Sheet sheet = kept;
    sheet.text = "<div class=\"crumb\">" + task.source + "</div><h2>" + task.title + "</h2>" + kept.text;
    return sheet;
}

}  // namespace

// The counts and the topic come from the store before any control exists. No task is made here:
// that waits for onShown().
OvelserPage::OvelserPage(PageHost* pageHost)
    : Page(nullptr),
      host(pageHost),
      rightCount(storedInt(kRightKey)),
      totalCount(storedInt(kTotalKey)),
      topicKey(stateString(kExerciseTopicKey, "alle"))
{
    Card* head = addCard();
    head->addCrumb(QStringLiteral("Øv dig"));
    head->addTitle(QStringLiteral("Øvelser"));
    head->addHint(QStringLiteral(
        "Programmet laver en tilfældig opgave. Regn den – på papir eller med lommeregneren ved siden af – skriv "
        "dit svar og tryk <b>Enter</b>. Bagefter kan du se hele løsningen trin for trin. Vælg \"Mine svage "
        "emner\" for at få flest opgaver i det, du har svært ved."));
    auto* row = new QWidget(head);
    auto* flow = new FlowLayout(row, 8, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    topicCombo = new QComboBox(row);
    topicCombo->setCursor(Qt::PointingHandCursor);
    auto* topicLabel = new QLabel(QStringLiteral("Emne"));
    flow->addWidget(labelledControl(topicLabel, topicCombo, row));
    newButton = makePrimaryButton(QStringLiteral("Ny opgave"), row);
    flow->addWidget(newButton);
    scoreLabel = new QLabel(row);
    setLook(scoreLabel, Look::crumb);
    flow->addWidget(scoreLabel);
    resetButton = makeButton(QStringLiteral("Nulstil"), row);
    flow->addWidget(resetButton);
    statsButton = makeButton(QStringLiteral("Se statistik"), row);
    flow->addWidget(statsButton);
    soundBox = makeSettingBox(QStringLiteral("Lyd ved rigtigt svar"), SettingId::successSound, row);
    flow->addWidget(soundBox);
    head->layout->addWidget(row);
    // The flow row places items at the top: the labels take the buttons' height, text centred.
    for (QLabel* label : {topicLabel, scoreLabel}) {
        label->setMinimumHeight(newButton->sizeHint().height());
        label->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    }

    auto* split = new SideSplit(inner, 700);
    auto* mainPane = new QWidget(split);
    QVBoxLayout* column = exerciseColumn(mainPane);

    taskCard = new Card(mainPane);
    questionView = new SheetView(taskCard);
    questionView->setMinimumHeight(120);
    taskCard->layout->addWidget(questionView);
    auto* answerRow = new QHBoxLayout;
    answerEdit = new QLineEdit(taskCard);
    answerEdit->setPlaceholderText(QStringLiteral("Dit svar"));
    answerRow->addWidget(answerEdit, 1);
    unitLabel = new QLabel(taskCard);
    unitLabel->setMinimumWidth(44);
    answerRow->addWidget(unitLabel);
    checkButton = makePrimaryButton(QStringLiteral("Tjek svar"), taskCard);
    answerRow->addWidget(checkButton);
    taskCard->layout->addLayout(answerRow);
    noteView = new SheetView(taskCard);
    noteView->setMaximumHeight(140);
    noteView->hide();
    taskCard->layout->addWidget(noteView);
    formulaButton = makeButton(QStringLiteral("Vis formlen"), taskCard);
    solutionButton = makeButton(QStringLiteral("Vis løsning"), taskCard);
    newTaskButton = makeButton(QStringLiteral("Ny opgave"), taskCard);
    addButtonRow(taskCard, {formulaButton, solutionButton, newTaskButton});
    column->addWidget(taskCard);
    resultArea = new ResultArea(host, QStringLiteral("Øvelse"), mainPane);
    column->addWidget(resultArea, 1);

    calcPanel = besideCalculator(split, mainPane, [this] { return answerEdit; });
    addWidget(split, 1);
    // Tests find the parts by these names.
    nameParts({{topicCombo, "topicCombo"},
               {scoreLabel, "scoreLabel"},
               {questionView, "questionView"},
               {answerEdit, "answerEdit"},
               {unitLabel, "unitLabel"},
               {noteView, "noteView"},
               {formulaButton, "formulaButton"},
               {resultArea, "resultArea"},
               {calcPanel, "calcPanel"},
               {soundBox, "soundBox"},
               {newButton, "newButton"},
               {newTaskButton, "newTaskButton"},
               {resetButton, "resetButton"},
               {statsButton, "statsButton"},
               {checkButton, "checkButton"},
               {solutionButton, "solutionButton"}});

    topicList(topicCombo, topicKey);
    // A stored topic no longer offered is not used behind the box's back: the shown one is.
    topicKey = toStd(topicCombo->currentData().toString());

    // Connected only after the box is filled and its index set. Earlier, those steps would have
    // fired this handler, storing a topic and making a task while the page was still being built.
    connect(topicCombo, &QComboBox::currentIndexChanged, this, [this] {
        topicKey = toStd(topicCombo->currentData().toString());
        dataStore().put(kExerciseTopicKey, Json(topicKey));
        next();
    });
    connect(newButton, &QPushButton::clicked, this, &OvelserPage::next);
    connect(newTaskButton, &QPushButton::clicked, this, &OvelserPage::next);
    // Clears the counts but not the streak or the current task's counted mark, so a task already
    // judged adds nothing to the fresh score. updateScore() also stores the zeros.
    connect(resetButton, &QPushButton::clicked, this, [this] {
        rightCount = 0;
        totalCount = 0;
        updateScore();
    });
    connect(statsButton, &QPushButton::clicked, this, [this] { host->navigate(QStringLiteral("statistik")); });
    connect(checkButton, &QPushButton::clicked, this, &OvelserPage::check);
    connect(answerEdit, &QLineEdit::returnPressed, this, &OvelserPage::check);
    connect(formulaButton, &QPushButton::clicked, this, &OvelserPage::showFormula);
    connect(solutionButton, &QPushButton::clicked, this, &OvelserPage::showSolution);

    // Besides filling the label, this writes both counts straight back to the store.
    updateScore();
}

// Each entry carries its topic key as item data, and that key is what gets stored and compared;
// the label is only for reading. If currentKey is not among the entries, the first one, "alle", is
// selected.
void OvelserPage::topicList(QComboBox* combo, const std::string& currentKey)
{
    combo->clear();
    combo->addItem(QStringLiteral("Alt blandet"), QStringLiteral("alle"));
    combo->addItem(QStringLiteral("Mine svage emner"), QStringLiteral("svag"));
    for (const char* key : {"el", "tf", "ma", "dc", "ac"})
        if (fl::isCategoryAvailable(key)) combo->addItem(toQ(fl::categoryLabel(key)), QString::fromLatin1(key));
    const std::vector<std::string> open = fl::exerciseCategories();
    // The outer loop over prefixes fixes the order of the groups, whatever order the open
    // categories come in. A category matching none of these prefixes is not listed, so a new group
    // needs its prefix added here. The leading spaces indent the entries under the main topics.
    for (const std::string prefix : {"sub:El-lære|", "sub:Trefaset|", "sub:Matematik|", "circ:dc|", "circ:ac|"})
        for (const std::string& key : open)
            if (startsWith(key, prefix)) combo->addItem(toQ("   " + fl::categoryDisplayName(key, true)), toQ(key));
    // Sizes the box from a fixed minimum of characters rather than from its longest label, so long
    // topic names do not stretch the row.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(16);
    const int found = combo->findData(toQ(currentKey), Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo->setCurrentIndex(found >= 0 ? found : 0);
}

void OvelserPage::next()
{
    fl::Exercise made;
    try {
        // The exercise is generated inside the sheet's producer, so the question text and the
        // figures kept with it come from the same run. The task itself is passed out through the
        // captured reference.
        taskSheet = buildSheet([this, &made] {
            made = fl::makeExercise(topicKey);
            return made.ok ? made.questionHtml : std::string();
        });
    } catch (const std::exception&) {
        // Both are reset together, so a half-made task is never paired with an older sheet.
        made = fl::Exercise{};
        taskSheet = Sheet{};
    }
    task = std::move(made);
    showTask();
}

// Clears what belonged to the previous task before showing the new one: solution, note, typed
// answer and calculator.
void OvelserPage::showTask()
{
    resultArea->clear();
    noteView->hide();
    // Dropped along with the note, so a later redraw has no old feedback to rebuild.
    noteProducer_ = nullptr;
    answerEdit->clear();
    calcPanel->reset();
    calcPanel->setGivenValues(task.ok ? task.givens : std::vector<fl::ToolValue>{}, task.inputScale);
    questionView->setSheet(questionSheet(task, taskSheet));
    if (!task.ok) return;
    unitLabel->setText(toQ(task.unit));
    // Some tasks have no equation, and the button would then have nothing to show.
    formulaButton->setVisible(!task.equationHtml.empty());
    answerEdit->setFocus(Qt::OtherFocusReason);
    // The new task from its top, as far down as the answer field the focus is in.
    scrollIntoView(taskCard, answerEdit);
}

// Wraps judge() so that an exception while checking becomes a message in the note instead of
// escaping into Qt's event handling.
void OvelserPage::check()
{
    try {
        judge();
    } catch (const std::exception& e) {
        // The message is copied into the producer because the exception is gone by the time a
        // redraw runs it again.
        showNote(
            [what = std::string(e.what())] {
                return htmlMessageBox(
                    "Dit svar kunne ikke tjekkes. <span class=\"crumb\">" + htmlEscape(what) + "</span>", true);
            },
            false);
    }
}

void OvelserPage::judge()
{
    if (!task.ok) return;
    const std::string text = trim(toStd(answerEdit->text()));
    if (text.empty()) return;
    const fl::CheckResult r = fl::checkAnswer(text, task.answer, task.inputScale, task.unit);
    // Only the first readable answer counts. Answering wrong and then right on one task raises the
    // total by 1 and leaves the right count alone, though the second answer still gets its
    // feedback. An unreadable answer leaves the task open for counting.
    if (!r.unreadable && !task.counted) {
        ++totalCount;
        if (r.correct) ++rightCount;
        task.counted = true;
        updateScore();
        fl::recordAnswer(task.category, task.subKey, r.correct);
        streak = r.correct ? streak + 1 : 0;
        if (r.correct) {
            playSuccessSound();
            // Fires at 5, 10, 15 and so on correct in a row. The streak is at least 1 here, so the
            // zero left by a wrong answer cannot trigger it.
            if (streak % 5 == 0) celebrate(this);
        }
    }
    // The numbers in the feedback follow the display settings, so the note keeps how it was made.
    const fl::Exercise judged = task;
    // Everything is captured by value, so the feedback can be rebuilt later without reading the
    // answer field or the current task. Only a correct answer fades in.
    showNote(
        [text, r, judged] {
            return fl::answerFeedbackHtml(text, r, judged, "lidt afrundingsforskel – det præcise facit er ",
                                          "Vis løsning");
        },
        r.correct);
}

void OvelserPage::showFormula()
{
    if (!task.ok) return;
    const std::string equation = task.equationHtml;
    showNote([equation] { return "<div class=\"note\">Formlen: " + equation + "</div>"; }, false);
}

// Shared by feedback, formula and error message, so each new note replaces the last. The producer
// is stored, not just its result, so that redraw() can run it again.
void OvelserPage::showNote(SheetProducer producer, bool fade)
{
    noteProducer_ = std::move(producer);
    noteView->setSheet(buildSheetOrMessage(noteProducer_));
    noteView->show();
    scrollIntoView(noteView);
    if (fade) fadeIn(noteView);
}

void OvelserPage::showSolution()
{
    if (!task.ok) return;
    // Holds its own copies of the solution and the question's sheet, so rebuilding the result area
    // does not depend on the page's current task. The kept figures are registered again on each
    // run because the solution is built as a separate sheet.
    resultArea->show([solution = task.solution, kept = taskSheet] {
        return fl::exerciseSolutionHtml(reregisterFigures(solution, kept));
    });
    scrollToWidget(resultArea);
}

void OvelserPage::updateScore()
{
    dataStore().put(kRightKey, Json(rightCount));
    dataStore().put(kTotalKey, Json(totalCount));
    QString percent;
    // Skipped at a total of 0, which would divide by zero. The 100.0 forces floating point before
    // rounding: 2 of 3 gives 66.67 and shows 67, where whole-number division would give 66.
    if (totalCount > 0) percent = QStringLiteral(" (%1 %)").arg(std::lround(rightCount * 100.0 / totalCount));
    scoreLabel->setText(QStringLiteral("Rigtige: <b>%1</b> af %2%3").arg(rightCount).arg(totalCount).arg(percent));
}

// Picks up a topic that was stored while another page was showing. If the topic is unchanged, a
// usable task stays as it was, along with anything typed; otherwise a new one is made.
void OvelserPage::onShown()
{
    std::string key = stateString(kExerciseTopicKey, topicKey);
    const int found = topicCombo->findData(toQ(key), Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A key the box does not offer (a topic switched off since) leaves the shown topic in charge.
    if (found < 0) key = topicKey;
    if (key == topicKey) {
        if (task.ok)
            answerEdit->setFocus(Qt::OtherFocusReason);
        else
            next();
        return;
    }
    topicKey = key;
    {
        // Without the block, changing the index would run the combo's handler, which calls next()
        // itself, and the call below would then make a second task.
        const QSignalBlocker block(topicCombo);
        topicCombo->setCurrentIndex(found);
    }
    next();
}

void OvelserPage::redraw()
{
    questionView->setSheet(questionSheet(task, taskSheet));
    // Asks whether the note is shown within its card, not on screen, so it is rebuilt even when
    // the settings change while this page is hidden.
    if (noteProducer_ && noteView->isVisibleTo(taskCard)) noteView->setSheet(buildSheetOrMessage(noteProducer_));
    resultArea->view()->rebuild();
    calcPanel->refresh();
}

void OvelserPage::onSettingsChanged()
{
    redraw();
}

}  // namespace app
