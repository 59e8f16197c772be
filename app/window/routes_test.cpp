#include "window/routes.h"

#include "formulas/examples.h"
#include "formulas/formula.h"
#include "formulas/nav.h"
#include "core/palette.h"
#include "core/qt_convert.h"
#include "core/wheel_test_support.h"
#include "tools/pages/tool_page_test_support.h"
#include "widgets/flow_layout.h"
#include "widgets/page.h"
#include "widgets/figure_fit.h"
#include "widgets/sheet_images.h"
#include "widgets/sheet_view.h"
#include "window/display_settings_test_support.h"
#include "window/keyboard_test_support.h"
#include "practice/pages/eksamen_page.h"
#include "practice/pages/formelkort_page.h"
#include "reference/pages/help_page_test_support.h"
#include "tools/pages/tool_page.h"
#include "widgets/card.h"
#include "widgets/result_area.h"
#include "widgets/value_field.h"
#include "practice/pages/opgaveark_page.h"
#include "widgets/widget_test_support.h"
#include "window/main_window.h"
#include "window/settings_popover.h"
#include "window/shown_theme_test_support.h"
#include "window/settings_popover_test_support.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QBoxLayout>
#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QHeaderView>
#include <QStyle>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QUrl>

#include <regex>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

using app::test::cachedPage;
using app::test::named;

QStringList labelTexts(const QWidget* page)
{
    QStringList texts;
    for (const QLabel* label : page->findChildren<QLabel*>()) texts << label->text();
    return texts;
}

TEST(Routes, TheListed38RoutesEachHaveAPageAndNothingElseDoes)
{
    std::set<std::string> indexed;
    for (const fl::RouteRow& entry : fl::routeRows()) indexed.insert(entry.id);
    std::set<std::string> routed;
    for (const auto& route : app::pageFactories()) routed.insert(route.first);
    EXPECT_EQ(routed, indexed);
    EXPECT_EQ(routed.size(), 38u);
}

TEST(Routes, EveryRouteMakesAFreshPageShowingItsTitle)
{
    for (const auto& route : app::pageFactories()) {
        SCOPED_TRACE(route.first);
        std::unique_ptr<app::Page> first(app::makePage(route.first, nullptr));
        std::unique_ptr<app::Page> second(app::makePage(route.first, nullptr));
        ASSERT_TRUE(first);
        EXPECT_NE(first.get(), second.get());
        const QString title = app::routeTitle(route.first);
        EXPECT_FALSE(title.isEmpty());
        // Some headers name their page shorter than the index does; the home page carries the
        // program's name instead.
        static const std::map<std::string, QString> headerTitles{
            {"udregnere", QStringLiteral("Udregnere")},
            {"minform", QStringLiteral("Min formelsamling")},
            {"ac", QStringLiteral("Vekselstrømskreds: R, L og C i serie")},
            {"ikmax", QStringLiteral("Ik max (største kortslutningsstrøm)")},
            {"ikmin", QStringLiteral("Ik min (mindste kortslutningsstrøm)")},
            {"opgaveark", QStringLiteral("Opgaveark")},
            {"komp", QStringLiteral("Kompensering (faseforbedring)")},
            {"kabel", QStringLiteral("Kabeldimensionering (spændingsfald)")},
            {"trefase", QStringLiteral("Trefaset belastning – stjerne og trekant")},
            {"kreds", QStringLiteral("Tegn et kredsløb, jævnstrøm")},
            {"kredsac", QStringLiteral("Tegn et kredsløb, vekselstrøm")},
            {"kredsguide", QStringLiteral("Kredsløb – fremgangsmåde, jævnstrøm")},
            {"kredsguideac", QStringLiteral("Kredsløb – fremgangsmåde, vekselstrøm")}};
        const auto header = headerTitles.find(route.first);
        // The statistics page draws its heading in its sheet, and only once it is shown.
        if (route.first != "hjem" && route.first != "statistik") {
            const QString shown = header == headerTitles.end() ? title : header->second;
            EXPECT_TRUE(labelTexts(first.get()).contains(shown.toHtmlEscaped()));
        }
    }
}

