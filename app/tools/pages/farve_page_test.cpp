/*
 * Drives the colour code page as a user does, by clicking ring buttons, choosing in the combo
 * boxes and typing a resistance, then compares the two result views and the stored "farve" text
 * with exact expected strings. The fixture reads the widgets afresh through their object names,
 * because a pick replaces the whole set of picker rows. Calling page() a second time stands for a
 * restart: the new page knows only what the store holds. Clicks and ring count changes must be
 * followed by flushDeletes() before child widgets are counted.
 */
#include "tools/pages/farve_page.h"

#include "core/display_scope_test_support.h"
#include "core/format.h"
#include "core/json.h"
#include "core/palette.h"
#include "core/store.h"
#include "tools/pages/tool_page_test_support.h"
#include "tools/solvers/calc_tables.h"
#include "window/routes.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using app::test::named;

class FarvePageTest : public app::test::PageTest {
protected:
    app::FarvePage& page() { return make<app::FarvePage>(); }
    // The cast is unchecked, so a test must have called page() before it uses p() or one of the
    // helpers built on it.
    app::FarvePage& p() const { return *static_cast<app::FarvePage*>(page_.get()); }
    // The texts of the value and the bands.
    std::string value() const { return named<app::SheetView>(p(), "valueView")->html(); }
    std::string bands() const { return named<app::SheetView>(p(), "bandsView")->html(); }
    static void putState(const std::string& text) { app::dataStore().put("farve", app::Json::parse(text)); }
    // Widgets released with deleteLater() stay alive until their deferred delete event is
    // delivered, and no event loop is running in these tests to do that. Asking for this event
    // type by name delivers it at once.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // The picker rows as laid out now: caption and buttons.
    struct PickerRow {
        QString caption;
        std::vector<QPushButton*> buttons;
    };
    // Goes through the layout and not the panel's children, so the rows come in ring order and a
    // replaced row still waiting for deletion is not counted. The button pointers hold only until
    // the next rebuild.
    std::vector<PickerRow> pickers() const
    {
        std::vector<PickerRow> out;
        for (int i = 0; i < named<QVBoxLayout>(p(), "pickerLayout")->count(); ++i) {
            QWidget* row = named<QVBoxLayout>(p(), "pickerLayout")->itemAt(i)->widget();
            PickerRow r;
            r.caption = row->findChild<QLabel*>()->text();
            for (QPushButton* b : row->findChildren<QPushButton*>()) r.buttons.push_back(b);
            out.push_back(r);
        }
        return out;
    }
    // The tooltip (colour name) of each row's marked button.
    std::vector<std::string> marked() const
    {
        std::vector<std::string> out;
        for (const PickerRow& row : pickers()) {
            // A row without a marked button keeps its place in the list under this text. If
            // several were marked, the last one would be reported.
            std::string name = "(none)";
            for (QPushButton* b : row.buttons)
                if (app::hasLookState(b, app::LookState::chosen)) name = app::toStd(b->toolTip());
            out.push_back(name);
        }
        return out;
    }
    void click(int row, const char* name)
    {
        // The rows are fetched for each click because the previous click rebuilt them. After
        // flushDeletes() the buttons in this list may be gone, so the loop has to return at once
        // and not go on to the next one.
        const auto rows = pickers();
        for (QPushButton* b : rows[static_cast<std::size_t>(row)].buttons) {
            if (b->toolTip() == QString::fromUtf8(name)) {
                QTest::mouseClick(b, Qt::LeftButton);
                flushDeletes();
                return;
            }
        }
        ADD_FAILURE() << "no button " << name << " in row " << row;
    }
    // Compared as text, so the order of the keys and the way numbers are written count too: an "n"
    // of 4 must not come back as 4.0.
    static std::string storedText() { return stored("farve").dump(); }
};

