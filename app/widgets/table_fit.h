#pragma once
// Whether the data tables of a laid-out sheet hold their words whole: a table wider than its
// column at the widths Qt gives its columns ends lines inside numbers ("0,|023333").

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "widgets/sheet_markup.h"

class QTextDocument;

namespace app {

// Whether a line may end before position end of the text: after a blank (not a no-break space),
// a dash, a slash or a soft hyphen, before a blank, or beside a picture.
bool lineMayEndAt(const QString& text, int end);
// The data tables (counted in order, as narrowDataTables counts them) of the document laid out
// from the rich text whose tables are given, in which a line ends inside a word. None when the
// document holds another number of tables than the text. A table a sheet view inserted in blocks
// of rows (continuesTable) counts once, and splits when a block does or when the blocks stick out of
// a document laid out narrower than they were read at.
std::vector<int> tablesSplittingWords(const QTextDocument& document, const DataTablePlaces& places);
// The same for the document of the whole rich text, found by laying out only its data tables, or
// its tables of numbers and grids of results (which) with the equation tables among equationsToo,
// and what holds them (dataTableSkeleton): a fraction of the whole layout. layOut lays the html it
// is given out in document as the whole text would be (width, font, style sheet, images); it is not
// called when there is no such table. The tables are counted among all of the text's data tables.
// Nothing when the text cannot be cut down.
std::optional<std::vector<int>> tablesAloneSplittingWords(const std::string& richText, SkeletonTables which,
                                                          const QTextDocument& document,
                                                          const std::function<void(const QString&)>& layOut,
                                                          const std::vector<int>& equationsToo = {});

// The equation tables of the rich text (counted among its data tables, as dataTablePlaces counts
// them) that may end a line in a cell laid out at the width with the style sheet: those whose
// widest content, each column's widest cell on one line in its column's font with the room around
// it, comes near the width (kNearWidth of it, for a table set in a narrower box or cell text in
// another font). The others are laid out at their widest and end no line. imageWidth tells an
// image's width by its source where its tag does not.
constexpr double kNearWidth = 0.8;
std::vector<int> equationTablesNearWidth(const std::string& richText, const QString& css, double width,
                                         const std::function<double(const std::string& source)>& imageWidth);

}  // namespace app
