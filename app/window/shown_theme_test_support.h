#pragma once
// Reading back in which theme a sheet view shows what it holds: the colours of its figure
// images as drawn and of its text and table cells as laid out, against the two palettes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <cstdlib>
#include <functional>
#include <set>
#include <string>

#include "core/palette.h"
#include "core/qt_convert.h"
#include "core/theme.h"
#include "widgets/sheet_images.h"
#include "widgets/sheet_view.h"
#include "widgets/widget_test_support.h"
#include "window/main_window.h"
#include "window/settings_popover.h"
#include "window/settings_popover_test_support.h"

namespace app::test {

inline QRgb rgbOf(const std::string& colour)
{
    return qcolor(colour).rgb();
}

// Every colour of a palette.
inline std::set<QRgb> paletteColours(const Palette& palette)
{
    std::set<QRgb> out;
    for (const ColourRow& row : colourTable()) out.insert(rgbOf(palette.*row.member));
    return out;
}

// The colours of the image's fully opaque pixels: the insides of its lines, fills and letters.
inline std::set<QRgb> opaqueColours(const QImage& image)
{
    std::set<QRgb> out;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(line[x]) == 255) out.insert(line[x] | 0xff000000u);
    }
    return out;
}

// The colours the view's document sets itself: text foregrounds, table cell and frame backgrounds.
inline std::set<QRgb> sheetColours(SheetView& view)
{
    std::set<QRgb> out;
    const QTextDocument* doc = view.document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.foreground().style() != Qt::NoBrush) out.insert(format.foreground().color().rgb());
            if (format.background().style() != Qt::NoBrush) out.insert(format.background().color().rgb());
        }
        if (QTextTable* table = QTextCursor(block).currentTable()) {
            const QTextTableCell cell = table->cellAt(block.position());
            const QTextCharFormat format = cell.format();
            if (format.background().style() != Qt::NoBrush) out.insert(format.background().color().rgb());
        }
    }
    const QTextFrameFormat root = doc->rootFrame()->frameFormat();
    if (root.background().style() != Qt::NoBrush) out.insert(root.background().color().rgb());
    return out;
}

// The image the view's document shows for the "f:" or "m:" source of the index, whatever tag
// its name carries; null when it shows none. The name it is shown by goes to shownName. Read as a
// paint finds it: the paint puts in the figures still being painted for the layout.
inline QImage documentImage(SheetView& view, const QString& kind, int index, QUrl* shownName = nullptr)
{
    view.grab();
    const QTextDocument* doc = view.document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat()) continue;
            const QUrl name(format.toImageFormat().name());
            if (name.scheme() == kind && name.path() == QString::number(index)) {
                if (shownName) *shownName = name;
                return doc->resource(QTextDocument::ImageResource, name).value<QImage>();
            }
        }
    return QImage();
}

// The names of the images in the view's document.
inline std::string imageNames(SheetView& view)
{
    std::string out;
    for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                out += toStd(it.fragment().charFormat().toImageFormat().name()) + " ";
    return out;
}

// The "#rrggbb" values of the fill and stroke attributes of an SVG.
inline std::set<std::string> paintColours(const std::string& svg)
{
    std::set<std::string> out;
    static const QRegularExpression paint(QStringLiteral("(?:fill|stroke)=\"(#[0-9a-f]{6})\""));
    auto it = paint.globalMatch(toQ(svg));
    while (it.hasNext()) out.insert(toStd(it.next().captured(1)));
    return out;
}

