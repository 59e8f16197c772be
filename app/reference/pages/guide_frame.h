#pragma once
// What the guide pages share: the header card, the chip row with its marked chip, tab buttons,
// the output view in the page's column, the hand-over of links to the main window, and the
// page state kept as a string in the user-data store.

#include <QString>

#include <functional>
#include <string>
#include <vector>

class QPushButton;
class QWidget;

namespace app {

class Card;
class FlowLayout;
class PageHost;
class Page;
class SheetView;

// The header card: crumb, title and hint, in that order.
Card* addGuideHeader(Page* page, const QString& crumb, const QString& title, const QString& hint);

// A view owned by the page, placed in its column before the trailing stretch with stretch 1.
SheetView* addGuideSheet(Page* page);

// A wrapping row of chips and buttons inside a header card.
struct ChipRow {
    QWidget* holder = nullptr;
    FlowLayout* layout = nullptr;  // spacing 6 and 6
};
ChipRow addChipRow(Card* card);
// A chip at the end of the row, shown as chosen when selected; a click runs onClick.
QPushButton* addRowChip(const ChipRow& row, const QString& text, bool selected, std::function<void()> onClick);
// A plain button at the end of the row.
QPushButton* addRowButton(const ChipRow& row, const QString& text, std::function<void()> onClick);

// The current choice: "sel" on chips, "on" on tab buttons; both re-polish the widget.
void markChip(QPushButton* chip, bool selected);
QPushButton* makeTabButton(const QString& text, QWidget* parent);
void markTab(QPushButton* tab, bool on);

// A link prefix the page handles itself; the handler gets the rest of the link in UTF-8.
struct LinkPrefix {
    QString prefix;
    std::function<void(const std::string&)> handle;
};
// Runs the handler of the first prefix the link starts with (case-sensitive); false when none does.
bool handleOwnLink(const QString& href, const std::vector<LinkPrefix>& prefixes);
// A link handler: the page's own prefixes first, every other link to the main window. A
// handler that fails gives showMessage the page's message (HTML).
std::function<void(const QString&)> guideLinkHandler(PageHost* host, std::vector<LinkPrefix> prefixes,
                                                     std::function<void(const std::string&)> showMessage);
// The view's links go to the page's own prefixes first, every other one to the main window.
// A handler that fails leaves the page's message in the view.
void connectGuideLinks(SheetView* view, PageHost* host, std::vector<LinkPrefix> prefixes);

// Stores a page's state as a string value; the store writes its file at once.
void storeGuideState(const std::string& key, const std::string& value);

}  // namespace app

namespace app {

class Json;

// The flash-card options with "deck" set to "inst:" + section and "mode" to "nf" when missing;
// a stored value that is no object counts as an empty one.
Json flashCardOptionsForDeck(const Json& stored, const std::string& section);
// Writes those options under "fc_opt" and opens the flash-card page.
void openInstallDeck(PageHost* host, const std::string& section);

}  // namespace app
