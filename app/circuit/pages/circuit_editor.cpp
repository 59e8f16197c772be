#include "circuit/pages/circuit_editor.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/palette.h"
#include "core/qt_convert.h"
#include "widgets/figure_fit.h"
#include "widgets/sheet_images.h"

namespace app {

CircuitEditor::CircuitEditor(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMouseTracking(true);
}

CircuitEditor::~CircuitEditor() = default;

void CircuitEditor::refresh()
{
    hitRegions.clear();
    hoverIndex = -1;
    // The renderer takes a font list as one family name; give it the installed family.
    svg_ = svgWithInstalledFonts(fl::circuitSvg(fl::currentCircuit(), nullptr, nullptr, &hitRegions, &svgWidth,
                                                &svgHeight, fl::Selection::marked));
    drawnKey_.clear();
    fitMinimumHeight();
    updateGeometry();
    update();
}

QSize CircuitEditor::sizeHint() const
{
    const double w = std::min(880.0, svgWidth);
    const double h = std::ceil(w * svgHeight / std::max(svgWidth, 1.0));
    return {static_cast<int>(w), static_cast<int>(h)};
}

double CircuitEditor::drawScale() const
{
    return std::min(svgWidth, static_cast<double>(width())) / std::max(svgWidth, 1.0);
}

QRectF CircuitEditor::targetRect() const
{
    const double dw = std::min(svgWidth, static_cast<double>(width()));
    return {0, 0, dw, dw * svgHeight / std::max(svgWidth, 1.0)};
}

int CircuitEditor::hitTest(QPointF pos) const
{
    const double s = drawScale();
    if (s <= 0) return -1;
    const double qx = pos.x() / s, qy = pos.y() / s;
    auto contains = [qx, qy](const fl::HitRegion& r) {
        return r.x <= qx && qx <= r.x + r.w && r.y <= qy && qy <= r.y + r.h;
    };
    // A component wins over the frames around it.
    for (std::size_t i = 0; i < hitRegions.size(); ++i)
        if (!hitRegions[i].isGroup && contains(hitRegions[i])) return static_cast<int>(i);
    // Regions are in pre-order, so the last group that holds the point is the innermost one.
    for (std::size_t i = hitRegions.size(); i-- > 0;)
        if (hitRegions[i].isGroup && contains(hitRegions[i])) return static_cast<int>(i);
    return -1;
}

// The whole drawing stays visible at the current width.
void CircuitEditor::fitMinimumHeight()
{
    setMinimumHeight(static_cast<int>(targetRect().height()));
}

void CircuitEditor::mousePressEvent(QMouseEvent* event)
{
    const int hit = hitTest(event->position());
    emit selected(hit < 0 ? QString() : toQ(hitRegions[static_cast<std::size_t>(hit)].id));
}

void CircuitEditor::mouseMoveEvent(QMouseEvent* event)
{
    const int hit = hitTest(event->position());
    setCursor(hit < 0 ? Qt::ArrowCursor : Qt::PointingHandCursor);
    if (hit != hoverIndex) {
        hoverIndex = hit;
        update();
    }
}

void CircuitEditor::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (hoverIndex != -1) {
        hoverIndex = -1;
        update();
    }
}

void CircuitEditor::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Palette& palette = currentPalette();
    // The drawing is coloured in the theme in use when it is painted, its texts drawn as the
    // outlines of the glyphs its layout measured (the renderer's own text differs by the hinting
    // of its small sizes, which put a long reading across its group's frame), once for each
    // theme, width and pixel ratio.
    const int width = static_cast<int>(std::lround(targetRect().width()));
    const std::string key =
        paletteKey(palette) + "|" + std::to_string(width) + "|" + std::to_string(devicePixelRatioF());
    if (key != drawnKey_) {
        // The drawing lies on the canvas, not on a card: what a card's colour fills (the gap
        // across a source's wire, a part's body) takes the canvas colour.
        Palette onCanvas = palette;
        onCanvas.panel = palette.bg;
        drawn_ =
            drawnFigure(figureLayers(themedColours(svg_, onCanvas)), devicePixelRatioF(), qcolor(palette.bg), width);
        drawnKey_ = key;
    }
    painter.fillRect(rect(), qcolor(palette.bg));
    if (!drawn_.isNull()) painter.drawImage(QPointF(0, 0), drawn_);
    if (hoverIndex >= 0 && static_cast<std::size_t>(hoverIndex) < hitRegions.size()) {
        const fl::HitRegion& r = hitRegions[static_cast<std::size_t>(hoverIndex)];
        QColor colour = qcolor(palette.accent);
        colour.setAlpha(r.isGroup ? 28 : 46);
        const double s = drawScale();
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawRoundedRect(QRectF(r.x * s, r.y * s, r.w * s, r.h * s), 6, 6);
    }
}

void CircuitEditor::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitMinimumHeight();
}

}  // namespace app
