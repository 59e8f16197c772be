// Push buttons as the house style draws them: the colour of each kind in each state read from
// the screen, in the light theme and again after switching to dark, and their sizes.

#include "core/house_style.h"
#include "core/palette.h"
#include "core/theme.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

namespace {

// A colour a spot should have: a house colour of the theme, or a fixed one.
struct Paint {
    // Each constructor fills one of the two members and leaves the other empty. expected() relies
    // on that: it tests literal first and otherwise reads ink unchecked, so a fixed colour must
    // not be a null pointer.
    Paint(app::Ink i) : ink(i) {}
    Paint(const char* fixed) : literal(fixed) {}
    std::optional<app::Ink> ink;
    // Held as a bare pointer, so the text must outlive the Paint; the table below passes string
    // literals, which last for the whole run.
    const char* literal = nullptr;
};

// Turns a Paint into a real colour at check time, which lets one table row serve both themes: the
// same ink gives the light colour with the light palette and the dark one with the dark.
QColor expected(const Paint& paint, const app::Palette& p)
{
    if (paint.literal) return QColor(QString::fromLatin1(paint.literal));
    // Stays null until a case sets it and is read after the switch without a test, so a new Ink
    // used in the table needs its own case here.
    const std::string* colour = nullptr;
    switch (*paint.ink) {
    case app::Ink::bg:
        colour = &p.bg;
        break;
    case app::Ink::panel:
        colour = &p.panel;
        break;
    case app::Ink::text:
        colour = &p.text;
        break;
    case app::Ink::muted:
        colour = &p.muted;
        break;
    case app::Ink::line:
        colour = &p.line;
        break;
    case app::Ink::accent:
        colour = &p.accent;
        break;
    case app::Ink::soft:
        colour = &p.soft;
        break;
    case app::Ink::ok:
        colour = &p.ok;
        break;
    case app::Ink::bad:
        colour = &p.bad;
        break;
    case app::Ink::input:
        colour = &p.input;
        break;
    case app::Ink::chip:
        colour = &p.chip;
        break;
    case app::Ink::amber:
        colour = &p.amber;
        break;
    // The one ink whose palette field goes by another name.
    case app::Ink::buttonText:
        colour = &p.onAccent;
        break;
    }
    return QColor(QString::fromStdString(*colour));
}

// A row puts its button in one of these. In normal the focus is on the neighbouring button and the
// pointer on the window's margin.
enum class State { normal, hover, pressed, focus, disabled };

// One row of the colour test. An empty optional leaves that spot unchecked. The name is more than
// a label: Stage and checkColours() read its beginning, so a row for a swatch must start with
// "swatch" and one for a fixed 32 by 32 button with "exam nav".
struct ColourCase {
    const char* name;
    // Run by Stage once the button is in its layout but before the window is shown.
    std::function<void(QPushButton*)> make;
    State state;
    // Also the number of pixel rows compared with edge, and part of where the fill is read. With 0
    // no border pixel is read, even when edge has a colour, as in the primary rows.
    int border;                 // the border's width in pixels, 0: none
    std::optional<Paint> edge;  // the border's colour
    std::optional<Paint> fill;  // just inside the border, left of the text
    // Enough that one pixel of exactly this colour lies anywhere in the button's rectangle.
    std::optional<Paint> ink;   // the text
};

using app::Look;
using app::LookState;
void cls(QPushButton* b, Look look)
{
    app::setLook(b, look);
}

// Changes nothing, so the row tests a button to which no look was ever given.
auto plain()
{
    return [](QPushButton*) {};
}
auto with(Look look)
{
    // Captured by value: the closure is kept in a table row long after this call has returned.
    return [look](QPushButton* b) { cls(b, look); };
}
// As with(), and also turns one state on over the look, such as a chosen chip.
auto withOn(Look look, LookState state)
{
    return [look, state](QPushButton* b) {
        cls(b, look);
        app::setLookState(b, state, true);
    };
}

using app::Ink;
// Built during static initialisation, before there is a QApplication, so a row may hold closures,
// inks and literals but must not create a widget. The closures first meet a button when Stage
// calls them.
const ColourCase kColourCases[] = {
    {"plain", plain(), State::normal, 1, Paint(Ink::line), Paint(Ink::bg), Paint(Ink::text)},
    {"plain hover", plain(), State::hover, 1, Paint(Ink::muted), Paint(Ink::chip), Paint(Ink::text)},
    {"plain pressed", plain(), State::pressed, 1, Paint(Ink::accent), Paint(Ink::soft), Paint(Ink::text)},
    {"plain focus", plain(), State::focus, 2, Paint(Ink::accent), Paint(Ink::bg), Paint(Ink::text)},
    {"plain disabled", plain(), State::disabled, 1, Paint(Ink::line), Paint(Ink::bg), Paint(Ink::muted)},
    {"default", [](QPushButton* b) { b->setDefault(true); }, State::normal, 1, Paint(Ink::line), Paint(Ink::bg),
     Paint(Ink::text)},
    {"primary", with(Look::primary), State::normal, 0, Paint(Ink::accent), Paint(Ink::accent), Paint(Ink::buttonText)},
    // A box in the accent is ringed with a gap between, where the window shows through.
    {"primary focus", with(Look::primary), State::focus, 2, Paint(Ink::accent), Paint(Ink::bg), Paint(Ink::buttonText)},
    {"primary pressed", with(Look::primary), State::pressed, 0, Paint(Ink::accent), Paint(Ink::accent),
     Paint(Ink::buttonText)},
    {"primary disabled", with(Look::primary), State::disabled, 0, Paint(Ink::accent), Paint(Ink::accent),
     Paint(Ink::buttonText)},
    {"chip", with(Look::chip), State::normal, 1, Paint(Ink::line), Paint(Ink::chip), Paint(Ink::text)},
    {"chip hover", with(Look::chip), State::hover, 1, Paint(Ink::accent), Paint(Ink::chip), Paint(Ink::text)},
    {"chip pressed", with(Look::chip), State::pressed, 1, Paint(Ink::line), Paint(Ink::soft), Paint(Ink::text)},
    {"chip focus", with(Look::chip), State::focus, 2, Paint(Ink::accent), Paint(Ink::chip), Paint(Ink::text)},
    {"chip sel focus", withOn(Look::chip, LookState::chosen), State::focus, 2, Paint(Ink::accent), Paint(Ink::soft),
     Paint(Ink::accent)},
    {"link focus", with(Look::link), State::focus, 2, Paint(Ink::accent), std::nullopt, Paint(Ink::accent)},
    {"chip sel", withOn(Look::chip, LookState::chosen), State::normal, 1, Paint(Ink::accent), Paint(Ink::soft),
     Paint(Ink::accent)},
    {"chip sel hover", withOn(Look::chip, LookState::chosen), State::hover, 1, Paint(Ink::accent), Paint(Ink::soft),
     Paint(Ink::accent)},
    {"tab", with(Look::tab), State::normal, 1, Paint(Ink::line), Paint(Ink::bg), Paint(Ink::text)},
    {"tab on", withOn(Look::tab, LookState::chosen), State::normal, 1, Paint(Ink::accent), Paint(Ink::soft),
     Paint(Ink::accent)},
    {"tab on focus", withOn(Look::tab, LookState::chosen), State::focus, 2, Paint(Ink::accent), Paint(Ink::soft),
     Paint(Ink::accent)},
    {"danger", with(Look::danger), State::normal, 1, Paint(Ink::line), Paint(Ink::bg), Paint(Ink::bad)},
    {"danger disabled", with(Look::danger), State::disabled, 1, Paint(Ink::line), Paint(Ink::bg), Paint(Ink::bad)},
    {"tile", with(Look::tile), State::normal, 1, Paint(Ink::line), Paint(Ink::panel), Paint(Ink::text)},
    {"tile hover", with(Look::tile), State::hover, 1, Paint(Ink::accent), Paint(Ink::panel), Paint(Ink::text)},
    {"tile pressed", with(Look::tile), State::pressed, 1, Paint(Ink::line), Paint(Ink::soft), Paint(Ink::text)},
    {"tile focus", with(Look::tile), State::focus, 2, Paint(Ink::accent), Paint(Ink::panel), Paint(Ink::text)},
    {"swatch",
     [](QPushButton* b) {
         cls(b, Look::swatch);
         // The band is the swatch's own colour, not one of the theme's, so the expected fill is
         // the same literal in light and in dark.
         b->setProperty("band", QColor("#7b3f00"));
     },
     State::normal, 2, Paint(Ink::line), Paint("#7b3f00"), std::nullopt},
    {"swatch hover",
     [](QPushButton* b) {
         cls(b, Look::swatch);
         b->setProperty("band", QColor("#7b3f00"));
     },
     State::hover, 2, Paint(Ink::line), Paint("#7b3f00"), std::nullopt},
    {"swatch on",
     [](QPushButton* b) {
         // withOn() only returns a closure; the second pair of brackets runs it on this button at
         // once.
         withOn(Look::swatch, LookState::chosen)(b);
         b->setProperty("band", QColor("#d32f2f"));
     },
     State::normal, 3, Paint(Ink::accent), Paint("#d32f2f"), std::nullopt},
    {"swatch focus",
     [](QPushButton* b) {
         cls(b, Look::swatch);
         b->setProperty("band", QColor("#7b3f00"));
     },
     State::focus, 2, Paint(Ink::accent), Paint("#7b3f00"), std::nullopt},
    {"swatch on focus",
     [](QPushButton* b) {
         // Focused, the two outermost rows are compared with the accent; the unfocused chosen
         // swatch above has three.
         withOn(Look::swatch, LookState::chosen)(b);
         b->setProperty("band", QColor("#d32f2f"));
     },
     State::focus, 2, Paint(Ink::accent), Paint("#d32f2f"), std::nullopt},
    {"swatch without band", with(Look::swatch), State::normal, 2, Paint(Ink::line), Paint(Ink::bg), std::nullopt},
    {"key", with(Look::key), State::normal, 1, Paint(Ink::line), Paint(Ink::chip), Paint(Ink::text)},
    {"key hover", with(Look::key), State::hover, 1, Paint(Ink::accent), Paint(Ink::chip), Paint(Ink::text)},
    {"key pressed", with(Look::key), State::pressed, 1, Paint(Ink::accent), Paint(Ink::soft), Paint(Ink::text)},
    {"key focus", with(Look::key), State::focus, 1, Paint(Ink::line), Paint(Ink::chip), Paint(Ink::text)},
    {"key disabled", with(Look::key), State::disabled, 1, Paint(Ink::line), Paint(Ink::chip), Paint(Ink::muted)},
    {"key op", withOn(Look::key, LookState::op), State::normal, 1, Paint(Ink::line), Paint(Ink::chip),
     Paint(Ink::accent)},
    {"key danger", withOn(Look::key, LookState::erases), State::normal, 1, Paint(Ink::line), Paint(Ink::chip),
     Paint(Ink::bad)},
    {"key compact", withOn(Look::key, LookState::compact), State::normal, 1, Paint(Ink::line), std::nullopt,
     Paint(Ink::text)},
    {"link", with(Look::link), State::normal, 0, std::nullopt, std::nullopt, Paint(Ink::accent)},
    {"link sel", withOn(Look::link, LookState::chosen), State::normal, 0, std::nullopt, std::nullopt,
     Paint(Ink::accent)},
    {"link disabled", with(Look::link), State::disabled, 0, std::nullopt, std::nullopt, Paint(Ink::accent)},
    {"exam nav", with(Look::examNav), State::normal, 1, std::nullopt, Paint(Ink::bg), Paint(Ink::text)},
    {"exam nav own", withOn(Look::examNav, LookState::chosen), State::normal, 1, std::nullopt, Paint(Ink::bg),
     Paint(Ink::accent)},
    {"exam nav own focus", withOn(Look::examNav, LookState::chosen), State::focus, 2, std::nullopt, Paint(Ink::bg),
     Paint(Ink::accent)},
    {"exam nav filled", withOn(Look::examNav, LookState::filled), State::normal, 1, std::nullopt, Paint(Ink::chip),
     Paint(Ink::text)},
    {"exam nav filled hover", withOn(Look::examNav, LookState::filled), State::hover, 1, std::nullopt, Paint(Ink::chip),
     Paint(Ink::text)},
    {"grade 0", [](QPushButton* b) { app::setTone(b, app::Tone::bad); }, State::normal, 1, Paint(Ink::bad),
     Paint(Ink::bg), Paint(Ink::bad)},
    // Focused, a toned button is ringed in the accent as every button is.
    {"grade 0 focus", [](QPushButton* b) { app::setTone(b, app::Tone::bad); }, State::focus, 2, Paint(Ink::accent),
     Paint(Ink::bg), Paint(Ink::bad)},
    {"grade 1 focus", [](QPushButton* b) { app::setTone(b, app::Tone::amber); }, State::focus, 2, Paint(Ink::accent),
     Paint(Ink::bg), Paint(Ink::amber)},
    {"grade 1", [](QPushButton* b) { app::setTone(b, app::Tone::amber); }, State::normal, 1, Paint(Ink::amber),
     Paint(Ink::bg), Paint(Ink::amber)},
    {"grade 1 hover", [](QPushButton* b) { app::setTone(b, app::Tone::amber); }, State::hover, 1, Paint(Ink::amber),
     Paint(Ink::chip), Paint(Ink::amber)},
    {"gear", with(Look::gear), State::normal, 1, Paint(Ink::line), std::nullopt, Paint(Ink::text)},
};

// Theme and text scale belong to the whole application, so each test starts from the light theme
// and hands both settings back when it ends.
class HouseStyleButtons : public ::testing::Test {
protected:
    void SetUp() override { app::setTheme(app::ThemeMode::light); }
    // Runs after a failed ASSERT too, so a test that stops in the dark theme or at text scale 1.3
    // does not pass that on to the next.
    void TearDown() override
    {
        app::setTextScale(1.0);
        app::setTheme(app::ThemeMode::automatic);
    }
};

// A button in a window of its own, beside another that can hold the focus, in a given state.
struct Stage {
    // The order matters: the look is set before the window is shown, the window must be active
    // before the focus is moved, and the state comes last, after focus and pointer have been put
    // elsewhere.
    explicit Stage(const ColourCase& c)
    {
        auto* layout = new QHBoxLayout(&window);
        // The margin leaves a strip without buttons, where the point (1, 1) used for the resting
        // pointer lies.
        layout->setContentsMargins(10, 10, 10, 10);
        other = new QPushButton(QStringLiteral("x"), &window);
        // Full blocks, so the text's colour shows in whole pixels.
        const std::string name = c.name;
        // rfind with position 0 tests for a prefix: "exam nav own focus" matches, while a name
        // with these words further on would not.
        const bool round = name.rfind("exam nav", 0) == 0;
        const bool swatch = name.rfind("swatch", 0) == 0;
        // A swatch has no text. A button of the fixed size gets one block, and the others get two
        // with a space between, so both text and background show.
        button = new QPushButton(swatch ? QString() : round ? QStringLiteral("█") : QStringLiteral("█ █"), &window);
        if (round) button->setFixedSize(32, 32);
        layout->addWidget(other);
        layout->addWidget(button);
        // Takes up the spare width, so the buttons are not stretched to fill the window.
        layout->addStretch(1);
        c.make(button);
        window.show();
        window.activateWindow();
        // Kept in a member for the test to assert on, since a gtest ASSERT returns from its
        // function and cannot be used in a constructor.
        active = QTest::qWaitForWindowActive(&window);
        // Moves the focus off the tested button, which might otherwise have it in the states that
        // are meant to be without.
        other->setFocus();
        // The pointer starts off the button, wherever an earlier test left it.
        QApplication::processEvents();
        QTest::mouseMove(&window, QPoint(1, 1));
        switch (c.state) {
        case State::normal:
            break;
        case State::hover:
            QTest::mouseMove(button, button->rect().center());
            break;
        case State::pressed:
            // Shows the button as held down without a mouse press, so neither a click nor a change
            // of focus comes with it.
            button->setDown(true);
            break;
        case State::focus:
            // The focus arrives as if by the Tab key, not by a click.
            button->setFocus(Qt::TabFocusReason);
            break;
        case State::disabled:
            button->setEnabled(false);
            break;
        }
        // Lets the events caused by the change of state be handled before the window is grabbed.
        QApplication::processEvents();
    }
    // Leaves the pointer on the margin, off any button the next window has there.
    ~Stage() { QTest::mouseMove(&window, QPoint(1, 1)); }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;
    // Owns both buttons as its children. It is destroyed after the destructor's body has run, so
    // it is still there for the last mouse move.
    QWidget window;
    QPushButton* other = nullptr;
    QPushButton* button = nullptr;
    bool active = false;
};

// The match is exact, so a pixel blended at a glyph's smoothed edge does not count. QRect's
// bottom() and right() are the last row and column inside the rectangle, hence the <= in both
// loops.
bool hasColour(const QImage& image, const QRect& area, const QColor& colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == colour) return true;
    return false;
}

