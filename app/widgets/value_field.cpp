#include "widgets/value_field.h"

#include "core/format.h"
#include "core/strings.h"
#include "core/palette.h"
#include "core/qt_convert.h"
#include "core/symbols.h"
#include "core/value_input.h"
#include "engine/eval_input.h"
#include "engine/reading_question.h"
#include "widgets/controls.h"
#include "widgets/wrapped_label.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

namespace app {

namespace {

// The columns of a field row: symbol, edit, unit and description.
constexpr int columnSpacing = 10;
constexpr int symbolWidth = 80;
constexpr int editMinWidth = 180;
constexpr int editMaxWidth = 260;
constexpr int unitWidth = 48;
// The least room for a hint beside the unit, in average characters of the row's font: less, and
// a hint of a few words would stand a word or a letter a line.
constexpr int hintLeastChars = 18;

}  // namespace

FieldRow::FieldRow(QWidget* parent) : QWidget(parent)
{
    grid_ = new QGridLayout(this);
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setHorizontalSpacing(columnSpacing);
    grid_->setVerticalSpacing(1);
    grid_->setColumnStretch(3, 1);
    // The row's least width is its own (minimumSizeHint), not the grid's with the hint beside.
    grid_->setSizeConstraint(QLayout::SetNoConstraint);
    hint_ = new QHBoxLayout;
    hint_->setContentsMargins(0, 0, 0, 0);
    hint_->setSpacing(8);
    grid_->addLayout(hint_, 0, 3);
}

void FieldRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeHint();
}

void FieldRow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) placeHint();
}

bool FieldRow::event(QEvent* event)
{
    // A reading that grows or shrinks (a new text in it) changes the room the rest needs.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::LayoutRequest) placeHint();
    return handled;
}

int FieldRow::hintFixedWidth() const
{
    int width = 0;
    for (int i = 0; i < hint_->count(); ++i) {
        const QLayoutItem* item = hint_->itemAt(i);
        if (hint_->stretch(i) > 0 || item->isEmpty() || item->sizeHint().width() <= 0) continue;
        width += item->sizeHint().width() + hint_->spacing();
    }
    return width;
}

int FieldRow::columnsWidth() const
{
    int width = 0;
    for (int column = 0; column < 3; ++column)
        if (QLayoutItem* item = grid_->itemAtPosition(0, column)) width += item->minimumSize().width() + columnSpacing;
    return width - columnSpacing;
}

QSize FieldRow::minimumSizeHint() const
{
    const QLayoutItem* first = grid_->itemAtPosition(0, 0);
    const int under = (first ? first->minimumSize().width() + columnSpacing : 0) + hint_->minimumSize().width();
    return QSize(std::max(columnsWidth(), under), grid_->minimumSize().height());
}

void FieldRow::placeHint()
{
    // The grid gives the columns before the hint their preferred widths before the hint more
    // than its least, so those widths are what the hint's room is counted from.
    int columns = 0;
    for (int column = 0; column < 3; ++column)
        if (QLayoutItem* item = grid_->itemAtPosition(0, column)) columns += item->sizeHint().width() + columnSpacing;
    const bool below = width() < std::max(columns, columnsWidth() + columnSpacing) + hintFixedWidth() +
                                     hintLeastChars * fontMetrics().averageCharWidth();
    if (below == hintBelow_) return;
    hintBelow_ = below;
    grid_->removeItem(hint_);
    if (below)
        grid_->addLayout(hint_, 1, 1, 1, 3);
    else
        grid_->addLayout(hint_, 0, 3);
}

void layOutLikeAField(FieldRow* row, QLabel* caption, QWidget* control, QWidget* hint)
{
    QGridLayout* grid = row->grid();
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caption->setMinimumWidth(symbolWidth);
    grid->addWidget(caption, 0, 0);
    control->setMinimumWidth(editMinWidth);
    control->setMaximumWidth(editMaxWidth);
    grid->addWidget(control, 0, 1);
    // An empty column takes no spacing: the unit's place is held by a blank unit label.
    auto* unitPlace = new QLabel(row);
    unitPlace->setMinimumWidth(unitWidth);
    setLook(unitPlace, Look::unit);
    grid->addWidget(unitPlace, 0, 2);
    if (hint) row->hint()->addWidget(hint, 1);
}

