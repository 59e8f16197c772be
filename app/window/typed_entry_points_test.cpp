// Every place a value is typed reads it as the one reader does: the same generated texts go into
// each entry point, driven as a user drives it, and each shows the reader's question for a text that
// reads two ways ("16.000 i Ik,FR kan betyde 16 eller 16000 – skriv 16000 eller 16."), the reader's
// refusal for one it cannot read (where the field has a name to give), and no question for a text
// that reads one way. Both settings of the decimal sign; the calculators also give the reader's value.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <random>
#include <string>
#include <vector>

#include "circuit/pages/kreds_page.h"
#include "circuit/pages/kreds_page_test_support.h"
#include "core/display_scope_test_support.h"
#include "core/format.h"
#include "core/html_text_test_support.h"
#include "core/qt_convert.h"
#include "core/symbols.h"
#include "core/value_ranges.h"
#include "engine/eval_input.h"
#include "engine/reading_question.h"
#include "engine/typed_number_test_support.h"
#include "formulas/formula.h"
#include "formulas/formula_quantities.h"
#include "practice/engine/practice_stats.h"
#include "practice/pages/eksamen_page.h"
#include "practice/pages/ovelser_page.h"
#include "tools/pages/farve_page.h"
#include "tools/pages/motor_page.h"
#include "tools/pages/short_circuit_pages.h"
#include "tools/pages/tool_page.h"
#include "tools/pages/tool_page_test_support.h"
#include "widgets/calc_panel.h"
#include "widgets/calc_values.h"
#include "widgets/card.h"
#include "widgets/result_area.h"
#include "widgets/sheet_view.h"
#include "widgets/value_field.h"
#include "window/calc_page.h"
#include "window/formula_page.h"

namespace {

using app::test::named;
using app::test::settle;

// A typed form of a value: a number as typed (comma or point, twelve decades), one with a
// thousands point or comma, digit groups, a prefix, a small calculation with such a number inside,
// or a value rounded as a person copies it from a sheet.
std::string typedForm(std::mt19937& rng)
{
    std::uniform_int_distribution<int> coin(0, 1), whole(1, 999), three(0, 999), shape(0, 6);
    const auto number = [&] { return app::test::randomTypedNumber(rng).text; };
    const auto thousands = [&] {
        return std::to_string(whole(rng)) + (coin(rng) ? "." : ",") + std::to_string(1000 + three(rng)).substr(1);
    };
    const char* const prefixes[] = {"k", "M", "m", "µ", "u"};
    const char* const ops[] = {"*", "/", "+", "·"};
    switch (shape(rng)) {
    case 0:
        return number();
    case 1:
        return (coin(rng) && coin(rng) ? "-" : "") + thousands();
    case 2: {
        // Groups of three with a point, comma or blank between them.
        const char* const seps[] = {".", ",", " "};
        const std::string sep = seps[rng() % 3];
        return std::to_string(whole(rng)) + sep + std::to_string(1000 + three(rng)).substr(1) + sep +
               std::to_string(1000 + three(rng)).substr(1);
    }
    case 3:
        return (coin(rng) ? thousands() : number()) + (coin(rng) ? " " : "") + prefixes[rng() % 5];
    case 4: {
        const std::string a = coin(rng) ? thousands() : number(), b = coin(rng) ? thousands() : "2";
        return coin(rng) ? a + ops[rng() % 4] + b : b + ops[rng() % 4] + a;
    }
    case 5:
        return coin(rng) ? "230/√3" : "(" + thousands() + "+" + number() + ")/2";
    default: {
        // Rounded as a person copies it: the program's own writing, or three digits.
        const double x = std::uniform_real_distribution<double>(1, 10)(rng) *
                         std::pow(10.0, std::uniform_int_distribution<int>(-6, 5)(rng));
        return coin(rng) ? app::formatNumber(x, 1 + int(rng() % 5)) : app::roundSignificant(x, 3);
    }
    }
}

// What an entry point's field reads in and how it is named in its messages.
struct Opened {
    std::string unit;  // the reading unit: "" for a plain number
    std::string name;  // as its question and refusals name it; "" for none
};

// One place a value is typed. open() shows it (once per setting); shown(text) types the text as a
// user does, takes it as the place takes it (Return, its button, or as typed) and returns what the
// place then says, as text.
struct EntryPoint {
    const char* what;
    std::function<Opened()> open;
    std::function<std::string(const std::string&)> shown;
    bool choiceOnly = false;  // it shows the two readings alone ("kan betyde 16 eller 16000")
    bool refusals = false;    // it shows the reader's refusal of a text it cannot read
    // An evaluator that knows names the reader does not ("ans", "9m"), with refusals of its own:
    // compared where the reader reads the text, and its value with the reader's.
    bool calculator = false;
};

class TypedEntryPointsTest : public app::test::KredsTest {
protected:
    void SetUp() override
    {
        KredsTest::SetUp();
        fl::resetPracticeStats();
        app::lastAnswer() = 0;
    }

