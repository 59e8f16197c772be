#pragma once
// The circuit page: draw a series/parallel circuit, type what is known, and get the worked
// answer (or, in the guide variant, the formulas in order). Four of them exist, one per
// route; each works on the one current circuit of its current type.

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "circuit/model/circuit.h"
#include "circuit/pages/circuit_run.h"
#include "core/house_look.h"
#include "widgets/page.h"
#include "core/sheet_text.h"

class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

namespace app {

class CircuitEditor;
class FlowLayout;
class PageHost;
class ResultArea;
class SheetView;

// Which of the four circuit pages: the type of circuit it works on, and whether it solves the
// circuit or shows the procedure.
enum class KredsKind { dc, dcGuide, ac, acGuide };

class KredsPage : public Page {
    Q_OBJECT
public:
    KredsPage(PageHost* host, KredsKind kind);
    ~KredsPage() override;

    void onShown() override;
    void onSettingsChanged() override;
    void onThemeChanged() override;

    // Rebuilds the drawing, the editing bar, the source fields, the table and its hint.
    void render();
    // The value warnings and the solve (or the procedure sheet), shown where they belong.
    void compute();
    // Shows the notice view and scrolls to it a moment later.
    void revealResult();

    void saveAs();
    void openSaved();
    void renameSaved();
    void deleteSaved();
    void refreshSavedList();
    void drawSavedPreview();
    void copyToClipboard();
    void pasteFromClipboard();
    // True when the circuit is of the other current type and was dealt with here.
    bool openElsewhere(const fl::Circuit& circuit);

    // Which of the four pages this is.
    KredsKind kind() const;
    // A sheet asked for is still being made: its start not yet shown, nor its failure.
    bool computing() const { return run_ && run_->stage != CircuitRun::Stage::shown; }

private:
    PageHost* host = nullptr;
    const bool guideMode;
    const bool acMode;
    // The parts a user works with; tests find each by its object name, the field's name.
    CircuitEditor* circuitEditor = nullptr;
    QLabel* emptyHint = nullptr;
    // Shown with nothing chosen, in the bar's place; it wraps to the card's width.
    QLabel* chooseHint = nullptr;
    QWidget* editBar = nullptr;
    FlowLayout* editLayout = nullptr;
    QWidget* sourceBox = nullptr;
    QVBoxLayout* sourceLayout = nullptr;
    QTableWidget* componentTable = nullptr;
    QLabel* tableHint = nullptr;
    SheetView* noticeView = nullptr;
    ResultArea* resultArea = nullptr;
    QComboBox* savedList = nullptr;
    SheetView* savedPreview = nullptr;

    QPushButton* primaryButton = nullptr;
    QPushButton* exerciseButton = nullptr;
    QPushButton* copyButton = nullptr;
    QPushButton* pasteButton = nullptr;
    QPushButton* wholeButton = nullptr;
    QPushButton* resetButton = nullptr;
    QPushButton* openButton = nullptr;
    QPushButton* saveAsButton = nullptr;
    QPushButton* renameButton = nullptr;
    QPushButton* deleteButton = nullptr;

    // The text size the page was last built at.
    double rebuiltScale_ = 0;
    // The circuit as the panels show it (its JSON text: kept by a render and by what is typed into
    // a cell or a field) and the saved circuits as the list shows them (their stored text): a
    // return finding both as they were builds nothing again.
    std::string shownCircuit_;
    std::string listedSaved_;
    void noteShownCircuit();
    bool savedListChanged() const;

    void buildCard();
    void connectSignals();
    QPushButton* addButton(const QString& label, const std::string& command, const std::string& kind, Look look,
                           const QString& tooltip);
    void renderEditBar(bool ac);
    void renderSourceFields(bool ac);
    void renderTable(bool ac);
    // After the table is laid out anew (a rebuild, a resize): the focused cell in view, else the
    // table's start, never the sideways place it had.
    void showTableStart();
    QPushButton* makeNameButton(const fl::CNodePtr& node, const std::string& selected);
    QLineEdit* makeCellEdit(const fl::CNodePtr& node, const std::string& key, const QString& placeholder);
    // Cuts a text typed or pasted into edit to what a stored circuit may hold, and says so naming the field.
    void limitCircuitText(QLineEdit* edit, const std::string& name);
    void selectNode(const std::string& id);
    // The drawing, the panels and the saved circuit's preview drawn again in the text size and
    // colours of now.
    void redrawPanels();
    void reset();
    void showExerciseSheet();
    void followLink(const QString& href);
    void showNotice(const std::string& html);
    void hideResult();
    void showResultFrame();
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Makes the circuit current, stores it and shows it with the old output gone.
    void openHere(const fl::Circuit& circuit);
    // The mode of the circuits the page works on.
    fl::CircuitMode ownMode() const { return acMode ? fl::CircuitMode::ac : fl::CircuitMode::dc; }

    // The sheet asked for last, being made or shown; none while the result is empty.
    std::shared_ptr<CircuitRun> run_;
    // A new run: its sheet made (make), busy saying "Regner…" until its start shows and the page
    // going to it then.
    void startRun(CircuitRun::Maker sheet, std::string warnings, QPushButton* busy);
    // Makes the run's sheet: on the background work in the window, else at once.
    void make(const std::shared_ptr<CircuitRun>& run);
    // Sets the run's sheet in the view once it is made and the passes after the click are done.
    void setWhenMade(const std::shared_ptr<CircuitRun>& run);
    // Runs step that many passes of the event loop later, unless run is no longer the page's.
    void afterPasses(int passes, const std::weak_ptr<CircuitRun>& run, std::function<void()> step);
    void showBusy(CircuitRun& run, QPushButton* button);
    void endBusy(CircuitRun& run);
    void sheetTextShown();
};

}  // namespace app
