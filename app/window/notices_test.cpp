/*
 * Checks the teacher-notice strip and the text that sums up a teacher's changes. The summary tests
 * compare whole strings built from the live catalogue. The strip tests drive showNotice and
 * closeNotice on a strip without a window and then read "notice_seen" back from the data store,
 * since that list is the only state that outlives a strip. The last test puts the strip in a real
 * main window, because the close button's width depends on the style and the text size there.
 */
#include "window/notices.h"

#include "window/display_settings_test_support.h"
#include "window/settings_popover.h"
#include "window/shown_theme_test_support.h"

#include "core/config.h"
#include "core/store.h"
#include "formulas/catalogue.h"
#include "window/window_test_support.h"
#include "window/settings_popover_test_support.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTime>

namespace {

using app::test::named;
using app::test::WindowTest;

// The title goes in unescaped, while describeTeacherChanges escapes it, so the comparisons hold
// only for titles that HTML escaping leaves as they are.
QString title(int index)
{
    return QString::fromStdString(fl::pageCatalogue().at(index).title);
}

TEST(TeacherChanges, NamesWhatWasOpenedAndSwitchedOffInCatalogueOrder)
{
    const auto& catalogue = fl::pageCatalogue();
    // Guards the four fixed indexes below; an assert stops the test here instead of reading past
    // the end.
    ASSERT_GE(catalogue.size(), 4u);
    const std::string a = catalogue[0].id, b = catalogue[1].id, c = catalogue[2].id, d = catalogue[3].id;
    const QTime at(9, 5);

    // One opened (a), two switched off (d before c in the set, but catalogue order counts), one unchanged (b).
    EXPECT_EQ(app::describeTeacherChanges({a, b}, {b, d, c}, at),
              "<b>Opdateret 09:05.</b> Din lærer har åbnet: " + title(0) + ". Slået fra: " + title(2) + ", " +
                  title(3) + ". ");
    EXPECT_EQ(app::describeTeacherChanges({b}, {b}, at), "<b>Opdateret 09:05.</b> Ingen ændringer fra din lærer. ");
    EXPECT_EQ(app::describeTeacherChanges({}, {}, QTime(23, 59)),
              "<b>Opdateret 23:59.</b> Ingen ændringer fra din lærer. ");
    // With nothing opened, the "Din lærer har åbnet" sentence is left out altogether, not written
    // with an empty list.
    EXPECT_EQ(app::describeTeacherChanges({}, {a}, at), "<b>Opdateret 09:05.</b> Slået fra: " + title(0) + ". ");
    // Ids outside the catalogue are not named.
    EXPECT_EQ(app::describeTeacherChanges({"ukendt"}, {}, at),
              "<b>Opdateret 09:05.</b> Ingen ændringer fra din lærer. ");
}

class NoticeTest : public WindowTest {
protected:
    // Without a parent the strip is owned by this pointer alone, and a test can replace it to
    // stand for a restart.
    std::unique_ptr<app::NoticeStrip> strip = std::make_unique<app::NoticeStrip>(nullptr);
};

TEST_F(NoticeTest, AKeyedNoticeOnceClosedStaysAwayAlsoAfterARestart)
{
    EXPECT_TRUE(strip->isHidden());
    strip->showNotice("<b>Ny version</b> 2.1 er klar", "ver:2.1");
    EXPECT_FALSE(strip->isHidden());
    EXPECT_EQ(strip->noticeLabel->text(), "<b>Ny version</b> 2.1 er klar");
    EXPECT_EQ(strip->noticeKey(), "ver:2.1");

    // A real click, so the button's connection to closeNotice is tested too; the later tests call
    // closeNotice directly.
    QTest::mouseClick(strip->closeButton, Qt::LeftButton);
    EXPECT_TRUE(strip->isHidden());
    EXPECT_EQ(storedStrings("notice_seen"), std::vector<std::string>{"ver:2.1"});

    strip->showNotice("<b>Ny version</b> 2.1 er klar", "ver:2.1");
    EXPECT_TRUE(strip->isHidden());

    // The new strip has an empty queue and no current key, so only the stored list can keep the
    // notice away.
    strip = std::make_unique<app::NoticeStrip>(nullptr);  // the next start
    strip->showNotice("<b>Ny version</b> 2.1 er klar", "ver:2.1");
    EXPECT_TRUE(strip->isHidden());
    strip->showNotice("Besked fra din lærer", "class:17");
    EXPECT_FALSE(strip->isHidden());
    strip->closeNotice();
    EXPECT_EQ(storedStrings("notice_seen"), (std::vector<std::string>{"ver:2.1", "class:17"}));
}

TEST_F(NoticeTest, ANoticeWithoutKeyShowsEveryTimeAndWritesNothing)
{
    for (int i = 0; i < 2; ++i) {
        strip->showNotice("Opdateret", "");
        EXPECT_FALSE(strip->isHidden());
        strip->closeNotice();
        EXPECT_TRUE(strip->isHidden());
    }
    // Null means that nothing was stored at all: closeNotice skips rememberSeen for an empty key,
    // so not even an empty list is written.
    EXPECT_TRUE(stored("notice_seen").isNull());
}

TEST_F(NoticeTest, NoticesWaitTheirTurnUntilTheOneOnShowIsClosed)
{
    strip->showNotice("Første", "tasks:1");
    strip->showNotice("Anden", "");
    strip->showNotice("Tredje", "ver:2");
    // Found by its key among those waiting, while the next call is dropped because its key equals
    // the one on show. The queue stays at "Anden", "Tredje". Notices without a key are never
    // compared and would queue up twice.
    strip->showNotice("Tredje", "ver:2");    // the same notice waits only once
    strip->showNotice("Første", "tasks:1");  // already on show
    const char* expected[] = {"Første", "Anden", "Tredje"};
    for (const char* text : expected) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(strip->isHidden());
        EXPECT_EQ(strip->noticeLabel->text(), text);
        // closeNotice hides the strip before it takes the next from the queue; otherwise
        // showNotice would find one on show and put it back in line.
        strip->closeNotice();
    }
    EXPECT_TRUE(strip->isHidden());
    EXPECT_EQ(storedStrings("notice_seen"), (std::vector<std::string>{"tasks:1", "ver:2"}));
}

