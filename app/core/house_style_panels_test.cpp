// The panel part of the house style: frames, lists and bars take their colours from the palette
// when drawn, so a widget made in the light theme shows dark after a theme change, and they keep
// their set sizes.

#include "core/house_style.h"
#include "core/palette.h"
#include "core/qt_convert.h"
#include "core/theme.h"
#include "core/wait_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

using Colour = std::string app::Palette::*;

// A widget drawn through the application's style as a widget in a given state would be: the
// states a test cannot reach with the mouse offscreen (hover, pressed).
class Probe : public QWidget {
public:
    std::function<void(QPainter&)> draw;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        draw(painter);
    }
};

struct Shown {
    std::unique_ptr<QWidget> widget;
    QWidget* target = nullptr;  // what is grabbed (the widget, or a window it opened)
    QPoint at;                  // the pixel, in the target
};

QFrame* namedFrame(const char* name)
{
    auto* frame = new QFrame;
    frame->setObjectName(QString::fromLatin1(name));
    frame->resize(200, 100);
    return frame;
}

Shown frameAt(const char* name, QPoint at, const char* verdict = nullptr)
{
    QFrame* frame = namedFrame(name);
    if (verdict) app::setTone(frame, std::string(verdict) == "ok" ? app::Tone::ok : app::Tone::bad);
    return {std::unique_ptr<QWidget>(frame), frame, at};
}

Shown treeRow(bool hovered, QStyleOptionViewItem::ViewItemPosition position = QStyleOptionViewItem::OnlyOne,
              QPoint at = QPoint(100, 15))
{
    auto* probe = new Probe;
    probe->resize(200, 30);
    auto* tree = new QTreeWidget(probe);
    tree->hide();
    probe->draw = [probe, tree, hovered, position](QPainter& painter) {
        QStyleOptionViewItem option;
        option.initFrom(tree);
        option.rect = probe->rect();
        option.state = QStyle::State_Enabled | (hovered ? QStyle::State_MouseOver : QStyle::State_Selected);
        option.viewItemPosition = position;
        probe->style()->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, &painter, tree);
    };
    return {std::unique_ptr<QWidget>(probe), probe, at};
}

Shown selectedTreeItem()
{
    auto* tree = new QTreeWidget;
    tree->setHeaderHidden(true);
    tree->resize(240, 120);
    for (const char* text : {"Transformer", "Motor"}) new QTreeWidgetItem(tree, QStringList(QString::fromLatin1(text)));
    tree->setCurrentItem(tree->topLevelItem(1));
    tree->show();
    const QRect row = tree->visualItemRect(tree->topLevelItem(1));
    // Right of the text, inside the row.
    return {std::unique_ptr<QWidget>(tree), tree,
            tree->viewport()->mapTo(tree, QPoint(row.right() - 20, row.center().y()))};
}

Shown scrollHandle(bool active)
{
    auto* probe = new Probe;
    probe->resize(14, 200);
    auto* bar = new QScrollBar(Qt::Vertical, probe);
    bar->hide();
    probe->draw = [probe, bar, active](QPainter& painter) {
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.rect = probe->rect();
        option.orientation = Qt::Vertical;
        option.minimum = 0;
        option.maximum = 100;
        option.pageStep = 100;  // the handle is half the track
        option.sliderPosition = 0;
        option.subControls = QStyle::SC_All;
        option.state = QStyle::State_Enabled;
        if (active) {
            option.activeSubControls = QStyle::SC_ScrollBarSlider;
            option.state |= QStyle::State_MouseOver;
        }
        probe->style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, bar);
    };
    return {std::unique_ptr<QWidget>(probe), probe, QPoint(7, 50)};
}

Shown scrollBar()
{
    auto* bar = new QScrollBar(Qt::Vertical);
    bar->setRange(0, 100);
    bar->setPageStep(100);
    bar->resize(14, 200);
    return {std::unique_ptr<QWidget>(bar), bar, QPoint(7, 50)};
}

