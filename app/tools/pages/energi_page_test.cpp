/*
 * Drives the appliance page through its own widgets: a test types, clicks or presses Enter, then
 * reads the sheet, the message and the JSON kept under "energi". The fixture makes a page with
 * page() and reaches the present one with p(), so a second page() call plays a restart that reads
 * back what the store holds. A test that needs other stored content puts it there before page().
 * The last two tests open a main window instead, to measure the name cells and to check the route.
 */
#include "tools/pages/energi_page.h"

#include "core/format.h"
#include "core/html_text_test_support.h"
#include "core/json.h"
#include "core/store.h"
#include "tools/pages/tool_page_test_support.h"
#include "tools/solvers/energy.h"
#include "window/settings_popover_test_support.h"
#include "window/display_settings_test_support.h"
#include "window/main_window.h"
#include "window/routes.h"
#include "window/settings_popover.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using app::test::named;

// The helpers look each widget up again at every call and keep no pointers, so they still fit
// after a row is removed or page() makes a new page.
class EnergiPageTest : public app::test::PageTest {
protected:
    app::EnergiPage& page() { return make<app::EnergiPage>(); }
    // Dereferences page_ with an unchecked cast, so page() has to be called before this or any
    // helper built on it.
    app::EnergiPage& p() const { return *static_cast<app::EnergiPage*>(page_.get()); }
    // The comparison's fields, in the order they stand.
    QList<app::ValueField*> compareFields() const
    {
        return p().findChildren<app::ValueField*>(QStringLiteral("compareField"));
    }
    std::string sheet() const { return app::test::named<app::ResultArea>(p(), "resultArea")->view()->html(); }
    std::string message() const { return named<app::SheetView>(p(), "messageView")->html(); }
    // Replaces the whole entry. Each test that calls this calls page() straight afterwards,
    // because the new page is what shows the stored state.
    static void putState(const std::string& text) { app::dataStore().put("energi", app::Json::parse(text)); }
    QLineEdit* cell(int row, int column) const
    {
        // Columns 0 to 3 hold line edits as cell widgets, not table items. Column 4 holds the
        // row's remove button, for which this cast would give null.
        return qobject_cast<QLineEdit*>(named<QTableWidget>(p(), "energiAppliances")->cellWidget(row, column));
    }
    std::vector<std::string> rowTexts(int row) const
    {
        std::vector<std::string> out;
        for (int c = 0; c < 4; ++c) out.push_back(app::toStd(cell(row, c)->text()));
        return out;
    }
    // The card's field of the id, as the table names its row.
    app::ValueField* field(const std::string& id) const
    {
        // Searches all value fields on the page, so the price is found too, by its id "k_el".
        for (auto* f : p().findChildren<app::ValueField*>())
            if (app::toStd(f->id()) == id) return f;
        ADD_FAILURE() << "no field " << id;
        // ADD_FAILURE marks the test as failed but does not leave the function; returning a field
        // that exists lets the caller go on without a null pointer.
        return named<app::ValueField>(p(), "priceField");
    }
    // The text of the field of each id in like, by id.
    std::map<std::string, std::string> fieldTexts(const std::map<std::string, std::string>& like) const
    {
        std::map<std::string, std::string> texts;
        // Only the ids in like are read, so the result can be compared with like itself and a
        // mismatch prints both maps whole.
        for (const auto& entry : like) texts[entry.first] = app::toStd(field(entry.first)->text());
        return texts;
    }
    void removeRow(int row)
    {
        // The rows below move up after the click, so a later call has to count with the new row
        // numbers.
        QTest::mouseClick(qobject_cast<QPushButton*>(named<QTableWidget>(p(), "energiAppliances")->cellWidget(row, 4)),
                          Qt::LeftButton);
    }
    void clickCompute() { QTest::mouseClick(named<QPushButton>(p(), "computeButton"), Qt::LeftButton); }
    using Texts = std::vector<std::string>;
};

