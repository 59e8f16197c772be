#include "tools/solvers/energy.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <exception>

#include "core/format.h"
#include "core/html.h"
#include "core/sheet_card.h"
#include "core/strings.h"
#include "core/value_ranges.h"
#include "engine/calc_steps.h"
#include "engine/eval_input.h"
#include "engine/reading_question.h"
#include "figures/seg_bar.h"
#include "tools/solvers/solver_helpers.h"
#include "tools/solvers/tool_inputs.h"

namespace fl {

const std::vector<ToolField> energyFields = {
    {"k_el", "Elpris", "kr/kWh", "2,50", Quantity::EnergyPrice},
    {"P1w", "Effekt før (fx gammel pære)", "W", "60", Quantity::PowerOrZero},
    {"P2w", "Effekt efter (fx LED)", "W", "8", Quantity::PowerOrZero},
    {"tt", "Brugstid pr. år", "h", "1500", Quantity::Duration},
    {"Inv", "Pris for det nye (investering)", "kr", "40", Quantity::Price},
};

namespace {

const char* const standard = "– standardformel";

struct Appliance {
    std::string shown;  // escaped
    std::string label;  // in the price bar
    double power = 0;   // W
    double energy = 0;  // kWh
    double price = 0;   // kr
};

struct EnergyRun {
    double price = 0;
    std::vector<Appliance> appliances;
    double totalEnergy = 0;
    double totalPrice = 0;
    std::vector<SheetStep> steps;
    std::string grid;
    bool exampleShown = false;
};

SheetStep standardStep(std::string title, std::string body)
{
    SheetStep step;
    step.title = std::move(title);
    step.ref = standard;
    step.body = std::move(body);
    return step;
}

std::string kwLine(double watts)
{
    return app::formatQuantity(watts, "W") + " = " + app::formatQuantity(watts / 1000, "kW");
}

// Letters (also æ, ø, å and the other multi-byte ones), digits, blanks and hyphens. Taken from
// the name as typed: the bar escapes its labels itself, and "&amp;" would leave "amp" behind.
std::string barLabel(const std::string& name)
{
    std::string label;
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (app::isLetter(c) || app::isDigit(c) || c == ' ' || c == '-' || byte >= 0x80) label += c;
    }
    return label;
}

// What is wrong with a filled row, "" when it can be worked with. A row with neither power nor
// hours is one the user has not filled in yet (a new row already holds 365 days); one with 0 W
// or 0 hours simply adds nothing. Fields are named by their column as the table heads it.
std::string rowProblem(const EnergyRow& row, double& power, double& hours, double& days)
{
    struct Field {
        const char* column;
        const char* unit;
        const std::string& text;
        double& value;
        Quantity quantity;
        const char* word;
    };
    Field fields[] = {{"Effekt [W]", "W", row.power, power, Quantity::PowerOrZero, "effekt"},
                      {"Timer pr. dag", "h", row.hours, hours, Quantity::HoursPerDay, "timer pr. dag"},
                      {"Dage", "dage", row.days, days, Quantity::Days, "dage"}};
    std::vector<std::string> missing, problems;
    for (Field& f : fields) {
        const app::QuantityReading r = app::readQuantity(f.text, f.unit);
        f.value = r.value;
        if (r.empty)
            missing.push_back(f.word);
        else if (!r.ok())
            problems.push_back(app::readingRefusal(r, f.column, app::htmlAttrEscape(r.typed)));
        else if (const std::string question = app::readingProblem(r, std::string("kolonnen ") + f.column, "");
                 !question.empty())
            problems.push_back(question);  // "1.000" may be 1 W or 1 000 W
        else
            problems.push_back(rangeRefusal(
                f.quantity, f.value, std::string(valueRange(f.quantity).noun) + " i kolonnen " + f.column, f.text));
    }
    if (missing.size() >= 2 && missing[0] == "effekt" && missing[1] == "timer pr. dag") return "";
    if (!missing.empty()) problems.insert(problems.begin(), "Udfyld " + app::joinStrings(missing, ", ") + ".");
    problems.erase(std::remove(problems.begin(), problems.end(), std::string()), problems.end());
    return app::joinStrings(problems, " ");
}

// The appliance rows that cannot be worked with, each named, or "" when all can.
std::string rowNotice(const std::vector<EnergyRow>& rows)
{
    std::vector<std::string> notices;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        double power = 0, hours = 0, days = 0;
        const std::string problem = rowProblem(rows[i], power, hours, days);
        if (problem.empty()) continue;
        const std::string name = app::trim(rows[i].name);
        notices.push_back("<b>" + (name.empty() ? "Række " + std::to_string(i + 1) : app::htmlEscape(name)) +
                          "</b>: " + problem);
    }
    if (notices.empty()) return "";
    return "Disse apparater kan ikke regnes med – ret dem, eller slet rækken:<br>" + app::joinStrings(notices, "<br>");
}

