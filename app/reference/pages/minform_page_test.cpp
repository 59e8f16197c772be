#include "reference/pages/minform_page.h"

#include "core/config.h"
#include "core/qt_convert.h"
#include "core/sheet_card.h"
#include "core/theme.h"
#include "formulas/formula.h"
#include "formulas/lookups.h"
#include "reference/pages/minform_sheet.h"
#include "widgets/result_area.h"
#include "widgets/sheet_view.h"
#include "window/window_test_support.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTextDocumentFragment>

#include <algorithm>
#include <map>

namespace {

using app::MinformPage;

const std::vector<std::string> defaults{"Pac", "XC", "XL", "ZRLC", "ohm", "power", "tfID", "tfP", "tfUY"};

// The open formulas as the list shows them: by topic, then by group ("Andet" for none) in the
// order of their first formula, each group's formulas in collection order.
struct ListedGroup {
    std::string topic;
    std::string name;
    std::vector<std::string> ids;
};

std::vector<ListedGroup> listedGroups()
{
    std::vector<ListedGroup> groups;
    for (const std::string& topic : {fl::topicElLaere, fl::topicTrefaset, fl::topicMatematik}) {
        const std::size_t first = groups.size();
        for (const fl::Formula& formula : fl::formulas()) {
            if (formula.topic != topic || !fl::isFormulaOpen(formula)) continue;
            const std::string name = formula.group.empty() ? "Andet" : formula.group;
            auto group = std::find_if(groups.begin() + static_cast<std::ptrdiff_t>(first), groups.end(),
                                      [&name](const ListedGroup& g) { return g.name == name; });
            if (group == groups.end()) group = groups.insert(groups.end(), {topic, name, {}});
            group->ids.push_back(formula.id);
        }
    }
    return groups;
}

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
        return *page_;
    }
    std::string sheet() const { return app::test::named<app::ResultArea>(*page_, "resultArea")->view()->html(); }
    static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

    // The page's part of this object name once it shows: the list's rows after the first come
    // from the event loop.
    template <class T>
    T* shown(const QString& name) const
    {
        T* part = nullptr;
        EXPECT_TRUE(app::test::waitUntil([&] {
            part = page_->findChild<T*>(name);
            return part && part->isVisible();
        })) << "none shows named "
            << name.toStdString();
        return part;
    }
    QCheckBox* box(const std::string& id) const { return shown<QCheckBox>(boxName(id)); }
    QLabel* name(const std::string& id) const { return shown<QLabel>("formulaName:" + app::toQ(id)); }
    static QString boxName(const std::string& id) { return "formulaBox:" + app::toQ(id); }
    // A group's box, found by its text in the column of its topic (any topic when empty): the only
    // one there.
    QCheckBox* groupBox(const QString& text, const QString& topic = QString()) const
    {
        QList<QCheckBox*> found;
        EXPECT_TRUE(app::test::waitUntil([&] {
            found.clear();
            for (QCheckBox* group : page_->findChildren<QCheckBox*>(QStringLiteral("groupBox")))
                if (group->text() == text && (topic.isEmpty() || columnHeading(group) == topic)) found << group;
            return found.size() == 1 && found.front()->isVisible();
        })) << found.size()
            << " group boxes named " << text.toStdString();
        return found.size() == 1 ? found.front() : nullptr;
    }
    // The heading of the topic's column that holds a part of the list.
    QString columnHeading(const QWidget* part) const
    {
        const QWidget* list = app::test::named<QScrollArea>(*page_, "listArea")->widget();
        while (part && part->parentWidget() != list) part = part->parentWidget();
        const auto* heading = part ? part->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
        return heading ? heading->text() : QString();
    }
    // Every formula's box, by id, once each row shows: the rows are made as they come.
    std::map<std::string, QCheckBox*> everyBox() const
    {
        std::size_t listed = 0;
        for (const ListedGroup& group : listedGroups()) listed += group.ids.size();
        std::map<std::string, QCheckBox*> boxes;
        EXPECT_TRUE(app::test::waitUntil([&] {
            boxes.clear();
            for (QCheckBox* box : page_->findChildren<QCheckBox*>())
                if (box->objectName().startsWith(QStringLiteral("formulaBox:")))
                    boxes[app::toStd(box->objectName().mid(11))] = box;
            return boxes.size() >= listed &&
                   std::all_of(boxes.begin(), boxes.end(), [](const auto& box) { return box.second->isVisible(); });
        }));
        app::test::settle();  // the rows shown last laid out
        return boxes;
    }

    std::vector<std::string> ticked() const
    {
        std::vector<std::string> ids;
        for (const auto& [id, box] : everyBox())
            if (box->isChecked()) ids.push_back(id);
        return ids;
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
    EXPECT_EQ(groupBox("Jævnstrøm")->checkState(), Qt::PartiallyChecked);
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
    everyBox();  // every group's box shows
    const auto groups = page_->findChildren<QCheckBox*>(QStringLiteral("groupBox"));
    EXPECT_EQ(groups.size(), static_cast<qsizetype>(listedGroups().size()));
    for (const QCheckBox* group : groups) EXPECT_EQ(group->checkState(), Qt::Unchecked);
}

