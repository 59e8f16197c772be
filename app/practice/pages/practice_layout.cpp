/*
 * Builds the shared layout of the practice pages; the calculator reaches the answer field through
 * a function the page hands in, so this code needs no knowledge of the page.
 */
#include "practice/pages/practice_layout.h"

#include "widgets/calc_panel.h"
#include "widgets/card.h"
#include "widgets/side_split.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace app {

QVBoxLayout* exerciseColumn(QWidget* pane)
{
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    return column;
}

void addButtonRow(Card* card, const QList<QPushButton*>& buttons)
{
    auto* row = new QHBoxLayout;
    for (QPushButton* button : buttons) row->addWidget(button);
    // The stretch takes the spare width, which keeps the buttons at their own size on the left.
    row->addStretch(1);
    card->layout->addLayout(row);
}

CalcPanel* besideCalculator(SideSplit* split, QWidget* pane, std::function<QLineEdit*()> target)
{
    auto* calc = new CalcPanel(false, split);
    // As wide as it asks: its set width, or more where its keys need it.
    calc->setSizePolicy(QSizePolicy::Fixed, calc->sizePolicy().verticalPolicy());
    calc->setTarget(std::move(target));
    split->setPanes(pane, calc);
    return calc;
}

}  // namespace app
