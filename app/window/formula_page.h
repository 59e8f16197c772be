#pragma once
// The page of one formula of the collection: the formula with its source and note, one field per
// quantity and the formula rewritten for each. Fill in all but one field and "Løs" shows the
// worked solution for the empty one.

#include <QString>

#include "widgets/page.h"

class QLabel;
class QPushButton;

namespace fl {
struct Formula;
}

namespace app {

class Card;
class PageHost;
class ResultArea;
class SheetView;

class FormulaPage : public Page {
    Q_OBJECT
public:
    FormulaPage(const fl::Formula* formula, PageHost* host);

    // The way back to the finder page it was opened from, and the focus to the first empty field.
    void onShown() override;
    void onSettingsChanged() override;
    void onThemeChanged() override;

    const fl::Formula* formula;
    PageHost* host;
    QString backRoute;  // "udregnere" or "finder"

private:
    // The parts a user works with; tests find each by its object name, the field's name. The
    // card keeps the name of every card.
    Card* card = nullptr;
    SheetView* formulaView = nullptr;
    SheetView* staticView = nullptr;
    ResultArea* resultArea = nullptr;
    QLabel* noteLabel = nullptr;  // null when the formula has no note
    QPushButton* backButton = nullptr;
    QPushButton* solveButton = nullptr;
    QPushButton* clearButton = nullptr;

    void renderStatic();
    void solve();
    void styleNote();
    void updateBackButton();
};

}  // namespace app
