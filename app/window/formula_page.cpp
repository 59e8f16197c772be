#include "window/formula_page.h"

#include "core/format.h"
#include "core/html.h"
#include "core/palette.h"
#include "core/qt_convert.h"
#include "core/store.h"
#include "core/strings.h"
#include "core/symbols.h"
#include "engine/formula_markup.h"
#include "engine/isolate.h"
#include "worked/solve_for.h"
#include "engine/parser.h"
#include "worked/solution.h"
#include "formulas/catalogue.h"
#include "formulas/formula.h"
#include "formulas/formula_quantities.h"
#include "formulas/lookups.h"
#include "tools/solvers/tool_inputs.h"
#include "widgets/card.h"
#include "widgets/controls.h"
#include "widgets/page_host.h"
#include "widgets/page_utils.h"
#include "widgets/result_area.h"
#include "widgets/sheet_links.h"
#include "widgets/sheet_view.h"
#include "widgets/value_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>

namespace app {

namespace {

// The symbols as value spans, joined by ", ".
std::string joinedSymbols(const std::vector<std::string>& symbols)
{
    std::vector<std::string> spans;
    for (const std::string& s : symbols) spans.push_back(htmlValueSpan(s));
    return joinStrings(spans, ", ");
}

// The formula line, with its auxiliary equations under it.
std::string formulaSheet(const fl::Formula* f)
{
    if (f->forms.empty()) return std::string();
    const auto& [symbol, expression] = f->forms.front();
    std::string html =
        "<div class=\"eq\">" + htmlValueSpan(symbol) + " = " + fl::formulaHtml(fl::parseExpr(expression)) + "</div>";
    if (!f->aux.empty()) {
        std::vector<std::string> parts;
        for (const fl::FormulaAux& aux : f->aux)
            parts.push_back(htmlValueSpan(aux.symbol) + " = " + fl::formulaHtml(fl::parseExpr(aux.expr)) + " (" +
                            aux.note + ")");
        html += "<p class=\"crumb\">hvor " + joinStrings(parts, ", ") + "</p>";
    }
    return html;
}

// The formula solved for each quantity it can be solved for.
std::string rewrittenSheet(const fl::Formula* f)
{
    std::string html = "<p class=\"crumb\">Formlen omskrevet til hver størrelse</p>";
    for (const auto& [symbol, formula] : fl::rewrittenForms(*f))
        html += "<div class=\"eq\" style=\"font-size:13pt\">" + htmlValueSpan(symbol) + " = " + formula + "</div>";
    if (f->forms.size() < f->vars.size())
        html +=
            "<p class=\"crumb\">De øvrige størrelser kan ikke isoleres enkelt her – brug et af værktøjerne til "
            "dem.</p>";
    return html;
}

// What a solve hands back from the producer; later runs of the producer (settings and theme
// changes) update it too, but only the first run's outcome is read.
struct SolveOutcome {
    double value = std::numeric_limits<double>::quiet_NaN();
    bool failed = false;
};

}  // namespace

FormulaPage::FormulaPage(const fl::Formula* f, PageHost* pageHost) : Page(nullptr), formula(f), host(pageHost)
{
    card = addCard();

    auto* backRow = new QHBoxLayout;
    backButton = makeButton(QString(), card);
    setLook(backButton, Look::link);
    backRow->addWidget(backButton);
    backRow->addStretch(1);
    card->layout->addLayout(backRow);
    backButton->hide();

    card->addCrumb(toQ(formula->topic + " · " + sourceRef(formula->source, "Formelsamling")));
    card->addTitle(toQ(subscriptMarkup(formula->title)));
    formulaView = new SheetView(card);
    card->layout->addWidget(formulaView);
    if (!formula->note.empty()) {
        noteLabel = card->addLabel(toQ(formula->note));
        styleNote();
    }
    card->addHint(
        QStringLiteral("Udfyld det, du kender, og lad den værdi, du vil finde, stå <b>tom</b>. Tryk derefter "
                       "<b>Enter</b>. Du kan skrive 0,5 · 9m · 50µ · 25e-6 · 230*√2."));
    for (const fl::FormulaVar& var : formula->vars) {
        const auto preset = formula->presets.find(var.symbol);
        const QString initial = preset == formula->presets.end() ? QString() : toQ(preset->second);
        ValueField* field = card->addField(toQ(var.symbol), var.name, var.unit, initial);
        field->quantity = fl::formulaQuantity(*formula, var);
        field->updateInterpretation();
        connect(field, &ValueField::enterPressed, this, [this] { solve(); });
    }
    QHBoxLayout* buttons = card->addButtonRow();
    solveButton = addButton(card, buttons, QStringLiteral("Løs"), Look::primary);
    clearButton = addButton(card, buttons, QStringLiteral("Ryd"));
    solveButton->setCursor(Qt::PointingHandCursor);
    clearButton->setCursor(Qt::PointingHandCursor);

    resultArea = new ResultArea(host, QStringLiteral("Formel"), inner);
    addWidget(resultArea, 1);
    staticView = new SheetView(inner);
    addWidget(staticView, 0);
    // Tests find the parts by these names.
    nameParts({{formulaView, "formulaView"},
               {staticView, "staticView"},
               {resultArea, "resultArea"},
               {noteLabel, "noteLabel"},
               {backButton, "backButton"},
               {solveButton, "solveButton"},
               {clearButton, "clearButton"}});
    // "go:", "gl:" and "it:" work in every view of the program; the result area connects its own.
    for (SheetView* view : {formulaView, staticView}) connectSheetLinks(view, host);

    connect(backButton, &QPushButton::clicked, this, [this] { host->navigate(backRoute); });
    connect(solveButton, &QPushButton::clicked, this, [this] {
        runBusy(
            solveButton, [this] { solve(); },
            [this](const std::string& why) { resultArea->setHtml(htmlFailureBox(why)); });
    });
    connect(clearButton, &QPushButton::clicked, this, [this] {
        fillFields(card, true);
        resultArea->clear();
    });
    renderStatic();
}

void FormulaPage::renderStatic()
{
    const fl::Formula* f = formula;
    formulaView->setBuilder([f] { return formulaSheet(f); });
    staticView->setBuilder([f] { return rewrittenSheet(f); });
}

void FormulaPage::styleNote()
{
    if (noteLabel) setLook(noteLabel, Look::note);
}

void FormulaPage::solve()
{
    for (ValueField* field : card->fields()) field->edit->setPlaceholderText(QString());
    fl::ToolInputs inputs = fl::parseToolInputs(fieldValues(card), fieldUnits(card));
    // A quantity typed here is held to the range, and read per cent, as the calculators' fields of it.
    const std::vector<fl::FieldQuantity> ranges = fl::formulaFieldQuantities(*formula);
    fl::askFractionPerCents(inputs, ranges);

    if (!inputs.unreadable.empty()) {
        for (const std::string& symbol : inputs.unreadable)
            if (ValueField* field = card->field(toQ(symbol))) field->setError(true);
        const std::vector<std::string> unread = fl::unreadOnly(inputs);
        std::string text =
            unread.empty() ? "" : "Jeg kan ikke læse værdien for " + fl::unreadNames(inputs, unread) + ".";
        // A value typed in another unit, then one that reads two ways ("2.300": 2,3 or 2 300).
        for (const std::string& part : {fl::wrongUnitText(inputs), fl::twoReadingsText(inputs)})
            if (!part.empty()) text += (text.empty() ? "" : " ") + part;
        resultArea->setHtml(htmlMessageBox(text, true));
        return;
    }
    const fl::PerCentReading perCent = fl::readPerCents(inputs, ranges);
    const std::string outOfRange =
        perCent.refusal.empty() ? fl::rangeRefusals(inputs.values, inputs.texts, ranges) : perCent.refusal;
    if (!outOfRange.empty()) {
        resultArea->setHtml(htmlMessageBox(outOfRange, true));
        return;
    }
    if (inputs.empty.empty()) {
        resultArea->setHtml(htmlMessageBox("Lad det felt, du vil finde, stå <b>tomt</b>.", true));
        return;
    }
    if (inputs.empty.size() > 1) {
        resultArea->setHtml(htmlMessageBox(
            "Udfyld alle værdier undtagen den, du vil finde. Tomme felter nu: " + joinedSymbols(inputs.empty) + ".",
            true));
        return;
    }

    const std::string target = inputs.empty.front();
    const bool solvable = std::any_of(formula->forms.begin(), formula->forms.end(),
                                      [&target](const auto& form) { return form.first == target; });
    if (!solvable) {
        resultArea->setHtml(
            htmlMessageBox(htmlValueSpan(target) + " kan ikke isoleres direkte i denne formel. " +
                               (formula->note.empty() ? "Prøv et af værktøjerne." : "Se noten ovenfor."),
                           true));
        return;
    }

    auto outcome = std::make_shared<SolveOutcome>();
    const fl::FormulaVar* sought = fl::findVar(*formula, target);
    const std::string unit = sought ? sought->unit : std::string();
    const std::string note = perCent.note.empty() ? "" : htmlMessageBox(perCent.note, false);
    resultArea->show(
        [f = formula, values = inputs.values, texts = inputs.readings, target, outcome, note]() -> fl::SheetText {
            try {
                fl::FormulaAnswer answer = fl::answerFormula(*f, values, texts, target);
                outcome->value = answer.value;
                outcome->failed = !answer.ok;
                return answer.ok ? note + std::move(answer.sheet) : std::move(answer.sheet);
            } catch (...) {
                outcome->failed = true;
                return htmlMessageBox(fl::noRealAnswerText, true);
            }
        });
    if (!outcome->failed) {
        if (ValueField* field = card->field(toQ(target)))
            field->edit->setPlaceholderText(toQ("= " + formatNumber(outcome->value, 5)));
        host->addResult(target, outcome->value, unit);
    }
    scrollToWidget(resultArea);
}

void FormulaPage::onShown()
{
    updateBackButton();
    card->focusFirstEmpty();
}

void FormulaPage::updateBackButton()
{
    const QString previous = host->previousRoute();
    if (previous != QLatin1String("udregnere") && previous != QLatin1String("finder")) {
        backButton->hide();
        return;
    }
    backRoute = previous;
    std::string label = previous == QLatin1String("udregnere") ? "Udregnere" : "Formelfinder";
    const std::string path = stateString(toStd(previous) + "_path", "");
    if (!path.empty()) {
        const std::vector<std::string> ids = splitString(path, '/');
        std::string prefix;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            prefix = i == 0 ? ids[i] : prefix + "/" + ids[i];
            if (const fl::FormulaSection* section = fl::findSection(prefix)) label += " › " + section->title;
        }
    }
    backButton->setText(toQ("← " + label));
    backButton->show();
}

void FormulaPage::onSettingsChanged()
{
    renderStatic();
    resultArea->view()->rebuild();
}

void FormulaPage::onThemeChanged()
{
    styleNote();
}

}  // namespace app
