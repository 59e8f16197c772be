#pragma once
// Printable worksheets: a topic, a number of freshly made tasks, an answer-key mode and room for
// the working; the sheet shows in a result area that saves it as PDF, the key hidden until asked.

#include <functional>
#include <string>
#include <vector>

#include "practice/engine/exercise.h"
#include "practice/engine/worksheet.h"
#include "widgets/page.h"
#include "widgets/sheet.h"

class QCheckBox;
class QComboBox;
class QPushButton;

namespace app {

class PageHost;
class ResultArea;

// The choices kept under "ws_opt"; what is missing, of another type or not offered reads as
// the default.
fl::WorksheetOptions loadWorksheetOptions();

class OpgavearkPage : public Page {
    Q_OBJECT
public:
    explicit OpgavearkPage(PageHost* host);

    // A new set of tasks and its sheet, or the failure message, at once. The button makes the
    // same one attempt per turn of the event loop.
    void make();
    // The kept tasks' sheet again; nothing while there are none.
    // keepingStart: the sheet begins as the one shown (the key at its back, shown or taken away).
    void draw(bool keepingStart = false);
    // The four controls into the options and the store.
    void saveOptions();

    void onSettingsChanged() override;

    PageHost* host;
    fl::WorksheetOptions options;
    std::vector<fl::Exercise> tasks;
    std::vector<Sheet> sheets;
    std::string madeOn;
    bool keyShown = false;

    // What makes one task; tests put their own here.
    std::function<fl::Exercise(const std::string&)> makeTask;

    // True while the button's make is under way.
    bool making() const { return making_; }

private:
    // The parts a user works with; tests find each by its object name, the field's name.
    QComboBox* topicBox = nullptr;
    QComboBox* countBox = nullptr;
    QComboBox* keyBox = nullptr;
    QCheckBox* spaceCheck = nullptr;
    QPushButton* makeButton = nullptr;
    QPushButton* keyButton = nullptr;
    ResultArea* result = nullptr;

    void makeClicked();
    void makeNextStep();
    void makeFinished();
    void keyClicked();
    void keyChoiceChanged();
    void showKeyButton();
    void startMaking();
    // One attempt; false when the make is done (enough tasks, or 4·n attempts).
    bool makeAttempt();
    void finishMaking();

    bool making_ = false;
    fl::WorksheetOptions made_;  // the options of the make under way or last made
    int attempts_ = 0;
};

}  // namespace app