TEST_F(EnergiPageTest, FirstStartShowsTheDefaultsAndNoSheet)
{
    page();
    EXPECT_EQ(named<app::ValueField>(p(), "priceField")->text(), "2,50");
    ASSERT_EQ(named<QTableWidget>(p(), "energiAppliances")->rowCount(), 3);
    EXPECT_EQ(rowTexts(0), (Texts{"Køleskab", "100", "24", "365"}));
    EXPECT_EQ(rowTexts(1), (Texts{"LED-pære", "8", "5", "365"}));
    EXPECT_EQ(rowTexts(2), (Texts{"Elradiator", "1000", "6", "120"}));
    const std::map<std::string, std::string> defaults{
        {"k_el", "2,50"}, {"P1w", "60"}, {"P2w", "8"}, {"tt", "1500"}, {"Inv", "40"}};
    EXPECT_EQ(fieldTexts(defaults), defaults);
    // The comparison shows every row of the table but the price's, in the table's order.
    Texts compared;
    // The expected ids come from the solver's own field table, so a row added there must also
    // appear on the page, in the same place.
    for (const fl::ToolField& row : fl::energyFields)
        if (row.id != fl::energyPriceId) compared.push_back(row.id);
    Texts shown;
    for (auto* f : compareFields()) shown.push_back(app::toStd(f->id()));
    EXPECT_EQ(shown, compared);
    EXPECT_EQ(named<QTableWidget>(p(), "energiAppliances")->columnCount(), 5);
    EXPECT_EQ(named<QTableWidget>(p(), "energiAppliances")->horizontalHeaderItem(1)->text(), "Effekt [W]");
    // 38 px for each row and 40 px more: three rows give 154.
    EXPECT_EQ(named<QTableWidget>(p(), "energiAppliances")->minimumHeight(), 38 * 3 + 40);
    EXPECT_EQ(sheet(), "");
    // Building the page writes nothing; the defaults reach the store only when a computation is
    // asked for.
    EXPECT_TRUE(stored("energi").isNull());
}

TEST_F(EnergiPageTest, ComputeShowsTheSheetAndStoresTheInputs)
{
    page();
    clickCompute();
    EXPECT_TRUE(named<app::SheetView>(p(), "messageView")->isHidden());
    EXPECT_TRUE(has(sheet(), "id=\"ensheet\""));
    // 100 W · 24 h · 365 = 876 kWh; 2,50 kr/kWh.
    EXPECT_TRUE(has(sheet(), app::formatQuantity(0.1 * 24 * 365 * 2.5, "kr")));
    EXPECT_TRUE(has(sheet(), "Fordeling af prisen"));
    EXPECT_EQ(named<QPushButton>(p(), "computeButton")->text(), "Beregn");
    EXPECT_TRUE(named<QPushButton>(p(), "computeButton")->isEnabled());
    // The price, the appliances' rows and the comparison's texts in order; nothing else.
    const app::Json written = stored("energi");
    // Comparing the whole dump pins the key order and shows that values are kept as the typed
    // text: "2,50" stays a string with its comma and is not turned into a number.
    EXPECT_EQ(
        written.dump(),
        "{\"cmp\":[\"60\",\"8\",\"1500\",\"40\"],\"pris\":\"2,50\",\"rows\":[[\"Køleskab\",\"100\",\"24\",\"365\"],"
        "[\"LED-pære\",\"8\",\"5\",\"365\"],[\"Elradiator\",\"1000\",\"6\",\"120\"]]}");
    EXPECT_TRUE(recent().empty());  // nothing goes to the recent results
}

