#include "core/theme.h"

#include "core/qt_convert.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QPalette>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QWidget>

#include <memory>

namespace {

class ThemeTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        app::setTextScale(1.0);
        app::setTheme(0);
    }
};

void expectRole(QPalette::ColorRole role, const std::string& colour)
{
    const QPalette palette = QApplication::palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        SCOPED_TRACE(::testing::Message() << "role " << role << " group " << group);
        EXPECT_EQ(app::toStd(palette.color(group, role).name()), colour);
    }
}

TEST_F(ThemeTest, DarkModeSetsPaletteRolesAndStyleSheet)
{
    app::setTheme(2);
    EXPECT_EQ(app::themeMode(), 2);
    EXPECT_TRUE(app::currentPalette().dark);
    const app::Palette dark = app::darkPalette();
    expectRole(QPalette::Window, dark.bg);
    expectRole(QPalette::WindowText, dark.text);
    expectRole(QPalette::Base, dark.input);
    expectRole(QPalette::AlternateBase, dark.chip);
    expectRole(QPalette::Text, dark.text);
    expectRole(QPalette::Button, dark.panel);
    expectRole(QPalette::ButtonText, dark.text);
    expectRole(QPalette::Highlight, dark.accent);
    expectRole(QPalette::HighlightedText, "#0d1220");
    expectRole(QPalette::ToolTipBase, dark.panel);
    expectRole(QPalette::ToolTipText, dark.text);
    expectRole(QPalette::PlaceholderText, dark.muted);
    expectRole(QPalette::Link, dark.accent);
    EXPECT_EQ(app::toStd(qApp->styleSheet()), app::appStyleSheet(dark));
    EXPECT_TRUE(qApp->styleSheet().contains("color: #0d1220;"));

    app::setTheme(1);
    EXPECT_FALSE(app::currentPalette().dark);
    expectRole(QPalette::Window, app::lightPalette().bg);
    expectRole(QPalette::HighlightedText, "#ffffff");
    EXPECT_TRUE(qApp->styleSheet().contains("image: url(:/check-light.svg);"));
}

TEST_F(ThemeTest, AWindowsPartsCarryTheSheetInPlaceOfTheApplicationWhileItLives)
{
    app::setTheme(1);
    const std::string light = app::appStyleSheet(app::lightPalette());
    const std::string dark = app::appStyleSheet(app::darkPalette());
    auto window = std::make_unique<QWidget>();
    app::holdThemeSheet(window.get());
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    auto* part = new QWidget(window.get());
    auto* page = new QWidget(window.get());
    app::carryThemeSheet(part);
    app::carryThemeSheet(page, true);
    auto* inner = new QWidget(part);
    app::carryThemeSheet(inner);  // its parent carries it already
    EXPECT_TRUE(inner->styleSheet().isEmpty());
    EXPECT_TRUE(window->styleSheet().isEmpty());
    EXPECT_EQ(app::toStd(part->styleSheet()), light);
    EXPECT_EQ(app::toStd(page->styleSheet()), light);
    QWidget alone;  // a top-level of its own takes the sheet when it is polished
    EXPECT_TRUE(alone.styleSheet().isEmpty());
    alone.ensurePolished();
    EXPECT_EQ(app::toStd(alone.styleSheet()), light);

    window->show();
    page->hide();
    app::setTheme(2);
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    EXPECT_EQ(app::toStd(part->styleSheet()), dark);
    EXPECT_EQ(app::toStd(alone.styleSheet()), dark);
    EXPECT_EQ(app::toStd(page->styleSheet()), light);  // hidden: it waits
    EXPECT_TRUE(app::refreshThemeSheet(page));
    EXPECT_EQ(app::toStd(page->styleSheet()), dark);
    EXPECT_FALSE(app::refreshThemeSheet(page));
    EXPECT_EQ(app::toStd(app::themeStyleSheet()), dark);

    window.reset();
    EXPECT_EQ(app::toStd(qApp->styleSheet()), dark);
    app::setTheme(1);
    EXPECT_EQ(app::toStd(qApp->styleSheet()), light);
    EXPECT_EQ(app::toStd(alone.styleSheet()), light);
    QWidget after;
    after.ensurePolished();
    EXPECT_TRUE(after.styleSheet().isEmpty());
}

