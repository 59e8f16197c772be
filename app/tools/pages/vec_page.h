#pragma once
// "Læg vektorer sammen": any number of rows of length and angle, added by their components.

#include <vector>

#include "tools/pages/tool_page.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace app {

struct VecRow {
    QLineEdit* angle = nullptr;
    QLineEdit* length = nullptr;
    QWidget* row = nullptr;
    QLabel* label = nullptr;
};

class VecPage : public ToolPage {
    Q_OBJECT
public:
    explicit VecPage(PageHost* host);

    // An empty row at the bottom; every row is numbered again.
    void addRow();
    void renumberRows();

protected:
    // The rows as typed.
    Solve readInputs() override;

private:
    // The parts a user works with; tests find each by its object name, the field's name; "Læg
    // sammen" is the "sumButton". Each row is a "vecRow" with its "rowLabel", "lengthEdit",
    // "angleEdit" and "removeButton".
    QWidget* rowsBox = nullptr;
    QVBoxLayout* rowsLayout = nullptr;
    std::vector<VecRow> rows;
    QPushButton* addRowButton = nullptr;

    void removeRow(QWidget* row);
};

}  // namespace app