TEST_F(EnergiPageTest, RowsAreAddedAndRemoved)
{
    page();
    QTest::mouseClick(named<QPushButton>(p(), "addRowButton"), Qt::LeftButton);
    ASSERT_EQ(named<QTableWidget>(p(), "energiAppliances")->rowCount(), 4);
    // A row added with the button has its days filled in with 365, so the test types only the
    // first three cells.
    EXPECT_EQ(rowTexts(3), (Texts{"", "", "", "365"}));
    EXPECT_EQ(named<QTableWidget>(p(), "energiAppliances")->minimumHeight(), 38 * 4 + 40);
    QTest::keyClicks(cell(3, 0), QStringLiteral("Ovn"));
    QTest::keyClicks(cell(3, 1), QStringLiteral("2k"));
    QTest::keyClicks(cell(3, 2), QStringLiteral("1"));
    // Row 1 goes first, so that Køleskab is still row 0 for the next call. The old rows 2 and 3
    // then stand as 0 and 1.
    removeRow(1);  // LED-pære
    removeRow(0);  // Køleskab
    ASSERT_EQ(named<QTableWidget>(p(), "energiAppliances")->rowCount(), 2);
    EXPECT_EQ(rowTexts(0), (Texts{"Elradiator", "1000", "6", "120"}));
    EXPECT_EQ(rowTexts(1), (Texts{"Ovn", "2k", "1", "365"}));
    EXPECT_EQ(named<QTableWidget>(p(), "energiAppliances")->minimumHeight(),
              38 * 4 + 40);  // removing leaves the height
    // Enter in a cell computes at once.
    QTest::keyClick(cell(1, 3), Qt::Key_Return);
    // "2k" in the power column is read as 2000 W, and 2 kW · 1 h · 365 days gives 730 kWh.
    EXPECT_TRUE(has(sheet(), "<tr><td>Ovn</td><td>" + app::formatQuantity(2000, "W") + "</td><td>" +
                                 app::formatQuantity(2.0 * 1 * 365, "kWh") + "</td>"));
    EXPECT_FALSE(has(sheet(), "Køleskab"));
    EXPECT_EQ(stored("energi").get("rows").items.size(), 2u);

    page();  // a restart shows the stored rows
    ASSERT_EQ(named<QTableWidget>(p(), "energiAppliances")->rowCount(), 2);
    EXPECT_EQ(rowTexts(1), (Texts{"Ovn", "2k", "1", "365"}));
}

TEST_F(EnergiPageTest, NoRowsGiveTheMessageAndTheDefaultsComeBack)
{
    page();
    clickCompute();
    ASSERT_TRUE(has(sheet(), "ensheet"));
    // Row 0 is removed three times, as the next appliance moves up into its place each time.
    for (int i = 0; i < 3; ++i) removeRow(0);
    EXPECT_EQ(named<QTableWidget>(p(), "energiAppliances")->rowCount(), 0);
    clickCompute();
    // The sheet from the first run must go, or old results would stand beside the message.
    EXPECT_EQ(sheet(), "");
    EXPECT_FALSE(named<app::SheetView>(p(), "messageView")->isHidden());
    EXPECT_TRUE(has(message(), "Udfyld mindst ét apparat med effekt, timer og dage."));
    // The empty list is stored even though the run was refused.
    EXPECT_TRUE(stored("energi").get("rows").isArray());
    EXPECT_TRUE(stored("energi").get("rows").items.empty());
    // A settings change leaves the failed run empty and the message as it is.
    p().onSettingsChanged();
    EXPECT_EQ(sheet(), "");
    EXPECT_TRUE(has(message(), "Udfyld mindst ét apparat"));

    page();
    // A stored list without rows counts as no list, so the new page starts with the three default
    // appliances.
    EXPECT_EQ(named<QTableWidget>(p(), "energiAppliances")->rowCount(), 3);
}

TEST_F(EnergiPageTest, EnterInAFieldComputesAndABadPriceIsReported)
{
    page();
    type(named<app::ValueField>(p(), "priceField"), "gratis");
    enter(named<app::ValueField>(p(), "priceField"));
    EXPECT_TRUE(has(message(), "Jeg kan ikke læse elprisen (du skrev gratis)."));
    EXPECT_EQ(sheet(), "");
    EXPECT_EQ(stored("energi").get("pris").text, "gratis");  // stored before the computation
    type(named<app::ValueField>(p(), "priceField"), "2");
    // Index 3 is the last comparison field, "Inv"; Enter there computes just as it does in the
    // price field.
    enter(compareFields()[3]);
    EXPECT_TRUE(named<app::SheetView>(p(), "messageView")->isHidden());
    EXPECT_TRUE(has(sheet(), "ensheet"));
}

