#include "practice/pages/opgaveark_page.h"

#include "core/json.h"
#include "core/store.h"
#include "core/registries.h"
#include "core/setting_changes.h"
#include "formulas/examples.h"
#include "practice/engine/exercise_dispatch.h"
#include "window/shown_theme_test_support.h"
#include "tools/pages/tool_page_test_support.h"
#include "practice/engine/categories.h"
#include "widgets/worksheet_sheet_test_support.h"
#include "widgets/pdf_text_test_support.h"
#include "widgets/widget_test_support.h"
#include "widgets/result_area.h"
#include "widgets/sheet_pdf.h"
#include "widgets/sheet_view.h"
#include "widgets/sheet_view_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QTimer>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocumentFragment>

#include <random>
#include <utility>

namespace {

// Task i of a made-up generator: its question, answer i + 1 V and a solution with a facit box.
fl::Exercise fakeTask(int i)
{
    fl::Exercise e;
    e.ok = true;
    e.title = "Opgavetitel " + std::to_string(i);
    e.source = "Ohms lov";
    e.questionHtml = "<p>Hvad er spændingen nummer " + std::to_string(i) + "?</p>";
    e.answer = i + 1;
    e.unit = "V";
    e.solution = "<div class=\"card sheet\"><div class=\"sheet-head\">Hoved</div><p>Udregning " + std::to_string(i) +
                 "</p><div class=\"facit\">skjult</div></div>";
    e.category = "sub:El-lære|Ohm";
    return e;
}

class OpgavearkPageTest : public app::test::PageTest {
protected:
    app::OpgavearkPage& open()
    {
        auto& page = make<app::OpgavearkPage>();
        page.makeTask = [this](const std::string& key) {
            keys.push_back(key);
            return generator(calls++);
        };
        return page;
    }
    std::string sheet() const { return app::test::named<app::ResultArea>(*page_, "result")->view()->html(); }
    // "Lav nyt opgaveark" pressed, and its make let run to the end.
    static void makeSheet(app::OpgavearkPage& page)
    {
        QTest::mouseClick(app::test::named<QPushButton>(page, "makeButton"), Qt::LeftButton);
        EXPECT_TRUE(app::test::waitUntil([&] { return !page.making(); }));
    }
    // "Hent som PDF" pressed as a user does; the text of each page, or nothing when no file came.
    QStringList exportPdf()
    {
        auto* page = static_cast<app::OpgavearkPage*>(page_.get());
        QTemporaryDir folder;
        const QString path = folder.filePath("ark.pdf");
        app::test::chooseInNextFileDialog(path);
        QTest::mouseClick(app::test::named<app::ResultArea>(*page, "result")->pdfButton(), Qt::LeftButton);
        EXPECT_TRUE(app::test::waitUntil([&] { return !app::test::named<app::ResultArea>(*page, "result")->pdfBusy(); },
                                         60000));
        EXPECT_EQ(app::test::named<app::ResultArea>(*page, "result")->pdfButton()->text(), "✓ PDF gemt");
        QProcess pdftotext;
        pdftotext.start("pdftotext", {"-layout", path, "-"});
        if (!pdftotext.waitForFinished(20000)) return {};
        QStringList pages = QString::fromUtf8(pdftotext.readAllStandardOutput()).split(QChar('\f'));
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
        return pages;
    }