Shown table(int column, int row, bool header)
{
    auto* table = new QTableWidget(3, 2);
    table->setAlternatingRowColors(true);
    table->verticalHeader()->hide();
    table->setHorizontalHeaderLabels({QStringLiteral("A"), QStringLiteral("B")});
    table->resize(240, 160);
    table->show();
    QPoint at;
    if (header)
        at = table->horizontalHeader()->mapTo(table, QPoint(60, 4));
    else
        at = table->viewport()->mapTo(table, QPoint(table->columnViewportPosition(column) + 20,
                                                    table->rowViewportPosition(row) + table->rowHeight(row) / 2));
    return {std::unique_ptr<QWidget>(table), table, at};
}

Shown tableCell(int row)
{
    return table(0, row, false);
}

Shown tableGrid()
{
    auto* table = new QTableWidget(3, 2);
    table->verticalHeader()->hide();
    table->horizontalHeader()->hide();
    table->resize(240, 160);
    table->show();
    // The grid line is the last pixel row of each row.
    const QPoint at =
        table->viewport()->mapTo(table, QPoint(20, table->rowViewportPosition(0) + table->rowHeight(0) - 1));
    return {std::unique_ptr<QWidget>(table), table, at};
}

Shown menuItem(bool selected)
{
    auto* menu = new QMenu;
    QAction* first = menu->addAction(QStringLiteral("Kopiér"));
    menu->addAction(QStringLiteral("Indsæt"));
    menu->popup(QPoint(0, 0));
    if (selected) menu->setActiveAction(first);
    const QRect item = menu->actionGeometry(first);
    return {std::unique_ptr<QWidget>(menu), menu,
            selected ? QPoint(item.right() - 4, item.center().y()) : QPoint(0, 10)};
}

Shown tab(bool selected, bool border)
{
    auto* bar = new QTabBar;
    bar->addTab(QStringLiteral("Første"));
    bar->addTab(QStringLiteral("Anden"));
    bar->resize(bar->sizeHint());
    bar->show();
    const QRect tab = bar->tabRect(selected ? 0 : 1);
    return {std::unique_ptr<QWidget>(bar), bar,
            border ? QPoint(tab.center().x(), tab.top()) : QPoint(tab.left() + 4, tab.center().y())};
}

Shown progress(bool chunk)
{
    auto* bar = new QProgressBar;
    bar->setRange(0, 100);
    bar->setValue(50);
    bar->setTextVisible(false);
    bar->resize(200, 10);
    return {std::unique_ptr<QWidget>(bar), bar, QPoint(chunk ? 50 : 150, 5)};
}

Shown browser(std::optional<app::Look> look)
{
    auto* view = new QTextBrowser;
    view->setFrameShape(QFrame::NoFrame);
    if (look) app::setLook(view, *look);
    view->resize(200, 100);
    // The padding's band, outside the viewport.
    return {std::unique_ptr<QWidget>(view), view, look ? QPoint(100, 0) : QPoint(100, 2)};
}

Shown listArea()
{
    auto* area = new QScrollArea;
    app::setLook(area, app::Look::list);
    area->resize(200, 100);
    return {std::unique_ptr<QWidget>(area), area, QPoint(100, 0)};
}

Shown splitterHandle()
{
    auto* splitter = new QSplitter;
    splitter->addWidget(new QWidget);
    splitter->addWidget(new QWidget);
    splitter->resize(200, 100);
    splitter->show();
    QWidget* handle = splitter->handle(1);
    return {std::unique_ptr<QWidget>(splitter), splitter, handle->geometry().center()};
}

struct Case {
    const char* name;
    std::function<Shown()> make;
    Colour colour;
};

