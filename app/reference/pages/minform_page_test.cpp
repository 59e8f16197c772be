#include "reference/pages/minform_page.h"

#include "core/config.h"
#include "core/sheet_card.h"
#include "reference/pages/minform_sheet.h"
#include "widgets/result_area.h"
#include "widgets/sheet_view.h"
#include "window/window_test_support.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>

#include <algorithm>

namespace {

using app::MinformPage;

const std::vector<std::string> defaults{"Pac", "XC", "XL", "ZRLC", "ohm", "power", "tfID", "tfP", "tfUY"};

class MinformPageTest : public app::test::WindowTest {
protected:
    void TearDown() override
    {
        page_.reset();
        WindowTest::TearDown();
    }
    MinformPage& makePage()
    {
        if (!window_) openWindow();
        page_.reset();
        page_.reset(new MinformPage(window_.get()));
        page_->resize(1000, 800);
        page_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(page_.get()));
        EXPECT_TRUE(app::test::waitUntil([this] { return page_->listWhole(); }));
        return *page_;
    }
    std::string sheet() const { return app::test::named<app::ResultArea>(*page_, "resultArea")->view()->html(); }
    static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

    std::vector<std::string> ticked() const
    {
        std::vector<std::string> ids;
        for (const auto& [id, box] : page_->formulaBoxes)
            if (box->isChecked()) ids.push_back(id);
        return ids;
    }
    const MinformPage::GroupBoxes& group(const QString& name) const
    {
        for (const auto& g : page_->groupBoxes)
            if (g.group->text() == name) return g;
        ADD_FAILURE() << name.toStdString();
        return page_->groupBoxes.front();
    }
    // A real click where the style makes the box react, scrolled into view first.
    void click(QCheckBox* box) const
    {
        app::test::named<QScrollArea>(*page_, "listArea")->ensureWidgetVisible(box);
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        const QRect rect = box->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, box);
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, rect.center());
    }
    // The titles of the sheet's formulas in the order shown.
    std::vector<std::string> sheetTitles() const
    {
        std::vector<std::string> titles;
        const std::string html = sheet();
        const std::string open = "<p class=\"mftitle\">";
        for (std::size_t at = html.find(open); at != std::string::npos; at = html.find(open, at + 1)) {
            const std::size_t start = at + open.size();
            titles.push_back(html.substr(start, html.find(" <span", start) - start));
        }
        return titles;
    }

    std::unique_ptr<MinformPage> page_;
};

TEST_F(MinformPageTest, FirstUseTicksAndShowsTheNineDefaults)
{
    MinformPage& page = makePage();
    EXPECT_EQ(ticked(), defaults);
    EXPECT_EQ(page.selection, std::set<std::string>(defaults.begin(), defaults.end()));
    EXPECT_TRUE(has(sheet(), "<div class=\"crumb\">Min formelsamling · " + app::todayText() + " · 9 formler</div>"));
    EXPECT_EQ(sheetTitles().size(), 9u);
    EXPECT_TRUE(app::test::named<app::ResultArea>(page, "resultArea")->pdfBar()->isVisible());
    // Written back at once, sorted, with both options on.
    EXPECT_EQ(storedStrings("minform"), defaults);
    EXPECT_TRUE(stored("minform_opt").get("forms").boolOr(false));
    EXPECT_TRUE(stored("minform_opt").get("legend").boolOr(false));
    EXPECT_EQ(group("Jævnstrøm").group->checkState(), Qt::PartiallyChecked);
}

TEST_F(MinformPageTest, SelectNoneIsRememberedOverARestart)
{
    MinformPage& page = makePage();
    QTest::mouseClick(app::test::named<QPushButton>(page, "selectNoneButton"), Qt::LeftButton);
    EXPECT_TRUE(ticked().empty());
    EXPECT_EQ(sheet(), "<p class=\"hint\">Vælg mindst én formel.</p>");
    EXPECT_TRUE(stored("minform").isArray());
    EXPECT_TRUE(stored("minform").items.empty());
    EXPECT_TRUE(app::test::named<app::ResultArea>(page, "resultArea")->pdfBar()->isVisible());

    closeWindow();
    makePage();
    EXPECT_TRUE(ticked().empty());
    EXPECT_EQ(sheet(), "<p class=\"hint\">Vælg mindst én formel.</p>");
    for (const auto& g : page_->groupBoxes) EXPECT_EQ(g.group->checkState(), Qt::Unchecked);
}

