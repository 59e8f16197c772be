// Numbers as text must not follow the process locale: Qt switches the C
// library to the user's locale, and a Danish one writes "0,1".
#include "core/format.h"
#include "core/json.h"

#include "core/display_scope_test_support.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace {

std::vector<std::string> numberTexts()
{
    std::vector<std::string> out;
    const double values[] = {0.1, 2.5e-7, 1e15, 1234.5678, -4.7e-9, 1.0 / 3, 12345678, 0.00099999};
    for (double x : values) {
        out.push_back(app::Json(x).dump());
        out.push_back(app::formatNumber(x));
        out.push_back(app::formatNumber10(x));
        out.push_back(app::fixedText(x, 2));
        app::Json back;
        out.push_back(app::Json::tryParse(app::Json(x).dump(), back) ? app::Json(back.number).dump() : "?");
    }
    out.push_back(app::Json::parse("[0.5,1e-3,-2.25E2]").dump(1));
    double v = 0;
    out.push_back(app::readDouble("3.75", v) ? app::Json(v).dump() : "?");
    return out;
}

struct LocaleScope {
    explicit LocaleScope(const char* name) : previous(std::setlocale(LC_ALL, nullptr))
    {
        ok = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~LocaleScope() { std::setlocale(LC_ALL, previous.c_str()); }
    std::string previous;
    bool ok = false;
};

}  // namespace

TEST(Locale, CommaLocaleGivesTheSameBytes)
{
    for (bool comma : {true, false}) {
        SCOPED_TRACE(comma);
        DisplaySettingsScope display(comma, app::RoundingMode::precise);
        const std::vector<std::string> reference = numberTexts();
        LocaleScope danish("da_DK.UTF-8");
        if (!danish.ok) GTEST_SKIP() << "locale da_DK.UTF-8 is not installed";
        ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
        EXPECT_EQ(numberTexts(), reference);
    }
}
