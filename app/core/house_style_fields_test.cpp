#include "core/house_style.h"

#include "core/palette.h"
#include "core/qt_convert.h"
#include "core/theme.h"
#include "core/wait_test_support.h"
#include "core/wheel_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QStyleOption>
#include <QTest>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

namespace {

using app::Ink;

// A theme colour of the palette, by its house name.
QColor inkOf(const app::Palette& palette, Ink ink)
{
    switch (ink) {
    case Ink::bg:
        return QColor(app::toQ(palette.bg));
    case Ink::panel:
        return QColor(app::toQ(palette.panel));
    case Ink::text:
        return QColor(app::toQ(palette.text));
    case Ink::muted:
        return QColor(app::toQ(palette.muted));
    case Ink::line:
        return QColor(app::toQ(palette.line));
    case Ink::accent:
        return QColor(app::toQ(palette.accent));
    case Ink::soft:
        return QColor(app::toQ(palette.soft));
    case Ink::ok:
        return QColor(app::toQ(palette.ok));
    case Ink::bad:
        return QColor(app::toQ(palette.bad));
    case Ink::input:
        return QColor(app::toQ(palette.input));
    case Ink::chip:
        return QColor(app::toQ(palette.chip));
    case Ink::amber:
        return QColor(app::toQ(palette.amber));
    case Ink::buttonText:
        return QColor(app::toQ(palette.onAccent));
    }
    return QColor();
}

// The field widgets in one shown, active window.
class FieldStyleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::setTheme(app::ThemeMode::light);
        host_.resize(420, 120);
        layout_ = new QGridLayout(&host_);
    }

    void show(QWidget* widget = nullptr)
    {
        if (widget) {
            layout_->addWidget(widget, 0, 0);
            widget->show();
        }
        host_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host_));
        host_.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host_));
        layout_->activate();
        // No field has the focus unless a test gives it.
        host_.setFocusPolicy(Qt::StrongFocus);
        host_.setFocus();
    }

    QWidget host_;
    QGridLayout* layout_ = nullptr;
};

// How a field is put into the state under test.
enum class State { normal, focus, hover, err, errFocus, checked, checkedFocus, partial, disabled, checkedDisabled };

struct Probe {
    const char* name;
    const char* kind;  // "line", "combo", "plain", "check", "slider"
    State state;
    // Where to read, from the widget's size; the colour expected there.
    std::function<QPoint(QSize)> at;
    Ink ink;
};

QWidget* makeField(const char* kind, QWidget* parent)
{
    const QString k = QLatin1String(kind);
    if (k == "line") return new QLineEdit(QStringLiteral("230"), parent);
    if (k == "combo") {
        auto* combo = new QComboBox(parent);
        combo->addItems({QStringLiteral("Kobber"), QStringLiteral("Aluminium")});
        return combo;
    }
    if (k == "plain") {
        auto* edit = new QPlainTextEdit(QStringLiteral("Beskriv fejlen"), parent);
        edit->setFixedHeight(70);
        return edit;
    }
    if (k == "check") return new QCheckBox(QStringLiteral("Vis trin"), parent);
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setRange(0, 100);
    slider->setValue(40);
    slider->setFixedWidth(200);
    return slider;
}

void putInState(QWidget* widget, State state)
{
    auto* check = qobject_cast<QCheckBox*>(widget);
    switch (state) {
    case State::normal:
        break;
    case State::focus:
    case State::errFocus:
        widget->setFocus();
        break;
    case State::hover: {
        // The pointer over the widget's left end, over a check box's indicator.
        widget->setAttribute(Qt::WA_UnderMouse, true);
        const QPoint at(4, widget->height() / 2);
        QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
        break;
    }
    case State::checked:
        check->setChecked(true);
        break;
    case State::checkedFocus:
        check->setChecked(true);
        widget->setFocus();
        break;
    case State::partial:
        check->setTristate(true);
        check->setCheckState(Qt::PartiallyChecked);
        break;
    case State::disabled:
        widget->setEnabled(false);
        break;
    case State::checkedDisabled:
        check->setChecked(true);
        widget->setEnabled(false);
        break;
    case State::err:
        break;
    }
    if (state == State::err || state == State::errFocus) {
        app::setTone(widget, app::Tone::bad);
    }
    widget->update();
}

