#pragma once
// The glossary's list: one row per piece of sheet HTML (a heading or a term's card), each drawn
// by the delegate from its own laid-out document, under a lead line. A search or topic only
// filters and orders the rows; no row is parsed or laid out again for it. The list is as tall as
// what it shows (the page scrolls, never the list). Links answer clicks and the pointing hand,
// Tab goes from link to link of the shown rows, whole rows are selected and copied.

#include "widgets/sheet.h"

#include <QListView>

#include <functional>
#include <string>
#include <vector>

class QMimeData;

namespace app {

class OrdlisteDelegate;
class OrdlisteModel;
class OrdlisteFilter;

class OrdlisteView : public QListView {
    Q_OBJECT
public:
    explicit OrdlisteView(QWidget* parent = nullptr);
    ~OrdlisteView() override;

    // The rows make returns, made inside one sheet producer run (their figures are that
    // sheet's); none of them shown until showRows.
    void setRows(const std::function<std::vector<std::string>()>& make);
    // Shows the lead line (HTML, may be empty), then the rows with those indexes in that order.
    void showRows(const std::string& lead, const std::vector<std::size_t>& order);
    // What is shown, as one plain sheet: the lead, then the shown rows in order.
    Sheet shownSheet() const;
    std::string shownHtml() const { return shownSheet().html; }

    // The link under a point of the viewport; empty when none.
    QString linkAt(const QPoint& point) const;
    // The link Tab has reached; empty when none.
    QString focusedLink() const;
    // The selected rows to the clipboard, as text and HTML.
    void copy();

signals:
    // A link was clicked or activated: "go:" + route id, "gls:" + topic, ...
    void action(QString href);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    QMimeData* selectedRows() const;

private:
    struct LinkFocus {
        int row = -1;   // shown row
        int link = -1;  // its link in document order
    };
    // The view as tall as its shown rows.
    void fitHeight();
    // Lays the rows out again at the viewport's width and font.
    void relayout();
    // Moves the Tab focus to the next or previous link of the shown rows; false past the end.
    bool moveLinkFocus(bool next);
    void setLinkFocus(LinkFocus focus);

    OrdlisteModel* model_ = nullptr;
    OrdlisteFilter* filter_ = nullptr;
    OrdlisteDelegate* delegate_ = nullptr;
    LinkFocus linkFocus_;
    QString pressedLink_;
    bool relayoutPending_ = false;
};

}  // namespace app
