// What a circuit page keeps when the rest of the window moves: its own answer after a theme
// or number-setting change while another circuit is current, the preview's colours, the
// place on the page while parts are added, and the editor's limits.
#include "circuit/pages/kreds_page_test_support.h"

#include "circuit/model/circuit_edit.h"
#include "core/format.h"
#include "core/palette.h"
#include "core/theme.h"
#include "window/main_window.h"
#include "window/settings_popover_test_support.h"
#include "window/shown_theme_test_support.h"

#include <QImage>
#include <QScrollBar>
#include <QTextDocument>
#include <QUrl>
#include <cstdlib>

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

    // Away to the home page and back, as a user goes.
    void leaveAndReturn(const char* id)
    {
        window_->navigate(QStringLiteral("hjem"));
        settle();
        route(id);
    }

    // What the page's panels show, in words, with the drawing as painted.
    struct Shown {
        std::string words;
        QImage drawing;
    };
    static Shown shown(app::KredsPage& p)
    {
        std::string words = barTexts(p).join(QStringLiteral(" | ")).toStdString() + "\n";
        auto* table = named<QTableWidget>(p, "componentTable");
        for (int col = 0; col < table->columnCount(); ++col)
            words += table->horizontalHeaderItem(col)->text().toStdString() + "\t";
        for (int row = 0; row < table->rowCount(); ++row) {
            words += "\n";
            for (int col = 0; col < table->columnCount(); ++col) {
                if (auto* button = qobject_cast<QPushButton*>(table->cellWidget(row, col)))
                    words += button->text().toStdString() + " " + std::to_string(button->font().pointSizeF());
                else if (auto* edit = qobject_cast<QLineEdit*>(table->cellWidget(row, col)))
                    words += "[" + edit->text().toStdString() + "] " + edit->toolTip().toStdString();
                else if (table->item(row, col))
                    words += table->item(row, col)->text().toStdString();
                words += "\t";
            }
        }
        for (const char* id : {"U", "f", "I", "Z", "P", "cosphi", "P_tot", "R_tot"})
            if (app::ValueField* field = sourceField(p, id))
                words += std::string("\n") + id + " = " + field->edit->text().toStdString();
        auto* saved = named<QComboBox>(p, "savedList");
        words += "\nsaved:";
        for (int i = 0; i < saved->count(); ++i) words += " " + saved->itemText(i).toStdString();
        words += " chosen " + saved->currentText().toStdString();
        words += "\n" + named<QLabel>(p, "tableHint")->text().toStdString();
        auto* editor = named<app::CircuitEditor>(p, "circuitEditor");
        words += "\n" + editor->svg();
        return {words, editor->grab().toImage()};
    }
    // Two drawings of one circuit: the same size, no pixel apart by more than the glyphs' edge
    // smoothing, which two editors drawing the same text may put a few levels apart (3 of 255 seen).
    // A label or part drawn stale is apart by the ink's whole contrast.
    static bool sameDrawing(const QImage& a, const QImage& b)
    {
        if (a.size() != b.size()) return false;
        const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
        for (int row = 0; row < x.height(); ++row)
            for (int col = 0; col < x.width(); ++col) {
                const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
                if (std::abs(qRed(p) - qRed(q)) > 16 || std::abs(qGreen(p) - qGreen(q)) > 16 ||
                    std::abs(qBlue(p) - qBlue(q)) > 16 || std::abs(qAlpha(p) - qAlpha(q)) > 16)
                    return false;
            }
        return true;
    }
    // What a page made now shows of the circuit, at the same size as p.
    Shown shownFresh(const app::KredsPage& p)
    {
        app::KredsPage& fresh = make(p.kind());
        fresh.resize(p.size());
        settle();
        Shown made = shown(fresh);
        page_.reset();
        return made;
    }
};

