#pragma once
// Places items left to right at their size hints and wraps them into further rows; used for
// rows of chips and buttons. An item wider than a row takes the row's width when it can be that
// narrow, at the height it then needs (a label that wraps its text).

#include <QLayout>
#include <vector>

class QLabel;

namespace app {

// The label and its control side by side in one widget, so that a row that wraps never parts
// them; hiding the widget hides both.
QWidget* labelledControl(QLabel* label, QWidget* control, QWidget* parent);

class FlowLayout : public QLayout {
public:
    FlowLayout(QWidget* parent, int hSpacing, int vSpacing);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

    // Where an item stands in the height of its row: centred (the default), so a label's text
    // stands on the line of the text in the field beside it, or at the top, for items of
    // different heights such as columns of a list. With Qt::AlignHCenter each row stands in the
    // middle of the width (a bar of buttons under a card); else rows start at the left.
    void setRowAlignment(Qt::Alignment alignment);

private:
    // The height the items need in rect; places them unless testOnly.
    int doLayout(const QRect& rect, bool testOnly) const;

    std::vector<QLayoutItem*> items_;
    int hSpacing_;  // between two items of a row
    int vSpacing_;  // between two rows
    Qt::Alignment rowAlignment_ = Qt::AlignVCenter;
};

}  // namespace app
