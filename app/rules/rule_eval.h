#pragma once
// Calculation rules and their evaluation, for circuit sheets and calculators alike: a step
// writer lists every relation as a rule (var = expr); evalStep then solves, again and again,
// the first rule with exactly one unknown and writes one sheet step for it. stepValues finds
// the rules that the final values do not fit.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/sheet_records.h"
#include "core/step_body.h"
#include "engine/eval.h"
#include "engine/node.h"

namespace fl {

// Names whose values are angles in degrees.
using AngleNames = std::set<std::string>;

// One rule: var = expr. node is filled by evalStep.
struct CalcStep {
    std::string var;     // the quantity the rule defines
    std::string expr;    // right-hand side in the formula language
    std::string title;   // step heading, may hold HTML
    std::string ref;     // page reference, may be empty
    NodePtr node;        // the parsed expr
    std::string rule{};  // key of the rule that explains it (fl::ruleHintByKey)
};

struct StepOut {
    std::vector<SheetStep> steps;  // one per solved rule, in solving order
    std::vector<CalcStep> rules;   // the input rules in input order, each with node set
    bool stopped = false;          // a value had no real answer; the last step says so
};

// A rule whose two sides disagree for the final values.
struct CalcStepEx : CalcStep {
    double given = 0;     // the map's value of var
    double computed = 0;  // the value of the expression
    double allowed = -1;  // the difference rounding explains, when judged; below 0 when not
};

// Names of resistances (unit Ω) that may come out negative, as a reactance may.
using NegativeAllowed = std::function<bool(const std::string& name)>;

// Solves the rules against values (known = a key of the map) and adds every quantity found.
// A computation without a real answer ends the evaluation: its step carries the bad box and
// stopped is set; values found before stay in the map. A negative value in Ω gets a bad box
// unless mayBeNegative (when set) allows it. A rule that does not parse throws before anything
// is evaluated. judgedLater: as for clampCosine.
StepOut evalStep(const std::vector<CalcStep>& rules, VarMap& values, const AngleNames* angles = nullptr,
                 const NegativeAllowed& mayBeNegative = {}, bool judgedLater = false);

// The rules (node set) whose sides differ by more than the arithmetic's last digits
// (fl::equalToLastDigits); rules with a missing name, or with a side that is not a finite number,
// are passed over.
std::vector<CalcStepEx> stepValues(const std::vector<CalcStep>& rules, const VarMap& values);

// The rows of stepValues, each with the difference the typed values' rounding explains (allowed,
// as fl::allowedDifference gives it): start is the map the rules were worked from, values what
// evalStep made of it. The rules are worked again with each typed value half a unit up and down;
// how far that moves a row's two sides apart, summed over the typed values, is the rounding's
// reach. A move that has no real answer counts 0.
std::vector<CalcStepEx> judgedStepValues(const std::vector<CalcStep>& rules, const VarMap& start, const VarMap& values,
                                         const HalfUnits& halfUnits, const AngleNames* angles = nullptr);
// The rows of judgedStepValues that the one rule for a typed value against a worked one
// (fl::typedValueAgrees) does not accept: typed values that contradict each other.
std::vector<CalcStepEx> disagreeingSteps(const std::vector<CalcStep>& rules, const VarMap& start, const VarMap& values,
                                         const HalfUnits& halfUnits, const AngleNames* angles = nullptr);

// A cosine this close below 1 tells its angle in doubles to fewer than five digits: cos φ ≈ 1 − φ²/2
// carries φ only to about 2·10⁻¹⁶ / φ of itself, under 5·10⁻⁶ from φ = 10⁻⁵ (0,00057°) up. Such a
// power factor is 1, and its angle 0.
constexpr double kCosineWithoutAngle = 5e-11;

// A power factor worked out above 1 (measured values rounded in the task) goes on as 1, and the
// check rows show how far the given values miss; returns the note for the step (empty when the
// value was at most 1, or above it only in the arithmetic's last digits). One within
// kCosineWithoutAngle below 1 goes on as 1 without a note. The note ends by
// saying whether rounding explains the difference: by the typed-value rule at once, or, when
// judgedLater, through a verdict the judge of the whole task gives (fl::PendingVerdict).
StepBody clampCosine(const std::string& name, VarMap& values, bool judgedLater = false);
// The end of that note: rounding explains the difference, or the Kontrol rows show it.
std::string cosineClampEnd(bool rounding);
// The box beside a resistance worked out below zero: the typed values disagree, or (rounding)
// they agree and were only rounded too far for this step.
std::string negativeResistanceBox(bool rounding);

// The value under name, a quiet NaN when the map has no such key.
double valueOrNan(const VarMap& values, const std::string& name);
// The value under name, 0 when the map has no such key; the map is not extended.
double valueOrZero(const VarMap& values, const std::string& name);
// The map holds name with a finite value.
bool hasFiniteValue(const VarMap& values, const std::string& name);

// The bad box of a calculation that stopped because the numbers give no real answer.
std::string noRealAnswerBox();

// The sorted names of a rule: var and every variable of its parsed expression.
std::set<std::string> ruleNames(const CalcStep& rule);

}  // namespace fl
