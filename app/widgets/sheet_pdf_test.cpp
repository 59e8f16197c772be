// PDF export, read back with the poppler tools.
#include "widgets/sheet_view.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <stdexcept>
#include <string>

#include "circuit/model/circuit_text_test_support.h"
#include "circuit/model/names.h"
#include "circuit/solver/solve.h"
#include "core/palette.h"
#include "core/qt_convert.h"
#include "core/theme.h"
#include "core/text_test_support.h"
#include "widgets/pdf_text_test_support.h"
#include "widgets/sheet_pdf.h"
#include "widgets/sheet_sample_test_support.h"

namespace {

using app::SheetView;

QString run(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

struct PdfFacts {
    int pages = 0;
    QString title;
    QString pageSize;
};

PdfFacts pdfInfo(const QString& path)
{
    PdfFacts facts;
    for (const QString& line : run("pdfinfo", {path}).split('\n')) {
        const int colon = line.indexOf(':');
        if (colon < 0) continue;
        const QString key = line.left(colon), value = line.mid(colon + 1).trimmed();
        if (key == "Pages") facts.pages = value.toInt();
        if (key == "Title") facts.title = value;
        if (key == "Page size") facts.pageSize = value;
    }
    return facts;
}

QString pageText(const QString& path, int page)
{
    return run("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), "-layout", path, "-"});
}

const QString kDanishDate = QStringLiteral(
    "\\d{1,2}\\. (januar|februar|marts|april|maj|juni|juli|august|september|oktober|november|december) \\d{4}");

class SheetPdf : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable("pdfinfo").isEmpty() ||
            QStandardPaths::findExecutable("pdftotext").isEmpty() ||
            QStandardPaths::findExecutable("pdfimages").isEmpty())
            GTEST_SKIP() << "poppler-utils missing";
        ASSERT_TRUE(dir.isValid());
        app::currentPalette() = app::lightPalette();
    }
    void TearDown() override { app::currentPalette() = kept_; }
    QString path(const char* name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    app::Palette kept_ = app::currentPalette();
};

TEST_F(SheetPdf, SampleSheetPrintsWholeWithHeaderAndFooter)
{
    SheetView view;
    view.setStepMode(true);  // printing ignores the reveal state
    view.setBuilder([] { return app::test::sampleSheetHtml(); });
    ASSERT_TRUE(view.exportPdf(path("a.pdf"), QStringLiteral("Ohms lov")));

    const PdfFacts facts = pdfInfo(path("a.pdf"));
    EXPECT_EQ(facts.title, QStringLiteral("Ohms lov – Tivalo"));
    EXPECT_TRUE(facts.pageSize.contains(QStringLiteral("(A4)"))) << facts.pageSize.toStdString();
    ASSERT_GE(facts.pages, 1);
    QString all;
    for (int p = 1; p <= facts.pages; ++p) {
        const QString text = pageText(path("a.pdf"), p);
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(text.contains(QRegularExpression("Tivalo · Ohms lov · " + kDanishDate)));
        EXPECT_TRUE(text.contains(QStringLiteral("Side %1 af %2").arg(p).arg(facts.pages)));
        all += text;
    }
    EXPECT_TRUE(all.contains(QStringLiteral("FACIT")));
    EXPECT_TRUE(all.contains(QStringLiteral("Sæt tallene ind og regn ud")));
    EXPECT_TRUE(all.contains(QStringLiteral("Husk: strømmen er den samme")));
    EXPECT_FALSE(all.contains(QStringLiteral("Facit vises sammen")));
    EXPECT_FALSE(all.contains(QStringLiteral("Kun på skærmen")));
    EXPECT_EQ(view.shownSteps(), 2) << "the view's own state is untouched";
}

TEST_F(SheetPdf, LongSheetsAreNumberedOnEveryPage)
{
    SheetView view;
    view.setBuilder([] {
        std::string html = "<div class=\"card sheet\">";
        for (int i = 1; i <= 160; ++i) html += "<p>Linje " + std::to_string(i) + "</p>";
        return html + "</div>";
    });
    ASSERT_TRUE(view.exportPdf(path("long.pdf"), QString()));
    const PdfFacts facts = pdfInfo(path("long.pdf"));
    EXPECT_EQ(facts.title, QStringLiteral("Tivalo"));
    ASSERT_GE(facts.pages, 3);
    for (int p = 1; p <= facts.pages; ++p) {
        SCOPED_TRACE(p);
        const QString text = pageText(path("long.pdf"), p);
        EXPECT_TRUE(text.contains(QRegularExpression("Tivalo · " + kDanishDate)));
        EXPECT_FALSE(text.contains(QStringLiteral("Tivalo ·  ·")));
        EXPECT_TRUE(text.contains(QStringLiteral("Side %1 af %2").arg(p).arg(facts.pages)));
    }
    EXPECT_TRUE(pageText(path("long.pdf"), facts.pages).contains(QStringLiteral("Linje 160")));
}

// A table of numbers wider than the page is printed a row at a time, as on the screen: every
// number and its unit whole on one line; one that fits is printed as a table.
TEST_F(SheetPdf, ATableOfNumbersTooWideForThePageIsPrintedARowAtATime)
{
    const auto table = [](int columns) {
        std::string head = "<tr><th>Tværsnit</th>", row = "<tr><td>1,5 mm²</td>";
        for (int c = 1; c < columns; ++c) {
            head += "<th>Søjle " + std::to_string(c) + "</th>";
            row += "<td>0,0021875 Ω</td>";
        }
        return "<div class=\"card sheet\"><div class=\"tbl\"><table>" + head + "</tr>" + row +
               "</tr></table></div></div>";
    };
    for (int columns : {3, 14}) {
        SCOPED_TRACE(columns);
        SheetView view;
        view.setBuilder([&] { return table(columns); });
        ASSERT_TRUE(view.exportPdf(path("wide.pdf"), QString()));
        const QStringList lines = app::test::bodyLines(pageText(path("wide.pdf"), 1));
        SCOPED_TRACE(lines.join('\n').toStdString());
        EXPECT_EQ(QString(lines.join(' ')).count(QStringLiteral("0,0021875 Ω")), columns - 1);
        // Narrow, each cell is a line beside its column's header.
        EXPECT_EQ(lines.contains(QStringLiteral("Søjle 1 0,0021875 Ω")), columns > 3);
    }
}

// Paragraphs and table cells cut between two pages: each line on one page only, none lost.
TEST_F(SheetPdf, TextCutBetweenPagesIsPrintedOnce)
{
    SheetView view;
    view.setBuilder([] {
        std::string words, cells;
        for (int i = 1; i <= 900; ++i) words += " ord" + std::to_string(i);
        for (int i = 1; i <= 700; ++i) cells += " celle" + std::to_string(i);
        return "<div class=\"card sheet\"><p>" + words + "</p><table><tr><td>" + cells +
               "</td><td>ved siden af</td></tr></table></div>";
    });
    ASSERT_TRUE(view.exportPdf(path("cut.pdf"), QString()));
    ASSERT_GE(pdfInfo(path("cut.pdf")).pages, 3);
    QString text = run("pdftotext", {path("cut.pdf"), "-"});
    text.replace('\n', ' ');
    for (const auto& [word, count] : {std::pair{"ord", 900}, std::pair{"celle", 700}})
        for (int i = 1; i <= count; ++i) {
            const QString w = QStringLiteral(" %1%2 ").arg(QString::fromLatin1(word)).arg(i);
            ASSERT_EQ(text.count(w), 1) << w.toStdString();
        }
}

TEST_F(SheetPdf, EmptySheetGivesOnePage)
{
    SheetView view;
    ASSERT_TRUE(view.exportPdf(path("empty.pdf"), QStringLiteral("Tom")));
    EXPECT_EQ(pdfInfo(path("empty.pdf")).pages, 1);
    EXPECT_TRUE(pageText(path("empty.pdf"), 1).contains(QStringLiteral("Side 1 af 1")));
}

// The exact colours of the image's fully opaque pixels.
std::set<QRgb> opaqueColours(const QImage& image)
{
    std::set<QRgb> out;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(argb.pixel(x, y)) == 255) out.insert(argb.pixel(x, y));
    return out;
}

