#pragma once
// The figures of a sheet's pieces still to come, drawn on the background work ahead of the slices
// that show them, as their drawing held a slice's turn 100–400 ms on a 100-part circuit. Only the
// outlines of their texts are made on the window's thread, as fonts must be; the background work
// paints them into the images every view shares. A slice whose piece shows one still being drawn
// waits for it. When the slices come is the view's to say.

#include <QString>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "widgets/figure_fit.h"
#include "widgets/sheet_figures.h"

class QObject;

namespace app {

class BackgroundWork;
class GivenUp;

class FiguresAhead {
public:
    // drawn runs once a figure is drawn that the view waits for (waitForOne).
    explicit FiguresAhead(std::function<void()> drawn);

    // The figure sources to draw ahead, from the first, each drawn as shown says.
    void start(const std::vector<QString>& sources, const ShownFigures& shown);
    // Adds the figure sources of the rich text not yet among them, drawn as shown says, and starts
    // from the first.
    void addSourcesOf(const std::string& richText, const ShownFigures& shown);
    // Some are still to be made ready.
    bool toPrepare() const { return next_ < sources_.size(); }
    // Makes the next ones ready and sets them drawing on work, for up to turnMs; the figures are
    // the sheet's, ratio the view's. A drawing not begun once givenUp is set is never done. True
    // when the turn is spent.
    bool prepare(const std::vector<std::string>& figures, qreal ratio, BackgroundWork& work, QObject* receiver,
                 const GivenUp& givenUp, int turnMs);
    // Some are on the background work.
    bool drawing() const { return !drawing_.empty(); }
    // Whether the piece shows a figure the background work is drawing still.
    bool drawingIn(const QString& piece) const;
    // The next one drawn runs drawn.
    void waitForOne() { waiting_ = true; }
    // Forgets them all; a figure still being drawn is kept when done, but waits for nothing, as
    // when these are gone.
    void clear();

private:
    // A figure source of the pieces to come and how its rendering shows it.
    struct Source {
        QString name;
        ShownFigure shown;
        std::optional<std::string> asDrawn;           // the first half of its layers, made in a turn before,
        std::string asDrawnIn;                        // in the palette of this key
        std::shared_ptr<TextOutlinesAhead> outlines;  // its texts' outlines, made from asDrawn
    };
    void add(const std::vector<QString>& names, const ShownFigures& shown);

    std::function<void()> drawn_;
    std::vector<Source> sources_;
    std::size_t next_ = 0;
    std::multiset<QString> drawing_;                         // sources on the background work, once for each drawing
    bool waiting_ = false;                                   // the view waits until one of them is drawn
    std::shared_ptr<char> live_ = std::make_shared<char>();  // a drawing's end finds it gone once cleared
};

}  // namespace app