TEST_F(MinformPageTest, UnknownStoredIdsStayUnseenUntilSelectNone)
{
    app::dataStore().put("minform", app::Json::parse("[\"zz\",\"ohm\",7]"));
    MinformPage& page = makePage();
    EXPECT_EQ(ticked(), std::vector<std::string>{"ohm"});
    EXPECT_EQ(sheetTitles(), std::vector<std::string>{"Ohms lov"});
    // The item that is no string counts as the empty id.
    EXPECT_EQ(storedStrings("minform"), (std::vector<std::string>{"", "ohm", "zz"}));
    click(box("XL"));
    EXPECT_EQ(storedStrings("minform"), (std::vector<std::string>{"", "XL", "ohm", "zz"}));
    QTest::mouseClick(app::test::named<QPushButton>(page, "selectNoneButton"), Qt::LeftButton);
    EXPECT_TRUE(storedStrings("minform").empty());
}

TEST_F(MinformPageTest, GroupBoxesTickAllUntickAllAndFollowTheirFormulas)
{
    app::dataStore().put("minform", app::Json::parse("[]"));
    MinformPage& page = makePage();
    QCheckBox* battery = groupBox("Batteri");
    const std::vector<std::string> ids{"batt", "battE", "cells", "ik"};
    EXPECT_EQ(battery->checkState(), Qt::Unchecked);

    click(box(ids[0]));
    EXPECT_EQ(battery->checkState(), Qt::PartiallyChecked);
    for (std::size_t i = 1; i < ids.size(); ++i) click(box(ids[i]));
    EXPECT_EQ(battery->checkState(), Qt::Checked);

    click(battery);  // ticked: unticks all
    EXPECT_EQ(battery->checkState(), Qt::Unchecked);
    EXPECT_TRUE(page.selection.empty());
    EXPECT_TRUE(ticked().empty());
    click(battery);  // unticked: ticks all
    EXPECT_EQ(battery->checkState(), Qt::Checked);
    EXPECT_EQ(page.selection, std::set<std::string>(ids.begin(), ids.end()));
    EXPECT_EQ(ticked(), ids);

    click(box(ids[1]));
    EXPECT_EQ(battery->checkState(), Qt::PartiallyChecked);
    click(battery);  // partly ticked: ticks all, never passes through "partly"
    EXPECT_EQ(battery->checkState(), Qt::Checked);
    EXPECT_EQ(page.selection.size(), 4u);
    EXPECT_EQ(storedStrings("minform"), ids);
    EXPECT_EQ(sheetTitles().size(), 4u);

    // The keyboard takes the same road.
    battery->setFocus();
    QTest::keyClick(battery, Qt::Key_Space);
    EXPECT_EQ(battery->checkState(), Qt::Unchecked);
    EXPECT_TRUE(page.selection.empty());
}

TEST_F(MinformPageTest, TheSheetFollowsCollectionOrderWithAHeadingPerTopicAndGroup)
{
    app::dataStore().put("minform", app::Json::parse("[]"));
    makePage();
    for (const char* id : {"tfP", "pyth", "XL", "ohm", "power"}) click(box(id));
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
    EXPECT_TRUE(box("tfUY"));

    QTest::mouseClick(app::test::named<QPushButton>(page, "selectAllButton"), Qt::LeftButton);
    EXPECT_FALSE(page.selection.count("tfUY"));
    EXPECT_TRUE(page.selection.count("pyth"));
    EXPECT_FALSE(has(sheet(), "Trefaset –"));
    EXPECT_FALSE(box("tfUY")->isChecked());
    EXPECT_TRUE(box("tfP")->isChecked());  // chosen before, still chosen
}

