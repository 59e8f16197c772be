/*
 * Drives the page through its own widgets, with an open main window as its host. Clicks, key
 * strokes and emitted link actions go in; the sheets' HTML, the hidden flags, the store, the route
 * and the recent results are checked afterwards. A test reaches the page through page(), which
 * opens the window and builds the page on the first call.
 */
#include "reference/pages/insttest_page.h"

#include "core/json.h"
#include "core/store.h"
#include "reference/pages/help_page_test_support.h"
#include "widgets/card.h"
#include "widgets/result_area.h"
#include "widgets/sheet_view.h"
#include "widgets/value_field.h"
#include "window/recent_results.h"
#include "window/window_test_support.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

using app::InstTestPage;
using app::test::calcCardOf;
using app::test::named;
using app::test::tabOf;
using app::test::WindowTest;

class InstTestPageTest : public WindowTest {
protected:
    InstTestPage& page()
    {
        // The window comes first because the page takes it as its host. Later calls return the
        // same page, so a test can call page() freely without losing its state.
        if (!page_) {
            window = &openWindow();
            page_ = std::make_unique<InstTestPage>(window);
        }
        return *page_;
    }
    void TearDown() override
    {
        // The page goes before the base class tears down, since it holds a bare pointer to the
        // window.
        page_.reset();
        WindowTest::TearDown();
    }
    app::ValueField* field(const char* id) { return calcCardOf(page())->field(QString::fromLatin1(id)); }
    std::string result() { return named<app::ResultArea>(page(), "resultArea")->view()->html(); }
    // Null until page() has run, so a test has to call that before using the window.
    app::MainWindow* window = nullptr;
    std::unique_ptr<InstTestPage> page_;
};

TEST_F(InstTestPageTest, OpensOnTheExplanation)
{
    EXPECT_EQ(page().tab, "hvad");
    EXPECT_TRUE(app::hasLookState(tabOf(page(), "hvad"), app::LookState::chosen));
    // isHidden() tells the widget's own flag, which draw() sets through setVisible(). isVisible()
    // would also need every parent to be shown.
    EXPECT_TRUE(calcCardOf(page())->isHidden());
    EXPECT_TRUE(named<app::ResultArea>(page(), "resultArea")->isHidden());
    const std::string html = named<app::SheetView>(page(), "sheet")->html();
    // A link from the table and an anchor in a card: the two ends that a jump to a test needs.
    EXPECT_NE(html.find("href=\"#t-rcd\""), std::string::npos);
    EXPECT_NE(html.find("<a name=\"t-re\"></a>"), std::string::npos);
    EXPECT_NE(html.find("· kapitel 6.4.3.7.2 · spændingsløs jordleder"), std::string::npos);
    EXPECT_NE(html.find("href=\"cards:test\""), std::string::npos);
}

TEST_F(InstTestPageTest, TabLinksSwitchAndStore)
{
    // Emits the signal directly instead of clicking in the text, which still tests that the prefix
    // is matched and cut off before selectTab() gets the key.
    emit named<app::SheetView>(page(), "sheet")->action(QStringLiteral("tab:hvordan"));
    EXPECT_EQ(app::stateString("insttest_tab", ""), "hvordan");
    EXPECT_NE(named<app::SheetView>(page(), "sheet")->html().find("Før du begynder"), std::string::npos);
    EXPECT_NE(named<app::SheetView>(page(), "sheet")->html().find("RCD – udløsetider"), std::string::npos);
    emit named<app::SheetView>(page(), "sheet")->action(QStringLiteral("tab:beregn"));
    EXPECT_EQ(app::stateString("insttest_tab", ""), "beregn");
    EXPECT_FALSE(calcCardOf(page())->isHidden());
    EXPECT_TRUE(named<app::SheetView>(page(), "sheet")->isHidden());

    app::dataStore().put("insttest_tab", app::Json("hvad"));  // as an "it:" link does
    // Writing to the store does not reach the page by itself; it reads the key in onShown(),
    // called by hand here.
    page().onShown();
    EXPECT_EQ(page().tab, "hvad");
    EXPECT_FALSE(named<app::SheetView>(page(), "sheet")->isHidden());
}

