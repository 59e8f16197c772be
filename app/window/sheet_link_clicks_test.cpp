// Every kind of link a sheet writes, followed from a real click in the view that shows it, with
// the effect checked where the user sees it and in the store.

#include "circuit/pages/kreds_page_test_support.h"
#include "practice/engine/practice_stats.h"
#include "practice/pages/ovelser_page.h"
#include "practice/pages/statistik_page.h"
#include "reference/pages/ordliste_page.h"
#include "window/home_page.h"
#include "window/keyboard_test_support.h"

#include <QComboBox>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using app::test::clickSheetLink;
using app::test::named;
using app::test::settle;
using app::test::sheetLinks;

std::string u8(const QString& text)
{
    return text.toStdString();
}

class SheetLinkClicks : public app::test::KredsTest {
protected:
    static std::string idOf(const char* name)
    {
        std::string id;
        fl::forEachNode(fl::currentCircuit().root, [&](const fl::CNodePtr& n) {
            if (n->name == name) id = n->id;
        });
        return id;
    }
    // The link of the page's notice or result whose target starts so, with the view showing it.
    static std::pair<app::SheetView*, QString> shownLink(app::KredsPage& p, const QString& start)
    {
        for (app::SheetView* view :
             {named<app::SheetView>(p, "noticeView"), named<app::ResultArea>(p, "resultArea")->view()}) {
            if (view->isHidden() || !view->isVisibleTo(&p)) continue;
            for (const QString& href : sheetLinks(view))
                if (href.startsWith(start)) return {view, href};
        }
        return {nullptr, QString()};
    }
    // R1 + (L1 ∥ C1) on the alternating-current page, its values typed and computed.
    app::KredsPage& acCircuit(const char* c1, const char* cosphi)
    {
        app::KredsPage& p = route("kredsac");
        buildMixedAc(p);
        typeCell(p, "R1", "100");
        typeCell(p, "L1", "0,5");
        typeCell(p, "C1", c1);
        typeSource(p, "U", "230");
        typeSource(p, "f", "50");
        if (*cosphi) typeSource(p, "cosphi", cosphi);
        QTest::keyClick(sourceField(p, "f")->edit, Qt::Key_Return);
        computed(p);
        settle();
        return p;
    }
    app::OvelserPage* ovelser() const { return app::test::cachedPage<app::OvelserPage>(*window_, "ovelser"); }
    // A fresh circuit on the alternating-current page p in the window at the display, C1 typed as
    // given: its first "Ret til" chip, with the view showing it.
    std::pair<app::SheetView*, QString> fixChipAt(app::KredsPage& p, const app::test::WindowDisplay& display,
                                                  const char* c1)
    {
        fl::Circuit fresh = fl::newCircuit();
        fresh.mode = fl::CircuitMode::ac;
        fl::setCurrentCircuit(fresh);
        p.render();
        app::test::showAt(*window_, display);
        if (::testing::Test::HasFatalFailure()) return {nullptr, QString()};
        acCircuit(c1, "");
        return shownLink(p, "fix:");
    }
};

// The chips the circuit page offers for an unlikely capacitor and a cos φ typed as a percentage.
TEST_F(SheetLinkClicks, FixChipsChangeTheValueShownAndStored)
{
    {
        SCOPED_TRACE("C1 = 1500");
        app::KredsPage& p = acCircuit("1500", "");
        const auto [view, href] = shownLink(p, "fix:");
        ASSERT_NE(view, nullptr) << notice(p);
        EXPECT_EQ(u8(href), "fix:comp|" + idOf("C1") + "|1500u");
        ASSERT_TRUE(clickSheetLink(view, href));
        computed(p);
        EXPECT_EQ(cell(p, "C1", QString::fromUtf8("Værdi"))->text(), "1500u");
        EXPECT_TRUE(has(storedText("kreds_ac"), "\"v\":\"1500u\"")) << storedText("kreds_ac");
        EXPECT_FALSE(has(notice(p) + sheet(p), "Ret til 1500 µF"));
    }
    {
        SCOPED_TRACE("cos φ = 80");
        app::KredsPage& p = acCircuit("10u", "80");
        QString chosen;
        app::SheetView* shown = nullptr;
        for (app::SheetView* view :
             {named<app::SheetView>(p, "noticeView"), named<app::ResultArea>(p, "resultArea")->view()})
            if (view->isVisibleTo(&p))
                for (const QString& href : sheetLinks(view))
                    if (href == "fix:src|cos|0.8") chosen = href, shown = view;
        ASSERT_NE(shown, nullptr) << notice(p) << sheet(p);
        ASSERT_TRUE(clickSheetLink(shown, chosen));
        computed(p);
        EXPECT_EQ(fl::currentCircuit().src["cos"], "0.8");
        EXPECT_TRUE(has(storedText("kreds_ac"), "\"cos\":\"0.8\"")) << storedText("kreds_ac");
        EXPECT_EQ(sourceField(p, "cosphi")->text(), "0.8");
    }
}

