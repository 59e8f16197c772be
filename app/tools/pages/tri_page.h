#pragma once
// "Retvinklet trekant": two of the sides a, b, c and the angles A, B give the rest.

#include "tools/pages/tool_page.h"

namespace app {

class TriPage : public ToolPage {
    Q_OBJECT
public:
    explicit TriPage(PageHost* host);
    ~TriPage() override;

protected:
    Solve readInputs() override;
};

}  // namespace app
