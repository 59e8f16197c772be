#include "window/settings_popover.h"

#include "core/qt_convert.h"
#include "core/setting_changes.h"
#include "core/settings.h"
#include "widgets/controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainterPath>
#include <QRegion>
#include <QResizeEvent>
#include <QSignalBlocker>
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

    for (const Setting& setting : allSettings())
        if (setting.label) addControl(column, setting);
    hide();
}

SettingsPopover::~SettingsPopover() = default;

// A check box, or a list of the setting's choices in their order (each item's data its value)
// with the label beside it; it starts from the current value and then reports to setSetting.
void SettingsPopover::addControl(QVBoxLayout* column, const Setting& setting)
{
    const SettingId id = setting.id;
    const Json current = runningSetting(id);
    QWidget* control = nullptr;
    if (setting.choices.empty()) {
        auto* check = new QCheckBox(QString::fromUtf8(setting.label), this);
        check->setChecked(current.boolean);
        connect(check, &QCheckBox::toggled, this, [this, id](bool on) { setSetting(id, Json(on)); });
        connect(&settingNotifier(id), &SettingNotifier::changed, check, [check, id] {
            const QSignalBlocker quiet(check);  // shows the change, writes nothing
            check->setChecked(runningSetting(id).boolean);
        });
        column->addWidget(check);
        control = check;
    } else {
        auto* row = new QHBoxLayout;
        auto* combo = new QComboBox(this);
        for (const SettingChoice& choice : setting.choices) combo->addItem(toQ(choice.label), variantOf(choice.value));
        combo->setCurrentIndex(std::max(choiceIndex(id, current), 0));
        connect(combo, &QComboBox::currentIndexChanged, this, [this, id](int index) {
            const std::vector<SettingChoice>& choices = settingOf(id).choices;
            if (index >= 0 && index < static_cast<int>(choices.size()))
                setSetting(id, choices[static_cast<std::size_t>(index)].value);
        });
        connect(&settingNotifier(id), &SettingNotifier::changed, combo, [combo, id] {
            const QSignalBlocker quiet(combo);
            combo->setCurrentIndex(std::max(choiceIndex(id, runningSetting(id)), 0));
        });
        row->addWidget(new QLabel(QString::fromUtf8(setting.label), this));
        row->addWidget(combo, 1);
        column->addLayout(row);
        control = combo;
    }
    control->setObjectName(QString::fromUtf8(setting.key));
    control->setCursor(Qt::PointingHandCursor);
    if (*setting.toolTip) control->setToolTip(QString::fromUtf8(setting.toolTip));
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

void SettingsPopover::setSetting(SettingId id, const Json& value)
{
    storeSetting(id, value, [this] {
        // A new text size or theme changes the controls' fonts and paddings.
        refit();
        // Drawn in the new colours before the page in view is rebuilt, never left unpainted.
        if (isVisible()) repaint();
    });
    emit settingChanged(id);
}

}  // namespace app
