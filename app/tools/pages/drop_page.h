#pragma once
// Voltage drop of a cable, single-phase ("sf1") or three-phase ("sf3").

#include "tools/pages/tool_page.h"

namespace app {

class CablePick;

class DropPage : public ToolPage {
    Q_OBJECT
public:
    DropPage(PageHost* host, bool threePhase);

    bool threePhase = false;

protected:
    Solve readInputs() override;
    void afterClear() override;

private:
    // The cable's choice; tests find it by its object name, the field's name, and its boxes by
    // "pickConductorBox", "pickSectionBox" and "pickTypeBox".
    CablePick* pick = nullptr;
};

}  // namespace app
