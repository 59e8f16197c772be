#pragma once
// The word-problem page "tekstopgaver": a story with lettered parts, each with its own answer
// field, check, hint and feedback, the whole worked solution on request and the small calculator,
// which writes into the part whose field last had the focus.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "practice/engine/tekst_task.h"
#include "widgets/page.h"
#include "widgets/sheet.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace app {

class CalcPanel;
class Card;
class PageHost;
class ResultArea;
class SheetView;

// The store key of the kind of word problem last chosen, which the statistics page also sets.
extern const char* const kWordProblemKindKey;  // "tx_tpl"

class TekstPage : public Page {
    Q_OBJECT
public:
    explicit TekstPage(PageHost* pageHost);

    void next();
    void check(std::size_t part);
    void updateScore();
    bool eventFilter(QObject* watched, QEvent* event) override;

    void onShown() override;
    void onSettingsChanged() override;

    PageHost* host;
    // Whether a practice key is open; tests switch kinds off here.
    std::function<bool(const std::string&)> keyOpen;
    fl::TekstTask problem;
    std::size_t currentPart = 0;
    // The story's sheet with the figures and formula images registered while the problem was
    // made; the parts' worked solutions refer to them.
    Sheet storySheet;

private:
    // The parts a user works with; tests find each by its object name, the field's name. Each
    // part's row has an "answerEdit", "feedbackView", "checkButton" and "hintButton"; the task's
    // card keeps the name of every card.
    Card* taskCard = nullptr;
    std::vector<QLineEdit*> answerEdits;
    std::vector<SheetView*> feedbackViews;
    std::vector<QPushButton*> checkButtons;
    std::vector<QPushButton*> hintButtons;
    QComboBox* kindCombo = nullptr;
    QLabel* scoreLabel = nullptr;
    SheetView* storyView = nullptr;
    QWidget* partsBox = nullptr;
    QVBoxLayout* partsLayout = nullptr;
    ResultArea* resultArea = nullptr;
    CalcPanel* calcPanel = nullptr;
    QPushButton* newButton = nullptr;      // in the page card
    QPushButton* newTaskButton = nullptr;  // in the task card
    QPushButton* solutionButton = nullptr;

    // check() without its boundary.
    void judge(std::size_t part);
    void showHint(std::size_t part);
    void showSolution();
    void addPartRow(std::size_t part);
    void showFeedback(std::size_t part, const std::string& html);
};

}  // namespace app
