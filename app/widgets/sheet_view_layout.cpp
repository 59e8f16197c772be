/*
 * Copies a document's layout settings into a value that background work can hold apart from it.
 */
#include "widgets/sheet_view_layout.h"

#include <QTextDocument>

namespace app {

ViewLayout viewLayoutOf(const QTextDocument& document)
{
    ViewLayout layout;
    layout.font = document.defaultFont();
    // decideTablesAhead overwrites this with the css passed to it.
    layout.css = document.defaultStyleSheet();
    layout.option = document.defaultTextOption();
    layout.margin = document.documentMargin();
    layout.width = document.textWidth();
    return layout;
}

}  // namespace app
