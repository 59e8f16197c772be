#pragma once
// Resistors all in series or all in parallel, typed as one list.

#include "tools/pages/tool_page.h"

class QComboBox;

namespace app {

class ValueField;

class ResPage : public ToolPage {
    Q_OBJECT
public:
    explicit ResPage(PageHost* host);

protected:
    Solve readInputs() override;

private:
    // The parts a user works with; tests find each by its object name, the field's name.
    QComboBox* typeChoice = nullptr;
    ValueField* valuesField = nullptr;
};

}  // namespace app