// The figure the view shows for "f:index": the image its document holds is the figure drawn in
// the theme's colours, and every fill and stroke of that drawing is the theme's, none the
// other's.
inline void expectFigureIn(SheetView& view, int index, const Palette& theme, const Palette& other)
{
    const std::vector<std::string> figures = view.sheet().figures;
    ASSERT_LT(static_cast<std::size_t>(index), figures.size());
    const std::string drawn = themedColours(figures[static_cast<std::size_t>(index)], theme);
    QUrl name;
    const QImage shown = documentImage(view, QStringLiteral("f"), index, &name);
    const double labelScale = view.shownFigure(index).labelPercent / 100.0;
    const int width = view.shownFigure(index).drawnWidth;
    ASSERT_FALSE(shown.isNull()) << "f:" << index << " not shown; pending " << view.renderPending() << " names "
                                 << imageNames(view);
    const qreal ratio = view.devicePixelRatioF();
    const QImage expected =
        figureImage(drawn, ratio, Qt::transparent, labelScale, width).convertToFormat(QImage::Format_ARGB32);
    const QImage stale = figureImage(themedColours(figures[static_cast<std::size_t>(index)], other), ratio,
                                     Qt::transparent, labelScale, width)
                             .convertToFormat(QImage::Format_ARGB32);
    const QImage argb = shown.convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(argb.size(), expected.size());
    // Pixels unlike the figure drawn in the theme, and unlike it drawn in the other theme. Drawn
    // twice, the labels' edges may come out a little apart: a few steps of a colour's 255 (a figure
    // of big labels, 137 %, differed so in 6 pixels of a hundred), or a few pixels of a hundred.
    const auto unlike = [](QRgb a, QRgb b) {
        constexpr int kSteps = 4;
        return std::abs(qRed(a) - qRed(b)) > kSteps || std::abs(qGreen(a) - qGreen(b)) > kSteps ||
               std::abs(qBlue(a) - qBlue(b)) > kSteps || std::abs(qAlpha(a) - qAlpha(b)) > kSteps;
    };
    int unlikeTheme = 0, unlikeOther = 0;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            unlikeTheme += unlike(argb.pixel(x, y), expected.pixel(x, y));
            unlikeOther += unlike(argb.pixel(x, y), stale.pixel(x, y));
        }
    EXPECT_LT(unlikeTheme, argb.width() * argb.height() / 25) << "f:" << index << " is not drawn in the theme";
    EXPECT_GT(unlikeOther, 2 * unlikeTheme) << "f:" << index << " is drawn in the other theme";
    const std::set<std::string> colours = paintColours(drawn);
    std::set<std::string> own, others;
    for (int i = 0; i < 15; ++i) {
        own.insert(theme.colour(i));
        others.insert(other.colour(i));
    }
    bool ownSeen = false;
    for (const std::string& colour : colours) {
        EXPECT_EQ(others.count(colour), 0u) << colour << " of the other theme in f:" << index;
        ownSeen = ownSeen || own.count(colour) != 0;
    }
    EXPECT_TRUE(ownSeen) << "f:" << index << " has none of the theme's colours";
}

// A drawing painted on the theme's window colour (a widget that draws a figure itself, scaled
// and so without exact colours): its background the theme's, none of the other's, its lines and
// letters standing off it as the theme's text does.
inline void expectDrawnIn(const QImage& image, const Palette& theme, const Palette& other)
{
    ASSERT_FALSE(image.isNull());
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb bg = rgbOf(theme.bg), otherBg = rgbOf(other.bg);
    const int paper = QColor(bg).lightness(), text = QColor(rgbOf(theme.text)).lightness();
    int background = 0, otherBackground = 0, ink = 0, wrongInk = 0;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb pixel = argb.pixel(x, y) | 0xff000000u;
            background += pixel == bg;
            otherBackground += pixel == otherBg;
            const int lightness = QColor(pixel).lightness();
            if (std::abs(lightness - paper) < 60) continue;
            ++ink;
            wrongInk += (lightness > paper) != (text > paper);
        }
    EXPECT_GT(background, argb.width() * argb.height() / 4);
    EXPECT_EQ(otherBackground, 0);
    EXPECT_GT(ink, 100);
    EXPECT_LT(wrongInk, ink / 10) << "lines and letters in the other theme's sense";
}

