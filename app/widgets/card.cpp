#include "widgets/card.h"

#include "core/qt_convert.h"
#include "widgets/controls.h"
#include "widgets/value_field.h"
#include "widgets/wrapped_label.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace app {

ChoiceList makeChoices(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    ChoiceList list;
    list.reserve(pairs.size());
    for (const auto& [value, label] : pairs) list.emplace_back(QString::fromUtf8(value), QString::fromUtf8(label));
    return list;
}

Card::Card(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("card"));
    layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->setSpacing(6);
}

QLabel* Card::addLabel(const QString& text, Look look)
{
    auto* label = new WrappedLabel(text, this);
    label->setTextFormat(Qt::RichText);
    label->setOpenExternalLinks(false);
    setLook(label, look);
    layout->addWidget(label);
    return label;
}

QLabel* Card::addTitle(const QString& text)
{
    return addLabel(text, Look::title);
}
QLabel* Card::addCrumb(const QString& text)
{
    return addLabel(text, Look::crumb);
}
QLabel* Card::addHint(const QString& text)
{
    return addLabel(text, Look::hint);
}

QLabel* Card::addSection(const QString& text)
{
    grid_ = nullptr;
    gridLayout_ = nullptr;
    return addLabel(text, Look::subhead);
}

QGridLayout* Card::ensureGrid()
{
    if (!grid_) {
        grid_ = new QWidget(this);
        gridLayout_ = new QGridLayout(grid_);
        gridLayout_->setContentsMargins(0, 4, 0, 4);
        gridLayout_->setVerticalSpacing(8);
        layout->addWidget(grid_);
    }
    return gridLayout_;
}

ValueField* Card::addField(const QString& id, const std::string& desc, const std::string& unit, const QString& initial)
{
    QGridLayout* g = ensureGrid();
    auto* f = new ValueField(id, desc, unit, initial, grid_);
    f->readsUnit = true;
    g->addWidget(f, g->rowCount(), 0);
    fieldList_.push_back(f);
    return f;
}

QComboBox* Card::addChoice(const QString& label, const ChoiceList& choices, const QString& current)
{
    QGridLayout* g = ensureGrid();
    auto* row = new QWidget(grid_);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(10);

    auto* caption = new QLabel(label, row);
    caption->setMinimumWidth(80);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rowLayout->addWidget(caption);

    auto* combo = new QComboBox(row);
    combo->setCursor(Qt::PointingHandCursor);
    for (const auto& [value, text] : choices) combo->addItem(text, value);
    const int index = combo->findData(current);  // exact, case-sensitive
    if (index >= 0) combo->setCurrentIndex(index);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    combo->setMinimumWidth(180);
    rowLayout->addWidget(combo);
    rowLayout->addStretch(1);

    g->addWidget(row, g->rowCount(), 0);
    return combo;
}

QHBoxLayout* Card::addButtonRow()
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 8, 0, 0);
    row->setSpacing(8);
    row->addStretch(1);
    layout->addLayout(row);
    return row;
}

ValueField* Card::field(const QString& id) const
{
    for (ValueField* f : fieldList_)
        if (f->id() == id) return f;
    return nullptr;
}

void Card::focusFirstEmpty()
{
    for (ValueField* f : fieldList_) {
        if (f->text().isEmpty()) {
            f->edit->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

std::map<std::string, std::string> fieldValues(const Card* card)
{
    std::map<std::string, std::string> values;
    for (const ValueField* f : card->fields()) values.emplace(toStd(f->id()), toStd(f->text()));
    return values;
}

std::map<std::string, std::string> fieldUnits(const Card* card)
{
    std::map<std::string, std::string> units;
    for (const ValueField* f : card->fields())
        if (!f->unit().empty()) units.emplace(toStd(f->id()), f->unit());
    return units;
}

void fillFields(Card* card, bool example)
{
    for (ValueField* f : card->fields()) {
        f->setText(example ? f->initial() : QString());
        f->edit->setPlaceholderText(QString());
    }
}

}  // namespace app
