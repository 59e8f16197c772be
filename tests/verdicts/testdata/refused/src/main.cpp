#include <gtest/gtest.h>

int main()
{
    QCOMPARE(1, 1);
    return RUN_ALL_TESTS();
}
