#include "widgets/sheet_view.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "core/palette.h"
#include "core/qt_convert.h"
#include "widgets/sheet_images.h"
#include "widgets/sheet_markup.h"
#include "widgets/sheet_tiles.h"

namespace app {

namespace {

double screenRatio() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

// Figure images by their SVG and pixel ratio, shared by every view, so a sheet shown again (a
// rebuild, the next search in a long list) finds its figures drawn. Beyond the budget the
// least recently used go. User-interface thread only.
class FigureImages {
public:
    QImage get(const std::string& svg, double ratio) {
        const Key key{svg, ratio};
        if (const auto it = entries_.find(key); it != entries_.end()) {
            it->second.used = ++clock_;
            return it->second.image;
        }
        QImage image = figureImage(svg, ratio, Qt::transparent);
        bytes_ += image.sizeInBytes() + static_cast<qint64>(svg.size());
        entries_.emplace(key, Entry{image, ++clock_});
        while (bytes_ > kBudget && entries_.size() > 1) evictOldest();
        return image;
    }

private:
    using Key = std::pair<std::string, double>;
    struct Entry {
        QImage image;
        std::uint64_t used = 0;
    };
    static constexpr qint64 kBudget = qint64{48} << 20;

    void evictOldest() {
        auto oldest = entries_.begin();
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->second.used < oldest->second.used) oldest = it;
        bytes_ -= oldest->second.image.sizeInBytes() + static_cast<qint64>(oldest->first.first.size());
        entries_.erase(oldest);
    }

    std::map<Key, Entry> entries_;
    std::uint64_t clock_ = 0;
    qint64 bytes_ = 0;
};

FigureImages& figureImages() {
    static FigureImages images;
    return images;
}

}  // namespace

SheetView::SheetView(QWidget* parent) : QTextBrowser(parent) {
    setReadOnly(true);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    viewport()->setCursor(Qt::ArrowCursor);
    setFrameShape(QFrame::NoFrame);
    document()->setDocumentMargin(12);
    // Set once: setting a scroll bar policy lays the shown document out again.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { emit action(url.toString()); });
}

SheetView::~SheetView() = default;

void SheetView::setBuilder(SheetProducer producer) {
    producer_ = std::move(producer);
    if (producer_) setSheet(buildSheetOrMessage(producer_));
}

void SheetView::rebuild() {
    if (producer_) setSheet(buildSheetOrMessage(producer_));
}

void SheetView::setSheet(const Sheet& sheet) {
    html_ = sheet.html;
    figures_ = sheet.figures;
    maths_ = sheet.maths;
    widestFigure_ = widestFigureWidth(html_);
    imageCache_.clear();
    totalSteps_ = static_cast<int>(stepSpans(html_).size());
    shownSteps_ = stepMode_ ? leadingGivenSteps(html_) : 0;
    render();
    emit contentChanged();
}

void SheetView::render() {
    clearHover();
    if (!everShown_) {
        renderPending_ = true;
        return;
    }
    renderPending_ = false;
    lastRenderWidth_ = viewport()->width();
    const std::string richText = sheetRichText(html_, {lastRenderWidth_, stepMode_, shownSteps_, totalSteps_});
    // Only the rules the sheet can use: each element is matched against fewer of them.
    document()->setDefaultStyleSheet(toQ(cssUsedBy(toStd(documentCss()), richText)));
    if (document()->defaultFont() != font()) document()->setDefaultFont(font());  // a change still pending
    setHtml(toQ(richText));
    // The import is done with it; each view would otherwise keep its own parsed copy.
    document()->setDefaultStyleSheet(QString());
    fitHeight();
}

// Formula images stand on the middle of the line, so a fraction's bar lines up with the "="
// before it. Said in the style sheet, the import sets it; changing each image afterwards
// would lay the whole document out again once per image.
QString SheetView::documentCss() {
    return toQ(cssWithInstalledFonts(sheetCss()) + "img.math{vertical-align:middle}");
}

void SheetView::clear() {
    producer_ = nullptr;
    html_.clear();
    figures_.clear();
    maths_.clear();
    widestFigure_ = 0;
    imageCache_.clear();
    renderPending_ = false;
    document()->clear();
    setHtml(QString());
    setFixedHeight(0);
    emit contentChanged();
}

void SheetView::fitHeight() {
    if (fitting_ || renderPending_) return;
    fitting_ = true;
    // Setting the width lays the whole document out again, even at the width it has.
    const qreal width = std::max(viewport()->width(), 200);
    if (document()->textWidth() != width) document()->setTextWidth(width);
    const int wanted =
        (!html_.empty() || producer_) ? static_cast<int>(std::ceil(shownHeight())) + 4 : 0;
    if (wanted != height()) setFixedHeight(wanted);
    fitting_ = false;
}

