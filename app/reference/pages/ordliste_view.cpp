#include "reference/pages/ordliste_view.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QHash>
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
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <utility>

#include "core/house_style.h"
#include "core/html.h"
#include "core/palette.h"
#include "core/qt_convert.h"
#include "core/strings.h"
#include "widgets/focus_ring.h"
#include "widgets/sheet_markup.h"
#include "widgets/sheet_view.h"

// The filter reads each term's lowered text from the model's own vector: read through the rows'
// roles a keystroke took 1,4 ms against 1,0 ms. Runs vary by a third on a busy machine.

namespace app {

namespace {

constexpr int kMargin = 12;     // above the first row and below the last, as a sheet's margin
constexpr int kRowSpacing = 2;  // between two rows, beside the cards' own margins
constexpr int kHeadingGap = 6;  // between a heading and what it heads

using Role = OrdlisteView::Role;

// What is shown: a search looks in every topic, whichever is chosen; without one, the terms of
// the topic (empty = all).
bool finds(const QString& haystack, const QString& group, const QString& search, const QString& topic)
{
    if (!search.isEmpty()) return haystack.contains(search);
    return topic.isEmpty() || group == topic;
}

// The line above the terms: "Ingen resultater." without hits, the count line for a search.
std::string leadLine(int hits, const std::string& search)
{
    if (hits == 0) return "<p class=\"hint\">Ingen resultater.</p>";
    if (search.empty()) return "";
    return "<p class=\"hint0\">" + intToString(hits) + " ord i alle emner matcher \"" + htmlEscape(search) + "\".</p>";
}

// The headings that open a term's row: the group's when the group changes, the section's when
// the section changes within it. Not for the lead row.
struct RowHeadings {
    bool group = false;
    bool section = false;
};

RowHeadings headingsOf(const QModelIndex& index)
{
    const QModelIndex above = index.siblingAtRow(index.row() - 1);
    const QString group = index.data(Role::GroupRole).toString();
    const bool newGroup = group != above.data(Role::GroupRole).toString();
    const QString sectionAbove = newGroup ? QString() : above.data(Role::SectionRole).toString();
    return {newGroup && !group.isEmpty(), index.data(Role::SectionRole).toString() != sectionAbove};
}

// A piece's height guessed from its HTML without laying it out: its text wrapped at the width in
// lines of the font, a line for each block, and its figures at the height the rows' sheet records
// for them (uses), narrowed to the column. A row is laid out when it is painted and its height then
// replaces the guess.
int estimatedHeight(const QString& html, const std::vector<fl::FigureUse>& uses, const QFontMetrics& metrics, int width)
{
    const int line = metrics.lineSpacing();
    const double perLine = std::max(1.0, static_cast<double>(width) / std::max(1, metrics.averageCharWidth()));
    const int column = figureColumnWidth(width);
    int blocks = 0, chars = 0, figures = 0;
    for (int i = 0; i < html.size(); ++i) {
        if (html[i] == QLatin1Char('&')) {  // an entity is one character
            const int end = html.indexOf(QLatin1Char(';'), i);
            if (end > i && end - i < 10) i = end;
            ++chars;
            continue;
        }
        if (html[i] != QLatin1Char('<')) {
            ++chars;
            continue;
        }
        const int end = html.indexOf(QLatin1Char('>'), i);
        if (end < 0) break;
        const QStringView tag = QStringView(html).mid(i + 1, end - i - 1);
        if (tag.startsWith(u"p") || tag.startsWith(u"h3") || tag.startsWith(u"tr") || tag.startsWith(u"br")) ++blocks;
        if (tag.startsWith(u"img src=\"f:")) {
            const QStringView source = tag.mid(9);
            const auto index = static_cast<std::size_t>(imageIndexOf(source.left(source.indexOf(u'"')).toString()));
            if (index < uses.size()) figures += shownSize(uses[index], column).height;
        }
        i = end;
    }
    return blocks * line * 3 / 2 + static_cast<int>(std::ceil(chars / perLine)) * line + figures;
}

}  // namespace

// The rows: the lead line first, then one per term.
class OrdlisteModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size()) + 1;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid()) return QVariant();
        if (index.row() == 0) return role == Role::CardHtmlRole ? QVariant(lead_) : QVariant();
        const Row& row = rows_[static_cast<std::size_t>(index.row() - 1)];
        switch (role) {
        case Qt::DisplayRole:
            return row.title;
        case Role::CardHtmlRole:
            return row.card;
        case Role::GroupRole:
            return row.group;
        case Role::SectionRole:
            return row.section;
        case Role::GroupHtmlRole:
            return row.groupHtml;
        case Role::SectionHtmlRole:
            return row.sectionHtml;
        case Role::HaystackRole:
            return row.haystack;
        default:
            return QVariant();
        }
    }
    Qt::ItemFlags flags(const QModelIndex&) const override { return Qt::ItemIsEnabled | Qt::ItemIsSelectable; }

    void setRows(const std::vector<OrdlisteRow>& rows, Sheet images)
    {
        beginResetModel();
        rows_.clear();
        widestFigures_.clear();
        for (const OrdlisteRow& row : rows) {
            rows_.push_back({toQ(row.title), toQ(row.cardHtml), toQ(row.group), toQ(row.section), toQ(row.groupHtml),
                             toQ(row.sectionHtml), toQ(row.haystack)});
            if (row.widestFigure > 0) widestFigures_[rows_.back().card] = row.widestFigure;
        }
        figures = std::move(images.figures);
        maths = std::move(images.maths);
        figureUses = images.text.figureUses();
        endResetModel();
    }
    void setLead(const QString& lead)
    {
        if (lead == lead_) return;
        lead_ = lead;
        emit dataChanged(index(0), index(0));
    }

    // What the filter reads of a term (its row less one), without a QVariant per row.
    const QString& haystack(int term) const { return rows_[static_cast<std::size_t>(term)].haystack; }
    const QString& group(int term) const { return rows_[static_cast<std::size_t>(term)].group; }
    const QString& title(int term) const { return rows_[static_cast<std::size_t>(term)].title; }
    // The width the widest figure of a piece (a row's card) is shown at; 0 for one without.
    int widestFigure(const QString& pieceHtml) const { return widestFigures_.value(pieceHtml, 0); }

    std::vector<std::string> figures;
    std::vector<fl::FigureUse> figureUses;
    std::vector<std::shared_ptr<const fl::Node>> maths;

