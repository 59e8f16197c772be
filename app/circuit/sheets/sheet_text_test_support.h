#pragma once
// For tests that read a circuit's calculation sheet: the sheet settings they assume and ways
// to find text in its HTML.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "circuit/model/circuit_fixture_test_support.h"
#include "circuit/solver/worked_verdicts.h"
#include "core/step_body.h"
#include "core/config.h"
#include "core/format.h"
#include "core/registries.h"
#include "core/text_test_support.h"

namespace fl::test {

// A fresh circuit, decimal comma, five significant digits and empty figure lists.
class SheetFixture : public CircuitFixture {
protected:
    void SetUp() override
    {
        CircuitFixture::SetUp();
        app::appConfig().decimalComma = true;
        app::appConfig().rounding = app::RoundingMode::precise;
    }
};

using ::has;

// The markers appear in this order, each once at least.
inline void expectInOrder(const std::string& html, const std::vector<std::string>& markers)
{
    std::size_t at = 0;
    for (const auto& m : markers) {
        const std::size_t found = html.find(m, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << m;
        at = found + m.size();
    }
}

// A verdict's text as for a task the judge could not solve: the worked value against the value
// it is compared with, within 1 % of that value.
inline std::string unjudgedVerdict(const fl::PendingVerdict& verdict)
{
    return fl::workedVerdictHtml(fl::Judgement{}, {}, verdict);
}

// The step's body with its verdicts written so.
inline std::string unjudged(fl::SheetStep step)
{
    fl::fillWorkedVerdicts(step, fl::Judgement{}, {});
    return step.body;
}

inline std::string unjudged(const fl::StepBody& body)
{
    fl::SheetStep step;
    fl::setBody(step, body);
    return unjudged(std::move(step));
}

// The table cell a computed value gets.
inline std::string calcCell(double value, const std::string& unit)
{
    return "<td class=\"calc\">" + app::formatQuantity(value, unit) + "</td>";
}

}  // namespace fl::test
