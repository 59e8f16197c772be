// Every calculator keeps what its last "Beregn" read: the PDF saved through the page's own button
// and the sheet shown after a setting change are the ones that run made, whatever the fields say
// by then, a new value or an unreadable one.

#include "core/qt_convert.h"
#include "core/settings.h"
#include "widgets/page.h"
#include "widgets/pdf_text_test_support.h"
#include "widgets/result_area.h"
#include "widgets/sheet_pdf.h"
#include "widgets/sheet_view.h"
#include "widgets/value_field.h"
#include "widgets/widget_test_support.h"
#include "window/settings_popover_test_support.h"
#include "window/window_test_support.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

struct Calculator {
    const char* route;
    // What is typed before "Beregn": a field's id, or the object name of a line edit (the first
    // of that name), and the text.
    std::vector<std::pair<const char*, const char*>> typed;
    const char* changed;   // the field changed after "Beregn"
    const char* newValue;  // a value that makes another sheet
};

const std::vector<Calculator>& calculators()
{
    static const std::vector<Calculator> all{
        {"ac", {{"U", "230"}, {"R", "100"}, {"L", "0,3"}, {"C", "50µ"}}, "U", "115"},
        {"sf1", {{"I_B", "10"}, {"l", "20"}}, "I_B", "20"},
        {"sf3", {{"I_B", "10"}, {"l", "20"}}, "I_B", "30"},
        {"ikmax", {{"l", "20"}, {"X_l", "0,08"}}, "l", "40"},
        {"ikmin", {{"I_Nks", "35"}, {"l_stik", "20"}, {"R_lstik", "1,15"}, {"l_grp", "15"}}, "l_grp", "30"},
        {"kabel", {{"I", "16"}, {"Lk", "20"}}, "I", "25"},
        {"komp", {{"P", "2000"}, {"cosphi1", "0,7"}}, "P", "3000"},
        {"motor",
         {{"U_N", "400"}, {"f", "50"}, {"P_2", "5,5k"}, {"I_N", "11"}, {"cosphi", "0,83"}, {"nr", "1445"}},
         "I_N",
         "12"},
        {"res", {{"valuesField", "12 24 8"}, {"U", "12"}}, "U", "24"},
        {"trafo", {{"U_P", "230"}, {"U_S", "23"}, {"S", "2300"}}, "S", "4600"},
        {"trefase", {{"R", "10"}}, "R", "20"},
        {"tri", {{"a", "3"}, {"b", "4"}}, "a", "6"},
        {"energi", {{"priceField", "2,50"}}, "priceField", "3"},
        {"vec", {{"lengthEdit", "1,5"}, {"angleEdit", "30"}}, "lengthEdit", "7"},
    };
    return all;
}

// The line edit a user types into: a value field's by its id or object name, else a line edit of
// that object name.
QLineEdit* editOf(app::Page& page, const char* name)
{
    for (app::ValueField* field : page.findChildren<app::ValueField*>())
        if (field->isVisible() && (field->id() == QString::fromUtf8(name) || field->objectName() == name))
            return field->edit;
    for (QLineEdit* edit : page.findChildren<QLineEdit*>(QString::fromUtf8(name)))
        if (edit->isVisible()) return edit;
    ADD_FAILURE() << "no field " << name;
    return nullptr;
}

QPushButton* computeButtonOf(app::Page& page)
{
    for (const char* name : {"primaryButton", "computeButton", "sumButton"})
        if (auto* button = page.findChild<QPushButton*>(QString::fromUtf8(name))) return button;
    ADD_FAILURE() << "no button to compute with";
    return nullptr;
}

// Whether the page shows a message under its buttons.
bool messageViewHasText(app::Page& page)
{
    const auto* message = page.findChild<app::SheetView*>(QStringLiteral("messageView"));
    return message && message->isVisible();
}

// Typed as a user types: all of the text selected, then the keys.
void typeInto(QLineEdit* edit, const char* text)
{
    if (!edit) return;
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, QString::fromUtf8(text));
}

