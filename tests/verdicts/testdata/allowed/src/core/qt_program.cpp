// A QtTest program of its own may use QtTest's verdicts.
#include <QTest>

void Check::shows()
{
    QVERIFY(view.isVisible());
}