    std::function<fl::Exercise(int)> generator = fakeTask;
    int calls = 0;
    std::vector<std::string> keys;
};

TEST_F(OpgavearkPageTest, FreshStoreDefaultsAndNothingMadeYet)
{
    auto& page = open();
    EXPECT_EQ(app::test::named<QComboBox>(page, "topicBox")->currentData().toString(), "alle");
    EXPECT_EQ(app::test::named<QComboBox>(page, "topicBox")->currentIndex(), 0);
    EXPECT_EQ(app::test::named<QComboBox>(page, "countBox")->currentData().toInt(), 10);
    EXPECT_EQ(app::test::named<QComboBox>(page, "keyBox")->currentText(), "Kun facit");
    EXPECT_TRUE(app::test::named<QCheckBox>(page, "spaceCheck")->isChecked());
    EXPECT_TRUE(app::test::named<QPushButton>(page, "keyButton")->isHidden());
    EXPECT_TRUE(sheet().empty());
    EXPECT_TRUE(stored("ws_opt").isNull());  // construction writes nothing
    EXPECT_EQ(calls, 0);
}

TEST_F(OpgavearkPageTest, StoredChoicesComeBackAndOddCountsFallBackToTen)
{
    struct Case {
        app::Json n;
        int shown;
    };
    const Case cases[] = {{app::Json("15"), 15},  {app::Json(" 20"), 20}, {app::Json("7"), 10},
                          {app::Json("abc"), 10}, {app::Json(5), 10},     {app::Json(), 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n.dump());
        app::Json opt = app::Json::object();
        opt["cat"] = "el";
        opt["n"] = c.n;
        opt["facit"] = "losning";
        opt["space"] = false;
        app::dataStore().put("ws_opt", opt);
        auto& page = open();
        EXPECT_EQ(app::test::named<QComboBox>(page, "countBox")->currentData().toInt(), c.shown);
        EXPECT_EQ(page.options.n, c.shown);
        EXPECT_EQ(app::test::named<QComboBox>(page, "keyBox")->currentData().toString(), "losning");
        EXPECT_FALSE(app::test::named<QCheckBox>(page, "spaceCheck")->isChecked());
        // A count the box does not offer still makes a sheet of the default size.
        makeSheet(page);
        EXPECT_EQ(page.tasks.size(), static_cast<std::size_t>(c.shown));
    }
}

TEST_F(OpgavearkPageTest, ChangingAControlWritesTheChoicesAtOnce)
{
    auto& page = open();
    app::test::named<QComboBox>(page, "countBox")
        ->setCurrentIndex(app::test::named<QComboBox>(page, "countBox")->findData(15));
    EXPECT_EQ(stored("ws_opt").dump(), R"({"cat":"alle","facit":"svar","n":"15","space":true})");
    app::test::named<QCheckBox>(page, "spaceCheck")->setChecked(false);
    app::test::named<QComboBox>(page, "keyBox")->setCurrentIndex(2);
    EXPECT_EQ(stored("ws_opt").dump(), R"({"cat":"alle","facit":"ingen","n":"15","space":false})");
}

TEST_F(OpgavearkPageTest, MakeShowsTheSheetAndTheKeyOnRequest)
{
    auto& page = open();
    app::test::named<QComboBox>(page, "countBox")
        ->setCurrentIndex(app::test::named<QComboBox>(page, "countBox")->findData(5));
    makeSheet(page);
    ASSERT_EQ(page.tasks.size(), 5u);
    EXPECT_EQ(keys, std::vector<std::string>(5, "alle"));
    EXPECT_EQ(app::test::named<QPushButton>(page, "makeButton")->text(), "Lav nyt opgaveark");
    EXPECT_TRUE(app::test::named<QPushButton>(page, "makeButton")->isEnabled());
    EXPECT_TRUE(has(sheet(), " · 5 opgaver</div><h2>Opgaveark</h2>"));
    EXPECT_TRUE(has(sheet(), "Opgave 5: Opgavetitel 4"));
    EXPECT_FALSE(has(sheet(), ">Facit</h3>"));
    EXPECT_TRUE(app::test::named<app::ResultArea>(page, "result")->pdfBar()->isVisible());
    ASSERT_TRUE(app::test::named<QPushButton>(page, "keyButton")->isVisible());

    QTest::mouseClick(app::test::named<QPushButton>(page, "keyButton"), Qt::LeftButton);
    EXPECT_EQ(app::test::named<QPushButton>(page, "keyButton")->text(), "Skjul facit");
    EXPECT_TRUE(has(sheet(), "<tr><td>3</td><td style=\"text-align:left\">Opgavetitel 2</td><td><b>3 V</b></td></tr>"));
    EXPECT_FALSE(has(sheet(), "Løsning til opgave"));

    // The full solutions for the kept tasks, after switching the mode.
    app::test::named<QComboBox>(page, "keyBox")
        ->setCurrentIndex(app::test::named<QComboBox>(page, "keyBox")->findData("losning"));
    QTest::mouseClick(app::test::named<QPushButton>(page, "keyButton"), Qt::LeftButton);
    QTest::mouseClick(app::test::named<QPushButton>(page, "keyButton"), Qt::LeftButton);
    EXPECT_TRUE(has(sheet(),
                    "Løsning til opgave 2: Opgavetitel 1 <span class=\"crumb\">(facit 2 V)</span></h3>"
                    "<div class=\"card sheet\"><p>Udregning 1</p></div>"))
        << sheet();
    EXPECT_EQ(calls, 5);

    // A new make hides the key again.
    makeSheet(page);
    EXPECT_EQ(app::test::named<QPushButton>(page, "keyButton")->text(), "Vis facit");
    EXPECT_FALSE(page.keyShown);
    EXPECT_FALSE(has(sheet(), ">Facit</h3>"));
}

// A key of whole circuit solutions comes in slices, as a circuit's sheet does: the click shows its
// start, the last task's solution comes after, and once whole it reads as the same sheet set whole.
TEST_F(OpgavearkPageTest, AKeyOfWholeSolutionsComesInSlicesAndEndsAsTheWholeSheet)
{
    auto& page = open();
    page.makeTask = [](const std::string& key) { return fl::makeExercise(key); };
    fl::reseedRng(56);
    const std::pair<const char*, QVariant> choices[] = {
        {"topicBox", QStringLiteral("ac")}, {"countBox", 5}, {"keyBox", QStringLiteral("losning")}};
    for (const auto& [box, data] : choices) {
        auto* combo = app::test::named<QComboBox>(page, box);
        combo->setCurrentIndex(combo->findData(data));
        ASSERT_EQ(combo->currentData(), data) << box;
    }
    makeSheet(page);
    ASSERT_EQ(page.tasks.size(), 5u);
    app::SheetView& view = *app::test::named<app::ResultArea>(page, "result")->view();
    ASSERT_TRUE(app::test::waitUntil([&] { return view.isComplete(); }, 60000));
    QTest::mouseClick(app::test::named<QPushButton>(page, "keyButton"), Qt::LeftButton);
    EXPECT_FALSE(view.isComplete());
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("Opgaveark")));
    EXPECT_FALSE(view.toPlainText().contains(QStringLiteral("Løsning til opgave 5"))) << "the click shows the start";
    ASSERT_TRUE(app::test::waitUntil([&] { return view.isComplete(); }, 60000));
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("Løsning til opgave 5")));
    const app::test::SetWhole whole(view);
    ASSERT_TRUE(whole.exposed);
    EXPECT_EQ(app::test::readLines(view), app::test::readLines(*whole.view));
}

