#pragma once
// Helpers for widget tests: finding a page's parts, waiting on the event loop and answering modal
// dialogs.

#include "core/wait_test_support.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QTextBlock>
#include <QTextBrowser>
#include <QWidget>

#include <algorithm>
#include <vector>
#include <functional>

namespace app::test {

// A button's text at each of its paints, once installed as its event filter.
struct PaintedTexts : QObject {
    QStringList texts;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) texts << static_cast<QAbstractButton*>(watched)->text();
        return false;
    }
};

// The part of a page or dialog with this object name, found as a user finds it, not through a
// field; a failure when there is none.
template <class T>
T* named(const QObject& parent, const char* name)
{
    T* part = parent.findChild<T*>(QLatin1String(name));
    EXPECT_TRUE(part) << "no " << name;
    return part;
}

// Chooses the entry of the list whose data is data, as a click on it would.
inline void chooseData(QComboBox* box, const QVariant& data)
{
    box->setCurrentIndex(box->findData(data));
}

// Runs what is queued so far: posted events, zero-time timers and deferred deletions, and what
// they queue in turn. Waits for no clock.
inline void settle()
{
    for (int round = 0; round < 4; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// The object name of an answer still waiting for its dialog.
inline const char* const kWaitingAnswer = "waiting-modal-answer";

// Hands the next modal dialog to answer once it is up (called from inside its exec loop).
// The answer must be used by the test that set it: the test program's listener deletes one
// left waiting at the test's end and fails that test.
inline void answerNextModal(std::function<void(QWidget*)> answer)
{
    auto* poll = new QTimer(qApp);
    poll->setObjectName(QLatin1String(kWaitingAnswer));
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            poll->stop();
            poll->setObjectName(QString());
            poll->deleteLater();
            answer(dialog);
        }
    });
    poll->start();
}

// The next file dialog chooses path; suggested, when given, gets the file the dialog proposed.
inline void chooseInNextFileDialog(const QString& path, QString* suggested = nullptr)
{
    answerNextModal([path, suggested](QWidget* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        ASSERT_TRUE(files);
        if (suggested) *suggested = files->selectedFiles().value(0);
        files->selectFile(path);
        // A file already there is replaced, as a user answering yes would; the question box
        // would otherwise wait for an answer no test gives.
        files->setOption(QFileDialog::DontConfirmOverwrite);
        static_cast<QDialog*>(files)->accept();  // QFileDialog::accept itself is protected
    });
}

// The next message box is answered with the button of this text; shown, when given, gets the
// box's text.
inline void answerNextBox(const QString& buttonText, QString* shown = nullptr)
{
    answerNextModal([buttonText, shown](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        ASSERT_TRUE(box) << "not a message box";
        if (shown) *shown = box->text();
        for (QAbstractButton* button : box->buttons())
            if (button->text() == buttonText) {
                button->click();
                return;
            }
        ADD_FAILURE() << "no button " << buttonText.toStdString();
        box->reject();
    });
}

// Deletes the answers still waiting; how many there were.
inline int dropWaitingAnswers()
{
    const auto waiting = qApp->findChildren<QTimer*>(QLatin1String(kWaitingAnswer), Qt::FindDirectChildrenOnly);
    qDeleteAll(waiting);
    return int(waiting.size());
}

// Where a key typed into the dialog goes: its focus widget, as for a real keyboard.
inline QWidget* keyTarget(QWidget* dialog)
{
    QWidget* focus = dialog->focusWidget();
    return focus ? focus : dialog;
}

// A short name of the widget for a message: its class and its text, if it has one.
inline std::string widgetName(const QWidget* w)
{
    const QString text = w->property("text").toString();
    return std::string(w->metaObject()->className()) +
           (text.isEmpty() ? "" : " \"" + text.left(40).toStdString() + "\"") +
           (w->objectName().isEmpty() ? "" : " (" + w->objectName().toStdString() + ")");
}

// Presses Tab from first while the focus stays under root, as a keyboard user does; the widgets
// the focus went to, first included, each once. A view that walks its own links keeps the focus
// for several presses.
inline std::vector<QWidget*> tabWalk(QWidget* root, QWidget* first)
{
    std::vector<QWidget*> walked;
    first->setFocus(Qt::TabFocusReason);
    settle();
    int stayed = 0;
    for (QWidget* at = QApplication::focusWidget(); at && root->isAncestorOf(at) && stayed < 400;) {
        if (!walked.empty() && walked.back() == at) {
            ++stayed;
        } else {
            if (std::find(walked.begin(), walked.end(), at) != walked.end()) break;
            walked.push_back(at);
            stayed = 0;
        }
        QTest::keyClick(at, Qt::Key_Tab);
        at = QApplication::focusWidget();
    }
    return walked;
}

