// The panels of the circuit page that show the current circuit: the editing bar under the
// drawing, the source fields and the component table. All of it is rebuilt by every render.

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QPushButton>
#include <QTableWidget>
#include <QValidator>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "circuit/model/cell_values.h"
#include "circuit/model/circuit.h"
#include "circuit/model/circuit_edit.h"
#include "circuit/model/circuit_json.h"
#include "circuit/model/var_names.h"
#include "circuit/pages/circuit_editor.h"
#include "circuit/pages/kreds_page.h"
#include "core/html.h"
#include "core/palette.h"
#include "core/qt_convert.h"
#include "core/strings.h"
#include "core/symbols.h"
#include "core/theme.h"
#include "engine/eval_input.h"
#include "widgets/controls.h"
#include "widgets/flow_layout.h"
#include "widgets/page_utils.h"
#include "widgets/value_field.h"

namespace app {

namespace {

struct SourceRow {
    const char* id;
    const char* key;
    const char* desc;
    const char* unit;
    int shown;  // 0 always, 1 alternating current only, 2 direct current only
};

const SourceRow kSourceRows[] = {
    {"U", "U", "Kildespænding", "V", 0},
    {"f", "f", "Frekvens", "Hz", 1},
    {"I", "I", "Samlet strøm (kun hvis den er givet)", "A", 0},
    {"P_tot", "P", "Samlet effekt (kun hvis den er givet)", "W", 2},
    {"R_tot", "R", "Samlet modstand (kun hvis den er givet)", "Ω", 2},
    {"Z", "Z", "Samlet impedans (kun hvis den er givet)", "Ω", 1},
    {"P", "P", "Aktiv effekt (kun hvis den er givet)", "W", 1},
    {"cosphi", "cos", "Effektfaktor cos φ (kun hvis den er givet eller ønsket – fx 0,9 ved kompensering)", "", 1},
};

const char* const kMeterHint =
    "Målere er ideelle, hvis \"indre R\" står tomt (amperemeteret har ingen modstand, voltmeteret trækker "
    "ingen strøm). Skriv hvad måleren viser, hvis opgaven fortæller det – så kan programmet regne baglæns ud "
    "fra det.";
const char* const kCoilHint =
    "En rigtig spole har både reaktans X<sub>L</sub> og en ohmsk modstand (tab i kobbertråden). Skriv spolens "
    "egen modstand i kolonnen \"Egen R\" – lad den stå tom for en ideel spole, eller skriv <b>?</b> hvis den er "
    "ukendt og skal findes.";

// The text field of a node that a table cell edits, by its circuit-JSON key.
std::string& nodeField(fl::CNode& node, const std::string& key)
{
    if (key == "v") return node.value;
    if (key == "r") return node.ownR;
    if (key == "U") return node.knownU;
    if (key == "I") return node.knownI;
    if (key == "P") return node.knownP;
    return node.knownR;
}

// Marks a cell that does not read one way and says why in its tooltip, in the words a solve
// refuses it with: one that cannot be read or is typed in another unit, or one that reads two
// ways ("4.700": 4,7 or 4 700), which asks which. Blank, "?" as an own resistance and a
// reference such as "=R1" are no values to read.
void markCell(QLineEdit* edit, const fl::CNodePtr& node, const std::string& key, const std::string& text)
{
    const std::string t = trim(text);
    const bool noValue = t.empty() || (key == "r" && t == "?") || !fl::equalRef(t).empty();
    const std::string said =
        noValue ? "" : fl::cellReadingProblem(readQuantity(t, fl::cellUnit(*node, key)), fl::cellVarName(node, key));
    setTone(edit, said.empty() ? Tone::none : Tone::bad);
    edit->setToolTip(said.empty() ? QString() : toQ(said));
}

// Keeps a text within what a stored circuit may hold, and hands on the whole text it cut: Qt's
// own length limit cuts a paste without a word.
class CircuitTextLimit : public QValidator {
public:
    CircuitTextLimit(QObject* parent, std::function<void(const QString&)> cut)
        : QValidator(parent), cut_(std::move(cut))
    {
    }
    State validate(QString& input, int& pos) const override
    {
        int keep = static_cast<int>(fl::maxCircuitTextChars);
        if (input.size() <= keep) return Acceptable;
        const QString whole = input;
        if (input.at(keep - 1).isHighSurrogate()) --keep;  // never half a character
        input.truncate(keep);
        pos = std::min(pos, keep);
        cut_(whole);
        return Acceptable;
    }

private:
    std::function<void(const QString&)> cut_;
};

// The notice for a text cut to the limit, naming the field and quoting what was typed.
std::string cutTextMessage(const std::string& name, const QString& typed)
{
    return htmlMessageBox("Feltet for " + htmlValueSpan(name) + " tager højst " +
                              intToString(static_cast<int>(fl::maxCircuitTextChars)) +
                              " tegn, så resten kom ikke med (du skrev " + htmlAttrEscape(toStd(typed)) + ").",
                          true);
}

std::string kindName(const std::string& kind)
{
    const auto found = fl::kindNames.find(kind);
    return found == fl::kindNames.end() ? kind : found->second;
}

QTableWidgetItem* fixedItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

QTableWidgetItem* dashItem()
{
    QTableWidgetItem* item = fixedItem(QString::fromUtf8("—"));
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

enum class Column { Name, Type, Value, OwnR, KnownU, KnownI, KnownP };

}  // namespace

namespace {

// A button with this text among the holder's children that is not one of the old ones, or null.
QPushButton* newButtonNamed(QWidget* holder, const QString& text, const QList<QPushButton*>& old)
{
    for (QPushButton* b : holder->findChildren<QPushButton*>())
        if (b->text() == text && !old.contains(b)) return b;
    return nullptr;
}

}  // namespace

void KredsPage::render()
{
    fl::Circuit& c = fl::currentCircuit();
    const bool ac = c.mode == fl::CircuitMode::ac;
    // A focused cell of the table is about to go: the new one in its row and column takes the focus.
    int focusRow = -1, focusColumn = -1;
    if (QWidget* focus = QApplication::focusWidget(); focus && componentTable->viewport()->isAncestorOf(focus)) {
        const QModelIndex cell =
            componentTable->indexAt(focus->mapTo(componentTable->viewport(), focus->rect().center()));
        focusRow = cell.row();
        focusColumn = cell.column();
    }
    // A focused button of the bar or the table is about to go: its holder keeps the focus
    // meanwhile, so the focus does not move on down the page and scroll it away.
    QWidget* holder = nullptr;
    QString focusedText;
    QList<QPushButton*> oldButtons;
    if (auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget())) {
        for (QWidget* h : {editBar, static_cast<QWidget*>(componentTable)})
            if (h->isAncestorOf(focused)) holder = h;
        if (holder) {
            focusedText = focused->text();
            oldButtons = holder->findChildren<QPushButton*>();
            holder->setFocus(Qt::OtherFocusReason);
        }
    }
    circuitEditor->refresh();
    const bool hasMembers = c.root && !c.root->children.empty();
    circuitEditor->setVisible(hasMembers);
    emptyHint->setVisible(!hasMembers);
    renderEditBar(ac);
    renderSourceFields(ac);
    renderTable(ac);
    noteShownCircuit();
    if (focusRow >= 0)
        if (QWidget* cell = componentTable->cellWidget(focusRow, focusColumn);
            cell && cell->focusPolicy() != Qt::NoFocus &&
            (QApplication::focusWidget() == this || !QApplication::focusWidget()))
            cell->setFocus(Qt::OtherFocusReason);
    if (!holder || QApplication::focusWidget() != holder) return;
    // The same button again; without one (a part deleted, a group chosen) the page keeps it.
    if (QPushButton* again = newButtonNamed(holder, focusedText, oldButtons))
        again->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

QPushButton* KredsPage::addButton(const QString& label, const std::string& command, const std::string& kind, Look look,
                                  const QString& tooltip)
{
    QPushButton* button = makeButton(label, editBar);
    setLook(button, look);
    if (!tooltip.isEmpty()) button->setToolTip(tooltip);
    editLayout->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this, command, kind] {
        const std::string refusal = fl::editCircuit(command, kind);
        if (!refusal.empty()) {
            showNotice(htmlMessageBox(refusal, true));
            return;
        }
        fl::saveCurrentCircuit();
        render();
    });
    return button;
}

