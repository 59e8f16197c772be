// What a circuit page keeps when the rest of the window moves: its own answer after a theme
// or number-setting change while another circuit is current, the preview's colours, the
// place on the page while parts are added, and the editor's limits.
#include "circuit/pages/kreds_page_test_support.h"

#include "circuit/model/circuit_edit.h"
#include "core/format.h"
#include "core/palette.h"
#include "core/theme.h"
#include "window/main_window.h"

#include <QImage>
#include <QScrollBar>
#include <QTextDocument>
#include <QUrl>

namespace {

using app::test::KredsTest;
using app::test::named;
using app::test::settle;

class KredsStateTest : public KredsTest {
protected:
    void TearDown() override
    {
        app::setTheme(app::ThemeMode::light);
        KredsTest::TearDown();
    }
};

TEST_F(KredsStateTest, AHiddenPageRebuildsItsOwnCircuit)
{
    app::KredsPage& dc = route("kreds");
    typeCell(dc, "R1", "10");
    typeSource(dc, "U", "230");
    QTest::mouseClick(named<QPushButton>(dc, "primaryButton"), Qt::LeftButton);
    const std::string amps = "<td class=\"calc\">" + app::formatQuantity(230 / 10.0, "A") + "</td>";
    ASSERT_TRUE(has(sheet(dc), amps)) << sheet(dc);

    app::KredsPage& ac = route("kredsac");
    typeCell(ac, "R1", "50");
    typeSource(ac, "U", "100");
    const fl::CNodePtr acRoot = fl::currentCircuit().root;

    // A number setting and a theme change reach the hidden page while the AC circuit is current.
    dc.onSettingsChanged();
    window_->themeChanged();
    for (const std::string& html : {sheet(dc)}) {
        EXPECT_TRUE(has(html, "Jævnstrøm")) << html;
        EXPECT_TRUE(has(html, amps));
        EXPECT_FALSE(has(html, "Vekselstrøm"));
    }
    EXPECT_EQ(fl::currentCircuit().root, acRoot);  // the shown page's circuit stays current
    EXPECT_EQ(fl::currentCircuit().mode, fl::CircuitMode::ac);

    route("kreds");
    EXPECT_TRUE(has(sheet(dc), amps));
    EXPECT_FALSE(has(sheet(dc), "<td class=\"calc\">" + app::formatQuantity(2, "A") + "</td>"));
}

// The sheet of "Beregn" stays the one of the values it read: a value typed after it counts at the
// next "Beregn", not at a setting change.
TEST_F(KredsStateTest, ASettingChangeShowsTheCircuitBeregnRead)
{
    app::KredsPage& dc = route("kreds");
    typeCell(dc, "R1", "10");
    typeSource(dc, "U", "230");
    QTest::mouseClick(named<QPushButton>(dc, "primaryButton"), Qt::LeftButton);
    const std::string made = sheet(dc);
    const std::string amps = "<td class=\"calc\">" + app::formatQuantity(230 / 10.0, "A") + "</td>";
    ASSERT_TRUE(has(made, amps)) << made;

    typeSource(dc, "U", "100");
    typeCell(dc, "R1", "20");
    dc.onSettingsChanged();
    EXPECT_EQ(sheet(dc), made);
    QTest::mouseClick(named<QPushButton>(dc, "primaryButton"), Qt::LeftButton);
    EXPECT_TRUE(has(sheet(dc), "<td class=\"calc\">" + app::formatQuantity(100 / 20.0, "A") + "</td>"));
}

TEST_F(KredsStateTest, TheSavedCircuitPreviewFollowsTheTheme)
{
    app::setTheme(app::ThemeMode::light);
    app::KredsPage& p = route("kreds");
    fl::Circuit c = fl::newCircuit();
    c.root->children.push_back(fl::newNode("R"));
    app::Json saved = app::Json::object();
    saved["to"] = fl::circuitToJson(c);
    app::dataStore().put("kreds_saved", saved);
    p.refreshSavedList();
    named<QComboBox>(p, "savedList")->setCurrentText(QStringLiteral("to"));
    auto image = [&p] {
        return named<app::SheetView>(p, "savedPreview")
            ->document()
            ->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("f:0")))
            .value<QImage>();
    };
    const QImage light = image();
    ASSERT_FALSE(light.isNull());

    app::setTheme(app::ThemeMode::dark);
    window_->themeChanged();
    settle();
    const QImage shown = image();
    p.drawSavedPreview();  // the preview as a fresh start in the dark theme draws it
    const QImage fresh = image();
    EXPECT_NE(shown, light);
    EXPECT_EQ(shown, fresh);
}

