#include "practice/pages/ovelser_page.h"

#include <QComboBox>

#include "core/qt_convert.h"
#include "practice/engine/categories.h"
#include "window/window_test_support.h"

namespace {

using app::OvelserPage;
using app::test::WindowTest;

class OvelserTest : public WindowTest {};

TEST_F(OvelserTest, TopicListOrderAndSelection)
{
    QComboBox combo;
    OvelserPage::topicList(&combo, "circ:ac|Kompensering");
    ASSERT_GT(combo.count(), 7);
    EXPECT_EQ(combo.itemText(0), "Alt blandet");
    EXPECT_EQ(combo.itemData(0).toString(), "alle");
    EXPECT_EQ(combo.itemText(1), "Mine svage emner");
    const QStringList plain{"el", "tf", "ma", "dc", "ac"};
    for (int i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(combo.itemData(2 + i).toString(), plain[i]);
        EXPECT_EQ(app::toStd(combo.itemText(2 + i)), fl::categoryLabel(app::toStd(plain[i])));
    }
    // Sub-topics follow, grouped by prefix in the list's own order, indented by three blanks.
    const QStringList prefixes{"sub:El-lære|", "sub:Trefaset|", "sub:Matematik|", "circ:dc|", "circ:ac|"};
    int group = 0;
    for (int i = 7; i < combo.count(); ++i) {
        const QString key = combo.itemData(i).toString();
        while (group < prefixes.size() && !key.startsWith(prefixes[group])) ++group;
        ASSERT_LT(group, prefixes.size()) << key.toStdString();
        EXPECT_TRUE(combo.itemText(i).startsWith("   ")) << key.toStdString();
    }
    EXPECT_EQ(combo.count(), 7 + static_cast<int>(fl::exerciseCategories().size()));
    EXPECT_EQ(combo.currentData().toString(), "circ:ac|Kompensering");
    OvelserPage::topicList(&combo, "CIRC:AC|Kompensering");  // exact match only
    EXPECT_EQ(combo.currentIndex(), 0);
    app::appConfig().lockedPages.insert("veksel");
    OvelserPage::topicList(&combo, "ac");
    EXPECT_EQ(combo.findData("ac"), -1);
    EXPECT_EQ(combo.currentIndex(), 0);
}

}  // namespace
