#pragma once
// The exercise page "ovelser": one generated task at a time from a chosen topic, the typed answer
// judged with a tip, a running score, statistics, a streak reward and the worked solution, with
// the small calculator beside it.

#include <string>

#include "practice/engine/exercise.h"
#include "widgets/page.h"
#include "widgets/sheet.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace app {

class CalcPanel;
class Card;
class PageHost;
class ResultArea;
class SheetView;

// The store key of the exercise topic last chosen, which the statistics page also sets.
extern const char* const kExerciseTopicKey;  // "ov_cat"

class OvelserPage : public Page {
    Q_OBJECT
public:
    explicit OvelserPage(PageHost* pageHost);

    // Fills any combo box with the topics (data: the category key) and selects currentKey, or the
    // first item when no item carries it. The worksheet page uses it too.
    static void topicList(QComboBox* combo, const std::string& currentKey);

    void next();
    void showTask();
    void check();
    void showSolution();
    void updateScore();

    void onShown() override;
    void onSettingsChanged() override;

    PageHost* host;
    int rightCount = 0;
    int totalCount = 0;
    int streak = 0;
    std::string topicKey;
    fl::Exercise task;
    Sheet taskSheet;

private:
    // The parts a user works with; tests find each by its object name, the field's name (the
    // task's card keeps the name of every card).
    QComboBox* topicCombo = nullptr;
    QLabel* scoreLabel = nullptr;
    Card* taskCard = nullptr;
    SheetView* questionView = nullptr;
    QLineEdit* answerEdit = nullptr;
    QLabel* unitLabel = nullptr;
    SheetView* noteView = nullptr;
    QPushButton* formulaButton = nullptr;
    ResultArea* resultArea = nullptr;
    CalcPanel* calcPanel = nullptr;
    QCheckBox* soundBox = nullptr;
    QPushButton* newButton = nullptr;      // in the page card
    QPushButton* newTaskButton = nullptr;  // in the task card
    QPushButton* resetButton = nullptr;
    QPushButton* statsButton = nullptr;
    QPushButton* checkButton = nullptr;
    QPushButton* solutionButton = nullptr;

    // check() without its boundary.
    void judge();
    // Shows the note view with what producer makes; kept so a settings change draws it again.
    void showNote(SheetProducer producer, bool fade);
    void showFormula();
    // The question sheet, the note and an open solution drawn again under the current settings;
    // the typed answer stays.
    void redraw();

    SheetProducer noteProducer_;
};

}  // namespace app
