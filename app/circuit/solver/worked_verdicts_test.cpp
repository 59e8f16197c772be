#include "circuit/solver/worked_verdicts.h"

#include <gtest/gtest.h>

#include "core/step_body.h"
#include "core/text_test_support.h"
#include "rules/rule_eval.h"

using namespace fl;

namespace {

// P = 240 W from 230 V and 1 A gives cos φ = 240/230 = 1,0435: clamped to 1, with a note whose
// end the judge of the whole task gives (here, unsolved, by the rounding of cos φ's own digits).
// The procedure sheet's copy of the note gets the same end.
TEST(WorkedVerdicts, AClampedCosineNoteEndsAlikeOnBothSheets)
{
    struct Case {
        double half;  // half a unit in the last digit cos φ is compared with
        const char* end;
    };
    const Case cases[] = {
        {0.05, " – forskellen skyldes afrunding af de opgivne tal."},
        {0, ". Se under Kontrol nederst."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.half);
        VarMap values{{"U", 230}, {"I", 1}, {"P", 240}};
        StepOut out = evalStep({{"P", "U*I*cosphi", "Aktiv effekt", "13", nullptr}}, values, nullptr, {}, true);
        ASSERT_EQ(out.steps.size(), 1u);
        SheetStep& step = out.steps.front();
        fillWorkedVerdicts(step, Judgement(), {{"cosphi", c.half}});
        ASSERT_FALSE(step.outline.empty());
        const std::string note = step.outline.back().hint;
        EXPECT_TRUE(has(note, "kan højst være 1")) << note;
        EXPECT_EQ(note.substr(note.size() - std::string(c.end).size()), c.end);
        EXPECT_FALSE(has(note, "<!--"));
        EXPECT_TRUE(has(step.body, "<p class=\"hint0\">" + note + "</p>")) << step.body;
    }
}

}  // namespace
