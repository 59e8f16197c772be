#include "reference/pages/minform_page.h"

#include "core/html.h"
#include "core/json.h"
#include "core/palette.h"
#include "core/qt_convert.h"
#include "core/store.h"
#include "core/store_keys.h"
#include "core/strings.h"
#include "core/symbols.h"
#include "formulas/formula.h"
#include "formulas/lookups.h"
#include "reference/pages/guide_frame.h"
#include "reference/pages/minform_sheet.h"
#include "widgets/card.h"
#include "widgets/controls.h"
#include "widgets/flow_layout.h"
#include "widgets/page_host.h"
#include "widgets/page_utils.h"
#include "widgets/result_area.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace app {

namespace {

const char* const kFormulaSheetKey = "minform";
const char* const kFormulaSheetOptionsKey = "minform_opt";
const ReadStoreKeys formulaSheetKeys([] {
    return StoreKeys{{kFormulaSheetKey, readsArray}, {kFormulaSheetOptionsKey, readsObject}};
});

constexpr int listMaxHeight = 380;
// Rows of each topic's column laid out with the page, more than the list shows at once; the rest
// follow a block at a time from the event loop, as laying out every name held the first visit's
// turn over 100 ms.
constexpr int firstRows = 24;
constexpr int rowsPerBlock = 30;
constexpr int listHSpacing = 18;   // between the list's columns side by side
constexpr int listVSpacing = 10;   // between a column and one under it
constexpr int formulaIndent = 18;  // a group's formulas under its box
constexpr int nameGap = 6;         // between a formula's box and its name

// A group's box: a click on an unticked or partly ticked box ticks it, on a ticked box
// unticks it. Qt's own cycle would pass through "partly" on the way.
class GroupCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    void nextCheckState() override { setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked); }
};

// A formula's name beside its box, in rich text so that its subscripts show, wrapped where the
// column is narrower than the name. A click on it toggles the box, as a click on a box's own
// text does, and the box is the name's buddy for assistive technology. One in a row shown later
// reads its text when it is first shown: reading the names of every row held the first visit's
// turn too.
class FormulaName : public QLabel {
public:
    FormulaName(const QString& html, QCheckBox* box, QWidget* parent, bool readNow)
        : QLabel(parent), box_(box), html_(readNow ? QString() : html)
    {
        // The format before the text: the label reads the text once.
        setTextFormat(Qt::RichText);
        if (readNow) setText(html);
        setWordWrap(true);
        setTextInteractionFlags(Qt::NoTextInteraction);
        setCursor(Qt::PointingHandCursor);
        setBuddy(box);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        if (!html_.isEmpty()) setText(std::exchange(html_, QString()));
        QLabel::showEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) box_->click();
        QLabel::mouseReleaseEvent(event);
    }

private:
    QCheckBox* box_;
    QString html_;  // still to be read
};

// A topic's column: as wide as its longest line needs, or as the list is wide where that is
// less, the names then wrapped.
class TopicColumn : public QWidget {
public:
    using QWidget::QWidget;