void checkColours(const ColourCase& c, Stage& stage, const app::Palette& palette)
{
    // The whole window is grabbed, not just the button, so what shows through a button is in the
    // picture and geometry(), which is relative to the window, can be used as it stands. Widget
    // positions serve as image pixels, which holds at a device pixel ratio of 1.
    const QImage image = stage.window.grab().toImage();
    const QRect r = stage.button->geometry();
    const int midY = r.top() + r.height() / 2;
    if (c.edge) {
        // Goes down from the top edge in the middle column, clear of the rounded corners. With a
        // border of 2 it reads the rows top and top + 1.
        for (int y = 0; y < c.border; ++y)
            EXPECT_EQ(image.pixelColor(r.center().x(), r.top() + y).name().toStdString(),
                      expected(*c.edge, palette).name().toStdString())
                << "border pixel " << y;
    }
    if (c.fill) {
        // One pixel further in than the first pixel inside the border: with left 50 and a border
        // of 2, x is 53. For "primary focus" that falls in the gap inside the ring. A swatch has
        // no text in the way and is read in its middle.
        const int x = std::string(c.name).rfind("swatch", 0) == 0 ? r.left() + r.width() / 2 : r.left() + c.border + 1;
        // Colours are compared as "#rrggbb" names, so a failure prints them readably; alpha plays
        // no part.
        EXPECT_EQ(image.pixelColor(x, midY).name().toStdString(), expected(*c.fill, palette).name().toStdString())
            << "fill";
    }
    if (c.ink) {
        const QColor ink = expected(*c.ink, palette);
        EXPECT_TRUE(hasColour(image, r, ink)) << "no text in " << ink.name().toStdString();
    }
}

