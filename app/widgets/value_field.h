#pragma once
// One input field: symbol, line edit, unit, a live reading of what was typed, and a description.

#include <QString>
#include <QWidget>
#include <string>

#include "core/value_ranges.h"
#include "engine/eval_input.h"

#include <optional>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;

namespace app {

// A row in the columns of a field: symbol or caption, edit or control, unit, and the hint where
// the description starts. Where the row has too little room for the hint beside the unit (its
// parts that do not wrap, such as a reading, and a few words of the rest), the hint goes under
// the control, as wide as the rest of the row.
class FieldRow : public QWidget {
    Q_OBJECT
public:
    explicit FieldRow(QWidget* parent);
    bool hintBelow() const { return hintBelow_; }
    // As narrow as the row is with its hint below: a hint beside never widens the row.
    QSize minimumSizeHint() const override;

protected:
    QGridLayout* grid() const { return grid_; }
    // The layout after the unit; placed beside or below by the room the row has.
    QHBoxLayout* hint() const { return hint_; }
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The width of the columns before the hint, at their least.
    int columnsWidth() const;
    // The width of the hint's parts that do not wrap, with the spacing after each.
    int hintFixedWidth() const;
    void placeHint();

    QGridLayout* grid_;
    QHBoxLayout* hint_;
    bool hintBelow_ = false;

    friend void layOutLikeAField(FieldRow* row, QLabel* caption, QWidget* control, QWidget* hint);
};

class ValueField : public FieldRow {
    Q_OBJECT
public:
    // desc and unit are UTF-8; desc may hold rich text.
    ValueField(const QString& id, const std::string& desc, const std::string& unit, const QString& initial,
               QWidget* parent);

    QString id() const { return id_; }
    // The unit shown beside the edit, UTF-8; "" for none.
    const std::string& unit() const { return unit_; }
    // The unit a value is read in (with readsUnit): the shown one, unless the page chooses another
    // elsewhere (the converter's "Fra").
    const std::string& readingUnit() const { return readingUnit_; }
    void setReadingUnit(const std::string& unit);
    // The text given at construction, also the example text fillFields puts back.
    QString initial() const { return initial_; }

    QString text() const;
    void setText(const QString& text);
    // Marks the edit as holding an unreadable value; the next keystroke clears the mark.
    void setError(bool on);
    // "= value" under the edit for anything but a plain number, "kan ikke læses" when unreadable.
    void updateInterpretation();

    QLineEdit* edit = nullptr;
    QLabel* interp = nullptr;
    // Set on a field that holds a list rather than one number: it is never interpreted.
    bool freeText = false;
    // Set on a field whose page reads a value followed by the field's unit ("5,5 kW"): every
    // field of a card (Card::addField) and the motor's.
    bool readsUnit = false;
    // How a per cent reads in a field without a unit: 0,85 for "85 %", or a rise (1,5 for "50 %").
    PercentAs percentAs = PercentAs::Fraction;
    // The quantity the page holds the value to, where it has one: the reading asks what the page
    // asks of it (an η of "0,87 %": "mener du 87 %?").
    std::optional<fl::Quantity> quantity;

signals:
    void enterPressed();
    void changed();

private:
    // Sets the reading's text and tone.
    void showReading();
    void onTextChanged();
    std::string readingText(double value) const;

    QString id_;
    QString initial_;
    std::string unit_;
    std::string readingUnit_;
};

// Lays a row out in the columns of a field: the caption right-aligned where the symbol stands,
// the control where the edit stands and as wide, the hint where the description starts.
void layOutLikeAField(FieldRow* row, QLabel* caption, QWidget* control, QWidget* hint);

}  // namespace app
