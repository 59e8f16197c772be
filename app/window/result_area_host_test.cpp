#include "widgets/result_area.h"

#include <QCheckBox>
#include <QFile>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "core/background_work.h"
#include "core/config.h"
#include "core/format.h"
#include "core/html.h"
#include "core/qt_convert.h"
#include "core/registries.h"
#include "tools/pages/energi_page.h"
#include "widgets/page.h"
#include "widgets/sheet_box.h"
#include "widgets/sheet_view.h"
#include "widgets/value_field.h"
#include "widgets/widget_test_support.h"
#include "window/shown_theme_test_support.h"
#include "window/window_test_support.h"
#include "window/settings_popover_test_support.h"

namespace {

// A numbered step as a producer writes it.
fl::SheetText stepHtml(int n, const std::string& title, fl::StepKind kind = fl::StepKind::worked)
{
    fl::SheetText out;
    out.addStep(kind, std::to_string(n), title, "<p>" + title + " …</p>");
    return out;
}

// A worked solution: two leading steps (known, sought), two more, and the answer in a spoiler.
fl::SheetText solution()
{
    fl::SheetText html =
        "<div class=\"card sheet\"><h2>Ohms lov</h2>"
        "<div class=\"spoiler\"><div class=\"facit\"><span class=\"k\">FACIT</span> I = 2 A</div></div>"
        "<div class=\"spoiler-alt\"><p>Facit kommer til sidst.</p></div>";
    html += stepHtml(1, "Det kender vi", fl::StepKind::given);
    html += stepHtml(2, "Det skal vi finde", fl::StepKind::sought);
    html += stepHtml(3, "Formlen");
    return html + stepHtml(4, "Sæt tallene ind") + "</div>";
}

class ResultAreaTest : public app::test::WindowTest {
protected:
    void TearDown() override
    {
        area.reset();
        appConfig().stepMode = false;
        WindowTest::TearDown();
    }
    app::ResultArea& makeArea(const QString& title = QStringLiteral("Ohms lov"))
    {
        area = std::make_unique<app::ResultArea>(window_.get(), title);
        area->resize(700, 400);
        area->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(area.get()));
        return *area;
    }
    static app::AppConfig& appConfig() { return app::appConfig(); }

    std::unique_ptr<app::ResultArea> area;
};

