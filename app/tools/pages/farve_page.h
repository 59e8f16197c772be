#pragma once
// "Modstandens farvekode": rings picked by colour give the resistance, and a typed resistance
// gives its rings, both live. The picked rings are remembered under "farve".

#include <QString>
#include <vector>

#include "tools/solvers/calc_tables.h"
#include "widgets/page.h"

class QComboBox;
class QVBoxLayout;

namespace app {

class Json;
class PageHost;
class SheetView;
class ValueField;

class FarvePage : public Page {
    Q_OBJECT
public:
    explicit FarvePage(PageHost* host);

    // Rebuilds the ring pickers, shows the picked rings' value and stores "farve".
    void drawPick();
    // Shows the rings of the typed value, or nothing while the field is blank.
    void rev();

    void onShown() override;
    void onSettingsChanged() override;

    PageHost* host = nullptr;
    int rings = 4;
    int tolPick = 6;
    std::vector<int> picks{1, 0, 2};  // the digits, then the multiplier's power of ten

private:
    // The parts a user works with; tests find each by its object name, the field's name.
    QComboBox* ringsBox = nullptr;
    QWidget* pickerPanel = nullptr;
    QVBoxLayout* pickerLayout = nullptr;
    SheetView* valueView = nullptr;
    ValueField* valueField = nullptr;
    QComboBox* toleranceBox = nullptr;
    SheetView* bandsView = nullptr;

    // One row of colour buttons; index is the ring's place in picks (unused for the tolerance).
    void addRingPicker(const QString& caption, const std::vector<fl::ColourCode>& table, bool tolerance, int index,
                       int chosen);
    // rings, tolPick and picks from the stored object; anything the page would not have
    // written gives the defaults.
    void readStored(const Json& stored);
};

}  // namespace app
