#pragma once
// Sends the links of a sheet view that its page does not handle to the main window.

namespace app {

class MainWindow;
class SheetView;

// The view's action signal goes to MainWindow::handleLink; the connection ends with the window.
void connectSheetLinks(SheetView* view, MainWindow* mainWindow);

}  // namespace app