// A "Ret til" chip followed by the keyboard (Tab to it, Enter) and by a click, in the window at
// each size and text size: the value is put right, and the focus stays on the page rather than
// going on to the window's header ("↻ Opdatér", where the next Enter would start a
// synchronisation); after the keyboard it is on the recomputed sheet, in sight.
TEST_F(SheetLinkClicks, AFixChipLeavesTheFocusOnThePage)
{
    for (const app::test::WindowDisplay& display : app::test::kKeyboardDisplays)
        for (const bool byKeyboard : {true, false}) {
            SCOPED_TRACE(app::test::displayName(display) + (byKeyboard ? ", Enter" : ", click"));
            app::KredsPage& p = route("kredsac");
            const auto [view, href] = fixChipAt(p, display, "1500");
            if (HasFatalFailure()) return;
            ASSERT_NE(view, nullptr) << notice(p);
            if (byKeyboard) {
                ASSERT_NO_FATAL_FAILURE(app::test::tabIntoPage(*window_, &p));
                ASSERT_TRUE(app::test::tabTo(*window_, &p, [view = view, href = href](QWidget* w) {
                    return w == view && view->focusedLink() == href;
                }));
                QTest::keyClick(view, Qt::Key_Return);
            } else {
                ASSERT_TRUE(clickSheetLink(view, href));
            }
            computed(p);
            settle();
            EXPECT_EQ(cell(p, "C1", QString::fromUtf8("Værdi"))->text(), "1500u");
            QWidget* focus = QApplication::focusWidget();
            ASSERT_TRUE(focus == &p || p.isAncestorOf(focus)) << app::test::focusName();
            if (!byKeyboard) continue;
            EXPECT_EQ(focus, named<app::ResultArea>(p, "resultArea")->view()) << app::test::focusName();
            ASSERT_NO_FATAL_FAILURE(app::test::expectFocusInSight(*window_, &p));
        }
}

// The keyboard's stops on the page, as Tab or Shift+Tab goes from where the focus is until it
// leaves the page: each widget with the link it is on ("" for none), the page itself left out.
std::vector<std::pair<QWidget*, QString>> walkOut(app::MainWindow& window, app::Page* page, bool forward)
{
    std::vector<std::pair<QWidget*, QString>> stops;
    for (int step = 0; step < 300; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
        settle();
        QWidget* at = QApplication::focusWidget();
        if (!at || !page->isAncestorOf(at)) break;
        EXPECT_NO_FATAL_FAILURE(app::test::expectFocusInSight(window, page));
        if (at == page) continue;  // Tab from the sidebar's side stops on the page itself first
        const auto* view = qobject_cast<app::SheetView*>(at);
        stops.emplace_back(at, view ? view->focusedLink() : QString());
    }
    return stops;
}

// A "Ret til 47 µF" chip in the circuit's sheet: Tab walks the page onto the window's header
// ("↻ Opdatér"), and Shift+Tab from there walks back through the same stops in the reverse
// order, landing first on the sheet's last link, the chip, not on the sheet's frame.
TEST_F(SheetLinkClicks, ShiftTabFromTheHeaderWalksBackThroughTheSheetsLinks)
{
    for (const app::test::WindowDisplay& display : {app::test::kKeyboardDisplays[1], app::test::kKeyboardDisplays[2]}) {
        SCOPED_TRACE(app::test::displayName(display));
        app::KredsPage& p = route("kredsac");
        const auto [view, href] = fixChipAt(p, display, "47");
        if (HasFatalFailure()) return;
        ASSERT_NE(view, nullptr) << notice(p);
        ASSERT_TRUE(sheetLinks(view).contains(href));

        ASSERT_NO_FATAL_FAILURE(app::test::tabIntoPage(*window_, &p));
        const auto forward = walkOut(*window_, &p, true);
        ASSERT_TRUE(std::find(forward.begin(), forward.end(), std::make_pair(static_cast<QWidget*>(view), href)) !=
                    forward.end())
            << "Tab never reached the chip";
        ASSERT_TRUE(app::test::buttonStarting(QString::fromUtf8("↻"))(QApplication::focusWidget()))
            << app::test::focusName();
        const auto backward = walkOut(*window_, &p, false);
        ASSERT_FALSE(backward.empty());
        EXPECT_EQ(backward.front(), forward.back())
            << "Shift+Tab from the header landed on " << app::test::widgetName(backward.front().first) << " "
            << backward.front().second.toStdString();
        EXPECT_TRUE(std::equal(forward.rbegin(), forward.rend(), backward.begin(), backward.end()))
            << forward.size() << " stops forward, " << backward.size() << " back";
    }
}