std::string pixel(QWidget* widget, QPoint at)
{
    return widget->grab().toImage().pixelColor(at).name().toStdString();
}

std::string colourName(const app::Palette& palette, Ink ink)
{
    return inkOf(palette, ink).name().toStdString();
}

// A field's box, indicator and slider take their colour from the palette when drawn: the same
// widget shows the dark colours after the theme changes, with nothing else done to it.
TEST_F(FieldStyleTest, FieldColoursPerStateFollowTheTheme)
{
    const auto leftEdge = [](QSize s) { return QPoint(0, s.height() / 2); };
    const auto leftInner = [](QSize s) { return QPoint(1, s.height() / 2); };
    const auto rightFill = [](QSize s) { return QPoint(s.width() - 12, s.height() / 2); };
    const auto padding = [](QSize s) { return QPoint(4, s.height() / 2); };
    // The indicator is 18 px at the left, centred; (2, 9) is inside its border and off the mark.
    const auto boxEdge = [](QSize s) { return QPoint(0, s.height() / 2); };
    const auto boxFill = [](QSize s) { return QPoint(2, s.height() / 2); };
    // Slider of 200 px at 40 %: the handle spans 71..92, the groove rows 7..14 of 22.
    const auto grooveFilled = [](QSize s) { return QPoint(30, s.height() / 2); };
    const auto grooveEmpty = [](QSize s) { return QPoint(150, s.height() / 2); };
    const auto grooveLine = [](QSize s) { return QPoint(150, (s.height() - 8) / 2); };
    const auto handleFill = [](QSize s) { return QPoint(82, s.height() / 2); };
    const auto handleRim = [](QSize s) { return QPoint(72, s.height() / 2); };
    // Down the handle's middle, rows from the slider's top.
    const auto handleTop = [](int y) { return [y](QSize) { return QPoint(82, y); }; };
    // Inside a checked box ringed for its focus, off the mark.
    const auto boxInside = [](QSize s) { return QPoint(6, s.height() / 2 - 3); };

    const Probe probes[] = {
        {"line edit border", "line", State::normal, leftEdge, Ink::line},
        {"line edit fill", "line", State::normal, rightFill, Ink::input},
        {"line edit focus", "line", State::focus, leftInner, Ink::accent},
        {"line edit hover", "line", State::hover, leftEdge, Ink::muted},
        {"line edit err", "line", State::err, leftEdge, Ink::bad},
        {"line edit err keeps its line in focus", "line", State::errFocus, leftEdge, Ink::bad},
        {"line edit err focus one pixel", "line", State::errFocus, leftInner, Ink::input},
        {"line edit disabled", "line", State::disabled, rightFill, Ink::input},
        {"combo border", "combo", State::normal, leftEdge, Ink::line},
        {"combo fill", "combo", State::normal, padding, Ink::input},
        {"combo focus", "combo", State::focus, leftInner, Ink::accent},
        {"combo hover", "combo", State::hover, leftEdge, Ink::muted},
        {"text edit border", "plain", State::normal, leftEdge, Ink::line},
        {"text edit padding", "plain", State::normal, padding, Ink::input},
        {"text edit in focus keeps its line", "plain", State::focus, leftEdge, Ink::line},
        {"check box border", "check", State::normal, boxEdge, Ink::muted},
        {"check box fill", "check", State::normal, boxFill, Ink::input},
        {"check box hover", "check", State::hover, boxEdge, Ink::accent},
        {"check box focus", "check", State::focus, leftInner, Ink::accent},
        {"check box checked", "check", State::checked, boxFill, Ink::accent},
        {"check box partly checked", "check", State::partial, boxFill, Ink::accent},
        {"check box disabled fill", "check", State::disabled, boxFill, Ink::chip},
        {"check box disabled border", "check", State::disabled, boxEdge, Ink::line},
        {"check box checked and disabled", "check", State::checkedDisabled, boxFill, Ink::chip},
        {"slider filled groove", "slider", State::normal, grooveFilled, Ink::accent},
        {"slider empty groove", "slider", State::normal, grooveEmpty, Ink::chip},
        {"slider groove line", "slider", State::normal, grooveLine, Ink::line},
        {"slider handle", "slider", State::normal, handleFill, Ink::panel},
        {"slider handle rim", "slider", State::normal, handleRim, Ink::accent},
        // Focused, a handle or a checked box, both in the accent, is ringed with a gap between.
        {"slider ring in focus", "slider", State::focus, handleTop(1), Ink::accent},
        {"slider ring's gap", "slider", State::focus, handleTop(3), Ink::bg},
        {"slider handle in focus", "slider", State::focus, handleTop(9), Ink::panel},
        {"check box checked, focus ring", "check", State::checkedFocus, boxEdge, Ink::accent},
        {"check box checked, ring's gap", "check", State::checkedFocus, boxFill, Ink::bg},
        {"check box checked, focused box", "check", State::checkedFocus, boxInside, Ink::accent},
        {"slider disabled", "slider", State::disabled, grooveFilled, Ink::accent},
    };
    for (const Probe& probe : probes) {
        SCOPED_TRACE(probe.name);
        app::setTheme(app::ThemeMode::light);
        QWidget* widget = makeField(probe.kind, &host_);
        show(widget);
        putInState(widget, probe.state);
        if (probe.state == State::focus || probe.state == State::errFocus || probe.state == State::checkedFocus) {
            ASSERT_TRUE(app::test::waitUntil([widget] { return widget->hasFocus(); }));
        }
        const QPoint at = probe.at(widget->size());
        EXPECT_EQ(pixel(widget, at), colourName(app::lightPalette(), probe.ink)) << "light";
        app::setTheme(app::ThemeMode::dark);
        EXPECT_EQ(pixel(widget, at), colourName(app::darkPalette(), probe.ink)) << "switched to dark";
        delete widget;
    }
}

