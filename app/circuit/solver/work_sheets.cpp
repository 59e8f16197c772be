/*
 * Turns the outcome of a solve into Danish HTML cards. Both builders solve first, then append
 * pieces in reading order to a card that the heading helper leaves open, so each return after the
 * heading has to close it. The procedure walks the solved steps in order and carries a record of
 * where names came from, which lets a step point back to an earlier one. The exercise takes only
 * the given lines, the message and whether there are steps, and prints none of the solved values.
 */
#include "circuit/solver/work_sheets.h"

#include <cmath>
#include <map>
#include <set>

#include "circuit/model/circuit.h"
#include "circuit/model/circuit_draw.h"
#include "circuit/sheets/missing_hints.h"
#include "circuit/solver/rule_hints.h"
#include "circuit/solver/solve.h"
#include "circuit/solver/trial_table.h"
#include "core/html.h"
#include "core/registries.h"
#include "core/sheet_card.h"
#include "core/step_body.h"
#include "core/strings.h"
#include "core/symbols.h"

namespace fl {

namespace {

// Leaves the outer card div open for the caller to close. The kind brings its own trailing
// separator: "Opgaveark · " with ac set gives "Opgaveark · Vekselstrøm · " followed by today's
// date.
std::string sheetHead(const std::string& kind, const std::string& heading, bool ac)
{
    return "<div class=\"card sheet\" id=\"sheet\"><div class=\"sheet-head\"><div class=\"crumb\">" + kind +
           (ac ? "Vekselstrøm" : "Jævnstrøm") + " · " + app::todayText() + "</div><h2>" + heading + "</h2></div>";
}

// The circuit as typed, without solved values.
std::string sheetFigure(const Circuit& circuit)
{
    double width = 0, height = 0;
    // Has to run before the size is worked out, since the drawing reports its natural width and
    // height through the last two arguments.
    const std::string svg = circuitSvg(circuit, nullptr, nullptr, nullptr, &width, &height);
    int w = 0, h = 0;
    sheetFigureSize(width, height, &w, &h);
    return "<p class=\"fig\">" + figureTag(svg, w, h) + "</p>";
}

// An empty list gives an empty string, so no heading stands over nothing. The lines are joined
// without a separator and must bring their own markup to stand apart.
std::string knownBlock(const std::string& heading, const std::vector<std::string>& lines)
{
    if (lines.empty()) return {};
    return "<h3 class=\"sh\">" + heading + "</h3><div class=\"known\">" + app::joinStrings(lines, "") + "</div>";
}

// Where each name of a step comes from: a step number, and whether that step found it by trying.
struct Sources {
    // A name that is absent here counts as given. When two steps find the same name, the later
    // number replaces the earlier one.
    std::map<std::string, int> foundIn;
    // Only changes the wording of a source; a name has no effect here unless it also has a step
    // number in the map above.
    std::set<std::string> tried;
};

// A step of the procedure: its title, what it finds, the rule that explains it and where each
// name it uses comes from.
void addProcedureStep(SheetText& html, const SheetStep& step, int n, bool ac, Sources* sources)
{
    std::string title;
    if (!step.found.empty()) title += "Find " + app::symbolHtml(step.found) + " – ";
    title += step.title;
    if (!step.ref.empty()) {
        // A reference that starts with a digit is taken as a page number, so "42" becomes
        // "(formelsamlingen s. 42)"; other references are shown as they stand.
        const bool page = step.ref[0] >= '0' && step.ref[0] <= '9';
        title += " <span class=\"crumb\">(" + std::string(page ? "formelsamlingen s. " : "") + step.ref + ")</span>";
    }
    // Built from the outline and not from the step's worked body, which holds the numbers put in
    // and the results that this sheet must not show.
    std::string body = outlineHtml(step.outline);
    // The writer of a step names its rule.
    const std::string why = ruleHintByKey(step.rule, ac);
    body += "<p class=\"hint0\"><b>Hvorfor:</b> " + why + "</p>";
    std::vector<std::string> names;
    for (const std::string& name : app::splitString(step.inputs, ',')) {
        if (name.empty()) continue;
        const auto it = sources->foundIn.find(name);
        // Stays in place for a name no earlier step has found, so the steps must arrive in the
        // order they build on each other.
        std::string source = "opgivet";
        if (it != sources->foundIn.end())
            source = (sources->tried.count(name) ? "fundet ved at prøve sig frem i trin " : "fra trin ") +
                     app::intToString(it->second);
        names.push_back(app::symbolHtml(name) + " <span class=\"crumb\">(" + source + ")</span>");
    }
    if (!names.empty())
        body += "<p class=\"hint0\"><b>Det skal du bruge:</b> " + app::joinStrings(names, ", ") + ".</p>";
    // Recorded only after the inputs are looked up. A step that both uses and finds a name then
    // cites the earlier source, not itself.
    if (!step.found.empty()) sources->foundIn[step.found] = n;
    html.addStep(StepKind::worked, app::intToString(n), std::move(title), std::move(body));
}

}  // namespace

// Caps the width at 720 and scales the height by the same factor: 1000 × 500 is shown at 720 ×
// 360, while 300 × 150 keeps its size. The width is rounded down and the height to the nearest
// whole number. A width of 0 gives 0 × 0 instead of a division by zero.
void sheetFigureSize(double width, double height, int* w, int* h)
{
    const double shown = std::min(std::floor(width), 720.0);
    *w = static_cast<int>(shown);
    *h = width > 0 ? static_cast<int>(std::lround(shown * height / width)) : 0;
}

SheetText procedureSheet(const Circuit& circuit)
{
    const bool ac = circuit.mode == CircuitMode::ac;
    const CircuitOut out = solveCircuitSteps(circuit);
    // Returns the message box alone. The card is not open yet, so there is no div to close.
    if (!out.message.empty()) return app::htmlMessageBox(out.message, true);
    SheetText html = sheetHead("Fremgangsmåde · ", "Sådan regner du kredsløbet", ac) + sheetFigure(circuit);
    html +=
        "<p class=\"hint0\">Her får du ikke tallene regnet ud. Du får formlerne i den rækkefølge, du skal bruge "
        "dem, og hvorfor. Regn selv hvert trin igennem på papir eller med lommeregneren – og brug \"Tegn et "
        "kredsløb\", hvis du vil have hele udregningen bagefter.</p>";
    html += knownBlock("Det du kender", out.givenLines);
    if (!out.missing.empty()) html += missingValueHints(circuit, out.missing, out.givenNames);
    // The step list is not open at this point, so only the card itself is closed.
    if (out.steps.empty())
        return html +
               app::htmlMessageBox(
                   "Programmet kunne ikke finde en fremgangsmåde ud fra de opgivne værdier – der "
                   "mangler nok en oplysning.",
                   true) +
               "</div>";
    if (out.severalSolutions)
        html += app::htmlMessageBox(
            "Bemærk: der kan være mere end én løsning, der passer med de opgivne tal. Tjek "
            "opgaven for, hvilken der er den rigtige.");
    // The scan test cuts the step list out between this div and the "Tjek dit resultat" heading,
    // so changing either string means changing the test as well.
    html += "<h3 class=\"sh\">Formlerne i den rækkefølge, du skal bruge dem</h3><div class=\"steps\">";
    Sources sources;
    int n = 0;
    for (const SheetStep& step : out.steps) {
        addProcedureStep(html, step, ++n, ac, &sources);
        // A trial step can settle several names at once, listed in the solve's searched names
        // rather than in the step's own found name. They are credited after the step is written,
        // so it does not cite itself. If the trial is step 2 and searched for R1, a later step
        // using R1 says "fundet ved at prøve sig frem i trin 2".
        if (step.title != kTrialStepTitle) continue;
        for (const std::string& name : out.searched) {
            sources.foundIn[name] = n;
            sources.tried.insert(name);
        }
    }
    html += "</div><h3 class=\"sh\">Tjek dit resultat</h3><p class=\"hint0\">";
    html += ac ? "Regn effekttrekanten igennem til sidst: S² skal give P² + Q², og cos φ = P/S skal passe med "
                 "vinklen fra impedanstrekanten. Grenstrømmene lagt sammen som vektorer skal give den samlede strøm."
               : "Brug Kirchhoffs love som kontrol: delspændingerne i en serie skal give kildespændingen, og "
                 "grenstrømmene i en parallel skal give den samlede strøm. Effekterne i komponenterne skal "
                 "tilsammen give den samlede effekt.";
    html += "</p>";
    // A solve that stopped partway can still have left steps, so they are shown and the warning
    // follows them.
    if (out.stopped)
        html += app::htmlMessageBox(
            "Bemærk: med de opgivne tal stoppede den fulde udregning undervejs, så tjek "
            "tallene, før du regner.",
            true);
    return html + "</div>";
}

// Unlike the procedure, a message from the solve does not end the sheet: it is shown under the
// figure, and the task and empty table still follow.
std::string exerciseSheet(const Circuit& circuit)
{
    const bool ac = circuit.mode == CircuitMode::ac;
    const CircuitOut out = solveCircuit(circuit);
    std::string html = sheetHead("Opgaveark · ", "Opgave: regn kredsløbet", ac) + sheetFigure(circuit);
    if (!out.message.empty()) html += app::htmlMessageBox(out.message, true);
    html += knownBlock("Det er opgivet", out.givenLines);
    static const std::vector<std::string> findAc = {"reaktanserne X<sub>L</sub> og X<sub>C</sub>",
                                                    "impedansen Z og vinklen φ", "strømmen I og strømmen i hver gren",
                                                    "spændingen over hver komponent", "effekterne P, Q og S og cos φ"};
    static const std::vector<std::string> findDc = {
        "den samlede modstand R<sub>tot</sub>", "strømmen I og strømmen i hver gren", "spændingen over hver komponent",
        "effekten P i hver komponent og i alt"};
    html += "<h3 class=\"sh\">Find</h3><ol>";
    // Both lists are static and of the same type, so the choice refers to one of them without
    // copying it.
    for (const std::string& item : ac ? findAc : findDc) html += "<li>" + item + "</li>";
    html +=
        "</ol><p class=\"hint0\">Skriv formlen først, sæt tallene ind, og husk enheden på resultatet. Tjek til "
        "sidst med Kirchhoffs love";
    html += ac ? " og effekttrekanten (S² = P² + Q²)." : ".";
    html +=
        "</p><h3 class=\"sh\">Din udregning</h3><table class=\"dataTable\"><tr><th style=\"width:22%\">Størrelse"
        "</th><th style=\"width:38%\">Formel</th><th>Tal ind og resultat</th></tr>";
    // Ten rows whatever the number of steps, so the table does not hint at the length of the
    // solution. The two non-breaking spaces with a break between them keep each row two lines high
    // for handwriting.
    for (int i = 0; i < 10; ++i) html += "<tr><td>&nbsp;<br>&nbsp;</td><td></td><td></td></tr>";
    html += "</table>";
    // Points to the full working only when the solve produced steps.
    if (!out.steps.empty())
        html +=
            "<p class=\"crumb\">Facit kan ses i \"Tegn et kredsløb\" (hele udregningen) eller trin for trin i "
            "\"Kredsløb – fremgangsmåde\".</p>";
    return html + "</div>";
}

}  // namespace fl