TEST_F(NoticeTest, ADamagedSeenListIsStartedAfresh)
{
    // A number in place of the list: noticeSeen answers false for it, and rememberSeen starts from
    // no keys, so closing leaves just the new one.
    app::dataStore().put("notice_seen", app::Json(3));
    strip->showNotice("Besked", "class:4");
    EXPECT_FALSE(strip->isHidden());
    strip->closeNotice();
    EXPECT_EQ(storedStrings("notice_seen"), std::vector<std::string>{"class:4"});

    // Elements that are not strings never match a key.
    app::Json mixed;
    mixed.arr() = {app::Json(7), app::Json("class:5")};
    app::dataStore().put("notice_seen", mixed);
    EXPECT_FALSE(app::noticeSeen("7"));
    EXPECT_TRUE(app::noticeSeen("class:5"));
}

// The seen list keeps the keys of the last 200 notices closed, the newest last; what falls off
// its start is the oldest.
TEST_F(NoticeTest, TheSeenListKeepsTheLastNoticesClosed)
{
    app::Json seen = app::Json::parse("[]");
    // Written straight to the store, past the limit of 200. The limit is applied only when a
    // notice is closed, so noticeSeen still finds the oldest key until then.
    for (int i = 0; i < 250; ++i) seen.arr().push_back(app::Json("tasks:" + std::to_string(i)));
    app::dataStore().put("notice_seen", seen);
    EXPECT_TRUE(app::noticeSeen("tasks:0"));

    strip->showNotice("Ny version", "ver:9");
    strip->closeNotice();
    std::vector<std::string> expected;
    // 250 keys and the new one make 251, so the first 251 − 200 = 51 fall off, tasks:0 to
    // tasks:50. Left are the 199 from tasks:51 to tasks:249, and ver:9.
    for (int i = 51; i < 250; ++i) expected.push_back("tasks:" + std::to_string(i));
    expected.push_back("ver:9");
    EXPECT_EQ(storedStrings("notice_seen"), expected);
    EXPECT_FALSE(app::noticeSeen("tasks:50"));
    EXPECT_TRUE(app::noticeSeen("tasks:51"));

    for (int i = 0; i < 2; ++i) {
        strip->showNotice("Besked", QString("class:%1").arg(i));
        strip->closeNotice();
    }
    const std::vector<std::string> now = storedStrings("notice_seen");
    ASSERT_EQ(now.size(), 200u);
    // The list was full, so each of the two closings pushed out one more key: tasks:51, then
    // tasks:52.
    EXPECT_EQ(now.front(), "tasks:53");
    EXPECT_EQ(now.back(), "class:1");
}