// The default picks 1, 0, 2 read as 10 × 10² = 1000 Ω, shown as 1 kΩ, and tolerance row 6 is gold,
// 5 %. The state is stored as soon as the page is made, before any click.
TEST_F(FarvePageTest, FirstStartShowsBrownBlackRedGold)
{
    page();
    EXPECT_EQ(named<QComboBox>(p(), "ringsBox")->currentData().toString(), "4");
    const auto rows = pickers();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].caption, "Ring 1 (1. ciffer)");
    EXPECT_EQ(rows[1].caption, "Ring 2 (2. ciffer)");
    EXPECT_EQ(rows[2].caption, "Ring 3 (multiplikator)");
    EXPECT_EQ(rows[3].caption, "Ring 4 (tolerance)");
    EXPECT_EQ(rows[0].buttons.size(), 10u);
    // Twelve multipliers cover the powers of ten from -2 to 9, where a digit ring has only the ten
    // values 0 to 9.
    EXPECT_EQ(rows[2].buttons.size(), 12u);
    EXPECT_EQ(rows[3].buttons.size(), 9u);
    EXPECT_EQ(marked(), (std::vector<std::string>{"brun", "sort", "rød", "guld"}));
    EXPECT_TRUE(has(value(), "<div class=\"big\">1 kΩ ± 5 %</div>"));
    EXPECT_EQ(storedText(), "{\"b\":[1,0,2],\"n\":4,\"t\":6}");
    EXPECT_EQ(bands(), "");  // nothing typed yet
    // Every face shows its band's own colour; the marked one is ringed in the accent colour,
    // the others in the line colour.
    const QPalette palette = QApplication::palette();
    // Stops the test on a mismatch, since the loop uses the button's index to look up the table.
    ASSERT_EQ(rows[0].buttons.size(), fl::digitColours.size());
    for (std::size_t i = 0; i < rows[0].buttons.size(); ++i) {
        QPushButton* b = rows[0].buttons[i];
        SCOPED_TRACE(app::toStd(b->toolTip()));
        EXPECT_EQ(app::toStd(b->toolTip()), fl::digitColours[i].name);
        const QImage face = b->grab().toImage();
        // The centre pixel gives the fill colour, while the pixel one step in from the left edge,
        // read further down, gives the border.
        EXPECT_EQ(face.pixelColor(face.width() / 2, face.height() / 2).name(),
                  QColor(QString::fromStdString(fl::digitColours[i].colour)).name());
        const bool marked = b->toolTip() == QStringLiteral("brun");
        EXPECT_EQ(app::hasLookState(b, app::LookState::chosen), marked);
        EXPECT_EQ(face.pixelColor(1, face.height() / 2), palette.color(marked ? QPalette::Highlight : QPalette::Mid));
    }
    // "ingen" is a button marked "–" with no face: only the background under it shows.
    QPushButton* none = rows[3].buttons.back();
    EXPECT_EQ(none->toolTip(), "ingen");
    EXPECT_EQ(none->text(), "–");
    const QImage noFace = none->grab().toImage();
    // A quarter of the way in, the sample misses the dash drawn in the middle of the button.
    EXPECT_EQ(noFace.pixelColor(noFace.width() / 4, noFace.height() / 4), palette.color(QPalette::Window));
}

// Yellow, violet, red is 47 × 10² = 4700 Ω, and silver's 10 % is 470 Ω to either side, hence 4,23
// to 5,17 kΩ. Gold as multiplier is stored as the power -1, not as a button index, which gives 47
// × 10⁻¹ = 4,7 Ω.
TEST_F(FarvePageTest, AClickRebuildsThePickersAndIsRemembered)
{
    page();
    click(0, "gul");
    click(1, "violet");
    click(2, "rød");
    click(3, "sølv");
    EXPECT_EQ(marked(), (std::vector<std::string>{"gul", "violet", "rød", "sølv"}));
    EXPECT_TRUE(has(value(), "<div class=\"big\">4,7 kΩ ± 10 %</div>"));
    EXPECT_TRUE(has(value(), "Kan ligge mellem 4,23 kΩ og 5,17 kΩ"));
    EXPECT_EQ(storedText(), "{\"b\":[4,7,2],\"n\":4,\"t\":7}");
    // Only the rebuilt rows are left once the old ones are gone.
    EXPECT_EQ(named<QWidget>(p(), "pickerPanel")->findChildren<QPushButton*>().size(), 10u + 10 + 12 + 9);

    click(2, "guld");  // the multiplier button carries its power of ten
    EXPECT_TRUE(has(value(), "<div class=\"big\">4,7 Ω ± 10 %</div>"));
    EXPECT_EQ(storedText(), "{\"b\":[4,7,-1],\"n\":4,\"t\":7}");

    page();  // a restart
    EXPECT_EQ(marked(), (std::vector<std::string>{"gul", "violet", "guld", "sølv"}));
    EXPECT_TRUE(has(value(), "4,7 Ω ± 10 %"));
}

