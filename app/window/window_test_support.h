#pragma once
// A main window on a fresh, empty store in a temporary folder, with helpers to drive it. A test
// finds the window's parts with named() by the object names the window gives them ("navTree",
// "pageStack", "statusbar", …; window/main_window.h lists them).

#include "core/config.h"
#include "core/format.h"
#include "core/house_look.h"
#include "core/json.h"
#include "core/store.h"
#include "widgets/widget_test_support.h"
#include "widgets/page.h"
#include "widgets/page_utils.h"
#include "widgets/sheet_view.h"
#include "window/main_window.h"
#include "window/notices.h"
#include "window/recent_results.h"
#include "window/status_bar.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace app::test {

// Whether an item view is opening or closing a branch. QAbstractItemView::state() is protected;
// a member pointer formed through a derived class reads it from any view.
struct ItemViewState : QAbstractItemView {
    static bool animating(const QAbstractItemView* view)
    {
        const auto state = &ItemViewState::state;
        return (view->*state)() == AnimatingState;
    }
};

// The page the window made for the route and keeps in its stack (named by the route), or null.
template <class T = Page>
T* cachedPage(const MainWindow& window, const QString& route)
{
    const QStackedWidget* stack = named<QStackedWidget>(window, "pageStack");
    for (int i = 0; i < stack->count(); ++i)
        if (stack->widget(i)->objectName() == route) return dynamic_cast<T*>(stack->widget(i));
    return nullptr;
}

// Each figure of the page's shown sheets: its SVG and the image its document shows it as.
struct ShownFigure {
    std::string svg;
    QTextImageFormat image;
    app::ShownFigure as;  // how its view shows it
};

inline std::vector<ShownFigure> shownFigures(const Page& page)
{
    std::vector<ShownFigure> out;
    for (const SheetView* view : page.widget()->findChildren<const SheetView*>()) {
        if (!view->isVisibleTo(&page)) continue;
        const std::vector<std::string> figures = view->sheet().figures;
        for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                if (!format.isImageFormat()) continue;
                const QUrl name(format.toImageFormat().name());
                const auto index = static_cast<std::size_t>(name.path().toInt());
                if (name.scheme() == QStringLiteral("f") && index < figures.size())
                    out.push_back({figures[index], format.toImageFormat(), view->shownFigure(static_cast<int>(index))});
            }
    }
    return out;
}

// Waits until what the page builds on its own time is done: no button says it is working (a
// calculation, or a circuit's sheet being made on the background work, whose button stays
// enabled), every sheet is whole, and the page has faded in. A long solution comes in many slices,
// which under the sanitizers and a loaded machine take well over the usual wait.
inline bool pageAtRest(Page* page)
{
    return waitUntil(
        [page] {
            for (QAbstractButton* b : page->widget()->findChildren<QAbstractButton*>())
                if (b->text() == busyButtonText() || (b->text().contains(QString::fromUtf8("…")) && !b->isEnabled()))
                    return false;
            const auto views = page->widget()->findChildren<SheetView*>();
            return !page->graphicsEffect() &&
                   std::all_of(views.begin(), views.end(), [](SheetView* v) { return v->isComplete(); });
        },
        60000);
}

// How many pages the window keeps.
inline int pageCount(const MainWindow& window)
{
    return named<QStackedWidget>(window, "pageStack")->count();
}

// The page on show.
inline Page* shownPage(const MainWindow& window)
{
    return qobject_cast<Page*>(named<QStackedWidget>(window, "pageStack")->currentWidget());
}

// The cover a page comes into view under, fading out as the page fades in; null once it is in.
inline QWidget* pageCover(const QWidget& window)
{
    return window.findChild<QWidget*>(QStringLiteral("pageCover"));
}

// The field a result chip writes into, found as the user finds it: the one field of the window
// whose text the chip's value replaces. Each text is put back; null when no field takes it.
inline QLineEdit* chipTarget(const MainWindow& window)
{
    const QList<QLineEdit*> edits = window.findChildren<QLineEdit*>();
    QStringList before;
    for (const QLineEdit* edit : edits) before << edit->text();
    named<RecentResults>(window, "resultsBar")->insertResult(fl::ToolValue("x", -98765.4321, ""));
    QLineEdit* target = nullptr;
    for (int i = 0; i < edits.size(); ++i) {
        if (edits[i]->text() == before[i]) continue;
        EXPECT_FALSE(target) << "the value went into more than one field";
        target = edits[i];
        edits[i]->setText(before[i]);
    }
    return target;
}

