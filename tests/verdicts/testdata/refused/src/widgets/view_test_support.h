#pragma once

inline void waitShown(QWidget* w)
{
    QVERIFY(w->isVisible());
}
