#include "window/main_window.h"

#include "core/palette.h"
#include "core/qt_convert.h"
#include "core/shutdown.h"
#include "core/store.h"
#include "core/value_input.h"
#include "practice/engine/exercise_dispatch.h"
#include "practice/pages/eksamen_page.h"
#include "practice/pages/opgaver_page.h"
#include "reference/pages/data_page.h"
#include "widgets/page.h"
#include "window/routes.h"
#include "window/window_test_support.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QScreen>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QEnterEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include <QDir>
#include <QScopeGuard>
#include <QSemaphore>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <stdexcept>

namespace {

using app::test::cachedPage;
using app::test::chipTarget;
using app::test::named;
using app::test::WindowTest;

// Where the first window opens on the test platform's screen: the default size where it has
// room, in the middle of its available area.
QRect firstGeometry(const QWidget& window)
{
    const QRect area = window.screen()->availableGeometry();
    QRect first(QPoint(), QSize(1280, 860));
    first.moveCenter(area.center());
    return app::windowInsideArea(first, area);
}

TEST_F(WindowTest, FirstStartOpensTheHomePageAtTheDefaultSize)
{
    app::MainWindow& window = openWindow();
    EXPECT_EQ(window.geometry(), firstGeometry(window));
    EXPECT_EQ(window.windowTitle(), "Tivalo Varev");
    EXPECT_FALSE(window.windowIcon().isNull());
    EXPECT_EQ(window.currentRoute(), "hjem");
    EXPECT_EQ(window.previousRoute(), "");
    ASSERT_TRUE(cachedPage(window, "hjem"));
    EXPECT_EQ(named<QStackedWidget>(window, "pageStack")->currentWidget(), cachedPage(window, "hjem"));
    EXPECT_EQ(named<QWidget>(window, "sidebar")->width(), 280);
    EXPECT_TRUE(named<app::NoticeStrip>(window, "notice")->isHidden());
    EXPECT_TRUE(named<app::RecentResults>(window, "resultsBar")->isHidden());

    // The header: logo from the resources, brand, edition and the three buttons.
    const QWidget* header = window.findChild<QWidget*>("header");
    ASSERT_TRUE(header);
    bool logoShown = false;
    for (const QLabel* label : header->findChildren<QLabel*>()) logoShown = logoShown || !label->pixmap().isNull();
    EXPECT_TRUE(logoShown);
    EXPECT_EQ(window.findChild<QLabel*>("brand")->text(), "Tivalo");
    EXPECT_EQ(named<QPushButton>(window, "refreshButton")->text(), "↻  Opdatér");
    QTest::mouseClick(named<QPushButton>(window, "refreshButton"), Qt::LeftButton);  // no starter yet: nothing happens
    EXPECT_TRUE(named<QPushButton>(window, "refreshButton")->isEnabled());
    EXPECT_EQ(named<QPushButton>(window, "refreshButton")->text(), "↻  Opdatér");
    EXPECT_EQ(named<QPushButton>(window, "gear")->objectName(), "gear");
    EXPECT_EQ(named<QPushButton>(window, "aboutButton")->text(), "Om");
    EXPECT_TRUE(window.findChild<QWidget*>("statusbar"));
}

// The ready-scaled 1x mark is, pixel for pixel, the large logo scaled smoothly to 30 px; other
// ratios scale the large logo themselves.
TEST_F(WindowTest, HeaderLogoIsTheLargeLogoScaledSmoothly)
{
    const QImage large =
        QImage(QStringLiteral(":/logo-skole.png")).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_EQ(large.size(), QSize(256, 256));
    struct Case {
        qreal ratio;
        int side;
    };
    for (const Case& c : {Case{1.0, 30}, Case{2.0, 60}, Case{1.5, 45}}) {
        SCOPED_TRACE(c.ratio);
        const QPixmap mark = app::headerLogo(c.ratio);
        EXPECT_EQ(mark.devicePixelRatio(), c.ratio);
        const QImage expected = large.scaled(c.side, c.side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        EXPECT_EQ(mark.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), expected);
    }
}

TEST_F(WindowTest, SidebarWidthFollowsTheTextScale)
{
    struct Case {
        double scale;
        int width;
    };
    const Case cases[] = {{1.0, 280}, {1.15, 322}, {1.3, 364}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        EXPECT_EQ(app::sidebarWidth(c.scale), c.width);
    }
    app::setTextScale(1.15);
    app::MainWindow& window = openWindow();
    app::setTextScale(1.0);
    window.resize(1280, 860);
    app::test::settle();
    EXPECT_EQ(named<QWidget>(window, "sidebar")->width(), 322);
}

TEST_F(WindowTest, GeometryIsStoredOnCloseAndRestoredExactly)
{
    QRect placed;
    {
        app::MainWindow& window = openWindow();
        window.setGeometry(40, 60, 700, 500);  // inside the test platform's screen
        app::test::settle();
        placed = window.geometry();
        window.close();
        closeWindow();
    }
    const std::string stored = app::stateString("win_geom", "");
    ASSERT_FALSE(stored.empty());
    const auto decoded =
        QByteArray::fromBase64Encoding(QByteArray::fromStdString(stored), QByteArray::AbortOnBase64DecodingErrors);
    EXPECT_TRUE(decoded);

    app::MainWindow& again = openWindow();
    EXPECT_EQ(again.geometry(), placed);
}

TEST_F(WindowTest, UnusableGeometryKeepsTheDefaultSize)
{
    const char* texts[] = {"", "not geometry at all", "@@@@", "AAAA"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        app::dataStore().put("win_geom", app::Json(text));
        app::MainWindow& window = openWindow();
        EXPECT_EQ(window.geometry(), firstGeometry(window));
        closeWindow();
    }
    app::dataStore().put("win_geom", app::Json(3));
    app::MainWindow& window = openWindow();
    EXPECT_EQ(window.geometry(), firstGeometry(window));
}

// A window kept on a larger screen, or on one beside it that is gone, opens on the screen whole.
TEST_F(WindowTest, StoredGeometryIsBroughtOntoTheScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect kept[] = {
        {area.right() - 100, area.bottom() - 100, 1280, 860},
        {area.left() + 3000, area.top() + 40, 700, 500},
        {area.left() - 900, area.top() - 500, 700, 500},
        {area.left() + 20, area.top() + 50, area.width() * 2, area.height() * 3},
    };
    for (const QRect& rect : kept) {
        SCOPED_TRACE(::testing::Message()
                     << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height());
        {
            app::MainWindow& window = openWindow();
            window.setGeometry(rect);
            app::test::settle();
            window.close();
            closeWindow();
        }
        app::MainWindow& window = openWindow();
        EXPECT_TRUE(area.contains(window.frameGeometry()))
            << window.frameGeometry().x() << "," << window.frameGeometry().y() << " " << window.frameGeometry().width()
            << "x" << window.frameGeometry().height();
        if (rect.width() <= area.width() - 16 && rect.height() <= area.height() - 40) {
            EXPECT_EQ(window.size(), rect.size());  // only moved
        }
        closeWindow();
    }
}

// The first window on screens of many sizes: the default 1280 × 860 where there is room, else
// the available area less the frame, its frame always inside the area.
TEST(WindowPlacement, TheFirstWindowFitsTheScreen)
{
    struct Case {
        QRect area;
        QSize size;
    };
    const Case cases[] = {
        {{0, 0, 800, 600}, {784, 560}},      {{0, 0, 1366, 728}, {1280, 688}},  // 1366 × 768 less a panel
        {{0, 0, 1366, 768}, {1280, 728}},    {{0, 0, 1920, 1040}, {1280, 860}},
        {{1920, 0, 1024, 740}, {1008, 700}},  // a second screen to the right
        {{0, 30, 1280, 994}, {1264, 860}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.area.width() << "x" << c.area.height());
        QRect first(QPoint(), QSize(1280, 860));
        first.moveCenter(c.area.center());
        const QRect placed = app::windowInsideArea(first, c.area);
        EXPECT_EQ(placed.size(), c.size);
        EXPECT_TRUE(c.area.contains(placed.marginsAdded(QMargins(8, 32, 8, 8))));
    }
}

TEST_F(WindowTest, LastEditIsAFieldOfAPageAndForgetsADroppedPage)
{
    app::MainWindow& window = openWindow();
    window.navigate("trafo");
    app::Page* page = cachedPage(window, "trafo");
    auto* field = new QLineEdit(app::test::named<QWidget>(*page, "pageInner"));
    page->addWidget(field);
    field->show();
    app::test::settle();

    // The home page's own search field is a page field too and may already hold it.
    const QPointer<QLineEdit> before = chipTarget(window);
    EXPECT_NE(before, field);
    named<QLineEdit>(window, "navSearch")->setFocus();
    EXPECT_TRUE(app::test::waitUntil([&] { return named<QLineEdit>(window, "navSearch")->hasFocus(); }));
    EXPECT_EQ(chipTarget(window), before);

    field->setFocus();
    EXPECT_TRUE(app::test::waitUntil([&] { return field->hasFocus(); }));
    EXPECT_EQ(chipTarget(window), field);

    // Neither the search field nor a field outside the page stack moves it.
    named<QLineEdit>(window, "navSearch")->setFocus();
    EXPECT_TRUE(app::test::waitUntil([&] { return named<QLineEdit>(window, "navSearch")->hasFocus(); }));
    QDialog dialog(&window);
    auto* dialogField = new QLineEdit(&dialog);
    dialog.show();
    dialogField->setFocus();
    EXPECT_TRUE(app::test::waitUntil([&] { return dialogField->hasFocus(); }));
    EXPECT_EQ(chipTarget(window), field);
    dialog.close();

    // New teacher settings drop cached pages; the remembered field goes with its page. Nothing
    // after this asks the window for the page.
    delete page;
    EXPECT_EQ(chipTarget(window), nullptr);
}

// A field for words (a name, a search, a unit, an IP code) is never where a recent result is
// written, even when it had the focus last.
TEST_F(WindowTest, AWordFieldIsNoPlaceForARecentResult)
{
    app::MainWindow& window = openWindow();
    const std::pair<const char*, const char*> cases[] = {
        {"opgaver", "nameEdit"}, {"hjem", "searchField"}, {"ordliste", "searchField"},
        {"enheder", "unitEdit"}, {"install", "ipEdit"},
    };
    for (const auto& [route, name] : cases) {
        SCOPED_TRACE(route);
        window.navigate(route);
        app::Page* page = cachedPage(window, route);
        ASSERT_NE(page, nullptr);
        auto* field = named<QLineEdit>(*page, name);
        field->setFocus();
        ASSERT_TRUE(app::test::waitUntil([&] { return field->hasFocus(); }));
        EXPECT_NE(chipTarget(window), field);
    }
}

TEST_F(WindowTest, SearchFieldKeys)
{
    app::MainWindow& window = openWindow();
    named<QLineEdit>(window, "navSearch")->setFocus();
    EXPECT_TRUE(app::test::waitUntil([&] { return named<QLineEdit>(window, "navSearch")->hasFocus(); }));
    named<QTreeWidget>(window, "navTree")->setCurrentItem(nullptr);

    QTest::keyClick(named<QLineEdit>(window, "navSearch"), Qt::Key_Down);
    EXPECT_TRUE(named<QTreeWidget>(window, "navTree")->hasFocus());
    ASSERT_TRUE(named<QTreeWidget>(window, "navTree")->currentItem());
    EXPECT_EQ(named<QTreeWidget>(window, "navTree")->currentItem()->text(0), "⌂ Forside");

    // Escape empties the field, and the tree shows everything again.
    const int unfiltered = named<QTreeWidget>(window, "navTree")->topLevelItemCount();
    named<QLineEdit>(window, "navSearch")->setFocus();
    QTest::keyClicks(named<QLineEdit>(window, "navSearch"), "metrel");
    EXPECT_LT(named<QTreeWidget>(window, "navTree")->topLevelItemCount(), unfiltered);
    QTest::keyClick(named<QLineEdit>(window, "navSearch"), Qt::Key_Escape);
    EXPECT_EQ(named<QLineEdit>(window, "navSearch")->text(), "");
    EXPECT_EQ(named<QTreeWidget>(window, "navTree")->topLevelItemCount(), unfiltered);

    // Ctrl+F from anywhere in the window focuses the search and selects its text.
    named<QLineEdit>(window, "navSearch")->setText("ohm");
    named<QTreeWidget>(window, "navTree")->setFocus();
    EXPECT_TRUE(app::test::waitUntil([&] { return named<QTreeWidget>(window, "navTree")->hasFocus(); }));
    QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(named<QLineEdit>(window, "navSearch")->hasFocus());
    EXPECT_EQ(named<QLineEdit>(window, "navSearch")->selectedText(), "ohm");
}

// Every button and choice box the window and its pages make shows a pointing hand, set where
// it is made; one given a cursor of its own keeps it.
TEST_F(WindowTest, ButtonsAndComboBoxesShowAPointingHand)
{
    app::MainWindow& window = openWindow();
    for (const char* route : {"hjem", "ovelser", "eksamen", "opgaveark", "tekstopgaver", "formelkort", "kreds", "trafo",
                              "farve", "data", "minform", "ohm"})
        window.navigate(QString::fromLatin1(route));
    window.settingsPopover();
    int seen = 0;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!qobject_cast<QAbstractButton*>(widget) && !qobject_cast<QComboBox*>(widget)) continue;
        // A field's own clear button, a table's corner: parts of Qt's own widgets.
        if (qobject_cast<QLineEdit*>(widget->parentWidget()) ||
            qobject_cast<QAbstractItemView*>(widget->parentWidget()))
            continue;
        ++seen;
        EXPECT_EQ(widget->cursor().shape(), Qt::PointingHandCursor)
            << widget->metaObject()->className() << " " << widget->objectName().toStdString() << " "
            << widget->property("text").toString().toStdString();
    }
    EXPECT_GT(seen, 50);
}

