#include "widgets/success_sound.h"

#include "core/store.h"

#include <gtest/gtest.h>

namespace {

// Counts the sounds played meanwhile; puts the system beep and the stored key back afterwards.
struct SoundCounter {
    int played = 0;
    std::function<void()> previous = app::setSuccessSoundPlayer([this] { ++played; });
    ~SoundCounter()
    {
        app::setSuccessSoundPlayer(previous);
        app::dataStore().remove("ov_lyd");
    }
};

}  // namespace

TEST(SuccessSound, FollowsTheStoredSwitchAndCountsAnythingButFalseAsOn)
{
    ASSERT_TRUE(app::dataStore().path().empty());  // the test never touches a real data file
    struct Case {
        const char* what;
        bool stored;
        app::Json value;
        int played;
    };
    const Case cases[] = {
        {"missing", false, app::Json(), 1},  {"false", true, app::Json(false), 0},
        {"true", true, app::Json(true), 1},  {"a string", true, app::Json("nej"), 1},
        {"a number", true, app::Json(0), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SoundCounter counter;
        if (c.stored) app::dataStore().put("ov_lyd", c.value);
        app::playSuccessSound();
        EXPECT_EQ(counter.played, c.played);
    }
}
