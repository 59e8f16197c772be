// Every calculator page shows the fields of its solver's table, and its solver called with what
// was typed reads it as the page does: the sheet or the refusal the page shows is the domain's.
#include "tools/pages/tool_page.h"

#include "core/house_look.h"
#include "core/registries.h"
#include "tools/pages/ac_page.h"
#include "tools/pages/drop_page.h"
#include "tools/pages/energi_page.h"
#include "tools/pages/kabel_page.h"
#include "tools/pages/komp_page.h"
#include "tools/pages/motor_page.h"
#include "tools/pages/res_page.h"
#include "tools/pages/short_circuit_pages.h"
#include "tools/pages/tool_page_test_support.h"
#include "tools/pages/trafo_page.h"
#include "tools/pages/trefase_page.h"
#include "tools/pages/tri_page.h"
#include "tools/solvers/ac_solver.h"
#include "tools/solvers/cable_sizing.h"
#include "tools/solvers/compensation.h"
#include "tools/solvers/drop_solver.h"
#include "tools/solvers/energy.h"
#include "tools/solvers/motor.h"
#include "tools/solvers/res_solver.h"
#include "tools/solvers/short_circuit.h"
#include "tools/solvers/three_phase.h"
#include "tools/solvers/trafo.h"
#include "tools/solvers/triangle.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Fields = std::map<std::string, std::string>;

// One calculator: its page made on the fixture's window, its table, the ids whose start the page
// fills from elsewhere (a cable's table values, the usual voltage), its solver with the page's
// choices as they start, and a few inputs typed with units, one of them refused.
struct Calculator {
    // Goes into the failure trace, so a mismatch inside the shared loops tells which calculator it
    // came from.
    const char* name;
    // Captures the fixture through this, so a Calculator must not outlive the test body that asked
    // for it. Each call makes a page, and each test calls it once per calculator.
    std::function<app::Page&()> make;
    // The order counts: the first test compares row i with the i-th field found on the page. The
    // second test needs only the ids.
    std::vector<fl::ToolField> table;
    // Only the check of the current text is skipped for these ids. Their label, unit, initial text
    // and per cent setting are still compared with the row.
    std::set<std::string> filledByPage;
    // The page is passed along because the energy solver also needs the appliance rows, which
    // stand in a table of the page and not in its fields. The other solvers ignore it.
    std::function<fl::ToolOut(const Fields&, app::Page&)> solve;
    // The first entry must solve and the last must be refused, so a calculator needs at least two;
    // a single one would be held to both. Entries between them may go either way, as long as page
    // and solver agree.
    std::vector<Fields> inputs;
};

class ToolFieldsTest : public app::test::PageTest {
protected:
    // Gives the fields in the order Qt walks the page's object tree, which the first test takes as
    // the order of the table. Inside this class the name hides fl::fieldsOf, so calculators() has
    // to call that one with its namespace.
    static std::vector<app::ValueField*> fieldsOf(app::Page& page)
    {
        const QList<app::ValueField*> found = page.findChildren<app::ValueField*>();
        return {found.begin(), found.end()};
    }

    // Finds a field by its exact id and gives null when the page has none, which the typing test
    // turns into a failure naming the id.
    static app::ValueField* fieldOf(app::Page& page, const std::string& id)
    {
        for (app::ValueField* field : fieldsOf(page))
            if (app::toStd(field->id()) == id) return field;
        return nullptr;
    }

    // The text of the field's label of that look, as shown.
    static QString shown(app::ValueField* field, app::Look look)
    {
        for (QLabel* label : field->findChildren<QLabel*>())
            if (app::lookOf(label) == look) return label->text();
        // A text that stands for a missing label, so that a row with an empty unit passes only if
        // the page has a unit label with empty text, not if the label is gone.
        return QStringLiteral("(none)");
    }

