#include "core/theme.h"

#include "core/house_style.h"
#include "core/qt_convert.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QPalette>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace app {

namespace {

int g_mode = 0;
std::optional<bool> g_systemDark;  // the platform's scheme as last seen
bool g_ownPaletteSet = false;      // the application palette is ours, not the platform's
bool g_changingPalette = false;    // we are setting the application palette ourselves
QString g_sheet;                   // the theme's style sheet as last made
double g_fontScale = 0;            // the text scale the widgets' fonts were last given

// The windows that hold the theme's style sheet in place of the application, and the widgets
// that carry it for them.
struct SheetCarriers : QObject {
    struct Part {
        QPointer<QWidget> widget;
        bool whenShown;
    };
    std::vector<QPointer<QWidget>> windows;
    std::vector<Part> parts;

    bool active()
    {
        windows.erase(std::remove(windows.begin(), windows.end(), nullptr), windows.end());
        return !windows.empty();
    }
    void add(QWidget* widget, bool whenShown)
    {
        parts.erase(std::remove_if(parts.begin(), parts.end(), [](const Part& p) { return !p.widget; }), parts.end());
        parts.push_back({widget, whenShown});
        widget->setStyleSheet(g_sheet);
    }
    bool waitsWhenHidden(const QWidget* widget) const
    {
        return std::any_of(parts.begin(), parts.end(),
                           [widget](const Part& p) { return p.widget.data() == widget && p.whenShown; });
    }
    bool carries(const QWidget* widget) const
    {
        return std::any_of(parts.begin(), parts.end(), [widget](const Part& p) { return p.widget.data() == widget; });
    }
    void apply()
    {
        const std::vector<Part> now = parts;  // restyling may polish a new window, which joins
        for (const Part& part : now)
            if (part.widget && (!part.whenShown || part.widget->isVisible()) && part.widget->styleSheet() != g_sheet)
                part.widget->setStyleSheet(g_sheet);
    }
    // A top-level widget without a styled ancestor is polished before its children; it takes
    // the sheet then, as if the application had it. A holding window gives the sheet back to the
    // application when it has gone with all its children: nothing of it is restyled.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            const bool holds = std::find(windows.begin(), windows.end(), widget) != windows.end();
            if (widget->isWindow() && !holds && active() && !styledAbove(widget))
                add(widget, false);
        } else if (event->type() == QEvent::Destroy) {
            const auto gone = std::remove_if(windows.begin(), windows.end(),
                                             [watched](const QPointer<QWidget>& w) { return w.data() == watched; });
            if (gone != windows.end()) {
                windows.erase(gone, windows.end());
                if (!active())
                    handBack();
            }
        }
        return QObject::eventFilter(watched, event);
    }
    bool styledAbove(const QWidget* widget) const
    {
        for (const QWidget* w = widget; w; w = w->parentWidget())
            if (carries(w))
                return true;
        return false;
    }
    void handBack()
    {
        qApp->removeEventFilter(this);
        if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance()))
            application->setStyleSheet(g_sheet);
    }
};

SheetCarriers& carriers()
{
    static auto* instance = new SheetCarriers;  // lives with the application
    return *instance;
}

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
    if (!g_ownPaletteSet)
        return paletteIsDark(QGuiApplication::palette());
    const QPalette ours = QGuiApplication::palette();
    setApplicationPalette(QPalette());
    const bool dark = paletteIsDark(QGuiApplication::palette());
    setApplicationPalette(ours);
    return dark;
}

QPalette toolkitPalette(const Palette& p)
{
    struct InkColour {
        Ink ink;
        const std::string& colour;
    };
    const std::string buttonText = p.dark ? "#0d1220" : "#ffffff";
    const InkColour inks[] = {
        {Ink::bg, p.bg},         {Ink::panel, p.panel}, {Ink::text, p.text}, {Ink::muted, p.muted},
        {Ink::line, p.line},     {Ink::accent, p.accent}, {Ink::soft, p.soft}, {Ink::ok, p.ok},
        {Ink::bad, p.bad},       {Ink::input, p.input}, {Ink::chip, p.chip}, {Ink::buttonText, buttonText},
    };
    QPalette palette;
    for (const auto& ic : inks)
        palette.setBrush(QPalette::All, inkRole(ic.ink), QBrush(qcolor(ic.colour)));
    // Roles that repeat a house colour.
    const std::pair<QPalette::ColorRole, const std::string&> same[] = {
        {QPalette::WindowText, p.text}, {QPalette::ButtonText, p.text}, {QPalette::ToolTipBase, p.panel},
        {QPalette::ToolTipText, p.text}, {QPalette::Link, p.accent},
    };
    for (const auto& [role, colour] : same)
        palette.setBrush(QPalette::All, role, QBrush(qcolor(colour)));
    return palette;
}

}  // namespace

