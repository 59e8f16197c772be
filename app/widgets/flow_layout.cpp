#include "widgets/flow_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>
#include <algorithm>
#include <utility>

namespace app {

QWidget* labelledControl(QLabel* label, QWidget* control, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    label->setParent(box);
    control->setParent(box);
    row->addWidget(label);
    row->addWidget(control);
    return box;
}

FlowLayout::FlowLayout(QWidget* parent, int hSpacing, int vSpacing)
    : QLayout(parent), hSpacing_(hSpacing), vSpacing_(vSpacing)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    for (QLayoutItem* item : items_) delete item;
}

void FlowLayout::addItem(QLayoutItem* item)
{
    items_.push_back(item);
}

int FlowLayout::count() const
{
    return static_cast<int>(items_.size());
}

QLayoutItem* FlowLayout::itemAt(int index) const
{
    if (index < 0 || index >= count()) return nullptr;
    return items_[static_cast<size_t>(index)];
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= count()) return nullptr;
    QLayoutItem* item = items_[static_cast<size_t>(index)];
    items_.erase(items_.begin() + index);
    return item;
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    return doLayout(QRect(0, 0, width, 0), true);
}

QSize FlowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem* item : items_) size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const
{
    return minimumSize();
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    doLayout(rect, false);
}

void FlowLayout::setRowAlignment(Qt::Alignment alignment)
{
    rowAlignment_ = alignment;
    invalidate();
}

int FlowLayout::doLayout(const QRect& rect, bool testOnly) const
{
    const QMargins m = contentsMargins();
    const QRect area = rect.marginsRemoved(m);
    int x = area.left();
    int y = area.top();
    int rowHeight = 0;
    // The row being filled: its items and where each starts. A row is placed once it is full,
    // each item where the row alignment puts it in the row's height.
    struct Placed {
        QLayoutItem* item;
        int left;
        QSize size;
    };
    std::vector<Placed> row;
    const auto placeRow = [&] {
        // A centred row stands in the middle of the width it leaves free.
        int across = 0;
        if ((rowAlignment_ & Qt::AlignHCenter) && !row.empty())
            across = std::max(0, area.right() + 1 - (row.back().left + row.back().size.width())) / 2;
        if (!testOnly)
            for (const Placed& placed : row) {
                const int down = rowAlignment_ & Qt::AlignTop ? 0 : (rowHeight - placed.size.height()) / 2;
                placed.item->setGeometry(QRect(QPoint(placed.left + across, y + down), placed.size));
            }
        row.clear();
    };
    for (QLayoutItem* item : items_) {
        // An item wider than the row takes the row's width where it can (a text that wraps).
        QSize hint = item->sizeHint();
        if (hint.width() > area.width() && item->minimumSize().width() <= area.width()) {
            hint.setWidth(std::max(area.width(), 0));
            if (item->hasHeightForWidth()) hint.setHeight(item->heightForWidth(hint.width()));
        }
        int nextX = x + hint.width() + hSpacing_;
        // An item ending exactly at the edge still fits; one wider than the row stands alone.
        if (nextX - hSpacing_ > area.right() + 1 && rowHeight > 0) {
            placeRow();
            x = area.left();
            y += rowHeight + vSpacing_;
            nextX = x + hint.width() + hSpacing_;
            rowHeight = 0;
        }
        row.push_back({item, x, hint});
        x = nextX;
        rowHeight = std::max(rowHeight, hint.height());
    }
    placeRow();
    return y + rowHeight - rect.top() + m.bottom();
}

}  // namespace app
