// Push buttons: the plain button and its classes (primary, chip, tab, danger, tile, colour
// swatch, calculator key, link, exam navigation, flash-card grades and the header's gear). Each
// state's look is worked out from the option when the button is drawn or measured, every colour
// from the palette it is drawn with; the fonts are set when the button is polished.

#include "core/house_style_part.h"

#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>

namespace app {

namespace {

// The family a page gave a button itself (another than the application's), kept when the
// button's font is set at its class's size.
const char* const kOwnFamily = "houseOwnFamily";
// Set while the style holds a button's smallest and largest size (swatches, keys).
const char* const kSized = "houseSized";

// What a button in one state looks like: box, border, padding and text.
struct ButtonLook {
    qreal radius = 7;
    int border = 1;
    QMargins padding{14, 6, 14, 6};
    QColor fill;  // invalid: none
    QColor borderColour;
    QColor textColour;
    bool underline = false;
    Qt::Alignment align = Qt::AlignCenter;
    // Limits of the contents box (the padding box minus the padding); invalid: none.
    QSize minContents;
    QSize maxContents;
};

bool on(const QWidget* widget, const char* name)
{
    return house::property(widget, name) == QLatin1String("true");
}

// The band colour of a resistor colour swatch ("band" property), invalid when it has none.
QColor bandColour(const QWidget* widget)
{
    return widget ? QColor(house::property(widget, "band")) : QColor();
}

ButtonLook lookOf(const QStyleOption& option, const QWidget* widget)
{
    const QPalette& pal = option.palette;
    const auto ink = [&pal](Ink i) { return inkColour(pal, i); };
    const bool enabled = option.state & QStyle::State_Enabled;
    const bool hover = enabled && (option.state & QStyle::State_MouseOver);
    const bool pressed = option.state & QStyle::State_Sunken;
    const bool focus = option.state & QStyle::State_HasFocus;

    // The plain button.
    ButtonLook look;
    look.borderColour = ink(Ink::line);
    look.textColour = ink(Ink::text);
    if (hover) {
        look.fill = ink(Ink::chip);
        look.borderColour = ink(Ink::muted);
    }
    if (pressed) {
        look.fill = ink(Ink::soft);
        look.borderColour = ink(Ink::accent);
    }
    if (focus) {
        look.border = 2;
        look.borderColour = ink(Ink::accent);
        look.padding = QMargins(13, 5, 13, 5);
    }
    if (!enabled)
        look.textColour = ink(Ink::muted);

    if (house::hasClass(widget, "primary")) {
        look.fill = ink(Ink::accent);
        look.textColour = ink(Ink::buttonText);
        look.border = 0;
        if (focus && !hover && !pressed) {
            look.border = 2;
            look.borderColour = ink(Ink::text);
        }
        if (focus)
            look.padding = QMargins(12, 4, 12, 4);
        if (pressed) {
            look.padding.setTop(7);
            look.padding.setBottom(5);
        }
    }
    if (house::hasClass(widget, "chip")) {
        const bool sel = on(widget, "sel");
        look.fill = ink(sel || pressed ? Ink::soft : Ink::chip);
        look.border = 1;
        look.borderColour = ink(sel || hover ? Ink::accent : Ink::line);
        look.radius = 12;
        look.padding = pressed ? QMargins(10, 4, 10, 2) : QMargins(10, 3, 10, 3);
        if (sel)
            look.textColour = ink(Ink::accent);
    }
    if (house::hasClass(widget, "tab") && on(widget, "on")) {
        look.fill = ink(Ink::soft);
        look.textColour = ink(Ink::accent);
        look.borderColour = ink(Ink::accent);
    }
    if (house::hasClass(widget, "danger"))
        look.textColour = ink(Ink::bad);
    if (house::hasClass(widget, "tile")) {
        look.fill = ink(pressed ? Ink::soft : Ink::panel);
        look.border = 1;
        look.borderColour = ink(hover ? Ink::accent : Ink::line);
        look.radius = 12;
        look.padding = QMargins(12, 12, 12, 12);
        look.align = Qt::AlignLeft | Qt::AlignVCenter;
    }
    if (house::hasClass(widget, "sw")) {
        // The band's own colour whatever the theme and state; the chosen one is ringed.
        look.fill = bandColour(widget);
        const bool chosen = on(widget, "on");
        look.border = chosen ? 3 : 2;
        look.borderColour = ink(chosen ? Ink::accent : Ink::line);
        look.radius = 6;
        look.padding = QMargins();
        look.minContents = look.maxContents = QSize(26, 26);
    }
    if (house::hasClass(widget, "ockey")) {
        const bool compact = on(widget, "compact");
        look.fill = ink(pressed ? Ink::soft : Ink::chip);
        look.border = 1;
        look.borderColour = ink(pressed || hover ? Ink::accent : Ink::line);
        look.radius = 7;
        look.padding = QMargins(4, 6, 4, 6);
        if (pressed && !focus)
            look.padding = QMargins(4, 7, 4, 5);
        if (compact)
            look.padding = QMargins(1, 6, 1, 6);
        look.minContents = QSize(compact ? 28 : 38, 24);
        if (on(widget, "op"))
            look.textColour = ink(Ink::accent);
        if (on(widget, "danger"))
            look.textColour = ink(Ink::bad);
    }
    if (house::hasClass(widget, "linkbtn")) {
        look.border = 0;
        look.textColour = ink(Ink::accent);
        look.underline = true;
        look.padding = QMargins();
    }
    const QString grade = house::property(widget, "grade");
    if (grade == QLatin1String("0")) {
        look.textColour = ink(Ink::bad);
        look.borderColour = ink(Ink::bad);
    } else if (grade == QLatin1String("1")) {
        // The one amber of the house, the same in both themes.
        look.textColour = QColor(0xa8, 0x6f, 0x00);
        look.borderColour = QColor(0xc9, 0x8a, 0x00);
    }
    if (house::hasClass(widget, "examnav")) {
        look.radius = 16;
        look.padding = QMargins();
        if (on(widget, "own")) {
            look.border = 1;
            look.borderColour = ink(Ink::accent);
            look.textColour = ink(Ink::accent);
        }
        if (on(widget, "filled"))
            look.fill = ink(Ink::chip);
    }
    if (widget && widget->objectName() == QLatin1String("gear"))
        look.padding = QMargins();
    return look;
}

// The point size and weight of a button's font.
void fontOf(const QWidget* widget, double* points, int* weight)
{
    *points = 10.5;
    *weight = QFont::Normal;
    if (house::hasClass(widget, "primary"))
        *weight = QFont::DemiBold;
    if (house::hasClass(widget, "chip"))
        *points = 9.5;
    if (house::hasClass(widget, "ockey")) {
        *points = 11;
        if (on(widget, "op"))
            *weight = QFont::DemiBold;
    }
    if (house::hasClass(widget, "linkbtn") && on(widget, "sel"))
        *weight = QFont::Bold;
    if (house::hasClass(widget, "examnav") && on(widget, "own"))
        *weight = QFont::Bold;
    if (widget->objectName() == QLatin1String("gear"))
        *points = 14;
}

QRect contentsRect(const QRect& rect, const ButtonLook& look)
{
    const int b = look.border;
    return rect.marginsRemoved(look.padding + QMargins(b, b, b, b));
}

class ButtonPart : public StylePart {
public:
    using StylePart::StylePart;

