#pragma once
// Where the keyboard is: the ring drawn round what holds the focus, and when a focus is ringed.
// A focus the keyboard moved is ringed, one a click gave is not, and one the program moved is
// ringed when the user's last input was a key (Enter on a button that rebuilds the page), not
// after a click.

#include <QRect>
#include <QRectF>
#include <Qt>

#include <optional>

class QPainter;

namespace app {

// Whether a focus that came for this reason is ringed. Empty for a window made active again (or a
// popup closed): the focus comes back as it was, ringed or not.
std::optional<bool> ringsFocus(Qt::FocusReason reason);

// Whether the user's last input was a key rather than a click or a touch. Followed from the first
// call of watchInputDevice on (every page calls it); tests set it to start from a known state.
bool keyboardInUse();
void setKeyboardInUse(bool on);
void watchInputDevice();

// A widget whose keyboard place is a part of it (a link of a sheet or a list, a part of a
// drawing): the page brings that part into view, not the whole widget.
class KeyboardPlace {
public:
    virtual ~KeyboardPlace() = default;
    // In the widget's coordinates; empty when the whole widget is the place.
    virtual QRect keyboardPlace() const = 0;
};

// The focus ring, 2 px in the accent colour of the palette in use, drawn just inside the
// rectangle, so that it takes no room of its own.
void paintFocusRing(QPainter& painter, const QRectF& around, double radius);

}  // namespace app
