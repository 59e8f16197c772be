#pragma once
// Which data tables of a sheet growing in slices split a word at the view's width, told on the
// background work from the tables alone (tablesAloneSplittingWords) while the first slices come
// in, and the sheet written anew with those narrow: so that it is rendered and laid out once.

#include <QString>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "widgets/sheet_screen_text.h"
#include "widgets/sheet_view_layout.h"

namespace app {

// Which data tables of a rich text split a word, as found from the tables alone laid out so.
struct TablesVerdict {
    QString skeleton;  // the tables alone (dataTableSkeleton)
    ViewLayout layout;
    std::vector<int> narrow;
};
// The verdict on the data tables of the rich text laid out so, their formulas measured; that of
// known when it was found from the same tables laid out the same way. Nothing when the text cannot
// be cut down to its tables, or when the layout asks for a figure (one the sheet's record does
// not size, so its tag gives no size): its size would be a guess. Any thread.
std::optional<TablesVerdict> tablesVerdict(const std::string& richText, const ViewLayout& layout,
                                           const std::shared_ptr<const TablesVerdict>& known);

// The verdict on a sheet's data tables, and when some are narrow, the sheet written so.
struct TablesAhead {
    std::shared_ptr<const TablesVerdict> verdict;
    std::optional<RenderedText> narrowed;
    std::vector<QString> pieces;  // of its card
    std::size_t samePieces = 0;   // the leading pieces it shares with the cut shown
};
// The verdict on the rich text of shown; narrowed writes the sheet with the tables given narrow.
// Any thread.
std::optional<TablesAhead> tablesAhead(const RenderedText& shown, const ViewLayout& layout,
                                       const std::shared_ptr<const TablesVerdict>& known,
                                       const std::function<RenderedText(const std::vector<int>&)>& narrowed);

// How many leading pieces two cuts of a sheet's card share: none unless what precedes the card and
// the card's own markup are the same in both.
std::size_t samePiecesOf(const CardPieces& a, const CardPieces& b);

}  // namespace app
