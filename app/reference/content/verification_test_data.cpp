/*
 * Holds the Danish texts for testing a new electrical installation as one constant table, one
 * entry per test, and hands out a reference to it. Most of the text is literal. The voltage-drop
 * entry is instead put together from the limits in kPublicSupplyDrop, which pass through two small
 * formatters as a percentage and as volts at 230 V. The table is built inside the accessor on its
 * first call, and later calls return the same object, so nothing is formatted twice. Readers find
 * an entry by its id or walk the table in order, which makes both the ids and the order part of
 * what callers see.
 */
#include "reference/content/verification_tests.h"

#include "core/format.h"
#include "core/installation_limits.h"
#include "core/strings.h"

namespace fl {

namespace {

// The texts are fixed Danish content, built once: the voltage-drop limits go in with a decimal
// comma whatever the display setting, not by the display's formatters.
std::string percent(double p)
{
    // The number is written with at most three decimals and a point, and the point is then swapped
    // for a comma. A limit of 3 has no point, so the swap changes nothing and the result is "3 %";
    // 2.5 would become "2,5 %". The unit is added after the swap, so the replacement touches
    // nothing but the number. The result goes straight into the middle of sentences, so it carries
    // the space before the sign but none after it.
    return app::replaceAll(app::plainDecimal(p, 3), ".", ",") + " %";
}

// Turns a drop in percent into the volts lost on a 230 V supply, written in the same way as the
// percentage. The requirement text of the voltage-drop entry shows both forms side by side. Since
// both come from the same limit, a changed limit moves the percentage and the volts together, and
// the two cannot disagree.
std::string voltsAt230(double p)
{
    // p is a double, so the division keeps its fraction: for lighting 230 * 3 / 100 = 6.9, written
    // "6,9 V", and for other circuits 230 * 5 / 100 = 11.5, written "11,5 V". The 230 is also
    // spelled out in the sentence that uses these values, so another nominal voltage means
    // changing the text as well as the sum.
    return app::replaceAll(app::plainDecimal(230 * p / 100, 3), ".", ",") + " V";
}

}  // namespace

// Built on the first call; the two tests on a dead installation come first.
const std::vector<InstallTest>& verificationTests()
{
    // Entries are filled by position in the member order of InstallTest. Nearly all members are
    // strings, so two swapped texts still compile and merely show up under the wrong heading.
    // Adjacent literals without a comma are joined into one text, and a comma lost between two
    // steps therefore merges them and makes the list one shorter. In the voltage-drop entry the
    // limits are formatted in, while limits elsewhere are plain text: 50 / 0,03 = 1667 Ω stands
    // both in the requirement and in the short limit of "re", and both must be edited together.
    static const std::vector<InstallTest> tests = {
        {
            "pe",
            "Beskyttelsesledernes og udligningens forbindelse",
            "6.4.3.2",
            "Spændingsløs",
            "Fra jordklemmen i tavlen til beskyttelseslederen (PE) i alle tilslutningssteder – stikkontakter, udtag "
            "og lampeudtag – og til alle udsatte ledende dele (metalkapslinger, ovne, elradiatorer) samt til den "
            "beskyttende potentialudligning (vand- og gasrør, armering og metalkonstruktioner).",
            "Beskyttelseslederen redder liv ved en fejl: fejlstrømmen skal have en lav modstand hjem til tavlen, så "
            "sikringen eller fejlstrømsafbryderen kobler fra. Prøven viser, at PE er ført igennem og tilsluttet alle "
            "steder – en løs skrue i en samledåse kan ikke ses udefra.",
            "Modstanden skal være lav, typisk under 1 Ω til et almindeligt udtag. Instrumentet sættes op med en "
            "grænse på 2 Ω (vejledningens værdi); en lang kabelvej må give lidt mere, men en værdi på flere ohm "
            "eller ∞ betyder, at PE er brudt eller ikke tilsluttet.",
            "En lav værdi (få tiendedele ohm) = PE er hel. Ændrer værdien sig, når kablet flyttes = en løs "
            "forbindelse. Viser instrumentet ∞ eller OL = PE mangler, og installationen må ikke tages i brug.",
            {
                "Gør installationen spændingsløs, og sikr mod genindkobling (afbryd hovedafbryderen, lås eller mærk).",
                "Vælg kontinuitetsmåling (lav ohm, på Metrel: Single test → R LOW → R200). Prøvestrømmen skal være "
                "mindst 200 mA.",
                "Sæt prøvepindene sammen og nulstil (kalibrer), så prøveledningernes egen modstand trækkes fra. "
                "Symbolet skal skifte til et grønt flueben.",
                "Sæt den ene prøvepind på jordklemmen i tavlen og den anden på beskyttelseslederen i "
                "tilslutningsstedet eller på den metalliske del. En lang måleledning (tromle) er praktisk.",
                "Tryk på testknappen, aflæs modstanden, og notér den i rapporten for hvert sted.",
                "Gentag for alle tilslutningssteder, alle udsatte ledende dele og alle udligningsforbindelser.",
            },
            "Mål altid fra det samme punkt (jordklemmen i tavlen), så værdierne kan sammenlignes – og på den blanke "
            "PE-klemme, ikke på en malet flade.",
            "Lav – brøkdele af en ohm (instrumentgrænse 2 Ω)",
        },
        {
            "iso",
            "Isolationsmodstand",
            "6.4.3.3 og 6.4.3.4 (SELV, PELV og separate strømkredse)",
            "Spændingsløs",
            "Mellem de spændingsførende ledere (fase og nul, kortsluttet med en blæksprutte – et kortslutningssæt) "
            "og beskyttelseslederen, gruppe for gruppe fra tavlen. SELV-, PELV- og separate strømkredse måles også "
            "mod de andre kredse.",
            "Beskadiget isolation – et klemt kabel, en skrue gennem kablet, fugt i en dåse, gamle gummikabler – "
            "giver krybestrømme, der kan udløse fejlstrømsafbryderen, give varme, stød eller brand. Prøven lægger en "
            "høj jævnspænding på og måler, hvor lidt strøm der slipper igennem.",
            "Testspænding og mindste tilladte isolationsmodstand: SELV og PELV: 250 V og 0,5 MΩ. Kredse til og med "
            "500 V samt FELV: 500 V og 1 MΩ. Kredse over 500 V: 1000 V og 1 MΩ. I praksis viser en sund ny "
            "installation mange hundrede MΩ eller \">999 MΩ\".",
            "En meget høj værdi = god isolation. Tæt på grænsen = fugt eller begyndende skade. Under grænsen = en "
            "fejl, der skal udbedres, før installationen tages i brug. Falder værdien, mens prøven kører = ofte fugt.",
            {
                "Spændingsløs installation, sikret mod genindkobling. Afbryd eller fjern følsomt udstyr: dæmpere, "
                "elektronik, overspændingsbeskyttelse, lysstyring og apparater med nulfilter – de kan tage skade af "
                "testspændingen eller give en falsk lav værdi.",
                "Kortslut fase og nul i gruppen med blæksprutten (eller mål L–PE og N–PE hver for sig).",
                "Vælg isolationstest (på Metrel: Single test → R ISO → R ISO). Sæt testspændingen efter tabellen "
                "(normalt 500 V) og grænsen (normalt 1 MΩ). Vælg, hvilke prøvepinde du bruger.",
                "Sæt prøvepindene på jordklemmen i tavlen og på den gruppe, der skal testes – på afgangssiden af "
                "gruppens sikring, ikke på tilgangen.",
                "Hold testknappen inde, til værdien står stille (instrumentet lader først kablet op). Aflæs og notér.",
                "Gentag for alle grupper samt SELV-, PELV- og separate kredse. Aflad kablet bagefter – instrumentet "
                "gør det normalt selv.",
            },
            "Rør ikke ved lederne under prøven – der ligger 500 V på. En lang gruppe med meget kabel kan vise en "
            "lavere værdi end en kort; det er normalt, så længe den holder sig over grænsen.",
            "≥ 1 MΩ ved 500 V · SELV/PELV ≥ 0,5 MΩ ved 250 V",
        },
        {
            "pol",
            "Polaritetsprøve",
            "6.4.3.6",
            "Med spænding",
            "I alle tilslutningssteder: stikkontakter, udtag, afbrydere, lampeudtag og fatninger.",
            "Afbrydere, sikringer og enpolede beskyttelsesanordninger skal sidde i fasen, ikke i nullen – ellers er "
            "en lampe, der er slukket, stadig spændingsførende. I en fatning med skruegevind skal fasen være på "
            "midterkontakten, så det gevind, man kan røre ved, er nul. Byttet fase og nul er en af de hyppigste fejl "
            "i nye installationer.",
            "Fase og nul skal sidde, som tegningen og reglerne foreskriver, i alle udtag. Spændingen L–N og L–PE "
            "skal være ca. 230 V, N–PE tæt på 0 V.",
            "Tre rigtige spændinger og rigtig polaritet = i orden. 230 V mellem N og PE og 0 V mellem L og PE = fase "
            "og nul er byttet. 0 V mellem L og PE, men 230 V mellem L og N = PE mangler i det udtag.",
            {
                "Slå spændingen til på de grupper, der skal prøves.",
                "Vælg spændingsmåling (på Metrel: Single test → U, System = 1-phase, vælg jordingssystem). "
                "Grænseværdierne betyder ikke noget her; de bruges ved spændingsfaldstesten.",
                "Brug stikproppen, der følger med testeren, i stikkontakter. Ellers prøvepindene på fase, nul og "
                "jord.",
                "Tryk på testknappen, og aflæs de tre spændinger og polaritetsmeldingen.",
                "Afbrydere: afbryd, og tjek at fasen er væk ved lampeudtaget. Fatninger: fasen skal være på "
                "midterkontakten.",
                "Notér \"kontrolleret\" eller værdierne for hvert sted i rapporten.",
            },
            "En topolet spændingsprøver kan kontrollere polariteten, men installationstesteren viser alle tre "
            "spændinger på én gang og melder fejlen i ord.",
            "Fase og nul rigtigt alle steder · L–N ≈ 230 V",
        },
        {
            "rcd",
            "Fejlstrømsafbryder (RCD-test)",
            "6.4.3.7",
            "Med spænding",
            "Alle fejlstrømsafbrydere (RCD) i tavlen – også kombinerede afbrydere (RCBO) og fejlstrømsafbrydere i "
            "stikkontakter eller apparater.",
            "Fejlstrømsafbryderen (RCD, HPFI/HFI) sammenligner strømmen ud i fasen med strømmen tilbage i nullen og "
            "kobler fra i løbet af millisekunder, når der løber strøm til jord – gennem et menneske. Prøven viser, "
            "at den udløser ved sin mærkeudløserstrøm og hurtigt nok. En afbryder, der ikke er prøvet i årevis, kan "
            "sidde fast.",
            "Udløsetid ved mærkeudløserstrømmen IΔn: højst 300 ms (0,3 s) for en almindelig RCD (type G); ved 5 · "
            "IΔn højst 40 ms. Selektiv RCD (S): 130–500 ms ved IΔn. Ved ½ · IΔn må den ikke udløse. "
            "Mærkeudløserstrøm: 30 mA til beskyttelse af personer (stikkontakter, badeværelse), 300 mA til "
            "brandbeskyttelse.",
            "Udløser inden for tiderne og ikke ved ½ · IΔn = i orden. For langsom eller slet ingen udløsning = den "
            "skal udskiftes. Udløser allerede ved ½ · IΔn = der er i forvejen fejlstrøm i installationen (fugt, "
            "mange apparater med filtre), som skal findes.",
            {
                "Slå spændingen til. Advar brugerne: testen afbryder strømmen på gruppen flere gange.",
                "Vælg RCD-test, gerne den automatiske sekvens (på Metrel: Single test → RCD → RCD Auto).",
                "Indstil: Anvendelse = fastmonteret, Type = RCD'ens type (AC, A eller B – står på afbryderen), IΔn = "
                "mærkeudløserstrømmen (fx 30 mA), Selektivitet = G (S for en selektiv RCD).",
                "Sæt prøvepindene på RCD'en: sort på en fase og blå på N på afgangssiden, grøn på N på tilgangssiden "
                "(eller på PE). Nogle fabrikanter fraråder magnetprober på klemmerne.",
                "Tryk på testknappen. RCD'en udløser; slå den til igen hver gang, instrumentet beder om det, til "
                "sekvensen er færdig.",
                "Notér udløsetiderne (ved ½, 1 og 5 gange IΔn, begge polariteter) og evt. den målte udløsestrøm "
                "(rampe) i rapporten. Tryk til sidst på RCD'ens egen testknap.",
            },
            "Type AC mærker kun vekselfejlstrøm, type A også pulserende jævnstrøm (frekvensomformere, ladere, "
            "induktionskogeplader) og type B også glat jævnstrøm (ladestandere til elbiler, solceller). Stil "
            "testeren på den rigtige type, ellers bliver resultatet forkert.",
            "≤ 300 ms ved IΔn · ≤ 40 ms ved 5 · IΔn · ikke ved ½ · IΔn",
        },
        {
            "re",
            "Overgangsmodstand til jord med hjælpeelektroder",
            "6.4.3.7.2",
            "Spændingsløs jordleder",
            "TT-anlæg med egen jordelektrode (jordspyd) og plads til to hjælpeelektroder – typisk på landet og i "
            "parcelhuse med have. I byen, hvor der ikke er jord at slå spyd i, måles jordsløjfeimpedansen i stedet.",
            "I et TT-anlæg løber fejlstrømmen tilbage gennem jorden, og fejlstrømsafbryderen skal koble fra. "
            "Overgangsmodstanden til jord bestemmer berøringsspændingen, før den udløser: U = R<sub>e</sub> · IΔn, "
            "og den må ikke overstige 50 V (25 V i særlige områder som landbrug og udendørs).",
            "R<sub>e</sub> ≤ U<sub>L</sub> / IΔn. Med 30 mA: 50 / 0,03 = 1667 Ω. Med 300 mA: 50 / 0,3 = 167 Ω. Med "
            "25 V som grænse: 833 Ω henholdsvis 83 Ω. I praksis stræber man efter langt lavere værdier (under 100 "
            "Ω), fordi jordmodstanden stiger i tørke og frost.",
            "Under grænsen = i orden, og under 100 Ω = god jord. Over grænsen = elektroden skal forbedres (længere "
            "eller flere spyd, bedre jord), eller fejlstrømsafbryderen skal have en lavere IΔn. Tre målinger, der er "
            "meget forskellige = hjælpeelektroderne står for tæt eller i dårlig jord og skal flyttes.",
            {
                "Frakobl jordlederen fra jordklemmen i tavlen, så du måler på selve jordelektroden og ikke på hele "
                "installationen (vandrør mv.). Installationen er uden jord imens – hold spændingen afbrudt.",
                "Vælg jordmåling med tre ledere (på Metrel: Single test → Jord → 3W jord).",
                "Sæt den første hjælpeelektrode (spændingselektroden) ca. 20 m fra jordelektroden, og forbind den "
                "grønne ledning. Sæt den anden (strømelektroden) yderligere 20 m væk, og forbind den sorte. Den blå "
                "ledning sættes på den frakoblede jordleder.",
                "Tryk på testknappen og aflæs.",
                "Flyt den midterste hjælpeelektrode 2 m frem, mål igen, og 2 m tilbage den anden vej, mål igen. Er "
                "de tre værdier stort set ens, er målingen troværdig; brug gennemsnittet i rapporten.",
                "Beregn grænsen ud fra RCD'ens mærkeudløserstrøm (R<sub>e</sub> = U<sub>L</sub> / IΔn), sammenlign, "
                "notér – og husk at montere jordlederen igen!",
            },
            "Spyd og hjælpeelektroder skal i fugtig jord, ikke i grus eller sand. Mål ikke lige efter regn, når du "
            "vil kende den dårligste værdi – den kommer i tørke.",
            "R<sub>e</sub> ≤ U<sub>L</sub> / IΔn · 1667 Ω ved 30 mA, 167 Ω ved 300 mA",
        },
        {
            "zs",
            "Jordsløjfeimpedans (uden hjælpeelektroder)",
            "6.4.3.7.2 og 6.4.3.7.3",
            "Med spænding",
            "TN-anlæg (jord fra forsyningens nul, TN-C-S) og TT-anlæg, hvor hjælpeelektroder ikke kan sættes i "
            "praksis (byer, lejligheder, asfalt).",
            "Jordsløjfeimpedansen er den samlede impedans i fejlsløjfen fra transformeren gennem fasen ud til fejlen "
            "og tilbage gennem PE eller jord. Den bestemmer fejlstrømmen, I<sub>fejl</sub> = U<sub>0</sub> / "
            "Z<sub>s</sub>, og dermed om sikringen eller fejlstrømsafbryderen kobler hurtigt nok fra.",
            "Beskyttelsen skal udløse inden for den krævede tid: Z<sub>s</sub> ≤ U<sub>0</sub> / I<sub>a</sub>, hvor "
            "I<sub>a</sub> er den strøm, der får beskyttelsesudstyret til at udløse i tide (for en RCD er "
            "I<sub>a</sub> = IΔn, så grænsen bliver 230 / 0,03 ≈ 7,7 kΩ; for en 13 A automatsikring type C ca. 130 "
            "A, så Z<sub>s</sub> ≤ 1,77 Ω). Instrumentet regner selv grænsen ud, når type og IΔn er indtastet.",
            "Under grænsen med god margin = i orden. Tæt på eller over grænsen = for langt eller for tyndt kabel, "
            "dårlig jordforbindelse eller løse samlinger. På grupper med fejlstrømsafbryder måler instrumentet med "
            "en lille strøm, så afbryderen ikke udløser (\"Zs RCD\").",
            {
                "Vælg sløjfeimpedans med RCD-venlig måling (på Metrel: Single test → Z LOOP → Zs RCD).",
                "Indstil: beskyttelse = TT eller TN, Isc-faktor = 1, Type = RCD'ens type, IΔn = mærkeudløserstrømmen "
                "på den største RCD i installationen, Selektivitet = G (medmindre den er selektiv).",
                "Afbryd grupperne og RCD'erne. Sæt sort på en fase på tilgangssiden af RCD'en, blå på nul, og grøn "
                "på jordlederen – ved TT demonteret fra jordklemmen, så du måler den rene sløjfe.",
                "Tryk på testknappen. Instrumentet viser Z<sub>s</sub>, den forventede fejlstrøm og om grænsen er "
                "overholdt.",
                "Notér resultatet i rapporten, og montér jordlederen igen.",
                "Supplér gerne med en måling i det fjerneste udtag på hver gruppe (Z<sub>s</sub> stiger med "
                "kabellængden).",
            },
            "Z<sub>s</sub> måles med spænding på – en af de få prøver på spændingsførende dele. Brug instrumentets "
            "sikrede prøveledninger, og hold fingrene bag fingerskjoldene.",
            "Z<sub>s</sub> ≤ U<sub>0</sub> / I<sub>a</sub> · instrumentet viser grænsen",
        },
        {
            "faser",
            "Fasefølge",
            "6.4.3.9",
            "Med spænding",
            "I tavlen og ud til alle flerfasede tilslutningssteder: CEE-udtag, motorer, komfurudtag og andre "
            "trefasede brugsgenstande.",
            "Trefasede motorer drejer den vej, fasefølgen bestemmer. To byttede faser får en pumpe, ventilator eller "
            "kompressor til at køre baglæns og kan ødelægge maskiner, så fasefølgen skal være den samme "
            "(højredrejende, L1-L2-L3) fra tavlen ud til hvert udtag.",
            "Samme rotationsretning (\"højre\"/\"1.2.3\") overalt i installationen.",
            "Samme retning overalt = i orden. Modsat retning i ét udtag = to faser er byttet i den gruppe; find "
            "stedet, og byt dem tilbage.",
            {
                "Slå spændingen til.",
                "Vælg spændingsmåling med trefaset system (på Metrel: Single test → U, System = 3-phase, vælg "
                "jordingssystem).",
                "Sæt prøvepindene på L1, L2 og L3 i tavlen, og tryk på testknappen. Aflæs rotationsretningen.",
                "Gentag i alle CEE-udtag og ved alle trefasede brugsgenstande. Retningen skal være den samme som i "
                "tavlen.",
                "Notér \"kontrolleret\" i rapporten.",
            },
            "En enkel fasefølgeindikator kan også bruges. Mærk L1, L2 og L3 i udtagene, så den næste elektriker ikke "
            "bytter dem.",
            "Samme rotationsretning overalt",
        },
        {
            "fald",
            "Spændingsfald",
            "6.4.3.11",
            "Med spænding (eller beregning)",
            "I installationen fra tilslutningsstedet (kabelskab eller måler) ud til stikkontakter og "
            "tilslutningssteder – især de fjerneste på lange grupper.",
            "Spændingen falder langs kablerne, mens der løber strøm. Et for stort fald giver svagere lys, får "
            "motorer til at trække mere strøm og blive varme og kan få udstyr til at svigte. Derfor begrænser "
            "reglerne, hvor meget spænding der må gå tabt fra tilslutningsstedet til brugsstedet.",
            "Højst " + percent(kPublicSupplyDrop.lighting) + " for belysning og højst " +
                percent(kPublicSupplyDrop.other) + " for andre grupper (Tabel G.52.1) – ved 230 V altså " +
                voltsAt230(kPublicSupplyDrop.lighting) + " henholdsvis " + voltsAt230(kPublicSupplyDrop.other) + ".",
            "Under grænsen = i orden. Over grænsen = kablet skal have et større tværsnit, eller gruppen skal deles. "
            "Et stort fald ved en lille belastning = tegn på en dårlig samling.",
            {
                "Vælg spændingsmåling (på Metrel: Single test → U). Indstil System til 1 eller 3 faser, grænse i %, "
                "jordingssystem og nominel spænding 230 V. Sæt grænsen til " +
                    percent(kPublicSupplyDrop.lighting) + " (lys) eller " + percent(kPublicSupplyDrop.other) +
                    " (andet).",
                "Mål spændingen ved tilslutningsstedet – ofte i kabelskabet eller ved måleren – mellem fase og nul "
                "(eller mellem faserne). Notér den.",
                "Mål spændingen i det fjerneste udtag på gruppen. Sæt instrumentets nominelle spænding til den "
                "værdi, du målte ved tilslutningsstedet (\"brugerdefineret\"), så viser det faldet i procent direkte.",
                "Mål enten med en kendt belastning tilsluttet (fx en varmeblæser) eller ubelastet – i så fald skal "
                "faldet ved den kendte belastning regnes ud bagefter.",
                "Alternativt beregnes spændingsfaldet ud fra kabeltype, længde og strøm (værktøjet "
                "Kabeldimensionering gør det).",
                "Notér målt eller beregnet fald og grænsen i rapporten.",
            },
            "Faldet skal regnes ved den strøm, gruppen er dimensioneret til – ikke ved den belastning, der "
            "tilfældigvis var på under målingen.",
            "≤ " + percent(kPublicSupplyDrop.lighting) + " belysning · ≤ " + percent(kPublicSupplyDrop.other) +
                " andre grupper",
        },
    };
    // The reference stays good until the program's static objects are destroyed, so callers may
    // keep references or pointers to single entries instead of copying the long strings. The table
    // is const and is not changed after it is built. The language also makes the first call build
    // it just once when several threads arrive together, and if building throws, the next call
    // starts over.
    return tests;
}

}  // namespace fl
