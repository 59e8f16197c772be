// Fonts and label colours. A label's colour is a palette role, so it follows the palette; its
// font is set when it is polished, at the current text scale.

#include "core/house_style_part.h"

#include "core/theme.h"

#include <QLabel>
#include <QPainter>
#include <QStyleOption>

namespace app {

namespace {

struct LabelLook {
    const char* cls;   // class word, or nullptr
    const char* name;  // object name, or nullptr
    double points;     // 0: the font stays
    int weight;        // -1: the font's own
    Ink ink;
};

// The label classes; later entries win where a label has several.
const LabelLook kLabelLooks[] = {
    {"crumb", nullptr, 9, -1, Ink::muted},
    {"hint", nullptr, 9.5, -1, Ink::muted},
    {"unit", nullptr, 0, -1, Ink::muted},
    {"desc", nullptr, 9, -1, Ink::muted},
    {"interp", nullptr, 0, -1, Ink::accent},
    {"h2", nullptr, 17, QFont::DemiBold, Ink::text},
    {"sh", nullptr, 11, QFont::DemiBold, Ink::text},
    {nullptr, "brand", 13, QFont::DemiBold, Ink::text},
    {nullptr, "mark", 8, -1, Ink::muted},
};

bool matches(const QWidget* widget, const LabelLook& look)
{
    return look.cls ? house::hasClass(widget, look.cls) : widget->objectName() == QLatin1String(look.name);
}

// A label drawn on a soft box: its padding and whether it is one.
bool boxedLabel(const QWidget* widget, QMargins* padding = nullptr)
{
    if (house::hasClass(widget, "note")) {
        if (padding)
            *padding = QMargins(10, 6, 10, 6);
        return true;
    }
    if (house::hasClass(widget, "status")) {
        if (padding)
            *padding = QMargins(12, 8, 12, 8);
        return true;
    }
    return false;
}

class TextPart : public StylePart {
public:
    using StylePart::StylePart;

    void polish(QWidget* widget) override
    {
        auto* label = qobject_cast<QLabel*>(widget);
        if (!label)
            return;
        Ink ink = Ink::text;
        bool looked = false;
        for (const LabelLook& look : kLabelLooks) {
            if (!matches(label, look))
                continue;
            looked = true;
            ink = look.ink;
            if (look.points > 0)
                label->setFont(house::scaledFont(label, look.points, look.weight));
        }
        if (house::hasClass(label, "sym")) {
            QFont font = house::scaledFont(label, 13);
            font.setFamilies({metricTwin(QStringLiteral("Cambria")), QStringLiteral("Times New Roman"),
                              QStringLiteral("serif")});
            font.setItalic(true);
            label->setFont(font);
        }
        if (house::hasClass(label, "sh"))
            label->setContentsMargins(0, 6, 0, 0);
        QMargins padding;
        if (boxedLabel(label, &padding))
            label->setContentsMargins(padding);
        const QString tone = house::property(label, "tone");
        if (tone == QLatin1String("ok"))
            ink = Ink::ok;
        else if (tone == QLatin1String("bad"))
            ink = Ink::bad;
        if (looked || !tone.isEmpty() || label->foregroundRole() != QPalette::WindowText)
            label->setForegroundRole(ink == Ink::text ? QPalette::WindowText : inkRole(ink));
    }

    bool drawControl(QStyle::ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element != QStyle::CE_ShapedFrame || !qobject_cast<const QLabel*>(widget) || !boxedLabel(widget))
            return false;
        const bool badStatus = house::hasClass(widget, "status") && house::property(widget, "tone") == QLatin1String("bad");
        const QColor fill = inkColour(option->palette, badStatus ? Ink::chip : Ink::soft);
        house::drawBox(painter, QRectF(option->rect), 8, fill, QColor(), 0);
        return true;
    }
};

}  // namespace

std::unique_ptr<StylePart> makeTextPart(const HouseStyle& style)
{
    return std::make_unique<TextPart>(style);
}

}  // namespace app
