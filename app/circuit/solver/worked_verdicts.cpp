#include "circuit/solver/worked_verdicts.h"

#include "core/agreement.h"
#include "core/html.h"
#include "core/step_body.h"
#include "rules/rule_eval.h"

namespace fl {

bool workedCheckAgrees(const Judgement& judgement, const std::map<std::string, double>& halfUnit,
                       const PendingVerdict& verdict)
{
    if (judgement.solved) {
        if (const TypedCheck* typed = judgement.find(verdict.name)) return typed->agrees;
        if (judgement.consistent()) return true;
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
    return app::htmlAgreementVerdict(agrees, verdict.worked, verdict.typed);
}

void fillWorkedVerdicts(SheetStep& step, const Judgement& judgement, const std::map<std::string, double>& halfUnit)
{
    writeVerdicts(step, [&](const PendingVerdict& v) { return workedVerdictHtml(judgement, halfUnit, v); });
}

}  // namespace fl