// The reading of the id's text, whatever became of it; a blank one for an id nothing was typed in.
const app::QuantityReading& readingIn(const ToolInputs& in, const std::string& id)
{
    static const app::QuantityReading blank = [] {
        app::QuantityReading r;
        r.empty = true;
        return r;
    }();
    if (const auto read = in.readings.find(id); read != in.readings.end()) return read->second;
    if (const auto unread = in.unreadReadings.find(id); unread != in.unreadReadings.end()) return unread->second;
    return blank;
}

// Why the price cannot be worked with: none typed, or the text quoted with what is wrong with it.
std::string priceRefusal(const app::QuantityReading& r)
{
    if (r.empty) return "Skriv elprisen i kr/kWh.";
    if (!r.ok()) return app::readingRefusal(r, "elprisen", app::htmlAttrEscape(r.typed));
    return rangeRefusal(*fieldOf(energyFields, energyPriceId).quantity, r.value, "Elprisen", r.typed);
}

// What the comparison cannot use, each field named in the table's order, or "". A blank field
// leaves the comparison out; one that cannot be read or is out of its range is said.
std::string compareRefusal(const ToolInputs& in)
{
    std::vector<std::string> refusals;
    for (const ToolField& f : energyFields) {
        if (f.id == energyPriceId) continue;
        const app::QuantityReading& r = readingIn(in, f.id);
        if (!r.empty && !r.ok()) {
            refusals.push_back(app::readingRefusal(r, app::htmlValueSpan(f.id), app::htmlAttrEscape(r.typed)));
            continue;
        }
        // "1.500" hours may be 1,5 or 1 500: asked, never computed with either.
        if (const std::string question = app::readingProblem(r, app::htmlValueSpan(f.id), ""); !question.empty()) {
            refusals.push_back(question);
            continue;
        }
        if (!r.ok() || !f.quantity) continue;
        // The investment is a price of its own: "Investeringen", not "Prisen Inv".
        const std::string label = f.id == "Inv" ? "Investeringen" : fieldLabel(*f.quantity, f.id);
        const std::string refusal = rangeRefusal(*f.quantity, r.value, label, r.typed);
        if (!refusal.empty()) refusals.push_back(refusal);
    }
    return app::joinStrings(refusals, " ");
}

void addAppliance(EnergyRun& run, const EnergyRow& row, double power, double hours, double days)
{
    VarMap vars{{"P", power / 1000}, {"h", hours}, {"d", days}, {"k_el", run.price}};
    const Calc energy = calcWithSteps("E", "P*h*d", vars, "kWh");
    const Calc price = calcWithSteps("Pris", "E*k_el", vars, "kr");
    // The worked example is the first appliance that adds something: not a 0 W row.
    if (!run.exampleShown && energy.value > 0) {
        run.exampleShown = true;
        const std::string example = app::htmlEscape(row.name.empty() ? "apparat" : row.name);
        run.steps.push_back(
            standardStep("Eksempel – " + example + ": energi over perioden (E = P · timer pr. dag · dage), P i kW",
                         "<p class=\"hint0\">" + kwLine(power) + "</p>" + energy.html));
        run.steps.push_back(standardStep("Pris (Pris = E · elpris)", price.html));
    }
    run.totalEnergy += energy.value;
    run.totalPrice += price.value;
    const std::string name = row.name.empty() ? "–" : row.name;
    run.appliances.push_back({app::htmlEscape(name), barLabel(name), power, energy.value, price.value});
}

std::string applianceTable(const EnergyRun& run)
{
    std::string html = "<div class=\"tbl\"><table><tr><th>Apparat</th><th>Effekt</th><th>Energi</th><th>Pris</th></tr>";
    for (const Appliance& a : run.appliances)
        html += "<tr><td>" + a.shown + "</td><td>" + app::formatQuantity(a.power, "W") + "</td><td>" +
                app::formatQuantity(a.energy, "kWh") + "</td><td>" + app::formatQuantity(a.price, "kr") + "</td></tr>";
    return html + "<tr class=\"calc\"><td><b>I alt</b></td><td></td><td><b>" +
           app::formatQuantity(run.totalEnergy, "kWh") + "</b></td><td><b>" +
           app::formatQuantity(run.totalPrice, "kr") + "</b></td></tr></table></div>";
}

