/*
 * Puts together the HTML card for a solved circuit. kredsSheet first lets completeSheetValues fill
 * in totals that the solve left out, because the drawings, tables, control section and figures all
 * read the same value map afterwards. The AcLayout tells which completion applies, which sign a
 * reactance has and whether a stop already has its explanation. Notices, drawings, message boxes,
 * givens and steps come first; results, control and figures follow inside one spoiler. A value
 * that is missing or not finite counts as unknown throughout.
 */
#include "circuit/sheets/kreds_sheet.h"

#include "circuit/sheets/reactive_character.h"

#include <algorithm>
#include <cmath>

#include "core/math_constants.h"
#include "circuit/model/circuit_draw.h"
#include "circuit/model/names.h"
#include "circuit/model/var_names.h"
#include "circuit/sheets/ac_series_steps.h"
#include "circuit/sheets/missing_hints.h"
#include "circuit/sheets/reactive_character.h"
#include "circuit/sheets/sheet_checks.h"
#include "circuit/sheets/sheet_figures.h"
#include "core/format.h"
#include "core/html.h"
#include "core/registries.h"
#include "core/sheet_card.h"
#include "core/strings.h"

namespace fl {

namespace {

bool known(const VarMap& values, const std::string& name)
{
    // An empty name stands for a quantity the node does not have and is unknown too. Callers test
    // here before values[...], which would otherwise insert a 0 for a missing name.
    return !name.empty() && std::isfinite(valueOrNan(values, name));
}

// Totals of a series root; an unknown part of X_tot leaves X_tot unknown.
void completeSeries(const Circuit& circuit, VarMap& values)
{
    // The totals come as variable names, not numbers. An empty name means that the circuit has no
    // part of that sort, which is different from a name whose value is unknown.
    const AcSeriesTotals totals = acTotalsSteps(circuit);
    if (known(values, "I"))
        for (const CNodePtr& child : circuit.root->children)
            if (!isMeter(child) && !known(values, currentVarName(child))) values[currentVarName(child)] = values["I"];
    if (!known(values, "R_tot") && !totals.rName.empty() && known(values, totals.rName))
        values["R_tot"] = values[totals.rName];
    if (!known(values, "X_tot")) {
        // A sort that is absent counts as 0, so a circuit with coils alone still gets its total.
        // With X_L = 62.8 Ω and X_C = 31.8 Ω, X_tot is 31.0 Ω; it is negative when the capacitors
        // weigh more.
        const bool xlOk = totals.xlName.empty() || known(values, totals.xlName);
        const bool xcOk = totals.xcName.empty() || known(values, totals.xcName);
        if (xlOk && xcOk)
            values["X_tot"] = (totals.xlName.empty() ? 0 : values[totals.xlName]) -
                              (totals.xcName.empty() ? 0 : values[totals.xcName]);
    }
    // Reactances that cancel to the arithmetic's rounding leave no reactance.
    const double xl = totals.xlName.empty() ? 0 : valueOrNan(values, totals.xlName);
    // An unknown reactance is NaN here, so the finite tests below leave X_tot as it is. The
    // rounding is judged against the sum of both magnitudes, since the difference itself is close
    // to 0 at resonance and gives no scale.
    const double xc = totals.xcName.empty() ? 0 : valueOrNan(values, totals.xcName);
    if (known(values, "X_tot") && std::isfinite(xl) && std::isfinite(xc) &&
        cancels(values["X_tot"], std::fabs(xl) + std::fabs(xc)))
        values["X_tot"] = 0;
    // Without any resistance the total is a known 0, not an unknown.
    if (totals.rName.empty()) values["R_tot"] = 0;
}

void completeParallelRoot(VarMap& values, const CNodePtr& g)
{
    // The group comes from the layout, where it may be unset.
    if (!g) return;
    if (known(values, "U")) {
        // Parallel branches share the voltage U. A branch voltage already known is kept, but the
        // group's own is overwritten, because it is the same quantity as U.
        for (const CNodePtr& b : g->children)
            if (!known(values, voltageVarName(b))) values[voltageVarName(b)] = values["U"];
        values[voltageVarName(g)] = values["U"];
    }
    if (known(values, "I")) values[currentVarName(g)] = values["I"];
    if (known(values, "Z")) values["Z_" + g->name] = values["Z"];
    // Only the sign of s is used: it decides whether X_tot is positive (inductive) or negative
    // (capacitive). Ib already carries that sign, so the sum over branches serves only when Ib is
    // unknown.
    double s = 0;
    if (known(values, "Ib")) {
        s = values["Ib"];
    } else {
        for (const CNodePtr& b : g->children) {
            // A group's current may be partly active, so it cannot be added whole to the reactive
            // sum. With 2 A in a coil and 3 A in a capacitor, s = −1 and the circuit is
            // capacitive.
            if (b->isGroup || !known(values, currentVarName(b))) continue;
            if (b->kind == "L") s += values[currentVarName(b)];
            if (b->kind == "C") s -= values[currentVarName(b)];
        }
    }
    if (known(values, "Z") && known(values, "phi")) {
        // Turns the parallel circuit into its equivalent series pair. Z = 50 Ω with cos φ = 0.6 (φ
        // = 53.13°) gives R = 30 Ω and X = 40 Ω, or −40 Ω if s is negative. The sign must come
        // from s, because φ may be stored as a positive angle.
        const double z = values["Z"], phi = values["phi"];
        // cos φ as worked, where there is one: cos 90° in doubles would leave R a trace of Z.
        values["R_tot"] = z * (known(values, "cosphi") ? values["cosphi"] : std::cos(phi * fl::radiansPerDegree));
        values["X_tot"] = (s >= 0 ? 1 : -1) * z * std::sin(phi * fl::radiansPerDegree);
        values["R_" + g->name] = values["R_tot"];
        values["X_" + g->name] = values["X_tot"];
    }
}

// Every node but groups without members, and the meters (a meter with an inner resistance is a
// resistor of the solved circuit), pre-order.
std::vector<CNodePtr> resultRows(const Circuit& circuit)
{
    std::vector<CNodePtr> rows;
    forEachNode(circuit.root, [&](const CNodePtr& node) {
        // The return leaves out this one node only; it does not end the walk.
        if ((node->isGroup && node->children.empty()) || isMeter(node) || !node->origKind.empty()) return;
        rows.push_back(node);
    });
    return rows;
}

std::string drawings(const Circuit& circuit, const VarMap& values, const std::set<std::string>& givenNames)
{
    double w = 0, h = 0, w2 = 0, h2 = 0;
    // The same circuit twice, with values and without; the page shows one or the other depending
    // on the spoiler. Each call also reports the natural size of its drawing.
    const std::string full = circuitSvg(circuit, &values, &givenNames, nullptr, &w, &h);
    const std::string bare = circuitSvg(circuit, nullptr, nullptr, nullptr, &w2, &h2);
    // Never wider than 720, and never enlarged: a 900 × 450 drawing becomes 720 × 360.
    const int width = static_cast<int>(std::min(std::trunc(w), 720.0));
    const long height = w > 0 ? std::lround(width * h / w) : 0;
    // Scaled to the width of the first drawing, not its own, so that both versions are equally
    // wide when one replaces the other. A width of 0 gives height 0 instead of a division by zero.
    const long height2 = w2 > 0 ? std::lround(width * h2 / w2) : 0;
    const std::string first = figureTag(full, width, static_cast<int>(height));
    const std::string second = figureTag(bare, width, static_cast<int>(height2));
    return "<div class=\"spoiler\"><p class=\"fig\">" + first +
           "</p><p class=\"crumb center\">Blå værdier er fundet ved udregning</p></div>"
           "<div class=\"spoiler-alt\"><p class=\"fig\">" +
           second + "</p><p class=\"crumb center\">De udregnede værdier vises, når alle trin er vist</p></div>";
}

std::string dcTable(const CellContext& c)
{
    std::string out = "<div class=\"tbl\"><table><tr><th>Del</th><th>R</th><th>U</th><th>I</th><th>P</th></tr>";
    for (const CNodePtr& node : resultRows(c.circuit))
        out += "<tr><td>" + groupHeading(node) + "</td>" + valueCell(c, resistanceVarName(node), "Ω") +
               valueCell(c, voltageVarName(node), "V") + valueCell(c, currentVarName(node), "A") +
               valueCell(c, powerVarName(node), "W") + "</tr>";
    return out + "</table></div>";
}

std::string acGrid(const CellContext& c)
{
    static const std::pair<const char*, const char*> totals[] = {{"Z", "Ω"},   {"I", "A"}, {"U", "V"},   {"cosphi", ""},
                                                                 {"phi", "°"}, {"P", "W"}, {"Q", "VAr"}, {"S", "VA"}};
    std::vector<ResultRow> rows;
    // An unknown total gets no row at all. The last field is true for a value that was found and
    // false for one that was given.
    for (const auto& [name, unit] : totals)
        if (known(c.values, name)) rows.emplace_back(name, c.values.at(name), unit, !c.givenNames.count(name));
    return app::htmlKvGrid(rows);
}

std::string valueColumn(const CellContext& c, const CNodePtr& node)
{
    // A group has no component value of its own, so the column gets a dash. A kind without an
    // entry in kindUnits is shown without a unit.
    if (node->isGroup) return "<td class=\"mut\">—</td>";
    const auto unit = kindUnits.find(node->kind);
    return valueCell(c, node->name, unit == kindUnits.end() ? "" : unit->second);
}

std::string acPartsTable(const CellContext& c)
{
    std::string out =
        "<div class=\"tbl\"><table><tr><th>Del</th><th>Værdi</th><th>R</th><th>X</th><th>Z</th>"
        "<th>U</th><th>I</th></tr>";
    for (const CNodePtr& node : resultRows(c.circuit)) {
        // The root's reactance and impedance are stored as X_tot and Z, without its name as
        // suffix. A plain resistor is passed an empty name because it has no reactance.
        const bool root = node->id == "root";
        const std::string x = root ? "X_tot" : (!node->isGroup && node->kind == "R") ? "" : "X_" + node->name;
        out += "<tr><td>" + groupHeading(node) + "</td>" + valueColumn(c, node) +
               valueCell(c, ohmicVarName(node), "Ω") + signedValueCell(c, x, "Ω", node) +
               valueCell(c, root ? "Z" : impedanceVarName(node), "Ω") + valueCell(c, voltageVarName(node), "V") +
               valueCell(c, currentVarName(node), "A") + "</tr>";
    }
    return out +
           "</table></div><p class=\"crumb\">For grupper er R og X de ækvivalente værdier – gruppen virker som "
           "en modstand R i serie med en reaktans X. \"kap.\" betyder, at gruppen er kapacitiv (strømmen er før "
           "spændingen).</p>";
}

std::string branchPowerTable(const CellContext& c)
{
    // Branches qualify by having a known power. The root is kept out because its values have no
    // suffix; it gets the first row below instead. With no such branch the whole section is
    // dropped, even if the total P is known.
    std::vector<CNodePtr> branches;
    for (const CNodePtr& node : resultRows(c.circuit))
        if (node->id != "root" && known(c.values, "P_" + node->name)) branches.push_back(node);
    if (branches.empty()) return "";
    // The suffix picks whose values are read: "" gives cosphi, P and S of the whole circuit, "_R1"
    // gives cosphi_R1, P_R1 and S_R1.
    auto row = [&](const CNodePtr& node, const std::string& suffix) {
        return "<tr><td>" + groupHeading(node) + "</td>" + reactanceKindCell(c.values, c.signs, node) +
               valueCell(c, "cosphi" + suffix, "") + signedValueCell(c, "phi" + suffix, "°", nullptr) +
               valueCell(c, "P" + suffix, "W") + signedValueCell(c, "Q" + suffix, "VAr", nullptr) +
               valueCell(c, "S" + suffix, "VA") + "</tr>";
    };
    std::string out =
        "<h3 class=\"sh\">Effekt i hver gren</h3><div class=\"tbl\"><table><tr><th>Del</th><th></th>"
        "<th>cos φ</th><th>φ</th><th>P</th><th>Q</th><th>S</th></tr>";
    if (known(c.values, "P")) out += row(c.circuit.root, "");
    for (const CNodePtr& node : branches) out += row(node, "_" + node->name);
    return out +
           "</table></div><p class=\"crumb\">φ og Q står som positive tal. P lægges sammen gren for gren. Q "
           "også, men de kapacitive grenes Q trækkes fra de induktive. S kan ikke lægges sammen, fordi "
           "strømmene er faseforskudt.</p>";
}

}  // namespace

void completeSheetValues(const Circuit& circuit, VarMap& values, const AcLayout& layout)
{
    // Direct current is left untouched. A circuit that is neither a series one nor a worked
    // parallel group gets no totals here, only the ohmic check, which has to come last because it
    // reads the X_tot that the branches above may just have written.
    const bool ac = circuit.mode == CircuitMode::ac;
    if (ac && !layout.notSeries)
        completeSeries(circuit, values);
    else if (ac && layout.parallelRoot)
        completeParallelRoot(values, layout.group);
    // The whole circuit's reactance that counts as ohmic is written 0, as its φ and Q are.
    if (ac && known(values, "X_tot") && reactiveSign(circuit.root, values, layout.signs) == kOhmic) values["X_tot"] = 0;
}

SheetText kredsSheet(const Circuit& circuit, VarMap& values, const std::set<std::string>& givenNames,
                     const std::vector<std::string>& givenLines, const std::vector<SheetStep>& steps,
                     const std::vector<std::string>& missing, const std::vector<CalcStepEx>& conflicts, bool stopped,
                     const AcLayout& layout, const std::vector<std::string>& notices,
                     const std::vector<CalcStepEx>& roundings, const Circuit* drawn)
{
    const bool ac = circuit.mode == CircuitMode::ac;
    // 1. The totals the tables and figures read.
    completeSheetValues(circuit, values, layout);

    // 2. The card.
    SheetText out = std::string(
                        "<div class=\"card sheet\" id=\"sheet\"><div class=\"sheet-head\"><div "
                        "class=\"crumb\">Regneark · ") +
                    (ac ? "Vekselstrøm" : "Jævnstrøm") + " · " + app::todayText() +
                    "</div><h2>Udregning af kredsløbet</h2></div>";
    // Notices and the given lines are joined in unchanged, so they must arrive as finished HTML.
    out += app::joinStrings(notices, "");
    out += drawings(drawn ? *drawn : circuit, values, givenNames);
    // A cause from the layout goes before the general message, so a stop gets one box and not two.
    if (stopped && !layout.stopText.empty()) {
        out += app::htmlMessageBox(layout.stopText, false);
    } else if (stopped) {
        // Looks for zero values that explain the stop; if none is found the reader is asked to
        // check the input.
        const std::string causes = zeroValueCauses(circuit, values);
        out += app::htmlMessageBox("Udregningen stoppede, fordi tallene ikke giver et reelt svar. " +
                                       (causes.empty() ? std::string("Tjek de indtastede værdier.") : causes),
                                   true);
    }
    // A stop with its cause said needs no list of what it left unfound.
    if (!missing.empty() && layout.stopText.empty()) {
        std::vector<std::string> spans;
        for (const auto& name : missing) spans.push_back(app::htmlValueSpan(name));
        // After a stop no further value mends the sheet, so no value is asked for.
        out += app::htmlMessageBox("Disse kunne ikke findes ud fra de givne værdier: " + app::joinStrings(spans, ", ") +
                                   "." + (stopped ? "" : " " + missingValueHints(circuit, missing, givenNames)));
    }
    out += "<h3 class=\"sh\">Givet</h3><div class=\"known\">" + app::joinStrings(givenLines, "") + "</div>";
    out += app::htmlStepsWithSource(steps, true);

    // 3. Results.
    const CellContext cells{circuit, values, givenNames, layout.signs};
    // This spoiler stays open through the results, the control section and the figures, and closes
    // together with the card in the return. An early return in between would leave the markup
    // unbalanced.
    out += "<div class=\"spoiler\"><h3 class=\"sh\">Resultater</h3>";
    out += ac ? acGrid(cells) + acPartsTable(cells) + branchPowerTable(cells) : dcTable(cells);

    const std::string control = controlSection(circuit, values, conflicts, roundings, stopped, layout);
    // The heading stands even when nothing could be checked, with a sentence that says so; the
    // figures below lose their heading when there are none.
    out += "<h3 class=\"sh\">Kontrol</h3>" +
           (control.empty() ? "<p class=\"hint0\">Ingen kontrol mulig med de fundne værdier.</p>" : control);
    // 4. Figures.
    const std::string figures = sheetFigures(circuit, values, layout);
    if (!figures.empty()) out += "<h3 class=\"sh\">Grafik</h3>" + figures;
    return out + "</div></div>";
}

}  // namespace fl
