#include "core/theme.h"

#include "core/house_style.h"
#include "core/qt_convert.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPalette>
#include <QSignalSpy>
#include <QWidget>

#include <memory>
#include <string>
#include <utility>

namespace {

class ThemeTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        app::setTextScale(1.0);
        app::setTheme(app::ThemeMode::automatic);
    }
};

void expectRole(QPalette::ColorRole role, const std::string& colour)
{
    const QPalette palette = QApplication::palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        SCOPED_TRACE(::testing::Message() << "role " << role << " group " << group);
        EXPECT_EQ(app::toStd(palette.color(group, role).name()), colour);
    }
}

TEST_F(ThemeTest, DarkModeSetsTheThemeColoursInTheRolesOfTheirMeaning)
{
    app::setTheme(app::ThemeMode::dark);
    EXPECT_EQ(app::themeMode(), app::ThemeMode::dark);
    EXPECT_TRUE(app::currentPalette().dark);
    const app::Palette dark = app::darkPalette();
    struct Case {
        QPalette::ColorRole role;
        std::string colour;
    };
    const Case cases[] = {
        {QPalette::Window, dark.bg},
        {QPalette::WindowText, dark.text},
        {QPalette::Base, dark.input},
        {QPalette::AlternateBase, dark.chip},
        {QPalette::Text, dark.text},
        {QPalette::Button, dark.panel},
        {QPalette::ButtonText, dark.text},
        {QPalette::Highlight, dark.accent},
        {QPalette::HighlightedText, "#0d1220"},
        {QPalette::ToolTipBase, dark.panel},
        {QPalette::ToolTipText, dark.text},
        {QPalette::PlaceholderText, dark.muted},
        {QPalette::Link, dark.accent},
        {QPalette::Mid, dark.line},
        {QPalette::LinkVisited, dark.accent},
    };
    for (const Case& c : cases) expectRole(c.role, c.colour);
    // The house style draws with the palette; there is no style sheet to swap.
    EXPECT_TRUE(qobject_cast<app::HouseStyle*>(QApplication::style()));
    EXPECT_TRUE(qApp->styleSheet().isEmpty());

    app::setTheme(app::ThemeMode::light);
    EXPECT_FALSE(app::currentPalette().dark);
    expectRole(QPalette::Window, app::lightPalette().bg);
    expectRole(QPalette::HighlightedText, "#ffffff");
}

// Every house colour is read in the theme of the palette it is drawn with; those without a
// role of their meaning (soft, ok, bad) stay out of the roles that mean something else, so
// visited links and bright text keep their meaning.
TEST_F(ThemeTest, HouseColoursComeFromTheThemeAndStandardRolesKeepTheirMeaning)
{
    using app::Ink;
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark);
        app::setTheme(dark ? app::ThemeMode::dark : app::ThemeMode::light);
        const app::Palette p = dark ? app::darkPalette() : app::lightPalette();
        const QPalette palette = QApplication::palette();
        const std::pair<Ink, std::string> inks[] = {
            {Ink::bg, p.bg},     {Ink::panel, p.panel},   {Ink::text, p.text}, {Ink::muted, p.muted},
            {Ink::line, p.line}, {Ink::accent, p.accent}, {Ink::soft, p.soft}, {Ink::ok, p.ok},
            {Ink::bad, p.bad},   {Ink::input, p.input},   {Ink::chip, p.chip},
        };
        for (const auto& [ink, colour] : inks) {
            SCOPED_TRACE(int(ink));
            EXPECT_EQ(app::toStd(app::inkColour(palette, ink).name()), colour);
        }
        for (const QPalette::ColorRole role : {QPalette::LinkVisited, QPalette::BrightText, QPalette::Midlight}) {
            SCOPED_TRACE(role);
            const std::string held = app::toStd(palette.color(role).name());
            for (const std::string& own : {p.ok, p.bad, p.soft}) EXPECT_NE(held, own);
        }
        // A disabled widget's text is muted.
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            EXPECT_EQ(app::toStd(palette.color(QPalette::Disabled, role).name()), p.muted);
    }
}