// Going to five rings keeps 1, 0, 2 as the digits and adds a multiplier of power 0, so the former
// multiplier is now the third digit: 102 × 10⁰ = 102 Ω. Going back drops the last pick, and the 2
// is a multiplier again.
TEST_F(FarvePageTest, SwitchingRingCountsKeepsTheDigits)
{
    page();
    named<QComboBox>(p(), "ringsBox")->setCurrentIndex(1);
    flushDeletes();
    EXPECT_EQ(pickers().size(), 5u);
    EXPECT_EQ(pickers()[2].caption, "Ring 3 (3. ciffer)");
    EXPECT_EQ(pickers()[3].caption, "Ring 4 (multiplikator)");
    EXPECT_EQ(marked(), (std::vector<std::string>{"brun", "sort", "rød", "sort", "guld"}));
    EXPECT_TRUE(has(value(), "<div class=\"big\">102 Ω ± 5 %</div>"));
    EXPECT_EQ(storedText(), "{\"b\":[1,0,2,0],\"n\":5,\"t\":6}");
    named<QComboBox>(p(), "ringsBox")->setCurrentIndex(0);
    flushDeletes();
    EXPECT_EQ(marked(), (std::vector<std::string>{"brun", "sort", "rød", "guld"}));
    EXPECT_EQ(storedText(), "{\"b\":[1,0,2],\"n\":4,\"t\":6}");

    // A gold multiplier has no digit: turned into a third ring it reads black.
    click(2, "guld");
    named<QComboBox>(p(), "ringsBox")->setCurrentIndex(1);
    flushDeletes();
    EXPECT_EQ(marked(), (std::vector<std::string>{"brun", "sort", "sort", "sort", "guld"}));
    EXPECT_EQ(storedText(), "{\"b\":[1,0,0,0],\"n\":5,\"t\":6}");
}

// Four rings carry two digits, 47 × 10², and five carry three, 470 × 10¹, so the same value gets
// different colours. The last ring comes from the tolerance box, and changing that box redraws the
// bands without new typing.
TEST_F(FarvePageTest, TypedValueShowsItsRings)
{
    page();
    type(named<app::ValueField>(p(), "valueField"), "4,7k");
    EXPECT_TRUE(has(bands(), "<b>4 ringe:</b> gul – violet – rød – guld"));
    EXPECT_TRUE(has(bands(), "<b>5 ringe:</b> gul – violet – sort – brun – guld"));
    named<QComboBox>(p(), "toleranceBox")->setCurrentIndex(0);
    EXPECT_TRUE(has(bands(), "<b>4 ringe:</b> gul – violet – rød – brun"));
    for (const char* bad : {"-5", "0"}) {
        type(named<app::ValueField>(p(), "valueField"), bad);
        EXPECT_TRUE(has(bands(), "Skriv en positiv værdi.")) << bad;
    }
    // What cannot be read is refused as every field refuses it, quoting the text.
    type(named<app::ValueField>(p(), "valueField"), "abc");
    EXPECT_TRUE(has(bands(), "Jeg kan ikke læse <span class=\"v\">R</span> (du skrev abc).")) << bands();
    type(named<app::ValueField>(p(), "valueField"), "");
    EXPECT_EQ(bands(), "");
    EXPECT_FALSE(named<app::SheetView>(p(), "bandsView")->hasProducer());
    EXPECT_EQ(storedText(), "{\"b\":[1,0,2],\"n\":4,\"t\":6}");  // the lower half is not stored
}

// The box's positions match the numbers stored as "t", 6 being gold in both, so moving a row in
// the table would change what an already stored number means.
TEST_F(FarvePageTest, ToleranceChoiceListsTheNineRows)
{
    page();
    ASSERT_EQ(named<QComboBox>(p(), "toleranceBox")->count(), 9);
    EXPECT_EQ(named<QComboBox>(p(), "toleranceBox")->itemText(0), "± 1 % (brun)");
    EXPECT_EQ(named<QComboBox>(p(), "toleranceBox")->itemText(2), "± 0,5 % (grøn)");
    EXPECT_EQ(named<QComboBox>(p(), "toleranceBox")->itemText(6), "± 5 % (guld)");
    EXPECT_EQ(named<QComboBox>(p(), "toleranceBox")->itemText(8), "± 20 % (ingen)");
    EXPECT_EQ(named<QComboBox>(p(), "toleranceBox")->currentIndex(), 6);
}

