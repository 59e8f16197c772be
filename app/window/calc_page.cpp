#include "window/calc_page.h"

#include "widgets/calc_panel.h"
#include "widgets/controls.h"
#include "widgets/page_host.h"
#include "widgets/page_utils.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace app {

CalcPage::CalcPage(PageHost* pageHost) : Page(nullptr), host(pageHost)
{
    panel = new CalcPanel(true, this);
    addWidget(panel, 0);
    // Tests find the parts by these names.
    nameParts({{panel, "panel"}});
    // The expression line is the calculator's own: a recent result would replace the whole sum.
    markWordInput(panel->edit);
    connect(panel, &CalcPanel::result, this, [this](double v) { host->addResult("ans", v, std::string()); });
}

void CalcPage::onShown()
{
    panel->edit->setFocus(Qt::OtherFocusReason);
}

void CalcPage::onSettingsChanged()
{
    panel->refresh();
}

}  // namespace app