    void polish(QWidget* widget) override
    {
        auto* button = qobject_cast<QPushButton*>(widget);
        if (!button)
            return;
        if (!button->property(kOwnFamily).isValid()) {
            const QString family = button->font().family();
            button->setProperty(kOwnFamily, family == QApplication::font().family() ? QString() : family);
        }
        double points = 10.5;
        int weight = QFont::Normal;
        fontOf(button, &points, &weight);
        QFont font = house::scaledFont(button, points, weight);
        const QString own = button->property(kOwnFamily).toString();
        if (!own.isEmpty())
            font.setFamilies({own});
        button->setFont(font);
        // Swatches and keys have a fixed or smallest size, border and padding included, as the
        // sheet's min- and max- sizes gave them.
        QStyleOptionButton option;
        option.initFrom(button);
        const ButtonLook look = lookOf(option, button);
        const QMargins frame = look.padding + QMargins(look.border, look.border, look.border, look.border);
        const QSize extra(frame.left() + frame.right(), frame.top() + frame.bottom());
        if (button->property(kSized).toBool())
            unpolish(button);
        if (look.maxContents.isValid())
            button->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        if (look.minContents.isValid())
            button->setMinimumSize(look.minContents + extra);
        if (look.maxContents.isValid())
            button->setMaximumSize(look.maxContents + extra);
        if (look.minContents.isValid() || look.maxContents.isValid())
            button->setProperty(kSized, true);
    }

