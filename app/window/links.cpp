// The program's own link schemes in the main window, and the way out to the desktop.

#include "window/main_window.h"

#include "core/qt_convert.h"
#include "core/store.h"
#include "reference/pages/insttest_page.h"
#include "reference/pages/ordliste_page.h"

#include <QDesktopServices>
#include <QUrl>

namespace app {

namespace {

bool isWindowLink(const QString& href)
{
    return href.startsWith(QLatin1String("go:")) || href.startsWith(QLatin1String("gl:")) ||
           href.startsWith(QLatin1String("it:"));
}

// Notice text comes from outside the program: only addresses that a browser or mail program
// opens may leave it, never files, programs or other handlers.
bool mayOpenOutside(const QUrl& url)
{
    if (!url.isValid()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) return !url.host().isEmpty();
    return scheme == QLatin1String("mailto");
}

}  // namespace

void MainWindow::handleLink(const QString& href)
{
    if (href.startsWith(QLatin1String("go:"))) {
        navigate(href.mid(3));
    } else if (href.startsWith(QLatin1String("gl:"))) {
        dataStore().put(kGlossaryQueryKey, Json(toStd(href.mid(3))));
        navigate(QStringLiteral("ordliste"));
    } else if (href.startsWith(QLatin1String("it:"))) {
        dataStore().put(kInstallTestTabKey, Json("hvad"));
        navigate(QStringLiteral("insttest"));
    }
}

void MainWindow::followLink(const QString& href)
{
    if (isWindowLink(href)) {
        handleLink(href);
        return;
    }
    const QUrl url(href, QUrl::TolerantMode);
    if (mayOpenOutside(url)) QDesktopServices::openUrl(url);
}

}  // namespace app