ValueField::ValueField(const QString& id, const std::string& desc, const std::string& unit, const QString& initial,
                       QWidget* parent)
    : FieldRow(parent), id_(id), initial_(initial), unit_(unit), readingUnit_(unit)
{
    QGridLayout* grid = this->grid();

    auto* symbol = new QLabel(toQ(symbolHtml(toStd(id))), this);
    symbol->setTextFormat(Qt::RichText);
    symbol->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    symbol->setMinimumWidth(symbolWidth);
    setLook(symbol, Look::symbol);
    grid->addWidget(symbol, 0, 0);

    edit = new QLineEdit(initial, this);
    edit->setClearButtonEnabled(false);
    edit->setMinimumWidth(editMinWidth);
    edit->setMaximumWidth(editMaxWidth);
    grid->addWidget(edit, 0, 1);

    auto* unitLabel = new QLabel(toQ(unit), this);
    unitLabel->setMinimumWidth(unitWidth);
    setLook(unitLabel, Look::unit);
    grid->addWidget(unitLabel, 0, 2);

    QHBoxLayout* tail = hint();
    interp = new QLabel(this);
    interp->setTextFormat(Qt::RichText);
    setLook(interp, Look::interp);
    tail->addWidget(interp, 0);
    interp->hide();
    auto* description = new WrappedLabel(toQ(desc), this);
    description->setTextFormat(Qt::RichText);
    setLook(description, Look::desc);
    tail->addWidget(description, 1);

    // Connected after the initial text is in, so a new field shows no reading yet.
    connect(edit, &QLineEdit::textChanged, this, &ValueField::onTextChanged);
    connect(edit, &QLineEdit::returnPressed, this, &ValueField::enterPressed);
}

QString ValueField::text() const
{
    return edit->text();
}

void ValueField::setText(const QString& text)
{
    edit->setText(text);
    updateInterpretation();  // also when the text was already the same
}

void ValueField::setReadingUnit(const std::string& unit)
{
    readingUnit_ = unit;
    updateInterpretation();
}

void ValueField::setError(bool on)
{
    setTone(edit, on ? Tone::bad : Tone::none);
}

void ValueField::updateInterpretation()
{
    showReading();
    // An empty reading takes no room: the description then starts where the edit does.
    interp->setHidden(interp->text().isEmpty());
}

void ValueField::showReading()
{
    if (freeText) {
        interp->clear();
        return;
    }
    const std::string typed = toStd(edit->text());
    // A field that reads no unit reads a plain number: a unit typed in it is refused.
    const QuantityReading reading = readQuantity(typed, readsUnit ? readingUnit_ : std::string(), percentAs);
    const double value = reading.value;
    const bool empty = reading.empty;
    // A plain number needs no restating, but one too long to read (999 digits) is marked like
    // anything else that cannot be read when solving.
    const bool unreadable = !empty && !std::isfinite(value);
    // "1.500" may be 1,5 or 1 500: both said, as the page asks before it computes with either; an
    // η of "0,87 %" is asked about as the page asks.
    const std::string choice = twoReadingsChoice(reading);
    const std::string meant = quantity && fl::fractionOfOne(*quantity) ? fractionPerCentMeant(reading) : "";
    setTone(interp, unreadable || !choice.empty() || !meant.empty() ? Tone::bad : Tone::none);
    if (empty || (reading.plain && std::isfinite(value) && choice.empty()))
        interp->clear();
    else if (!choice.empty())
        interp->setText(toQ("kan betyde " + choice));
    else if (!meant.empty())
        interp->setText(toQ(meant));
    else if (std::isfinite(value))
        interp->setText(QStringLiteral("= ") + toQ(readingText(value)));
    else if (reading.otherUnit.empty())
        interp->setText(QStringLiteral("kan ikke læses"));
    else
        interp->setText(reading.writeIn.empty() ? QStringLiteral("skal skrives uden enhed")
                                                : QStringLiteral("skal skrives i ") + toQ(reading.writeIn));
}

std::string ValueField::readingText(double value) const
{
    const std::string plain = formatNumber(value, 5);
    // A power of ten reads as the unit with its SI prefix ("47 µF"), as quantities do everywhere.
    if (unit_.empty() || plain.find("·10") == std::string::npos) return plain;
    return figureQuantity(value, unit_);
}

void ValueField::onTextChanged()
{
    setError(false);
    updateInterpretation();
    emit changed();
}

}  // namespace app
