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

    QComboBox* systemChoice = nullptr;
    QComboBox* conductorChoice = nullptr;
    ValueField* voltageField = nullptr;
    ValueField* dropLimitField = nullptr;

protected:
    fl::ToolOut compute() override;
};

}  // namespace app
