#pragma once
// The clickable drawing of the current circuit: the SVG of the last refresh scaled down to
// the widget's width, a highlight under the mouse, and a click reported as a node id. From the
// keyboard the arrows walk the parts under a focus ring and Space or Enter chooses one, as a
// click does.

#include <QImage>
#include <QWidget>

#include <string>
#include <vector>

#include "circuit/model/circuit_draw.h"
#include "widgets/focus_ring.h"

namespace app {

class CircuitEditor : public QWidget, public KeyboardPlace {
    Q_OBJECT
public:
    explicit CircuitEditor(QWidget* parent = nullptr);
    ~CircuitEditor() override;

    // Redraws from the current circuit; call after every change that shows in the drawing.
    void refresh();

    QSize sizeHint() const override;
    // The drawing as shown at the widget's width, before the theme's colours.
    const std::string& svg() const { return shown_; }
    // The part the keyboard is on, ringed, in the widget's coordinates; empty when none.
    QRect keyboardPlace() const override;

    // The id of the part the keyboard is on, or "" when none.
    QString keyPart() const;

signals:
    // On every mouse press: the id of the node hit, or "" when none was; on Space or Enter the
    // id of the part the keyboard is on.
    void selected(QString id);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The drawing shown at the width (labels kept large, fitToWidth) and its view box.
    void fitToWidth();
    // SVG units to widget pixels; the drawing is never enlarged.
    double drawScale() const;
    QRectF targetRect() const;
    // Where a region stands in the widget.
    QRectF shownRect(const fl::HitRegion& r) const;
    int hitTest(QPointF pos) const;
    void fitMinimumHeight();
    // The region with this id, or -1.
    int regionOf(const std::string& id) const;
    // Puts the keyboard on region index, shows the ring and keeps the part in the page's view.
    void moveKeyTo(int index);

    std::string svg_;        // the drawing in the ink
    std::string shown_;      // as shown at the widget's width
    QRectF shownBox_;        // its view box, in the drawing's units
    int shownPercent_ = 0;   // the labels' scale it was made for
    double drawnScale_ = 0;  // the text size svg_ was drawn at
    QImage drawn_;           // as painted last
    std::string drawnKey_;   // the palette, width and pixel ratio drawn_ was drawn for
    std::vector<fl::HitRegion> hitRegions;
    double svgWidth = 400;
    double svgHeight = 200;
    int hoverIndex = -1;
    std::string keyId_;          // the part the keyboard is on, kept through a refresh
    bool keyRingShown_ = false;  // the focus came, or moved, by keyboard
};

}  // namespace app