private:
    struct Row {
        QString title, card, group, section, groupHtml, sectionHtml, haystack;
    };
    std::vector<Row> rows_;
    QHash<QString, int> widestFigures_;  // by card
    QString lead_;
};

// Shows the lead line, then the terms the search or the topic finds; a search lists the terms
// whose title holds it first, each part in glossary order.
class OrdlisteFilter : public QSortFilterProxyModel {
public:
    explicit OrdlisteFilter(OrdlisteModel* model, QObject* parent) : QSortFilterProxyModel(parent), model_(model)
    {
        setSourceModel(model);
        setDynamicSortFilter(false);
    }

    void set(const QString& search, const QString& topic, bool messageOnly)
    {
        search_ = search;
        topic_ = topic;
        messageOnly_ = messageOnly;
        invalidate();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex&) const override
    {
        if (row == 0) return true;
        if (messageOnly_) return false;
        return finds(model_->haystack(row - 1), model_->group(row - 1), search_, topic_);
    }

private:
    const OrdlisteModel* model_;
    QString search_, topic_;
    bool messageOnly_ = false;
};

namespace {

// A piece's document: its images come from the rows' sheet, drawn for the view's pixel ratio.
class PieceDocument : public QTextDocument {
public:
    PieceDocument(const OrdlisteModel* model, double ratio) : model_(model), ratio_(ratio) {}

protected:
    QVariant loadResource(int type, const QUrl& name) override
    {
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
std::vector<Link> linksOf(const QTextDocument& doc)
{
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

// The link's rectangles in its document, one for each line it runs over.
std::vector<QRectF> linkRects(const QTextDocument& doc, const Link& link)
{
    std::vector<QRectF> rects;
    for (QTextBlock block = doc.findBlock(link.start); block.isValid() && block.position() < link.end;
         block = block.next()) {
        const QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const int from = std::max(link.start - block.position(), line.textStart());
            const int to = std::min(link.end - block.position(), line.textStart() + line.textLength());
            if (from >= to) continue;
            const qreal left = line.cursorToX(from), right = line.cursorToX(to);
            rects.emplace_back(layout->position() + QPointF(std::min(left, right), line.y()),
                               QSizeF(std::abs(right - left), line.height()));
        }
    }
    return rects;
}

// Where the focus ring of a link's line stands: round its text, as a sheet view rings its links,
// and inside the row's width, which clips what lies beyond.
QRectF ringOf(const QRectF& line, qreal width)
{
    const QRectF ring = line.adjusted(-4, -2, 4, 2);
    return QRectF(QPointF(std::max<qreal>(ring.left(), 0), ring.top()),
                  QPointF(std::min(ring.right(), width), ring.bottom()));
}

}  // namespace

// Draws each row as its pieces stacked at fixed gaps: the group and section headings when the
// row opens a run of them, then its card (or the lead line). A piece's document is laid out when
// first painted and kept, keyed by its HTML, until the rows, the width, the font or the theme
// change; so the same heading over several terms is laid out once. Its height outlives a theme.
class OrdlisteDelegate : public QStyledItemDelegate {
public:
    OrdlisteDelegate(const OrdlisteModel* model, QAbstractItemView* view)
        : QStyledItemDelegate(view), model_(model), view_(view)
    {
    }

