#pragma once
// Waiting in a test for a condition, with the event loop running meanwhile.

#include <QDeadlineTimer>
#include <QTest>
#include <functional>

namespace app::test {

// Runs the event loop until cond holds; false when it did not within timeoutMs. A test asserts
// on the result: ASSERT_TRUE(waitUntil([&] { return …; })).
inline bool waitUntil(const std::function<bool()>& cond, int timeoutMs = 3000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!cond()) {
        if (deadline.hasExpired()) return false;
        QTest::qWait(5);
    }
    return true;
}

}  // namespace app::test
