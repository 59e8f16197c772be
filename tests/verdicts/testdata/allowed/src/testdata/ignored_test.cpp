#include <gtest/gtest.h>
TEST(Ignored, IsFixture)
{
    QVERIFY(false);
}
