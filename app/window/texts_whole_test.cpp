// Texts a control shows are whole in its font, in the real window at the smallest size at each
// text size and at a laptop's size, in both themes: a row's delete button on the energy page, the
// PDF's progress, the cable-type box on the pages that choose a cable.

#include "core/qt_convert.h"
#include "widgets/page.h"
#include "widgets/result_area.h"
#include "window/display_settings_test_support.h"
#include "window/keyboard_test_support.h"
#include "window/shown_theme_test_support.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <string>

namespace {

using app::test::cachedPage;
using app::test::named;

struct Display {
    app::test::WindowDisplay window;
    int theme;  // 1 light, 2 dark
};

class TextsWholeTest : public app::test::DisplaySettingsTest, public ::testing::WithParamInterface<Display> {
protected:
    app::MainWindow& openAt()
    {
        app::MainWindow& window = openWindow();
        app::test::chooseTheme(window, GetParam().theme);
        app::test::showAt(window, GetParam().window);
        return window;
    }

    app::Page* open(app::MainWindow& window, const char* route)
    {
        window.navigate(route);
        app::Page* page = cachedPage(window, route);
        EXPECT_NE(page, nullptr);
        if (page) {
            EXPECT_TRUE(app::test::pageAtRest(page));
        }
        app::test::settle();
        return page;
    }

    std::string name() const
    {
        const Display& d = GetParam();
        return app::test::displayName(d.window) + (d.theme == 2 ? ", dark" : ", light");
    }

    // With TIVALO_SHOTS set, the window in both themes, the page scrolled to what the shot is of.
    void shoot(app::MainWindow& window, const std::string& what, app::Page* page, QWidget* of)
    {
        const Display& d = GetParam();
        app::test::saveWindowInBothThemes(
            window,
            app::toQ(what + "_" + std::to_string(d.window.size.width()) + "_" +
                     std::to_string(qRound(d.window.textScale * 100))),
            [page, of] {
                page->verticalScrollBar()->setValue(of->mapTo(page->widget(), QPoint(0, 0)).y() - 120);
                app::test::settle();
            });
    }
};

// Each row's "×" in the room the house style gives a button's text, in the button's font.
TEST_P(TextsWholeTest, TheEnergyRowsDeleteButtonsShowTheirCross)
{
    SCOPED_TRACE(name());
    app::MainWindow& window = openAt();
    app::Page* page = open(window, "energi");
    ASSERT_NE(page, nullptr);
    auto* table = named<QTableWidget>(*page, "energiAppliances");
    ASSERT_GT(table->rowCount(), 0);
    for (int row = 0; row < table->rowCount(); ++row) {
        auto* button = qobject_cast<QPushButton*>(table->cellWidget(row, 4));
        ASSERT_NE(button, nullptr);
        ASSERT_EQ(button->text(), QString::fromUtf8("×"));
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const QRect glyph = button->fontMetrics().boundingRect(button->text());
        EXPECT_GE(room.width(), glyph.width()) << "row " << row;
        EXPECT_GE(room.height(), button->fontMetrics().height()) << "row " << row;
        // The cell shows the whole button.
        EXPECT_GE(table->columnWidth(4), button->width());
        EXPECT_GE(table->rowHeight(row), button->height());
    }
    shoot(window, "energi_rows", page, table);
}

// The type box shows its chosen type whole, on as many lines as its width needs, and stays inside
// the page's view: on the pages that choose a cable, for every type.
TEST_P(TextsWholeTest, TheCableTypeBoxShowsItsTypeWhole)
{
    SCOPED_TRACE(name());
    app::MainWindow& window = openAt();
    const std::pair<const char*, const char*> boxes[] = {
        {"sf1", "pickTypeBox"}, {"sf3", "pickTypeBox"}, {"ikmax", "stikPickTypeBox"}};
    for (const auto& [route, boxName] : boxes) {
        SCOPED_TRACE(route);
        app::Page* page = open(window, route);
        ASSERT_NE(page, nullptr);
        auto* box = named<QComboBox>(*page, boxName);
        const int chosen = box->currentIndex();
        for (int i = 0; i < box->count(); ++i) {
            SCOPED_TRACE(box->itemText(i).toStdString());
            box->setCurrentIndex(i);
            QStyleOptionComboBox option;
            const auto fits = [&] {
                app::test::settle();
                option.initFrom(box);
                option.currentText = box->currentText();
                const QRect field =
                    box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
                const QRect text =
                    box->fontMetrics().boundingRect(field, Qt::AlignLeft | Qt::TextWordWrap, box->currentText());
                return field.contains(text);
            };
            EXPECT_TRUE(app::test::waitUntil(fits));
            const int right = box->mapTo(page->viewport(), QPoint(box->width(), 0)).x();
            EXPECT_LE(right, page->viewport()->width());
        }
        shoot(window, std::string(route) + "_cable_type", page, box);
        box->setCurrentIndex(chosen);
    }
}

// A long PDF's progress bar holds "Side 888 af 888" in its font, its text's height too.
TEST_P(TextsWholeTest, ThePdfProgressTextFitsItsBar)
{
    SCOPED_TRACE(name());
    app::MainWindow& window = openAt();
    app::Page* page = open(window, "vec");
    ASSERT_NE(page, nullptr);
    auto* results = named<app::ResultArea>(*page, "resultArea");
    results->setProgressDelay(0);
    std::string html = "<div class=\"card\">";
    for (int i = 0; i < 3000; ++i) html += "<p>Linje " + std::to_string(i) + " af et langt ark med tekst.</p>";
    results->forcePdf = true;
    results->setHtml(html + "</div>");
    ASSERT_TRUE(app::test::waitUntil([results] { return results->pdfButton()->isVisible(); }));

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    app::test::chooseInNextFileDialog(folder.filePath("langt.pdf"));
    QTest::mouseClick(results->pdfButton(), Qt::LeftButton);
    QProgressBar* bar = results->pdfProgressBar();
    // Its width is its own from the click on; its text comes once the pages are cut.
    ASSERT_TRUE(app::test::waitUntil([bar] { return bar->isVisible(); }));
    app::test::settle();
    const QFontMetrics metrics(bar->font());
    EXPECT_GE(bar->width(), metrics.horizontalAdvance(QStringLiteral("Side 888 af 888")));
    EXPECT_GE(bar->height(), metrics.height());
    if (!qEnvironmentVariable("TIVALO_SHOTS").isEmpty() &&
        app::test::waitUntil([bar] { return bar->isVisible() && bar->maximum() > 0; }))
        shoot(window, "pdf_progress", page, bar);
    ASSERT_TRUE(app::test::waitUntil([results] { return !results->pdfBusy(); }, 60000));
}

INSTANTIATE_TEST_SUITE_P(Displays, TextsWholeTest,
                         ::testing::Values(Display{{{800, 600}, 1.0}, 1}, Display{{{800, 600}, 1.15}, 2},
                                           Display{{{800, 600}, 1.3}, 1}, Display{{{800, 600}, 1.3}, 2},
                                           Display{{{1366, 768}, 1.15}, 1}));

}  // namespace
