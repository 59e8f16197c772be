#include "circuit/solver/worked_verdicts.h"

#include <algorithm>
#include <cmath>

#include "core/agreement.h"
#include "core/html.h"
#include "core/step_body.h"
#include "formulas/examples.h"
#include "rules/rule_eval.h"

namespace fl {

namespace {

// A value worked from typed values takes each one's share off the circuit in at most this
// multiple (a square, and the value it is compared with worked from them too).
constexpr double kSpreadMultiple = 4;

// How far the typed values the sheet works with lie off the one circuit the judge solved: the sum
// of their shares off it. Zero when they meet it.
double typedSpread(const Judgement& judgement)
{
    double spread = 0;
    for (const TypedCheck& c : judgement.checks) {
        const double size = std::max(std::fabs(c.typed), std::fabs(c.computed));
        if (size > 0 && std::isfinite(c.typed) && std::isfinite(c.computed))
            spread += std::fabs(c.typed - c.computed) / size;
    }
    return spread;
}

// Whether two of the sheet's own numbers agree: to the arithmetic's last digits, as the sheet
// prints them, or within what typed values that fit only within their rounding move them.
bool sheetNumbersAgree(const PendingVerdict& v, double compared, double spread)
{
    if (equalToLastDigits(v.worked, compared, v.scale) || samePrinted(v.worked, compared, unitOf(v.name))) return true;
    return std::fabs(v.worked - compared) <=
           kSpreadMultiple * spread * std::max({std::fabs(v.worked), std::fabs(compared), std::fabs(v.scale)});
}

}  // namespace

bool workedCheckAgrees(const Judgement& judgement, const std::map<std::string, double>& halfUnit,
                       const PendingVerdict& verdict)
{
    if (judgement.solved) {
        const double spread = judgement.consistent() ? typedSpread(judgement) : 0.0;
        // A typed value takes the judge's verdict, and the sheet's own value of it must be the
        // circuit's too: a sheet off the circuit fails beside a typed value that fits.
        if (const TypedCheck* typed = judgement.find(verdict.name))
            return typed->agrees && (sheetNumbersAgree(verdict, typed->computed, spread) ||
                                     typedValueAgrees(verdict.typed, verdict.worked, typed->allowed));
        // A value worked out again from the sheet's own numbers is the one it came from.
        if (judgement.consistent()) return sheetNumbersAgree(verdict, verdict.typed, spread);
    }
    const auto h = halfUnit.find(verdict.name);
    return typedValueAgrees(verdict.typed, verdict.worked,
                            allowedDifference(verdict.worked, h == halfUnit.end() ? 0.0 : h->second, 0));
}

std::string workedVerdictHtml(const Judgement& judgement, const std::map<std::string, double>& halfUnit,
                              const PendingVerdict& verdict)
{
    using Form = PendingVerdict::Form;
    if (verdict.form == Form::negativeBox) return negativeResistanceBox(judgement.solved && judgement.consistent());
    const bool agrees = workedCheckAgrees(judgement, halfUnit, verdict);
    switch (verdict.form) {
    case Form::mark:
        return app::htmlAgreementMark(agrees, verdict.worked, verdict.typed);
    case Form::cosineNote:
        return cosineClampEnd(agrees);
    case Form::paragraph:
    case Form::negativeBox:
        break;
    }
    // Numbers the arithmetic or the printing make alike differ by no rounding of the reader's.
    const bool alike = equalToLastDigits(verdict.worked, verdict.typed, verdict.scale) ||
                       samePrinted(verdict.worked, verdict.typed, unitOf(verdict.name));
    return app::htmlAgreementVerdict(agrees, alike ? verdict.typed : verdict.worked, verdict.typed);
}

void fillWorkedVerdicts(SheetStep& step, const Judgement& judgement, const std::map<std::string, double>& halfUnit)
{
    writeVerdicts(step, [&](const PendingVerdict& v) { return workedVerdictHtml(judgement, halfUnit, v); });
}

}  // namespace fl
