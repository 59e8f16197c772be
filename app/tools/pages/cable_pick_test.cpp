/*
 * Tests the cable choice inside a real DropPage, since it needs a card and two fields to fill. The
 * first group changes boxes and reads back fields, hints and stored keys, including after a reload
 * of the store, and checks that the rows line up. The second opens the whole window, because the
 * text size setting there decides how the type box wraps its names. Layout checks wait before they
 * measure, as the pick adjusts its widths and heights through queued calls.
 */
#include "tools/pages/cable_pick.h"

#include "core/display_scope_test_support.h"
#include "tools/pages/drop_page.h"
#include "tools/pages/tool_page_test_support.h"
#include "window/display_settings_test_support.h"
#include "window/settings_popover.h"
#include "window/settings_popover_test_support.h"

#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>

namespace {

using app::test::named;

class CablePickTest : public app::test::PageTest {
protected:
    app::DropPage& page(bool three = false) { return make<app::DropPage>(three); }
    // Selects by stored id, not by label. An unknown id gives index -1, which leaves the box
    // without a choice.
    static void choose(QComboBox* box, const char* value)
    {
        box->setCurrentIndex(box->findData(QString::fromUtf8(value)));
    }
};

// The rows "Kabel: leder / tværsnit / kabeltype" start their boxes at one x, also after the
// text size changed their captions' font.
TEST_F(CablePickTest, TheChoiceRowsLineUp)
{
    app::DropPage& p = page();
    // The boxes sit in different row widgets, so their x is compared in the card's coordinates.
    auto left = [&](const QWidget* box) { return box->mapTo(named<app::Card>(p, "card"), QPoint(0, 0)).x(); };
    for (double points : {10.5, 13.5}) {
        SCOPED_TRACE(points);
        QFont font = named<app::CablePick>(p, "pick")->captions.front()->font();
        font.setPointSizeF(points);
        // Each setFont sends a font change to the pick's event filter, which queues the alignment
        // that the test waits for.
        for (QLabel* caption : named<app::CablePick>(p, "pick")->captions) caption->setFont(font);
        ASSERT_EQ(named<app::CablePick>(p, "pick")->captions.size(), 3u);
        // True once no caption is narrower than its text and the first and last boxes share an x.
        // Checking at once would measure the layout from before the queued alignment.
        const auto settled = [&] {
            for (const QLabel* caption : named<app::CablePick>(p, "pick")->captions)
                if (caption->width() < caption->sizeHint().width()) return false;
            return left(named<app::CablePick>(p, "pick")->typeBox) ==
                   left(named<app::CablePick>(p, "pick")->conductorBox);
        };
        ASSERT_TRUE(app::test::waitUntil(settled));
        EXPECT_EQ(left(named<app::CablePick>(p, "pick")->sectionBox),
                  left(named<app::CablePick>(p, "pick")->conductorBox));
        EXPECT_EQ(left(named<app::CablePick>(p, "pick")->typeBox),
                  left(named<app::CablePick>(p, "pick")->conductorBox));
        for (const QLabel* caption : named<app::CablePick>(p, "pick")->captions)
            EXPECT_GE(caption->width(), caption->sizeHint().width()) << caption->text().toStdString();  // none squeezed
    }
}

TEST_F(CablePickTest, FreshStoreFillsAndRemembers)
{
    app::DropPage& p = page();
    // Nothing was chosen or typed: the fields start empty, so bind runs apply with the default
    // choices.
    EXPECT_EQ(named<app::Card>(p, "card")->field("R_l")->text(), "12,1");
    EXPECT_EQ(named<app::Card>(p, "card")->field("X_l")->text(), "0,108");
    // That same apply stores the defaults, so the keys exist before the user has touched a box.
    EXPECT_EQ(stored("sf1_mat").text, "cu");
    EXPECT_EQ(stored("sf1_q").text, "1.5");
    EXPECT_EQ(stored("sf1_type").text, "pvik3");
    EXPECT_EQ(named<app::CablePick>(p, "pick")->sectionBox->currentText(), "1,5 mm²");
}

TEST_F(CablePickTest, MissingTableValuesEmptyTheFieldWithAHint)
{
    app::DropPage& p = page();
    // The section is still 1.5 mm², for which the table has no aluminium value. The reactance does
    // not depend on the conductor and stays.
    choose(named<app::CablePick>(p, "pick")->conductorBox, "al");
    EXPECT_EQ(named<app::Card>(p, "card")->field("R_l")->text(), "");
    EXPECT_EQ(named<app::Card>(p, "card")->field("R_l")->edit->placeholderText(),
              "findes ikke i tabellen – skriv værdien");
    EXPECT_EQ(named<app::Card>(p, "card")->field("X_l")->text(), "0,108");
    choose(named<app::CablePick>(p, "pick")->conductorBox, "cu");
    // The reverse case: at 50 mm² this type has a resistance but no reactance. The old hint in R_l
    // must go when a value is found again.
    choose(named<app::CablePick>(p, "pick")->typeBox, "pvik5");
    choose(named<app::CablePick>(p, "pick")->sectionBox, "50");
    EXPECT_EQ(named<app::Card>(p, "card")->field("R_l")->text(), "0,388");
    EXPECT_EQ(named<app::Card>(p, "card")->field("R_l")->edit->placeholderText(), "");
    EXPECT_EQ(named<app::Card>(p, "card")->field("X_l")->text(), "");
    EXPECT_EQ(named<app::Card>(p, "card")->field("X_l")->edit->placeholderText(),
              "findes ikke for denne kabeltype – skriv værdien");
}

TEST_F(CablePickTest, ChoicesSurviveARestartAndTypedValuesLastUntilAChange)
{
    {
        app::DropPage& p = page();
        choose(named<app::CablePick>(p, "pick")->conductorBox, "al");
        choose(named<app::CablePick>(p, "pick")->sectionBox, "25");
        choose(named<app::CablePick>(p, "pick")->typeBox, "noikal4");
    }
    // The choices have to come from the file here, not from what the first page left in memory.
    ASSERT_TRUE(app::dataStore().load());
    app::DropPage& p = page();
    EXPECT_EQ(named<app::CablePick>(p, "pick")->conductorBox->currentData().toString(), "al");
    EXPECT_EQ(named<app::CablePick>(p, "pick")->sectionBox->currentData().toString(), "25");
    EXPECT_EQ(named<app::CablePick>(p, "pick")->typeBox->currentData().toString(), "noikal4");
    // The new page's fields start empty, so these values are looked up from the restored choices.
    EXPECT_EQ(named<app::Card>(p, "card")->field("R_l")->text(), "1,2");
    EXPECT_EQ(named<app::Card>(p, "card")->field("X_l")->text(), "0,084");
    // Typing does not run apply, so the value stands until the next change of a box replaces it.
    type(named<app::Card>(p, "card")->field("R_l"), "1,3");
    EXPECT_EQ(named<app::Card>(p, "card")->field("R_l")->text(), "1,3");
    choose(named<app::CablePick>(p, "pick")->sectionBox, "35");
    EXPECT_EQ(named<app::Card>(p, "card")->field("R_l")->text(), "0,868");
}

TEST_F(CablePickTest, ExactTableValueWhateverTheRounding)
{
    // 0.1017 has four significant digits; the rounded display mode must not shorten it.
    DisplaySettingsScope settings(true, app::RoundingMode::formulaBook);
    app::DropPage& p = page();
    choose(named<app::CablePick>(p, "pick")->sectionBox, "185");
    EXPECT_EQ(named<app::Card>(p, "card")->field("R_l")->text(), "0,1017");
    EXPECT_EQ(app::tableValueText(0.0787), "0,0787");
    // The inner scope switches to the decimal point: the separator follows the settings while the
    // digits stay the same.
    DisplaySettingsScope point(false, app::RoundingMode::formulaBook);
    EXPECT_EQ(app::tableValueText(0.0787), "0.0787");
}

}  // namespace

