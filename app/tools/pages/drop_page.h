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
    CablePick* pick = nullptr;

protected:
    fl::ToolOut compute() override;
    void afterClear() override;
};

}  // namespace app
