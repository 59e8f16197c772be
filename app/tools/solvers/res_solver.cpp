#include "tools/solvers/res_solver.h"

#include "engine/reading_question.h"
#include "core/format.h"
#include "core/html.h"
#include "core/sheet_card.h"
#include "core/strings.h"
#include "core/symbols.h"
#include "core/value_input.h"
#include "engine/calc_steps.h"
#include "engine/eval_input.h"
#include "figures/series_parallel.h"
#include "core/value_ranges.h"
#include "tools/solvers/solver_helpers.h"
#include "tools/solvers/tool_inputs.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <utility>
#include <vector>

namespace fl {

const std::vector<ToolField> resFields = {
    {"R", "Modstandenes værdier", "Ω", "", Quantity::Resistance},
    {"U", "Samlet spænding (valgfri – giver strømme og effekter)", "V", "", Quantity::VoltageOrZero},
};

namespace {

// The unit and the range of each value of the list.
const std::string& listUnit()
{
    return fieldOf(resFields, "R").unit;
}

Quantity listRange()
{
    return *fieldOf(resFields, "R").quantity;
}

constexpr std::size_t maxDrawn = 8;  // more resistors than this do not fit the drawing

bool endsToken(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

struct TypedResistor {
    std::string text;
    app::QuantityReading reading;  // in Ω
};

// The list as typed: its values, or the questions of the digit groups it may hold.
struct TypedList {
    std::string text;  // trimmed
    std::vector<TypedResistor> values;
    std::vector<std::string> questions;  // "4 700 kan betyde …"; the values are not used then
};

// Whether a piece of the list may be the unit or prefix of the value before it ("4,7 kΩ").
bool belongsToPrevious(const std::string& piece)
{
    const char c = piece[0];
    return !app::isDigit(c) && c != '+' && c != '-' && c != '.' && c != ',' && c != '(' &&
           piece.rfind("\u2212", 0) != 0;
}

// The values of a stretch with blanks between them, a unit kept with the value before it.
std::vector<std::string> splitAtBlanks(const std::string& text)
{
    std::vector<std::string> pieces;
    std::string token;
    auto flush = [&] {
        const std::string t = app::trim(token);
        token.clear();
        if (t.empty()) return;
        const std::string joined = pieces.empty() ? std::string() : pieces.back() + " " + t;
        const app::QuantityReading both = app::readQuantity(joined, listUnit());
        if (!pieces.empty() && belongsToPrevious(t) && (both.ok() || !both.otherUnit.empty()))
            pieces.back() = joined;
        else
            pieces.push_back(t);
    };
    for (char c : text) {
        if (endsToken(c))
            flush();
        else
            token += c;
    }
    flush();
    return pieces;
}

bool allDigits(const std::string& s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return app::isDigit(c); });
}

// Whether a piece opens with a group of exactly three digits ("700", "700 Ω", "000").
bool opensWithThreeDigits(const std::string& piece)
{
    return piece.size() >= 3 && allDigits(piece.substr(0, 3)) && (piece.size() == 3 || !app::isDigit(piece[3]));
}

std::string countWord(std::size_t n)
{
    static const char* const words[] = {"", "én", "to", "tre", "fire", "fem", "seks", "syv", "otte", "ni"};
    return n < std::size(words) ? words[n] : std::to_string(n);
}

// "4 700 kan betyde én modstand på 4700 eller to på 4 og 700 – skriv 4700 eller 4; 700."
std::string groupQuestion(const std::vector<std::string>& run)
{
    std::string joined, split, each;
    for (std::size_t k = 0; k < run.size(); ++k) {
        const std::string piece = app::htmlAttrEscape(run[k]);
        joined += piece;
        split += (k ? "; " : "") + piece;
        each += (k == 0 ? "" : k + 1 == run.size() ? " og " : ", ") + piece;
    }
    std::vector<std::string> escaped;
    for (const std::string& piece : run) escaped.push_back(app::htmlAttrEscape(piece));
    return app::joinStrings(escaped, " ") + " kan betyde én modstand på " + joined + " eller " + countWord(run.size()) +
           " på " + each + " – skriv " + joined + " eller " + split + ".";
}

// Where blanks separate the values, a short group before a group of three ("4 700") or a group of
// three that opens with 0 ("47 000") is how thousands are written, as the reader joins them in any
// other field: the pieces from at on that read two ways, or none. A list of three-digit values
// ("100 220 470") is a list.
std::vector<std::string> digitGroupRun(const std::vector<std::string>& pieces, std::size_t at)
{
    if (!allDigits(pieces[at]) || pieces[at].size() > 3) return {};
    std::vector<std::string> run{pieces[at]};
    bool thousands = pieces[at].size() < 3;
    std::string text = pieces[at];
    for (std::size_t k = at + 1; k < pieces.size() && allDigits(run.back()) && opensWithThreeDigits(pieces[k]); ++k) {
        if (!app::readQuantity(text + " " + pieces[k], listUnit()).ok()) break;
        text += " " + pieces[k];
        run.push_back(pieces[k]);
        thousands = thousands || pieces[k][0] == '0';
    }
    return run.size() > 1 && thousands ? run : std::vector<std::string>{};
}

// The typed values in order. Where ";" separates them, a value is all between two of them, blanks
// inside it between digit groups ("4 700; 100" is 4 700 and 100); a stretch that is no one value
// ("4,7 kΩ 1 kohm") is split at its blanks as a list without ";" is.
TypedList readResistors(const std::string& text)
{
    TypedList list;
    list.text = app::trim(text);
    const bool semicolons = text.find(';') != std::string::npos;
    std::vector<std::string> stretches;
    for (std::size_t from = 0;;) {
        const std::size_t end = text.find(';', from);
        stretches.push_back(text.substr(from, end == std::string::npos ? std::string::npos : end - from));
        if (end == std::string::npos) break;
        from = end + 1;
    }
    for (const std::string& stretch : stretches) {
        const std::string t = app::trim(stretch);
        if (t.empty()) continue;
        if (semicolons) {
            const app::QuantityReading whole = app::readQuantity(t, listUnit());
            if (whole.ok() || !whole.otherUnit.empty()) {
                list.values.push_back({t, whole});
                continue;
            }
        }
        const std::vector<std::string> pieces = splitAtBlanks(t);
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            const std::vector<std::string> run = digitGroupRun(pieces, k);
            if (!run.empty()) {
                list.questions.push_back(groupQuestion(run));
                k += run.size() - 1;
                continue;
            }
            list.values.push_back({pieces[k], app::readQuantity(pieces[k], listUnit())});
        }
    }
    return list;
}

