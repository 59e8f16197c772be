// A sheet view's mouse, keys and keyboard focus: links and tiles clicked or hovered, Tab walking
// the sheet's links, each ringed where the keyboard is.

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>
#include <utility>
#include <vector>

#include "core/palette.h"
#include "core/qt_convert.h"
#include "widgets/focus_ring.h"
#include "widgets/page.h"
#include "widgets/sheet_tiles.h"
#include "widgets/sheet_view.h"

namespace app {

void SheetView::takeFocusByLinks()
{
    setFocusPolicy(html_.find("href=") != std::string::npos ? Qt::StrongFocus : Qt::ClickFocus);
}

void SheetView::clearHover()
{
    if (hoverRect_.isNull()) return;
    hoverRect_ = QRectF();
    viewport()->update();
}

void SheetView::mouseMoveEvent(QMouseEvent* event)
{
    QTextBrowser::mouseMoveEvent(event);
    const QPoint pos = event->position().toPoint();
    TileHit hit;
    if (anchorAt(pos).isEmpty()) {
        hit = tileAt(this, pos);
        viewport()->setCursor(hit.href.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
    }
    if (hit.rect == hoverRect_) return;
    hoverRect_ = hit.rect;
    viewport()->update();
}

void SheetView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const QString anchor = anchorAt(pos);
    if (event->button() == Qt::LeftButton && anchor.isEmpty()) {
        const QString href = tileAt(this, pos).href;
        if (!href.isEmpty()) {
            hoverRect_ = QRectF();
            viewport()->update();
            emit action(href);
            return;
        }
    }
    const QScopedValueRollback<QString> activating(activatedHref_, anchor);
    QTextBrowser::mouseReleaseEvent(event);
}

void SheetView::keyPressEvent(QKeyEvent* event)
{
    // Enter activates the link the keyboard selected.
    const QScopedValueRollback<QString> activating(activatedHref_, focusedLink());
    QTextBrowser::keyPressEvent(event);
}

std::pair<int, int> SheetView::focusedLinkRange() const
{
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection()) return {-1, -1};
    // The keyboard selects a link whole; a selection by the mouse that is not one link is none.
    const auto hrefAt = [this](int position) {
        QTextCursor at(document());
        at.setPosition(position);
        return at.charFormat().anchorHref();  // of the character before the position
    };
    const int start = cursor.selectionStart(), end = cursor.selectionEnd();
    const QString href = hrefAt(start + 1);
    if (href.isEmpty() || hrefAt(end) != href) return {-1, -1};
    return {start, end};
}

QString SheetView::focusedLink() const
{
    const auto [start, end] = focusedLinkRange();
    if (start < 0) return QString();
    QTextCursor at(document());
    at.setPosition(start + 1);
    return at.charFormat().anchorHref();
}

std::vector<QRectF> SheetView::focusedLinkRects() const
{
    const auto [start, end] = focusedLinkRange();
    std::vector<QRectF> rects;
    if (start < 0) return rects;
    // One rectangle per line: the cursor's places from the link's start to its end, by their line.
    QTextCursor at(document());
    for (int position = start; position <= end; ++position) {
        at.setPosition(position);
        const QRect place = cursorRect(at);
        if (!rects.empty() && std::abs(rects.back().center().y() - place.center().y()) < place.height() / 2.0) {
            rects.back() = rects.back().united(QRectF(place));
            continue;
        }
        // A line's first place is where the link goes on from the line before: it counts only
        // once a character follows it on this line.
        if (!rects.empty() && position == end) break;
        rects.emplace_back(place);
    }
    return rects;
}

QRect SheetView::keyboardPlace() const
{
    const std::vector<QRectF> links = focusedLinkRects();
    if (links.empty()) return QRect();
    const QRect line = links.front().toAlignedRect().adjusted(-4, -2, 4, 2);
    return QRect(viewport()->mapTo(this, line.topLeft()), line.size());
}

bool SheetView::focusNextPrevChild(bool next)
{
    // Shift+Tab goes Tab's way back: from the first link to the view itself, where Tab came in,
    // and from there out of the view.
    const int link = hasFocus() ? focusedLinkRange().first : -1;
    bool moved = false;
    if (!next && hasFocus() && link >= 0 && !hasLinkBefore(link)) {
        setTextCursor(QTextCursor(document()));  // at the start, on no link
        moved = true;
    } else if (!next && hasFocus() && link < 0) {
        moved = QTextEdit::focusNextPrevChild(next);
    } else {
        moved = QTextBrowser::focusNextPrevChild(next);
    }
    if (hasFocus()) {
        viewport()->update();
        for (QWidget* up = parentWidget(); up; up = up->parentWidget())
            if (auto* page = qobject_cast<Page*>(up)) {
                page->revealFocus();
                break;
            }
    }
    return moved;
}

void SheetView::focusInEvent(QFocusEvent* event)
{
    if (const std::optional<bool> rings = ringsFocus(event->reason())) ringsView_ = *rings;
    QTextBrowser::focusInEvent(event);
    // Shift+Tab comes in on the last link, where Tab went out.
    if (event->reason() == Qt::BacktabFocusReason) selectLastLink();
    viewport()->update();
}

bool SheetView::hasLinkBefore(int position) const
{
    for (QTextBlock block = document()->begin(); block.isValid() && block.position() < position; block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().position() < position && !it.fragment().charFormat().anchorHref().isEmpty()) return true;
    return false;
}

void SheetView::selectLastLink()
{
    for (QTextBlock block = document()->lastBlock(); block.isValid(); block = block.previous()) {
        int start = -1, end = -1;
        QString href;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString at = fragment.charFormat().anchorHref();
            if (at.isEmpty()) continue;
            // A link in several fragments (a formula image inside it) is one.
            if (at != href || fragment.position() != end) start = fragment.position();
            href = at;
            end = fragment.position() + fragment.length();
        }
        if (start < 0) continue;
        QTextCursor link(document());
        link.setPosition(start);
        link.setPosition(end, QTextCursor::KeepAnchor);
        setTextCursor(link);
        return;
    }
}

void SheetView::focusOutEvent(QFocusEvent* event)
{
    QTextBrowser::focusOutEvent(event);
    viewport()->update();
}

// The keyboard's place: its link ringed as a chip is, or, on no link, the view itself.
void SheetView::paintFocus(QPainter& painter) const
{
    if (!hasFocus()) return;
    const std::vector<QRectF> links = focusedLinkRects();
    for (const QRectF& line : links) paintFocusRing(painter, line.adjusted(-4, -2, 4, 2), 4);
    if (links.empty() && ringsView_) paintFocusRing(painter, viewport()->rect(), 6);
}

void SheetView::leaveEvent(QEvent* event)
{
    QTextBrowser::leaveEvent(event);
    clearHover();
}

void SheetView::paintEvent(QPaintEvent* event)
{
    render_->laterFigures.drawShown(
        *document(), QRectF(event->rect()).translated(horizontalScrollBar()->value(), verticalScrollBar()->value()));
    installPaintedFigures(true);
    QTextBrowser::paintEvent(event);
    QPainter painter(viewport());
    paintFocus(painter);
    if (hoverRect_.isNull()) return;
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(qcolor(currentPalette().accent), 2.0, Qt::SolidLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(hoverRect_.translated(-horizontalScrollBar()->value(), -verticalScrollBar()->value())
                         .adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace app