    // The calculator's line entered: its error or question, "" for a result (kept in result_).
    std::string calculatorShown(app::CalcPanel* panel, const std::string& text)
    {
        result_ = std::nan("");
        const QMetaObject::Connection c =
            QObject::connect(panel, &app::CalcPanel::result, panel, [this](double v) { result_ = v; });
        panel->edit->setText(app::toQ(text));
        preview_ = app::readableText(panel->preview->html());
        QTest::keyClick(panel->edit, Qt::Key_Return);
        QObject::disconnect(c);
        const std::string shown = panel->errorLabel->isHidden() ? "" : app::toStd(panel->errorLabel->text());
        panel->edit->clear();
        return shown;
    }

    // The unit the field reads a value in: "" where it reads a plain number.
    static std::string readUnit(const app::ValueField* f) { return f->readsUnit ? f->readingUnit() : ""; }

    static std::string shownIn(const app::SheetView* view)
    {
        return view->isHidden() ? "" : app::readableText(view->html());
    }

    // An exam of one task whose answer is in W, started.
    void startExam()
    {
        exam_ = &pageOf<app::EksamenPage>("eksamen");
        exam_->makeTask = [](const std::string&) {
            fl::Exercise e;
            e.ok = true;
            e.title = "Find P";
            e.source = "Kilde";
            e.questionHtml = "<p>Find P.</p>";
            e.answer = 1;
            e.unit = "W";
            e.category = "sub:El-lære|Effekt";
            e.subKey = "effekt";
            return e;
        };
        app::test::named<QComboBox>(*exam_, "countBox")->setCurrentIndex(0);
        app::test::chooseData(app::test::named<QComboBox>(*exam_, "timeBox"), QStringLiteral("0"));
        click(app::test::named<QPushButton>(*exam_, "startButton"));
    }

