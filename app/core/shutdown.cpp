#include "core/shutdown.h"

#include "core/background_work.h"
#include "core/store.h"

#include <QClipboard>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

namespace app {

namespace {

bool& restartFlag()
{
    static bool flag = false;
    return flag;
}

}  // namespace

void requestRestart(bool on)
{
    restartFlag() = on;
}

bool restartRequested()
{
    return restartFlag();
}

int shutDown(BackgroundWork& work, int exitCode, int waitMs, const std::function<bool()>& startNewCopy,
             const std::function<void()>& cannotRestart)
{
    const int stillRunning = work.finish(waitMs);
    // The window's close wrote every change it knew of: only what the work changed since is owed.
    // Before a restart the file is written whole once more, the last write of this process.
    if (restartRequested())
        dataStore().save();
    else
        dataStore().flush();
    bool restarted = false;
    if (stillRunning == 0 && restartRequested() && startNewCopy) {
        dataStore().setPath("");  // the final save was the last: the new copy's file is its own
        restarted = startNewCopy();
    }
    if (restartRequested() && !restarted && cannotRestart) cannotRestart();
    if (stillRunning > 0) std::quick_exit(exitCode);
    return exitCode;
}

void endProcess(int exitCode)
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard && (clipboard->ownsClipboard() || clipboard->ownsSelection())) return;
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

}  // namespace app
