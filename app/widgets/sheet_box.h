#pragma once
// A sheet view with the step bar of the step-by-step reveal under it: the steps stating what is
// known and sought show at once, then one step per click; the answer only with the last step.

#include <QWidget>

class QLabel;
class QPushButton;

namespace app {

class SheetView;

class SheetBox : public QWidget {
    Q_OBJECT
public:
    explicit SheetBox(QWidget* parent = nullptr);
    ~SheetBox() override;

    SheetView* view() const { return view_; }
    // The view's step mode, then the bar.
    void setStepMode(bool on);
    // Shown only while steps of a sheet in step mode are still hidden.
    void updateStepBar();

    QWidget* bar() const { return bar_; }
    QPushButton* nextButton() const { return nextButton_; }
    QPushButton* allButton() const { return allButton_; }
    QLabel* stepLabel() const { return stepLabel_; }

private:
    SheetView* view_ = nullptr;
    QWidget* bar_ = nullptr;
    QPushButton* nextButton_ = nullptr;
    QPushButton* allButton_ = nullptr;
    QLabel* stepLabel_ = nullptr;
};

}  // namespace app
