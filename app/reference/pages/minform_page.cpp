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
#include "widgets/sheet_view.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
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

// A formula's name beside its box, in rich text where it has subscripts, wrapped where the
// column is narrower than the name. A click on it toggles the box, as a click on a box's own
// text does, and the box is the name's buddy for assistive technology. One in a row shown later
// reads its text when it is first shown: reading the names of every row held the first visit's
// turn too.
class FormulaName : public QLabel {
public:
    FormulaName(const QString& text, Qt::TextFormat format, QCheckBox* box, QWidget* parent, bool readNow)
        : QLabel(parent), box_(box), text_(readNow ? QString() : text)
    {
        // The format before the text: the label reads the text once.
        setTextFormat(format);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);  // where a rich name stands, in either format
        if (readNow) setText(text);
        setWordWrap(true);
        setTextInteractionFlags(Qt::NoTextInteraction);
        setCursor(Qt::PointingHandCursor);
        setBuddy(box);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        if (!text_.isEmpty()) setText(std::exchange(text_, QString()));
        QLabel::showEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) box_->click();
        QLabel::mouseReleaseEvent(event);
    }

private:
    QCheckBox* box_;
    QString text_;  // still to be read
};

// A topic's column: as wide as its longest line needs, or as the list is wide where that is
// less, the names then wrapped. Its rows are made a block at a time, each block as it is first
// shown: making every row's box and name held the first visit's turn. The lines not made yet are
// measured on two hidden boxes made as the rows' are.
class TopicColumn : public QWidget {
public:
    explicit TopicColumn(QWidget* parent) : QWidget(parent)
    {
        groupMeasure_ = new QCheckBox(this);
        setGroupLook(groupMeasure_);
        boxMeasure_ = new QCheckBox(this);
        for (QCheckBox* measure : {groupMeasure_, boxMeasure_}) {
            measure->setCursor(Qt::PointingHandCursor);
            measure->hide();
        }
    }

    // A group's box as every group's box looks.
    static void setGroupLook(QCheckBox* box)
    {
        QFont bold = box->font();
        bold.setWeight(QFont::Bold);
        box->setFont(bold);
    }

    void addHeading(QWidget* heading)
    {
        heading_ = heading;
        natural_ = -1;
    }
    void addGroupName(const QString& name)
    {
        groupNames_.push_back(name);
        natural_ = -1;
    }
    void addFormulaName(const QString& plain)
    {
        formulaNames_.push_back(plain);
        natural_ = -1;
    }
    // A block of rows, made and shown when its turn comes: Qt lays a hidden block out only once it
    // is shown, and a block shown lays out its parents once.
    void addLaterBlock(QWidget* block, std::function<void()> make)
    {
        block->hide();
        laterBlocks_.push_back({block, std::move(make)});
    }
    // The first rows wait with the later ones (the column's place in the list is not known yet).
    bool firstRowsWait() const { return shownBlocks_ == 0 && !laterBlocks_.empty() && firstWaits_; }
    void setFirstRowsWait() { firstWaits_ = true; }
    // The next block made and shown.
    void showNextBlock()
    {
        if (shownBlocks_ >= laterBlocks_.size()) return;
        Later& next = laterBlocks_[shownBlocks_++];
        if (next.make) std::exchange(next.make, nullptr)();
        next.block->show();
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

protected:
    // The names are measured again in a new font.
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) natural_ = -1;
        QWidget::changeEvent(event);
    }

private:
    struct Later {
        QWidget* block;
        std::function<void()> make;  // empty once made
    };
    // Measured once: each of the layout's questions measured every name of the column again.
    int naturalWidth() const
    {
        if (natural_ < 0) natural_ = measureNaturalWidth();
        return natural_;
    }
    int measureNaturalWidth() const
    {
        int width = heading_ ? heading_->sizeHint().width() : 0;
        for (const QString& name : groupNames_) {
            groupMeasure_->setText(name);
            width = std::max(width, groupMeasure_->sizeHint().width());
        }
        // A formula's name is a label in the column's font beside an empty box.
        const int beforeName = formulaIndent + boxMeasure_->sizeHint().width() + nameGap;
        const QFontMetrics metrics = fontMetrics();
        for (const QString& name : formulaNames_)
            width = std::max(width, beforeName + metrics.horizontalAdvance(name) + 2);
        return width;
    }

    QWidget* heading_ = nullptr;
    QCheckBox* groupMeasure_ = nullptr;
    QCheckBox* boxMeasure_ = nullptr;
    std::vector<QString> groupNames_;
    std::vector<QString> formulaNames_;
    std::vector<Later> laterBlocks_;
    std::size_t shownBlocks_ = 0;
    bool firstWaits_ = false;
    int room_ = QWIDGETSIZE_MAX;
    mutable int natural_ = -1;  // naturalWidth, once measured
};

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
    const std::size_t columnIndex = topicColumns.size();
    topicColumns.push_back(columnWidget);
    // Only the first column's first rows are surely in view.
    const bool firstRowsWait = columnIndex > 0;
    if (firstRowsWait) columnWidget->setFirstRowsWait();
    auto* column = new QVBoxLayout(columnWidget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    QLabel* heading = new QLabel(toQ(topic), columnWidget);
    setLook(heading, Look::subhead);
    column->addWidget(heading);
    columnWidget->addHeading(heading);
    auto* container = new QWidget(columnWidget);
    auto* blocks = new QVBoxLayout(container);
    blocks->setContentsMargins(0, 0, 0, 0);
    blocks->setSpacing(1);
    column->addWidget(container);

    // The rows in order: each group's box (no formula), then its formulas.
    std::vector<ListRow> rows;
    for (const auto& [name, formulas] : groups) {
        GroupBoxes group;
        group.name = toQ(name);
        for (const fl::Formula* formula : formulas) group.ids.push_back(formula->id);
        rows.push_back({groupBoxes.size(), nullptr});
        for (const fl::Formula* formula : formulas) {
            rows.push_back({groupBoxes.size(), formula});
            columnWidget->addFormulaName(plainTitle(*formula));
        }
        columnWidget->addGroupName(group.name);
        groupBoxes.push_back(std::move(group));
    }
    // The rows, one under the other a pixel apart, in blocks: the first column's first block made
    // with the page, every other block when it is first shown.
    for (std::size_t start = 0; start < rows.size();) {
        const std::size_t end = std::min(rows.size(), start + (start == 0 ? firstRows : rowsPerBlock));
        auto* block = new QWidget(container);
        auto* layout = new QVBoxLayout(block);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(1);
        blocks->addWidget(block);
        std::vector<ListRow> blockRows(rows.begin() + static_cast<std::ptrdiff_t>(start),
                                       rows.begin() + static_cast<std::ptrdiff_t>(end));
        auto make = [this, block, layout, blockRows = std::move(blockRows), first = start == 0] {
            for (const ListRow& row : blockRows) makeRow(row, block, layout, first);
        };
        if (start == 0 && !firstRowsWait)
            make();
        else
            columnWidget->addLaterBlock(block, std::move(make));
        start = end;
    }
    blocks->addStretch(1);
    return columnWidget;
}

