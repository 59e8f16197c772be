#pragma once
// "Opgaver fra læreren": the tasks the teacher sent to the class, read from the user-data store
// at every render, with the attached circuits and the hand-in of an answer or a question.

#include "widgets/page.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace app {

class Json;
class PageHost;

class OpgaverPage : public Page {
    Q_OBJECT
public:
    explicit OpgaverPage(PageHost* host);
    ~OpgaverPage() override;

    // Fetches "/tasks" in the background, stores what is kept of the reply and renders it;
    // the fetch button says "Henter…" meanwhile.
    void fetchTasks();
    // Hands in an answer ("done") or a question ("question") for a task in the background;
    // the card's hand-in buttons are off meanwhile.
    void submit(const std::string& taskId, const std::string& status, const QString& answer, QLabel* cardStatus);
    // Marks every stored task id as seen.
    void markTasksSeen();
    // Opens a task's circuit on the circuit page ("kreds") or in the procedure ("kredsguide").
    void openCircuit(const Json& circuit, const std::string& baseRoute);

    void onShown() override;

    // Asked before a teacher's circuit replaces one the student has made; true replaces it.
    // A question box by default.
    std::function<bool(const QString& question)> confirmReplace;

    PageHost* host;

private:
    struct Building;

    // The parts a user works with; tests find each by its object name, the field's name (the
    // task cards are the items of the list's layout).
    QLineEdit* nameEdit = nullptr;
    QPushButton* fetchButton = nullptr;
    QWidget* listWidget = nullptr;
    QVBoxLayout* listLayout = nullptr;
    QLabel* statusLabel = nullptr;
    double shownUpdated = -1.0;  // the stored tasks' stamp when the list was rendered

    void render();
    // Adds the next cards of the list being built, for about one turn's worth of time, and
    // comes back for the rest from the event loop.
    void buildMoreCards();
    // Deletes the cards of a list rendered before, for about one turn's worth of time, and comes
    // back for the rest from the event loop.
    void deleteRetiredCards();
    void addTaskCard(const Json& task, const Json& answers);
    void addCircuitControls(class Card* card, const Json& task);

    std::unique_ptr<Building> building_;      // the list being built; null when it is whole
    std::vector<QPointer<QWidget>> retired_;  // hidden cards of a list rendered before, to delete
};

}  // namespace app
