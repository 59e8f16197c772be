// The synchronisation stand-in: a manual run gives "↻  Opdatér" back at once.
#include "school/sync_thread.h"

#include "window/notices.h"
#include "window/window_test_support.h"

#include <QLabel>
#include <QPushButton>
#include <QThread>

namespace {

class SyncThreadTest : public app::test::WindowTest {};

TEST_F(SyncThreadTest, AManualRunEndsAtOnceWithTheUnreachedSummary)
{
    app::MainWindow& window = openWindow();
    std::vector<QThread*> threads;
    window.syncStarter = [&] { app::startSyncThread(true, dir_.path().toStdString(), &window, &threads); };
    window.startRefresh();
    EXPECT_EQ(window.refreshButton->text(), "Henter…");
    app::test::settle();
    EXPECT_TRUE(window.refreshButton->isEnabled());
    EXPECT_EQ(window.refreshButton->text(), "↻  Opdatér");
    EXPECT_FALSE(window.noticeFrame->isHidden());
    EXPECT_EQ(window.noticeFrame->noticeLabel->text(),
              "<b>Kunne ikke hente lærerens indstillinger.</b> Tjek internettet, og prøv igen. ");

    // An automatic run shows nothing.
    window.closeNotice();
    app::startSyncThread(false, dir_.path().toStdString(), &window, &threads);
    app::test::settle();
    EXPECT_TRUE(window.noticeFrame->isHidden());
    for (QThread* thread : threads) {
        thread->wait();
        delete thread;
    }
}

}  // namespace
