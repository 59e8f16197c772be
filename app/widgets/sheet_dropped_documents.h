#pragma once
// The documents a sheet view no longer shows, deleted a turn after the next sheet is painted:
// freeing a whole sheet's layout took 3–15 ms of the click that shows the next.

#include <QObject>
#include <memory>
#include <vector>

class QEvent;
class QTextDocument;
class QTextEdit;

namespace app {

class DroppedDocuments : public QObject {
public:
    // Gives the view a new empty document in the place of the one it shows, which is kept here
    // until it goes; an empty one stays, without its style sheet.
    void replaceDocument(QTextEdit& view);

protected:
    void customEvent(QEvent* event) override;

private:
    std::vector<std::unique_ptr<QTextDocument>> documents_;  // to be deleted after the next paint
};

}  // namespace app