void setTheme(int mode)
{
    g_mode = mode;
    applyTheme();
}

int themeMode()
{
    return g_mode;
}

bool paletteIsDark(const QPalette& palette)
{
    return palette.color(QPalette::Active, QPalette::Window).lightness() < 128;
}

bool systemIsDark()
{
    if (!g_systemDark)
        g_systemDark = qApp ? probePlatformDark() : false;
    return *g_systemDark;
}

void applyTheme()
{
    Palette& current = currentPalette();
    current = themeIsDark(g_mode, systemIsDark()) ? darkPalette() : lightPalette();
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!application)
        return;
    useHouseStyle();
    setApplicationPalette(toolkitPalette(current));
    g_ownPaletteSet = true;
    if (g_fontScale != textScale()) {
        g_fontScale = textScale();
        refreshHouseFonts();
    }
    g_sheet = toQ(appStyleSheet(current));
    if (!carriers().active())
        application->setStyleSheet(g_sheet);
    carriers().apply();
}

QString themeStyleSheet()
{
    return g_sheet;
}

void holdThemeSheet(QWidget* window)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!application || !window)
        return;
    if (g_sheet.isEmpty())
        g_sheet = toQ(appStyleSheet(currentPalette()));
    SheetCarriers& all = carriers();
    const bool first = !all.active();
    all.windows.emplace_back(window);
    if (!first)
        return;
    // The top-level widgets made before keep the look the application gave them.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget != window && !widget->parentWidget() && widget->styleSheet().isEmpty())
            all.add(widget, false);
    application->setStyleSheet(QString());
    application->installEventFilter(&all);
}

void carryThemeSheet(QWidget* part, bool whenShown)
{
    if (part && carriers().active() && !carriers().styledAbove(part))
        carriers().add(part, whenShown);
}

bool refreshThemeSheet(QWidget* part)
{
    if (!part || !carriers().carries(part) || part->styleSheet() == g_sheet)
        return false;
    part->setStyleSheet(g_sheet);
    return true;
}

bool dropThemeSheet(QWidget* part)
{
    if (!part || part->isVisible() || part->styleSheet().isEmpty() || !carriers().waitsWhenHidden(part))
        return false;
    part->setStyleSheet(QString());
    return true;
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
    static const std::pair<const char*, const char*> twins[] = {
        {"Cambria Math", "Caladea"},
        {"Cambria", "Caladea"},
        {"Times New Roman", "Liberation Serif"},
        {"Segoe UI", "Liberation Sans"},
    };
    for (const auto& [named, twin] : twins) {
        if (family.compare(QLatin1String(named), Qt::CaseInsensitive) != 0)
            continue;
        if (QFontDatabase::hasFamily(family))
            return family;
        const QString stand = QString::fromLatin1(twin);
        return QFontDatabase::hasFamily(stand) ? stand : family;
    }
    return family;
}

QFont formulaFont(double pointSize)
{
    static const QString first = metricTwin(QStringLiteral("Cambria Math"));
    QFont font;
    font.setFamilies({first, QStringLiteral("Times New Roman"), QStringLiteral("DejaVu Serif")});
    font.setPointSizeF(pointSize);
    return font;
}

SystemSchemeWatcher::SystemSchemeWatcher(QWidget* window) : QObject(window)
{
    systemIsDark();  // remember the platform's scheme before anything hides it
    if (window)
        window->installEventFilter(this);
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
    if (dark == systemIsDark())
        return;
    g_systemDark = dark;
    emit schemeChanged(dark);
}

}  // namespace app
