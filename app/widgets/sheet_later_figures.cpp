#include "widgets/sheet_later_figures.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <utility>

#include "core/palette.h"
#include "widgets/sheet_figures.h"
#include "widgets/sheet_images.h"

namespace app {

namespace {

// The next images laid out as blanks at the first show, drawn a turn later.
const QEvent::Type kLaterFigureEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

struct LaterFigureEvent : QEvent {
    LaterFigureEvent() : QEvent(kLaterFigureEvent) {}
};

// Every view's later images are drawn from one event a turn, that turn's worth shared by them all:
// each view drawing its own turn's worth held one turn 50–70 ms after the hand-in of a twenty-task
// exam, whose results are twenty views.
class LaterFigureTurns : public QObject {
public:
    static LaterFigureTurns& instance()
    {
        static auto* turns = new LaterFigureTurns;  // lives as long as the program
        return *turns;
    }

    void add(LaterFigures* figures, bool first)
    {
        keep({figures, first});
        if (!queued_) {
            queued_ = true;
            QCoreApplication::postEvent(this, new LaterFigureEvent, Qt::LowEventPriority);
        }
    }

protected:
    // The views in the order they asked, each drawing until the turn's time is spent; one that
    // asked this turn for its first waits behind the show's paint.
    void customEvent(QEvent* event) override
    {
        if (event->type() != kLaterFigureEvent) return QObject::customEvent(event);
        queued_ = false;
        QElapsedTimer spent;
        spent.start();
        std::vector<Waiting> waiting = std::exchange(waiting_, {});
        for (Waiting& next : waiting) {
            if (!next.figures) continue;
            if (std::exchange(next.first, false)) {
                keep(next);
                continue;
            }
            while (next.figures && next.figures->drawNext(spent.elapsed())) {
            }
            if (next.figures && next.figures->waiting()) keep(next);
        }
        if (!waiting_.empty()) add(waiting_.front().figures, waiting_.front().first);
    }

private:
    struct Waiting {
        QPointer<LaterFigures> figures;
        bool first;
    };
    void keep(const Waiting& next)
    {
        for (const Waiting& waiting : waiting_)
            if (waiting.figures == next.figures) return;
        waiting_.push_back(next);
    }
    std::vector<Waiting> waiting_;
    bool queued_ = false;
};

}  // namespace

LaterFigures::LaterFigures(std::function<void(const QUrl&)> draw, int turnMs) : draw_(std::move(draw)), turnMs_(turnMs)
{
}

std::optional<QImage> LaterFigures::blank(const QUrl& name, const std::vector<std::string>& figures,
                                          const std::vector<std::shared_ptr<const fl::Node>>& maths, qreal ratio,
                                          const ShownFigures& shown)
{
    const QString source = name.toString();
    const int index = imageIndexOf(source);
    std::optional<QImage> blank;
    if (source.startsWith(QLatin1String("f:"))) {
        if (!shown.sized(index) || static_cast<std::size_t>(index) >= figures.size()) return std::nullopt;
        const std::string& svg = figures[static_cast<std::size_t>(index)];
        const ShownFigure as = shown.at(index);
        if (hasFigureImage(figureKeyOf(svg, currentPalette(), ratio, as.labelPercent, as.drawnWidth)))
            return std::nullopt;
        blank = blankInProportions(svg);
    } else {
        if (!source.startsWith(QLatin1String("m:")) || index < 0 || index >= static_cast<int>(maths.size()) ||
            !maths[static_cast<std::size_t>(index)])
            return std::nullopt;
        blank = formulaBlank(maths[static_cast<std::size_t>(index)], ratio);
    }
    if (blank && std::find(names_.begin(), names_.end(), name) == names_.end()) names_.push_back(name);
    return blank;
}

void LaterFigures::drawAt(std::size_t which)
{
    const QUrl name = names_[which];
    names_.erase(names_.begin() + static_cast<std::ptrdiff_t>(which));
    draw_(name);
}

void LaterFigures::drawShown(const QTextDocument& document, const QRectF& area)
{
    if (names_.empty()) return;
    const QAbstractTextDocumentLayout* layout = document.documentLayout();
    std::vector<QUrl> names;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (!layout->blockBoundingRect(block).intersects(area)) continue;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat()) names.emplace_back(format.toImageFormat().name());
        }
    }
    for (const QUrl& name : names)
        if (const auto at = std::find(names_.begin(), names_.end(), name); at != names_.end())
            drawAt(static_cast<std::size_t>(at - names_.begin()));
}

void LaterFigures::queue(bool first)
{
    if (!names_.empty()) LaterFigureTurns::instance().add(this, first);
}

bool LaterFigures::drawNext(qint64 spentMs)
{
    if (names_.empty() || spentMs >= turnMs_) return false;
    drawAt(0);
    return true;
}

}  // namespace app
