#pragma once
// The timed exam: a set of distinct tasks shown one at a time without feedback, a clock that
// counts down (or up without a limit), a hand-in that marks, counts and records the exam once,
// and the results with the mark, the answer, a tip and the worked solution of every task.

#include <QtGlobal>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "practice/engine/check_answer.h"
#include "practice/engine/exercise.h"
#include "widgets/page.h"
#include "widgets/sheet.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QVBoxLayout;

namespace app {

class CalcPanel;
class PageHost;
class SheetView;

// Rounded percentage of right answers; 0 for no tasks.
int examPercent(int right, int count);
// The verdict under the score.
std::string examVerdict(int percent);

class EksamenPage : public Page {
public:
    explicit EksamenPage(PageHost* host);

    void onShown() override;
    void onSettingsChanged() override;
    void onThemeChanged() override;
    // While an exam runs: closing the window would end it unmarked and unrecorded.
    QString closeQuestion() const override;

    // Hands the exam in; without force unanswered tasks are asked about first. Runs once per
    // exam however often it is called, also when the clock hands in while the question is open.
    void submit(bool force);
    // One step of the clock.
    void tick();
    // Starts an exam from the setup view's choices, as its button does.
    void startExam();

    PageHost* host;
    std::vector<fl::Exercise> tasks;
    std::vector<std::string> answers;
    std::vector<fl::CheckResult> results;
    std::size_t current = 0;
    qint64 startMs = 0;
    qint64 endMs = 0;
    int limitSeconds = 0;
    int askedCount = 0;  // tasks chosen; fewer distinct ones may have been made
    bool submitted = false;
    std::string category;
    std::vector<Sheet> sheets;

    // What makes one task and what tells the time; tests put their own here.
    std::function<fl::Exercise(const std::string&)> makeTask;
    std::function<qint64()> clock;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The page's parts. Each one there has its field's name as its object name (each task button
    // "navButton"), by which tests find it; those of a view are null while it is not shown.
    QWidget* body = nullptr;
    QVBoxLayout* bodyLayout = nullptr;
    // Over the view while a question is shown: the clock and the task buttons stay at the top
    // while the task and the calculator scroll under them.
    QWidget* header = nullptr;
    QVBoxLayout* headerLayout = nullptr;
    QTimer* timer = nullptr;
    QLabel* timeLabel = nullptr;
    QLineEdit* answerEdit = nullptr;
    QLabel* answerNote = nullptr;  // why the typed answer cannot be read; hidden when it can
    CalcPanel* calcPanel = nullptr;
    QComboBox* topicBox = nullptr;
    QComboBox* countBox = nullptr;
    QComboBox* timeBox = nullptr;
    QPushButton* startButton = nullptr;
    SheetView* setupMessage = nullptr;
    QPushButton* primaryButton = nullptr;
    QPushButton* previousButton = nullptr;
    QPushButton* handInButton = nullptr;
    std::vector<QPushButton*> navButtons;
    QPushButton* newExamButton = nullptr;

    // Names the parts of the view just drawn.
    void nameParts();
    // The header over the column, and the view below it.
    void placeHeader();
    void drawSetup();
    void drawQuestion();
    void drawResults();
    void clearView();
    void saveAnswer();
    void goTo(std::size_t index);
    void makeTasks(const std::string& key, int n);
    void showSetupFailure(const std::string& text);
    // Runs a user action; what it throws is shown in a box instead of leaving the slot.
    void guarded(const std::function<void()>& action);
    QWidget* questionHeader();
    QWidget* taskCard();
    QWidget* resultCard(std::size_t i);
    std::string resultHtml(std::size_t i) const;
    fl::CheckResult checkOf(std::size_t i) const;
    void showAnswerNote();
    // "Emnet gav kun 14 forskellige opgaver – du bad om 20."; "" when all were made.
    std::string fewerTasksText() const;
    // Asks about the first answer that cannot be read; true when the student goes to fix it (or
    // the clock handed in meanwhile) and the hand-in stops here.
    bool pointAtUnreadable();

    bool redrawDue_ = false;     // a setting or the theme changed since the view was drawn
    std::string drawnSetup_;     // what the setup view was drawn from (setupInputs)
    bool timeUpOpen_ = false;    // the "time is up" box is showing
    bool questionOpen_ = false;  // the question about unanswered tasks is showing
};

}  // namespace app
