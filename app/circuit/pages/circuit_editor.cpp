#include "circuit/pages/circuit_editor.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/palette.h"
#include "circuit/model/circuit.h"
#include "core/qt_convert.h"
#include "widgets/figure_fit.h"
#include "widgets/focus_ring.h"
#include "widgets/sheet_images.h"

namespace app {

CircuitEditor::CircuitEditor(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("circuitEditor"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMouseTracking(true);
    // Tab reaches the drawing, so a keyboard user can choose a part to build beside.
    setFocusPolicy(Qt::StrongFocus);
}

CircuitEditor::~CircuitEditor() = default;

void CircuitEditor::refresh()
{
    hitRegions.clear();
    hoverIndex = -1;
    // The renderer takes a font list as one family name; give it the installed family.
    svg_ = svgWithInstalledFonts(fl::circuitSvg(fl::currentCircuit(), nullptr, nullptr, &hitRegions, &svgWidth,
                                                &svgHeight, fl::Selection::marked));
    drawnScale_ = textScale();
    shownPercent_ = 0;
    fitToWidth();
    drawnKey_.clear();
    if (regionOf(keyId_) < 0) keyId_.clear();  // the part is gone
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

// A drawing narrower than its own size keeps its labels as large as their room lets them be
// (svgAsDrawn), growing into the room below rather than shrinking its text with the drawing (6
// parts in series at 800 × 600 wrote them at 7 px). The labels' scale goes in steps of 5 %, so a
// window being resized draws anew only now and then.
void CircuitEditor::fitToWidth()
{
    const double narrowed = width() > 0 && svgWidth > width() ? svgWidth / width() : 1.0;
    const int percent = static_cast<int>(std::lround(narrowed * 20)) * 5;
    if (percent == shownPercent_ && !shown_.empty()) return;
    shownPercent_ = percent;
    shown_ = svgAsDrawn(svg_, percent / 100.0);
    shownBox_ = figureViewBox(shown_);
    if (shownBox_.isEmpty()) shownBox_ = QRectF(0, 0, svgWidth, svgHeight);
    drawnKey_.clear();
}

double CircuitEditor::drawScale() const
{
    return std::min(shownBox_.width(), static_cast<double>(width())) / std::max(shownBox_.width(), 1.0);
}

QRectF CircuitEditor::targetRect() const
{
    const double s = drawScale();
    return {0, 0, shownBox_.width() * s, shownBox_.height() * s};
}

QRectF CircuitEditor::shownRect(const fl::HitRegion& r) const
{
    const double s = drawScale();
    return {(r.x - shownBox_.x()) * s, (r.y - shownBox_.y()) * s, r.w * s, r.h * s};
}

QRect CircuitEditor::keyboardPlace() const
{
    const int at = regionOf(keyId_);
    if (at < 0 || !keyRingShown_) return QRect();
    return shownRect(hitRegions[static_cast<std::size_t>(at)]).toAlignedRect().adjusted(-4, -4, 4, 4);
}

int CircuitEditor::hitTest(QPointF pos) const
{
    const double s = drawScale();
    if (s <= 0) return -1;
    const double qx = pos.x() / s + shownBox_.x(), qy = pos.y() / s + shownBox_.y();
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

int CircuitEditor::regionOf(const std::string& id) const
{
    for (std::size_t i = 0; i < hitRegions.size(); ++i)
        if (!id.empty() && hitRegions[i].id == id) return static_cast<int>(i);
    return -1;
}

QString CircuitEditor::keyPart() const
{
    return toQ(keyId_);
}

void CircuitEditor::moveKeyTo(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= hitRegions.size()) return;
    keyId_ = hitRegions[static_cast<std::size_t>(index)].id;
    keyRingShown_ = true;
    const QRectF part = shownRect(hitRegions[static_cast<std::size_t>(index)]);
    // The page scrolls to the part when the drawing is taller than the view.
    for (QWidget* up = parentWidget(); up; up = up->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(up); area && area->widget() && area->widget()->isAncestorOf(this)) {
            const QPoint centre = mapTo(area->widget(), part.center().toPoint());
            area->ensureVisible(centre.x(), centre.y(), static_cast<int>(part.width() / 2) + 8,
                                static_cast<int>(part.height() / 2) + 8);
            break;
        }
    update();
}

void CircuitEditor::keyPressEvent(QKeyEvent* event)
{
    const int count = static_cast<int>(hitRegions.size());
    const int at = regionOf(keyId_);
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Down:
        moveKeyTo(at < 0 ? 0 : std::min(at + 1, count - 1));
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
        moveKeyTo(at < 0 ? 0 : std::max(at - 1, 0));
        break;
    case Qt::Key_Home:
        moveKeyTo(0);
        break;
    case Qt::Key_End:
        moveKeyTo(count - 1);
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (at < 0) {
            moveKeyTo(0);
            break;
        }
        keyRingShown_ = true;
        emit selected(toQ(keyId_));
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void CircuitEditor::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (event->reason() == Qt::MouseFocusReason) return;  // a click shows its own choice
    // The keyboard starts at the chosen part, else at the first one.
    if (regionOf(keyId_) < 0) {
        const int chosen = regionOf(fl::currentCircuit().sel);
        keyId_ = chosen >= 0 ? fl::currentCircuit().sel : hitRegions.empty() ? std::string() : hitRegions.front().id;
    }
    keyRingShown_ = !keyId_.empty();
    update();
}

void CircuitEditor::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

// The whole drawing stays visible at the current width.
void CircuitEditor::fitMinimumHeight()
{
    setMinimumHeight(static_cast<int>(targetRect().height()));
}

void CircuitEditor::mousePressEvent(QMouseEvent* event)
{
    const int hit = hitTest(event->position());
    keyId_ = hit < 0 ? std::string() : hitRegions[static_cast<std::size_t>(hit)].id;
    keyRingShown_ = false;
    emit selected(toQ(keyId_));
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
            drawnFigure(figureLayers(themedColours(shown_, onCanvas)), devicePixelRatioF(), qcolor(palette.bg), width);
        drawnKey_ = key;
    }
    painter.fillRect(rect(), qcolor(palette.bg));
    if (!drawn_.isNull()) painter.drawImage(QPointF(0, 0), drawn_);
    if (hoverIndex >= 0 && static_cast<std::size_t>(hoverIndex) < hitRegions.size()) {
        const fl::HitRegion& r = hitRegions[static_cast<std::size_t>(hoverIndex)];
        QColor colour = qcolor(palette.accent);
        colour.setAlpha(r.isGroup ? 28 : 46);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawRoundedRect(shownRect(r), 6, 6);
    }
    // The keyboard's part, ringed as a focused control is.
    if (const int at = regionOf(keyId_); at >= 0 && hasFocus() && keyRingShown_)
        paintFocusRing(painter, shownRect(hitRegions[static_cast<std::size_t>(at)]), 6);
}

void CircuitEditor::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A text-size change resizes the page before the page draws the drawing again in the new size:
    // fitted here too, the largest circuit's drawing took 6–7 ms more of the change's turn.
    if (drawnScale_ != textScale()) return;
    fitToWidth();
    fitMinimumHeight();
}

}  // namespace app