TEST(Routes, FormulasHaveAPageAndUnknownIdsNone)
{
    for (const fl::Formula& formula : fl::formulas()) {
        SCOPED_TRACE(formula.id);
        std::unique_ptr<app::Page> page(app::makePage(formula.id, nullptr));
        EXPECT_TRUE(page);
    }
    for (const char* id : {"xyz", "", "Trafo", "sec:n_ov", "go:ohm"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(app::makePage(id, nullptr), nullptr);
    }
}

TEST(Routes, TitlesArePlainText)
{
    struct Case {
        const char* route;
        const char* title;
    };
    const Case cases[] = {
        {"trafo", "Transformer"},
        {"hjem", "Forside"},
        {"laast", "Slået fra af din lærer"},
        {"ohm", "Ohms lov"},
        {"vd1", "Spændingsfald (ΔU = I·RL)"},
        {"tfS", "Tilsyneladende effekt (S = UN·IN·√3)"},
        {"xyz", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        EXPECT_EQ(app::routeTitle(c.route), QString::fromUtf8(c.title));
    }
}

}  // namespace

namespace {

using app::test::DisplaySettingsTest;

// What of the page reaches past the right edge of its visible area: widgets (not those inside
// a view that scrolls its own content), and table columns or column heads cut short.
QStringList clippedOnTheRight(app::Page& page)
{
    QStringList clipped;
    QWidget* viewport = page.viewport();
    const int right = viewport->width();
    const auto name = [](const QWidget* w) {
        const auto* label = qobject_cast<const QLabel*>(w);
        const QString text = label ? label->text().left(40) : QString();
        return QString::fromLatin1(w->metaObject()->className()) + QStringLiteral(" \"") + text + QStringLiteral("\"");
    };
    for (QWidget* w : page.widget()->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&page) || w->width() <= 0) continue;
        // Inside another scroll area the content scrolls there.
        bool nested = false;
        for (QWidget* up = w->parentWidget(); up && up != page.widget(); up = up->parentWidget())
            if (qobject_cast<QAbstractScrollArea*>(up)) nested = true;
        if (nested) continue;
        const int edge = w->mapTo(viewport, QPoint(w->width(), 0)).x();
        if (edge > right + 1) clipped << name(w) + QStringLiteral(" ends at %1 of %2").arg(edge).arg(right);
        // Cut by a parent narrower than itself.
        for (QWidget* up = w->parentWidget(); up && up != page.widget(); up = up->parentWidget()) {
            const int inUp = w->mapTo(up, QPoint(w->width(), 0)).x();
            if (inUp > up->width() + 1) {
                clipped << name(w) + QStringLiteral(" ends at %1 of its parent %2 (%3)")
                                         .arg(inUp)
                                         .arg(QString::fromLatin1(up->metaObject()->className()))
                                         .arg(up->width());
                break;
            }
        }
        // Squeezed below the least width its content needs.
        if (!qobject_cast<QAbstractScrollArea*>(w) && w->width() + 1 < w->minimumSizeHint().width() &&
            w->sizePolicy().horizontalPolicy() != QSizePolicy::Ignored)
            clipped << name(w) + QStringLiteral(" is %1 wide of the %2 it needs")
                                     .arg(w->width())
                                     .arg(w->minimumSizeHint().width());
        // A button face cut by its own edges (keys that share a row equally).
        if (auto* button = qobject_cast<QAbstractButton*>(w); button && !button->text().isEmpty()) {
            const int face = button->fontMetrics().horizontalAdvance(button->text());
            if (button->width() < face + 4)
                clipped << name(w) + QStringLiteral(" \"%1\" is %2 wide of the %3 its face needs")
                                         .arg(button->text())
                                         .arg(button->width())
                                         .arg(face + 4);
        }
        if (auto* table = qobject_cast<QTableView*>(w)) {
            const bool scrolls = table->horizontalScrollBar()->isVisible();
            QHeaderView* head = table->horizontalHeader();
            for (int c = 0; c < head->count(); ++c) {
                if (head->isSectionHidden(c)) continue;
                const int end = head->sectionViewportPosition(c) + head->sectionSize(c);
                if (!scrolls && end > table->viewport()->width() + 1)
                    clipped << name(w) + QStringLiteral(" column %1 ends at %2 of %3")
                                             .arg(c)
                                             .arg(end)
                                             .arg(table->viewport()->width());
                const QString text = table->model()->headerData(c, Qt::Horizontal).toString();
                // A heading on two lines needs its wider line.
                int widest = 0;
                for (const QString& line : text.split(QLatin1Char('\n')))
                    widest = std::max(widest, QFontMetrics(head->font()).horizontalAdvance(line));
                const int needed = widest + 2 * head->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, head);
                if (head->sectionSize(c) + 1 < needed)
                    clipped << name(w) + QStringLiteral(" head \"%1\" is %2 wide of %3")
                                             .arg(text)
                                             .arg(head->sectionSize(c))
                                             .arg(needed);
            }
        }
    }
    return clipped;
}

