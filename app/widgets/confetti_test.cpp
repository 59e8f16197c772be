#include "widgets/confetti.h"

#include <QCoreApplication>
#include <QImage>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <gtest/gtest.h>

using app::ConfettiOverlay;
using app::ConfettiParticle;

namespace {

// Whether the overlay's animation still ticks.
bool running(const ConfettiOverlay* overlay)
{
    const auto* timer = overlay->findChild<QTimer*>();
    return timer && timer->isActive();
}

void runSteps(ConfettiOverlay& overlay, int n)
{
    for (int i = 0; i < n; ++i) overlay.step();
}

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Pixels that differ from the white background, and those of them in a full confetti colour.
struct Coverage {
    int coloured = 0;
    int full = 0;
};

Coverage coverage(QWidget& w)
{
    QSet<QRgb> colours;
    for (const QColor& colour : app::confettiColours(app::currentPalette())) colours.insert(colour.rgb());
    const QImage image = w.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    Coverage c;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] != 0xffffffff) ++c.coloured;
            if (colours.contains(line[x])) ++c.full;
        }
    }
    return c;
}

QWidget* whiteHost(int w, int h)
{
    auto* host = new QWidget;
    host->setAutoFillBackground(true);
    QPalette pal = host->palette();
    pal.setColor(QPalette::Window, Qt::white);
    host->setPalette(pal);
    host->resize(w, h);
    return host;
}

}  // namespace

TEST(Confetti, NinetyParticlesStartAboveTheTopWithinTheirRanges)
{
    QWidget host;
    host.resize(200, 100);
    auto* overlay = new ConfettiOverlay(&host);
    QSet<QString> colours;
    for (const QColor& colour : app::confettiColours(app::currentPalette())) colours.insert(colour.name());
    ASSERT_EQ(overlay->particles().size(), 90u);
    struct Range {
        const char* field;
        double ConfettiParticle::*member;
        double lo, hi;
    };
    const Range ranges[] = {
        {"x", &ConfettiParticle::x, 0, 199},         {"y", &ConfettiParticle::y, -219, -20},
        {"vx", &ConfettiParticle::vx, -1.25, 1.225}, {"vy", &ConfettiParticle::vy, 2.0, 4.9},
        {"angle", &ConfettiParticle::angle, 0, 359}, {"spin", &ConfettiParticle::spin, -5.0, 4.5},
        {"width", &ConfettiParticle::width, 6, 11},  {"height", &ConfettiParticle::height, 3, 7},
    };
    for (const ConfettiParticle& p : overlay->particles()) {
        for (const auto& r : ranges) {
            SCOPED_TRACE(r.field);
            EXPECT_GE(p.*r.member, r.lo);
            EXPECT_LE(p.*r.member, r.hi);
        }
        EXPECT_TRUE(colours.contains(p.colour.name())) << p.colour.name().toStdString();
    }
}

TEST(Confetti, CoversItsParentAndLetsTheMouseThrough)
{
    QWidget host;
    host.resize(320, 240);
    new QWidget(&host);
    auto* overlay = new ConfettiOverlay(&host);
    EXPECT_EQ(host.children().last(), overlay);  // raised above the earlier sibling
    EXPECT_EQ(overlay->geometry(), QRect(0, 0, 320, 240));
    EXPECT_TRUE(overlay->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(overlay->isVisibleTo(&host));
    EXPECT_TRUE(running(overlay));
    auto* timer = overlay->findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 16);
}

TEST(Confetti, OnAZeroWidthWidgetEveryParticleStartsAtZero)
{
    QWidget host;
    host.resize(0, 50);
    auto* overlay = new ConfettiOverlay(&host);
    for (const ConfettiParticle& p : overlay->particles()) EXPECT_EQ(p.x, 0);
}

TEST(Confetti, EachTickMovesFallsAndSpins)
{
    QWidget host;
    host.resize(200, 100);
    auto* overlay = new ConfettiOverlay(&host);
    const std::vector<ConfettiParticle> before = overlay->particles();
    overlay->step();
    overlay->step();
    EXPECT_EQ(overlay->tickCount(), 2);
    for (size_t i = 0; i < before.size(); ++i) {
        const ConfettiParticle& a = before[i];
        const ConfettiParticle& b = overlay->particles()[i];
        EXPECT_NEAR(b.x, a.x + 2 * a.vx, 1e-9);
        EXPECT_NEAR(b.y, a.y + a.vy + (a.vy + 0.05), 1e-9);  // gravity after the move
        EXPECT_NEAR(b.vy, a.vy + 0.1, 1e-9);
        EXPECT_NEAR(b.angle, a.angle + 2 * a.spin, 1e-9);
    }
}

TEST(Confetti, StopsAndGoesAwayOnTick171)
{
    QWidget host;
    host.resize(200, 100);
    QPointer<ConfettiOverlay> overlay = new ConfettiOverlay(&host);
    runSteps(*overlay, 170);
    flushDeletes();
    ASSERT_FALSE(overlay.isNull());
    EXPECT_TRUE(running(overlay));
    overlay->step();
    EXPECT_EQ(overlay->tickCount(), 171);
    EXPECT_FALSE(running(overlay));
    flushDeletes();
    EXPECT_TRUE(overlay.isNull());
}

TEST(Confetti, FadesOutOverTicks121To170)
{
    struct Case {
        int tick;
        double opacity;
    };
    const Case cases[] = {{0, 1.0}, {1, 1.0}, {120, 1.0}, {121, 0.98}, {145, 0.5}, {169, 0.02}, {170, 0.0}, {171, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tick);
        EXPECT_NEAR(ConfettiOverlay::opacityAt(c.tick), c.opacity, 1e-12);
    }
}

TEST(Confetti, PaintsWhileFullAndFadesToNothing)
{
    // Tall enough that the pieces are still on it while they fade.
    QWidget* host = whiteHost(600, 1600);
    host->show();
    auto* overlay = new ConfettiOverlay(host);
    EXPECT_EQ(coverage(*host).coloured, 0);  // all still above the top edge
    runSteps(*overlay, 60);
    EXPECT_GT(coverage(*host).full, 0);
    runSteps(*overlay, 90);  // tick 150: opacity 0.4
    const Coverage fading = coverage(*host);
    EXPECT_GT(fading.coloured, 0);
    EXPECT_EQ(fading.full, 0);
    runSteps(*overlay, 20);
    ASSERT_EQ(overlay->tickCount(), 170);
    EXPECT_EQ(coverage(*host).coloured, 0);
    delete host;
}

TEST(Confetti, CelebrateRunsIndependentOverlaysAndIgnoresNull)
{
    app::celebrate(nullptr);
    QWidget host;
    host.resize(100, 100);
    app::celebrate(&host);
    app::celebrate(&host);
    const auto overlays = host.findChildren<ConfettiOverlay*>();
    ASSERT_EQ(overlays.size(), 2);
    runSteps(*overlays[0], 171);
    flushDeletes();
    const auto left = host.findChildren<ConfettiOverlay*>();
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(running(left[0]));
}
