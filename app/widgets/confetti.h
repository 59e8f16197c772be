#pragma once
// A short confetti burst over a widget, played when a practice answer is right.

#include "core/palette.h"

#include <QColor>
#include <QWidget>
#include <array>
#include <vector>

class QTimer;

namespace app {

struct ConfettiParticle {
    double x = 0, y = 0;    // centre in overlay pixels
    double vx = 0, vy = 0;  // speed per tick
    double angle = 0;       // degrees
    double spin = 0;        // degrees per tick
    double width = 0, height = 0;
    QColor colour;
};

// The six colours of the confetti in a palette's theme.
std::array<QColor, 6> confettiColours(const Palette& palette);

// Covers its parent's rectangle at construction, lets the mouse through, runs 171 ticks of
// 16 ms and deletes itself. Several may run on one widget at once.
class ConfettiOverlay : public QWidget {
    Q_OBJECT
public:
    static constexpr int particleCount = 90;
    static constexpr int tickMs = 16;
    static constexpr int lastTick = 171;

    explicit ConfettiOverlay(QWidget* parent);

    // Full until tick 120, then fading to nothing at tick 170.
    static double opacityAt(int tick);

    // One animation tick: move, fall, spin, repaint; stops and deletes itself after the last.
    void step();

    const std::vector<ConfettiParticle>& particles() const { return particles_; }
    int tickCount() const { return tickCount_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<ConfettiParticle> particles_;
    QTimer* timer_;
    int tickCount_ = 0;
};

// Confetti over w; nothing for a null widget.
void celebrate(QWidget* w);

}  // namespace app