// The sheet on the screen follows the Facit choice as the printed one does: no promise of a key
// and no "Vis facit" without one, both back as soon as a key is chosen again.
TEST_F(OpgavearkPageTest, TheScreenFollowsTheFacitChoice)
{
    auto& page = open();
    app::test::named<QComboBox>(page, "keyBox")
        ->setCurrentIndex(app::test::named<QComboBox>(page, "keyBox")->findData("ingen"));
    makeSheet(page);
    EXPECT_TRUE(app::test::named<QPushButton>(page, "keyButton")->isHidden());
    EXPECT_TRUE(has(sheet(), "Vis dine mellemregninger.</p>"));
    EXPECT_FALSE(has(sheet(), "Facit står bagerst."));

    app::test::named<QComboBox>(page, "keyBox")
        ->setCurrentIndex(app::test::named<QComboBox>(page, "keyBox")->findData("svar"));
    EXPECT_FALSE(app::test::named<QPushButton>(page, "keyButton")->isHidden());
    EXPECT_TRUE(has(sheet(), "Vis dine mellemregninger. Facit står bagerst.</p>"));
    QTest::mouseClick(app::test::named<QPushButton>(page, "keyButton"), Qt::LeftButton);
    EXPECT_TRUE(has(sheet(), ">Facit</h3>"));

    // Choosing no key after the key was shown takes the key, the promise and the button away.
    app::test::named<QComboBox>(page, "keyBox")
        ->setCurrentIndex(app::test::named<QComboBox>(page, "keyBox")->findData("ingen"));
    EXPECT_TRUE(app::test::named<QPushButton>(page, "keyButton")->isHidden());
    EXPECT_FALSE(has(sheet(), "Facit står bagerst."));
    EXPECT_FALSE(has(sheet(), ">Facit</h3>"));
    EXPECT_EQ(calls, 10) << "the kept tasks are drawn again, none made";
}

// Every choice of the Facit box reads whole in the box, focused too (its thicker line once took
// the last letters: "Facit og hele løsning…").
TEST_F(OpgavearkPageTest, TheFacitBoxShowsItsWholeTexts)
{
    auto& page = open();
    QComboBox* box = app::test::named<QComboBox>(page, "keyBox");
    ASSERT_TRUE(box);
    for (int i = 0; i < box->count(); ++i) {
        box->setCurrentIndex(i);
        for (const bool focused : {false, true}) {
            SCOPED_TRACE(box->currentText().toStdString() + (focused ? ", focused" : ""));
            QStyleOptionComboBox option;
            option.initFrom(box);
            option.currentText = box->currentText();
            if (focused) option.state |= QStyle::State_HasFocus;
            const QRect field =
                box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
            EXPECT_GE(field.width(), box->fontMetrics().horizontalAdvance(box->currentText()));
        }
    }
}

TEST_F(OpgavearkPageTest, RepeatsAreDroppedAndNothingMadeIsSaid)
{
    auto& page = open();
    generator = [](int) { return fakeTask(0); };
    makeSheet(page);
    EXPECT_EQ(calls, 40);  // 4 · n attempts
    EXPECT_EQ(page.tasks.size(), 1u);
    EXPECT_TRUE(has(sheet(), " · 1 opgaver</div>"));

    calls = 0;
    generator = [](int i) -> fl::Exercise {
        if (i % 2) throw std::runtime_error("generator");
        return fl::Exercise{};
    };
    makeSheet(page);
    EXPECT_EQ(calls, 40);
    EXPECT_TRUE(page.tasks.empty());
    EXPECT_TRUE(
        has(sheet(), "<div class=\"msg bad\">Kunne ikke lave opgaver i det emne – prøv igen eller vælg et andet."))
        << sheet();
    EXPECT_TRUE(app::test::named<QPushButton>(page, "makeButton")->isEnabled());
    // No task, no key to show: the button does not come up over the failure box.
    EXPECT_TRUE(app::test::named<QPushButton>(page, "keyButton")->isHidden());
}