    struct Laid {
        std::unique_ptr<QTextDocument> doc;
        QString html;
        std::vector<Link> links;
    };
    struct Piece {
        const Laid* laid;
        int top;  // in the row
    };

    void clear()
    {
        pieces_.clear();
        heights_.clear();
    }
    // The documents go, their heights stay: a new palette colours the rows anew as they are
    // painted, and nothing moves.
    void dropDocuments() { pieces_.clear(); }
    // The palette the kept documents were made in; empty before the first.
    const std::string& madePalette() const { return madePalette_; }
    void setWidth(int width)
    {
        if (width == width_) return;
        // Figures are limited to a column of the width: a figure wider than the column at
        // either width shows differently, and only its document is made again.
        // The text stands inside the padding the style gives a sheet view.
        const int oldColumn = figureColumnWidth(width_ - 2 * fieldPaddingX);
        const int newColumn = figureColumnWidth(width - 2 * fieldPaddingX);
        width_ = width;
        heights_.clear();
        for (auto it = pieces_.begin(); it != pieces_.end();) {
            if (model_->widestFigure(it->first) > std::min(oldColumn, newColumn)) {
                it = pieces_.erase(it);
                continue;
            }
            it->second.doc->setTextWidth(width_);
            heights_[it->first] = static_cast<int>(std::ceil(it->second.doc->size().height()));
            ++it;
        }
    }
    int width() const { return width_; }

    // The HTML's document laid out at the width; null for no HTML or before the width is known.
    const Laid* laid(const QString& html) const
    {
        if (html.isEmpty() || width_ <= 0) return nullptr;
        Laid& laid = pieces_[html];
        if (!laid.doc) make(laid, html);
        return &laid;
    }

    // The HTML of a row's pieces, top down, each with the gap below it.
    std::vector<std::pair<QString, int>> pieceHtml(const QModelIndex& index) const
    {
        std::vector<std::pair<QString, int>> out;
        if (index.row() == 0) {
            out.emplace_back(index.data(Role::CardHtmlRole).toString(), kRowSpacing);
            return out;
        }
        const RowHeadings headings = headingsOf(index);
        if (headings.group) out.emplace_back(index.data(Role::GroupHtmlRole).toString(), kHeadingGap);
        if (headings.section) out.emplace_back(index.data(Role::SectionHtmlRole).toString(), kHeadingGap);
        out.emplace_back(index.data(Role::CardHtmlRole).toString(), kRowSpacing);
        return out;
    }