// The link targets of the view's document, each once, in the order they stand, as written.
inline QStringList sheetLinks(const SheetView* view)
{
    QStringList links;
    for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QString href = it.fragment().charFormat().anchorHref();
            if (!href.isEmpty() && !links.contains(href)) links << href;
        }
    return links;
}

// A real mouse click on the middle of the first link with this target, as the sheet wrote it;
// false when the view shows none.
inline bool clickSheetLink(SheetView* view, const QString& href)
{
    for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().anchorHref() != href) continue;
            QTextCursor cursor(view->document());
            cursor.setPosition(fragment.position() + fragment.length() / 2);
            const QPoint at = view->cursorRect(cursor).center();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            settle();
            return true;
        }
    return false;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QApplication::setApplicationName(QStringLiteral("Tivalo Varev"));
        ASSERT_TRUE(dir_.isValid());
        DataStore& store = dataStore();
        store.setPath("");
        for (const std::string& key : store.keys()) store.remove(key);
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

    // The route's page, shown in a window of 1200 × 900 (opened first when none is).
    template <class P>
    P& pageOf(const char* route)
    {
        MainWindow& w = window_ ? *window_ : openWindow();
        w.resize(1200, 900);
        w.navigate(QString::fromUtf8(route));
        settle();
        P* page = cachedPage<P>(w, QString::fromUtf8(route));
        EXPECT_NE(page, nullptr) << route;
        return *page;
    }
    // The edit's text replaced as a user does. Key clicks carry no "Ω", "²" or "µ" on every
    // platform: what they cannot type is put in.
    static void type(QLineEdit* edit, const std::string& text)
    {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        edit->insert(QString::fromStdString(text));
    }
    static void click(QPushButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }

    static Json stored(const std::string& key) { return dataStore().get(key, Json()); }
    static std::vector<std::string> storedStrings(const std::string& key)
    {
        std::vector<std::string> out;
        for (const Json& item : stored(key).items) out.push_back(item.text);
        return out;
    }

    // The tree's item with exactly this text in column 0, or null.
    QTreeWidgetItem* treeItem(const QString& text) const
    {
        const auto found =
            named<QTreeWidget>(*window_, "navTree")->findItems(text, Qt::MatchExactly | Qt::MatchRecursive, 0);
        return found.isEmpty() ? nullptr : found.first();
    }
    // Texts of the top-level items, each followed by its children's texts indented by two blanks.
    QStringList treeTexts() const
    {
        QStringList texts;
        const QTreeWidget* tree = named<QTreeWidget>(*window_, "navTree");
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* top = tree->topLevelItem(i);
            texts << top->text(0);
            for (int j = 0; j < top->childCount(); ++j) texts << QStringLiteral("  ") + top->child(j)->text(0);
        }
        return texts;
    }
    // A real mouse click on the item, as a user makes it. An animated tree ignores the mouse
    // while a section opens or closes, so that is waited out first.
    void clickItem(QTreeWidgetItem* item)
    {
        QTreeWidget* tree = named<QTreeWidget>(*window_, "navTree");
        settle();
        tree->scrollToItem(item);
        ASSERT_TRUE(waitUntil([tree] { return !ItemViewState::animating(tree); }));
        const QRect rect = tree->visualItemRect(item);
        ASSERT_TRUE(rect.isValid());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        settle();
    }

    // The results a run hands to the recent-results bar, after a mark put there before it.
    std::string resultsAfter(const std::function<void()>& run)
    {
        const double mark = ++marks_;
        window_->addResult("mark", mark, "");
        run();
        std::string out;
        for (const fl::ToolValue& v : named<RecentResults>(*window_, "resultsBar")->results()) {
            if (v.name == "mark" && v.value == mark) break;
            out += v.name + "=" + formatNumber(v.value, 6) + " " + v.unit + "; ";
        }
        return out;
    }

    QTemporaryDir dir_;
    std::unique_ptr<MainWindow> window_;
    double marks_ = 0;
};

}  // namespace app::test
