/*
 * Tests the shared parts of the guide pages on real widgets: link routing, header card, chip row,
 * tabs and stored state. The prefix matching needs no window and is checked alone with a table of
 * links. The other tests use the window fixture and emit the view's signal or click a button
 * directly. Each slot has run when that call returns, so results are checked right after it
 * without waiting.
 */
#include "reference/pages/guide_frame.h"

#include "core/store.h"
#include "widgets/card.h"
#include "widgets/flow_layout.h"
#include "widgets/page.h"
#include "widgets/page_utils.h"
#include "widgets/sheet_view.h"
#include "window/window_test_support.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <stdexcept>
#include <vector>

namespace {

using app::test::WindowTest;

// "cards:" stands before "c" on purpose, as both match "cards:ip". In the reverse order "c" would
// win and its handler would get "ards:ip".
TEST(GuideFrame, OwnPrefixesAreTestedInOrderAndCaseSensitively)
{
    std::string got;
    std::string which;
    const std::vector<app::LinkPrefix> prefixes{
        {QStringLiteral("cards:"), [&](const std::string& rest) { which = "cards", got = rest; }},
        {QStringLiteral("c"), [&](const std::string& rest) { which = "c", got = rest; }},
        {QStringLiteral("fm:"), [&](const std::string& rest) { which = "fm", got = rest; }},
    };
    struct Case {
        const char* href;
        bool own;
        const char* which;
        const char* rest;
    };
    // The bare prefix "fm:" still counts as handled and passes on an empty rest. The empty link
    // matches nothing, because no prefix in the list is empty.
    const Case cases[] = {
        {"fm:dc/ohm", true, "fm", "dc/ohm"},
        {"fm:", true, "fm", ""},
        {"fm:%C3%A6", true, "fm", "%C3%A6"},  // used as it stands, never unescaped
        {"fm:Jævnstrøm", true, "fm", "Jævnstrøm"},
        {"cards:ip", true, "cards", "ip"},
        {"cx", true, "c", "x"},
        {"FM:dc", false, "", ""},
        {"Fm:dc", false, "", ""},
        {"go:ohm", false, "", ""},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.href);
        // Cleared for each case, so the empty strings expected for a foreign link prove that no
        // handler ran.
        got.clear();
        which.clear();
        EXPECT_EQ(app::handleOwnLink(QString::fromUtf8(c.href), prefixes), c.own);
        EXPECT_EQ(which, c.which);
        EXPECT_EQ(got, c.rest);
    }
}

class GuideFrameTest : public WindowTest {};

TEST_F(GuideFrameTest, HeaderCardHoldsCrumbTitleAndHintInOrder)
{
    app::Page page;
    app::Card* card = app::addGuideHeader(&page, QStringLiteral("Hjælp"), QStringLiteral("Ordliste"),
                                          QStringLiteral("Søg i ordene."));
    QStringList texts;
    std::vector<app::Look> looks;
    // The labels are direct children of one card and come in the order they were created, so the
    // lists check the order as well as the texts.
    for (const QLabel* label : card->findChildren<QLabel*>()) {
        texts << label->text();
        looks.push_back(app::lookOf(label));
    }
    EXPECT_EQ(texts, (QStringList{"Hjælp", "Ordliste", "Søg i ordene."}));
    EXPECT_EQ(looks, (std::vector<app::Look>{app::Look::crumb, app::Look::title, app::Look::hint}));
}

TEST_F(GuideFrameTest, UnknownLinksGoToTheMainWindowAndOwnOnesStay)
{
    app::MainWindow& window = openWindow();
    app::Page page;
    app::SheetView* view = app::addGuideSheet(&page);
    std::vector<std::string> own;
    app::connectGuideLinks(view, &window,
                           {{QStringLiteral("fm:"), [&](const std::string& rest) { own.push_back(rest); }}});
    // The page takes this link itself, so the window stays on its start route.
    emit view->action(QStringLiteral("fm:dc"));
    EXPECT_EQ(own, std::vector<std::string>{"dc"});
    EXPECT_EQ(window.currentRoute(), "hjem");

    emit view->action(QStringLiteral("go:ohm"));
    EXPECT_EQ(window.currentRoute(), "ohm");
    emit view->action(QStringLiteral("gl:Spole"));
    EXPECT_EQ(window.currentRoute(), "ordliste");  // the glossary page has taken "ordliste_q" over
    EXPECT_TRUE(stored("ordliste_q").isString());
    // Still one entry: neither go: nor gl: reached the page's handler.
    EXPECT_EQ(own.size(), 1u);
}

