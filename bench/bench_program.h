// The program's own start for a bench, offscreen unless a platform is asked for: its style, font
// and theme, on a fresh data folder as for a new user. Lives for the whole of main().
#pragma once

#include <QApplication>
#include <QTemporaryDir>

#include "core/startup.h"
#include "core/store.h"
#include "core/theme.h"

namespace bench {

class ProgramLikeStart {
public:
    ProgramLikeStart(int& argc, char** argv) : application((beforeApplication(), argc), argv)
    {
        QApplication::setApplicationName(QStringLiteral("Tivalo Varev"));
        app::seedDataFolder(home.path().toStdString());
        app::openUserData(home.path().toStdString());
        app::setTheme(app::applyStoredSettings());
    }

private:
    static void beforeApplication()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    }

    QApplication application;
    QTemporaryDir home;
};

}  // namespace bench