TEST_F(OpgavearkPageTest, ThemeAndSettingsRerenderTheKeptTasks)
{
    auto& page = open();
    makeSheet(page);
    const std::string before = sheet();
    page.onThemeChanged();
    page.onSettingsChanged();
    EXPECT_EQ(sheet(), before);
    EXPECT_EQ(calls, 10);
}

// The sheet and its PDF are headed and laid out with the topic, count and room of the make, whatever
// the boxes say afterwards, on the screen after a setting change and in the PDF alike.
TEST_F(OpgavearkPageTest, TheSheetAndItsPdfKeepTheTopicCountAndRoomOfTheMake)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "poppler-utils missing";
    auto& page = open();
    const auto choose = [&](const char* box, const QVariant& data) {
        auto* combo = app::test::named<QComboBox>(page, box);
        combo->setCurrentIndex(combo->findData(data));
    };
    choose("topicBox", QStringLiteral("ac"));
    choose("countBox", 5);
    makeSheet(page);
    const std::string made = sheet();
    ASSERT_TRUE(has(made, "Kredsløb – vekselstrøm")) << made;
    ASSERT_TRUE(has(made, "wsbox"));

    choose("topicBox", QStringLiteral("dc"));
    choose("countBox", 20);
    app::test::named<QCheckBox>(page, "spaceCheck")->setChecked(false);
    app::storeSetting(app::SettingId::rounding, app::Json("d2"));
    page.onSettingsChanged();
    EXPECT_EQ(sheet(), made);
    const QString pdf = exportPdf().join('\f');
    EXPECT_TRUE(pdf.contains(QStringLiteral("Kredsløb – vekselstrøm"))) << pdf.toStdString();
    EXPECT_FALSE(pdf.contains(QStringLiteral("jævnstrøm")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("5 opgaver")));
    EXPECT_EQ(calls, 5);
}

// A sheet of circuit tasks made in one theme shows in the other once it is chosen, its figures
// included; nothing is made anew.
TEST_F(OpgavearkPageTest, ASheetMadeBeforeAThemeChangeShowsInTheNewTheme)
{
    const app::test::ThemeKept kept;
    auto& page = open();
    app::test::chooseTheme(*window_, 1);
    generator = [](int) { return fl::makeExercise("circ:ac|R, L og C i serie"); };
    app::test::named<QComboBox>(page, "countBox")
        ->setCurrentIndex(app::test::named<QComboBox>(page, "countBox")->findData(5));
    makeSheet(page);
    ASSERT_FALSE(page.tasks.empty());
    const int made = calls;
    for (const int mode : {2, 1}) {
        SCOPED_TRACE(mode);
        app::test::chooseTheme(*window_, mode);
        app::test::expectShownIn(*app::test::named<app::ResultArea>(page, "result")->view(),
                                 app::test::themePalette(mode), app::test::otherPalette(mode), true);
    }
    EXPECT_EQ(calls, made);
}

// The key is promised on a page of its own at the back.
TEST_F(OpgavearkPageTest, PdfKeyStartsOnANewPage)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "poppler-utils missing";
    auto& page = open();
    app::test::named<QComboBox>(page, "countBox")
        ->setCurrentIndex(app::test::named<QComboBox>(page, "countBox")->findData(5));
    app::test::named<QCheckBox>(page, "spaceCheck")->setChecked(false);
    makeSheet(page);
    QTest::mouseClick(app::test::named<QPushButton>(page, "keyButton"), Qt::LeftButton);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("ark.pdf");
    ASSERT_TRUE(app::test::named<app::ResultArea>(page, "result")->view()->exportPdf(path, "Opgaveark"));

    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-layout", path, "-"});
    ASSERT_TRUE(pdftotext.waitForFinished(20000));
    const QStringList pages = QString::fromUtf8(pdftotext.readAllStandardOutput()).split(QChar('\f'));
    ASSERT_GE(pages.size(), 2);
    int keyPage = -1;
    for (int p = 0; p < pages.size(); ++p)
        if (pages[p].contains(QStringLiteral("Facit")) && pages[p].contains(QStringLiteral("Emne"))) keyPage = p;
    ASSERT_GT(keyPage, 0) << pages.join("\n----\n").toStdString();
    EXPECT_FALSE(pages[keyPage].contains(QStringLiteral("Svar:"))) << pages[keyPage].toStdString();
    EXPECT_FALSE(pages[keyPage].contains(QStringLiteral("Hvad er spændingen")));
    EXPECT_TRUE(pages[keyPage - 1].contains(QStringLiteral("Hvad er spændingen nummer 4")));
    EXPECT_TRUE(pages[keyPage].contains(QStringLiteral("Side %1 af").arg(keyPage + 1)));
}

