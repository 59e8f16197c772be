#pragma once
// A framed group on a page: labels, button rows and grids of input fields.

#include "core/house_look.h"

#include <QFrame>
#include <QString>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace app {

class ValueField;

// (value, label) pairs of a choice row.
using ChoiceList = std::vector<std::pair<QString, QString>>;
ChoiceList makeChoices(std::initializer_list<std::pair<const char*, const char*>> pairs);

class Card : public QFrame {
    Q_OBJECT
public:
    explicit Card(QWidget* parent);

    // A word-wrapped rich-text label in the given look; a link in it is the page's to follow.
    QLabel* addLabel(const QString& text, Look look = Look::plain);
    QLabel* addTitle(const QString& text);
    QLabel* addCrumb(const QString& text);
    QLabel* addHint(const QString& text);
    // A heading; the fields after it start a new grid.
    QLabel* addSection(const QString& text);

    // The field reads a value followed by its unit ("5,5 kW"); fieldUnits hands the units on.
    ValueField* addField(const QString& id, const std::string& desc, const std::string& unit,
                         const QString& initial = QString());
    // A labelled combo box whose items carry the values as user data; current selects by exact
    // value, the first item when none matches.
    QComboBox* addChoice(const QString& label, const ChoiceList& choices, const QString& current);
    // A left-aligned row for addButton: margins 0, 8, 0, 0 and a trailing stretch.
    QHBoxLayout* addButtonRow();

    // The first field with exactly this id, or null.
    ValueField* field(const QString& id) const;
    // Every field in the order added.
    std::vector<ValueField*> fields() const { return fieldList_; }
    // Keyboard focus to the first field whose text is empty; blanks count as filled.
    void focusFirstEmpty();

    QVBoxLayout* layout = nullptr;

private:
    QGridLayout* ensureGrid();

    QWidget* grid_ = nullptr;
    QGridLayout* gridLayout_ = nullptr;
    std::vector<ValueField*> fieldList_;
};

// Field id -> typed text (untrimmed); of two fields with one id the first counts, as in field().
std::map<std::string, std::string> fieldValues(const Card* card);
// Field id -> the unit it shows, for the fields that show one; the first of one id counts.
std::map<std::string, std::string> fieldUnits(const Card* card);
// Every field back to its example text (example) or empty, with the placeholders that pages use
// for computed results cleared.
void fillFields(Card* card, bool example);

}  // namespace app
