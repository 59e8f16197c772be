#pragma once
// R, a coil and a capacitor in series on an AC supply.

#include "tools/pages/tool_page.h"

namespace app {

class AcPage : public ToolPage {
    Q_OBJECT
public:
    explicit AcPage(PageHost* host);

protected:
    Solve readInputs() override;
};

}  // namespace app