QRgb rgb(const std::string& colour)
{
    return QColor(QString::fromStdString(colour)).rgb();
}

// A sheet made while the screen is dark prints in the light colours only, whether its view made
// it or was given it: the boxes, stripes and text on the page and the lines of its figure. The
// screen keeps its dark palette.
TEST_F(SheetPdf, ASheetMadeInTheDarkThemePrintsInLightColoursOnly)
{
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty()) GTEST_SKIP() << "pdftoppm missing";
    app::currentPalette() = app::darkPalette();
    const app::Palette light = app::lightPalette(), dark = app::darkPalette();
    SheetView made;
    made.setBuilder([] { return app::test::sampleSheetHtml(); });
    SheetView kept;
    kept.setSheet(made.sheet());
    for (SheetView* view : {&made, &kept}) {
        SCOPED_TRACE(view == &made ? "made by the view" : "given to it");
        const QString pdf = path(view == &made ? "anew.pdf" : "kept.pdf");
        ASSERT_TRUE(view->exportPdf(pdf, QStringLiteral("Mørk")));
        EXPECT_TRUE(app::currentPalette().dark);

        const QString prefix = pdf.chopped(4);
        run("pdftoppm", {"-r", "48", "-f", "1", "-l", "1", "-png", pdf, prefix + "-side"});
        const QStringList pages = QDir(dir.path()).entryList({QFileInfo(prefix).fileName() + "-side*.png"});
        ASSERT_EQ(pages.size(), 1);
        const std::set<QRgb> page = opaqueColours(QImage(dir.filePath(pages.front())));
        for (const std::string& colour : {light.text, light.chip, light.soft})
            EXPECT_EQ(page.count(rgb(colour)), 1u) << "no " << colour << " on the page";
        for (const std::string& colour : {dark.bg, dark.panel, dark.text, dark.soft, dark.chip, dark.line})
            EXPECT_EQ(page.count(rgb(colour)), 0u) << colour << " on the page";

        run("pdfimages", {"-png", pdf, prefix + "-fig"});
        const QStringList figures = QDir(dir.path()).entryList({QFileInfo(prefix).fileName() + "-fig*.png"});
        ASSERT_FALSE(figures.isEmpty());
        bool lineArt = false;
        for (const QString& file : figures) {
            const std::set<QRgb> colours = opaqueColours(QImage(dir.filePath(file)));
            lineArt = lineArt || colours.count(rgb(light.accent)) != 0;
            // The dark panel is one step from the light text: not told apart here.
            for (const std::string& colour : {dark.text, dark.accent, dark.teal, dark.orange})
                EXPECT_EQ(colours.count(rgb(colour)), 0u) << colour << " in " << file.toStdString();
        }
        EXPECT_TRUE(lineArt) << "the figure's frame in the light accent";
    }
}