void KredsPage::renderEditBar(bool ac)
{
    clearLayout(editLayout, editBar);
    const fl::Circuit& c = fl::currentCircuit();
    std::pair<fl::CNodePtr, fl::CNodePtr> found;
    const bool chosen = !c.sel.empty() && fl::findSelected(c, c.sel, &found);
    chooseHint->setVisible(!chosen);
    // The bar stays, empty and flat, to hold the focus while it is rebuilt.
    editLayout->setContentsMargins(0, chosen ? 4 : 0, 0, chosen ? 4 : 0);
    if (!chosen) return;
    const fl::CNodePtr& node = found.first;
    const fl::CNodePtr& parent = found.second;
    const bool isRoot = !parent;
    std::string what;
    if (isRoot)
        what = "hele kredsen";
    else if (node->isGroup)
        what = (node->kind == "P" ? "parallelgruppe " : "seriegruppe ") + node->name;
    else
        what = symbolHtml(node->name) + " (" + toLowerAscii(kindName(node->kind)) + ")";
    auto* label = new QLabel(toQ("Valgt: <b>" + what + "</b>"), editBar);
    label->setTextFormat(Qt::RichText);
    editLayout->addWidget(label);

    const std::vector<std::string> kinds = ac ? std::vector<std::string>{"R", "L", "C"} : std::vector<std::string>{"R"};
    const bool canParallel = !isRoot || !node->children.empty();
    for (const std::string& kind : kinds)
        addButton(toQ("+ " + kindName(kind) + " i serie"), "ser", kind, Look::plain, QString());
    if (canParallel)
        for (const std::string& kind : kinds)
            addButton(toQ("+ " + kindName(kind) + " parallelt"), "par", kind, Look::plain, QString());
    addButton(QStringLiteral("+ Amperemeter i serie"), "ser", "A", Look::plain,
              QString::fromUtf8("Måler strømmen – sættes i serie"));
    if (canParallel)
        addButton(QStringLiteral("+ Voltmeter parallelt"), "par", "V", Look::plain,
                  QString::fromUtf8("Måler spændingen – sættes parallelt"));
    if (parent && parent->id != "root")
        addButton(QString::fromUtf8("Vælg gruppen udenom"), "up", "", Look::plain, QString());
    QPushButton* remove = addButton(QStringLiteral("Slet"), "del", "", Look::danger, QString());
    // As tall as the buttons beside it, so its text stands on their line.
    label->setMinimumHeight(remove->sizeHint().height());
}

