#pragma once
// Cable sizing by voltage drop: system, conductor and the last drop limit are kept in the store.

#include "tools/pages/tool_page.h"

class QComboBox;

namespace app {

class ValueField;

class KabelPage : public ToolPage {
    Q_OBJECT
public:
    explicit KabelPage(PageHost* host);

    // "U" follows the system (230 or 400 V) until the user types another voltage.
    void syncVoltage();

protected:
    Solve readInputs() override;

private:
    // The parts a user works with; tests find each by its object name, the field's name.
    QComboBox* systemChoice = nullptr;
    QComboBox* conductorChoice = nullptr;
    ValueField* voltageField = nullptr;
    ValueField* dropLimitField = nullptr;
};

}  // namespace app
