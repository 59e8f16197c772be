#include "core/house_style.h"

#include "core/house_style_part.h"
#include "core/palette.h"
#include "core/theme.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QWidget>

namespace app {

QPalette::ColorRole inkRole(Ink ink)
{
    switch (ink) {
    case Ink::bg: return QPalette::Window;
    case Ink::panel: return QPalette::Button;
    case Ink::text: return QPalette::Text;
    case Ink::muted: return QPalette::PlaceholderText;
    case Ink::line: return QPalette::Mid;
    case Ink::accent: return QPalette::Highlight;
    case Ink::soft: return QPalette::Midlight;
    case Ink::ok: return QPalette::LinkVisited;
    case Ink::bad: return QPalette::BrightText;
    case Ink::input: return QPalette::Base;
    case Ink::chip: return QPalette::AlternateBase;
    case Ink::buttonText: return QPalette::HighlightedText;
    }
    return QPalette::Text;
}

namespace house {

bool hasClass(const QWidget* widget, const char* word)
{
    if (!widget)
        return false;
    const QString cls = widget->property("class").toString();
    return cls.split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(QLatin1String(word));
}

QString property(const QWidget* widget, const char* name)
{
    return widget ? widget->property(name).toString() : QString();
}

QFont scaledFont(const QWidget* widget, double pointSize, int weight)
{
    QFont font = widget ? widget->font() : QApplication::font();
    font.setFamilies(uiFont(10).families());
    font.setPointSizeF(pointSize * textScale());
    if (weight >= 0)
        font.setWeight(QFont::Weight(weight));
    return font;
}

void drawBox(QPainter* painter, const QRectF& rect, qreal radius, const QColor& fill, const QColor& border,
             qreal borderWidth)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(Qt::NoPen);
    if (borderWidth > 0 && border.isValid() && border.alpha() > 0) {
        QPainterPath outer;
        outer.addRoundedRect(rect, radius, radius);
        QPainterPath inner;
        const qreal innerRadius = std::max<qreal>(0, radius - borderWidth);
        inner.addRoundedRect(rect.adjusted(borderWidth, borderWidth, -borderWidth, -borderWidth), innerRadius,
                             innerRadius);
        painter->setBrush(border);
        painter->drawPath(outer.subtracted(inner));
        if (fill.isValid() && fill.alpha() > 0) {
            painter->setBrush(fill);
            painter->drawPath(inner);
        }
    } else if (fill.isValid() && fill.alpha() > 0) {
        painter->setBrush(fill);
        painter->drawRoundedRect(rect, radius, radius);
    }
    painter->restore();
}

}  // namespace house

HouseStyle::HouseStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
    parts_.push_back(makeTextPart(*this));
    parts_.push_back(makeButtonPart(*this));
    parts_.push_back(makeFieldPart(*this));
    parts_.push_back(makePanelPart(*this));
}

HouseStyle::~HouseStyle() = default;

void HouseStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    for (const auto& part : parts_)
        part->polish(widget);
}

void HouseStyle::unpolish(QWidget* widget)
{
    for (const auto& part : parts_)
        part->unpolish(widget);
    QProxyStyle::unpolish(widget);
}

void HouseStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const
{
    for (const auto& part : parts_)
        if (part->drawPrimitive(element, option, painter, widget))
            return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void HouseStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const
{
    for (const auto& part : parts_)
        if (part->drawControl(element, option, painter, widget))
            return;
    QProxyStyle::drawControl(element, option, painter, widget);
}

void HouseStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                    const QWidget* widget) const
{
    for (const auto& part : parts_)
        if (part->drawComplexControl(control, option, painter, widget))
            return;
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

QSize HouseStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                                   const QWidget* widget) const
{
    for (const auto& part : parts_)
        if (const auto size = part->sizeFromContents(type, option, contentsSize, widget))
            return *size;
    return QProxyStyle::sizeFromContents(type, option, contentsSize, widget);
}

int HouseStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    for (const auto& part : parts_)
        if (const auto value = part->pixelMetric(metric, option, widget))
            return *value;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

QRect HouseStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const
{
    for (const auto& part : parts_)
        if (const auto rect = part->subElementRect(element, option, widget))
            return *rect;
    return QProxyStyle::subElementRect(element, option, widget);
}

QRect HouseStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                                 const QWidget* widget) const
{
    for (const auto& part : parts_)
        if (const auto rect = part->subControlRect(control, option, sub, widget))
            return *rect;
    return QProxyStyle::subControlRect(control, option, sub, widget);
}

QStyle::SubControl HouseStyle::hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                                     const QPoint& pos, const QWidget* widget) const
{
    for (const auto& part : parts_)
        if (const auto sub = part->hitTestComplexControl(control, option, pos, widget))
            return *sub;
    return QProxyStyle::hitTestComplexControl(control, option, pos, widget);
}

int HouseStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                          QStyleHintReturn* returnData) const
{
    for (const auto& part : parts_)
        if (const auto value = part->styleHint(hint, option, widget, returnData))
            return *value;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void useHouseStyle()
{
    if (!qobject_cast<HouseStyle*>(QApplication::style()))
        QApplication::setStyle(new HouseStyle);
}

void refreshHouseFonts()
{
    QApplication::setFont(uiFont(10.5 * textScale()));
    // Handed over now, as the palette is: the class fonts below start from the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationFontChange);
    QStyle* style = QApplication::style();
    for (QWidget* widget : QApplication::allWidgets())
        if (widget->testAttribute(Qt::WA_WState_Polished))
            style->polish(widget);
}

}  // namespace app
