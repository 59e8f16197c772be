#pragma once
// The clickable drawing of the current circuit: the SVG of the last refresh scaled down to
// the widget's width, a highlight under the mouse, and a click reported as a node id.

#include <QImage>
#include <QWidget>

#include <string>
#include <vector>

#include "circuit/model/circuit_draw.h"

namespace app {

class CircuitEditor : public QWidget {
    Q_OBJECT
public:
    explicit CircuitEditor(QWidget* parent = nullptr);
    ~CircuitEditor() override;

    // Redraws from the current circuit; call after every change that shows in the drawing.
    void refresh();

    QSize sizeHint() const override;
    // The drawing as shown, before the theme's colours.
    const std::string& svg() const { return svg_; }

signals:
    // On every mouse press: the id of the node hit, or "" when none was.
    void selected(QString id);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // SVG units to widget pixels; the drawing is never enlarged.
    double drawScale() const;
    QRectF targetRect() const;
    int hitTest(QPointF pos) const;
    void fitMinimumHeight();

    std::string svg_;       // the drawing in the ink
    QImage drawn_;          // as painted last
    std::string drawnKey_;  // the palette, width and pixel ratio drawn_ was drawn for
    std::vector<fl::HitRegion> hitRegions;
    double svgWidth = 400;
    double svgHeight = 200;
    int hoverIndex = -1;
};

}  // namespace app