// The theme is switched while the window is open, so the dark check shows that an existing button
// is repainted in the new colours, not just that a new one would start with them.
TEST_F(HouseStyleButtons, EachKindAndStateTakesItsColoursFromThePaletteAndFollowsTheTheme)
{
    for (const ColourCase& c : kColourCases) {
        SCOPED_TRACE(c.name);
        Stage stage(c);
        // Without an active window the focus rows would prove nothing, so the test stops here,
        // while a wrong colour is only recorded and the next rows still run.
        ASSERT_TRUE(stage.active);
        {
            SCOPED_TRACE("light");
            checkColours(c, stage, app::lightPalette());
        }
        app::setTheme(app::ThemeMode::dark);
        // Lets the open window take in the new theme before it is grabbed again.
        QApplication::processEvents();
        {
            SCOPED_TRACE("switched to dark");
            checkColours(c, stage, app::darkPalette());
        }
        // SetUp runs once for the test, not for each row, so the next Stage needs the light theme
        // put back here.
        app::setTheme(app::ThemeMode::light);
    }
}

// One row of the size test. Points are given before text scaling, padding and limits in pixels. A
// default QSize is invalid, so {} in the table means no limit.
struct SizeCase {
    const char* name;
    std::function<void(QPushButton*)> make;
    QString text;
    double points;
    int weight;
    QMargins padding;  // border included
    QSize minimum;     // of the whole button; invalid: none
    QSize maximum;
};