    void addName(QCheckBox* box, QLabel* name, const QString& plain) { names_.push_back({box, name, plain}); }
    void addLine(QWidget* line) { lines_.push_back(line); }
    // A block of rows shown after the first: Qt lays a hidden block out only once it is shown, and
    // a block shown lays out its parents once. The column keeps the width of all its rows.
    void addLaterBlock(QWidget* block)
    {
        block->hide();
        laterBlocks_.push_back(block);
    }
    // The first rows wait with the later ones (the column's place in the list is not known yet).
    bool firstRowsWait() const { return shownBlocks_ == 0 && !laterBlocks_.empty() && firstWaits_; }
    void setFirstRowsWait() { firstWaits_ = true; }
    // The next block shown.
    void showNextBlock()
    {
        if (shownBlocks_ < laterBlocks_.size()) laterBlocks_[shownBlocks_++]->show();
    }
    bool whole() const { return shownBlocks_ == laterBlocks_.size(); }
    // The first block counted.
    std::size_t blocksShown() const { return shownBlocks_ + (firstWaits_ ? 0 : 1); }
    void setRoom(int width)
    {
        if (width == room_) return;
        room_ = width;
        updateGeometry();
    }
    QSize sizeHint() const override
    {
        const int width = std::min(naturalWidth(), room_);
        return {width, layout()->hasHeightForWidth() ? layout()->heightForWidth(width) : layout()->sizeHint().height()};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    struct Name {
        QCheckBox* box;
        QLabel* label;
        QString plain;
    };
    int naturalWidth() const
    {
        int width = 0;
        for (const QWidget* line : lines_) width = std::max(width, line->sizeHint().width());
        for (const Name& name : names_)
            width = std::max(width, formulaIndent + name.box->sizeHint().width() + nameGap +
                                        name.label->fontMetrics().horizontalAdvance(name.plain) + 2);
        return width;
    }

    std::vector<Name> names_;
    std::vector<QWidget*> lines_;
    std::vector<QWidget*> laterBlocks_;
    std::size_t shownBlocks_ = 0;
    bool firstWaits_ = false;
    int room_ = QWIDGETSIZE_MAX;
};

Qt::CheckState groupState(const std::vector<QCheckBox*>& boxes)
{
    std::size_t ticked = 0;
    for (const QCheckBox* box : boxes)
        if (box->isChecked()) ++ticked;
    if (ticked == 0) return Qt::Unchecked;
    return ticked == boxes.size() ? Qt::Checked : Qt::PartiallyChecked;
}

void setGroupState(QCheckBox* group, const std::vector<QCheckBox*>& formulas)
{
    const QSignalBlocker blocker(group);
    group->setCheckState(groupState(formulas));
}

QString richTitle(const fl::Formula& formula)
{
    return toQ(subscriptMarkup(htmlEscape(formula.title)));
}

QString plainTitle(const fl::Formula& formula)
{
    return toQ(withoutTags(subscriptMarkup(formula.title)));
}

// Open formulas of a topic by group ("Andet" for none), the groups in order of first use.
std::vector<std::pair<std::string, std::vector<const fl::Formula*>>> topicGroups(const std::string& topic)
{
    std::vector<std::pair<std::string, std::vector<const fl::Formula*>>> groups;
    for (const fl::Formula& formula : fl::formulas()) {
        if (formula.topic != topic || !fl::isFormulaOpen(formula)) continue;
        const std::string name = formula.group.empty() ? "Andet" : formula.group;
        auto found = std::find_if(groups.begin(), groups.end(), [&name](const auto& g) { return g.first == name; });
        if (found == groups.end()) {
            groups.push_back({name, {}});
            found = groups.end() - 1;
        }
        found->second.push_back(&formula);
    }
    return groups;
}

}  // namespace

MinformPage::MinformPage(PageHost* pageHost) : Page(nullptr), host(pageHost)
{
    readStoredChoice();
    Card* header = addGuideHeader(this, QStringLiteral("Hjælp"), QStringLiteral("Min formelsamling"),
                                  QStringLiteral("Sæt flueben ved de formler, du vil have med. Nedenfor ser du din "
                                                 "formelsamling – tryk \"Hent som PDF\" for at gemme den. Valget "
                                                 "huskes."));
    addOptionRow(header, header->layout);
    addFormulaList(header, header->layout);

    resultArea = new ResultArea(host, QStringLiteral("Min formelsamling"), this);
    resultArea->forcePdf = true;
    addWidget(resultArea, 1);

    // Tests find the parts by these names.
    nameParts({{selectAllButton, "selectAllButton"},
               {selectNoneButton, "selectNoneButton"},
               {formsBox, "formsBox"},
               {legendBox, "legendBox"},
               {listArea, "listArea"},
               {resultArea, "resultArea"}});

    connect(selectAllButton, &QPushButton::clicked, this, [this] { selectAll(); });
    connect(selectNoneButton, &QPushButton::clicked, this, [this] { selectNone(); });
    connect(formsBox, &QCheckBox::toggled, this, [this](bool on) {
        showForms = on;
        draw();
    });
    connect(legendBox, &QCheckBox::toggled, this, [this](bool on) {
        showLegend = on;
        draw();
    });
    draw();
}

Page* MinformPage::make(PageHost* host)
{
    return new MinformPage(host);
}

void MinformPage::readStoredChoice()
{
    const Json stored = dataStore().get(kFormulaSheetKey, Json());
    if (stored.isNull()) {
        selection.insert(defaultMinformIds().begin(), defaultMinformIds().end());
    } else if (stored.isArray()) {
        for (const Json& item : stored.items) selection.insert(item.isString() ? item.text : std::string());
    }
    const Json options = dataStore().get(kFormulaSheetOptionsKey, Json());
    if (!options.isNull()) {
        showForms = options.get("forms").boolOr(true);
        showLegend = options.get("legend").boolOr(true);
    }
}