TEST_F(MinformPageTest, UnknownStoredIdsStayUnseenUntilSelectNone)
{
    app::dataStore().put("minform", app::Json::parse("[\"zz\",\"ohm\",7]"));
    MinformPage& page = makePage();
    EXPECT_EQ(ticked(), std::vector<std::string>{"ohm"});
    EXPECT_EQ(sheetTitles(), std::vector<std::string>{"Ohms lov"});
    // The item that is no string counts as the empty id.
    EXPECT_EQ(storedStrings("minform"), (std::vector<std::string>{"", "ohm", "zz"}));
    click(page.formulaBoxes.at("XL"));
    EXPECT_EQ(storedStrings("minform"), (std::vector<std::string>{"", "XL", "ohm", "zz"}));
    QTest::mouseClick(app::test::named<QPushButton>(page, "selectNoneButton"), Qt::LeftButton);
    EXPECT_TRUE(storedStrings("minform").empty());
}

TEST_F(MinformPageTest, GroupBoxesTickAllUntickAllAndFollowTheirFormulas)
{
    app::dataStore().put("minform", app::Json::parse("[]"));
    MinformPage& page = makePage();
    const MinformPage::GroupBoxes& battery = group("Batteri");
    ASSERT_EQ(battery.formulas.size(), 4u);
    EXPECT_EQ(battery.group->checkState(), Qt::Unchecked);

    click(battery.formulas[0]);
    EXPECT_EQ(battery.group->checkState(), Qt::PartiallyChecked);
    for (std::size_t i = 1; i < battery.formulas.size(); ++i) click(battery.formulas[i]);
    EXPECT_EQ(battery.group->checkState(), Qt::Checked);

    click(battery.group);  // ticked: unticks all
    EXPECT_EQ(battery.group->checkState(), Qt::Unchecked);
    EXPECT_TRUE(page.selection.empty());
    click(battery.group);  // unticked: ticks all
    EXPECT_EQ(battery.group->checkState(), Qt::Checked);
    EXPECT_EQ(page.selection, (std::set<std::string>{"batt", "battE", "cells", "ik"}));

    click(battery.formulas[1]);
    EXPECT_EQ(battery.group->checkState(), Qt::PartiallyChecked);
    click(battery.group);  // partly ticked: ticks all, never passes through "partly"
    EXPECT_EQ(battery.group->checkState(), Qt::Checked);
    EXPECT_EQ(page.selection.size(), 4u);
    EXPECT_EQ(storedStrings("minform"), (std::vector<std::string>{"batt", "battE", "cells", "ik"}));
    EXPECT_EQ(sheetTitles().size(), 4u);

    // The keyboard takes the same road.
    battery.group->setFocus();
    QTest::keyClick(battery.group, Qt::Key_Space);
    EXPECT_EQ(battery.group->checkState(), Qt::Unchecked);
    EXPECT_TRUE(page.selection.empty());
}

TEST_F(MinformPageTest, TheSheetFollowsCollectionOrderWithAHeadingPerTopicAndGroup)
{
    app::dataStore().put("minform", app::Json::parse("[]"));
    MinformPage& page = makePage();
    for (const char* id : {"tfP", "pyth", "XL", "ohm", "power"}) click(page.formulaBoxes.at(id));
    EXPECT_EQ(sheetTitles(),
              (std::vector<std::string>{"Ohms lov", "Effektloven (P = U·I)", "Spolens induktive reaktans", "Pythagoras",
                                        "Aktiv effekt (P = U<sub>N</sub>·I<sub>N</sub>·√3·cos φ)"}));
    const std::string html = sheet();
    const std::size_t dc = html.find("<h3 class=\"sh\">El-lære – Jævnstrøm</h3>");
    const std::size_t ac = html.find("<h3 class=\"sh\">El-lære – Vekselstrøm</h3>");
    const std::size_t ma = html.find("<h3 class=\"sh\">Matematik – Trekanter og trigonometri</h3>");
    const std::size_t tf = html.find("<h3 class=\"sh\">Trefaset – Trefaset effekt</h3>");
    EXPECT_TRUE(dc < ac && ac < ma && ma < tf && tf != std::string::npos) << html;
    EXPECT_EQ(html.find("El-lære – Jævnstrøm", dc + 20), std::string::npos);  // one heading for both
}

