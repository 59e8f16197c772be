#include "reference/pages/ordliste_view.h"

#include "core/house_style.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <unordered_map>
#include <utility>

#include "core/palette.h"
#include "core/qt_convert.h"
#include "widgets/sheet_markup.h"
#include "widgets/sheet_view.h"

namespace app {

namespace {

constexpr int kMargin = 12;  // around the sheet, as a sheet view's document margin

}  // namespace

// The rows: the lead line first, then the pieces, then a closing row as tall as the sheet's
// bottom margin. A row's place among the shown ones is its position; -1 hides it.
class OrdlisteModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : static_cast<int>(html.size());
    }
    QVariant data(const QModelIndex&, int) const override { return QVariant(); }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (index.row() + 1 == rowCount()) return Qt::ItemIsEnabled;  // the closing margin
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }

    void setPieces(std::vector<std::string> pieces, Sheet images) {
        beginResetModel();
        html.assign(1, std::string());
        html.insert(html.end(), std::make_move_iterator(pieces.begin()), std::make_move_iterator(pieces.end()));
        html.emplace_back();
        position.assign(html.size(), -1);
        position.front() = 0;
        position.back() = INT_MAX;
        figures = std::move(images.figures);
        maths = std::move(images.maths);
        endResetModel();
    }

    std::vector<std::string> html;
    std::vector<int> position;
    std::vector<std::string> figures;
    std::vector<std::shared_ptr<const fl::Node>> maths;
};

// Shows the rows with a position, in its order.
class OrdlisteFilter : public QSortFilterProxyModel {
public:
    explicit OrdlisteFilter(OrdlisteModel* model, QObject* parent) : QSortFilterProxyModel(parent), model_(model) {
        setSourceModel(model);
        sort(0);
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex&) const override {
        return model_->position[static_cast<std::size_t>(row)] >= 0;
    }
    bool lessThan(const QModelIndex& a, const QModelIndex& b) const override {
        return model_->position[static_cast<std::size_t>(a.row())] < model_->position[static_cast<std::size_t>(b.row())];
    }

private:
    OrdlisteModel* model_;
};

namespace {

// A row's document: its images come from the rows' sheet, drawn for the view's pixel ratio.
class RowDocument : public QTextDocument {
public:
    RowDocument(const OrdlisteModel* model, double ratio) : model_(model), ratio_(ratio) {}

protected:
    QVariant loadResource(int type, const QUrl& name) override {
        if (type != QTextDocument::ImageResource) return QVariant();
        return sheetImage(model_->figures, model_->maths, name.toString(), ratio_);
    }

private:
    const OrdlisteModel* model_;
    double ratio_;
};

struct Link {
    int start = 0;
    int end = 0;
    QString href;
};

// The links of a document in order, each one run of anchor text.
std::vector<Link> linksOf(const QTextDocument& doc) {
    std::vector<Link> out;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString href = fragment.charFormat().anchorHref();
            if (href.isEmpty()) continue;
            const int end = fragment.position() + fragment.length();
            if (!out.empty() && out.back().href == href && out.back().end == fragment.position())
                out.back().end = end;
            else
                out.push_back({fragment.position(), end, href});
        }
    return out;
}

// What tells a row's spacing to its neighbours: its first tag (a heading, a card, the lead).
std::string firstTag(const std::string& html) { return html.substr(0, html.find('>') + 1); }

}  // namespace

// Draws each row from its own laid-out document, kept until the rows, the width or the font
// change. The pieces' documents are keyed by their HTML, so the same heading over several
// terms is laid out once.
//
// Laid out alone, a piece has no space above or below it; between two pieces stands what one
// document of both puts there: its height less the two pieces' heights, known once for each
// pair of first tags. The rows are placed from these at fractional positions, as in one
// document, and each row is the rounded stretch between its neighbours.
class OrdlisteDelegate : public QStyledItemDelegate {
public:
    OrdlisteDelegate(const OrdlisteModel* model, QAbstractItemView* view)
        : QStyledItemDelegate(view), model_(model), view_(view) {}

    struct Laid {
        std::unique_ptr<QTextDocument> doc;
        std::string html;
        std::vector<Link> links;
    };