// The check mark is drawn in the button text colour of the palette: white on the light accent,
// near black on the dark one.
TEST_F(FieldStyleTest, CheckMarkTakesTheButtonTextColour)
{
    auto* check = new QCheckBox(QStringLiteral("Vis trin"), &host_);
    check->setChecked(true);
    show(check);
    const auto markPixels = [check](const QColor& ink) {
        const QImage image = check->grab().toImage();
        int count = 0;
        for (int y = 3; y < 15; ++y)
            for (int x = 3; x < 15; ++x) {
                const QColor c = image.pixelColor(x, y + (check->height() - 18) / 2);
                count += std::abs(c.red() - ink.red()) + std::abs(c.green() - ink.green()) +
                             std::abs(c.blue() - ink.blue()) <
                         24;
            }
        return count;
    };
    EXPECT_GT(markPixels(inkOf(app::lightPalette(), Ink::buttonText)), 3);
    app::setTheme(app::ThemeMode::dark);
    EXPECT_GT(markPixels(inkOf(app::darkPalette(), Ink::buttonText)), 3);
    EXPECT_EQ(markPixels(inkOf(app::lightPalette(), Ink::buttonText)), 0);
}

// Placeholder text is drawn in the muted colour of the theme in use.
TEST_F(FieldStyleTest, PlaceholderIsTheMutedColourInEitherTheme)
{
    auto* edit = new QLineEdit(&host_);
    edit->setPlaceholderText(QStringLiteral("fx 230"));
    show(edit);
    for (const bool dark : {false, true, false}) {
        SCOPED_TRACE(dark);
        app::setTheme(dark ? app::ThemeMode::dark : app::ThemeMode::light);
        const app::Palette palette = dark ? app::darkPalette() : app::lightPalette();
        EXPECT_EQ(edit->palette().color(QPalette::PlaceholderText).name(), QColor(app::toQ(palette.muted)).name());
        EXPECT_EQ(edit->palette().color(QPalette::Text).name(), QColor(app::toQ(palette.text)).name());
    }
}

