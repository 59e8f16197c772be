#include "tools/pages/energi_page.h"

#include "core/json.h"
#include "core/qt_convert.h"
#include "core/store.h"
#include "core/store_keys.h"
#include "tools/solvers/energy.h"
#include "widgets/card.h"
#include "widgets/controls.h"
#include "widgets/page_utils.h"
#include "widgets/value_field.h"

#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <map>

namespace app {

namespace {

const char* const kEnergyKey = "energi";
const ReadStoreKeys energyKeys([] { return StoreKeys{{kEnergyKey, readsObject}}; });

QString storedText(const Json& value)
{
    return value.isString() ? toQ(value.text) : QString();
}

Json stringArray(const std::vector<std::string>& texts)
{
    Json array;
    array.type = Json::Array;
    for (const std::string& text : texts) array.items.emplace_back(text);
    return array;
}

// The rows of the comparison, in the table's order: every row but the price's.
std::vector<std::string> comparedIds()
{
    std::vector<std::string> ids;
    for (const fl::ToolField& row : fl::energyFields)
        if (row.id != fl::energyPriceId) ids.push_back(row.id);
    return ids;
}

// What the page kept of the last visit for the field's row, else the row's start text: the price
// under "pris", the comparison's texts in the table's order under "cmp" (a list of another length
// is left as a whole; an entry in it that is no text reads as blank).
QString storedStart(const Json& stored, const fl::ToolField& row)
{
    if (row.id == fl::energyPriceId) {
        const Json& price = stored.get("pris");
        return price.isString() ? toQ(price.text) : toQ(row.initial);
    }
    const std::vector<std::string> ids = comparedIds();
    const Json& cmp = stored.get("cmp");
    const auto at = std::find(ids.begin(), ids.end(), row.id);
    if (cmp.isArray() && cmp.items.size() == ids.size() && at != ids.end())
        return storedText(cmp.items[static_cast<std::size_t>(at - ids.begin())]);
    return toQ(row.initial);
}

}  // namespace

EnergiPage::EnergiPage(PageHost* host)
    : ToolPage(host, "energi",
               QStringLiteral("Skriv apparaterne med effekt og brugstid. Elprisen svinger – skriv den pris, "
                              "opgaven (eller elregningen) giver."))
{
    const Json stored = dataStore().get(kEnergyKey, Json());

    // The price's row above the appliances, every other row in the comparison below them.
    const fl::ToolField& priceRow = fl::fieldOf(fl::energyFields, fl::energyPriceId);
    priceField = addToolField(card(), priceRow, storedStart(stored, priceRow));

    card()->addSection(QStringLiteral("Apparater"));
    table = new QTableWidget(0, 5, card());
    table->setObjectName(QStringLiteral("energiAppliances"));
    table->setHorizontalHeaderLabels({QStringLiteral("Apparat"), QStringLiteral("Effekt [W]"),
                                      QStringLiteral("Timer\npr. dag"), QStringLiteral("Dage"), QString()});
    table->verticalHeader()->hide();
    // Its cells are fields and buttons: Tab goes from one to the next and on out of the table.
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->setTabKeyNavigation(false);
    // The names take the room the numbers leave: each number column as wide as its heading, the
    // widest heading on two lines.
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table->installEventFilter(this);
    fitColumns();
    card()->layout->addWidget(table);

    addRowButton = makeButton(QStringLiteral("+ Tilføj apparat"), card());
    card()->layout->addWidget(addRowButton, 0, Qt::AlignLeft);
    // What is typed next goes into the new row's name, the table scrolled to it.
    connect(addRowButton, &QPushButton::clicked, this, [this] {
        addRow({QString(), QString(), QString(), "365"});
        const int last = table->rowCount() - 1;
        table->scrollTo(table->model()->index(last, 0));
        table->cellWidget(last, 0)->setFocus(Qt::OtherFocusReason);
    });
    fillRows(stored);

    card()->addSection(QStringLiteral("Sammenlign gammelt og nyt (besparelse)"));
    for (const fl::ToolField& row : fl::energyFields)
        if (row.id != fl::energyPriceId) compareFields.push_back(addToolField(card(), row, storedStart(stored, row)));

    // The sheet's text is written on the background work and the page goes to it once it is in:
    // its first layout, which plain Qt takes as long over, held the click's turn 45–63 ms.
    writeSheetInBackground();
    addButtons(QStringLiteral("Beregn"), false);
    // Tests find the parts by these names.
    nameParts({{priceField, "priceField"}, {addRowButton, "addRowButton"}, {primary(), "computeButton"}});
    for (ValueField* field : compareFields) field->setObjectName(QStringLiteral("compareField"));
}

void EnergiPage::fitColumns()
{
    // The delete buttons' column as wide as a button needs for its "×" (its heading is empty), and
    // each row as tall as a field needs for its text, in the fonts and padding the house style
    // gives them now.
    QPushButton button(QStringLiteral("×"));
    QLineEdit field;
    button.ensurePolished();
    field.ensurePolished();
    QHeaderView* header = table->horizontalHeader();
    const int digits = table->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 16;
    for (int c = 1; c < 4; ++c) header->resizeSection(c, std::max(header->sectionSizeHint(c), digits));
    header->resizeSection(4, std::max(header->sectionSizeHint(4), button.sizeHint().width()));
    table->verticalHeader()->setMinimumSectionSize(0);
    table->verticalHeader()->setDefaultSectionSize(std::max(field.sizeHint().height(), button.sizeHint().height()));
}

bool EnergiPage::eventFilter(QObject* watched, QEvent* event)
{
    // Queued: the header takes the new font only after this filter has run.
    const QEvent::Type type = event->type();
    if (watched == table && (type == QEvent::FontChange || type == QEvent::StyleChange || type == QEvent::Polish))
        QMetaObject::invokeMethod(
            this, [this] { fitColumns(); }, Qt::QueuedConnection);
    return Page::eventFilter(watched, event);
}

void EnergiPage::fillRows(const Json& stored)
{
    const Json& rows = stored.get("rows");
    if (!rows.isArray() || rows.items.empty()) {
        addRow({QStringLiteral("Køleskab"), "100", "24", "365"});
        addRow({QStringLiteral("LED-pære"), "8", "5", "365"});
        addRow({QStringLiteral("Elradiator"), "1000", "6", "120"});
        return;
    }
    for (const Json& row : rows.items) {
        if (table->rowCount() >= maxRows) break;  // an edited file may hold more than the page makes
        QStringList cells;
        for (std::size_t c = 0; c < 4; ++c)
            cells << (row.isArray() && c < row.items.size() ? storedText(row.items[c]) : QString());
        addRow(cells);
    }
}

void EnergiPage::addRow(const QStringList& cells)
{
    if (table->rowCount() >= maxRows) return;
    const int row = table->rowCount();
    table->insertRow(row);
    for (int c = 0; c < 4; ++c) {
        auto* edit = new QLineEdit(c < cells.size() ? cells[c] : QString(), table);
        edit->setCursorPosition(0);  // a name longer than its cell shows its start
        connect(edit, &QLineEdit::returnPressed, this, &EnergiPage::runFromKey);
        table->setCellWidget(row, c, edit);
    }
    QPushButton* remove = makeButton(QStringLiteral("×"), table);
    connect(remove, &QPushButton::clicked, this, [this, remove] { removeRowOf(remove); });
    table->setCellWidget(row, 4, remove);
    table->setMinimumHeight(std::min(38 * table->rowCount() + 40, 400));
    addRowButton->setEnabled(table->rowCount() < maxRows);
}

void EnergiPage::removeRowOf(QWidget* button)
{
    for (int r = 0; r < table->rowCount(); ++r) {
        if (table->cellWidget(r, 4) == button) {
            table->removeRow(r);
            break;
        }
    }
    addRowButton->setEnabled(table->rowCount() < maxRows);
}

ToolPage::Solve EnergiPage::readInputs()
{
    std::vector<fl::EnergyRow> rows;
    Json storedRows;
    storedRows.type = Json::Array;
    for (int r = 0; r < table->rowCount(); ++r) {
        std::array<std::string, 4> cells;
        for (int c = 0; c < 4; ++c)
            if (auto* edit = qobject_cast<QLineEdit*>(table->cellWidget(r, c))) cells[c] = toStd(edit->text());
        rows.push_back({cells[0], cells[1], cells[2], cells[3]});
        storedRows.items.push_back(stringArray({cells.begin(), cells.end()}));
    }
    const std::map<std::string, std::string> fields = fieldValues(card());

    std::vector<std::string> compared;
    for (const std::string& id : comparedIds()) compared.push_back(fields.count(id) ? fields.at(id) : std::string());
    Json state = Json::object();
    state["pris"] = Json(fields.count(fl::energyPriceId) ? fields.at(fl::energyPriceId) : std::string());
    state["rows"] = storedRows;
    state["cmp"] = stringArray(compared);
    dataStore().put(kEnergyKey, state);

    return [fields, rows] {
        fl::ToolOut out;
        fl::energySolve(out, fields, rows);
        return out;
    };
}

}  // namespace app
