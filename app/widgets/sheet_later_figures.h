#pragma once
// The images a sheet view lays out as blanks at its first show and draws after it: every formula,
// and each figure the sheet's record sizes (so its tags give its size), as their drawing held the first
// visit's turn. A blank has the image's size, so nothing is laid out again when the image takes
// its place: those a paint shows are drawn before it, the rest a turn's worth at a time from the
// event loop. How an image is drawn and put into the document is the view's to say.

#include <QEvent>
#include <QImage>
#include <QObject>
#include <QRectF>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QTextDocument;

namespace fl {
struct Node;
}

namespace app {

class ShownFigures;

class LaterFigures : public QObject {
public:
    // draw puts the image behind the name into the document in its blank's place; each turn
    // from the event loop draws for up to turnMs.
    LaterFigures(std::function<void(const QUrl&)> draw, int turnMs);

    // While laying out, loadResource asks for blanks.
    void setLaying(bool on) { laying_ = on; }
    bool laying() const { return laying_; }
    // A blank for the image behind the source, kept to be drawn: a formula's of its size,
    // measured, or one in the proportions of a figure the rendering sizes (shown) and that is not
    // drawn yet as it shows it. Nothing for any other.
    std::optional<QImage> blank(const QUrl& name, const std::vector<std::string>& figures,
                                const std::vector<std::shared_ptr<const fl::Node>>& maths, qreal ratio,
                                const ShownFigures& shown);
    // Draws each image still a blank that the area of the document shows.
    void drawShown(const QTextDocument& document, const QRectF& area);
    // Draws the rest from the event loop, behind the paints queued before; first waits a turn.
    // Each turn draws for up to turnMs, shared with every other view's.
    void queue(bool first);
    // Forgets the blanks still to be drawn.
    void clear() { names_.clear(); }
    // Blanks are still to be drawn.
    bool waiting() const { return !names_.empty(); }
    // Draws the next one while the turn has spent less than turnMs; false when it drew none.
    bool drawNext(qint64 spentMs);

private:
    void drawAt(std::size_t which);

    std::function<void(const QUrl&)> draw_;
    int turnMs_;
    bool laying_ = false;      // at the first show, images are laid out as blanks and drawn after
    std::vector<QUrl> names_;  // laid out as blanks, still to be drawn
};

}  // namespace app
