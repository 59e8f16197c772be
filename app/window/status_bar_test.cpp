#include "window/status_bar.h"

#include "core/config.h"
#include "core/lock_file.h"
#include "core/palette.h"
#include "core/qt_convert.h"
#include "core/single_instance.h"
#include "core/store.h"
#include "window/settings_popover_test_support.h"
#include "window/shown_theme_test_support.h"
#include "window/window_test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <string>

#include <unistd.h>

namespace {

using app::test::WindowTest;

TEST(StatusSummary, NamesRoundingDecimalSignAndStepMode)
{
    struct Case {
        app::RoundingMode rounding;
        bool comma;
        bool steps;
        const char* text;
    };
    const Case cases[] = {
        {app::RoundingMode::precise, true, false, "Afrunding: præcis · decimalkomma"},
        {app::RoundingMode::formulaBook, false, true,
         "Afrunding: som formelsamlingen · decimalpunktum · ét trin ad gangen"},
        {app::RoundingMode::formulaBook, true, false, "Afrunding: som formelsamlingen · decimalkomma"},
        {app::RoundingMode::precise, false, false, "Afrunding: præcis · decimalpunktum"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        app::AppConfig config;
        config.rounding = c.rounding;
        config.decimalComma = c.comma;
        config.stepMode = c.steps;
        EXPECT_EQ(app::settingsSummary(config), QString::fromUtf8(c.text));
    }
}

// The watch looks every 2 s; a loaded machine may run its timer late. A wait ends as soon as
// what it waits for is seen.
constexpr int kWatchWaitMs = 30000;

class StatusBarTest : public WindowTest {
protected:
    // A save that the watch can tell from the one before. File times come from the kernel's
    // coarse clock and may stand still for a tick, so save until the file's time has moved on.
    void saveAgain(const char* value)
    {
        const QString path = QString::fromStdString(dataPath());
        const QDateTime before = QFileInfo(path).lastModified();
        ASSERT_TRUE(app::test::waitUntil(
            [&] {
                app::dataStore().put("probe", app::Json(value));
                return QFileInfo(path).lastModified() > before;
            },
            kWatchWaitMs));
    }
};

TEST_F(StatusBarTest, LaysOutTheThreeLabelsAndShowsTheSummary)
{
    app::StatusBar bar(nullptr);
    EXPECT_EQ(bar.objectName(), "statusbar");
    for (QLabel* label : {bar.messageLabel, bar.summaryLabel, bar.saveLabel}) {
        EXPECT_EQ(app::lookOf(label), app::Look::crumb);
        EXPECT_TRUE(label->text().isEmpty());
    }
    app::appConfig() = app::AppConfig();
    bar.updateSummary();
    EXPECT_EQ(bar.summaryLabel->text(), "Afrunding: præcis · decimalkomma");
    EXPECT_TRUE(bar.saveWatch->isActive());
    EXPECT_EQ(bar.saveWatch->interval(), 2000);
    EXPECT_EQ(bar.noteMs(), 4000);
}

TEST_F(StatusBarTest, NoteShowsForSavesAfterTheFirstLookAndGoesAfterItsTime)
{
    app::dataStore().put("probe", app::Json("start"));  // the save start-up makes itself
    app::StatusBar bar(nullptr);
    bar.setNoteMs(50);
    bar.updateSaveLabel();
    EXPECT_TRUE(bar.saveLabel->text().isEmpty());
    EXPECT_TRUE(bar.lastSaveTime.isValid());
    bar.updateSaveLabel();
    EXPECT_TRUE(bar.saveLabel->text().isEmpty());

    saveAgain("again");
    bar.updateSaveLabel();
    const QDateTime modified = QFileInfo(QString::fromStdString(dataPath())).lastModified();
    EXPECT_EQ(bar.saveLabel->text(), "✓ gemt " + modified.toString("HH:mm"));
    EXPECT_EQ(bar.lastSaveTime, modified);

    EXPECT_TRUE(app::test::waitUntil([&] { return bar.saveLabel->text().isEmpty(); }, kWatchWaitMs));
}

TEST_F(StatusBarTest, TheWatchItselfNoticesASaveByAnyone)
{
    app::dataStore().put("probe", app::Json("start"));
    app::StatusBar bar(nullptr);
    EXPECT_TRUE(app::test::waitUntil([&] { return bar.lastSaveTime.isValid(); }, kWatchWaitMs));
    saveAgain("from elsewhere");
    EXPECT_TRUE(app::test::waitUntil([&] { return !bar.saveLabel->text().isEmpty(); }, kWatchWaitMs));
}

// A save the folder's holder refuses (another program holds the folder now) is shown with why, and
// goes once a retried save is let through.
TEST_F(StatusBarTest, ASaveRefusedForAnotherProgramSaysWhyUntilARetriedSaveSucceeds)
{
    app::dataStore().put("probe", app::Json("start"));
    app::StatusBar bar(nullptr);
    bar.saveWatch->setInterval(20);
    std::atomic<bool> held{true};
    app::dataStore().setWriteCheck(
        [&held] { return held ? std::string("Tivalo Varev er også åbent på computeren LAERER-PC") : std::string(); });
    app::dataStore().put("probe", app::Json("kept"));
    EXPECT_TRUE(app::test::waitUntil(
        [&] {
            return bar.saveFailLabel->text() ==
                   QStringLiteral("✗ Kan ikke gemme – Tivalo Varev er også åbent på computeren LAERER-PC");
        },
        kWatchWaitMs));
    held = false;
    EXPECT_TRUE(app::test::waitUntil([&] { return bar.saveFailLabel->text().isEmpty(); }, kWatchWaitMs));
    app::DataStore reread;
    reread.setPath(dataPath());
    ASSERT_TRUE(reread.load());
    EXPECT_EQ(reread.get("probe").str(), "kept");
    app::dataStore().setWriteCheck({});
}

// The refusal names the computer the folder's lock file names, however long its name, and stays
// within the window's width: at 800 × 600 and text at 130 % the window keeps its size and the bar
// shows the sentence whole, a long name cut short. As one line it widened the window to 1 100–
// 1 450 px, wider than many screens. With TIVALO_SHOTS set to a folder, the window is saved there.
TEST_F(StatusBarTest, ARefusalNamingALongComputerNameKeepsTheWindowsWidth)
{
    app::MainWindow& window = openWindow();
    app::test::settingList(window.settingsPopover(), app::SettingId::textScale)->setCurrentIndex(2);
    auto* bar = window.findChild<app::StatusBar*>();
    ASSERT_NE(bar, nullptr);
    bar->saveWatch->setInterval(20);
    // The program's own start path on a folder of its own, its lock file then replaced by one a
    // program on another computer wrote.
    QTemporaryDir home;
    app::SingleInstance instance(home.path());
    ASSERT_TRUE(instance.claim(30000));
    instance.guardWrites(app::dataStore());
    const std::string host = "laerervaerelsets-computer-i-bygning-b.afdeling-for-el.skole.local";
    app::LockRecord other;
    other.pid = 4242;
    other.program = "tivalo.exe";
    other.host = host;
    other.machineId = "another-machine";
    other.takenAt = 1700000000;
    const QString lock = app::SingleInstance::lockPath(home.path());
    ASSERT_TRUE(QFile::remove(lock));
    QFile file(lock);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(app::lockRecordText(other)));
    file.close();

    app::dataStore().put("probe", app::Json("refused"));
    const QString said = QStringLiteral("✗ Kan ikke gemme – Tivalo Varev ser ud til også at være åbent på computeren ");
    ASSERT_TRUE(app::test::waitUntil([&] { return bar->saveFailLabel->text().startsWith(said); }, kWatchWaitMs));
    const QString named = bar->saveFailLabel->text().mid(said.size());
    EXPECT_TRUE(named.endsWith(QStringLiteral("…"))) << app::toStd(named);
    EXPECT_TRUE(app::toQ(host).startsWith(named.chopped(1))) << app::toStd(named);
    for (const int width : {800, 1200}) {
        SCOPED_TRACE(width);
        window.resize(width, 600);
        app::test::settle();
        EXPECT_EQ(window.width(), width);
        EXPECT_LE(window.minimumSizeHint().width(), 800);
        const QRect shown = bar->saveFailLabel->geometry();
        EXPECT_TRUE(bar->rect().contains(shown)) << shown.x() << "+" << shown.width() << " in " << bar->width();
        EXPECT_GE(shown.height(), bar->saveFailLabel->heightForWidth(shown.width()));
    }
    // With TIVALO_SHOTS set to a folder, the window at 800 px in both themes.
    window.resize(800, 600);
    app::test::saveWindowInBothThemes(window, QStringLiteral("status_refusal_800_130"));
    instance.release();
}

TEST_F(StatusBarTest, UnwritableFolderShowsTheWarningUntilARetriedSaveSucceeds)
{
    const QString warning = QStringLiteral("✗ Kan ikke gemme – tjek disken");
    app::dataStore().put("probe", app::Json("start"));
    app::StatusBar bar(nullptr);
    EXPECT_TRUE(app::test::waitUntil([&] { return bar.lastSaveTime.isValid(); }, kWatchWaitMs));
    EXPECT_TRUE(bar.saveFailLabel->text().isEmpty());

    // Read-only folder; permissions do not bind root, so then the temporary file is blocked too.
    const QString folder = dir_.path();
    const QFile::Permissions before = QFile::permissions(folder);
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_TRUE(QDir().mkdir(QString::fromStdString(app::dataStore().temporaryPath())));
    }
    app::dataStore().put("probe", app::Json("lost"));

