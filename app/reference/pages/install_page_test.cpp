/*
 * Drives the page in an open window and checks what comes out: the sheet's HTML, the stored
 * settings and the state of the widgets. The fixture builds the page at the first call of page(),
 * so a test can fill the store beforehand and see what the constructor makes of it. User actions
 * go in as tab clicks, key presses or emitted sheet actions. The column-head test also shows the
 * page, because it reads the laid-out document; the merging of flash card options is tested
 * without a page.
 */
#include "reference/pages/install_page.h"

#include "core/config.h"
#include "core/format.h"
#include "core/json.h"
#include "core/palette.h"
#include "core/qt_convert.h"
#include "core/store.h"
#include "core/strings.h"
#include "core/text_test_support.h"
#include "core/wait_test_support.h"
#include "reference/content/install_cards.h"
#include "reference/pages/guide_frame.h"
#include "reference/pages/help_page_test_support.h"
#include "widgets/sheet_view.h"
#include "window/window_test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <memory>

namespace {

using app::InstallPage;
using app::test::named;
using app::test::tabOf;
using app::test::WindowTest;

class InstallPageTest : public WindowTest {
protected:
    InstallPage& page()
    {
        // Built on demand: whatever a test puts in the store before its first page() call is what
        // the constructor reads.
        if (!page_) {
            window = &openWindow();
            page_ = std::make_unique<InstallPage>(window);
        }
        return *page_;
    }
    void TearDown() override
    {
        // The page keeps the window as its host and its sheet uses the window's background work,
        // so the page goes before the base class tears down.
        page_.reset();
        WindowTest::TearDown();
    }
    std::string sheet() { return named<app::SheetView>(page(), "sheet")->html(); }
    void type(const QString& text)
    {
        // clear() already emits textChanged, so the page stores an empty code first and then one
        // longer text for each key.
        named<QLineEdit>(page(), "ipEdit")->clear();
        QTest::keyClicks(named<QLineEdit>(page(), "ipEdit"), text);
    }
    app::MainWindow* window = nullptr;
    std::unique_ptr<InstallPage> page_;
};

TEST_F(InstallPageTest, OpensOnColoursWithDefaults)
{
    EXPECT_EQ(page().tab, "farve");
    EXPECT_TRUE(app::hasLookState(tabOf(page(), "farve"), app::LookState::chosen));
    EXPECT_FALSE(app::hasLookState(tabOf(page(), "ip"), app::LookState::chosen));
    EXPECT_TRUE(named<QWidget>(page(), "ipRow")->isHidden());
    EXPECT_EQ(named<QLineEdit>(page(), "ipEdit")->text(), QStringLiteral("IP44"));
    // Showing the default IP44 must not write it: the field is filled before its signal is
    // connected.
    EXPECT_TRUE(app::dataStore().get("inst_ip").isNull());
    EXPECT_NE(sheet().find("Ledernes farver"), std::string::npos);
    EXPECT_NE(sheet().find("href=\"cards:farve\""), std::string::npos);
}

TEST_F(InstallPageTest, TheHintNamesTheButtonEveryTabHas)
{
    QString hint;
    for (const QLabel* label : page().findChildren<QLabel*>())
        if (label->text().contains(QStringLiteral("med kort"))) hint = label->text();
    // The two groups keep their spaces, "Øv " and " med kort", so a button has to match them as
    // whole words around its own subject.
    const QRegularExpression quoted(QStringLiteral("\"(Øv )…( med kort)\""));
    // This local hides the lookup helper of the same name until the test ends; tabOf() and sheet()
    // still reach the helper.
    const QRegularExpressionMatch named = quoted.match(hint);
    ASSERT_TRUE(named.hasMatch()) << hint.toStdString();
    for (const std::string& key : fl::installTabs) {
        SCOPED_TRACE(key);
        tabOf(page(), key)->click();
        const std::string html = sheet();
        const std::size_t link = html.find("href=\"cards:" + key + "\">");
        ASSERT_NE(link, std::string::npos);
        // The match begins inside the link's tag, so the next ">" ends that tag and the button's
        // text runs from there to "</a>".
        const std::size_t start = html.find('>', link) + 1;
        const QString button = app::toQ(html.substr(start, html.find("</a>", start) - start));
        EXPECT_TRUE(button.startsWith(named.captured(1)) && button.endsWith(named.captured(2))) << button.toStdString();
    }
}

TEST_F(InstallPageTest, EveryTabShowsItsSheetAndButton)
{
    const std::vector<std::pair<std::string, std::string>> tabs = {
        {"farve", "Netværkskabel (Cat 5e / Cat 6) – RJ45-stik"}, {"ip", "2. ciffer – vand"},
        {"sym", "El-symboler (europæiske, IEC 60617)"},          {"plan", "Installationssymboler på plantegningen"},
        {"sikring", "Smeltesikringer (D-sikringer og NH)"},      {"maal", "Klassiske fejl"}};
    for (const auto& [key, heading] : tabs) {
        tabOf(page(), key)->click();
        EXPECT_EQ(app::stateString("inst_tab", ""), key);
        // The sheets of the last four tabs pass through withWordBreaks, so soft hyphens (U+00AD,
        // the two bytes here) are taken out before the heading is searched for.
        EXPECT_NE(app::replaceAll(sheet(), "\xC2\xAD", "").find(heading), std::string::npos) << key;
        EXPECT_EQ(count(sheet(), "href=\"cards:" + key + "\""), 1) << key;
        EXPECT_EQ(named<QWidget>(page(), "ipRow")->isHidden(), key != "ip");
    }
    tabOf(page(), "sym")->click();
    EXPECT_EQ(count(sheet(), "<tr>"), 8);
    // symbolGrid writes one such cell for a symbol and three to a row: 24 symbols fill 8 rows.
    EXPECT_EQ(count(sheet(), "width=\"33%\""), 24);
    tabOf(page(), "plan")->click();
    // 16 symbols do not divide by three, so this grid ends in a row with a single cell.
    EXPECT_EQ(count(sheet(), "width=\"33%\""), 16);
    tabOf(page(), "maal")->click();
    EXPECT_NE(sheet().find("3¾ cifre"), std::string::npos);
    EXPECT_EQ(sheet().find("3½"), std::string::npos);
}

namespace {

void collectTables(QTextFrame* frame, std::vector<QTextTable*>& tables)
{
    // childFrames() gives direct children only. The recursion also goes into tables, since a table
    // within a cell is a child frame of the outer one.
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child)) tables.push_back(table);
        collectTables(child, tables);
    }
}