const Case kCases[] = {
    {"card fill",
     [] {
         return frameAt("card", {100, 50});
     },
     &app::Palette::panel},
    {"card top line",
     [] {
         return frameAt("card", {100, 0});
     },
     &app::Palette::line},
    {"card bottom line",
     [] {
         return frameAt("card", {100, 98});
     },
     &app::Palette::line},
    {"card ok edge",
     [] {
         return frameAt("card", {2, 50}, "ok");
     },
     &app::Palette::ok},
    {"card bad edge",
     [] {
         return frameAt("card", {2, 50}, "bad");
     },
     &app::Palette::bad},
    {"popover fill",
     [] {
         return frameAt("popover", {100, 50});
     },
     &app::Palette::panel},
    {"popover line",
     [] {
         return frameAt("popover", {100, 0});
     },
     &app::Palette::line},
    {"popover corner",
     [] {
         return frameAt("popover", {0, 0});
     },
     &app::Palette::panel},
    {"header fill",
     [] {
         return frameAt("header", {100, 50});
     },
     &app::Palette::panel},
    {"header line",
     [] {
         return frameAt("header", {100, 99});
     },
     &app::Palette::line},
    {"status bar fill",
     [] {
         return frameAt("statusbar", {100, 50});
     },
     &app::Palette::panel},
    {"status bar line",
     [] {
         return frameAt("statusbar", {100, 0});
     },
     &app::Palette::line},
    {"notice fill",
     [] {
         return frameAt("notice", {100, 50});
     },
     &app::Palette::soft},
    {"notice line",
     [] {
         return frameAt("notice", {100, 99});
     },
     &app::Palette::line},
    {"tree item hover", [] { return treeRow(true); }, &app::Palette::chip},
    {"tree item selected", [] { return treeRow(false); }, &app::Palette::soft},
    // A row of two cells (a section header and its arrow) is one box: square where they meet.
    {"tree row's first cell, corner at the arrow",
     [] { return treeRow(true, QStyleOptionViewItem::Beginning, QPoint(199, 0)); }, &app::Palette::chip},
    {"tree row's last cell, corner at the text", [] { return treeRow(true, QStyleOptionViewItem::End, QPoint(0, 0)); },
     &app::Palette::chip},
    {"tree row's last cell, its own corner", [] { return treeRow(true, QStyleOptionViewItem::End, QPoint(199, 0)); },
     &app::Palette::bg},
    {"tree current row", selectedTreeItem, &app::Palette::soft},
    {"tree fill",
     [] {
         Shown s = selectedTreeItem();
         s.at = QPoint(100, s.widget->height() - 5);
         return s;
     },
     &app::Palette::panel},
    {"tree right line",
     [] {
         Shown s = selectedTreeItem();
         s.at = QPoint(s.widget->width() - 1, s.widget->height() - 5);
         return s;
     },
     &app::Palette::line},
    {"scroll bar handle", scrollBar, &app::Palette::line},
    {"scroll bar handle hovered", [] { return scrollHandle(true); }, &app::Palette::muted},
    {"table row", [] { return tableCell(0); }, &app::Palette::panel},
    {"table alternate row", [] { return tableCell(1); }, &app::Palette::chip},
    {"table header", [] { return table(0, 0, true); }, &app::Palette::chip},
    {"table grid", tableGrid, &app::Palette::line},
    {"table border",
     [] {
         Shown s = tableCell(0);
         s.at = QPoint(100, s.widget->height() - 1);
         return s;
     },
     &app::Palette::line},
    {"menu panel", [] { return menuItem(false); }, &app::Palette::line},
    {"menu item selected", [] { return menuItem(true); }, &app::Palette::soft},
    {"tab selected", [] { return tab(true, false); }, &app::Palette::soft},
    {"tab selected border", [] { return tab(true, true); }, &app::Palette::accent},
    {"tab border", [] { return tab(false, true); }, &app::Palette::line},
    {"progress chunk", [] { return progress(true); }, &app::Palette::accent},
    {"progress groove", [] { return progress(false); }, &app::Palette::chip},
    {"sheet view", [] { return browser(std::nullopt); }, &app::Palette::panel},
    {"preview border", [] { return browser(app::Look::preview); }, &app::Palette::line},
    {"preview fill",
     [] {
         Shown s = browser(app::Look::preview);
         s.at = QPoint(100, 4);
         return s;
     },
     &app::Palette::bg},
    {"list border", listArea, &app::Palette::line},
    {"splitter handle", splitterHandle, &app::Palette::line},
};

QColor pixel(const Shown& shown)
{
    return shown.target->grab().toImage().pixelColor(shown.at);
}