    std::vector<EntryPoint> entryPoints()
    {
        std::vector<EntryPoint> points;
        points.push_back({"a value field's grey reading",
                          [this] {
                              field_ = std::make_unique<app::ValueField>(QStringLiteral("I"), "Strøm", "A", QString(),
                                                                         nullptr);
                              field_->readsUnit = true;
                              return Opened{field_->readingUnit(), ""};
                          },
                          [this](const std::string& text) {
                              type(field_->edit, text);
                              return app::toStd(field_->interp->text());
                          },
                          true});
        points.push_back({"a calculator card (Ik,max)",
                          [this] {
                              ik_ = &pageOf<app::IkmaxPage>("ikmax");
                              return Opened{readUnit(named<app::Card>(*ik_, "card")->field("Ik_fr")), "Ik,FR"};
                          },
                          [this](const std::string& text) {
                              type(named<app::Card>(*ik_, "card")->field("Ik_fr")->edit, text);
                              click(named<QPushButton>(*ik_, "primaryButton"));
                              return shownIn(named<app::SheetView>(*ik_, "messageView"));
                          },
                          false, true});
        // Its refusals name "værdien for P", its question "P": the question alone is compared.
        points.push_back({"a formula page (P = U · I)",
                          [this] {
                              formula_ = &pageOf<app::FormulaPage>("power");
                              for (app::ValueField* f : app::test::named<app::Card>(*formula_, "card")->fields())
                                  type(f->edit, "");
                              type(app::test::named<app::Card>(*formula_, "card")->field("U")->edit, "230");
                              return Opened{readUnit(app::test::named<app::Card>(*formula_, "card")->field("P")), "P"};
                          },
                          [this](const std::string& text) {
                              type(app::test::named<app::Card>(*formula_, "card")->field("P")->edit, text);
                              click(app::test::named<QPushButton>(*formula_, "solveButton"));
                              return shownIn(app::test::named<app::ResultArea>(*formula_, "resultArea")->view());
                          },
                          false, false});
        points.push_back({"the colour code's value",
                          [this] {
                              colours_ = &pageOf<app::FarvePage>("farve");
                              return Opened{readUnit(app::test::named<app::ValueField>(*colours_, "valueField")), ""};
                          },
                          [this](const std::string& text) {
                              type(app::test::named<app::ValueField>(*colours_, "valueField")->edit, text);
                              settle();
                              return shownIn(app::test::named<app::SheetView>(*colours_, "bandsView"));
                          }});
        points.push_back({"a circuit cell",
                          [this] {
                              circuit_ = &route("kreds");
                              return Opened{"Ω", "R1"};
                          },
                          [this](const std::string& text) {
                              QLineEdit* edit = cell(*circuit_, QStringLiteral("R1"), QStringLiteral("Værdi"));
                              type(edit, text);
                              held_ = app::toStd(edit->text());  // a cell holds 16 characters at most
                              return app::readableText(app::toStd(edit->toolTip()));
                          },
                          false, true});
        points.push_back({"a practice answer",
                          [this] {
                              practice_ = &pageOf<app::OvelserPage>("ovelser");
                              return Opened{"W", ""};
                          },
                          [this](const std::string& text) {
                              practice_->next();
                              practice_->task.answer = 1;
                              practice_->task.inputScale = 1;
                              practice_->task.unit = "W";
                              app::test::named<QLineEdit>(*practice_, "answerEdit")->setText(app::toQ(text));
                              QTest::keyClick(app::test::named<QLineEdit>(*practice_, "answerEdit"), Qt::Key_Return);
                              return shownIn(app::test::named<app::SheetView>(*practice_, "noteView"));
                          }});
        points.push_back({"an exam answer",
                          [this] {
                              startExam();
                              return Opened{"W", ""};
                          },
                          [this](const std::string& text) {
                              app::test::named<QLineEdit>(*exam_, "answerEdit")->setText(app::toQ(text));
                              return app::test::named<QLabel>(*exam_, "answerNote")->isHidden()
                                         ? ""
                                         : app::toStd(app::test::named<QLabel>(*exam_, "answerNote")->text());
                          }});
        points.push_back({"the exam's calculator",
                          [this] {
                              if (!exam_ || !exam_->findChild<app::CalcPanel*>(QStringLiteral("calcPanel")))
                                  startExam();
                              return Opened{"", ""};
                          },
                          [this](const std::string& text) {
                              return calculatorShown(app::test::named<app::CalcPanel>(*exam_, "calcPanel"), text);
                          },
                          false, false, true});
        points.push_back({"the pocket calculator",
                          [this] {
                              pocket_ = app::test::named<app::CalcPanel>(pageOf<app::CalcPage>("calc"), "panel");
                              return Opened{"", ""};
                          },
                          [this](const std::string& text) { return calculatorShown(pocket_, text); }, false, false,
                          true});
        return points;
    }

    // Each entry point given the same generated texts: what it says is what the reader says.
    void expectEveryEntryPointAsTheReader(unsigned seed, int rounds)
    {
        std::mt19937 rng(seed);
        std::vector<std::string> texts;
        for (int i = 0; i < rounds; ++i) texts.push_back(typedForm(rng));
        int asked = 0, read = 0;
        for (const EntryPoint& e : entryPoints()) {
            SCOPED_TRACE(e.what);
            const Opened o = e.open();
            for (const std::string& typed : texts) {
                SCOPED_TRACE(::testing::PrintToString(typed) + " in " + (o.unit.empty() ? "a plain number" : o.unit));
                held_ = typed;
                const std::string shown = e.shown(typed);
                const std::string& text = held_;
                const app::QuantityReading r = app::readQuantity(text, o.unit);
                if (e.calculator && !r.ok()) continue;
                const std::string question = app::twoReadingsQuestion(r);
                if (!question.empty()) {
                    ++asked;
                    const std::string expected = e.choiceOnly     ? "kan betyde " + app::twoReadingsChoice(r)
                                                 : o.name.empty() ? question
                                                                  : app::readingProblem(r, o.name, text);
                    ASSERT_TRUE(has(shown, expected)) << shown << "\nexpected: " << expected;
                    // Its preview shows the line as typed, without a value, while it asks.
                    if (e.calculator) {
                        ASSERT_TRUE(has(preview_, r.pointNumber)) << preview_;
                        ASSERT_FALSE(has(preview_, "=")) << preview_;
                    }
                    continue;
                }
                ASSERT_FALSE(has(shown, "kan betyde")) << shown;
                if (e.refusals && !r.ok() && !r.empty) {
                    const std::string refusal = app::readingRefusal(r, o.name, text);
                    ASSERT_TRUE(has(shown, refusal)) << shown << "\nexpected: " << refusal;
                }
                if (e.calculator) {
                    // What the reader reads, the calculator reads to the same value ("5 k", "1,2·10⁻⁶").
                    ++read;
                    ASSERT_EQ(shown, "");
                    ASSERT_NEAR(result_, r.value, 1e-12 * std::fabs(r.value));
                }
            }
        }
        // The texts hold both kinds: a table that never asked would prove nothing.
        EXPECT_GT(asked, rounds / 2);
        EXPECT_GT(read, rounds / 4);
    }

