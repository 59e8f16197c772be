#pragma once
// The layout the practice pages share: an exercise pane with the small calculator beside it.

#include <QList>

#include <functional>

class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace app {

class CalcPanel;
class Card;
class SideSplit;

// The exercise pane's column: no margins, 10 px between its cards.
QVBoxLayout* exerciseColumn(QWidget* pane);
// A row of buttons at the foot of a card, to the left.
void addButtonRow(Card* card, const QList<QPushButton*>& buttons);
// The small calculator beside pane in split, typing into the answer field target gives.
CalcPanel* besideCalculator(SideSplit* split, QWidget* pane, std::function<QLineEdit*()> target);

}  // namespace app