// Everything the view shows is in the theme's colours: its figures (at least one when
// withFigures) and the colours its sheet sets, none of which is one of the other theme's.
inline void expectShownIn(SheetView& view, const Palette& theme, const Palette& other, bool withFigures)
{
    EXPECT_FALSE(view.renderPending()) << "not shown";
    int count = 0;
    for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat()) continue;
            const QUrl name(format.toImageFormat().name());
            if (name.scheme() != QLatin1String("f")) continue;
            ++count;
            expectFigureIn(view, name.path().toInt(), theme, other);
        }
    if (withFigures) {
        EXPECT_GT(count, 0) << view.html();
    }
    const std::set<QRgb> set = sheetColours(view);
    const std::set<QRgb> own = paletteColours(theme), others = paletteColours(other);
    bool ownSeen = false;
    for (const QRgb colour : set) {
        EXPECT_EQ(others.count(colour), 0u) << toStd(QColor(colour).name()) << " belongs to the other theme";
        ownSeen = ownSeen || own.count(colour) != 0;
    }
    EXPECT_TRUE(set.empty() || ownSeen) << "the sheet sets none of the theme's colours";
    // Text the sheet leaves uncoloured is drawn in the view's text colour.
    EXPECT_EQ(toStd(view.palette().color(QPalette::Text).name()), theme.text);
}

// Puts the theme mode back, when it goes, as it was when it was made.
class ThemeKept {
public:
    ThemeKept() : mode_(themeMode()) {}
    ~ThemeKept() { setTheme(mode_); }
    ThemeKept(const ThemeKept&) = delete;
    ThemeKept& operator=(const ThemeKept&) = delete;

private:
    ThemeMode mode_;
};

// The palettes of a theme mode, 1 light or 2 dark, and of the other one.
inline Palette themePalette(int mode)
{
    return mode == 2 ? darkPalette() : lightPalette();
}
inline Palette otherPalette(int mode)
{
    return mode == 2 ? lightPalette() : darkPalette();
}

// Chooses the theme in the window's settings as a user does: 1 light, 2 dark.
inline void chooseTheme(MainWindow& window, int mode)
{
    QComboBox* themes = app::test::settingList(window.settingsPopover(), app::SettingId::theme);
    themes->setCurrentIndex(themes->findData(themeModeText(mode == 2 ? ThemeMode::dark : ThemeMode::light)));
    // The views in sight render once the change is over, a long sheet's text written on the
    // background work meanwhile.
    QCoreApplication::processEvents();
    EXPECT_TRUE(waitUntil(
        [] {
            for (QWidget* widget : QApplication::allWidgets())
                if (auto* view = qobject_cast<SheetView*>(widget); view && view->isVisible() && view->textPending())
                    return false;
            return true;
        },
        30000));
}

// With TIVALO_SHOTS set to a folder, what the window shows of shown (a widget of it, or the window
// itself) is saved there as name_light.png and name_dark.png, each theme chosen as a user does and
// grabbed once every fade has ended; the theme shown before comes back. arrange (when given) runs
// once each theme is shown: a scroll to what the shot is of.
inline void saveInBothThemes(MainWindow& window, QWidget& shown, const QString& name,
                             const std::function<void()>& arrange = {})
{
    const QString shots = qEnvironmentVariable("TIVALO_SHOTS");
    if (shots.isEmpty()) return;
    const ThemeKept kept;
    const auto faded = [&window] {
        for (const QWidget* w : window.findChildren<QWidget*>())
            if (w->isVisible() && w->graphicsEffect()) return false;
        return !window.findChild<QWidget*>(QStringLiteral("pageCover"));
    };
    for (const int mode : {1, 2}) {
        chooseTheme(window, mode);
        EXPECT_TRUE(waitUntil(faded));
        if (arrange) arrange();
        QCoreApplication::processEvents();
        window.repaint();
        QCoreApplication::processEvents();
        shown.grab().save(shots + "/" + name + (mode == 1 ? "_light.png" : "_dark.png"));
    }
}

// saveInBothThemes of the whole window.
inline void saveWindowInBothThemes(MainWindow& window, const QString& name, const std::function<void()>& arrange = {})
{
    saveInBothThemes(window, window, name, arrange);
}

}  // namespace app::test
