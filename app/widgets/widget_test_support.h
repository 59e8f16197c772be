#pragma once
// Helpers for widget tests: waiting on the event loop and answering modal dialogs.

#include "core/wait_test_support.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>

namespace app::test {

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

}  // namespace app::test
