// Step mode over a real sheet shows the first steps its producer wrote and none after them, and
// the PDF of the same view prints every step: read from what the view and the file show.
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "circuit/model/circuit_text_test_support.h"
#include "circuit/model/names.h"
#include "circuit/solver/solve.h"
#include "core/qt_convert.h"
#include "widgets/sheet_view.h"

namespace {

// What a reader sees of a text: ligatures as their letters, no soft hyphens, no-break spaces as
// spaces, blanks made single.
QString seen(QString text)
{
    text = text.normalized(QString::NormalizationForm_KC);
    text.remove(QChar(0x00AD));
    text.replace(QChar(0x00A0), QChar(' '));
    return text.simplified();
}

// The title of a step as its heading reads.
QString titleText(const std::string& html)
{
    QTextDocument doc;
    doc.setHtml(app::toQ(html));
    return seen(doc.toPlainText());
}

// A series circuit with a parallel branch, every value typed: its sheet works out many steps.
fl::Circuit typedCircuit()
{
    fl::Circuit circuit = fl::test::circuitOf("S{R,P{R,R}}", "dc");
    circuit.src["U"] = "230";
    fl::assignNames(circuit);
    int n = 0;
    fl::forEachNode(circuit.root, [&n](const fl::CNodePtr& node) {
        if (!node->isGroup) node->value = std::to_string(10 * ++n + 7);
    });
    return circuit;
}

struct Solved {
    fl::CircuitOut out;
    std::vector<QString> titles;  // of the steps whose title is read nowhere else on the sheet
    std::vector<std::size_t> at;  // their places among the steps
};

class SheetStepMode : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.resize(720, 400);
        view.show();
        view.setBuilder([this] {  // solved inside the sheet's build, which keeps its figures
            solved.out = fl::solveCircuit(typedCircuit());
            return solved.out.sheet;
        });
        ASSERT_EQ(solved.out.message, "");
        const QString whole = seen(view.document()->toPlainText());
        for (std::size_t i = 0; i < solved.out.steps.size(); ++i) {
            const QString title = titleText(solved.out.steps[i].title);
            if (title.size() < 4 || whole.count(title) != 1) continue;
            solved.titles.push_back(title);
            solved.at.push_back(i);
        }
    }

    Solved solved;
    app::SheetView view;
};

TEST_F(SheetStepMode, ShowsExactlyTheFirstStepsAndNoLaterOne)
{
    const int total = static_cast<int>(solved.out.steps.size());
    ASSERT_GE(total, 5);
    ASSERT_GE(solved.titles.size(), 4u);
    view.setStepMode(true);
    EXPECT_EQ(view.totalSteps(), total);
    for (int shown = 0; shown <= total; ++shown) {
        SCOPED_TRACE(shown);
        view.setShownSteps(shown);
        const QString text = seen(view.document()->toPlainText());
        for (std::size_t k = 0; k < solved.titles.size(); ++k)
            EXPECT_EQ(text.contains(solved.titles[k]), static_cast<int>(solved.at[k]) < shown)
                << solved.titles[k].toStdString();
        // The results stay held back until the last step is shown.
        EXPECT_EQ(text.contains(QStringLiteral("Resultater")), shown == total);
    }
}

TEST_F(SheetStepMode, ThePdfPrintsEveryStepWhateverIsShown)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "poppler-utils missing";
    view.setStepMode(true);
    view.setShownSteps(1);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("trin.pdf"));
    ASSERT_TRUE(view.exportPdf(path, QStringLiteral("Trin")));
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(20000));
    const QString printed = seen(QString::fromUtf8(pdftotext.readAllStandardOutput()));
    ASSERT_GE(solved.titles.size(), 4u);
    for (const QString& title : solved.titles) EXPECT_TRUE(printed.contains(title)) << title.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("Resultater")));
    EXPECT_EQ(view.shownSteps(), 1);  // printing leaves the screen as it was
}

}  // namespace