    void clear() {
        pieces_.clear();
        lead_ = Laid();
        gaps_.clear();
        css_.clear();
    }
    void setWidth(int width) {
        if (width == width_) return;
        // Figures are limited to a column of the width: a figure wider than the column at
        // either width shows differently, and only its document is made again.
        // The text stands inside the padding the style gives a sheet view.
        const int oldColumn = figureColumnWidth(width_ - 2 * fieldPaddingX);
        const int newColumn = figureColumnWidth(width - 2 * fieldPaddingX);
        width_ = width;
        gaps_.clear();
        const auto refit = [&](Laid& laid) {
            if (!laid.doc) return;
            if (widestFigureWidth(laid.html) > std::min(oldColumn, newColumn))
                laid.doc.reset();
            else
                laid.doc->setTextWidth(width_);
        };
        for (auto& entry : pieces_) refit(entry.second);
        refit(lead_);
    }
    int width() const { return width_; }

    // The row's document laid out at the width; null for a row without text or before the
    // width is known.
    const Laid* laid(int row) const {
        const std::string& html = model_->html[static_cast<std::size_t>(row)];
        if (html.empty() || width_ <= 0) return nullptr;
        Laid& laid = row == 0 ? lead_ : pieces_[html];
        if (!laid.doc || laid.html != html) make(laid, html, row != 0);
        return &laid;
    }

    int sourceRow(const QModelIndex& index) const {
        const auto* proxy = static_cast<const QSortFilterProxyModel*>(index.model());
        return proxy->mapToSource(index).row();
    }

    // Places the shown rows: the lead after the top margin, each piece after the space one
    // document would leave, the closing margin last. Returns the height of them all.
    int place(const QAbstractItemModel& shown) {
        docTop_.assign(static_cast<std::size_t>(shown.rowCount()), 0.0);
        rowTop_.assign(docTop_.size() + 1, 0);
        if (width_ <= 0) return 0;
        double y = fieldPaddingY + kMargin;
        const Laid* above = nullptr;
        for (int row = 0; row < shown.rowCount(); ++row) {
            const Laid* laid = this->laid(sourceRow(shown.index(row, 0)));
            if (laid && above) y += gap(*above, *laid);
            docTop_[static_cast<std::size_t>(row)] = y;
            rowTop_[static_cast<std::size_t>(row)] = static_cast<int>(std::lround(y));
            if (laid) {
                y += laid->doc->size().height();
                above = laid;
            }
        }
        // The sheet's bottom margin, and what a sheet view adds below its document less its
        // padding, which it takes from there.
        rowTop_.back() = static_cast<int>(std::lround(y)) + kMargin + 4 - fieldPaddingY;
        if (!rowTop_.empty()) rowTop_.front() = 0;
        return rowTop_.back();
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        const auto row = static_cast<std::size_t>(index.row());
        if (row + 1 >= rowTop_.size()) return QSize(width_, 0);
        return QSize(width_, rowTop_[row + 1] - rowTop_[row]);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        painter->fillRect(option.rect, inkColour(option.palette, Ink::panel));
        const Laid* laid = this->laid(sourceRow(index));
        const auto row = static_cast<std::size_t>(index.row());
        if (!laid || row >= docTop_.size()) return;
        const double shift = docTop_[row] - rowTop_[row];
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette = option.palette;
        const QPalette::ColorGroup group = view_->hasFocus() ? QPalette::Active : QPalette::Inactive;
        const auto select = [&](int from, int to) {
            QAbstractTextDocumentLayout::Selection selection;
            selection.cursor = QTextCursor(laid->doc.get());
            selection.cursor.setPosition(from);
            selection.cursor.setPosition(to, QTextCursor::KeepAnchor);
            selection.format.setBackground(option.palette.brush(group, QPalette::Highlight));
            selection.format.setForeground(option.palette.brush(group, QPalette::HighlightedText));
            context.selections.append(selection);
        };
        if (option.state & QStyle::State_Selected) select(0, laid->doc->characterCount() - 1);
        if (index.row() == focusRow && focusLink >= 0 && focusLink < static_cast<int>(laid->links.size()))
            select(laid->links[static_cast<std::size_t>(focusLink)].start, laid->links[static_cast<std::size_t>(focusLink)].end);
        painter->save();
        painter->setClipRect(option.rect);
        painter->translate(option.rect.left(), option.rect.top() + shift);
        context.clip = QRectF(0, -shift, option.rect.width(), option.rect.height());
        laid->doc->documentLayout()->draw(painter, context);
        painter->restore();
    }