    // The pieces of a shown row laid out, top down, and the row's height. The lead row and the
    // last row also hold the list's margins.
    std::vector<Piece> piecesOf(const QModelIndex& index, int* height = nullptr) const
    {
        std::vector<Piece> out;
        int y = index.row() == 0 ? kMargin : 0;
        for (const auto& [html, gap] : pieceHtml(index)) {
            const Laid* piece = laid(html);
            if (!piece) continue;
            out.push_back({piece, y});
            y += static_cast<int>(std::ceil(piece->doc->size().height())) + gap;
        }
        if (height) *height = closedHeight(index, y);
        return out;
    }

    // The row's height without laying anything out: the height of each piece laid out before at
    // this width and font, a guess for the others.
    int rowHeight(const QModelIndex& index) const
    {
        int y = index.row() == 0 ? kMargin : 0;
        if (width_ <= 0) return 0;
        for (const auto& [html, gap] : pieceHtml(index)) {
            if (html.isEmpty()) continue;
            if (const auto known = heights_.find(html); known != heights_.end())
                y += known->second + gap;
            else
                y += estimatedHeight(html, model_->figureUses, QFontMetrics(view_->font()),
                                     width_ - 2 * (fieldPaddingX + kMargin)) +
                     gap;
        }
        return closedHeight(index, y);
    }

    // The card's piece of a row: the last one (the lead's for the lead row).
    const Laid* card(const QModelIndex& index) const
    {
        const std::vector<Piece> pieces = piecesOf(index);
        return pieces.empty() ? nullptr : pieces.back().laid;
    }
    int cardTop(const QModelIndex& index) const
    {
        const std::vector<Piece> pieces = piecesOf(index);
        return pieces.empty() ? 0 : pieces.back().top;
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        return QSize(width_, rowHeight(index));
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->fillRect(option.rect, inkColour(option.palette, Ink::panel));
        const QPalette::ColorGroup group = view_->hasFocus() ? QPalette::Active : QPalette::Inactive;
        int height = 0;
        const std::vector<Piece> pieces = piecesOf(index, &height);
        // Placed at its guessed height, the row now laid out takes its own once the list has
        // placed its rows again.
        if (height != option.rect.height()) emit const_cast<OrdlisteDelegate*>(this)->sizeHintChanged(index);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const Laid& laid = *pieces[i].laid;
            QAbstractTextDocumentLayout::PaintContext context;
            context.palette = option.palette;
            const auto select = [&](int from, int to) {
                QAbstractTextDocumentLayout::Selection selection;
                selection.cursor = QTextCursor(laid.doc.get());
                selection.cursor.setPosition(from);
                selection.cursor.setPosition(to, QTextCursor::KeepAnchor);
                selection.format.setBackground(option.palette.brush(group, QPalette::Highlight));
                selection.format.setForeground(option.palette.brush(group, QPalette::HighlightedText));
                context.selections.append(selection);
            };
            if (option.state & QStyle::State_Selected) select(0, laid.doc->characterCount() - 1);
            const bool isCard = i + 1 == pieces.size();
            const bool ringed = isCard && index.row() == focusRow && focusLink >= 0 &&
                                focusLink < static_cast<int>(laid.links.size()) && view_->hasFocus();
            painter->save();
            painter->setClipRect(option.rect);
            painter->translate(option.rect.left(), option.rect.top() + pieces[i].top);
            context.clip = QRectF(0, 0, option.rect.width(), laid.doc->size().height());
            laid.doc->documentLayout()->draw(painter, context);
            if (ringed)
                for (const QRectF& line : linkRects(*laid.doc, laid.links[static_cast<std::size_t>(focusLink)]))
                    paintFocusRing(*painter, ringOf(line, option.rect.width()), 4);
            painter->restore();
        }
    }

    // The link at a point of the row (in the view's coordinates).
    QString linkAt(const QModelIndex& index, const QRect& rect, const QPoint& point) const
    {
        for (const Piece& piece : piecesOf(index)) {
            const QPointF at = QPointF(point - rect.topLeft()) - QPointF(0, piece.top);
            if (at.y() < 0 || at.y() >= piece.laid->doc->size().height()) continue;
            return piece.laid->doc->documentLayout()->anchorAt(at);
        }
        return QString();
    }

