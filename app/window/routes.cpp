#include "window/routes.h"

#include "circuit/pages/kreds_page.h"
#include "core/html.h"
#include "core/qt_convert.h"
#include "core/symbols.h"
#include "formulas/formula.h"
#include "formulas/nav.h"
#include "practice/pages/formelkort_page.h"
#include "practice/pages/eksamen_page.h"
#include "practice/pages/opgaveark_page.h"
#include "practice/pages/ovelser_page.h"
#include "practice/pages/statistik_page.h"
#include "practice/pages/tekst_page.h"
#include "practice/pages/opgaver_page.h"
#include "reference/pages/data_page.h"
#include "reference/pages/finder_page.h"
#include "reference/pages/install_page.h"
#include "reference/pages/insttest_page.h"
#include "reference/pages/minform_page.h"
#include "reference/pages/ordliste_page.h"
#include "school/locked_page.h"
#include "tools/pages/ac_demo_page.h"
#include "tools/pages/ac_page.h"
#include "tools/pages/drop_page.h"
#include "tools/pages/energi_page.h"
#include "tools/pages/enheder_page.h"
#include "tools/pages/farve_page.h"
#include "tools/pages/kabel_page.h"
#include "tools/pages/komp_page.h"
#include "tools/pages/motor_page.h"
#include "tools/pages/trafo_page.h"
#include "tools/pages/trefase_page.h"
#include "tools/pages/tri_page.h"
#include "tools/pages/vec_page.h"
#include "tools/pages/res_page.h"
#include "tools/pages/short_circuit_pages.h"
#include "widgets/page_host.h"
#include "window/calc_page.h"
#include "window/formula_page.h"
#include "window/home_page.h"

namespace app {

const std::map<std::string, PageFactory>& pageFactories()
{
    static const std::map<std::string, PageFactory> table{
        {"hjem", [](PageHost* w) -> Page* { return new HomePage(w); }},
        {"opgaver", [](PageHost* w) -> Page* { return new OpgaverPage(w); }},
        {"kreds", [](PageHost* w) -> Page* { return new KredsPage(w, KredsKind::dc); }},
        {"kredsguide", [](PageHost* w) -> Page* { return new KredsPage(w, KredsKind::dcGuide); }},
        {"kredsac", [](PageHost* w) -> Page* { return new KredsPage(w, KredsKind::ac); }},
        {"kredsguideac", [](PageHost* w) -> Page* { return new KredsPage(w, KredsKind::acGuide); }},
        {"trafo", [](PageHost* w) -> Page* { return new TrafoPage(w); }},
        {"komp", [](PageHost* w) -> Page* { return new KompPage(w); }},
        {"kabel", [](PageHost* w) -> Page* { return new KabelPage(w); }},
        {"trefase", [](PageHost* w) -> Page* { return new TrefasePage(w); }},
        {"sf1", [](PageHost* w) -> Page* { return new DropPage(w, false); }},
        {"sf3", [](PageHost* w) -> Page* { return new DropPage(w, true); }},
        {"ikmax", [](PageHost* w) -> Page* { return new IkmaxPage(w); }},
        {"ikmin", [](PageHost* w) -> Page* { return new IkminPage(w); }},
        {"motor", [](PageHost* w) -> Page* { return new MotorPage(w); }},
        {"ac", [](PageHost* w) -> Page* { return new AcPage(w); }},
        {"res", [](PageHost* w) -> Page* { return new ResPage(w); }},
        {"energi", [](PageHost* w) -> Page* { return new EnergiPage(w); }},
        {"enheder", [](PageHost* w) -> Page* { return new EnhederPage(w); }},
        {"farve", [](PageHost* w) -> Page* { return new FarvePage(w); }},
        {"tri", [](PageHost* w) -> Page* { return new TriPage(w); }},
        {"vec", [](PageHost* w) -> Page* { return new VecPage(w); }},
        {"acdemo", [](PageHost* w) -> Page* { return new AcDemoPage(w); }},
        {"calc", [](PageHost* w) -> Page* { return new CalcPage(w); }},
        {"ovelser", [](PageHost* w) -> Page* { return new OvelserPage(w); }},
        {"statistik", [](PageHost* w) -> Page* { return new StatistikPage(w); }},
        {"formelkort", [](PageHost* w) -> Page* { return new FormelkortPage(w); }},
        {"tekstopgaver", [](PageHost* w) -> Page* { return new TekstPage(w); }},
        {"eksamen", [](PageHost* w) -> Page* { return new EksamenPage(w); }},
        {"opgaveark", [](PageHost* w) -> Page* { return new OpgavearkPage(w); }},
        {"finder", &FinderPage::makeFinder},
        {"udregnere", &FinderPage::makeCalculatorIndex},
        {"ordliste", [](PageHost* w) -> Page* { return new OrdlistePage(w); }},
        {"minform", &MinformPage::make},
        {"install", [](PageHost* w) -> Page* { return new InstallPage(w); }},
        {"insttest", [](PageHost* w) -> Page* { return new InstTestPage(w); }},
        {"laast", &LockedPage::make},
        {"minedata", [](PageHost* w) -> Page* { return new DataPage(w); }},
    };
    return table;
}

Page* makePage(const std::string& route, PageHost* host)
{
    if (const fl::Formula* formula = fl::findFormula(route)) return new FormulaPage(formula, host);
    const auto& table = pageFactories();
    const auto found = table.find(route);
    return found == table.end() ? nullptr : found->second(host);
}

QString routeTitle(const std::string& route)
{
    std::string title;
    if (const fl::RouteRow* entry = fl::findRouteRow(route))
        title = entry->title;
    else if (const fl::Formula* formula = fl::findFormula(route))
        title = formula->title;
    return toQ(withoutTags(subscriptMarkup(title)));
}

}  // namespace app