// An overflowing product fails inside the computation: the page shows the failure and keeps going.
TEST_F(EnergiPageTest, AFailedCalculationShowsTheFailureMessage)
{
    page();
    // Each number is finite alone. 1e300 W is 1e297 kW, about 8.8e300 kWh over 24 h · 365 days,
    // and that times the price of 1e300 exceeds the range of a double.
    type(named<app::ValueField>(p(), "priceField"), "1e300");
    cell(0, 1)->setText(QStringLiteral("1e300"));
    clickCompute();
    EXPECT_EQ(sheet(), "");
    EXPECT_TRUE(has(message(), "Noget passer ikke – tjek værdierne. <span class=\"crumb\">"));
    EXPECT_TRUE(named<QPushButton>(p(), "computeButton")->isEnabled());
    // Only the price is lowered. The appliance still has 1e300 W, but about 8.8e300 kWh at 2 kr
    // stays within range, so the sheet comes back.
    type(named<app::ValueField>(p(), "priceField"), "2");
    clickCompute();
    EXPECT_TRUE(has(sheet(), "ensheet"));
}

// An edited data file: kept where it makes sense, the defaults elsewhere, at most 50 rows.
TEST_F(EnergiPageTest, StoredStateIsCheckedBeforeUse)
{
    // A price that is a number, a row that is too short, a row with a number and a fifth cell, a
    // row that is no list, and three comparison values where four belong.
    putState("{\"pris\":3,\"rows\":[[\"A\",\"1\"],[\"B\",5,\"2\",\"3\",\"x\"],\"C\"],\"cmp\":[\"1\",\"2\",\"3\"]}");
    page();
    EXPECT_EQ(named<app::ValueField>(p(), "priceField")->text(), "2,50");
    ASSERT_EQ(named<QTableWidget>(p(), "energiAppliances")->rowCount(), 3);
    // Missing cells stay empty; the 365 days of a row added with the button are not filled in
    // here.
    EXPECT_EQ(rowTexts(0), (Texts{"A", "1", "", ""}));
    // The number 5 is no text and gives an empty cell, the cells after it keep their columns, and
    // the fifth entry is dropped.
    EXPECT_EQ(rowTexts(1), (Texts{"B", "", "2", "3"}));
    // "C" still takes up a row, with all four cells empty.
    EXPECT_EQ(rowTexts(2), (Texts{"", "", "", ""}));
    const std::map<std::string, std::string> defaults{{"P1w", "60"}, {"P2w", "8"}, {"tt", "1500"}, {"Inv", "40"}};
    EXPECT_EQ(fieldTexts(defaults), defaults);

    putState("{\"pris\":\"1,75\",\"rows\":[],\"cmp\":[\"1\",null,\"3\",\"4\"]}");
    page();
    EXPECT_EQ(named<app::ValueField>(p(), "priceField")->text(), "1,75");
    EXPECT_EQ(named<QTableWidget>(p(), "energiAppliances")->rowCount(), 3);
    // The null leaves only its own field blank; "3" and "4" do not move up.
    const std::map<std::string, std::string> kept{{"P1w", "1"}, {"P2w", ""}, {"tt", "3"}, {"Inv", "4"}};
    EXPECT_EQ(fieldTexts(kept), kept);

    std::string many = "{\"rows\":[";
    for (int i = 0; i < 80; ++i)
        many += std::string(i ? "," : "") + "[\"r" + std::to_string(i) + "\",\"1\",\"1\",\"1\"]";
    putState(many + "]}");
    page();
    ASSERT_EQ(named<QTableWidget>(p(), "energiAppliances")->rowCount(), app::EnergiPage::maxRows);
    // The first 50 of the 80 stored rows are kept, r0 to r49.
    EXPECT_EQ(rowTexts(49)[0], "r49");
    // 38 · 50 + 40 would be 1940 px, so the minimum height is held at 400.
    EXPECT_EQ(named<QTableWidget>(p(), "energiAppliances")->minimumHeight(), 400);
    EXPECT_FALSE(named<QPushButton>(p(), "addRowButton")->isEnabled());
    removeRow(0);
    // Removing one row leaves 49, which opens the button again until the next row fills the table.
    EXPECT_TRUE(named<QPushButton>(p(), "addRowButton")->isEnabled());
    QTest::mouseClick(named<QPushButton>(p(), "addRowButton"), Qt::LeftButton);
    EXPECT_EQ(named<QTableWidget>(p(), "energiAppliances")->rowCount(), app::EnergiPage::maxRows);
    EXPECT_FALSE(named<QPushButton>(p(), "addRowButton")->isEnabled());

    // Valid JSON, but a string instead of an object: the page starts as if nothing were stored.
    putState("\"not an object\"");
    page();
    EXPECT_EQ(named<QTableWidget>(p(), "energiAppliances")->rowCount(), 3);
    EXPECT_EQ(named<app::ValueField>(p(), "priceField")->text(), "2,50");
}

