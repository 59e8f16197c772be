#include "window/status_bar.h"

#include "core/config.h"
#include "core/palette.h"
#include "core/qt_convert.h"
#include "core/setting_changes.h"
#include "core/settings.h"
#include "core/store.h"
#include "widgets/controls.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace app {

namespace {
constexpr int kSaveWatchMs = 2000;
constexpr int kSaveNoteMs = 4000;

QLabel* makeCrumb(QWidget* parent)
{
    auto* label = new QLabel(parent);
    setLook(label, Look::crumb);
    return label;
}
}  // namespace

QString settingsSummary(const AppConfig& config)
{
    // The choice as the settings list words it, begun in lower case inside the line.
    const std::vector<SettingChoice>& roundings = settingOf(SettingId::rounding).choices;
    const int chosen = choiceIndex(SettingId::rounding, Json(roundingModeText(config.rounding)));
    QString rounding = QString::fromUtf8(roundings.at(static_cast<std::size_t>(std::max(chosen, 0))).label);
    rounding[0] = rounding[0].toLower();
    QString text = QStringLiteral("Afrunding: ") + rounding;
    text += QStringLiteral(" · ");
    text += config.decimalComma ? QStringLiteral("decimalkomma") : QStringLiteral("decimalpunktum");
    if (config.stepMode) text += QStringLiteral(" · ét trin ad gangen");
    return text;
}

StatusBar::StatusBar(QWidget* parent) : QFrame(parent), noteMs_(kSaveNoteMs)
{
    setObjectName(QStringLiteral("statusbar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 4, 16, 4);
    row->setSpacing(18);
    messageLabel = makeCrumb(this);
    summaryLabel = makeCrumb(this);
    saveLabel = makeCrumb(this);
    setTone(saveLabel, Tone::ok);
    row->addWidget(messageLabel);
    row->addWidget(summaryLabel);
    row->addStretch(1);
    row->addWidget(saveLabel);
    saveFailLabel = makeCrumb(this);
    saveFailLabel->setTextFormat(Qt::PlainText);  // it may name a computer, as a lock file wrote it
    saveFailLabel->setWordWrap(true);             // why it cannot save may take more than the room of one line
    setTone(saveFailLabel, Tone::bad);
    row->addWidget(saveFailLabel);

    saveWatch = new QTimer(this);
    saveWatch->setInterval(kSaveWatchMs);
    connect(saveWatch, &QTimer::timeout, this, &StatusBar::updateSaveLabel);
    connect(saveWatch, &QTimer::timeout, this, &StatusBar::updateSaveFailure);
    saveWatch->start();

    for (const SettingId id : {SettingId::stepMode, SettingId::rounding, SettingId::decimalComma})
        connect(&settingNotifier(id), &SettingNotifier::changed, this, &StatusBar::updateSummary);
}

StatusBar::~StatusBar() = default;

void StatusBar::updateSummary()
{
    summaryLabel->setText(settingsSummary(appConfig()));
}

void StatusBar::updateSaveFailure()
{
    if (!dataStore().lastSaveFailed()) {
        saveFailLabel->clear();
        return;
    }
    // Tried again at every look, so the warning goes as soon as the disk takes the file, without
    // waiting for the next change.
    dataStore().retryFailedSave();
    const std::string refusal = dataStore().saveRefusal();
    const QString text =
        QStringLiteral("✗ Kan ikke gemme – ") + (refusal.empty() ? QStringLiteral("tjek disken") : toQ(refusal));
    if (saveFailLabel->text() == text) return;
    saveLabel->clear();  // an earlier "✓ gemt" no longer holds
    saveFailLabel->setText(text);
}

void StatusBar::updateSaveLabel()
{
    const std::string path = dataStore().path();
    if (path.empty()) return;
    const QFileInfo file(toQ(path));
    const QDateTime modified = file.exists() ? file.lastModified() : QDateTime();
    if (!modified.isValid() || modified == lastSaveTime) return;
    if (lastSaveTime.isValid()) {
        saveLabel->setText(QStringLiteral("✓ gemt ") + modified.toString(QStringLiteral("HH:mm")));
        QTimer::singleShot(noteMs_, saveLabel, [label = saveLabel] { label->clear(); });
    }
    lastSaveTime = modified;
}

}  // namespace app
