#include "practice/engine/check_answer.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

#include "core/format.h"
#include "core/html.h"
#include "core/math_constants.h"
#include "core/strings.h"
#include "core/value_input.h"
#include "engine/eval_input.h"
#include "engine/reading_question.h"

namespace fl {

namespace {

constexpr double kZeroTolerance = 1e-12;
// A right answer further off than this is shown beside the exact one.
constexpr double kRoundingNote = 0.005;

bool containsAny(const std::string& text, std::initializer_list<const char*> words)
{
    for (const char* w : words)
        if (app::contains(text, w)) return true;
    return false;
}

// The value of the last given with exactly this name; NaN when there is none.
double lastGiven(const Exercise& task, const std::string& name)
{
    double v = std::numeric_limits<double>::quiet_NaN();
    for (const auto& g : task.givens)
        if (g.name == name) v = g.value;
    return v;
}

struct TaskFlags {
    bool threePhase, cable, parallel, ac, motor, angular;
};

TaskFlags flagsOf(const Exercise& task)
{
    const std::string t = app::toLowerAscii(task.title + " " + task.questionHtml + " " + task.category);
    TaskFlags f{};
    f.threePhase = containsAny(t, {"trefase", "trefaset", "stjerne", "trekant", "u<sub>n</sub>", "netspænding"});
    f.cable = containsAny(t, {"kabel", "ledning", "spændingsfald"});
    f.parallel = containsAny(t, {"parallel"});
    f.ac = task.source == "Vekselstrøm" ||
           containsAny(t, {"vekselstrøm", "spole", "kondensator", "cos φ", "impedans", "reaktans", "kompensering"});
    f.motor = containsAny(t, {"motor", "omdrejningstal", "polpar", "slip", "moment"});
    f.angular = containsAny(t, {"vinkelfrekvens", "ω"});
    return f;
}

// The formula groups whose voltages and currents alternate.
const char* const alternatingGroups[] = {"Vekselstrøm", "Vekselspænding",     "Parallel vekselstrøm", "Kompensering",
                                         "Transformer", "Stjerne og trekant", "Trefaset effekt",      "Fejl",
                                         "Motorer",     "Installationstest"};

// Whether the task's voltages and currents alternate: an AC circuit, a formula of an AC group, a
// word problem (each is on the mains); a task of no known kind by its words.
bool alternating(const Exercise& task, const TaskFlags& flags)
{
    const std::string& key = task.category;
    if (app::startsWith(key, "circ:")) return app::startsWith(key, "circ:ac|");
    if (app::startsWith(key, "tekst:")) return true;
    if (app::startsWith(key, "sub:")) {
        const std::string group = key.substr(key.find('|') + 1);
        for (const char* g : alternatingGroups)
            if (group == g) return true;
        return false;
    }
    return flags.ac;
}

// Whether the unit is the volt or the ampere, with or without a prefix.
bool voltageOrCurrentUnit(const std::string& unit)
{
    if (unit.empty() || (unit.back() != 'V' && unit.back() != 'A')) return false;
    return unit.size() == 1 || app::prefixFactors.count(unit.substr(0, unit.size() - 1)) > 0;
}

// Whether a peak value taken for an effective one (or the other way) is a mistake the task can
// have: it asks an alternating voltage or current, or a power worked from one it gives.
bool peakValueMistakePossible(const Exercise& task, const TaskFlags& flags)
{
    if (!alternating(task, flags)) return false;
    if (voltageOrCurrentUnit(task.unit)) return true;
    const bool power = task.unit == "W" || task.unit == "kW" || task.unit == "VA" || task.unit == "kVA";
    return power && std::any_of(task.givens.begin(), task.givens.end(),
                                [](const ToolValue& g) { return voltageOrCurrentUnit(g.unit); });
}

struct Candidate {
    double value;
    std::string tip;
};

const char* const kEtaSuffix =
    " Har du glemt η – eller ganget med den i stedet for at dele (eller omvendt)? Husk: P₂ på mærkepladen er "
    "den <b>afgivne</b> effekt, så motoren tager P₁ = P₂ / η fra nettet.";
const char* const kCosSuffix =
    " Har du glemt cos φ – eller ganget med den i stedet for at dele (eller omvendt)? Ved vekselstrøm er "
    "P = U · I · cos φ, ikke bare U · I.";
// The unit under the prefix of an answer asked with one: "F" for "µF" at scale 1e-6; "" else.
std::string baseUnitOf(const std::string& unit, double inputScale)
{
    if (inputScale == 1.0) return {};
    for (const auto& [prefix, factor] : app::prefixFactors)
        if (factor == inputScale && unit.size() > prefix.size() && app::startsWith(unit, prefix))
            return unit.substr(prefix.size());
    return {};
}

const char* const kPrefixHint = " Tjek enhederne og præfikserne: mA ↔ A, W ↔ kW, mH ↔ H, mm ↔ m, ms ↔ s.";

// Wrong results a typical error of method gives, specific readings before generic ones.
std::vector<Candidate> candidates(double a, const Exercise& task)
{
    const TaskFlags f = flagsOf(task);
    const double eta = lastGiven(task, "eta");
    const double cosphi = lastGiven(task, "cosphi");
    const double sqrt2 = std::sqrt(2.0);
    const double sqrt3 = std::sqrt(3.0);
    std::vector<Candidate> c;
    auto add = [&c](double v, std::string tip) { c.push_back({v, std::move(tip)}); };

    if (std::isfinite(eta) && eta > 0 && eta < 1) {
        add(a * eta, std::string("Dit svar er η gange for lille.") + kEtaSuffix);
        add(a / eta, std::string("Dit svar er η gange for stort.") + kEtaSuffix);
    }
    if (std::isfinite(cosphi) && cosphi > 0 && cosphi < 1) {
        add(a * cosphi, std::string("Dit svar er cos φ gange for lille.") + kCosSuffix);
        add(a / cosphi, std::string("Dit svar er cos φ gange for stort.") + kCosSuffix);
    }
    if (f.motor) {
        add(2 * a,
            "Dit svar er dobbelt så stort som facit. Har du brugt antal <b>poler</b> i stedet for antal "
            "<b>polpar</b>? p = antal poler / 2 (en 4-polet motor har 2 polpar).");
        add(a / 2,
            "Dit svar er halvt så stort som facit. Har du brugt antal <b>poler</b> i stedet for antal "
            "<b>polpar</b>? p = antal poler / 2.");
        add(60 * a,
            "Dit svar er 60 gange for stort. Har du blandet omdrejninger pr. minut og pr. sekund? Husk 60 i "
            "n<sub>s</sub> = 60 · f / p og i ω = 2 · π · n / 60.");
        add(a / 60,
            "Dit svar er 60 gange for lille. Har du blandet omdrejninger pr. minut og pr. sekund? Husk 60 i "
            "n<sub>s</sub> = 60 · f / p.");
    }
    if (f.angular) {
        add(a / twoPi, "Dit svar er 2π gange for lille. Husk ω = 2 · π · f.");
        add(twoPi * a, "Dit svar er 2π gange for stort. f = ω / (2 · π).");
    }
    add(a / sqrt3,
        f.threePhase
            ? "Dit svar er √3 gange for lille. Har du glemt √3 – fx i P = U<sub>N</sub> · I<sub>N</sub> · √3 · cos φ, "
              "eller blandet fase- og netstørrelser (U<sub>F</sub> = U<sub>N</sub>/√3, I<sub>F</sub> = "
              "I<sub>N</sub>/√3)?"
            : "Dit svar er √3 gange for lille.");
    add(sqrt3 * a, f.threePhase ? "Dit svar er √3 gange for stort. Har du blandet netspænding og fasespænding "
                                  "(U<sub>F</sub> = U<sub>N</sub>/√3) "
                                  "eller net- og fasestrøm (I<sub>F</sub> = I<sub>N</sub>/√3)?"
                                : "Dit svar er √3 gange for stort.");
    add(a / 2,
        f.cable
            ? "Dit svar er halvt så stort som facit. Har du glemt, at lederlængden er 2 × kabellængden (strømmen løber "
              "frem og tilbage)?"
            : "Dit svar er præcis halvt så stort som facit – har du glemt en faktor 2?");
    add(2 * a,
        f.cable ? "Dit svar er dobbelt så stort som facit. Har du ganget kabellængden med 2 to gange – eller brugt 2 × "
                  "længden i trefaset?"
                : "Dit svar er præcis dobbelt så stort som facit.");
    add(3 * a, f.threePhase ? "Dit svar er 3 gange for stort. Har du blandet effekten i én fase og den samlede effekt "
                              "– eller stjerne og "
                              "trekant (P<sub>Δ</sub> = 3 · P<sub>Y</sub>)?"
                            : "Dit svar er 3 gange for stort.");
    add(a / 3, f.threePhase ? "Dit svar er 3 gange for lille. Har du kun regnet én fase med (P = 3 · U<sub>F</sub> · "
                              "I<sub>F</sub> · cos φ) "
                              "– eller blandet stjerne og trekant?"
                            : "Dit svar er 3 gange for lille.");
    add(1 / a,
        f.parallel
            ? "Dit svar er det omvendte af facit. Har du glemt at tage 1/… til sidst? Ved parallelle modstande: "
              "R = 1 / (1/R₁ + 1/R₂ + …)."
            : "Dit svar er det omvendte af facit (1 delt med svaret). Har du glemt at tage 1/… til sidst, eller byttet "
              "om på tæller og nævner?");
    add(a * a, "Dit svar er facit i anden. Har du glemt at tage kvadratroden (√) til sidst?");
    add(std::sqrt(a), "Dit svar er kvadratroden af facit. Har du glemt at sætte i anden (²)?");
    add(1000 * a, std::string("Dit svar er 1000 gange for stort.") + kPrefixHint);
    add(a / 1000, std::string("Dit svar er 1000 gange for lille.") + kPrefixHint);
    add(1e6 * a, "Dit svar er en million gange for stort. Husk µ = 10⁻⁶: 50 µF = 50·10⁻⁶ F.");
    add(a / 1e6, "Dit svar er en million gange for lille. Skriv kapaciteter i µF (fx 47 eller 47u) – eller husk 10⁻⁶.");
    if (peakValueMistakePossible(task, f)) {
        add(sqrt2 * a,
            "Dit svar er √2 gange for stort. Har du brugt maksimalværdien i stedet for effektværdien "
            "(U<sub>eff</sub> = U<sub>max</sub> / √2)?");
        add(a / sqrt2,
            "Dit svar er √2 gange for lille. Har du blandet effektværdi og maksimalværdi "
            "(U<sub>max</sub> = U<sub>eff</sub> · √2)?");
    }
    add(twoPi * a, f.ac ? "Dit svar er 2π gange for stort. Har du blandet X og L (X<sub>L</sub> = 2 · π · f · L)?"
                        : "Dit svar er 2π gange for stort.");
    add(a / twoPi, f.ac ? "Dit svar er 2π gange for lille. Har du glemt 2 · π i X = 2 · π · f · L eller "
                          "X<sub>C</sub> = 1/(2 · π · f · C)?"
                        : "Dit svar er 2π gange for lille.");
    add(100 * a, "Dit svar er 100 gange for stort – har du blandet procent og decimaltal?");
    add(a / 100, "Dit svar er 100 gange for lille – skal svaret være i procent (× 100)?");
    add(-a, "Talværdien er rigtig, men fortegnet er forkert.");
    if (task.unit == "°") {
        add(a * fl::radiansPerDegree,
            "Dit svar ser ud til at være i radianer. Vinkler skal være i grader – sæt lommeregneren til DEG.");
        add(std::cos(a * fl::radiansPerDegree),
            "Du har angivet cos φ – der skal svares med selve vinklen φ (φ = cos⁻¹(…)).");
    }
    if (task.unit.empty() && a > 0 && a <= 1) {
        add(std::acos(a) / fl::radiansPerDegree,
            "Du har angivet vinklen φ – der skal svares med cos φ (et tal mellem 0 og 1).");
        add(std::acos(a), "Du har angivet vinklen i radianer – der skal svares med cos φ.");
    }
    return c;
}

}  // namespace

CheckResult checkAnswer(const std::string& text, double answer, double inputScale, const std::string& unit)
{
    CheckResult r;
    const std::string t = app::trim(text);
    if (t.empty()) {
        r.empty = true;
        return r;
    }
    // A plain number is in the unit shown beside the field; inputScale takes it to the answer's.
    const app::QuantityReading reading = app::readQuantity(t, unit);
    app::QuantityReading used = reading;
    double v = reading.value * inputScale;
    if (!reading.ok()) {
        // "47u" for an answer in µF: a prefix read under the unit's own, as typed.
        const std::string base = baseUnitOf(unit, inputScale);
        if (!base.empty()) used = app::readQuantity(t, base);
        v = used.value;
    }
    if (!std::isfinite(v)) {
        r.unreadable = true;
        r.otherUnit = reading.otherUnit;
        return r;
    }
    // The reader knows it may have read this wrong: asked about like an unreadable answer, so
    // it is never marked wrong nor given a tip for a reading the student did not mean.
    r.question = app::twoReadingsQuestion(used);
    if (!r.question.empty()) {
        r.unreadable = true;
        return r;
    }
    r.unitTyped = reading.unitTyped || !reading.ok();
    r.value = v;
    r.correct = answerAgrees(v, answer);
    if (answer == 0.0)
        r.relError = r.correct ? 0.0 : std::numeric_limits<double>::infinity();
    else
        r.relError = std::abs(v - answer) / std::abs(answer);
    r.roundedOff = r.correct && r.relError > kRoundingNote;
    return r;
}

bool answerAgrees(double typed, double answer)
{
    if (answer == 0.0) return std::abs(typed) <= kZeroTolerance;
    return std::abs(typed - answer) <= kAnswerTolerance * std::abs(answer);
}

std::string unreadableAnswerText(const std::string& text, const std::string& unit, const CheckResult& r, bool count)
{
    if (!r.question.empty()) return r.question;
    const std::string typed = "(du skrev " + app::trim(text) + ")";
    if (!r.otherUnit.empty())
        return unit.empty() ? "Jeg kan ikke læse dit svar: det er et tal uden enhed " + typed + "."
                            : "Jeg kan ikke læse dit svar: det skal skrives i " + unit + " " + typed + ".";
    const std::string number = count ? "12" : "2,38";
    std::string example = std::string(count ? "Skriv et helt tal" : "Skriv et tal") + ", fx " + number;
    if (!unit.empty()) example += " eller " + number + " " + unit;
    if (unit == "µF") example += " eller 70u";
    return "Jeg kan ikke læse dit svar " + typed + ". " + example + ".";
}

bool answerCopiesGiven(double answer, const std::vector<ToolValue>& givens)
{
    for (const ToolValue& given : givens)
        if (answerAgrees(given.value, answer)) return true;
    return false;
}

std::string mistakeTip(double typed, double answer, const Exercise& task)
{
    for (const auto& c : candidates(answer, task)) {
        if (!std::isfinite(c.value) || c.value == 0.0) continue;
        if (answerAgrees(typed, c.value)) return c.tip;
    }
    if (std::abs(typed - answer) / std::abs(answer) <= 0.1)
        return "Du er tæt på. Forskellen skyldes nok afrunding undervejs – brug flere decimaler i mellemregningerne.";
    return {};
}

std::string answerFeedbackHtml(const std::string& typed, const CheckResult& r, const Exercise& task,
                               const std::string& exactLead, const std::string& askFor)
{
    if (r.unreadable)
        return app::htmlMessageBox(app::htmlEscape(unreadableAnswerText(typed, task.unit, r, task.count)), true);
    if (r.correct) {
        std::string note;
        if (r.roundedOff) note = " (" + exactLead + app::formatQuantity(task.answer / task.inputScale, task.unit) + ")";
        return "<div class=\"msg ok-box\">✓ <b>Rigtigt!</b>" + note + "</div>";
    }
    std::string html = "<div class=\"msg bad\">✗ Ikke helt. Prøv igen – eller tryk \"" + askFor + "\".</div>";
    const std::string tip = mistakeTip(r.value, task.answer, task);
    if (!tip.empty()) html += "<div class=\"note\"><b>Tip:</b> " + tip + "</div>";
    return html;
}

}  // namespace fl