// An edited data file: anything the page would not have written gives the defaults.
TEST_F(FarvePageTest, StoredStateIsCheckedBeforeUse)
{
    struct Case {
        const char* stored;
        const char* after;
    };
    // A bad "n" falls back to 4 and a bad "t" to 6, each without touching the rest, but one pick
    // out of range replaces the whole list. Digits must lie in 0 to 9 and the multiplier in -2 to
    // 9. A fraction is cut (4.9 gives 4), an entry that is no number reads 0, a short list is
    // filled with zeros and a long one is cut to the ring count. 1e300 does not fit an int, so the
    // range has to be checked before the conversion.
    const Case cases[] = {
        {"{\"b\":[4,7,0,1],\"n\":5,\"t\":0}", "{\"b\":[4,7,0,1],\"n\":5,\"t\":0}"},
        {"{\"b\":[4,7,-2],\"n\":4.9,\"t\":8}", "{\"b\":[4,7,-2],\"n\":4,\"t\":8}"},
        {"{\"b\":[4,7,2],\"n\":6,\"t\":6}", "{\"b\":[4,7,2],\"n\":4,\"t\":6}"},
        {"{\"b\":[4,7,2],\"n\":3,\"t\":9}", "{\"b\":[4,7,2],\"n\":4,\"t\":6}"},
        {"{\"b\":[4,7,2],\"n\":4,\"t\":-1}", "{\"b\":[4,7,2],\"n\":4,\"t\":6}"},
        {"{\"b\":[4,7,2],\"n\":1e300,\"t\":1e300}", "{\"b\":[4,7,2],\"n\":4,\"t\":6}"},
        {"{\"b\":[12,7,2],\"n\":4,\"t\":6}", "{\"b\":[1,0,2],\"n\":4,\"t\":6}"},
        {"{\"b\":[-1,7,2],\"n\":4,\"t\":6}", "{\"b\":[1,0,2],\"n\":4,\"t\":6}"},
        {"{\"b\":[4,7,10],\"n\":4,\"t\":6}", "{\"b\":[1,0,2],\"n\":4,\"t\":6}"},
        {"{\"b\":[4,7,-3],\"n\":4,\"t\":6}", "{\"b\":[1,0,2],\"n\":4,\"t\":6}"},
        {"{\"b\":[4,-1,7,2],\"n\":5,\"t\":6}", "{\"b\":[1,0,2,6],\"n\":5,\"t\":6}"},
        {"{\"b\":[4,1e300,2],\"n\":4,\"t\":6}", "{\"b\":[1,0,2],\"n\":4,\"t\":6}"},
        {"{\"b\":[\"x\",7,null],\"n\":4,\"t\":6}", "{\"b\":[0,7,0],\"n\":4,\"t\":6}"},
        {"{\"b\":[4],\"n\":4,\"t\":6}", "{\"b\":[4,0,0],\"n\":4,\"t\":6}"},
        {"{\"b\":[4,7,2,5,5,5],\"n\":4,\"t\":6}", "{\"b\":[4,7,2],\"n\":4,\"t\":6}"},
        {"{\"b\":\"1,0,2\",\"n\":\"5\",\"t\":\"1\"}", "{\"b\":[1,0,2],\"n\":4,\"t\":6}"},
        {"[1,2,3]", "{\"b\":[1,0,2],\"n\":4,\"t\":6}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        putState(c.stored);
        page();
        EXPECT_EQ(storedText(), c.after);
        // Each pick has one row and the tolerance has its own, so the row count equals the ring
        // count only if picks was brought to rings - 1 entries.
        EXPECT_EQ(static_cast<int>(pickers().size()), p().rings);
        EXPECT_TRUE(has(value(), "<div class=\"big\">"));
    }
}

// 4721 needs four digits, one more than five rings can carry, so the bands view has to print the
// number in its message, and the decimal sign can be seen there. The upper half shows it in the
// 1.05 kΩ limit of the default 1 kΩ ± 5 %.
TEST_F(FarvePageTest, SettingsChangeRedrawsBothResults)
{
    DisplaySettingsScope display(true);
    page();
    type(named<app::ValueField>(p(), "valueField"), "4721");
    EXPECT_TRUE(has(bands(), "4,721 kΩ kan ikke vises præcist"));
    // Writing the setting directly tells no page about it, so the test makes the call itself.
    app::appConfig().decimalComma = false;
    p().onSettingsChanged();
    flushDeletes();
    EXPECT_TRUE(has(bands(), "4.721 kΩ kan ikke vises præcist"));
    EXPECT_TRUE(has(value(), "Kan ligge mellem 950 Ω og 1.05 kΩ"));
    EXPECT_EQ(named<QComboBox>(p(), "toleranceBox")->itemText(2), "± 0,5 % (grøn)");  // built once
}

// The unique_ptr owns the page that makePage returns. The cast also gives null when no page was
// made, so one check covers an unknown route and a wrong page type.
TEST_F(FarvePageTest, TheRouteMakesThePage)
{
    app::MainWindow& window = openWindow();
    std::unique_ptr<app::Page> made(app::makePage("farve", &window));
    EXPECT_NE(dynamic_cast<app::FarvePage*>(made.get()), nullptr);
}

}  // namespace