// A field's size: its text with the padding and a 1 px border round it, computed here from the
// font's metrics.
TEST_F(FieldStyleTest, FieldSizesKeepTheSheetPaddings)
{
    auto* edit = new QLineEdit(&host_);
    auto* combo = new QComboBox(&host_);
    combo->addItems({QStringLiteral("A"), QStringLiteral("B")});
    auto* longCombo = new QComboBox(&host_);
    const QString longItem = QStringLiteral("Som formelsamlingen, med et langt navn");
    longCombo->addItems({QStringLiteral("Præcis"), longItem});
    auto* check = new QCheckBox(QStringLiteral("Vis ét trin ad gangen"), &host_);
    auto* emptyCheck = new QCheckBox(&host_);
    auto* slider = new QSlider(Qt::Horizontal, &host_);
    auto* plain = new QPlainTextEdit(&host_);
    for (QWidget* w : std::initializer_list<QWidget*>{edit, combo, longCombo, check, emptyCheck, slider, plain})
        layout_->addWidget(w);
    show();

    const QFontMetrics field(edit->font());
    EXPECT_DOUBLE_EQ(edit->font().pointSizeF(), 11 * app::textScale());
    const int padX = app::fieldPaddingX + 1;
    const int padY = app::fieldPaddingY + 1;
    const int icon = edit->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, edit);
    // A line edit asks room for 17 "x", with its own margins of 2 and 1 px.
    const QSize editSize(field.horizontalAdvance(QLatin1Char('x')) * 17 + 2 * 2 + 2 * padX,
                         std::max({field.height(), 14, icon - 2}) + 2 * 1 + 2 * padY);
    const int comboTextHeight = std::max(int(std::ceil(QFontMetricsF(combo->font()).height())), 14) + 2;
    // A combo box: its longest item, at least 150 px, the 24 px arrow column and 2 px more.
    const auto comboSize = [&](int textWidth) {
        return QSize(std::max(textWidth, 150) + 24 + 2 + 2 * padX, comboTextHeight + 2 * padY);
    };
    const QFontMetrics label(check->font());
    // The text's box as the check box measures it.
    const QSize checkText =
        check->style()->itemTextRect(label, QRect(), Qt::TextShowMnemonic, false, check->text()).size();

    struct Size {
        const char* name;
        QWidget* widget;
        QSize expected;
    };
    const Size sizes[] = {
        {"line edit", edit, editSize},
        {"combo box, short items", combo,
         comboSize(QFontMetrics(combo->font()).horizontalAdvance(QStringLiteral("B")))},
        {"combo box, long item", longCombo, comboSize(QFontMetrics(longCombo->font()).horizontalAdvance(longItem))},
        {"check box", check, QSize(checkText.width() + 18 + 6, std::max(checkText.height(), 18))},
        {"check box without text", emptyCheck, QSize(18 + 6, 18)},
        {"slider", slider, QSize(84, 22)},
    };
    for (const Size& s : sizes) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(s.widget->sizeHint(), s.expected);
    }
    EXPECT_EQ(combo->minimumWidth(), 150 + 2 * padX);
    EXPECT_EQ(slider->minimumHeight(), 22);

    // The text sits inside the padding; the focus line takes a pixel more.
    QStyleOptionFrame frame;
    frame.initFrom(edit);
    frame.rect = QRect(0, 0, 200, 32);
    frame.state &= ~QStyle::State_HasFocus;
    EXPECT_EQ(edit->style()->subElementRect(QStyle::SE_LineEditContents, &frame, edit),
              QRect(padX, padY, 200 - 2 * padX, 32 - 2 * padY));
    frame.state |= QStyle::State_HasFocus;
    EXPECT_EQ(edit->style()->subElementRect(QStyle::SE_LineEditContents, &frame, edit),
              QRect(padX + 1, padY + 1, 200 - 2 * padX - 2, 32 - 2 * padY - 2));
    // A text edit's page starts inside the same padding.
    EXPECT_EQ(plain->viewport()->geometry().topLeft(), QPoint(padX, padY));
}

// A field's font is the house font at 11 pt times the text scale, given when it is polished;
// a check box keeps the application's font.
TEST_F(FieldStyleTest, FieldFontFollowsTheTextScale)
{
    app::HouseStyle style;
    QLineEdit edit;
    QComboBox combo;
    QPlainTextEdit plain;
    QCheckBox check;
    for (const double scale : {1.0, 1.3}) {
        SCOPED_TRACE(scale);
        app::setTextScale(scale);
        for (QWidget* field : std::initializer_list<QWidget*>{&edit, &combo, &plain}) {
            style.polish(field);
            EXPECT_DOUBLE_EQ(field->font().pointSizeF(), 11 * scale);
            EXPECT_EQ(field->font().family(), app::uiFont(10).family());
        }
        style.polish(&check);
        EXPECT_FALSE(check.testAttribute(Qt::WA_SetFont));
    }
}

}  // namespace

