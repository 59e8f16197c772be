#include "core/house_style.h"

#include "core/house_style_part.h"
#include "core/palette.h"
#include "core/qt_convert.h"
#include "core/theme.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyleFactory>
#include <QTextBrowser>
#include <QTextCharFormat>
#include <QWidget>

namespace app {

namespace {

// The house's own colours of the theme a palette shows, made once per theme.
struct HouseColours {
    QColor panel, line, soft, ok, bad, chip, amber;
};

HouseColours houseColours(const Palette& p)
{
    return {qcolor(p.panel), qcolor(p.line), qcolor(p.soft), qcolor(p.ok),
            qcolor(p.bad),   qcolor(p.chip), qcolor(p.amber)};
}

const HouseColours& houseColoursOf(const QPalette& palette)
{
    static const HouseColours light = houseColours(lightPalette());
    static const HouseColours dark = houseColours(darkPalette());
    return paletteIsDark(palette) ? dark : light;
}

// What the style reads of a widget, in one dynamic property: the look in the low byte, the tone
// in the next, the states above.
const char* const kLookProperty = "houseLook";

unsigned lookBits(const QWidget* widget)
{
    return widget ? widget->property(kLookProperty).toUInt() : 0u;
}

void setLookBits(QWidget* widget, unsigned bits)
{
    if (lookBits(widget) == bits && widget->property(kLookProperty).isValid()) return;
    widget->setProperty(kLookProperty, bits);
    if (!widget->testAttribute(Qt::WA_WState_Polished)) return;  // polished with it when first shown
    QStyle* style = widget->style();
    style->unpolish(widget);
    style->polish(widget);
    widget->update();
}

}  // namespace

QColor inkColour(const QPalette& palette, Ink ink)
{
    switch (ink) {
    case Ink::bg:
        return palette.color(QPalette::Window);
    case Ink::text:
        return palette.color(QPalette::Text);
    case Ink::muted:
        return palette.color(QPalette::PlaceholderText);
    case Ink::accent:
        return palette.color(QPalette::Highlight);
    case Ink::input:
        return palette.color(QPalette::Base);
    case Ink::buttonText:
        return palette.color(QPalette::HighlightedText);
    case Ink::panel:
        return houseColoursOf(palette).panel;
    case Ink::line:
        return houseColoursOf(palette).line;
    case Ink::soft:
        return houseColoursOf(palette).soft;
    case Ink::ok:
        return houseColoursOf(palette).ok;
    case Ink::bad:
        return houseColoursOf(palette).bad;
    case Ink::chip:
        return houseColoursOf(palette).chip;
    case Ink::amber:
        return houseColoursOf(palette).amber;
    }
    return palette.color(QPalette::Text);
}

Look lookOf(const QWidget* widget)
{
    return Look(lookBits(widget) & 0xffu);
}

Tone toneOf(const QWidget* widget)
{
    return Tone((lookBits(widget) >> 8) & 0xffu);
}

bool hasLookState(const QWidget* widget, LookState state)
{
    return (lookBits(widget) >> 16) & unsigned(state);
}

void setLook(QWidget* widget, Look look)
{
    setLookBits(widget, (lookBits(widget) & ~0xffu) | unsigned(look));
}

void setTone(QWidget* widget, Tone tone)
{
    setLookBits(widget, (lookBits(widget) & ~0xff00u) | (unsigned(tone) << 8));
}

void setLookState(QWidget* widget, LookState state, bool on)
{
    const unsigned bit = unsigned(state) << 16;
    setLookBits(widget, on ? (lookBits(widget) | bit) : (lookBits(widget) & ~bit));
}

namespace house {

QFont scaledFont(const QWidget* widget, double pointSize, int weight)
{
    QFont font = widget ? widget->font() : QApplication::font();
    font.setFamilies(uiFont(10).families());
    font.setPointSizeF(pointSize * textScale());
    if (weight >= 0) font.setWeight(QFont::Weight(weight));
    return font;
}

QRectF drawRingAround(QPainter* painter, const QPalette& palette, const QRectF& rect, qreal radius)
{
    drawBox(painter, rect, radius, QColor(), inkColour(palette, Ink::accent), kRingWidth);
    return rect.adjusted(kRingRoom, kRingRoom, -kRingRoom, -kRingRoom);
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

HouseStyle::HouseStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

HouseStyle::~HouseStyle() = default;

void HouseStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    house::polishLabel(widget);
    house::polishButton(widget);
    house::polishField(widget);
    house::polishPanel(widget);
    if (house::isWheelField(widget)) widget->installEventFilter(this);
}

void HouseStyle::unpolish(QWidget* widget)
{
    if (house::isWheelField(widget)) widget->removeEventFilter(this);
    house::unpolishButton(widget);
    house::unpolishField(widget);
    house::unpolishPanel(widget);
    QProxyStyle::unpolish(widget);
}

bool HouseStyle::eventFilter(QObject* watched, QEvent* event)
{
    // A control the user has not chosen lets the wheel pass to what holds it (the page scrolls):
    // kept from the control and left unaccepted, the event goes on to the parent.
    if (event->type() == QEvent::Wheel && watched->isWidgetType() &&
        !house::wheelChangesField(static_cast<QWidget*>(watched))) {
        event->ignore();
        return true;
    }
    return QProxyStyle::eventFilter(watched, event);
}

void HouseStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const
{
    switch (element) {
    case PE_PanelLineEdit:
        if (house::drawLineEditPanel(option, painter, widget)) return;
        break;
    case PE_FrameLineEdit:
        if (house::isLineField(widget)) return;  // the panel has drawn it
        break;
    case PE_IndicatorCheckBox:
        if (house::drawCheckIndicator(option, painter, widget)) return;
        break;
    case PE_PanelItemViewItem:
    case PE_PanelItemViewRow:
    case PE_IndicatorBranch:
    case PE_FrameFocusRect:
    case PE_PanelMenu:
    case PE_FrameMenu:
    case PE_PanelTipLabel:
        if (house::drawPanelPrimitive(element, option, painter, widget)) return;
        break;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void HouseStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const
{
    switch (element) {
    case CE_ShapedFrame:
        if (house::drawLabelBox(option, painter, widget) || house::drawTextFieldFrame(option, painter, widget) ||
            house::drawFrame(option, painter, widget))
            return;
        break;
    case CE_PushButton:
        if (house::drawButton(*this, option, painter, widget)) return;
        break;
    case CE_CheckBox:
        if (house::drawCheckBox(*this, option, painter, widget)) return;
        break;
    case CE_CheckBoxLabel:
        if (house::drawCheckLabel(*this, option, painter, widget)) return;
        break;
    case CE_ComboBoxLabel:
        if (house::drawComboLabel(*this, option, painter, widget)) return;
        break;
    case CE_MenuItem:
        if (house::drawComboPopupItem(*baseStyle(), option, painter, widget) ||
            house::drawMenuItem(*baseStyle(), option, painter, widget))
            return;
        break;
    case CE_ItemViewItem:
        if (house::drawNavItem(*baseStyle(), option, painter, widget)) return;
        break;
    case CE_HeaderSection:
    case CE_Splitter:
    case CE_TabBarTabShape:
    case CE_TabBarTabLabel:
    case CE_ProgressBarGroove:
    case CE_ProgressBarContents:
    case CE_ProgressBarLabel:
        if (house::drawPanelControl(*baseStyle(), element, option, painter, widget)) return;
        break;
    default:
        break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void HouseStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                    const QWidget* widget) const
{
    switch (control) {
    case CC_ComboBox:
        if (house::drawCombo(option, painter, widget)) return;
        break;
    case CC_SpinBox:
        if (house::drawSpinBox(*baseStyle(), option, painter, widget)) return;
        break;
    case CC_Slider:
        if (house::drawSlider(option, painter, widget)) return;
        break;
    case CC_ScrollBar:
        if (house::drawScrollBar(option, painter)) return;
        break;
    default:
        break;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

QSize HouseStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                                   const QWidget* widget) const
{
    std::optional<QSize> size;
    switch (type) {
    case CT_PushButton:
        size = house::buttonSize(option, contentsSize, widget);
        break;
    case CT_LineEdit:
    case CT_ComboBox:
    case CT_SpinBox:
    case CT_CheckBox:
    case CT_Slider:
        size = house::fieldSize(type, option, contentsSize, widget);
        break;
    case CT_ItemViewItem:
    case CT_HeaderSection:
    case CT_TabBarTab:
    case CT_ProgressBar:
        size = house::panelSize(*this, *baseStyle(), type, option, contentsSize, widget);
        break;
    default:
        break;
    }
    return size ? *size : QProxyStyle::sizeFromContents(type, option, contentsSize, widget);
}

int HouseStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    std::optional<int> value;
    switch (metric) {
    case PM_MenuVMargin:
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_CheckBoxLabelSpacing:
        value = house::fieldMetric(metric, widget);
        break;
    case PM_ScrollBarExtent:
    case PM_ScrollBarSliderMin:
    case PM_SplitterWidth:
    case PM_MenuPanelWidth:
    case PM_TabBarTabHSpace:
    case PM_TabBarTabVSpace:
    case PM_TabBarTabShiftHorizontal:
    case PM_TabBarTabShiftVertical:
        value = house::panelMetric(metric);
        break;
    default:
        break;
    }
    return value ? *value : QProxyStyle::pixelMetric(metric, option, widget);
}

QRect HouseStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const
{
    std::optional<QRect> rect;
    switch (element) {
    case SE_PushButtonContents:
    case SE_PushButtonFocusRect:
        rect = house::buttonContents(option, widget);
        break;
    case SE_LineEditContents:
    case SE_CheckBoxIndicator:
    case SE_CheckBoxContents:
        rect = house::fieldElementRect(element, option, widget);
        break;
    case SE_ShapedFrameContents:
        rect = house::fieldElementRect(element, option, widget);
        if (!rect) rect = house::frameContents(option, widget);
        break;
    case SE_FrameContents:
        rect = house::frameContents(option, widget);
        break;
    case SE_ItemViewItemText:
    case SE_ItemViewItemDecoration:
    case SE_ItemViewItemFocusRect:
    case SE_ItemViewItemCheckIndicator:
    case SE_HeaderLabel:
        rect = house::panelElementRect(*baseStyle(), element, option, widget);
        break;
    default:
        break;
    }
    return rect ? *rect : QProxyStyle::subElementRect(element, option, widget);
}

QRect HouseStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                                 const QWidget* widget) const
{
    std::optional<QRect> rect;
    switch (control) {
    case CC_ComboBox:
    case CC_SpinBox:
    case CC_Slider:
        rect = house::fieldControlRect(control, option, sub, widget);
        break;
    case CC_ScrollBar:
        rect = house::scrollBarControlRect(option, sub);
        break;
    default:
        break;
    }
    return rect ? *rect : QProxyStyle::subControlRect(control, option, sub, widget);
}

int HouseStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                          QStyleHintReturn* returnData) const
{
    switch (hint) {
    case SH_Table_GridLineColor: {
        const QPalette pal = option ? option->palette : widget ? widget->palette() : QPalette();
        return int(inkColour(pal, Ink::line).rgba());
    }
    case SH_ComboBox_AllowWheelScrolling:
        if (widget) return house::wheelChangesField(widget);
        break;
    case SH_TextControl_FocusIndicatorTextCharFormat:
        // The link the keyboard is on: a text browser rings it itself (round, a little outside the
        // text, as a chip is ringed); other text is outlined solid in the accent colour.
        if (auto* variant = qstyleoption_cast<QStyleHintReturnVariant*>(returnData)) {
            const bool browser = widget && (qobject_cast<const QTextBrowser*>(widget) ||
                                            qobject_cast<const QTextBrowser*>(widget->parentWidget()));
            QTextCharFormat format;
            if (!browser) {
                const QPalette pal = option ? option->palette : widget ? widget->palette() : QPalette();
                format.setProperty(QTextFormat::OutlinePen, QPen(inkColour(pal, Ink::accent), 2.0));
            }
            variant->variant = format;
            return 1;
        }
        break;
    default:
        break;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void useHouseStyle()
{
    if (!qobject_cast<HouseStyle*>(QApplication::style())) QApplication::setStyle(new HouseStyle);
}

void refreshHouseFonts()
{
    QApplication::setFont(uiFont(10.5 * textScale()));
    // Handed over now, as the palette is: the class fonts below start from the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationFontChange);
    QStyle* style = QApplication::style();
    for (QWidget* widget : QApplication::allWidgets())
        if (widget->testAttribute(Qt::WA_WState_Polished)) style->polish(widget);
}

void refreshHouseTones()
{
    for (QWidget* widget : QApplication::allWidgets())
        if (toneOf(widget) != Tone::none && qobject_cast<QLabel*>(widget) &&
            widget->testAttribute(Qt::WA_WState_Polished))
            house::polishLabel(widget);
}

}  // namespace app
