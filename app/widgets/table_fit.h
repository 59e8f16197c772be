#pragma once
// Whether the data tables of a laid-out sheet hold their words whole: a table wider than its
// column at the widths Qt gives its columns ends lines inside numbers ("0,|023333").

#include <QString>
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

}  // namespace app
