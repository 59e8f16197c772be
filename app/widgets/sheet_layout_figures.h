#pragma once
// The figures a sheet view's layout asks for that are not drawn yet, painted on the background
// work while the layout goes on: the layout is handed a blank of the figure's size, and the
// painted figure takes its place in the document, the same size, before any paint shows it.

#include <QImage>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/background_work.h"
#include "widgets/sheet_figures.h"

class QObject;
class QTextDocument;

namespace app {

class LayoutFigures {
public:
    // The figure behind the "f:" source name, one of figures, painted on work as shown says: its
    // blank is handed back, and painted runs on receiver's thread as each of its bands is done. Only
    // the outlines of its texts are made here, as fonts must be. Nothing when the figure is drawn
    // already, or is drawn here at once (kept with the figures every view shares). With givenBlank,
    // that is the blank.
    std::optional<QImage> paint(const QUrl& name, const ShownFigure& shown, const std::vector<std::string>& figures,
                                qreal ratio, BackgroundWork& work, QObject* receiver,
                                const std::function<void()>& painted, const QImage* givenBlank = nullptr);
    // Whether the figure behind the source is painted here and not yet installed.
    bool has(const QString& source) const { return painting_.count(source) > 0; }
    // Its blank while its painting is not done; nothing once it is.
    std::optional<QImage> blankWhilePainting(const QString& source) const;
    // Each figure painted goes into the document (addResource) and into images under its source;
    // waiting, those still being painted too (a paint must not show a blank), else only those done.
    // The document keeps it under its name whatever it is set to next: replaceInstalled puts the
    // right image there before each render.
    void install(QTextDocument& document, std::map<QString, QImage>& images, bool waiting);
    // The image goes into the document under its name, as an installed figure does.
    void put(QTextDocument& document, const QUrl& name, const QImage& image);
    // Each image installed is taken out of the document again (an empty one counts as none), so
    // that the next render loads its own under that name, and is forgotten.
    void replaceInstalled(QTextDocument& document);
    // Forgets the figures being painted, whose bands not begun are never painted: a figure of the
    // old sheet must not be taken for one of the new.
    void clear();

private:
    struct PaintingFigure;
    GivenUp givenUp_;                                              // of the figures being painted now
    std::map<QString, std::shared_ptr<PaintingFigure>> painting_;  // laid out blank, being painted
    std::vector<QUrl> installed_;  // painted ones the document was given with addResource
};

}  // namespace app