// Words the page's sheets break inside across two lines as laid out: a line may end at a space,
// a dash, a slash, a soft hyphen (drawn as a hyphen) or beside a picture, never inside a word.
QStringList wordsBrokenMidWord(app::Page& page)
{
    QStringList broken;
    for (app::SheetView* view : page.widget()->findChildren<app::SheetView*>()) {
        if (!view->isVisibleTo(&page)) continue;
        QTextDocument* doc = view->document();
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
            const QTextLayout* layout = block.layout();
            const QString text = block.text();
            for (int i = 0; layout && i + 1 < layout->lineCount(); ++i) {
                const QTextLine line = layout->lineAt(i);
                const int end = line.textStart() + line.textLength();
                if (end <= 0 || end >= text.size()) continue;
                const QChar before = text.at(end - 1);
                const QChar after = text.at(end);
                const bool breakable =
                    before.isSpace() || after.isSpace() || QStringLiteral("\u00AD\u200B-–—/").contains(before) ||
                    before == QChar::ObjectReplacementCharacter || after == QChar::ObjectReplacementCharacter;
                if (!breakable)
                    broken << text.mid(line.textStart(), line.textLength()) + QStringLiteral("|") +
                                  text.mid(end).section(QLatin1Char(' '), 0, 0);
            }
        }
    }
    return broken;
}

// Labels parted from the field or choice that follows them in a row: a row that wraps puts
// them on different lines.
QStringList labelsPartedFromTheirControls(app::Page& page)
{
    QStringList parted;
    for (QLayout* layout : page.widget()->findChildren<QLayout*>()) {
        const auto* box = qobject_cast<QBoxLayout*>(layout);
        const bool row =
            dynamic_cast<app::FlowLayout*>(layout) ||
            (box && (box->direction() == QBoxLayout::LeftToRight || box->direction() == QBoxLayout::RightToLeft));
        if (!row) continue;
        for (int i = 0; i + 1 < layout->count(); ++i) {
            auto* label = qobject_cast<QLabel*>(layout->itemAt(i)->widget());
            QWidget* control = layout->itemAt(i + 1)->widget();
            if (!label || !control || !label->isVisibleTo(&page) || !control->isVisibleTo(&page)) continue;
            if (!qobject_cast<QComboBox*>(control) && !qobject_cast<QLineEdit*>(control) &&
                !qobject_cast<QAbstractSpinBox*>(control))
                continue;
            const QRect a(label->mapTo(page.widget(), QPoint()), label->size());
            const QRect b(control->mapTo(page.widget(), QPoint()), control->size());
            if (a.bottom() < b.top() || b.bottom() < a.top())
                parted << QStringLiteral("\"%1\" at y %2, its %3 at y %4")
                              .arg(label->text(), QString::number(a.top()),
                                   QString::fromLatin1(control->metaObject()->className()), QString::number(b.top()));
        }
    }
    return parted;
}

}  // namespace