Qt::Alignment horizontal(const QTextTableCell& cell)
{
    // The mask drops the vertical bits, so two cells compare equal when their text runs to the
    // same side.
    return cell.firstCursorPosition().blockFormat().alignment() & Qt::AlignHorizontal_Mask;
}

}  // namespace

// Each column head stands over its cells as they are laid out: a left-aligned column has a
// left-aligned head.
TEST_F(InstallPageTest, ColumnHeadsAlignWithTheirCells)
{
    page().resize(1000, 800);
    page().show();  // a sheet is laid out when it is shown
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page()));
    for (const char* key : {"farve", "sikring", "maal"}) {
        SCOPED_TRACE(key);
        tabOf(page(), key)->click();
        ASSERT_TRUE(
            app::test::waitUntil([this] { return !named<app::SheetView>(page(), "sheet")->document()->isEmpty(); }));
        std::vector<QTextTable*> tables;
        collectTables(named<app::SheetView>(page(), "sheet")->document()->rootFrame(), tables);
        int checked = 0;
        for (QTextTable* table : tables) {
            if (table->rows() < 2) continue;
            // A head row is bold throughout; a body row is not (only its first cell may be).
            const auto bold = [table](int row, int column) {
                // A cursor's charFormat() describes the character before it, so the cursor steps
                // past the cell's first character to read that one's format.
                QTextCursor at = table->cellAt(row, column).firstCursorPosition();
                at.movePosition(QTextCursor::NextCharacter);
                return at.charFormat().font().bold();
            };
            // The flags start at opposite ends: one plain cell in row 0 clears headRow, and one
            // plain cell in row 1 sets plainBody. In the conductor table "Leder", "Navn" and
            // "Farve" are bold, while below them only the code is.
            bool headRow = true, plainBody = false;
            for (int c = 0; c < table->columns(); ++c) {
                headRow = headRow && bold(0, c);
                plainBody = plainBody || !bold(1, c);
            }
            if (!headRow || !plainBody) continue;
            for (int c = 0; c < table->columns(); ++c) {
                SCOPED_TRACE(app::toStd(table->cellAt(0, c).firstCursorPosition().block().text()));
                EXPECT_EQ(horizontal(table->cellAt(0, c)), horizontal(table->cellAt(1, c)));
                ++checked;
            }
        }
        if (std::string(key) == "farve") {
            // Three conductor columns, four for the plug's pins and four for PoE make 11. Without
            // this floor the test would pass when no table was recognised as having a head.
            EXPECT_GE(checked, 11);  // Leder…, Ben…, Standard… heads
        }
    }
}

