#include "tools/pages/enheder_page.h"

#include "core/display_scope_test_support.h"
#include "core/format.h"
#include "core/json.h"
#include "core/palette.h"
#include "core/store.h"
#include "core/theme.h"
#include "tools/pages/tool_page_test_support.h"
#include "tools/solvers/calc_tables.h"
#include "window/routes.h"
#include "window/window_test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

#include <cmath>

namespace {

using app::test::named;

class EnhederPageTest : public app::test::PageTest {
protected:
    app::EnhederPage& page() { return make<app::EnhederPage>(); }
    app::EnhederPage& p() const { return *static_cast<app::EnhederPage*>(page_.get()); }
    // A part the tab shown may lack: null then.
    template <class T>
    T* partIfAny(const char* name) const
    {
        return p().findChild<T*>(QLatin1String(name));
    }
    QList<QPushButton*> tabs() const { return p().findChildren<QPushButton*>(QStringLiteral("tab")); }
    std::string result() const { return named<app::SheetView>(p(), "resultView")->html(); }
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    void clickTab(const char* title)
    {
        for (QPushButton* tab : tabs()) {
            if (tab->text() == QString::fromUtf8(title)) {
                QTest::mouseClick(tab, Qt::LeftButton);
                flushDeletes();
                return;
            }
        }
        ADD_FAILURE() << "no tab " << title;
    }
    std::vector<std::string> markedTabs() const
    {
        std::vector<std::string> out;
        for (QPushButton* tab : tabs())
            if (app::hasLookState(tab, app::LookState::chosen)) out.push_back(app::toStd(tab->text()));
        return out;
    }
    // The bold value of the row with this label, or "(none)".
    std::string row(const std::string& label) const
    {
        const std::string html = result();
        const std::string head = "<tr><td>" + label + "</td><td class=\"right\"><b>";
        const auto at = html.find(head);
        if (at == std::string::npos) return "(none)";
        const auto from = at + head.size();
        return html.substr(from, html.find("</b>", from) - from);
    }
    DisplaySettingsScope display{true};
};

TEST_F(EnhederPageTest, FirstStartShowsThePrefixForm)
{
    page();
    ASSERT_EQ(tabs().size(), fl::unitCategories.size());
    EXPECT_EQ(tabs()[0]->text(), "Præfikser");
    EXPECT_EQ(tabs()[7]->text(), "Temperatur");
    EXPECT_EQ(markedTabs(), (std::vector<std::string>{"Præfikser"}));
    ASSERT_NE(named<app::ValueField>(p(), "valueField"), nullptr);
    EXPECT_EQ(named<app::ValueField>(p(), "valueField")->id(), "ev");
    ASSERT_NE(named<QLineEdit>(p(), "unitEdit"), nullptr);
    EXPECT_EQ(named<QLineEdit>(p(), "unitEdit")->text(), "A");
    EXPECT_EQ(partIfAny<QComboBox>("fromBox"), nullptr);
    EXPECT_EQ(result(), "");  // nothing typed
    type(named<app::ValueField>(p(), "valueField"), "4,7k");
    EXPECT_EQ(row("k (kilo, 10³)"), "4,7 kA");
    EXPECT_EQ(row("(ingen)"), "4700 A");
}

TEST_F(EnhederPageTest, TheUnitTextIsStoredAtEveryKeystroke)
{
    page();
    type(named<app::ValueField>(p(), "valueField"), "4700");
    named<QLineEdit>(p(), "unitEdit")->clear();
    named<QLineEdit>(p(), "unitEdit")->insert(QStringLiteral("Ω"));  // QTest types ASCII only
    EXPECT_EQ(stored("enh_u").text, "Ω");
    EXPECT_EQ(row("M (mega, 10⁶)"), "0,0047 MΩ");
    QTest::keyClicks(named<QLineEdit>(p(), "unitEdit"), QStringLiteral("x"));
    EXPECT_EQ(stored("enh_u").text, "Ωx");

    clickTab("Temperatur");
    clickTab("Præfikser");
    EXPECT_EQ(named<QLineEdit>(p(), "unitEdit")->text(), "Ωx");
    EXPECT_EQ(named<app::ValueField>(p(), "valueField")->text(), "");  // a tab click empties the form

    page();  // a restart
    EXPECT_EQ(named<QLineEdit>(p(), "unitEdit")->text(), "Ωx");
}

TEST_F(EnhederPageTest, TabsSwitchTheFormAndAreRemembered)
{
    page();
    clickTab("Effekt");
    EXPECT_EQ(markedTabs(), (std::vector<std::string>{"Effekt"}));
    EXPECT_EQ(stored("enh_cat").text, "Effekt");
    ASSERT_NE(named<QComboBox>(p(), "fromBox"), nullptr);
    EXPECT_EQ(partIfAny<QLineEdit>("unitEdit"), nullptr);
    ASSERT_EQ(named<QComboBox>(p(), "fromBox")->count(), 4);
    EXPECT_EQ(named<QComboBox>(p(), "fromBox")->itemText(3), "hk (hestekraft)");
    EXPECT_EQ(named<QComboBox>(p(), "fromBox")->currentIndex(), 0);
    type(named<app::ValueField>(p(), "valueField"), "1");
    EXPECT_EQ(row("kW"), "0,001");
    named<QComboBox>(p(), "fromBox")->setCurrentIndex(3);  // hk: its index is passed, not its name
    EXPECT_EQ(row("W"), "735,5");
    EXPECT_EQ(row("kW"), "0,7355");

    clickTab("Tværsnit og diameter");
    EXPECT_EQ(partIfAny<app::ValueField>("valueField"), nullptr);
    ASSERT_NE(named<app::ValueField>(p(), "diameterField"), nullptr);
    ASSERT_NE(named<app::ValueField>(p(), "sectionField"), nullptr);
    type(named<app::ValueField>(p(), "sectionField"), "2,5");
    EXPECT_EQ(row("Diameter d = √(4 · q / π)"), "1,7841 mm");
    type(named<app::ValueField>(p(), "diameterField"), "1,38");  // both filled: the diameter wins
    EXPECT_EQ(row("Tværsnit q = π/4 · d²"), "1,4957 mm²");
    EXPECT_EQ(row("Radius"), "0,69 mm");

    clickTab("Temperatur");
    ASSERT_NE(named<QComboBox>(p(), "fromBox"), nullptr);
    EXPECT_EQ(named<QComboBox>(p(), "fromBox")->count(), 3);
    type(named<app::ValueField>(p(), "valueField"), "32");
    named<QComboBox>(p(), "fromBox")->setCurrentIndex(2);  // °F
    EXPECT_EQ(row("°C"), "0");
    EXPECT_EQ(row("K"), "273,15");

    clickTab("Tid");
    type(named<app::ValueField>(p(), "valueField"), "1");
    EXPECT_EQ(named<QComboBox>(p(), "fromBox")->itemText(0), "s");
    named<QComboBox>(p(), "fromBox")->setCurrentIndex(4);  // døgn
    EXPECT_EQ(row("min"), "1440");

    page();  // a restart opens the last tab
    EXPECT_EQ(markedTabs(), (std::vector<std::string>{"Tid"}));
    ASSERT_NE(named<QComboBox>(p(), "fromBox"), nullptr);
    EXPECT_EQ(named<QComboBox>(p(), "fromBox")->itemText(0), "s");
    // Only the current form's widgets are left once the old ones are gone.
    EXPECT_EQ(named<QWidget>(p(), "formHost")->findChildren<app::ValueField*>().size(), 1u);
}

// The unit row and the "Fra" box stand in the value field's columns: caption, box and hint line
// up with the symbol, the edit and the description, and the box is no wider than the edit.
TEST_F(EnhederPageTest, RowsLineUpWithTheValueField)
{
    page();
    auto column = [this](const QWidget* w) { return w->mapTo(named<QWidget>(p(), "formHost"), QPoint(0, 0)).x(); };
    auto right = [&](const QWidget* w) { return column(w) + w->width(); };
    auto labelOf = [](const QWidget* row, const QString& text) -> QLabel* {
        for (QLabel* label : row->findChildren<QLabel*>())
            if (label->text() == text) return label;
        return nullptr;
    };
    for (const char* tab : {"Præfikser", "Effekt", "Temperatur", "Tid"}) {
        SCOPED_TRACE(tab);
        clickTab(tab);
        ASSERT_TRUE(app::test::waitUntil([&] {
            auto* field = partIfAny<app::ValueField>("valueField");
            return field && field->edit->width() > 0;
        }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const app::ValueField* value = named<app::ValueField>(p(), "valueField");
        QLineEdit* unit = partIfAny<QLineEdit>("unitEdit");
        QWidget* control = unit ? static_cast<QWidget*>(unit) : static_cast<QWidget*>(partIfAny<QComboBox>("fromBox"));
        ASSERT_TRUE(control);
        EXPECT_EQ(column(control), column(value->edit));
        EXPECT_EQ(control->width(), value->edit->width());
        const QLabel* symbol = value->findChildren<QLabel*>().at(0);
        const QLabel* caption = labelOf(control->parentWidget(), unit ? "Enhed" : "Fra");
        ASSERT_TRUE(caption);
        EXPECT_EQ(right(caption), right(symbol));
        if (unit) {
            const QLabel* hint = labelOf(control->parentWidget(), "Fx A, V, W, Ω, F, H");
            const QLabel* description = labelOf(value, "Tal (du kan også skrive fx 4,7k eller 50µ)");
            ASSERT_TRUE(hint && description);
            EXPECT_EQ(column(hint), column(description));
        }
    }
}

// A reading beside the field ("skal skrives i kg") leaves the description the room of a few
// words, or the description goes under the field: never a word a line beside the reading.
TEST_F(EnhederPageTest, TheDescriptionKeepsItsRoomBesideAReading)
{
    page();
    app::setTextScale(1.3);
    const auto restore = qScopeGuard([] { app::setTextScale(1.0); });
    named<QLineEdit>(p(), "unitEdit")->setText(QStringLiteral("kg"));
    type(named<app::ValueField>(p(), "valueField"), "4,7k");
    app::test::settle();
    EXPECT_EQ(named<app::ValueField>(p(), "valueField")->interp->text(), "skal skrives i kg");
    QLabel* description = nullptr;
    for (QLabel* label : named<app::ValueField>(p(), "valueField")->findChildren<QLabel*>())
        if (label->text().startsWith(QStringLiteral("Tal (du kan"))) description = label;
    ASSERT_TRUE(description);
    for (int width = 1000; width >= 560; width -= 10) {
        p().resize(width, 700);
        app::test::settle();
        EXPECT_GE(description->width(), 18 * description->fontMetrics().averageCharWidth())
            << "at " << width << ": " << description->width()
            << (named<app::ValueField>(p(), "valueField")->hintBelow() ? " below" : " beside");
        EXPECT_GE(description->height(), description->heightForWidth(description->width())) << "at " << width;
    }
}

// The cross-section form shows the symbols d and q, never the field ids.
TEST_F(EnhederPageTest, CrossSectionFieldsShowTheirSymbols)
{
    page();
    clickTab("Tværsnit og diameter");
    ASSERT_TRUE(named<app::ValueField>(p(), "diameterField") && named<app::ValueField>(p(), "sectionField"));
    EXPECT_EQ(named<app::ValueField>(p(), "diameterField")->findChildren<QLabel*>().at(0)->text(), "d");
    EXPECT_EQ(named<app::ValueField>(p(), "sectionField")->findChildren<QLabel*>().at(0)->text(), "q");
}

TEST_F(EnhederPageTest, AStoredCategoryThatIsNoTabGivesTheFirst)
{
    for (const char* bad : {"\"Ukendt\"", "\"effekt\"", "42", "[\"Effekt\"]"}) {
        SCOPED_TRACE(bad);
        app::dataStore().put("enh_cat", app::Json::parse(bad));
        page();
        EXPECT_EQ(p().category, "Præfikser");
        EXPECT_EQ(markedTabs(), (std::vector<std::string>{"Præfikser"}));
        EXPECT_NE(named<QLineEdit>(p(), "unitEdit"), nullptr);
    }
    app::dataStore().put("enh_u", app::Json(12));
    page();
    EXPECT_EQ(named<QLineEdit>(p(), "unitEdit")->text(), "A");
}

TEST_F(EnhederPageTest, SettingsChangeFollowsTheNumberFormat)
{
    page();
    clickTab("Effekt");
    type(named<app::ValueField>(p(), "valueField"), "1");
    named<QComboBox>(p(), "fromBox")->setCurrentIndex(3);
    EXPECT_EQ(row("W"), "735,5");
    app::appConfig().decimalComma = false;
    p().onSettingsChanged();
    EXPECT_EQ(row("W"), "735.5");
}

TEST_F(EnhederPageTest, TheRouteMakesThePage)
{
    app::MainWindow& window = openWindow();
    std::unique_ptr<app::Page> made(app::makePage("enheder", &window));
    EXPECT_NE(dynamic_cast<app::EnhederPage*>(made.get()), nullptr);
}

}  // namespace

namespace {

// A calculation with the unit chosen under "Fra" is that many of the unit, never milli; two words
// are refused naming the text.
TEST_F(EnhederPageTest, ACalculationWithTheChosenUnitIsConverted)
{
    page();
    clickTab("Længde");
    ASSERT_NE(named<QComboBox>(p(), "fromBox"), nullptr);
    named<QComboBox>(p(), "fromBox")->setCurrentIndex(2);  // m
    ASSERT_EQ(named<QComboBox>(p(), "fromBox")->currentText(), "m");
    struct Case {
        const char* typed;
        const char* km;  // the km row; nullptr: refused with the text
    };
    const Case cases[] = {{"50", "0,05"},        {"2*25 m", "0,05"},  {"100/2 m", "0,05"}, {"2 · 25m", "0,05"},
                          {"50 000 mm", "0,05"}, {"25 m m", nullptr}, {"5 1/2", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        type(named<app::ValueField>(p(), "valueField"), c.typed);
        if (c.km) {
            EXPECT_EQ(row("km"), c.km) << result();
        } else {
            EXPECT_EQ(row("km"), "(none)");
            EXPECT_TRUE(has(result(), std::string("(du skrev ") + c.typed + ")")) << result();
        }
    }
}

// A prefix before a squared unit scales by its square, before a cubed one by its cube: 5 m² is
// 5·10⁻⁶ km², never 0,005 km², and 1000 cm³ (a litre) is 10⁻³ m³. Every row of the table is checked
// against the value in the unit without a prefix, worked out by hand, divided by the prefix to the
// unit's power.
TEST_F(EnhederPageTest, APrefixBeforeAnAreaOrVolumeScalesByItsPower)
{
    page();
    clickTab("Præfikser");
    struct Prefix {
        const char* label;
        const char* symbol;
        double factor;
    };
    const Prefix prefixes[] = {
        {"p (piko, 10⁻¹²)", "p", 1e-12},
        {"n (nano, 10⁻⁹)", "n", 1e-9},
        {"µ (mikro, 10⁻⁶)", "µ", 1e-6},
        {"m (milli, 10⁻³)", "m", 1e-3},
        {"(ingen)", "", 1},
        {"k (kilo, 10³)", "k", 1e3},
        {"M (mega, 10⁶)", "M", 1e6},
        {"G (giga, 10⁹)", "G", 1e9},
    };
    struct Case {
        const char* unit;   // typed under "Enhed"
        const char* value;  // typed in the value field
        const char* base;   // the unit the prefixes stand before
        int power;          // of the first factor of base
        double inBase;
    };
    const Case cases[] = {
        {"m²", "5", "m²", 2, 5},
        {"mm²", "2,5", "m²", 2, 2.5e-6},
        {"km²", "3", "m²", 2, 3e6},
        {"cm²", "10", "m²", 2, 1e-3},
        {"mm2", "1,5", "m²", 2, 1.5e-6},
        {"m^2", "4", "m²", 2, 4},
        {"m²", "2,5 mm²", "m²", 2, 2.5e-6},
        {"m³", "2", "m³", 3, 2},
        {"cm³", "1000", "m³", 3, 1e-3},
        {"dm³", "1", "m³", 3, 1e-3},
        {"mm³", "5", "m³", 3, 5e-9},
        {"m3", "7", "m³", 3, 7},
        {"m²/s", "1", "m²/s", 2, 1},
        // A prefix before the watt of W/m², the litre or a plain unit scales once.
        {"W/m²", "1000", "W/m²", 1, 1000},
        {"l", "5", "l", 1, 5},
        {"kg", "5", "g", 1, 5000},
        {"A", "4,7k", "A", 1, 4700},
        {"cm", "5", "m", 1, 0.05},
        {"kWh/m²", "5", "Wh/m²", 1, 5000},
        {"mohm/km", "200", "Ω/km", 1, 0.2},
        {"km²/s", "2", "m²/s", 2, 2e6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.unit) + ", " + c.value);
        named<QLineEdit>(p(), "unitEdit")->selectAll();
        QTest::keyClick(named<QLineEdit>(p(), "unitEdit"), Qt::Key_Delete);
        QTest::keyClicks(named<QLineEdit>(p(), "unitEdit"), QString::fromUtf8(c.unit));
        type(named<app::ValueField>(p(), "valueField"), c.value);
        for (const Prefix& prefix : prefixes) {
            SCOPED_TRACE(prefix.label);
            double scale = 1;
            for (int i = 0; i < c.power; ++i) scale *= prefix.factor;
            EXPECT_EQ(row(prefix.label), app::formatNumber(c.inBase / scale, 6) + " " + prefix.symbol + c.base)
                << result();
        }
    }
    // The fault as first seen: 5 m² under kilo.
    named<QLineEdit>(p(), "unitEdit")->setText(QStringLiteral("m²"));
    type(named<app::ValueField>(p(), "valueField"), "5");
    EXPECT_EQ(row("k (kilo, 10³)"), app::formatNumber(0.000005, 6) + " km²");
    EXPECT_NE(row("k (kilo, 10³)"), "0,005 km²");
}

// An area or length typed in another unit than its field's is read by the unit's power: 2,5 mm² is
// 0,0000025 m², 1,38 mm is 0,00138 m; an area is no length.
TEST_F(EnhederPageTest, AnotherUnitInAFieldIsReadByItsPower)
{
    page();
    clickTab("Tværsnit og diameter");
    const double pi = 3.141592653589793;
    struct Case {
        const char* field;  // "ed" or "eq"
        const char* typed;
        const char* label;  // the first row
        double value;       // its value, in mm² or mm
        const char* unit;
    };
    const Case cases[] = {
        {"eq", "0,0000025 m²", "Diameter d = √(4 · q / π)", std::sqrt(4 * 2.5 / pi), "mm"},
        {"eq", "2,5 mm2", "Diameter d = √(4 · q / π)", std::sqrt(4 * 2.5 / pi), "mm"},
        {"ed", "0,00138 m", "Tværsnit q = π/4 · d²", pi / 4 * 1.38 * 1.38, "mm²"},
        {"ed", "1380 µm", "Tværsnit q = π/4 · d²", pi / 4 * 1.38 * 1.38, "mm²"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        type(named<app::ValueField>(p(), "diameterField"), "");
        type(named<app::ValueField>(p(), "sectionField"), "");
        type(std::string(c.field) == "ed" ? named<app::ValueField>(p(), "diameterField")
                                          : named<app::ValueField>(p(), "sectionField"),
             c.typed);
        EXPECT_EQ(row(c.label), app::formatQuantity(c.value, c.unit)) << result();
    }
    clickTab("Længde");
    named<QComboBox>(p(), "fromBox")->setCurrentIndex(named<QComboBox>(p(), "fromBox")->findText(QStringLiteral("m")));
    type(named<app::ValueField>(p(), "valueField"), "5 m²");
    EXPECT_EQ(row("km"), "(none)") << result();
    EXPECT_TRUE(has(result(), "(du skrev 5 m²)")) << result();
}

// What cannot be converted is named where it can be mended: on "Præfikser", which has no "Fra",
// the unit typed under "Enhed"; on a tab with "Fra", the number without a unit that none there
// reads. The unit quoted is the one typed, and the message says what the reading under the field
// says.
TEST_F(EnhederPageTest, AnUnreadableValuePointsAtTheRowToMend)
{
    page();
    struct Case {
        const char* tab;
        const char* unit;  // typed under "Enhed", on "Præfikser"
        const char* value;
        const char* says;
    };
    const Case cases[] = {
        // A prefix on a unit that has one: the reading under the field says the same.
        {"Præfikser", "kg", "4,7k",
         "Værdien skal skrives i kg uden præfiks – eller skriv enheden uden præfiks under Enhed, og præfikset i "
         "tallet (du skrev 4,7k)."},
        {"Præfikser", "mA", "3k",
         "Værdien skal skrives i mA uden præfiks – eller skriv enheden uden præfiks under Enhed, og præfikset i "
         "tallet (du skrev 3k)."},
        // A unit of its own in the number: the unit typed is the one named.
        {"Præfikser", "A", "5 V",
         "Værdien skal skrives i A – skriv tallet uden enhed, eller skriv V under Enhed (du skrev 5 V)."},
        // A unit that no entry under "Fra" reads.
        {"Længde", "", "5 V", "Værdien skal skrives i m – skriv tallet uden enhed (du skrev 5 V)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        clickTab(c.tab);
        if (QLineEdit* unit = partIfAny<QLineEdit>("unitEdit")) unit->setText(QString::fromUtf8(c.unit));
        if (QComboBox* from = partIfAny<QComboBox>("fromBox"))
            from->setCurrentIndex(from->findText(QStringLiteral("m")));
        type(named<app::ValueField>(p(), "valueField"), c.value);
        EXPECT_TRUE(has(result(), c.says)) << result();
        if (!partIfAny<QComboBox>("fromBox")) {  // no "Fra" on the tab
            EXPECT_FALSE(has(result(), "Fra")) << result();
        }
    }
    // With TIVALO_SHOTS set, the page with the message is saved in both themes.
    const QString shots = qEnvironmentVariable("TIVALO_SHOTS");
    for (const app::ThemeMode theme : {app::ThemeMode::light, app::ThemeMode::dark}) {
        if (shots.isEmpty()) break;
        app::setTheme(theme);
        named<app::SheetView>(p(), "resultView")->rebuild();
        QCoreApplication::processEvents();
        p().grab().save(shots + "/enheder_unit_message" + "_" + app::themeModeText(theme) + ".png");
    }
    app::setTheme(app::ThemeMode::automatic);
}

}  // namespace

namespace {

class EnhederWindowTest : public app::test::WindowTest {};

// Found through the sidebar's search and opened with Enter, the converter takes the keys: the
// focus is in its value field, not left in the search.
TEST_F(EnhederWindowTest, OpenedFromTheSearchTheValueFieldHasTheFocus)
{
    app::MainWindow& w = openWindow();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QLineEdit* search = named<QLineEdit>(w, "navSearch");
    search->setFocus(Qt::ShortcutFocusReason);
    QTest::keyClicks(search, QStringLiteral("Enhedsomregner"));
    app::test::settle();
    QTest::keyClick(search, Qt::Key_Return);
    app::test::settle();
    ASSERT_EQ(w.currentRoute(), QStringLiteral("enheder"));
    auto* page = dynamic_cast<app::EnhederPage*>(app::test::cachedPage(w, QStringLiteral("enheder")));
    ASSERT_TRUE(page);
    auto* valueField = app::test::named<app::ValueField>(*page, "valueField");
    ASSERT_TRUE(valueField);
    EXPECT_TRUE(app::test::waitUntil([valueField] { return valueField->edit->hasFocus(); }))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4,7k"));
    EXPECT_EQ(valueField->text(), QStringLiteral("4,7k"));
}

}  // namespace