// In a window of 1024 × 700 with the largest text, no page hides content at its right edge:
// it reflows, wraps or scrolls; no word breaks inside and no label leaves its field. Every
// named route and every formula page is visited.
TEST_F(DisplaySettingsTest, EveryRouteFitsASmallWindowWithTheLargestText)
{
    app::MainWindow& window = openWindow();
    const QSize before = window.size();
    // As a user sets it: the popover's choice, which restyles the whole window.
    QComboBox* textSize = app::test::settingList(window.settingsPopover(), app::SettingId::textScale);
    const int largest = textSize->findText(QStringLiteral("Størst (130 %)"));
    ASSERT_GE(largest, 0);
    textSize->setCurrentIndex(largest);
    window.resize(1024, 700);
    ASSERT_TRUE(app::test::waitUntil([&window] { return window.width() == 1024; }));
    std::vector<std::string> routes;
    for (const auto& route : app::pageFactories()) routes.push_back(route.first);
    for (const fl::Formula& f : fl::formulas()) routes.push_back(f.id);
    for (const std::string& route : routes) {
        SCOPED_TRACE(route);
        window.navigate(app::toQ(route));
        app::Page* shown = cachedPage(window, app::toQ(route));
        if (!shown) continue;  // a route that shows another page
        app::Page& page = *shown;
        ASSERT_TRUE(app::test::waitUntil([&page] { return page.isVisible(); }));
        app::test::settle();
        ASSERT_TRUE(app::test::pageAtRest(&page));
        const QStringList clipped = clippedOnTheRight(page);
        EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QStringLiteral("\n")).toStdString();
        const QStringList broken = wordsBrokenMidWord(page);
        EXPECT_TRUE(broken.isEmpty()) << broken.join(QStringLiteral("\n")).toStdString();
        const QStringList parted = labelsPartedFromTheirControls(page);
        EXPECT_TRUE(parted.isEmpty()) << parted.join(QStringLiteral("\n")).toStdString();
    }
    textSize->setCurrentIndex(textSize->findData(1.0));
    window.resize(before);
}

// The help pages' other tabs, in the same small window: tables of tests, colours, fuses and
// measurements keep their words whole and their labels with their fields.
TEST_F(DisplaySettingsTest, EveryTabOfTheHelpPagesFitsASmallWindowWithTheLargestText)
{
    app::setTextScale(1.3);
    app::applyTheme();
    app::MainWindow& window = openWindow();
    window.resize(1024, 700);
    ASSERT_TRUE(app::test::waitUntil([&window] { return window.width() == 1024; }));
    for (const char* route : {"install", "insttest"}) {
        window.navigate(QString::fromLatin1(route));
        app::Page* page = cachedPage(window, QString::fromLatin1(route));
        ASSERT_TRUE(page);
        const std::map<std::string, QPushButton*> tabs = app::test::tabsOf(*page);
        ASSERT_FALSE(tabs.empty()) << route;
        for (const auto& [key, button] : tabs) {
            SCOPED_TRACE(std::string(route) + " " + key);
            button->click();
            app::test::settle();
            const QStringList broken = wordsBrokenMidWord(*page);
            EXPECT_TRUE(broken.isEmpty()) << broken.join(QStringLiteral("\n")).toStdString();
            const QStringList parted = labelsPartedFromTheirControls(*page);
            EXPECT_TRUE(parted.isEmpty()) << parted.join(QStringLiteral("\n")).toStdString();
        }
    }
}

namespace {

using app::test::DisplaySettingsTest;

// Spændingsfald in the small window with the largest text: the wheel turned with the pointer over the cable's metal
// scrolls the page past it and leaves "Kobber (Cu)" chosen; once the student has chosen the
// combo box (it has the focus), the wheel changes it.
TEST_F(DisplaySettingsTest, TheWheelScrollsThePagePastACalculatorsComboBox)
{
    app::setTextScale(1.3);
    app::applyTheme();
    app::MainWindow& window = openWindow();
    window.resize(1024, 700);
    ASSERT_TRUE(app::test::waitUntil([&window] { return window.width() == 1024; }));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.navigate(QStringLiteral("sf1"));
    app::Page* page = cachedPage(window, QStringLiteral("sf1"));
    ASSERT_TRUE(page);
    ASSERT_TRUE(app::test::waitUntil([page] { return page->isVisible(); }));
    app::test::settle();
    QComboBox* metal = nullptr;
    for (QComboBox* combo : page->findChildren<QComboBox*>())
        if (combo->currentText() == QStringLiteral("Kobber (Cu)")) metal = combo;
    ASSERT_TRUE(metal);
    QScrollBar* bar = page->verticalScrollBar();
    // The combo box in the view, with room to scroll on.
    const int top = metal->mapTo(page->widget(), QPoint()).y();
    bar->setValue(std::min(top - page->viewport()->height() / 2, bar->maximum() - 1));
    ASSERT_LT(bar->value(), bar->maximum());
    ASSERT_TRUE(page->viewport()->rect().contains(metal->mapTo(page->viewport(), metal->rect().center())));
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    const int before = bar->value();
    app::test::turnWheel(metal, metal->rect().center(), 1);
    EXPECT_EQ(metal->currentText(), QStringLiteral("Kobber (Cu)"));
    EXPECT_TRUE(app::test::waitUntil([bar, before] { return bar->value() > before; }));

    metal->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(metal->hasFocus());
    app::test::turnWheel(metal, metal->rect().center(), 1);
    EXPECT_NE(metal->currentText(), QStringLiteral("Kobber (Cu)"));
}

}  // namespace