TEST_F(ThemeTest, OnlyAHiddenPartThatWaitsForTheSheetGivesItUp)
{
    app::setTheme(1);
    auto window = std::make_unique<QWidget>();
    app::holdThemeSheet(window.get());
    auto* part = new QWidget(window.get());
    auto* page = new QWidget(window.get());
    app::carryThemeSheet(part);
    app::carryThemeSheet(page, true);
    window->show();
    EXPECT_FALSE(app::dropThemeSheet(page));  // in view
    page->hide();
    part->hide();
    EXPECT_FALSE(app::dropThemeSheet(part));  // follows every change, hidden or not
    EXPECT_FALSE(app::dropThemeSheet(window.get()));
    EXPECT_TRUE(app::dropThemeSheet(page));
    EXPECT_TRUE(page->styleSheet().isEmpty());
    EXPECT_FALSE(app::dropThemeSheet(page));
    app::setTheme(2);
    EXPECT_TRUE(page->styleSheet().isEmpty());  // still waits
    EXPECT_TRUE(app::refreshThemeSheet(page));
    EXPECT_EQ(app::toStd(page->styleSheet()), app::appStyleSheet(app::darkPalette()));
    EXPECT_EQ(app::toStd(part->styleSheet()), app::appStyleSheet(app::darkPalette()));
    window.reset();
    app::setTheme(1);
}

TEST_F(ThemeTest, TextScaleTakesEffectAtTheNextApply)
{
    app::setTheme(1);
    EXPECT_TRUE(qApp->styleSheet().contains("font-size: 10.5pt;"));
    app::setTextScale(1.2);
    EXPECT_FALSE(qApp->styleSheet().contains("font-size: 12.6pt;"));
    app::applyTheme();
    EXPECT_TRUE(qApp->styleSheet().contains("font-size: 12.6pt;"));
    EXPECT_FALSE(qApp->styleSheet().contains("font-size: 10.5pt;"));
}

// The offscreen platform is light. Once our dark palette is set, the automatic mode must still
// see the platform's light scheme, not our own colours.
TEST_F(ThemeTest, AutomaticModeReadsThePlatformNotOurPalette)
{
    app::setTheme(2);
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

    app::setTheme(0);
    EXPECT_FALSE(app::currentPalette().dark);
    EXPECT_EQ(app::toStd(QApplication::palette().color(QPalette::Window).name()), app::lightPalette().bg);
}

// Counts the application palette changes that reach the application object.
class PaletteChangeCounter : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
            ++count;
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
    app::setTheme(2);
    app::setTheme(1);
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
    struct Case { const char* window; bool dark; };
    const Case cases[] = {{"#121417", true}, {"#f3f5f8", false}, {"#7f7f7f", true}, {"#808080", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        QPalette palette;
        palette.setColor(QPalette::Window, QColor(c.window));
        EXPECT_EQ(app::paletteIsDark(palette), c.dark);
    }
}

TEST_F(ThemeTest, StyleSheetImagesAreCompiledIn)
{
    struct Case { const char* path; const char* stroke; };
    const Case cases[] = {
        {":/check-light.svg", "#ffffff"}, {":/check-dark.svg", "#0d1220"},
        {":/dash-light.svg", "#ffffff"},  {":/dash-dark.svg", "#0d1220"},
        {":/down.svg", "#8a93a0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        QFile file(c.path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray svg = file.readAll();
        EXPECT_TRUE(svg.contains(QByteArray("stroke=\"") + c.stroke + "\""));
        EXPECT_TRUE(svg.contains("viewBox=\"0 0 12 12\""));
        EXPECT_TRUE(QSvgRenderer(svg).isValid());
    }
}

TEST_F(ThemeTest, CheckedBoxIsDrawnInTheAccentColour)
{
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        app::setTheme(mode);
        QCheckBox box;
        box.setChecked(true);
        box.resize(box.sizeHint());
        const QImage image = box.grab().toImage();
        const QColor accent = app::qcolor(app::currentPalette().accent);
        bool found = false;
        for (int y = 0; y < image.height() && !found; ++y)
            for (int x = 0; x < image.width() && !found; ++x)
                found = image.pixelColor(x, y) == accent;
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
    EXPECT_EQ(app::formulaFont(13).families().value(1), "Times New Roman");  // for the letters the twin lacks
    EXPECT_DOUBLE_EQ(app::formulaFont(13).pointSizeF(), 13.0);
}

}  // namespace
