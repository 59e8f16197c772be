#pragma once
// Tiles: table cells whose links all lead to one place react as a whole (hand cursor, accent
// frame, click anywhere in the cell), not only over the link text.

#include <QRectF>
#include <QString>

class QPoint;
class QTextBrowser;
class QTextTableCell;

namespace app {

struct TileHit {
    QString href;  // empty when the point is on no tile
    QRectF rect;   // the tile's padded cell in document coordinates; null when none
};

// The tile under a point of the browser's viewport. Only tables of the top level or of
// non-table frames are looked at: a table inside a card's table is not a tile table.
TileHit tileAt(const QTextBrowser* browser, const QPoint& pos);
// The one link of the blocks directly in the cell; empty without a link or with two different ones.
QString cellHref(const QTextTableCell& cell);

}  // namespace app