// The PDF is the sheet shown, as it was made: its producer is not run again, so one that would
// make another sheet now (or fail) prints what the screen shows.
TEST_F(SheetPdf, ThePdfPrintsTheSheetShownWithoutRunningItsProducerAgain)
{
    int runs = 0;
    SheetView view;
    view.setBuilder([&]() -> std::string {
        if (++runs > 1) throw std::runtime_error("kan ikke");
        return "<p>skærm</p>";
    });
    ASSERT_TRUE(view.exportPdf(path("shown.pdf"), QStringLiteral("T")));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(pageText(path("shown.pdf"), 1).contains(QStringLiteral("skærm")));
    EXPECT_EQ(view.html(), "<p>skærm</p>");
}

TEST_F(SheetPdf, AFileThatCannotBeWrittenReturnsFalseAndRestoresThePalette)
{
    app::currentPalette() = app::darkPalette();
    SheetView plain;
    plain.setBuilder([] { return std::string("<p>x</p>"); });
    EXPECT_FALSE(plain.exportPdf(dir.filePath("ingen/mappe/x.pdf"), QStringLiteral("T")));
    EXPECT_TRUE(app::currentPalette().dark);
}

TEST_F(SheetPdf, FiguresAreSharpAndNoWiderThanTheColumnLessSeventy)
{
    // A sheet set directly: the export uses the view's own copy of its figures.
    const app::Sheet sheet = app::buildSheet([] { return app::test::sampleFigure(900, 300); });
    SheetView view;
    view.setSheet(sheet);
    ASSERT_TRUE(view.exportPdf(path("fig.pdf"), QStringLiteral("Figur")));

    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi ...
    bool found = false;
    for (const QString& line : run("pdfimages", {"-list", path("fig.pdf")}).split('\n')) {
        const QStringList cols = line.simplified().split(' ');
        if (cols.size() < 14 || cols[2] != QLatin1String("image")) continue;
        found = true;
        EXPECT_EQ(cols[3].toInt(), 2700);
        EXPECT_EQ(cols[4].toInt(), 900);
        EXPECT_NE(cols[8], QLatin1String("jpeg")) << "line art must not be lossy";
        // A4 less 2 × 16 mm is 672 pixels at 96 dpi; 602 of them hold the 2700 image pixels.
        const int ppi = cols[12].toInt();
        EXPECT_GE(ppi, 425);
        EXPECT_LE(ppi, 436);
    }
    EXPECT_TRUE(found);
}

