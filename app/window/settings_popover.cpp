#include "window/settings_popover.h"

#include "core/config.h"
#include "core/palette.h"
#include "core/theme.h"
#include "widgets/controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainterPath>
#include <QRegion>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace app {

namespace {

// Store texts of the theme modes 0, 1, 2, as start-up reads them back.
const char* themeModeKey(int mode)
{
    return mode == 1 ? "light" : mode == 2 ? "dark" : "auto";
}

QComboBox* addComboRow(QVBoxLayout* column, QWidget* parent, const QString& label)
{
    auto* row = new QHBoxLayout;
    auto* combo = new QComboBox(parent);
    combo->setCursor(Qt::PointingHandCursor);
    row->addWidget(new QLabel(label, parent));
    row->addWidget(combo, 1);
    column->addLayout(row);
    return combo;
}

}  // namespace

int textSizeIndex(double scale)
{
    if (scale > 1.25) return 2;
    if (scale > 1.05) return 1;
    return 0;
}

SettingsPopover::SettingsPopover(QWidget* parent) : QFrame(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("popover"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);

    auto* title = new QLabel(QStringLiteral("Indstillinger"), this);
    setLook(title, Look::subhead);
    column->addWidget(title);

    stepCheck = new QCheckBox(QStringLiteral("Vis ét trin ad gangen"), this);
    stepCheck->setCursor(Qt::PointingHandCursor);
    stepCheck->setToolTip(QStringLiteral("Skjuler facit og de næste trin, til du selv har prøvet"));
    column->addWidget(stepCheck);

    roundingCombo = addComboRow(column, this, QStringLiteral("Afrunding"));
    roundingCombo->addItem(QStringLiteral("Præcis"), QStringLiteral("p5"));
    roundingCombo->addItem(QStringLiteral("Som formelsamlingen"), QStringLiteral("d2"));
    roundingCombo->setToolTip(
        QStringLiteral("Præcis = 5 betydende cifre. Som formelsamlingen = 2 decimaler (3 cifre for tal under 1)."));

    commaCheck = new QCheckBox(QStringLiteral("Decimalkomma (0,5)"), this);
    commaCheck->setCursor(Qt::PointingHandCursor);
    column->addWidget(commaCheck);

    textSizeCombo = addComboRow(column, this, QStringLiteral("Tekststørrelse"));
    textSizeCombo->addItem(QStringLiteral("Normal"), 1.0);
    textSizeCombo->addItem(QStringLiteral("Større (115 %)"), 1.15);
    textSizeCombo->addItem(QStringLiteral("Størst (130 %)"), 1.3);
    textSizeCombo->setToolTip(QStringLiteral("Størrelsen på al tekst – til små skærme og projektor"));

    // All three modes stay in view, the current one shown, so choosing lyst on a light system
    // is seen to be a choice of its own.
    themeCombo = addComboRow(column, this, QStringLiteral("Tema"));
    themeCombo->addItem(QStringLiteral("Automatisk (som systemet)"), 0);
    themeCombo->addItem(QStringLiteral("Lyst"), 1);
    themeCombo->addItem(QStringLiteral("Mørkt"), 2);
    themeCombo->setToolTip(QStringLiteral("Automatisk følger det lyse eller mørke tema, du har valgt i systemet"));

    setInitialStates();
    hide();

    connect(stepCheck, &QCheckBox::toggled, this, &SettingsPopover::setStepMode);
    connect(roundingCombo, &QComboBox::currentIndexChanged, this, [this] { setRounding(); });
    connect(commaCheck, &QCheckBox::toggled, this, &SettingsPopover::setDecimalComma);
    connect(textSizeCombo, &QComboBox::currentIndexChanged, this, [this] { setTextScale(); });
    connect(themeCombo, &QComboBox::currentIndexChanged, this, [this] { setThemeMode(); });
}

SettingsPopover::~SettingsPopover() = default;

void SettingsPopover::setInitialStates()
{
    const AppConfig& config = appConfig();
    stepCheck->setChecked(config.stepMode);
    roundingCombo->setCurrentIndex(config.rounding == "d2" ? 1 : 0);
    commaCheck->setChecked(config.decimalComma);
    textSizeCombo->setCurrentIndex(textSizeIndex(textScale()));
    themeCombo->setCurrentIndex(themeCombo->findData(themeMode()));
}

void SettingsPopover::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // The style's rounded line has a radius of 10.
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), 10, 10);
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
}

void SettingsPopover::showBelow(QWidget* button)
{
    adjustSize();
    move(button->mapToGlobal(QPoint(button->width() - width(), button->height() + 6)));
    show();
}

// A new text size or theme changes the controls' fonts and paddings while the popover may be
// open: fit it to them again, keeping its top-right corner under the button.
void SettingsPopover::refit()
{
    fitToContents();
    // Once more after the layouts have taken the new fonts (they are told by posted events).
    QTimer::singleShot(0, this, [this] { fitToContents(); });
}

void SettingsPopover::fitToContents()
{
    const int right = x() + width();
    adjustSize();
    if (isVisible()) move(right - width(), y());
}

void SettingsPopover::setStepMode(bool on)
{
    appConfig().stepMode = on;
    setSetting("trinvis", Json(on));
    emit stepModeChanged(on);
}

void SettingsPopover::setRounding()
{
    const std::string rounding = roundingCombo->currentData().toString().toStdString();
    appConfig().rounding = rounding;
    setSetting("rund", Json(rounding));
    emit numberFormatChanged();
}

void SettingsPopover::setDecimalComma(bool on)
{
    appConfig().decimalComma = on;
    setSetting("komma", Json(on));
    emit numberFormatChanged();
}

void SettingsPopover::setTextScale()
{
    const double scale = textSizeCombo->currentData().toDouble();
    app::setTextScale(scale);
    setSetting("tekst", Json(scale));
    applyTheme();  // every font follows the scale
    refit();
    if (isVisible()) repaint();
    emit textScaleChanged(scale);
}

void SettingsPopover::setThemeMode()
{
    const int mode = themeCombo->currentData().toInt();
    setSetting("theme", Json(themeModeKey(mode)));
    setTheme(mode);
    refit();
    // Drawn in the new colours before the page in view is rebuilt, never left unpainted.
    if (isVisible()) repaint();
    emit themeChanged();
}

}  // namespace app
