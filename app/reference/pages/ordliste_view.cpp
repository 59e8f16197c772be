#include "reference/pages/ordliste_view.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextDocument>
#include <QTextFrame>
#include <QWheelEvent>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "core/qt_convert.h"
#include "core/strings.h"
#include "widgets/sheet_markup.h"

namespace app {

namespace {

// Where one item of a frame's flow starts and ends.
struct Extent {
    double start = 0;
    double end = 0;
};

Extent extentOf(const QTextFrame::iterator& it, QAbstractTextDocumentLayout* layout) {
    if (QTextFrame* frame = it.currentFrame()) {
        const QRectF r = layout->frameBoundingRect(frame);
        return {r.top(), r.bottom()};
    }
    const QRectF r = layout->blockBoundingRect(it.currentBlock());
    return {r.top(), r.bottom()};
}

}  // namespace

OrdlisteView::OrdlisteView(QWidget* parent) : SheetView(parent) {
    // The view is as tall as what it shows; the page scrolls, never the view.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (value != 0) verticalScrollBar()->setValue(0);
    });
    connect(this, &SheetView::contentChanged, this, [this] {
        wholeShown_ = html().size() == whole_.html.size() && html() == whole_.html;
        markDirty();
    });
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::update, this, [this] { markDirty(); });
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { markDirty(); });
    connect(this, &QTextEdit::selectionChanged, viewport(), qOverload<>(&QWidget::update));
}

OrdlisteView::~OrdlisteView() = default;

void OrdlisteView::setPieces(const std::function<std::vector<OrdlistePiece>()>& make) {
    pieces_.clear();
    whole_ = buildSheetOrMessage([this, &make] {
        pieces_ = make();
        std::string html;
        for (const OrdlistePiece& piece : pieces_) html += piece.html;
        return html;
    });
    lead_.clear();
    shown_.clear();
    for (std::size_t i = 0; i < pieces_.size(); ++i) shown_.push_back(i);
    setSheet(whole_);
    fitHeight();
}

void OrdlisteView::showPieces(const std::string& lead, std::vector<std::size_t> shown) {
    lead_ = lead;
    shown_ = std::move(shown);
    if (!wholeShown_) setSheet(whole_);  // after a plain sheet or a link's failure message
    placed_ = false;
    // Placing needs the laid-out sheet, which waits for the view's first show.
    choiceWaits_ = renderPending();
    if (!choiceWaits_) placeShown();
}

void OrdlisteView::placeShown() {
    if (!showsInPlace()) {
        showPlainly();
        return;
    }
    fitHeight();
    viewport()->update();
}

Sheet OrdlisteView::shownSheet() const {
    std::string html = lead_;
    for (std::size_t i : shown_) html += pieces_[i].html;
    // Images numbered anew in the order they stand, as a sheet of only these pieces has them.
    Sheet out;
    static const std::string src = "src=\"";
    std::size_t pos = 0;
    while (true) {
        const std::size_t a = html.find(src, pos);
        if (a == std::string::npos) break;
        const std::size_t from = a + src.size();
        const std::size_t b = html.find('"', from);
        if (b == std::string::npos) break;
        out.html.append(html, pos, from - pos);
        const std::string name = html.substr(from, b - from);
        std::size_t index = 0;
        const auto [end, ec] = std::from_chars(name.data() + std::min<std::size_t>(2, name.size()),
                                               name.data() + name.size(), index);
        const bool number = name.size() > 2 && ec == std::errc() && end == name.data() + name.size();
        if (number && startsWith(name, "f:") && index < whole_.figures.size()) {
            out.html += "f:" + uintToString(out.figures.size());
            out.figures.push_back(whole_.figures[index]);
        } else if (number && startsWith(name, "m:") && index < whole_.maths.size()) {
            out.html += "m:" + uintToString(out.maths.size());
            out.maths.push_back(whole_.maths[index]);
        } else {
            out.html += name;
        }
        out.html += '"';
        pos = b + 1;
    }
    out.html.append(html, pos, std::string::npos);
    return out;
}

std::string OrdlisteView::shownHtml() const { return shownSheet().html; }