    // Types as a user does; a letter outside ASCII (µ, Ω, °) comes as the key event of its text.
    static void typeIn(app::ValueField* field, const std::string& text)
    {
        // The same page takes all the inputs of a calculator in turn, so the field starts from
        // empty text here; otherwise "0,23 kV" would be added to the "230 V" of the input before.
        type(field, "");
        // Goes through the decoded characters and not the bytes: µ is two bytes in UTF-8 but one
        // QChar, and so one key event.
        for (const QChar c : QString::fromStdString(text)) {
            // keyClick takes a char, and a letter such as Ω has no Latin-1 form: toLatin1 would
            // return 0 for it. Such letters therefore go in as the text of an event with an
            // unknown key.
            if (c.unicode() < 128)
                QTest::keyClick(field->edit, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, field->edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

    // Clicks the page's compute button with the mouse, so that a run goes through the button's own
    // connection as it does for a user, and not through a direct call of run().
    static void press(app::Page& page)
    {
        for (QPushButton* button : page.findChildren<QPushButton*>()) {
            const QString text = button->text();
            // The label differs between pages, so all three are tried and the first match is
            // clicked. A page with another label for its primary button needs it added here, or
            // the test reports that there is no button.
            if (text == "Beregn" || text == "Find kablet" || text == "Løs") {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
        // Records a failure without ending the test; the caller goes on and compares whatever the
        // page shows.
        ADD_FAILURE() << "no button to compute with";
    }

    // The result's sheet as the page holds it, "" when none is shown.
    static std::string shownSheet(app::Page& page)
    {
        // isVisible() is true only when the parents are shown too, so this works on a page that
        // stands in a shown window.
        auto* area = page.findChild<app::ResultArea*>();
        return area && area->isVisible() ? area->view()->html() : std::string();
    }

    // The message the page shows under its buttons, "" when none.
    static std::string shownMessage(app::Page& page)
    {
        // The message view is found by elimination: a visible sheet view that is neither the
        // result's own view nor a live preview. Another visible sheet view on a page would be
        // taken for the message if it came first.
        app::SheetView* result = page.findChild<app::ResultArea*>()->view();
        for (app::SheetView* view : page.findChildren<app::SheetView*>())
            if (view != result && app::lookOf(view) != app::Look::preview && view->isVisible()) return view->html();
        return "";
    }

    // The appliances the energy page shows in its table.
    static std::vector<fl::EnergyRow> applianceRows(app::Page& page)
    {
        std::vector<fl::EnergyRow> rows;
        auto* table = page.findChild<QTableWidget*>();
        // A cell without a line edit, be it empty or holding another kind of widget, reads as
        // empty text instead of failing.
        const auto cell = [table](int r, int c) {
            auto* edit = qobject_cast<QLineEdit*>(table->cellWidget(r, c));
            return edit ? app::toStd(edit->text()) : std::string();
        };
        // The four columns fill EnergyRow by position, so the table's column order and the
        // record's member order have to stay the same.
        for (int r = 0; r < table->rowCount(); ++r) rows.push_back({cell(r, 0), cell(r, 1), cell(r, 2), cell(r, 3)});
        return rows;
    }

    // Numbers are written with a decimal comma, and the second input often repeats the first in
    // other units: for "ac", "0,23 kV" is 230 V and "300 mH" is 0,3 H. The refused input carries a
    // unit of the wrong kind, such as "230 A" for a voltage. The choices given to a solver, such
    // as "Y" or false, must equal those its page starts with, or the two sheets differ for a
    // reason that has nothing to do with the fields.
    std::vector<Calculator> calculators()
    {
        // Turns a solver that fills a record given by reference into one that returns it, so that
        // the cable, compensation and energy solvers fit the same signature as the rest. The
        // lambdas below copy it, since they are called after this function has returned.
        const auto out = [](auto solve) {
            fl::ToolOut record;
            solve(record);
            return record;
        };
        return {
            {"ac",
             [this]() -> app::Page& { return make<app::AcPage>(); },
             fl::acFields,
             {},
             [](const Fields& f, app::Page&) { return fl::acSolve(f); },
             {{{"U", "230 V"}, {"f", "50 Hz"}, {"R", "100 Ω"}, {"L", "0,3 H"}, {"C", "50 µF"}},
              {{"U", "0,23 kV"}, {"f", "50"}, {"R", "0,1 kΩ"}, {"L", "300 mH"}},
              {{"U", "230 A"}, {"f", "50"}, {"R", "100"}}}},
            {"trefase",
             [this]() -> app::Page& { return make<app::TrefasePage>(); },
             fl::threePhaseFields,
             {},
             [](const Fields& f, app::Page&) { return fl::threePhaseSolve(f, "Y"); },
             {{{"U_N", "400 V"}, {"R", "10 Ω"}, {"cosphi", "1"}},
              {{"U_N", "0,4 kV"}, {"I_N", "16 A"}, {"cosphi", "0,8"}},
              {{"U_N", "400 A"}, {"R", "10"}}}},
            {"trafo",
             [this]() -> app::Page& { return make<app::TrafoPage>(); },
             fl::fieldsOf(fl::trafoGroups),
             {},
             [](const Fields& f, app::Page&) { return fl::trafoSolve(f); },
             {{{"U_P", "230 V"}, {"U_S", "23 V"}, {"S", "2,3 kVA"}},
              {{"U_P", "230"}, {"N_P", "1000"}, {"N_S", "50"}, {"I_S", "2 A"}},
              {{"U_P", "230 A"}, {"U_S", "23"}, {"S", "2300"}}}},
            {"motor",
             [this]() -> app::Page& { return make<app::MotorPage>(); },
             fl::fieldsOf(fl::motorForm(true)),
             {},
             [](const Fields& f, app::Page&) { return fl::motorSolve(f, true, false); },
             {{{"U_N", "400 V"},
               {"f", "50 Hz"},
               {"P_2", "5,5 kW"},
               {"I_N", "11 A"},
               {"cosphi", "0,83"},
               {"nr", "1445 o/min"},
               {"k_st", "7"}},
              {{"U_N", "-400 V"}, {"f", "50"}, {"I_N", "-11 A"}, {"cosphi", "1,01"}, {"eta", "-87 %"}, {"k_st", "0,5"}},
              {{"U_N", "400"}, {"f", "50"}, {"P_2", "5,5 kV"}, {"I_N", "11"}, {"cosphi", "0,83"}}}},
            {"sf1",
             [this]() -> app::Page& { return make<app::DropPage>(false); },
             fl::dropFields(false),
             {"R_l", "X_l"},
             [](const Fields& f, app::Page&) { return fl::dropSolve(f, false); },
             {{{"U_F", "230 V"},
               {"I_B", "16 A"},
               {"sf", "1"},
               {"uf", "1"},
               {"cosphi", "1"},
               {"l", "20 m"},
               {"R_l", "7,41 Ω/km"},
               {"X_l", "0,099 Ω/km"}},
              {{"U_F", "230"}, {"I_B", "0,016 kA"}, {"l", "0,02 km"}, {"R_l", "7,41"}, {"X_l", "0,099"}},
              {{"U_F", "230"}, {"I_B", "16 V"}, {"l", "20"}, {"R_l", "7,41"}, {"X_l", "0,099"}}}},
            {"sf3",
             [this]() -> app::Page& { return make<app::DropPage>(true); },
             fl::dropFields(true),
             {"R_l", "X_l"},
             [](const Fields& f, app::Page&) { return fl::dropSolve(f, true); },
             {{{"U_N", "400 V"},
               {"I_B", "16 A"},
               {"sf", "0,8"},
               {"uf", "1,2"},
               {"cosphi", "0,9"},
               {"l", "50 m"},
               {"R_l", "4,61 Ω/km"},
               {"X_l", "0,128 Ω/km"}},
              {{"U_N", "400"}, {"I_B", "16"}, {"cosphi", "1,2"}, {"l", "-5 m"}, {"R_l", "4,61"}, {"X_l", "0,128"}}}},
            {"ikmax",
             [this]() -> app::Page& { return make<app::IkmaxPage>(); },
             fl::ikmaxFields,
             {"R_l", "X_l"},
             [](const Fields& f, app::Page&) { return fl::ikmaxSolve(f); },
             {{{"U_N", "400 V"},
               {"Ik_fr", "16 kA"},
               {"cosphi_k", "0,3"},
               {"l", "20 m"},
               {"R_l", "1,83 Ω/km"},
               {"X_l", "0,08 Ω/km"}},
              {{"U_N", "400"},
               {"Ik_fr", "16 kV"},
               {"cosphi_k", "0,3"},
               {"l", "20"},
               {"R_l", "1,83"},
               {"X_l", "0,08"}}}},
            {"ikmin",
             [this]() -> app::Page& { return make<app::IkminPage>(); },
             fl::ikminFields,
             {"R_lstik", "R_lgrp"},
             [](const Fields& f, app::Page&) { return fl::ikminSolve(f, 5); },
             {{{"U_F", "230 V"},
               {"I_Nks", "35 A"},
               {"k_fr", "5"},
               {"k_v", "50 %"},
               {"l_stik", "20 m"},
               {"R_lstik", "1,15 Ω/km"},
               {"l_grp", "15 m"},
               {"R_lgrp", "12,1 Ω/km"},
               {"I_Ngrp", "10 A"}},
              {{"U_F", "230"},
               {"I_Nks", "35"},
               {"k_fr", "5"},
               {"k_v", "1,5"},
               {"l_stik", "20"},
               {"R_lstik", "1,15"},
               {"l_grp", "15"},
               {"R_lgrp", "12,1"},
               {"I_Ngrp", "10 V"}}}},
            {"kabel",
             [this]() -> app::Page& { return make<app::KabelPage>(); },
             fl::cableFields,
             {"U"},
             [out](const Fields& f, app::Page&) {
                 // Capturing f by reference holds here because out calls the lambda before it
                 // returns; nothing keeps it.
                 return out([&f](fl::ToolOut& o) { fl::cableSolve(o, f, false, 0.0175); });
             },
             {{{"U", "230 V"}, {"I", "16 A"}, {"cosphi", "1"}, {"Lk", "25 m"}, {"dUpmax", "4 %"}},
              {{"U", "230"}, {"P", "3,5 kW"}, {"cosphi", "0,9"}, {"Lk", "0,025 km"}, {"dUpmax", "3"}},
              {{"U", "230"}, {"I", "16 W"}, {"Lk", "25"}, {"dUpmax", "4"}}}},
            {"komp",
             [this]() -> app::Page& { return make<app::KompPage>(); },
             fl::compensationFields,
             {"U"},
             [out](const Fields& f, app::Page&) { return out([&f](fl::ToolOut& o) { fl::compSolve(o, f, "1"); }); },
             {{{"P", "2 kW"}, {"cosphi1", "0,7"}, {"cosphi2", "0,95"}, {"U", "230 V"}, {"f", "50 Hz"}},
              {{"I", "12 A"}, {"cosphi1", "0,7"}, {"cosphi2", "1"}, {"U", "230"}, {"f", "50"}},
              {{"P", "2 kVA"}, {"cosphi1", "0,7"}, {"cosphi2", "0,95"}, {"U", "230"}, {"f", "50"}}}},
            {"energi",
             [this]() -> app::Page& { return make<app::EnergiPage>(); },
             fl::energyFields,
             {},
             [out](const Fields& f, app::Page& page) {
                 // Read when the solver is called, which is after the page has run, so both work
                 // on the appliances the table holds at that moment. No test types in them.
                 const std::vector<fl::EnergyRow> rows = applianceRows(page);
                 return out([&](fl::ToolOut& o) { fl::energySolve(o, f, rows); });
             },
             {{{"k_el", "2,50 kr/kWh"}, {"P1w", "60 W"}, {"P2w", "8 W"}, {"tt", "1500 h"}, {"Inv", "40 kr"}},
              {{"k_el", "2,5"}, {"P1w", "0,06 kW"}, {"P2w", "8"}, {"tt", "1500"}, {"Inv", "40"}},
              {{"k_el", "-2,5 kr/kWh"}, {"P1w", "60 W"}, {"P2w", "8 W"}, {"tt", "1500 h"}, {"Inv", "40 kr"}},
              {{"k_el", "2,5 kr/kWh"}, {"P1w", "60 W"}, {"P2w", "-8 W"}, {"tt", "1500 h"}, {"Inv", "40 kr"}},
              {{"k_el", "2,5"}, {"P1w", "60"}, {"P2w", "8"}, {"tt", "90 min"}, {"Inv", "40"}}}},
            {"res",
             [this]() -> app::Page& { return make<app::ResPage>(); },
             fl::resFields,
             {},
             [](const Fields& f, app::Page&) { return fl::resSolve(f, true); },
             {{{"R", "12 24 8"}, {"U", "12 V"}},
              {{"R", "2,5 Ω; 4,7 kΩ"}, {"U", "0,012 kV"}},
              {{"R", "12 24 8"}, {"U", "12 A"}}}},
            {"tri",
             [this]() -> app::Page& { return make<app::TriPage>(); },
             fl::triangleFields,
             {},
             [](const Fields& f, app::Page&) { return fl::triangleSolve(f); },
             {{{"a", "3"}, {"b", "4"}}, {{"c", "5"}, {"B", "60 °"}}, {{"a", "3 m"}, {"b", "4"}}}},
        };
    }
};

// Makes each page once and compares it with its table before anything is typed, so what is checked
// is the state the page's constructor leaves.
TEST_F(ToolFieldsTest, EveryPageShowsExactlyTheRowsOfItsTable)
{
    for (const Calculator& calc : calculators()) {
        SCOPED_TRACE(calc.name);
        app::Page& page = calc.make();
        const std::vector<app::ValueField*> fields = fieldsOf(page);
        // An assertion and not an expectation, because the loop below indexes the table by the
        // page's field count. A mismatch ends the whole test, so the calculators after it are not
        // checked in that run.
        ASSERT_EQ(fields.size(), calc.table.size());
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const fl::ToolField& row = calc.table[i];
            app::ValueField* field = fields[i];
            SCOPED_TRACE(row.id);
            EXPECT_EQ(app::toStd(field->id()), row.id);
            EXPECT_EQ(app::toStd(shown(field, app::Look::desc)), row.label);
            EXPECT_EQ(app::toStd(shown(field, app::Look::unit)), row.unit);
            // The unit is checked twice on purpose: the label above is what the user sees, this is
            // what the field itself holds.
            EXPECT_EQ(field->unit(), row.unit);
            EXPECT_EQ(app::toStd(field->initial()), row.initial);
            // A field filled from elsewhere may already show another text, for instance "R_l" from
            // a cable's table, while its initial text is still the row's.
            if (!calc.filledByPage.count(row.id)) {
                EXPECT_EQ(app::toStd(field->text()), row.initial);
            }
            EXPECT_EQ(field->percentAs, row.percent);
        }
    }
}

// Types each input into the page, computes there, and then gives the same texts straight to the
// solver. The solver's record is the yardstick: its sheet or its message must be what the page
// shows.
TEST_F(ToolFieldsTest, TheSolverReadsATypedUnitAsItsPageDoes)
{
    for (const Calculator& calc : calculators()) {
        SCOPED_TRACE(calc.name);
        // One page serves all inputs of the calculator, so this also covers what a run leaves
        // behind: after a refusal the old sheet must be gone, and after a success the old message.
        app::Page& page = calc.make();
        for (const Fields& typed : calc.inputs) {
            Fields texts;
            // Every row gets a text, empty where the input names none, so that start values are
            // typed over too. The second "ac" input has no "C": the page's field is emptied and
            // the solver gets "C" as "". An id that is not in the table is dropped silently, so a
            // misspelt one shows up only as an empty field.
            for (const fl::ToolField& row : calc.table) {
                const auto it = typed.find(row.id);
                texts[row.id] = it == typed.end() ? std::string() : it->second;
            }
            SCOPED_TRACE(::testing::PrintToString(texts));
            // The map is sorted by id, so the fields are typed in that order and not in the order
            // they stand on the page.
            for (const auto& [id, text] : texts) {
                app::ValueField* field = fieldOf(page, id);
                ASSERT_NE(field, nullptr) << id;
                typeIn(field, text);
            }
            press(page);
            // Both are read straight after the click, with no wait in between, so the page must
            // have its outcome in place by the time the click returns.
            const std::string sheet = shownSheet(page);
            const std::string message = shownMessage(page);
            const fl::SheetImages images;
            // Gets the typed texts and not what the fields hold now, so a field that altered or
            // lost a character would show as a difference.
            const fl::ToolOut domain = calc.solve(texts, page);
            // The first input of each solves with its units; the last is refused.
            if (&typed == &calc.inputs.front()) {
                EXPECT_TRUE(domain.ok) << domain.message;
            }
            // The comparison is of addresses, which works because typed is a reference into
            // calc.inputs; as a copy it would never match the first or last entry.
            if (&typed == &calc.inputs.back()) {
                EXPECT_FALSE(domain.ok);
            }
            if (domain.ok) {
                // The whole HTML is compared, so a difference in wording or rounding fails as well
                // as a wrong figure.
                EXPECT_EQ(sheet, domain.sheet.html());
                EXPECT_EQ(message, "");
            } else {
                EXPECT_EQ(sheet, "");
                EXPECT_EQ(message, domain.message);
                // Without this, a refusal with no text would pass unnoticed: the page shows no
                // message for it, and both sides of the comparison above would be empty.
                EXPECT_FALSE(message.empty());
            }
        }
    }
}

}  // namespace
