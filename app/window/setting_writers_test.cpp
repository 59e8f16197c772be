// Every write of a setting is heard, whoever writes it: the settings popover's control, a page's
// own box, the welcome dialog or any code through storeSetting. Each writer of each setting changes
// it in the real window, and everything that follows the setting shows the new value at once: the
// popover's and the pages' controls, the status bar's summary, the sidebar, the recent results, the
// page in view; the window tells its pages once, as the setting's row asks.

#include "core/config.h"
#include "core/palette.h"
#include "core/qt_convert.h"
#include "core/setting_changes.h"
#include "core/settings.h"
#include "core/store.h"
#include "school/welcome_dialog.h"
#include "window/display_settings_test_support.h"
#include "window/main_window.h"
#include "window/recent_results.h"
#include "window/settings_popover.h"
#include "window/settings_popover_test_support.h"
#include "window/status_bar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using app::SettingId;
using app::test::named;

// What the window told its pages, and what the setting's users heard.
struct Heard {
    int settings = 0, theme = 0, stepMode = 0;
    std::map<SettingId, int> notified;
};

class SettingWritersTest : public app::test::DisplaySettingsTest {
protected:
    void SetUp() override
    {
        DisplaySettingsTest::SetUp();
        openWindow();
        window_->resize(1280, 860);
        popover_ = window_->settingsPopover();
        QObject::connect(window_.get(), &app::MainWindow::settingsChanged, [this] { ++heard_.settings; });
        QObject::connect(window_.get(), &app::MainWindow::themeChanged, [this] { ++heard_.theme; });
        QObject::connect(window_.get(), &app::MainWindow::stepModeChanged, [this](bool) { ++heard_.stepMode; });
        for (const app::Setting& setting : app::allSettings())
            QObject::connect(&app::settingNotifier(setting.id), &app::SettingNotifier::changed, window_.get(),
                             [this, id = setting.id] { ++heard_.notified[id]; });
        window_->addResult("U", 1234.56789, "V");
        // The pages with a box of their own, made as a user opens them.
        pageOf<app::Page>("ovelser");
        pageOf<app::Page>("minedata");
    }
    void TearDown() override
    {
        for (const app::Setting& setting : app::allSettings()) app::dataStore().remove(setting.key);
        DisplaySettingsTest::TearDown();
    }

    // A value the setting offers other than the one the program runs with.
    static app::Json anotherValue(const app::Setting& setting)
    {
        const app::Json now = app::runningSetting(setting.id);
        if (setting.choices.empty()) return app::Json(!now.boolean);
        const int index = app::choiceIndex(setting.id, now);
        return setting.choices[static_cast<std::size_t>(index + 1) % setting.choices.size()].value;
    }

    // The popover's control of the setting chosen as a user chooses it.
    void chooseInPopover(SettingId id, const app::Json& value)
    {
        if (QComboBox* list = app::test::settingList(popover_, id))
            list->setCurrentIndex(app::choiceIndex(id, value));
        else
            app::test::settingBox(popover_, id)->click();
    }

    QCheckBox* pageBox(const char* route, const char* name) const
    {
        return named<QCheckBox>(*app::test::cachedPage(*window_, QString::fromUtf8(route)), name);
    }

    QString statusSummary() const
    {
        for (const QLabel* label : named<QWidget>(*window_, "statusbar")->findChildren<QLabel*>())
            if (label->text().startsWith(QStringLiteral("Afrunding: "))) return label->text();
        return QString();
    }

    QStringList chipTexts() const
    {
        QStringList texts;
        for (QPushButton* chip : named<app::RecentResults>(*window_, "resultsBar")->findChildren<QPushButton*>())
            texts << chip->text();
        return texts;
    }

    app::SettingsPopover* popover_ = nullptr;
    Heard heard_;
};

// A writer of a setting: how it changes the setting to the value given.
struct Writer {
    const char* name;
    std::function<void(SettingId, const app::Json&)> write;
};

