/*
 * Shows the tree of formula sections one level at a time, for two routes that differ in their
 * texts, their store key and the flag given to the sheet's HTML. The constructor takes the
 * starting path from the store. After that, chips, the back button and the sheet's "fm:" links all
 * lead to setPath, which checks the new path, stores it and has the chip row and the sheet drawn
 * again from it, so both show the same place.
 */
#include "reference/pages/finder_page.h"

#include "core/qt_convert.h"
#include "core/store.h"
#include "core/store_keys.h"
#include "core/strings.h"
#include "formulas/catalogue.h"
#include "reference/pages/finder_sheet.h"
#include "reference/pages/guide_frame.h"
#include "widgets/card.h"
#include "widgets/flow_layout.h"
#include "widgets/page_utils.h"
#include "widgets/sheet_view.h"

#include <QPushButton>

#include <string>
#include <vector>

namespace app {

namespace {

const char* const kFinderRoute = "finder";
const char* const kCalculatorIndexRoute = "udregnere";

// Where each page was last, which the formula page's way back reads too.
std::string pathKey(const std::string& route)
{
    return route + "_path";
}

// The keys come from the same pathKey that the page reads and writes with, so the names listed
// here cannot drift from those in use.
const ReadStoreKeys finderKeys([] {
    return StoreKeys{{pathKey(kFinderRoute), readsText}, {pathKey(kCalculatorIndexRoute), readsText}};
});

}  // namespace

const char* const finderHint =
    "Klik dig frem til dit emne – fx Jævnstrøm → Ohms lov og effekt. Så får du alle formlerne til emnet samlet ét "
    "sted med omskrivninger og symbolforklaring, og de værktøjer, der kan regne det for dig. Klik på en formel for "
    "at åbne dens udregner.";
const char* const calculatorIndexHint =
    "Alle programmets udregnere, ordnet efter emne. Klik dig frem til dit emne, og vælg en udregner. Skriv de "
    "værdier, du kender, og lad den, du vil finde, stå tom – så regner programmet den ud trin for trin.";

FinderPage::FinderPage(PageHost* pageHost, const std::string& routeId, const QString& crumb, const QString& title,
                       const QString& hint, bool calculators)
    : Page(nullptr), host(pageHost), route(routeId), calculatorIndex(calculators)
{
    path = stateString(pathKey(route), "");
    if (!fl::findSection(path)) path.clear();  // the store keeps its value until the user moves

    Card* header = addGuideHeader(this, crumb, title, hint);
    const ChipRow row = addChipRow(header);
    chipHolder = row.holder;
    chipLayout = row.layout;
    sheet = addGuideSheet(this);
    // Tests find the parts by these names.
    nameParts({{chipHolder, "chipHolder"}, {chipLayout, "chipLayout"}, {sheet, "sheet"}});
    connectGuideLinks(sheet, host, {{QStringLiteral("fm:"), [this](const std::string& rest) { setPath(rest); }}});
    // Must come last: drawing needs the path, the chip layout and the sheet to be set.
    draw();
}

Page* FinderPage::makeFinder(PageHost* host)
{
    return new FinderPage(host, kFinderRoute, QStringLiteral("Hjælp"), QStringLiteral("Formelfinder"),
                          QString::fromUtf8(finderHint), false);
}

Page* FinderPage::makeCalculatorIndex(PageHost* host)
{
    return new FinderPage(host, kCalculatorIndexRoute, QStringLiteral("Udregnere"), QStringLiteral("Udregnere"),
                          QString::fromUtf8(calculatorIndexHint), true);
}

// An unknown path returns before path, store or view is touched. The empty path has to count as
// found, since "Alle emner" goes to the root with it. newPath may be the string held by the
// clicked chip, which draw() clears from the row, so it is copied first and not read afterwards.
void FinderPage::setPath(const std::string& newPath)
{
    if (!fl::findSection(newPath)) return;
    path = newPath;
    storeGuideState(pathKey(route), path);
    draw();
}

void FinderPage::draw()
{
    fillChipRow();
    // The builder holds copies, not the page, so it gives the HTML of this path whenever it is
    // run.
    sheet->setBuilder(
        [path = path, calculatorIndex = calculatorIndex] { return finderSheetHtml(path, calculatorIndex); });
}

// "Alle emner", one chip per level of the path, and "← Tilbage" one level up.
void FinderPage::fillChipRow()
{
    // The row is made anew; a chip holding the focus leaves it on the chip of the level shown.
    clearLayout(chipLayout);
    const ChipRow row{chipHolder, chipLayout};
    const std::vector<std::string> parts = path.empty() ? std::vector<std::string>() : splitString(path, '/');
    QPushButton* chosen =
        addRowChip(row, QStringLiteral("Alle emner"), parts.empty(), [this] { setPath(std::string()); });

    std::string cumulative;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Sections are looked up by their whole path: "dc/ohm" gives "dc", then "dc/ohm". Each
        // chip copies its own, as cumulative grows on.
        cumulative = i == 0 ? parts[i] : cumulative + "/" + parts[i];
        const fl::FormulaSection* section = fl::findSection(cumulative);
        const std::string label = "›  " + (section ? section->title : parts[i]);
        chosen = addRowChip(row, toQ(label), i + 1 == parts.size(), [this, target = cumulative] { setPath(target); });
    }
    if (!parts.empty()) {
        // From "dc/ohm" up is "dc"; "dc" has no slash, so up is the root.
        const std::size_t slash = path.rfind('/');
        const std::string up = slash == std::string::npos ? std::string() : path.substr(0, slash);
        addRowButton(row, QStringLiteral("← Tilbage"), [this, up] { setPath(up); });
    }
    returnFocus(this, chosen);
}

}  // namespace app
