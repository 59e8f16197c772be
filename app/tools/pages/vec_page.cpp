/*
 * Builds a page with a growing list of vector rows and passes their texts to the vector solver.
 * The vector of VecRow is the list that counts: addRow appends to it, removeRow erases from it,
 * and readInputs walks it in order. Both changes end in renumberRows, which keeps the labels in
 * step with the positions. The widgets belong to their Qt parents, so a VecRow only points at
 * them.
 */
#include "tools/pages/vec_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>
#include <utility>

#include "core/qt_convert.h"
#include "tools/solvers/vector_sum.h"
#include "widgets/card.h"
#include "widgets/controls.h"
#include "widgets/page_utils.h"

namespace app {

VecPage::VecPage(PageHost* host)
    : ToolPage(host, "vec",
               QStringLiteral("Giv hver vektor en længde og en vinkel i grader, målt mod uret fra den positive "
                              "x-akse. Vektorerne opløses i komposanter, som lægges sammen."))
{
    rowsBox = new QWidget(card());
    rowsLayout = new QVBoxLayout(rowsBox);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    card()->layout->addWidget(rowsBox);

    QHBoxLayout* buttons = addButtons(QStringLiteral("Læg sammen"), false);
    addRowButton = makeButton(QStringLiteral("+ Tilføj vektor"), card());
    // Index 0 puts the add button ahead of what addButtons has already placed in that layout.
    buttons->insertWidget(0, addRowButton);

    // Tests find the parts by these names.
    nameParts(
        {{rowsBox, "rowsBox"}, {rowsLayout, "rowsLayout"}, {addRowButton, "addRowButton"}, {primary(), "sumButton"}});
    // What is typed next goes into the new row.
    connect(addRowButton, &QPushButton::clicked, this, [this] {
        addRow();
        // addRow appends, so back() is the row just made.
        rows.back().length->setFocus(Qt::OtherFocusReason);
    });
    addRow();
    addRow();
}

void VecPage::addRow()
{
    VecRow r;
    r.row = new QWidget(rowsBox);
    auto* layout = new QHBoxLayout(r.row);
    layout->setContentsMargins(0, 0, 0, 0);
    r.label = new QLabel(r.row);
    setLook(r.label, Look::symbol);
    r.label->setMinimumWidth(40);
    r.label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    r.length = new QLineEdit(r.row);
    r.length->setPlaceholderText(QStringLiteral("længde"));
    r.angle = new QLineEdit(r.row);
    r.angle->setPlaceholderText(QStringLiteral("vinkel °"));
    QPushButton* remove = makeButton(QStringLiteral("×"), r.row);
    remove->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout->addWidget(r.label);
    layout->addWidget(r.length, 1);
    layout->addWidget(r.angle, 1);
    layout->addWidget(remove);
    rowsLayout->addWidget(r.row);
    nameParts({{r.row, "vecRow"},
               {r.label, "rowLabel"},
               {r.length, "lengthEdit"},
               {r.angle, "angleEdit"},
               {remove, "removeButton"}});
    // The copy holds plain pointers, so it refers to the same widgets as r.
    rows.push_back(r);

    // The row is identified by its widget, not its index, because indexes shift when an earlier
    // row is removed.
    QWidget* row = r.row;
    connect(remove, &QPushButton::clicked, this, [this, row] { removeRow(row); });
    connect(r.length, &QLineEdit::returnPressed, this, &VecPage::runFromKey);
    connect(r.angle, &QLineEdit::returnPressed, this, &VecPage::runFromKey);
    renumberRows();
}

void VecPage::removeRow(QWidget* row)
{
    // The loop must stop right after the erase, since erase invalidates the iterator. Taking the
    // entry out before the widget goes keeps readInputs and renumberRows from using a dying row.
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        if (it->row != row) continue;
        rows.erase(it);
        break;
    }
    // Deletion waits for the event loop, so the row is hidden at once to leave the screen now.
    row->hide();
    row->setObjectName(QString());  // a row found by name is one still shown
    // The click being handled comes from a button inside this row; deleting the row directly would
    // destroy the sender during its own signal.
    row->deleteLater();
    renumberRows();
}

void VecPage::renumberRows()
{
    // Labels count from 1 while rows count from 0: after the first of three rows is removed, the
    // old second row becomes v1.
    for (std::size_t k = 0; k < rows.size(); ++k)
        rows[k].label->setText(QStringLiteral("<i>v</i><sub>%1</sub>").arg(k + 1));
}

ToolPage::Solve VecPage::readInputs()
{
    std::vector<std::pair<std::string, std::string>> pairs;
    // Blank and half-filled rows are passed on as they are; the texts are copied, so later typing
    // does not change a closure already made.
    for (const VecRow& r : rows) pairs.emplace_back(toStd(r.length->text()), toStd(r.angle->text()));
    return [pairs] { return fl::vectorSolve(pairs); };
}

}  // namespace app