    // The link at a point of the row (in the view's coordinates).
    QString linkAt(const QModelIndex& index, const QRect& rect, const QPoint& point) const {
        const Laid* laid = this->laid(sourceRow(index));
        const auto row = static_cast<std::size_t>(index.row());
        if (!laid || row >= docTop_.size()) return QString();
        const QPointF at = QPointF(point - rect.topLeft()) - QPointF(0, docTop_[row] - rowTop_[row]);
        return laid->doc->documentLayout()->anchorAt(at);
    }
    // Where the row's document starts, relative to the row.
    double docOffset(int row) const {
        const auto at = static_cast<std::size_t>(row);
        return at < docTop_.size() ? docTop_[at] - rowTop_[at] : 0.0;
    }

    // The focused link, painted as the text browser paints it: selected.
    int focusRow = -1;
    int focusLink = -1;

private:
    void make(Laid& laid, const std::string& html, bool piece = true) const {
        auto doc = std::make_unique<RowDocument>(model_, view_->devicePixelRatioF());
        doc->setDefaultFont(view_->font());
        doc->setDocumentMargin(0);
        // Written in the ink, shown in the theme in use, as a sheet view shows its sheet.
        const std::string richText =
            themedColours(sheetRichText(html, {width_ - 2 * fieldPaddingX, false, 0, 0}), currentPalette());
        doc->setDefaultStyleSheet(css(richText, piece));
        doc->setHtml(toQ(richText));
        doc->setDefaultStyleSheet(QString());
        QTextFrameFormat frame = doc->rootFrame()->frameFormat();
        frame.setLeftMargin(fieldPaddingX + kMargin);
        frame.setRightMargin(fieldPaddingX + kMargin);
        doc->rootFrame()->setFrameFormat(frame);
        doc->setTextWidth(width_);
        laid.links = linksOf(*doc);
        laid.html = html;
        laid.doc = std::move(doc);
    }

    // The rules of the sheet style the pieces can use, found once for all of them (and so for
    // any two of them); the lead, which changes, finds its own.
    QString css(const std::string& richText, bool piece) const {
        if (!piece) return toQ(cssUsedBy(toStd(SheetView::documentCss()), richText));
        if (css_.isEmpty()) {
            std::string all;
            for (std::size_t row = 1; row < model_->html.size(); ++row) all += model_->html[row];
            css_ = toQ(cssUsedBy(toStd(SheetView::documentCss()), sheetRichText(all, {width_ - 2 * fieldPaddingX, false, 0, 0})));
        }
        return css_;
    }

    // The space one document leaves between the two pieces; negative where the second starts
    // inside the first one's bottom margin.
    double gap(const Laid& a, const Laid& b) const {
        const auto key = std::make_pair(firstTag(a.html), firstTag(b.html));
        if (const auto it = gaps_.find(key); it != gaps_.end()) return it->second;
        Laid both;
        make(both, a.html + b.html, &a != &lead_ && &b != &lead_);
        const double value = both.doc->size().height() - a.doc->size().height() - b.doc->size().height();
        gaps_.emplace(key, value);
        return value;
    }

    const OrdlisteModel* model_;
    QAbstractItemView* view_;
    int width_ = 0;
    mutable std::unordered_map<std::string, Laid> pieces_;
    mutable Laid lead_;
    mutable std::map<std::pair<std::string, std::string>, double> gaps_;
    mutable QString css_;
    std::vector<double> docTop_;  // of each shown row, in the list
    std::vector<int> rowTop_;     // of each shown row, and the list's end
};

