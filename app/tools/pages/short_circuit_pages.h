#pragma once
// The largest ("ikmax") and smallest ("ikmin") short-circuit current pages.

#include "tools/pages/tool_page.h"

class QComboBox;

namespace app {

class CablePick;

class IkmaxPage : public ToolPage {
    Q_OBJECT
public:
    explicit IkmaxPage(PageHost* host);

protected:
    Solve readInputs() override;
    void afterClear() override;

private:
    // The service cable's choice; tests find it by its object name, the field's name, and its boxes
    // by "stikPickConductorBox", "stikPickSectionBox" and "stikPickTypeBox".
    CablePick* stikPick = nullptr;
};

class IkminPage : public ToolPage {
    Q_OBJECT
public:
    explicit IkminPage(PageHost* host);

protected:
    Solve readInputs() override;
    void afterClear() override;

private:
    // The parts a user works with; tests find each by its object name, the field's name, and the
    // cables' boxes by the pick's name and the box's: "stikPickConductorBox", "stikPickSectionBox",
    // "grpPickConductorBox" and "grpPickSectionBox".
    CablePick* stikPick = nullptr;
    CablePick* grpPick = nullptr;
    QComboBox* charBox = nullptr;
};

}  // namespace app
