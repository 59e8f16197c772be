#pragma once
// The base of every page: a vertically scrolling column, at most 1080 pixels wide and centred,
// of cards and other widgets, with smooth wheel and programmatic scrolling.

#include <QPointer>
#include <QRect>
#include <QScrollArea>
#include <QString>

class QPropertyAnimation;
class QVBoxLayout;

namespace app {

class Card;
class PageFocusRing;

class Page : public QScrollArea {
    Q_OBJECT
public:
    explicit Page(QWidget* parent = nullptr);
    ~Page() override;

    // A new card before the column's trailing stretch.
    Card* addCard();
    void addWidget(QWidget* widget, int stretch = 0);

    // Scrolls so the widget's top stands 12 pixels below the visible top, once the page has laid
    // itself out (a widget added in the same event has no position yet).
    // This and the scrolls below keep the keyboard's focus in view while the keyboard is in use
    // (focus_ring.h): less of the widget shows then, when the two are far apart.
    void scrollToWidget(QWidget* widget);
    // Scrolls just far enough that the whole widget (or, when taller than the view, its top) is
    // in view, once the page has laid itself out; a widget already in view stays where it is.
    void scrollIntoView(QWidget* widget);
    // As scrollIntoView for whole, but keep, a part of it, is in view in any case: a new task from
    // its top as far down as its answer field, when the view cannot hold all of it. The view
    // follows whole as the column lays out what comes later (a sheet's slices, a note's tip),
    // until the user scrolls, another scroll is asked for or the focus goes elsewhere.
    void scrollIntoView(QWidget* whole, QWidget* keep);
    // Brings what holds the keyboard focus into view once the page has laid itself out: the
    // focused widget, or in a sheet the link the keyboard is on. The page does so by itself when
    // the focus comes to one of its widgets while the keyboard is in use; a view that moves the
    // focus among its own links calls it.
    void revealFocus();
    // Animated scroll to y, clamped to the scroll range.
    void scrollToY(int y);

    // A focused widget of the page about to be hidden or taken away by a rebuild (leaving, or
    // what holds it) hands its focus to the page itself, not to the window's next control; the
    // page gives it back when it shows again, or to the widget of its kind made in its place.
    // Qt hands the focus so from a hidden or disabled widget by itself (focusNextPrevChild);
    // clearLayout calls it for the rows it takes away.
    void holdFocus(QWidget* leaving);

    // Hooks for the main window: after the page is shown, and on settings and theme changes.
    virtual void onShown() {}
    virtual void onSettingsChanged() {}
    virtual void onThemeChanged() {}
    // What to ask before the window closes while the page holds work that closing would end
    // (a running exam); empty when closing loses nothing of the page's.
    virtual QString closeQuestion() const { return QString(); }

    // A settings or theme change that came while the page was hidden is only noted; the hooks
    // run when the page is shown again (settings first, then theme).
    void noteSettingsChanged(bool visible);
    void noteThemeChanged(bool visible);
    // Runs the noted hooks.
    void catchUp();
    bool hasPendingChanges() const { return settingsPending_ || themePending_; }

protected:
    QWidget* inner = nullptr;            // object name "pageInner", by which tests find it
    QVBoxLayout* innerLayout = nullptr;  // inner's layout; always ends in a stretch

    void wheelEvent(QWheelEvent* event) override;
    // Tab and Shift+Tab go on in the order the page's controls stand on the screen.
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPropertyAnimation* scrollAnimation();
    // Where the view's top is, or is heading while an animated scroll runs.
    int plannedTop() const;
    // Scrolls so that whole (in the column's coordinates) is in view, or its top when taller, and
    // keep, a part of it, in view in any case; nothing when whole is in view already.
    void revealArea(const QRect& whole, const QRect& keep);
    // The scroll y moved as little as keeps the area (in the column's coordinates) in view.
    int keepingArea(int y, const QRect& keep) const;
    // The scroll y moved as little as keeps the keyboard's focus in view, while the keyboard is in
    // use and the focus is on the page.
    int keepingKeyboardFocus(int y) const;
    // The part of the focused widget to show, in the column's coordinates; empty when none.
    QRect focusArea(QWidget* focus) const;
    // holdFocus, when the focus widget is hidden or disabled.
    bool holdFocusOf(QWidget* focus);
    void focusWidgetInHeldPlace();
    // scrollIntoView's scroll, again as the column changes.
    void revealPending();
    void onFocusChanged(QWidget* old, QWidget* now);

    QPropertyAnimation* scrollAnimation_ = nullptr;
    PageFocusRing* focusRing_ = nullptr;  // shown while the page itself holds the focus
    QPointer<QWidget> held_;              // the hidden widget whose focus the page holds
    QRect heldPlace_;                     // where it stood in the column
    QString heldKind_;                    // its class; empty when the page holds no focus
    bool followsFocus_ = false;           // the view follows the keyboard's focus until the user scrolls
    QPointer<QWidget> revealWhole_;       // what scrollIntoView keeps in view as the column changes
    QPointer<QWidget> revealKeep_;        // and the part of it kept in view in any case
    int wheelTarget_ = -1;                // where the wheel animation is heading; -1 when none runs
    bool settingsPending_ = false;
    bool themePending_ = false;
};

}  // namespace app