TEST_F(KredsStateTest, AHiddenPageRebuildsItsOwnCircuit)
{
    app::KredsPage& dc = route("kreds");
    typeCell(dc, "R1", "10");
    typeSource(dc, "U", "230");
    QTest::mouseClick(named<QPushButton>(dc, "primaryButton"), Qt::LeftButton);
    computed(dc);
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
    computed(dc);
    const std::string made = sheet(dc);
    const std::string amps = "<td class=\"calc\">" + app::formatQuantity(230 / 10.0, "A") + "</td>";
    ASSERT_TRUE(has(made, amps)) << made;

    typeSource(dc, "U", "100");
    typeCell(dc, "R1", "20");
    dc.onSettingsChanged();
    EXPECT_EQ(sheet(dc), made);
    QTest::mouseClick(named<QPushButton>(dc, "primaryButton"), Qt::LeftButton);
    computed(dc);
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

// A return with nothing changed finds the page as it was left: the sheet, the part chosen, and a
// cell with the text cursor where the student left it.
TEST_F(KredsStateTest, AReturnWithNothingChangedLeavesThePageAsItWas)
{
    app::KredsPage& p = route("kredsac");
    buildMixedAc(p);
    typeCell(p, "R1", "50");
    typeCell(p, "L1", "0,1");
    typeCell(p, "C1", "0,0001");
    typeSource(p, "U", "100");
    QTest::mouseClick(named<QPushButton>(p, "primaryButton"), Qt::LeftButton);
    computed(p);
    settle();
    const std::string made = sheet(p);
    ASSERT_TRUE(has(made, "Vekselstrøm")) << made;
    select(p, "L1");
    QLineEdit* typed = cell(p, QStringLiteral("C1"), QString::fromUtf8("Værdi"));
    ASSERT_NE(typed, nullptr);
    typed->setCursorPosition(2);
    const Shown before = shown(p);

    leaveAndReturn("kredsac");
    EXPECT_EQ(sheet(p), made);
    EXPECT_TRUE(named<app::ResultArea>(p, "resultArea")->isVisible());
    const Shown after = shown(p);
    EXPECT_EQ(after.words, before.words);
    EXPECT_TRUE(barTexts(p).join(QString()).contains(QStringLiteral("Valgt: <b>L")))
        << barTexts(p).join(QString()).toStdString();
    QLineEdit* again = cell(p, QStringLiteral("C1"), QString::fromUtf8("Værdi"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->text(), QStringLiteral("0,0001"));
    EXPECT_EQ(again->cursorPosition(), 2);
    app::test::saveWindowInBothThemes(*window_, QStringLiteral("kredsac_return"));
}

// What changed while the page was away shows on return, as a page made then shows it: the
// circuit edited, saved or opened on the other page of its type, the text size and the theme
// (last, as it stays).
TEST_F(KredsStateTest, AChangeMadeWhileAwayShowsOnReturn)
{
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a part added on the guide page",
         [this] {
             app::KredsPage& guide = route("kredsguideac");
             select(guide, "R1");
             clickBar(guide, QString::fromUtf8("+ Kondensator i serie"));
             typeCell(guide, "C1", "0,001");
         }},
        {"a value typed on the guide page", [this] { typeSource(route("kredsguideac"), "U", "42"); }},
        {"a circuit saved on the guide page",
         [this] {
             answerText(QStringLiteral("fra vejledningen"));
             QTest::mouseClick(named<QPushButton>(route("kredsguideac"), "saveAsButton"), Qt::LeftButton);
         }},
        {"a saved circuit opened on the guide page",
         [this] {
             fl::Circuit c = fl::newCircuit();
             c.mode = fl::CircuitMode::ac;
             c.root->children.push_back(fl::newNode("L"));
             app::Json saved = app::Json::object();
             saved["tre dele"] = fl::circuitToJson(c);
             app::dataStore().put("kreds_saved", saved);
             app::KredsPage& guide = route("kredsguideac");
             named<QComboBox>(guide, "savedList")->setCurrentText(QStringLiteral("tre dele"));
             QTest::mouseClick(named<QPushButton>(guide, "openButton"), Qt::LeftButton);
         }},
        {"the text size",
         [this] {
             QComboBox* sizes = app::test::settingList(window_->settingsPopover(), app::SettingId::textScale);
             sizes->setCurrentIndex(sizes->currentIndex() == 0 ? 1 : 0);
         }},
        {"the theme", [this] { app::test::chooseTheme(*window_, 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app::KredsPage& p = route("kredsac");
        typeCell(p, "R1", "12");
        const Shown before = shown(p);
        window_->navigate(QStringLiteral("hjem"));
        settle();
        c.change();
        settle();
        route("kredsac");
        const Shown after = shown(p);
        const Shown fresh = shownFresh(p);
        EXPECT_EQ(after.words, fresh.words);
        EXPECT_TRUE(sameDrawing(after.drawing, fresh.drawing));
        EXPECT_TRUE(after.words != before.words || !sameDrawing(after.drawing, before.drawing));
    }
}

}  // namespace