// A value of the list that is no value at all, named by its place and quoted with the whole list:
// "Jeg kan ikke læse R2 (du skrev 1 k, 1 k – k, er ingen værdi; skriv værdierne adskilt af
// mellemrum eller semikolon)."
std::string unreadValue(const TypedList& list, const TypedResistor& r, const std::string& symbol)
{
    std::string note = app::unreadNote(r.reading);
    if (note.empty()) {
        note = " – " + app::htmlAttrEscape(r.text) + " er ingen værdi";
        // "1 k, 1 k" and "100 Ω + 220 Ω": the values written as a person lists or adds them.
        if (r.text.find_first_of(",+") != std::string::npos)
            note += "; skriv værdierne adskilt af mellemrum eller semikolon";
    }
    return "Jeg kan ikke læse " + app::htmlValueSpan(symbol) + " (du skrev " + app::htmlAttrEscape(list.text) + note +
           ").";
}

// Each typed value that is no resistance, named by its place in the list: R2 is the second.
std::string listRefusal(const TypedList& list)
{
    if (!list.questions.empty()) return app::joinStrings(list.questions, " ");
    const std::vector<TypedResistor>& typed = list.values;
    if (typed.empty()) return "Skriv mindst én gyldig modstandsværdi (større end 0).";
    std::vector<std::string> refusals;
    for (std::size_t k = 0; k < typed.size(); ++k) {
        const std::string symbol = "R" + std::to_string(k + 1);
        const TypedResistor& r = typed[k];
        const bool unread = !r.reading.ok() && !r.reading.tooLong && r.reading.otherUnit.empty();
        if (unread && r.text != list.text)
            refusals.push_back(unreadValue(list, r, symbol));
        else if (const std::string problem =
                     app::readingProblem(r.reading, app::htmlValueSpan(symbol), app::htmlAttrEscape(r.text));
                 !problem.empty())
            refusals.push_back(problem);
        else if (!inRange(listRange(), r.reading.value))
            refusals.push_back(rangeRefusal(listRange(), r.reading.value, fieldLabel(listRange(), symbol), r.text));
    }
    return app::joinStrings(refusals, " ");
}

