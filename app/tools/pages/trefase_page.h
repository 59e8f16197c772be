#pragma once
// Three equal loads in star or delta: nine fields, the connection kept in the store, and a
// live star/delta drawing of what is typed.

#include "tools/pages/tool_page.h"

class QComboBox;

namespace app {

class TrefasePage : public ToolPage {
    Q_OBJECT
public:
    explicit TrefasePage(PageHost* host);

protected:
    Solve readInputs() override;
    void live() override;

private:
    // The parts a user works with; tests find each by its object name, the field's name.
    QComboBox* connBox = nullptr;
    SheetView* previewView = nullptr;

    std::string connection() const;
    void onConnectionChanged();
};

}  // namespace app
