#include <gtest/gtest.h>

TEST(View, Shows)
{
    QTRY_VERIFY(view.isVisible());
    QTRY_COMPARE(view.width(), 1024);
    QVERIFY2(view.isEnabled(), "enabled");
    QCOMPARE(view.title(), "Tivalo");
    QTRY_VERIFY_WITH_TIMEOUT(view.hasFocus(), 100);
    QFAIL("never");
}
