#include "practice/pages/statistik_page.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QTextDocument>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <string>
#include <vector>

#include "core/qt_convert.h"
#include "practice/engine/categories.h"
#include "practice/engine/exam_history.h"
#include "practice/engine/practice_stats.h"
#include "practice/pages/ovelser_page.h"
#include "practice/pages/tekst_page.h"
#include "widgets/card.h"
#include "widgets/page.h"
#include "widgets/sheet_view.h"
#include "window/keyboard_test_support.h"
#include "window/window_test_support.h"

namespace {

using app::StatistikPage;
using app::test::cachedPage;
using app::test::named;

// Where a card shows its left and right borders on row y of the window's image: the first pixels,
// from the edges of the page's view inward, that differ from the page's background there.
struct CardEdges {
    int left = -1;
    int right = -1;
};
CardEdges cardEdges(const QImage& shot, const QWidget& window, const app::Page& page, int y)
{
    const QPoint origin = page.viewport()->mapTo(&window, QPoint(0, 0));
    const int begin = origin.x();
    const int end = origin.x() + page.viewport()->width() - 1;
    const QRgb background = shot.pixel(begin + 1, y);
    CardEdges edges;
    for (int x = begin; x <= end && edges.left < 0; ++x)
        if (shot.pixel(x, y) != background) edges.left = x;
    for (int x = end; x >= begin && edges.right < 0; --x)
        if (shot.pixel(x, y) != background) edges.right = x;
    return edges;
}

class StatistikTest : public app::test::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        fl::resetPracticeStats();
    }
    StatistikPage& open()
    {
        app::MainWindow& w = window_ ? *window_ : openWindow();
        w.navigate(QStringLiteral("statistik"));
        auto* page = dynamic_cast<StatistikPage*>(cachedPage(w, QStringLiteral("statistik")));
        EXPECT_NE(page, nullptr);
        return *page;
    }
    // The statistics sheet, found by its object name as a user finds it.
    static std::string sheet(const StatistikPage& p) { return named<app::SheetView>(p, "sheetView")->html(); }
    // Answers the reset question with the button of this text.
    static void answerReset(const QString& button)
    {
        app::test::answerNextModal([button](QWidget* dialog) {
            for (auto* b : dialog->findChildren<QPushButton*>())
                if (b->text() == button) b->click();
        });
    }
};

TEST_F(StatistikTest, AnswersOnTheExercisePageShowUp)
{
    StatistikPage& first = open();
    EXPECT_NE(sheet(first).find("Du har ikke svaret på nogen opgaver endnu."), std::string::npos);

    window_->navigate("ovelser");
    auto* ov = dynamic_cast<app::OvelserPage*>(cachedPage(*window_, "ovelser"));
    ASSERT_TRUE(ov && ov->task.ok);
    const std::string category = ov->task.category;
    QTest::keyClicks(app::test::named<QLineEdit>(*ov, "answerEdit"), "0,000001");
    QTest::keyClick(app::test::named<QLineEdit>(*ov, "answerEdit"), Qt::Key_Return);
    QTest::mouseClick(app::test::named<QPushButton>(*ov, "statsButton"), Qt::LeftButton);
    EXPECT_EQ(window_->currentRoute(), "statistik");

    StatistikPage& p = open();
    const std::string html = sheet(p);
    EXPECT_EQ(html.find("Du har ikke svaret"), std::string::npos);
    EXPECT_NE(html.find("<span>Opgaver besvaret</span>"), std::string::npos);
    EXPECT_NE(html.find("<td>1</td><td>0 %</td><td><span class=\"lvl ny\">For få svar</span>"), std::string::npos)
        << html;
    EXPECT_NE(html.find("href=\"ov:" + category + "\""), std::string::npos);
}

TEST_F(StatistikTest, ClassStatisticsNotice)
{
    app::dataStore().put("class_stats", app::Json(true));
    StatistikPage& p = open();
    const std::string html = sheet(p);
    const auto notice = html.find("<b>Klassestatistik er slået til af din lærer.</b>");
    ASSERT_NE(notice, std::string::npos);
    EXPECT_LT(notice, html.find("<h2>Statistik</h2>"));
    app::dataStore().put("class_stats", app::Json("true"));  // not a boolean: off
    p.render();
    EXPECT_EQ(sheet(p).find("Klassestatistik"), std::string::npos);
}