std::string name(char letter, std::size_t k)
{
    return std::string(1, letter) + std::to_string(k);
}

// letter1 + letter2 + … + lettern
std::string sumOf(char letter, std::size_t n, const char* prefix = "")
{
    std::string out;
    for (std::size_t k = 1; k <= n; ++k) {
        if (k > 1) out += "+";
        out += prefix + name(letter, k);
    }
    return out;
}

struct Run {
    VarMap vars;
    std::vector<app::PlainStep> sections;
    std::size_t n = 0;
    bool series = true;
};

void totalResistance(Run& run)
{
    const std::string formula = run.series ? sumOf('R', run.n) : "1/(" + sumOf('R', run.n, "1/") + ")";
    const Calc rt = calcWithSteps("Rt", formula, run.vars, "Ω");
    run.sections.emplace_back(
        run.series ? "Serie: modstandene lægges sammen (s. 3)" : "Parallel: 1/R = 1/R₁ + 1/R₂ + … (s. 4)", rt.html);
}

void partValues(Run& run)
{
    std::string html;
    for (std::size_t k = 1; k <= run.n; ++k) {
        const std::string r = name('R', k), u = name('U', k), i = name('I', k);
        if (run.series) {
            html += calcWithSteps(u, "It*" + r, run.vars, "V").html;
            run.vars[i] = run.vars.at("It");
        } else {
            html += calcWithSteps(i, "U/" + r, run.vars, "A").html;
            run.vars[u] = run.vars.at("U");
        }
        run.vars[name('P', k)] = run.vars.at(u) * run.vars.at(i);
    }
    run.sections.emplace_back(run.series ? "Spænding over hver modstand – I er den samme overalt i serie"
                                         : "Strøm gennem hver modstand – U er den samme over alle grene",
                              html);
}

void kirchhoffCheck(Run& run)
{
    VarMap copy = run.vars;
    const Calc sum = run.series ? calcWithSteps("U", sumOf('U', run.n), copy, "V")
                                : calcWithSteps("It", sumOf('I', run.n), copy, "A");
    run.sections.emplace_back(run.series ? "Kontrol – Kirchhoffs 2. lov" : "Kontrol – Kirchhoffs 1. lov",
                              sum.html + "<p class=\"ok\">✓ Passer</p>");
}

std::string partTable(const Run& run)
{
    std::string out =
        "<div class=\"tbl\"><table><tr><th>Modstand</th><th>R [Ω]</th><th>U [V]</th>"
        "<th>I [A]</th><th>P [W]</th></tr>";
    for (std::size_t k = 1; k <= run.n; ++k) {
        out += "<tr><td>" + app::htmlValueSpan(name('R', k)) + "</td>";
        for (char letter : {'R', 'U', 'I', 'P'})
            out += "<td>" + app::formatNumber(run.vars.at(name(letter, k)), 5) + "</td>";
        out += "</tr>";
    }
    return out + "</table></div>";
}

