#include "window/recent_results.h"

#include "core/format.h"
#include "core/qt_convert.h"
#include "core/setting_changes.h"
#include "core/settings.h"
#include "core/theme.h"
#include "widgets/controls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>

#include <algorithm>

#include <cmath>

namespace app {

namespace {

// The newest chips the caption makes room for by shortening, when they would not fit beside it.
constexpr int chipsBeforeCaption = 3;

}  // namespace

RecentResults::RecentResults(QWidget* parent, std::function<QLineEdit*()> lastEdit)
    : QWidget(parent), lastEdit_(std::move(lastEdit))
{
    row_ = new QHBoxLayout(this);
    row_->setSpacing(6);
    row_->setContentsMargins(22, 8, 22, 0);
    resultsLabel = new QLabel(this);
    setLook(resultsLabel, Look::crumb);
    row_->addWidget(resultsLabel);
    row_->addStretch(1);
    hide();
    // The chips' values are written with these.
    for (const SettingId id : {SettingId::rounding, SettingId::decimalComma})
        connect(&settingNotifier(id), &SettingNotifier::changed, this, &RecentResults::updateResultsList);
}

RecentResults::~RecentResults() = default;

void RecentResults::addResult(const std::string& name, double value, const std::string& unit)
{
    if (!std::isfinite(value)) return;
    // The same result again (a second "=" or "Beregn") moves to the front instead of standing twice.
    results_.erase(
        std::remove_if(results_.begin(), results_.end(),
                       [&](const fl::ToolValue& r) { return r.name == name && r.value == value && r.unit == unit; }),
        results_.end());
    results_.insert(results_.begin(), fl::ToolValue(name, value, unit));
    if (results_.size() > maxResults) results_.resize(maxResults);
    updateResultsList();
}

void RecentResults::updateResultsList()
{
    // Everything between the caption and the closing stretch is a chip.
    while (row_->count() > 2) {
        QLayoutItem* item = row_->takeAt(1);
        if (QWidget* chip = item->widget()) {
            chip->hide();
            chip->deleteLater();
        }
        delete item;
    }
    if (results_.empty()) {
        hide();
        return;
    }
    caption_ = QStringLiteral("Resultater (klik for at indsætte i det sidste felt, du brugte):");
    for (const fl::ToolValue& result : results_) {
        QPushButton* chip = makeResultChip(result, this);
        chip->setFont(formulaFont(10));
        connect(chip, &QPushButton::clicked, this, [this, result] { insertResult(result); });
        // Hidden until fitChips finds room for it, so the row never asks for more width.
        chip->hide();
        row_->insertWidget(row_->count() - 1, chip);
    }
    fitChips();
    setVisible(here_);
}

void RecentResults::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (event->size().width() != event->oldSize().width()) fitChips();
}

bool RecentResults::event(QEvent* event)
{
    const bool done = QWidget::event(event);
    // A chip or the caption changed its size (a new text size): fit the row again.
    if (event->type() == QEvent::LayoutRequest) fitChips();
    return done;
}

void RecentResults::fitChips()
{
    std::vector<QWidget*> chips;
    for (int i = 1; i < row_->count() - 1; ++i) chips.push_back(row_->itemAt(i)->widget());
    const QMargins margins = row_->contentsMargins();
    const int room = width() - margins.left() - margins.right();
    auto chipWidth = [this](QWidget* chip) { return row_->spacing() + chip->sizeHint().width(); };

    // The caption whole when the newest chips fit beside it, else shortened to make room for
    // them, but never to less than its first word.
    resultsLabel->ensurePolished();
    const QFontMetrics metrics = resultsLabel->fontMetrics();
    int reserved = 0;
    for (std::size_t i = 0; i < chips.size() && i < std::size_t(chipsBeforeCaption); ++i)
        reserved += chipWidth(chips[i]);
    const int shortest = metrics.horizontalAdvance(caption_.section(QLatin1Char(' '), 0, 0) + QChar(0x2026));
    const int captionWidth = std::max(shortest, room - reserved);
    const bool whole = metrics.horizontalAdvance(caption_) <= captionWidth;
    resultsLabel->setText(whole ? caption_ : metrics.elidedText(caption_, Qt::ElideRight, captionWidth));
    resultsLabel->setToolTip(whole ? QString() : caption_);

    // The newest chips that fit after it; the rest wait for a wider window.
    int left = room - resultsLabel->sizeHint().width();
    bool fits = true;
    for (QWidget* chip : chips) {
        left -= chipWidth(chip);
        fits = fits && left >= 0;
        chip->setVisible(fits);
    }
}

void RecentResults::setShownHere(bool here)
{
    here_ = here;
    setVisible(here_ && !results_.empty());
}

void RecentResults::insertResult(const fl::ToolValue& result)
{
    QLineEdit* field = lastEdit_ ? lastEdit_() : nullptr;
    if (!field) return;
    // The value goes with its unit, so a field in another unit converts it or names it.
    const std::string unit = result.unit.empty() ? "" : result.unit == "°" ? "°" : " " + result.unit;
    field->setText(toQ(formatNumber10(result.value) + unit));
    field->setFocus(Qt::OtherFocusReason);
}

}  // namespace app
