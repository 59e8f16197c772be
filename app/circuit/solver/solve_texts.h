#pragma once
// The solve driver's words: the messages that stop a solve, the notes above a sheet and the texts
// of its own steps, apart from the plan that decides which one is said.

#include <map>
#include <string>
#include <vector>

#include "circuit/model/cell_values.h"
#include "circuit/solver/judge.h"
#include "circuit/solver/search.h"
#include "rules/rule_eval.h"

namespace fl {

// Messages that stop a solve.
std::string noPartsMessage();
std::string reactivePartsInDcMessage();
std::string notFoundMessage();
std::string stuckMessage();
std::string noSourceMessage();
std::string tooFewMessage(const std::string& hint);
// More unknowns than measured values to fix them.
std::string countMessage(const std::vector<std::string>& unknowns, const std::vector<KnownTarget>& targets, bool ac);
// The measured values fix the unknowns only together.
std::string togetherMessage(const std::vector<std::string>& unknowns, const std::vector<KnownTarget>& targets);
// No measured value depends on the unfixed unknowns.
std::string unfixedMessage(const std::vector<std::string>& unfixed, const std::vector<KnownTarget>& targets, bool ac);
// A conflict quotes a typed value as the sheets do (quotedTyped of CircuitGivens::typedAs).

// The conflict of the typed values a judgement refuses, which holds whatever parts are, or "".
std::string conflictText(const Judgement& judgement, const std::vector<std::string>& parts, const TypedTexts& typedAs);
// The conflict of typed values no values of the unknowns reach: each named with the circuit's value
// nearest to it, a bound ("højst", "mindst") when it is the only one, and a part that comes nearest
// at 0 said as such; "" when every typed value fits.
std::string boundConflict(const Judgement& judgement, const std::vector<std::string>& unknowns,
                          const TypedTexts& typedAs);
// Typed values of one quantity that no value of it fits together (sameQuantityChecks; sameAs: each
// second name -> the first), whatever the circuit, or "".
std::string sameQuantityConflict(const std::vector<TypedCheck>& checks,
                                 const std::map<std::string, std::string>& sameAs, const TypedTexts& typedAs);

// Notes above a sheet.
std::string alternativesNote(const std::vector<SearchSolution>& alternatives, const std::vector<std::string>& unknowns);
// The typed values hardly fix the parts: any value ten times larger or smaller fits them too; the
// values that fit are said, and the one the sheet is worked with. othersFoundAgain: the other
// unknowns were found again for each value.
std::string hardlyFixedNote(const std::vector<FitRange>& parts, const std::vector<std::string>& determining,
                            const VarMap& values, bool othersFoundAgain);
// The coil was given the own resistance r for the typed values to fit.
std::string lossyCoilNote(const std::string& coil, double r);
// The typed values disagree; more says what the program tried or what to try.
std::string conflictNote(const std::string& more);
std::string retryFailedText(const std::string& coil);
std::string severalCoilsText();

// A measured value as typed makes the part impossible, though a possible one lies within the
// rounding of the determining values: they were rounded too far to fix it.
std::string roundedTooFarNote(const std::string& part, double value, const std::vector<std::string>& determining);
// The part came out impossible and the typed values disagree.
std::string impossibleValueNote(const std::string& part, double value);

// Titles of Kontrol rows.
std::string negativePartTitle();
// "Regnet ud fra komponenterne og kildespændingen U", naming each typed value the circuit was
// worked from besides its parts: U and I as the source's, any other by its name
// ("komponenterne, kildespændingen U og den samlede strøm I"); byTrying: the parts were found by
// trying ("komponenterne fundet ved at prøve sig frem og kildespændingen U").
std::string workedFromTitle(const std::vector<std::string>& from, bool byTrying = false);
std::string givenImpedanceTitle();

// The driver's own steps.
SheetStep impedanceOnlyStep();
SheetStep wholeCircuitStep();
// The formulas gave impossible (names with values, as written); the other solution possible fits.
SheetStep otherRootStep(const std::vector<std::string>& impossible, const std::vector<std::string>& possible);
// The unknowns found where every typed value fits, though no values give the measured ones exactly.
SheetStep bestFitStep(const std::vector<std::string>& unknowns, const std::vector<KnownTarget>& targets,
                      const VarMap& solved);

}  // namespace fl