TEST(HouseStylePanels, ColoursComeFromThePaletteAndFollowATheme)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        app::setTheme(app::ThemeMode::light);
        Shown shown = c.make();
        EXPECT_EQ(app::toStd(pixel(shown).name()), app::lightPalette().*c.colour);
        app::setTheme(app::ThemeMode::dark);
        EXPECT_EQ(app::toStd(pixel(shown).name()), app::darkPalette().*c.colour);
    }
}

// A progress bar's text reads on its fill in the colour made for text on the accent, and on the
// rest in the text's colour, in both themes (the PDF's "Side n af m" half done).
TEST(HouseStylePanels, AProgressBarsTextReadsOnTheFillAndBesideIt)
{
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        app::setTheme(dark ? app::ThemeMode::dark : app::ThemeMode::light);
        const app::Palette& palette = dark ? app::darkPalette() : app::lightPalette();
        QProgressBar bar;
        bar.setRange(0, 100);
        bar.setValue(50);
        bar.setTextVisible(true);
        bar.setFormat(QString::fromUtf8("██████████"));  // blocks: every pixel inside one is the text's
        bar.resize(200, 30);
        bar.show();
        const QImage image = bar.grab().toImage();
        EXPECT_EQ(app::toStd(image.pixelColor(94, 15).name()), palette.onAccent);
        EXPECT_EQ(app::toStd(image.pixelColor(106, 15).name()), palette.text);
    }
}

TEST(HouseStylePanels, ToolTipFollowsATheme)
{
    app::setTheme(app::ThemeMode::light);
    QWidget owner;
    owner.resize(100, 40);
    owner.show();
    QToolTip::showText(owner.mapToGlobal(QPoint(5, 5)), QStringLiteral("Et tip"), &owner);
    QWidget* tip = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->inherits("QTipLabel") && widget->isVisible()) tip = widget;
    ASSERT_NE(tip, nullptr);
    auto colours = [tip] {
        const QImage image = tip->grab().toImage();
        return std::make_pair(app::toStd(image.pixelColor(image.width() / 2, 0).name()),
                              app::toStd(image.pixelColor(2, image.height() / 2).name()));
    };
    EXPECT_EQ(colours(), std::make_pair(app::lightPalette().line, app::lightPalette().panel));
    app::setTheme(app::ThemeMode::dark);
    EXPECT_EQ(colours(), std::make_pair(app::darkPalette().line, app::darkPalette().panel));
    const QPointer<QWidget> shownTip(tip);
    QToolTip::hideText();
    EXPECT_TRUE(app::test::waitUntil([&shownTip] { return !shownTip || !shownTip->isVisible(); }));
}

TEST(HouseStylePanels, FramesKeepTheSheetsInsets)
{
    app::setTheme(app::ThemeMode::light);
    // Card: line 1, bottom line 2; a verdict's left edge 4. Header and notice: none.
    // Status bar: its top line. Popover: line 1.
    struct Inset {
        const char* name;
        const char* verdict;
        QMargins insets;
    };
    const Inset insets[] = {
        {"card", nullptr, {1, 1, 1, 2}},    {"card", "ok", {4, 1, 1, 2}},         {"card", "bad", {4, 1, 1, 2}},
        {"popover", nullptr, {1, 1, 1, 1}}, {"statusbar", nullptr, {0, 1, 0, 0}}, {"header", nullptr, {0, 0, 0, 0}},
        {"notice", nullptr, {0, 0, 0, 0}},
    };
    for (const Inset& inset : insets) {
        SCOPED_TRACE(std::string(inset.name) + (inset.verdict ? inset.verdict : ""));
        Shown shown = frameAt(inset.name, {0, 0}, inset.verdict);
        shown.widget->ensurePolished();
        QApplication::sendPostedEvents(shown.widget.get(), QEvent::Polish);
        EXPECT_EQ(shown.widget->contentsRect(), shown.widget->rect().marginsRemoved(inset.insets));
    }
    // A card's size is its layout's margins, its content and its lines.
    QFrame* card = namedFrame("card");
    std::unique_ptr<QWidget> owner(card);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(18, 14, 18, 14);
    auto* label = new QLabel(QStringLiteral("Hej"), card);
    layout->addWidget(label);
    card->show();
    EXPECT_EQ(card->sizeHint(), label->sizeHint() + QSize(2 * 18 + 2, 2 * 14 + 3));
}

