// The route table. A new page is one row here (and its factory in window/routes.cpp).
#include "formulas/nav.h"

namespace fl {

namespace {

// Shapes several icons share.
const std::string circuitFrame =
    "<path d=\"M6 10h10m8 0h18v24H6V10\"/><rect x=\"16\" y=\"6\" width=\"8\" height=\"8\"/>";
const std::string battery = "<path d=\"M30 22v4m-4-2h8\"/><path d=\"M3 20h6M5 24h2\"/>";
const std::string guideSteps =
    "<path d=\"M12 22h8M12 28h12M12 34h6\"/><path d=\"M34 20a4 4 0 1 1 4 4v3\"/><path d=\"M38 31v2\"/>";
const std::string smallWave = "<path d=\"M30 40c2-5 4-5 6 0s4 5 6 0\"/>";
const std::string cableIcon =
    "<path d=\"M4 18c10 0 10 12 20 12s10-12 20-12\"/><circle cx=\"24\" cy=\"30\" r=\"6\"/><circle cx=\"24\" "
    "cy=\"30\" r=\"2\"/>";
const std::string boltIcon = "<path d=\"M27 6 14 26h9l-3 16 14-22h-9z\"/>";
const std::string installIcon =
    "<path d=\"M14 6v10M26 6v10M8 16h24v8a12 12 0 0 1-24 0z\"/><path d=\"M20 36v8\"/><path d=\"M36 30h8M36 "
    "22h8M36 38h8\" stroke-dasharray=\"2 3\"/>";
const std::string formulaSheet =
    "<rect x=\"10\" y=\"6\" width=\"28\" height=\"36\" rx=\"3\"/><path d=\"M16 16h16M16 24h16M16 32h10\"/>";

constexpr HomePlace most = HomePlace::mostUsed;
constexpr HomePlace grouped = HomePlace::inGroup;
constexpr HomePlace nowhere = HomePlace::none;

}  // namespace

const std::string& formulaIcon()
{
    return formulaSheet;
}

const std::vector<RouteRow>& routeRows()
{
    // id, title, search words, sidebar group, catalogue feature, home place, tile line, icon; for a
    // page whose heading comes from its row: crumb, page title, PDF title
    static const std::vector<RouteRow> entries{
        {"udregnere", "Udregnere – vælg emne",
         "udregnere udregner beregner alle formler emner jævnstrøm vekselstrøm serie parallel blandet trefaset motor "
         "energi matematik",
         "n_udr", "udregnere", most,
         "Alle udregnere, ordnet efter emne – skriv det du kender, så regner programmet resten", formulaSheet},
        {"kreds", "Tegn et kredsløb – jævnstrøm",
         "tegn diagram kredsløb strømkreds serie parallel blandet jævnstrøm dc modstand", "n_dc", "kreds", most,
         "Modstande og jævnstrøm – hele udregningen, også baglæns", circuitFrame + battery},
        {"kredsac", "Tegn et kredsløb – vekselstrøm",
         "tegn diagram kredsløb strømkreds serie parallel blandet vekselstrøm ac spole kondensator impedans", "n_ac",
         "kreds", most, "R, L og C med vekselstrøm – hele udregningen, også baglæns",
         circuitFrame + battery + smallWave},
        {"kredsguide", "Kredsløb – fremgangsmåde, jævnstrøm",
         "fremgangsmåde formler rækkefølge kredsløb vejledning hvordan hvorfor jævnstrøm dc", "n_dc", "kredsguide",
         most, "Jævnstrøm – kun formlerne i rækkefølge med forklaring, så du regner selv", circuitFrame + guideSteps},
        {"kredsguideac", "Kredsløb – fremgangsmåde, vekselstrøm",
         "fremgangsmåde formler rækkefølge kredsløb vejledning hvordan hvorfor vekselstrøm ac spole kondensator",
         "n_ac", "kredsguide", most, "Vekselstrøm – kun formlerne i rækkefølge med forklaring, så du regner selv",
         circuitFrame + guideSteps + smallWave},
        {"trafo", "Transformer", "transformer omsætningsforhold vindinger formelhjul primær sekundær", "n_tools",
         "vaerktoj", grouped, "Diagram og formelhjul – skriv det kendte, find resten",
         "<path d=\"M4 8h10v4a3 3 0 0 1 0 6a3 3 0 0 1 0 6a3 3 0 0 1 0 6v4H4M44 8H34v4a3 3 0 0 0 0 6a3 3 0 0 0 0 6a3 3 "
         "0 0 0 0 6v4h10\"/><path d=\"M22 6v36M26 6v36\"/>",
         "Værktøj · formelsamling s. 9 og formelhjulet"},
        {"trefase", "Trefaset (stjerne / trekant)",
         "trefaset 3-faset stjerne trekant y delta netspænding fasespænding fejl", "n_tools", "vaerktoj", grouped,
         "Stjerne og trekant, omkobling og fejl",
         "<path d=\"M24 6v12M24 18L10 38M24 18l14 20\"/><rect x=\"21\" y=\"9\" width=\"6\" height=\"8\"/><circle "
         "cx=\"24\" cy=\"18\" r=\"2\"/>",
         "Værktøj · YΔ-arket (symmetrisk belastning)", "Trefaset belastning – stjerne og trekant", "Trefaset"},
        {"motor", "Motor (mærkeplade)",
         "motor mærkeplade asynkronmotor omdrejningstal slip moment startstrøm stjerne trekant start virkningsgrad",
         "n_tools", "vaerktoj", grouped, "Mærkeplade: strøm, η, slip, moment og startstrøm",
         "<circle cx=\"20\" cy=\"24\" r=\"14\"/><path d=\"M34 24h12M13 30V18l7 8 7-8v12\"/>",
         "Værktøj · standardformler – står ikke i klassens formelsamling", "", "Motor"},
        {"komp", "Kompensering", "kompensering faseforbedring kondensator cos phi", "n_tools", "vaerktoj", grouped,
         "Find kondensatoren til en bedre cos φ", "<path d=\"M4 24h16m8 0h16M20 12v24M28 12v24\"/>", "Værktøj",
         "Kompensering (faseforbedring)"},
        {"kabel", "Kabeldimensionering", "kabel tværsnit spændingsfald dimensionering ledning", "n_tools", "vaerktoj",
         grouped, "Find tværsnittet ud fra spændingsfaldet", cableIcon, "Værktøj · formelsamling s. 6",
         "Kabeldimensionering (spændingsfald)"},
        {"ac", "Vekselstrømskreds (R, L, C i serie)", "vekselspænding rlc spole kondensator impedans serie", "n_tools",
         "vaerktoj", grouped, "R, L og C i serie – alt på én gang",
         "<path d=\"M2 24c5-14 9-14 14 0s9 14 14 0\"/><rect x=\"32\" y=\"20\" width=\"12\" height=\"8\"/>",
         "Formelsamling s. 10–20", "Vekselstrømskreds: R, L og C i serie", "Vekselstrømskreds"},
        {"res", "Modstande i serie / parallel", "modstand serie parallel forbindelse", "n_tools", "vaerktoj", grouped,
         "Hurtig udregning af R<sub>total</sub>",
         "<path d=\"M2 24h8m28 0h8\"/><rect x=\"10\" y=\"18\" width=\"28\" height=\"12\"/>", "Formelsamling s. 3–4", "",
         "Modstande"},
        {"acdemo", "Vekselstrøm – interaktiv", "demo interaktiv skyder sinus visor resonans vekselstrøm", "n_tools",
         "vaerktoj", grouped, "Skru på R, L, C og f – og se kurverne ændre sig",
         "<path d=\"M2 24c5-16 9-16 14 0s9 16 14 0s9-16 14 0\"/><path d=\"M2 24h44\" stroke-dasharray=\"2 3\"/>",
         "Værktøj"},
        {"sf1", "Spændingsfald 1-faset",
         "spændingsfald 1-faset enfaset fase nul kabel reaktans modstand pr km nkt dimensionering procent", "n_dim",
         "vaerktoj", grouped, "Spændingsfald i volt og procent med R og X fra kabeltabellen", cableIcon,
         "Dimensionering", "", "Spaendingsfald 1-faset"},
        {"sf3", "Spændingsfald 3-faset",
         "spændingsfald 3-faset trefaset kabel reaktans modstand pr km nkt dimensionering procent", "n_dim", "vaerktoj",
         grouped, "Spændingsfald mellem to faser med R og X fra kabeltabellen", cableIcon, "Dimensionering", "",
         "Spaendingsfald 3-faset"},
        {"ikmax", "Ik max (kortslutningsstrøm)",
         "ik max kortslutningsstrøm største gruppetavle kabelskab stikledning brydeevne impedans fr", "n_dim",
         "vaerktoj", grouped, "Største kortslutningsstrøm i gruppetavlen", boltIcon, "Dimensionering",
         "Ik max (største kortslutningsstrøm)", "Ik max"},
        {"ikmin", "Ik min (kortslutningsstrøm)",
         "ik min kortslutningsstrøm mindste gruppetavle brugsgenstand stikledning gruppeledning udløsning "
         "automatsikring fr",
         "n_dim", "vaerktoj", grouped, "Mindste kortslutningsstrøm i tavlen og ved brugsgenstanden",
         boltIcon + "<path d=\"M8 44h32\"/>", "Dimensionering", "Ik min (mindste kortslutningsstrøm)", "Ik min"},
        {"opgaver", "Opgaver fra læreren", "opgaver lærer aflevering klasse lektie", "n_ov", "opgaver", nowhere,
         "Opgaver, din lærer har sendt til klassen – åbn, regn og aflever",
         "<path d=\"M10 6h22l8 8v28H10z\"/><path d=\"M32 6v8h8\"/><path d=\"M16 22h16M16 28h16M16 34h10\"/><path "
         "d=\"M6 14l4 4 6-8\"/>"},
        {"ovelser", "Øvelser", "øvelse øvelser opgaver træning eksamen quiz test", "n_ov", "ovelser", most,
         "Tilfældige opgaver med svar-tjek og tips",
         "<path d=\"M8 8h26l6 6v26H8z\"/><path d=\"M14 20l4 4 8-8M14 32h18\"/>"},
        {"tekstopgaver", "Tekstopgaver", "tekstopgaver opgaver tekst flere trin prøve eksamen delopgaver", "n_ov",
         "tekstopgaver", grouped, "Opgaver som til prøven – find tallene i teksten og regn flere trin",
         "<path d=\"M10 4h20l8 8v32H10z\"/><path d=\"M16 16h12M16 22h16M16 28h16M16 34h10M30 4v8h8\"/>"},
        {"eksamen", "Eksamen", "eksamen prøve test tid point", "n_ov", "eksamen", nowhere,
         "Opgaver på tid med point og gennemgang",
         "<circle cx=\"24\" cy=\"26\" r=\"16\"/><path d=\"M24 26V16M24 26l7 5M20 4h8\"/>"},
        {"statistik", "Statistik", "statistik resultater svage emner fremskridt point", "n_ov", "statistik", grouped,
         "Se hvilke emner du har styr på – og hvilke du skal øve",
         "<path d=\"M6 42h36M12 38V26M21 38V14M30 38V22M39 38V30\"/>"},
        {"opgaveark", "Opgaveark (PDF)", "opgaveark udskriv pdf opgaver papir facit lektier", "n_ov", "opgaveark",
         grouped, "Print opgaver at regne på papir – med facit bagerst",
         "<path d=\"M10 4h20l8 8v32H10z\"/><path d=\"M16 18h16M16 25h16M16 32h8M30 4v8h8\"/><path d=\"M27 36l3 3 "
         "6-7\"/>"},
        {"formelkort", "Formelkort", "formelkort flashcards huske lære udenad kort gentagelse", "n_ov", "formelkort",
         grouped, "Lær formlerne udenad med kort, der kommer igen",
         "<rect x=\"4\" y=\"14\" width=\"30\" height=\"22\" rx=\"3\"/><path d=\"M12 9h29a3 3 0 0 1 3 3v19M11 "
         "25h16\"/>"},
        {"finder", "Formelfinder",
         "formelfinder find formel emne emner oversigt jævnstrøm vekselstrøm serie parallel blandet trefaset motor",
         "n_help", "udregnere", grouped, "Klik dig frem til emnet og se alle formlerne til det",
         "<circle cx=\"20\" cy=\"20\" r=\"12\"/><path d=\"M29 29l12 12M14 20h12M20 14v12\"/>"},
        {"ordliste", "Ordliste", "ordliste begreber forklaring betydning", "n_help", "ordliste", grouped, "",
         "<path d=\"M8 6h24a6 6 0 0 1 6 6v30H14a6 6 0 0 1-6-6z\"/><path d=\"M8 36a6 6 0 0 1 6-6h24M16 14h14M16 "
         "20h10\"/>"},
        {"install", "Installation: farver, IP og symboler",
         "installation ledningsfarver farver ledere fase nul jord pe pen grøn gul ip ipkode kapslingsklasse "
         "tæthedsklasse vand støv symboler el-symboler diagram badeværelse",
         "n_help", "install", grouped, "", installIcon},
        {"insttest", "Test af installation",
         "test verifikation afprøvning installationstester isolationstest isolationsmodstand kontinuitet rcd "
         "fejlstrømsafbryder hpfi jordsløjfe sløjfeimpedans overgangsmodstand jordmodstand polaritet fasefølge "
         "spændingsfald metrel",
         "n_help", "insttest", grouped, "De otte prøver ved verifikation: hvad, hvorfor, grænser og sådan gør du",
         installIcon},
        {"minform", "Min formelsamling (PDF)", "formelsamling pdf udskriv egne formler", "n_help", "minform", grouped,
         "", "<path d=\"M10 4h20l8 8v32H10z\"/><path d=\"M16 22h16M16 28h16M16 34h10M30 4v8h8\"/>"},
        {"minedata", "Gem og hent mine data",
         "gem hent data backup sikkerhedskopi fil statistik formelkort flyt computer", "n_help", "", grouped, "",
         "<path d=\"M24 6v24M15 21l9 9 9-9\"/><path d=\"M8 32v8h32v-8\"/>"},
        {"calc", "Lommeregner", "lommeregner regne", "n_small", "calc", grouped, "",
         "<rect x=\"10\" y=\"4\" width=\"28\" height=\"40\" rx=\"3\"/><path d=\"M16 10h16v8H16zM16 26h2M23 26h2M30 "
         "26h2M16 33h2M23 33h2M30 33h2\"/>"},
        {"enheder", "Enhedsomregner", "enheder omregn præfiks kwh joule mm2 diameter grader radianer", "n_small",
         "smaa", grouped, "", "<path d=\"M6 16h30l-6-6M42 32H12l6 6\"/>", "Småværktøj"},
        {"farve", "Modstandens farvekode", "farvekode modstand farver ringe", "n_small", "smaa", grouped, "",
         "<path d=\"M2 24h8m28 0h8\"/><rect x=\"10\" y=\"17\" width=\"28\" height=\"14\" rx=\"5\"/><path d=\"M16 "
         "17v14M22 17v14M28 17v14M33 17v14\"/>",
         "Småværktøj"},
        {"energi", "Energi og pris", "energi pris kwh forbrug besparelse tilbagebetaling", "n_small", "smaa", grouped,
         "kWh, pris, besparelse og tilbagebetaling", "<path d=\"M26 4L12 28h12l-4 16 16-26H24z\"/>",
         "Småværktøj · standardformler"},
        {"tri", "Retvinklet trekant", "retvinklet trekant trigonometri", "n_small", "smaa", grouped, "",
         "<path d=\"M8 40h32L8 10z\"/><path d=\"M8 34h6v6\"/>", "Formelsamling s. 22–25", "", "Trekant"},
        {"vec", "Læg vektorer sammen", "vektor sum komposant", "n_small", "smaa", grouped, "",
         "<path d=\"M6 42L36 12\"/><path d=\"M26 12h10v10\"/><path d=\"M6 42h30\" stroke-dasharray=\"3 3\"/>",
         "Formelsamling s. 26", "", "Vektorer"},
        {"hjem", "Forside", "forside start hjem", "", "", nowhere, "", ""},
        {"laast", "Slået fra af din lærer", "", "", "", nowhere, "", ""},
    };
    return entries;
}

}  // namespace fl