TEST_F(MinformPageTest, SwitchedOffTopicsGetNoColumn)
{
    app::dataStore().put("minform", app::Json::parse("[]"));
    openWindow();
    app::appConfig().lockedPages = {"ac_trefase"};
    MinformPage& page = makePage();
    const auto boxes = everyBox();
    EXPECT_FALSE(boxes.count("tfP"));
    EXPECT_TRUE(boxes.count("ohm"));
    const QStringList titles = [&] {
        QStringList texts;
        for (QLabel* label : app::test::named<QScrollArea>(page, "listArea")->findChildren<QLabel*>())
            if (!label->objectName().startsWith(QStringLiteral("formulaName:"))) texts << label->text();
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
    ASSERT_TRUE(name("UCX"));
    EXPECT_TRUE(name("UCX")->text().contains(QStringLiteral("U<sub>C</sub> = X<sub>C</sub>")))
        << name("UCX")->text().toStdString();
    const auto boxes = everyBox();
    ASSERT_FALSE(boxes.empty());
    for (const int width : {1920, 640}) {
        page.resize(width, 800);
        app::test::settle();
        QWidget* listView = app::test::named<QScrollArea>(page, "listArea")->viewport();
        const QRect view(listView->mapToGlobal(QPoint(0, 0)), listView->size());
        // With TIVALO_SHOTS set to a folder, the list at this width is saved there in both themes.
        if (const QString shots = qEnvironmentVariable("TIVALO_SHOTS"); !shots.isEmpty()) {
            for (const app::ThemeMode theme : {app::ThemeMode::dark, app::ThemeMode::light}) {
                app::setTheme(theme);
                app::test::settle();
                listView->grab().save(QStringLiteral("%1/minform_list_%2_%3.png")
                                          .arg(shots)
                                          .arg(width)
                                          .arg(QLatin1String(theme == app::ThemeMode::dark ? "dark" : "light")));
            }
        }
        for (const auto& [id, box] : boxes) {
            SCOPED_TRACE(id + " at " + std::to_string(width));
            const QLabel* name = this->name(id);
            ASSERT_TRUE(name);
            EXPECT_FALSE(box->accessibleName().isEmpty());
            EXPECT_FALSE(box->accessibleName().contains('<'));
            EXPECT_FALSE(name->text().contains(QChar(0x2026)));
            // A row shown after the first few reads its name as it shows: it shows the whole name,
            // in rich text where it has subscripts.
            const bool rich = name->text().contains(QStringLiteral("<sub>"));
            EXPECT_EQ(name->textFormat(), rich ? Qt::RichText : Qt::PlainText);
            EXPECT_EQ(rich ? QTextDocumentFragment::fromHtml(name->text()).toPlainText() : name->text(),
                      box->accessibleName());
            EXPECT_GE(name->height(), name->heightForWidth(name->width()));  // no line cut off below
            const int right = name->mapToGlobal(QPoint(name->width(), 0)).x();
            EXPECT_LE(right, view.right() + 1);
            if (width == 1920) {  // on one line
                EXPECT_LE(name->fontMetrics().horizontalAdvance(box->accessibleName()), name->width());
            }
        }
    }
    QCheckBox* xc = box("XC");
    const bool was = xc->isChecked();
    app::test::named<QScrollArea>(page, "listArea")->ensureWidgetVisible(name("XC"));
    QTest::mouseClick(name("XC"), Qt::LeftButton);
    EXPECT_NE(xc->isChecked(), was);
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
        app::test::waitUntil([&] { return !app::test::named<app::ResultArea>(page, "resultArea")->pdfBusy(); }));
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
// The rows of each column the list shows at once are there with the page, in a wide list, where
// the columns stand side by side, as in a narrow one, where they stand one under the other.
TEST_F(MinformPageTest, EveryColumnInViewHasItsFirstRowsWithThePage)
{
    openWindow();
    for (const int width : {1800, 1000, 620}) {
        SCOPED_TRACE(width);
        page_.reset();
        page_.reset(new MinformPage(window_.get()));
        page_->resize(width, 800);
        page_->show();  // no turn of the event loop after it
        QScrollArea* listArea = app::test::named<QScrollArea>(*page_, "listArea");
        ASSERT_TRUE(listArea);
        QWidget* list = listArea->widget();
        int inView = 0;
        for (QWidget* column : list->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            const auto groups = column->findChildren<QCheckBox*>(QStringLiteral("groupBox"));
            if (groups.isEmpty() || column->y() >= listArea->viewport()->height()) continue;
            SCOPED_TRACE(app::toStd(columnHeading(groups.front())));
            ++inView;
            EXPECT_TRUE(groups.front()->isVisible());
            // Its rows shown reach the list's bottom margin, or it has none still to come: placed as
            // the list places them, and no later block made meanwhile.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            int shownBottom = 0;
            for (QCheckBox* box : column->findChildren<QCheckBox*>())
                if (box->isVisible())
                    shownBottom = std::max(shownBottom, box->mapTo(list, QPoint(0, box->height())).y());
            bool rowsToCome = false;
            for (QWidget* part : column->findChildren<QWidget*>())
                rowsToCome = rowsToCome || (part->isHidden() && part->layout());
            if (rowsToCome) {
                EXPECT_GE(shownBottom, listArea->viewport()->height() - list->layout()->contentsMargins().bottom());
            }
        }
        EXPECT_GT(inView, 0);
    }
}

TEST_F(MinformPageTest, EveryRowShowsInOrderOnceTheListIsWhole)
{
    MinformPage& page = makePage();
    const auto boxes = everyBox();
    const std::vector<ListedGroup> groups = listedGroups();
    ASSERT_FALSE(groups.empty());
    QScrollArea* listArea = app::test::named<QScrollArea>(page, "listArea");
    ASSERT_TRUE(listArea);
    std::size_t listed = 0;
    for (const ListedGroup& group : groups) {
        SCOPED_TRACE(group.topic + " – " + group.name);
        QCheckBox* groupBox = this->groupBox(app::toQ(group.name), app::toQ(group.topic));
        ASSERT_TRUE(groupBox);
        int below = groupBox->mapTo(listArea->widget(), QPoint(0, groupBox->height())).y();
        for (const std::string& id : group.ids) {
            SCOPED_TRACE(id);
            ASSERT_TRUE(boxes.count(id));
            const QCheckBox* box = boxes.at(id);
            const QLabel* name = this->name(id);
            ASSERT_TRUE(name);
            const int top = box->mapTo(listArea->widget(), QPoint(0, 0)).y();
            EXPECT_GT(top, below);
            EXPECT_EQ(name->mapTo(listArea->widget(), QPoint(0, 0)).y(), top);
            EXPECT_GT(name->mapTo(listArea->widget(), QPoint(0, 0)).x(),
                      box->mapTo(listArea->widget(), QPoint(box->width(), 0)).x() - 1);
            below = top + std::max(box->height(), name->height()) - 1;
            ++listed;
        }
    }
    EXPECT_EQ(listed, boxes.size());  // no row the collection does not list
}

// The rows after the first are made as they come: a choice made before that (all, none, a group
// of the first rows) shows on every box made after it, and on every group's box; and Tab goes
// through the whole list in its order, column by column, a group's box before its formulas.
TEST_F(MinformPageTest, RowsMadeLaterShowTheChoiceMadeBeforeAndTabInListOrder)
{
    const std::vector<ListedGroup> groups = listedGroups();
    ASSERT_FALSE(groups.empty());
    std::set<std::string> all;
    for (const ListedGroup& group : groups) all.insert(group.ids.begin(), group.ids.end());
    for (const char* choice : {"Vælg alle", "Fravælg alle", "the first group"}) {
        SCOPED_TRACE(choice);
        MinformPage& page = makePage();  // no turn of the event loop since
        std::set<std::string> expected;
        if (choice == std::string("Vælg alle")) {
            QTest::mouseClick(app::test::named<QPushButton>(page, "selectAllButton"), Qt::LeftButton);
            expected = all;
        } else {
            QTest::mouseClick(app::test::named<QPushButton>(page, "selectNoneButton"), Qt::LeftButton);
            if (choice == std::string("the first group")) {
                click(groupBox(app::toQ(groups.front().name), app::toQ(groups.front().topic)));
                expected.insert(groups.front().ids.begin(), groups.front().ids.end());
            }
        }
        const auto boxes = everyBox();
        ASSERT_EQ(boxes.size(), all.size());
        for (const auto& [id, box] : boxes) EXPECT_EQ(box->isChecked(), expected.count(id) > 0) << id;
        for (const ListedGroup& group : groups) {
            const auto ticked = std::count_if(group.ids.begin(), group.ids.end(),
                                              [&](const std::string& id) { return expected.count(id) > 0; });
            const Qt::CheckState state = ticked == 0                                            ? Qt::Unchecked
                                         : static_cast<std::size_t>(ticked) == group.ids.size() ? Qt::Checked
                                                                                                : Qt::PartiallyChecked;
            EXPECT_EQ(groupBox(app::toQ(group.name), app::toQ(group.topic))->checkState(), state) << group.name;
        }
    }

    // The list's order as Tab walks it.
    std::vector<QString> order;
    for (const ListedGroup& group : groups) {
        order.push_back(QStringLiteral("groupBox ") + app::toQ(group.name));
        for (const std::string& id : group.ids) order.push_back(QStringLiteral("formulaBox:") + app::toQ(id));
    }
    QCheckBox* first = groupBox(app::toQ(groups.front().name), app::toQ(groups.front().topic));
    ASSERT_TRUE(first);
    std::vector<QString> walked;
    QWidget* list = app::test::named<QScrollArea>(*page_, "listArea")->widget();
    for (QWidget* w : app::test::tabWalk(page_.get(), first))
        if (list->isAncestorOf(w))
            walked.push_back(w->objectName() == QStringLiteral("groupBox")
                                 ? QStringLiteral("groupBox ") + static_cast<QCheckBox*>(w)->text()
                                 : w->objectName());
    EXPECT_EQ(walked, order);
}
