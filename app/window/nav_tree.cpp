// The sidebar: search field and navigation tree, its sections' open states, and its hits.

#include "window/main_window.h"

#include "core/house_style.h"
#include "core/html.h"
#include "core/palette.h"
#include "core/qt_convert.h"
#include "core/store.h"
#include "core/store_keys.h"
#include "core/strings.h"
#include "core/symbols.h"
#include "formulas/formula.h"
#include "formulas/lookups.h"
#include "formulas/nav.h"
#include "window/home_page.h"
#include "window/routes.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace app {

namespace {

const char* const kNavOpenKey = "navOpen";
const ReadStoreKeys navTreeKeys([] { return StoreKeys{{kNavOpenKey, readsObject}}; });

const QString sectionPrefix = QStringLiteral("sec:");
// A label with subscripts keeps its markup here; the item's text is the same label without tags.
constexpr int richLabelRole = Qt::UserRole + 1;
// A line in the muted colour (section headers, "no hits"); the delegate colours it when drawn.
constexpr int mutedRole = Qt::UserRole + 2;
const QString openMark = QStringLiteral("▾");
const QString closedMark = QStringLiteral("▸");

QString targetOf(const QTreeWidgetItem* item)
{
    return item->data(0, Qt::UserRole).toString();
}

// In the two circuit groups the section title already says which current.
std::string navLabel(const std::string& groupId, const std::string& title)
{
    std::string label = subscriptMarkup(title);
    if (groupId != "n_dc" && groupId != "n_ac") return label;
    for (const char* ending : {" – jævnstrøm", ", jævnstrøm", " – vekselstrøm", ", vekselstrøm"})
        if (endsWith(label, ending)) label.resize(label.size() - std::string(ending).size());
    return label;
}

struct NavEntry {
    std::string label;
    QString id;
    bool titleHit = false;  // while searching: the query stands in the title, not only the search words
};

bool titleHas(const std::string& title, const QString& query)
{
    return !query.isEmpty() && searchFold(toQ(withoutTags(subscriptMarkup(title)))).contains(query);
}

// While searching, menu entries whose title holds the query come before those found by a search
// word only, keeping their order otherwise.
void titleHitsFirst(std::vector<NavEntry>& entries)
{
    std::stable_partition(entries.begin(), entries.end(), [](const NavEntry& e) { return e.titleHit; });
}

// The group's pages that are open and, while searching, match the query.
std::vector<NavEntry> groupEntries(const fl::NavGroup& group, const QString& query)
{
    std::vector<NavEntry> entries;
    for (const std::string& pageId : group.pageIds) {
        const fl::RouteRow* entry = fl::findRouteRow(pageId);
        if (!entry || !fl::isPageOpen(pageId)) continue;
        if (!query.isEmpty() && !searchFold(toQ(entry->title + " " + entry->keywords)).contains(query)) continue;
        entries.push_back({navLabel(group.id, entry->title), toQ(entry->id), titleHas(entry->title, query)});
    }
    titleHitsFirst(entries);
    return entries;
}

// While searching, the formulas that match, as a section after the menu's own.
std::vector<NavEntry> formulaEntries(const QString& query)
{
    std::vector<NavEntry> entries;
    if (query.isEmpty()) return entries;
    for (const fl::Formula* formula : matchingFormulas(query))
        entries.push_back({subscriptMarkup(formula->title), toQ(formula->id)});
    return entries;
}

// A grey line that says the search found nothing; it has no target and takes no selection.
// The caller spans it over both columns.
QTreeWidgetItem* addNoHitsItem(QTreeWidget* tree)
{
    auto* item = new QTreeWidgetItem(tree);
    item->setText(0, QStringLiteral("Ingen resultater"));
    item->setData(0, mutedRole, true);
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

QTreeWidgetItem* makeSectionItem(QTreeWidget* tree, const fl::NavGroup& group, bool open)
{
    auto* item = new QTreeWidgetItem(tree);
    item->setText(0, toQ(group.title).toUpper());
    item->setData(0, Qt::UserRole, sectionPrefix + toQ(group.id));
    QFont titleFont = item->font(0);
    titleFont.setPointSizeF(8.5);
    titleFont.setWeight(QFont::Bold);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    item->setFont(0, titleFont);
    item->setData(0, mutedRole, true);
    item->setText(1, open ? openMark : closedMark);
    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    item->setData(1, mutedRole, true);
    QFont markFont = item->font(1);
    markFont.setPointSizeF(10.5);
    item->setFont(1, markFont);
    item->setSizeHint(0, QSize(0, 32));
    // A header opens and closes; it is never the page on show, so it takes no selection colour.
    item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
    return item;
}

// The house style draws no focus frame, and section headers take no selection colour, so a row
// reached by the keyboard would not show. While the user steers the tree by keys, the current
// row gets an accent ring; a mouse click hides the ring again.
class NavItemDelegate : public QStyledItemDelegate {
public:
    explicit NavItemDelegate(QTreeWidget* tree) : QStyledItemDelegate(tree), tree_(tree), viewport_(tree->viewport())
    {
        tree->installEventFilter(this);
        viewport_->installEventFilter(this);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QString rich = index.data(richLabelRole).toString();
        if (rich.isEmpty())
            QStyledItemDelegate::paint(painter, option, index);
        else
            paintRich(painter, option, index, rich);
        if (!byKeys_ || !(option.state & QStyle::State_HasFocus)) return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(inkColour(option.palette, Ink::accent), 1.5));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(option.rect).adjusted(1, 1, -1, -1), 6, 6);
        painter->restore();
    }

private:
    // A label with subscripts: the row as the style draws it without text, then the label as
    // rich text where the style puts the text, in the colour it would have.
    void paintRich(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                   const QString& rich) const
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        opt.text.clear();
        QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        QStyleOptionViewItem textOpt = option;
        initStyleOption(&textOpt, index);
        // The style draws plain text inset by the focus frame's margin and one pixel.
        const int inset = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, opt.widget) + 1;
        const QRect textRect =
            style->subElementRect(QStyle::SE_ItemViewItemText, &textOpt, opt.widget).adjusted(inset, 0, -inset, 0);
        const QColor colour = (opt.state & QStyle::State_Selected) ? inkColour(opt.palette, Ink::accent)
                                                                   : opt.palette.color(QPalette::Text);
        QTextDocument doc;
        doc.setDocumentMargin(0);
        doc.setDefaultFont(opt.font);
        doc.setHtml(QStringLiteral("<span style=\"color:%1\">%2</span>").arg(colour.name(), rich));
        elideDocument(doc, textRect.width());
        painter->save();
        painter->translate(textRect.left(), textRect.top() + (textRect.height() - doc.size().height()) / 2);
        painter->setClipRect(QRectF(0, 0, textRect.width(), textRect.height() + doc.size().height()));
        doc.drawContents(painter);
        painter->restore();
    }