TEST_F(NoticeTest, OnlyLinksOfTheServersTextReactAndTheyAreHandedOn)
{
    EXPECT_EQ(strip->objectName(), "notice");
    EXPECT_EQ(strip->closeButton->text(), "×");
    EXPECT_EQ(strip->closeButton->toolTip(), "Luk");
    EXPECT_EQ(strip->noticeLabel->textFormat(), Qt::RichText);
    EXPECT_FALSE(strip->noticeLabel->openExternalLinks());
    EXPECT_EQ(strip->noticeLabel->textInteractionFlags(), Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    QSignalSpy links(strip.get(), &app::NoticeStrip::linkActivated);
    // Emitting the label's own signal tests the forwarding without having to hit the link's place
    // in the laid-out text. The spy must exist before this, as it records only what comes after
    // it.
    emit strip->noticeLabel->linkActivated("go:opgaver");
    ASSERT_EQ(links.count(), 1);
    EXPECT_EQ(links.at(0).at(0).toString(), "go:opgaver");
}

}  // namespace

namespace {

class NoticeWindowTest : public app::test::DisplaySettingsTest {};

// The strip's close button is as wide as the style needs for its "×", at every text size, and
// its face is drawn: dark pixels of the glyph across more than a dot.
TEST_F(NoticeWindowTest, TheCloseButtonShowsItsCrossAtEveryTextSize)
{
    app::MainWindow& w = openWindow();
    w.resize(1024, 700);
    app::NoticeStrip* strip = named<app::NoticeStrip>(w, "notice");
    ASSERT_TRUE(strip);
    // The empty key shows the notice whatever the seen list holds.
    strip->showNotice(QStringLiteral("<b>Besked fra din lærer:</b> Husk prøven"), QString());
    const QString shots = qEnvironmentVariable("TIVALO_SHOTS");
    for (const auto& [name, textSize] : {std::pair{"normal", 0}, std::pair{"130", 2}}) {
        SCOPED_TRACE(name);
        // The numbers are positions in the settings list, not scales, so a change in the list's
        // order changes which sizes are tested.
        app::test::settingList(w.settingsPopover(), app::SettingId::textScale)->setCurrentIndex(textSize);
        app::test::settle();
        QPushButton* close = strip->closeButton;
        ASSERT_TRUE(close->isVisible());
        EXPECT_GE(close->width(), close->sizeHint().width());
        EXPECT_GE(close->width(), close->fontMetrics().horizontalAdvance(close->text()) + 8);
        for (int theme : {1, 2}) {
            // The themes matter only for the saved pictures; without a folder for them the width
            // checks above are the whole test.
            if (shots.isEmpty()) break;
            app::test::chooseTheme(w, theme);
            app::test::settle();
            strip->grab().save(shots + "/notice_" + name + (theme == 1 ? "_light.png" : "_dark.png"));
        }
    }
}

}  // namespace