OrdlisteView::OrdlisteView(QWidget* parent) : QListView(parent) {
    model_ = new OrdlisteModel(this);
    filter_ = new OrdlisteFilter(model_, this);
    delegate_ = new OrdlisteDelegate(model_, this);
    setModel(filter_);
    setItemDelegate(delegate_);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAutoScroll(false);
    setMouseTracking(true);
    setFixedHeight(0);
    model_->setPieces({}, Sheet());
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, viewport(), qOverload<>(&QWidget::update));
}

OrdlisteView::~OrdlisteView() = default;

void OrdlisteView::setRows(const std::function<std::vector<std::string>()>& make) {
    std::vector<std::string> pieces;
    bool failed = false;
    Sheet sheet = buildSheetOrMessage([&] {
        pieces = make();
        return std::string();
    }, &failed);
    delegate_->clear();
    setLinkFocus({});
    if (failed) pieces.clear();
    model_->setPieces(std::move(pieces), sheet);
    if (failed) showRows(sheet.html, {});
}

void OrdlisteView::showRows(const std::string& lead, const std::vector<std::size_t>& order) {
    setLinkFocus({});
    model_->html.front() = lead;
    std::fill(model_->position.begin() + 1, model_->position.end() - 1, -1);
    int place = 1;
    for (std::size_t piece : order)
        if (piece + 2 < model_->position.size()) model_->position[piece + 1] = place++;
    filter_->invalidate();
    fitHeight();
    scheduleDelayedItemsLayout();
}

Sheet OrdlisteView::shownSheet() const {
    Sheet out{std::string(), model_->figures, model_->maths};
    for (int row = 0; row < filter_->rowCount(); ++row)
        out.html += model_->html[static_cast<std::size_t>(filter_->mapToSource(filter_->index(row, 0)).row())];
    return out;
}

void OrdlisteView::fitHeight() {
    const int height = delegate_->place(*filter_);
    if (height > 0 && height != this->height()) setFixedHeight(height);
}

void OrdlisteView::relayout() {
    delegate_->setWidth(std::max(viewport()->width(), 200));
    // Every piece is laid out now, so that a search later shows its rows without laying one out.
    for (int row = 1; row + 1 < model_->rowCount(); ++row) delegate_->laid(row);
    fitHeight();
    scheduleDelayedItemsLayout();
}

void OrdlisteView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    if (isVisible() && std::max(viewport()->width(), 200) != delegate_->width()) relayout();
}

void OrdlisteView::changeEvent(QEvent* event) {
    QListView::changeEvent(event);
    if (event->type() != QEvent::FontChange || relayoutPending_) return;
    // A text-size change may reach the view more than once: the rows take the font once, after
    // the event, and only when it really is another.
    relayoutPending_ = true;
    QTimer::singleShot(0, this, [this] {
        relayoutPending_ = false;
        const OrdlisteDelegate::Laid* any = model_->rowCount() > 2 ? delegate_->laid(1) : nullptr;
        if (!any || any->doc->defaultFont() == font()) return;
        delegate_->clear();
        relayout();
    });
}

QString OrdlisteView::linkAt(const QPoint& point) const {
    const QModelIndex index = indexAt(point);
    return index.isValid() ? delegate_->linkAt(index, visualRect(index), point) : QString();
}

QString OrdlisteView::focusedLink() const {
    if (linkFocus_.row < 0) return QString();
    const OrdlisteDelegate::Laid* laid = delegate_->laid(delegate_->sourceRow(filter_->index(linkFocus_.row, 0)));
    return laid ? laid->links[static_cast<std::size_t>(linkFocus_.link)].href : QString();
}

bool OrdlisteView::moveLinkFocus(bool next) {
    LinkFocus at = linkFocus_;
    const auto linksIn = [this](int row) {
        const OrdlisteDelegate::Laid* laid = delegate_->laid(delegate_->sourceRow(filter_->index(row, 0)));
        return laid ? static_cast<int>(laid->links.size()) : 0;
    };
    if (at.row < 0) at = next ? LinkFocus{0, -1} : LinkFocus{filter_->rowCount() - 1, INT_MAX};
    for (; at.row >= 0 && at.row < filter_->rowCount(); at.row += next ? 1 : -1) {
        const int links = linksIn(at.row);
        const int link = std::min(at.link, links) + (next ? 1 : -1);
        if (link >= 0 && link < links) {
            setLinkFocus({at.row, link});
            return true;
        }
        at.link = next ? -1 : INT_MAX;
    }
    return false;
}

