// The page catalogue and the finder's topic tree.
#include "formulas/catalogue.h"

#include <utility>

#include "core/format.h"
#include "core/installation_limits.h"
#include "core/strings.h"
#include "formulas/nav.h"

namespace fl {

const std::vector<CatalogueEntry>& pageCatalogue()
{
    // A feature's own pages come from the route table (each route names its feature); the topic
    // switches below it name the pages they reach across features.
    static const std::vector<CatalogueEntry> catalogue = [] {
        std::vector<CatalogueEntry> entries{
            {"udregnere", "Udregnere og Formelfinder", {}, {}},
            {"kreds", "Tegn et kredsløb", {}, {}},
            {"kredsguide", "Kredsløb – fremgangsmåde", {}, {}},
            {"jaevn", "Kredsløb med jævnstrøm", {"kreds", "kredsguide"}, {"circ:dc|"}},
            {"opgaver", "Opgaver fra læreren", {}, {}},
            {"vaerktoj", "Værktøjer", {}, {}},
            {"calc", "Lommeregner", {}, {}},
            {"smaa", "Småværktøjer", {}, {}},
            {"ovelser", "Øvelser", {}, {}},
            {"tekstopgaver", "Tekstopgaver", {}, {}},
            {"eksamen", "Eksamen", {}, {}},
            {"statistik", "Statistik", {}, {}},
            {"opgaveark", "Opgaveark (PDF)", {}, {}},
            {"formelkort", "Formelkort", {}, {}},
            {"ordliste", "Ordliste", {}, {}},
            {"install", "Installation", {}, {}},
            {"insttest", "Test af installation", {}, {}},
            {"minform", "Min formelsamling (PDF)", {}, {}},
            {"veksel", "Kredsløb med vekselstrøm", {"kredsac", "kredsguideac"}, {"circ:ac|"}},
            {"ac_sinus",
             "Vekselspænding (sinuskurven)",
             {"acdemo"},
             {"sub:El-lære|Vekselspænding", "gl:Vekselstrøm|Sinuskurven"}},
            {"ac_rlc",
             "Spoler, kondensatorer og impedans",
             {"ac"},
             {"sub:El-lære|Vekselstrøm", "sub:El-lære|Parallel vekselstrøm", "tekst:spole", "tekst:rc",
              "gl:Vekselstrøm|Komponenter", "gl:Vekselstrøm|Serie og parallel", "gl:Vekselstrøm|Effekt og cos φ"}},
            {"ac_komp",
             "Kompensering",
             {"komp"},
             {"sub:El-lære|Kompensering", "circ:ac|Kompensering", "tekst:komp", "gle:Kompensering",
              "gle:Overkompensering"}},
            {"ac_trafo",
             "Transformer",
             {"trafo"},
             {"sub:El-lære|Transformer", "tekst:trafo", "gl:Vekselstrøm|Transformer"}},
            {"ac_motor", "Motorer", {"motor"}, {"sub:El-lære|Motorer", "tekst:motor", "gl:Vekselstrøm|Motorer"}},
            {"ac_trefase", "Trefaset", {"trefase", "sf3", "ikmax"}, {"sub:Trefaset|", "tekst:varme3", "gl:Trefaset|"}},
        };
        for (CatalogueEntry& entry : entries)
            for (const RouteRow& route : routeRows())
                if (route.feature == entry.id) entry.pageIds.push_back(route.id);
        return entries;
    }();
    return catalogue;
}

namespace {

// One node; formula ids come as one text separated by single spaces.
FormulaSection section(std::string id, std::string title, std::string description, std::string icon,
                       const std::string& formulaIds, std::vector<std::string> pageIds,
                       std::vector<FormulaSection> children = {})
{
    FormulaSection node;
    node.id = std::move(id);
    node.title = std::move(title);
    node.description = std::move(description);
    node.icon = std::move(icon);
    for (std::string& piece : app::splitString(formulaIds, ' '))
        if (!piece.empty()) node.formulaIds.push_back(std::move(piece));
    node.pageIds = std::move(pageIds);
    node.children = std::move(children);
    return node;
}

FormulaSection directCurrent()
{
    return section(
        "dc", "Jævnstrøm", "Ohms lov, effekt, modstande, ledninger, spændingsfald og batterier", "res", "", {},
        {section("ohm", "Ohms lov og effekt", "U, I, R og P – de fire grundstørrelser og sammenhængen mellem dem",
                 "formel", "ohm power powerR powerU", {}),
         section("mod", "Modstande i serie og parallel",
                 "Erstatningsmodstand – og hele kredsløbet med strømme og spændinger", "res", "par2", {"res", "kreds"}),
         section("led", "Ledninger og spændingsfald", "Ledningsmodstand, tværsnit og spændingsfald i volt og procent",
                 "kabel", "wire qd vd1 vd2 vd3", {"kabel", "sf1", "sf3"}),
         section("maal", "Måleinstrumenter", "Formodstand til et voltmeter og shunt til et amperemeter", "formel",
                 "formod shunt", {}),
         section("bat", "Batterier", "EMK, indre modstand, kortslutningsstrøm og celler i serie", "formel",
                 "batt battE ik cells", {})});
}

FormulaSection alternatingCurrent()
{
    return section(
        "ac", "Vekselstrøm",
        "Sinuskurven, serie- og parallelkredsløb, blandede forbindelser, effekt og cos φ, kompensering, motorer og "
        "transformer",
        "ac", "", {},
        {section("sinus", "Vekselspænding (sinuskurven)",
                 "Effektiv-, maksimal- og middelværdi, periodetid, frekvens, vinkelfrekvens og øjebliksværdi", "acdemo",
                 "eff acT acW acSS acMid acForm acInst acVinkel", {"acdemo"}),
         section("serie", "Seriekredsløb (R, L, C i serie)",
                 "Reaktans, impedans, spændingstrekant, spændinger over spole og kondensator og resonans", "ac",
                 "XL XC ZRL ZRC ZRLC Zcoil URL URC URLC ULX UCX reson", {"ac", "kredsac"}),
         section("parallel", "Parallelkredsløb", "Strømtrekant, cos φ og resonans, når R, L og C sidder parallelt",
                 "kreds", "XL XC pRL pRC pRLC pcos reson", {"kredsac"}),
         section("blandet", "Blandede forbindelser",
                 "Serie og parallel i samme kredsløb. Regnes gren for gren med formlerne herunder – eller tegn "
                 "kredsløbet, så regner programmet det hele",
                 "kreds", "XL XC ZRL ZRC ZRLC Zcoil pRL pRC pRLC pcos", {"kredsac"}),
         section("effekt", "Effekt og cos φ",
                 "Aktiv, reaktiv og tilsyneladende effekt, effekttrekanten og faseforskydningsvinklen", "formel",
                 "Pac Qac SPQ QX QUI cosZ cosU cosP phi", {}),
         section("komp", "Kompensering", "Kondensatoren, der løfter cos φ", "komp", "kompQ kompC", {"komp"}),
         section("motor", "Motorer",
                 "Synkront omdrejningstal, slip, rotorfrekvens, virkningsgrad, tab, strøm, moment og startstrøm",
                 "motor", "motNs motSlip motFr motEta motTab motI3 motI1 motM motStart motYD", {"motor"}),
         section("trafo", "Transformer", "Spænding, strøm, viklinger, omsætningsforhold og transformerstørrelse",
                 "trafo", "trU trI trR S", {"trafo"})});
}

FormulaSection threePhase()
{
    return section(
        "tf", "Trefaset", "Stjerne og trekant, trefaset effekt, fejl i faserne, trefasede motorer og kompensering",
        "trefase", "", {},
        {section("yd", "Stjerne og trekant",
                 "Fase- og netstørrelser, modstand pr. fase og omkobling mellem stjerne og trekant", "trefase",
                 "tfUY tfID tfR tfPDY tfIDY", {"trefase"}),
         section("effekt", "Trefaset effekt", "S, P og Q ud fra netstørrelser eller fasestørrelser", "formel",
                 "tfS tfP tfQ tfPf tfSf tfQf", {"trefase"}),
         section("fejl", "Fejl i stjerne og trekant", "Effekten, når en fase eller en komponent falder ud", "trefase",
                 "tfFY tfFD1 tfFD2 tfHalf tf23", {"trefase"}),
         section("motor", "Trefaset motor", "Strøm fra mærkepladen, startstrøm og stjerne-trekant-start", "motor",
                 "motI3 motStart motYD motNs motSlip motEta", {"motor"}),
         section("komp", "Kompensering", "Kondensatorer til en trefaset belastning", "komp", "kompQ kompC", {"komp"})});
}

FormulaSection energy()
{
    return section("energi", "Energi og pris",
                   "kWh og joule, forbrug over en periode, pris, besparelse, tilbagebetalingstid og virkningsgrad",
                   "energi", "enE enJ enAar enPris enBes enTilb enEta", {"energi"});
}

FormulaSection installation()
{
    return section(
        "inst", "Installation og test",
        "Ledninger og spændingsfald, jord og fejlstrømsafbryder – det, der måles ved verifikationen af en "
        "installation",
        "install", "", {"insttest", "install"},
        {section("jord", "Jord, fejlstrømsafbryder og sikringer",
                 "Grænsen for overgangsmodstanden til jord, udløsestrømmen for en automatsikring og den største "
                 "sløjfeimpedans",
                 "install", "instRe instIa instZs", {"insttest", "install", "ikmax", "ikmin"}),
         section("fald", "Ledninger og spændingsfald",
                 "Ledningsmodstand, tværsnit og spændingsfald i volt og procent – grænsen er " +
                     app::formatQuantity(kPublicSupplyDrop.lighting, "%") + " til lys og " +
                     app::formatQuantity(kPublicSupplyDrop.other, "%") + " til andet",
                 "kabel", "wire qd vd1 vd2 vd3", {"kabel", "sf1", "sf3", "insttest"})});
}

FormulaSection mathematics()
{
    return section("ma", "Matematik", "Trekanter og trigonometri, arealer, polygoner, cirkler og vektorer", "tri", "",
                   {},
                   {section("tri", "Trekanter og trigonometri",
                            "Pythagoras, sin, cos og tan og de to særlige retvinklede trekanter", "tri",
                            "pyth sinV cosV tanV t45 t30h t30l", {"tri"}),
                    section("areal", "Arealer", "Trekant, trapez, parallelogram, rektangel, rombe og kvadrat", "formel",
                            "triA triS heron trap paral rect rhomb square", {}),
                    section("poly", "Polygoner", "Vinkler, vinkelsum og areal af regulære polygoner", "formel",
                            "polyV polyS polyA", {}),
                    section("cirkel", "Cirkler", "Omkreds, areal, buelængde, cirkeludsnit og cirkelafsnit", "formel",
                            "circO circA circAd arc sector segment", {}),
                    section("vektor", "Vektorer", "Længde og komposanter – og at lægge vektorer sammen", "vec",
                            "vecL vecX vecY", {"vec"})});
}

FormulaSection buildSections()
{
    FormulaSection root =
        section("", "Formelfinder", "", "finder", "", {},
                {directCurrent(), alternatingCurrent(), threePhase(), energy(), installation(), mathematics()});
    // The whole three-phase topic goes with the teacher's "Trefaset" switch.
    for (FormulaSection& child : root.children)
        if (child.id == "tf") child.lockKey = "ac_trefase";
    return root;
}

}  // namespace

const FormulaSection& formulaSections()
{
    static const FormulaSection root = buildSections();
    return root;
}

}  // namespace fl
