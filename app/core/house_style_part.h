#pragma once
// One part of the house style: the widgets of one kind. Each answer is optional; a part that
// does not answer leaves the question to the next part and in the end to Fusion.

#include "core/house_style.h"

#include <QStyle>

#include <optional>

class QPainter;
class QWidget;

namespace app {

class StylePart {
public:
    explicit StylePart(const HouseStyle& style) : style_(style) {}
    virtual ~StylePart() = default;
    StylePart(const StylePart&) = delete;
    StylePart& operator=(const StylePart&) = delete;

    virtual void polish(QWidget*) {}
    virtual void unpolish(QWidget*) {}
    virtual bool drawPrimitive(QStyle::PrimitiveElement, const QStyleOption*, QPainter*, const QWidget*) const
    {
        return false;
    }
    virtual bool drawControl(QStyle::ControlElement, const QStyleOption*, QPainter*, const QWidget*) const
    {
        return false;
    }
    virtual bool drawComplexControl(QStyle::ComplexControl, const QStyleOptionComplex*, QPainter*,
                                    const QWidget*) const
    {
        return false;
    }
    virtual std::optional<QSize> sizeFromContents(QStyle::ContentsType, const QStyleOption*, const QSize&,
                                                  const QWidget*) const
    {
        return std::nullopt;
    }
    virtual std::optional<int> pixelMetric(QStyle::PixelMetric, const QStyleOption*, const QWidget*) const
    {
        return std::nullopt;
    }
    virtual std::optional<QRect> subElementRect(QStyle::SubElement, const QStyleOption*, const QWidget*) const
    {
        return std::nullopt;
    }
    virtual std::optional<QRect> subControlRect(QStyle::ComplexControl, const QStyleOptionComplex*,
                                                QStyle::SubControl, const QWidget*) const
    {
        return std::nullopt;
    }
    virtual std::optional<QStyle::SubControl> hitTestComplexControl(QStyle::ComplexControl, const QStyleOptionComplex*,
                                                                    const QPoint&, const QWidget*) const
    {
        return std::nullopt;
    }
    virtual std::optional<int> styleHint(QStyle::StyleHint, const QStyleOption*, const QWidget*,
                                         QStyleHintReturn*) const
    {
        return std::nullopt;
    }

protected:
    // The whole style, for asking a metric or drawing a piece through it (and so through the
    // parts); style().baseStyle() is plain Fusion.
    const HouseStyle& style() const { return style_; }

private:
    const HouseStyle& style_;
};

// The parts, one per file.
std::unique_ptr<StylePart> makeTextPart(const HouseStyle& style);     // fonts, labels
std::unique_ptr<StylePart> makeButtonPart(const HouseStyle& style);   // push buttons
std::unique_ptr<StylePart> makeFieldPart(const HouseStyle& style);    // inputs, boxes, slider
std::unique_ptr<StylePart> makePanelPart(const HouseStyle& style);    // frames, lists, bars, menus

// Shared drawing and lookup helpers.
namespace house {
// Whether the widget's "class" property (words separated by spaces) has the word.
bool hasClass(const QWidget* widget, const char* word);
// The widget's dynamic property as text ("" when unset).
QString property(const QWidget* widget, const char* name);
// A font of the application's family at a point size, times the text scale.
QFont scaledFont(const QWidget* widget, double pointSize, int weight = -1);
// A rounded box as the style sheets drew one: the border inside the rectangle, the fill inside
// the border. A border width of 0 draws only the fill.
void drawBox(QPainter* painter, const QRectF& rect, qreal radius, const QColor& fill, const QColor& border,
             qreal borderWidth = 1);
}  // namespace house

}  // namespace app