namespace {

// With TIVALO_SHOTS set to a folder, the pages a student meets first are saved there as seen in a window of
// 1024 × 700 with the largest text, in the light and the dark theme: the window as shown and the
// page's whole content, and the settings popover.
TEST_F(DisplaySettingsTest, SmallWindowPagesSavedWhenAsked)
{
    const QString shots = qEnvironmentVariable("TIVALO_SHOTS");
    if (shots.isEmpty()) GTEST_SKIP() << "TIVALO_SHOTS not set";
    app::setTextScale(1.3);
    app::applyTheme();
    app::MainWindow& window = openWindow();
    window.resize(1024, 700);
    ASSERT_TRUE(app::test::waitUntil([&window] { return window.width() == 1024; }));
    const auto shoot = [&](app::Page* page, const QString& name) {
        for (int theme : {1, 2}) {
            app::test::chooseTheme(window, theme);
            app::test::settle();
            window.repaint();
            app::test::settle();
            const QString suffix = theme == 1 ? QStringLiteral("_light.png") : QStringLiteral("_dark.png");
            window.grab().save(shots + "/" + name + suffix);
            // The whole content in window-high pieces, the first few.
            QWidget* content = page->widget();
            for (int y = 0, n = 1; y < content->height() && n <= 4; y += 700, ++n)
                content->grab(QRect(0, y, content->width(), 700))
                    .save(shots + "/" + name + "_part" + QString::number(n) + suffix);
        }
        app::test::chooseTheme(window, 1);
        app::test::settle();
    };
    const auto open = [&](const char* route) {
        window.navigate(QString::fromLatin1(route));
        app::Page* page = cachedPage(window, QString::fromLatin1(route));
        EXPECT_TRUE(page);
        if (page) {
            EXPECT_TRUE(app::test::waitUntil([&window] { return !app::test::pageCover(window); }));  // faded in
        }
        return page;
    };
    const char* const routes[] = {"hjem",      "sf1",      "ovelser", "tekstopgaver", "eksamen",
                                  "opgaveark", "insttest", "install", "formelkort",   "kreds"};
    for (const char* route : routes) {
        SCOPED_TRACE(route);
        app::Page* page = open(route);
        ASSERT_TRUE(page);
        shoot(page, QString::fromLatin1(route));
    }

    // The help pages' other tabs.
    for (const char* route : {"install", "insttest"}) {
        app::Page* page = open(route);
        ASSERT_TRUE(page);
        const std::map<std::string, QPushButton*> tabs = app::test::tabsOf(*page);
        for (const auto& [key, button] : tabs) {
            button->click();
            app::test::settle();
            shoot(page, QString::fromLatin1(route) + "_" + QString::fromStdString(key));
        }
    }

    // A sheet of 20 alternating-current tasks, and a short exam handed in with one answer.
    auto* sheet = static_cast<app::OpgavearkPage*>(open("opgaveark"));
    app::test::chooseData(app::test::named<QComboBox>(*sheet, "topicBox"), QStringLiteral("ac"));
    app::test::chooseData(app::test::named<QComboBox>(*sheet, "countBox"), 20);
    QTest::mouseClick(app::test::named<QPushButton>(*sheet, "makeButton"), Qt::LeftButton);
    ASSERT_TRUE(app::test::waitUntil([sheet] { return !sheet->making(); }));
    shoot(sheet, QStringLiteral("opgaveark_ac20"));
    auto* exam = static_cast<app::EksamenPage*>(open("eksamen"));
    app::test::chooseData(app::test::named<QComboBox>(*exam, "topicBox"), QStringLiteral("ac"));
    app::test::chooseData(app::test::named<QComboBox>(*exam, "countBox"), QStringLiteral("5"));
    QTest::mouseClick(app::test::named<QPushButton>(*exam, "startButton"), Qt::LeftButton);
    app::test::settle();
    QTest::keyClicks(app::test::named<QLineEdit>(*exam, "answerEdit"), QStringLiteral("1"));
    app::test::answerNextModal([](QWidget* dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(dialog))
            for (QAbstractButton* b : box->buttons())
                if (b->text() == QStringLiteral("Ja")) b->click();
    });
    QTest::mouseClick(app::test::named<QPushButton>(*exam, "handInButton"), Qt::LeftButton);
    app::test::settle();
    ASSERT_TRUE(exam->submitted);
    shoot(exam, QStringLiteral("eksamen_result"));
    app::SettingsPopover* popover = window.settingsPopover();
    QPushButton* settings = nullptr;
    for (QPushButton* button : window.findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("⚙")) settings = button;
    ASSERT_TRUE(settings);
    for (int theme : {1, 2}) {
        app::test::chooseTheme(window, theme);
        app::test::settle();
        popover->showBelow(settings);
        app::test::settle();
        QPixmap under = window.grab();
        QPainter painter(&under);
        painter.drawPixmap(window.mapFromGlobal(popover->pos()), popover->grab());
        painter.end();
        under.save(shots + "/settings_popover" +
                   (theme == 1 ? QStringLiteral("_light.png") : QStringLiteral("_dark.png")));
        popover->hide();
    }
}

}  // namespace