void KredsPage::renderSourceFields(bool ac)
{
    clearLayout(sourceLayout, sourceBox);
    const fl::Circuit& c = fl::currentCircuit();
    for (const SourceRow& row : kSourceRows) {
        if ((row.shown == 1 && !ac) || (row.shown == 2 && ac)) continue;
        const std::string key = row.key;
        const auto value = c.src.find(key);
        auto* field = new ValueField(QString::fromUtf8(row.id), row.desc, row.unit,
                                     value == c.src.end() ? QString() : toQ(value->second), sourceBox);
        limitCircuitText(field->edit, row.id);
        field->readsUnit = true;
        sourceLayout->addWidget(field);
        connect(field, &ValueField::changed, this, [this, field, key] {
            fl::currentCircuit().src[key] = toStd(field->edit->text());
            fl::saveCurrentCircuit();
            noteShownCircuit();
        });
        connect(field, &ValueField::changed, circuitEditor, [this, key] {
            if (key == "U" || key == "f" || key == "I") circuitEditor->refresh();
        });
        connect(field, &ValueField::enterPressed, this, [this] { compute(); });
    }
}

void KredsPage::renderTable(bool ac)
{
    const fl::Circuit& c = fl::currentCircuit();
    std::vector<fl::CNodePtr> nodes;
    bool hasMeter = false;
    fl::forEachNode(c.root, [&](const fl::CNodePtr& node) {
        if (node->id == "root") return;
        nodes.push_back(node);
        hasMeter = hasMeter || fl::isMeter(node);
    });

    std::vector<Column> columns{Column::Name, Column::Type, Column::Value};
    QStringList headers{QStringLiteral("Navn"), QStringLiteral("Type"),
                        QString::fromUtf8(hasMeter ? "Værdi / måler viser" : "Værdi")};
    if (ac || hasMeter) {
        columns.push_back(Column::OwnR);
        headers << QString::fromUtf8(ac ? "Egen R [Ω]" : "Målerens indre R [Ω]");
    }
    columns.push_back(Column::KnownU);
    columns.push_back(Column::KnownI);
    headers << QStringLiteral("Kendt U [V]") << QStringLiteral("Kendt I [A]");
    if (!ac) {
        columns.push_back(Column::KnownP);
        headers << QStringLiteral("Kendt P [W]");
    }

    componentTable->clear();
    componentTable->setRowCount(0);
    componentTable->setColumnCount(static_cast<int>(columns.size()));
    componentTable->setHorizontalHeaderLabels(headers);
    // Every column takes what its head and cells need, the last one the rest; a narrow window
    // scrolls the table sideways rather than cutting its heads.
    componentTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    componentTable->horizontalHeader()->setStretchLastSection(true);
    componentTable->setRowCount(static_cast<int>(nodes.size()));

    for (int row = 0; row < static_cast<int>(nodes.size()); ++row) {
        const fl::CNodePtr& node = nodes[static_cast<std::size_t>(row)];
        const bool meter = fl::isMeter(node);
        const bool group = node->isGroup;
        // An edit cell, or a dash where the node has no such field.
        auto cell = [&](int col, const char* key, const QString& placeholder, bool editable) {
            if (!editable) {
                componentTable->setItem(row, col, dashItem());
                return;
            }
            QLineEdit* edit = makeCellEdit(node, key, placeholder);
            componentTable->setCellWidget(row, col, edit);
        };
        for (int col = 0; col < static_cast<int>(columns.size()); ++col) {
            switch (columns[static_cast<std::size_t>(col)]) {
            case Column::Name:
                componentTable->setCellWidget(row, col, makeNameButton(node, c.sel));
                break;
            case Column::Type:
                componentTable->setItem(row, col, fixedItem(toQ(kindName(node->kind))));
                break;
            case Column::Value:
                if (group)
                    cell(col, "R", QStringLiteral("R [Ω]"), !ac);
                else if (meter)
                    cell(col, "v", toQ("viser (kendt) [" + node->kind + "]"), true);
                else
                    cell(col, "v", toQ(fl::kindUnits.count(node->kind) ? fl::kindUnits.at(node->kind) : ""), true);
                break;
            case Column::OwnR:
                cell(col, "r", QStringLiteral("tom = ideel"), meter || (ac && node->kind == "L"));
                break;
            case Column::KnownU:
                cell(col, "U", QString(), !meter && !(group && ac));
                break;
            case Column::KnownI:
                cell(col, "I", QString(), !meter && !(group && ac));
                break;
            case Column::KnownP:
                cell(col, "P", QString(), !meter);
                break;
            }
        }
    }
    componentTable->resizeRowsToContents();
    componentTable->setMinimumHeight(std::min(38 * static_cast<int>(nodes.size()) + 40, 600));
    // Once its columns have their new widths.
    QMetaObject::invokeMethod(
        this, [this] { showTableStart(); }, Qt::QueuedConnection);

    std::string hint = hasMeter ? std::string(kMeterHint) : std::string();
    if (ac) hint += (hint.empty() ? "" : " ") + std::string(kCoilHint);
    tableHint->setText(toQ(hint));
    tableHint->setVisible(!hint.empty());
}

