#pragma once
// The base of every page: a vertically scrolling column, at most 1080 pixels wide and centred,
// of cards and other widgets, with smooth wheel and programmatic scrolling.

#include <QScrollArea>
#include <QString>

class QPropertyAnimation;
class QVBoxLayout;

namespace app {

class Card;

class Page : public QScrollArea {
    Q_OBJECT
public:
    explicit Page(QWidget* parent = nullptr);

    // A new card before the column's trailing stretch.
    Card* addCard();
    void addWidget(QWidget* widget, int stretch = 0);

    // Scrolls so the widget's top stands 12 pixels below the visible top, once the page has laid
    // itself out (a widget added in the same event has no position yet).
    void scrollToWidget(QWidget* widget);
    // Scrolls just far enough that the whole widget (or, when taller than the view, its top) is
    // in view, once the page has laid itself out; a widget already in view stays where it is.
    void scrollIntoView(QWidget* widget);
    // Animated scroll to y, clamped to the scroll range.
    void scrollToY(int y);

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

private:
    QPropertyAnimation* scrollAnimation();

    QPropertyAnimation* scrollAnimation_ = nullptr;
    int wheelTarget_ = -1;  // where the wheel animation is heading; -1 when none runs
    bool settingsPending_ = false;
    bool themePending_ = false;
};

}  // namespace app
