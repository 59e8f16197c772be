#include "widgets/confetti.h"

#include <QDateTime>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cstdint>
#include <random>

namespace app {

namespace {

constexpr int fullOpacityTicks = 120;
constexpr double fadeTicks = 50.0;
constexpr double gravity = 0.05;

// Fields drawn in declaration order from one generator, each an independent uniform integer.
std::vector<ConfettiParticle> makeParticles(int overlayWidth, std::mt19937& gen)
{
    const std::array<QColor, 6> colours = confettiColours(currentPalette());
    auto draw = [&gen](int n) { return std::uniform_int_distribution<int>(0, n - 1)(gen); };
    const int xRange = std::max(overlayWidth, 1);
    std::vector<ConfettiParticle> particles(ConfettiOverlay::particleCount);
    for (ConfettiParticle& p : particles) {
        p.x = draw(xRange);
        p.y = -20 - draw(200);
        p.vx = (draw(100) - 50) / 40.0;
        p.vy = draw(30) / 10.0 + 2.0;
        p.angle = draw(360);
        p.spin = (draw(20) - 10) * 0.5;
        p.width = draw(6) + 6.0;
        p.height = draw(5) + 3.0;
        p.colour = colours[static_cast<size_t>(draw(6))];
    }
    return particles;
}

}  // namespace

std::array<QColor, 6> confettiColours(const Palette& palette)
{
    std::array<QColor, 6> colours;
    const std::string* names[] = {&palette.confettiBlue, &palette.confettiYellow, &palette.ok,
                                  &palette.bad,          &palette.accent,         &palette.confettiOrange};
    for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = QColor(QString::fromStdString(*names[i]));
    return colours;
}

ConfettiOverlay::ConfettiOverlay(QWidget* parent) : QWidget(parent), timer_(new QTimer(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(parent->rect());
    raise();
    show();

    std::mt19937 gen(static_cast<std::uint32_t>(QDateTime::currentMSecsSinceEpoch()));
    particles_ = makeParticles(width(), gen);

    timer_->setInterval(tickMs);
    connect(timer_, &QTimer::timeout, this, &ConfettiOverlay::step);
    timer_->start();
}

double ConfettiOverlay::opacityAt(int tick)
{
    if (tick <= fullOpacityTicks) return 1.0;
    return std::max(0.0, 1.0 - (tick - fullOpacityTicks) / fadeTicks);
}

void ConfettiOverlay::step()
{
    if (tickCount_ >= lastTick) return;
    ++tickCount_;
    for (ConfettiParticle& p : particles_) {
        p.x += p.vx;
        p.y += p.vy;
        p.vy += gravity;
        p.angle += p.spin;
    }
    update();
    if (tickCount_ >= lastTick) {
        timer_->stop();
        deleteLater();
    }
}

void ConfettiOverlay::paintEvent(QPaintEvent*)
{
    const double opacity = opacityAt(tickCount_);
    if (opacity <= 0.0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const ConfettiParticle& p : particles_) {
        QColor colour = p.colour;
        colour.setAlphaF(static_cast<float>(opacity));
        painter.save();
        painter.translate(p.x, p.y);
        painter.rotate(p.angle);
        painter.fillRect(QRectF(-p.width / 2, -p.height / 2, p.width, p.height), colour);
        painter.restore();
    }
}

void celebrate(QWidget* w)
{
    if (w) new ConfettiOverlay(w);  // runs and deletes itself
}

}  // namespace app
