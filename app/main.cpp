// Start-up and shutdown of Tivalo Varev.

#include "core/background_work.h"
#include "core/crash.h"
#include "core/qt_convert.h"
#include "core/shutdown.h"
#include "core/single_instance.h"
#include "core/startup.h"
#include "core/store.h"
#include "core/strings.h"
#include "core/theme.h"
#include "school/school_profile.h"
#include "school/sync_thread.h"
#include "school/welcome_dialog.h"
#include "tools/solvers/built_ins.h"
#include "widgets/sheet_images.h"
#include "window/main_window.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTranslator>

#include <functional>
#include <optional>

namespace {

// Qt's own Danish texts for standard dialogs and buttons; start-up goes on without them.
void loadToolkitTranslation(QApplication& application, QTranslator& translator)
{
    if (translator.load(QStringLiteral("qtbase_da"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        application.installTranslator(&translator);
}

// The per-user data folder (named after the application), created when missing.
std::string dataFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(folder);
    return app::toStd(folder);
}

// Brings the window to the front, out of the task bar when minimised.
void bringForward(QWidget& window)
{
    if (window.isMinimized()) window.showNormal();
    window.show();
    window.raise();
    window.activateWindow();
}

}  // namespace

int main(int argc, char** argv)
{
    app::installCrashHandlers();
    fl::installBuiltIns();

    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QApplication application(argc, argv);
    app::installFigureTextMeasure();

    QApplication::setApplicationName(QStringLiteral("Tivalo Varev"));
    QTranslator translator;
    loadToolkitTranslation(application, translator);

    const std::string folder = dataFolder();
    // One program per data folder: a second start brings the first one's window forward and ends
    // before it reads or writes anything there.
    app::SingleInstance instance(app::toQ(folder));
    if (!instance.claim()) return 0;
    // Should its lock file be taken away meanwhile, the program takes it back before it writes.
    instance.guardWrites(app::dataStore());
    app::seedDataFolder(folder);
    // What the start changes (its count, what the window puts as it is made) reaches the file in
    // one save by the window's writer once the window shows: a large store is never written on
    // this thread before it, nor twice.
    std::optional<app::StoreBatch> startChanges(std::in_place);
    app::openUserData(folder);
    app::setTheme(app::applyStoredSettings());
    app::applySchoolProfile();

    app::MainWindow window;
    instance.show = [&window] { bringForward(window); };
    window.show();
    startChanges.reset();
    // A damaged file is kept aside by that save, which the notice names: it comes once written.
    window.background().run(
        &window, [] { app::dataStore().flush(); },
        [&window] {
            if (const std::string notice = app::damagedDataNotice(); !notice.empty())
                window.showNotice(app::toQ(app::htmlEscape(notice)), QString());
        });
    app::showWelcomeIfNew(&window);

    const std::function<void(bool)> startSync = [folder, &window](bool manual) {
        app::startSyncRun(manual, folder, window);
    };
    startSync(false);
    window.setSyncStarter([startSync] { startSync(true); });

    const int exitCode = application.exec();
    const int code = app::shutDown(
        window.background(), exitCode, 5000,
        [&instance] {
            instance.release();  // the new copy takes the folder over
            return QProcess::startDetached(QCoreApplication::applicationFilePath(), QStringList());
        },
        [] {
            QMessageBox::information(nullptr, QStringLiteral("Hent data"),
                                     QStringLiteral("Dine data er hentet, men programmet kunne ikke "
                                                    "starte forfra af sig selv. Start det igen."));
        });
    instance.release();
    app::endProcess(code);
    return code;
}