bool OrdlisteView::showsInPlace() const {
    if (!wholeShown_) return false;
    if (!placed_) {
        placeOk_ = place();
        placed_ = true;
    }
    return placeOk_;
}

void OrdlisteView::showEvent(QShowEvent* event) {
    SheetView::showEvent(event);
    if (!choiceWaits_) return;
    choiceWaits_ = false;
    placed_ = false;
    placeShown();
}

void OrdlisteView::showPlainly() {
    setSheet(shownSheet());
}

void OrdlisteView::markDirty() {
    if (measuring_) return;
    measured_ = false;
    placed_ = false;
    viewport()->update();
}

bool OrdlisteView::measure() const {
    QTextDocument* doc = document();
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    const double height = doc->size().height();  // lays the whole sheet out
    bands_.assign(pieces_.size(), Band{});
    for (auto& row : gapKnown_)
        for (bool& known : row) known = false;
    if (pieces_.empty()) return false;

    QTextFrame::iterator it = doc->rootFrame()->begin();
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        if (it.atEnd()) return false;
        const bool frame = it.currentFrame() != nullptr;
        if (frame != (pieces_[i].kind == OrdlistePiece::Card)) return false;
        const Extent first = extentOf(it, layout);
        bands_[i] = {first.start, first.end};
        ++it;
        if (frame) {
            // A card's table is followed by an empty block of its own. Where that block lies
            // depends on what follows the card; the table's own end does not.
            if (it.atEnd() || it.currentFrame() || it.currentBlock().length() > 1) return false;
            ++it;
        }
        if (i == 0) continue;
        const int a = pieces_[i - 1].kind, b = pieces_[i].kind;
        const double gap = bands_[i].start - bands_[i - 1].end;
        if (gapKnown_[a][b] && std::abs(gaps_[a][b] - gap) > 1e-6) return false;
        gaps_[a][b] = gap;
        gapKnown_[a][b] = true;
    }
    if (!it.atEnd()) return false;
    tail_ = height - bands_.back().end;

    // A heading paints inside its block. A card's table paints its border above where the first
    // cell starts and ends above its trailing block: how far is read off one card painted alone,
    // one with headings around it, and holds for all, as every card has the same frame.
    // Above: a card after a heading, from the heading's end on. Below: a card before a heading
    // or the sheet's end, up to there.
    double above = 0, below = 0;
    bool aboveRead = false, belowRead = false;
    for (std::size_t i = 1; i < pieces_.size() && !(aboveRead && belowRead); ++i) {
        if (pieces_[i].kind != OrdlistePiece::Card) continue;
        if (!aboveRead && pieces_[i - 1].kind != OrdlistePiece::Card) {
            const auto [first, last] = paintedRows(std::ceil(bands_[i - 1].end), std::floor(bands_[i].start) + 1);
            if (first > last) return false;
            above = bands_[i].start - first;
            aboveRead = true;
        }
        const bool lastPiece = i + 1 == pieces_.size();
        if (!belowRead && (lastPiece || pieces_[i + 1].kind != OrdlistePiece::Card)) {
            const double to = lastPiece ? std::ceil(height) : std::floor(bands_[i + 1].start);
            const auto [first, last] = paintedRows(std::floor(bands_[i].start), to);
            if (first > last) return false;
            below = bands_[i].end - (last + 1);
            belowRead = true;
        }
    }
    const bool probed = aboveRead && belowRead;
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        const bool card = pieces_[i].kind == OrdlistePiece::Card;
        if (card && !probed) return false;
        bands_[i].inkTop = bands_[i].start - (card ? above : 0.0);
        bands_[i].inkBottom = bands_[i].end - (card ? below : 0.0);
    }
    return true;
}

std::pair<double, double> OrdlisteView::paintedRows(double from, double to) const {
    const int rows = static_cast<int>(to - from);
    if (rows <= 0) return {1, 0};
    QImage image(std::max(viewport()->width(), 1), rows, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.translate(0, -from);
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette = palette();
        context.clip = QRectF(0, from, image.width(), rows);
        document()->documentLayout()->draw(&painter, context);
    }
    int first = -1, last = -1;
    for (int y = 0; y < rows; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 0) {
                if (first < 0) first = y;
                last = y;
                break;
            }
    }
    if (first < 0) return {1, 0};
    return {from + first, from + last};
}

