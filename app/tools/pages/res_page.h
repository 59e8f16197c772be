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

    QComboBox* typeChoice = nullptr;
    ValueField* valuesField = nullptr;

protected:
    fl::ToolOut compute() override;
};

}  // namespace app
