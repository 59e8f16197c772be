#pragma once
// Waiting in a test for a condition, with the event loop running meanwhile.

#include <QDeadlineTimer>
#include <QTest>
#include <functional>

namespace app::test {

// Runs the event loop until cond holds; false when it did not within timeoutMs. A test asserts
// on the result: ASSERT_TRUE(waitUntil([&] { return …; })). A wait that holds returns as soon as
// it holds: the time allowed is what a machine loaded with twice its cores of busy processes may
// need, only a failing test ever waits it out.
inline bool waitUntil(const std::function<bool()>& cond, int timeoutMs = 30000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!cond()) {
        if (deadline.hasExpired()) return false;
        QTest::qWait(5);
    }
    return true;
}

}  // namespace app::test
