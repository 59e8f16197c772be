#pragma once
// A main pane with a side pane (a calculator, say) beside it, stacked below it when the widget
// is narrower than its break width.

#include <QWidget>

class QBoxLayout;

namespace app {

class SideSplit : public QWidget {
    Q_OBJECT
public:
    SideSplit(QWidget* parent, int breakWidth);

    void setPanes(QWidget* main, QWidget* side);
    // Side pane below the main pane (true) or beside it.
    void setStacked(bool stacked);
    bool isStacked() const { return stacked_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QBoxLayout* box_;
    QWidget* mainPane_ = nullptr;
    QWidget* sidePane_ = nullptr;
    int breakWidth_;
    bool stacked_ = false;
};

}  // namespace app