// Payloads holding what a URL would encode reach the page as written: "|", spaces, "Ω", "µ",
// "æøå" and "%", "%41" included, which a URL would read as an encoded "A".
TEST_F(SheetLinkClicks, WrittenTargetsArriveAsWritten)
{
    app::KredsPage& p = acCircuit("10u", "");
    const std::string r1 = idOf("R1"), c1 = idOf("C1");
    struct Case {
        std::string payload;
        const char* name;
        std::string shown;
    };
    const Case cases[] = {
        {"comp|" + r1 + "|2,2 kΩ", "R1", "2,2 kΩ"},
        {"comp|" + c1 + "|4,7 µ", "C1", "4,7 µ"},
        {"comp|" + r1 + "|æøå 50 %", "R1", "æøå 50 %"},
        {"comp|" + r1 + "|100%41", "R1", "100%41"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        app::SheetView* view = named<app::ResultArea>(p, "resultArea")->isHidden()
                                   ? named<app::SheetView>(p, "noticeView")
                                   : named<app::ResultArea>(p, "resultArea")->view();
        const std::string href = "fix:" + c.payload;
        view->setSheet(
            app::Sheet{"<p><a class=\"chip big\" href=\"" + app::htmlAttrEscape(href) + "\">Ret</a></p>", {}, {}});
        ASSERT_TRUE(clickSheetLink(view, QString::fromStdString(href)));
        EXPECT_EQ(cell(p, c.name, QString::fromUtf8("Værdi"))->text().toStdString(), c.shown);
        EXPECT_TRUE(has(storedText("kreds_ac"), "\"v\":\"" + c.shown + "\"")) << storedText("kreds_ac");
    }

    // The window's own schemes from the home page's view.
    auto* home = app::test::cachedPage<app::HomePage>(*window_, "hjem");
    window_->navigate("hjem");
    settle();
    ASSERT_NE(home, nullptr);
    auto* hits = app::test::named<app::SheetView>(*home, "searchView");
    QTest::keyClicks(app::test::named<QLineEdit>(*home, "searchField"), "ohm");
    ASSERT_TRUE(app::test::waitUntil([&] { return hits->isVisible(); }));
    const std::string term = "Spænding | ø å 5 % Ω µ%41";
    const std::string glossary = "gl:" + term;
    hits->setSheet(
        app::Sheet{"<p><a class=\"chip\" href=\"" + app::htmlAttrEscape(glossary) + "\">ord</a></p>", {}, {}});
    ASSERT_TRUE(clickSheetLink(hits, QString::fromStdString(glossary)));
    EXPECT_EQ(window_->currentRoute(), "ordliste");
    auto* ordliste = app::test::cachedPage<app::OrdlistePage>(*window_, "ordliste");
    ASSERT_NE(ordliste, nullptr);
    auto* ordlisteSearch = app::test::named<QLineEdit>(*ordliste, "searchField");
    EXPECT_EQ(u8(ordlisteSearch->text()), term);

    // A link chosen by keyboard goes on as written too.
    window_->navigate("hjem");
    settle();
    ordlisteSearch->clear();
    hits->setSheet(
        app::Sheet{"<p><a class=\"chip\" href=\"" + app::htmlAttrEscape(glossary) + "\">ord</a></p>", {}, {}});
    hits->setFocus();
    QTest::keyClick(hits, Qt::Key_Tab);
    QTest::keyClick(hits, Qt::Key_Return);
    settle();
    EXPECT_EQ(window_->currentRoute(), "ordliste");
    EXPECT_EQ(u8(ordlisteSearch->text()), term);

    // A scheme is matched as written: a capital one is no link of the window's.
    window_->navigate("hjem");
    settle();
    hits->setSheet(app::Sheet{"<p><a href=\"GO:ohm\">ohm</a></p>", {}, {}});
    ASSERT_TRUE(clickSheetLink(hits, "GO:ohm"));
    EXPECT_EQ(window_->currentRoute(), "hjem");
}

// Every "Øv" chip and topic link of the statistics opens the exercises on that topic and
// stores it as written; "Nulstil statistik" asks and resets.
TEST_F(SheetLinkClicks, StatisticsLinksOpenTheirTopic)
{
    fl::recordAnswer("sub:Trefaset|Trefaset effekt", "", false);
    auto* sheet = app::test::named<app::SheetView>(pageOf<app::StatistikPage>("statistik"), "sheetView");
    const QStringList links = sheetLinks(sheet);
    ASSERT_TRUE(links.contains("ov:sub:Trefaset|Trefaset effekt")) << u8(links.join(' '));
    ASSERT_TRUE(links.contains("act:streset"));
    int topics = 0;
    for (const QString& href : links) {
        SCOPED_TRACE(u8(href));
        if (!href.startsWith("ov:") || href == "ov:svag") continue;
        window_->navigate("statistik");
        settle();
        ASSERT_TRUE(clickSheetLink(sheet, href));
        const QString key = href.mid(3);
        if (key.startsWith("tekst:")) {
            EXPECT_EQ(window_->currentRoute(), "tekstopgaver");
            EXPECT_EQ(stored("tx_tpl").str(), u8(key.mid(6)));
            continue;
        }
        ++topics;
        EXPECT_EQ(window_->currentRoute(), "ovelser");
        EXPECT_EQ(stored("ov_cat").str(), u8(key));
        ASSERT_NE(ovelser(), nullptr);
        EXPECT_EQ(app::test::named<QComboBox>(*ovelser(), "topicCombo")->currentData().toString(), key);
    }
    EXPECT_GT(topics, 5);

    window_->navigate("statistik");
    settle();
    ASSERT_TRUE(clickSheetLink(sheet, "ov:svag"));
    EXPECT_EQ(window_->currentRoute(), "ovelser");
    EXPECT_EQ(stored("ov_cat").str(), "svag");

    window_->navigate("statistik");
    settle();
    app::test::answerNextBox("Ja");
    ASSERT_TRUE(clickSheetLink(sheet, "act:streset"));
    EXPECT_FALSE(has(sheet->html(), "Dine emner – de svageste først"));
    EXPECT_TRUE(fl::categoryStatsSnapshot().empty());
}

// The home search's links: each glossary hit opens the glossary on its term, each page hit the
// page, each installation test the test page.
TEST_F(SheetLinkClicks, HomeSearchLinksOpenWhatTheyName)
{
    openWindow();
    auto* home = app::test::cachedPage<app::HomePage>(*window_, "hjem");
    ASSERT_NE(home, nullptr);
    auto* hits = app::test::named<app::SheetView>(*home, "searchView");
    QTest::keyClicks(app::test::named<QLineEdit>(*home, "searchField"), QString::fromUtf8("jævnstrøm og"));
    ASSERT_TRUE(app::test::waitUntil([&] { return hits->isVisible(); }));
    settle();
    const QStringList links = sheetLinks(hits);
    ASSERT_FALSE(links.isEmpty());
    bool glossary = false;
    for (const QString& href : links) {
        SCOPED_TRACE(u8(href));
        window_->navigate("hjem");
        settle();
        ASSERT_TRUE(clickSheetLink(hits, href));
        if (href.startsWith("gl:")) {
            glossary = true;
            EXPECT_EQ(window_->currentRoute(), "ordliste");
            auto* ordliste = app::test::cachedPage<app::OrdlistePage>(*window_, "ordliste");
            ASSERT_NE(ordliste, nullptr);
            EXPECT_EQ(app::test::named<QLineEdit>(*ordliste, "searchField")->text(), href.mid(3));
        } else if (href.startsWith("it:")) {
            EXPECT_EQ(window_->currentRoute(), "insttest");
        } else {
            ASSERT_TRUE(href.startsWith("go:"));
            EXPECT_EQ(window_->currentRoute(), href.mid(3));
        }
    }
    EXPECT_TRUE(glossary);
}

}  // namespace