TEST_F(SettingWritersTest, EachWriterOfEachSettingIsHeardOnceByAllThatFollowIt)
{
    const auto viaPageBox = [this](const char* route, const char* box) {
        return [this, route, box](SettingId, const app::Json& value) {
            QCheckBox* shown = pageBox(route, box);
            ASSERT_NE(shown->isChecked(), value.boolean);
            shown->click();
        };
    };
    std::map<SettingId, std::vector<Writer>> writers;
    for (const app::Setting& setting : app::allSettings())
        if (setting.label)
            writers[setting.id].push_back(
                {"popover", [this](SettingId id, const app::Json& value) { chooseInPopover(id, value); }});
    writers[SettingId::successSound].push_back({"ovelser's box", viaPageBox("ovelser", "soundBox")});
    writers[SettingId::telemetry].push_back({"minedata's box", viaPageBox("minedata", "telemetryBox")});
    writers[SettingId::welcomeSeen].push_back({"welcome dialog", [this](SettingId, const app::Json& value) {
                                                   app::WelcomeDialog dialog(window_.get());
                                                   dialog.show();
                                                   dialog.dontShowBox->setChecked(value.boolean);
                                                   dialog.skipButton->click();
                                               }});
    for (const app::Setting& setting : app::allSettings())
        writers[setting.id].push_back(
            {"storeSetting", [](SettingId id, const app::Json& value) { app::storeSetting(id, value); }});

    for (const app::Setting& setting : app::allSettings())
        for (const Writer& writer : writers[setting.id]) {
            SCOPED_TRACE(std::string(setting.key) + " by " + writer.name);
            // The welcome dialog only ever says it was seen.
            if (setting.id == SettingId::welcomeSeen) app::dataStore().remove(setting.key);
            const app::Json value = anotherValue(setting);
            const QString summaryBefore = statusSummary();
            const QStringList chipsBefore = chipTexts();
            const int sidebarBefore = named<QWidget>(*window_, "sidebar")->width();
            heard_ = Heard();

            writer.write(setting.id, value);

            EXPECT_EQ(app::readSetting(setting.id).dump(0), value.dump(0));
            EXPECT_EQ(app::runningSetting(setting.id).dump(0), value.dump(0));
            EXPECT_EQ(heard_.notified, (std::map<SettingId, int>{{setting.id, 1}}));
            EXPECT_EQ(heard_.settings, app::rewritesPages(setting.pages) ? 1 : 0);
            EXPECT_EQ(heard_.theme, app::restylesPages(setting.pages) ? 1 : 0);
            EXPECT_EQ(heard_.stepMode, setting.id == SettingId::stepMode ? 1 : 0);

            // Every control that shows the setting shows the value.
            if (QComboBox* list = app::test::settingList(popover_, setting.id)) {
                EXPECT_EQ(list->currentIndex(), app::choiceIndex(setting.id, value));
            }
            if (QCheckBox* box = app::test::settingBox(popover_, setting.id)) {
                EXPECT_EQ(box->isChecked(), value.boolean);
            }
            if (setting.id == SettingId::successSound) {
                EXPECT_EQ(pageBox("ovelser", "soundBox")->isChecked(), value.boolean);
            }
            if (setting.id == SettingId::telemetry) {
                EXPECT_EQ(pageBox("minedata", "telemetryBox")->isChecked(), value.boolean);
            }
            // What the window shows of it.
            const bool summarised = setting.id == SettingId::rounding || setting.id == SettingId::decimalComma ||
                                    setting.id == SettingId::stepMode;
            EXPECT_EQ(statusSummary(), summarised ? app::settingsSummary(app::appConfig()) : summaryBefore);
            EXPECT_NE(statusSummary() == summaryBefore, summarised);
            const bool numbersWritten = setting.id == SettingId::rounding || setting.id == SettingId::decimalComma;
            EXPECT_NE(chipTexts() == chipsBefore, numbersWritten) << app::toStd(chipTexts().join(" | "));
            EXPECT_EQ(named<QWidget>(*window_, "sidebar")->width(),
                      setting.id == SettingId::textScale ? app::sidebarWidth(app::textScale()) : sidebarBefore);
            if (setting.id == SettingId::theme) {
                EXPECT_EQ(app::currentPalette().dark, value.text == "dark");
            }
        }
}

}  // namespace
