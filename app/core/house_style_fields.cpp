// Input fields: line edits, combo boxes, text edits and spin boxes as rounded boxes with the
// field padding, check boxes with the house's square indicator, and the slider with its pill
// handle; every colour is read from the palette the widget is drawn with. The wheel changes a
// combo box, spin box or slider only once the user has chosen it (it has the focus); else it
// passes on, and the page scrolls.

#include "core/house_style_part.h"

#include "core/palette.h"
#include "core/value_input.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QSlider>
#include <QStyleOption>
#include <QTextBrowser>
#include <QTextEdit>

namespace app::house {

namespace {

constexpr double kFieldPoints = 11;
constexpr qreal kFieldRadius = 7;
constexpr int kComboMinText = 150;  // a combo box's least text width
constexpr int kComboMinWidth = kComboMinText + 2 * (1 + fieldPaddingX);
constexpr int kDropDownWidth = 24;    // the arrow's column at the right, inside the border
constexpr int kComboLabelMargin = 2;  // the label's own margin inside the text rectangle
constexpr int kArrowSize = 12;
constexpr int kIndicatorSize = 18;  // the check box's square with its border
constexpr qreal kIndicatorRadius = 4;
constexpr int kCheckSpacing = 6;
constexpr int kSliderHeight = 22;
constexpr int kGrooveHeight = 8;  // with its border
constexpr qreal kGrooveRadius = 4;
constexpr int kHandleWidth = 22;
constexpr int kHandleHeight = 20;
constexpr int kHandleAboveGroove = 6;
constexpr qreal kHandleRadius = 10;
constexpr int kSpinButtonWidth = 16;

// Properties that mark a minimum size this part set, so unpolish takes back only its own.
constexpr const char* kOwnMinWidth = "_house_field_minw";
constexpr const char* kOwnMinHeight = "_house_field_minh";

enum class FieldKind { none, line, combo, text, spin };

FieldKind fieldKind(const QWidget* widget)
{
    if (!widget) return FieldKind::none;
    // A text browser is a view of a sheet, not a field: the panels draw it.
    if (qobject_cast<const QTextBrowser*>(widget)) return FieldKind::none;
    if (qobject_cast<const QLineEdit*>(widget)) {
        // The edit inside a spin box or an editable combo box lies inside its owner's box.
        const QWidget* owner = widget->parentWidget();
        if (qobject_cast<const QAbstractSpinBox*>(owner) || qobject_cast<const QComboBox*>(owner))
            return FieldKind::none;
        return FieldKind::line;
    }
    if (qobject_cast<const QComboBox*>(widget)) return FieldKind::combo;
    if (qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget)) return FieldKind::text;
    if (qobject_cast<const QAbstractSpinBox*>(widget)) return FieldKind::spin;
    return FieldKind::none;
}

struct Border {
    Ink ink;
    int width;
};

// Line edits and combo boxes answer hover and focus; a line edit with the bad tone (input it
// cannot read) keeps its red line through both.
Border fieldBorder(FieldKind kind, const QStyleOption* option, const QWidget* widget)
{
    if (kind == FieldKind::line && toneOf(widget) == Tone::bad) return {Ink::bad, 1};
    const bool reacts = kind == FieldKind::line || kind == FieldKind::combo;
    if (reacts && (option->state & QStyle::State_HasFocus)) return {Ink::accent, 2};
    if (reacts && (option->state & QStyle::State_MouseOver)) return {Ink::muted, 1};
    return {Ink::line, 1};
}

QRect insideBorder(const QRect& rect, int border)
{
    return rect.adjusted(border, border, -border, -border);
}

QRect insidePadding(const QRect& rect, int border)
{
    return insideBorder(rect, border).adjusted(fieldPaddingX, fieldPaddingY, -fieldPaddingX, -fieldPaddingY);
}

void drawFieldBox(QPainter* painter, const QRect& rect, const QPalette& palette, Border border)
{
    drawBox(painter, QRectF(rect), kFieldRadius, inkColour(palette, Ink::input), inkColour(palette, border.ink),
            border.width);
}

// The combo box's arrow column: the right end of the box inside its border.
QRect comboArrowRect(const QRect& rect, int border)
{
    const QRect inner = insideBorder(rect, border);
    return QRect(inner.right() - kDropDownWidth + 1, inner.top(), kDropDownWidth, inner.height());
}

// A path laid out on a 12-unit square, scaled to the box and stroked with round ends.
void strokeMark(QPainter* painter, const QRectF& box, const QPainterPath& path, const QColor& colour)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->translate(box.topLeft());
    painter->scale(box.width() / 12.0, box.height() / 12.0);
    painter->setPen(QPen(colour, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(path);
    painter->restore();
}

// A chevron in the muted text colour.
void drawDownArrow(QPainter* painter, const QRect& column, const QPalette& palette)
{
    const QRect box(column.x() + (column.width() - kArrowSize) / 2, column.y() + (column.height() - kArrowSize) / 2,
                    kArrowSize, kArrowSize);
    QPainterPath path;
    path.moveTo(2, 4);
    path.lineTo(6, 8);
    path.lineTo(10, 4);
    strokeMark(painter, box, path, inkColour(palette, Ink::muted));
}

// The check mark, or the dash of a partly checked box, scaled to the box.
void drawIndicatorMark(QPainter* painter, const QRectF& box, bool partial, const QColor& colour)
{
    QPainterPath path;
    if (partial) {
        path.moveTo(3, 6);
        path.lineTo(9, 6);
    } else {
        path.moveTo(2.5, 6.5);
        path.lineTo(5, 9);
        path.lineTo(9.5, 3.5);
    }
    strokeMark(painter, box, path, colour);
}

bool isCheckBox(const QWidget* widget)
{
    return qobject_cast<const QCheckBox*>(widget) != nullptr;
}

bool isHorizontalSlider(const QStyleOption* option, const QWidget* widget)
{
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
    return slider && slider->orientation == Qt::Horizontal && qobject_cast<const QSlider*>(widget);
}

// The list a combo box pops up: its view sits in the popup's frame, a child of the combo box.
bool isComboPopupView(const QWidget* widget)
{
    if (!qobject_cast<const QAbstractItemView*>(widget) || !widget->parentWidget()) return false;
    return qobject_cast<const QComboBox*>(widget->parentWidget()->parentWidget()) != nullptr;
}

QRect sliderGroove(const QRect& rect)
{
    return QRect(rect.x(), rect.y() + (rect.height() - kGrooveHeight) / 2, rect.width(), kGrooveHeight);
}

QRect sliderHandle(const QStyleOptionSlider* slider)
{
    const QRect groove = sliderGroove(slider->rect);
    // The handle runs over the groove inside its border.
    const int span = groove.width() - 2 - kHandleWidth;
    const int offset = QStyle::sliderPositionFromValue(slider->minimum, slider->maximum, slider->sliderPosition, span,
                                                       slider->upsideDown);
    return QRect(groove.x() + 1 + offset, groove.y() - kHandleAboveGroove, kHandleWidth, kHandleHeight);
}

void setOwnMinimum(QWidget* widget, Qt::Orientation orientation, int size)
{
    const bool wide = orientation == Qt::Horizontal;
    const char* mark = wide ? kOwnMinWidth : kOwnMinHeight;
    const int current = wide ? widget->minimumWidth() : widget->minimumHeight();
    if (current != 0 && !widget->property(mark).toBool()) return;  // the page chose its own
    widget->setProperty(mark, true);
    if (wide)
        widget->setMinimumWidth(size);
    else
        widget->setMinimumHeight(size);
}

// Takes back a minimum this part set, unless the page has set another since.
void dropOwnMinimum(QWidget* widget, int width, int height)
{
    if (widget->property(kOwnMinWidth).toBool()) {
        if (widget->minimumWidth() == width) widget->setMinimumWidth(0);
        widget->setProperty(kOwnMinWidth, QVariant());
    }
    if (widget->property(kOwnMinHeight).toBool()) {
        if (widget->minimumHeight() == height) widget->setMinimumHeight(0);
        widget->setProperty(kOwnMinHeight, QVariant());
    }
}

std::optional<QRect> comboRect(const QStyleOptionComplex* option, QStyle::SubControl sub, const QWidget* widget)
{
    const int border = fieldBorder(FieldKind::combo, option, widget).width;
    switch (sub) {
    case QStyle::SC_ComboBoxFrame:
        return option->rect;
    case QStyle::SC_ComboBoxEditField:
        // The focus's thicker line takes its pixel from the padding, not from the text: a box
        // sized to its longest choice shows it whole when chosen too.
        return QStyle::visualRect(option->direction, option->rect,
                                  insidePadding(option->rect, 1).adjusted(0, 0, -kDropDownWidth, 0));
    case QStyle::SC_ComboBoxArrow:
        return QStyle::visualRect(option->direction, option->rect, comboArrowRect(option->rect, border));
    default:
        return std::nullopt;
    }
}

std::optional<QRect> spinRect(const QStyleOptionComplex* option, QStyle::SubControl sub)
{
    const QRect inner = insideBorder(option->rect, 1);
    const QRect buttons(inner.right() - kSpinButtonWidth + 1, inner.top(), kSpinButtonWidth, inner.height());
    QRect rect;
    switch (sub) {
    case QStyle::SC_SpinBoxFrame:
        return option->rect;
    case QStyle::SC_SpinBoxEditField:
        rect = insidePadding(option->rect, 1).adjusted(0, 0, -kSpinButtonWidth, 0);
        break;
    case QStyle::SC_SpinBoxUp:
        rect = buttons.adjusted(0, 0, 0, -buttons.height() / 2);
        break;
    case QStyle::SC_SpinBoxDown:
        rect = buttons.adjusted(0, buttons.height() - buttons.height() / 2, 0, 0);
        break;
    default:
        return std::nullopt;
    }
    return QStyle::visualRect(option->direction, option->rect, rect);
}

void drawIndicator(const QStyleOption* option, QPainter* painter)
{
    const QPalette& palette = option->palette;
    const bool checked = option->state & (QStyle::State_On | QStyle::State_NoChange);
    const bool partial = option->state & QStyle::State_NoChange;
    const bool focused = option->state & QStyle::State_HasFocus;
    QColor fill = inkColour(palette, checked ? Ink::accent : Ink::input);
    QColor border = inkColour(palette, Ink::muted);
    if (checked || focused || (option->state & QStyle::State_MouseOver)) border = inkColour(palette, Ink::accent);
    if (!(option->state & QStyle::State_Enabled)) {
        fill = inkColour(palette, Ink::chip);
        border = inkColour(palette, Ink::line);
    }
    int borderWidth = focused ? 2 : 1;
    QRectF box(option->rect);
    // A checked box is in the accent: focused, the ring stands round it.
    if (checked && focused && (option->state & QStyle::State_Enabled)) {
        box = drawRingAround(painter, palette, box, kIndicatorRadius);
        borderWidth = 1;
    }
    drawBox(painter, box, kIndicatorRadius, fill, border, borderWidth);
    // The mark fills the box inside its border.
    if (checked)
        drawIndicatorMark(painter, box.adjusted(borderWidth, borderWidth, -borderWidth, -borderWidth), partial,
                          inkColour(palette, Ink::buttonText));
}

void drawSliderParts(const QStyleOptionSlider* slider, QPainter* painter)
{
    const QPalette& palette = slider->palette;
    const QRect groove = sliderGroove(slider->rect);
    const QRect handle = sliderHandle(slider);
    if (slider->subControls & QStyle::SC_SliderGroove) {
        drawBox(painter, QRectF(groove), kGrooveRadius, inkColour(palette, Ink::chip), inkColour(palette, Ink::line));
        // The filled part runs to the handle's middle.
        const QRect filled(groove.topLeft(), QPoint(handle.x() + handle.width() / 2, groove.bottom()));
        drawBox(painter, QRectF(filled), kGrooveRadius, inkColour(palette, Ink::accent),
                inkColour(palette, Ink::accent));
    }
    if (slider->subControls & QStyle::SC_SliderHandle) {
        const bool hovered =
            (slider->state & QStyle::State_MouseOver) && (slider->activeSubControls & QStyle::SC_SliderHandle);
        // Edged in the accent: focused, the ring stands round it.
        QRectF box(handle);
        if (slider->state & QStyle::State_HasFocus) box = drawRingAround(painter, palette, box, kHandleRadius);
        drawBox(painter, box, kHandleRadius - (box.width() < handle.width() ? kRingRoom : 0),
                inkColour(palette, hovered ? Ink::accent : Ink::panel), inkColour(palette, Ink::accent), 2);
    }
}

}  // namespace

bool isLineField(const QWidget* widget)
{
    return fieldKind(widget) == FieldKind::line;
}

bool isWheelField(const QWidget* widget)
{
    return qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QSlider*>(widget);
}

bool wheelChangesField(const QWidget* widget)
{
    return widget->hasFocus();
}

// Every line edit of the program is polished here once, dialogs' included: one left at the
// toolkit's 32 767 characters gets the length the readers take, so no field holds a text that
// cannot be read back or stored whole. A field given its own limit keeps it, and every field keeps
// its cursor: setting the length puts it at the end, and a name placed at its start would then show
// its end.
void boundTypedLength(QWidget* widget)
{
    constexpr int toolkitDefault = 32767;
    auto* edit = qobject_cast<QLineEdit*>(widget);
    if (!edit || edit->maxLength() != toolkitDefault) return;
    const int cursor = edit->cursorPosition();
    edit->setMaxLength(static_cast<int>(kMaxTypedLength));
    edit->setCursorPosition(cursor);
}

void polishField(QWidget* widget)
{
    const FieldKind kind = fieldKind(widget);
    if (kind != FieldKind::none) widget->setFont(scaledFont(widget, kFieldPoints));
    if (kind == FieldKind::line) widget->setAttribute(Qt::WA_Hover, true);
    boundTypedLength(widget);
    if (kind == FieldKind::combo) setOwnMinimum(widget, Qt::Horizontal, kComboMinWidth);
    if (auto* slider = qobject_cast<QSlider*>(widget); slider && slider->orientation() == Qt::Horizontal)
        setOwnMinimum(widget, Qt::Vertical, kSliderHeight);
    // The wheel does not give the focus: the user chooses a control by clicking or tabbing to it.
    if (isWheelField(widget) && (widget->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
        widget->setFocusPolicy(Qt::StrongFocus);
    if (isComboPopupView(widget)) {
        auto* view = static_cast<QAbstractItemView*>(widget);
        view->setBackgroundRole(QPalette::Button);
        view->viewport()->setBackgroundRole(QPalette::Button);
    }
}

void unpolishField(QWidget* widget)
{
    dropOwnMinimum(widget, kComboMinWidth, kSliderHeight);
}

bool drawLineEditPanel(const QStyleOption* option, QPainter* painter, const QWidget* widget)
{
    if (fieldKind(widget) != FieldKind::line) return false;
    drawFieldBox(painter, option->rect, option->palette, fieldBorder(FieldKind::line, option, widget));
    return true;
}

bool drawCheckIndicator(const QStyleOption* option, QPainter* painter, const QWidget* widget)
{
    if (!isCheckBox(widget)) return false;
    drawIndicator(option, painter);
    return true;
}

bool drawTextFieldFrame(const QStyleOption* option, QPainter* painter, const QWidget* widget)
{
    if (fieldKind(widget) != FieldKind::text) return false;
    drawFieldBox(painter, option->rect, option->palette, {Ink::line, 1});
    return true;
}

bool drawCombo(const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget)
{
    if (fieldKind(widget) != FieldKind::combo) return false;
    const Border border = fieldBorder(FieldKind::combo, option, widget);
    drawFieldBox(painter, option->rect, option->palette, border);
    drawDownArrow(painter, comboArrowRect(option->rect, border.width), option->palette);
    return true;
}

bool drawSlider(const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget)
{
    if (!isHorizontalSlider(option, widget)) return false;
    drawSliderParts(static_cast<const QStyleOptionSlider*>(option), painter);
    return true;
}

std::optional<QSize> fieldSize(QStyle::ContentsType type, const QStyleOption* option, const QSize& size,
                               const QWidget* widget)
{
    const QSize box(2 * (1 + fieldPaddingX), 2 * (1 + fieldPaddingY));
    switch (type) {
    case QStyle::CT_LineEdit:
        if (widget && qobject_cast<const QAbstractSpinBox*>(widget->parentWidget()))
            return size;  // the spin box adds its box around it
        if (fieldKind(widget) != FieldKind::line) return std::nullopt;
        return size + box;
    case QStyle::CT_ComboBox:
        if (fieldKind(widget) != FieldKind::combo) return std::nullopt;
        return QSize(std::max(size.width(), kComboMinText) + kDropDownWidth + kComboLabelMargin, size.height()) + box;
    case QStyle::CT_SpinBox:
        if (fieldKind(widget) != FieldKind::spin) return std::nullopt;
        return size + QSize(kSpinButtonWidth, 0) + box;
    case QStyle::CT_CheckBox:
        if (!isCheckBox(widget)) return std::nullopt;
        return QSize(size.width() + kIndicatorSize + kCheckSpacing, std::max(size.height(), kIndicatorSize));
    case QStyle::CT_Slider:
        if (!isHorizontalSlider(option, widget)) return std::nullopt;
        return QSize(size.width(), std::max(size.height(), kSliderHeight));
    default:
        return std::nullopt;
    }
}

std::optional<int> fieldMetric(QStyle::PixelMetric metric, const QWidget* widget)
{
    // The list a combo box pops up keeps the field's padding above and below its items.
    if (metric == QStyle::PM_MenuVMargin && fieldKind(widget) == FieldKind::combo) return fieldPaddingY;
    if (!isCheckBox(widget)) return std::nullopt;
    switch (metric) {
    case QStyle::PM_IndicatorWidth:
    case QStyle::PM_IndicatorHeight:
        return kIndicatorSize;
    case QStyle::PM_CheckBoxLabelSpacing:
        return kCheckSpacing;
    default:
        return std::nullopt;
    }
}

std::optional<QRect> fieldElementRect(QStyle::SubElement element, const QStyleOption* option, const QWidget* widget)
{
    switch (element) {
    case QStyle::SE_LineEditContents:
        if (fieldKind(widget) != FieldKind::line) return std::nullopt;
        return insidePadding(option->rect, fieldBorder(FieldKind::line, option, widget).width);
    case QStyle::SE_ShapedFrameContents:
        if (fieldKind(widget) != FieldKind::text) return std::nullopt;
        return insidePadding(option->rect, 1);
    case QStyle::SE_CheckBoxIndicator:
        if (!isCheckBox(widget)) return std::nullopt;
        return QStyle::visualRect(
            option->direction, option->rect,
            QRect(option->rect.x(), option->rect.y() + (option->rect.height() - kIndicatorSize) / 2, kIndicatorSize,
                  kIndicatorSize));
    case QStyle::SE_CheckBoxContents:
        if (!isCheckBox(widget)) return std::nullopt;
        return QStyle::visualRect(option->direction, option->rect,
                                  option->rect.adjusted(kIndicatorSize + kCheckSpacing, 0, 0, 0));
    default:
        return std::nullopt;
    }
}

std::optional<QRect> fieldControlRect(QStyle::ComplexControl control, const QStyleOptionComplex* option,
                                      QStyle::SubControl sub, const QWidget* widget)
{
    if (control == QStyle::CC_ComboBox && fieldKind(widget) == FieldKind::combo) return comboRect(option, sub, widget);
    if (control == QStyle::CC_SpinBox && fieldKind(widget) == FieldKind::spin) return spinRect(option, sub);
    if (control == QStyle::CC_Slider && isHorizontalSlider(option, widget)) {
        const auto* slider = static_cast<const QStyleOptionSlider*>(option);
        if (sub == QStyle::SC_SliderGroove) return sliderGroove(slider->rect);
        if (sub == QStyle::SC_SliderHandle) return sliderHandle(slider);
    }
    return std::nullopt;
}

bool drawSpinBox(const QStyle& base, const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget)
{
    if (fieldKind(widget) != FieldKind::spin) return false;
    const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(option);
    if (!spin) return false;
    drawFieldBox(painter, option->rect, option->palette, {Ink::line, 1});
    // Fusion's arrows, without its frame.
    QStyleOptionSpinBox arrows(*spin);
    arrows.frame = false;
    arrows.subControls &= ~QStyle::SC_SpinBoxFrame;
    base.drawComplexControl(QStyle::CC_SpinBox, &arrows, painter, widget);
    return true;
}

// Indicator, label and focus frame, each where this style places it.
bool drawCheckBox(const QStyle& style, const QStyleOption* option, QPainter* painter, const QWidget* widget)
{
    if (!isCheckBox(widget)) return false;
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (!button) return false;
    QStyleOptionButton piece(*button);
    piece.rect = style.subElementRect(QStyle::SE_CheckBoxIndicator, button, widget);
    style.drawPrimitive(QStyle::PE_IndicatorCheckBox, &piece, painter, widget);
    piece.rect = style.subElementRect(QStyle::SE_CheckBoxContents, button, widget);
    style.drawControl(QStyle::CE_CheckBoxLabel, &piece, painter, widget);
    if (button->state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(*button);
        focus.rect = style.subElementRect(QStyle::SE_CheckBoxFocusRect, button, widget);
        style.drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    return true;
}

// The text at the left of its rectangle, in the accent while the pointer is over the box or
// it has the focus.
bool drawCheckLabel(const QStyle& style, const QStyleOption* option, QPainter* painter, const QWidget* widget)
{
    if (!isCheckBox(widget)) return false;
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (!button || !button->icon.isNull()) return false;
    QPalette palette = button->palette;
    const bool lit =
        (button->state & (QStyle::State_MouseOver | QStyle::State_HasFocus)) && (button->state & QStyle::State_Enabled);
    if (lit) palette.setColor(QPalette::WindowText, inkColour(button->palette, Ink::accent));
    const int alignment = QStyle::visualAlignment(button->direction, Qt::AlignLeft | Qt::AlignVCenter);
    style.drawItemText(painter, button->rect, alignment | Qt::TextShowMnemonic, palette,
                       button->state & QStyle::State_Enabled, button->text, QPalette::WindowText);
    return true;
}

// The chosen item's text in the text rectangle.
QString closedBoxText(const QFontMetrics& metrics, const QString& text, int width)
{
    if (metrics.horizontalAdvance(text) <= width) return text;
    const qsizetype dash = text.lastIndexOf(QStringLiteral(" – "));
    if (dash <= 0) return metrics.elidedText(text, Qt::ElideRight, width);
    const QString tail = text.mid(dash);
    const int room = width - metrics.horizontalAdvance(tail);
    if (room < metrics.horizontalAdvance(QStringLiteral("MM…")))
        return metrics.elidedText(tail.mid(3), Qt::ElideRight, width);
    return metrics.elidedText(text.left(dash), Qt::ElideRight, room) + tail;
}

bool drawComboLabel(const QStyle& style, const QStyleOption* option, QPainter* painter, const QWidget* widget)
{
    if (fieldKind(widget) != FieldKind::combo) return false;
    const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
    if (!combo || !combo->currentIcon.isNull()) return false;
    if (combo->editable || combo->currentText.isEmpty()) return true;
    const QRect field = style.subControlRect(QStyle::CC_ComboBox, combo, QStyle::SC_ComboBoxEditField, widget);
    int alignment = int(QStyle::visualAlignment(combo->direction, combo->textAlignment));
    QString text = combo->currentText;
    // A box made tall enough for its text on several lines (wrappedBoxHeight) shows it so;
    // otherwise its text is shortened to a line.
    if (combo->fontMetrics.horizontalAdvance(text) > field.width() &&
        combo->fontMetrics.boundingRect(field, alignment | Qt::TextWordWrap, text).height() <= field.height())
        alignment |= Qt::TextWordWrap;
    else
        text = closedBoxText(combo->fontMetrics, text, field.width());
    painter->save();
    painter->setClipRect(field);
    style.drawItemText(painter, field, alignment, combo->palette, combo->state & QStyle::State_Enabled, text,
                       QPalette::Text);
    painter->restore();
    return true;
}

// An item of a combo box's list, on the panel; the chosen one on the soft fill in the accent.
bool drawComboPopupItem(const QStyle& base, const QStyleOption* option, QPainter* painter, const QWidget* widget)
{
    if (!qobject_cast<const QComboBox*>(widget)) return false;
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (!item || item->menuItemType == QStyleOptionMenuItem::Separator) return false;
    const bool chosen = (item->state & QStyle::State_Selected) && (item->state & QStyle::State_Enabled);
    const QColor fill = inkColour(item->palette, chosen ? Ink::soft : Ink::panel);
    const QColor ink = inkColour(item->palette, chosen ? Ink::accent : Ink::text);
    painter->fillRect(item->rect, fill);
    // Fusion draws the text and what else an item has; it gets the colours as an unchosen item.
    QStyleOptionMenuItem copy(*item);
    copy.state &= ~QStyle::State_Selected;
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
        copy.palette.setColor(role, fill);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        copy.palette.setColor(QPalette::Active, role, ink);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        copy.palette.setColor(QPalette::Inactive, role, ink);
    base.drawControl(QStyle::CE_MenuItem, &copy, painter, widget);
    return true;
}

}  // namespace app::house
