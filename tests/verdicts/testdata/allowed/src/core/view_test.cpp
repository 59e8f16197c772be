#include <gtest/gtest.h>

// QTRY_VERIFY(x) would pass silently here, so the test waits through waitUntil.
/* QCOMPARE(a, b) neither */
TEST(View, Shows)
{
    ASSERT_TRUE(app::test::waitUntil([&] { return view.isVisible(); }));
    EXPECT_EQ(label.text(), "QVERIFY(x) in a string");
    EXPECT_TRUE(MY_QVERIFY(x));
    const int QCOMPARE_count = 0;
}
