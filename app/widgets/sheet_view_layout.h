#pragma once
// How a sheet view lays out its document, for a layout of the same text elsewhere: the pieces of a
// sheet growing in slices read at the view's width (SheetSlices), its data tables laid out alone on
// the background work (tablesAhead).

#include <QFont>
#include <QString>
#include <QTextOption>
#include <memory>
#include <vector>

class QTextDocument;

namespace fl {
struct Node;
}

namespace app {

struct ViewLayout {
    QFont font;
    QString css;
    QTextOption option;
    qreal margin = 0;
    qreal width = 0;                                     // 0 cuts no long table into blocks
    std::vector<std::shared_ptr<const fl::Node>> maths;  // behind the "m:" images
    qreal ratio = 1;
};

// The document's font, style sheet, text option, margin and width as they are now; the formulas and
// the pixel ratio are the view's to add.
ViewLayout viewLayoutOf(const QTextDocument& document);

}  // namespace app
