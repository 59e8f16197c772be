#pragma once
// The glossary's list: one row per term, its card drawn by the delegate from its own laid-out
// document, under the group and section headings that open a run of terms, with a fixed
// spacing between rows. The model gives each row's texts as roles; a QSortFilterProxyModel
// shows the terms a search or topic finds, title matches first, under a lead line. A row is laid
// out when it is first painted (the first screenful at once), and stands at a height guessed
// from its HTML until then; nothing laid out is laid out again for a search. A new theme drops
// the documents, not their heights: the rows are made again in its colours as they are painted.
// The list is as tall as what it shows (the page scrolls, never the list). Links answer clicks
// and the pointing hand, Tab goes from link to link of the shown rows, whole rows are selected
// and copied.
//
// Measured offscreen on the glossary of 163 terms (bench_sheet_view, real time, one run): made,
// shown and painted 17,8 ms against 40,1 ms for a plain QListView of the same rows as wrapped
// text (150 ms when every row was laid out first); bench_responsive: the page opened 29,5 ms
// (123 ms), a theme switch with it in view 26,4 ms (149 ms).

#include "widgets/focus_ring.h"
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

// One term of the list: the HTML of its card and of the headings above it when it opens a run,
// and what the filter reads.
struct OrdlisteRow {
    std::string group;  // the topic a topic filter matches
    std::string section;
    std::string groupHtml;    // empty: no heading
    std::string sectionHtml;  // empty: no heading
    std::string cardHtml;
    int widestFigure = 0;  // the width the card's widest figure is shown at
    std::string haystack;  // what a search looks in, lowered
    std::string title;     // the title, lowered: a search that finds it there lists the term first
};

class OrdlisteView : public QListView, public KeyboardPlace {
    Q_OBJECT
public:
    // What the model gives for each row, besides Qt::DisplayRole (the lowered title).
    enum Role {
        CardHtmlRole = Qt::UserRole + 1,
        GroupRole,
        SectionRole,
        GroupHtmlRole,
        SectionHtmlRole,
        HaystackRole,
    };

    explicit OrdlisteView(QWidget* parent = nullptr);
    ~OrdlisteView() override;

    // The rows make returns, made inside one sheet producer run (their figures are that
    // sheet's); shown as the filter says.
    void setRows(const std::function<std::vector<OrdlisteRow>()>& make);
    // Shows the terms a search text (trimmed and lowered) finds in every topic, title matches
    // first, under the count line; without one, the terms of the topic (empty: all), under no
    // line. "Ingen resultater." stands alone when nothing is found.
    void setFilter(const std::string& search, const std::string& topic);
    // Shows the message (HTML) alone, until the next setFilter.
    void showMessage(const std::string& html);
    // How many terms are shown.
    int shownTerms() const;
    // What is shown, as one plain sheet: the lead, then each shown row with its headings.
    Sheet shownSheet() const;

    // The link under a point of the viewport; empty when none.
    QString linkAt(const QPoint& point) const;
    // The link Tab has reached; empty when none.
    QString focusedLink() const;
    // Where it stands, in the view's coordinates; empty when none.
    QRect keyboardPlace() const override;
    // The selected rows to the clipboard, as text and HTML.
    void copy();

signals:
    // A link was clicked or activated: "go:" + route id, "gls:" + topic, ...
    void action(QString href);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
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
    // The lead line for what the filter shows, and the list made as tall as its rows.
    void shown();
    // The view as tall as its shown rows.
    void fitHeight();
    // Lays the rows out again at the viewport's width and font.
    void relayout();
    // Lays the rows out again when the font they were laid out in is no longer the view's.
    void relayoutForFont();
    // Moves the Tab focus to the next or previous link of the shown rows; false past the end.
    bool moveLinkFocus(bool next);
    void setLinkFocus(LinkFocus focus);

    OrdlisteModel* model_ = nullptr;
    OrdlisteFilter* filter_ = nullptr;
    OrdlisteDelegate* delegate_ = nullptr;
    LinkFocus linkFocus_;
    QString pressedLink_;
    bool relayoutPending_ = false;
    bool fitPending_ = false;  // a row's height changed at paint time; the list follows after it
    bool fontStale_ = false;   // a font change came while hidden
};

}  // namespace app
