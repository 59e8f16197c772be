/*
 * Puts a sheet view above a bar that reveals hidden steps. Both buttons only raise the view's
 * count of shown steps, and updateStepBar then works out the bar's visibility and texts from the
 * view. The box keeps no count itself, so each change of content, mode or count must be followed
 * by that update.
 */
#include "widgets/sheet_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/controls.h"
#include "widgets/sheet_view.h"

namespace app {

SheetBox::SheetBox(QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    view_ = new SheetView(this);
    bar_ = new QWidget(this);
    column->addWidget(view_);
    column->addWidget(bar_);

    auto* row = new QHBoxLayout(bar_);
    row->setContentsMargins(40, 2, 8, 8);
    nextButton_ = makePrimaryButton(QStringLiteral("Vis næste trin"), bar_);
    allButton_ = makeButton(QStringLiteral("Vis alle trin og facit"), bar_);
    stepLabel_ = new QLabel(bar_);
    setLook(stepLabel_, Look::crumb);
    stepLabel_->setWordWrap(true);
    row->addWidget(nextButton_, 0);
    row->addWidget(allButton_, 0);
    row->addWidget(stepLabel_, 1);

    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    bar_->hide();

    // The kept html is rendered again with the new count; the producer does not run.
    connect(nextButton_, &QPushButton::clicked, this, [this] {
        view_->setShownSteps(view_->shownSteps() + 1);
        updateStepBar();
    });
    connect(allButton_, &QPushButton::clicked, this, [this] {
        // Showing the full count also makes the bar hide itself, as shown is then no longer below
        // total.
        view_->setShownSteps(view_->totalSteps());
        updateStepBar();
    });
    // Content set directly on the view, past this box, reaches the bar through this signal.
    connect(view_, &SheetView::contentChanged, this, &SheetBox::updateStepBar);
}

SheetBox::~SheetBox() = default;

void SheetBox::setStepMode(bool on)
{
    view_->setStepMode(on);
    updateStepBar();
}

void SheetBox::updateStepBar()
{
    const int shown = view_->shownSteps(), total = view_->totalSteps();
    // With 2 of 5 steps shown the bar is visible; at 5 of 5, or for a sheet without steps, it is
    // hidden.
    const bool visible = view_->stepMode() && total >= 1 && shown < total && !view_->html().empty();
    bar_->setVisible(visible);
    if (!visible) return;
    stepLabel_->setText(
        QStringLiteral("Trin %1 af %2 vist – prøv selv at regne det næste trin, før du ser det").arg(shown).arg(total));
    // With 3 of 4 shown, one more click brings both the last step and the answer, so the button
    // says so.
    nextButton_->setText(shown == total - 1 ? QStringLiteral("Vis sidste trin og facit")
                                            : QStringLiteral("Vis næste trin"));
}

}  // namespace app
