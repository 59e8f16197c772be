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

    CablePick* stikPick = nullptr;

protected:
    fl::ToolOut compute() override;
    void afterClear() override;
};

class IkminPage : public ToolPage {
    Q_OBJECT
public:
    explicit IkminPage(PageHost* host);

    CablePick* stikPick = nullptr;
    CablePick* grpPick = nullptr;
    QComboBox* charBox = nullptr;

protected:
    fl::ToolOut compute() override;
    void afterClear() override;
};

}  // namespace app
