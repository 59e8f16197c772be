#pragma once
// The page of the route "calc": the big pocket calculator on a page of its own. Every answer it
// computes also becomes a recent result, named "ans" without a unit.

#include "widgets/page.h"

namespace app {

class CalcPanel;
class PageHost;

class CalcPage : public Page {
    Q_OBJECT
public:
    explicit CalcPage(PageHost* host);

    // The cursor goes into the expression line, so the user can type at once.
    void onShown() override;
    // The panel shows numbers in the display format and formulas in the theme's colours.
    void onSettingsChanged() override;

    PageHost* host;

private:
    CalcPanel* panel = nullptr;
};

}  // namespace app
