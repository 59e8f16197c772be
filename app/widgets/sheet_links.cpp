#include "widgets/sheet_links.h"

#include "widgets/sheet_view.h"
#include "window/main_window.h"

namespace app {

void connectSheetLinks(SheetView* view, MainWindow* mainWindow) {
    QObject::connect(view, &SheetView::action, mainWindow, [mainWindow](const QString& href) {
        mainWindow->handleLink(href);
    });
}

}  // namespace app
