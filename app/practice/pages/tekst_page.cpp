/*
 * Gives the student one worded problem at a time and judges its parts separately. next() is where
 * a problem begins: it makes the problem and its story sheet, throws away the old rows and builds
 * one row per part. The rows, their four widget lists and problem.parts share one index, which the
 * signal handlers carry into check() and showHint(). Judging writes its outcome back into the
 * part, from which the score, the hint and later feedback are made. currentPart links the rows to
 * the calculator, and onShown() decides whether a returning student keeps the problem or gets a
 * new one.
 */
#include "practice/pages/tekst_page.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/format.h"
#include "core/html.h"
#include "core/qt_convert.h"
#include "core/store.h"
#include "core/store_keys.h"
#include "core/strings.h"
#include "formulas/lookups.h"
#include "practice/engine/check_answer.h"
#include "practice/engine/exercise.h"
#include "practice/engine/practice_stats.h"
#include "practice/engine/tekst_task.h"
#include "practice/pages/practice_layout.h"
#include "widgets/calc_panel.h"
#include "widgets/card.h"
#include "widgets/flow_layout.h"
#include "widgets/controls.h"
#include "widgets/page_host.h"
#include "widgets/page_utils.h"
#include "widgets/result_area.h"
#include "widgets/sheet_view.h"
#include "widgets/side_split.h"