// The host is null, which is allowed here since the only link sent is one the page handles itself.
TEST_F(GuideFrameTest, AFailingHandlerLeavesTheMessageInTheView)
{
    app::Page page;
    app::SheetView* view = app::addGuideSheet(&page);
    app::connectGuideLinks(view, nullptr,
                           {{QStringLiteral("x:"), [](const std::string&) { throw std::runtime_error("kaput <b>"); }}});
    emit view->action(QStringLiteral("x:1"));
    EXPECT_NE(view->html().find("msg bad"), std::string::npos);
    // The exception text is escaped before it enters the HTML, so its bold tag shows as text
    // instead of taking effect.
    EXPECT_NE(view->html().find("kaput &lt;b>"), std::string::npos);
}

TEST_F(GuideFrameTest, ClearingTheChipRowDeletesItsChipsLater)
{
    app::Page page;
    app::Card* card = page.addCard();
    const app::ChipRow row = app::addChipRow(card);
    int clicks = 0;
    // QPointer turns null when its button is destroyed, which lets the test ask after the
    // deletion; a plain pointer would dangle.
    QPointer<QPushButton> first = app::addRowChip(row, "A", true, [&] { ++clicks; });
    QPointer<QPushButton> second = app::addRowChip(row, "B", false, [&] { ++clicks; });
    QPointer<QPushButton> back = app::addRowButton(row, "← Tilbage", [&] { ++clicks; });
    EXPECT_EQ(app::hasLookState(first, app::LookState::chosen), true);
    EXPECT_EQ(app::hasLookState(second, app::LookState::chosen), false);
    EXPECT_EQ(app::lookOf(first), app::Look::chip);
    EXPECT_EQ(app::lookOf(second), app::Look::chip);
    EXPECT_TRUE((app::lookOf(back) == app::Look::plain));
    // All three buttons raise the same counter, so 1 means that the click ran one handler, once.
    back->click();
    EXPECT_EQ(clicks, 1);

    app::clearLayout(row.layout);
    EXPECT_EQ(row.layout->count(), 0);
    ASSERT_TRUE(first && second && back);  // still there: a clicked chip may be inside its signal
    EXPECT_TRUE(first->isHidden());
    // No event loop runs in the test, so the pending deletions are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first || second || back);
}

TEST_F(GuideFrameTest, TabsCarryTheirClassAndTheOnMark)
{
    QWidget parent;
    QPushButton* tab = app::makeTabButton(QStringLiteral("Farver"), &parent);
    EXPECT_EQ(app::lookOf(tab), app::Look::tab);
    // Set and then removed, because moving from one tab to another needs both directions.
    app::markTab(tab, true);
    EXPECT_TRUE(app::hasLookState(tab, app::LookState::chosen));
    app::markTab(tab, false);
    EXPECT_FALSE(app::hasLookState(tab, app::LookState::chosen));
}

TEST_F(GuideFrameTest, StateIsStoredAsAStringAtOnce)
{
    app::storeGuideState("ordliste_sec", "Vekselstrøm");
    EXPECT_EQ(stored("ordliste_sec").text, "Vekselstrøm");
    // A second store reads the same file, which shows that the value reached the disk without a
    // separate save; asking the first store again would only show what it holds in memory.
    app::DataStore reread;
    reread.setPath(dataPath());
    ASSERT_TRUE(reread.load());
    EXPECT_EQ(reread.get("ordliste_sec").text, "Vekselstrøm");
}

}  // namespace