TEST_F(MinformPageTest, OptionsShowOrHideFormsAndLegend)
{
    app::dataStore().put("minform", app::Json::parse("[\"XL\"]"));
    MinformPage& page = makePage();
    std::string html = sheet();
    EXPECT_TRUE(has(html, "<p class=\"mfforms\">"));
    EXPECT_TRUE(has(html, " = induktiv reaktans [Ω] · "));
    EXPECT_TRUE(has(html, " = induktans (selvinduktion) [H]</p>"));

    click(app::test::named<QCheckBox>(page, "formsBox"));
    click(app::test::named<QCheckBox>(page, "legendBox"));
    html = sheet();
    EXPECT_FALSE(has(html, "mfforms"));
    EXPECT_FALSE(has(html, "reaktans ["));
    EXPECT_TRUE(has(html, "<p class=\"eq\" style=\"font-size:14pt\"><span class=\"v\">"));
    EXPECT_FALSE(stored("minform_opt").get("forms").boolOr(true));
    EXPECT_FALSE(stored("minform_opt").get("legend").boolOr(true));

    closeWindow();
    makePage();
    EXPECT_FALSE(app::test::named<QCheckBox>(*page_, "formsBox")->isChecked());
    EXPECT_FALSE(app::test::named<QCheckBox>(*page_, "legendBox")->isChecked());
    EXPECT_FALSE(page_->showForms || page_->showLegend);
}

TEST_F(MinformPageTest, ALaterSwitchOffLeavesTheListButNotTheSheetOrSelectAll)
{
    app::dataStore().put("minform", app::Json::parse("[\"tfP\",\"ohm\"]"));
    MinformPage& page = makePage();
    ASSERT_EQ(sheetTitles().size(), 2u);
    app::appConfig().lockedPages = {"ac_trefase"};
    page.onSettingsChanged();
    EXPECT_EQ(sheetTitles(), std::vector<std::string>{"Ohms lov"});
    EXPECT_TRUE(page.formulaBoxes.count("tfUY"));

    QTest::mouseClick(app::test::named<QPushButton>(page, "selectAllButton"), Qt::LeftButton);
    EXPECT_FALSE(page.selection.count("tfUY"));
    EXPECT_TRUE(page.selection.count("pyth"));
    EXPECT_FALSE(has(sheet(), "Trefaset –"));
    EXPECT_FALSE(page.formulaBoxes.at("tfUY")->isChecked());
    EXPECT_TRUE(page.formulaBoxes.at("tfP")->isChecked());  // chosen before, still chosen
}

TEST_F(MinformPageTest, SwitchedOffTopicsGetNoColumn)
{
    app::dataStore().put("minform", app::Json::parse("[]"));
    openWindow();
    app::appConfig().lockedPages = {"ac_trefase"};
    MinformPage& page = makePage();
    EXPECT_FALSE(page.formulaBoxes.count("tfP"));
    EXPECT_TRUE(page.formulaBoxes.count("ohm"));
    const QStringList titles = [&] {
        QStringList texts;
        for (QLabel* label : app::test::named<QScrollArea>(page, "listArea")->findChildren<QLabel*>())
            if (std::none_of(page.formulaNames.begin(), page.formulaNames.end(),
                             [label](const auto& name) { return name.second == label; }))
                texts << label->text();
        return texts;
    }();
    EXPECT_EQ(titles, (QStringList{"El-lære", "Matematik"}));
}