TEST_F(StatistikTest, LinksOpenPagesAndPickTheirTopic)
{
    StatistikPage& p = open();
    p.handleLink("ov:tekst:kedel");
    EXPECT_EQ(app::stateString("tx_tpl", ""), "kedel");
    EXPECT_EQ(window_->currentRoute(), "tekstopgaver");
    auto* tekst = dynamic_cast<app::TekstPage*>(cachedPage(*window_, "tekstopgaver"));
    ASSERT_TRUE(tekst);
    EXPECT_EQ(tekst->problem.id, "kedel");

    p.handleLink("ov:svag");
    EXPECT_EQ(app::stateString("ov_cat", ""), "svag");
    EXPECT_EQ(window_->currentRoute(), "ovelser");
    auto* ov = dynamic_cast<app::OvelserPage*>(cachedPage(*window_, "ovelser"));
    ASSERT_TRUE(ov);
    EXPECT_EQ(app::test::named<QComboBox>(*ov, "topicCombo")->currentData().toString(), "svag");

    p.handleLink("go:ohm");
    EXPECT_EQ(window_->currentRoute(), "ohm");
    p.handleLink("act:other");
    p.handleLink("xyz");
    EXPECT_EQ(window_->currentRoute(), "ohm");
}

TEST_F(StatistikTest, ResetAsksFirst)
{
    fl::recordAnswer("tekst:kedel", "", true);
    fl::addExamHistory({"1.3.2026", "Alt blandet", 7, 10, "5:00"});
    StatistikPage& p = open();
    const std::string before = app::dataStore().get("ov_stats").dump();
    answerReset("Nej");
    p.handleLink("act:streset");
    EXPECT_EQ(app::dataStore().get("ov_stats").dump(), before);
    EXPECT_NE(sheet(p).find("Opgaver besvaret"), std::string::npos);

    answerReset("Ja");
    p.handleLink("act:streset");
    EXPECT_EQ(app::dataStore().get("ov_stats").dump(), R"({"d":{},"f":{},"t":{}})");
    EXPECT_EQ(fl::examHistory().size(), 1u);
    EXPECT_NE(sheet(p).find("Du har ikke svaret på nogen opgaver endnu."), std::string::npos);
}

// The sheet's cards stand on the page's own background, as every page's cards do, with no panel
// framing them a second time; the untried topics read as separate links.
TEST_F(StatistikTest, CardsStandOnThePageAndUntriedTopicsAreApart)
{
    fl::recordAnswer("sub:El-lære|Jævnstrøm", "ohm", true);
    StatistikPage& p = open();
    app::test::settle();
    const QImage shot = window_->grab().toImage();
    // Just inside the view's top edge (above the first card) and just above the view: the same
    // background.
    const app::SheetView* view = named<app::SheetView>(p, "sheetView");
    const QPoint inView = view->mapTo(window_.get(), QPoint(view->width() / 2, 2));
    const QPoint abovePage = view->mapTo(window_.get(), QPoint(view->width() / 2, -3));
    EXPECT_EQ(shot.pixelColor(inView).name().toStdString(), shot.pixelColor(abovePage).name().toStdString());

    const QString text =
        named<app::SheetView>(p, "sheetView")->document()->toPlainText().remove(QChar(0x00AD));  // soft hyphens aside
    const int head = text.indexOf(QStringLiteral("Emner du ikke har prøvet endnu"));
    ASSERT_GE(head, 0);
    const QString links = text.mid(head).section(QLatin1Char('\n'), 1, 1, QString::SectionSkipEmpty);
    EXPECT_TRUE(links.contains(QStringLiteral("Batteri  ·  Transformer"))) << links.toStdString();
    EXPECT_FALSE(links.contains(QStringLiteral("Jævnstrøm"))) << "the tried topic is not offered";
}