namespace {

// How many of the image's pixels have exactly the colour.
int pixelsOf(const QImage& image, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y).rgb() == colour.rgb();
    return count;
}

}  // namespace

// A disabled line edit, combo box and label draw their text muted, in either theme, and in the
// text colour again once enabled.
TEST_F(FieldStyleTest, DisabledFieldsAndLabelsDrawMutedText)
{
    // Upright strokes, which the text's colour fills whole.
    const QString text = QStringLiteral("IIll HHll");
    auto* edit = new QLineEdit(text, &host_);
    auto* combo = new QComboBox(&host_);
    combo->addItem(text);
    auto* label = new QLabel(text, &host_);
    layout_->addWidget(edit, 1, 0);
    layout_->addWidget(combo, 2, 0);
    layout_->addWidget(label, 3, 0);
    show();
    for (const bool dark : {false, true}) {
        const app::Palette palette = dark ? app::darkPalette() : app::lightPalette();
        app::setTheme(dark ? app::ThemeMode::dark : app::ThemeMode::light);
        const QColor muted = inkOf(palette, Ink::muted);
        const QColor full = inkOf(palette, Ink::text);
        for (QWidget* widget : std::initializer_list<QWidget*>{edit, combo, label}) {
            SCOPED_TRACE(::testing::Message()
                         << (dark ? "dark" : "light") << ", " << widget->metaObject()->className());
            widget->setEnabled(false);
            QImage image = widget->grab().toImage();
            EXPECT_GT(pixelsOf(image, muted), 0);
            EXPECT_EQ(pixelsOf(image, full), 0);
            widget->setEnabled(true);
            image = widget->grab().toImage();
            EXPECT_GT(pixelsOf(image, full), 0);
        }
    }
    app::setTheme(app::ThemeMode::light);
}

// The wheel over a combo box, spin box or slider the user has not chosen scrolls what holds it
// and leaves the control as it was; once chosen (focused), the wheel changes it.
TEST_F(FieldStyleTest, TheWheelChangesOnlyAChosenControl)
{
    auto* area = new QScrollArea(&host_);
    auto* inside = new QWidget;
    auto* column = new QVBoxLayout(inside);
    column->addSpacing(400);
    auto* combo = new QComboBox(inside);
    combo->addItems({QStringLiteral("Kobber (Cu)"), QStringLiteral("Aluminium (Al)"), QStringLiteral("Guld")});
    auto* slider = new QSlider(Qt::Horizontal, inside);
    slider->setRange(0, 10);
    slider->setValue(5);
    auto* spin = new QSpinBox(inside);
    spin->setRange(0, 10);
    spin->setValue(5);
    column->addWidget(combo);
    column->addWidget(slider);
    column->addWidget(spin);
    column->addSpacing(400);
    area->setWidget(inside);
    area->setWidgetResizable(true);
    area->resize(300, 200);
    show(area);
    struct Case {
        const char* name;
        QWidget* control;
        std::function<int()> value;
    };
    const Case cases[] = {
        {"combo", combo, [combo] { return combo->currentIndex(); }},
        {"slider", slider, [slider] { return slider->value(); }},
        {"spin box", spin, [spin] { return spin->value(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The wheel does not give the focus.
        EXPECT_EQ(c.control->focusPolicy(), Qt::StrongFocus);
        area->ensureWidgetVisible(c.control);
        host_.setFocus();
        const int before = c.value();
        const int scrolled = area->verticalScrollBar()->value();
        QWidget* under = c.control->childAt(c.control->rect().center());
        under = under ? under : c.control;
        app::test::turnWheel(under, under->rect().center(), 1);
        EXPECT_EQ(c.value(), before);
        EXPECT_GT(area->verticalScrollBar()->value(), scrolled);
        area->ensureWidgetVisible(c.control);
        c.control->setFocus();
        ASSERT_TRUE(c.control->hasFocus());
        app::test::turnWheel(under, under->rect().center(), 1);
        EXPECT_NE(c.value(), before);
    }
}