void MinformPage::addOptionRow(QWidget* card, QBoxLayout* column)
{
    // The options wrap onto further rows in a narrow window.
    auto* rowHolder = new QWidget(card);
    auto* row = new FlowLayout(rowHolder, 8, 6);
    row->setContentsMargins(0, 0, 0, 0);
    selectAllButton = makeButton(QStringLiteral("Vælg alle"), card);
    selectNoneButton = makeButton(QStringLiteral("Fravælg alle"), card);
    formsBox = new QCheckBox(QStringLiteral("Vis alle omskrivninger"), card);
    formsBox->setCursor(Qt::PointingHandCursor);
    formsBox->setChecked(showForms);
    legendBox = new QCheckBox(QStringLiteral("Forklar symbolerne"), card);
    legendBox->setCursor(Qt::PointingHandCursor);
    legendBox->setChecked(showLegend);
    row->addWidget(selectAllButton);
    row->addWidget(selectNoneButton);
    row->addWidget(formsBox);
    row->addWidget(legendBox);
    column->addWidget(rowHolder);
}

void MinformPage::addFormulaList(QWidget* card, QBoxLayout* column)
{
    listArea = new QScrollArea(card);
    listArea->setWidgetResizable(true);
    listArea->setMaximumHeight(listMaxHeight);
    styleList();
    auto* list = new QWidget(listArea);
    auto* flow = new FlowLayout(list, listHSpacing, listVSpacing);
    flow->setContentsMargins(8, 8, 8, 8);
    flow->setRowAlignment(Qt::AlignTop);  // columns of different lengths start on one line
    for (const std::string& topic : {fl::topicElLaere, fl::topicTrefaset, fl::topicMatematik})
        if (QWidget* topicWidget = topicColumn(topic, list)) flow->addWidget(topicWidget);
    listArea->setWidget(list);
    // The columns learn the list's width from its view.
    listArea->viewport()->installEventFilter(this);
    column->addWidget(listArea);
    QTimer::singleShot(0, this, [this] { showMoreRows(); });
}

// The next block of rows of the column that shows the fewest, one block a turn (a block of each
// column in one turn held it as long as the page's own first turn); again from the event loop until
// the list is whole.
void MinformPage::showMoreRows()
{
    TopicColumn* next = nullptr;
    for (QWidget* topic : topicColumns) {
        auto* column = static_cast<TopicColumn*>(topic);
        if (!column->whole() && (!next || column->blocksShown() < next->blocksShown())) next = column;
    }
    if (!next) return;
    next->showNextBlock();
    QTimer::singleShot(0, this, [this] { showMoreRows(); });
}

bool MinformPage::eventFilter(QObject* watched, QEvent* event)
{
    if (listArea && watched == listArea->viewport() && event->type() == QEvent::Resize) {
        const QMargins margins = listArea->widget()->layout()->contentsMargins();
        const int room = listArea->viewport()->width() - margins.left() - margins.right();
        for (QWidget* column : topicColumns) static_cast<TopicColumn*>(column)->setRoom(room);
        showFirstRowsInView(room);
    }
    return Page::eventFilter(watched, event);
}

// The first rows of each column whose top the list shows at once, placed as the list's flow places
// the columns at this width; the columns further down get theirs from the event loop with the later
// rows. Laying out every column's first rows held the first visit's turn, where in a narrow window
// the list shows only the first column.
void MinformPage::showFirstRowsInView(int room)
{
    int x = 0, y = 0, rowHeight = 0;
    for (QWidget* widget : topicColumns) {
        auto* column = static_cast<TopicColumn*>(widget);
        const int width = column->sizeHint().width();
        if (x > 0 && x + width > room) {
            x = 0;
            y += rowHeight + listVSpacing;
            rowHeight = 0;
        }
        if (y >= listMaxHeight) return;
        if (column->firstRowsWait()) column->showNextBlock();
        x += width + listHSpacing;
        rowHeight = std::max(rowHeight, column->sizeHint().height());
    }
}

