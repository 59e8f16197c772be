#pragma once
// Driving the window by the keyboard: where the focus is, whether it is in the page's view and
// ringed, and dialogs that say no by themselves while a test presses every button.

#include "widgets/focus_ring.h"
#include "widgets/page.h"
#include "widgets/sheet_view.h"
#include "widgets/widget_test_support.h"
#include "core/house_style.h"
#include "core/settings.h"
#include "window/main_window.h"
#include "window/settings_popover_test_support.h"
#include "window/window_test_support.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QPropertyAnimation>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionSlider>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace app::test {

// The focus widget's name for a message: class, text, object name and where it stands in the
// window.
inline std::string focusName()
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return "nothing";
    const QPoint at = focus->mapTo(focus->window(), QPoint(0, 0));
    std::string name = widgetName(focus) + " at " + std::to_string(at.x()) + "," + std::to_string(at.y());
    if (auto* view = qobject_cast<SheetView*>(focus); view && !view->focusedLink().isEmpty())
        name += ", link " + view->focusedLink().toStdString();
    return name;
}

// Whether the page is scrolling by itself (an animated scroll of its bar).
inline bool pageScrolling(const Page* page)
{
    for (const QPropertyAnimation* a : page->findChildren<QPropertyAnimation*>(Qt::FindDirectChildrenOnly))
        if (a->propertyName() == "value" && a->state() == QAbstractAnimation::Running) return true;
    return false;
}

// Whether the widget lies wholly inside the page's view once the page has scrolled; one taller
// than the view, from its top.
inline bool wholeInView(const Page& page, const QWidget* w)
{
    if (!waitUntil([&page] { return !pageScrolling(&page); })) return false;
    const int top = w->mapTo(page.viewport(), QPoint(0, 0)).y();
    const int room = page.viewport()->height();
    return top >= 0 && (w->height() > room || top + w->height() <= room);
}

// Where the keyboard is on the page, in the page's column: the focused widget, or the part of it
// the keyboard is on (a link of a sheet or of the glossary's list). Empty when the page itself has
// the focus.
inline QRect focusAreaInColumn(Page* page)
{
    QWidget* focus = QApplication::focusWidget();
    QWidget* column = page->widget();
    if (!focus || !column->isAncestorOf(focus)) return QRect();
    QRect area(focus->mapTo(column, QPoint(0, 0)), focus->size());
    if (const auto* place = dynamic_cast<const KeyboardPlace*>(focus))
        if (const QRect part = place->keyboardPlace(); !part.isEmpty())
            area = QRect(focus->mapTo(column, part.topLeft()), part.size());
    // What shows of it inside a scroll area of the page.
    for (QWidget* up = focus->parentWidget(); up && up != column; up = up->parentWidget())
        if (auto* area2 = qobject_cast<QAbstractScrollArea*>(up); area2 && area2->viewport()->isAncestorOf(focus))
            area &= QRect(area2->viewport()->mapTo(column, QPoint(0, 0)), area2->viewport()->size());
    return area;
}

// The focus is on the shown page (the page itself or one of its widgets), and once the page has
// scrolled, inside its view: wholly, or its top where it is taller than the view. The page itself
// holding the focus shows its ring.
inline void expectFocusInSight(MainWindow& window, Page* page)
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus && (focus == page || page->isAncestorOf(focus))) << "the focus is on " << focusName();
    ASSERT_EQ(shownPage(window), page);
    // Generous: it ends as soon as the page is still; only a page that never gets there waits it out.
    constexpr int settleMs = 30000;
    ASSERT_TRUE(waitUntil([page] { return !pageScrolling(page); }, settleMs));
    if (focus == page) {
        const QWidget* ring = page->findChild<QWidget*>(QStringLiteral("focusRing"), Qt::FindDirectChildrenOnly);
        EXPECT_TRUE(ring && ring->isVisible()) << "the page holds the focus without its ring";
        return;
    }
    const auto inSight = [page](QRect& area, int& top, int& room) {
        area = focusAreaInColumn(page);
        top = page->verticalScrollBar()->value();
        room = page->viewport()->height();
        const int left = page->horizontalScrollBar()->value(), width = page->viewport()->width();
        const int bottom = area.height() > room ? area.top() + 1 : area.top() + area.height();
        return !area.isEmpty() && area.top() >= top && bottom <= top + room && area.left() >= left &&
               area.left() + area.width() <= left + width;
    };
    // The page follows the focus as what is above it or in it is laid out, a pass after each
    // layout (a sheet growing, a figure drawn on the background work): the focus is in sight once
    // the page is still and laid out.
    QRect area;
    int top = 0, room = 0;
    waitUntil([&] { return !pageScrolling(page) && inSight(area, top, room); }, settleMs);
    ASSERT_FALSE(area.isEmpty()) << focusName() << " shows nothing";
    EXPECT_TRUE(inSight(area, top, room))
        << focusName() << " at " << area.y() << "+" << area.height() << " outside the view " << top << "+" << room;
}

