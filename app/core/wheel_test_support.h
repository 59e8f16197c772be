#pragma once
// A turn of the mouse wheel in a test, delivered as the toolkit delivers a real one.

#include <QCoreApplication>
#include <QWheelEvent>
#include <QWidget>

namespace app::test {

// Turns the wheel by notches (positive: down) over a point of the widget: the event goes to the
// widget under the pointer, then to each parent in turn until one takes it, as the toolkit
// passes on a turn the widget under the pointer leaves.
inline void turnWheel(QWidget* under, QPoint at, int notches)
{
    for (QWidget* widget = under; widget; widget = widget->parentWidget()) {
        const QPoint local = under->mapTo(widget, at);
        QWheelEvent event(QPointF(local), QPointF(widget->mapToGlobal(local)), QPoint(), QPoint(0, -120 * notches),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // Delivered accepted; a widget that does not take it ignores it.
        event.setAccepted(true);
        const bool handled = QCoreApplication::sendEvent(widget, &event);
        if ((handled && event.isAccepted()) || widget->isWindow()) return;
    }
}

}  // namespace app::test