// The printed sheet holds the key its instruction promises, pressed "Vis facit" or not, and
// promises none when the choice has none.
TEST_F(OpgavearkPageTest, PdfFollowsTheFacitChoice)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "poppler-utils missing";
    struct Case {
        const char* facit;
        bool key;
        bool solutions;
    };
    const Case cases[] = {{"svar", true, false}, {"losning", true, true}, {"ingen", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.facit);
        calls = 0;
        auto& page = open();
        app::test::named<QComboBox>(page, "countBox")
            ->setCurrentIndex(app::test::named<QComboBox>(page, "countBox")->findData(5));
        app::test::named<QComboBox>(page, "keyBox")
            ->setCurrentIndex(app::test::named<QComboBox>(page, "keyBox")->findData(c.facit));
        makeSheet(page);
        ASSERT_FALSE(page.keyShown);
        const QStringList pages = exportPdf();
        ASSERT_FALSE(pages.isEmpty());
        const QString all = pages.join("\n");
        EXPECT_EQ(all.contains("Facit står bagerst."), c.key) << all.toStdString();
        const QString last = pages.last();
        EXPECT_EQ(last.contains("Opgave") && last.contains("Emne") && last.contains("Facit"), c.key);
        EXPECT_EQ(QString(last).remove(' ').contains(QStringLiteral("3Opgavetitel23V")), c.key) << last.toStdString();
        EXPECT_EQ(all.contains("Løsning til opgave 5"), c.solutions);
        // The screen still hides the key until asked.
        EXPECT_FALSE(has(sheet(), ">Facit</h3>"));
    }
}

// A problem, from its heading to its answer line, never runs over a page's end.
TEST_F(OpgavearkPageTest, PdfKeepsEachProblemOnOnePage)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "poppler-utils missing";
    generator = [](int i) {
        fl::Exercise e = fakeTask(i);
        // Problems of different heights, some with a drawing, so the page ends fall anywhere.
        e.questionHtml.clear();
        for (int line = 1; line <= 2 + i % 4; ++line)
            e.questionHtml += "<p>Linje " + std::to_string(line) + " af opgave " + std::to_string(i + 1) + "</p>";
        if (i % 3 == 1)
            e.questionHtml += app::htmlSvgFigure(
                "<rect x=\"10\" y=\"10\" width=\"380\" height=\"200\" fill=\"none\" "
                "stroke=\"black\"/>",
                400, 220, "", 400);
        return e;
    };
    auto& page = open();
    app::test::named<QComboBox>(page, "countBox")
        ->setCurrentIndex(app::test::named<QComboBox>(page, "countBox")->findData(20));
    makeSheet(page);
    ASSERT_EQ(page.tasks.size(), 20u);
    const QStringList pages = exportPdf();
    ASSERT_GE(pages.size(), 4);
    int headings = 0;
    for (int p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1) + ":\n" + pages[p].toStdString());
        for (int n = 1; n <= 20; ++n) {
            if (!pages[p].contains(QStringLiteral("Opgave %1: Opgavetitel").arg(n))) continue;
            ++headings;
            EXPECT_TRUE(pages[p].contains(QStringLiteral("Linje 1 af opgave %1\n").arg(n))) << n;
            EXPECT_TRUE(pages[p].contains(QStringLiteral("Linje %1 af opgave %2\n").arg(2 + (n - 1) % 4).arg(n))) << n;
        }
        // Every heading on the page has its answer line there too, and no answer line is alone.
        EXPECT_EQ(pages[p].count(QStringLiteral("Opgave ")) - (pages[p].contains("Emne") ? 1 : 0),
                  pages[p].count(QStringLiteral("Svar:")));
    }
    EXPECT_EQ(headings, 20);
}

// Real sheets of every topic, printed as the page prints them and read back page by page: every
// heading on the screen is on paper, no page ends with a heading and none starts with an answer
// line. Three sets of seven sheets, each its own suite, so that they run side by side.
class WorksheetPdfBreaks : public OpgavearkPageTest, public ::testing::WithParamInterface<int> {};

