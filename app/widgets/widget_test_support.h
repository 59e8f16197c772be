#pragma once
// Helpers for widget tests: finding a page's parts, waiting on the event loop and answering modal
// dialogs.

#include "core/wait_test_support.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <vector>
#include <functional>

namespace app::test {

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

// Presses Tab from first while the focus stays under root, as a keyboard user does; the widgets
// the focus went to, first included, each once.
inline std::vector<QWidget*> tabWalk(QWidget* root, QWidget* first)
{
    std::vector<QWidget*> walked;
    first->setFocus(Qt::TabFocusReason);
    settle();
    for (QWidget* at = QApplication::focusWidget(); at && root->isAncestorOf(at);) {
        if (std::find(walked.begin(), walked.end(), at) != walked.end()) break;
        walked.push_back(at);
        QTest::keyClick(at, Qt::Key_Tab);
        at = QApplication::focusWidget();
    }
    return walked;
}

// The focus walked by Tab goes as a reader reads the screen: never up to a row above, and to
// the right within a row (a widget beside the last one's upper half counts as its row).
inline void expectTabFollowsTheScreen(QWidget* root, const std::vector<QWidget*>& walked)
{
    const auto rectOf = [root](const QWidget* w) { return QRect(w->mapTo(root, QPoint(0, 0)), w->size()); };
    for (std::size_t i = 1; i < walked.size(); ++i) {
        const QRect a = rectOf(walked[i - 1]), b = rectOf(walked[i]);
        const bool below = b.top() >= a.center().y();
        const bool besideToTheRight =
            b.top() < a.center().y() && b.top() >= a.top() - a.height() / 2 && b.left() > a.left();
        EXPECT_TRUE(below || besideToTheRight)
            << "Tab from " << walked[i - 1]->metaObject()->className() << " \""
            << walked[i - 1]->property("text").toString().toStdString() << "\" at " << a.x() << "," << a.y() << " to "
            << walked[i]->metaObject()->className() << " \"" << walked[i]->property("text").toString().toStdString()
            << "\" at " << b.x() << "," << b.y();
    }
}

}  // namespace app::test
