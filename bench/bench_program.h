// The program's own start for a bench, offscreen unless a platform is asked for: its style, font
// and theme, on a fresh data folder as for a new user. Lives for the whole of main().
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>
#include <QTemporaryDir>

#include <string>
#include <utility>
#include <vector>

#include "core/startup.h"
#include "core/store.h"
#include "core/theme.h"
#include "ratio_reporter.h"
#include "tools/solvers/built_ins.h"
#include "widgets/sheet_images.h"
#include "window/main_window.h"

namespace bench {

class ProgramLikeStart {
public:
    // On a fresh data folder, or on folder as it is when one is given.
    ProgramLikeStart(int& argc, char** argv, const std::string& folder = std::string())
        : application((beforeApplication(), argc), argv)
    {
        QApplication::setApplicationName(QStringLiteral("Tivalo Varev"));
        fl::installBuiltIns();
        app::installFigureTextMeasure();
        const std::string data = folder.empty() ? home.path().toStdString() : folder;
        app::seedDataFolder(data);
        app::openUserData(data);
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

// Posted events handled, then the whole widget painted now.
inline void settleAndPaint(QWidget* widget)
{
    QApplication::processEvents();
    widget->repaint();
}

// The program's main window beside a bare QMainWindow of the same size, both shown and painted:
// what a bench times on the window is set against the bare window's repaint in the same run.
struct WindowBesideBare {
    WindowBesideBare()
    {
        bare.resize(window.size());
        bare.show();
        window.show();
        settleAndPaint(&window);
    }
    QMainWindow bare;
    app::MainWindow window;
};

// The benchmarks the command line names, then each pair {measured, reference} as a ratio of
// their real (or manual) times.
inline void runBenchmarks(int& argc, char** argv, std::vector<std::pair<std::string, std::string>> pairs)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(std::move(pairs), true);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}

}  // namespace bench