TEST_P(WorksheetPdfBreaks, NeverAfterAHeadingOrBeforeAnAnswerLine)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "poppler-utils missing";
    struct Sheet {
        const char* topic;
        int count;
        const char* facit;
        bool space;
    };
    // Every Facit choice with and without space in each set; circuit topics bring drawings.
    const Sheet sets[3][8] = {
        {{"alle", 10, "svar", true},
         {"ac", 5, "losning", true},
         {"dc", 20, "losning", true},
         {"el", 5, "losning", false},
         {"alle", 5, "losning", false},
         {"ac", 10, "ingen", true},
         {"dc", 15, "svar", false},
         {"tf", 5, "losning", true}},
        {{"alle", 15, "svar", true},
         {"ac", 20, "svar", false},
         {"el", 10, "ingen", true},
         {"dc", 5, "losning", true},
         {"svag", 5, "losning", false},
         {"ac", 5, "svar", true},
         {"ma", 10, "ingen", false},
         {"tf", 15, "losning", true}},
        {{"alle", 20, "ingen", true},
         {"dc", 5, "losning", false},
         {"ac", 5, "losning", false},
         {"el", 10, "svar", false},
         {"alle", 10, "svar", true},
         {"ac", 15, "svar", true},
         {"tf", 10, "ingen", true},
         {"dc", 20, "ingen", false}},
    };
    fl::reseedRng(70 + GetParam());
    auto& page = open();
    page.makeTask = [](const std::string& key) { return fl::makeExercise(key); };
    int circuitTasks = 0, pagesRead = 0;
    for (const Sheet& s : sets[GetParam()]) {
        SCOPED_TRACE(std::string(s.topic) + " " + std::to_string(s.count) + " " + s.facit + (s.space ? " plads" : ""));
        ASSERT_GE(app::test::named<QComboBox>(page, "topicBox")->findData(QString::fromUtf8(s.topic)), 0);
        app::test::named<QComboBox>(page, "topicBox")
            ->setCurrentIndex(app::test::named<QComboBox>(page, "topicBox")->findData(QString::fromUtf8(s.topic)));
        app::test::named<QComboBox>(page, "countBox")
            ->setCurrentIndex(app::test::named<QComboBox>(page, "countBox")->findData(s.count));
        app::test::named<QComboBox>(page, "keyBox")
            ->setCurrentIndex(app::test::named<QComboBox>(page, "keyBox")->findData(QString::fromUtf8(s.facit)));
        app::test::named<QCheckBox>(page, "spaceCheck")->setChecked(s.space);
        makeSheet(page);
        ASSERT_FALSE(page.tasks.empty());
        for (const fl::Exercise& task : page.tasks) circuitTasks += task.kind == "kreds";
        // With the key shown the sheet on the screen is the printed one; the view prints it through
        // the same preparation and writer as the page's PDF button.
        if (std::string(s.facit) != "ingen")
            QTest::mouseClick(app::test::named<QPushButton>(page, "keyButton"), Qt::LeftButton);
        const std::string html = sheet();
        const fl::SheetText shown = app::test::named<app::ResultArea>(page, "result")->view()->sheet().text;
        EXPECT_EQ(has(html, ">Facit</h3>"), std::string(s.facit) != "ingen");
        QTemporaryDir folder;
        const QString path = folder.filePath("ark.pdf");
        ASSERT_TRUE(
            app::test::named<app::ResultArea>(page, "result")->view()->exportPdf(path, QStringLiteral("Opgaveark")));
        EXPECT_EQ(app::test::pageCutFaults(shown, path), "");
        pagesRead += static_cast<int>(app::test::pdfPages(path).size());
    }
    EXPECT_GT(circuitTasks, 10);
    EXPECT_GT(pagesRead, 12);
}

// Sheets of every topic and of one to fifty tasks, drawn by a seeded generator and printed: every
// heading on paper, none ending a page, no answer line opening one.
TEST(WorksheetPdfOfAnySize, EveryTopicFromOneToFiftyTasks)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "poppler-utils missing";
    fl::reseedRng(50);
    std::mt19937 rng(50);
    QTemporaryDir folder;
    const QString path = folder.filePath("ark.pdf");
    int index = 0;
    for (const auto& [topic, label] : fl::categoryTable()) {
        // The ends of the range first, then sizes drawn; the whole solution on the smaller sheets.
        const int count = index == 0 ? 1 : index == 1 ? 50 : 2 + static_cast<int>(rng() % 48);
        const std::string facit = count <= 12 ? "losning" : index % 2 ? "svar" : "ingen";
        ++index;
        SCOPED_TRACE(topic + " " + std::to_string(count) + " " + facit);
        const app::Sheet sheet = app::test::worksheetSheet(topic, count, facit);
        app::SheetView view;
        view.setSheet(sheet);
        ASSERT_TRUE(view.exportPdf(path, QStringLiteral("Opgaveark")));
        EXPECT_EQ(app::test::pageCutFaults(sheet.text, path), "");
    }
}