// The topic's column of groups, or null when no formula of the topic is open.
QWidget* MinformPage::topicColumn(const std::string& topic, QWidget* parent)
{
    const auto groups = topicGroups(topic);
    if (groups.empty()) return nullptr;
    auto* columnWidget = new TopicColumn(parent);
    topicColumns.push_back(columnWidget);
    // Only the first column's first rows are surely in view.
    const bool firstRowsWait = topicColumns.size() > 1;
    if (firstRowsWait) columnWidget->setFirstRowsWait();
    auto* column = new QVBoxLayout(columnWidget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    QLabel* heading = new QLabel(toQ(topic), columnWidget);
    setLook(heading, Look::subhead);
    column->addWidget(heading);
    columnWidget->addLine(heading);
    auto* container = new QWidget(columnWidget);
    auto* blocks = new QVBoxLayout(container);
    blocks->setContentsMargins(0, 0, 0, 0);
    blocks->setSpacing(1);
    column->addWidget(container);
    // The rows, one under the other a pixel apart, in blocks: the first shown with the page.
    QWidget* block = nullptr;
    QVBoxLayout* rows = nullptr;
    int rowsInBlock = 0;
    const auto nextRow = [&]() -> QWidget* {
        if (!block || rowsInBlock == (blocks->count() == 1 ? firstRows : rowsPerBlock)) {
            block = new QWidget(container);
            rows = new QVBoxLayout(block);
            rows->setContentsMargins(0, 0, 0, 0);
            rows->setSpacing(1);
            blocks->addWidget(block);
            if (blocks->count() > 1 || firstRowsWait) columnWidget->addLaterBlock(block);
            rowsInBlock = 0;
        }
        ++rowsInBlock;
        return block;
    };

    for (const auto& [name, formulas] : groups) {
        const std::size_t index = groupBoxes.size();
        GroupBoxes group;
        group.group = new GroupCheckBox(toQ(name), nextRow());
        group.group->setCursor(Qt::PointingHandCursor);
        group.group->setTristate(true);
        QFont bold = group.group->font();
        bold.setWeight(QFont::Bold);
        group.group->setFont(bold);
        group.group->setObjectName(QStringLiteral("groupBox"));
        rows->addWidget(group.group);
        columnWidget->addLine(group.group);
        for (const fl::Formula* formula : formulas) {
            const QString title = plainTitle(*formula);
            QWidget* holder = nextRow();
            auto* box = new QCheckBox(holder);
            box->setCursor(Qt::PointingHandCursor);
            box->setAccessibleName(title);
            box->setChecked(selection.count(formula->id) > 0);
            auto* name = new FormulaName(richTitle(*formula), box, holder, blocks->count() == 1);
            box->setObjectName(QStringLiteral("formulaBox:") + toQ(formula->id));
            name->setObjectName(QStringLiteral("formulaName:") + toQ(formula->id));
            // The group's formulas stand indented under it.
            auto* line = new QHBoxLayout;
            line->setContentsMargins(formulaIndent, 0, 0, 0);
            line->setSpacing(nameGap);
            line->addWidget(box, 0, Qt::AlignTop);
            line->addWidget(name, 1);
            rows->addLayout(line);
            columnWidget->addName(box, name, title);
            formulaBoxes[formula->id] = box;
            group.formulas.push_back(box);
            group.ids.push_back(formula->id);
            connect(box, &QCheckBox::toggled, this,
                    [this, id = formula->id, index](bool on) { formulaToggled(id, on, index); });
        }
        setGroupState(group.group, group.formulas);
        connect(group.group, &QCheckBox::clicked, this, [this, index] { groupClicked(index); });
        groupBoxes.push_back(std::move(group));
    }
    blocks->addStretch(1);
    return columnWidget;
}

void MinformPage::formulaToggled(const std::string& id, bool on, std::size_t group)
{
    if (on)
        selection.insert(id);
    else
        selection.erase(id);
    setGroupState(groupBoxes[group].group, groupBoxes[group].formulas);
    draw();
}

void MinformPage::groupClicked(std::size_t index)
{
    const GroupBoxes& group = groupBoxes[index];
    const bool tick = group.group->checkState() != Qt::Unchecked;
    for (std::size_t i = 0; i < group.formulas.size(); ++i) {
        if (tick)
            selection.insert(group.ids[i]);
        else
            selection.erase(group.ids[i]);
        const QSignalBlocker blocker(group.formulas[i]);
        group.formulas[i]->setChecked(tick);
    }
    setGroupState(group.group, group.formulas);
    draw();
}

void MinformPage::selectAll()
{
    for (const fl::Formula& formula : fl::formulas())
        if (fl::isFormulaOpen(formula)) selection.insert(formula.id);
    updateAllBoxes();
    draw();
}

void MinformPage::selectNone()
{
    selection.clear();
    updateAllBoxes();
    draw();
}

void MinformPage::updateAllBoxes()
{
    for (const auto& [id, box] : formulaBoxes) {
        const QSignalBlocker blocker(box);
        box->setChecked(selection.count(id) > 0);
    }
    for (const GroupBoxes& group : groupBoxes) setGroupState(group.group, group.formulas);
}

void MinformPage::onSettingsChanged()
{
    draw();
}

void MinformPage::onThemeChanged()
{
    styleList();
}

void MinformPage::styleList()
{
    setLook(listArea, Look::list);
}

void MinformPage::draw()
{
    Json ids = Json();
    ids.arr();
    for (const std::string& id : selection) ids.arr().push_back(Json(id));
    dataStore().put(kFormulaSheetKey, ids);
    Json options = Json::object();
    options["forms"] = Json(showForms);
    options["legend"] = Json(showLegend);
    dataStore().put(kFormulaSheetOptionsKey, options);
    resultArea->show([selection = selection, forms = showForms, legend = showLegend] {
        return minformSheetHtml(selection, forms, legend);
    });
}

}  // namespace app
