#pragma once
// A main window on a fresh, empty store in a temporary folder, with helpers to drive it.

#include "core/config.h"
#include "core/json.h"
#include "core/store.h"
#include "widgets/widget_test_support.h"
#include "window/main_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>
#include <string>
#include <vector>

namespace app::test {

// Runs what is queued so far: posted events, zero-time timers and deferred deletions, and what
// they queue in turn. Waits for no clock.
inline void settle()
{
    for (int round = 0; round < 4; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// Whether an item view is opening or closing a branch. QAbstractItemView::state() is protected;
// a member pointer formed through a derived class reads it from any view.
struct ItemViewState : QAbstractItemView {
    static bool animating(const QAbstractItemView* view)
    {
        const auto state = &ItemViewState::state;
        return (view->*state)() == AnimatingState;
    }
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QApplication::setApplicationName(QStringLiteral("Tivalo Varev"));
        ASSERT_TRUE(dir_.isValid());
        DataStore& store = dataStore();
        store.setPath("");
        for (const std::string& key : store.keys())
            store.remove(key);
        store.setPath(dataPath());
        appConfig().lockedPages.clear();
        appConfig().profileName.clear();
    }
    void TearDown() override
    {
        window_.reset();
        dataStore().setPath("");
        appConfig().lockedPages.clear();
    }

    std::string dataPath() const { return (dir_.path() + QStringLiteral("/data.json")).toStdString(); }

    // The window, shown, with the work it deferred (the tree rebuild) done.
    MainWindow& openWindow()
    {
        window_ = std::make_unique<MainWindow>();
        window_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        settle();
        return *window_;
    }
    void closeWindow() { window_.reset(); }

    static Json stored(const std::string& key) { return dataStore().get(key, Json()); }
    static std::vector<std::string> storedStrings(const std::string& key)
    {
        std::vector<std::string> out;
        for (const Json& item : stored(key).items)
            out.push_back(item.text);
        return out;
    }

    // The tree's item with exactly this text in column 0, or null.
    QTreeWidgetItem* treeItem(const QString& text) const
    {
        const auto found = window_->tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive, 0);
        return found.isEmpty() ? nullptr : found.first();
    }
    // Texts of the top-level items, each followed by its children's texts indented by two blanks.
    QStringList treeTexts() const
    {
        QStringList texts;
        for (int i = 0; i < window_->tree->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* top = window_->tree->topLevelItem(i);
            texts << top->text(0);
            for (int j = 0; j < top->childCount(); ++j)
                texts << QStringLiteral("  ") + top->child(j)->text(0);
        }
        return texts;
    }
    // A real mouse click on the item, as a user makes it. An animated tree ignores the mouse
    // while a section opens or closes, so that is waited out first.
    void clickItem(QTreeWidgetItem* item)
    {
        QTreeWidget* tree = window_->tree;
        settle();
        tree->scrollToItem(item);
        ASSERT_TRUE(waitUntil([tree] { return !ItemViewState::animating(tree); }));
        const QRect rect = tree->visualItemRect(item);
        ASSERT_TRUE(rect.isValid());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        settle();
    }

    QTemporaryDir dir_;
    std::unique_ptr<MainWindow> window_;
};

}  // namespace app::test