// The print decides which data tables to write narrow on the tables alone, with what holds them,
// or, when no table of numbers splits, on the whole sheet it then prints as it is: the same tables
// the whole sheet laid out would show splitting a word, on sheets of every topic with their whole
// solutions. Some of them must split and some not, or the comparison would hold of one way only.
TEST(PrintedNarrowTables, TheSameAsOnTheWholeSheet)
{
    fl::reseedRng(61);
    int sheets = 0, sheetsWithNarrow = 0, narrowTables = 0;
    for (const auto& [topic, label] : fl::categoryTable())
        for (const int count : {3, 12, 30}) {
            SCOPED_TRACE(topic + " " + std::to_string(count));
            const app::Sheet sheet = app::test::worksheetSheet(topic, count, "losning");
            const app::PdfJob job = app::preparePdf(sheet, QString(), QStringLiteral("Opgaveark"));
            const std::vector<int> whole = app::printedNarrowTables(job, app::NarrowCheck::WholeSheet);
            EXPECT_EQ(app::printedNarrowTables(job, app::NarrowCheck::TablesAlone), whole);
            EXPECT_EQ(app::printedNarrowTables(job, app::NarrowCheck::AsPrinted), whole);
            ++sheets;
            sheetsWithNarrow += !whole.empty();
            narrowTables += static_cast<int>(whole.size());
        }
    EXPECT_GT(sheetsWithNarrow, 5);
    EXPECT_LT(sheetsWithNarrow, sheets - 5);
    EXPECT_GT(narrowTables, 20);
}

INSTANTIATE_TEST_SUITE_P(FirstSet, WorksheetPdfBreaks, ::testing::Values(0));
INSTANTIATE_TEST_SUITE_P(SecondSet, WorksheetPdfBreaks, ::testing::Values(1));
INSTANTIATE_TEST_SUITE_P(ThirdSet, WorksheetPdfBreaks, ::testing::Values(2));

// The button makes one task per turn of the event loop: the window paints between them, and the
// button counts what is made; the other controls wait till the end.
TEST_F(OpgavearkPageTest, MakingLetsTheWindowPaintAndShowsProgress)
{
    auto& page = open();
    app::test::named<QComboBox>(page, "countBox")
        ->setCurrentIndex(app::test::named<QComboBox>(page, "countBox")->findData(5));
    QStringList texts;
    int turns = 0;
    bool keyUsable = true;
    generator = [&](int i) {
        texts << app::test::named<QPushButton>(page, "makeButton")->text();
        keyUsable = keyUsable && app::test::named<QPushButton>(page, "keyButton")->isEnabled();
        return fakeTask(i);
    };
    // A zero timer runs once per turn of the event loop, like a paint would.
    QTimer beat;
    beat.setInterval(0);
    QObject::connect(&beat, &QTimer::timeout, [&] { ++turns; });
    beat.start();
    QTest::mouseClick(app::test::named<QPushButton>(page, "makeButton"), Qt::LeftButton);
    EXPECT_FALSE(app::test::named<QPushButton>(page, "makeButton")->isEnabled());
    ASSERT_TRUE(app::test::waitUntil([&] { return !page.making(); }));
    beat.stop();
    EXPECT_EQ(texts, (QStringList{"Laver opgaver…", "Laver opgaver… 1 af 5", "Laver opgaver… 2 af 5",
                                  "Laver opgaver… 3 af 5", "Laver opgaver… 4 af 5"}));
    EXPECT_GE(turns, 5);
    EXPECT_FALSE(keyUsable);
    EXPECT_EQ(page.tasks.size(), 5u);
    EXPECT_TRUE(app::test::named<QPushButton>(page, "makeButton")->isEnabled());
    EXPECT_EQ(app::test::named<QPushButton>(page, "makeButton")->text(), "Lav nyt opgaveark");
    EXPECT_TRUE(has(sheet(), " · 5 opgaver</div>"));
}

// Circuit tasks alike in text but not in values: a 20-task alternating-current sheet has 20; a
// topic with fewer distinct tasks says so in the head.
TEST_F(OpgavearkPageTest, AsManyTasksAsAskedOrTheHeadSaysHowMany)
{
    auto& page = open();
    page.makeTask = [](const std::string& key) { return fl::makeExercise(key); };
    app::test::named<QComboBox>(page, "topicBox")
        ->setCurrentIndex(app::test::named<QComboBox>(page, "topicBox")->findData(QStringLiteral("ac")));
    app::test::named<QComboBox>(page, "countBox")
        ->setCurrentIndex(app::test::named<QComboBox>(page, "countBox")->findData(20));
    makeSheet(page);
    EXPECT_EQ(page.tasks.size(), 20u);
    EXPECT_TRUE(has(sheet(), " · 20 opgaver</div>"));
    EXPECT_FALSE(has(sheet(), "Emnet gav kun"));

    page.makeTask = [this](const std::string&) { return fakeTask(calls++ % 7); };
    app::test::named<QComboBox>(page, "countBox")
        ->setCurrentIndex(app::test::named<QComboBox>(page, "countBox")->findData(10));
    makeSheet(page);
    EXPECT_EQ(page.tasks.size(), 7u);
    EXPECT_TRUE(has(sheet(),
                    " · 7 opgaver</div><h2>Opgaveark</h2><p class=\"hint0\">Emnet gav kun 7 forskellige "
                    "opgaver – du bad om 10.</p>"))
        << sheet();
    // A count chosen afterwards changes nothing until the next make.
    app::test::named<QComboBox>(page, "countBox")
        ->setCurrentIndex(app::test::named<QComboBox>(page, "countBox")->findData(5));
    page.draw();
    EXPECT_TRUE(has(sheet(), "du bad om 10."));
}

}  // namespace

