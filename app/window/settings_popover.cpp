#include "window/settings_popover.h"

#include "core/config.h"
#include "core/palette.h"
#include "core/qt_convert.h"
#include "core/settings.h"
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
#include <QVariant>
#include <QVBoxLayout>

#include <algorithm>

namespace app {

namespace {

QVariant variantOf(const Json& value)
{
    if (value.isNumber()) return value.number;
    if (value.isString()) return toQ(value.text);
    return value.boolean;
}

// A list of the setting's choices in their order, each item's data its value.
QComboBox* addComboRow(QVBoxLayout* column, QWidget* parent, const QString& label, SettingId id)
{
    auto* row = new QHBoxLayout;
    auto* combo = new QComboBox(parent);
    combo->setCursor(Qt::PointingHandCursor);
    for (const SettingChoice& choice : settingOf(id).choices)
        combo->addItem(toQ(choice.label), variantOf(choice.value));
    row->addWidget(new QLabel(label, parent));
    row->addWidget(combo, 1);
    column->addLayout(row);
    return combo;
}

// The value chosen in the list; nullptr while it shows none.
const Json* chosenValue(const QComboBox* combo, SettingId id)
{
    const std::vector<SettingChoice>& choices = settingOf(id).choices;
    const int index = combo->currentIndex();
    return index >= 0 && index < static_cast<int>(choices.size()) ? &choices[static_cast<std::size_t>(index)].value
                                                                  : nullptr;
}

}  // namespace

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

    roundingCombo = addComboRow(column, this, QStringLiteral("Afrunding"), SettingId::rounding);
    roundingCombo->setToolTip(
        QStringLiteral("Præcis = 5 betydende cifre. Som formelsamlingen = 2 decimaler (3 cifre for tal under 1)."));

    commaCheck = new QCheckBox(QStringLiteral("Decimalkomma (0,5)"), this);
    commaCheck->setCursor(Qt::PointingHandCursor);
    column->addWidget(commaCheck);

    textSizeCombo = addComboRow(column, this, QStringLiteral("Tekststørrelse"), SettingId::textScale);
    textSizeCombo->setToolTip(QStringLiteral("Størrelsen på al tekst – til små skærme og projektor"));

    // All three modes stay in view, the current one shown, so choosing lyst on a light system
    // is seen to be a choice of its own.
    themeCombo = addComboRow(column, this, QStringLiteral("Tema"), SettingId::theme);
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
    roundingCombo->setCurrentIndex(
        std::max(choiceIndex(SettingId::rounding, Json(roundingModeText(config.rounding))), 0));
    commaCheck->setChecked(config.decimalComma);
    textSizeCombo->setCurrentIndex(std::max(choiceIndex(SettingId::textScale, Json(textScale())), 0));
    themeCombo->setCurrentIndex(choiceIndex(SettingId::theme, Json(themeModeText(themeMode()))));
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
    writeSetting(SettingId::stepMode, Json(on));
    emit stepModeChanged(on);
}

void SettingsPopover::setRounding()
{
    const Json* rounding = chosenValue(roundingCombo, SettingId::rounding);
    if (!rounding) return;
    appConfig().rounding = roundingModeFromText(rounding->text);
    writeSetting(SettingId::rounding, *rounding);
    emit numberFormatChanged();
}

void SettingsPopover::setDecimalComma(bool on)
{
    appConfig().decimalComma = on;
    writeSetting(SettingId::decimalComma, Json(on));
    emit numberFormatChanged();
}

void SettingsPopover::setTextScale()
{
    const Json* chosen = chosenValue(textSizeCombo, SettingId::textScale);
    if (!chosen) return;
    const double scale = chosen->number;
    app::setTextScale(scale);
    writeSetting(SettingId::textScale, Json(scale));
    applyTheme();  // every font follows the scale
    refit();
    if (isVisible()) repaint();
    emit textScaleChanged(scale);
}

void SettingsPopover::setThemeMode()
{
    const Json* mode = chosenValue(themeCombo, SettingId::theme);
    if (!mode) return;
    writeSetting(SettingId::theme, *mode);
    setTheme(themeModeFromText(mode->text));
    refit();
    // Drawn in the new colours before the page in view is rebuilt, never left unpainted.
    if (isVisible()) repaint();
    emit themeChanged();
}

}  // namespace app
