#include "widgets/bounded_holder.h"

#include <QEvent>

#include <algorithm>

namespace app {

BoundedHolder::BoundedHolder(QWidget* content, int minHeight, int maxHeight, bool scrolls, QWidget* parent)
    : QScrollArea(parent), minHeight_(minHeight), maxHeight_(maxHeight)
{
    setFrameShape(QFrame::NoFrame);
    // The content is the Tab stop (a sheet's links); the holder only scrolls it.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setMinimumHeight(minHeight);
    setMaximumHeight(maxHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setWidget(content);
}

QSize BoundedHolder::sizeHint() const
{
    const int content = widget() ? widget()->minimumHeight() : 0;
    return {QScrollArea::sizeHint().width(), std::clamp(content, minHeight_, maxHeight_)};
}

bool BoundedHolder::eventFilter(QObject* watched, QEvent* event)
{
    // The content refits its height on every render and width change.
    if (watched == widget() && event->type() == QEvent::Resize) updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

}  // namespace app