namespace {

// Sheets with the whole solution, printed and read back page by page: no page ends with a step's
// bare number while the row it heads opens the next page.
TEST_F(OpgavearkPageTest, PdfNeverEndsAPageWithABareStepNumber)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "poppler-utils missing";
    static const QRegularExpression bareNumber(QStringLiteral("^\\d{1,2}$"));
    auto& page = open();
    page.makeTask = [](const std::string& key) { return fl::makeExercise(key); };
    int pagesRead = 0;
    for (int seed : {81, 82}) {
        for (const char* topic : {"alle", "ac", "dc"}) {
            SCOPED_TRACE(std::to_string(seed) + " " + topic);
            fl::reseedRng(seed);
            app::test::named<QComboBox>(page, "topicBox")
                ->setCurrentIndex(app::test::named<QComboBox>(page, "topicBox")->findData(QString::fromUtf8(topic)));
            app::test::named<QComboBox>(page, "countBox")
                ->setCurrentIndex(app::test::named<QComboBox>(page, "countBox")->findData(10));
            app::test::named<QComboBox>(page, "keyBox")
                ->setCurrentIndex(app::test::named<QComboBox>(page, "keyBox")->findData(QStringLiteral("losning")));
            app::test::named<QCheckBox>(page, "spaceCheck")->setChecked(seed % 2 == 0);
            makeSheet(page);
            ASSERT_FALSE(page.tasks.empty());
            QTest::mouseClick(app::test::named<QPushButton>(page, "keyButton"), Qt::LeftButton);
            QTemporaryDir folder;
            const QString path = folder.filePath("ark.pdf");
            ASSERT_TRUE(app::test::named<app::ResultArea>(page, "result")
                            ->view()
                            ->exportPdf(path, QStringLiteral("Opgaveark")));
            const QStringList pages = app::test::pdfPages(path);
            for (int p = 0; p + 1 < pages.size(); ++p) {
                const QStringList lines = app::test::bodyLines(pages[p]);
                if (lines.isEmpty()) continue;
                ++pagesRead;
                EXPECT_FALSE(lines.last().contains(bareNumber))
                    << "page " << p + 1 << " ends with " << lines.last().toStdString() << "\nnext starts with "
                    << app::test::bodyLines(pages[p + 1]).value(0).toStdString();
            }
        }
    }
    EXPECT_GT(pagesRead, 30);
}

}  // namespace

namespace {

// Enter on "Lav nyt opgaveark" under a sheet read to its end makes the new sheet and shows it
// from its top, under the button, which keeps the focus; Tab goes on down the page from there,
// not to the window's header.
TEST_F(OpgavearkPageTest, EnterMakesANewSheetShownFromItsTopAndTheButtonKeepsTheFocus)
{
    auto& page = pageOf<app::OpgavearkPage>("opgaveark");
    page.makeTask = [this](const std::string&) { return generator(calls++); };
    window_->resize(800, 600);
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    app::test::named<QComboBox>(page, "countBox")
        ->setCurrentIndex(app::test::named<QComboBox>(page, "countBox")->findData(20));
    makeSheet(page);
    app::test::settle();
    QScrollBar* bar = page.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    QPushButton* makeButton = app::test::named<QPushButton>(page, "makeButton");
    app::ResultArea* result = app::test::named<app::ResultArea>(page, "result");
    ASSERT_TRUE(makeButton && result);
    makeButton->setFocus(Qt::BacktabFocusReason);
    QTest::keyClick(makeButton, Qt::Key_Return);
    ASSERT_TRUE(app::test::waitUntil([&] { return !page.making(); }));
    EXPECT_EQ(calls, 40);
    EXPECT_EQ(QApplication::focusWidget(), makeButton);
    const auto topIn = [&page](const QWidget* w) { return w->mapTo(page.viewport(), QPoint(0, 0)).y(); };
    const int room = page.viewport()->height();
    EXPECT_TRUE(app::test::waitUntil([&] {
        const int button = topIn(makeButton), sheet = topIn(result->view());
        return button >= 0 && button + makeButton->height() <= room && sheet >= 0 && sheet + 40 <= room;
    })) << "button at "
        << topIn(makeButton) << ", sheet at " << topIn(result->view()) << " of " << room;
    QTest::keyClick(makeButton, Qt::Key_Tab);
    QWidget* next = QApplication::focusWidget();
    ASSERT_TRUE(next);
    EXPECT_TRUE(page.isAncestorOf(next)) << next->metaObject()->className();
    EXPECT_GE(next->mapTo(page.widget(), QPoint(0, 0)).y(), makeButton->mapTo(page.widget(), QPoint(0, 0)).y());
}

}  // namespace