TEST_F(ResultAreaTest, PdfBarShowsOnlyForResultSheetsAboveTheSheet)
{
    openWindow();
    app::ResultArea& results = makeArea();
    struct Case {
        const char* what;
        std::string html;
        bool force;
        bool bar;
    };
    const Case cases[] = {
        {"message box", app::htmlMessageBox("Jeg kan ikke læse værdien for U", true), false, false},
        {"card sheet", "<div class=\"card sheet\"><p>I = 2 A</p></div>", false, true},
        {"result block", "<div class=\"result\">I = 2 A</div>", false, true},
        {"plain hint", "<p class=\"hint0\">Udfyld felterne.</p>", false, false},
        {"forced message", app::htmlMessageBox("Bare en besked"), true, true},
        {"forced but empty", "", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        results.forcePdf = c.force;
        results.setHtml(c.html);
        EXPECT_EQ(results.pdfBar()->isVisible(), c.bar);
    }
    results.forcePdf = false;
    results.show([] { return solution(); });
    ASSERT_TRUE(results.pdfBar()->isVisible());
    EXPECT_LT(results.pdfBar()->y(), results.box()->y());
    EXPECT_EQ(results.pdfButton()->text(), "Hent som PDF");

    results.clear();
    EXPECT_FALSE(results.pdfBar()->isVisible());
    EXPECT_TRUE(results.view()->html().empty());
}

TEST_F(ResultAreaTest, FollowsTheWindowsStepModeIncludingTheSheetOnShow)
{
    app::MainWindow& window = openWindow();
    app::ResultArea& results = makeArea();
    int runs = 0;
    results.show([&] {
        ++runs;
        return solution();
    });
    EXPECT_FALSE(results.box()->bar()->isVisible());
    EXPECT_TRUE(results.view()->toPlainText().contains("FACIT"));

    app::test::settingBox(window.settingsPopover(), app::SettingId::stepMode)->setChecked(true);
    ASSERT_TRUE(results.box()->bar()->isVisible());
    EXPECT_EQ(results.box()->stepLabel()->text(),
              "Trin 2 af 4 vist – prøv selv at regne det næste trin, før du ser det");
    EXPECT_FALSE(results.view()->toPlainText().contains("FACIT"));
    EXPECT_FALSE(results.view()->toPlainText().contains("Formlen"));

    QTest::mouseClick(results.box()->allButton(), Qt::LeftButton);
    EXPECT_TRUE(results.view()->toPlainText().contains("FACIT"));

    // Switching on again starts the same sheet from its leading steps, without running it again.
    app::test::settingBox(window.settingsPopover(), app::SettingId::stepMode)->setChecked(false);
    app::test::settingBox(window.settingsPopover(), app::SettingId::stepMode)->setChecked(true);
    EXPECT_EQ(results.view()->shownSteps(), 2);
    EXPECT_EQ(runs, 1);

    app::test::settingBox(window.settingsPopover(), app::SettingId::stepMode)->setChecked(false);
    EXPECT_FALSE(results.box()->bar()->isVisible());
    EXPECT_TRUE(results.view()->toPlainText().contains("Sæt tallene ind"));
}

TEST_F(ResultAreaTest, StartsInTheStepModeTheWindowHasOn)
{
    app::MainWindow& window = openWindow();
    app::test::settingBox(window.settingsPopover(), app::SettingId::stepMode)->setChecked(true);
    app::ResultArea& results = makeArea();
    results.show([] { return solution(); });
    EXPECT_TRUE(results.view()->stepMode());
    EXPECT_TRUE(results.box()->bar()->isVisible());
}

TEST_F(ResultAreaTest, WithoutAWindowItShowsItsSheet)
{
    app::ResultArea results(nullptr, QStringLiteral("Ohms lov"));
    results.setVisible(true);
    results.show([] { return solution(); });
    EXPECT_FALSE(results.view()->stepMode());
    EXPECT_TRUE(results.view()->toPlainText().contains("FACIT"));
    EXPECT_FALSE(results.pdfBar()->isHidden());
}

TEST_F(ResultAreaTest, LinksGoToTheWindowsLinkHandler)
{
    app::MainWindow& window = openWindow();
    app::ResultArea& results = makeArea();
    results.setHtml("<p><a href=\"go:trafo\">Transformer</a></p>");
    emit results.view()->action("go:trafo");
    app::test::settle();
    EXPECT_EQ(window.currentRoute(), "trafo");
}

TEST_F(ResultAreaTest, ExportsThePdfAndShowsItsProgressOnTheButton)
{
    openWindow();
    app::ResultArea& results = makeArea(QStringLiteral("Ohms lov"));
    QPushButton* button = results.pdfButton();
    QStringList textsDuringRuns;
    bool enabledDuringExport = true;
    results.show([&] {
        textsDuringRuns << button->text();
        enabledDuringExport = button->isEnabled();
        return solution();
    });
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("ohm.pdf");
    QString suggested;
    app::test::chooseInNextFileDialog(path, &suggested);
    QTest::mouseClick(button, Qt::LeftButton);
    // The file is written off the window's thread; the button says so meanwhile.
    if (results.pdfBusy()) {
        EXPECT_EQ(button->text(), "Laver PDF…");
        EXPECT_FALSE(button->isEnabled());
    }
    ASSERT_TRUE(app::test::waitUntil([&] { return !results.pdfBusy(); }));

    EXPECT_TRUE(QFileInfo(suggested).fileName().startsWith("Ohms lov ")) << suggested.toStdString();
    // The export prints the sheet shown: its producer ran once, for the screen.
    EXPECT_EQ(textsDuringRuns, QStringList{"Hent som PDF"});
    EXPECT_TRUE(enabledDuringExport);
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
    EXPECT_EQ(button->text(), "✓ PDF gemt");
    EXPECT_FALSE(button->isEnabled());

    EXPECT_TRUE(app::test::waitUntil([&] { return button->isEnabled(); }));
    EXPECT_EQ(button->text(), "Hent som PDF");
}

// The button says it is working on the screen before the work starts: the click returns with
// the text changed and the button painted so, and what is printed in place of the sheet shown (a
// worksheet's key) is made in a later turn. The sheet shown is not made again.
TEST_F(ResultAreaTest, TheButtonIsPaintedWorkingBeforeThePrintedSheetIsMade)
{
    openWindow();
    app::ResultArea& results = makeArea();
    QPushButton* button = results.pdfButton();
    app::test::PaintedTexts painted;
    button->installEventFilter(&painted);
    int shown = 0, runs = 0;
    QStringList paintedBeforeRun;
    results.show([&] {
        ++shown;
        return solution();
    });
    results.setPrintProducer([&] {
        ++runs;
        paintedBeforeRun = painted.texts;
        return solution();
    });
    ASSERT_EQ(runs, 0);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    app::test::chooseInNextFileDialog(folder.filePath("ohm.pdf"));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(button->text(), "Laver PDF…");
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(results.pdfBusy());
    EXPECT_EQ(runs, 0);  // queued, not run in the click's turn
    ASSERT_FALSE(painted.texts.isEmpty());
    EXPECT_EQ(painted.texts.last(), "Laver PDF…");
    ASSERT_TRUE(app::test::waitUntil([&] { return !results.pdfBusy(); }));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(paintedBeforeRun.contains("Laver PDF…"));
    EXPECT_EQ(button->text(), "✓ PDF gemt");
    button->removeEventFilter(&painted);
}

// A PDF whose printed sheet cannot be made, or is no result, or whose file cannot be written,
// says so on the button, writes nothing and is never reported saved.
TEST_F(ResultAreaTest, APdfThatCannotBeMadeSaysSo)
{
    openWindow();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    struct Case {
        const char* what;
        app::SheetProducer printed;  // empty: the sheet shown
        QString path;
    };
    const Case cases[] = {
        {"the printed sheet's producer throws", []() -> fl::SheetText { throw std::runtime_error("borte"); },
         folder.filePath("kast.pdf")},
        {"the printed sheet is no result",
         [] { return fl::SheetText(app::htmlMessageBox("Jeg kan ikke læse værdien for U", true)); },
         folder.filePath("besked.pdf")},
        {"the printed sheet is empty", [] { return fl::SheetText(); }, folder.filePath("tom.pdf")},
        {"the folder is not there", {}, folder.filePath("ikke her/ohm.pdf")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app::ResultArea& results = makeArea();
        results.show([] { return solution(); });
        results.setPrintProducer(c.printed);
        ASSERT_TRUE(results.pdfBar()->isVisible());
        QStringList texts;
        QObject::connect(&results, &app::ResultArea::pdfFinished,
                         [&](bool written) { texts << (written ? "written" : results.pdfButton()->text()); });
        app::test::chooseInNextFileDialog(c.path);
        QTest::mouseClick(results.pdfButton(), Qt::LeftButton);
        ASSERT_TRUE(app::test::waitUntil([&] { return !results.pdfBusy(); }));
        EXPECT_EQ(texts, QStringList{"✗ PDF ikke gemt"});
        EXPECT_FALSE(results.pdfButton()->isEnabled());
        EXPECT_FALSE(QFile::exists(c.path));
        EXPECT_TRUE(app::test::waitUntil([&] { return results.pdfButton()->isEnabled(); }));
        EXPECT_EQ(results.pdfButton()->text(), "Hent som PDF");
    }
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(ResultAreaTest, CancellingTheFileDialogChangesNothing)
{
    openWindow();
    app::ResultArea& results = makeArea();
    results.show([] { return solution(); });
    app::test::answerNextModal([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->reject(); });
    QTest::mouseClick(results.pdfButton(), Qt::LeftButton);
    EXPECT_TRUE(results.pdfButton()->isEnabled());
    EXPECT_EQ(results.pdfButton()->text(), "Hent som PDF");
}

// The page must not jump away from the button while it is disabled: the user is to see the outcome.
TEST_F(ResultAreaTest, SavingThePdfKeepsThePageWhereItWas)
{
    openWindow();
    app::Page page;
    page.resize(700, 500);
    auto* above = new QWidget;
    above->setFixedHeight(900);
    page.addWidget(above);
    auto* results = new app::ResultArea(window_.get(), QStringLiteral("Ohms lov"));
    page.addWidget(results);
    auto* below = new QWidget;
    below->setFixedHeight(1500);
    page.addWidget(below);
    page.addWidget(new QLineEdit);  // the next widget in the focus chain, far down
    results->show([] { return solution(); });
    page.show();
    QApplication::setActiveWindow(&page);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    QPushButton* button = results->pdfButton();
    ASSERT_TRUE(app::test::waitUntil([&] { return button->isVisible(); }));
    page.verticalScrollBar()->setValue(button->mapTo(page.widget(), QPoint(0, 0)).y() - 150);
    const int scrolled = page.verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("ohm.pdf");
    app::test::chooseInNextFileDialog(path);
    button->setFocus(Qt::OtherFocusReason);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(app::test::waitUntil([&] { return !results->pdfBusy(); }));

    ASSERT_EQ(button->text(), "✓ PDF gemt");
    EXPECT_EQ(page.verticalScrollBar()->value(), scrolled);
    const QRect shown(QPoint(0, 0), page.viewport()->size());
    EXPECT_TRUE(shown.contains(button->mapTo(page.viewport(), button->rect().center())));
    // Enabled again, the button takes the focus back for the keyboard.
    EXPECT_TRUE(app::test::waitUntil([&] { return button->isEnabled(); }));
    EXPECT_EQ(page.focusWidget(), button);
}

// "Beregn" on the energy page: the click's turn leaves the result empty, the sheet's text is
// written on the background work, and the page lands on the result once its start is in. A second
// click shows nothing of the first sheet meanwhile.
TEST_F(ResultAreaTest, TheEnergySheetComesAfterTheClickAndThePageLandsOnIt)
{
    openWindow().resize(800, 600);
    ASSERT_TRUE(app::test::waitUntil([this] { return window_->width() == 800; }));
    auto& page = pageOf<app::EnergiPage>("energi");
    auto* results = app::test::named<app::ResultArea>(page, "resultArea");
    app::SheetView* view = results->view();
    const auto landed = [&] {
        const int target = results->mapTo(page.widget(), QPoint(0, 0)).y() - 12;
        return !view->textPending() && page.verticalScrollBar()->value() == target;
    };
    for (const char* price : {"2,50", "3,75"}) {
        SCOPED_TRACE(price);
        page.verticalScrollBar()->setValue(0);
        app::test::named<app::ValueField>(page, "priceField")->edit->setText(QString::fromUtf8(price));
        QTest::mouseClick(app::test::named<QPushButton>(page, "computeButton"), Qt::LeftButton);
        EXPECT_TRUE(view->textPending());
        EXPECT_EQ(view->document()->toPlainText().trimmed(), "");
        EXPECT_EQ(page.verticalScrollBar()->value(), 0);
        EXPECT_TRUE(app::test::waitUntil(landed, 30000))
            << page.verticalScrollBar()->value() << " of " << page.verticalScrollBar()->maximum();
        // 100 W · 24 h · 365 d at the price, the fridge's row.
        const double fridge = 0.1 * 24 * 365 * std::stod(std::string(price).replace(1, 1, "."));
        EXPECT_TRUE(view->document()->toPlainText().contains(app::toQ(app::formatQuantity(fridge, "kr"))));
    }
    // With TIVALO_SHOTS set to a folder, the page as it landed, in both themes.
    app::test::saveWindowInBothThemes(*window_, QStringLiteral("energi_landed"));
}

// Closing the window while the PDF is still to be written: the window waits for the writer, and
// the chosen file appears only once it is whole, with nothing left beside it.
TEST_F(ResultAreaTest, ClosingTheWindowDuringAnExportFinishesThePdf)
{
    app::MainWindow& window = openWindow();
    auto* results = new app::ResultArea(&window, QStringLiteral("Ohms lov"), window.hostWidget());
    results->show([] { return solution(); });
    // Every thread of the window's background work is busy until shutdown asks them to stop, so
    // the export is still waiting when the window closes.
    app::BackgroundWork& work = window.background();
    for (int i = 0; i < app::BackgroundWork::kThreads; ++i)
        work.run([&work] {
            while (!work.stopRequested()) QThread::msleep(1);
        });
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("ohm.pdf");
    app::test::chooseInNextFileDialog(path);
    QTest::mouseClick(results->pdfButton(), Qt::LeftButton);
    ASSERT_TRUE(results->pdfBusy());
    EXPECT_EQ(results->pdfButton()->text(), "Laver PDF…");
    EXPECT_FALSE(QFile::exists(path));

    closeWindow();
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"ohm.pdf"});
}

}  // namespace

