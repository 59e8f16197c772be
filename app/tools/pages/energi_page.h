#pragma once
// "Energi og pris": a table of appliances, the electricity price and an optional old/new
// comparison; "Beregn" stores the inputs under "energi" and shows the energy-and-price sheet.

#include <QStringList>
#include <string>
#include <vector>

#include "tools/pages/tool_page.h"

class QEvent;
class QPushButton;
class QTableWidget;

namespace app {

class Json;
class ValueField;

class EnergiPage : public ToolPage {
    Q_OBJECT
public:
    explicit EnergiPage(PageHost* host);

    // One more row at the bottom; cells 0 to 3 from the list (missing entries empty). Nothing
    // once the table holds maxRows.
    void addRow(const QStringList& cells);

    static constexpr int maxRows = 50;

protected:
    // Reads the price, the rows and the comparison, and keeps them in the store.
    Solve readInputs() override;

private:
    // The parts a user works with; tests find each by its object name, the field's name; the
    // table is "energiAppliances", each comparison field a "compareField", "Beregn" the
    // "computeButton". The card keeps the name of every card.
    ValueField* priceField = nullptr;
    QTableWidget* table = nullptr;
    std::vector<ValueField*> compareFields;  // the table's rows after the price, in order
    QPushButton* addRowButton = nullptr;     // "+ Tilføj apparat"

    void fillRows(const Json& stored);
    void fitColumns();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void removeRowOf(QWidget* button);
};

}  // namespace app
