#include "widgets/side_split.h"

#include <QBoxLayout>
#include <QEvent>
#include <QResizeEvent>
#include <QWidgetItem>
#include <algorithm>

namespace app {

namespace {

// A box layout asks an item for its height at the layout's whole width. Stacked, the side pane
// is only as wide as its hint (or fixed width), so wrapped text or flowing chips in it would be
// given too little height and clipped: answer for the width the pane will really get.
class SidePaneItem : public QWidgetItem {
public:
    using QWidgetItem::QWidgetItem;
    int heightForWidth(int w) const override
    {
        int width = std::min(w, widget()->maximumWidth());
        if (alignment() & Qt::AlignHorizontal_Mask) width = std::min(width, sizeHint().width());
        return QWidgetItem::heightForWidth(width);
    }
};

// The least width a layout gives the widget: its hints and policy as a box layout reads them.
int leastWidth(QWidget* widget)
{
    return QWidgetItem(widget).minimumSize().width();
}

}  // namespace

SideSplit::SideSplit(QWidget* parent, int breakWidth)
    : QWidget(parent), box_(new QBoxLayout(QBoxLayout::LeftToRight, this)), breakWidth_(breakWidth)
{
    box_->setContentsMargins(0, 0, 0, 0);
    box_->setSpacing(14);
}

void SideSplit::setPanes(QWidget* main, QWidget* side)
{
    mainPane_ = main;
    sidePane_ = side;
    box_->addWidget(main, 1);
    box_->addWidget(side, 0, Qt::AlignTop);  // reparents and shows it
    const int at = box_->indexOf(side);
    delete box_->takeAt(at);
    box_->insertItem(at, new SidePaneItem(side));
    box_->setAlignment(side, Qt::AlignTop);
    // Before the first layout the width says nothing: start side by side.
    if (width() >= 1) stackIfNarrow();
}

void SideSplit::setStacked(bool stacked)
{
    if (!sidePane_ || stacked == stacked_) return;
    stacked_ = stacked;
    box_->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    box_->setAlignment(sidePane_, stacked ? Qt::AlignLeft : Qt::AlignTop);
    box_->setStretchFactor(mainPane_, 1);
    box_->setStretchFactor(sidePane_, 0);
}

int SideSplit::besideWidth() const
{
    return leastWidth(mainPane_) + box_->spacing() + leastWidth(sidePane_);
}

void SideSplit::stackIfNarrow()
{
    if (sidePane_) setStacked(width() < std::max(breakWidth_, besideWidth()));
}

QSize SideSplit::minimumSizeHint() const
{
    QSize least = QWidget::minimumSizeHint();
    if (sidePane_ && !stacked_) least.setWidth(std::max(leastWidth(mainPane_), leastWidth(sidePane_)));
    return least;
}

bool SideSplit::event(QEvent* event)
{
    // The panes' least widths change with their content and the text size, not only on a resize.
    if (event->type() == QEvent::LayoutRequest) stackIfNarrow();
    return QWidget::event(event);
}

void SideSplit::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    stackIfNarrow();
}

}  // namespace app
