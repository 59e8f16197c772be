#pragma once
// Keeps a widget that fixes its own height to its content (a sheet view) between a minimum and
// a maximum height: the holder follows the content within the bounds and scrolls, or clips,
// what is taller.

#include <QScrollArea>

namespace app {

class BoundedHolder : public QScrollArea {
public:
    BoundedHolder(QWidget* content, int minHeight, int maxHeight, bool scrolls, QWidget* parent);

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int minHeight_;
    int maxHeight_;
};

}  // namespace app