namespace app {

// The extern declaration in the header gives this constant external linkage; a const pointer
// defined at namespace scope without it would be visible in this file only.
const char* const kWordProblemKindKey = "tx_tpl";

namespace {

const ReadStoreKeys wordProblemKeys([] { return StoreKeys{{kWordProblemKindKey, readsText}}; });

// The record the mistake diagnosis reads, made for one part of the problem.
fl::Exercise tipTask(const fl::TekstTask& problem, const fl::TekstPart& part)
{
    // The answer stays in the unit of part.value and the scale goes along beside it: with a value
    // of 0.00007 and a scale of 0.000001, the student is expected to type 70.
    fl::Exercise e;
    e.title = problem.title;
    e.questionHtml = problem.story + " " + part.question;
    e.unit = part.shownUnit;
    e.category = "tekst:" + problem.id;
    e.givens = problem.givens;
    e.answer = part.value;
    e.inputScale = part.scale;
    e.count = part.count();
    return e;
}

}  // namespace

// Builds the fixed widgets only. No problem exists until onShown() finds problem.ok false and
// calls next(), so the part rows start out empty.
TekstPage::TekstPage(PageHost* pageHost)
    : Page(nullptr), host(pageHost), keyOpen([](const std::string& key) { return fl::isKeyOpen(key); })
{
    Card* head = addCard();
    head->addCrumb(QStringLiteral("Øv dig"));
    head->addTitle(QStringLiteral("Tekstopgaver"));
    head->addHint(QStringLiteral(
        "Opgaver som til en prøve: læs teksten, find de opgivne tal, og regn delopgaverne i rækkefølge – ofte skal "
        "du bruge dit svar fra den forrige. Skriv dit svar på hver del, og tryk Tjek. Bagefter kan du se hele "
        "løsningen trin for trin."));
    // The choices wrap onto further rows in a narrow window.
    auto* rowHolder = new QWidget(head);
    auto* row = new FlowLayout(rowHolder, 8, 6);
    row->setContentsMargins(0, 0, 0, 0);
    kindCombo = new QComboBox(head);
    kindCombo->setCursor(Qt::PointingHandCursor);
    kindCombo->addItem(QStringLiteral("Alle slags"), QStringLiteral("alle"));
    // The list is filled once, here, by fl::isKeyOpen; replacing keyOpen later changes what next()
    // can make but not the entries offered.
    for (const fl::TekstKind& kind : fl::textTaskRegistry())
        if (fl::isKeyOpen("tekst:" + kind.id)) kindCombo->addItem(toQ(kind.title), toQ(kind.id));
    kindCombo->setCurrentIndex(0);
    row->addWidget(labelledControl(new QLabel(QStringLiteral("Emne")), kindCombo, rowHolder));
    newButton = makePrimaryButton(QStringLiteral("Ny opgave"), head);
    row->addWidget(newButton);
    scoreLabel = new QLabel(head);
    setLook(scoreLabel, Look::crumb);
    row->addWidget(scoreLabel);
    head->layout->addWidget(rowHolder);

    auto* split = new SideSplit(inner, 700);
    auto* mainPane = new QWidget(split);
    QVBoxLayout* column = exerciseColumn(mainPane);
    taskCard = new Card(mainPane);
    storyView = new SheetView(taskCard);
    storyView->setMaximumHeight(170);
    taskCard->layout->addWidget(storyView);
    partsBox = new QWidget(taskCard);
    partsLayout = new QVBoxLayout(partsBox);
    partsLayout->setContentsMargins(0, 0, 0, 0);
    partsLayout->setSpacing(10);
    taskCard->layout->addWidget(partsBox);
    solutionButton = makeButton(QStringLiteral("Vis hele løsningen"), taskCard);
    newTaskButton = makeButton(QStringLiteral("Ny opgave"), taskCard);
    addButtonRow(taskCard, {solutionButton, newTaskButton});
    column->addWidget(taskCard);
    resultArea = new ResultArea(host, QStringLiteral("Tekstopgave"), mainPane);
    column->addWidget(resultArea, 1);
    // The field is looked up at the moment the calculator asks, because next() replaces the rows.
    // currentPart may lie past the end, for example 2 when the new problem has two parts, and then
    // there is no field to write into.
    calcPanel = besideCalculator(split, mainPane, [this]() -> QLineEdit* {
        return currentPart < answerEdits.size() ? answerEdits[currentPart] : nullptr;
    });
    addWidget(split, 1);
    // Tests find the parts by these names.
    nameParts({{kindCombo, "kindCombo"},
               {scoreLabel, "scoreLabel"},
               {storyView, "storyView"},
               {partsBox, "partsBox"},
               {partsLayout, "partsLayout"},
               {resultArea, "resultArea"},
               {calcPanel, "calcPanel"},
               {newButton, "newButton"},
               {newTaskButton, "newTaskButton"},
               {solutionButton, "solutionButton"}});

    // Connected after the list is filled, so adding the entries neither overwrites the stored kind
    // nor makes a problem.
    connect(kindCombo, &QComboBox::currentIndexChanged, this, [this] {
        dataStore().put(kWordProblemKindKey, Json(toStd(kindCombo->currentData().toString())));
        next();
    });
    connect(newButton, &QPushButton::clicked, this, &TekstPage::next);
    connect(newTaskButton, &QPushButton::clicked, this, &TekstPage::next);
    connect(solutionButton, &QPushButton::clicked, this, &TekstPage::showSolution);
}

// Replaces the whole exercise. The old solution is cleared first, and the rows are built last
// because they read the finished problem.
void TekstPage::next()
{
    resultArea->clear();
    const std::string kind = toStd(kindCombo->currentData().toString());
    // The problem is made inside the sheet's builder so that figures and formula images registered
    // on the way belong to storySheet, which showSolution() needs later.
    storySheet = buildSheetOrMessage([this, kind] {
        // Emptied before the call: if makeTextTask() throws, the assignment below does not happen
        // and the previous problem must not remain under a new story.
        problem = fl::TekstTask{};
        problem = fl::makeTextTask(kind, keyOpen);
        // Two failures are told apart. With every kind closed another press cannot help, so the
        // message does not suggest one; otherwise a retry may succeed.
        if (!problem.ok && !fl::anyTextKindOpen(keyOpen))
            return htmlMessageBox(
                "Tekstopgaverne er slået fra af din lærer, så der er ingen at regne lige nu. De "
                "kommer tilbage, når læreren slår dem til igen.",
                true);
        if (!problem.ok) return htmlMessageBox("Kunne ikke lave en opgave – tryk \"Ny opgave\" igen.", true);
        return "<h2>" + problem.title + "</h2><div class=\"txstory\">" + keepQuantitiesTogether(problem.story) +
               "</div>";
    });
    storyView->setSheet(storySheet);
    // The four lists hold plain pointers into these rows and must be emptied together with the
    // layout, or check() and eventFilter() would work on the rows of the previous problem.
    clearLayout(partsLayout);
    answerEdits.clear();
    feedbackViews.clear();
    checkButtons.clear();
    hintButtons.clear();
    calcPanel->reset();
    // A failed problem hands over an empty list, so the givens of the one before do not stay on
    // offer.
    calcPanel->setGivenValues(problem.ok ? problem.givens : std::vector<fl::ToolValue>{}, 1.0);
    if (problem.ok)
        for (std::size_t i = 0; i < problem.parts.size(); ++i) addPartRow(i);
    updateScore();
    // The new task from its top, as far down as its first answer field, which takes the focus;
    // a student choosing the kind of task by the keyboard stays in the list.
    if (answerEdits.empty() || kindCombo->hasFocus()) return;
    // When the field gains the focus, eventFilter() also sets currentPart to 0, so the calculator
    // follows to the new problem.
    answerEdits.front()->setFocus(Qt::OtherFocusReason);
    scrollIntoView(taskCard, answerEdits.front());
}

// Must be called for 0, 1, 2 and so on in order: push_back() puts the widgets at the next free
// place, and the handlers captured below use i as that place.
void TekstPage::addPartRow(std::size_t i)
{
    const fl::TekstPart& part = problem.parts[i];
    auto* rowWidget = new QWidget(partsBox);
    auto* rowLayout = new QVBoxLayout(rowWidget);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(4);
    rowLayout->addWidget(makeRichLabel(toQ("<b>" + part.letter + ")</b> " + part.question), rowWidget));
    auto* answerRow = new QHBoxLayout;
    auto* edit = new QLineEdit(rowWidget);
    edit->setPlaceholderText(QStringLiteral("Dit svar"));
    answerRow->addWidget(edit, 1);
    auto* unit = new QLabel(toQ(part.shownUnit), rowWidget);
    unit->setMinimumWidth(52);
    answerRow->addWidget(unit);
    QPushButton* checkButton = makePrimaryButton(QStringLiteral("Tjek"), rowWidget);
    QPushButton* hintButton = makeButton(QStringLiteral("Hint"), rowWidget);
    answerRow->addWidget(checkButton);
    answerRow->addWidget(hintButton);
    rowLayout->addLayout(answerRow);
    auto* feedback = new SheetView(rowWidget);
    feedback->setMaximumHeight(120);
    feedback->hide();
    rowLayout->addWidget(feedback);
    partsLayout->addWidget(rowWidget);
    nameParts(
        {{edit, "answerEdit"}, {feedback, "feedbackView"}, {checkButton, "checkButton"}, {hintButton, "hintButton"}});
    answerEdits.push_back(edit);
    feedbackViews.push_back(feedback);
    checkButtons.push_back(checkButton);
    hintButtons.push_back(hintButton);

    connect(edit, &QLineEdit::returnPressed, this, [this, i] { check(i); });
    // Clicking the button need not focus the field, so the part is made current here; Enter comes
    // from a field that already did so by taking the focus.
    connect(checkButton, &QPushButton::clicked, this, [this, i] {
        currentPart = i;
        check(i);
    });
    connect(hintButton, &QPushButton::clicked, this, [this, i] { showHint(i); });
    edit->installEventFilter(this);
}

// Only gaining the focus is noted, not losing it, so currentPart still names the part while the
// student works in the calculator. The event is passed on, as the field needs it too.
bool TekstPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        for (std::size_t i = 0; i < answerEdits.size(); ++i)
            if (answerEdits[i] == watched) currentPart = i;
    return Page::eventFilter(watched, event);
}

