// Push buttons: the plain button and its classes (primary, chip, tab, danger, tile, colour
// swatch, calculator key, link, exam navigation, flash-card grades and the header's gear). Each
// state's look is worked out from the option when the button is drawn or measured, every colour
// from the palette it is drawn with; the fonts are set when the button is polished.

#include "core/house_style_part.h"

#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>

#include <algorithm>

namespace app::house {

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
    // The focus ring stands round the box, which is drawn kRingRoom inside the button: a box in
    // the accent (a primary button, a swatch) would hide a ring on its edge.
    bool ringed = false;
};

bool on(const QWidget* widget, LookState state)
{
    return hasLookState(widget, state);
}

// The band colour of a resistor colour swatch ("band" property, a QColor), invalid when it has none.
QColor bandColour(const QWidget* widget)
{
    return widget ? widget->property("band").value<QColor>() : QColor();
}

ButtonLook buttonLook(const QStyleOption& option, const QWidget* widget)
{
    const QPalette& pal = option.palette;
    const auto ink = [&pal](Ink i) { return inkColour(pal, i); };
    const bool enabled = option.state & QStyle::State_Enabled;
    const bool hover = enabled && (option.state & QStyle::State_MouseOver);
    const bool pressed = option.state & QStyle::State_Sunken;
    const bool focus = option.state & QStyle::State_HasFocus;

    const Look kind = lookOf(widget);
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
    if (!enabled) look.textColour = ink(Ink::muted);

    if (kind == Look::primary) {
        look.fill = ink(Ink::accent);
        look.textColour = ink(Ink::buttonText);
        look.border = 0;
        look.padding = QMargins(14, 6, 14, 6);
        if (focus) {
            look.ringed = true;
            look.padding -= QMargins(kRingRoom, kRingRoom, kRingRoom, kRingRoom);
        }
        if (pressed) {  // the text a pixel lower
            look.padding.setTop(look.padding.top() + 1);
            look.padding.setBottom(look.padding.bottom() - 1);
        }
    }
    if (kind == Look::chip) {
        const bool sel = on(widget, LookState::chosen);
        look.fill = ink(sel || pressed ? Ink::soft : Ink::chip);
        look.border = 1;
        look.borderColour = ink(sel || hover ? Ink::accent : Ink::line);
        look.radius = 12;
        look.padding = pressed ? QMargins(10, 4, 10, 2) : QMargins(10, 3, 10, 3);
        if (sel) look.textColour = ink(Ink::accent);
        // Focused, the ring is drawn thicker into the padding: the chip keeps its size.
        if (focus) {
            look.border = 2;
            look.borderColour = ink(Ink::accent);
            look.padding -= QMargins(1, 1, 1, 1);
        }
    }
    if (kind == Look::tab && on(widget, LookState::chosen)) {
        look.fill = ink(Ink::soft);
        look.textColour = ink(Ink::accent);
        look.borderColour = ink(Ink::accent);
    }
    if (kind == Look::danger) look.textColour = ink(Ink::bad);
    if (kind == Look::tile) {
        look.fill = ink(pressed ? Ink::soft : Ink::panel);
        look.border = focus ? 2 : 1;
        look.borderColour = ink(hover || focus ? Ink::accent : Ink::line);
        look.radius = 12;
        look.padding = focus ? QMargins(11, 11, 11, 11) : QMargins(12, 12, 12, 12);
        look.align = Qt::AlignLeft | Qt::AlignVCenter;
    }
    if (kind == Look::swatch) {
        // The band's own colour whatever the theme and state; the chosen one is edged thicker in
        // the accent, the focused one ringed round its box.
        look.fill = bandColour(widget);
        const bool chosen = on(widget, LookState::chosen);
        look.border = chosen ? 3 : 2;
        look.borderColour = ink(chosen ? Ink::accent : Ink::line);
        look.ringed = focus;
        look.radius = 6;
        look.padding = QMargins();
        look.minContents = look.maxContents = QSize(26, 26);
    }
    if (kind == Look::key) {
        const bool compact = on(widget, LookState::compact);
        look.fill = ink(pressed ? Ink::soft : Ink::chip);
        look.border = 1;
        look.borderColour = ink(pressed || hover ? Ink::accent : Ink::line);
        look.radius = 7;
        look.padding = QMargins(4, 6, 4, 6);
        if (pressed && !focus) look.padding = QMargins(4, 7, 4, 5);
        if (compact) look.padding = QMargins(1, 6, 1, 6);
        look.minContents = QSize(compact ? 28 : 38, 24);
        if (on(widget, LookState::op)) look.textColour = ink(Ink::accent);
        if (on(widget, LookState::erases)) look.textColour = ink(Ink::bad);
    }
    if (kind == Look::link) {
        look.border = 0;
        look.textColour = ink(Ink::accent);
        look.underline = true;
        look.padding = QMargins();
        // A focused link is ringed on its edge; the ring takes no room, so the text stays put.
        if (focus) {
            look.border = 2;
            look.radius = 4;
            look.padding = QMargins(-2, -2, -2, -2);
        }
    }
    // A toned button is edged in its tone, and ringed in the accent as every button when focused.
    const Tone tone = toneOf(widget);
    if (tone == Tone::bad) {
        look.textColour = ink(Ink::bad);
        if (!focus) look.borderColour = ink(Ink::bad);
    } else if (tone == Tone::amber) {
        look.textColour = ink(Ink::amber);
        if (!focus) look.borderColour = ink(Ink::amber);
    }
    if (kind == Look::examNav) {
        look.radius = 16;
        look.padding = QMargins();
        if (on(widget, LookState::chosen)) {
            look.border = focus ? 2 : 1;
            look.borderColour = ink(Ink::accent);
            look.textColour = ink(Ink::accent);
        }
        if (on(widget, LookState::filled)) look.fill = ink(Ink::chip);
    }
    if (kind == Look::gear) look.padding = QMargins();
    return look;
}