void OrdlisteView::setLinkFocus(LinkFocus focus) {
    const int before = linkFocus_.row;
    linkFocus_ = focus;
    delegate_->focusRow = focus.row;
    delegate_->focusLink = focus.link;
    if (before >= 0) update(filter_->index(before, 0));
    if (focus.row < 0) return;
    const QModelIndex index = filter_->index(focus.row, 0);
    update(index);
    // The page scrolls to the link.
    const OrdlisteDelegate::Laid* laid = delegate_->laid(delegate_->sourceRow(index));
    if (!laid) return;
    const QTextBlock block = laid->doc->findBlock(laid->links[static_cast<std::size_t>(focus.link)].start);
    const QRectF inDoc = laid->doc->documentLayout()->blockBoundingRect(block);
    const QRect rect = visualRect(index);
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w)) {
            if (!area->widget()) break;
            const QPointF inRow = inDoc.center() + QPointF(0, delegate_->docOffset(focus.row));
            const QPoint centre = viewport()->mapTo(area->widget(), rect.topLeft() + inRow.toPoint());
            area->ensureVisible(centre.x(), centre.y(), 0, static_cast<int>(inDoc.height() / 2) + 24);
            break;
        }
}

void OrdlisteView::focusInEvent(QFocusEvent* event) {
    QListView::focusInEvent(event);
    if (event->reason() == Qt::TabFocusReason && linkFocus_.row < 0)
        moveLinkFocus(true);
    else if (event->reason() == Qt::BacktabFocusReason && linkFocus_.row < 0)
        moveLinkFocus(false);
}

void OrdlisteView::focusOutEvent(QFocusEvent* event) {
    QListView::focusOutEvent(event);
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) setLinkFocus({});
}

bool OrdlisteView::focusNextPrevChild(bool next) {
    if (hasFocus() && moveLinkFocus(next)) return true;
    return QListView::focusNextPrevChild(next);
}

void OrdlisteView::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        copy();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && linkFocus_.row >= 0) {
        emit action(focusedLink());
        return;
    }
    QListView::keyPressEvent(event);
}

void OrdlisteView::mousePressEvent(QMouseEvent* event) {
    pressedLink_ = event->button() == Qt::LeftButton ? linkAt(event->position().toPoint()) : QString();
    if (pressedLink_.isEmpty()) QListView::mousePressEvent(event);
}

void OrdlisteView::mouseMoveEvent(QMouseEvent* event) {
    viewport()->setCursor(linkAt(event->position().toPoint()).isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
    if (pressedLink_.isEmpty()) QListView::mouseMoveEvent(event);
}

void OrdlisteView::mouseReleaseEvent(QMouseEvent* event) {
    if (pressedLink_.isEmpty()) {
        QListView::mouseReleaseEvent(event);
        return;
    }
    const QString href = std::exchange(pressedLink_, QString());
    if (event->button() == Qt::LeftButton && linkAt(event->position().toPoint()) == href) emit action(href);
}

void OrdlisteView::wheelEvent(QWheelEvent* event) {
    event->ignore();  // the page scrolls, never the list
}

QMimeData* OrdlisteView::selectedRows() const {
    QModelIndexList rows = selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QTextDocument copied;
    QTextCursor out(&copied);
    for (const QModelIndex& index : rows) {
        const OrdlisteDelegate::Laid* laid = delegate_->laid(delegate_->sourceRow(index));
        if (!laid) continue;
        if (!copied.isEmpty()) out.insertBlock();
        out.insertFragment(QTextDocumentFragment(laid->doc.get()));
    }
    auto* data = new QMimeData;
    data->setText(copied.toPlainText());
    data->setHtml(copied.toHtml());
    return data;
}

void OrdlisteView::copy() {
    if (selectionModel()->hasSelection()) QApplication::clipboard()->setMimeData(selectedRows());
}

}  // namespace app