void addComparison(EnergyRun& run, const ToolInputs& in)
{
    const double p1 = inputOr(in, "P1w");
    const double p2 = inputOr(in, "P2w");
    const double t = inputOr(in, "tt");
    if (!std::isfinite(p1) || !std::isfinite(p2) || !std::isfinite(t)) return;
    VarMap vars{{"P1", p1 / 1000}, {"P2", p2 / 1000}, {"t", t}, {"k_el", run.price}};
    const Calc saving = calcWithSteps("B", "(P1-P2)*t*k_el", vars, "kr");
    run.steps.push_back(standardStep("Besparelse pr. år ((P<sub>1</sub> − P<sub>2</sub>) · t · elpris)",
                                     "<p class=\"hint0\">" + kwLine(p1) + " og " + kwLine(p2) + "</p>" + saving.html));
    std::vector<ResultRow> rows{
        ResultRow("<span>Besparelse pr. år</span>", saving.value, "kr", true),
        ResultRow("<span>Sparet energi pr. år</span>", (vars.at("P1") - vars.at("P2")) * t, "kWh", true),
    };
    const double investment = inputOr(in, "Inv");
    if (std::isfinite(investment) && saving.value > 0) {
        vars["Inv"] = investment;
        const Calc payback = calcWithSteps("T_tb", "Inv/B", vars, "år");
        run.steps.push_back(standardStep("Tilbagebetalingstid (investering / besparelse pr. år)", payback.html));
        rows.emplace_back("<span>Tilbagebetalingstid</span>", payback.value, "år", true);
    }
    run.grid = app::htmlKvGrid(rows);
}

SheetText sheetHtml(const EnergyRun& run)
{
    std::vector<std::pair<std::string, double>> parts;
    for (const Appliance& a : run.appliances) parts.emplace_back(a.label, a.price);
    CalcSheet sheet;
    sheet.kind = "Energi og pris";
    sheet.heading = "Energiforbrug og pris";
    sheet.facit = "<span class=\"big\">" + app::formatQuantity(run.totalPrice, "kr") +
                  "</span> <span class=\"crumb\">i alt for " + app::formatQuantity(run.totalEnergy, "kWh") + "</span>";
    sheet.steps = run.steps;
    sheet.results = applianceTable(run) + run.grid;
    sheet.figure = figSegBar(parts, "kr", "Fordeling af prisen");
    return "<div class=\"result\">" + app::htmlSheetCard("ensheet", sheet) + "</div>";
}

}  // namespace

void energySolve(ToolOut& out, const std::map<std::string, std::string>& fields, const std::vector<EnergyRow>& rows)
{
    DescriberScope names(describeFn({{"E", "energiforbruget"},
                                     {"Pris", "prisen for energien"},
                                     {"B", "besparelsen pr. år"},
                                     {"T_tb", "tilbagebetalingstiden"}}));
    out = ToolOut();
    out.kind = "Energi og pris";
    const ToolInputs in = readFields(fields, energyFields);
    EnergyRun run;
    // "2.500" may be 2,5 kr or 2 500 kr: asked before anything is computed.
    const app::QuantityReading& price = readingIn(in, energyPriceId);
    if (price.ok() && price.readsTwoWays()) {
        out.message = app::htmlMessageBox(app::readingProblem(price, app::htmlValueSpan(energyPriceId), ""), true);
        return;
    }
    run.price = price.value;
    if (!(run.price > 0)) {
        out.message = app::htmlMessageBox(priceRefusal(price), true);
        return;
    }
    for (const std::string& refusal : {rowNotice(rows), compareRefusal(in)})
        if (!refusal.empty()) {
            out.message = app::htmlMessageBox(refusal, true);
            return;
        }
    try {
        for (const EnergyRow& row : rows) {
            double power = 0, hours = 0, days = 0;
            if (rowProblem(row, power, hours, days).empty() && std::isfinite(power))
                addAppliance(run, row, power, hours, days);
        }
        if (run.appliances.empty()) {
            out.message = app::htmlMessageBox("Udfyld mindst ét apparat med effekt, timer og dage.", true);
            return;
        }
        addComparison(run, in);
        out.sheet = sheetHtml(run);
    } catch (const std::exception& e) {
        failWith(out, e);
        return;
    }
    out.ok = true;
}

}  // namespace fl
