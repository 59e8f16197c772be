#pragma once
// The frame of the calculator pages: one input card, its button row, a small message view under
// the buttons and a result area below the card. A page adds its fields (or rows of its own) and
// supplies readInputs(); the frame reads the card through it at each run, shows the sheet or the
// message, and passes the values to the recent results.

#include <QString>

#include <functional>
#include <string>

#include "tools/solvers/records.h"
#include "widgets/page.h"

class QHBoxLayout;
class QPushButton;

namespace fl {
struct ToolField;
}

namespace app {

class Card;
class PageHost;
class ResultArea;
class SheetView;
class ValueField;

class ToolPage : public Page {
    Q_OBJECT
public:
    // The crumb, the title and the PDF's title come from the route's row (widgets/route_heading.h).
    ToolPage(PageHost* host, const std::string& route, const QString& hint);

    // Reads the card (readInputs) and shows the outcome of solving what was read: the sheet (and
    // its values in the recent results), or the message under the buttons with the old sheet gone.
    // The sheet's PDF and its rebuilds after a setting change solve the same inputs again, whatever
    // the fields say by then.
    void run();

    void onShown() override;
    void onSettingsChanged() override;

    PageHost* host = nullptr;

protected:
    // The input card the page adds its fields to.
    Card* card() const { return card_; }

    // The primary button, made by addButtons.
    QPushButton* primary() const { return primaryButton; }

    // The page's solver on inputs already read; it reads no widget.
    using Solve = std::function<fl::ToolOut()>;
    // Reads the card's inputs now and returns the solve of what was read; no other effect on the
    // page (a page may keep what was read in the store).
    virtual Solve readInputs() = 0;
    virtual void afterClear() {}
    virtual void extraAction() {}
    virtual void live() {}

    // Ends the subclass constructor: the buttons, the message view, the result area in the page,
    // and Enter in every field added so far. Returns the buttons' row.
    QHBoxLayout* addButtons(const QString& primary, bool withClear, const QString& extra = QString());
    // run() for a key in one of the page's own inputs (Enter in a row of a table): a failure shows
    // as the page's message.
    void runFromKey();
    // The sheet is written on the background work (ResultArea::showKeepingStart); the old sheet
    // goes at each run, and the page goes to the new one once its start is in.
    void writeSheetInBackground() { inBackground_ = true; }

private:
    // The parts a user works with; tests find each by its object name, the field's name, given in
    // addButtons; the card by "card", the name every card has.
    Card* card_ = nullptr;
    ResultArea* resultArea = nullptr;
    SheetView* messageView = nullptr;  // null until addButtons
    QPushButton* primaryButton = nullptr;
    QPushButton* clearButton = nullptr;  // null without "Ryd"
    QPushButton* extraButton = nullptr;  // null without an extra label

    bool inBackground_ = false;
    bool scrollWhenShown_ = false;  // to the result, once its text is in

    void clearAll();
    void showMessage(const std::string& html);
};

// Shows solve's sheet in the area, now and on every rebuild; an exception from solve ends that
// run as a failed record whose message is failure(what). A failed first run clears the area.
// Returns the first run's record. Written on the background work (keepingStart, as
// ResultArea::showKeepingStart), the sheet shows a few turns later.
fl::ToolOut showSolverResult(ResultArea* area, std::function<fl::ToolOut()> solve,
                             std::function<std::string(const std::string&)> failure, bool keepingStart = false);

// A row of a calculator's field table as a field of the card: its id, label, unit and start text
// (the row's, or what the page kept of the last visit), a per cent read as the row says.
ValueField* addToolField(Card* card, const fl::ToolField& row);
ValueField* addToolField(Card* card, const fl::ToolField& row, const QString& start);

// The common look of a live-preview view, from the current palette.
void stylePreview(SheetView* view);

}  // namespace app