    // The focused link, ringed as a sheet view rings its links.
    int focusRow = -1;
    int focusLink = -1;

private:
    int closedHeight(const QModelIndex& index, int y) const
    {
        if (index.row() + 1 == index.model()->rowCount()) y += kMargin - kRowSpacing;
        return std::max(y, 0);
    }

    void make(Laid& laid, const QString& html) const
    {
        madePalette_ = paletteKey(currentPalette());
        auto doc = std::make_unique<PieceDocument>(model_, view_->devicePixelRatioF());
        doc->setDefaultFont(view_->font());
        doc->setDocumentMargin(0);
        // Written in the ink, shown in the theme in use, as a sheet view shows its sheet.
        fl::SheetText text = toStd(html);
        text.setFigureUses(model_->figureUses);
        const std::string richText =
            themedColours(sheetRichText(text, {width_ - 2 * fieldPaddingX, false, 0, {}}), currentPalette());
        doc->setDefaultStyleSheet(css(richText));
        doc->setHtml(toQ(richText));
        doc->setDefaultStyleSheet(QString());
        QTextFrameFormat frame = doc->rootFrame()->frameFormat();
        frame.setLeftMargin(fieldPaddingX + kMargin);
        frame.setRightMargin(fieldPaddingX + kMargin);
        doc->rootFrame()->setFrameFormat(frame);
        doc->setTextWidth(width_);
        laid.links = linksOf(*doc);
        laid.html = html;
        heights_[html] = static_cast<int>(std::ceil(doc->size().height()));
        laid.doc = std::move(doc);
    }

    // The rules of the sheet style the piece uses, as a sheet view finds them for its sheet.
    static QString css(const std::string& richText)
    {
        return toQ(cssUsedBy(toStd(SheetView::documentCss()), richText));
    }

    const OrdlisteModel* model_;
    QAbstractItemView* view_;
    int width_ = 0;
    mutable std::unordered_map<QString, Laid> pieces_;
    mutable std::unordered_map<QString, int> heights_;  // of pieces laid out at this width and font
    mutable std::string madePalette_;
};

OrdlisteView::OrdlisteView(QWidget* parent) : QListView(parent)
{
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
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, viewport(), qOverload<>(&QWidget::update));
    // A row laid out at paint time that proved taller or shorter than guessed: the list takes
    // its height once the paint is over.
    connect(delegate_, &QAbstractItemDelegate::sizeHintChanged, this, [this] {
        if (fitPending_) return;
        fitPending_ = true;
        QTimer::singleShot(0, this, [this] {
            fitPending_ = false;
            fitHeight();
        });
    });
}

OrdlisteView::~OrdlisteView() = default;

void OrdlisteView::setRows(const std::function<std::vector<OrdlisteRow>()>& make)
{
    std::vector<OrdlisteRow> rows;
    bool failed = false;
    Sheet sheet = buildSheetOrMessage(
        [&] {
            rows = make();
            return std::string();
        },
        &failed);
    delegate_->clear();
    setLinkFocus({});
    if (failed) rows.clear();
    model_->setRows(rows, sheet);
    filter_->set(QString(), QString(), failed);
    if (failed)
        showMessage(sheet.html());
    else
        shown();
}

void OrdlisteView::setFilter(const std::string& search, const std::string& topic)
{
    setLinkFocus({});
    filter_->set(toQ(search), toQ(topic), false);
    model_->setLead(toQ(leadLine(shownTerms(), search)));
    shown();
}

void OrdlisteView::showMessage(const std::string& html)
{
    setLinkFocus({});
    filter_->set(QString(), QString(), true);
    model_->setLead(toQ(html));
    shown();
}

int OrdlisteView::shownTerms() const
{
    return filter_->rowCount() - 1;
}

void OrdlisteView::shown()
{
    // The first screenful is laid out now, so that it is painted at its own heights; the rest
    // is laid out when scrolled to.
    int y = 0;
    for (int row = 0; row < filter_->rowCount() && y < window()->height(); ++row) {
        int height = 0;
        delegate_->piecesOf(filter_->index(row, 0), &height);
        y += height;
    }
    fitHeight();
    scheduleDelayedItemsLayout();
}