// Tab walks the sheet's links ("Øv" and the topics) in the window at each size and text size, and
// the page follows: each link the keyboard reaches, the last ones below the first screen, is
// brought into view, ringed.
TEST_F(StatistikTest, TabScrollsToEachLink)
{
    const std::vector<std::string> topics = fl::exerciseCategories();
    for (std::size_t i = 0; i < topics.size(); i += 2) fl::recordAnswer(topics[i], "", i % 4 == 0);
    StatistikPage& p = open();
    app::SheetView* view = named<app::SheetView>(p, "sheetView");
    for (const app::test::WindowDisplay& display : app::test::kKeyboardDisplays) {
        SCOPED_TRACE(app::test::displayName(display));
        ASSERT_NO_FATAL_FAILURE(app::test::showAt(*window_, display));
        p.verticalScrollBar()->setValue(0);
        ASSERT_NO_FATAL_FAILURE(app::test::tabIntoPage(*window_, &p));
        int links = 0, belowTheFirstScreen = 0;
        const int firstScreen = p.viewport()->height();
        app::test::FocusPlace last;
        for (int step = 0; step < 400; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            app::test::settle();
            std::string lastName;
            EXPECT_TRUE(last.ringed(&lastName)) << lastName << " shows no ring";
            if (QApplication::focusWidget() != view || view->focusedLink().isEmpty()) {
                if (links > 0) break;  // past the sheet's last link
                continue;
            }
            ++links;
            if (app::test::focusAreaInColumn(&p).top() > firstScreen) ++belowTheFirstScreen;
            ASSERT_NO_FATAL_FAILURE(app::test::expectFocusInSight(*window_, &p));
            last.take(&p);
        }
        EXPECT_GT(links, 10);
        EXPECT_GT(belowTheFirstScreen, 0);
    }
}

// Two untried topics of one name say which kind each is, so no name is offered twice; the five
// key figures stand in one row.
TEST_F(StatistikTest, UntriedTopicsAreNamedOnceAndTheFiguresShareARow)
{
    fl::recordAnswer("sub:El-lære|Jævnstrøm", "ohm", true);
    StatistikPage& p = open();
    app::test::settle();
    const QString text =
        named<app::SheetView>(p, "sheetView")->document()->toPlainText().remove(QChar(0x00AD));  // soft hyphens aside
    const int head = text.indexOf(QStringLiteral("Emner du ikke har prøvet endnu"));
    ASSERT_GE(head, 0);
    const QString links = text.mid(head).section(QLatin1Char('\n'), 1, 1, QString::SectionSkipEmpty);
    const QStringList names = links.split(QStringLiteral("  ·  "));
    ASSERT_GT(names.size(), 5);
    QStringList seen;
    for (const QString& name : names) {
        EXPECT_FALSE(seen.contains(name.trimmed())) << name.toStdString();
        seen << name.trimmed();
    }
    EXPECT_TRUE(links.contains(QStringLiteral("Kredsløb (vekselstrøm): Kompensering"))) << links.toStdString();

    // The figures' table: one row of five.
    const std::string html = sheet(p);
    const auto grid = html.find("<table class=\"kvgrid\">");
    ASSERT_NE(grid, std::string::npos);
    const std::string table = html.substr(grid, html.find("</table>", grid) - grid);
    EXPECT_EQ(table.find("<tr>", table.find("<tr>") + 1), std::string::npos);
    EXPECT_EQ(table.find("kvempty"), std::string::npos);
    EXPECT_TRUE(table.find("Dage med øvelser") != std::string::npos);
}

// The sheet's cards line up with the cards of the other pages: the same left and right edges.
TEST_F(StatistikTest, CardsLineUpWithOtherPagesCards)
{
    app::MainWindow& w = openWindow();
    w.resize(1024, 700);
    w.navigate(QStringLiteral("kabel"));
    app::Page* tool = app::test::cachedPage(w, QStringLiteral("kabel"));
    ASSERT_TRUE(tool);
    const auto cards = app::test::named<QWidget>(*tool, "pageInner")->findChildren<app::Card*>();
    ASSERT_FALSE(cards.isEmpty());
    const int toolRow = cards.first()->mapTo(&w, QPoint(0, cards.first()->height() / 2)).y();
    CardEdges expected;
    ASSERT_TRUE(app::test::waitUntil([&] {
        expected = cardEdges(w.grab().toImage(), w, *tool, toolRow);
        return expected.left >= 0;
    }));

    StatistikPage& p = open();
    const int statsRow = named<app::SheetView>(p, "sheetView")->mapTo(&w, QPoint(0, 40)).y();
    CardEdges shown;
    ASSERT_TRUE(app::test::waitUntil([&] {
        shown = cardEdges(w.grab().toImage(), w, p, statsRow);
        return shown.left >= 0;
    }));
    // A table's border is drawn a pixel or two inside the width it is given.
    EXPECT_NEAR(shown.left, expected.left, 2);
    EXPECT_NEAR(shown.right, expected.right, 2);
}

}  // namespace