qreal SheetView::shownHeight() const { return document()->size().height(); }

void SheetView::setStepMode(bool on) {
    stepMode_ = on;
    if (!html_.empty()) setSheet(currentSheet());
}

void SheetView::setShownSteps(int count) {
    shownSteps_ = std::clamp(count, 0, totalSteps_);
    render();
}

QString SheetView::toRichText() const {
    return toQ(sheetRichText(html_, {viewport()->width(), stepMode_, shownSteps_, totalSteps_}));
}

void SheetView::renderKeepingScroll() {
    const int scroll = verticalScrollBar()->value();
    render();
    verticalScrollBar()->setValue(scroll);
}

void SheetView::clearHover() {
    if (hoverRect_.isNull()) return;
    hoverRect_ = QRectF();
    viewport()->update();
}

void SheetView::resizeEvent(QResizeEvent* event) {
    QTextBrowser::resizeEvent(event);
    if (renderPending_) return;  // rendered at the show, at this width
    const int width = viewport()->width();
    // Only a figure too wide for one of the two columns looks different at the new width; the
    // text itself just flows again.
    const bool figuresChange =
        widestFigure_ > std::min(figureColumnWidth(width), figureColumnWidth(lastRenderWidth_));
    if (std::abs(width - lastRenderWidth_) > 12 && figuresChange) {
        lastRenderWidth_ = width;
        QTimer::singleShot(0, this, [this] { renderKeepingScroll(); });
    } else {
        QTimer::singleShot(0, this, [this] { fitHeight(); });
    }
}

void SheetView::showEvent(QShowEvent* event) {
    everShown_ = true;
    if (renderPending_) {
        render();
        // Set while the view still had its layout's height, the sheet scrolled the text browser
        // to its cursor; fitted, it starts at its top, as a sheet rendered while hidden does.
        verticalScrollBar()->setValue(0);
    }
    QTextBrowser::showEvent(event);
}

void SheetView::changeEvent(QEvent* event) {
    if (event->type() != QEvent::FontChange && event->type() != QEvent::ApplicationFontChange) {
        QTextBrowser::changeEvent(event);
        return;
    }
    // A new application style sheet takes every widget's font away and gives it back, and the
    // text browser lays its whole document out on each change. The document takes the font
    // once, after the event, and only when it really is another.
    QAbstractScrollArea::changeEvent(event);
    if (fontPending_) return;
    fontPending_ = true;
    QTimer::singleShot(0, this, [this] {
        fontPending_ = false;
        if (document()->defaultFont() == font()) return;
        document()->setDefaultFont(font());
        fitHeight();
    });
}

QImage sheetImage(const std::vector<std::string>& figures, const std::vector<std::shared_ptr<const fl::Node>>& maths,
                  const QString& name, double ratio) {
    const bool figure = name.startsWith(QLatin1String("f:"));
    if (!figure && !name.startsWith(QLatin1String("m:"))) return QImage();
    bool ok = false;
    int index = name.mid(2).toInt(&ok);
    if (!ok) index = 0;  // an unreadable index reads as the first image
    if (index < 0) return QImage();
    const auto at = static_cast<std::size_t>(index);
    if (figure) return at < figures.size() ? figureImages().get(figures[at], ratio) : QImage();
    return at < maths.size() ? formulaImage(maths[at], qcolor(currentPalette().text), ratio) : QImage();
}

QVariant SheetView::loadResource(int type, const QUrl& name) {
    const QString key = name.toString();
    if (type != QTextDocument::ImageResource || !(key.startsWith(QLatin1String("f:")) || key.startsWith(QLatin1String("m:"))))
        return QVariant();
    if (const auto it = imageCache_.find(key); it != imageCache_.end()) return it->second;
    const QImage image = sheetImage(figures_, maths_, key, screenRatio());
    imageCache_[key] = image;
    return image;
}

void SheetView::mouseMoveEvent(QMouseEvent* event) {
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

void SheetView::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton && anchorAt(pos).isEmpty()) {
        const QString href = tileAt(this, pos).href;
        if (!href.isEmpty()) {
            hoverRect_ = QRectF();
            viewport()->update();
            emit action(href);
            return;
        }
    }
    QTextBrowser::mouseReleaseEvent(event);
}

void SheetView::leaveEvent(QEvent* event) {
    QTextBrowser::leaveEvent(event);
    clearHover();
}

void SheetView::paintEvent(QPaintEvent* event) {
    QTextBrowser::paintEvent(event);
    if (hoverRect_.isNull()) return;
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(qcolor(currentPalette().accent), 2.0, Qt::SolidLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(hoverRect_
                         .translated(-horizontalScrollBar()->value(), -verticalScrollBar()->value())
                         .adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace app
