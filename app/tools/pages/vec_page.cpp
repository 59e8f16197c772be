#include "tools/pages/vec_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "core/html.h"
#include "core/qt_convert.h"
#include "tools/pages/tool_page.h"
#include "tools/solvers/vector_sum.h"
#include "widgets/card.h"
#include "widgets/controls.h"
#include "widgets/page_host.h"
#include "widgets/page_utils.h"
#include "widgets/result_area.h"
#include "widgets/route_heading.h"
#include "widgets/sheet.h"
#include "widgets/sheet_view.h"

namespace app {

VecPage::VecPage(PageHost* host_) : Page(nullptr), host(host_)
{
    Card* card = addCard();
    addRouteHeading(card, "vec");
    card->addHint(
        QStringLiteral("Giv hver vektor en længde og en vinkel i grader, målt mod uret fra den positive "
                       "x-akse. Vektorerne opløses i komposanter, som lægges sammen."));

    rowsBox = new QWidget(card);
    rowsLayout = new QVBoxLayout(rowsBox);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    card->layout->addWidget(rowsBox);

    QHBoxLayout* buttons = card->addButtonRow();
    addRowButton = addButton(card, buttons, QStringLiteral("+ Tilføj vektor"));
    sumButton = addButton(card, buttons, QStringLiteral("Læg sammen"), Look::primary);

    messageView = new SheetView(card);
    messageView->setMaximumHeight(120);
    messageView->hide();
    card->layout->addWidget(messageView);

    resultArea = new ResultArea(host, routePdfTitle("vec"), this);
    addWidget(resultArea, 1);

    // Tests find the parts by these names.
    nameParts({{rowsBox, "rowsBox"},
               {rowsLayout, "rowsLayout"},
               {messageView, "messageView"},
               {resultArea, "resultArea"},
               {addRowButton, "addRowButton"},
               {sumButton, "sumButton"}});
    connect(addRowButton, &QPushButton::clicked, this, &VecPage::addRow);
    connect(sumButton, &QPushButton::clicked, this, [this] {
        runBusy(
            sumButton, [this] { run(); }, [this](const std::string& why) { showMessage(htmlFailureBox(why)); });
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
    rows.push_back(r);

    QWidget* row = r.row;
    connect(remove, &QPushButton::clicked, this, [this, row] { removeRow(row); });
    const auto enter = [this] {
        try {
            run();
        } catch (const std::exception& e) {
            showMessage(htmlFailureBox(e.what()));
        }
    };
    connect(r.length, &QLineEdit::returnPressed, this, enter);
    connect(r.angle, &QLineEdit::returnPressed, this, enter);
    renumberRows();
}

void VecPage::removeRow(QWidget* row)
{
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        if (it->row != row) continue;
        rows.erase(it);
        break;
    }
    row->hide();
    row->setObjectName(QString());  // a row found by name is one still shown
    row->deleteLater();
    renumberRows();
}

void VecPage::renumberRows()
{
    for (std::size_t k = 0; k < rows.size(); ++k)
        rows[k].label->setText(QStringLiteral("<i>v</i><sub>%1</sub>").arg(k + 1));
}

void VecPage::run()
{
    messageView->hide();
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const VecRow& r : rows) pairs.emplace_back(toStd(r.length->text()), toStd(r.angle->text()));
    const fl::ToolOut record = showSolverResult(
        resultArea, [pairs] { return fl::vectorSolve(pairs); }, htmlFailureBox);
    if (!record.ok) {
        if (!record.message.empty()) showMessage(record.message);
        return;
    }
    if (host)
        for (const fl::ToolValue& v : record.values) host->addResult(v.name, v.value, v.unit);
    scrollToWidget(resultArea);
}

void VecPage::showMessage(const std::string& html)
{
    messageView->setSheet(buildSheet([html] { return html; }));
    messageView->show();
    scrollIntoView(messageView);
}

void VecPage::onSettingsChanged()
{
    resultArea->view()->rebuild();
}

}  // namespace app