namespace {

// A long PDF says how far it has come: past the delay a busy cursor and a bar "Side n af m"
// that only goes forward, while the window goes on answering; both go when it is done.
TEST_F(ResultAreaTest, ALongPdfShowsItsProgress)
{
    app::MainWindow& window = openWindow();
    auto* results = new app::ResultArea(&window, QStringLiteral("Langt ark"), window.hostWidget());
    results->setProgressDelay(0);  // the bar and cursor at once, however fast the machine is
    std::string html = "<div class=\"card\">";
    for (int i = 0; i < 600; ++i) html += "<p>Linje " + std::to_string(i) + " af et langt ark med tekst.</p>";
    results->forcePdf = true;
    results->setHtml(html + "</div>");
    results->resize(600, 400);
    results->QWidget::show();
    app::test::settle();
    ASSERT_FALSE(results->pdfBar()->isHidden());

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("langt.pdf");
    app::test::chooseInNextFileDialog(path);
    QTest::mouseClick(results->pdfButton(), Qt::LeftButton);
    ASSERT_TRUE(results->pdfBusy());
    EXPECT_TRUE(results->pdfProgressBar()->isVisible());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    // With TIVALO_SHOTS set to a folder, the bar is saved there in both themes.
    const QString shots = qEnvironmentVariable("TIVALO_SHOTS");
    if (!shots.isEmpty()) {
        const app::test::ThemeKept kept;
        for (const int mode : {1, 2}) {
            app::test::chooseTheme(window, mode);
            app::test::settle();
            results->pdfBar()->grab().save(shots + (mode == 1 ? "/pdf_progress_light.png" : "/pdf_progress_dark.png"));
        }
    }

    int last = 0, answered = 0;
    QTimer ticker;  // the window's event loop runs meanwhile
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++answered; });
    ticker.start(5);
    ASSERT_TRUE(app::test::waitUntil(
        [&] {
            const QProgressBar* bar = results->pdfProgressBar();
            if (results->pdfBusy() && bar->maximum() > 0) {
                EXPECT_GE(bar->value(), last);
                last = bar->value();
                EXPECT_EQ(bar->text(), QStringLiteral("Side %1 af %2").arg(bar->value()).arg(bar->maximum()));
            }
            return !results->pdfBusy();
        },
        60000));
    EXPECT_GT(answered, 0);
    EXPECT_TRUE(results->pdfProgressBar()->isHidden());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(results->pdfButton()->text(), "✓ PDF gemt");
    EXPECT_TRUE(QFile::exists(path));
}

}  // namespace