bool OrdlisteView::place() const {
    placements_.clear();
    if (!measured_) {
        measuring_ = true;
        measureOk_ = measure();
        measuring_ = false;
        measured_ = true;
    }
    if (!measureOk_) return false;

    const QTextDocument* doc = document();
    double y = 0;
    leadBottom_ = 0;
    if (!lead_.empty()) {
        // The lead laid out with the first shown piece under it tells where that piece starts.
        if (!leadDoc_) leadDoc_ = std::make_unique<QTextDocument>();
        const std::string html = lead_ + (shown_.empty() ? std::string() : pieces_[shown_.front()].html);
        const std::string richText = sheetRichText(html, {viewport()->width(), false, 0, 0});
        leadDoc_->setDefaultStyleSheet(toQ(cssUsedBy(toStd(documentCss()), richText)));
        leadDoc_->setDefaultFont(doc->defaultFont());
        leadDoc_->setDocumentMargin(doc->documentMargin());
        leadDoc_->setHtml(toQ(richText));
        leadDoc_->setTextWidth(doc->textWidth());
        QAbstractTextDocumentLayout* layout = leadDoc_->documentLayout();
        QTextFrame::iterator it = leadDoc_->rootFrame()->begin();
        if (it.atEnd() || it.currentFrame()) return false;
        leadBottom_ = extentOf(it, layout).end;
        if (shown_.empty()) {
            height_ = leadDoc_->size().height();
            return true;
        }
        ++it;
        if (it.atEnd()) return false;
        y = extentOf(it, layout).start;
    } else {
        if (shown_.empty() || pieces_[shown_.front()].kind != pieces_.front().kind) return false;
        y = bands_.front().start;
    }

    for (std::size_t k = 0; k < shown_.size(); ++k) {
        const std::size_t i = shown_[k];
        if (i >= pieces_.size()) return false;
        const Band& band = bands_[i];
        const double shift = y - band.start;
        placements_.push_back(Placed{i, shift, band.inkTop + shift, band.inkBottom + shift});
        if (k + 1 == shown_.size()) break;
        const std::size_t next = shown_[k + 1];
        if (next >= pieces_.size() || next <= i) return false;
        const int a = pieces_[i].kind, b = pieces_[next].kind;
        if (!gapKnown_[a][b]) return false;
        y = band.end + shift + gaps_[a][b];
    }
    height_ = bands_[placements_.back().piece].end + placements_.back().shift + tail_;
    return true;
}

qreal OrdlisteView::shownHeight() const {
    return showsInPlace() ? height_ : SheetView::shownHeight();
}

void OrdlisteView::paintEvent(QPaintEvent* event) {
    if (!showsInPlace()) {
        SheetView::paintEvent(event);
        return;
    }
    // The context the text browser paints with: its colours and its selection.
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    QAbstractTextDocumentLayout::PaintContext leadContext = context;
    const QTextCursor cursor = textCursor();
    if (cursor.hasSelection()) {
        QAbstractTextDocumentLayout::Selection selection;
        selection.cursor = cursor;
        const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
        selection.format.setBackground(context.palette.brush(group, QPalette::Highlight));
        selection.format.setForeground(context.palette.brush(group, QPalette::HighlightedText));
        QStyleOption option;
        option.initFrom(this);
        if (style()->styleHint(QStyle::SH_RichText_FullWidthSelection, &option, this))
            selection.format.setProperty(QTextFormat::FullWidthSelection, true);
        context.selections.append(selection);
    }

    QPainter painter(viewport());
    const QRectF area = event->rect();
    const auto draw = [&](QTextDocument* doc, QAbstractTextDocumentLayout::PaintContext& ctx, double shift,
                          double top, double bottom) {
        const QRectF band = QRectF(0, std::floor(top), viewport()->width(), std::ceil(bottom) - std::floor(top)) & area;
        if (band.isEmpty()) return;
        painter.save();
        painter.setClipRect(band);
        painter.translate(0, shift);
        ctx.clip = band.translated(0, -shift);
        doc->documentLayout()->draw(&painter, ctx);
        painter.restore();
    };
    if (!lead_.empty() && leadDoc_)
        draw(leadDoc_.get(), leadContext, 0, 0, shown_.empty() ? height_ : placements_.front().top);
    for (const Placed& p : placements_) draw(document(), context, p.shift, p.top, p.bottom);
}

