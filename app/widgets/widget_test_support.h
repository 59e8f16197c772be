#pragma once
// Helpers for widget tests: waiting on the event loop and answering modal dialogs.

#include <QApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QTimer>
#include <functional>

namespace app::test {

// Runs the event loop until cond holds; false when it did not within timeoutMs.
inline bool waitUntil(const std::function<bool()>& cond, int timeoutMs = 3000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!cond()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(5);
    }
    return true;
}

// Hands the next modal dialog to answer once it is up (called from inside its exec loop).
inline void answerNextModal(std::function<void(QWidget*)> answer) {
    // Owned by the application, so a poll the test outlives is still freed.
    auto* poll = new QTimer(qApp);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            poll->stop();
            poll->deleteLater();
            answer(dialog);
        }
    });
    poll->start();
}

// Where a key typed into the dialog goes: its focus widget, as for a real keyboard.
inline QWidget* keyTarget(QWidget* dialog) {
    QWidget* focus = dialog->focusWidget();
    return focus ? focus : dialog;
}

}  // namespace app::test
