#pragma once
// A long table of a sheet's card content cut into tables of a block of rows each, which a sheet
// view inserts one a turn: Qt lays a table out whole, and again on any change to it, and a circuit's
// result table of 269 rows held the window's thread 38–60 ms. The blocks take the whole table's
// column widths from a layout of it at the view's width, and stand as close as its rows, so that
// they look as the one table. Any thread.

#include <QTextDocumentFragment>
#include <vector>

#include "widgets/sheet_view_layout.h"

class QTextDocument;
class QTextTable;
class QTextTableCell;

namespace app {

// The content of the cell, the one cell of a card's table, as fragments to insert one
// after the other: each long table at the cell's level is cut into blocks of rows, what precedes it
// going in with its first block and what follows it with its last. The whole content as one
// fragment when no table is cut.
std::vector<QTextDocumentFragment> cellContentInBlocks(QTextDocument& document, const QTextTableCell& cell,
                                                       const ViewLayout& layout);

// The table goes on from the one before it: a block of its rows after the first.
bool continuesTable(const QTextTable& table);

}  // namespace app
