#pragma once
// Power-factor compensation: the capacitors that lift cos φ, for one phase or three in delta or
// star; the chosen network is kept in the store.

#include "tools/pages/tool_page.h"

class QComboBox;

namespace app {

class ValueField;

class KompPage : public ToolPage {
    Q_OBJECT
public:
    explicit KompPage(PageHost* host);

    // "U" follows the network (230 or 400 V) until the user types another voltage.
    void syncVoltage();

protected:
    Solve readInputs() override;

private:
    // The parts a user works with; tests find each by its object name, the field's name.
    QComboBox* netChoice = nullptr;
    ValueField* voltageField = nullptr;
};

}  // namespace app
