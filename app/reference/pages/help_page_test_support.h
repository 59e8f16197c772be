#pragma once
// The parts of the help pages with tabs ("install", "insttest"), found by the object names the
// pages give them, as a user finds them.

#include "core/qt_convert.h"
#include "widgets/card.h"
#include "widgets/widget_test_support.h"

#include <QComboBox>
#include <QPushButton>

#include <map>
#include <string>

namespace app::test {

// The tab of this key; a failure when there is none.
inline QPushButton* tabOf(const QObject& page, const std::string& key)
{
    return named<QPushButton>(page, ("tab:" + key).c_str());
}

// Every tab of the page by its key; none on a page without tabs.
inline std::map<std::string, QPushButton*> tabsOf(const QObject& page)
{
    std::map<std::string, QPushButton*> tabs;
    for (QPushButton* button : page.findChildren<QPushButton*>())
        if (button->objectName().startsWith(QLatin1String("tab:"))) tabs[toStd(button->objectName().mid(4))] = button;
    return tabs;
}

// The installation test's calculator: the card that holds the group choice.
inline Card* calcCardOf(const QObject& page)
{
    QWidget* part = named<QComboBox>(page, "groupChoice");
    while (part && !qobject_cast<Card*>(part)) part = part->parentWidget();
    EXPECT_TRUE(part) << "no card around the group choice";
    return qobject_cast<Card*>(part);
}

}  // namespace app::test
