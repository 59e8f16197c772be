// The navigation menu and the search index.
#include "formulas/nav.h"

namespace fl {

const std::vector<NavGroup>& navMenu()
{
    static const std::vector<NavGroup> groups{
        {"n_udr", "Udregnere", {"udregnere"}},
        {"n_dc", "Kredsløb – jævnstrøm", {"kreds", "kredsguide"}},
        {"n_ac", "Kredsløb – vekselstrøm", {"kredsac", "kredsguideac"}},
        {"n_tools", "Værktøjer", {"trafo", "trefase", "motor", "komp", "kabel", "ac", "res", "acdemo"}},
        {"n_dim", "Dimensionering", {"sf1", "sf3", "ikmax", "ikmin"}},
        {"n_ov", "Øv dig", {"opgaver", "ovelser", "tekstopgaver", "eksamen", "statistik", "opgaveark", "formelkort"}},
        {"n_help", "Hjælp og overblik", {"finder", "ordliste", "install", "insttest", "minform", "minedata"}},
        {"n_small", "Småværktøjer", {"calc", "enheder", "farve", "energi", "tri", "vec"}},
    };
    return groups;
}

const std::vector<SearchEntry>& searchIndex()
{
    static const std::vector<SearchEntry> entries{
        {"kreds", "Tegn et kredsløb – jævnstrøm",
         "tegn diagram kredsløb strømkreds serie parallel blandet jævnstrøm dc modstand"},
        {"kredsguide", "Kredsløb – fremgangsmåde, jævnstrøm",
         "fremgangsmåde formler rækkefølge kredsløb vejledning hvordan hvorfor jævnstrøm dc"},
        {"kredsac", "Tegn et kredsløb – vekselstrøm",
         "tegn diagram kredsløb strømkreds serie parallel blandet vekselstrøm ac spole kondensator impedans"},
        {"kredsguideac", "Kredsløb – fremgangsmåde, vekselstrøm",
         "fremgangsmåde formler rækkefølge kredsløb vejledning hvordan hvorfor vekselstrøm ac spole kondensator"},
        {"opgaver", "Opgaver fra læreren", "opgaver lærer aflevering klasse lektie"},
        {"ovelser", "Øvelser", "øvelse øvelser opgaver træning eksamen quiz test"},
        {"trafo", "Transformer", "transformer omsætningsforhold vindinger formelhjul primær sekundær"},
        {"trefase", "Trefaset (stjerne / trekant)",
         "trefaset 3-faset stjerne trekant y delta netspænding fasespænding fejl"},
        {"komp", "Kompensering", "kompensering faseforbedring kondensator cos phi"},
        {"kabel", "Kabeldimensionering", "kabel tværsnit spændingsfald dimensionering ledning"},
        {"sf1", "Spændingsfald 1-faset",
         "spændingsfald 1-faset enfaset fase nul kabel reaktans modstand pr km nkt dimensionering procent"},
        {"sf3", "Spændingsfald 3-faset",
         "spændingsfald 3-faset trefaset kabel reaktans modstand pr km nkt dimensionering procent"},
        {"ikmax", "Ik max (kortslutningsstrøm)",
         "ik max kortslutningsstrøm største gruppetavle kabelskab stikledning brydeevne impedans fr"},
        {"ikmin", "Ik min (kortslutningsstrøm)",
         "ik min kortslutningsstrøm mindste gruppetavle brugsgenstand stikledning gruppeledning udløsning "
         "automatsikring fr"},
        {"calc", "Lommeregner", "lommeregner regne"},
        {"ac", "Vekselstrømskreds (R, L, C i serie)", "vekselspænding rlc spole kondensator impedans serie"},
        {"res", "Modstande i serie / parallel", "modstand serie parallel forbindelse"},
        {"tri", "Retvinklet trekant", "retvinklet trekant trigonometri"},
        {"vec", "Læg vektorer sammen", "vektor sum komposant"},
        {"hjem", "Forside", "forside start hjem"},
        {"eksamen", "Eksamen", "eksamen prøve test tid point"},
        {"udregnere", "Udregnere – vælg emne",
         "udregnere udregner beregner alle formler emner jævnstrøm vekselstrøm serie parallel blandet trefaset motor "
         "energi matematik"},
        {"finder", "Formelfinder",
         "formelfinder find formel emne emner oversigt jævnstrøm vekselstrøm serie parallel blandet trefaset motor"},
        {"ordliste", "Ordliste", "ordliste begreber forklaring betydning"},
        {"minform", "Min formelsamling (PDF)", "formelsamling pdf udskriv egne formler"},
        {"acdemo", "Vekselstrøm – interaktiv", "demo interaktiv skyder sinus visor resonans vekselstrøm"},
        {"enheder", "Enhedsomregner", "enheder omregn præfiks kwh joule mm2 diameter grader radianer"},
        {"farve", "Modstandens farvekode", "farvekode modstand farver ringe"},
        {"energi", "Energi og pris", "energi pris kwh forbrug besparelse tilbagebetaling"},
        {"motor", "Motor (mærkeplade)",
         "motor mærkeplade asynkronmotor omdrejningstal slip moment startstrøm stjerne trekant start virkningsgrad"},
        {"statistik", "Statistik", "statistik resultater svage emner fremskridt point"},
        {"opgaveark", "Opgaveark (PDF)", "opgaveark udskriv pdf opgaver papir facit lektier"},
        {"formelkort", "Formelkort", "formelkort flashcards huske lære udenad kort gentagelse"},
        {"insttest", "Test af installation",
         "test verifikation afprøvning installationstester isolationstest isolationsmodstand kontinuitet rcd "
         "fejlstrømsafbryder hpfi jordsløjfe sløjfeimpedans overgangsmodstand jordmodstand polaritet fasefølge "
         "spændingsfald metrel"},
        {"install", "Installation: farver, IP og symboler",
         "installation ledningsfarver farver ledere fase nul jord pe pen grøn gul ip ipkode kapslingsklasse "
         "tæthedsklasse vand støv symboler el-symboler diagram badeværelse"},
        {"tekstopgaver", "Tekstopgaver", "tekstopgaver opgaver tekst flere trin prøve eksamen delopgaver"},
        {"laast", "Slået fra af din lærer", ""},
        {"minedata", "Gem og hent mine data",
         "gem hent data backup sikkerhedskopi fil statistik formelkort flyt computer"},
    };
    return entries;
}

}  // namespace fl
