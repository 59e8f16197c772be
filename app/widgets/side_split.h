#pragma once
// A main pane with a side pane (a calculator, say) beside it, stacked below it when the widget
// is narrower than its break width or than the panes need side by side (large text). It asks
// only for the width stacked panes need, so it never makes a page wider than its view.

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

    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The least width of the panes side by side.
    int besideWidth() const;
    void stackIfNarrow();

    QBoxLayout* box_;
    QWidget* mainPane_ = nullptr;
    QWidget* sidePane_ = nullptr;
    int breakWidth_;
    bool stacked_ = false;
};

}  // namespace app
