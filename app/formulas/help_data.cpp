// The help texts of the formula collection, in Danish, one entry per formula.
// Hints follow the order of each formula's quantities; numbers use the decimal comma
// and typed values are shown the way a user types them ("20m", "4,7k").
#include "formulas/help.h"

#include <initializer_list>
#include <utility>

namespace fl {
namespace {

// Text only: the table is constant data, with no code to build it.
struct HintText {
    // The quantity's symbol in plain form, as the formula spells it: "UB" and "rho", where the
    // text shown to the reader writes U<sub>B</sub> or names the resistivity. A symbol spelled
    // differently would no longer name a quantity of the formula.
    const char* symbol;
    // Long texts are split over several literals, which the language joins with nothing in
    // between. A piece that is continued therefore has to end with its own space, as the pieces
    // below do, or two words run together.
    const char* text;
};

// One formula's help as it is written in the table below. It holds pointers and a list only, so an
// entry costs no string objects until buildFormulaHelp copies the texts. That copying is what
// turns it into the FormulaHelp the rest of the program sees.
struct HelpText {
    // The key under which the help is later found, so it must equal the formula's id to the
    // letter: "S" is the apparent power of a transformer, and "s" would find nothing. If two
    // entries carried the same id, the later one in the table would replace the earlier, without
    // any message.
    const char* id;
    // When to use the formula, mostly with a worked example and a common mistake. The examples are
    // plain text that nothing here calculates, so a change to a formula or to a number in the text
    // means working the example through again by hand.
    const char* usage;
    // The list does not own its elements; it refers to an array the language creates along with
    // it. For the table below that array lasts as long as the table, which is the whole run of the
    // program. A HelpText filled with a braced list inside a function and returned from it would
    // be left pointing at an array that is gone.
    std::initializer_list<HintText> hints;
};

// The length of the array is taken from the entries, so a new formula needs only its own entry and
// no count to update. The order of the entries is for the reader, since the finished table is
// looked up by id; the order of the hints within an entry is kept and does matter. The result of
// the main form comes first among them, as with I, n, E, RI, Ry for cells. The examples can be
// checked against the formulas: for tfFD1, 400² / 160 + 400² / 320 = 1000 + 500 = 1500 W, which is
// also 1.5 * 400² / 160.
const HelpText entries[] = {
    // Direct current
    {"ohm",
     "Ohms lov er grundformlen i al el-lære. Den bruges, hver gang du kender to af størrelserne spænding, "
     "strøm og modstand og skal finde den tredje – fx hvor stor strøm en modstand trækker ved 230 V, eller "
     "hvilken modstand der skal til for at begrænse strømmen til 20 mA. Den gælder for ohmske komponenter "
     "(modstande, varmelegemer, glødetråde) i jævnstrøm og for effektværdier i vekselstrøm. I vekselstrøm "
     "med spoler og kondensatorer bruges impedansen Z i stedet for R.",
     {{"U",
       "Spændingen over komponenten – ikke nødvendigvis kildens spænding, hvis der sidder flere "
       "komponenter i serie. Måles i volt."},
      {"I",
       "Strømmen gennem komponenten. Den er den samme hele vejen rundt i en serieforbindelse. Måles i "
       "ampere; skriv fx 20m for 20 mA."},
      {"R", "Komponentens modstand i ohm. Skriv 4,7k for 4,7 kΩ."}}},
    {"power",
     "Effektloven giver sammenhængen mellem effekt, spænding og strøm: effekten er spændingen gange strømmen. "
     "Den bruges til at finde, hvor stor strøm et apparat trækker – en kogeplade på 2300 W ved 230 V trækker "
     "2300 / 230 = 10 A – og dermed hvilken sikring og hvilket kabel der skal til. Formlen gælder i "
     "jævnstrøm og for ohmske belastninger i vekselstrøm. Er der spoler eller kondensatorer i belastningen "
     "(motorer, forkoblinger), skal cos φ med, og U · I giver kun den tilsyneladende effekt S.",
     {{"P", "Effekten i watt – den står ofte på mærkepladen. Skriv 2k for 2000 W."},
      {"U", "Spændingen over apparatet i volt, fx 230 V i en almindelig stikkontakt."},
      {"I", "Strømmen gennem apparatet i ampere. Skriv 500m for 0,5 A."}}},
    {"powerR",
     "Bruges til at finde effekten, når strømmen og modstanden er kendt, men spændingen ikke er – typisk "
     "effekttabet i en ledning eller en modstand. Et kabel med 0,5 Ω ledningsmodstand, der fører 16 A, "
     "afsætter 16² · 0,5 = 128 W som varme. Husk, at strømmen står i anden potens: dobbelt strøm giver fire "
     "gange så stor effekt. Formlen kommer af P = U · I og U = I · R.",
     {{"P", "Effekten i watt, der afsættes i modstanden – oftest som varme."},
      {"I",
       "Strømmen gennem modstanden i ampere. Den står i anden potens, så 1 % fejl i strømmen giver "
       "ca. 2 % fejl i effekten."},
      {"R", "Modstanden i ohm, fx en ledningsmodstand på 0,5 Ω. Skriv 0,5 eller 500m."}}},
    {"powerU",
     "Bruges til at finde effekten, når spændingen og modstanden er kendt – fx effekten af et varmelegeme "
     "ved netspænding. Et varmelegeme på 26,45 Ω ved 230 V giver 230² / 26,45 = 2000 W. Spændingen står i "
     "anden potens: falder spændingen 10 %, falder effekten ca. 19 %. Brug modstanden ved driftstemperatur; en "
     "glødetråd har langt mindre modstand, når den er kold, end når den lyser.",
     {{"P", "Effekten i watt, der afsættes i modstanden."},
      {"U", "Spændingen over modstanden i volt – ikke nødvendigvis hele forsyningsspændingen."},
      {"R", "Modstanden i ohm, målt eller beregnet ved driftstemperatur. Skriv 4,7k for 4,7 kΩ."}}},
    {"par2",
     "Bruges til at finde den samlede modstand, når to modstande er parallelforbundet, fx to varmelegemer på "
     "samme gruppe. Formlen kan også skrives som produkt over sum: R<sub>t</sub> = R<sub>1</sub> · "
     "R<sub>2</sub> / (R<sub>1</sub> + R<sub>2</sub>). 100 Ω parallelt med 100 Ω giver 50 Ω. Den samlede "
     "modstand er altid mindre end den mindste af de to – er dit resultat større, er der regnet forkert.",
     {{"Rt", "Den samlede (resulterende) modstand i ohm – altid mindre end den mindste grenmodstand."},
      {"R1", "Modstanden i den første gren i ohm, fx 100 Ω."},
      {"R2", "Modstanden i den anden gren i ohm. Skriv 1k for 1000 Ω."}}},
    {"formod",
     "Bruges, når et voltmeter skal kunne måle en større spænding, end det er bygget til: en formodstand i "
     "serie tager resten af spændingen. Strømmen gennem formodstanden er den samme som gennem voltmeteret. "
     "Et voltmeter på 10 V med 10 kΩ indre modstand skal have (100 − 10) · 10 000 / 10 = 90 kΩ i serie for "
     "at kunne måle 100 V. Formodstanden skal kun tage U − U<sub>V</sub>, ikke hele spændingen.",
     {{"RF", "Formodstanden i ohm, der sættes i serie med voltmeteret."},
      {"U", "Den største spænding, der skal kunne måles – det nye måleområde i volt."},
      {"UV", "Voltmeterets eget måleområde i volt – den spænding, der giver fuldt udslag."},
      {"RV", "Voltmeterets indre modstand i ohm. Skriv 10k for 10 kΩ."}}},
    {"shunt",
     "Bruges, når et amperemeter skal kunne måle en større strøm end sit eget måleområde: en shunt – en lille "
     "modstand parallelt med instrumentet – leder resten af strømmen uden om. Shunten har den samme spænding "
     "over sig som amperemeteret. Et amperemeter på 1 A med 50 mV over sig skal have 0,05 / (10 − 1) ≈ "
     "5,6 mΩ parallelt for at kunne måle 10 A. Da shunten er så lille, kan dårlige samlinger give store "
     "målefejl.",
     {{"Rsh", "Shuntmodstanden i ohm – ofte kun nogle få milliohm."},
      {"I", "Den største strøm, der skal kunne måles – det nye måleområde i ampere."},
      {"IA", "Amperemeterets eget måleområde i ampere – strømmen ved fuldt udslag."},
      {"UA", "Spændingen over amperemeteret ved fuldt udslag i volt. Skriv 50m for 50 mV."}}},
    {"wire",
     "Bruges til at finde modstanden i en leder ud fra materiale, længde og tværsnit. Længden er den samlede "
     "lederlængde: i et enfaset kabel løber strømmen både ud og hjem, så et kabel på 25 m giver 50 m leder. "
     "50 m kobber på 1,5 mm² giver 0,0175 · 50 / 1,5 ≈ 0,58 Ω. Ledningsmodstanden bruges bagefter til at "
     "finde spændingsfaldet og effekttabet i kablet.",
     {{"RL", "Ledningsmodstanden i ohm for hele lederlængden."},
      {"rho", "Materialets resistivitet i Ω·mm²/m. Kobber: 0,0175; aluminium: ca. 0,028."},
      {"l", "Den samlede lederlængde i meter – oftest 2 · kabellængden (frem og tilbage)."},
      {"q", "Lederens tværsnitsareal i mm², fx 1,5 eller 2,5."}}},
    {"qd",
     "Bruges til at finde en leders tværsnitsareal, når diameteren er målt med skydelære eller "
     "mikrometerskrue – fx for at tjekke, om en leder er det, den er mærket som. En leder på 1,38 mm i "
     "diameter har π / 4 · 1,38² ≈ 1,5 mm². Mål på den blanke leder uden isolering, og husk, at diameteren "
     "står i anden potens. Ved en mangetrådet leder findes arealet af én tråd og ganges med antallet af "
     "tråde.",
     {{"q", "Tværsnitsarealet i mm² – sammenlign med standardtværsnittene 1,5 – 2,5 – 4 – 6 mm²."},
      {"d", "Lederens diameter i mm, målt uden isolering."}}},
    {"vd1",
     "Bruges til at finde spændingsfaldet i et kabel: strømmen gange ledningsmodstanden – Ohms lov brugt på "
     "kablet. Et kabel med 0,58 Ω samlet ledningsmodstand, der fører 10 A, giver et spændingsfald på 5,8 V, "
     "så der kun er ca. 224 V tilbage ved belastningen. R<sub>L</sub> skal være modstanden af hele "
     "lederlængden, frem og tilbage – ellers bliver spændingsfaldet kun det halve.",
     {{"dU", "Spændingsfaldet i kablet i volt – den spænding, der går tabt på vejen."},
      {"I", "Belastningsstrømmen gennem kablet i ampere."},
      {"RL", "Ledningsmodstanden i ohm for hele lederlængden, frem og tilbage."}}},
    {"vd2",
     "Bruges, når spændingen er målt både ved forsyningen og ved belastningen: forskellen er det, der tabes "
     "i kablet. Måler du 230 V i tavlen og 223 V ved stikkontakten under belastning, er spændingsfaldet 7 V. "
     "Begge målinger skal foretages, mens den samme belastning er tilsluttet – uden strøm er der intet "
     "spændingsfald at måle.",
     {{"dU", "Spændingsfaldet i kablet i volt – forskellen mellem de to målinger."},
      {"U", "Forsyningsspændingen i volt – målt ved tavlen eller kilden."},
      {"UB", "Spændingen ved belastningen i volt – målt, mens belastningen er tændt."}}},
    {"vd3",
     "Bruges til at udtrykke spændingsfaldet i procent af forsyningsspændingen, fordi grænserne i "
     "installationsreglerne er angivet sådan. Et spændingsfald på 9 V ved 230 V er 3,9 %. Formlen gør det "
     "muligt at sammenligne kabler ved forskellige spændinger og tjekke mod grænsen.",
     {{"dUp", "Spændingsfaldet i procent af forsyningsspændingen. Tommelfingerregel i opgaverne: højst 4 %."},
      {"dU", "Spændingsfaldet i volt, fundet med I · R<sub>L</sub> eller U − U<sub>B</sub>."},
      {"U", "Forsyningsspændingen i volt, fx 230 eller 400 V."}}},
    {"batt",
     "Bruges til at finde strømmen fra et batteri, når batteriets indre modstand skal regnes med. Den indre "
     "modstand sidder i serie med den ydre belastning, så EMK'en fordeler sig over dem begge. Et batteri med "
     "E = 12 V og R<sub>I</sub> = 0,1 Ω, der belastes med 2,9 Ω, giver 12 / (0,1 + 2,9) = 4 A. Glemmer du "
     "den indre modstand, bliver strømmen for stor.",
     {{"I", "Strømmen i kredsen i ampere – den samme gennem batteriet og belastningen."},
      {"E", "Batteriets elektromotoriske kraft (EMK) i volt – spændingen målt uden belastning."},
      {"RI", "Batteriets indre modstand i ohm, fra få milliohm til nogle ohm. Skriv 50m for 50 mΩ."},
      {"Ry", "Den ydre modstand – belastningen – i ohm."}}},
    {"battE",
     "Bruges til at dele batteriets EMK op i det, der kommer ud til klemmerne, og det, der tabes inde i "
     "batteriet. Et batteri med E = 12,6 V, hvor man under belastning kun måler 12,0 V på "
     "klemmerne, har et indre spændingsfald på 0,6 V. Jo større strømmen er, desto større bliver det "
     "indre spændingsfald – derfor "
     "falder klemmespændingen, når batteriet belastes hårdt, fx når en bil startes.",
     {{"E", "EMK'en i volt – spændingen på klemmerne, når batteriet ikke er belastet."},
      {"Uy", "Klemmespændingen i volt – spændingen på klemmerne, mens batteriet leverer strøm."},
      {"UI", "Spændingsfaldet over den indre modstand i volt: U<sub>I</sub> = I · R<sub>I</sub>."}}},
    {"ik",
     "Bruges til at finde den største strøm, et batteri kan levere: når klemmerne kortsluttes, er den ydre "
     "modstand nul, og kun den indre modstand begrænser strømmen. Et bilbatteri med E = 12 V og "
     "R<sub>I</sub> = 10 mΩ giver 12 / 0,01 = 1200 A. Derfor kan selv en lav spænding give brand og "
     "forbrændinger – en skruenøgle lagt over polerne kan blive glødende. Kortslutningsstrømmen bruges også "
     "til at kontrollere, at sikringen ved batteriet har brydeevne nok til at afbryde den.",
     {{"Ik", "Kortslutningsstrømmen i ampere – den største strøm, batteriet kan give."},
      {"E", "Batteriets EMK i volt, fx 12 V for et bilbatteri."},
      {"RI", "Batteriets indre modstand i ohm. Skriv 10m for 10 mΩ."}}},
    {"cells",
     "Bruges, når flere ens battericeller er forbundet i serie: både EMK'erne og de indre modstande lægges "
     "sammen, så de bliver n gange så store. Fire celler på 1,5 V med 0,2 Ω hver giver 6 V og 0,8 Ω; med en "
     "belastning på 5,2 Ω bliver strømmen 6 / (0,8 + 5,2) = 1 A. Husk at gange den indre modstand med n – "
     "ikke kun spændingen.",
     {{"I", "Strømmen i kredsen i ampere – den samme gennem alle cellerne."},
      {"n", "Antallet af ens celler i serie – et helt tal."},
      {"E", "EMK'en for én celle i volt, fx 1,5 V for en alkalisk celle eller 2 V for en blycelle."},
      {"RI", "Den indre modstand i én celle i ohm, fx 0,2 Ω. Skriv 200m for 200 mΩ."},
      {"Ry", "Belastningsmodstanden uden for batteriet i ohm."}}},
    // Transformer
    {"trU",
     "Bruges til at finde spændingen på den ene side af en transformer ud fra viklingernes vindingstal. "
     "Spændingerne forholder sig som vindingstallene: en transformer med 1150 vindinger på primærsiden og 60 "
     "på sekundærsiden transformerer 230 V ned til 12 V. Formlen gælder for den ideelle, ubelastede transformer; "
     "under "
     "belastning falder sekundærspændingen lidt på grund af tabene i viklingerne.",
     {{"U1", "Primærspændingen i volt – spændingen på den side, der tilsluttes nettet."},
      {"U2", "Sekundærspændingen i volt – spændingen på den side, hvor belastningen tilsluttes."},
      {"N1", "Antallet af vindinger på primærviklingen – et helt tal."},
      {"N2", "Antallet af vindinger på sekundærviklingen – et helt tal."}}},
    {"trI",
     "Bruges til at finde strømmen på den ene side af en transformer, når spændingerne er kendt. Effekten ind "
     "og ud er (næsten) den samme, så strømmen bliver størst på siden med den laveste spænding. En "
     "230/12 V-transformer, der leverer 5 A på sekundærsiden, trækker ca. 5 · 12 / 230 ≈ 0,26 A fra nettet. "
     "Byt ikke om: strømmene forholder sig omvendt som spændingerne.",
     {{"I1", "Primærstrømmen i ampere – den strøm, transformeren trækker fra nettet."},
      {"I2", "Sekundærstrømmen i ampere – den strøm, belastningen trækker."},
      {"U1", "Primærspændingen i volt, fx 230 V."},
      {"U2", "Sekundærspændingen i volt, fx 12 V for en halogentransformer."}}},
    {"trR",
     "Bruges til at angive transformerens omsætningsforhold: hvor mange gange primærspændingen er større "
     "end sekundærspændingen. En 400/230 V-transformer har u ≈ 1,74. Omsætningsforholdet er også forholdet "
     "mellem vindingstallene, N<sub>1</sub> / N<sub>2</sub>, og det omvendte forhold mellem strømmene. Er u "
     "mindre end 1, transformerer den spændingen op.",
     {{"u", "Omsætningsforholdet – et rent forholdstal uden enhed."},
      {"U1", "Primærspændingen i volt – på den side, der tilsluttes forsyningen."},
      {"U2", "Sekundærspændingen i volt – på den side, hvor belastningen sidder."}}},
    {"S",
     "Bruges til at finde den tilsyneladende effekt, som er det, en transformer dimensioneres efter. Den "
     "angives i VA og ikke i W, fordi transformeren skal kunne levere strømmen, uanset hvilken cos φ "
     "belastningen har. En transformer, der skal give 24 V og 5 A, skal være på mindst 24 · 5 = 120 VA. Vælg "
     "den næste standardstørrelse op – en for lille transformer bliver for varm.",
     {{"S", "Den tilsyneladende effekt i VA – transformerens mærkeeffekt."},
      {"U", "Spændingen i volt på den side af transformeren, der regnes på – fx sekundærspændingen 24 V."},
      {"I", "Strømmen i ampere på den samme side af transformeren som spændingen."}}},
    // AC voltage
    {"eff",
     "Bruges til at regne mellem effektværdien og maksimalværdien af en sinusformet vekselspænding. Et "
     "voltmeter viser effektværdien, men kurven når op på √2 ≈ 1,41 gange så meget. Nettets 230 V har en "
     "maksimalværdi på 230 · √2 ≈ 325 V – det er den, isolering og kondensatorer skal kunne tåle. "
     "Sammenhængen gælder kun for en ren sinus.",
     {{"Ueff", "Effektværdien i volt – den, et almindeligt voltmeter viser, fx 230 V."},
      {"Umax", "Maksimalværdien i volt – toppen af sinuskurven, fx 325 V ved 230 V."}}},
    {"acT",
     "Bruges til at regne mellem periodetid og frekvens: jo højere frekvensen er, desto kortere tid tager én "
     "svingning. Ved 50 Hz er T = 1 / 50 = 0,02 s = 20 ms. På et oscilloskop aflæser du periodetiden og "
     "finder frekvensen med den samme formel. Tiden skal i sekunder – skriv 20m for 20 ms.",
     {{"T", "Periodetiden i sekunder – tiden for én hel svingning. Skriv 20m for 20 ms."},
      {"f", "Frekvensen i hertz – antallet af svingninger pr. sekund, 50 Hz i nettet."}}},
    {"acW",
     "Bruges til at finde vinkelfrekvensen ω, som indgår i reaktanserne X<sub>L</sub> = ω · L og "
     "X<sub>C</sub> = 1 / (ω · C). Ved 50 Hz er ω = 2 · π · 50 ≈ 314 rad/s. Vinkelfrekvensen måles i "
     "radianer pr. sekund og må ikke forveksles med frekvensen i hertz – de to adskiller sig med en faktor "
     "2 · π.",
     {{"omega", "Vinkelfrekvensen i rad/s – ca. 314 ved 50 Hz."}, {"f", "Frekvensen i hertz – 50 Hz i nettet."}}},
    {"acSS",
     "Bruges til at finde spids-spids-værdien – afstanden fra bund til top på kurven – som man typisk "
     "aflæser på et oscilloskop. Spids-spids er to gange maksimalværdien: nettets 230 V har U<sub>max</sub> "
     "≈ 325 V og U<sub>ss</sub> ≈ 650 V. Vil du fra en aflæst spids-spids-værdi til effektværdien, så del "
     "med 2 og derefter med √2.",
     {{"Uss", "Spids-spids-værdien i volt – fra kurvens bund til dens top."},
      {"Umax", "Maksimalværdien i volt – fra nullinjen til toppen."}}},
    {"acMid",
     "Bruges til at finde middelværdien af en helbølgeensrettet (dobbeltensrettet) sinusspænding, fx "
     "efter en ensretterbro. Middelværdien er 2 / π ≈ 0,637 gange maksimalværdien: 325 V i top giver ca. "
     "207 V. Ved halvbølgeensretning med én diode mangler hver anden halvperiode, og middelværdien er kun "
     "U<sub>max</sub> / π ≈ 0,318 · U<sub>max</sub>. Over en hel periode er middelværdien af en ren sinus "
     "nul, så formlen gælder kun for den ensrettede kurve. Et drejespoleinstrument viser middelværdien.",
     {{"Umid",
       "Middelværdien af den helbølgeensrettede spænding i volt – ved halvbølgeensretning kun "
       "U<sub>max</sub> / π."},
      {"Umax", "Maksimalværdien i volt – toppen af kurven."}}},
    {"acForm",
     "Bruges til at regne fra middelværdi til effektværdi for en sinusformet spænding: formfaktoren er "
     "π / (2 · √2) ≈ 1,11. En middelværdi på 207 V svarer til en effektværdi på ca. 230 V. Billige "
     "multimetre måler middelværdien og ganger med 1,11 – ved forvrængede kurveformer, fx fra "
     "frekvensomformere, viser de derfor forkert. Brug et instrument, der måler den ægte effektværdi.",
     {{"Ueff", "Effektværdien i volt – den værdi, der bruges i effektberegninger."},
      {"Umid", "Middelværdien af den helbølgeensrettede sinusspænding i volt, fx efter en ensretterbro."}}},
    {"acInst",
     "Bruges til at finde øjebliksværdien – spændingen i netop ét øjeblik – ud fra stedet på sinuskurven. "
     "Med U<sub>max</sub> = 325 V og α = 30° er u = 325 · sin 30° = 162,5 V. Vinklen er stedet på kurven "
     "i grader og ikke en faseforskydning. Mellem 180° og 360° bliver øjebliksværdien negativ.",
     {{"u_t", "Øjebliksværdien i volt – den er negativ i anden halvperiode."},
      {"Umax", "Maksimalværdien i volt, fx 325 V for nettet."},
      {"alpha", "Vinklen på sinuskurven i grader, mellem 0° og 360°."}}},
    {"acVinkel",
     "Bruges til at finde, hvor langt sinuskurven er nået efter en bestemt tid. En hel periode er 360°, så "
     "ved 50 Hz er kurven efter 5 ms nået 360 · 50 · 0,005 = 90° – toppen. Tiden skal i sekunder; skriv 5m "
     "for 5 ms. Vinklen bruges bagefter til at finde øjebliksværdien med u = U<sub>max</sub> · sin α.",
     {{"alpha", "Vinklen på kurven i grader; over 360° er kurven i gang med en ny periode."},
      {"f", "Frekvensen i hertz, 50 Hz i nettet."},
      {"t_s", "Tiden fra kurvens start i sekunder. Skriv 5m for 5 ms."}}},
    // AC circuit
    {"XL",
     "Bruges til at finde en spoles modstand mod vekselstrøm, den induktive reaktans. Den vokser med "
     "frekvensen: ved jævnstrøm er den nul, og ved 50 Hz giver en spole på 0,1 H en reaktans på 2 · π · 50 "
     "· 0,1 ≈ 31,4 Ω. Induktansen skal regnes i henry – 9 mH skrives 9m. Spolens egen ohmske modstand er "
     "ikke med i X<sub>L</sub>.",
     {{"XL", "Den induktive reaktans i ohm – spolens modstand mod vekselstrøm."},
      {"f", "Frekvensen i hertz – 50 Hz i det danske net."},
      {"L", "Spolens induktans i henry. Skriv 9m for 9 mH."}}},
    {"XC",
     "Bruges til at finde en kondensators modstand mod vekselstrøm, den kapacitive reaktans. Den bliver "
     "mindre, jo højere frekvensen og jo større kapaciteten er; kondensatoren spærrer helt for jævnstrøm. En "
     "kondensator på 10 µF har ved 50 Hz en reaktans på 1 / (2 · π · 50 · 0,00001) ≈ 318 Ω. Den typiske "
     "fejl er at glemme at regne mikrofarad om til farad.",
     {{"XC", "Den kapacitive reaktans i ohm – kondensatorens modstand mod vekselstrøm."},
      {"f", "Frekvensen i hertz – 50 Hz i det danske net."},
      {"C", "Kapaciteten i farad. Skriv 10u eller 10µ for 10 µF."}}},
    {"ZRL",
     "Bruges til at finde impedansen af en modstand og en spole i serie. R og X<sub>L</sub> står vinkelret "
     "på hinanden i modstandstrekanten, så de skal kombineres med Pythagoras – de kan ikke bare "
     "lægges sammen. R = 30 Ω og X<sub>L</sub> = 40 Ω giver Z = √(30² + 40²) = 50 Ω – ikke 70 Ω. Impedansen "
     "bruges derefter i Ohms lov: I = U / Z.",
     {{"Z", "Impedansen – den samlede modstand mod vekselstrøm – i ohm."},
      {"R", "Den ohmske modstand i ohm – den del, der omsætter effekt til varme."},
      {"XL", "Spolens induktive reaktans i ohm, fundet med X<sub>L</sub> = 2 · π · f · L."}}},
    {"ZRC",
     "Bruges til at finde impedansen af en modstand og en kondensator i serie. Som ved spolen står R og "
     "X<sub>C</sub> vinkelret på hinanden, så de lægges geometrisk sammen (med Pythagoras). 120 Ω i serie med "
     "X<sub>C</sub> = 50 Ω giver Z = √(120² + 50²) = 130 Ω. Husk først at regne X<sub>C</sub> ud ved den "
     "frekvens, kredsen arbejder ved.",
     {{"Z", "Impedansen i ohm – den kan også findes som U / I, hvis strøm og spænding er målt."},
      {"R", "Den ohmske modstand i serie med kondensatoren i ohm."},
      {"XC", "Kondensatorens kapacitive reaktans i ohm, fundet med X<sub>C</sub> = 1 / (2 · π · f · C)."}}},
    {"ZRLC",
     "Bruges til at finde impedansen af en serieforbindelse af modstand, spole og kondensator. Spolens og "
     "kondensatorens reaktanser virker modsat hinanden, så de trækkes fra hinanden, før resultatet sættes "
     "ind i Pythagoras. R = 40 Ω, X<sub>L</sub> = 100 Ω og X<sub>C</sub> = 70 Ω giver Z = √(40² + 30²) = "
     "50 Ω. Er X<sub>L</sub> = X<sub>C</sub>, er kredsen i resonans, og Z = R.",
     {{"Z", "Impedansen i ohm – mindst lige så stor som R og lig med R ved resonans."},
      {"R", "Den samlede ohmske modstand i ohm."},
      {"XL", "Spolens induktive reaktans i ohm: X<sub>L</sub> = 2 · π · f · L."},
      {"XC", "Kondensatorens kapacitive reaktans i ohm: X<sub>C</sub> = 1 / (2 · π · f · C)."}}},
    {"Zcoil",
     "Bruges, når en spole har sin egen ohmske modstand (kobbertråden i viklingen) og sidder i serie med en "
     "modstand. Alle ohmske modstande lægges sammen til én, og den kombineres med X<sub>L</sub> ved "
     "Pythagoras. En spole med X<sub>L</sub> = 40 Ω og R<sub>L</sub> = 5 Ω i serie med 25 Ω giver "
     "Z = √(40² + 30²) = 50 Ω. Spolens egen modstand kan måles med et ohmmeter, fordi det måler med "
     "jævnstrøm.",
     {{"Z", "Kredsens samlede impedans i ohm – den kan også findes som U / I."},
      {"XL", "Spolens induktive reaktans i ohm, fundet ud fra induktansen og frekvensen."},
      {"R", "Den separate seriemodstand i ohm – uden spolens egen modstand."},
      {"RL", "Spolens egen ohmske modstand i ohm – den, et ohmmeter måler."}}},
    {"URL",
     "Bruges til at finde den samlede spænding over en modstand og en spole i serie. Spændingerne er ikke i "
     "fase, så de kan ikke bare lægges sammen: måler du 120 V over R og 160 V over spolen, er den samlede "
     "spænding √(120² + 160²) = 200 V og ikke 280 V. Det ser forkert ud på voltmeteret, men det er rigtigt "
     "– delspændingerne står vinkelret på hinanden i spændingstrekanten. Det gælder, forudsat at spolens egen "
     "modstand er lille – ellers brug formlen for spole med egen modstand.",
     {{"U", "Den samlede spænding over serieforbindelsen i volt."},
      {"UR", "Spændingen over den ohmske modstand i volt – den er i fase med strømmen."},
      {"UL",
       "Spændingen over spolen i volt, 90° foran strømmen – forudsat at spolens egen modstand er "
       "lille."}}},
    {"URC",
     "Bruges til at finde den samlede spænding over en modstand og en kondensator i serie. "
     "Kondensatorspændingen ligger 90° efter strømmen, mens modstandens spænding er i fase med den, så "
     "delspændingerne lægges geometrisk sammen (med Pythagoras). 180 V over R og 75 V over C giver √(180² + 75²) = "
     "195 V. Lægger du de målte delspændinger sammen, får du mere end den samlede spænding.",
     {{"U", "Den samlede spænding over serieforbindelsen i volt."},
      {"UR", "Spændingen over modstanden i volt – den er i fase med strømmen."},
      {"UC", "Spændingen over kondensatoren i volt – den ligger 90° efter strømmen."}}},
    {"URLC",
     "Bruges til at finde den samlede spænding i en RLC-serieforbindelse. Spolens og kondensatorens "
     "spændinger er modsat rettede og trækkes fra hinanden; forskellen lægges sammen med modstandens "
     "spænding ved Pythagoras. U<sub>R</sub> = 60 V, U<sub>L</sub> = 200 V og U<sub>C</sub> = 120 V giver "
     "U = √(60² + 80²) = 100 V. Delspændingerne over L og C kan altså blive større end "
     "forsyningsspændingen – især tæt på resonans.",
     {{"U", "Den samlede spænding i volt – forsyningsspændingen over hele serieforbindelsen."},
      {"UR", "Spændingen over modstanden i volt – i fase med strømmen."},
      {"UL",
       "Spændingen over spolen i volt, 90° foran strømmen – forudsat at spolens egen modstand er "
       "lille."},
      {"UC", "Spændingen over kondensatoren i volt – den ligger 90° efter strømmen."}}},
    {"ULX",
     "Bruges til at finde spændingen over en spole ud fra strømmen – Ohms lov med reaktansen i stedet for "
     "modstanden. En spole med X<sub>L</sub> = 31,4 Ω, der fører 2 A, har 62,8 V over sig. Det gælder kun "
     "den rene reaktans; har spolen en ohmsk modstand af betydning, er spændingen over hele spolen I gange "
     "spolens impedans.",
     {{"UL",
       "Spændingen over spolens reaktans i volt – den, et voltmeter over spolen viser, når spolens egen "
       "modstand er lille."},
      {"XL", "Spolens induktive reaktans i ohm, fx 31,4 Ω for 0,1 H ved 50 Hz."},
      {"I", "Strømmen gennem spolen i ampere – i en serieforbindelse den samme som i resten af kredsen."}}},
    {"UCX",
     "Bruges til at finde spændingen over en kondensator ud fra strømmen gennem den. En kondensator med "
     "X<sub>C</sub> = 318 Ω, der fører 0,5 A, har 159 V over sig. I en serieforbindelse med en spole kan "
     "kondensatorspændingen blive større end forsyningsspændingen. Kondensatorens mærkespænding skal være "
     "mindst den største spænding, den kan komme ud for: forsyningsspændingen, som den kan få fuldt ud ved "
     "indkobling, eller hvis en anden komponent svigter – eller den beregnede U<sub>C</sub>, når den er "
     "større.",
     {{"UC",
       "Spændingen over kondensatoren i volt. Mærkespændingen skal være mindst den største af denne og "
       "forsyningsspændingen."},
      {"XC", "Kondensatorens kapacitive reaktans i ohm, fx 318 Ω for 10 µF ved 50 Hz."},
      {"I", "Strømmen gennem kondensatoren i ampere. Skriv 500m for 0,5 A."}}},
    {"cosZ",
     "Bruges til at finde effektfaktoren ud fra modstandstrekanten: forholdet mellem den ohmske modstand og "
     "impedansen. En kreds med R = 40 Ω og Z = 50 Ω har cos φ = 0,8. cos φ ligger altid mellem 0 og 1; får "
     "du et tal over 1, har du byttet om på R og Z.",
     {{"cosphi", "Effektfaktoren cos φ – et tal mellem 0 og 1 uden enhed."},
      {"R", "Den ohmske modstand i ohm – den hosliggende katete i modstandstrekanten."},
      {"Z", "Impedansen i ohm – altid mindst lige så stor som R."}}},
    {"cosU",
     "Bruges til at finde effektfaktoren ud fra spændingstrekanten, når du har målt spændingen over den "
     "ohmske del og den samlede spænding. Er der 184 V over modstanden og 230 V i alt, er cos φ = 0,8. Det "
     "er en nem måde at finde cos φ på i en serieforbindelse med et voltmeter alene, forudsat at spolens "
     "egen modstand er lille – ellers brug formlen for spole med egen modstand. Pas på: spændingen over "
     "spolen må ikke stå i tælleren.",
     {{"cosphi", "Effektfaktoren – et tal mellem 0 og 1, fx 0,8."},
      {"UR", "Spændingen over den ohmske modstand i volt."},
      {"U", "Den samlede spænding over hele serieforbindelsen i volt."}}},
    {"cosP",
     "Bruges til at finde effektfaktoren ud fra effekttrekanten: hvor stor en del af den tilsyneladende "
     "effekt der er aktiv effekt. En motor, der optager 3,2 kW og 4 kVA, har cos φ = 0,8. P måles med et "
     "wattmeter, mens S er U · I. En lav cos φ betyder unødigt stor strøm i ledningerne for den samme "
     "nyttige effekt.",
     {{"cosphi", "Effektfaktoren – et tal mellem 0 og 1; for motorer typisk 0,8–0,9."},
      {"P", "Den aktive effekt i watt, fx målt med et wattmeter."},
      {"S", "Den tilsyneladende effekt i VA, fx U · I. Skriv 4k for 4 kVA."}}},
    {"phi",
     "Bruges til at finde faseforskydningsvinklen mellem spænding og strøm, når effektfaktoren er kendt. "
     "cos φ = 0,8 giver φ = cos⁻¹(0,8) ≈ 36,9°. Vinklen skal bruges til sin φ og tan φ, fx når den "
     "reaktive effekt skal beregnes. Står lommeregneren i radianer i stedet for grader, får du et helt "
     "forkert tal.",
     {{"phi", "Faseforskydningsvinklen i grader – mellem 0° og 90°."},
      {"cosphi", "Effektfaktoren – et tal mellem 0 og 1, fx 0,8."}}},
    {"Pac",
     "Bruges til at finde den aktive effekt i en enfaset vekselstrømskreds – den effekt, der faktisk "
     "omsættes til varme, lys eller mekanisk arbejde, og som elmåleren registrerer. En motor på 230 V, der "
     "trækker 5 A ved cos φ = 0,8, optager 230 · 5 · 0,8 = 920 W. Uden cos φ får du den tilsyneladende "
     "effekt i VA, som er større.",
     {{"P", "Den aktive effekt i watt – det, elmåleren registrerer."},
      {"U", "Spændingen i volt, fx 230 V."},
      {"I", "Strømmen i ampere, fx målt med et tangamperemeter."},
      {"cosphi", "Effektfaktoren – et tal mellem 0 og 1; for en ren modstand er den 1."}}},
    {"Qac",
     "Bruges til at finde den reaktive effekt – den effekt, der svinger frem og tilbage mellem nettet og "
     "spolers og kondensatorers felter uden at blive brugt. Ved 230 V, 5 A og φ = 36,9° er Q = 230 · 5 · "
     "sin 36,9° ≈ 690 VAr. Brug sin φ og ikke cos φ; kender du kun cos φ, så find vinklen først.",
     {{"Q", "Den reaktive effekt i VAr (voltampere reaktiv)."},
      {"U", "Spændingen i volt, fx 230 V."},
      {"I", "Strømmen i ampere – den samlede strøm til belastningen."},
      {"phi", "Faseforskydningsvinklen i grader, fx 36,9° for cos φ = 0,8."}}},
    {"SPQ",
     "Bruges til at finde den tilsyneladende effekt ud fra den aktive og den reaktive effekt – "
     "effekttrekanten. P og Q står vinkelret på hinanden, så 920 W og 690 VAr giver S = √(920² + 690²) = "
     "1150 VA og ikke 1610 VA. Formlen bruges også omvendt, fx til at finde den reaktive effekt, der skal "
     "kompenseres.",
     {{"S", "Den tilsyneladende effekt i VA – altid den største af de tre."},
      {"P", "Den aktive effekt i watt – den, der udfører arbejde."},
      {"Q", "Den reaktive effekt i VAr – den, kompensering skal gøre mindre."}}},
    {"QX",
     "Bruges til at finde den reaktive effekt i en spole eller en kondensator ud fra spændingen over den og "
     "dens reaktans. En kondensator med X<sub>C</sub> = 318 Ω på 230 V giver 230² / 318 ≈ 166 VAr. U skal "
     "være spændingen over selve komponenten og ikke over hele kredsen, hvis der sidder andre komponenter i "
     "serie.",
     {{"Q", "Den reaktive effekt i VAr for spolen eller kondensatoren."},
      {"U", "Spændingen over spolen eller kondensatoren i volt."},
      {"X", "Reaktansen i ohm – X<sub>L</sub> for en spole, X<sub>C</sub> for en kondensator."}}},
    {"QUI",
     "Bruges til at finde den reaktive effekt i en spole eller en kondensator ud fra spændingen over den og "
     "strømmen gennem den. Er der 160 V over spolen, og går der 4 A, er Q = 160 · 4 = 640 VAr. Det "
     "svarer til P = U · I, men med den reaktive spænding – bruger du den samlede spænding, får du S i stedet.",
     {{"Q", "Den reaktive effekt i VAr. Skriv 1,5k for 1500 VAr."},
      {"UL", "Spændingen over spolen eller kondensatoren i volt – ikke den samlede spænding."},
      {"I", "Strømmen gennem spolen eller kondensatoren i ampere."}}},
    {"pRL",
     "Bruges til at finde den samlede strøm, når en modstand og en spole er parallelforbundet. "
     "Grenstrømmene er forskudt 90° i forhold til hinanden, så de lægges geometrisk sammen (med Pythagoras): 3 A "
     "i modstanden og 4 A i spolen giver 5 A i tilledningen og ikke 7 A. Et tangamperemeter på tilledningen "
     "viser altså mindre end summen af grenstrømmene.",
     {{"I", "Den samlede strøm i tilledningen i ampere."},
      {"I_R", "Strømmen i modstanden i ampere: I<sub>R</sub> = U / R."},
      {"I_L", "Strømmen i spolen i ampere: I<sub>L</sub> = U / X<sub>L</sub>."}}},
    {"pRC",
     "Bruges til at finde den samlede strøm, når en modstand og en kondensator er parallelforbundet. "
     "Kondensatorstrømmen ligger 90° før spændingen, så grenstrømmene lægges geometrisk sammen (med Pythagoras). 12 "
     "A i "
     "modstanden og 5 A i kondensatoren giver √(12² + 5²) = 13 A. Summen af grenstrømmene er altså større "
     "end strømmen i tilledningen.",
     {{"I", "Den samlede strøm i tilledningen i ampere."},
      {"I_R", "Strømmen i modstanden i ampere: I<sub>R</sub> = U / R."},
      {"I_C", "Strømmen i kondensatoren i ampere: I<sub>C</sub> = U / X<sub>C</sub>."}}},
    {"pRLC",
     "Bruges ved parallelforbindelse af modstand, spole og kondensator – typisk en induktiv belastning med "
     "en kompenseringskondensator. Spole- og kondensatorstrømmen er modsat rettede og trækkes fra hinanden: "
     "8 A i R, 10 A i L og 4 A i C giver √(8² + 6²) = 10 A. Derfor nedsætter kompensering strømmen i "
     "tilledningen – kondensatoren leverer en del af spolens reaktive strøm.",
     {{"I", "Den samlede strøm i tilledningen i ampere."},
      {"I_R", "Strømmen i modstanden i ampere – den aktive strøm."},
      {"I_L",
       "Strømmen i spolen i ampere – ved kompensering normalt den største af I<sub>L</sub> og "
       "I<sub>C</sub>."},
      {"I_C", "Strømmen i kondensatoren i ampere – den trækkes fra spolens strøm."}}},
    {"pcos",
     "Bruges til at finde effektfaktoren i en parallelforbindelse ud fra strømtrekanten: forholdet mellem den "
     "aktive strøm og den samlede strøm. 8 A aktiv strøm ud af 10 A samlet giver cos φ = 0,8. Ved "
     "kompensering er den aktive strøm den samme før og efter; det er kun den samlede strøm, der bliver "
     "mindre, når cos φ forbedres.",
     {{"cosphi", "Effektfaktoren – et tal mellem 0 og 1, fx 0,8 før og 0,95 efter kompensering."},
      {"I_R", "Den aktive strøm – strømmen i den ohmske gren – i ampere."},
      {"I", "Den samlede strøm i tilledningen i ampere."}}},
    {"reson",
     "Bruges til at finde den frekvens, hvor X<sub>L</sub> og X<sub>C</sub> er lige store, så kredsen er i "
     "resonans. Det gælder både serie- og parallelkredse. En spole på 10 mH og en kondensator på 10 µF "
     "giver f = 1 / (2 · π · √(0,01 · 0,00001)) ≈ 503 Hz. Regn mH og µF om til henry og farad, og tag "
     "kvadratroden af produktet, før du ganger med 2 · π.",
     {{"f", "Resonansfrekvensen i hertz – her er X<sub>L</sub> = X<sub>C</sub>."},
      {"L", "Induktansen i henry. Skriv 10m for 10 mH."},
      {"C", "Kapaciteten i farad. Skriv 10u for 10 µF."}}},
    // Compensation
    {"kompQ",
     "Bruges til at finde, hvor meget reaktiv effekt kondensatorerne skal levere for at forbedre cos φ fra "
     "én værdi til en anden. En belastning på 10 kW med cos φ = 0,7, der skal op på 0,95, kræver "
     "Q<sub>C</sub> = 10 000 · (tan 45,6° − tan 18,2°) ≈ 6,9 kVAr. Sigt ikke efter cos φ = 1: det kræver "
     "langt flere kondensatorer og giver risiko for overkompensering, når belastningen falder.",
     {{"QC", "Den reaktive effekt i VAr, som kondensatorerne skal levere."},
      {"P", "Den aktive effekt i watt – den ændres ikke af kompenseringen."},
      {"cosphi1", "Effektfaktoren før kompensering – den, anlægget har nu, fx 0,7."},
      {"cosphi2", "Den ønskede effektfaktor efter kompensering, fx 0,95."}}},
    {"kompC",
     "Bruges til at finde den kapacitet, der skal til for at levere en bestemt reaktiv effekt ved "
     "kompensering. En kondensator, der skal give 2 kVAr ved 400 V og 50 Hz, skal være på 2000 / (2 · π · "
     "50 · 400²) ≈ 40 µF. Spændingen står i anden potens, så det betyder meget, om kondensatoren sidder på "
     "230 V eller 400 V. Ved trefaset kompensering regnes der på hver af de tre kondensatorer for sig.",
     {{"C", "Kapaciteten i farad – svaret er typisk nogle titals mikrofarad, fx 40 µF. Skriv 40u for 40 µF."},
      {"QC", "Den reaktive effekt i VAr, som kondensatoren skal levere."},
      {"f", "Frekvensen i hertz – 50 Hz i det danske net."},
      {"U", "Spændingen over kondensatoren i volt – 230 V eller 400 V alt efter tilslutningen."}}},
    // Energy
    {"enE",
     "Bruges til at finde energiforbruget i kilowatttimer – den enhed, elregningen afregnes i. Et "
     "varmeapparat på 2 kW, der kører i 5 timer, bruger 2 · 5 = 10 kWh. Effekten skal i kW og tiden i "
     "timer; står effekten i W, så del med 1000 først.",
     {{"E_kWh", "Energiforbruget i kilowatttimer (kWh) – enheden på elregningen."},
      {"P_kW", "Effekten i kilowatt – 1500 W er 1,5 kW."},
      {"t", "Tiden i timer – 30 minutter er 0,5 h."}}},
    {"enJ",
     "Bruges til at finde energien i joule, SI-enheden for energi, som bruges i fysik og ved beregning af "
     "opvarmning. En pære på 60 W, der lyser i 10 minutter, bruger 60 · 600 = 36 000 J. Tiden skal i "
     "sekunder – en time er 3600 s. Til elregninger er kWh mere praktisk: 1 kWh = 3,6 MJ.",
     {{"E_J", "Energien i joule – 1 J er 1 W i ét sekund."},
      {"P", "Effekten i watt, fx 60 W for en pære."},
      {"t_s", "Tiden i sekunder – 1 minut er 60 s og 1 time 3600 s."}}},
    {"enAar",
     "Bruges til at finde forbruget over en længere periode, fx et år, når et apparat bruges et bestemt "
     "antal timer om dagen. En pumpe på 0,1 kW, der kører 8 timer om dagen hele året, bruger 0,1 · 8 · 365 "
     "= 292 kWh. Brug det antal dage, apparatet faktisk er i brug – for en maskine på en arbejdsplads er det "
     "måske kun 220 dage.",
     {{"E_kWh", "Energiforbruget i hele perioden i kWh, fx årsforbruget."},
      {"P_kW", "Apparatets effekt i kilowatt – skriv 0,1 for 100 W."},
      {"h", "Brugstiden i timer pr. dag, fx 8."},
      {"d_dage", "Antallet af dage i perioden, fx 365 for et helt år."}}},
    {"enPris",
     "Bruges til at regne et energiforbrug om til kroner. 292 kWh til 2,50 kr/kWh koster 292 · 2,50 = "
     "730 kr. Brug den elpris, opgaven giver; i virkeligheden svinger prisen over døgnet, og afgifter og "
     "nettarif kan være regnet med i prisen pr. kWh.",
     {{"Pris", "Prisen for energien i kroner – det, forbruget koster."},
      {"E_kWh", "Energiforbruget i kWh, fx aflæst på elmåleren eller beregnet med E = P · t."},
      {"k_el", "Elprisen i kroner pr. kWh, fx 2,50."}}},
    {"enBes",
     "Bruges, når et apparat skiftes ud med et, der bruger mindre effekt – fx når en glødepære på 60 W "
     "skiftes til en LED-pære på 8 W. Ved 1000 timers brug og 2,50 kr/kWh sparer det (0,060 − 0,008) · "
     "1000 · 2,50 = "
     "130 kr. Effekterne skal i kW og ikke i W – ellers bliver besparelsen tusind gange for stor.",
     {{"B", "Besparelsen i kroner over hele brugstiden."},
      {"P1", "Effekten før udskiftningen i kW – skriv 0,06 for 60 W."},
      {"P2", "Effekten efter udskiftningen i kW – skriv 0,008 for 8 W."},
      {"t", "Brugstiden i timer i den periode, der regnes på."},
      {"k_el", "Elprisen i kroner pr. kWh, fx 2,50."}}},
    {"enTilb",
     "Bruges til at vurdere, om en energibesparende investering kan betale sig: hvor mange år der går, før "
     "besparelsen har betalt udgiften. En varmepumpe til 30 000 kr, der sparer 6000 kr om året, er tjent "
     "hjem på 5 år. Sammenlign med apparatets levetid – er tilbagebetalingstiden længere, tjener "
     "investeringen sig aldrig hjem.",
     {{"T_tb", "Tilbagebetalingstiden i år – hvor længe det varer, før investeringen er tjent hjem."},
      {"Inv", "Investeringen i kroner – prisen for det nye, gerne med montering."},
      {"B_aar", "Besparelsen pr. år i kroner, fx fundet med formlen for besparelse."}}},
    {"enEta",
     "Bruges til at finde virkningsgraden: hvor stor en del af den tilførte effekt der kommer ud som nyttig "
     "effekt. En transformer, der tager 1000 W fra nettet og afgiver 950 W, har η = 0,95 eller 95 %. "
     "Virkningsgraden er altid under 1; får du mere end 1, har du byttet om på tæller og nævner. Resten af "
     "effekten bliver til varme.",
     {{"eta", "Virkningsgraden som decimaltal mellem 0 og 1 – skriv 0,95 for 95 %."},
      {"P_ud", "Den afgivne, nyttige effekt i watt – fx akseleffekten for en motor."},
      {"P_ind", "Den tilførte effekt i watt – det, der tages fra nettet."}}},
    // Motor
    {"motNs",
     "Bruges til at finde drejefeltets hastighed i en vekselstrømsmotor – det synkrone omdrejningstal. Ved "
     "50 Hz giver 2 polpar 60 · 50 / 2 = 1500 o/min. Pas på: p er antallet af polpar og ikke af poler – en "
     "4-polet motor har 2 polpar. En asynkronmotors rotor drejer lidt langsommere, fx 1440 o/min.",
     {{"n_s", "Det synkrone omdrejningstal – drejefeltets hastighed – i o/min."},
      {"f", "Netfrekvensen i hertz – 50 Hz i Danmark."},
      {"p", "Antallet af polpar – det halve af antallet af poler."}}},
    {"motSlip",
     "Bruges til at finde slippet: hvor mange procent rotoren drejer langsommere end drejefeltet. Rotoren "
     "skal altid være lidt bagefter, ellers induceres der ingen strøm i den. Slippet er typisk 2–8 % ved "
     "fuld belastning og stiger, når motoren belastes mere. Kender man slippet, kan man finde rotorens "
     "omdrejningstal.",
     {{"s", "Slippet i procent."},
      {"n_s", "Det synkrone omdrejningstal i o/min."},
      {"nr", "Rotorens virkelige omdrejningstal i o/min – det står på mærkepladen, fx 1440."}}},
    {"motFr",
     "Bruges til at finde frekvensen af den strøm, der induceres i rotoren på en asynkronmotor. Den afhænger "
     "af slippet: ved 4 % slip og 50 Hz er rotorfrekvensen 4 / 100 · 50 = 2 Hz. Ved start står rotoren stille, "
     "slippet er 100 %, og rotorfrekvensen er lig netfrekvensen. Skriv slippet i procent – formlen deler "
     "selv med 100.",
     {{"f_r", "Rotorfrekvensen i hertz – kun få hertz ved normal drift."},
      {"s", "Slippet i procent, fx 4 – ikke som decimaltal."},
      {"f", "Netfrekvensen i hertz, 50 Hz i Danmark."}}},
    {"motEta",
     "Bruges til at finde en motors virkningsgrad: forholdet mellem akseleffekten og den elektriske effekt, "
     "motoren optager. En motor med 5,5 kW på akslen, der tager 6,3 kW fra nettet, har η ≈ 0,87. Effekten på "
     "mærkepladen er akseleffekten P<sub>2</sub> – ikke den optagne effekt. Typisk ligger η fra ca. 0,75 for små "
     "til "
     "over 0,95 for store motorer.",
     {{"eta", "Virkningsgraden som decimaltal mellem 0 og 1."},
      {"P_2",
       "Den afgivne mekaniske effekt på akslen i watt – den står på mærkepladen. Skriv 5,5k for "
       "5,5 kW."},
      {"P_1", "Den elektriske effekt, motoren optager fra nettet, i watt."}}},
    {"motTab",
     "Bruges sammen med virkningsgraden til at finde motorens tab: forskellen mellem den optagne elektriske "
     "effekt og den afgivne akseleffekt. Optager motoren 6,3 kW og afgiver 5,5 kW, er tabet 800 W. Tabet "
     "bliver til varme i viklinger og jern og til friktion i lejerne – derfor skal motoren have køling, og "
     "en tildækket motor kan brænde af.",
     {{"P_tab", "Tabet i watt – det, der bliver til varme og friktion."},
      {"P_1", "Den optagne elektriske effekt i watt – det, motoren tager fra nettet."},
      {"P_2", "Den afgivne akseleffekt i watt – mærkepladens effekt."}}},
    {"motI3",
     "Bruges til at finde mærkestrømmen for en trefaset motor ud fra mærkepladens data, fx for at vælge "
     "kabel og motorværn. En motor på 7,5 kW ved 400 V med cos φ = 0,85 og η = 0,88 trækker 7500 / (√3 · "
     "400 · 0,85 · 0,88) ≈ 14,5 A. Glemmer du η, får du strømmen for en motor uden tab – og den er for "
     "lille.",
     {{"P_2", "Akseleffekten fra mærkepladen i watt. Skriv 7,5k for 7,5 kW."},
      {"U_N", "Netspændingen mellem to faser i volt, normalt 400 V."},
      {"I_N", "Mærkestrømmen i tilledningen i ampere – den strøm, kabel og motorværn skal passe til."},
      {"cosphi", "Effektfaktoren fra mærkepladen, fx 0,85."},
      {"eta", "Virkningsgraden som decimaltal, fx 0,88 for 88 %."}}},
    {"motI1",
     "Bruges til at finde strømmen for en enfaset motor ud fra mærkepladens data, fx til en pumpe eller en "
     "ventilator. En motor på 1,1 kW ved 230 V med cos φ = 0,9 og η = 0,8 trækker 1100 / (230 · 0,9 · 0,8) "
     "≈ 6,6 A. Formlen er som den trefasede, bare uden √3. Husk η – mærkepladens effekt er akseleffekten.",
     {{"P_2", "Akseleffekten fra mærkepladen i watt. Skriv 1,1k for 1,1 kW."},
      {"U", "Spændingen i volt, normalt 230 V."},
      {"I", "Motorens strøm i ampere – den, kabel og sikring skal dimensioneres efter."},
      {"cosphi", "Effektfaktoren fra mærkepladen, fx 0,9."},
      {"eta", "Virkningsgraden som decimaltal mellem 0 og 1."}}},
    {"motM",
     "Bruges til at finde det moment, motoren giver på akslen, ud fra akseleffekten og omdrejningstallet. En "
     "motor på 4 kW ved 1450 o/min giver 60 · 4000 / (2 · π · 1450) ≈ 26,3 Nm. Ved den samme effekt har en "
     "langsom motor større moment end en hurtig. Huskeregel: M ≈ 9550 · P<sub>2</sub> / n<sub>r</sub> med "
     "P<sub>2</sub> i kW.",
     {{"M", "Momentet på akslen i newtonmeter (Nm) – hvor kraftigt motoren drejer akslen rundt."},
      {"P_2", "Akseleffekten i watt. Skriv 4k for 4 kW."},
      {"nr", "Rotorens omdrejningstal i o/min, fx 1450."}}},
    {"motStart",
     "Bruges til at finde den strøm, en asynkronmotor trækker i startøjeblikket ved direkte start. "
     "Startstrømmen er typisk 5–8 gange mærkestrømmen: en motor med I<sub>N</sub> = 14,5 A og faktor 7 "
     "trækker ca. 100 A et kort øjeblik. Det skal der tages hensyn til ved valg af sikring og kabel, og det "
     "kan give spændingsdyk i nettet.",
     {{"I_st", "Startstrømmen i ampere – den strøm, motoren trækker i startøjeblikket."},
      {"k_st",
       "Startstrømsfaktoren – forholdet mellem start- og mærkestrøm, typisk 5–8. Står i "
       "databladet som I<sub>A</sub>/I<sub>N</sub>."},
      {"I_N", "Motorens mærkestrøm i ampere fra mærkepladen."}}},
    {"motYD",
     "Bruges, når en motor startes i stjerne og derefter kobles om til trekant: i stjerne får viklingerne "
     "kun U<sub>N</sub> / √3, og strømmen i tilledningen bliver en tredjedel af strømmen ved direkte start i "
     "trekant. 90 A ved direkte start bliver til 30 A. Startmomentet falder også til en tredjedel, så "
     "metoden passer kun til motorer, der starter uden stor belastning.",
     {{"I_stY", "Startstrømmen i tilledningen i ampere, når motoren startes i stjerne."},
      {"I_stD", "Startstrømmen i ampere ved direkte start i trekant."}}},
    // Three phase
    {"tfS",
     "Bruges til at finde den tilsyneladende effekt i et symmetrisk trefaset system ud fra netspænding og "
     "netstrøm – det, en forsyning eller en transformer skal kunne levere. 400 V og 16 A giver S = 400 · 16 "
     "· √3 ≈ 11,1 kVA. Regnet med fasestørrelserne giver 3 · 230 · 16 kun 11,0 kVA, fordi 400 / √3 = 230,9 V "
     "og ikke præcis 230 V. Formlen gælder både for stjerne og trekant, når der regnes med "
     "netstørrelserne. Gang med √3 og ikke med 3, når du bruger netspændingen.",
     {{"S", "Den tilsyneladende effekt i VA for alle tre faser."},
      {"U_N", "Netspændingen mellem to faser i volt – 400 V i det danske net."},
      {"I_N", "Netstrømmen i én af ledningerne i ampere – den, et tangamperemeter måler."}}},
    {"tfP",
     "Bruges til at finde den aktive effekt i en symmetrisk trefaset belastning ud fra netspænding, netstrøm "
     "og cos φ. En motor på 400 V, der trækker 10 A ved cos φ = 0,85, optager 400 · 10 · √3 · 0,85 ≈ "
     "5,9 kW. Omskrevet til strømmen bruges formlen til at vælge kabel og sikring. Den gælder både i stjerne "
     "og i trekant.",
     {{"P", "Den aktive effekt i watt for alle tre faser."},
      {"U_N", "Netspændingen mellem to faser i volt, fx 400 V."},
      {"I_N", "Netstrømmen i én ledning i ampere, fx 10 A."},
      {"cosphi", "Effektfaktoren – 1 for rene modstande, ofte 0,8–0,9 for motorer."}}},
    {"tfQ",
     "Bruges til at finde den reaktive effekt i en symmetrisk trefaset belastning – fx for at kunne "
     "dimensionere et kompenseringsanlæg. Ved 400 V, 10 A og φ = 31,8° er Q = 400 · 10 · √3 · sin 31,8° ≈ "
     "3,65 kVAr. Brug sin φ; kender du kun cos φ, så find vinklen først med cos⁻¹.",
     {{"Q", "Den reaktive effekt i VAr for alle tre faser."},
      {"U_N", "Netspændingen mellem to faser i volt, fx 400 V."},
      {"I_N", "Netstrømmen i én ledning i ampere."},
      {"phi", "Faseforskydningsvinklen i grader, fx 31,8° for cos φ = 0,85."}}},
    {"tfUY",
     "Bruges til at finde fasespændingen i en stjernekobling: spændingen over hver belastning er "
     "netspændingen delt med √3. I det danske 400 V-net får hver belastning i stjerne 400 / √3 ≈ 230 V. I "
     "stjerne er fasestrømmen lig netstrømmen – det er kun spændingen, der deles med √3.",
     {{"U_F", "Fasespændingen over én belastning i volt – 230 V i et 400 V-net."},
      {"U_N", "Netspændingen mellem to faser i volt – 400 V i det danske net."}}},
    {"tfID",
     "Bruges til at finde fasestrømmen i en trekantkobling: strømmen gennem hver belastning er netstrømmen "
     "delt med √3. Måler du 17,3 A i tilledningerne, går der 10 A gennem hver belastning. I trekant er "
     "spændingen over hver belastning lig netspændingen – det er kun strømmen, der deles med √3.",
     {{"I_F", "Fasestrømmen gennem én belastning i ampere."},
      {"I_N", "Netstrømmen i én af tilledningerne i ampere – den, et tangamperemeter viser."}}},
    {"tfR",
     "Bruges til at finde modstanden i én fase af en trefaset belastning – Ohms lov brugt på én belastning. "
     "Brug fasespændingen og fasestrømmen og ikke netstørrelserne: en stjernekoblet belastning med 230 V og "
     "10 A pr. fase har R = 23 Ω. I trekant er U<sub>F</sub> = U<sub>N</sub>, så 400 V og 10 A pr. fase "
     "giver 40 Ω.",
     {{"R", "Modstanden i én fase i ohm, fx ét varmelegeme."},
      {"U_F", "Fasespændingen over belastningen i volt – 230 V i stjerne, 400 V i trekant."},
      {"I_F", "Fasestrømmen gennem belastningen i ampere – i trekant netstrømmen delt med √3."}}},
    {"tfPf",
     "Bruges til at finde den samlede aktive effekt i en symmetrisk trefaset belastning ud fra "
     "fasestørrelserne: tre gange effekten i én fase. 230 V og 10 A pr. fase ved cos φ = 1 giver P = 3 · 230 "
     "· 10 · 1 = 6,9 kW. Bland ikke fase- og netstørrelser: med fasestørrelser ganges med 3, med "
     "netstørrelser med √3.",
     {{"P", "Den aktive effekt i watt for alle tre faser tilsammen."},
      {"U_F",
       "Fasespændingen over én belastning i volt – i et 400 V-net 230 V i stjerne og 400 V i "
       "trekant."},
      {"I_F", "Fasestrømmen gennem én belastning i ampere."},
      {"cosphi", "Effektfaktoren – 1 for rene modstande som varmelegemer."}}},
    {"tfSf",
     "Bruges til at finde den samlede tilsyneladende effekt i en symmetrisk trefaset belastning ud fra "
     "fasestørrelserne. 230 V og 16 A pr. fase i stjerne giver 3 · 230 · 16 ≈ 11,0 kVA. Med netstørrelserne "
     "giver 400 · 16 · √3 ≈ 11,1 kVA; forskellen kommer af, at 400 / √3 = 230,9 V og ikke præcis 230 V. "
     "Formlen gælder kun, når de tre faser er lige belastede.",
     {{"S", "Den tilsyneladende effekt i VA for alle tre faser."},
      {"U_F", "Fasespændingen over én belastning i volt."},
      {"I_F", "Fasestrømmen gennem én belastning i ampere."}}},
    {"tfQf",
     "Bruges til at finde den samlede reaktive effekt i en symmetrisk trefaset belastning ud fra "
     "fasestørrelserne. 230 V og 10 A pr. fase ved φ = 36,9° giver Q = 3 · 230 · 10 · sin 36,9° ≈ "
     "4,14 kVAr. Brug sin φ og ikke cos φ – ved cos φ = 0,8 er sin φ = 0,6.",
     {{"Q", "Den reaktive effekt i VAr for alle tre faser."},
      {"U_F", "Fasespændingen over én belastning i volt, fx 230 V i stjerne."},
      {"I_F", "Fasestrømmen gennem én belastning i ampere."},
      {"phi", "Faseforskydningsvinklen i grader, fx 36,9° for cos φ = 0,8."}}},
    {"tfPDY",
     "Bruges, når de samme tre modstande kobles om mellem stjerne og trekant. I trekant får hver modstand "
     "√3 gange så stor spænding, og effekten vokser med spændingen i anden potens – altså 3 gange. Tre "
     "varmelegemer, der giver 2 kW i stjerne, giver 6 kW i trekant. Det bruges fx til at skifte mellem to "
     "varmetrin.",
     {{"P_D", "Effekten i watt, når modstandene er koblet i trekant."},
      {"P_Y", "Effekten i watt, når de samme modstande er koblet i stjerne."}}},
    {"tfIDY",
     "Bruges, når de samme tre belastninger kobles om mellem stjerne og trekant: netstrømmen i trekant bliver "
     "3 gange så stor som i stjerne. 5 A i stjerne bliver til 15 A i trekant. Det er grunden til, at "
     "stjerne-trekant-start nedsætter startstrømmen til en tredjedel. Når sikringen vælges, skal den "
     "større strøm i trekant regnes med.",
     {{"I_ND", "Netstrømmen i ampere med belastningerne koblet i trekant."},
      {"I_NY", "Netstrømmen i ampere med de samme belastninger koblet i stjerne."}}},
    {"tfFY",
     "Bruges til at finde effekten i en stjernekoblet belastning uden nul, når en fase eller en modstand er "
     "afbrudt. De to resterende modstande kommer i serie mellem to faser og deler netspændingen. Tre "
     "modstande på 52,9 Ω ved 400 V giver normalt ca. 3 kW; med fejlen bliver det 400² / (2 · 52,9) ≈ "
     "1,5 kW – halv effekt. Er nullen tilsluttet, gælder formlen ikke, for så arbejder de to hele faser "
     "videre som før.",
     {{"P_fejl", "Den samlede effekt i watt, mens fejlen er der."},
      {"U_N", "Netspændingen mellem to faser i volt, fx 400 V."},
      {"R", "Modstanden i hver fase i ohm – alle tre er lige store."}}},
    {"tfFD1",
     "Bruges til at finde effekten i en trekantkoblet belastning, når én tilledning – en fase – er "
     "afbrudt. Én modstand ligger stadig på fuld netspænding, mens de to andre kommer i serie på den samme "
     "spænding. Tre modstande på 160 Ω ved 400 V giver normalt 3 kW; med fejlen bliver det 400² / 160 + "
     "400² / 320 = 1,5 kW – halv effekt.",
     {{"P_fejl", "Den samlede effekt i watt med den afbrudte fase."},
      {"U_N", "Netspændingen mellem to faser i volt, fx 400 V – i trekant ligger hver modstand på den."},
      {"R", "Modstanden i hver af de tre faser i ohm."}}},
    {"tfFD2",
     "Bruges til at finde effekten i en trekantkoblet belastning, når én af de tre modstande er afbrudt, fx "
     "et brændt varmelegeme. De to hele modstande ligger stadig på fuld netspænding og giver den samme "
     "effekt som før. Tre modstande på 160 Ω ved 400 V giver normalt 3 kW; med fejlen 2 · 400² / 160 = "
     "2 kW – to tredjedele af effekten.",
     {{"P_fejl", "Den samlede effekt i watt med én modstand afbrudt."},
      {"U_N", "Netspændingen mellem to faser i volt – spændingen over hver modstand i trekant."},
      {"R", "Modstanden i hver fase i ohm, fx et varmelegeme på 160 Ω."}}},
    {"tfHalf",
     "Bruges som genvej, når en fejl halverer effekten: en afbrudt fase i en trekantkobling eller en afbrudt "
     "fase eller modstand i en stjerne uden nul. Et anlæg på 9 kW yder da kun 4,5 kW. Tjek altid først, "
     "hvilken fejl og hvilken kobling det drejer sig om – en afbrudt modstand i trekant giver 2/3 af "
     "effekten og ikke det halve.",
     {{"P_fejl", "Effekten i watt med fejlen – halvdelen af den normale."},
      {"P", "Den normale effekt i watt, når alle tre faser virker."}}},
    {"tf23",
     "Bruges som genvej, når én af modstandene i en trekantkobling er afbrudt: de to andre arbejder videre på "
     "fuld spænding, så der er 2/3 af effekten tilbage. Et varmeanlæg på 6 kW giver med et brændt element "
     "4 kW. Formlen gælder ikke for en afbrudt fase – så er det halv effekt.",
     {{"P_fejl", "Effekten i watt med den afbrudte modstand."},
      {"P", "Den normale effekt i watt, når alle tre modstande virker."}}},
    // Installation test
    {"instRe",
     "Bruges til at kontrollere jordingen i et TT-system, hvor installationen er beskyttet af "
     "fejlstrømsafbrydere: overgangsmodstanden til jord må højst være så stor, at en fejlstrøm på IΔn ikke "
     "giver en farlig berøringsspænding. Med 30 mA og 50 V må jordmodstanden højst være 50 / 0,03 ≈ "
     "1667 Ω. Den målte værdi skal ligge et godt stykke under, fordi jorden kan tørre ud eller fryse, så "
     "modstanden stiger.",
     {{"R_e", "Den største tilladte overgangsmodstand til jord i ohm."},
      {"U_L", "Den største tilladte berøringsspænding i volt – 50 V ved vekselspænding."},
      {"I_dn", "Fejlstrømsafbryderens (RCD'ens) mærkeudløserstrøm IΔn i ampere. Skriv 30m for 30 mA."}}},
    {"instIa",
     "Bruges til at finde den strøm, der skal til, for at en automatsikring udløser magnetisk – hurtigt og "
     "uden forsinkelse. Strømmen er mærkestrømmen gange karakteristikkens faktor: en C16 kræver 10 · 16 = "
     "160 A. Brug den øverste grænse for karakteristikken (B = 5, C = 10, D = 20), så udkoblingen er "
     "sikker. Resultatet bruges til at finde den største tilladte sløjfeimpedans.",
     {{"I_a", "Udløsestrømmen i ampere – den fejlstrøm, der giver hurtig udkobling."},
      {"k_a", "Faktoren for karakteristikken: 5 for B, 10 for C og 20 for D."},
      {"I_n", "Automatsikringens mærkestrøm i ampere, fx 16 for en C16."}}},
    {"instZs",
     "Bruges ved verifikation af en installation i et TN-system, hvor sikringen eller automatsikringen er "
     "beskyttelsen mod stød: fejlstrømmen ved en fejl til jord er spændingen delt med sløjfeimpedansen, og "
     "den skal være stor nok til at udløse beskyttelsen i tide. Formlen giver den største sløjfeimpedans, der "
     "kan accepteres for en given beskyttelse. Den målte Z<sub>s</sub> fra installationstesteren "
     "sammenlignes med den – og bør ligge et stykke under, fordi lederne er varmere og har større modstand, "
     "når installationen er belastet. For en fejlstrømsafbryder sættes I<sub>a</sub> = IΔn, så grænsen "
     "bliver meget høj (230 / 0,03 ≈ 7,7 kΩ).",
     {{"Z_s",
       "Den største tilladte sløjfeimpedans i ohm – summen af impedansen fra transformeren gennem "
       "fasen ud til fejlstedet og hjem gennem PE."},
      {"U_0", "Spændingen mellem fase og jord i volt, 230 V i det danske net."},
      {"I_a",
       "Udløsestrømmen for beskyttelsen i ampere: k · I<sub>n</sub> for en automatsikring, IΔn for "
       "en fejlstrømsafbryder."}}},
    // Triangle
    {"pyth",
     "Bruges i alle retvinklede trekanter til at finde den tredje side, når to er kendt. I el-lære er det "
     "samme formel, der ligger bag modstands-, spændings-, strøm- og effekttrekanten: Z = √(R² + X²), "
     "U = √(U<sub>R</sub>² + U<sub>X</sub>²), I = √(I<sub>v</sub>² + I<sub>r</sub>²) og S = √(P² + Q²). "
     "Husk at lægge sammen under rodtegnet, før du tager roden.",
     {{"c", "Hypotenusen: den længste side, over for den rette vinkel."},
      {"a", "Den ene katete – en af de to sider, der danner den rette vinkel."},
      {"b", "Den anden katete."}}},
    {"sinV",
     "Bruges i retvinklede trekanter til at finde en vinkel, når den modstående katete og hypotenusen er "
     "kendt. Med modstående katete 3 og hypotenuse 6 er sin V = 0,5, og V = sin⁻¹(0,5) = 30°. Den "
     "modstående katete er siden over for vinklen – ikke den, der rører den. I el-lære svarer det til "
     "sin φ = Q / S.",
     {{"V", "Vinklen i grader – en af de to spidse vinkler."},
      {"mod", "Den modstående katete – siden over for vinklen V."},
      {"hyp", "Hypotenusen – den længste side, over for den rette vinkel."}}},
    {"cosV",
     "Bruges i retvinklede trekanter til at finde en vinkel ud fra den hosliggende katete og hypotenusen. "
     "Med hosliggende katete 4 og hypotenuse 5 er cos V = 0,8, og V ≈ 36,9°. Den hosliggende katete er den "
     "katete, der danner vinklen sammen med hypotenusen. I el-lære er det den samme regning som "
     "cos φ = R / Z og cos φ = P / S.",
     {{"V", "Vinklen i grader – en af de to spidse vinkler."},
      {"hos", "Den hosliggende katete – den katete, der rører vinklen V."},
      {"hyp", "Hypotenusen – den længste side, over for den rette vinkel."}}},
    {"tanV",
     "Bruges til at finde en vinkel i en retvinklet trekant, når begge kateter er kendt – hypotenusen skal "
     "ikke bruges. Med modstående katete 3 og hosliggende katete 4 er tan V = 0,75, og V ≈ 36,9°. I el-lære "
     "giver det fx φ ud fra tan φ = X / R eller Q / P. Byt ikke om på de to kateter, for så får du den anden "
     "spidse vinkel.",
     {{"V", "Vinklen i grader – en af de to spidse vinkler."},
      {"mod", "Den modstående katete – siden over for vinklen V."},
      {"hos", "Den hosliggende katete – den katete, der rører vinklen V."}}},
    {"t45",
     "Bruges til den ligebenede retvinklede trekant, hvor begge spidse vinkler er 45°, og kateterne er lige "
     "lange. Hypotenusen er kateten gange √2 ≈ 1,414: med kateter på 10 er hypotenusen ca. 14,14. Formlen "
     "sparer både Pythagoras og trigonometri, men den gælder kun, når vinklerne faktisk er 45°, 45° og 90°.",
     {{"y", "Hypotenusen – den længste side, over for den rette vinkel."},
      {"x", "En af de to lige lange kateter – siderne, der danner den rette vinkel."}}},
    {"t30h",
     "Bruges til den retvinklede trekant med vinklerne 30°, 60° og 90° – en halv ligesidet trekant. "
     "Hypotenusen er præcis dobbelt så lang som den korteste katete: er den korteste katete 5, er "
     "hypotenusen 10. Den korteste katete er den, der ligger over for 30°-vinklen.",
     {{"c", "Hypotenusen – den længste side, over for den rette vinkel."},
      {"a", "Den korteste katete – siden over for 30°-vinklen."}}},
    {"t30l",
     "Bruges til den retvinklede trekant med vinklerne 30°, 60° og 90°, når den længste katete skal findes "
     "ud fra den korteste. Den længste katete er den korteste gange √3 ≈ 1,732: er den korteste katete 5, "
     "er den længste ca. 8,66. Den længste katete ligger over for 60°-vinklen; forveksl den ikke med "
     "hypotenusen, som er 2 · a.",
     {{"b", "Den længste katete – siden over for 60°-vinklen."},
      {"a", "Den korteste katete – siden over for 30°-vinklen."}}},
    // Area
    {"triA",
     "Bruges til at finde arealet af en vilkårlig trekant, når højden og grundlinjen er kendt. En trekant med "
     "grundlinje 8 og højde 5 har arealet ½ · 5 · 8 = 20. Højden skal stå vinkelret på grundlinjen – en "
     "skrå side er ikke højden. I en stumpvinklet trekant kan højden ligge uden for trekanten.",
     {{"A", "Trekantens areal – i samme enhed som siderne, bare i anden potens, fx cm²."},
      {"h", "Højden – den vinkelrette afstand fra grundlinjen til den modsatte spids."},
      {"g", "Grundlinjen – den side, højden står vinkelret på."}}},
    {"triS",
     "Bruges til at finde arealet af en trekant, når to sider og vinklen mellem dem er kendt – der skal ikke "
     "bruges nogen højde. Siderne 6 og 8 med en vinkel på 30° imellem giver ½ · 6 · 8 · sin 30° = 12. "
     "Vinklen skal være den, der ligger mellem de to sider; en anden vinkel giver et forkert areal.",
     {{"A", "Trekantens areal – i samme enhed som siderne, bare i anden potens."},
      {"a", "Den ene af de to sider, der danner vinklen C."},
      {"b", "Den anden side, der danner vinklen C."},
      {"C", "Vinklen mellem siderne a og b i grader."}}},
    {"heron",
     "Bruges til at finde arealet af en trekant, når kun de tre sider er kendt – uden højde og uden vinkler. "
     "Først findes den halve omkreds s = (a + b + c) / 2. Siderne 5, 6 og 7 giver s = 9 og A = √(9 · 4 · 3 "
     "· 2) ≈ 14,7. Formlen regner kun arealet ud; siderne kan ikke findes baglæns med den.",
     {{"A", "Trekantens areal."},
      {"a", "Trekantens første side – rækkefølgen af siderne er ligegyldig."},
      {"b", "Trekantens anden side."},
      {"c",
       "Trekantens tredje side. Hver side skal være kortere end de to andre tilsammen, ellers "
       "findes trekanten ikke."}}},
    {"trap",
     "Bruges til at finde arealet af et trapez – en firkant med to parallelle sider. Arealet er højden gange "
     "gennemsnittet af de to parallelle sider: med a = 4, b = 6 og h = 3 bliver A = ½ · 3 · (4 + 6) = 15. "
     "Højden er afstanden mellem de parallelle sider, målt vinkelret – ikke længden af en skrå side.",
     {{"A", "Trapezets areal."},
      {"h", "Højden – den vinkelrette afstand mellem de to parallelle sider."},
      {"a", "Den ene parallelle side (toppen)."},
      {"b", "Den anden parallelle side (bunden)."}}},
    {"paral",
     "Bruges til at finde arealet af et parallelogram: grundlinje gange højde, ligesom for et rektangel, der "
     "er skubbet skævt. Med grundlinje 7 og højde 4 er arealet 28. Brug højden og ikke den skrå side – "
     "ganger du de to sider med hinanden, får du for meget.",
     {{"A", "Parallelogrammets areal."},
      {"h", "Højden – den vinkelrette afstand mellem grundlinjen og den modsatte side."},
      {"g", "Grundlinjen – den side, højden måles fra."}}},
    {"rect",
     "Bruges til at finde arealet af et rektangel, fx et gulv, en væg eller en tavlefront. Et rum på 4 m × "
     "3,5 m har et gulvareal på 14 m². Begge sider skal være i samme enhed: blander du meter og centimeter, "
     "bliver resultatet forkert med en faktor 100.",
     {{"A", "Rektanglets areal, fx i m²."},
      {"a", "Den ene side, fx længden."},
      {"b", "Den anden side, fx bredden – i samme enhed som a."}}},
    {"rhomb",
     "Bruges til at finde arealet af en rombe – en firkant med fire lige lange sider – ud fra de to "
     "diagonaler. Diagonalerne skærer hinanden vinkelret, og arealet er det halve af deres produkt: "
     "diagonaler på 6 og 8 giver 24. Glem ikke at halvere – uden det får du arealet af det rektangel, som "
     "rombens spidser rører.",
     {{"A", "Rombens areal."},
      {"d1", "Den ene diagonal – linjen mellem to modstående hjørner."},
      {"d2", "Den anden diagonal – den, der skærer den første vinkelret."}}},
    {"square",
     "Bruges til at finde arealet af et kvadrat: siden i anden potens. Et kvadrat med siden 5 har arealet "
     "25. Omvendt er siden kvadratroden af arealet – et areal på 16 m² svarer til et kvadrat med siden 4 m.",
     {{"A", "Kvadratets areal, fx i m²."}, {"a", "Siden – alle fire sider er lige lange."}}},
    // Polygon
    {"polyV",
     "Bruges til at finde størrelsen af hver vinkel i en regulær polygon, hvor alle sider og vinkler er lige "
     "store. En sekskant har (6 − 2) · 180° / 6 = 120° i hver vinkel. Formlen gælder kun for regulære "
     "polygoner; i en uregelmæssig mangekant er det kun vinkelsummen, der ligger fast.",
     {{"V", "Hver af polygonens vinkler i grader."}, {"n", "Antallet af sider – et helt tal på mindst 3."}}},
    {"polyS",
     "Bruges til at finde summen af vinklerne i en vilkårlig polygon – også en uregelmæssig. En polygon med "
     "n sider kan deles i n − 2 trekanter, der hver har 180°. En femkant har derfor (5 − 2) · 180° = 540°. "
     "Tjek dig selv: en trekant giver 180° og en firkant 360°.",
     {{"Vs", "Summen af alle polygonens vinkler i grader."}, {"n", "Antallet af sider – et helt tal på mindst 3."}}},
    {"polyA",
     "Bruges til at finde arealet af en regulær polygon ud fra antallet af sider og sidelængden. En regulær "
     "sekskant med siden 2 har arealet ¼ · 6 · 2² · tan 60° ≈ 10,39. Formlen gælder kun, når alle sider er "
     "lige lange og alle vinkler lige store. Sidelængden kan findes baglæns med formlen, men antallet af "
     "sider kan ikke.",
     {{"A", "Polygonens areal."},
      {"n", "Antallet af sider – et helt tal på mindst 3."},
      {"x", "Længden af én side – alle sider er lige lange."}}},
    // Circle
    {"circO",
     "Bruges til at finde omkredsen af en cirkel, fx længden af én vinding kabel på en tromle. En cirkel med "
     "radius 10 cm har omkredsen 2 · π · 10 ≈ 62,8 cm. Forveksl ikke radius med diameter: med diameteren er "
     "omkredsen π · d.",
     {{"O", "Cirklens omkreds – længden hele vejen rundt."},
      {"r", "Radius – afstanden fra centrum til kanten, det halve af diameteren."}}},
    {"circA",
     "Bruges til at finde arealet af en cirkel ud fra radius. En cirkel med radius 3 har arealet π · 3² ≈ "
     "28,3. Radius skal i anden potens, før der ganges med π. Kender du diameteren, så halvér den først – "
     "eller brug formlen med diameteren.",
     {{"A", "Cirklens areal – i samme enhed som radius, bare i anden potens."},
      {"r", "Radius – det halve af diameteren."}}},
    {"circAd",
     "Bruges til at finde arealet af en cirkel ud fra diameteren – i el-faget typisk en leders tværsnit. En "
     "leder med diameteren 1,78 mm har arealet π / 4 · 1,78² ≈ 2,5 mm². Sæt ikke radius ind i denne formel; "
     "π / 4 · d² er det samme som π · r².",
     {{"A", "Cirklens areal, fx i mm²."}, {"d", "Diameteren – afstanden tværs over cirklen gennem centrum."}}},
    {"arc",
     "Bruges til at finde længden af en cirkelbue – en del af omkredsen. Buen er den samme andel af "
     "omkredsen, som vinklen er af 360°: en bue på 90° i en cirkel med diameteren 20 er π · 20 · 90 / 360 ≈ "
     "15,7 lang. Formlen bruger diameteren og ikke radius.",
     {{"b", "Buelængden – længden målt langs buen."},
      {"d", "Cirklens diameter – to gange radius."},
      {"V", "Centervinklen, som buen spænder over, i grader."}}},
    {"sector",
     "Bruges til at finde arealet af et cirkeludsnit – formet som et lagkagestykke, afgrænset af to radier "
     "og en bue. Det er den samme andel af cirklens areal, som vinklen er af 360°: et udsnit på 60° med "
     "radius 6 har arealet π · 6² · 60 / 360 ≈ 18,8. Vinklen skal i grader.",
     {{"A", "Udsnittets areal."},
      {"r", "Cirklens radius – længden af udsnittets to lige sider."},
      {"V", "Centervinklen mellem de to radier i grader."}}},
    {"segment",
     "Bruges til at finde arealet af et cirkelafsnit – det stykke, en korde skærer af en cirkel. Det er "
     "udsnittets areal minus trekanten mellem de to radier. Med radius 10 og vinklen 90° bliver "
     "A = ½ · 10² · (π · 90 / 180 − sin 90°) ≈ 28,5. Vinklen kan ikke findes baglæns med formlen, fordi den "
     "optræder to gange.",
     {{"A", "Afsnittets areal."},
      {"r", "Cirklens radius – afstanden fra centrum til buen."},
      {"V", "Centervinklen over korden i grader."}}},
    // Vector
    {"vecL",
     "Bruges til at finde en vektors længde ud fra dens x- og y-komposant – Pythagoras i et "
     "koordinatsystem. En vektor med komposanterne 3 og 4 har længden 5. I el-lære bruges det samme, når "
     "visere lægges sammen komposant for komposant. Fortegnet på komposanterne er ligegyldigt her, "
     "fordi de sættes i anden potens.",
     {{"v", "Vektorens længde – altid positiv."},
      {"x", "Vektorens x-komposant – den vandrette del."},
      {"y", "Vektorens y-komposant – den lodrette del."}}},
    {"vecX",
     "Bruges til at finde en vektors vandrette del, x-komposanten, ud fra længden og vinklen til x-aksen. En "
     "vektor med længden 10 og vinklen 30° har x = 10 · cos 30° ≈ 8,66. Vinklen måles fra den positive "
     "x-akse mod uret; peger vektoren mod venstre (mellem 90° og 270°), bliver x negativ.",
     {{"x", "Vektorens x-komposant – den vandrette del."},
      {"v", "Vektorens længde."},
      {"V", "Vinklen fra den positive x-akse i grader, målt mod uret."}}},
    {"vecY",
     "Bruges til at finde en vektors lodrette del, y-komposanten: længden gange sinus til vinklen. En vektor "
     "med længden 10 og vinklen 30° har y = 10 · sin 30° = 5. Brug sin og ikke cos – formelsamlingen har en "
     "trykfejl netop her. I el-lære svarer y-komposanten fx til den reaktive del af en viser.",
     {{"y", "Vektorens y-komposant – den lodrette del."},
      {"v", "Vektorens længde, fx viserens længde i et viserdiagram."},
      {"V", "Vinklen fra den positive x-akse i grader, målt mod uret."}}},
};

}  // namespace

// Copies the constant table into the map that formulaHelp searches. It runs inside the initialiser
// of that function's static table, so it is carried out once, on the first request for help.
// Afterwards the map owns its strings and no longer refers to the literals above. It only adds or
// replaces entries and never clears the map, which is why it expects an empty one.
void buildFormulaHelp(FormulaHelpTable& table)
{
    // By reference, since an entry is only read here. The sequence has no effect on the result
    // unless an id occurs twice, because the map orders its entries by id.
    for (const HelpText& e : entries) {
        // Declared inside the loop so that each formula starts with an empty list. The list is
        // given away at the end of the round, and reusing one vector across rounds would mean
        // relying on what is left in it after the move.
        FormulaHints hints;
        // Builds each pair of strings in place from the two character pointers and keeps the order
        // of the entry: vd1 becomes dU, I, RL. Both pointers must be set, because a std::string
        // cannot be made from a null pointer; a hint without text would have to be written as "".
        for (const HintText& h : e.hints) hints.emplace_back(h.symbol, h.text);
        // The id and the usage text are turned into temporary strings for the call, and the map
        // keeps copies of them. The hints are passed by move because the parameter accepts only a
        // list that may be emptied, which saves copying their strings a second time. After this
        // line hints must not be read again in the same round.
        addFormulaHelp(table, e.id, e.usage, std::move(hints));
    }
}

}  // namespace fl