public:
    // The document cut to the longest start that fits the width with "…" after it, as the style
    // elides a plain label; the cut keeps the format where it falls, a subscript's included.
    static void elideDocument(QTextDocument& doc, double width)
    {
        QTextOption option = doc.defaultTextOption();
        option.setWrapMode(QTextOption::NoWrap);
        doc.setDefaultTextOption(option);
        if (doc.idealWidth() <= width) return;
        const QString whole = doc.toHtml();
        const int length = doc.characterCount() - 1;
        const auto cutAt = [&](int keep) {
            doc.setHtml(whole);
            QTextCursor cursor(&doc);
            cursor.setPosition(keep);
            cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            cursor.insertText(QStringLiteral("…"));
        };
        int fits = 0, tooLong = length;
        while (tooLong - fits > 1) {
            const int middle = (fits + tooLong) / 2;
            cutAt(middle);
            (doc.idealWidth() <= width ? fits : tooLong) = middle;
        }
        cutAt(fits);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.data(mutedRole).toBool())
            option->palette.setColor(QPalette::Text, inkColour(option->palette, Ink::muted));
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The viewport's last events arrive while the tree is being destroyed: compare pointers
        // only, never call into the tree from here.
        bool byKeys = byKeys_;
        if (watched == tree_ && event->type() == QEvent::KeyPress)
            byKeys = true;
        else if (watched == tree_ && event->type() == QEvent::FocusIn)
            byKeys = static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason;
        else if (watched == viewport_ && event->type() == QEvent::MouseButtonPress)
            byKeys = false;
        if (byKeys != byKeys_) {
            byKeys_ = byKeys;
            if (viewport_) viewport_->update();
        }
        return false;
    }