namespace {

class CablePickWindowTest : public app::test::DisplaySettingsTest {};

// The closed cable-type box shows what tells the 3-, 4- and 5-leder types apart: each draws
// differently, at both text sizes, its whole name on the lines the box's width gives it.
TEST_F(CablePickWindowTest, TheClosedTypeBoxTellsTheTypesApart)
{
    app::MainWindow& w = openWindow();
    w.resize(1024, 700);
    w.navigate(QStringLiteral("sf1"));
    auto* p = dynamic_cast<app::DropPage*>(app::test::cachedPage(w, QStringLiteral("sf1")));
    ASSERT_TRUE(p);
    // The page stays cached in the window, so this pointer holds through both text sizes.
    QComboBox* box = named<app::CablePick>(*p, "pick")->typeBox;
    // Names a folder for screenshots. When the variable is unset or empty, no files are written.
    const QString shots = qEnvironmentVariable("TIVALO_SHOTS");
    // Each pair holds a name for traces and files, and an index in the text size list.
    for (const auto& [name, textSize] : {std::pair{"normal", 0}, std::pair{"130", 2}}) {
        SCOPED_TRACE(name);
        app::test::settingList(w.settingsPopover(), app::SettingId::textScale)->setCurrentIndex(textSize);
        app::test::settle();
        std::vector<QImage> faces;
        for (const char* type : {"pvik3", "pvik4", "pvik5"}) {
            box->setCurrentIndex(box->findData(QString::fromLatin1(type)));
            // The box fits its height in a queued call, so the measurement and the grab must wait
            // for it.
            app::test::settle();
            QStyleOptionComboBox option;
            option.initFrom(box);
            const QRect room =
                box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
            // The wrapped name must lie wholly within the edit field, or part of it would be cut
            // off.
            EXPECT_TRUE(room.contains(
                box->fontMetrics().boundingRect(room, Qt::AlignLeft | Qt::TextWordWrap, box->currentText())))
                << type;
            faces.push_back(box->grab().toImage());
            if (!shots.isEmpty()) faces.back().save(shots + "/cable_type_" + name + "_" + type + ".png");
        }
        // All three pairs are compared, because two unequal neighbours would still allow the first
        // and last to look alike.
        EXPECT_NE(faces[0], faces[1]);
        EXPECT_NE(faces[1], faces[2]);
        EXPECT_NE(faces[0], faces[2]);
    }
}

}  // namespace
