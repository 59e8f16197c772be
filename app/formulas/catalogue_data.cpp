// The page catalogue and the finder's topic tree.
#include "formulas/catalogue.h"

#include <string>
#include <utility>

#include "core/format.h"
#include "core/installation_limits.h"
#include "core/strings.h"
#include "formulas/nav.h"

namespace fl {

namespace {

// The tables are plain text, read into entries once at first use: written as nested
// initialiser lists of strings, they took seconds to compile for a few kilobytes of data.

// One feature. Page ids are separated by spaces, switch-off keys by ";" (a key may hold spaces).
struct CatalogueRow {
    // Compared as exact text with the feature named by each route, and with the id given to
    // findCatalogueEntry. buildSections also uses one of these ids, "ac_trefase", as a lock key,
    // so renaming it here means renaming it there.
    const char* id;
    const char* title;
    // Only the pages to add beyond the feature's own. They come first in the finished entry, and
    // nothing removes duplicates, so a page whose route already names this feature would be listed
    // twice if repeated here.
    const char* pageIds;
    // The "|" inside a key is not a separator and stays in it.
    // "sub:Trefaset|;tekst:varme3;gl:Trefaset|" gives three keys, of which the first and last
    // cover a prefix.
    const char* keys;
};

// A feature's own pages come from the route table (each route names its feature); the topic
// switches name the pages they reach across features.
constexpr CatalogueRow kCatalogueRows[] = {
    {"udregnere", "Udregnere og Formelfinder", "", ""},
    {"kreds", "Tegn et kredsløb", "", ""},
    {"kredsguide", "Kredsløb – fremgangsmåde", "", ""},
    {"jaevn", "Kredsløb med jævnstrøm", "kreds kredsguide", "circ:dc|"},
    {"opgaver", "Opgaver fra læreren", "", ""},
    {"vaerktoj", "Værktøjer", "", ""},
    {"calc", "Lommeregner", "", ""},
    {"smaa", "Småværktøjer", "", ""},
    {"ovelser", "Øvelser", "", ""},
    {"tekstopgaver", "Tekstopgaver", "", ""},
    {"eksamen", "Eksamen", "", ""},
    {"statistik", "Statistik", "", ""},
    {"opgaveark", "Opgaveark (PDF)", "", ""},
    {"formelkort", "Formelkort", "", ""},
    {"ordliste", "Ordliste", "", ""},
    {"install", "Installation", "", ""},
    {"insttest", "Test af installation", "", ""},
    {"minform", "Min formelsamling (PDF)", "", ""},
    {"veksel", "Kredsløb med vekselstrøm", "kredsac kredsguideac", "circ:ac|"},
    {"ac_sinus", "Vekselspænding (sinuskurven)", "acdemo", "sub:El-lære|Vekselspænding;gl:Vekselstrøm|Sinuskurven"},
    {"ac_rlc", "Spoler, kondensatorer og impedans", "ac",
     "sub:El-lære|Vekselstrøm;sub:El-lære|Parallel "
     "vekselstrøm;tekst:spole;tekst:rc;gl:Vekselstrøm|Komponenter;gl:Vekselstrøm|Serie og "
     "parallel;gl:Vekselstrøm|Effekt og cos φ"},
    {"ac_komp", "Kompensering", "komp",
     "sub:El-lære|Kompensering;circ:ac|Kompensering;tekst:komp;gle:Kompensering;gle:Overkompensering"},
    {"ac_trafo", "Transformer", "trafo", "sub:El-lære|Transformer;tekst:trafo;gl:Vekselstrøm|Transformer"},
    {"ac_motor", "Motorer", "motor", "sub:El-lære|Motorer;tekst:motor;gl:Vekselstrøm|Motorer"},
    {"ac_trefase", "Trefaset", "trefase sf3 ikmax", "sub:Trefaset|;tekst:varme3;gl:Trefaset|"},
};

// One node of the finder's topic tree, in order: depth 1 is a topic under the root, depth 2 a
// section of the topic above it. Formula and page ids are separated by spaces.
struct SectionRow {
    // Anything other than 1 is treated as a section of the latest topic, so a third level cannot
    // be written in this table.
    int depth;
    // Must be non-empty, free of "/" and unique among its siblings, because findSection splits
    // paths at "/" and takes the first match. The same id may return under another topic:
    // "ac/motor" and "tf/motor" are two nodes.
    const char* id;
    const char* title;
    const char* description;
    const char* icon;
    // A formula may be listed in several sections, as "XL" is under "serie", "parallel" and
    // "blandet". The order here is the order in the node.
    const char* formulaIds;
    const char* pageIds;
};

// Row order builds the tree. The first row must have depth 1, and moving a section past a topic
// row gives it a new parent and so a new path. A topic may hold formulas itself and have no
// sections, as "energi" does. The ids "tf", "inst" and "fald" are also looked for in
// buildSections; if one is renamed only here, its extra step is skipped without an error.
constexpr SectionRow kSectionRows[] = {
    {1, "dc", "Jævnstrøm", "Ohms lov, effekt, modstande, ledninger, spændingsfald og batterier", "res", "", ""},
    {2, "ohm", "Ohms lov og effekt", "U, I, R og P – de fire grundstørrelser og sammenhængen mellem dem", "formel",
     "ohm power powerR powerU", ""},
    {2, "mod", "Modstande i serie og parallel", "Erstatningsmodstand – og hele kredsløbet med strømme og spændinger",
     "res", "par2", "res kreds"},
    {2, "led", "Ledninger og spændingsfald", "Ledningsmodstand, tværsnit og spændingsfald i volt og procent", "kabel",
     "wire qd vd1 vd2 vd3", "kabel sf1 sf3"},
    {2, "maal", "Måleinstrumenter", "Formodstand til et voltmeter og shunt til et amperemeter", "formel",
     "formod shunt", ""},
    {2, "bat", "Batterier", "EMK, indre modstand, kortslutningsstrøm og celler i serie", "formel",
     "batt battE ik cells", ""},
    {1, "ac", "Vekselstrøm",
     "Sinuskurven, serie- og parallelkredsløb, blandede forbindelser, effekt og cos φ, kompensering, motorer og "
     "transformer",
     "ac", "", ""},
    {2, "sinus", "Vekselspænding (sinuskurven)",
     "Effektiv-, maksimal- og middelværdi, periodetid, frekvens, vinkelfrekvens og øjebliksværdi", "acdemo",
     "eff acT acW acSS acMid acForm acInst acVinkel", "acdemo"},
    {2, "serie", "Seriekredsløb (R, L, C i serie)",
     "Reaktans, impedans, spændingstrekant, spændinger over spole og kondensator og resonans", "ac",
     "XL XC ZRL ZRC ZRLC Zcoil URL URC URLC ULX UCX reson", "ac kredsac"},
    {2, "parallel", "Parallelkredsløb", "Strømtrekant, cos φ og resonans, når R, L og C sidder parallelt", "kreds",
     "XL XC pRL pRC pRLC pcos reson", "kredsac"},
    {2, "blandet", "Blandede forbindelser",
     "Serie og parallel i samme kredsløb. Regnes gren for gren med formlerne herunder – eller tegn kredsløbet, så "
     "regner programmet det hele",
     "kreds", "XL XC ZRL ZRC ZRLC Zcoil pRL pRC pRLC pcos", "kredsac"},
    {2, "effekt", "Effekt og cos φ",
     "Aktiv, reaktiv og tilsyneladende effekt, effekttrekanten og faseforskydningsvinklen", "formel",
     "Pac Qac SPQ QX QUI cosZ cosU cosP phi", ""},
    {2, "komp", "Kompensering", "Kondensatoren, der løfter cos φ", "komp", "kompQ kompC", "komp"},
    {2, "motor", "Motorer",
     "Synkront omdrejningstal, slip, rotorfrekvens, virkningsgrad, tab, strøm, moment og startstrøm", "motor",
     "motNs motSlip motFr motEta motTab motI3 motI1 motM motStart motYD", "motor"},
    {2, "trafo", "Transformer", "Spænding, strøm, viklinger, omsætningsforhold og transformerstørrelse", "trafo",
     "trU trI trR S", "trafo"},
    {1, "tf", "Trefaset", "Stjerne og trekant, trefaset effekt, fejl i faserne, trefasede motorer og kompensering",
     "trefase", "", ""},
    {2, "yd", "Stjerne og trekant", "Fase- og netstørrelser, modstand pr. fase og omkobling mellem stjerne og trekant",
     "trefase", "tfUY tfID tfR tfPDY tfIDY", "trefase"},
    {2, "effekt", "Trefaset effekt", "S, P og Q ud fra netstørrelser eller fasestørrelser", "formel",
     "tfS tfP tfQ tfPf tfSf tfQf", "trefase"},
    {2, "fejl", "Fejl i stjerne og trekant", "Effekten, når en fase eller en komponent falder ud", "trefase",
     "tfFY tfFD1 tfFD2 tfHalf tf23", "trefase"},
    {2, "motor", "Trefaset motor", "Strøm fra mærkepladen, startstrøm og stjerne-trekant-start", "motor",
     "motI3 motStart motYD motNs motSlip motEta", "motor"},
    {2, "komp", "Kompensering", "Kondensatorer til en trefaset belastning", "komp", "kompQ kompC", "komp"},
    {1, "energi", "Energi og pris",
     "kWh og joule, forbrug over en periode, pris, besparelse, tilbagebetalingstid og virkningsgrad", "energi",
     "enE enJ enAar enPris enBes enTilb enEta", "energi"},
    {1, "inst", "Installation og test",
     "Ledninger og spændingsfald, jord og fejlstrømsafbryder – det, der måles ved verifikationen af en installation",
     "install", "", "insttest install"},
    {2, "jord", "Jord, fejlstrømsafbryder og sikringer",
     "Grænsen for overgangsmodstanden til jord, udløsestrømmen for en automatsikring og den største sløjfeimpedans",
     "install", "instRe instIa instZs", "insttest install ikmax ikmin"},
    {2, "fald", "Ledninger og spændingsfald", "Ledningsmodstand, tværsnit og spændingsfald i volt og procent", "kabel",
     "wire qd vd1 vd2 vd3", "kabel sf1 sf3 insttest"},
    {1, "ma", "Matematik", "Trekanter og trigonometri, arealer, polygoner, cirkler og vektorer", "tri", "", ""},
    {2, "tri", "Trekanter og trigonometri", "Pythagoras, sin, cos og tan og de to særlige retvinklede trekanter", "tri",
     "pyth sinV cosV tanV t45 t30h t30l", "tri"},
    {2, "areal", "Arealer", "Trekant, trapez, parallelogram, rektangel, rombe og kvadrat", "formel",
     "triA triS heron trap paral rect rhomb square", ""},
    {2, "poly", "Polygoner", "Vinkler, vinkelsum og areal af regulære polygoner", "formel", "polyV polyS polyA", ""},
    {2, "cirkel", "Cirkler", "Omkreds, areal, buelængde, cirkeludsnit og cirkelafsnit", "formel",
     "circO circA circAd arc sector segment", ""},
    {2, "vektor", "Vektorer", "Længde og komposanter – og at lægge vektorer sammen", "vec", "vecL vecX vecY", "vec"},
};

// The non-empty pieces of a text, in order.
std::vector<std::string> pieces(const char* text, char separator)
{
    // Dropping empty pieces makes an empty text give an empty list rather than a list with one
    // empty id, and lets doubled or trailing separators pass. "ohm power" split at a space gives
    // "ohm" and "power".
    std::vector<std::string> result;
    // The reference is not const so that each piece can be moved into the result instead of
    // copied.
    for (std::string& piece : app::splitString(text, separator))
        if (!piece.empty()) result.push_back(std::move(piece));
    return result;
}

// Fills in what a row can say. Children and lockKey stay empty here; buildSections adds them, as
// they depend on the row's place in the tree.
FormulaSection sectionFromRow(const SectionRow& row)
{
    FormulaSection node;
    node.id = row.id;
    node.title = row.title;
    node.description = row.description;
    node.icon = row.icon;
    node.formulaIds = pieces(row.formulaIds, ' ');
    node.pageIds = pieces(row.pageIds, ' ');
    return node;
}

// Works in two passes: the first turns the flat rows into a tree, the second adds what the table
// does not hold, namely a lock and the voltage drop limits.
FormulaSection buildSections()
{
    // The root's id is left empty, in line with the empty path that findSection answers with this
    // node.
    FormulaSection root;
    root.title = "Formelfinder";
    root.icon = "finder";
    for (const SectionRow& row : kSectionRows) {
        // A section goes to the last topic added so far. That topic is fetched anew with back()
        // for each row, because adding a topic can move the earlier ones in memory and would leave
        // a kept pointer dangling. With no topic yet, back() would be undefined, hence the rule
        // that a topic row comes first.
        if (row.depth == 1)
            root.children.push_back(sectionFromRow(row));
        else
            root.children.back().children.push_back(sectionFromRow(row));
    }
    // Runs once the rows are all in place, and by reference, so the changes land in the tree
    // itself. The lock is set on the topic alone; its sections keep an empty lockKey, so code that
    // looks at a section must also consider the topic above it. The limits go only to "inst/fald":
    // "dc/led" has the same title and starts from the same description but stays without them.
    for (FormulaSection& topic : root.children) {
        // The whole three-phase topic goes with the teacher's "Trefaset" switch.
        if (topic.id == "tf") topic.lockKey = "ac_trefase";
        // The drop limits come from the installation rules.
        if (topic.id == "inst")
            for (FormulaSection& section : topic.children)
                if (section.id == "fald")
                    section.description += " – grænsen er " + app::formatQuantity(kPublicSupplyDrop.lighting, "%") +
                                           " til lys og " + app::formatQuantity(kPublicSupplyDrop.other, "%") +
                                           " til andet";
    }
    return root;
}

}  // namespace

// Built on the first call and kept until the program ends, so the reference, and pointers to its
// entries, stay valid between calls. C++ guarantees that the initialiser of a local static runs
// once even when several threads arrive together.
const std::vector<CatalogueEntry>& pageCatalogue()
{
    static const std::vector<CatalogueEntry> catalogue = [] {
        std::vector<CatalogueEntry> entries;
        for (const CatalogueRow& row : kCatalogueRows) {
            // The values are matched to the members of CatalogueEntry by position. Title and id
            // are both strings, so swapping those members in the struct would still compile and
            // mix up the data.
            CatalogueEntry entry{row.id, row.title, pieces(row.pageIds, ' '), pieces(row.keys, ';')};
            // Scans the whole route table for each entry, which is acceptable for a table built
            // once. Matching pages are appended in route order. A route whose feature matches no
            // entry is left out silently, so a misspelt feature shows up only as a missing page.
            for (const RouteRow& route : routeRows())
                if (route.feature == entry.id) entry.pageIds.push_back(route.id);
            // Moved only now, since the loop above still reads entry.id and adds to entry.pageIds.
            entries.push_back(std::move(entry));
        }
        return entries;
    }();
    return catalogue;
}

const FormulaSection& formulaSections()
{
    // The limits are formatted into the text during this first call, so the descriptions stay
    // fixed afterwards. findSection hands out pointers into this tree, which is why it is const
    // and never rebuilt.
    static const FormulaSection root = buildSections();
    return root;
}

}  // namespace fl