// A row of the list made in its block: a group's box, or a formula's box with its name indented
// under it. Qt puts a widget made later into the focus chain after its block's, so Tab still
// follows the list's order.
void MinformPage::makeRow(const ListRow& row, QWidget* block, QVBoxLayout* rows, bool readNow)
{
    GroupBoxes& group = groupBoxes[row.group];
    if (!row.formula) {
        group.group = new GroupCheckBox(group.name, block);
        group.group->setCursor(Qt::PointingHandCursor);
        group.group->setTristate(true);
        TopicColumn::setGroupLook(group.group);
        group.group->setObjectName(QStringLiteral("groupBox"));
        rows->addWidget(group.group);
        setGroupState(row.group);
        connect(group.group, &QCheckBox::clicked, this, [this, index = row.group] { groupClicked(index); });
    } else {
        const fl::Formula& formula = *row.formula;
        const QString title = plainTitle(formula);
        auto* box = new QCheckBox(block);
        box->setCursor(Qt::PointingHandCursor);
        box->setAccessibleName(title);
        box->setChecked(selection.count(formula.id) > 0);
        // A name without subscripts is plain text: a rich label is laid out as a document, several
        // times as it is measured, and most names have none.
        const bool subscripts = subscriptMarkup(formula.title) != formula.title;
        auto* name = new FormulaName(subscripts ? richTitle(formula) : toQ(formula.title),
                                     subscripts ? Qt::RichText : Qt::PlainText, box, block, readNow);
        box->setObjectName(QStringLiteral("formulaBox:") + toQ(formula.id));
        name->setObjectName(QStringLiteral("formulaName:") + toQ(formula.id));
        // The group's formulas stand indented under it.
        auto* line = new QHBoxLayout;
        line->setContentsMargins(formulaIndent, 0, 0, 0);
        line->setSpacing(nameGap);
        line->addWidget(box, 0, Qt::AlignTop);
        line->addWidget(name, 1);
        rows->addLayout(line);
        formulaBoxes[formula.id] = box;
        connect(box, &QCheckBox::toggled, this,
                [this, id = formula.id, index = row.group](bool on) { formulaToggled(id, on, index); });
    }
}

// A group's box shows how many of its formulas the choice holds: none, some or all.
void MinformPage::setGroupState(std::size_t index)
{
    const GroupBoxes& group = groupBoxes[index];
    if (!group.group) return;
    const auto ticked = static_cast<std::size_t>(std::count_if(
        group.ids.begin(), group.ids.end(), [this](const std::string& id) { return selection.count(id); }));
    const QSignalBlocker blocker(group.group);
    group.group->setCheckState(ticked == 0                  ? Qt::Unchecked
                               : ticked == group.ids.size() ? Qt::Checked
                                                            : Qt::PartiallyChecked);
}

void MinformPage::formulaToggled(const std::string& id, bool on, std::size_t group)
{
    if (on)
        selection.insert(id);
    else
        selection.erase(id);
    setGroupState(group);
    draw();
}

void MinformPage::groupClicked(std::size_t index)
{
    const GroupBoxes& group = groupBoxes[index];
    const bool tick = group.group->checkState() != Qt::Unchecked;
    for (const std::string& id : group.ids) {
        if (tick)
            selection.insert(id);
        else
            selection.erase(id);
        if (const auto box = formulaBoxes.find(id); box != formulaBoxes.end()) {
            const QSignalBlocker blocker(box->second);
            box->second->setChecked(tick);
        }
    }
    setGroupState(index);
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
    for (std::size_t i = 0; i < groupBoxes.size(); ++i) setGroupState(i);
}

void MinformPage::onSettingsChanged()
{
    resultArea->view()->rebuild();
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
