#pragma once
// The ideal transformer: ten fields in three groups, kept in the store, with a live drawing.

#include "tools/pages/tool_page.h"

namespace app {

class TrafoPage : public ToolPage {
    Q_OBJECT
public:
    explicit TrafoPage(PageHost* host);

protected:
    Solve readInputs() override;
    void afterClear() override;
    void live() override;

private:
    // The live drawing; tests find it by its object name, the field's name.
    SheetView* previewView = nullptr;
};

}  // namespace app