namespace {

using app::test::DisplaySettingsTest;

// The smallest label size (font-size) of an SVG; 0 without labels.
double smallestLabel(const std::string& svg)
{
    static const std::regex size(R"re(<t(?:ext|span) [^>]*font-size="([0-9.]+)")re");
    double least = 0;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), size); it != std::sregex_iterator(); ++it) {
        const double s = std::stod(it->str(1));
        if (least == 0 || s < least) least = s;
    }
    return least;
}

// Figures of the page's sheets whose smallest label shows smaller than its own size times the text
// scale, each image as its document shows it, its labels as drawn.
QStringList figureTextBelowTheTextSize(app::Page& page, double textScale, int& images)
{
    QStringList small;
    for (const app::test::ShownFigure& figure : app::test::shownFigures(page)) {
        const std::string drawn = app::svgAsDrawn(figure.svg, figure.as.labelPercent / 100.0);
        const double own = smallestLabel(figure.svg), box = app::figureViewBox(drawn).width();
        if (own <= 0 || box <= 0) continue;
        const double shown = smallestLabel(drawn) * figure.image.width() / box;
        ++images;
        if (shown < own * textScale - 0.25)
            small << QStringLiteral("%1: label %2 shown at %3 px").arg(figure.image.name()).arg(own).arg(shown);
    }
    return small;
}