private:
    QTreeWidget* tree_;
    QPointer<QWidget> viewport_;
    bool byKeys_ = false;
};

}  // namespace

void MainWindow::setUpSearchAndTree()
{
    search_->setPlaceholderText(QStringLiteral("Søg i formler…  (Ctrl+F)"));
    search_->setToolTip(QStringLiteral("Søg i formler og værktøjer (Ctrl+F). Enter åbner første hit."));

    tree_->setHeaderHidden(true);
    tree_->setIndentation(4);
    tree_->setRootIsDecorated(false);
    tree_->setExpandsOnDoubleClick(false);
    tree_->setAnimated(true);
    tree_->setCursor(Qt::PointingHandCursor);
    tree_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    tree_->setColumnCount(2);
    tree_->header()->setStretchLastSection(false);
    tree_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    tree_->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    tree_->header()->resizeSection(1, 22);
    tree_->setItemDelegate(new NavItemDelegate(tree_));

    connect(search_, &QLineEdit::textChanged, this, [this] { buildNavTree(); });
    // Enter on an item acts like a click on it.
    connect(tree_, &QTreeWidget::itemActivated, tree_,
            [this](QTreeWidgetItem* item) { emit tree_->itemClicked(item, 0); });
    connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { toggleNavSection(item); });
}

void MainWindow::loadNavOpen()
{
    navOpen_ = {{QStringLiteral("n_tools"), true}, {QStringLiteral("n_ov"), true}, {QStringLiteral("n_help"), true}};
    const Json stored = dataStore().get(kNavOpenKey, Json());
    if (!stored.isObject()) return;
    for (const auto& [group, open] : stored.members()) navOpen_[toQ(group)] = open.isBool() && open.boolean;
}

void MainWindow::storeNavOpen() const
{
    Json stored = Json::object();
    for (const auto& [group, open] : navOpen_) stored[toStd(group)] = Json(open);
    dataStore().put(kNavOpenKey, stored);
}

