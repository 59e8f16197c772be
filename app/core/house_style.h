#pragma once
// The program's look as a widget style: Fusion's shapes and behaviour, with the house cards,
// buttons, fields and lists drawn over it. Every colour is read from the palette the widget is
// drawn with, so a theme change is one application palette change that the toolkit carries to
// every widget, shown or not.

#include <QPalette>
#include <QProxyStyle>

#include <memory>
#include <vector>

namespace app {

// The house colours and the palette roles that carry them.
enum class Ink { bg, panel, text, muted, line, accent, soft, ok, bad, input, chip, buttonText };
QPalette::ColorRole inkRole(Ink ink);
inline QColor inkColour(const QPalette& palette, Ink ink) { return palette.color(inkRole(ink)); }

class StylePart;

class HouseStyle : public QProxyStyle {
    Q_OBJECT
public:
    HouseStyle();
    ~HouseStyle() override;

    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                           const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget = nullptr) const override;
    SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option, const QPoint& pos,
                                     const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;

private:
    std::vector<std::unique_ptr<StylePart>> parts_;
};

// Makes the house style the application's style, once. Needs a QApplication.
void useHouseStyle();

// Gives every widget the fonts of the current text scale again.
void refreshHouseFonts();

}  // namespace app