// Keeps exceptions from leaving a slot, which Qt does not support, and reports them in the part's
// own row. The index is tested again because showFeedback() does not test it.
void TekstPage::check(std::size_t i)
{
    try {
        judge(i);
    } catch (const std::exception& e) {
        if (i < feedbackViews.size())
            showFeedback(
                i, htmlMessageBox(
                       "Dit svar kunne ikke tjekkes. <span class=\"crumb\">" + htmlEscape(e.what()) + "</span>", true));
    }
}

// An empty answer changes neither feedback nor score. An unreadable one gets feedback but is not
// counted. The first readable one is recorded in the statistics, once per part: wrong and then
// right leaves one wrong answer there, while the score still goes up.
void TekstPage::judge(std::size_t i)
{
    if (!problem.ok || i >= problem.parts.size() || i >= answerEdits.size()) return;
    fl::TekstPart& part = problem.parts[i];
    part.typed = toStd(answerEdits[i]->text());
    const fl::CheckResult r = fl::checkAnswer(part.typed, part.value, part.scale, part.shownUnit);
    if (r.empty) return;
    if (!r.unreadable) {
        if (!part.counted) {
            part.counted = true;
            fl::recordAnswer("tekst:" + problem.id, "", r.correct);
        }
        // Set but not taken back, so a wrong answer typed after a right one does not lower the
        // score.
        if (r.correct) part.right = true;
    }
    // Stored without any hint, so showHint() can put the hint above it repeatedly without hints
    // piling up, and the next check removes the hint.
    part.feedbackHtml = fl::answerFeedbackHtml(part.typed, r, tipTask(problem, part), "det præcise svar er ", "Hint");
    showFeedback(i, part.feedbackHtml);
    updateScore();
}

