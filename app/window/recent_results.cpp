#include "window/recent_results.h"

#include "core/format.h"
#include "core/qt_convert.h"
#include "core/theme.h"
#include "widgets/controls.h"
#include "widgets/flow_layout.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace app {

RecentResults::RecentResults(QWidget* parent, std::function<QLineEdit*()> lastEdit)
    : QWidget(parent), lastEdit_(std::move(lastEdit))
{
    flow_ = new FlowLayout(this, 6, 6);
    flow_->setContentsMargins(22, 8, 22, 0);
    resultsLabel = new QLabel(this);
    setClass(resultsLabel, "crumb");
    flow_->addWidget(resultsLabel);
    hide();
}

RecentResults::~RecentResults() = default;

void RecentResults::addResult(const std::string& name, double value, const std::string& unit)
{
    if (!std::isfinite(value))
        return;
    results_.insert(results_.begin(), fl::ToolValue(name, value, unit));
    if (results_.size() > maxResults)
        results_.resize(maxResults);
    updateResultsList();
}

void RecentResults::updateResultsList()
{
    while (flow_->count() > 1) {
        QLayoutItem* item = flow_->takeAt(1);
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
    resultsLabel->setText(QStringLiteral("Resultater (klik for at indsætte i det sidste felt, du brugte):"));
    for (const fl::ToolValue& result : results_) {
        QPushButton* chip = makeChip(resultChipText(result), this);
        chip->setFont(formulaFont(10));
        connect(chip, &QPushButton::clicked, this, [this, value = result.value] { insertResult(value); });
        flow_->addWidget(chip);
    }
    setVisible(here_);
}

void RecentResults::setShownHere(bool here)
{
    here_ = here;
    setVisible(here_ && !results_.empty());
}

void RecentResults::insertResult(double value)
{
    QLineEdit* field = lastEdit_ ? lastEdit_() : nullptr;
    if (!field)
        return;
    field->setText(toQ(formatNumber10(value)));
    field->setFocus(Qt::OtherFocusReason);
}

}  // namespace app