std::string drawing(const Run& run, bool hasVoltage)
{
    if (run.n > maxDrawn) return "";
    std::vector<SchematicItem> items;
    for (std::size_t k = 1; k <= run.n; ++k) {
        const std::string r = name('R', k);
        std::string second;
        if (hasVoltage)
            second = run.series ? app::svgQuantityLabel(name('U', k), run.vars.at(name('U', k)), "V")
                                : app::svgQuantityLabel(name('I', k), run.vars.at(name('I', k)), "A");
        items.push_back({app::svgQuantityLabel(r, run.vars.at(r), "Ω"), second, "", "mut"});
    }
    const double rt = run.vars.at("Rt");
    const auto value = [&](const char* key) {
        const auto found = run.vars.find(key);
        return found == run.vars.end() ? std::numeric_limits<double>::quiet_NaN() : found->second;
    };
    const SchematicLabel u{app::svgQuantityLabel("U", value("U"), "V"), ""};
    const SchematicLabel it{app::svgQuantityLabel("It", value("It"), "A"), "hl"};
    const SchematicLabel rtLabel{app::svgQuantityLabel("Rt", rt, "Ω"), "hl"};
    const std::string caption = std::string(run.series ? "Serieforbindelse – " : "Parallelforbindelse – ") +
                                app::htmlValueSpan("Rt") + " = " + app::formatQuantity(rt, "Ω");
    const SchematicLabel* uPtr = hasVoltage ? &u : nullptr;
    const SchematicLabel* itPtr = hasVoltage ? &it : nullptr;
    return run.series ? drawSeries(items, uPtr, itPtr, caption) : drawParallel(items, uPtr, &rtLabel, itPtr, caption);
}

ToolOut solve(const std::vector<double>& resistors, double voltage, bool series)
{
    Run run;
    run.n = resistors.size();
    run.series = series;
    for (std::size_t k = 1; k <= run.n; ++k) run.vars[name('R', k)] = resistors[k - 1];

    totalResistance(run);
    const bool hasVoltage = std::isfinite(voltage);
    std::string table;
    if (hasVoltage) {
        run.vars["U"] = voltage;
        run.sections.emplace_back("Samlet strøm – Ohms lov (s. 3)", calcWithSteps("It", "U/Rt", run.vars, "A").html);
        run.sections.emplace_back("Samlet effekt – effektloven (s. 3)",
                                  calcWithSteps("Pt", "U*It", run.vars, "W").html);
        partValues(run);
        kirchhoffCheck(run);
        table = partTable(run);
    }
    const double rt = run.vars.at("Rt");
    ToolOut out;
    out.sheet =
        "<div class=\"result\"><div class=\"spoiler\"><div class=\"facit\"><span class=\"k\">FACIT</span> "
        "<span class=\"big\">" +
        app::htmlValueSpan("Rt") + " = " + app::formatQuantity(rt, "Ω") + "</span>" + app::htmlCrumbEquals(rt, "Ω") +
        "</div>" + drawing(run, hasVoltage) + table + "</div>" + app::htmlSteps(run.sections) + "</div>";
    out.values.emplace_back("Rt", rt, "Ω");
    out.ok = true;
    return out;
}

}  // namespace

ToolOut resSolve(const std::map<std::string, std::string>& fields, bool series)
{
    DescriberScope describer(describeFn({{"Rt", "den samlede modstand"},
                                         {"It", "den samlede strøm"},
                                         {"Pt", "den samlede effekt"},
                                         {"U", "spændingen"},
                                         {"I", "strømmen"},
                                         {"P", "effekten"}}));
    ToolOut out;
    const auto list = fields.find("R");
    const TypedList typed = readResistors(list == fields.end() ? std::string() : list->second);
    if (const std::string refusal = listRefusal(typed); !refusal.empty()) {
        out.message = app::htmlMessageBox(refusal, true);
        return out;
    }
    std::vector<double> resistors;
    for (const TypedResistor& r : typed.values) resistors.push_back(r.reading.value);
    // Every other field by its row. A blank voltage is none given; 0 V is a given voltage.
    std::map<std::string, std::string> others = fields;
    others.erase("R");
    const ToolInputs u = readFields(others, resFields);
    out.message = refuseTyped(u, fieldRanges(resFields));
    if (!out.message.empty()) return out;
    // Values near the largest double can overflow a sum or a power; that is a message, not a crash.
    try {
        return solve(resistors, inputOr(u, "U"), series);
    } catch (const std::exception& e) {
        out.message = app::htmlFailureBox(e.what());
        return out;
    }
}

}  // namespace fl