void TekstPage::showHint(std::size_t i)
{
    currentPart = i;
    if (!problem.ok || i >= problem.parts.size() || i >= feedbackViews.size()) return;
    const fl::TekstPart& part = problem.parts[i];
    showFeedback(i, "<div class=\"note\"><b>Hint:</b> " + part.hint + "</div>" + part.feedbackHtml);
}

// The caller must have checked i. The view starts hidden in a new row, so it is shown before the
// page scrolls to it.
void TekstPage::showFeedback(std::size_t i, const std::string& html)
{
    feedbackViews[i]->setSheet(buildSheetOrMessage([html] { return html; }));
    feedbackViews[i]->show();
    scrollIntoView(feedbackViews[i]);
}

void TekstPage::showSolution()
{
    if (!problem.ok) return;
    // The producer owns copies of the problem and its sheet, so running it again does not depend
    // on what the page holds by then. The kept sheet supplies the figures that the solution's HTML
    // refers to.
    resultArea->show(
        [copy = problem, kept = storySheet] { return reregisterFigures(fl::solutionCardHtml(copy), kept); });
    scrollToWidget(resultArea);
}

void TekstPage::updateScore()
{
    if (!problem.ok) {
        scoreLabel->clear();
        return;
    }
    int right = 0;
    for (const fl::TekstPart& part : problem.parts) right += part.right ? 1 : 0;
    // Each arg() fills the lowest-numbered place still open, so the count of right parts has to
    // come first: 2 and 3 give "Rigtige: 2 af 3 dele".
    scoreLabel->setText(
        QStringLiteral("Rigtige: <b>%1</b> af %2 dele").arg(right).arg(static_cast<int>(problem.parts.size())));
}

// Takes up a kind stored elsewhere, such as by a link on the statistics page. A stored kind that
// is not in the list is ignored, and an unchanged kind keeps the problem and the typed answers.
void TekstPage::onShown()
{
    const std::string key = stateString(kWordProblemKindKey, "alle");
    const int found = kindCombo->findData(toQ(key), Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found >= 0 && found != kindCombo->currentIndex()) {
        {
            // Unblocked, the change would run the combo's handler, which calls next() itself, and
            // the call below would then throw that problem away for a second one.
            const QSignalBlocker block(kindCombo);
            kindCombo->setCurrentIndex(found);
        }
        next();
    } else if (!problem.ok) {
        next();
    } else {
        focusFirstEmptyField(taskCard);
    }
}

// Does not go through next(), so a change of settings leaves the problem, the rows and the typed
// answers as they are.
void TekstPage::onSettingsChanged()
{
    resultArea->view()->rebuild();
}

}  // namespace app