// What a field holds may be stored and must be read back: every line edit of every page, and of
// the window around them, takes no more than the readers do, whatever is typed or pasted.
TEST_F(WindowTest, EveryTypedFieldOfEveryPageHasABoundedLength)
{
    app::MainWindow& window = openWindow();
    for (const auto& route : app::pageFactories()) window.navigate(app::toQ(route.first));
    window.settingsPopover()->showBelow(named<QPushButton>(window, "gear"));
    app::test::settle();
    int seen = 0;
    for (QLineEdit* edit : window.findChildren<QLineEdit*>()) {
        SCOPED_TRACE(app::toStd(edit->objectName() + " " + edit->placeholderText() + " in " +
                                QString::fromLatin1(edit->parentWidget()->metaObject()->className())));
        ++seen;
        EXPECT_LE(edit->maxLength(), static_cast<int>(app::kMaxTypedLength));
        const QString before = edit->text();
        edit->selectAll();
        edit->insert(QString(5000, QLatin1Char('"')));  // a paste
        EXPECT_LE(edit->text().size(), static_cast<int>(app::kMaxTypedLength));
        edit->setText(before);
    }
    window.settingsPopover()->hide();
    EXPECT_GT(seen, 40);
}

TEST_F(WindowTest, RefreshButtonRunsTheStarterUntilTheRunHasEnded)
{
    app::MainWindow& window = openWindow();
    QTest::mouseClick(named<QPushButton>(window, "refreshButton"), Qt::LeftButton);  // no starter yet: nothing happens
    EXPECT_TRUE(named<QPushButton>(window, "refreshButton")->isEnabled());
    EXPECT_EQ(named<QPushButton>(window, "refreshButton")->text(), "↻  Opdatér");

    int runs = 0;
    window.setSyncStarter([&runs] { ++runs; });
    QTest::mouseClick(named<QPushButton>(window, "refreshButton"), Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(named<QPushButton>(window, "refreshButton")->isEnabled());
    EXPECT_EQ(named<QPushButton>(window, "refreshButton")->text(), "Henter…");

    window.refreshFinished("<b>Opdateret</b>");
    EXPECT_TRUE(named<QPushButton>(window, "refreshButton")->isEnabled());
    EXPECT_EQ(named<QPushButton>(window, "refreshButton")->text(), "↻  Opdatér");

    // A starter that fails starts no run, so nothing would give the button back.
    window.setSyncStarter([] { throw std::runtime_error("ingen tråd"); });
    named<QPushButton>(window, "refreshButton")->click();
    EXPECT_TRUE(named<QPushButton>(window, "refreshButton")->isEnabled());
    EXPECT_EQ(named<QPushButton>(window, "refreshButton")->text(), "↻  Opdatér");
}

TEST_F(WindowTest, ClosingSavesTheStore)
{
    app::MainWindow& window = openWindow();
    window.close();
    QFile file(QString::fromStdString(dataPath()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("fs_win_geom"));
}

// A name still being typed when the window closes is in the file the close leaves behind: the
// program then ends without taking its pages apart, so nothing is handed in later.
TEST_F(WindowTest, ClosingKeepsWhatAFieldStillBeingTypedHolds)
{
    auto* nameEdit = app::test::named<QLineEdit>(pageOf<app::OpgaverPage>("opgaver"), "nameEdit");
    nameEdit->setFocus();
    ASSERT_TRUE(app::test::waitUntil([&] { return nameEdit->hasFocus(); }));
    nameEdit->clear();
    QTest::keyClicks(nameEdit, QStringLiteral("Ida Holm"));
    ASSERT_TRUE(window_->close());
    QFile file(QString::fromStdString(dataPath()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    app::Json doc;
    ASSERT_TRUE(app::Json::tryParse(file.readAll().toStdString(), doc));
    EXPECT_EQ(doc.get("data").get("fs_student_name").str(), "\"Ida Holm\"");
}

// With the disk refusing the file, closing tries once more and asks before the changes since go;
// "Nej" keeps the window open, and once the disk takes the file again it closes without a word.
TEST_F(WindowTest, ClosingWhileSavesFailAsksFirst)
{
    app::MainWindow& window = openWindow();
    const QString blocker = QString::fromStdString(app::dataStore().temporaryPath());
    // The temporary file cannot be made, even by root; a save under way holds the name a moment.
    const auto block = [&blocker] { return app::test::waitUntil([&blocker] { return QDir().mkdir(blocker); }); };
    ASSERT_TRUE(block());
    app::dataStore().put("kreds_navn", app::Json("ændret"));
    ASSERT_TRUE(app::test::waitUntil([] { return app::dataStore().lastSaveFailed(); }, 60000));

    QString asked;
    app::test::answerNextBox(QStringLiteral("Nej"), &asked);
    EXPECT_FALSE(window.close());
    EXPECT_EQ(asked, QStringLiteral("Dine seneste ændringer kunne ikke gemmes. Luk alligevel?"));
    EXPECT_TRUE(window.isVisible());

    ASSERT_TRUE(QDir().rmdir(blocker));
    EXPECT_TRUE(window.close());  // no box: the test would fail on an answer left waiting
    EXPECT_FALSE(window.isVisible());
    app::DataStore reread;
    reread.setPath(dataPath());
    ASSERT_TRUE(reread.load());
    EXPECT_EQ(reread.get("kreds_navn").str(), "ændret");

    // "Ja" closes with the changes lost.
    openWindow();
    ASSERT_TRUE(block());
    app::dataStore().put("kreds_navn", app::Json("tabt"));
    app::test::answerNextBox(QStringLiteral("Ja"), &asked);
    EXPECT_TRUE(window_->close());
    EXPECT_FALSE(window_->isVisible());
    ASSERT_TRUE(QDir().rmdir(blocker));
}

// A running exam would end unmarked and unrecorded: closing asks first. Before it starts and
// once it is handed in, closing asks nothing.
TEST_F(WindowTest, ClosingDuringARunningExamAsksFirst)
{
    app::MainWindow& window = openWindow();
    window.navigate(QStringLiteral("eksamen"));
    auto* exam = cachedPage<app::EksamenPage>(window, QStringLiteral("eksamen"));
    ASSERT_TRUE(exam);
    EXPECT_TRUE(exam->closeQuestion().isEmpty());
    exam->makeTask = [](const std::string&) { return fl::makeExercise("circ:ac|R, L og C i serie"); };
    exam->startExam();
    ASSERT_FALSE(exam->tasks.empty());

    QString asked;
    app::test::answerNextBox(QStringLiteral("Nej"), &asked);
    EXPECT_FALSE(window.close());
    EXPECT_EQ(asked, QStringLiteral("Du er i gang med en eksamen. Luk alligevel?"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(exam->submitted);

    app::test::answerNextBox(QStringLiteral("Ja"), &asked);
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());

    window.show();
    exam->submit(true);
    EXPECT_TRUE(exam->closeQuestion().isEmpty());
    EXPECT_TRUE(window.close());
}

// An import replaced the data and the store takes no change until the restart: the exam this run
// holds can no longer be kept, so closing for the restart asks nothing and goes ahead (a "Nej" would
// leave the student working on into a store that drops it all).
TEST_F(WindowTest, ClosingForTheRestartAfterAnImportAsksNothing)
{
    app::MainWindow& window = openWindow();
    const auto noRestart = qScopeGuard([] { app::requestRestart(false); });
    window.navigate(QStringLiteral("eksamen"));
    auto* exam = cachedPage<app::EksamenPage>(window, QStringLiteral("eksamen"));
    ASSERT_TRUE(exam);
    exam->makeTask = [](const std::string&) { return fl::makeExercise("circ:ac|R, L og C i serie"); };
    exam->startExam();
    ASSERT_FALSE(exam->closeQuestion().isEmpty());

    window.navigate(QStringLiteral("minedata"));
    auto* data = cachedPage<app::DataPage>(window, QStringLiteral("minedata"));
    ASSERT_TRUE(data);
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/import.json");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"app":"Tivalo","saved":"2026-02-01T09:00:00.000Z","data":{"fs_komma":"false"}})");
    file.close();
    bool closed = false;
    data->quitProgram = [&window, &closed] { closed = window.close(); };  // as the application's quit does
    QString asked;
    app::test::answerNextModal([&asked](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        ASSERT_TRUE(box);
        for (QAbstractButton* button : box->buttons())
            if (button->text() == QStringLiteral("Ja")) button->click();  // replace the data
        app::test::answerNextBox(QStringLiteral("OK"));                   // "Dine data er hentet. …"
        app::test::answerNextBox(QStringLiteral("Nej"), &asked);          // a question at closing
    });
    data->readDataFile(path);
    ASSERT_TRUE(app::test::waitUntil([data] { return !data->reading(); }, 60000));
    EXPECT_TRUE(closed);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(asked.isEmpty()) << asked.toStdString();
    EXPECT_EQ(app::test::dropWaitingAnswers(), 1);
    EXPECT_TRUE(app::restartRequested());
    EXPECT_EQ(stored("komma").dump(0), "false");
}

// Every thread of the background pool busy with a slow job (a silent school server): a change
// still reaches the disk at once, as the store's writes have a thread of their own.
TEST_F(WindowTest, AChangeReachesTheDiskWhileTheBackgroundPoolIsBusy)
{
    app::MainWindow& window = openWindow();
    // Shared with the jobs, which may still be waking when the test's own scope ends.
    const auto started = std::make_shared<QSemaphore>();
    const auto release = std::make_shared<QSemaphore>();
    const auto freed = qScopeGuard([release] { release->release(app::BackgroundWork::kThreads); });
    for (int i = 0; i < app::BackgroundWork::kThreads; ++i)
        window.background().run([started, release] {
            started->release();
            release->acquire();
        });
    started->acquire(app::BackgroundWork::kThreads);

    app::dataStore().put("komma", app::Json(false));
    const auto onDisk = [this] {
        app::DataStore reread;
        reread.setPath(dataPath());
        return reread.load() && reread.get("komma").dump(0) == "false";
    };
    EXPECT_TRUE(app::test::waitUntil(onDisk, 60000));
    EXPECT_FALSE(window.background().idle());  // the slow jobs were still running
}

}  // namespace
