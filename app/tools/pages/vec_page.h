#pragma once
// "Læg vektorer sammen": any number of rows of length and angle, added by their components.

#include <vector>

#include "widgets/page.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace app {

class PageHost;
class ResultArea;
class SheetView;

struct VecRow {
    QLineEdit* angle = nullptr;
    QLineEdit* length = nullptr;
    QWidget* row = nullptr;
    QLabel* label = nullptr;
};

class VecPage : public Page {
    Q_OBJECT
public:
    explicit VecPage(PageHost* host);

    // An empty row at the bottom; every row is numbered again.
    void addRow();
    void renumberRows();
    // Solves the rows as typed and shows the sheet, or the message under the buttons.
    void run();

    void onSettingsChanged() override;

    PageHost* host = nullptr;

private:
    // The parts a user works with; tests find each by its object name, the field's name. Each
    // row is a "vecRow" with its "rowLabel", "lengthEdit", "angleEdit" and "removeButton".
    QWidget* rowsBox = nullptr;
    QVBoxLayout* rowsLayout = nullptr;
    SheetView* messageView = nullptr;
    ResultArea* resultArea = nullptr;
    std::vector<VecRow> rows;
    QPushButton* addRowButton = nullptr;
    QPushButton* sumButton = nullptr;

    void removeRow(QWidget* row);
    void showMessage(const std::string& html);
};

}  // namespace app