void KredsPage::showTableStart()
{
    QWidget* focus = QApplication::focusWidget();
    if (focus && componentTable->viewport()->isAncestorOf(focus)) {
        const QModelIndex cell =
            componentTable->indexAt(focus->mapTo(componentTable->viewport(), focus->rect().center()));
        if (cell.isValid()) {
            componentTable->scrollTo(cell);
            return;
        }
    }
    componentTable->horizontalScrollBar()->setValue(0);
}

bool KredsPage::eventFilter(QObject* watched, QEvent* event)
{
    if (componentTable && watched == componentTable->viewport() && event->type() == QEvent::Resize)
        QMetaObject::invokeMethod(
            this, [this] { showTableStart(); }, Qt::QueuedConnection);
    return Page::eventFilter(watched, event);
}

void KredsPage::limitCircuitText(QLineEdit* edit, const std::string& name)
{
    edit->setValidator(new CircuitTextLimit(edit, [this, name](const QString& typed) {
        try {
            showNotice(cutTextMessage(name, typed));
        } catch (const std::exception&) {
            // the cell keeps what fits either way
        }
    }));
}

QPushButton* KredsPage::makeNameButton(const fl::CNodePtr& node, const std::string& selected)
{
    const std::string text =
        node->isGroup ? node->name : replaceAll(replaceAll(symbolHtml(node->name), "<sub>", ""), "</sub>", "");
    QPushButton* button = makeButton(toQ(text), componentTable);
    setLook(button, Look::link);
    button->setFont(formulaFont(11));
    if (node->id == selected) setLookState(button, LookState::chosen, true);
    const std::string id = node->id;
    connect(button, &QPushButton::clicked, this, [this, id] { selectNode(id); });
    return button;
}

QLineEdit* KredsPage::makeCellEdit(const fl::CNodePtr& node, const std::string& key, const QString& placeholder)
{
    auto* edit = new QLineEdit(componentTable);
    limitCircuitText(edit, fl::cellVarName(node, key));  // what a stored circuit may hold
    edit->setPlaceholderText(placeholder);
    edit->setText(toQ(nodeField(*node, key)));
    markCell(edit, node, key, nodeField(*node, key));
    // The node itself, not a pointer into the tree's storage: a render replaces every cell, and
    // an open or paste replaces the tree while a cell may still be waiting for deletion.
    const std::weak_ptr<fl::CNode> weak = node;
    connect(edit, &QLineEdit::textChanged, this, [this, edit, weak, key](const QString& text) {
        const fl::CNodePtr target = weak.lock();
        if (!target) return;
        const std::string typed = toStd(text);
        nodeField(*target, key) = typed;
        markCell(edit, target, key, typed);
        fl::saveCurrentCircuit();
        noteShownCircuit();
        if (key == "v" || key == "r") circuitEditor->refresh();
    });
    connect(edit, &QLineEdit::returnPressed, this, [this] { compute(); });
    return edit;
}

}  // namespace app
