#pragma once
// "Energi og pris": a table of appliances, the electricity price and an optional old/new
// comparison; "Beregn" stores the inputs under "energi" and shows the energy-and-price sheet.

#include <QStringList>
#include <string>
#include <vector>

#include "widgets/page.h"

class QEvent;
class QPushButton;
class QTableWidget;

namespace app {

class Card;
class Json;
class PageHost;
class ResultArea;
class SheetView;
class ValueField;

class EnergiPage : public Page {
    Q_OBJECT
public:
    explicit EnergiPage(PageHost* host);

    // One more row at the bottom; cells 0 to 3 from the list (missing entries empty). Nothing
    // once the table holds maxRows.
    void addRow(const QStringList& cells);
    // Reads, stores, computes and shows the sheet or the solver's message.
    void run();

    void onSettingsChanged() override;

    static constexpr int maxRows = 50;

    PageHost* host = nullptr;

private:
    // The parts a user works with; tests find each by its object name, the field's name; the
    // table is "energiAppliances", each comparison field a "compareField". The card keeps the
    // name of every card.
    Card* card = nullptr;
    ValueField* priceField = nullptr;
    QTableWidget* table = nullptr;
    std::vector<ValueField*> compareFields;  // the table's rows after the price, in order
    QPushButton* addRowButton = nullptr;     // "+ Tilføj apparat"
    QPushButton* computeButton = nullptr;
    SheetView* messageView = nullptr;
    ResultArea* resultArea = nullptr;

    // run() behind Enter: a failure shows as the page's message.
    void runFromEnter();
    void showMessage(const std::string& html);
    void fillRows(const Json& stored);
    void fitColumns();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void removeRowOf(QWidget* button);
    bool scrollWhenShown_ = false;  // to the result, once its text is in
};

}  // namespace app
