#pragma once
// Buttons, chips and labels in the house style, which draws each by its look (setLook).

#include <QString>

#include "core/house_look.h"
#include "core/settings.h"
#include "core/sheet_records.h"

class QBoxLayout;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace app {

QPushButton* makeButton(const QString& text, QWidget* parent);
// A card's main action, drawn in the accent colour.
QPushButton* makePrimaryButton(const QString& text, QWidget* parent);
// A chip: a small rounded button for a choice or a value.
QPushButton* makeChip(const QString& text, QWidget* parent);
// "UR = 0,0123 V": the symbol without its subscript tags, and the value as the display formats it.
QString resultChipText(const fl::ToolValue& result);
// A chip for a result: it shows the symbol as the pages do (a lowered subscript), and its text() is
// resultChipText.
QPushButton* makeResultChip(const fl::ToolValue& result, QWidget* parent);
// A button inserted before the trailing stretch of a row from Card::addButtonRow, so the row
// stays left-aligned.
QPushButton* addButton(QWidget* parent, QBoxLayout* row, const QString& text, Look look = Look::plain);
QLabel* makeRichLabel(const QString& text, QWidget* parent);
// A check box for a setting a page offers itself (its row has no label in the settings table): it
// shows the setting, writes each toggle through storeSetting, and shows a change written
// elsewhere.
QCheckBox* makeSettingBox(const QString& text, SettingId id, QWidget* parent);

// A line edit for words rather than a number (a search, a code, a unit's name): the recent
// results are neither offered for it nor written into it.
void markWordInput(QLineEdit* edit);
// While closed, no line edit inside the widget takes a recent result: a running exam, whose
// answers are the student's own work.
void setRecentResultsClosed(QWidget* widget, bool closed);
bool takesValue(const QLineEdit* edit);
// Whether some line edit inside the widget takes a value.
bool holdsValueInput(const QWidget* widget);

}  // namespace app
