#include "circuit/solver/worked_verdicts.h"

#include "core/agreement.h"
#include "rules/rule_eval.h"

namespace fl {

bool workedCheckAgrees(const Judgement& judgement, const std::map<std::string, double>& halfUnit,
                       const app::VerdictSlot& slot)
{
    if (judgement.solved) {
        if (const TypedCheck* typed = judgement.find(slot.name)) return typed->agrees;
        if (judgement.consistent()) return true;
    }
    const auto h = halfUnit.find(slot.name);
    return typedValueAgrees(slot.typed, slot.worked,
                            allowedDifference(slot.worked, h == halfUnit.end() ? 0.0 : h->second, 0));
}

void fillWorkedVerdicts(std::string& html, const Judgement& judgement, const std::map<std::string, double>& halfUnit)
{
    app::fillVerdictSlots(html, [&](const app::VerdictSlot& slot) {
        if (slot.form == app::VerdictSlot::NegativeBox)
            return negativeResistanceBox(judgement.solved && judgement.consistent());
        const bool agrees = workedCheckAgrees(judgement, halfUnit, slot);
        switch (slot.form) {
        case app::VerdictSlot::Mark:
            return app::htmlAgreementMark(agrees, slot.worked, slot.typed);
        case app::VerdictSlot::CosineNote:
            return cosineClampEnd(agrees);
        case app::VerdictSlot::Paragraph:
        case app::VerdictSlot::NegativeBox:
            break;
        }
        return app::htmlAgreementVerdict(agrees, slot.worked, slot.typed);
    });
}

void fillWorkedVerdicts(SheetStep& step, const Judgement& judgement, const std::map<std::string, double>& halfUnit)
{
    fillWorkedVerdicts(step.body, judgement, halfUnit);
    for (OutlinePart& part : step.outline) fillWorkedVerdicts(part.hint, judgement, halfUnit);
}

}  // namespace fl