TEST_F(KredsStateTest, AddingPartsKeepsThePageWhereItIs)
{
    // A window low enough that "Beregn" lies below the fold.
    app::KredsPage& p = route("kreds");
    window_->resize(1000, 520);
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    settle();
    ASSERT_GT(p.verticalScrollBar()->maximum(), 0);
    select(p, "R1");
    settle();
    const int top = p.verticalScrollBar()->value();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        clickBar(p, QString::fromUtf8("+ Modstand i serie"));
        settle();
        EXPECT_EQ(p.verticalScrollBar()->value(), top);
        auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
        ASSERT_NE(focused, nullptr);
        EXPECT_NE(focused, named<QPushButton>(p, "primaryButton"));
        EXPECT_EQ(focused->text(), QString::fromUtf8("+ Modstand i serie"));
    }
    EXPECT_EQ(named<QTableWidget>(p, "componentTable")->rowCount(), 6);
}

TEST_F(KredsStateTest, AnEditPastTheLimitsIsRefusedWithAMessage)
{
    app::KredsPage& p = route("kreds");
    select(p, "R1");
    // Build up to the deepest tree the reader takes, then one step more with the page's button.
    std::string refusal;
    bool parallel = false;
    for (int i = 0; i < 200 && refusal.empty(); ++i) {
        parallel = i % 2;
        refusal = fl::editCircuit(parallel ? "par" : "ser", "R");
    }
    ASSERT_FALSE(refusal.empty());
    fl::saveCurrentCircuit();
    p.render();
    const std::string before = storedText("kreds");
    clickBar(p, QString::fromUtf8(parallel ? "+ Modstand parallelt" : "+ Modstand i serie"));
    EXPECT_TRUE(has(notice(p), refusal)) << notice(p);
    EXPECT_TRUE(storedText("kreds") == before);
    fl::Circuit read;
    EXPECT_TRUE(fl::circuitFromJson(app::dataStore().get("kreds", app::Json()), read));
}

TEST_F(KredsStateTest, AStoredCircuitThatCannotBeReadIsKeptAndTheUserTold)
{
    app::dataStore().remove("kreds_ulaest");
    fl::takeCircuitLoadNotices(fl::CircuitMode::dc);
    app::dataStore().put("kreds", app::Json("ødelagt"));
    app::KredsPage& p = route("kreds");
    EXPECT_TRUE(has(notice(p), "kunne ikke læses og er lagt til side")) << notice(p);
    EXPECT_FALSE(named<app::SheetView>(p, "noticeView")->isHidden());
    EXPECT_EQ(storedText("kreds_ulaest"), "\"ødelagt\"");
}

TEST_F(KredsStateTest, EachCircuitPageTellsItsOwnSetAsideOnly)
{
    for (const char* key : {"kreds_ulaest", "kreds_ac_ulaest"}) app::dataStore().remove(key);
    fl::takeCircuitLoadNotices(fl::CircuitMode::dc);
    fl::takeCircuitLoadNotices(fl::CircuitMode::ac);
    app::dataStore().put("kreds", app::Json("ødelagt"));
    app::dataStore().put("kreds_ac", app::Json("ødelagt"));
    // A hidden page's rebuild loads the other type's circuit: its set-aside waits for its page.
    fl::storedCircuit(fl::CircuitMode::dc);
    app::KredsPage& ac = route("kredsac");
    EXPECT_TRUE(has(notice(ac), "\"kreds_ac_ulaest\"")) << notice(ac);
    EXPECT_FALSE(has(notice(ac), "\"kreds_ulaest\"")) << notice(ac);
    app::KredsPage& dc = route("kreds");
    EXPECT_TRUE(has(notice(dc), "\"kreds_ulaest\"")) << notice(dc);
    EXPECT_FALSE(has(notice(dc), "\"kreds_ac_ulaest\"")) << notice(dc);
}

}  // namespace
