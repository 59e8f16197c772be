/*
 * Builds the hint from independent sentences that are joined by a space at the end. Unknown
 * components bring both the first and the last sentence, and a missing source brings the middle
 * one, so the hint is empty when neither applies.
 */
#include "circuit/solver/unknowns_hint.h"

#include <cmath>

#include "core/html.h"
#include "core/strings.h"

namespace fl {

namespace {

// An entry can be present and still hold NaN or infinity, which counts as not known.
bool knownFinite(const std::map<std::string, double>& known, const std::string& name)
{
    auto it = known.find(name);
    return it != known.end() && std::isfinite(it->second);
}

}  // namespace

std::string unknownsHint(const std::vector<std::string>& unknownComponents, const std::map<std::string, double>& known,
                         bool ac)
{
    using app::htmlValueSpan;
    std::vector<std::string> sentences;
    if (!unknownComponents.empty()) {
        std::vector<std::string> spans;
        for (const auto& name : unknownComponents) spans.push_back(htmlValueSpan(name));
        sentences.push_back("Disse værdier kendes ikke: <b>" + app::joinStrings(spans, ", ") +
                            "</b>. Skriv dem, hvis opgaven giver dem.");
    }
    if (!knownFinite(known, "U") && !knownFinite(known, "I"))
        sentences.push_back("Der mangler en spænding eller strøm: skriv kildespændingen " + htmlValueSpan("U") +
                            " eller den samlede strøm " + htmlValueSpan("I") + ".");
    if (!unknownComponents.empty()) {
        // The examples follow the kind of circuit: Z and cosphi are suggested for alternating
        // current, P_tot for direct current.
        const std::string suggestion = ac ? htmlValueSpan("I") + ", " + htmlValueSpan("Z") + ", " + htmlValueSpan("P") +
                                                " eller " + htmlValueSpan("cosphi")
                                          : htmlValueSpan("I") + " eller " + htmlValueSpan("P_tot");
        sentences.push_back("Er en værdi ukendt med vilje, skal opgaven give en anden størrelse i stedet – fx " +
                            suggestion +
                            ", eller en kendt spænding eller strøm ved en komponent (kolonnerne \"Kendt U\" og "
                            "\"Kendt I\"). Der skal være lige så mange kendte værdier som ukendte.");
    }
    return app::joinStrings(sentences, " ");
}

}  // namespace fl