// The keyboard's place on the page as last seen, to tell once the focus has moved on whether it
// was ringed there: the same place drawn without the focus looks otherwise.
class FocusPlace {
public:
    // Takes the focus as it is now (nothing when it is not on one of the page's widgets).
    void take(Page* page)
    {
        page_ = page;
        widget_ = QApplication::focusWidget();
        area_ = focusAreaInColumn(page);
        if (!widget_ || area_.isEmpty()) {
            widget_ = nullptr;
            return;
        }
        geometry_ = QRect(widget_->mapTo(page->widget(), QPoint(0, 0)), widget_->size());
        name_ = focusName();
        focused_ = grabArea();
    }
    // Once the focus has moved on: false when the place looks as it did with the focus. A place
    // that moved or went meanwhile tells nothing, and is taken as ringed.
    bool ringed(std::string* name) const
    {
        *name = name_;
        if (!widget_ || !page_ || !widget_->isVisible()) return true;
        // Still there, as a sheet's next link has not come (or the same link again).
        if (QApplication::focusWidget() == widget_ && focusAreaInColumn(page_) == area_) return true;
        if (QRect(widget_->mapTo(page_->widget(), QPoint(0, 0)), widget_->size()) != geometry_) return true;
        return grabArea() != focused_;
    }

    // Whether the place, as taken with the focus, is ringed in the accent colour of the palette
    // it is drawn with: near the middle of each of its sides, a line of the accent at most 4 px
    // thick, standing no more than 12 px inside its edge (a view rings its viewport), with what
    // lies inside it in another colour. A check box is ringed round its box, a slider round its
    // handle. Nothing taken is no fault.
    bool ringedInAccent(std::string* name) const
    {
        *name = name_;
        if (!widget_ || focused_.isNull()) return true;
        const QColor accent = inkColour(widget_->palette(), Ink::accent);
        const auto isAccent = [&accent](const QColor& c) {
            return std::abs(c.red() - accent.red()) + std::abs(c.green() - accent.green()) +
                       std::abs(c.blue() - accent.blue()) <=
                   48;
        };
        // The place stands 4 px inside the image.
        QRect place(4, 4, area_.width(), area_.height());
        if (auto* box = qobject_cast<QCheckBox*>(widget_.data())) {
            QStyleOptionButton option;
            option.initFrom(box);
            place = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).translated(4, 4);
        } else if (auto* slider = qobject_cast<QSlider*>(widget_.data())) {
            QStyleOptionSlider option;
            option.initFrom(slider);
            option.orientation = slider->orientation();
            option.minimum = slider->minimum();
            option.maximum = slider->maximum();
            option.sliderPosition = option.sliderValue = slider->value();
            place = slider->style()
                        ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider)
                        .translated(4, 4);
        }
        const QPoint middle = place.center();
        // Along a line from 2 px outside the edge inwards: a run of the accent, then another colour.
        const auto ringAcross = [&](QPoint at, QPoint inward) {
            int run = 0;
            for (int depth = -2; depth <= 16; ++depth, at += inward) {
                if (!focused_.valid(at)) continue;
                if (isAccent(focused_.pixelColor(at))) {
                    ++run;
                } else if (run > 0) {
                    return run <= 4 && depth - run <= 12;
                }
            }
            return false;
        };
        const auto side = [&](QPoint edge, QPoint inward) {
            const QPoint along(inward.y(), inward.x());
            // Near the middle: a slider's groove meets its handle's sides in theirs.
            for (int offset = -6; offset <= 6; ++offset)
                if (ringAcross(edge + offset * along - 2 * inward, inward)) return true;
            return false;
        };
        return side(QPoint(place.left(), middle.y()), QPoint(1, 0)) &&
               side(QPoint(place.right(), middle.y()), QPoint(-1, 0)) &&
               side(QPoint(middle.x(), place.top()), QPoint(0, 1)) &&
               side(QPoint(middle.x(), place.bottom()), QPoint(0, -1));
    }

