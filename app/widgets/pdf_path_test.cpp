/*
 * Drives the save dialog for PDFs through askPdfPath and checks the proposed name and folder, the
 * returned path, the remembered folder and the width of the columns in the file list. Each test
 * first builds a TemporaryHome, so neither the real download folder nor a folder stored earlier
 * affects the result. It then sets a handler for the next modal dialog and calls askPdfPath, which
 * returns only after the handler has accepted or rejected the dialog. The remembered folder passes
 * from one call to the next through the shared data store.
 */
#include "widgets/pdf_path.h"

#include "core/json.h"
#include "core/palette.h"
#include "core/store.h"
#include "core/theme.h"
#include "widgets/widget_test_support.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QStandardPaths>

#include <string>
#include <vector>

namespace {

// Has to equal the key askPdfPath stores under; otherwise TemporaryHome would clear and restore
// another entry while a remembered folder still steered the dialog.
const std::string kFolderKey = "pdf_folder";

// A temporary home, with or without its download folder, and no folder used last, for as long
// as the object lives.
class TemporaryHome {
public:
    // The old values are read in the initialiser list, before the body overwrites them.
    explicit TemporaryHome(bool withDownloads = true)
        : oldHome_(qgetenv("HOME")),
          oldConfig_(qgetenv("XDG_CONFIG_HOME")),
          hadConfig_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")),
          oldFolder_(app::dataStore().get(kFolderKey))
    {
        app::dataStore().remove(kFolderKey);
        qputenv("HOME", dir_.path().toUtf8());
        // On Linux, Qt looks in the configuration folder for a user-dirs.dirs file that can place
        // the download folder elsewhere; an empty configuration folder leaves it at Downloads
        // under HOME.
        qputenv("XDG_CONFIG_HOME", (dir_.path() + "/.config").toUtf8());
        if (withDownloads) QDir(dir_.path()).mkpath("Downloads");
    }
    QString path() const { return dir_.path(); }
    ~TemporaryHome()
    {
        // A null value is taken as no folder stored, so the entry is removed again rather than
        // written back as null.
        if (oldFolder_.isNull())
            app::dataStore().remove(kFolderKey);
        else
            app::dataStore().put(kFolderKey, oldFolder_);
        qputenv("HOME", oldHome_);
        if (hadConfig_)
            qputenv("XDG_CONFIG_HOME", oldConfig_);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }

private:
    QTemporaryDir dir_;
    QByteArray oldHome_;
    QByteArray oldConfig_;
    // An unset variable and an empty one both read as an empty array, so this flag decides between
    // restoring and unsetting.
    bool hadConfig_;
    app::Json oldFolder_;
};

TEST(PdfPath, ProposesTheTitleWithDateAndTimeInTheDownloadFolder)
{
    TemporaryHome home;
    QString proposed;
    QString caption;
    app::test::answerNextModal([&](QWidget* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        ASSERT_TRUE(files);
        caption = files->windowTitle();
        // value(0) gives an empty string when nothing is selected, where indexing would go out of
        // range.
        proposed = files->selectedFiles().value(0);
        files->reject();
    });
    const QString day = QDate::currentDate().toString("yyyy-MM-dd");
    EXPECT_EQ(app::askPdfPath(nullptr, "Ohms lov"), "");  // cancelled
    EXPECT_EQ(caption, "Gem som PDF");
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    // Only the date is compared; the minute may turn before the dialog builds its name.
    EXPECT_TRUE(proposed.startsWith(folder + "/Ohms lov " + day + " ")) << proposed.toStdString();
    EXPECT_TRUE(proposed.endsWith(".pdf"));
}

// Without a download folder the dialog opens in the home folder, not where the program was started.
TEST(PdfPath, WithoutADownloadFolderProposesTheHomeFolder)
{
    TemporaryHome home(false);
    QString proposed;
    app::test::answerNextModal([&](QWidget* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        ASSERT_TRUE(files);
        proposed = files->selectedFiles().value(0);
        // Canonical paths are compared because the temporary folder may be reached through a
        // symbolic link.
        EXPECT_EQ(QDir(files->directory()).canonicalPath(), QDir(home.path()).canonicalPath());
        files->reject();
    });
    EXPECT_EQ(app::askPdfPath(nullptr, "Ohms lov"), "");
    // Confirms that the folder was still absent after the call, so the home folder was proposed
    // for the intended reason.
    EXPECT_FALSE(QDir(home.path() + "/Downloads").exists());
    EXPECT_TRUE(proposed.startsWith(QDir::homePath() + "/Ohms lov ")) << proposed.toStdString();
    EXPECT_EQ(QDir::homePath(), home.path());
}

TEST(PdfPath, ReturnsTheChosenPath)
{
    TemporaryHome home;
    QString chosen;
    app::test::answerNextModal([&](QWidget* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        ASSERT_TRUE(files);
        chosen = files->selectedFiles().value(0);
        // accept is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // file dialog's own version still runs.
        static_cast<QDialog*>(files)->accept();  // QFileDialog hides it
    });
    const QString path = app::askPdfPath(nullptr, "Kabel");
    EXPECT_FALSE(path.isEmpty());
    EXPECT_EQ(path, chosen);
}

// The next dialog opens where the last PDF was saved; a folder since removed falls back to the
// download folder.
TEST(PdfPath, OpensInTheFolderUsedLast)
{
    TemporaryHome home;
    const QString chosenFolder = home.path() + "/Skole/Rapporter";
    // The folder must exist, since a remembered folder that does not is passed over when the next
    // dialog opens.
    ASSERT_TRUE(QDir().mkpath(chosenFolder));
    app::test::chooseInNextFileDialog(chosenFolder + "/kabel.pdf");
    ASSERT_EQ(app::askPdfPath(nullptr, "Kabel"), chosenFolder + "/kabel.pdf");

    // Opens a dialog, notes its folder and cancels. A cancelled dialog stores nothing, so calling
    // this does not change what the next call finds.
    const auto proposedFolder = [] {
        QString proposed;
        app::test::answerNextModal([&](QWidget* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            ASSERT_TRUE(files);
            proposed = QFileInfo(files->selectedFiles().value(0)).absolutePath();
            files->reject();
        });
        EXPECT_EQ(app::askPdfPath(nullptr, "Ohms lov"), "");
        return proposed;
    };
    EXPECT_EQ(proposedFolder(), chosenFolder);
    // Only the folder goes; the store still names it, so the next call depends on the check that
    // the remembered folder exists.
    ASSERT_TRUE(QDir(chosenFolder).removeRecursively());
    EXPECT_EQ(proposedFolder(), QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
}

}  // namespace

namespace {

// At the largest text the dialog's list of files keeps every column head and cell whole, and a column
// that does not fit scrolls into view rather than being cut at the edge. Saved in both themes
// with TIVALO_SHOTS set.
TEST(PdfPath, TheDialogsColumnsKeepTheirHeadsAtTheLargestText)
{
    TemporaryHome home;
    // Gives the list a row, so there are cells to measure as well as column heads.
    QFile(home.path() + "/Downloads/Ohms lov.pdf").open(QIODevice::WriteOnly);
    // Text scale and theme apply to the whole process, so the scale is kept here and both are set
    // again after the dialog closes.
    const double scale = app::textScale();
    app::setTextScale(1.3);
    app::applyTheme();
    std::vector<std::string> cut;
    int heads = 0;
    app::test::answerNextModal([&](QWidget* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        ASSERT_TRUE(files);
        files->resize(files->sizeHint());
        QHeaderView* head = nullptr;
        // The dialog can hold several views with headers of their own; only the visible horizontal
        // one belongs to the list on screen.
        for (QHeaderView* h : files->findChildren<QHeaderView*>())
            if (h->orientation() == Qt::Horizontal && h->isVisible()) head = h;
        ASSERT_TRUE(head);
        // A header without sections would pass the measurement at once, as nothing in it could be
        // cut, so four columns with some width are awaited first.
        ASSERT_TRUE(app::test::waitUntil([head] { return head->count() >= 4 && head->length() > 0; }));
        auto* view = qobject_cast<QAbstractScrollArea*>(head->parentWidget());
        ASSERT_TRUE(view);
        const int margin = 2 * head->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, head);
        // What the list cuts short once its columns and scroll bar are laid out.
        const auto measure = [&] {
            // waitUntil may call this many times while the layout settles; clearing keeps only the
            // findings of the last try.
            cut.clear();
            heads = 0;
            for (int c = 0; c < head->count(); ++c) {
                if (head->isSectionHidden(c)) continue;
                ++heads;
                const QString text = head->model()->headerData(c, Qt::Horizontal).toString();
                const int needed = QFontMetrics(head->font()).horizontalAdvance(text) + margin;
                // With a text 60 pixels wide and margins of 8 in all, 68 are needed, so a section
                // of 64 is reported as "is 64 of 68".
                if (head->sectionSize(c) < needed)
                    cut.push_back(text.toStdString() + " is " + std::to_string(head->sectionSize(c)) + " of " +
                                  std::to_string(needed));
                // The cells after the name are never cut short either ("PDF document", not "PDF…ent").
                auto* items = qobject_cast<QAbstractItemView*>(view);
                // Column 0 holds the file names, which may be of any length, so its cells are
                // exempt.
                if (c > 0 && items && items->sizeHintForColumn(c) > head->sectionSize(c))
                    cut.push_back(text.toStdString() + "'s cells need " + std::to_string(items->sizeHintForColumn(c)) +
                                  " of " + std::to_string(head->sectionSize(c)));
                const int end = head->sectionViewportPosition(c) + head->sectionSize(c);
                // A column starting at 380 and 120 wide ends at 500; in a viewport of 450 that is
                // a fault only if no horizontal scroll bar is there to reach it.
                if (end > view->viewport()->width() && !view->horizontalScrollBar()->isVisible())
                    cut.push_back(text.toStdString() + " ends at " + std::to_string(end) + " of " +
                                  std::to_string(view->viewport()->width()));
            }
            return cut.empty();
        };
        app::test::waitUntil(measure);  // a list still cut when the wait ends is reported below
        const QString shots = qEnvironmentVariable("TIVALO_SHOTS");
        for (const app::ThemeMode theme : {app::ThemeMode::light, app::ThemeMode::dark}) {
            if (shots.isEmpty()) break;
            app::setTheme(theme);
            app::applyTheme();
            // Lets the pending style and paint events run, so the picture shows the theme just
            // applied.
            QCoreApplication::processEvents();
            files->grab().save(shots + "/file_dialog_130" + "_" + app::themeModeText(theme) + ".png");
        }
        files->reject();
    });
    app::askPdfPath(nullptr, "Ohms lov");
    app::setTextScale(scale);
    app::setTheme(app::ThemeMode::automatic);
    app::applyTheme();
    // An empty list of faults proves nothing if the handler stopped early or measured no columns,
    // so the number of heads is checked too.
    EXPECT_GE(heads, 4);
    // Comparing with an empty list makes a failure print each column that was cut, with its
    // widths.
    EXPECT_EQ(cut, std::vector<std::string>());
}

}  // namespace