Sheet OrdlisteView::shownSheet() const
{
    std::string html;
    for (int row = 0; row < filter_->rowCount(); ++row) {
        const QModelIndex index = filter_->index(row, 0);
        if (row == 0) {
            html += toStd(index.data(CardHtmlRole).toString());
            continue;
        }
        const RowHeadings headings = headingsOf(index);
        if (headings.group) html += toStd(index.data(GroupHtmlRole).toString());
        if (headings.section) html += toStd(index.data(SectionHtmlRole).toString());
        html += toStd(index.data(CardHtmlRole).toString());
    }
    fl::SheetText text = html;
    text.setFigureUses(model_->figureUses);
    return Sheet{text, model_->figures, model_->maths};
}

void OrdlisteView::fitHeight()
{
    if (delegate_->width() <= 0) return;
    int height = 0;
    for (int row = 0; row < filter_->rowCount(); ++row) height += delegate_->rowHeight(filter_->index(row, 0));
    if (height > 0 && height != this->height()) setFixedHeight(height);
}

void OrdlisteView::relayout()
{
    delegate_->setWidth(std::max(viewport()->width(), 200));
    shown();
}

void OrdlisteView::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    if (isVisible() && std::max(viewport()->width(), 200) != delegate_->width()) relayout();
}

void OrdlisteView::changeEvent(QEvent* event)
{
    QListView::changeEvent(event);
    const QEvent::Type type = event->type();
    if ((type == QEvent::PaletteChange || type == QEvent::ApplicationPaletteChange) &&
        !delegate_->madePalette().empty() && delegate_->madePalette() != paletteKey(currentPalette())) {
        // A new theme: the rows are made again in its colours as they are painted.
        delegate_->dropDocuments();
        viewport()->update();
        return;
    }
    if (type != QEvent::FontChange || relayoutPending_) return;
    // A text-size change may reach the view more than once: the rows take the font once, after
    // the event, and only when it really is another.
    relayoutPending_ = true;
    QTimer::singleShot(0, this, [this] {
        relayoutPending_ = false;
        // A hidden list lays its rows out when next shown, in the font it has then.
        if (!isVisible()) {
            fontStale_ = true;
            return;
        }
        relayoutForFont();
    });
}

void OrdlisteView::relayoutForFont()
{
    fontStale_ = false;
    const OrdlisteDelegate::Laid* any =
        model_->rowCount() > 1 ? delegate_->laid(model_->index(1).data(CardHtmlRole).toString()) : nullptr;
    if (!any || any->doc->defaultFont() == font()) return;
    delegate_->clear();
    relayout();
}

void OrdlisteView::showEvent(QShowEvent* event)
{
    QListView::showEvent(event);
    if (fontStale_) relayoutForFont();
}

QString OrdlisteView::linkAt(const QPoint& point) const
{
    const QModelIndex index = indexAt(point);
    return index.isValid() ? delegate_->linkAt(index, visualRect(index), point) : QString();
}

QString OrdlisteView::focusedLink() const
{
    if (linkFocus_.row < 0) return QString();
    const OrdlisteDelegate::Laid* card = delegate_->card(filter_->index(linkFocus_.row, 0));
    return card ? card->links[static_cast<std::size_t>(linkFocus_.link)].href : QString();
}

QRect OrdlisteView::keyboardPlace() const
{
    if (linkFocus_.row < 0) return QRect();
    const QModelIndex index = filter_->index(linkFocus_.row, 0);
    const OrdlisteDelegate::Laid* card = delegate_->card(index);
    if (!card) return QRect();
    const std::vector<QRectF> lines = linkRects(*card->doc, card->links[static_cast<std::size_t>(linkFocus_.link)]);
    if (lines.empty()) return QRect();
    const QRect inRow =
        ringOf(lines.front(), visualRect(index).width()).translated(0, delegate_->cardTop(index)).toAlignedRect();
    return QRect(viewport()->mapTo(this, visualRect(index).topLeft() + inRow.topLeft()), inRow.size());
}