// A sheet made ready for print in short turns is the one made ready at once: its HTML and style
// sheet, and each printed figure's layers, text for text. The largest AC circuit the editor takes
// needs many turns, its big figure's among them.
TEST_F(SheetPdf, APreparationInTurnsIsThePreparationAtOnce)
{
    const fl::Circuit circuit = fl::test::circuitOfParts(75, true);
    const app::Sheet sheet = app::buildSheet([&] { return fl::solveCircuit(circuit).sheet; });
    const app::PdfJob whole = app::preparePdf(sheet, path("kreds.pdf"), QStringLiteral("Kredsløb"));
    app::PdfPreparation preparation(sheet, path("kreds.pdf"), QStringLiteral("Kredsløb"));
    int turns = 1;
    while (!preparation.prepare(0)) ++turns;
    const app::PdfJob made = preparation.take();
    EXPECT_GT(turns, 10);
    EXPECT_EQ(made.html, whole.html);
    EXPECT_EQ(made.css, whole.css);
    EXPECT_EQ(made.title, whole.title);
    EXPECT_EQ(made.path, whole.path);
    EXPECT_EQ(made.sheet.html(), sheet.html());
    EXPECT_TRUE(made.figureImages == whole.figureImages);
    ASSERT_FALSE(whole.figureLayers.empty());
    ASSERT_EQ(made.figureLayers.size(), whole.figureLayers.size());
    for (const auto& [index, layers] : whole.figureLayers) {
        SCOPED_TRACE(index);
        ASSERT_EQ(made.figureLayers.count(index), 1u);
        const app::FigureLayers& other = made.figureLayers.at(index);
        EXPECT_EQ(other.drawing, layers.drawing);
        ASSERT_EQ(other.texts.size(), layers.texts.size());
        for (std::size_t k = 0; k < layers.texts.size(); ++k)
            EXPECT_TRUE(other.texts[k].outline == layers.texts[k].outline) << "text " << k;
    }
    // Written, the two read back alike.
    ASSERT_TRUE(app::writePdf(made));
    app::PdfJob atOnce = whole;
    atOnce.path = path("kreds-whole.pdf");
    ASSERT_TRUE(app::writePdf(atOnce));
    const QStringList pages = app::test::pdfPages(path("kreds.pdf"));
    EXPECT_GT(pages.size(), 10);
    EXPECT_TRUE(pages == app::test::pdfPages(atOnce.path));
    EXPECT_TRUE(pages.join(' ').contains(QStringLiteral("Udregning trin for trin")));
}

