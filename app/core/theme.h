#pragma once
// Applying the light or dark palette to the toolkit: application palette, style sheet, fonts,
// and following the system's light/dark choice while the mode is automatic.

#include "core/palette.h"

#include <QFont>
#include <QObject>

class QPalette;
class QWidget;

namespace app {

// Theme mode: 0 automatic (follow the system), 1 light, 2 dark.
void setTheme(int mode);  // stores the mode and applies the theme at once
int themeMode();

// Makes the current palette, the application palette and the theme's style sheet follow the
// mode (and, in automatic mode, the system's scheme). Needs a QApplication.
void applyTheme();

// The style sheet applyTheme last made, wherever it is set.
QString themeStyleSheet();

// While the window lives, the theme's style sheet is carried by the parts of it handed to
// carryThemeSheet, not by the application. A new application style sheet restyles every widget
// made, once for each styled ancestor it has; a part restyles only its own widgets, once, and a
// page out of view not at all until it is shown. Another top-level widget without a styled
// ancestor (a dialog, a widget of its own) carries the sheet from when it is first polished.
void holdThemeSheet(QWidget* window);
// The part takes the sheet now and at each theme change; with whenShown, a change made while it
// is hidden waits for refreshThemeSheet. Nothing while no window holds the sheet, or when the
// part's parent already has it.
void carryThemeSheet(QWidget* part, bool whenShown = false);
// Gives a part that waited the current sheet; false when it had it already.
bool refreshThemeSheet(QWidget* part);
// Takes the sheet off a hidden part that waits for it (carried with whenShown), so the toolkit
// frees the rules it keeps for each of its widgets; refreshThemeSheet gives it back. False when
// the part carries no such sheet or is visible.
bool dropThemeSheet(QWidget* part);

// Whether the system prefers dark, judged from the platform's own palette (not ours).
bool systemIsDark();
// Whether a palette's window colour is dark.
bool paletteIsDark(const QPalette& palette);

QFont uiFont(double pointSize);       // "Segoe UI", falling back to the usual sans faces
// "Cambria Math" when installed, else its metric twin (Caladea), then "Times New Roman" for the
// Greek letters the twin lacks.
QFont formulaFont(double pointSize);

// The installed family that stands in, with matching metrics, for a font the figures and sheets
// name: Caladea for "Cambria" and "Cambria Math", Liberation Serif for "Times New Roman",
// Liberation Sans for "Segoe UI" (nearer than Carlito on the figures' labels, and the wider,
// so what fits here fits there). The name itself when it is installed or has no twin here.
QString metricTwin(const QString& family);

// Watches a window for the theme and application palette changes the platform sends it and
// reports when the system's light/dark choice has changed. Our own palette changes are not
// reported.
class SystemSchemeWatcher : public QObject {
    Q_OBJECT
public:
    explicit SystemSchemeWatcher(QWidget* window);

signals:
    void schemeChanged(bool dark);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void recheck();
    bool pending_ = false;
};

}  // namespace app