// The scroll areas whose content holds the widget, innermost first.
inline std::vector<QScrollArea*> scrollAreasHolding(const QWidget* w)
{
    std::vector<QScrollArea*> out;
    for (QWidget* up = w->parentWidget(); up; up = up->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(up);
            area && area->widget() && (area->widget() == w || area->widget()->isAncestorOf(w)))
            out.push_back(area);
    return out;
}

// Where Tab went against the screen: each step up to a row above, or to the left within a row
// (a widget beside the last one's upper half counts as its row). Two widgets are compared in
// the content of the innermost scroll area holding both, where a scroll area holding only one of
// them stands for it; a step into a widget the last one holds (a view inside its frame) goes on
// as the screen reads.
inline std::vector<std::string> tabStepsAgainstTheScreen(QWidget* root, const std::vector<QWidget*>& walked)
{
    std::vector<std::string> out;
    for (std::size_t i = 1; i < walked.size(); ++i) {
        QWidget* from = walked[i - 1];
        QWidget* to = walked[i];
        const std::vector<QScrollArea*> aroundFrom = scrollAreasHolding(from), aroundTo = scrollAreasHolding(to);
        QWidget* frame = root;
        for (QScrollArea* area : aroundFrom)
            if (std::find(aroundTo.begin(), aroundTo.end(), area) != aroundTo.end() && frame->isAncestorOf(area)) {
                frame = area->widget();
                break;
            }
        const auto standIn = [frame](QWidget* w, const std::vector<QScrollArea*>& around) {
            for (QScrollArea* area : around)
                if (frame->isAncestorOf(area)) w = area;  // the last is the outermost below the frame
            return QRect(w->mapTo(frame, QPoint(0, 0)), w->size());
        };
        const QRect a = standIn(from, aroundFrom), b = standIn(to, aroundTo);
        const bool below = b.top() >= a.center().y();
        const bool besideToTheRight =
            b.top() < a.center().y() && b.top() >= a.top() - a.height() / 2 && b.left() > a.left();
        if (below || besideToTheRight || a.contains(b)) continue;
        out.push_back("Tab from " + widgetName(from) + " at " + std::to_string(a.x()) + "," + std::to_string(a.y()) +
                      " to " + widgetName(to) + " at " + std::to_string(b.x()) + "," + std::to_string(b.y()));
    }
    return out;
}

// The focus walked by Tab goes as a reader reads the screen (tabStepsAgainstTheScreen).
inline void expectTabFollowsTheScreen(QWidget* root, const std::vector<QWidget*>& walked)
{
    for (const std::string& step : tabStepsAgainstTheScreen(root, walked)) ADD_FAILURE() << step;
}

// Whether a mouse user can do something with the widget: a button, a field, a list or table
// that can be chosen from, a slider, a view or label with links. A combo box's or spin box's own
// line edit is part of its box.
inline bool usableByMouse(const QWidget* w)
{
    const QWidget* up = w->parentWidget();
    if (up && (qobject_cast<const QComboBox*>(up) || qobject_cast<const QAbstractSpinBox*>(up))) return false;
    if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
        qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w))
        return true;
    if (qobject_cast<const QAbstractSlider*>(w)) return !qobject_cast<const QScrollBar*>(w);
    if (const auto* browser = qobject_cast<const QTextBrowser*>(w)) {
        for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isAnchor()) return true;
        return false;
    }
    if (qobject_cast<const QHeaderView*>(w)) return false;  // its table is the control
    if (const auto* view = qobject_cast<const QAbstractItemView*>(w))
        return view->selectionMode() != QAbstractItemView::NoSelection;
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return (label->textInteractionFlags() & Qt::LinksAccessibleByMouse) && label->text().contains("href");
    return false;
}

// The widgets under root a mouse user can use as it stands: shown and enabled.
inline std::vector<QWidget*> mouseControls(QWidget* root)
{
    std::vector<QWidget*> out;
    for (QWidget* w : root->findChildren<QWidget*>())
        if (w->isVisibleTo(root) && w->isEnabled() && usableByMouse(w)) out.push_back(w);
    return out;
}

}  // namespace app::test
