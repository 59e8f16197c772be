/*
 * Checks where links lead in the main window, first through handleLink called directly, then
 * through links activated in the notice strip. Tests of links that must do nothing start from the
 * route motor, which no link here names, so an ignored link shows as an unchanged route. In the
 * notice test a recorder takes the place of the desktop's handlers, so an address passed out of
 * the program can be read back instead of being opened.
 */
#include "window/main_window.h"

#include "core/store.h"
#include "window/url_recorder_test_support.h"
#include "window/window_test_support.h"

#include <QDesktopServices>
#include <QLabel>
#include <QObject>
#include <QUrl>

namespace {

using app::test::named;
using app::test::UrlRecorder;
using app::test::WindowTest;

TEST_F(WindowTest, HandleLinkActsOnItsThreeSchemesOnly)
{
    app::MainWindow& window = openWindow();
    struct Case {
        const char* href;
        const char* route;
        const char* key;
        const char* value;
    };
    // A null key means the store is not looked at for that link. An empty or unknown route after
    // go: ends on hjem, and what follows it: is dropped, so it:4 and it: both store hvad.
    const Case cases[] = {
        {"go:ohm", "ohm", nullptr, nullptr},
        {"go:trafo", "trafo", nullptr, nullptr},
        {"go:", "hjem", nullptr, nullptr},
        {"go:findes-ikke", "hjem", nullptr, nullptr},
        // The glossary page takes the term over and empties the key.
        {"gl:spænding", "ordliste", "ordliste_q", ""},
        {"gl:", "ordliste", "ordliste_q", ""},
        {"it:4", "insttest", "insttest_tab", "hvad"},
        {"it:", "insttest", "insttest_tab", "hvad"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.href);
        window.navigate("motor");
        // Both keys go before each link, so a string found afterwards was written because of this
        // link and is not left from the row before.
        app::dataStore().remove("ordliste_q");
        app::dataStore().remove("insttest_tab");
        window.handleLink(QString::fromUtf8(c.href));
        EXPECT_EQ(window.currentRoute(), c.route);
        if (c.key) {
            const app::Json value = stored(c.key);
            EXPECT_TRUE(value.isString());
            EXPECT_EQ(value.text, c.value);
        }
    }

    // The prefixes are compared with their case, so GO: and Gl: match nothing, and a bare route
    // name without go: is no link either.
    const char* ignored[] = {"GO:ohm", "Gl:spænding", "fm:ohm", "tab:2", "https://example.org", "ohm", ""};
    for (const char* href : ignored) {
        SCOPED_TRACE(href);
        window.navigate("motor");
        window.handleLink(QString::fromUtf8(href));
        EXPECT_EQ(window.currentRoute(), "motor");
    }
}

// A link of the teacher's notice activated, as a click on it does.
void activateNoticeLink(app::MainWindow& window, const QString& href)
{
    // The label's signal is emitted directly, so no mouse position inside the text has to be
    // found.
    emit named<app::NoticeStrip>(window, "notice")->noticeLabel->linkActivated(href);
    app::test::settle();
}

TEST_F(WindowTest, NoticeLinksStayInsideTheProgramAndOpenOnlyWebAndMail)
{
    app::MainWindow& window = openWindow();
    UrlRecorder desktop;
    const char* schemes[] = {"http", "https", "mailto", "ftp", "javascript", "tivalo-anden", "smb"};
    // Schemes that must be refused get the recorder too: an ftp or smb link let through would then
    // be recorded and fail the check at the end.
    for (const char* scheme : schemes) QDesktopServices::setUrlHandler(scheme, &desktop, "open");

    activateNoticeLink(window, "go:opgaver");
    EXPECT_EQ(window.currentRoute(), "opgaver");
    activateNoticeLink(window, "gl:spole");
    EXPECT_EQ(window.currentRoute(), "ordliste");
    EXPECT_TRUE(desktop.opened.isEmpty());

    const char* outside[] = {"https://skole.example/opgave?id=4", "http://example.org/", "mailto:laerer@example.org"};
    for (const char* href : outside) {
        SCOPED_TRACE(href);
        desktop.opened.clear();
        activateNoticeLink(window, QString::fromUtf8(href));
        // The size is asserted, not just expected, because first() needs a list that is not empty.
        ASSERT_EQ(desktop.opened.size(), 1);
        EXPECT_EQ(desktop.opened.first(), QUrl(QString::fromUtf8(href), QUrl::TolerantMode));
    }

    // The notice text is the teacher's server's: no other handler may be reached from it.
    const char* refused[] = {"ftp://example.org/fil", "javascript:alert(1)", "tivalo-anden:kør", "smb://server/del",
                             "file:///etc/passwd",    "http:relative",       "GO:ohm",           ""};
    // Emptied once before the loop and not per link, so one address slipping out at any turn still
    // shows after it. http:relative has a web scheme but no host, and GO:ohm is neither a window
    // link nor a web address.
    desktop.opened.clear();
    for (const char* href : refused) {
        SCOPED_TRACE(href);
        window.navigate("motor");
        activateNoticeLink(window, QString::fromUtf8(href));
        EXPECT_EQ(window.currentRoute(), "motor");
    }
    EXPECT_TRUE(desktop.opened.isEmpty());

    // URL handlers are registered for the whole process, so they are taken off again before other
    // tests run.
    for (const char* scheme : schemes) QDesktopServices::unsetUrlHandler(scheme);
}

}  // namespace
