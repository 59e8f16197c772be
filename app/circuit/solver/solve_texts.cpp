/*
 * Turns the results of a circuit solve into the Danish HTML texts the user reads: messages that
 * stop a solve, notes above a sheet, titles of check rows and a few ready-made steps. Each
 * function builds its text from its arguments alone and keeps no state, so they can be called in
 * whatever order the solve needs. Bare names are wrapped by htmlValueSpan and values are paired
 * with a unit before formatting, while finished strings such as hints go in as they come. The
 * three conflict functions return an empty string when there is nothing to report, so a caller can
 * use the result itself as the test.
 */
#include "circuit/solver/solve_texts.h"

#include "circuit/model/step_rules.h"
#include "circuit/model/var_names.h"
#include "circuit/sheets/sheet_text.h"
#include "circuit/solver/trial_table.h"
#include "core/format.h"
#include "core/html.h"
#include "core/strings.h"
#include "core/symbols.h"
#include "formulas/examples.h"

namespace fl {

namespace {

using app::htmlValueSpan;

// The glue stands only between names, so a list of one shows none of it; bestFitStep passes an
// empty glue for that reason when there is a single typed value.
std::string spansOf(const std::vector<std::string>& names, const char* glue)
{
    std::vector<std::string> spans;
    for (const std::string& name : names) spans.push_back(htmlValueSpan(name));
    return app::joinStrings(spans, glue);
}

// SheetStep is filled by position, with the title first, the rule last and four empty texts
// between. A new or moved field in SheetStep therefore has to be followed here, or the rule lands
// in the wrong place. The body is set afterwards by setBody.
SheetStep plainStep(const std::string& rule, const std::string& title, const StepBody& body)
{
    SheetStep step{title, "", "", "", "", rule};
    setBody(step, body);
    return step;
}

}  // namespace

std::string noPartsMessage()
{
    return "Tegn mindst én komponent først.";
}

std::string reactivePartsInDcMessage()
{
    return "Spoler og kondensatorer bruges i vekselstrøm. Skift strømart til <b>Vekselstrøm</b>, eller slet dem.";
}

std::string notFoundMessage()
{
    return "Programmet kunne ikke finde værdier, der passer med alle de opgivne tal. Tjek at tallene er skrevet "
           "rigtigt, og at de hører til de rigtige komponenter.";
}

std::string stuckMessage()
{
    return "Udregningen gik i stå. Tjek værdierne.";
}

std::string noSourceMessage()
{
    return "Alle komponenter er kendt, men der mangler en spænding eller strøm at regne med. Skriv kildespændingen " +
           htmlValueSpan("U") + " – eller den samlede strøm " + htmlValueSpan("I") + ".";
}

std::string tooFewMessage(const std::string& hint)
{
    // The hint follows the sentence as it is, so it must be finished HTML with its own
    // punctuation; an empty hint just leaves a trailing space.
    return "Der er for få kendte værdier til at komme i gang. " + hint;
}

std::string lossyCoilNote(const std::string& coil, double r)
{
    // The resistance is named by putting "R_" before the coil's name, so L1 is reported as R_L1,
    // the same key the differential test uses for a coil's own resistance in its value map.
    return app::htmlMessageBox(
        "<b>Bemærk:</b> " + htmlValueSpan(coil) +
        " kan ikke være en ideel spole. Med de opgivne tal går det kun op, hvis spolen også har en ohmsk modstand "
        "(tab i kobbertråden). Programmet har derfor selv fundet spolens egen modstand: <b>" +
        htmlValueSpan("R_" + coil) + " = " + app::figureQuantity(r, "Ω") +
        "</b>. Skulle spolen være ideel, er nogle af de opgivne tal forkerte.");
}

std::string conflictNote(const std::string& more)
{
    // The addition is glued straight onto a full stop, so it must be empty or start with its own
    // space, as the texts of retryFailedText and severalCoilsText do.
    return app::htmlMessageBox("<b>De opgivne tal passer ikke sammen</b> – se under Kontrol nederst." + more, true);
}

std::string retryFailedText(const std::string& coil)
{
    return " Programmet prøvede også at give " + htmlValueSpan(coil) +
           " en ukendt egen modstand, men det gik heller ikke op – tjek tallene.";
}

std::string severalCoilsText()
{
    return " Har en af spolerne en egen (ohmsk) modstand? Skriv <b>?</b> i \"Egen R\" ved den spole, så finder "
           "programmet den.";
}

std::string countMessage(const std::vector<std::string>& unknowns, const std::vector<KnownTarget>& targets, bool ac)
{
    std::vector<std::string> unknownSpans, targetSpans;
    for (const auto& name : unknowns) unknownSpans.push_back(htmlValueSpan(name));
    for (const auto& t : targets) targetSpans.push_back(htmlValueSpan(t.name));
    std::string text = "Der er <b>" + app::intToString(static_cast<int>(unknowns.size())) + " ukendte</b> (" +
                       app::joinStrings(unknownSpans, ", ") + "), men kun <b>" +
                       app::intToString(static_cast<int>(targets.size())) + " " +
                       (targets.size() == 1 ? "kendt værdi" : "kendte værdier") + "</b> at regne baglæns ud fra";
    // Without targets the parenthesis is left out; otherwise the sentence would show an empty pair
    // of brackets after "0 kendte værdier".
    if (!targets.empty()) text += " (" + app::joinStrings(targetSpans, ", ") + ")";
    text += ". Der skal være lige så mange kendte værdier som ukendte. ";
    // The quantities offered depend on the kind of current. In direct current cosphi is 1 whatever
    // the resistors are, so giving it would not help to find one, and it is offered for
    // alternating current only.
    const std::string suggestion = ac ? htmlValueSpan("I") + ", " + htmlValueSpan("Z") + ", " + htmlValueSpan("P") +
                                            " eller " + htmlValueSpan("cosphi")
                                      : htmlValueSpan("I") + " eller " + htmlValueSpan("P_tot");
    text += "Du kan fx opgive " + suggestion +
            " under \"Kilden og hele kredsen\", eller en kendt spænding eller strøm ved en komponent (kolonnerne "
            "\"Kendt U\" og \"Kendt I\"). ";
    // Tying parts together lowers the number of unknowns instead of raising the number of known
    // values: with R1 and R2 unknown and one value given, typing =R1 for R2 leaves one unknown
    // against one value.
    text +=
        "Står der i opgaven, at nogle komponenter er ens, så skriv fx <b>=R1</b> i feltet for den anden – så "
        "tæller de som én ukendt.";
    return text;
}

// Each alternative's values belong to the unknowns by position: values[0] is the value of
// unknowns[0], and so on, so both lists must keep the same order. At least one alternative is
// expected, as the sentence has no form for an empty list.
std::string alternativesNote(const std::vector<SearchSolution>& alternatives, const std::vector<std::string>& unknowns)
{
    std::vector<std::string> texts;
    // At most two alternatives are written out, to keep the note readable; further ones are
    // dropped without a word.
    for (std::size_t k = 0; k < alternatives.size() && k < 2; ++k) {
        std::vector<std::string> parts;
        // Both lengths are tested, so a solution with fewer values than there are unknowns gives a
        // shorter text rather than a read past the end.
        for (std::size_t i = 0; i < unknowns.size() && i < alternatives[k].values.size(); ++i)
            parts.push_back(htmlValueSpan(unknowns[i]) + " = " +
                            app::figureQuantity(alternatives[k].values[i], unknownUnit(unknowns[i])));
        texts.push_back(app::joinStrings(parts, ", "));
    }
    return app::htmlMessageBox(
        "<b>Bemærk:</b> der findes også en anden løsning, som passer lige så godt med de "
        "opgivne tal: " +
        app::joinStrings(texts, " – eller ") +
        ". Formlerne herunder finder den ene. Tjek opgaven for, hvilken der er den rigtige.");
}

// Covers the case where the values depend on the unknowns only through a sum. With a coil and a
// capacitor in series, reactances of 30 Ω and 10 Ω leave 20 Ω, and so do 50 Ω and 30 Ω: the total
// current is the same, so it can't tell the two parts apart. The number of targets chooses between
// singular and plural wording.
std::string togetherMessage(const std::vector<std::string>& unknowns, const std::vector<KnownTarget>& targets)
{
    std::vector<std::string> targetSpans, unknownSpans;
    for (const auto& t : targets) targetSpans.push_back(htmlValueSpan(t.name));
    for (const auto& name : unknowns) unknownSpans.push_back(htmlValueSpan(name));
    return std::string(targets.size() == 1 ? "Den opgivne værdi " : "De opgivne værdier ") +
           app::joinStrings(targetSpans, ", ") + " siger intet om " + app::joinStrings(unknownSpans, " og ") +
           " hver for sig: " + (targets.size() == 1 ? "den" : "de") +
           " afhænger kun af dem tilsammen (fx af reaktanserne lagt sammen). Skriv værdien for en af dem, eller "
           "opgiv en kendt størrelse, der kun afhænger af den ene – fx en kendt spænding eller strøm ved en "
           "komponent (kolonnerne \"Kendt U\" og \"Kendt I\").";
}

// Differs from togetherMessage in that the values don't move at all when the unfixed unknowns
// change. An example is a resistor straight across the source when only the current of another
// branch is given: that current is the same whatever the resistor is.
std::string unfixedMessage(const std::vector<std::string>& unfixed, const std::vector<KnownTarget>& targets, bool ac)
{
    std::vector<std::string> targetSpans, unfixedSpans;
    for (const auto& t : targets) targetSpans.push_back(htmlValueSpan(t.name));
    for (const auto& name : unfixed) unfixedSpans.push_back(htmlValueSpan(name));
    const std::string parts = app::joinStrings(unfixedSpans, " og ");
    const bool one = targets.size() == 1;
    const std::string suggestion =
        ac ? htmlValueSpan("I") + ", " + htmlValueSpan("Z") + " eller " + htmlValueSpan("cosphi")
           : htmlValueSpan("I") + " eller en kendt strøm ved en komponent";
    // Two counts steer the grammar and must not be mixed up: the number of targets decides "den er
    // den samme" or "de er de samme", while the number of unfixed parts decides the later "den" or
    // "dem".
    return std::string(one ? "Den opgivne værdi " : "De opgivne værdier ") + app::joinStrings(targetSpans, ", ") +
           " siger intet om " + parts + ": " + (one ? "den er den samme" : "de er de samme") + ", hvad " + parts +
           " end er. Skriv værdien for " + parts + ", eller opgiv en anden kendt størrelse, der afhænger af " +
           (unfixed.size() == 1 ? "den" : "dem") + " – fx " + suggestion + ".";
}

// Collects one line for each check that doesn't agree, with the typed text beside the computed
// value. The parts serve only the closing words, which say that the conflict holds whatever they
// are.
std::string conflictText(const Judgement& judgement, const std::vector<std::string>& parts, const TypedTexts& typedAs)
{
    std::vector<std::string> lines, spans;
    for (const TypedCheck& c : judgement.checks)
        if (!c.agrees)
            lines.push_back(htmlValueSpan(c.name) + " er opgivet til " + quotedTyped(typedAs, c.name, c.typed) +
                            ", men kredsen giver " + htmlValueSpan(c.name) + " = " +
                            app::figureQuantity(c.computed, unitOf(c.name)));
    // Both conditions are needed: a judgement that isn't solved gives no text even if some of its
    // checks disagree, and a solved one where all agree has nothing to tell.
    if (!judgement.solved || lines.empty()) return "";
    for (const std::string& name : parts) spans.push_back(htmlValueSpan(name));
    return "<b>De opgivne tal passer ikke sammen:</b> " + app::joinStrings(lines, "; ") + " – hvad " +
           app::joinStrings(spans, " og ") + " end er. Tjek de opgivne værdier.";
}

std::string sameQuantityConflict(const std::vector<TypedCheck>& checks,
                                 const std::map<std::string, std::string>& sameAs, const TypedTexts& typedAs)
{
    std::vector<std::string> lines;
    for (std::size_t k = 0; k < checks.size(); ++k) {
        const TypedCheck& second = checks[k];
        const auto of = sameAs.find(second.name);
        if (of == sameAs.end()) continue;
        // The partner is looked for only in the entry just before, so the order of checks matters.
        // If it isn't there, the pointer is null and the line shows the computed value in place of
        // the partner's typed text.
        const TypedCheck* first = k > 0 && checks[k - 1].name == of->second ? &checks[k - 1] : nullptr;
        // A pair is passed over only when both sides agree. One value may fit the common figure
        // while its partner does not, and that is still a conflict between the two.
        if (second.agrees && (!first || first->agrees)) continue;
        const std::string unit = unitOf(second.name);
        const char* what = unit == "A" ? "strøm" : unit == "V" ? "spænding" : "størrelse";
        lines.push_back(
            htmlValueSpan(of->second) + " = " +
            (first ? quotedTyped(typedAs, of->second, first->typed) : app::figureQuantity(second.computed, unit)) +
            " og " + htmlValueSpan(second.name) + " = " + quotedTyped(typedAs, second.name, second.typed) +
            " er den samme " + what);
    }
    if (lines.empty()) return "";
    return "<b>De opgivne tal passer ikke sammen:</b> " + app::joinStrings(lines, "; ") +
           ", men ligger længere fra hinanden, end afrundingen forklarer. Tjek de opgivne værdier.";
}

std::string boundConflict(const Judgement& judgement, const std::vector<std::string>& unknowns,
                          const TypedTexts& typedAs)
{
    // Holds pointers into judgement.checks rather than copies; they stay valid because the
    // judgement is a const reference that outlives this call.
    std::vector<const TypedCheck*> off;
    for (const TypedCheck& c : judgement.checks)
        if (!c.agrees) off.push_back(&c);
    if (off.empty()) return "";
    std::vector<std::string> parts, lines;
    // U is the source's voltage and not a component, so it is left out of the parts named after
    // "hvad". If it is the only unknown, parts stays empty and the whole list is used below, so
    // that the sentence still names something.
    for (const std::string& name : unknowns)
        if (name != "U") parts.push_back(name);
    for (const TypedCheck* c : off) {
        // A lone misfit gets a bound: typed 5 A against a nearest value of 3 A means the circuit
        // gives at most 3 A ("højst"), typed 2 A means at least 3 A ("mindst"). With several
        // misfits the nearest point is a compromise between them, which proves no limit for one
        // alone, so the word is dropped.
        const char* bound = off.size() == 1 ? (c->typed > c->computed ? "højst " : "mindst ") : "";
        lines.push_back(htmlValueSpan(c->name) + " er opgivet til " + quotedTyped(typedAs, c->name, c->typed) +
                        ", men kredsen giver " + bound + htmlValueSpan(c->name) + " = " +
                        app::figureQuantity(c->computed, unitOf(c->name)));
    }
    std::string text = "<b>De opgivne tal passer ikke sammen:</b> " + app::joinStrings(lines, "; ") + " – hvad " +
                       spansOf(parts.empty() ? unknowns : parts, " og ") + " end er.";
    std::vector<std::string> atZero;
    for (const std::string& name : judgement.atLowerEnd)
        if (name != "U") atZero.push_back(name);
    if (!atZero.empty())
        text += " Det nærmeste fås med " + spansOf(atZero, " og ") +
                " = 0. En komponent kan ikke have en negativ værdi – mindst 0.";
    return text + " Tjek de opgivne værdier.";
}

namespace {

// "C1 ≥ 51 µF", "L1 ≤ 2,1 mH", "1,2 µF ≤ C1 ≤ 340 µF": the values of the part that fit.
std::string fittingValues(const FitRange& range)
{
    const std::string unit = unknownUnit(range.name), span = htmlValueSpan(range.name);
    const std::string lo = app::figureQuantity(roundedInto(range.lo, 2, true), unit),
                      hi = app::figureQuantity(roundedInto(range.hi, 2, false), unit);
    // The range open at both ends must be tested first; after either of the single tests it would
    // be written as a one-sided bound.
    if (range.fromZero && range.toInfinity) return "alle værdier af " + span;
    if (range.toInfinity) return span + " ≥ " + lo;
    if (range.fromZero) return span + " ≤ " + hi;
    return lo + " ≤ " + span + " ≤ " + hi;
}

}  // namespace

std::string hardlyFixedNote(const std::vector<FitRange>& parts, const std::vector<std::string>& determining,
                            const VarMap& values, bool othersFoundAgain)
{
    // The three lists run in step, one entry per part: its name, the value the sheet goes on with,
    // and the span of values that also fit. The note needs both figures, since the value used is
    // only one of many that would do.
    std::vector<std::string> names, found, ranges;
    for (const FitRange& range : parts) {
        names.push_back(range.name);
        found.push_back(htmlValueSpan(range.name) + " = " +
                        app::figureQuantity(valueOrNan(values, range.name), unknownUnit(range.name)));
        ranges.push_back(fittingValues(range));
    }
    const std::string spans = spansOf(names, " og ");
    return app::htmlMessageBox(
        "<b>Bemærk:</b> " + spansOf(determining, " og ") + " bestemmer næsten ikke " + spans +
        ": de opgivne tal passer inden for deres afrunding med " + app::joinStrings(ranges, " og ") +
        (othersFoundAgain ? " (de andre ukendte fundet igen for hver værdi)" : "") + ". Herunder regnes der med " +
        app::joinStrings(found, ", ") + ". Skal " + spans + " findes, så opgiv en størrelse, der afhænger mere af " +
        (parts.size() == 1 ? "den" : "dem") + " – fx en kendt spænding eller strøm ved en komponent.");
}

SheetStep bestFitStep(const std::vector<std::string>& unknowns, const std::vector<KnownTarget>& targets,
                      const VarMap& solved)
{
    // Two counts choose the wording independently: the number of unknowns gives "den værdi" or "de
    // værdier", and the number of typed values picks one of the two explanations.
    std::vector<std::string> typed, found;
    for (const KnownTarget& t : targets) typed.push_back(t.name);
    for (const std::string& name : unknowns)
        found.push_back(htmlValueSpan(name) + " = " + app::figureQuantity(valueOrNan(solved, name), unknownUnit(name)));
    const bool one = unknowns.size() == 1;
    // Continues a sentence begun further down with "Ingen værdi af …", hence the leading space and
    // the verb first. With one typed value its own deviation is made small; with several it is the
    // largest that counts, so deviations of 0.2 % and 0.8 % rank as 0.8 %.
    const std::string fit =
        typed.size() == 1
            ? " giver præcis " + spansOf(typed, "") +
                  " – det opgivne tal er afrundet. Programmet har derfor prøvet sig frem til " +
                  (one ? "den værdi" : "de værdier") +
                  ", hvor det opgivne tal ligger inden for sin afrunding (plus 1 %), og hvor afvigelsen er så lille "
                  "som muligt."
            : " giver præcis " + spansOf(typed, " og ") +
                  " på én gang – de opgivne tal er afrundede. Programmet har derfor prøvet sig frem til " +
                  (one ? "den værdi" : "de værdier") +
                  ", hvor alle de opgivne tal ligger inden for deres afrunding (plus 1 %), og hvor den største "
                  "afvigelse er så lille som muligt.";
    // The method goes in as a hint and the numbers found as a worked paragraph, so a sheet that
    // leaves worked values out can still explain how they are found.
    return plainStep(
        rule::trial, "De ukendte findes ved at prøve sig frem",
        hintPart((one ? "Ingen værdi af " : "Ingen værdier af ") + spansOf(unknowns, " og ") + fit) +
            workedParagraph("<b>" + app::joinStrings(found, ", ") + "</b>. Herunder regnes kredsen igennem med " +
                            (unknowns.size() == 1 ? "den" : "dem") + "."));
}

// Shares its opening with impossibleValueNote but reaches the opposite verdict: here the typed
// values do fit within their rounding, so the user is asked for more digits instead of being told
// that the numbers conflict.
std::string roundedTooFarNote(const std::string& part, double value, const std::vector<std::string>& determining)
{
    const std::string from = spansOf(determining, " og ");
    return app::htmlMessageBox("<b>Bemærk:</b> udregningen giver " + htmlValueSpan(part) + " = " +
                               app::prefixedQuantity(value, unitOf(part)) +
                               " – det kan en komponent ikke have. De opgivne tal passer dog sammen inden for deres "
                               "afrunding: " +
                               from + " er afrundet for meget til at bestemme " + htmlValueSpan(part) + ". Skriv " +
                               from + " med flere cifre.");
}

std::string impossibleValueNote(const std::string& part, double value)
{
    return app::htmlMessageBox("<b>Bemærk:</b> udregningen giver " + htmlValueSpan(part) + " = " +
                                   app::prefixedQuantity(value, unitOf(part)) +
                                   " – det kan en komponent ikke have. De opgivne tal passer ikke sammen; tjek dem.",
                               true);
}

// Stops before the number; in boundConflict the same sentence goes on with 0.
std::string negativePartTitle()
{
    return "En komponent kan ikke have en negativ værdi – mindst";
}

std::string workedFromTitle(const std::vector<std::string>& from, bool byTrying)
{
    std::vector<std::string> named;
    for (const std::string& name : from)
        named.push_back(name == "U"   ? "kildespændingen " + htmlValueSpan(name)
                        : name == "I" ? "den samlede strøm " + htmlValueSpan(name)
                                      : htmlValueSpan(name));
    const std::string parts = byTrying ? "komponenterne fundet ved at prøve sig frem" : "komponenterne";
    // This return must come before back(), which is undefined on an empty vector.
    if (named.empty()) return "Regnet ud fra " + parts;
    // The last name is copied out before it is removed, so that it can follow "og". For U and I_R1
    // the list becomes "komponenterne" and the source voltage, joined by a comma, and then "og
    // I_R1". With U alone only "komponenterne" is left in the list and no comma appears.
    const std::string last = named.back();
    named.pop_back();
    named.insert(named.begin(), parts);
    return "Regnet ud fra " + app::joinStrings(named, ", ") + " og " + last;
}

std::string givenImpedanceTitle()
{
    return "Den opgivne samlede impedans";
}

SheetStep impedanceOnlyStep()
{
    return plainStep(rule::impedanceOnly, "U og I er ikke opgivet",
                     hintPart("Impedanser og vinkler afhænger ikke af spændingen, så komponenten kan findes ud fra " +
                              htmlValueSpan("Z") + " alene. Skriv også " + htmlValueSpan("U") + " (eller " +
                              htmlValueSpan("I") + "), hvis du skal bruge strømme, spændinger og effekter."));
}

SheetStep wholeCircuitStep()
{
    return plainStep(rule::wholeCircuit, "Nu kendes alle komponentværdier – hele kredsen regnes igennem",
                     hintPart("Herunder regnes kredsen igennem med formlerne, så alle strømme, spændinger og "
                              "effekter kommer med. Til sidst tjekkes det, at resultatet giver de opgivne værdier."));
}

// Two solutions arise because Z fixes only the square of the reactance. With R = 30 Ω, Z = 50 Ω
// and a capacitor of 20 Ω in series, the coil's reactance less 20 Ω is +40 or −40, so the coil
// comes out as 60 Ω or as an impossible −20 Ω. Both lists hold finished texts with name and value,
// which are joined without further formatting.
SheetStep otherRootStep(const std::vector<std::string>& impossible, const std::vector<std::string>& possible)
{
    // The values are worked ones: the procedure sheet keeps the title and leaves them out.
    return plainStep(
        rule::trial, "To løsninger – kun den ene kan bruges",
        workedParagraph("Formlerne giver " + app::joinStrings(impossible, ", ") +
                        " – det kan en komponent ikke have. Men ligningerne har også en anden løsning, og "
                        "den passer med de opgivne tal: <b>" +
                        app::joinStrings(possible, ", ") + "</b>. Herunder regnes kredsen igennem med den."));
}

}  // namespace fl