TEST_F(ThemeTest, TextScaleTakesEffectAtTheNextApply)
{
    app::setTheme(app::ThemeMode::light);
    QLabel crumb(QStringLiteral("Afrunding"));
    app::setLook(&crumb, app::Look::crumb);
    crumb.ensurePolished();
    EXPECT_DOUBLE_EQ(QApplication::font().pointSizeF(), 10.5);
    EXPECT_DOUBLE_EQ(crumb.font().pointSizeF(), 9);
    app::setTextScale(1.3);
    EXPECT_DOUBLE_EQ(QApplication::font().pointSizeF(), 10.5);
    app::applyTheme();
    EXPECT_DOUBLE_EQ(QApplication::font().pointSizeF(), 10.5 * 1.3);
    EXPECT_DOUBLE_EQ(crumb.font().pointSizeF(), 9 * 1.3);
}

// The offscreen platform is light. Once our dark palette is set, the automatic mode must still
// see the platform's light scheme, not our own colours.
TEST_F(ThemeTest, AutomaticModeReadsThePlatformNotOurPalette)
{
    app::setTheme(app::ThemeMode::dark);
    QWidget window;
    auto* watcher = new app::SystemSchemeWatcher(&window);
    QSignalSpy changed(watcher, &app::SystemSchemeWatcher::schemeChanged);
    QEvent themeChange(QEvent::ThemeChange);
    QCoreApplication::sendEvent(&window, &themeChange);
    QCoreApplication::processEvents();
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(app::systemIsDark());
    // The probe put our palette back.
    EXPECT_EQ(app::toStd(QApplication::palette().color(QPalette::Window).name()), app::darkPalette().bg);

    app::setTheme(app::ThemeMode::automatic);
    EXPECT_FALSE(app::currentPalette().dark);
    EXPECT_EQ(app::toStd(QApplication::palette().color(QPalette::Window).name()), app::lightPalette().bg);
}

// Counts the application palette changes that reach the application object.
class PaletteChangeCounter : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange) ++count;
        return false;
    }
};

// Our own palette changes must not make the watcher look again (each look changes the palette).
TEST_F(ThemeTest, WatcherSettlesAfterOurOwnPaletteChanges)
{
    QWidget window;
    new app::SystemSchemeWatcher(&window);
    PaletteChangeCounter counter;
    qApp->installEventFilter(&counter);
    app::setTheme(app::ThemeMode::dark);
    app::setTheme(app::ThemeMode::light);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const int settled = counter.count;
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.count, settled);
    EXPECT_GE(settled, 1);  // the counter does see palette changes
    EXPECT_LE(settled, 2);
    qApp->removeEventFilter(&counter);
}

TEST_F(ThemeTest, PaletteLightnessDecidesDark)
{
    struct Case {
        const char* window;
        bool dark;
    };
    const Case cases[] = {{"#121417", true}, {"#f3f5f8", false}, {"#7f7f7f", true}, {"#808080", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        QPalette palette;
        palette.setColor(QPalette::Window, QColor(c.window));
        EXPECT_EQ(app::paletteIsDark(palette), c.dark);
    }
}

TEST_F(ThemeTest, CheckedBoxIsDrawnInTheAccentColour)
{
    for (const app::ThemeMode mode : {app::ThemeMode::light, app::ThemeMode::dark}) {
        SCOPED_TRACE(app::themeModeText(mode));
        app::setTheme(mode);
        QCheckBox box;
        box.setChecked(true);
        box.resize(box.sizeHint());
        const QImage image = box.grab().toImage();
        const QColor accent = app::qcolor(app::currentPalette().accent);
        bool found = false;
        for (int y = 0; y < image.height() && !found; ++y)
            for (int x = 0; x < image.width() && !found; ++x) found = image.pixelColor(x, y) == accent;
        EXPECT_TRUE(found);
    }
}

TEST_F(ThemeTest, FontsKeepTheirFamilyNames)
{
    EXPECT_EQ(app::uiFont(10.5).family(), "Segoe UI");
    EXPECT_DOUBLE_EQ(app::uiFont(10.5).pointSizeF(), 10.5);
    const QString formula = app::formulaFont(13).family();
    // The metric twin stands in for a missing "Cambria Math"; without either, Times New Roman.
    EXPECT_TRUE(formula == "Cambria Math" || formula == "Caladea" || formula == "Times New Roman")
        << app::toStd(formula);
    // For the letters the first lacks: Times New Roman, or its twin when only that is installed.
    EXPECT_EQ(app::formulaFont(13).families().value(1), app::metricTwin(QStringLiteral("Times New Roman")));
    EXPECT_DOUBLE_EQ(app::formulaFont(13).pointSizeF(), 13.0);
}

}  // namespace