bool OrdlisteView::moveLinkFocus(bool next)
{
    LinkFocus at = linkFocus_;
    const auto linksIn = [this](int row) {
        const OrdlisteDelegate::Laid* card = delegate_->card(filter_->index(row, 0));
        return card ? static_cast<int>(card->links.size()) : 0;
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

void OrdlisteView::setLinkFocus(LinkFocus focus)
{
    const int before = linkFocus_.row;
    linkFocus_ = focus;
    delegate_->focusRow = focus.row;
    delegate_->focusLink = focus.link;
    if (before >= 0) update(filter_->index(before, 0));
    if (focus.row < 0) return;
    const QModelIndex index = filter_->index(focus.row, 0);
    update(index);
    // The page scrolls to the link.
    const OrdlisteDelegate::Laid* card = delegate_->card(index);
    if (!card) return;
    const QTextBlock block = card->doc->findBlock(card->links[static_cast<std::size_t>(focus.link)].start);
    const QRectF inDoc = card->doc->documentLayout()->blockBoundingRect(block);
    const QRect rect = visualRect(index);
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w)) {
            if (!area->widget()) break;
            const QPointF inRow = inDoc.center() + QPointF(0, delegate_->cardTop(index));
            const QPoint centre = viewport()->mapTo(area->widget(), rect.topLeft() + inRow.toPoint());
            area->ensureVisible(centre.x(), centre.y(), 0, static_cast<int>(inDoc.height() / 2) + 24);
            break;
        }
}

void OrdlisteView::focusInEvent(QFocusEvent* event)
{
    QListView::focusInEvent(event);
    if (event->reason() == Qt::TabFocusReason && linkFocus_.row < 0)
        moveLinkFocus(true);
    else if (event->reason() == Qt::BacktabFocusReason && linkFocus_.row < 0)
        moveLinkFocus(false);
}

void OrdlisteView::focusOutEvent(QFocusEvent* event)
{
    QListView::focusOutEvent(event);
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) setLinkFocus({});
}

bool OrdlisteView::focusNextPrevChild(bool next)
{
    if (hasFocus() && moveLinkFocus(next)) return true;
    return QListView::focusNextPrevChild(next);
}

void OrdlisteView::keyPressEvent(QKeyEvent* event)
{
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

void OrdlisteView::mousePressEvent(QMouseEvent* event)
{
    pressedLink_ = event->button() == Qt::LeftButton ? linkAt(event->position().toPoint()) : QString();
    if (pressedLink_.isEmpty()) QListView::mousePressEvent(event);
}

void OrdlisteView::mouseMoveEvent(QMouseEvent* event)
{
    viewport()->setCursor(linkAt(event->position().toPoint()).isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
    if (pressedLink_.isEmpty()) QListView::mouseMoveEvent(event);
}

void OrdlisteView::mouseReleaseEvent(QMouseEvent* event)
{
    if (pressedLink_.isEmpty()) {
        QListView::mouseReleaseEvent(event);
        return;
    }
    const QString href = std::exchange(pressedLink_, QString());
    if (event->button() == Qt::LeftButton && linkAt(event->position().toPoint()) == href) emit action(href);
}

void OrdlisteView::wheelEvent(QWheelEvent* event)
{
    event->ignore();  // the page scrolls, never the list
}

QMimeData* OrdlisteView::selectedRows() const
{
    QModelIndexList rows = selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QTextDocument copied;
    QTextCursor out(&copied);
    for (const QModelIndex& index : rows)
        for (const OrdlisteDelegate::Piece& piece : delegate_->piecesOf(index)) {
            if (!copied.isEmpty()) out.insertBlock();
            out.insertFragment(QTextDocumentFragment(piece.laid->doc.get()));
        }
    auto* data = new QMimeData;
    data->setText(copied.toPlainText());
    data->setHtml(copied.toHtml());
    return data;
}

void OrdlisteView::copy()
{
    if (selectionModel()->hasSelection()) QApplication::clipboard()->setMimeData(selectedRows());
}

}  // namespace app