QPointF OrdlisteView::toSheet(const QPointF& shown) const {
    if (!showsInPlace() || placements_.empty()) return shown;
    const Placed* at = nullptr;
    for (const Placed& p : placements_) {
        if (p.top > shown.y()) break;
        at = &p;
    }
    // Above the first piece lies the lead, which holds nothing to click.
    if (!at) return lead_.empty() ? shown - QPointF(0, placements_.front().shift) : QPointF(shown.x(), -1000);
    return shown - QPointF(0, at->shift);
}

template <typename Handler>
void OrdlisteView::forwardMouse(QMouseEvent* event, Handler handler) {
    QMouseEvent moved(event->type(), toSheet(event->position()), event->scenePosition(), event->globalPosition(),
                      event->button(), event->buttons(), event->modifiers(), event->pointingDevice());
    handler(&moved);
    event->setAccepted(moved.isAccepted());
}

void OrdlisteView::mousePressEvent(QMouseEvent* event) {
    forwardMouse(event, [this](QMouseEvent* e) { SheetView::mousePressEvent(e); });
}

void OrdlisteView::mouseMoveEvent(QMouseEvent* event) {
    forwardMouse(event, [this](QMouseEvent* e) { SheetView::mouseMoveEvent(e); });
}

void OrdlisteView::mouseReleaseEvent(QMouseEvent* event) {
    forwardMouse(event, [this](QMouseEvent* e) { SheetView::mouseReleaseEvent(e); });
}

void OrdlisteView::mouseDoubleClickEvent(QMouseEvent* event) {
    forwardMouse(event, [this](QMouseEvent* e) { SheetView::mouseDoubleClickEvent(e); });
}

void OrdlisteView::wheelEvent(QWheelEvent* event) {
    // The document is taller than the view: the wheel belongs to the page.
    if (showsInPlace())
        event->ignore();
    else
        SheetView::wheelEvent(event);
}

QMimeData* OrdlisteView::createMimeDataFromSelection() const {
    if (!showsInPlace()) return SheetView::createMimeDataFromSelection();
    // A selection may run over hidden pieces: only the shown runs of it are copied.
    const QTextCursor selection = textCursor();
    const int from = selection.selectionStart(), to = selection.selectionEnd();
    QTextDocument copied;
    QTextCursor out(&copied);
    int runStart = -1;
    const auto endRun = [&](int end) {
        if (runStart < 0) return;
        QTextCursor run(document());
        run.setPosition(runStart);
        run.setPosition(end, QTextCursor::KeepAnchor);
        if (!copied.isEmpty()) out.insertBlock();
        out.insertFragment(QTextDocumentFragment(run));
        runStart = -1;
    };
    for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        const int start = std::max(from, block.position());
        const int end = std::min(to, block.position() + block.length() - 1);
        if (isShown(block.position())) {
            if (runStart < 0) runStart = start;
            if (end >= to) endRun(end);
        } else {
            endRun(std::max(runStart, block.position() - 1));
        }
    }
    endRun(to);
    auto* data = new QMimeData;
    data->setText(copied.toPlainText());
    data->setHtml(copied.toHtml());
    return data;
}

bool OrdlisteView::isShown(int position) const {
    if (!showsInPlace()) return true;
    const double y = document()->documentLayout()->blockBoundingRect(document()->findBlock(position)).center().y();
    for (const Placed& p : placements_)
        if (bands_[p.piece].inkTop <= y && y <= bands_[p.piece].inkBottom) return true;
    return false;
}

bool OrdlisteView::focusNextPrevChild(bool next) {
    // The keyboard goes from link to link of the shown pieces only.
    for (int tries = 0; tries < 10000; ++tries) {
        const bool moved = SheetView::focusNextPrevChild(next);
        if (!hasFocus() || !textCursor().hasSelection() || isShown(textCursor().selectionStart())) return moved;
    }
    return false;
}

}  // namespace app