class KeptCalculation : public app::test::WindowTest, public ::testing::WithParamInterface<int> {
protected:
    // "Hent som PDF" clicked as a user clicks it and the file chosen; the button's text once the
    // PDF is done. The click returns with the button saying so, before the sheet is made again.
    static QString savePdf(app::ResultArea& area, const QString& path)
    {
        EXPECT_TRUE(app::test::waitUntil([&] { return area.pdfButton()->isEnabled(); }));
        app::test::chooseInNextFileDialog(path);
        QTest::mouseClick(area.pdfButton(), Qt::LeftButton);
        EXPECT_EQ(area.pdfButton()->text(), "Laver PDF…");
        EXPECT_TRUE(app::test::waitUntil([&] { return !area.pdfBusy(); }, 60000));
        return area.pdfButton()->text();
    }
    // The PDF's text, its pages apart.
    static std::string pdfText(const QString& path) { return app::toStd(app::test::pdfPages(path).join('\f')); }
    // The text of the PDF of the sheet the view shows now, written without the button: what the
    // page's PDF must read as.
    static std::string pdfOfShown(const app::ResultArea& area, const QString& path)
    {
        EXPECT_TRUE(app::writePdf(app::preparePdf(area.view()->sheet(), path, area.pdfTitle())));
        return pdfText(path);
    }
    void check(const Calculator& c);
};

void KeptCalculation::check(const Calculator& c)
{
    SCOPED_TRACE(c.route);
    auto& page = pageOf<app::Page>(c.route);
    auto* area = page.findChild<app::ResultArea*>(QStringLiteral("resultArea"));
    ASSERT_TRUE(area);
    QLineEdit* changed = editOf(page, c.changed);
    ASSERT_TRUE(changed);
    for (const auto& [name, text] : c.typed) typeInto(editOf(page, name), text);
    const QString original = changed->text();
    QTest::mouseClick(computeButtonOf(page), Qt::LeftButton);
    const std::string made = area->view()->html();
    ASSERT_TRUE(area->pdfBar()->isVisible()) << made.substr(0, 400);

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string madePdf = pdfOfShown(*area, folder.filePath("beregn.pdf"));
    ASSERT_FALSE(madePdf.empty());
    for (const char* typed : {c.newValue, "abc"}) {
        SCOPED_TRACE(typed);
        typeInto(changed, typed);
        const QString path = folder.filePath(QStringLiteral("efter %1.pdf").arg(QString::fromUtf8(typed)));
        EXPECT_EQ(savePdf(*area, path), "✓ PDF gemt");
        EXPECT_EQ(pdfText(path), madePdf);
        EXPECT_EQ(area->view()->html(), made);
    }

    // A setting changed with the field unreadable: the sheet of the values "Beregn" read, in the new
    // setting, as "Beregn" on those values makes it there.
    app::MainWindow& window = *window_;
    QComboBox* rounding = app::test::settingList(window.settingsPopover(), app::SettingId::rounding);
    ASSERT_TRUE(rounding);
    app::test::chooseData(rounding, QStringLiteral("d2"));
    const std::string rebuilt = area->view()->html();
    EXPECT_FALSE(rebuilt.empty());
    EXPECT_FALSE(messageViewHasText(page));
    typeInto(changed, app::toStd(original).c_str());
    QTest::mouseClick(computeButtonOf(page), Qt::LeftButton);
    EXPECT_EQ(area->view()->html(), rebuilt);
    app::test::chooseData(rounding, QStringLiteral("p5"));
    EXPECT_EQ(area->view()->html(), made);

    // The new value does make another sheet: the PDFs above would have shown it.
    typeInto(changed, c.newValue);
    QTest::mouseClick(computeButtonOf(page), Qt::LeftButton);
    EXPECT_NE(area->view()->html(), made);
    EXPECT_NE(pdfOfShown(*area, folder.filePath("ny.pdf")), madePdf);
}

TEST_P(KeptCalculation, ThePdfAndASettingChangeShowWhatBeregnMade)
{
    openWindow();
    const auto& all = calculators();
    // Three sets side by side, each page waiting out its button's pause after a PDF.
    for (std::size_t i = static_cast<std::size_t>(GetParam()); i < all.size(); i += 3) check(all[i]);
}

INSTANTIATE_TEST_SUITE_P(FirstCalculators, KeptCalculation, ::testing::Values(0));
INSTANTIATE_TEST_SUITE_P(SecondCalculators, KeptCalculation, ::testing::Values(1));
INSTANTIATE_TEST_SUITE_P(ThirdCalculators, KeptCalculation, ::testing::Values(2));

}  // namespace