// A kept entry holds the price under "pris" and the comparison's four in order under "cmp": each
// loads into its own field, and what the page then writes loads back the same.
TEST_F(EnergiPageTest, AStoredEntryLoadsIntoItsFieldsAndWhatIsWrittenReadsBack)
{
    using Texts = std::map<std::string, std::string>;
    // The price and the four comparison values all differ from the defaults and from each other,
    // so a field that was skipped or swapped would show.
    putState("{\"pris\":\"1,95\",\"rows\":[[\"Ovn\",\"2000\",\"1\",\"30\"]],\"cmp\":[\"75\",\"9\",\"2000\",\"55\"]}");
    page();
    const Texts kept{{"k_el", "1,95"}, {"P1w", "75"}, {"P2w", "9"}, {"tt", "2000"}, {"Inv", "55"}};
    EXPECT_EQ(fieldTexts(kept), kept);
    EXPECT_EQ(named<app::ValueField>(p(), "priceField"), field("k_el"));
    ASSERT_EQ(named<QTableWidget>(p(), "energiAppliances")->rowCount(), 1);

    clickCompute();
    ASSERT_TRUE(has(sheet(), "ensheet")) << message();
    // 2 kW · 1 h · 30 = 60 kWh at 1,95 kr/kWh; the saving (0,075 − 0,009) kW · 2000 h · 1,95 kr/kWh.
    EXPECT_TRUE(has(sheet(), app::formatQuantity(60 * 1.95, "kr")));
    // 0,066 kW · 2000 h · 1,95 kr/kWh is 257,40 kr.
    EXPECT_TRUE(has(sheet(), app::formatQuantity(0.066 * 2000 * 1.95, "kr")));
    EXPECT_EQ(stored("energi").dump(),
              "{\"cmp\":[\"75\",\"9\",\"2000\",\"55\"],\"pris\":\"1,95\",\"rows\":[[\"Ovn\",\"2000\",\"1\",\"30\"]]}");

    type(field("tt"), "1800 h");
    // The edit is stored by this run; without it the next page would still show "2000".
    clickCompute();
    page();
    Texts edited = kept;
    edited["tt"] = "1800 h";
    EXPECT_EQ(fieldTexts(edited), edited);
    EXPECT_EQ(rowTexts(0), (std::vector<std::string>{"Ovn", "2000", "1", "30"}));

    // An entry of "cmp" that is no text starts blank; a list of another length is left whole, as a
    // price that is no text is.
    putState("{\"pris\":\"3,10\",\"cmp\":[\"1\",2,\"3\",\"4\"]}");
    page();
    const Texts mixed{{"k_el", "3,10"}, {"P1w", "1"}, {"P2w", ""}, {"tt", "3"}, {"Inv", "4"}};
    EXPECT_EQ(fieldTexts(mixed), mixed);
    // In the first state both the price and the list are unusable; in the second the list has five
    // values and the price is absent. Both end in the defaults.
    for (const char* state :
         {"{\"pris\":[\"2\"],\"cmp\":[\"1\",\"2\",\"3\"]}", "{\"cmp\":[\"1\",\"2\",\"3\",\"4\",\"5\"]}"}) {
        SCOPED_TRACE(state);
        putState(state);
        page();
        const Texts defaults{{"k_el", "2,50"}, {"P1w", "60"}, {"P2w", "8"}, {"tt", "1500"}, {"Inv", "40"}};
        EXPECT_EQ(fieldTexts(defaults), defaults);
    }
}