// At a large text size an equation too long for the page splits its words only on the sheet laid
// out whole, not among the tables of numbers laid out alone: it is written narrow too, and the
// tables written narrow are those the whole sheet would split. Groups of six three-part series
// branches in parallel, 72 components in 28 groups, at 130 %.
TEST_F(SheetPdf, AnEquationThatSplitsOnlyOnTheWholeSheetIsWrittenNarrowToo)
{
    std::string branches;
    for (int k = 0; k < 6; ++k) branches += k ? ",S{R,L,C}" : "S{R,L,C}";
    std::string tree = "S{";
    for (int k = 0; k < 4; ++k) tree += (k ? ",P{" : "P{") + branches + "}";
    fl::Circuit circuit = fl::test::circuitOf(tree + "}", "ac");
    circuit.src["U"] = "230";
    circuit.src["f"] = "50";
    fl::assignNames(circuit);
    int resistors = 0;
    fl::forEachNode(circuit.root, [&](const fl::CNodePtr& n) {
        if (n->kind == "R") n->value = std::to_string(10 + ++resistors % 7 * 5);
        if (n->kind == "L") n->value = "0,1";
        if (n->kind == "C") n->value = "100µ";
    });
    struct TextScale {
        explicit TextScale(double scale)
        {
            app::setTextScale(scale);
            app::applyTheme();
        }
        ~TextScale()
        {
            app::setTextScale(1.0);
            app::applyTheme();
        }
    } large(1.3);
    const app::Sheet sheet = app::buildSheet([&] { return fl::solveCircuit(circuit).sheet; });
    const app::PdfJob job = app::preparePdf(sheet, QString(), QStringLiteral("Kredsløb"));
    const std::vector<int> narrow = app::printedNarrowTables(job);
    EXPECT_EQ(narrow, app::printedNarrowTables(job, app::NarrowCheck::WholeSheet));
    const app::DataTablePlaces places = app::dataTablePlaces(app::toStd(job.html));
    const auto isEquation = [&](int t) {
        return std::find(places.equations.begin(), places.equations.end(), t) != places.equations.end();
    };
    EXPECT_TRUE(std::any_of(narrow.begin(), narrow.end(), isEquation)) << "no equation written narrow";
    EXPECT_FALSE(std::all_of(narrow.begin(), narrow.end(), isEquation)) << "no table of numbers written narrow";
}

// Circuits of up to a hundred parts, their whole calculation sheet printed and read back: every
// heading on paper, none ending a page, no step's number alone at a page's foot; the tables
// written narrow chosen as on the whole sheet.
TEST_F(SheetPdf, CircuitSheetsOfEverySizeKeepTheirHeadings)
{
    struct Case {
        const char* mode;
        int parts;  // the root counted
    };
    std::mt19937 rng(88);
    for (const Case& c : {Case{"dc", 12}, Case{"ac", 40}, Case{"dc", 60}, Case{"dc", 100}}) {
        const std::string tree = fl::test::randomCircuitTree(rng, c.mode, c.parts);
        SCOPED_TRACE(tree);
        fl::Circuit circuit = fl::test::circuitOf(tree, c.mode);
        circuit.src["U"] = "230";
        circuit.src["f"] = "50";
        fl::assignNames(circuit);
        int count = 0;
        fl::forEachNode(circuit.root, [&](const fl::CNodePtr& n) {
            ++count;
            if (n->kind == "R") n->value = std::to_string(10 + count % 9 * 15);
            if (n->kind == "L") n->value = "0,1";
            if (n->kind == "C") n->value = "47µ";
        });
        EXPECT_EQ(count, c.parts);
        const app::Sheet sheet = app::buildSheet([&] { return fl::solveCircuit(circuit).sheet; });
        ASSERT_TRUE(has(sheet.html(), "Udregning trin for trin"));
        SheetView view;
        view.setSheet(sheet);
        ASSERT_TRUE(view.exportPdf(path("kreds.pdf"), QStringLiteral("Kredsløb")));
        EXPECT_GT(pdfInfo(path("kreds.pdf")).pages, c.parts / 10);
        EXPECT_EQ(app::test::pageCutFaults(sheet.text, path("kreds.pdf")), "");
        // The tables written narrow are those the whole sheet would split.
        const app::PdfJob job = app::preparePdf(sheet, QString(), QStringLiteral("Kredsløb"));
        EXPECT_EQ(app::printedNarrowTables(job), app::printedNarrowTables(job, app::NarrowCheck::WholeSheet));
    }
}

}  // namespace