TEST_F(InstTestPageTest, EnterComputesAndFeedsRecentResults)
{
    tabOf(page(), "beregn")->click();
    // The fields carry the symbols the sheet uses.
    const std::pair<const char*, const char*> symbols[] = {{"U0", "U<sub>0</sub>"}, {"U1", "U<sub>1</sub>"}};
    for (const auto& [id, symbol] : symbols) {
        bool shown = false;
        for (QLabel* label : field(id)->findChildren<QLabel*>())
            shown = shown || label->text() == QString::fromUtf8(symbol);
        EXPECT_TRUE(shown) << id;
    }
    // Only U1 is typed. The other fields keep their initial texts, 50, 30m and 230, so the earth
    // resistance and the voltage drop can both be computed.
    QTest::keyClicks(field("U1")->edit, QStringLiteral("222"));
    QTest::keyClick(field("U1")->edit, Qt::Key_Return);
    EXPECT_TRUE(named<app::SheetView>(page(), "messageView")->isHidden());
    EXPECT_FALSE(result().empty());
    for (const auto& [id, symbol] : symbols) EXPECT_NE(result().find(symbol), std::string::npos) << id;
    // Guards against subscripts spelled out as words, which would not match the symbols on the
    // fields.
    EXPECT_EQ(result().find("tilslutning</sub>"), std::string::npos);
    EXPECT_EQ(result().find("udtag</sub>"), std::string::npos);
    const auto& recent = named<app::RecentResults>(*window, "resultsBar")->results();
    // An assertion that stops the test, since the indexing below would otherwise read past the end
    // of a shorter list.
    ASSERT_GE(recent.size(), 3u);
    // Newest first: dUp, dU, R_e pushed in that order.
    EXPECT_EQ(recent[0].name, "dUp");
    EXPECT_EQ(recent[1].name, "dU");
    EXPECT_EQ(recent[2].name, "R_e");
    // 230 V less the 222 V typed is 8 V.
    EXPECT_DOUBLE_EQ(recent[1].value, 8.0);
    // 50 V over 30 mA, about 1667 ohms; the field's "30m" has to be read as 0.03.
    EXPECT_DOUBLE_EQ(recent[2].value, 50.0 / 0.03);
}

TEST_F(InstTestPageTest, BadInputShowsMessageAndRydRestores)
{
    tabOf(page(), "beregn")->click();
    // Index 1 is "lys". Choosing something other than the initial "andet" lets the last check tell
    // a kept group from a reset one.
    named<QComboBox>(page(), "groupChoice")->setCurrentIndex(1);
    field("U1")->setText(QStringLiteral("222"));
    QTest::keyClick(field("U1")->edit, Qt::Key_Return);
    // A good result has to be there first, or the later check that it is empty would prove
    // nothing.
    EXPECT_FALSE(result().empty());

    // Emptied so that the reset has a changed field to bring back, besides the unreadable text in
    // U1.
    field("I_dn")->setText(QString());
    field("U1")->setText(QStringLiteral("abc"));
    QTest::keyClick(field("U1")->edit, Qt::Key_Return);
    EXPECT_FALSE(named<app::SheetView>(page(), "messageView")->isHidden());
    EXPECT_NE(named<app::SheetView>(page(), "messageView")->html().find("Jeg kan ikke læse "), std::string::npos);
    EXPECT_TRUE(result().empty());

    // The button is found by its text, as the page gives it no object name.
    for (QPushButton* b : calcCardOf(page())->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Ryd")) b->click();
    EXPECT_EQ(field("U_L")->text(), QStringLiteral("50"));
    EXPECT_EQ(field("I_dn")->text(), QStringLiteral("30m"));
    EXPECT_EQ(field("U0")->text(), QStringLiteral("230"));
    // U1 has no initial text, so for this field a reset means empty.
    EXPECT_EQ(field("U1")->text(), QString());
    EXPECT_TRUE(named<app::SheetView>(page(), "messageView")->isHidden());
    EXPECT_TRUE(result().empty());
    EXPECT_EQ(named<QComboBox>(page(), "groupChoice")->currentData().toString(), QStringLiteral("lys"));
}

TEST_F(InstTestPageTest, CardsLinkOpensTheTestDeck)
{
    emit named<app::SheetView>(page(), "sheet")->action(QStringLiteral("cards:test"));
    const app::Json options = app::dataStore().get("fc_opt");
    // Two fields in all, so the stored options hold the deck and the mode checked below and
    // nothing else. The link's key "test" has become the deck "inst:test".
    EXPECT_EQ(options.fields.size(), 2u);
    EXPECT_EQ(options.get("deck").text, "inst:test");
    EXPECT_EQ(options.get("mode").text, "nf");
    EXPECT_EQ(window->currentRoute(), QStringLiteral("formelkort"));
}

}  // namespace
