#include "practice/pages/statistik_page.h"

#include <QVBoxLayout>

#include "core/html.h"
#include "core/qt_convert.h"
#include "core/store.h"
#include "core/strings.h"
#include "practice/engine/practice_stats.h"
#include "practice/engine/statistics_sheet.h"
#include "practice/pages/ovelser_page.h"
#include "practice/pages/tekst_page.h"
#include "school/sync_run.h"
#include "widgets/page_host.h"
#include "widgets/controls.h"
#include "widgets/page_utils.h"
#include "widgets/sheet.h"
#include "widgets/sheet_view.h"

namespace app {

namespace {

fl::SheetText statisticsSheet()
{
    std::string notice;
    if (dataStore().get(kClassStatsKey, Json(false)).boolOr(false))
        notice = htmlMessageBox(
            "<b>Klassestatistik er slået til af din lærer.</b> Dine samlede tal pr. emne (antal rigtige og antal "
            "opgaver) og dit eksamensgennemsnit sendes til lærersiden under et tilfældigt id – uden navn. Læreren "
            "ser kun klassens samlede tal.");
    return "<body style=\"background-color:transparent\">" + notice + fl::statisticsHtml();
}

}  // namespace

StatistikPage::StatistikPage(PageHost* pageHost) : Page(nullptr), host(pageHost)
{
    sheetView = new SheetView(this);
    nameParts({{sheetView, "sheetView"}});  // tests find the sheet by this name
    // The sheet's cards stand on the page as every page's cards do, not on a panel of their own,
    // and with their edges where the other pages' cards have theirs: no padding, no margin.
    setLook(sheetView, Look::bare);
    sheetView->viewport()->setAutoFillBackground(false);
    sheetView->document()->setDocumentMargin(0);
    innerLayout->insertWidget(innerLayout->count() - 1, sheetView, 1);
    connect(sheetView, &SheetView::action, this, &StatistikPage::handleLink);
}

void StatistikPage::render()
{
    sheetView->setBuilder(statisticsSheet);
}

void StatistikPage::handleLink(const QString& link)
{
    try {
        const std::string href = toStd(link);
        if (startsWith(href, "go:")) {
            host->navigate(toQ(href.substr(3)));
        } else if (startsWith(href, "ov:")) {
            const std::string key = href.substr(3);
            if (startsWith(key, "tekst:")) {
                dataStore().put(kWordProblemKindKey, Json(key.substr(6)));
                host->navigate(QStringLiteral("tekstopgaver"));
            } else {
                dataStore().put(kExerciseTopicKey, Json(key));
                host->navigate(QStringLiteral("ovelser"));
            }
        } else if (href == "act:streset") {
            if (askYesNo(this, QStringLiteral("Nulstil"),
                         QStringLiteral("Vil du slette al din statistik? Det kan ikke fortrydes."))) {
                fl::resetPracticeStats();
                render();
            }
        }
    } catch (const std::exception& e) {
        sheetView->setSheet(Sheet{
            htmlMessageBox("Noget gik galt. <span class=\"crumb\">" + htmlEscape(e.what()) + "</span>", true), {}, {}});
    }
}

// The statistics may have grown while the page was away: made again at each return, shown again
// only when they did, as laying the sheet out anew held a page change at 1280 × 860 3,6 times as
// long as a plain stack's.
void StatistikPage::onShown()
{
    if (!sheetView->hasProducer()) {
        render();
        return;
    }
    const Sheet shown = sheetView->sheet();
    const Sheet fresh = buildSheetOrMessage(statisticsSheet);
    if (fresh.html() != shown.html() || fresh.figures != shown.figures || !fresh.maths.empty()) render();
}

}  // namespace app