// Impossible values typed with their units are refused with the field named and the text quoted.
TEST_F(EnergiPageTest, ImpossibleValuesAreRefused)
{
    page();
    // Each case pairs the texts typed, by field id, with the full message. The last one types two
    // bad values and expects both refusals in one message.
    const std::pair<std::map<std::string, std::string>, const char*> cases[] = {
        {{{"k_el", "-2 kr/kWh"}}, "Elprisen kan ikke være negativ (du skrev -2 kr/kWh)."},
        {{{"P1w", "-60 W"}}, "Effekten Pfør kan ikke være negativ (du skrev -60 W)."},
        {{{"P2w", "-0,008 kW"}, {"Inv", "-40 kr"}},
         "Effekten Pefter kan ikke være negativ (du skrev -0,008 kW). Investeringen kan ikke være negativ (du skrev "
         "-40 "
         "kr)."},
    };
    for (const auto& [typed, said] : cases) {
        SCOPED_TRACE(said);
        // The texts are saved before typing and put back at the end of the pass; otherwise the bad
        // price of the first case would be refused again in the next.
        const std::map<std::string, std::string> start = fieldTexts(typed);
        for (const auto& [id, text] : typed) type(field(id), text.c_str());
        clickCompute();
        EXPECT_EQ(sheet(), "");
        EXPECT_EQ(app::readableText(message()), said);
        for (const auto& [id, text] : start) type(field(id), text.c_str());
    }
    // The fields hold their defaults again here, so the appliance's row is the only thing refused.
    cell(0, 1)->setText(QStringLiteral("-100 W"));
    clickCompute();
    EXPECT_EQ(
        app::readableText(message()),
        "Disse apparater kan ikke regnes med – ret dem, eller slet rækken:Køleskab: Effekten i kolonnen Effekt [W] "
        "kan ikke være negativ (du skrev -100 W).");
}

// Adds nothing to its base; it only gives the window tests a suite name of their own.
class EnergiNames : public app::test::DisplaySettingsTest {};

// In a window of 800 × 600 at every text size, each appliance's name field shows the start of its
// name (its first letter where the field's text starts), and the whole name where the column is
// wide enough for it: the default names fit down to 800 px at 130 %.
TEST_F(EnergiNames, ShowTheStartOfEachName)
{
    app::MainWindow& window = openWindow();
    QComboBox* textSize = app::test::settingList(window.settingsPopover(), app::SettingId::textScale);
    for (const double scale : {1.0, 1.15, 1.3}) {
        SCOPED_TRACE(scale);
        // The scales have to be values the list holds: findData gives -1 for an unknown one, and
        // setting that index leaves nothing chosen.
        textSize->setCurrentIndex(textSize->findData(scale));
        window.resize(800, 600);
        ASSERT_TRUE(app::test::waitUntil([&] { return window.size() == QSize(800, 600); }));
        window.navigate(QStringLiteral("energi"));
        app::test::settle();
        // Looked up in each pass, after the navigation has settled, so the measurements belong to
        // the page now shown.
        auto* table = window.findChild<QTableWidget*>(QStringLiteral("energiAppliances"));
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->rowCount(), 3);
        for (int row = 0; row < table->rowCount(); ++row) {
            auto* name = qobject_cast<QLineEdit*>(table->cellWidget(row, 0));
            ASSERT_NE(name, nullptr);
            SCOPED_TRACE(name->text().toStdString());
            name->grab();  // the field places its text as it paints
            const QRect text = name->contentsRect();
            // A line edit scrolls to keep its cursor in view, so a cursor left at the end could
            // hide the start of a long name.
            EXPECT_EQ(name->cursorPosition(), 0);
            // With the cursor at position 0, its rectangle marks where the first letter is drawn;
            // it may lie at most 12 px inside the field's left edge.
            EXPECT_LE(name->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x(), text.left() + 12);
            // The whole name has to fit with 8 px to spare.
            EXPECT_LE(name->fontMetrics().horizontalAdvance(name->text()) + 8, text.width());
        }
    }
}

TEST_F(EnergiPageTest, TheRouteMakesThePage)
{
    app::MainWindow& window = openWindow();
    // The page is owned here and declared after the window reference it gets as host, so it is
    // destroyed when the test ends.
    std::unique_ptr<app::Page> made(app::makePage("energi", &window));
    // The cast gives null for a page of another class, so this checks which page the route makes
    // and not just that it makes one.
    EXPECT_NE(dynamic_cast<app::EnergiPage*>(made.get()), nullptr);
}

}  // namespace
