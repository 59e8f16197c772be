// Test entry point shared by every test program. Widget tests need a
// QApplication; domain tests must stay free of Qt.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>

#include "circuit/model/circuit.h"
#include "core/config.h"
#include "core/palette.h"
#include "core/registries.h"
#include "core/json.h"
#include "core/store.h"
#include "practice/engine/flash_cards.h"
#include "practice/engine/practice_stats.h"
#include "tools/solvers/built_ins.h"

#ifdef TIVALO_GUI_TEST
#include <QApplication>
#include <QPalette>

#include "core/theme.h"
#include "widgets/focus_ring.h"
#include "widgets/sheet_figures.h"
#include "widgets/sheet_images.h"
#include "widgets/widget_test_support.h"
#endif

#ifdef __SANITIZE_ADDRESS__
// fontconfig links some of its blocks by offsets, which LeakSanitizer cannot follow: without this,
// a test program that has looked for a fallback font reports them as leaked.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
#endif

namespace {

// Every colour of the colour table and the dark flag.
bool samePalette(const app::Palette& a, const app::Palette& b)
{
    return app::paletteKey(a) == app::paletteKey(b);
}

#ifdef TIVALO_GUI_TEST
// Every role of every colour group.
bool samePalette(const QPalette& a, const QPalette& b)
{
    for (int group = 0; group < QPalette::NColorGroups; ++group)
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = static_cast<QPalette::ColorGroup>(group);
            const auto r = static_cast<QPalette::ColorRole>(role);
            if (a.brush(g, r) != b.brush(g, r)) return false;
        }
    return true;
}
#endif

// The process-wide state a test may change, taken before each test and put back after it, so
// no test sees what an earlier one left, whatever order they run in. A test that changes one of
// these still restores it itself; this only keeps a forgotten one from reaching the next test.
class SharedStateKeeper : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        config_ = app::appConfig();
        palette_ = app::currentPalette();
        textScale_ = app::textScale();
#ifdef TIVALO_GUI_TEST
        themeMode_ = app::themeMode();
        appPalette_ = QApplication::palette();
        // Each test starts as the program does: no key pressed yet.
        app::setKeyboardInUse(false);
#endif
        storePath_ = app::dataStore().path();
        storeText_ = app::dataStore().toText();
        circuit_ = std::make_unique<fl::Circuit>(fl::currentCircuit());
        cards_ = fl::cardSchedule();
        const fl::PracticeStats& stats = fl::practiceStats();
        std::lock_guard<std::recursive_mutex> lock(stats.mutex);
        statsByCategory_ = stats.byCategory;
        statsBySubKey_ = stats.bySubKey;
        statsByDay_ = stats.byDay;
#ifndef TIVALO_GUI_TEST
        // Domain tests call producers directly, as a build would: each test runs inside figure
        // lists of its own. Widget tests do not, so a page that registers a figure outside a
        // build fails there as it would in the program.
        images_ = std::make_unique<fl::SheetImages>();
#endif
    }

    void OnTestEnd(const ::testing::TestInfo&) override
    {
#ifdef TIVALO_GUI_TEST
        // Runs before the result is printed, so the failure counts for the test that left it.
        if (const int waiting = app::test::dropWaitingAnswers())
            ADD_FAILURE() << waiting << " answer(s) to a dialog were never used: the dialog did not come";
        app::dropFigureImages();
#endif
        app::appConfig() = config_;
        restoreTheme();
        restoreStore();
        fl::setCurrentCircuit(*circuit_);
        circuit_.reset();
        restorePractice();
        images_.reset();
    }

private:
    void restoreTheme() const
    {
        if (app::textScale() == textScale_ && samePalette(app::currentPalette(), palette_)
#ifdef TIVALO_GUI_TEST
            && app::themeMode() == themeMode_ && samePalette(QApplication::palette(), appPalette_)
#endif
        )
            return;
        app::setTextScale(textScale_);
        app::currentPalette() = palette_;
#ifdef TIVALO_GUI_TEST
        app::setTheme(themeMode_);
        app::currentPalette() = palette_;
        if (!samePalette(QApplication::palette(), appPalette_)) QApplication::setPalette(appPalette_);
#endif
    }

    // The practice state kept in memory beside the store.
    void restorePractice() const
    {
        fl::cardSchedule() = cards_;
        fl::PracticeStats& stats = fl::practiceStats();
        std::lock_guard<std::recursive_mutex> lock(stats.mutex);
        stats.byCategory = statsByCategory_;
        stats.bySubKey = statsBySubKey_;
        stats.byDay = statsByDay_;
    }

    void restoreStore() const
    {
        app::DataStore& store = app::dataStore();
        store.setWriteCheck({});  // a folder's holder a test set up is gone with its test
        if (store.path() == storePath_ && store.toText() == storeText_) return;
        // Emptied with no file behind it, so nothing on disk changes; then the entries come back
        // from the text taken before the test and the file is named again.
        store.setPath("");
        for (const std::string& key : store.keys()) store.remove(key);
        app::Json document;
        if (!storeText_.empty() && app::DataStore::readImportDocument(storeText_, document))
            store.importDocument(document);
        if (!storePath_.empty()) store.setPath(storePath_);
    }

    app::AppConfig config_;
    app::Palette palette_;
    double textScale_ = 1.0;
#ifdef TIVALO_GUI_TEST
    app::ThemeMode themeMode_ = app::ThemeMode::automatic;
    QPalette appPalette_;
#endif
    std::string storePath_, storeText_;
    std::unique_ptr<fl::Circuit> circuit_;
    std::unique_ptr<fl::SheetImages> images_;
    fl::CardSchedule cards_;
    fl::StatMap statsByCategory_, statsBySubKey_, statsByDay_;
};

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new SharedStateKeeper);
    // As at the program's start: the formula figures drawn by the calculators.
    fl::installBuiltIns();
#ifdef TIVALO_GUI_TEST
    // ctest also runs the program to list its tests, without the test environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app::installFigureTextMeasure();
    // As at the program's start, so that a test ending in the theme it began in leaves the
    // application exactly as the next test expects it.
    app::applyTheme();
#endif
    return RUN_ALL_TESTS();
}
