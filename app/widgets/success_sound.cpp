#include "widgets/success_sound.h"

#include "core/config.h"

#include <QApplication>
#include <utility>

namespace app {

namespace {
std::function<void()>& soundPlayer()
{
    static std::function<void()> player;
    return player;
}
}  // namespace

bool successSoundOn()
{
    return settingBool("ov_lyd", true);
}

void playSuccessSound()
{
    if (!successSoundOn()) return;
    if (soundPlayer())
        soundPlayer()();
    else
        QApplication::beep();
}

std::function<void()> setSuccessSoundPlayer(std::function<void()> player)
{
    return std::exchange(soundPlayer(), std::move(player));
}

}  // namespace app
