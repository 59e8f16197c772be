#include "widgets/sheet_links.h"

#include "widgets/sheet_view.h"
#include "widgets/page_host.h"

namespace app {

void connectSheetLinks(SheetView* view, PageHost* host)
{
    if (!host) return;  // a page made without a window keeps its links idle
    QObject::connect(view, &SheetView::action, host->hostWidget(),
                     [host](const QString& href) { host->handleLink(href); });
}

}  // namespace app