void MainWindow::buildNavTree()
{
    treeRebuildPending_ = false;
    const QString query = searchQuery(search_->text());
    // A rebuilt tree shows its sections as they are; only the user's toggles animate.
    tree_->setAnimated(false);
    tree_->clear();

    auto* home = new QTreeWidgetItem(tree_);
    home->setText(0, QStringLiteral("⌂ Forside"));
    home->setData(0, Qt::UserRole, QStringLiteral("hjem"));
    QFont homeFont = home->font(0);
    homeFont.setWeight(QFont::Bold);
    home->setFont(0, homeFont);
    // Spanning lays the tree out at once when rows were added since, so it is set for all
    // rows after the last one is in: one layout, not one per row.
    std::vector<QTreeWidgetItem*> spanned{home};

    std::vector<std::pair<fl::NavGroup, std::vector<NavEntry>>> sections;
    for (const fl::NavGroup& group : fl::navMenu()) sections.emplace_back(group, groupEntries(group, query));
    // A menu section with a title hit comes before those found by search words only; the
    // formulas stay last.
    std::stable_partition(sections.begin(), sections.end(), [](const auto& section) {
        return !section.second.empty() && section.second.front().titleHit;
    });
    sections.emplace_back(fl::NavGroup{"formler", "Formler", {}}, formulaEntries(query));

    bool anyHit = false;
    for (const auto& [group, entries] : sections) {
        if (entries.empty()) continue;
        anyHit = true;
        const QString groupId = toQ(group.id);
        for (const NavEntry& entry : entries)
            if (entry.id == currentRoute_) navOpen_[groupId] = true;
        const bool open = query.isEmpty() ? navOpen_[groupId] : true;

        QTreeWidgetItem* section = makeSectionItem(tree_, group, open);
        for (const NavEntry& entry : entries) {
            auto* item = new QTreeWidgetItem(section);
            item->setText(0, toQ(withoutTags(entry.label)));
            item->setData(0, Qt::UserRole, entry.id);
            if (entry.label.find("<sub>") != std::string::npos || entry.label.find("<sup>") != std::string::npos)
                item->setData(0, richLabelRole, toQ(entry.label));
            spanned.push_back(item);
        }
        section->setExpanded(open);
    }
    // The home item is a hit of its own name: a search for "forside" has found it.
    const bool homeHit = searchFold(QStringLiteral("Forside hjem")).contains(query);
    if (!query.isEmpty() && !anyHit && !homeHit) spanned.push_back(addNoHitsItem(tree_));
    for (QTreeWidgetItem* item : spanned) item->setFirstColumnSpanned(true);
    selectCurrentInTree();
    tree_->setAnimated(true);
}

// A navigation changes none of the tree's items: rebuilt at each one, the tree and its repaint were
// a third of a page change at 1920 × 1040.
void MainWindow::showCurrentInTree()
{
    treeRebuildPending_ = false;
    const bool searching = !searchQuery(search_->text()).isEmpty();
    tree_->setAnimated(false);  // as a rebuilt tree shows its sections
    for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* section = tree_->topLevelItem(i);
        const QString target = targetOf(section);
        if (!target.startsWith(sectionPrefix)) continue;
        for (int row = 0; row < section->childCount(); ++row) {
            if (targetOf(section->child(row)) != currentRoute_) continue;
            navOpen_[target.mid(sectionPrefix.size())] = true;
            if (searching || section->isExpanded()) continue;
            section->setExpanded(true);
            section->setText(1, openMark);
        }
    }
    selectCurrentInTree();
    tree_->setAnimated(true);
}

// The page on show is the tree's one selection; a click on a section header clears the
// selection, so it is made again after a toggle.
void MainWindow::selectCurrentInTree()
{
    for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
        const QString target = targetOf(*it);
        if (!target.startsWith(sectionPrefix)) (*it)->setSelected(target == currentRoute_);
    }
}

void MainWindow::toggleNavSection(QTreeWidgetItem* item)
{
    const QString target = targetOf(item);
    if (target.startsWith(sectionPrefix)) {
        const bool open = !item->isExpanded();
        navOpen_[target.mid(sectionPrefix.size())] = open;
        item->setExpanded(open);
        item->setText(1, open ? openMark : closedMark);
        selectCurrentInTree();
        storeNavOpen();
    } else if (!target.isEmpty()) {
        navigate(target);
    }
}

void MainWindow::openTreeItem()
{
    const bool noSearch = search_->text().trimmed().isEmpty();
    for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
        const QTreeWidgetItem* item = *it;
        const QString target = targetOf(item);
        if (target.isEmpty() || target.startsWith(sectionPrefix) || item->isHidden() ||
            !(item->flags() & Qt::ItemIsSelectable))
            continue;
        if (target == QLatin1String("hjem") && !noSearch) continue;
        navigate(target);
        return;
    }
    if (!noSearch) navigate(QStringLiteral("hjem"));
}

}  // namespace app