// In a window of 1024 × 700 with the largest text, the text in every drawing of every page, the
// help pages' tabs and an exam of circuits is at least its own size times the text size chosen.
// With TIVALO_SHOTS set, the pages with the drawings named below are saved in both themes.
TEST_F(DisplaySettingsTest, FigureTextKeepsTheTextSizeInASmallWindow)
{
    const QString shots = qEnvironmentVariable("TIVALO_SHOTS");
    app::MainWindow& window = openWindow();
    QComboBox* textSize = app::test::settingList(window.settingsPopover(), app::SettingId::textScale);
    textSize->setCurrentIndex(textSize->findText(QStringLiteral("Størst (130 %)")));
    window.resize(1024, 700);
    ASSERT_TRUE(app::test::waitUntil([&window] { return window.width() == 1024; }));
    int figures = 0;
    const auto check = [&](app::Page& page) {
        app::test::settle();
        const QStringList small = figureTextBelowTheTextSize(page, app::textScale(), figures);
        EXPECT_TRUE(small.isEmpty()) << small.join(QStringLiteral("\n")).toStdString();
        if (shots.isEmpty() ||
            !QStringList{"motor", "trafo", "trefase", "eksamen", "install"}.contains(page.objectName()))
            return;
        for (int theme : {1, 2}) {
            app::test::chooseTheme(window, theme);
            app::test::settle();
            for (auto* view : page.widget()->findChildren<app::SheetView*>())
                if (view->isVisibleTo(&page) && !view->sheet().figures.empty()) {
                    view->grab().save(shots + "/figure_" + page.objectName() + "_" + QString::number(figures) +
                                      (theme == 1 ? "_light.png" : "_dark.png"));
                    break;
                }
        }
    };
    for (const auto& route : app::pageFactories()) {
        SCOPED_TRACE(route.first);
        window.navigate(app::toQ(route.first));
        if (app::Page* page = cachedPage(window, app::toQ(route.first))) check(*page);
    }
    for (const char* route : {"install", "insttest"}) {
        window.navigate(QString::fromLatin1(route));
        app::Page* page = cachedPage(window, QString::fromLatin1(route));
        ASSERT_TRUE(page);
        const std::map<std::string, QPushButton*> tabs = app::test::tabsOf(*page);
        for (const auto& [key, button] : tabs) {
            SCOPED_TRACE(std::string(route) + " " + key);
            button->click();
            check(*page);
        }
    }
    window.navigate(QStringLiteral("eksamen"));
    auto* exam = dynamic_cast<app::EksamenPage*>(cachedPage(window, QStringLiteral("eksamen")));
    ASSERT_TRUE(exam);
    app::test::chooseData(app::test::named<QComboBox>(*exam, "topicBox"), QStringLiteral("ac"));
    QTest::mouseClick(app::test::named<QPushButton>(*exam, "startButton"), Qt::LeftButton);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        check(*exam);
        QTest::mouseClick(app::test::named<QPushButton>(*exam, "primaryButton"), Qt::LeftButton);
    }
    EXPECT_GT(figures, 10);
}

}  // namespace

