#include "core/theme.h"

#include "core/house_style.h"
#include "core/qt_convert.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QPalette>
#include <QScopedValueRollback>
#include <QTimer>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

namespace app {

namespace {

ThemeMode g_mode = ThemeMode::automatic;
std::optional<bool> g_systemDark;  // the platform's scheme as last seen
bool g_ownPaletteSet = false;      // the application palette is ours, not the platform's
bool g_changingPalette = false;    // we are setting the application palette ourselves
double g_fontScale = 0;            // the text scale the widgets' fonts were last given

// Sets the application palette without our watcher taking it for a platform change.
void setApplicationPalette(const QPalette& palette)
{
    QScopedValueRollback<bool> guard(g_changingPalette, true);
    QApplication::setPalette(palette);
}

// The platform's scheme. Once our palette is set the platform's is hidden behind it, so it is
// read by setting a palette without roles (which resolves to the platform's) for a moment.
bool probePlatformDark()
{
    if (!g_ownPaletteSet) return paletteIsDark(QGuiApplication::palette());
    const QPalette ours = QGuiApplication::palette();
    setApplicationPalette(QPalette());
    const bool dark = paletteIsDark(QGuiApplication::palette());
    setApplicationPalette(ours);
    return dark;
}

QPalette toolkitPalette(const Palette& p)
{
    // The theme's colours on the roles of the same meaning: alternating rows and buttons take
    // the house's chip and panel colours, lines between shades (Mid) the line colour. What has
    // no role (ok, bad, soft) is read from the theme when drawn (inkColour).
    const std::pair<QPalette::ColorRole, const std::string&> roles[] = {
        {QPalette::Window, p.bg},         {QPalette::WindowText, p.text},
        {QPalette::Base, p.input},        {QPalette::AlternateBase, p.chip},
        {QPalette::Text, p.text},         {QPalette::PlaceholderText, p.muted},
        {QPalette::Button, p.panel},      {QPalette::ButtonText, p.text},
        {QPalette::Highlight, p.accent},  {QPalette::HighlightedText, p.onAccent},
        {QPalette::Link, p.accent},       {QPalette::LinkVisited, p.accent},
        {QPalette::ToolTipBase, p.panel}, {QPalette::ToolTipText, p.text},
        {QPalette::Mid, p.line},
    };
    QPalette palette;
    for (const auto& [role, colour] : roles) palette.setBrush(QPalette::All, role, QBrush(qcolor(colour)));
    // A disabled widget's text in the muted colour.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setBrush(QPalette::Disabled, role, QBrush(qcolor(p.muted)));
    return palette;
}

}  // namespace

void setTheme(ThemeMode mode)
{
    g_mode = mode;
    applyTheme();
}

ThemeMode themeMode()
{
    return g_mode;
}

bool paletteIsDark(const QPalette& palette)
{
    return palette.color(QPalette::Active, QPalette::Window).lightness() < 128;
}

bool systemIsDark()
{
    if (!g_systemDark) g_systemDark = qApp ? probePlatformDark() : false;
    return *g_systemDark;
}

void applyTheme()
{
    Palette& current = currentPalette();
    current = themeIsDark(g_mode, systemIsDark()) ? darkPalette() : lightPalette();
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!application) return;
    useHouseStyle();
    setApplicationPalette(toolkitPalette(current));
    g_ownPaletteSet = true;
    // The toolkit posts the change to the widgets; handed over now, everything drawn or measured
    // after this call, in this event or the next, has the new colours.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationPaletteChange);
    refreshHouseTones();
    if (g_fontScale != textScale()) {
        g_fontScale = textScale();
        refreshHouseFonts();
    }
}

QFont uiFont(double pointSize)
{
    QFont font;
    font.setFamilies({QStringLiteral("Segoe UI"), QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans")});
    font.setPointSizeF(pointSize);
    return font;
}

QString metricTwin(const QString& family)
{
    struct Twin {
        QLatin1String named;
        QString stand;  // empty when the named font is installed or its twin is not
    };
    // Asked once a family: the font database takes about a millisecond for each question, and
    // every symbol label asks when it is polished.
    static const std::vector<Twin> twins = [] {
        static const std::pair<const char*, const char*> names[] = {
            {"Cambria Math", "Caladea"},
            {"Cambria", "Caladea"},
            {"Times New Roman", "Liberation Serif"},
            {"Segoe UI", "Liberation Sans"},
        };
        std::vector<Twin> out;
        for (const auto& [named, twin] : names) {
            const QString stand = QString::fromLatin1(twin);
            const bool standIn =
                !QFontDatabase::hasFamily(QString::fromLatin1(named)) && QFontDatabase::hasFamily(stand);
            out.push_back({QLatin1String(named), standIn ? stand : QString()});
        }
        return out;
    }();
    for (const Twin& twin : twins)
        if (family.compare(twin.named, Qt::CaseInsensitive) == 0) return twin.stand.isEmpty() ? family : twin.stand;
    return family;
}

QFont formulaFont(double pointSize)
{
    // Installed families only: the typesetter takes each glyph from the first that has it.
    static const QStringList families = {metricTwin(QStringLiteral("Cambria Math")),
                                         metricTwin(QStringLiteral("Times New Roman")), QStringLiteral("DejaVu Serif")};
    QFont font;
    font.setFamilies(families);
    font.setPointSizeF(pointSize);
    return font;
}

SystemSchemeWatcher::SystemSchemeWatcher(QWidget* window) : QObject(window)
{
    systemIsDark();  // remember the platform's scheme before anything hides it
    if (window) window->installEventFilter(this);
}

bool SystemSchemeWatcher::eventFilter(QObject* watched, QEvent* event)
{
    const bool themeChange = event->type() == QEvent::ThemeChange;
    // Once our palette is set, the platform's changes come as theme changes; before, its palette
    // changes are the platform's own.
    const bool paletteChange = event->type() == QEvent::ApplicationPaletteChange && !g_ownPaletteSet;
    (void)watched;
    // Look once, after the burst.
    if ((themeChange || paletteChange) && !g_changingPalette && !pending_) {
        pending_ = true;
        QTimer::singleShot(0, this, [this] { recheck(); });
    }
    return QObject::eventFilter(watched, event);
}

void SystemSchemeWatcher::recheck()
{
    pending_ = false;
    const bool dark = probePlatformDark();
    if (dark == systemIsDark()) return;
    g_systemDark = dark;
    emit schemeChanged(dark);
}

}  // namespace app