// The expected size is worked out apart from the style: measure the text, add the padding, then
// apply the limits. If "7" measured 8 by 18, the key's padding would make it 18 by 32 and its
// minimum would raise that to 48 by 38.
TEST_F(HouseStyleButtons, SizeIsTheTextPlusPaddingAndBorderAsTheSheetHadIt)
{
    // The second scale shows that the text grows while padding and limits do not: 10.5 points
    // become 13.65, but the same margins are added.
    for (const double scale : {1.0, 1.3}) {
        app::setTextScale(scale);
        app::setTheme(app::ThemeMode::light);
        const SizeCase cases[] = {
            {"plain", plain(), QStringLiteral("Ryd"), 10.5, QFont::Normal, QMargins(15, 7, 15, 7), {}, {}},
            {"plain long",
             plain(),
             QStringLiteral("Gem mine data i en fil"),
             10.5,
             QFont::Normal,
             QMargins(15, 7, 15, 7),
             {},
             {}},
            {"primary",
             with(Look::primary),
             QStringLiteral("Beregn"),
             10.5,
             QFont::DemiBold,
             QMargins(14, 6, 14, 6),
             {},
             {}},
            {"chip", with(Look::chip), QStringLiteral("U = 48 V"), 9.5, QFont::Normal, QMargins(11, 4, 11, 4), {}, {}},
            {"tab on",
             withOn(Look::tab, LookState::chosen),
             QStringLiteral("Længde"),
             10.5,
             QFont::Normal,
             QMargins(15, 7, 15, 7),
             {},
             {}},
            {"tile", with(Look::tile), QStringLiteral("Flise"), 10.5, QFont::Normal, QMargins(13, 13, 13, 13), {}, {}},
            {"key", with(Look::key), QStringLiteral("7"), 11, QFont::Normal, QMargins(5, 7, 5, 7), QSize(48, 38), {}},
            {"key op",
             withOn(Look::key, LookState::op),
             QStringLiteral("×10ˣ"),
             11,
             QFont::DemiBold,
             QMargins(5, 7, 5, 7),
             QSize(48, 38),
             {}},
            {"key compact",
             withOn(Look::key, LookState::compact),
             QStringLiteral("sin"),
             11,
             QFont::Normal,
             QMargins(2, 7, 2, 7),
             QSize(32, 38),
             {}},
            {"swatch", with(Look::swatch), QString(), 10.5, QFont::Normal, QMargins(2, 2, 2, 2), QSize(30, 30),
             QSize(30, 30)},
            {"swatch on", withOn(Look::swatch, LookState::chosen), QString(), 10.5, QFont::Normal, QMargins(3, 3, 3, 3),
             QSize(32, 32), QSize(32, 32)},
            {"link sel",
             withOn(Look::link, LookState::chosen),
             QStringLiteral("R1"),
             10.5,
             QFont::Bold,
             QMargins(),
             {},
             {}},
            {"gear", with(Look::gear), QStringLiteral("⚙"), 14, QFont::Normal, QMargins(1, 1, 1, 1), {}, {}},
        };
        for (const SizeCase& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.name << " at text scale " << scale);
            QWidget window;
            auto* button = new QPushButton(c.text, &window);
            c.make(button);
            // The window is never shown, and showing is what normally polishes a widget, so font
            // and limits are brought about here.
            button->ensurePolished();
            // Built from the row's own numbers and not taken from the button, so a wrong font on
            // the button shows up in its size as well.
            QFont font = app::uiFont(c.points * scale);
            font.setWeight(QFont::Weight(c.weight));
            EXPECT_DOUBLE_EQ(button->font().pointSizeF(), c.points * scale);
            EXPECT_EQ(int(button->font().weight()), c.weight);
            // An empty button is measured by "XXXX", as the toolkit does.
            const QSize text =
                QFontMetrics(font).size(Qt::TextShowMnemonic, c.text.isEmpty() ? QStringLiteral("XXXX") : c.text);
            // Adds left and right to the width, top and bottom to the height: margins of 15, 7,
            // 15, 7 make it 30 wider and 14 higher.
            QSize want = text.grownBy(c.padding);
            if (c.minimum.isValid()) {
                want = want.expandedTo(c.minimum);
                EXPECT_EQ(button->minimumSize(), c.minimum);
            }
            if (c.maximum.isValid()) {
                // Applied after the minimum. With both at 30 by 30, a swatch comes out at that
                // size whatever its "XXXX" measures.
                want = want.boundedTo(c.maximum);
                EXPECT_EQ(button->maximumSize(), c.maximum);
            }
            EXPECT_EQ(button->sizeHint(), want);
        }
    }
}