namespace {

using app::test::DisplaySettingsTest;

// The result sheet of every calculator in a window of 1024 × 700 with the largest text, computed
// from its example or from ones in its empty fields: no line ends inside a word.
TEST_F(DisplaySettingsTest, EveryResultSheetBreaksLinesOnlyAtABreak)
{
    app::MainWindow& window = openWindow();
    QComboBox* textSize = app::test::settingList(window.settingsPopover(), app::SettingId::textScale);
    textSize->setCurrentIndex(textSize->findText(QStringLiteral("Størst (130 %)")));
    window.resize(1024, 700);
    ASSERT_TRUE(app::test::waitUntil([&window] { return window.width() == 1024; }));
    int sheets = 0;
    for (const auto& route : app::pageFactories()) {
        SCOPED_TRACE(route.first);
        window.navigate(app::toQ(route.first));
        auto* page = dynamic_cast<app::ToolPage*>(cachedPage(window, app::toQ(route.first)));
        if (!page || !page->findChild<QPushButton*>(QStringLiteral("primaryButton"))) continue;
        auto* extra = page->findChild<QPushButton*>(QStringLiteral("extraButton"));  // not every page has one
        if (extra && extra->text() == QStringLiteral("Eksempel")) QTest::mouseClick(extra, Qt::LeftButton);
        // Calculators that need values of a kind get them; the others take ones.
        const std::map<std::string, std::map<QString, QString>> inputs{
            {"komp", {{"P", "2000"}, {"cosphi1", "0,7"}, {"U", "230"}}},
            {"trafo", {{"U_P", "400"}, {"U_S", "230"}, {"S", "1000"}}},
            {"tri", {{"a", "3"}, {"b", "4"}}},
        };
        const auto given = inputs.find(route.first);
        for (app::ValueField* field : named<app::Card>(*page, "card")->fields()) {
            if (!field->isVisibleTo(page)) continue;
            if (given != inputs.end()) {
                const auto it = given->second.find(field->id());
                if (it != given->second.end()) field->setText(it->second);
            } else if (field->text().isEmpty()) {
                field->setText(QStringLiteral("1"));
            }
        }
        QTest::mouseClick(named<QPushButton>(*page, "primaryButton"), Qt::LeftButton);
        app::test::settle();
        ASSERT_TRUE(app::test::pageAtRest(page));
        const bool shown = !named<app::ResultArea>(*page, "resultArea")->view()->html().empty();
        EXPECT_TRUE(shown) << named<app::SheetView>(*page, "messageView")->html();
        sheets += shown;
        const QStringList broken = wordsBrokenMidWord(*page);
        EXPECT_TRUE(broken.isEmpty()) << broken.join(QStringLiteral("\n")).toStdString();
        // With TIVALO_SHOTS set, the sheets with the words that used to break are saved in both themes.
        const QString shots = qEnvironmentVariable("TIVALO_SHOTS");
        if (shots.isEmpty() || !QStringList{"sf1", "sf3", "motor", "kabel"}.contains(page->objectName())) continue;
        for (int theme : {1, 2}) {
            app::test::chooseTheme(window, theme);
            app::test::settle();
            named<app::ResultArea>(*page, "resultArea")
                ->grab()
                .save(shots + "/result_" + page->objectName() + (theme == 1 ? "_light.png" : "_dark.png"));
        }
    }
    EXPECT_GE(sheets, 12);
}

// With TIVALO_SHOTS set to a folder, every route (and one formula page) is saved there as seen in a window of
// 1024 × 700, in the light and the dark theme, each after the same random seed, so that two builds can be
// compared picture by picture.
TEST_F(DisplaySettingsTest, EveryPageSavedWhenAsked)
{
    const QString shots = qEnvironmentVariable("TIVALO_SHOTS");
    if (shots.isEmpty()) GTEST_SKIP() << "TIVALO_SHOTS not set";
    app::MainWindow& window = openWindow();
    window.resize(1024, 700);
    ASSERT_TRUE(app::test::waitUntil([&window] { return window.width() == 1024; }));
    std::vector<std::string> routes{"ohm"};
    for (const auto& route : app::pageFactories())
        if (route.first != "laast") routes.push_back(route.first);
    for (const std::string& route : routes) {
        SCOPED_TRACE(route);
        fl::reseedRng(7);
        window.navigate(app::toQ(route));
        app::Page* page = cachedPage(window, app::toQ(route));
        ASSERT_TRUE(page);
        ASSERT_TRUE(app::test::waitUntil([&window] { return !app::test::pageCover(window); }));
        for (int theme : {1, 2}) {
            app::test::chooseTheme(window, theme);
            app::test::settle();
            window.repaint();
            app::test::settle();
            const QString suffix = theme == 1 ? QStringLiteral("_light.png") : QStringLiteral("_dark.png");
            window.grab().save(shots + "/page_" + app::toQ(route) + suffix);
            // The whole content in window-high pieces, the first few.
            QWidget* content = page->widget();
            for (int y = 0, n = 1; y < content->height() && n <= 3; y += 700, ++n)
                content->grab(QRect(0, y, content->width(), 700))
                    .save(shots + "/page_" + app::toQ(route) + "_part" + QString::number(n) + suffix);
        }
        app::test::chooseTheme(window, 1);
        app::test::settle();
    }
    // A flash card turned, with its three grades.
    window.navigate(QStringLiteral("formelkort"));
    auto* cards = static_cast<app::FormelkortPage*>(cachedPage(window, QStringLiteral("formelkort")));
    ASSERT_TRUE(app::test::waitUntil([&window] { return !app::test::pageCover(window); }));
    for (const QString& label : {QStringLiteral("Start"), QStringLiteral("Vend kortet  [mellemrum]")}) {
        app::test::settle();
        for (QPushButton* button : cards->findChildren<QPushButton*>())
            if (button->text() == label && !button->isHidden()) {
                button->click();
                break;
            }
    }
    ASSERT_TRUE(cards->round.flipped);
    for (int theme : {1, 2}) {
        app::test::chooseTheme(window, theme);
        app::test::settle();
        for (QPushButton* button : cards->findChildren<QPushButton*>())
            if (button->text().startsWith(QStringLiteral("~ Næsten")))
                button->parentWidget()->grab().save(
                    shots + "/page_formelkort_grades" +
                    (theme == 1 ? QStringLiteral("_light.png") : QStringLiteral("_dark.png")));
    }
}

}  // namespace
