#pragma once
// Conductor, cross-section and (optionally) cable type as choice rows of a card; a change
// writes the table's resistance and reactance per km into two fields and is remembered.

#include "core/store_keys.h"

#include <QObject>
#include <QString>
#include <string>
#include <vector>

class QComboBox;
class QEvent;
class QLabel;

namespace app {

class Card;
class ValueField;

class CablePick : public QObject {
    Q_OBJECT
public:
    CablePick(Card* card, const std::string& prefix, const QString& label, bool withType,
              const std::string& defaultSection, const std::string& defaultType);
    // The keys a pick of prefix keeps its choices under.
    static StoreKeys storeKeys(const std::string& prefix, bool withType);

    // Remembers the fields and fills them at once when one of them is empty.
    void bind(ValueField* resistance, ValueField* reactance);
    // Fills the bound fields from the current choices and stores the choices.
    void apply();
    // The rows' captions share the widest one's width, so the boxes start at one x.
    void alignCaptions();
    // Another row's caption joins the rows', so its box starts at the same x.
    void addCaption(QLabel* caption);
    // The other pick's captions join these; the other pick then aligns none of its own.
    void takeCaptionsOf(CablePick& other);

    std::string prefix;
    ValueField* resistanceField = nullptr;
    ValueField* reactanceField = nullptr;
    QComboBox* conductorBox = nullptr;
    QComboBox* sectionBox = nullptr;
    QComboBox* typeBox = nullptr;   // null without the cable-type choice
    std::vector<QLabel*> captions;  // of the rows, in order

protected:
    // A new font (the text size) gives the captions new widths, and the type box a new height.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The type box as tall as its text needs on the lines its width gives.
    void fitTypeBox();
};

// The exact table value as a field reads it: shortest round-trip digits, the decimal sign of
// the display settings and nothing else, so the display rounding never reaches a computation.
QString tableValueText(double value);

}  // namespace app