// A formula's name is whole, with its subscripts, beside its box: on one line where the card is
// wide, wrapped and still whole where it is narrow. A click on the name toggles the box, which
// carries the name for assistive technology.
TEST_F(MinformPageTest, NamesAreWholeWithTheirSubscripts)
{
    MinformPage& page = makePage();
    ASSERT_TRUE(page.formulaNames.count("UCX"));
    EXPECT_TRUE(page.formulaNames.at("UCX")->text().contains(QStringLiteral("U<sub>C</sub> = X<sub>C</sub>")))
        << page.formulaNames.at("UCX")->text().toStdString();
    for (const int width : {1920, 640}) {
        page.resize(width, 800);
        app::test::settle();
        const QWidget* listView = app::test::named<QScrollArea>(page, "listArea")->viewport();
        const QRect view(listView->mapToGlobal(QPoint(0, 0)), listView->size());
        for (const auto& [id, name] : page.formulaNames) {
            SCOPED_TRACE(id + " at " + std::to_string(width));
            const QCheckBox* box = page.formulaBoxes.at(id);
            EXPECT_FALSE(box->accessibleName().isEmpty());
            EXPECT_FALSE(box->accessibleName().contains('<'));
            EXPECT_FALSE(name->text().contains(QChar(0x2026)));
            EXPECT_GE(name->height(), name->heightForWidth(name->width()));  // no line cut off below
            const int right = name->mapToGlobal(QPoint(name->width(), 0)).x();
            EXPECT_LE(right, view.right() + 1);
            if (width == 1920) {  // on one line
                EXPECT_LE(name->fontMetrics().horizontalAdvance(box->accessibleName()), name->width());
            }
        }
    }
    QCheckBox* box = page.formulaBoxes.at("XC");
    const bool was = box->isChecked();
    app::test::named<QScrollArea>(page, "listArea")->ensureWidgetVisible(page.formulaNames.at("XC"));
    QTest::mouseClick(page.formulaNames.at("XC"), Qt::LeftButton);
    EXPECT_NE(box->isChecked(), was);
    EXPECT_NE(page.selection.count("XC") > 0, was);
}

TEST_F(MinformPageTest, ExportsThePdfWithTheFormulas)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "poppler-utils missing";
    app::dataStore().put("minform", app::Json::parse("[\"XL\",\"ohm\",\"pyth\"]"));
    MinformPage& page = makePage();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("formler.pdf");
    app::test::chooseInNextFileDialog(path);
    QTest::mouseClick(app::test::named<app::ResultArea>(page, "resultArea")->pdfButton(), Qt::LeftButton);
    ASSERT_TRUE(
        app::test::waitUntil([&] { return !app::test::named<app::ResultArea>(page, "resultArea")->pdfBusy(); }, 30000));
    EXPECT_EQ(app::test::named<app::ResultArea>(page, "resultArea")->pdfButton()->text(), "✓ PDF gemt");

    QProcess pdftotext;
    pdftotext.start("pdftotext", {path, "-"});
    ASSERT_TRUE(pdftotext.waitForFinished(20000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
    for (const char* part : {"Min formelsamling", "Ohms lov", "Spolens induktive reaktans", "Pythagoras",
                             "induktiv reaktans [Ω]", "El-lære – Vekselstrøm", "3 formler"}) {
        SCOPED_TRACE(part);
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << text.toStdString();
    }
}

}  // namespace

// The rows after the first come from the event loop: once the list is whole, every formula stands
// under the one before it in its column, its name beside its box.
TEST_F(MinformPageTest, EveryRowShowsInOrderOnceTheListIsWhole)
{
    MinformPage& page = makePage();
    ASSERT_FALSE(page.groupBoxes.empty());
    QScrollArea* listArea = app::test::named<QScrollArea>(page, "listArea");
    ASSERT_TRUE(listArea);
    for (const MinformPage::GroupBoxes& group : page.groupBoxes) {
        SCOPED_TRACE(group.group->text().toStdString());
        ASSERT_TRUE(group.group->isVisible());
        int below = group.group->mapTo(listArea->widget(), QPoint(0, group.group->height())).y();
        for (std::size_t i = 0; i < group.formulas.size(); ++i) {
            SCOPED_TRACE(group.ids[i]);
            const QCheckBox* box = group.formulas[i];
            const QLabel* name = page.formulaNames.at(group.ids[i]);
            ASSERT_TRUE(box->isVisible());
            ASSERT_TRUE(name->isVisible());
            const int top = box->mapTo(listArea->widget(), QPoint(0, 0)).y();
            EXPECT_GT(top, below);
            EXPECT_EQ(name->mapTo(listArea->widget(), QPoint(0, 0)).y(), top);
            EXPECT_GT(name->mapTo(listArea->widget(), QPoint(0, 0)).x(),
                      box->mapTo(listArea->widget(), QPoint(box->width(), 0)).x() - 1);
            below = top + std::max(box->height(), name->height()) - 1;
        }
    }
}
