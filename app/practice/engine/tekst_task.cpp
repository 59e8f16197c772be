#include "practice/engine/tekst_task.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <random>
#include <stdexcept>

#include "core/agreement.h"
#include "core/format.h"
#include "core/symbols.h"
#include "core/html.h"
#include "core/registries.h"
#include "engine/calc_steps.h"
#include "formulas/examples.h"
#include "formulas/lookups.h"
#include "practice/engine/check_answer.h"

namespace fl {

const std::vector<TekstKind>& textTaskRegistry()
{
    // A function-local static: the first call from either thread builds it exactly once.
    static const std::vector<TekstKind> kinds = {
        {"kedel", "Elkedel", makeKedel},
        {"kabel", "Kabel til carport", makeKabel},
        {"spole", "Spole med tab", makeSpole},
        {"komp", "Kompensering af en motor", makeKomp},
        {"varme3", "Trefaset varmelegeme", makeVarme3},
        {"motor", "Motorens mærkeplade", makeMotor},
        {"rc", "Modstand og kondensator i serie", makeRc},
        {"trafo", "Transformer til lamper", makeTrafo},
    };
    return kinds;
}

bool anyTextKindOpen(const std::function<bool(const std::string&)>& keyOpen)
{
    const auto& kinds = textTaskRegistry();
    return std::any_of(kinds.begin(), kinds.end(), [&](const TekstKind& kind) { return keyOpen("tekst:" + kind.id); });
}

const TekstKind* findTextKind(const std::string& id)
{
    for (const auto& kind : textTaskRegistry())
        if (kind.id == id) return &kind;
    return nullptr;
}

namespace {

// The kinds the topic asks for; any open kind when it names none that is open.
std::vector<const TekstKind*> candidateKinds(const std::string& topic,
                                             const std::function<bool(const std::string&)>& keyOpen)
{
    const auto isKindOpen = [&](const TekstKind& kind) { return keyOpen("tekst:" + kind.id); };
    std::vector<const TekstKind*> chosen;
    for (const auto& kind : textTaskRegistry())
        if ((topic.empty() || topic == "alle" || topic == kind.id) && isKindOpen(kind)) chosen.push_back(&kind);
    if (!chosen.empty()) return chosen;
    for (const auto& kind : textTaskRegistry())
        if (isKindOpen(kind)) chosen.push_back(&kind);
    return chosen;
}

// The result row in microfarad that closes a farad part's solution.
std::string microfaradLine(double farad)
{
    EqStep row;
    row.right = "= <b>" + app::formatQuantity(farad * 1e6, "µF") + "</b>";
    row.noEquals = true;
    return app::htmlEquationTable({row});
}

TekstPart solvePart(const TekstPart& raw, std::size_t index, VarMap& values)
{
    static const char letters[] = "abcdefgh";
    if (index >= 8) throw std::runtime_error("for mange delspørgsmål");
    TekstPart part = raw;
    // The kinds write formula names as typed ("U_P"); the student reads them subscripted.
    part.question = app::subscriptMarkup(part.question);
    part.hint = app::subscriptMarkup(part.hint);
    const std::string lead =
        part.extraHint ? "<p class=\"hint0\">" + app::subscriptMarkup(part.extraHint(values)) + "</p>" : "";
    const bool turns = part.count();
    const Calc calc = calcWithSteps(part.name, part.expression, values, turns ? "" : part.unit);
    if (!std::isfinite(calc.value) || calc.value <= 0) throw std::runtime_error("ugyldigt");
    part.letter = std::string(1, letters[index]);
    part.value = calc.value;
    // A count is whole: the story is drawn so, and what the division leaves over is its noise.
    if (turns) {
        part.value = std::round(calc.value);
        if (part.value < 1 || !equalToLastDigits(calc.value, part.value))
            throw std::runtime_error("ikke et helt antal");
    }
    const bool farad = part.unit == "F";
    part.scale = farad ? 1e-6 : 1.0;
    part.shownUnit = farad ? "µF" : part.unit;
    part.solutionHtml = lead + calc.html + (farad ? microfaradLine(calc.value) : "");
    return part;
}

}  // namespace

std::vector<TekstPart> solveTextParts(const TekstGen& gen)
{
    VarMap values(gen.values.begin(), gen.values.end());
    std::vector<TekstPart> parts;
    for (std::size_t i = 0; i < gen.parts.size(); ++i) {
        parts.push_back(solvePart(gen.parts[i], i, values));
        // An answer that a value of the story would pass for is drawn again.
        if (answerCopiesGiven(parts.back().value, gen.givens)) throw std::runtime_error("svaret står i teksten");
    }
    return parts;
}

TekstTask makeTextTask(const std::string& topic)
{
    return makeTextTask(topic, isKeyOpen);
}

TekstTask makeTextTask(const std::string& topic, const std::function<bool(const std::string&)>& keyOpen)
{
    const auto candidates = candidateKinds(topic, keyOpen);
    if (candidates.empty()) return {};  // every kind switched off: nothing may be served
    for (int attempt = 0; attempt < 30; ++attempt) {
        std::uniform_int_distribution<std::int64_t> index(0, static_cast<std::int64_t>(candidates.size()) - 1);
        const TekstKind& kind = *candidates[static_cast<std::size_t>(index(rng()))];
        TekstGen gen = kind.make();  // a failing generator is a fault and reaches the caller
        try {
            TekstTask task;
            task.parts = solveTextParts(gen);
            task.id = kind.id;
            task.title = kind.title;
            task.story = std::move(gen.story);
            task.givens = std::move(gen.givens);
            task.ok = true;
            return task;
        } catch (const std::exception&) {
            // a draw the parts cannot live with: draw again
        }
    }
    return {};
}

SheetText solutionCardHtml(const TekstTask& task)
{
    SheetText html = "<div class=\"card\"><h3 class=\"sh\">Løsning – " + task.title + "</h3><div class=\"known\">";
    for (const auto& g : task.givens) {
        const bool farad = g.unit == "F";
        html += "<div>" + app::htmlValueSpan(g.name) + " = " +
                app::formatQuantity(farad ? g.value * 1e6 : g.value, farad ? "µF" : g.unit) + "</div>";
    }
    html += "</div><div class=\"steps\">";
    for (const auto& p : task.parts) html.addStep(StepKind::worked, p.letter, p.question, p.solutionHtml);
    return html + "</div></div>";
}

}  // namespace fl