TEST_F(InstallPageTest, IpFieldStoresEveryKeystrokeAndMarksDigits)
{
    tabOf(page(), "ip")->click();
    EXPECT_EQ(count(sheet(), "<tr class=\"calc\">"), 2);  // IP44: row 4 in both tables
    type(QStringLiteral("IPX4"));
    EXPECT_EQ(app::stateString("inst_ip", ""), "IPX4");
    // X matches no row of the first table, so only row 4 of the second is marked.
    EXPECT_EQ(count(sheet(), "<tr class=\"calc\">"), 1);
    // A link swaps in its row's digit and keeps the other one: the first table gives IP04 to IP64,
    // the second IPX0 to IPX9.
    for (const char* code : {"IP04", "IP64", "IPX0", "IPX9"})
        EXPECT_NE(sheet().find(std::string("href=\"ip:") + code + "\""), std::string::npos) << code;

    // 9 is outside the first digit's range of 0 to 6. The message appears, both digits fall back
    // to X, and the first table's links therefore read IP0X.
    type(QStringLiteral("IP9"));
    EXPECT_NE(sheet().find("msg bad"), std::string::npos);
    EXPECT_EQ(count(sheet(), "<tr class=\"calc\">"), 0);
    EXPECT_NE(sheet().find("href=\"ip:IP0X\""), std::string::npos);

    type(QStringLiteral("  "));
    EXPECT_EQ(app::stateString("inst_ip", ""), "  ");  // kept as typed
    // Blank input counts as nothing typed, not as a wrong code.
    EXPECT_EQ(sheet().find("msg bad"), std::string::npos);

    // Stands in for a click on a table row. The code reaches the store by way of the field's
    // textChanged, which is why field, store and marking are all checked.
    emit named<app::SheetView>(page(), "sheet")->action(QStringLiteral("ip:IP65"));
    EXPECT_EQ(named<QLineEdit>(page(), "ipEdit")->text(), QStringLiteral("IP65"));
    EXPECT_EQ(app::stateString("inst_ip", ""), "IP65");
    EXPECT_EQ(count(sheet(), "<tr class=\"calc\">"), 2);
}

TEST_F(InstallPageTest, UnknownStoredTabShowsSymbols)
{
    // Has to come before the first page() call, which reads the stored tab.
    app::dataStore().put("inst_tab", app::Json("test"));
    const auto tabs = app::test::tabsOf(page());
    EXPECT_EQ(tabs.size(), fl::installTabs.size());
    for (const auto& [key, button] : tabs) EXPECT_FALSE(app::hasLookState(button, app::LookState::chosen)) << key;
    EXPECT_TRUE(named<QWidget>(page(), "ipRow")->isHidden());
    EXPECT_NE(sheet().find("El-symboler (europæiske"), std::string::npos);
}

TEST_F(InstallPageTest, CardsLinkOpensFlashCardsOnTheDeck)
{
    emit named<app::SheetView>(page(), "sheet")->action(QStringLiteral("cards:farve"));
    const app::Json options = app::dataStore().get("fc_opt");
    EXPECT_EQ(options.get("deck").text, "inst:farve");
    EXPECT_EQ(options.get("mode").text, "nf");
    EXPECT_EQ(window->currentRoute(), QStringLiteral("formelkort"));
}

TEST(FlashCardOptions, MergeKeepsModeAndOtherMembers)
{
    // The new deck replaces the old one, while the chosen mode and a member the function knows
    // nothing of survive.
    app::Json stored = app::Json::object();
    stored["mode"] = app::Json("fn");
    stored["deck"] = app::Json("ordliste");
    stored["extra"] = app::Json(3);
    const app::Json merged = app::flashCardOptionsForDeck(stored, "test");
    EXPECT_EQ(merged.get("deck").text, "inst:test");
    EXPECT_EQ(merged.get("mode").text, "fn");
    EXPECT_EQ(merged.get("extra").number, 3);
    // A stored value that is not an object is replaced by a new one, with "nf" as the mode.
    const app::Json fromJunk = app::flashCardOptionsForDeck(app::Json("x"), "ip");
    EXPECT_EQ(fromJunk.get("deck").text, "inst:ip");
    EXPECT_EQ(fromJunk.get("mode").text, "nf");
}

TEST_F(InstallPageTest, FuseTableFollowsRoundingAndTheme)
{
    tabOf(page(), "sikring")->click();
    // 230 V / 160 A = 1.4375 Ω, the limit for C16 (10 × 16) and also for B32 (5 × 32).
    // formatQuantity rounds the expected text just as the sheet does.
    EXPECT_NE(sheet().find(app::formatQuantity(230.0 / 160.0, "Ω")), std::string::npos);
    app::currentPalette() = app::darkPalette();
    page().onThemeChanged();
    tabOf(page(), "sym")->click();
    // html() keeps the light line colour in which the sheet was written; the dark one appears only
    // in the text made for display, checked next.
    EXPECT_NE(sheet().find("1px solid " + app::lightPalette().line), std::string::npos);  // the ink
    EXPECT_NE(
        app::toStd(named<app::SheetView>(page(), "sheet")->toRichText()).find("1px solid " + app::darkPalette().line),
        std::string::npos);
    // The palette is shared by the whole program, so it is put back for later tests. The checks
    // above are EXPECTs, which let a failing test still get here.
    app::currentPalette() = app::lightPalette();
}

}  // namespace