    void unpolish(QWidget* widget) override
    {
        if (!qobject_cast<QPushButton*>(widget) || !widget->property(kSized).toBool())
            return;
        widget->setMinimumSize(0, 0);
        widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        widget->setProperty(kSized, QVariant());
    }

    bool drawControl(QStyle::ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element != QStyle::CE_PushButton || !qobject_cast<const QPushButton*>(widget))
            return false;
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (!button)
            return false;
        const ButtonLook look = lookOf(*option, widget);
        house::drawBox(painter, QRectF(option->rect), look.radius, look.fill, look.borderColour, look.border);
        const QRect text = contentsRect(option->rect, look);
        int flags = int(look.align) | Qt::TextShowMnemonic;
        if (!style().styleHint(QStyle::SH_UnderlineShortcut, option, widget))
            flags |= Qt::TextHideMnemonic;
        painter->save();
        QFont font = painter->font();
        if (look.underline) {
            font.setUnderline(true);
            painter->setFont(font);
        }
        painter->setPen(look.textColour);
        QRect textRect = text;
        if (!button->icon.isNull()) {
            // The program's own buttons have none, but a message box's standard buttons may have
            // one on some desktops: icon and text centred together, as the toolkit draws them.
            const QIcon::Mode mode = (option->state & QStyle::State_Enabled) ? QIcon::Normal : QIcon::Disabled;
            const QPixmap pixmap = button->icon.pixmap(button->iconSize, painter->device()->devicePixelRatioF(), mode);
            const QSize iconSize = pixmap.deviceIndependentSize().toSize();
            const int spacing = 4;
            int labelWidth = iconSize.width();
            if (!button->text.isEmpty())
                labelWidth += spacing + painter->fontMetrics().boundingRect(text, flags, button->text).width();
            const QRect iconRect(text.x() + (text.width() - labelWidth) / 2,
                                 text.y() + (text.height() - iconSize.height()) / 2, iconSize.width(), iconSize.height());
            painter->drawPixmap(iconRect, pixmap);
            textRect.setLeft(iconRect.right() + 1 + spacing);
            flags = (flags & ~int(Qt::AlignHCenter)) | Qt::AlignLeft;
        }
        painter->drawText(textRect, flags, button->text);
        painter->restore();
        return true;
    }

    std::optional<QSize> sizeFromContents(QStyle::ContentsType type, const QStyleOption* option,
                                          const QSize& contentsSize, const QWidget* widget) const override
    {
        if (type != QStyle::CT_PushButton || !qobject_cast<const QPushButton*>(widget))
            return std::nullopt;
        const ButtonLook look = lookOf(*option, widget);
        QSize size = contentsSize;
        if (look.minContents.isValid())
            size = size.expandedTo(look.minContents);
        if (look.maxContents.isValid())
            size = size.boundedTo(look.maxContents);
        const int b = look.border;
        return size.grownBy(look.padding + QMargins(b, b, b, b));
    }

    std::optional<QRect> subElementRect(QStyle::SubElement element, const QStyleOption* option,
                                        const QWidget* widget) const override
    {
        if ((element != QStyle::SE_PushButtonContents && element != QStyle::SE_PushButtonFocusRect) ||
            !qobject_cast<const QPushButton*>(widget))
            return std::nullopt;
        return contentsRect(option->rect, lookOf(*option, widget));
    }
};

}  // namespace

std::unique_ptr<StylePart> makeButtonPart(const HouseStyle& style)
{
    return std::make_unique<ButtonPart>(style);
}

}  // namespace app
