#include "widgets/sheet_tiles.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <vector>

namespace app {

namespace {

constexpr double kFar = 1e18;

struct Extent {
    double low = kFar;
    double high = -kFar;
    void include(double a, double b)
    {
        low = std::min(low, a);
        high = std::max(high, b);
    }
    bool valid() const { return low <= high; }
};

// The union of the layout rectangles of the blocks directly in the cell.
QRectF cellRect(const QTextTableCell& cell, QAbstractTextDocumentLayout* layout)
{
    QRectF rect;
    for (auto it = cell.begin(); !it.atEnd(); ++it) {
        const QTextBlock block = it.currentBlock();
        if (block.isValid())
            rect = rect.isNull() ? layout->blockBoundingRect(block) : rect.united(layout->blockBoundingRect(block));
    }
    return rect;
}

TileHit examineTable(QTextTable* table, const QPointF& point)
{
    QAbstractTextDocumentLayout* layout = table->document()->documentLayout();
    const double pad = table->format().cellPadding() + 1.0;
    const int rows = table->rows(), columns = table->columns();
    std::vector<QRectF> rects(static_cast<std::size_t>(rows * columns));
    std::vector<Extent> rowExtent(static_cast<std::size_t>(rows)), columnExtent(static_cast<std::size_t>(columns));
    const auto at = [columns](int r, int c) { return static_cast<std::size_t>(r * columns + c); };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            if (!cell.isValid() || cell.row() != r || cell.column() != c) continue;
            const QRectF rect = cellRect(cell, layout);
            rects[at(r, c)] = rect;
            if (rect.isNull()) continue;
            rowExtent[static_cast<std::size_t>(r)].include(rect.top(), rect.bottom());
            columnExtent[static_cast<std::size_t>(c)].include(rect.left(), rect.right());
        }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const Extent& rowE = rowExtent[static_cast<std::size_t>(r)];
            const Extent& colE = columnExtent[static_cast<std::size_t>(c)];
            if (rects[at(r, c)].isNull() || !rowE.valid() || !colE.valid()) continue;
            const QRectF hit(colE.low - pad, rowE.low - pad, colE.high - colE.low + 2 * pad,
                             rowE.high - rowE.low + 2 * pad);
            if (!hit.contains(point)) continue;
            const QString href = cellHref(table->cellAt(r, c));
            return href.isEmpty() ? TileHit{} : TileHit{href, hit};
        }
    return {};
}

TileHit walkFrame(QTextFrame* frame, const QPointF& point)
{
    if (auto* table = qobject_cast<QTextTable*>(frame)) return examineTable(table, point);
    for (QTextFrame* child : frame->childFrames()) {
        TileHit hit = walkFrame(child, point);
        if (!hit.href.isEmpty()) return hit;
    }
    return {};
}

}  // namespace

TileHit tileAt(const QTextBrowser* browser, const QPoint& pos)
{
    const QPointF point(pos.x() + browser->horizontalScrollBar()->value(),
                        pos.y() + browser->verticalScrollBar()->value());
    return walkFrame(browser->document()->rootFrame(), point);
}

QString cellHref(const QTextTableCell& cell)
{
    QString found;
    for (auto it = cell.begin(); !it.atEnd(); ++it) {
        const QTextBlock block = it.currentBlock();
        if (!block.isValid()) continue;
        for (auto f = block.begin(); !f.atEnd(); ++f) {
            const QTextFragment fragment = f.fragment();
            if (!fragment.isValid()) continue;
            const QString href = fragment.charFormat().anchorHref();
            if (href.isEmpty()) continue;
            if (found.isEmpty())
                found = href;
            else if (href != found)
                return QString();
        }
    }
    return found;
}

}  // namespace app