    std::unique_ptr<app::ValueField> field_;
    app::IkmaxPage* ik_ = nullptr;
    app::FormulaPage* formula_ = nullptr;
    app::FarvePage* colours_ = nullptr;
    app::KredsPage* circuit_ = nullptr;
    app::OvelserPage* practice_ = nullptr;
    app::EksamenPage* exam_ = nullptr;
    app::CalcPanel* pocket_ = nullptr;
    double result_ = 0;
    std::string preview_;  // the calculator's preview of the line before Return, as text
    std::string held_;     // the text the entry point holds: what was typed, unless it cuts it short
};

// Every quantity field of every formula page is an entry point of its quantity: values around the
// ends of the quantity's range, generated and typed as a person types them, are refused or taken as
// the one range rule has it, η read per cent as the motor calculator reads it; and where the motor
// calculator has a field of the same id, it says of the same text what the formula page says.
TEST_F(TypedEntryPointsTest, EveryFormulaFieldKeepsTheRangeOfItsQuantity)
{
    const DisplaySettingsScope comma(true);
    std::mt19937 rng(1091);
    auto& motor = pageOf<app::MotorPage>("motor");
    const std::map<std::string, std::string> plate{{"U_N", "400"},  {"I_N", "11"}, {"cosphi", "0,83"},
                                                   {"P_2", "5,5k"}, {"f", "50"},   {"nr", "1445"}};
    const auto motorSays = [&](const std::string& id, const std::string& text) {
        auto fields = plate;
        fields[id] = text;
        motor.setFields(fields);
        click(named<QPushButton>(motor, "primaryButton"));
        return shownIn(named<app::SheetView>(motor, "messageView"));
    };
    std::set<std::string> motorIds;
    for (const app::ValueField* f : motor.findChildren<app::ValueField*>(QStringLiteral("formField")))
        motorIds.insert(app::toStd(f->id()));

    int refused = 0, taken = 0, compared = 0;
    for (const fl::Formula& formula : fl::formulas()) {
        SCOPED_TRACE(formula.id);
        app::FormulaPage& page = pageOf<app::FormulaPage>(formula.id.c_str());
        for (const fl::FormulaVar& var : formula.vars) {
            const std::optional<fl::Quantity> quantity = fl::formulaQuantity(formula, var);
            if (!quantity) continue;
            const fl::ValueRange& range = fl::valueRange(*quantity);
            // Around each end of the range: on it, a little beyond it, well inside it; either sign
            // where the range has no lower end, and a whole one where it is a count's.
            std::uniform_real_distribution<double> share(0.01, 0.99);
            std::vector<double> values{-1000 * share(rng), 1000 * share(rng)};
            if (std::isfinite(range.low))
                values = {range.low, range.low - 1 - 100 * share(rng),
                          range.low + (std::isinf(range.high) ? 1000 : range.high - range.low) * share(rng)};
            if (std::isfinite(range.high)) values.insert(values.end(), {range.high, range.high * (1 + share(rng))});
            if (range.whole) values.push_back(range.low + 1 + std::floor(20 * share(rng)));
            std::vector<std::string> texts;
            for (double v : values) texts.push_back(app::formatNumber(v, 4));
            if (*quantity == fl::Quantity::Efficiency)
                texts.insert(texts.end(), {"87", "1,05", "87 %", "150 %", "100"});
            app::ValueField* field = app::test::named<app::Card>(page, "card")->field(app::toQ(var.symbol));
            ASSERT_NE(field, nullptr);
            for (const std::string& text : texts) {
                SCOPED_TRACE(var.symbol + " = " + text);
                for (app::ValueField* f : app::test::named<app::Card>(page, "card")->fields()) type(f->edit, "");
                type(field->edit, text);
                click(app::test::named<QPushButton>(page, "solveButton"));
                const std::string shown = shownIn(app::test::named<app::ResultArea>(page, "resultArea")->view());
                // The value as the reader reads it, then as a per cent where η is typed without its sign.
                const app::QuantityReading r = app::readQuantity(text, readUnit(field));
                ASSERT_TRUE(r.ok()) << text;
                double v = r.value;
                std::string refusal;
                const std::string label = app::readableText(fl::fieldLabel(*quantity, var.symbol));
                if (*quantity == fl::Quantity::Efficiency && !r.perCent && v > 1 && v < 2)
                    refusal = app::symbolHtml(var.symbol) + " skal være under 1 – fx 0,87 eller 87 % (du skrev " +
                              text + ").";
                else if (*quantity == fl::Quantity::Efficiency && !r.perCent && v > 1 && v <= 100)
                    v /= 100;
                const bool above = range.highIncluded ? v > range.high : v >= range.high;
                const bool below = range.lowIncluded ? v < range.low : v <= range.low;
                const bool fraction = range.whole && v != std::floor(v);
                if (refusal.empty() && (above || below || fraction))
                    refusal =
                        app::readableText(fl::rangeRefusal(*quantity, v, fl::fieldLabel(*quantity, var.symbol), text));
                if (refusal.empty()) {
                    ++taken;
                    ASSERT_FALSE(has(shown, "(du skrev " + text)) << shown;
                } else {
                    ++refused;
                    ASSERT_EQ(shown, refusal);
                    ASSERT_TRUE(has(refusal, label) || *quantity == fl::Quantity::Efficiency) << refusal;
                }
                if (motorIds.count(var.symbol)) {
                    ++compared;
                    const std::string said = motorSays(var.symbol, text);
                    // The motor's pole pairs keep their own sentence, with its example.
                    const bool polePairs = var.symbol == "p";
                    if (refusal.empty()) {
                        ASSERT_FALSE(has(said, "(du skrev " + text)) << said;
                        ASSERT_FALSE(polePairs && has(said, "polpar p skal")) << said;
                    } else if (polePairs) {
                        ASSERT_TRUE(has(said, "Antal polpar p skal være et helt tal (1, 2, 3 …).")) << said;
                    } else {
                        ASSERT_TRUE(has(said, refusal)) << said << "\nexpected: " << refusal;
                    }
                }
            }
        }
    }
    // The generated values fell on both sides of the ranges, and the motor saw both.
    EXPECT_GT(refused, 100);
    EXPECT_GT(taken, 100);
    EXPECT_GT(compared, 20);
}

// The texts reported computed into a wrong answer, each typed into the page it was typed on: a
// count that is not whole, a side not above 0, a per cent of η below 1 % and a rating plate's
// voltage pair are refused or asked about, in the page's words, and nothing is worked out.
TEST_F(TypedEntryPointsTest, TheReportedTextsAreRefusedOrAskedAboutWhereTheyWereTyped)
{
    const DisplaySettingsScope comma(true);
    struct Case {
        const char* route;
        std::map<std::string, std::string> typed;
        const char* said;
    };
    const Case cases[] = {
        {"trafo",
         {{"U_P", "230"}, {"U_S", "12"}, {"N_P", "1000,5"}},
         "Antallet af vindinger NP skal være et helt tal (du skrev 1000,5)."},
        {"trafo",
         {{"U_P", "230"}, {"N_P", "1000"}, {"N_S", "52,7"}},
         "Antallet af vindinger NS skal være et helt tal (du skrev 52,7)."},
        {"tri", {{"a", "-3"}, {"b", "4"}}, "Siden a skal være større end 0 (du skrev -3)."},
        {"tri", {{"a", "0"}, {"b", "4"}}, "Siden a skal være større end 0 (du skrev 0)."},
        {"trefase",
         {{"U_N", "400/230"}, {"R", "100"}},
         "400/230 i UN kan betyde 400 V (mellem faserne) eller 230 V (til nul) – skriv 400 eller 230."},
        {"motor",
         {{"U_N", "400"}, {"f", "50"}, {"I_N", "11"}, {"cosphi", "0,85"}, {"eta", "0,87 %"}},
         "η = 0,87 % – mener du 87 %?"},
        {"motI3",
         {{"U_N", "400"}, {"I_N", "11"}, {"cosphi", "0,85"}, {"eta", "0,87 %"}},
         "η = 0,87 % – mener du 87 %?"},
        {"motI3",
         {{"U_N", "400/230"}, {"I_N", "11"}, {"cosphi", "0,85"}, {"eta", "0,87"}},
         "400/230 i UN kan betyde 400 V (mellem faserne) eller 230 V (til nul) – skriv 400 eller 230."},
        {"trU",
         {{"U2", "12"}, {"N1", "1000,5"}, {"N2", "52"}},
         "Antallet af vindinger N1 skal være et helt tal (du skrev 1000,5)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.route) + ": " + c.said);
        // The page's fields typed, its button pressed: what the page then says.
        std::function<std::string()> run;
        if (fl::findFormula(c.route)) {
            auto& page = pageOf<app::FormulaPage>(c.route);
            run = [&page, &c] {
                for (app::ValueField* f : app::test::named<app::Card>(page, "card")->fields())
                    type(f->edit, c.typed.count(app::toStd(f->id())) ? c.typed.at(app::toStd(f->id())) : "");
                click(app::test::named<QPushButton>(page, "solveButton"));
                return shownIn(app::test::named<app::ResultArea>(page, "resultArea")->view());
            };
        } else if (std::string(c.route) == "motor") {
            auto& motor = pageOf<app::MotorPage>("motor");
            run = [&motor, &c] {
                motor.setFields(c.typed);
                click(named<QPushButton>(motor, "primaryButton"));
                return shownIn(named<app::SheetView>(motor, "messageView"));
            };
        } else {
            auto& page = pageOf<app::ToolPage>(c.route);
            run = [&page, &c] {
                for (app::ValueField* f : named<app::Card>(page, "card")->fields())
                    type(f->edit, c.typed.count(app::toStd(f->id())) ? c.typed.at(app::toStd(f->id())) : "");
                click(named<QPushButton>(page, "primaryButton"));
                return shownIn(named<app::SheetView>(page, "messageView"));
            };
        }
        std::string shown;
        EXPECT_EQ(resultsAfter([&] { shown = run(); }), "");  // nothing worked out is recorded
        EXPECT_TRUE(has(shown, c.said)) << shown;
    }
}

// A practice task that asks for a count shows, for an answer it cannot read, an example that is
// a whole number.
TEST_F(TypedEntryPointsTest, APracticeCountUnreadIsShownAWholeNumberToWrite)
{
    auto& practice = pageOf<app::OvelserPage>("ovelser");
    QComboBox* topics = app::test::named<QComboBox>(practice, "topicCombo");
    app::test::chooseData(topics, QStringLiteral("sub:El-lære|Batteri"));
    // Drawn until it asks for the number of cells.
    bool asked = false;
    for (int draw = 0; draw < 5000 && !asked; ++draw) {
        practice.next();
        asked = practice.task.subKey == "cells" && practice.task.asked == "n";
    }
    ASSERT_TRUE(asked);
    QLineEdit* answer = app::test::named<QLineEdit>(practice, "answerEdit");
    answer->setText(QStringLiteral("3 celler"));
    QTest::keyClick(answer, Qt::Key_Return);
    EXPECT_EQ(shownIn(app::test::named<app::SheetView>(practice, "noteView")),
              "Jeg kan ikke læse dit svar (du skrev 3 celler). Skriv et helt tal, fx 12.");
}

TEST_F(TypedEntryPointsTest, WithTheDecimalCommaEveryEntryPointReadsAsTheReader)
{
    const DisplaySettingsScope comma(true);
    expectEveryEntryPointAsTheReader(1607, 120);
}

TEST_F(TypedEntryPointsTest, WithTheDecimalPointEveryEntryPointReadsAsTheReader)
{
    const DisplaySettingsScope point(false);
    expectEveryEntryPointAsTheReader(2311, 120);
}

}  // namespace