private:
    QImage grabArea() const { return page_->widget()->grab(area_.adjusted(-4, -4, 4, 4)).toImage(); }

    QPointer<Page> page_;
    QPointer<QWidget> widget_;
    QRect area_, geometry_;
    std::string name_;
    QImage focused_;
};

// A window size and a text size a keyboard case is tried at: the smallest window the program
// is made for and a common laptop's, each at the normal text and at 130 %.
struct WindowDisplay {
    QSize size;
    double textScale;
};
inline const WindowDisplay kKeyboardDisplays[] = {
    {{800, 600}, 1.0},
    {{800, 600}, 1.3},
    {{1366, 768}, 1.0},
    {{1366, 768}, 1.3},
};

inline std::string displayName(const WindowDisplay& display)
{
    return std::to_string(display.size.width()) + " × " + std::to_string(display.size.height()) + ", text " +
           std::to_string(qRound(display.textScale * 100)) + " %";
}

// Presses a button as a user does: a click, or the focus put on it and Enter.
inline void press(QAbstractButton* button, bool byKeyboard)
{
    if (!byKeyboard) {
        QTest::mouseClick(button, Qt::LeftButton);
        return;
    }
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Return);
}

// The window at that size and text size, made active, as a user has it.
inline void showAt(MainWindow& window, const WindowDisplay& display)
{
    QComboBox* textSize = settingList(window.settingsPopover(), SettingId::textScale);
    textSize->setCurrentIndex(textSize->findData(display.textScale));
    window.resize(display.size);
    ASSERT_TRUE(waitUntil([&] { return window.size() == display.size; }));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    settle();
}

// Into the page from the sidebar, past the strips above it (the recent results): the first Tab
// that reaches the page lands on the page itself, ringed.
inline void tabIntoPage(MainWindow& window, Page* page)
{
    named<QTreeWidget>(window, "navTree")->setFocus(Qt::OtherFocusReason);
    settle();
    for (int strip = 0; strip < 30 && QApplication::focusWidget() != page; ++strip) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        settle();
        QWidget* at = QApplication::focusWidget();
        ASSERT_TRUE(at == page || !page->isAncestorOf(at)) << focusName();
    }
    ASSERT_EQ(QApplication::focusWidget(), page) << focusName();
    ASSERT_NO_FATAL_FAILURE(expectFocusInSight(window, page));
}

// Presses Tab until the focus is on what found tells; false when Tab leaves the page first or
// takes more than limit steps. Each step lands in sight.
inline bool tabTo(MainWindow& window, Page* page, const std::function<bool(QWidget*)>& found, int limit = 200)
{
    for (int step = 0; step < limit; ++step) {
        QWidget* at = QApplication::focusWidget();
        if (at && found(at)) return true;
        QTest::keyClick(at ? at : static_cast<QWidget*>(&window), Qt::Key_Tab);
        settle();
        at = QApplication::focusWidget();
        if (!at || !page->isAncestorOf(at)) return false;
        expectFocusInSight(window, page);
    }
    return false;
}

// The focused widget is a button whose text starts so.
inline std::function<bool(QWidget*)> buttonStarting(const QString& text)
{
    return [text](QWidget* w) {
        auto* button = qobject_cast<QAbstractButton*>(w);
        return button && button->text().startsWith(text);
    };
}

// While it lives, every modal dialog is closed as soon as it is up, as a user saying no (Escape)
// would: a button that asks first, or opens a file dialog, then does nothing.
class DialogsSayNo {
public:
    DialogsSayNo()
    {
        poll_.setInterval(5);
        QObject::connect(&poll_, &QTimer::timeout, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
        });
        poll_.start();
    }

private:
    QTimer poll_;
};

}  // namespace app::test