// The point size and weight of a button's font.
void fontOf(const QWidget* widget, double* points, int* weight)
{
    const Look kind = lookOf(widget);
    *points = 10.5;
    *weight = QFont::Normal;
    if (kind == Look::primary) *weight = QFont::DemiBold;
    if (kind == Look::chip) *points = 9.5;
    if (kind == Look::key) {
        *points = 11;
        if (on(widget, LookState::op)) *weight = QFont::DemiBold;
    }
    if (kind == Look::link && on(widget, LookState::chosen)) *weight = QFont::Bold;
    if (kind == Look::examNav && on(widget, LookState::chosen)) *weight = QFont::Bold;
    if (kind == Look::gear) *points = 14;
}

QRect contentsRect(const QRect& rect, const ButtonLook& look)
{
    const int b = look.border + (look.ringed ? kRingRoom : 0);
    return rect.marginsRemoved(look.padding + QMargins(b, b, b, b));
}

}  // namespace

void polishButton(QWidget* widget)
{
    auto* button = qobject_cast<QPushButton*>(widget);
    if (!button) return;
    // Enter presses a focused button as Space does, on every page: Qt's push button does so when
    // it is an auto-default one, which only a dialog's buttons are unless told. The house draws a
    // default button like any other.
    button->setAutoDefault(true);
    if (!button->property(kOwnFamily).isValid()) {
        const QString family = button->font().family();
        button->setProperty(kOwnFamily, family == QApplication::font().family() ? QString() : family);
    }
    double points = 10.5;
    int weight = QFont::Normal;
    fontOf(button, &points, &weight);
    QFont font = scaledFont(button, points, weight);
    const QString own = button->property(kOwnFamily).toString();
    if (!own.isEmpty()) font.setFamilies({own});
    button->setFont(font);
    // Swatches and keys have a fixed or smallest size, border and padding included.
    QStyleOptionButton option;
    option.initFrom(button);
    const ButtonLook look = buttonLook(option, button);
    const QMargins frame = look.padding + QMargins(look.border, look.border, look.border, look.border);
    const QSize extra(frame.left() + frame.right(), frame.top() + frame.bottom());
    if (button->property(kSized).toBool()) unpolishButton(button);
    if (look.maxContents.isValid()) button->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (look.minContents.isValid()) button->setMinimumSize(look.minContents + extra);
    if (look.maxContents.isValid()) button->setMaximumSize(look.maxContents + extra);
    if (look.minContents.isValid() || look.maxContents.isValid()) button->setProperty(kSized, true);
}

void unpolishButton(QWidget* widget)
{
    if (!qobject_cast<QPushButton*>(widget) || !widget->property(kSized).toBool()) return;
    widget->setMinimumSize(0, 0);
    widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    widget->setProperty(kSized, QVariant());
}

bool drawButton(const QStyle& style, const QStyleOption* option, QPainter* painter, const QWidget* widget)
{
    if (!qobject_cast<const QPushButton*>(widget)) return false;
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (!button) return false;
    const ButtonLook look = buttonLook(*option, widget);
    if (look.ringed) {
        const QRectF box = drawRingAround(painter, option->palette, QRectF(option->rect), look.radius);
        drawBox(painter, box, std::max<qreal>(2, look.radius - kRingRoom), look.fill, look.borderColour, look.border);
    } else {
        drawBox(painter, QRectF(option->rect), look.radius, look.fill, look.borderColour, look.border);
    }
    const QRect text = contentsRect(option->rect, look);
    int flags = int(look.align) | Qt::TextShowMnemonic;
    if (!style.styleHint(QStyle::SH_UnderlineShortcut, option, widget)) flags |= Qt::TextHideMnemonic;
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

std::optional<QSize> buttonSize(const QStyleOption* option, const QSize& contentsSize, const QWidget* widget)
{
    if (!qobject_cast<const QPushButton*>(widget)) return std::nullopt;
    const ButtonLook look = buttonLook(*option, widget);
    QSize size = contentsSize;
    if (look.minContents.isValid()) size = size.expandedTo(look.minContents);
    if (look.maxContents.isValid()) size = size.boundedTo(look.maxContents);
    const int b = look.border + (look.ringed && !look.minContents.isValid() ? kRingRoom : 0);
    return size.grownBy(look.padding + QMargins(b, b, b, b));
}

std::optional<QRect> buttonContents(const QStyleOption* option, const QWidget* widget)
{
    if (!qobject_cast<const QPushButton*>(widget)) return std::nullopt;
    return contentsRect(option->rect, buttonLook(*option, widget));
}

}  // namespace app::house