TEST(HouseStylePanels, ListsAndBarsKeepTheSheetsSizes)
{
    app::setTheme(app::ThemeMode::light);
    QScrollBar bar(Qt::Vertical);
    EXPECT_EQ(bar.sizeHint().width(), 14);
    QScrollBar across(Qt::Horizontal);
    EXPECT_EQ(across.sizeHint().height(), 14);

    // Tree rows: a plain row and a padding of 4 above and below.
    QTreeWidget tree;
    tree.setHeaderHidden(true);
    auto* item = new QTreeWidgetItem(&tree, QStringList(QStringLiteral("Modstande i serie")));
    tree.resize(300, 200);
    tree.show();
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QTreeWidget plain;
    plain.setStyle(fusion.get());
    plain.setFont(tree.font());
    plain.setHeaderHidden(true);
    auto* plainItem = new QTreeWidgetItem(&plain, QStringList(QStringLiteral("Modstande i serie")));
    plain.resize(300, 200);
    plain.show();
    EXPECT_EQ(tree.visualItemRect(item).height(), plain.visualItemRect(plainItem).height() + 2 * 4);
    EXPECT_EQ(tree.viewport()->geometry(), QRect(0, 0, 299, 200));  // the line on the right

    // Sheet views: padding 5 by 8 around the viewport; a preview has a line and padding 6.
    QTextBrowser view;
    view.setFrameShape(QFrame::NoFrame);
    view.resize(300, 200);
    view.show();
    EXPECT_EQ(view.viewport()->geometry(), QRect(8, 5, 300 - 16, 200 - 10));
    EXPECT_DOUBLE_EQ(view.font().pointSizeF(), 11 * app::textScale());
    QTextBrowser preview;
    app::setLook(&preview, app::Look::preview);
    preview.resize(300, 200);
    preview.show();
    EXPECT_EQ(preview.viewport()->geometry(), QRect(7, 7, 300 - 14, 200 - 14));

    // Tabs: text, padding 12 and line 1 each side, a gap of 6; padding 5 and line 1 above and below.
    QTabBar tabs;
    tabs.addTab(QStringLiteral("Første"));
    const QFontMetrics metrics(tabs.font());
    EXPECT_EQ(tabs.sizeHint(),
              QSize(metrics.size(Qt::TextShowMnemonic, QStringLiteral("Første")).width() + 2 * 12 + 2 + 6,
                    metrics.height() + 2 * 5 + 2));

    QProgressBar progress;
    EXPECT_EQ(progress.sizeHint().height(), 10);
}

}  // namespace

namespace {

// A list the keyboard scrolls (a scroll area in the list look) is ringed in the accent, 2 px,
// while it holds the focus, and edged in the line's colour without it.
TEST(HouseStylePanels, AFocusedListIsRingedInTheAccent)
{
    app::setTheme(app::ThemeMode::light);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* other = new QLabel(QStringLiteral("x"), &window);
    other->setFocusPolicy(Qt::StrongFocus);
    auto* list = new QScrollArea(&window);
    app::setLook(list, app::Look::list);
    list->setWidget(new QLabel(QStringLiteral("Ohms lov\nEffektloven"), list));
    layout->addWidget(other);
    layout->addWidget(list);
    window.show();
    const auto edge = [list](int x) {
        return app::toStd(list->grab().toImage().pixelColor(x, list->height() / 2).name());
    };
    other->setFocus();
    ASSERT_TRUE(app::test::waitUntil([other] { return other->hasFocus(); }));
    EXPECT_EQ(edge(0), app::lightPalette().line);
    list->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(app::test::waitUntil([list] { return list->hasFocus(); }));
    EXPECT_EQ(edge(0), app::lightPalette().accent);
    EXPECT_EQ(edge(1), app::lightPalette().accent);
}

}  // namespace
