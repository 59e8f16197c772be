#include "widgets/focus_ring.h"

#include "core/palette.h"
#include "core/qt_convert.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPainter>

namespace app {

namespace {

bool keyboardLast = false;

// Notes the device of each input on its way to its widget; takes nothing away.
class InputDeviceWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            keyboardLast = true;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
            keyboardLast = false;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

std::optional<bool> ringsFocus(Qt::FocusReason reason)
{
    switch (reason) {
    case Qt::MouseFocusReason:
        return false;
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        return std::nullopt;
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
        return true;
    default:
        return keyboardLast;
    }
}

bool keyboardInUse()
{
    return keyboardLast;
}

void setKeyboardInUse(bool on)
{
    keyboardLast = on;
}

void watchInputDevice()
{
    static InputDeviceWatch* watch = nullptr;
    if (watch || !QCoreApplication::instance()) return;
    watch = new InputDeviceWatch(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watch);
}

void paintFocusRing(QPainter& painter, const QRectF& around, double radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(qcolor(currentPalette().accent), 2.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(around.adjusted(1, 1, -1, -1), radius, radius);
    painter.restore();
}

}  // namespace app