    // The watch shows it by itself, in the bad colour, and it stays.
    EXPECT_TRUE(app::test::waitUntil([&] { return bar.saveFailLabel->text() == warning; }, kWatchWaitMs));
    EXPECT_EQ(app::toneOf(bar.saveFailLabel), app::Tone::bad);
    EXPECT_TRUE(bar.saveLabel->text().isEmpty());
    // It outlasts a note: the watch, run quicker, looks again and again after a note's time.
    bar.setNoteMs(20);
    bar.saveWatch->setInterval(20);
    QSignalSpy looks(bar.saveWatch, &QTimer::timeout);
    ASSERT_TRUE(app::test::waitUntil([&] { return looks.count() >= 5; }, kWatchWaitMs));
    EXPECT_EQ(bar.saveFailLabel->text(), warning);

    if (root) {
        ASSERT_TRUE(QDir().rmdir(QString::fromStdString(app::dataStore().temporaryPath())));
    }
    ASSERT_TRUE(QFile::setPermissions(folder, before));
    // Once the disk takes it again, the watch's own retry writes what was lost: no new change is
    // needed for the warning to go.
    EXPECT_TRUE(app::test::waitUntil([&] { return bar.saveFailLabel->text().isEmpty(); }, kWatchWaitMs));
    app::DataStore reread;
    reread.setPath(dataPath());
    ASSERT_TRUE(reread.load());
    EXPECT_EQ(reread.get("probe").str(), "lost");
    EXPECT_TRUE(app::test::waitUntil([&] { return bar.saveLabel->text().startsWith("✓ gemt "); }, kWatchWaitMs));
}

TEST_F(StatusBarTest, AMissingDataFileShowsNothing)
{
    app::StatusBar bar(nullptr);
    ASSERT_FALSE(QFile::exists(QString::fromStdString(dataPath())));
    bar.updateSaveLabel();
    EXPECT_FALSE(bar.lastSaveTime.isValid());
    EXPECT_TRUE(bar.saveLabel->text().isEmpty());

    // The file's first appearance is only the starting point.
    app::dataStore().put("probe", app::Json("first"));
    bar.updateSaveLabel();
    EXPECT_TRUE(bar.saveLabel->text().isEmpty());
    EXPECT_TRUE(bar.lastSaveTime.isValid());
}

}  // namespace
