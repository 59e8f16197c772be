#pragma once
// Sends the links of a sheet view that its page does not handle to the main window.

namespace app {

class PageHost;
class SheetView;

// The view's action signal goes to the host's handleLink; the connection ends with the host's window.
// Without a host nothing is connected.
void connectSheetLinks(SheetView* view, PageHost* host);

}  // namespace app
