// Each page that takes its heading from its route row shows that row's crumb and title, and its
// PDF carries the row's PDF title.

#include "core/qt_convert.h"
#include "formulas/nav.h"
#include "widgets/page.h"
#include "widgets/result_area.h"
#include "window/routes.h"

#include <gtest/gtest.h>

#include <QLabel>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

// The expected text is written out here by hand, so a changed row and a changed page both show up
// as a mismatch. The strings are UTF-8.
struct Heading {
    const char* route;
    const char* crumb;
    const char* title;
    const char* pdfTitle;  // nullptr for a page without a PDF
};

// A PDF title is its own text, not derived from the page title: "sf1" has "Spændingsfald 1-faset"
// on the page and "Spaendingsfald 1-faset" in the PDF.
const Heading headings[] = {
    {"trafo", "Værktøj · formelsamling s. 9 og formelhjulet", "Transformer", "Transformer"},
    {"trefase", "Værktøj · YΔ-arket (symmetrisk belastning)", "Trefaset belastning – stjerne og trekant", "Trefaset"},
    {"motor", "Værktøj · standardformler – står ikke i klassens formelsamling", "Motor (mærkeplade)", "Motor"},
    {"komp", "Værktøj", "Kompensering (faseforbedring)", "Kompensering"},
    {"kabel", "Værktøj · formelsamling s. 6", "Kabeldimensionering (spændingsfald)", "Kabeldimensionering"},
    {"ac", "Formelsamling s. 10–20", "Vekselstrømskreds: R, L og C i serie", "Vekselstrømskreds"},
    {"res", "Formelsamling s. 3–4", "Modstande i serie / parallel", "Modstande"},
    {"acdemo", "Værktøj", "Vekselstrøm – interaktiv", nullptr},
    {"sf1", "Dimensionering", "Spændingsfald 1-faset", "Spaendingsfald 1-faset"},
    {"sf3", "Dimensionering", "Spændingsfald 3-faset", "Spaendingsfald 3-faset"},
    {"ikmax", "Dimensionering", "Ik max (største kortslutningsstrøm)", "Ik max"},
    {"ikmin", "Dimensionering", "Ik min (mindste kortslutningsstrøm)", "Ik min"},
    {"enheder", "Småværktøj", "Enhedsomregner", nullptr},
    {"farve", "Småværktøj", "Modstandens farvekode", nullptr},
    {"energi", "Småværktøj · standardformler", "Energi og pris", "Energi og pris"},
    {"tri", "Formelsamling s. 22–25", "Retvinklet trekant", "Trekant"},
    {"vec", "Formelsamling s. 26", "Læg vektorer sammen", "Vektorer"},
};

// Looks the label up by object name among all descendants. A page without it yields "(none)", so
// the comparison fails with readable text instead of dereferencing null.
QString labelText(const app::Page& page, const char* name)
{
    const auto* label = page.findChild<QLabel*>(QString::fromUtf8(name));
    return label ? label->text() : QStringLiteral("(none)");
}

}  // namespace

// The calculators' crumbs, titles and PDF titles, each as its row holds it and as its page shows it.
TEST(RouteHeadings, EachCalculatorShowsTheHeadingAndPdfTitleOfItsRow)
{
    for (const Heading& h : headings) {
        SCOPED_TRACE(h.route);
        // An unknown id throws std::out_of_range, so a mistyped route in the table ends the test
        // here.
        const fl::RouteRow& row = fl::routeRowOf(h.route);
        EXPECT_EQ(row.crumb, h.crumb);
        EXPECT_EQ(fl::pageTitleOf(row), h.title);
        if (h.pdfTitle) {
            EXPECT_EQ(fl::pdfTitleOf(row), h.pdfTitle);
        }

        // The unique_ptr destroys the page at the end of each pass, so no page outlives its row's
        // checks.
        const std::unique_ptr<app::Page> page(app::makePage(h.route, nullptr));
        // A null page stops the whole test, because the lines below dereference it.
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(labelText(*page, "crumb"), QString::fromUtf8(h.crumb));
        EXPECT_EQ(labelText(*page, "pageTitle"), QString::fromUtf8(h.title));
        const QList<app::ResultArea*> areas = page->findChildren<app::ResultArea*>();
        // Checked both ways: "trafo" must have at least one result area, while "acdemo", with its
        // null PDF title, must have none.
        EXPECT_EQ(areas.isEmpty(), h.pdfTitle == nullptr);
        for (const app::ResultArea* area : areas) EXPECT_EQ(area->pdfTitle(), QString::fromUtf8(h.pdfTitle));
    }
}

// Every row with a crumb is a page that shows it with the row's title.
TEST(RouteHeadings, EveryRowWithACrumbIsAPageShowingIt)
{
    for (const fl::RouteRow& row : fl::routeRows()) {
        SCOPED_TRACE(row.id);
        // A row without a crumb makes no promise about its heading, so its page is not built here.
        if (row.crumb.empty()) continue;
        const std::unique_ptr<app::Page> page(app::makePage(row.id, nullptr));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(labelText(*page, "crumb"), app::toQ(row.crumb));
        EXPECT_EQ(labelText(*page, "pageTitle"), app::toQ(fl::pageTitleOf(row)));
    }
    // An id that no row has must throw rather than fall back to some row.
    EXPECT_THROW(fl::routeRowOf("ingen"), std::out_of_range);
}