// A chip or a link ringed by the focus keeps its size: the row it stands in does not move.
TEST_F(HouseStyleButtons, TheFocusRingOfAChipOrALinkTakesNoRoom)
{
    for (const Look look : {Look::chip, Look::link}) {
        // Look is a scoped enumeration and does not print by itself, so the trace shows its
        // number.
        SCOPED_TRACE(static_cast<int>(look));
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        auto* other = new QPushButton(QStringLiteral("x"), &window);
        auto* button = new QPushButton(QStringLiteral("Trefaset  14"), &window);
        app::setLook(button, look);
        layout->addWidget(other);
        layout->addWidget(button);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        other->setFocus();
        QApplication::processEvents();
        // Taken while the other button has the focus, to compare with the size and picture after
        // the focus has moved.
        const QSize unfocused = button->sizeHint();
        const QImage before = button->grab().toImage();
        button->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(button->sizeHint(), unfocused);
        EXPECT_NE(button->grab().toImage(), before);  // and the ring shows
    }
}

// The chosen swatch has a border of 3 instead of 2 around the same 26 pixels: 26 + 2 × 3 = 32
// against 26 + 2 × 2 = 30.
TEST_F(HouseStyleButtons, ASwatchTakesTheSizeOfItsMarkAndGivesItBackWhenItStopsBeingOne)
{
    QWidget window;
    auto* button = new QPushButton(&window);
    cls(button, Look::swatch);
    app::setLookState(button, LookState::chosen, true);
    button->ensurePolished();
    EXPECT_EQ(button->minimumSize(), QSize(32, 32));
    EXPECT_EQ(button->maximumSize(), QSize(32, 32));
    // No events are handled between this call and the checks, so the new size must be in place
    // when it returns.
    app::setLookState(button, LookState::chosen, false);
    EXPECT_EQ(button->minimumSize(), QSize(30, 30));
    EXPECT_EQ(button->maximumSize(), QSize(30, 30));
    cls(button, Look::plain);
    // Zero and QWIDGETSIZE_MAX are a widget's own defaults: the fixed size is fully lifted, not
    // replaced by another.
    EXPECT_EQ(button->minimumSize(), QSize(0, 0));
    EXPECT_EQ(button->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

TEST_F(HouseStyleButtons, AnIconSitsBeforeTheTextInsideThePadding)
{
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* button = new QPushButton(QStringLiteral("█ OK"), &window);
    QPixmap square(16, 16);
    square.fill(QColor(0x00, 0xc0, 0x40));
    button->setIcon(QIcon(square));
    button->setIconSize(QSize(16, 16));
    layout->addWidget(button);
    window.show();
    // Being exposed is enough here, since no focus is tested.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QSize text = QFontMetrics(button->font()).size(Qt::TextShowMnemonic, button->text());
    // Icon, a gap of 4 and the text stand side by side inside the plain padding, and the taller of
    // the two sets the height. Text of 30 by 17 would give 50 by 17, and 80 by 31 with the
    // padding.
    EXPECT_EQ(button->sizeHint(),
              QSize(16 + 4 + text.width(), std::max(16, text.height())).grownBy(QMargins(15, 7, 15, 7)));
    // Only the button is grabbed this time, so columns count from its own left edge.
    const QImage image = button->grab().toImage();
    int iconRight = -1;
    int textLeft = -1;
    const QColor ink(QString::fromStdString(app::currentPalette().text));
    // Scans the middle row from left to right: iconRight ends as the last column in the icon's
    // colour, textLeft stays at the first in the text's.
    for (int x = 0; x < image.width(); ++x) {
        const int y = image.height() / 2;
        if (image.pixelColor(x, y) == QColor(0x00, 0xc0, 0x40)) iconRight = x;
        if (textLeft < 0 && image.pixelColor(x, y) == ink) textLeft = x;
    }
    // An icon 16 pixels wide cannot end before column 15, even without padding; -1 means that it
    // was not found.
    ASSERT_GE(iconRight, 15) << "no icon";
    // Fails for missing text too: textLeft is then still -1, below any iconRight that passed the
    // check above.
    EXPECT_GT(textLeft, iconRight) << "the text starts after the icon";
}

}  // namespace
