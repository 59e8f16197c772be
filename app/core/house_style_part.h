#pragma once
// The house style's drawing, one file per kind of widget: text (labels), buttons, fields
// (inputs, boxes, slider) and panels (frames, lists, bars, menus). HouseStyle's switch calls the
// function for the element asked; a function that returns false or nullopt leaves the element to
// Fusion, for a widget not of its kind.

#include "core/house_style.h"

#include <QStyle>

#include <optional>

class QFontMetrics;
class QPainter;
class QWidget;

namespace app {

namespace house {

// A font of the application's family at a point size, times the text scale.
QFont scaledFont(const QWidget* widget, double pointSize, int weight = -1);
// A rounded box: the border inside the rectangle, the fill inside the border. A border width of
// 0 draws only the fill.
void drawBox(QPainter* painter, const QRectF& rect, qreal radius, const QColor& fill, const QColor& border,
             qreal borderWidth = 1);

// The focus ring: kRingWidth of the accent on the edge. A control whose own box is in the accent
// (a primary button, a swatch, a checked box, a slider's handle) is drawn kRingRoom inside it
// when focused, so that a gap parts the two.
constexpr int kRingWidth = 2;
constexpr int kRingRoom = kRingWidth + 2;
// The focus ring on the rectangle's edge, and the rectangle kRingRoom inside it.
QRectF drawRingAround(QPainter* painter, const QPalette& palette, const QRectF& rect, qreal radius);

// Text: labels.
void polishLabel(QWidget* widget);
bool drawLabelBox(const QStyleOption* option, QPainter* painter, const QWidget* widget);

// Push buttons.
void polishButton(QWidget* widget);
void unpolishButton(QWidget* widget);
bool drawButton(const QStyle& style, const QStyleOption* option, QPainter* painter, const QWidget* widget);
std::optional<QSize> buttonSize(const QStyleOption* option, const QSize& contentsSize, const QWidget* widget);
std::optional<QRect> buttonContents(const QStyleOption* option, const QWidget* widget);

// Fields: line edits, combo boxes, text edits, spin boxes, check boxes, the slider.
void polishField(QWidget* widget);
void unpolishField(QWidget* widget);
bool drawLineEditPanel(const QStyleOption* option, QPainter* painter, const QWidget* widget);
bool isLineField(const QWidget* widget);
bool drawCheckIndicator(const QStyleOption* option, QPainter* painter, const QWidget* widget);
bool drawTextFieldFrame(const QStyleOption* option, QPainter* painter, const QWidget* widget);
bool drawCheckBox(const QStyle& style, const QStyleOption* option, QPainter* painter, const QWidget* widget);
bool drawCheckLabel(const QStyle& style, const QStyleOption* option, QPainter* painter, const QWidget* widget);
// The text of a closed box as it fits the width: what follows the last " – " (the part that tells
// items such as "… – 3-leder" and "… – 5-leder" apart) stays whole and the part before is cut
// short with "…"; without one the end is cut.
QString closedBoxText(const QFontMetrics& metrics, const QString& text, int width);
bool drawComboLabel(const QStyle& style, const QStyleOption* option, QPainter* painter, const QWidget* widget);
bool drawComboPopupItem(const QStyle& base, const QStyleOption* option, QPainter* painter, const QWidget* widget);
bool drawCombo(const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget);
bool drawSpinBox(const QStyle& base, const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget);
bool drawSlider(const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget);
std::optional<QSize> fieldSize(QStyle::ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                               const QWidget* widget);
std::optional<int> fieldMetric(QStyle::PixelMetric metric, const QWidget* widget);
std::optional<QRect> fieldElementRect(QStyle::SubElement element, const QStyleOption* option, const QWidget* widget);
std::optional<QRect> fieldControlRect(QStyle::ComplexControl control, const QStyleOptionComplex* option,
                                      QStyle::SubControl sub, const QWidget* widget);
// Whether the wheel may change the control: only one the user has chosen (it has the focus).
bool wheelChangesField(const QWidget* widget);
// Controls the wheel changes, which then turn it away unless chosen (the style filters their
// wheel events).
bool isWheelField(const QWidget* widget);

// Panels: named frames, scroll areas, sheet views, the navigation tree, tables, scroll bars,
// menus, tabs, progress bars, tool tips.
void polishPanel(QWidget* widget);
void unpolishPanel(QWidget* widget);
bool drawPanelPrimitive(QStyle::PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                        const QWidget* widget);
bool drawFrame(const QStyleOption* option, QPainter* painter, const QWidget* widget);
bool drawNavItem(const QStyle& base, const QStyleOption* option, QPainter* painter, const QWidget* widget);
bool drawMenuItem(const QStyle& base, const QStyleOption* option, QPainter* painter, const QWidget* widget);
bool drawPanelControl(const QStyle& base, QStyle::ControlElement element, const QStyleOption* option, QPainter* painter,
                      const QWidget* widget);
bool drawScrollBar(const QStyleOptionComplex* option, QPainter* painter);
std::optional<QRect> scrollBarControlRect(const QStyleOptionComplex* option, QStyle::SubControl sub);
std::optional<QRect> frameContents(const QStyleOption* option, const QWidget* widget);
std::optional<QRect> panelElementRect(const QStyle& base, QStyle::SubElement element, const QStyleOption* option,
                                      const QWidget* widget);
std::optional<QSize> panelSize(const QStyle& style, const QStyle& base, QStyle::ContentsType type,
                               const QStyleOption* option, const QSize& contentsSize, const QWidget* widget);
std::optional<int> panelMetric(QStyle::PixelMetric metric);

}  // namespace house

}  // namespace app
