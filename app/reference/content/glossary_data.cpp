// The glossary's 163 entries in stored order, section by section. Texts are one paragraph
// for an electrician in training; "kreds" links of the AC group become "kredsac" in the
// GlossEntry constructor.
#include "reference/content/glossary.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace fl {
namespace {

// Text only: the table is constant data, with no code to build it.
struct EntryText {
    // Must be unique in the whole table and not just in its section, because the switch key is
    // "gle:" + title without group or section. That is why the voltage drop measured in a test is
    // called "Spændingsfald (test)" next to the plain "Spændingsfald". Changing a title also
    // changes its key, so a switch-off or link that uses the old title no longer finds the entry.
    const char* title;
    // Not an identifier: "Q" stands for both charge and reactive power, and "S" is the symbol of
    // two entries. It may hold several symbols, as in "I<sub>v</sub>, I<sub>r</sub>". For an entry
    // without a symbol, write an empty string and not a null pointer, because a std::string is
    // made from it and that is undefined for null. The same goes for the other text fields.
    const char* symbol;
    // Exponents are written as characters, as in "mm²" and "Ω·mm²/m", since this field carries no
    // markup. It can name alternatives, such as "kWh eller J", so it is a label for reading and
    // cannot be parsed as one unit. Pure ratios leave it empty, while the slip, which is given in
    // percent, has "%".
    const char* unit;
    // Written as several literals that the compiler joins with nothing in between. Each piece that
    // continues on the next line therefore carries its own space at the end; without it two words
    // would run together. Quotation marks inside the text are escaped. The text is HTML, so a
    // literal less-than sign or ampersand would have to be written as an entity.
    const char* text;
    // One element per formula, in display order, without any separator of its own, since joined()
    // adds that between them. An empty list gives an empty formula field. A forgotten comma
    // between two elements still compiles: the literals merge into one formula and the separator
    // is lost. The list only refers to its elements and does not own them, which works here
    // because the table is a namespace-scope constant initialised directly from braces.
    std::initializer_list<const char*> formulas;  // shown joined by sep
    // Several entries may share one figure: "ptri" serves active, reactive and apparent power and
    // the power triangle among others. An empty string means that the entry has no figure. The
    // value is handed on unchanged, so a misspelt key passes through here without any error.
    const char* key;
    // Formula ids and pages may be mixed, and their order is kept. Write the circuit page as
    // "kreds" in every group: in "Vekselstrøm" the constructor turns it into "kredsac", while an
    // entry such as "Serieforbindelse" under "Jævnstrøm" keeps "kreds". As with the formulas, a
    // forgotten comma merges two ids, so {"ohm" "kreds"} would become the single link "ohmkreds".
    std::initializer_list<const char*> links;
};

// One heading with its entries. Group and section are written once here and copied into every
// GlossEntry, so the entries of a section cannot disagree about where they belong. Both structs
// are filled by position from braces. Several neighbouring members have the same type, so
// reordering them would still compile but put the texts into the wrong fields.
struct SectionText {
    // Repeated for each section of the group and compared as text, so the spelling has to be
    // identical every time. Two places depend on it: the constructor compares it with
    // "Vekselstrøm", and the section's switch key begins with "gl:" + group. Sections of the same
    // group stand next to each other in the table, and that order is passed on.
    const char* group;
    // Needs to be unique only within its group; "Måling" occurs under both "Jævnstrøm" and
    // "Installation". Together with the group it forms the switch key, for example
    // "gl:Installation|Måling". Two sections with the same group and name would share one switch,
    // and renaming a section gives it a new key.
    const char* section;
    // The order here is the order in the finished glossary. Nothing sorts the entries later in
    // this code, so a new term belongs where the reader is meant to meet it. Like the lists inside
    // each entry, this one refers to constant data and copies no elements when it is passed
    // around.
    std::initializer_list<EntryText> entries;
};

// HTML, like the formulas it stands between. The ordinary spaces at both ends let a line break
// there, while the two &nbsp; keep the gap wide, since plain spaces in a row collapse to one. The
// wide gap is what separates formulas for the eye, because the same dot is the multiplication sign
// inside them, as in "U = I · R". Code that takes the field apart again has to look for the whole
// separator and not for the dot.
constexpr const char* sep = " &nbsp;·&nbsp; ";

// The table itself: 23 sections in seven groups with 163 entries. The array takes its length from
// the braces, so a section or entry is added by writing it in place. Position decides the index in
// glossary(): the groups "Grundbegreber" and "Jævnstrøm" have 17 and 20 entries, so
// "Vekselspænding (AC)", the first of "Vekselstrøm", gets index 37. Inserting an entry moves every
// later index, and a lasting reference should use the title instead. Adding terms also makes the
// number given to reserve in glossaryEntries(), and the counts in the comments, out of date.
const SectionText sections[] = {
    {"Grundbegreber",
     "Størrelser og enheder",
     {
         {"Spænding",
          "U",
          "V",
          "Spænding er den elektriske \"trykforskel\" mellem to punkter, der driver strømmen gennem kredsløbet – "
          "ligesom vandtrykket driver vandet gennem et rør. Uden spænding løber der ingen strøm, men der kan godt "
          "være spænding uden strøm, fx over en åben kontakt eller et batteri, der ligger i skuffen. Stikkontakten "
          "giver 230 V, et bilbatteri 12 V og en AA-celle 1,5 V. Spænding måles med et voltmeter, der sættes "
          "parallelt over komponenten. Symbolet er U, og enheden er volt (V).",
          {"U = I · R"},
          "V",
          {"ohm", "kreds"}},
         {"Strøm",
          "I",
          "A",
          "Strøm er den mængde elektrisk ladning, der hvert sekund passerer et tværsnit af lederen. I en "
          "metalleder er det de frie elektroner, der bevæger sig, men man regner med den tekniske strømretning fra "
          "plus til minus uden for kilden. 1 A svarer til 1 coulomb pr. sekund. En elkedel trækker ca. 9 A, en "
          "lysdiode ca. 20 mA. Strøm måles med et amperemeter, der sættes i serie, så strømmen løber igennem det. "
          "Symbolet er I, og enheden er ampere (A).",
          {"I = U / R"},
          "A",
          {"ohm", "kreds"}},
         {"Modstand",
          "R",
          "Ω",
          "Modstand er en komponents evne til at hæmme strømmen. Jo større modstanden er, desto mindre strøm "
          "løber der ved en given spænding, og den energi, der omsættes i modstanden, bliver til varme. Modstanden "
          "afhænger af materiale, længde, tværsnit og temperatur. Et varmelegeme på 2000 W til 230 V har ca. "
          "26 Ω, mens en lille modstand i elektronik kan have 4,7 kΩ. Symbolet er R, og enheden er ohm (Ω).",
          {"R = U / I"},
          "R",
          {"ohm", "res", "farve"}},
         {"Ohms lov",
          "",
          "",
          "Ohms lov siger, at strømmen gennem en modstand er proportional med spændingen over den: dobbelt "
          "spænding giver dobbelt strøm, når modstanden er den samme. Loven er grundlaget for næsten al regning i "
          "el-lære. Kender du to af de tre størrelser U, I og R, kan du altid finde den tredje. En modstand på "
          "46 Ω ved 230 V trækker 230 / 46 = 5 A. Loven gælder for ohmske komponenter, hvis modstand ikke ændrer "
          "sig med strømmen.",
          {"U = I · R", "I = U / R", "R = U / I"},
          "",
          {"ohm"}},
         {"Effekt",
          "P",
          "W",
          "Effekt er, hvor hurtigt energi omsættes – hvor mange joule der bruges hvert sekund. En lampe på 10 W "
          "bruger 10 J pr. sekund. Effekten står på apparatets mærkeplade og bestemmer, hvor stor strøm apparatet "
          "trækker: en kogeplade på 2300 W ved 230 V trækker 10 A. I en modstand bliver effekten til varme, i en "
          "motor til mekanisk arbejde. Symbolet er P, og enheden er watt (W); 1 kW = 1000 W.",
          {"P = U · I", "P = I² · R", "P = U² / R"},
          "",
          {"power", "powerR", "powerU"}},
         {"Energi",
          "E",
          "kWh eller J",
          "Energi er det arbejde, der udføres, når en effekt virker i et stykke tid, og det er energien, du "
          "betaler for på elregningen – ikke effekten. En varmeblæser på 2 kW, der kører i 3 timer, bruger "
          "2 · 3 = 6 kWh. I fysik bruges joule (J), hvor 1 J er 1 W i 1 s; i el-faget bruges kilowatt-timer, "
          "fordi joule giver upraktisk store tal: 1 kWh = 3,6 MJ. Symbolet er E.",
          {"E = P · t"},
          "",
          {"enE", "enJ", "energi"}},
         {"Ladning",
          "Q",
          "C",
          "Ladning er mængden af elektricitet, målt i coulomb (C). En elektron har ladningen 1,6 · 10⁻¹⁹ C, så "
          "1 C svarer til ca. 6,2 · 10¹⁸ elektroner. Strøm er ladning pr. tid: 1 A er 1 C pr. sekund. Et batteris "
          "kapacitet angives i ampere-timer, som også er en ladning: 1 Ah = 3600 C. Et mobilbatteri på 3000 mAh "
          "kan altså levere 3 A i en time eller 0,3 A i ti timer. Symbolet er Q.",
          {"Q = I · t"},
          "",
          {"enE"}},
         {"Konduktans",
          "G",
          "S",
          "Konduktans er den omvendte værdi af modstanden – et mål for, hvor let strømmen løber gennem en "
          "komponent. Enheden er siemens (S), hvor 1 S = 1 / Ω. Konduktansen er praktisk ved parallelforbindelser, "
          "fordi konduktanserne her blot lægges sammen: to modstande på 10 Ω og 40 Ω har G = 0,1 + 0,025 = "
          "0,125 S og dermed R = 1 / 0,125 = 8 Ω. Symbolet er G.",
          {"G = 1 / R", "G = G<sub>1</sub> + G<sub>2</sub> + … (parallel)"},
          "",
          {"par2", "res"}},
         {"Potentiale",
          "φ / V",
          "V",
          "Potentialet i et punkt er spændingen mellem punktet og et fælles nulpunkt, som regel minus, stel eller "
          "jord. Spændingen mellem to punkter er forskellen mellem deres potentialer: ligger A på 12 V og B på "
          "5 V, er spændingen mellem A og B 7 V. To punkter med samme potentiale har ingen spænding mellem sig, og "
          "der løber ingen strøm mellem dem, uanset hvor højt potentialet er. Derfor kan en fugl sidde på en "
          "luftledning uden at tage skade.",
          {"U<sub>AB</sub> = φ<sub>A</sub> − φ<sub>B</sub>"},
          "",
          {"kreds"}},
         {"Præfikser",
          "",
          "",
          "Præfikser er forstavelser foran en enhed, der ganger den med en tierpotens, så man slipper for mange "
          "nuller. De vigtigste er µ (mikro, 10⁻⁶), m (milli, 10⁻³), k (kilo, 10³), M (mega, 10⁶) og G (giga, "
          "10⁹). 4,7 kΩ er altså 4700 Ω, og 30 mA er 0,03 A. Regn om til grundenheden, før tallene sættes ind i "
          "en formel. I programmet kan du skrive præfikset direkte i feltet: 9m for 0,009 og 50u for 0,00005.",
          {},
          "",
          {"enheder"}},
         {"Virkningsgrad",
          "η",
          "",
          "Virkningsgraden fortæller, hvor stor en del af den tilførte effekt der bliver til nyttig effekt; resten "
          "går tabt, oftest som varme. Den skrives som et decimaltal mellem 0 og 1 eller i procent. En motor, der "
          "optager 5 kW og afgiver 4,3 kW på akslen, har η = 0,86. Virkningsgraden kan aldrig blive over 1 – får "
          "du et tal over 1, har du byttet om på optaget og afgivet effekt. Symbolet er det græske bogstav η "
          "(eta).",
          {"η = P<sub>2</sub> / P<sub>1</sub>"},
          "",
          {"enEta", "motEta"}},
     }},
    {"Grundbegreber",
     "Kredsløbet",
     {
         {"Kredsløb",
          "",
          "",
          "Et kredsløb er en lukket vej, som strømmen kan løbe rundt i: fra kilden gennem ledningerne ud til "
          "belastningen og tilbage igen. Strømmen løber kun, når kredsen er sluttet. Bryder du den ét sted, fx "
          "med en kontakt eller en sikring, der springer, stopper strømmen i hele kredsen. Et simpelt kredsløb "
          "består af kilde, ledninger, afbryder og belastning, og man tegner det med diagramsymboler, så man kan "
          "se, hvordan komponenterne er forbundet.",
          {},
          "",
          {"kreds"}},
         {"Kilde og belastning",
          "",
          "",
          "Kilden leverer den elektriske energi – fx et batteri, en generator, en transformer eller "
          "stikkontakten. Belastningen bruger energien og omsætter den til lys, varme eller bevægelse: en lampe, "
          "et varmelegeme eller en motor. Uden for kilden løber strømmen fra plus gennem belastningen til minus. "
          "Jo mindre belastningens modstand er, desto større strøm skal kilden levere; derfor siger man, at en "
          "kilde belastes hårdere, når modstanden bliver mindre.",
          {},
          "src",
          {"kreds"}},
         {"Leder og isolator",
          "",
          "",
          "En leder har mange frie elektroner og lader strømmen løbe let; metaller som kobber og aluminium er "
          "gode ledere og bruges i kabler. En isolator har næsten ingen frie elektroner og spærrer for strømmen – "
          "fx PVC, gummi, glas og porcelæn. I et kabel er lederen omgivet af isolering, der holder strømmen inde "
          "og beskytter mod berøring. Isoleringen kan blive dårlig med alder, varme og fugt, og derfor måles "
          "isolationsmodstanden, når en installation testes.",
          {},
          "",
          {"wire", "install"}},
         {"Jævnstrøm og vekselstrøm",
          "DC / AC",
          "",
          "Jævnstrøm (DC) løber hele tiden i samme retning med samme størrelse, som fra et batteri eller en "
          "solcelle. Vekselstrøm (AC) skifter retning mange gange i sekundet og følger en sinuskurve – i det "
          "danske net 50 gange i sekundet, altså 50 Hz. Elnettet bruger vekselstrøm, fordi spændingen let kan "
          "transformeres op og ned. Elektronik som computere og LED-lamper kører indvendig på jævnstrøm, som en "
          "ensretter laver ud fra vekselstrømmen.",
          {},
          "sine",
          {"kreds", "acdemo"}},
         {"Kortslutning",
          "",
          "",
          "En kortslutning opstår, når to ledere med spænding imellem sig får direkte forbindelse uden om "
          "belastningen, fx når fase og nul rører hinanden. Modstanden i kredsen bliver meget lille, og strømmen "
          "bliver meget stor – kun begrænset af ledningernes og kildens modstand. Det kan give lysbuer, brand og "
          "ødelagte kabler på brøkdele af et sekund. Derfor skal sikringen afbryde hurtigt og have brydeevne nok "
          "til den største kortslutningsstrøm, der kan opstå.",
          {"I<sub>k</sub> = E / R<sub>I</sub>"},
          "",
          {"ik"}},
         {"Effekttab",
          "P<sub>tab</sub>",
          "W",
          "Effekttab er den del af effekten, der ikke bliver til nytte, men går tabt som varme – i ledninger, "
          "transformere og motorer. I et kabel er tabet I² · R, så dobbelt strøm giver fire gange så stort tab: "
          "et kabel med 0,4 Ω ledningsmodstand, der fører 16 A, taber 16² · 0,4 ≈ 102 W. Tabet varmer kablet op, "
          "og derfor har et kabel en største tilladte strøm. Et større tværsnit giver mindre modstand og dermed "
          "mindre tab.",
          {"P<sub>tab</sub> = I² · R", "P<sub>tab</sub> = P<sub>1</sub> − P<sub>2</sub>"},
          "",
          {"powerR", "motTab", "kabel"}},
     }},
    {"Jævnstrøm",
     "Forbindelser",
     {
         {"Serieforbindelse",
          "",
          "",
          "I en serieforbindelse sidder komponenterne efter hinanden, så den samme strøm løber gennem dem alle. "
          "Den samlede modstand er summen af de enkelte modstande, og kildens spænding deles mellem dem i forhold "
          "til deres modstand. Afbrydes kredsen ét sted, går strømmen i hele kredsen. Tre modstande på 10 Ω, "
          "20 Ω og 30 Ω i serie giver 60 Ω; ved 12 V løber der 0,2 A, og over 30 Ω-modstanden ligger 6 V.",
          {"R<sub>tot</sub> = R<sub>1</sub> + R<sub>2</sub> + R<sub>3</sub>",
           "U = U<sub>1</sub> + U<sub>2</sub> + U<sub>3</sub>"},
          "series",
          {"res", "kreds"}},
         {"Parallelforbindelse",
          "",
          "",
          "I en parallelforbindelse er komponenterne forbundet mellem de samme to punkter, så de har den samme "
          "spænding over sig. Strømmen deler sig mellem grenene, og den mindste modstand tager den største strøm. "
          "Den samlede modstand er altid mindre end den mindste grenmodstand: 30 Ω og 60 Ω parallelt giver 20 Ω. "
          "Sådan er stikkontakter og lamper i et hus forbundet – hvert apparat får 230 V, og slukker du det ene, "
          "kører de andre videre.",
          {"1 / R<sub>tot</sub> = 1 / R<sub>1</sub> + 1 / R<sub>2</sub> + …",
           "R<sub>tot</sub> = R<sub>1</sub> · R<sub>2</sub> / (R<sub>1</sub> + R<sub>2</sub>)"},
          "par",
          {"par2", "res"}},
         {"Blandet forbindelse",
          "",
          "",
          "En blandet forbindelse indeholder både serie- og parallelforbundne komponenter. Den regnes i trin: find "
          "erstatningsmodstanden for hver gruppe, der er rent serie- eller parallelforbundet, og erstat gruppen "
          "med én modstand. Fortsæt, til der kun er én modstand tilbage. Regn derefter baglæns for at finde "
          "strømme og spændinger i de enkelte grene, og tegn gerne diagrammet om for hvert trin, så du ikke "
          "mister overblikket.",
          {},
          "",
          {"kreds", "res"}},
         {"Kirchhoffs 1. lov",
          "",
          "",
          "Kirchhoffs 1. lov, strømloven, siger, at summen af de strømme, der løber ind i et knudepunkt, er lig "
          "med summen af de strømme, der løber ud. Der kan ikke forsvinde eller opstå strøm i et punkt. Løber der "
          "10 A ind i et forgreningspunkt, og går der 4 A i den ene gren, må der gå 6 A i den anden. Loven bruges "
          "til at finde grenstrømme i parallelforbindelser og til at kontrollere sine beregninger.",
          {"ΣI<sub>ind</sub> = ΣI<sub>ud</sub>", "I = I<sub>1</sub> + I<sub>2</sub> + I<sub>3</sub>"},
          "par",
          {"kreds"}},
         {"Kirchhoffs 2. lov",
          "",
          "",
          "Kirchhoffs 2. lov, spændingsloven, siger, at summen af spændingerne rundt i en lukket sløjfe er nul: "
          "kildens spænding er lige så stor som summen af spændingsfaldene over komponenterne. Sidder en lampe og "
          "en modstand i serie på 24 V, og er der 18 V over lampen, må der ligge 6 V over modstanden. Loven "
          "bruges til at finde en ukendt delspænding og til at kontrollere, at delspændingerne i en "
          "serieforbindelse passer.",
          {"U = U<sub>1</sub> + U<sub>2</sub> + U<sub>3</sub>"},
          "series",
          {"kreds"}},
         {"Knudepunkt",
          "",
          "",
          "Et knudepunkt er et sted i kredsløbet, hvor tre eller flere ledere mødes, så strømmen kan dele sig "
          "eller løbe sammen. I et diagram tegnes det som en fyldt prik. Mellem to knudepunkter ligger en gren, og "
          "alle komponenter i samme gren fører den samme strøm. I en installation svarer et knudepunkt fx til en "
          "samledåse eller en klemrække. Kirchhoffs strømlov gælder i hvert knudepunkt: det, der løber ind, "
          "løber også ud.",
          {},
          "",
          {"kreds"}},
         {"Spændingsdeler",
          "",
          "",
          "En spændingsdeler er to eller flere modstande i serie, der deler en spænding i mindre dele. Spændingen "
          "over hver modstand er proportional med dens modstand, så den største modstand får den største "
          "spænding: med 12 V over 1 kΩ og 2 kΩ i serie får 2 kΩ-modstanden 8 V og 1 kΩ-modstanden 4 V. "
          "Spændingsdelere bruges i elektronik til at lave et lavere spændingsniveau, men kun når belastningen "
          "trækker meget lidt strøm – ellers ændres delingen.",
          {"U<sub>2</sub> = U · R<sub>2</sub> / (R<sub>1</sub> + R<sub>2</sub>)"},
          "series",
          {"kreds"}},
     }},
    {"Jævnstrøm",
     "Ledninger",
     {
         {"Resistivitet",
          "ρ",
          "Ω·mm²/m",
          "Resistiviteten, også kaldet den specifikke modstand, er en materialekonstant, der fortæller, hvor godt "
          "et materiale leder. Den er modstanden af en leder på 1 m med tværsnittet 1 mm². Kobber har "
          "ρ = 0,0175 Ω·mm²/m og aluminium ca. 0,028 Ω·mm²/m, så en aluminiumsleder skal have større tværsnit for "
          "at lede lige så godt. Værdierne gælder ved 20 °C; i metaller stiger resistiviteten med temperaturen. "
          "Symbolet er det græske bogstav ρ (rho).",
          {"R = ρ · l / q"},
          "",
          {"wire"}},
         {"Tværsnit",
          "q",
          "mm²",
          "Tværsnittet er lederens areal, når man skærer den over på tværs, og det angives i mm². Jo større "
          "tværsnit, desto mindre modstand, og desto mere strøm kan lederen føre uden at blive for varm. I "
          "boliginstallationer bruges typisk 1,5 mm² til lys og 2,5 mm² til stikkontakter; standardtværsnittene "
          "fortsætter med 4 – 6 – 10 – 16 mm². Tværsnittet vælges efter belastningsstrøm, forlægningsmåde, "
          "spændingsfald og kortslutningsbeskyttelse.",
          {"q = π / 4 · d²"},
          "",
          {"qd", "kabel"}},
         {"Ledningsmodstand",
          "R<sub>L</sub>",
          "Ω",
          "Ledningsmodstanden er den modstand, lederne i et kabel har. Den vokser med længden og falder med "
          "tværsnittet. Husk, at strømmen i en enfaset kreds løber både ud og hjem, så 20 m kabel giver 40 m "
          "leder: 40 m kobber på 1,5 mm² har R<sub>L</sub> = 0,0175 · 40 / 1,5 ≈ 0,47 Ω. Ledningsmodstanden "
          "giver spændingsfald og effekttab i kablet og begrænser kortslutningsstrømmen ude i installationen.",
          {"R<sub>L</sub> = ρ · l / q"},
          "",
          {"wire", "vd1", "kabel"}},
         {"Spændingsfald",
          "ΔU",
          "V eller %",
          "Spændingsfaldet er den del af spændingen, der bruges i selve ledningen, så belastningen får mindre end "
          "kildens spænding. Det afhænger af strømmen, længden og tværsnittet. Et kabel med R<sub>L</sub> = "
          "0,5 Ω, der fører 10 A, giver ΔU = 5 V, dvs. ca. 2,2 % af 230 V. I installationer må spændingsfaldet "
          "kun være nogle få procent, så et langt kabel kan kræve et større tværsnit. Programmets kabelside regner "
          "spændingsfaldet ud for en konkret kreds.",
          {"ΔU = I · R<sub>L</sub>", "ΔU% = ΔU / U · 100"},
          "",
          {"vd1", "vd2", "vd3", "kabel"}},
     }},
    {"Jævnstrøm",
     "Batterier",
     {
         {"Elektromotorisk kraft (EMK)",
          "E",
          "V",
          "EMK'en er den spænding, en kilde selv frembringer – den spænding, man måler på et batteri, der ikke er "
          "belastet. Når batteriet leverer strøm, går en del af EMK'en tabt over den indre modstand, og "
          "klemmespændingen bliver mindre. Et opladet bilbatteri har en EMK på ca. 12,6 V, en alkalisk AA-celle "
          "ca. 1,5 V. EMK'en afhænger af batteriets kemi og ladetilstand. Symbolet er E, og enheden er volt (V).",
          {"E = U<sub>y</sub> + I · R<sub>I</sub>"},
          "dc",
          {"batt", "battE"}},
         {"Indre modstand",
          "R<sub>I</sub>",
          "Ω",
          "Alle kilder har en indre modstand – i et batteri fra elektrolytten og elektroderne. Den virker som en "
          "modstand i serie med EMK'en: jo mere strøm der trækkes, desto mere spænding taber batteriet "
          "indvendig. Et bilbatteri har ca. 5–10 mΩ, et lille 9 V-batteri flere ohm. Den indre modstand stiger, "
          "når batteriet bliver gammelt eller koldt, og derfor kan en bil have svært ved at starte en frostmorgen.",
          {"R<sub>I</sub> = (E − U<sub>y</sub>) / I"},
          "",
          {"batt"}},
         {"Klemmespænding",
          "U<sub>y</sub>",
          "V",
          "Klemmespændingen er spændingen mellem batteriets poler, mens det leverer strøm. Den er EMK'en minus "
          "spændingsfaldet over den indre modstand, så jo større strømmen er, desto lavere klemmespænding: et "
          "bilbatteri med E = 12,6 V og R<sub>I</sub> = 10 mΩ har ved 200 A startstrøm kun 12,6 − 200 · 0,01 = "
          "10,6 V på klemmerne. Ubelastet er klemmespændingen lig EMK'en. Indekset y står for den ydre spænding.",
          {"U<sub>y</sub> = E − I · R<sub>I</sub>"},
          "dc",
          {"battE", "batt"}},
         {"Kortslutningsstrøm",
          "I<sub>k</sub>",
          "A",
          "Kortslutningsstrømmen er den strøm, der løber, når kildens klemmer forbindes direkte. Så er den ydre "
          "modstand næsten nul, og kun den indre modstand og ledningernes modstand begrænser strømmen. Et "
          "bilbatteri med E = 12 V og R<sub>I</sub> = 10 mΩ kan give 1200 A. I en installation afgør "
          "kortslutningsstrømmen, om sikringen afbryder hurtigt nok, og hvor stor brydeevne sikringen skal have.",
          {"I<sub>k</sub> = E / R<sub>I</sub>"},
          "",
          {"ik"}},
         {"Celler i serie",
          "",
          "",
          "Et batteri er ofte bygget af flere celler. Forbindes cellerne i serie, lægges deres spændinger sammen, "
          "men det gør deres indre modstande også, mens kapaciteten i Ah er den samme som for én celle. Et 12 V "
          "bilbatteri består af seks blyceller på hver ca. 2,1 V. Forbindes ens celler parallelt, er spændingen "
          "den samme som for én celle, mens kapaciteten og den mulige strøm stiger. Celler i serie skal være ens "
          "og lige opladede.",
          {"E<sub>tot</sub> = n · E", "R<sub>I,tot</sub> = n · R<sub>I</sub>",
           "I = n · E / (n · R<sub>I</sub> + R<sub>y</sub>)"},
          "",
          {"cells"}},
     }},
    {"Jævnstrøm",
     "Måling",
     {
         {"Voltmeter og amperemeter",
          "",
          "",
          "Et voltmeter måler spændingen mellem to punkter og sættes parallelt over den komponent, man vil måle "
          "på. Det har en meget stor indre modstand, så det næsten ikke trækker strøm. Et amperemeter måler "
          "strømmen og skal sættes i serie, så strømmen løber igennem det; det har en meget lille indre modstand. "
          "Sættes et amperemeter ved en fejl parallelt over en kilde, er det en kortslutning, og sikringen i "
          "instrumentet springer – eller instrumentet brænder af.",
          {},
          "A",
          {"kreds", "formod", "shunt"}},
         {"Måleområde",
          "",
          "",
          "Måleområdet er den største værdi, et instrument kan vise. Et drejespoleinstrument med fuldt udslag ved "
          "100 mV kan ikke måle 230 V direkte, så måleområdet udvides: for et voltmeter med en formodstand i "
          "serie, for et amperemeter med en shunt parallelt. Vælg altid et område, der er større end den "
          "forventede værdi, og gå nedad, til visningen er tydelig. Et multimeter med automatisk områdevalg gør "
          "det selv, men også det har en største spænding og strøm.",
          {},
          "V",
          {"formod", "shunt"}},
         {"Formodstand",
          "R<sub>F</sub>",
          "Ω",
          "En formodstand sættes i serie med et voltmeter for at udvide dets måleområde. Den optager den del af "
          "spændingen, som instrumentet ikke selv kan tåle. Har et voltmeter en indre modstand på 1 kΩ og fuldt "
          "udslag ved 0,1 V, løber der 0,1 mA ved fuldt udslag. Skal det måle 10 V, skal den samlede modstand "
          "være 10 / 0,0001 = 100 kΩ, så formodstanden skal være 99 kΩ.",
          {"R<sub>F</sub> = R<sub>V</sub> · (U / U<sub>V</sub> − 1)"},
          "V",
          {"formod"}},
         {"Shunt",
          "R<sub>shunt</sub>",
          "Ω",
          "En shunt er en lille modstand, der sættes parallelt med et amperemeter for at udvide dets måleområde. "
          "Det meste af strømmen løber uden om instrumentet gennem shunten, og kun en lille, kendt del går gennem "
          "instrumentet. Tåler et instrument 1 mA ved 0,1 V, og skal det måle 1 A, skal shunten føre 0,999 A ved "
          "de samme 0,1 V: R<sub>shunt</sub> = 0,1 / 0,999 ≈ 0,1 Ω. Store strømme måles ofte med en shunt og "
          "et millivoltmeter.",
          {"R<sub>shunt</sub> = U<sub>A</sub> / (I − I<sub>A</sub>)"},
          "A",
          {"shunt"}},
     }},
    {"Vekselstrøm",
     "Sinuskurven",
     {
         {"Vekselspænding (AC)",
          "",
          "",
          "En vekselspænding skifter hele tiden polaritet og følger en sinuskurve: den stiger fra nul til en top, "
          "falder gennem nul til en bund og vender tilbage. I Danmark gentager det sig 50 gange i sekundet. Når "
          "man siger 230 V, mener man effektværdien; toppen af kurven ligger på ca. 325 V. Vekselspænding laves i "
          "generatorer på kraftværker og i vindmøller og kan transformeres op og ned. På programmets "
          "AC-demonstration kan du se kurverne for spænding og strøm.",
          {"u = U<sub>max</sub> · sin(ω · t)"},
          "sine",
          {"eff", "acdemo"}},
         {"Frekvens",
          "f",
          "Hz",
          "Frekvensen er antallet af hele perioder pr. sekund. Enheden er hertz (Hz), hvor 1 Hz er én svingning "
          "pr. sekund. Det danske og europæiske net har 50 Hz, mens fx USA bruger 60 Hz. Frekvensen bestemmer, "
          "hvor hurtigt en asynkronmotor drejer, og hvor stor reaktansen i spoler og kondensatorer bliver: "
          "X<sub>L</sub> vokser med frekvensen, X<sub>C</sub> falder. En frekvensomformer ændrer frekvensen for at "
          "styre en motors omdrejningstal.",
          {"f = 1 / T"},
          "",
          {"acdemo", "acT"}},
         {"Periode",
          "T",
          "s",
          "Perioden er den tid, én hel svingning af vekselspændingen tager – fra en nulgennemgang på vej op til "
          "den næste. Ved 50 Hz er perioden 1 / 50 = 0,02 s, altså 20 ms. På et oscilloskop aflæser man perioden "
          "ved at tælle tern vandret og gange med tidsindstillingen; frekvensen er så 1 / T. En halv periode, "
          "10 ms ved 50 Hz, er tiden mellem to nulgennemgange.",
          {"T = 1 / f"},
          "",
          {"acT"}},
         {"Vinkelfrekvens",
          "ω",
          "rad/s",
          "Vinkelfrekvensen fortæller, hvor mange radianer sinuskurven gennemløber pr. sekund. Én periode svarer "
          "til en hel omgang på 2π radianer, så ved 50 Hz er ω = 2 · π · 50 ≈ 314 rad/s. Vinkelfrekvensen indgår "
          "i reaktanserne, X<sub>L</sub> = ω · L og X<sub>C</sub> = 1 / (ω · C), og i øjebliksværdien "
          "u = U<sub>max</sub> · sin(ω · t). Symbolet er det græske bogstav ω (omega).",
          {"ω = 2 · π · f"},
          "",
          {"acW"}},
         {"Effektværdi",
          "U<sub>eff</sub>",
          "V",
          "Effektværdien af en vekselspænding er den jævnspænding, der ville give den samme varmeudvikling i en "
          "modstand. Det er den værdi, man mener, når man taler om netspændingen: 230 V er effektværdien. For en "
          "ren sinus er effektværdien maksimalværdien divideret med √2, altså ca. 0,707 gange toppen. "
          "Almindelige voltmetre og amperemetre viser effektværdien, og alle effektberegninger bruger den.",
          {"U<sub>eff</sub> = U<sub>max</sub> / √2", "I<sub>eff</sub> = I<sub>max</sub> / √2"},
          "sine",
          {"eff"}},
         {"Maksimalværdi (peak)",
          "U<sub>max</sub>",
          "V",
          "Maksimalværdien er den højeste værdi, sinuskurven når op på – toppen af kurven. For nettets 230 V er "
          "maksimalværdien 230 · √2 ≈ 325 V. Den er vigtig for isoleringen og for komponenter som kondensatorer "
          "og dioder, der skal kunne tåle topspændingen og ikke kun effektværdien. En kondensator efter en "
          "ensretter lades op til maksimalværdien. Maksimalværdien kaldes også topværdien eller amplituden.",
          {"U<sub>max</sub> = U<sub>eff</sub> · √2"},
          "sine",
          {"eff"}},
         {"Spids-spids-værdi",
          "U<sub>ss</sub>",
          "V",
          "Spids-spids-værdien er afstanden fra kurvens bund til dens top, altså to gange maksimalværdien. Det er "
          "den, man nemmest aflæser på et oscilloskop, hvor man tæller tern fra top til bund. For 230 V net er "
          "U<sub>ss</sub> ≈ 650 V.",
          {"U<sub>ss</sub> = 2 · U<sub>max</sub>"},
          "",
          {"acSS"}},
         {"Middelværdi",
          "U<sub>mid</sub>",
          "V",
          "Middelværdien er gennemsnittet af kurven over en halv periode. Over en hel periode er middelværdien af "
          "en ren sinus nul, fordi den positive og den negative halvdel udligner hinanden. Efter "
          "helbølgeensretning i en ensretterbro er middelværdien 2 / π ≈ 0,637 gange maksimalværdien; ved "
          "halvbølgeensretning med én diode kun U<sub>max</sub> / π. Et drejespoleinstrument viser middelværdien, "
          "og forholdet U<sub>eff</sub> / U<sub>mid</sub> ≈ 1,11 kaldes formfaktoren.",
          {"U<sub>mid</sub> = 2 / π · U<sub>max</sub> ≈ 0,637 · U<sub>max</sub>",
           "U<sub>eff</sub> ≈ 1,11 · U<sub>mid</sub>"},
          "",
          {"acMid", "acForm"}},
         {"Øjebliksværdi",
          "u",
          "V",
          "Øjebliksværdien er spændingens størrelse i netop ét bestemt øjeblik. Den skrives med lille u, mens "
          "store bogstaver bruges til effekt- og maksimalværdier. Øjebliksværdien findes ud fra vinklen på "
          "sinuskurven: 2,5 ms efter nulgennemgangen ved 50 Hz er vinklen 45°, og i 230 V-nettet er "
          "u = 325 · sin 45° ≈ 230 V. Øjebliksværdien er det, et oscilloskop viser i hvert punkt af kurven.",
          {"u = U<sub>max</sub> · sin α", "α = 360° · f · t"},
          "sine",
          {"acInst", "acVinkel"}},
         {"Fase",
          "",
          "",
          "Fasen fortæller, hvor på sinuskurven en spænding eller strøm befinder sig i forhold til en anden. To "
          "kurver er i fase, når de går gennem nul og topper samtidig. Er den ene forskudt, er der en "
          "faseforskydning φ mellem dem: i en spole kommer strømmen efter spændingen, i en kondensator før. I et "
          "trefaset net er de tre spændinger forskudt 120° i forhold til hinanden. Ordet fase bruges også om de "
          "spændingsførende ledere L₁, L₂ og L₃.",
          {},
          "phasor",
          {"phi", "acdemo", "trefase"}},
     }},
    {"Vekselstrøm",
     "Komponenter",
     {
         {"Ohmsk modstand i vekselstrøm",
          "R",
          "Ω",
          "En ohmsk modstand, fx et varmelegeme eller en glødelampe, opfører sig i vekselstrøm som i jævnstrøm: "
          "strøm og spænding er i fase, og Ohms lov gælder med effektværdierne. Al effekten bliver til varme, så "
          "cos φ = 1, og den aktive effekt er P = U · I. En kogeplade på 2300 W ved 230 V trækker 10 A og har en "
          "modstand på 23 Ω. I modstandstrekanten er R den vandrette side.",
          {"R = U / I", "φ = 0°", "cos φ = 1"},
          "R",
          {"ohm", "cosZ"}},
         {"Spole",
          "L",
          "H (henry)",
          "En spole er en vikling af isoleret kobbertråd, ofte om en jernkerne. Når strømmen ændrer sig, skaber "
          "magnetfeltet en modspænding, så spolen modsætter sig ændringer i strømmen. I vekselstrøm giver det en "
          "induktiv reaktans, der vokser med frekvensen, og i en ideel spole kommer strømmen 90° efter "
          "spændingen. Spoler findes i motorer, transformere, kontaktorer og forkoblinger. Induktansen angives i "
          "henry (H), og symbolet er L.",
          {"X<sub>L</sub> = 2 · π · f · L"},
          "L",
          {"XL", "Zcoil", "kreds"}},
         {"Selvinduktion",
          "",
          "",
          "Selvinduktion er det fænomen, at en spole inducerer en spænding i sig selv, når strømmen gennem den "
          "ændrer sig. Den inducerede spænding modvirker ændringen: stiger strømmen, bremser spolen den, og falder "
          "den, prøver spolen at holde den i gang. Derfor kan der opstå en høj spænding og en gnist, når strømmen "
          "gennem en spole afbrydes, fx i en kontaktor eller et relæ. Jo større induktansen er, og jo hurtigere "
          "strømmen ændrer sig, desto større spænding.",
          {"u<sub>L</sub> = L · ΔI / Δt"},
          "L",
          {"XL"}},
         {"Induktiv reaktans",
          "X<sub>L</sub>",
          "Ω",
          "Den induktive reaktans er spolens modstand mod vekselstrøm. Den vokser med frekvensen og med "
          "induktansen: en spole på 0,1 H har ved 50 Hz X<sub>L</sub> = 2 · π · 50 · 0,1 ≈ 31,4 Ω, og ved "
          "100 Hz det dobbelte. For jævnstrøm er X<sub>L</sub> nul, og kun trådens modstand begrænser strømmen. "
          "Reaktansen omsætter ingen effekt til varme, men flytter energi frem og tilbage mellem nettet og "
          "magnetfeltet.",
          {"X<sub>L</sub> = 2 · π · f · L", "U<sub>L</sub> = I · X<sub>L</sub>"},
          "",
          {"XL", "ULX"}},
         {"Spolens egen modstand",
          "R<sub>L</sub>",
          "Ω",
          "En virkelig spole er viklet af kobbertråd, der har sin egen ohmske modstand R<sub>L</sub>. Den ligger "
          "i serie med spolens reaktans, og spolens impedans findes derfor med Pythagoras. R<sub>L</sub> kan "
          "måles med et ohmmeter, fordi reaktansen er nul ved jævnstrøm. En kontaktorspole kan fx have "
          "R<sub>L</sub> = 60 Ω og X<sub>L</sub> = 80 Ω og dermed Z = 100 Ω. Et voltmeter over spolen viser "
          "I · Z og ikke I · X<sub>L</sub>.",
          {"Z<sub>spole</sub> = √(R<sub>L</sub>² + X<sub>L</sub>²)"},
          "L",
          {"Zcoil", "kreds"}},
         {"Kondensator",
          "C",
          "F (farad)",
          "En kondensator består af to ledende plader adskilt af en isolator. Påtrykkes en spænding, lades den op, "
          "og den kan afgive ladningen igen. Kondensatoren spærrer for jævnstrøm, men lader vekselstrøm passere, "
          "og i en ideel kondensator ligger strømmen 90° før spændingen. Kondensatorer bruges til kompensering, "
          "som driftskondensator i enfasede motorer og i elektronik. Kapaciteten angives i farad, oftest i µF, og "
          "symbolet er C.",
          {"X<sub>C</sub> = 1 / (2 · π · f · C)"},
          "C",
          {"XC", "komp"}},
         {"Kapacitiv reaktans",
          "X<sub>C</sub>",
          "Ω",
          "Den kapacitive reaktans er kondensatorens modstand mod vekselstrøm. Den bliver mindre, jo højere "
          "frekvensen og jo større kapaciteten er – det modsatte af en spole. En kondensator på 10 µF har ved "
          "50 Hz X<sub>C</sub> = 1 / (2 · π · 50 · 0,00001) ≈ 318 Ω. Ved jævnstrøm er reaktansen uendelig stor, "
          "så kondensatoren spærrer. Husk at regne mikrofarad om til farad, før tallet sættes ind.",
          {"X<sub>C</sub> = 1 / (2 · π · f · C)", "U<sub>C</sub> = I · X<sub>C</sub>"},
          "",
          {"XC", "UCX"}},
         {"Reaktans",
          "X",
          "Ω",
          "Reaktans er fællesbetegnelsen for spolers og kondensatorers modstand mod vekselstrøm. Den måles i ohm "
          "ligesom en almindelig modstand, men omsætter ingen effekt til varme: energien svinger frem og tilbage "
          "mellem nettet og komponentens felt. Induktiv og kapacitiv reaktans virker modsat, så i en "
          "serieforbindelse trækkes de fra hinanden. Er resultatet positivt, er kredsen induktiv, er det negativt, "
          "er den kapacitiv. I modstandstrekanten er X den lodrette side.",
          {"X = X<sub>L</sub> − X<sub>C</sub>"},
          "ztri",
          {"ZRLC"}},
     }},
    {"Vekselstrøm",
     "Serie og parallel",
     {
         {"Impedans",
          "Z",
          "Ω",
          "Impedansen er den samlede modstand mod vekselstrøm, når en kreds indeholder både ohmsk modstand og "
          "reaktans. R og X står vinkelret på hinanden i modstandstrekanten, så de lægges geometrisk sammen og "
          "ikke bare til hinanden: R = 30 Ω og X<sub>L</sub> = 40 Ω giver Z = 50 Ω og ikke 70 Ω. Impedansen "
          "bruges i Ohms lov for vekselstrøm, I = U / Z. Symbolet er Z, og enheden er ohm (Ω).",
          {"Z = √(R² + X²)", "Z = U / I"},
          "ztri",
          {"ZRLC", "ZRL", "ZRC", "ac"}},
         {"Faseforskydning",
          "φ",
          "°",
          "Faseforskydningen φ er vinklen mellem spændingen og strømmen i en vekselstrømskreds. I en ren modstand "
          "er φ = 0°, i en ideel spole 90° med strømmen efter spændingen, i en ideel kondensator 90° med strømmen "
          "før. I virkelige belastninger ligger φ imellem: en asynkronmotor ved fuld last har typisk 25–40°. "
          "Gennem cos φ bestemmer vinklen, hvor stor en del af den tilsyneladende effekt der er aktiv effekt. "
          "Symbolet er det græske bogstav φ (phi).",
          {"cos φ = R / Z"},
          "phasor",
          {"phi", "cosZ", "acdemo"}},
         {"Seriekredsløb (vekselstrøm)",
          "",
          "",
          "I et seriekredsløb med R, L og C løber den samme strøm gennem alle komponenterne, men spændingerne over "
          "dem er ikke i fase. Spændingen over R er i fase med strømmen, over L ligger den 90° foran og over C "
          "90° efter. Derfor lægges delspændingerne geometrisk sammen, og summen af de målte delspændinger kan "
          "være større end kildens spænding. Strømmen er referencen i vektordiagrammet, og kredsen regnes med "
          "impedansen Z.",
          {"Z = √(R² + (X<sub>L</sub> − X<sub>C</sub>)²)", "U = √(U<sub>R</sub>² + (U<sub>L</sub> − U<sub>C</sub>)²)"},
          "series",
          {"ac", "URLC", "kreds"}},
         {"Parallelkredsløb (vekselstrøm)",
          "",
          "",
          "I et parallelkredsløb har alle grene den samme spænding, men grenstrømmene er ikke i fase. Strømmen i R "
          "er i fase med spændingen, strømmen i L ligger 90° efter og strømmen i C 90° før. Derfor lægges "
          "grenstrømmene geometrisk sammen, og strømmen i tilledningen er mindre end summen af grenstrømmene. "
          "Spændingen er referencen i vektordiagrammet. Sådan virker kompensering: en kondensator parallelt med "
          "en motor gør strømmen i tilledningen mindre.",
          {"I = √(I<sub>R</sub>² + (I<sub>L</sub> − I<sub>C</sub>)²)"},
          "par",
          {"pRLC", "pcos", "kreds"}},
         {"Blandet vekselstrømskreds",
          "",
          "",
          "En blandet vekselstrømskreds har både serie- og parallelforbundne grene med modstande, spoler og "
          "kondensatorer. Den kan ikke regnes med Pythagoras alene, fordi grenene har forskellige fasevinkler. I "
          "stedet regnes med komplekse tal: impedanser i serie lægges sammen, og parallelle grene samles med de "
          "omvendte værdier, præcis som modstande i jævnstrøm – blot med både real- og imaginærdel. På "
          "programmets kredsløbsside kan du tegne kredsen og få hvert trin regnet ud.",
          {"Z = Z<sub>1</sub> + Z<sub>2</sub> (serie)", "1 / Z = 1 / Z<sub>1</sub> + 1 / Z<sub>2</sub> (parallel)"},
          "",
          {"kreds"}},
         {"Aktiv og reaktiv strøm",
          "I<sub>v</sub>, I<sub>r</sub>",
          "A",
          "Strømmen i en vekselstrømskreds kan deles i to dele, der står vinkelret på hinanden. Den aktive strøm, "
          "virkestrømmen I<sub>v</sub>, er i fase med spændingen og giver den aktive effekt. Den reaktive strøm, "
          "den blinde strøm I<sub>r</sub>, ligger 90° forskudt og flytter blot energi frem og tilbage. En motor, "
          "der trækker 10 A ved cos φ = 0,8, har 8 A aktiv og 6 A reaktiv strøm. Kompensering fjerner en del af "
          "den reaktive strøm i tilledningen.",
          {"I<sub>v</sub> = I · cos φ", "I<sub>r</sub> = I · sin φ", "I = √(I<sub>v</sub>² + I<sub>r</sub>²)"},
          "",
          {"pcos", "pRL", "kreds"}},
         {"Spændingstrekant",
          "",
          "",
          "Spændingstrekanten viser, hvordan delspændingerne i et seriekredsløb hænger sammen. Den vandrette side "
          "er spændingen over modstanden U<sub>R</sub>, den lodrette side spændingen over reaktansen, og "
          "hypotenusen er den samlede spænding U. Vinklen mellem U<sub>R</sub> og U er faseforskydningen φ. "
          "Trekanten er modstandstrekanten ganget med strømmen. Med 120 V over R og 160 V over en spole med lille "
          "egen modstand er den samlede spænding 200 V.",
          {"U = √(U<sub>R</sub>² + U<sub>X</sub>²)", "cos φ = U<sub>R</sub> / U"},
          "ztri",
          {"URL", "URC", "URLC", "cosU"}},
         {"Strømtrekant",
          "",
          "",
          "Strømtrekanten viser grenstrømmene i et parallelkredsløb. Den vandrette side er strømmen i modstanden "
          "I<sub>R</sub>, den lodrette side strømmen i den reaktive gren, og hypotenusen er den samlede strøm i "
          "tilledningen. Vinklen mellem I<sub>R</sub> og I er faseforskydningen φ. Med 3 A i modstanden og 4 A i "
          "spolen løber der 5 A i tilledningen og ikke 7 A. Strømtrekanten er grundlaget for at forstå "
          "kompensering.",
          {"I = √(I<sub>R</sub>² + I<sub>X</sub>²)", "cos φ = I<sub>R</sub> / I"},
          "",
          {"pRLC", "pcos"}},
         {"Vektordiagram",
          "",
          "",
          "Et vektordiagram viser spændinger og strømme i en vekselstrømskreds som pile. Pilens længde er "
          "størrelsen, som regel effektværdien, og vinklen mellem to pile er faseforskydningen. Pilene tænkes at "
          "dreje mod urets retning, én omgang pr. periode. I en serieforbindelse tegnes strømmen vandret som "
          "reference, i en parallelforbindelse spændingen. Delspændinger og grenstrømme lægges sammen ved at "
          "sætte pilene i forlængelse af hinanden.",
          {},
          "",
          {"kreds", "vec", "acdemo"}},
         {"Resonans",
          "f<sub>0</sub>",
          "Hz",
          "Resonans opstår ved den frekvens, hvor spolens og kondensatorens reaktanser er lige store og ophæver "
          "hinanden. I en seriekreds er impedansen så lig R, og strømmen bliver størst; spændingerne over L og C "
          "kan blive mange gange større end kildens spænding. I en parallelkreds bliver strømmen i tilledningen "
          "mindst. En kreds med 0,1 H og 100 µF har resonans ved ca. 50 Hz. Resonans udnyttes i filtre, men kan "
          "give farlige overspændinger i kompenseringsanlæg.",
          {"f<sub>0</sub> = 1 / (2 · π · √(L · C))"},
          "",
          {"reson", "acdemo"}},
         {"Komplekse tal",
          "z∠φ",
          "",
          "Komplekse tal er et regneværktøj, hvor en størrelse har både en realdel og en imaginærdel. I "
          "vekselstrøm svarer realdelen til den ohmske del og imaginærdelen til reaktansen: Z = 30 + j40 Ω. Det "
          "samme tal kan skrives i polær form som længde og vinkel, 50∠53,1° Ω. Ved addition bruges den første "
          "form, ved multiplikation og division den polære. Med komplekse tal regnes blandede vekselstrømskredse "
          "som jævnstrømskredse. I el-faget skrives j i stedet for i.",
          {"Z = R + jX", "Z = |Z|∠φ", "|Z| = √(R² + X²)"},
          "",
          {"kreds"}},
     }},
    {"Vekselstrøm",
     "Effekt og cos φ",
     {
         {"Effektfaktor",
          "cos φ",
          "",
          "Effektfaktoren cos φ fortæller, hvor stor en del af den tilsyneladende effekt der er aktiv effekt. Den "
          "ligger mellem 0 og 1: et varmelegeme har cos φ = 1, en asynkronmotor ved fuld last typisk 0,8–0,9 og "
          "ved tomgang langt mindre. En lav effektfaktor betyder større strøm for den samme aktive effekt og "
          "dermed større tab i kablerne, og derfor kræver elselskaberne, at store virksomheder kompenserer. "
          "cos φ står på motorens mærkeplade.",
          {"cos φ = P / S"},
          "",
          {"cosP", "cosZ", "komp"}},
         {"Aktiv effekt",
          "P",
          "W",
          "Den aktive effekt er den effekt, der virkelig omsættes til varme, lys eller mekanisk arbejde – den, "
          "elmåleren registrerer, og som du betaler for. Med faseforskydning er den mindre end U · I: en motor på "
          "230 V, der trækker 5 A ved cos φ = 0,8, optager P = 230 · 5 · 0,8 = 920 W. Den aktive effekt afsættes "
          "kun i kredsens ohmske del. I effekttrekanten er P den vandrette side. Enheden er watt (W).",
          {"P = U · I · cos φ", "P = I² · R"},
          "ptri",
          {"Pac", "tfP"}},
         {"Reaktiv effekt",
          "Q",
          "VAr",
          "Den reaktive effekt svinger frem og tilbage mellem nettet og spolers magnetfelter eller kondensatorers "
          "elektriske felter. Den udfører intet arbejde, men belaster kabler og transformere med ekstra strøm. "
          "Spoler og motorer optager induktiv reaktiv effekt, mens kondensatorer leverer kapacitiv – derfor kan "
          "kondensatorer kompensere. I effekttrekanten er Q den lodrette side. Enheden er voltampere reaktiv "
          "(VAr).",
          {"Q = U · I · sin φ", "Q = U<sub>X</sub>² / X"},
          "ptri",
          {"Qac", "QX", "QUI"}},
         {"Tilsyneladende effekt",
          "S",
          "VA",
          "Den tilsyneladende effekt er produktet af spænding og strøm uden hensyn til faseforskydningen. Kabler, "
          "sikringer og transformere skal dimensioneres efter den, fordi det er strømmen, der varmer. Aktiv og "
          "reaktiv effekt lægges geometrisk sammen: P = 4 kW og Q = 3 kVAr giver S = 5 kVA. En transformers "
          "mærkeeffekt angives som tilsyneladende effekt. I effekttrekanten er S hypotenusen. Enheden er "
          "voltampere (VA).",
          {"S = U · I", "S = √(P² + Q²)"},
          "ptri",
          {"SPQ", "S", "tfS"}},
         {"Effekttrekant",
          "",
          "",
          "Effekttrekanten er en retvinklet trekant med den aktive effekt P vandret, den reaktive effekt Q lodret "
          "og den tilsyneladende effekt S som hypotenuse. Vinklen mellem P og S er faseforskydningen φ. Trekanten "
          "er modstandstrekanten ganget med I², så alle tre trekanter har den samme vinkel. Kender du to af "
          "størrelserne, finder du resten med Pythagoras og trigonometri. Ved kompensering bliver Q-siden kortere, "
          "mens P er uændret.",
          {"S² = P² + Q²", "cos φ = P / S", "sin φ = Q / S"},
          "ptri",
          {"SPQ"}},
         {"tan φ",
          "tan φ",
          "",
          "tan φ er forholdet mellem den reaktive og den aktive effekt, Q / P. Den bruges især ved kompensering, "
          "fordi den reaktive effekt ved en given aktiv effekt er Q = P · tan φ. Skal en belastning på 10 kW "
          "forbedres fra cos φ = 0,7 til 0,95, findes tan φ for begge værdier, og kondensatorens effekt er "
          "forskellen ganget med P. Ved cos φ = 0,8 er tan φ = 0,75; over 45° bliver tan φ større end 1.",
          {"tan φ = Q / P", "Q<sub>C</sub> = P · (tan φ<sub>1</sub> − tan φ<sub>2</sub>)"},
          "ptri",
          {"kompQ", "phi"}},
         {"Kompensering",
          "Q<sub>C</sub>",
          "VAr",
          "Kompensering betyder, at man forbedrer effektfaktoren ved at sætte kondensatorer parallelt med en "
          "induktiv belastning, fx motorer. Kondensatoren leverer den reaktive effekt, som belastningen skal "
          "bruge, så den ikke skal hentes fra nettet. Strømmen i tilledningen bliver mindre, mens den aktive "
          "effekt er uændret. En belastning på 10 kW, der kompenseres fra cos φ = 0,7 til 0,95, kræver "
          "Q<sub>C</sub> ≈ 6,9 kVAr. Programmets side for kompensering regner kondensatoren ud.",
          {"Q<sub>C</sub> = P · (tan φ<sub>1</sub> − tan φ<sub>2</sub>)", "C = Q<sub>C</sub> / (2 · π · f · U²)"},
          "ptri",
          {"komp", "kompQ", "kompC"}},
         {"Overkompensering",
          "",
          "",
          "Overkompensering betyder, at der er sat så meget kondensatoreffekt på, at kredsen bliver kapacitiv: "
          "strømmen kommer før spændingen, og cos φ falder igen. Strømmen i tilledningen stiger, og spændingen "
          "kan stige uønsket, især når motorerne står stille, mens kondensatorerne stadig er tilsluttet. Derfor "
          "kompenserer man sjældent helt til cos φ = 1, men typisk til ca. 0,95, og store anlæg kobler "
          "kondensatorerne ind og ud i trin efter behovet.",
          {},
          "",
          {"komp"}},
     }},
    {"Vekselstrøm",
     "Transformer",
     {
         {"Transformer",
          "",
          "",
          "En transformer består af to viklinger om en fælles jernkerne. Vekselstrømmen i primærviklingen giver "
          "et skiftende magnetfelt i kernen, som inducerer en spænding i sekundærviklingen. Spændingerne "
          "forholder sig som vindingstallene og strømmene omvendt, så effekten er næsten den samme på begge "
          "sider. Transformere hæver spændingen til transport i elnettet og sænker den igen, og små "
          "sikkerhedstransformere giver fx 12 V. En transformer virker kun med vekselstrøm.",
          {"U<sub>1</sub> / U<sub>2</sub> = N<sub>1</sub> / N<sub>2</sub>"},
          "trafo",
          {"trafo", "trU", "trI"}},
         {"Primær- og sekundærside",
          "P / S",
          "",
          "Primærsiden er den side af transformeren, der tilsluttes nettet eller kilden; sekundærsiden er den side, "
          "hvor belastningen tilsluttes. Primærviklingen optager effekt, og sekundærviklingen afgiver den igen "
          "minus tabene. På en nedtransformer har sekundærsiden den laveste spænding og den største strøm og "
          "derfor ofte de tykkeste ledere. Indeks 1 bruges for primærsiden og indeks 2 for sekundærsiden: "
          "U<sub>1</sub>, I<sub>1</sub>, N<sub>1</sub> og U<sub>2</sub>, I<sub>2</sub>, N<sub>2</sub>.",
          {"U<sub>1</sub> · I<sub>1</sub> ≈ U<sub>2</sub> · I<sub>2</sub>"},
          "trafo",
          {"trafo"}},
         {"Omsætningsforhold",
          "n",
          "",
          "Omsætningsforholdet er forholdet mellem primær- og sekundærspændingen, og det er det samme som "
          "forholdet mellem vindingstallene. En transformer fra 230 V til 12 V har n ≈ 19,2. Strømmene forholder "
          "sig omvendt: sekundærstrømmen er n gange større end primærstrømmen. En modstand på sekundærsiden ser "
          "fra primærsiden ud til at være n² gange større. Omsætningsforholdet er et rent forholdstal uden "
          "enhed.",
          {"n = U<sub>1</sub> / U<sub>2</sub> = N<sub>1</sub> / N<sub>2</sub>", "I<sub>2</sub> = n · I<sub>1</sub>"},
          "",
          {"trafo", "trR"}},
         {"Vindinger pr. volt",
          "N/V",
          "",
          "Vindinger pr. volt er et tal, der er det samme for begge viklinger på en transformer, fordi hver vinding "
          "får den samme inducerede spænding fra den fælles kerne. Har en transformer 1150 vindinger på "
          "230 V-siden, er der 5 vindinger pr. volt, og en 12 V-vikling skal så have 60 vindinger. Tallet afhænger "
          "af kernens tværsnit og af frekvensen: en større kerne kræver færre vindinger pr. volt.",
          {"N<sub>1</sub> / U<sub>1</sub> = N<sub>2</sub> / U<sub>2</sub>"},
          "",
          {"trafo"}},
         {"Mærkeeffekt",
          "S",
          "VA",
          "Mærkeeffekten er den tilsyneladende effekt, en transformer er bygget til at levere vedvarende uden at "
          "blive for varm. Den angives i VA eller kVA og ikke i W, fordi det er strømmen, der varmer viklingerne, "
          "uanset cos φ. En enfaset transformer på 400 VA til 12 V kan levere 400 / 12 ≈ 33 A på sekundærsiden. "
          "Mærkeeffekten står på mærkepladen sammen med spændingerne.",
          {"S = U · I"},
          "",
          {"S", "trafo"}},
         {"Tab i transformeren",
          "",
          "",
          "En transformer har to slags tab. Jerntabet opstår i kernen ved ommagnetisering og hvirvelstrømme; det "
          "er næsten konstant, så længe transformeren er tilsluttet, også uden belastning. Kobbertabet opstår i "
          "viklingernes modstand og vokser med strømmen i anden potens. Store transformere har en virkningsgrad "
          "på over 98 %, små sikkerhedstransformere ofte kun 80–90 %. Tabene bliver til varme, og derfor skal en "
          "transformer have plads til køling.",
          {"P<sub>tab</sub> = P<sub>Fe</sub> + P<sub>Cu</sub>"},
          "",
          {"enEta", "trafo"}},
     }},
    {"Vekselstrøm",
     "Motorer",
     {
         {"Asynkronmotor",
          "",
          "",
          "Asynkronmotoren er den mest udbredte elmotor i industrien, fordi den er robust, billig og næsten "
          "vedligeholdelsesfri. Statorens viklinger laver et drejefelt, der inducerer strøm i rotoren, og strømmen "
          "giver et moment, så rotoren følger drejefeltet. Rotoren drejer altid lidt langsommere end drejefeltet – "
          "deraf navnet asynkron – og forskellen kaldes slippet. En 4-polet motor på 50 Hz har et drejefelt på "
          "1500 o/min og drejer typisk 1420–1460 o/min.",
          {"n<sub>s</sub> = 60 · f / p", "s = (n<sub>s</sub> − n<sub>r</sub>) / n<sub>s</sub> · 100"},
          "",
          {"motor", "motNs"}},
         {"Stator og rotor",
          "",
          "",
          "Statoren er den faste del af motoren: et hus med en kerne af stålblik, hvori viklingerne ligger i "
          "riller. Rotoren er den del, der drejer, monteret på akslen i lejer. I en asynkronmotor med "
          "kortslutningsrotor består rotoren af aluminiums- eller kobberstænger, der er kortsluttet i begge ender "
          "som et bur. Luftspalten mellem stator og rotor er kun nogle tiendedele millimeter, så lejerne skal være "
          "i orden – ellers slæber rotoren mod statoren.",
          {},
          "",
          {"motor"}},
         {"Drejefelt",
          "",
          "",
          "Drejefeltet er det roterende magnetfelt, som tre statorviklinger, forskudt 120° og tilsluttet hver sin "
          "fase, laver sammen. Feltet drejer med det synkrone omdrejningstal, som afhænger af frekvensen og "
          "antallet af polpar. Byttes to af faserne, skifter drejefeltet retning, og motoren kører den anden vej. "
          "En enfaset motor har ikke noget drejefelt af sig selv og bruger en hjælpevikling med en kondensator "
          "for at starte.",
          {"n<sub>s</sub> = 60 · f / p"},
          "",
          {"motNs", "motor"}},
         {"Mærkeplade",
          "",
          "",
          "Mærkepladen sidder på motorens hus og giver de data, motoren er bygget til: mærkeeffekten på akslen, "
          "spændingen, ofte for både trekant og stjerne (fx 400/690 V), mærkestrømmen, cos φ, omdrejningstallet, "
          "frekvensen og kapslingsklassen. Effekten på mærkepladen er den afgivne mekaniske effekt P<sub>2</sub>, "
          "ikke den optagne. Mærkestrømmen bruges til at indstille motorværnet. Programmets motorside regner "
          "resten ud fra mærkepladens tal.",
          {"P<sub>2</sub> = √3 · U · I · cos φ · η"},
          "",
          {"motor", "motI3", "motI1"}},
         {"Synkront omdrejningstal",
          "n<sub>s</sub>",
          "o/min",
          "Det synkrone omdrejningstal er den hastighed, drejefeltet roterer med. Det afhænger kun af frekvensen "
          "og antallet af polpar: ved 50 Hz giver 1 polpar 3000 o/min, 2 polpar 1500 o/min og 3 polpar "
          "1000 o/min. En asynkronmotors rotor når aldrig helt op på det synkrone omdrejningstal. Står der "
          "1440 o/min på mærkepladen, er det synkrone omdrejningstal 1500 o/min, og motoren har 2 polpar.",
          {"n<sub>s</sub> = 60 · f / p"},
          "",
          {"motNs"}},
         {"Polpar",
          "p",
          "",
          "Et polpar er en nordpol og en sydpol i statorens magnetfelt. Jo flere polpar motoren har, desto "
          "langsommere drejer drejefeltet, fordi det kun flytter sig ét polpar pr. periode. En motor med 1 polpar "
          "kaldes 2-polet og har et synkront omdrejningstal på 3000 o/min ved 50 Hz; en 4-polet motor har 2 "
          "polpar og 1500 o/min. Antallet af polpar er altid et helt tal og kan findes ud fra mærkepladens "
          "omdrejningstal.",
          {"p = 60 · f / n<sub>s</sub>"},
          "",
          {"motNs"}},
         {"Slip",
          "s",
          "%",
          "Slippet er forskellen mellem drejefeltets synkrone omdrejningstal og rotorens omdrejningstal, angivet i "
          "procent af det synkrone. Uden slip ville rotoren ikke skære magnetfeltet, der ville ikke blive "
          "induceret strøm, og der ville ikke være noget moment. En motor med n<sub>s</sub> = 1500 o/min og "
          "n<sub>r</sub> = 1440 o/min har et slip på 4 %. Slippet vokser med belastningen og er typisk 2–6 % ved "
          "fuld last; ved start er det 100 %.",
          {"s = (n<sub>s</sub> − n<sub>r</sub>) / n<sub>s</sub> · 100"},
          "",
          {"motSlip", "motor"}},
         {"Rotorfrekvens",
          "f<sub>r</sub>",
          "Hz",
          "Rotorfrekvensen er frekvensen af den strøm, der induceres i rotoren. Den afhænger af, hvor hurtigt "
          "rotoren skærer drejefeltet, altså af slippet: ved 4 % slip og 50 Hz er rotorfrekvensen "
          "4 / 100 · 50 = 2 Hz. Når motoren starter, står rotoren stille, slippet er 100 %, og rotorfrekvensen er "
          "lig netfrekvensen. Derfor er rotorens reaktans stor ved start og lille i normal drift.",
          {"f<sub>r</sub> = s / 100 · f"},
          "",
          {"motFr"}},
         {"Akseleffekt",
          "P₂",
          "W",
          "Akseleffekten er den mekaniske effekt, motoren afgiver på akslen til det, den driver – en pumpe, en "
          "ventilator eller et transportbånd. Det er den effekt, der står på mærkepladen. Den er mindre end den "
          "elektriske effekt, motoren optager fra nettet, fordi der er tab i viklinger, jern, lejer og køling. En "
          "motor på 5,5 kW med η = 0,87 optager ca. 6,3 kW. Symbolet er P<sub>2</sub>, mens den optagne effekt "
          "hedder P<sub>1</sub>.",
          {"P<sub>2</sub> = η · P<sub>1</sub>"},
          "",
          {"motEta", "motTab"}},
         {"Tab i motoren",
          "P<sub>tab</sub>",
          "W",
          "Tabet i en motor er forskellen mellem den optagne elektriske effekt og den afgivne akseleffekt. Det "
          "består af kobbertab i stator og rotor, jerntab i blikpakken, friktion i lejerne og effekt til "
          "køleventilatoren. Hele tabet bliver til varme, som motoren skal af med gennem huset og køleribberne. "
          "Optager en motor 6,3 kW og afgiver 5,5 kW, er tabet 800 W – lige så meget som et lille varmeapparat.",
          {"P<sub>tab</sub> = P<sub>1</sub> − P<sub>2</sub>"},
          "",
          {"motTab", "motEta"}},
         {"Moment",
          "M",
          "Nm",
          "Momentet er den drejende kraft, motoren giver på akslen, målt i newtonmeter (Nm). Et moment på 1 Nm "
          "svarer til en kraft på 1 N på en arm af 1 m. Ved den samme effekt har en langsom motor større moment "
          "end en hurtig: en motor på 4 kW giver ved 1450 o/min ca. 26 Nm, men ved 2900 o/min kun ca. 13 Nm. "
          "Momentet skal være stort nok til at starte og trække maskinen, også når spændingen er lidt lav.",
          {"M = 60 · P<sub>2</sub> / (2 · π · n<sub>r</sub>)", "M ≈ 9550 · P<sub>2</sub>[kW] / n<sub>r</sub>"},
          "",
          {"motM"}},
         {"Startstrøm",
          "I<sub>start</sub>",
          "A",
          "Startstrømmen er den strøm, en asynkronmotor trækker i det øjeblik, den startes. Rotoren står stille, "
          "slippet er 100 %, og motoren opfører sig næsten som en kortsluttet transformer. Ved direkte start er "
          "startstrømmen typisk 5–8 gange mærkestrømmen: en motor med I<sub>N</sub> = 10 A kan trække 70 A i et "
          "par sekunder. Det giver spændingsdyk i nettet, og derfor bruges stjerne-trekant-start, softstartere "
          "eller frekvensomformere på større motorer.",
          {"I<sub>start</sub> = k · I<sub>N</sub>"},
          "",
          {"motStart"}},
         {"Stjerne-trekant-start",
          "Y/Δ",
          "",
          "Stjerne-trekant-start bruges til motorer, der kører i trekant. Under starten kobles viklingerne i "
          "stjerne, så hver vikling kun får 230 V i stedet for 400 V. Det giver en tredjedel af startstrømmen, men "
          "også kun en tredjedel af startmomentet. Når motoren er oppe i omdrejninger, kobler kontaktorerne om til "
          "trekant. Motoren skal være til 400 V i trekant, altså mærket 400/690 V, og må ikke starte med stor "
          "last.",
          {"I<sub>start,Y</sub> = I<sub>start,Δ</sub> / 3", "M<sub>Y</sub> = M<sub>Δ</sub> / 3"},
          "star",
          {"motYD", "motor"}},
         {"Frekvensomformer",
          "",
          "",
          "En frekvensomformer ensretter netspændingen og laver den om til en ny vekselspænding med variabel "
          "frekvens og spænding. Da drejefeltets omdrejningstal følger frekvensen, kan motorens hastighed "
          "reguleres trinløst: ved 25 Hz kører en 4-polet motor med ca. 750 o/min. Spændingen sænkes i takt med "
          "frekvensen, så motoren ikke mættes. Frekvensomformeren giver også blød start uden stor startstrøm og "
          "sparer energi på pumper og ventilatorer.",
          {"n<sub>s</sub> = 60 · f / p"},
          "",
          {"motNs", "motor"}},
     }},
    {"Trefaset",
     "Systemet",
     {
         {"Trefaset system",
          "",
          "",
          "Et trefaset system har tre faseledere, L₁, L₂ og L₃, hvis spændinger er lige store, men forskudt 120° "
          "i forhold til hinanden; ofte er der også en nulleder og en beskyttelsesleder. Spændingen mellem to faser "
          "er netspændingen, 400 V, og mellem en fase og nul fasespændingen, 230 V. Trefasesystemet leverer stor "
          "effekt med forholdsvis tynde ledere og giver drejefeltet til motorer. Det bruges til komfur, varmepumpe "
          "og ladestander.",
          {"U<sub>N</sub> = √3 · U<sub>F</sub>"},
          "star",
          {"trefase", "tfUY"}},
         {"Netspænding",
          "U<sub>N</sub>",
          "V",
          "Netspændingen er spændingen mellem to faseledere, fx mellem L₁ og L₂. I det danske lavspændingsnet er "
          "den 400 V. Den er √3 gange større end fasespændingen, fordi de to fasespændinger er forskudt 120° og "
          "skal trækkes fra hinanden som vektorer: √3 · 230 ≈ 398 V, der regnes som 400 V. En belastning i "
          "trekant ligger direkte på netspændingen. Netspændingen kaldes også hovedspændingen.",
          {"U<sub>N</sub> = √3 · U<sub>F</sub>"},
          "",
          {"tfUY"}},
         {"Fasespænding",
          "U<sub>F</sub>",
          "V",
          "Fasespændingen er spændingen mellem en faseleder og nullederen, i Danmark 230 V – den spænding, en "
          "almindelig stikkontakt giver. I en stjernekobling ligger hver belastning på fasespændingen, som er "
          "netspændingen divideret med √3: 400 / √3 ≈ 231 V. Ved belastninger i trekant bruges ordet "
          "fasespænding om spændingen over den enkelte belastning, og så er den lig netspændingen.",
          {"U<sub>F</sub> = U<sub>N</sub> / √3"},
          "",
          {"tfUY"}},
         {"Netstrøm og fasestrøm",
          "I<sub>N</sub>, I<sub>F</sub>",
          "A",
          "Netstrømmen er strømmen i en af de tre tilledninger – den, et tangamperemeter om faselederen måler. "
          "Fasestrømmen er strømmen gennem den enkelte belastning. I stjerne løber den samme strøm gennem ledning "
          "og belastning. I trekant fører hver ledning strøm til to belastninger, og netstrømmen er √3 gange "
          "fasestrømmen: 10 A gennem hver belastning giver ca. 17,3 A i ledningerne. Sikringer og kabler "
          "dimensioneres efter netstrømmen.",
          {"I<sub>N</sub> = I<sub>F</sub> (stjerne)", "I<sub>N</sub> = √3 · I<sub>F</sub> (trekant)"},
          "",
          {"tfID"}},
         {"Nulleder",
          "N",
          "",
          "Nullederen, N, forbinder belastningernes stjernepunkt med transformerens stjernepunkt og har blå "
          "isolering. Den fører strømmen tilbage fra enfasede belastninger. Er belastningen symmetrisk, ophæver de "
          "tre fasestrømme hinanden, og nullederen fører ingen strøm; ved skæv belastning fører den forskellen. "
          "Nullederen må aldrig afbrydes alene: uden den kan spændingen over de enkelte belastninger stige mod "
          "400 V og ødelægge apparater.",
          {"I<sub>0</sub> = 0 ved symmetrisk belastning"},
          "",
          {"install", "trefase"}},
         {"Stjernepunkt",
          "",
          "",
          "Stjernepunktet er det fælles punkt, hvor de tre belastninger eller viklinger i en stjernekobling er "
          "forbundet. På transformeren i nettet er stjernepunktet jordet og forbundet til nullederen. Ved "
          "symmetrisk belastning har stjernepunktet samme potentiale som nul, også selv om nullederen mangler. Ved "
          "skæv belastning uden nulleder flytter stjernepunktets potentiale sig, og fasespændingerne bliver "
          "forskellige – en af dem kan blive farligt høj.",
          {},
          "star",
          {"trefase"}},
     }},
    {"Trefaset",
     "Stjerne og trekant",
     {
         {"Stjerne (Y)",
          "",
          "",
          "I en stjernekobling er den ene ende af de tre belastninger forbundet i et fælles stjernepunkt, og de "
          "andre ender går til hver sin fase. Hver belastning får fasespændingen, 230 V, og strømmen i ledningen "
          "er den samme som strømmen i belastningen. Stjernepunktet kan forbindes til nullederen, men ved "
          "symmetrisk belastning er det ikke nødvendigt. Stjerne bruges, når belastningerne er beregnet til 230 V, "
          "og under stjerne-trekant-start.",
          {"U<sub>F</sub> = U<sub>N</sub> / √3", "I<sub>F</sub> = I<sub>N</sub>"},
          "star",
          {"trefase", "tfUY", "tfPf"}},
         {"Trekant (Δ)",
          "",
          "",
          "I en trekantkobling er de tre belastninger forbundet i ring, og hvert hjørne tilsluttes en fase. Hver "
          "belastning ligger direkte på netspændingen, 400 V, og der bruges ingen nulleder. Strømmen i ledningen "
          "er √3 gange strømmen i den enkelte belastning, fordi hvert hjørne fører strøm til to belastninger. De "
          "samme tre modstande giver tre gange så stor effekt i trekant som i stjerne. Trekant bruges til motorer "
          "og varmelegemer til 400 V.",
          {"U<sub>F</sub> = U<sub>N</sub>", "I<sub>N</sub> = √3 · I<sub>F</sub>"},
          "delta",
          {"trefase", "tfID", "tfPDY"}},
         {"Omkobling mellem stjerne og trekant",
          "",
          "",
          "Kobles de samme tre belastninger om fra stjerne til trekant, får hver belastning √3 gange så stor "
          "spænding og dermed √3 gange så stor strøm. Effekten i hver belastning bliver √3 · √3 = 3 gange større, "
          "og netstrømmen bliver også 3 gange større. Et varmelegeme på 3 kW i stjerne giver altså 9 kW i trekant. "
          "Omvendt giver stjerne kun en tredjedel, og det udnyttes ved stjerne-trekant-start og i varmeapparater "
          "med to effekttrin.",
          {"P<sub>Δ</sub> = 3 · P<sub>Y</sub>", "I<sub>NΔ</sub> = 3 · I<sub>NY</sub>"},
          "delta",
          {"tfPDY", "tfIDY", "trefase"}},
         {"Symmetrisk belastning",
          "",
          "",
          "En trefaset belastning er symmetrisk, når de tre faser er belastet ens – samme impedans og samme cos φ "
          "i alle tre. Så er de tre strømme lige store og forskudt 120°, deres sum er nul, og nullederen fører "
          "ingen strøm. Motorer og de fleste trefasede varmelegemer er symmetriske. Kun ved symmetrisk belastning "
          "gælder de enkle formler med √3, og man kan regne på én fase og gange med tre.",
          {"P = √3 · U<sub>N</sub> · I<sub>N</sub> · cos φ", "P = 3 · U<sub>F</sub> · I<sub>F</sub> · cos φ"},
          "",
          {"tfP", "tfPf"}},
         {"Usymmetrisk belastning",
          "",
          "",
          "En belastning er usymmetrisk, eller skæv, når faserne er belastet forskelligt, fx fordi en bolig har de "
          "fleste apparater på L₁. Strømmene bliver forskellige, og nullederen fører forskelsstrømmen. Skæv "
          "belastning er normal i boliger, men grupperne bør fordeles jævnt på faserne, så ingen fase og ingen "
          "sikring bliver overbelastet. Afbrydes nullederen ved skæv belastning, forskydes stjernepunktet, og "
          "nogle apparater kan få for høj spænding.",
          {},
          "",
          {"trefase", "install"}},
     }},
    {"Trefaset",
     "Effekt og fejl",
     {
         {"Trefaset effekt",
          "P, Q, S",
          "W, VAr, VA",
          "Effekten i et symmetrisk trefaset system findes med netspændingen og netstrømmen gange √3 – uanset om "
          "belastningen er i stjerne eller trekant. En motor på 400 V, der trækker 10 A ved cos φ = 0,85, "
          "optager P = √3 · 400 · 10 · 0,85 ≈ 5,9 kW. Regner man med fasestørrelserne, ganges med 3 i stedet. Den "
          "aktive, den reaktive og den tilsyneladende effekt hænger sammen i effekttrekanten som i enfaset "
          "vekselstrøm.",
          {"P = √3 · U · I · cos φ", "Q = √3 · U · I · sin φ", "S = √3 · U · I"},
          "ptri",
          {"tfP", "tfQ", "tfS"}},
         {"Fejl i stjerne",
          "",
          "",
          "Falder en fase eller en belastning ud i en stjernekobling uden nulleder, sidder de to andre belastninger "
          "i serie på netspændingen og får hver kun 200 V. Den samlede effekt falder til det halve: tre "
          "varmelegemer på hver 1 kW i stjerne giver normalt 3 kW, men med en fase afbrudt kun 1,5 kW. Med "
          "nulleder arbejder de to tilbageværende belastninger normalt, og effekten falder til to tredjedele. "
          "Fejlen ses ved, at ét varmelegeme er koldt.",
          {"P<sub>fejl</sub> = U<sub>N</sub>² / (R + R)", "P<sub>fejl</sub> = P / 2"},
          "star",
          {"tfFY", "tfHalf"}},
         {"Fejl i trekant",
          "",
          "",
          "I en trekantkobling kan der ske to forskellige fejl. Går én belastning i stykker, ligger de to andre "
          "stadig på netspændingen, og effekten falder til to tredjedele. Afbrydes en af de tre tilledninger, "
          "ligger én belastning på netspændingen, mens de to andre sidder i serie på den samme spænding, og "
          "effekten falder til det halve. Tre varmelegemer på 2 kW i trekant giver med den første fejl 4 kW og med "
          "den anden 3 kW.",
          {"P<sub>fejl</sub> = 2 / 3 · P (én belastning afbrudt)", "P<sub>fejl</sub> = P / 2 (én fase afbrudt)"},
          "delta",
          {"tfFD1", "tfFD2", "tf23"}},
     }},
    {"Energi og pris",
     "Energi",
     {
         {"Kilowatt-time",
          "kWh",
          "",
          "En kilowatt-time er den energi, et apparat på 1 kW bruger på en time, og det er den enhed, elmåleren "
          "tæller i. En elkedel på 2 kW, der koger i 3 minutter, bruger 2 · 0,05 = 0,1 kWh. En typisk dansk "
          "familie bruger 3000–4000 kWh om året. Regn effekten om til kW og tiden til timer, før du ganger. 1 kWh "
          "svarer til 3,6 millioner joule.",
          {"E[kWh] = P[kW] · t[h]"},
          "",
          {"enE", "energi"}},
         {"Joule",
          "J",
          "",
          "Joule er SI-enheden for energi. 1 J er den energi, en effekt på 1 W omsætter på 1 sekund, altså ét "
          "wattsekund. Det er en lille enhed: at varme en liter vand 1 °C op kræver ca. 4200 J. I el-faget bruges "
          "joule i fysikopgaver og til små energier, fx den energi, der er lagret i en kondensator, mens "
          "elregningen regnes i kWh. Omregningen er 1 kWh = 1000 W · 3600 s = 3,6 · 10⁶ J.",
          {"E[J] = P[W] · t[s]"},
          "",
          {"enJ", "enheder"}},
         {"Effekt eller energi?",
          "",
          "",
          "Effekt og energi forveksles tit. Effekten i watt fortæller, hvor hurtigt et apparat bruger energi, og "
          "den står på mærkepladen. Energien i kWh eller joule er, hvor meget der er brugt i alt, og den afhænger "
          "af, hvor længe apparatet kører. En støvsuger på 2000 W har større effekt end et køleskab på 100 W, men "
          "køleskabet er tændt døgnet rundt og bruger mere energi om året. Det er energien, der står på "
          "elregningen.",
          {"E = P · t"},
          "",
          {"enE", "energi"}},
         {"Forbrug over en periode",
          "",
          "",
          "Et apparats forbrug over en periode findes ved at gange effekten med brugstiden pr. dag og antallet af "
          "dage. Et akvarium med 60 W til pumpe og lys, der kører 12 timer om dagen hele året, bruger "
          "0,06 · 12 · 365 ≈ 263 kWh. Mange apparater trækker ikke fuld effekt hele tiden – et køleskab eller en "
          "varmepumpe kører med pauser – så det reelle forbrug er ofte mindre end effekt gange tid. Programmets "
          "Energi-side regner det ud og sætter pris på.",
          {"E[kWh] = P[kW] · timer pr. dag · dage"},
          "",
          {"enAar", "energi"}},
     }},
    {"Energi og pris",
     "Økonomi",
     {
         {"Elpris",
          "",
          "kr/kWh",
          "Elprisen er det, du betaler for hver kilowatt-time, og den består af selve strømmen, nettarif, afgifter "
          "og moms. For en privatkunde ligger den samlede pris typisk omkring 2–3 kr/kWh, men den svinger med "
          "tidspunktet og markedet. Prisen for et forbrug findes ved at gange energien med elprisen: 263 kWh til "
          "2,50 kr/kWh koster ca. 658 kr. Med timepriser kan det betale sig at flytte forbruget væk fra "
          "spidstimerne om aftenen.",
          {"Pris = E · elpris"},
          "",
          {"enPris", "energi"}},
         {"Besparelse",
          "",
          "kr",
          "Besparelsen ved at udskifte et apparat findes ud fra forskellen i effekt, brugstiden og elprisen. "
          "Udskiftes en glødelampe på 60 W med en LED-pære på 8 W, der lyser 1000 timer om året, spares "
          "(0,060 − 0,008) · 1000 = 52 kWh, og ved 2,50 kr/kWh er det 130 kr om året. Regn effekterne om til kW, "
          "så resultatet kommer i kWh. Besparelsen bruges til at finde tilbagebetalingstiden.",
          {"B = (P<sub>1</sub> − P<sub>2</sub>) · t · elpris"},
          "",
          {"enBes", "energi"}},
         {"Tilbagebetalingstid",
          "",
          "år",
          "Tilbagebetalingstiden er den tid, det tager, før besparelsen har betalt investeringen hjem. En ny "
          "cirkulationspumpe til 1500 kr, der sparer 300 kr om året, er tjent hjem på 5 år. Er "
          "tilbagebetalingstiden kortere end apparatets levetid, er investeringen en god forretning. Beregningen "
          "tager ikke højde for renter og ændrede elpriser, men den er god til at sammenligne løsninger.",
          {"T<sub>tb</sub> = investering / besparelse pr. år"},
          "",
          {"enTilb", "energi"}},
         {"Standby-forbrug",
          "",
          "W",
          "Standby-forbruget er den effekt, et apparat bruger, når det er slukket med fjernbetjeningen eller venter "
          "på at blive brugt. Det er ofte kun få watt, men det løber døgnet rundt: 5 W standby giver "
          "5 · 24 · 365 = 43 800 Wh, altså ca. 44 kWh om året. Et hjem med mange apparater på standby kan bruge "
          "flere hundrede kWh om året på ingenting. Nye apparater må kun bruge meget lidt i standby, og en "
          "stikdåse med afbryder fjerner resten.",
          {"E = P<sub>standby</sub> · 24 · 365"},
          "",
          {"enAar", "energi"}},
     }},
    {"Installation",
     "Test af installation",
     {
         {"Verifikation",
          "",
          "",
          "Verifikation er den kontrol, installatøren skal udføre, før en ny eller ændret installation tages i "
          "brug. Den består af en visuel kontrol, afprøvning og målinger: beskyttelsesledernes kontinuitet, "
          "isolationsmodstand, polaritet, fejlstrømsafbrydernes funktion, jordsløjfeimpedans og spændingsfald. "
          "Resultaterne skrives i en rapport, som kunden får. Formålet er at sikre, at installationen er sikker, "
          "før nogen kan komme til skade. Programmets side om test af installation gennemgår målingerne.",
          {},
          "",
          {"insttest"}},
         {"Installationstester",
          "",
          "",
          "En installationstester er et instrument, der samler de målinger, som bruges ved verifikation: "
          "kontinuitet med lav modstand, isolationsmodstand med en testspænding på 250, 500 eller 1000 V, "
          "sløjfeimpedans, test af fejlstrømsafbrydere og ofte jordmodstand og fasefølge. Den gemmer "
          "resultaterne, så de kan overføres til rapporten. Instrumentet skal kalibreres jævnligt, og "
          "måleledningerne nulstilles, før der måles små modstande.",
          {},
          "",
          {"insttest"}},
         {"Blæksprutte (kortslutningssæt)",
          "",
          "",
          "En blæksprutte er et sæt korte forbindelsesledninger, der samles i ét punkt. Den bruges til at "
          "kortslutte lederne i en gruppe i den ene ende, mens man måler i den anden, så man kan måle "
          "kontinuiteten af fase, nul og beskyttelsesleder i samme opstilling. Blæksprutten må kun bruges på en "
          "spændingsløs installation og skal fjernes igen før isolationsmålingen, og før der sættes spænding på.",
          {},
          "",
          {"insttest"}},
         {"Spændingsløs tilstand",
          "",
          "",
          "Før man arbejder på en installation eller måler kontinuitet og isolation, skal den være spændingsløs. "
          "Det gøres i faste trin: afbryd, sikr mod genindkobling med lås eller skilt, kontrollér spændingstesteren "
          "på en kendt spændingskilde, mål på alle ledere, at der ikke er spænding, og kontrollér testeren igen "
          "bagefter. Først da er installationen spændingsløs. At en afbryder står i slukket stilling, er ikke "
          "nok.",
          {},
          "",
          {"insttest"}},
         {"Beskyttelsesleder-kontinuitet",
          "R<sub>PE</sub>",
          "Ω",
          "Ved kontinuitetsmålingen kontrolleres, at beskyttelseslederen er hel og forbundet til alle udsatte "
          "ledende dele og til hovedjordklemmen. Der måles med en strøm på mindst 200 mA fra tavlen til hvert "
          "udtag. Modstanden skal være lav og passe til ledningens længde og tværsnit: 30 m på 1,5 mm² kobber "
          "giver ca. 0,35 Ω. En højere værdi tyder på en løs klemme eller en dårlig forbindelse.",
          {"R<sub>PE</sub> = ρ · l / q"},
          "",
          {"insttest", "wire"}},
         {"Isolationsmodstand",
          "R<sub>iso</sub>",
          "MΩ",
          "Isolationsmodstanden er modstanden mellem lederne indbyrdes og mellem lederne og jord. Den skal være "
          "meget stor, så der ikke løber fejlstrøm gennem isoleringen. Der måles på den spændingsløse "
          "installation med en testspænding, typisk 500 V DC for 230/400 V-installationer, og værdien skal være "
          "mindst 1 MΩ. En god ny installation viser som regel flere hundrede MΩ. Kobl følsomt udstyr fra, før "
          "der måles, så det ikke tager skade.",
          {"R<sub>iso</sub> ≥ 1 MΩ (ved 500 V)"},
          "",
          {"insttest"}},
         {"Testspænding",
          "U<sub>iso</sub>",
          "V",
          "Testspændingen er den jævnspænding, installationstesteren lægger på ved isolationsmålingen. Den vælges "
          "efter installationens spænding: 250 V for SELV og PELV, 500 V for almindelige installationer op til "
          "500 V og 1000 V for højere spændinger. Testspændingen skal være højere end driftsspændingen, så svage "
          "steder i isoleringen afsløres. Elektronik, overspændingsbeskyttelse og lysdæmpere kan tage skade og "
          "skal kobles fra under målingen.",
          {},
          "",
          {"insttest"}},
         {"SELV, PELV og FELV",
          "",
          "",
          "SELV, PELV og FELV er systemer med lav spænding, højst 50 V vekselspænding eller 120 V jævnspænding. "
          "SELV er sikkert adskilt fra nettet, fx med en sikkerhedstransformer, og har ingen forbindelse til jord. "
          "PELV er også sikkert adskilt, men er jordet af hensyn til funktionen. FELV bruger den lave spænding af "
          "andre grunde, men er ikke sikkert adskilt og skal derfor beskyttes som den installation, der forsyner "
          "den.",
          {},
          "",
          {"insttest"}},
         {"Polaritet",
          "",
          "",
          "Ved polaritetsprøven kontrolleres, at faselederen er forbundet til de rigtige klemmer: at enpolede "
          "afbrydere og sikringer sidder i fasen og ikke i nullederen, og at stikkontakter er tilsluttet rigtigt. "
          "Sidder afbryderen i nullederen, er lampen stadig spændingsførende, selv om den er slukket, og det er "
          "farligt ved pæreskift. Polariteten kan kontrolleres ved kontinuitetsmålingen eller med "
          "installationstesteren, når der er spænding på.",
          {},
          "",
          {"insttest"}},
         {"Fejlstrømsafbryder (RCD)",
          "",
          "",
          "En fejlstrømsafbryder måler forskellen mellem den strøm, der går ud i faselederne, og den, der kommer "
          "tilbage i nullederen. Er alt i orden, er de lige store. Løber der strøm til jord gennem en fejl eller "
          "et menneske, opstår en forskel, og over mærkeudløserstrømmen, typisk 30 mA, afbryder RCD'en på "
          "brøkdele af et sekund. Den beskytter mod elektrisk stød og brand, men ikke mod overbelastning. Den "
          "afprøves med testknappen og måles ved verifikationen.",
          {"IΔ = I<sub>L</sub> − I<sub>N</sub>"},
          "",
          {"insttest", "instRe"}},
         {"Mærkeudløserstrøm",
          "IΔn",
          "mA",
          "Mærkeudløserstrømmen IΔn er den fejlstrøm, fejlstrømsafbryderen er bygget til at afbryde ved. Til "
          "beskyttelse af personer bruges 30 mA, til brandbeskyttelse fx 300 mA. RCD'en skal udløse sikkert ved "
          "IΔn og må ikke udløse under det halve. Ved verifikationen måles udløsetiden ved IΔn og ved 5 · IΔn: "
          "ved 30 mA skal den udløse inden 300 ms og ved 150 mA inden 40 ms. IΔn bruges også til at finde den "
          "største tilladte overgangsmodstand til jord.",
          {"R<sub>e</sub> · IΔn ≤ 50 V"},
          "",
          {"instRe", "insttest"}},
         {"RCD-typer (AC, A, B)",
          "",
          "",
          "Fejlstrømsafbrydere findes i flere typer efter, hvilke fejlstrømme de kan registrere. Type AC reagerer "
          "kun på sinusformede fejlstrømme. Type A reagerer også på pulserende jævnstrøm, som opstår i apparater "
          "med ensrettere, og er den almindelige type i nye installationer. Type B reagerer desuden på glat "
          "jævnstrøm og bruges ved frekvensomformere, solcelleanlæg og ladestandere til elbiler, hvor en "
          "jævnstrømsfejl kan blinde en type A.",
          {},
          "",
          {"insttest"}},
         {"Berøringsspænding",
          "U<sub>L</sub>",
          "V",
          "Berøringsspændingen er den spænding, et menneske kan komme til at stå i, hvis det rører en udsat "
          "ledende del, der har fået spænding ved en fejl. Den største berøringsspænding, der må stå vedvarende, "
          "er grænsespændingen U<sub>L</sub> = 50 V ved vekselspænding. I en installation beskyttet af en "
          "fejlstrømsafbryder er berøringsspændingen fejlstrømmen gange overgangsmodstanden til jord, og derfor "
          "skal R<sub>e</sub> · IΔn være højst 50 V.",
          {"U<sub>B</sub> = I<sub>f</sub> · R<sub>e</sub>"},
          "",
          {"instRe"}},
         {"Overgangsmodstand til jord",
          "R<sub>e</sub>",
          "Ω",
          "Overgangsmodstanden til jord er modstanden fra installationens jordelektrode ud i den omgivende jord. I "
          "et TT-system skal den være så lav, at en fejlstrøm på størrelse med fejlstrømsafbryderens IΔn ikke "
          "giver mere end 50 V berøringsspænding. Med en RCD på 30 mA må R<sub>e</sub> højst være ca. 1667 Ω, men "
          "i praksis bør den være langt lavere, fordi jorden kan tørre ud eller fryse. Den måles med en "
          "jordmodstandsmåler og hjælpeelektroder.",
          {"R<sub>e</sub> = U<sub>L</sub> / IΔn = 50 / 0,03 = 1667 Ω"},
          "",
          {"instRe", "insttest"}},
         {"Jordelektrode og hjælpeelektroder",
          "",
          "",
          "Jordelektroden er den leder, der forbinder installationen med jorden, fx et jordspyd, en "
          "fundamentsjording eller et bånd gravet ned omkring huset. Ved måling af overgangsmodstanden bruges to "
          "hjælpeelektroder, der slås i jorden på linje med jordelektroden, typisk 20 og 40 m fra den. "
          "Instrumentet sender en strøm mellem jordelektroden og den fjerneste og måler spændingen til den "
          "midterste. Flyttes den midterste lidt, skal resultatet være næsten det samme.",
          {},
          "",
          {"insttest"}},
         {"Jordsløjfeimpedans",
          "Z<sub>s</sub>",
          "Ω",
          "Jordsløjfeimpedansen er impedansen i hele den sløjfe, som en fejlstrøm løber i ved en fejl mellem fase "
          "og beskyttelsesleder: transformerens vikling, faselederen frem til fejlen og beskyttelseslederen "
          "tilbage. Den skal være så lav, at fejlstrømmen bliver stor nok til, at sikringen afbryder hurtigt. En "
          "16 A automatsikring med C-karakteristik skal have 160 A, så Z<sub>s</sub> må højst være "
          "230 / 160 ≈ 1,44 Ω. Den måles med installationstesteren.",
          {"Z<sub>s</sub> ≤ U<sub>0</sub> / I<sub>a</sub>", "I<sub>f</sub> = U<sub>0</sub> / Z<sub>s</sub>"},
          "",
          {"insttest"}},
         {"TN- og TT-system",
          "",
          "",
          "Systemets navn fortæller, hvordan det er jordet. Første bogstav gælder forsyningen: T betyder, at "
          "transformerens stjernepunkt er jordet. Andet bogstav gælder installationen: i et TT-system har "
          "installationen sin egen jordelektrode, og fejlbeskyttelsen klares med fejlstrømsafbrydere. I et "
          "TN-system er beskyttelseslederen forbundet til forsyningens jordede nulpunkt, så en fejl bliver en "
          "kortslutning, som sikringen afbryder. Begge systemer findes i Danmark.",
          {},
          "",
          {"insttest"}},
         {"Fasefølge",
          "",
          "",
          "Fasefølgen er den rækkefølge, de tre faser når deres top i: L₁, L₂, L₃. Den bestemmer, hvilken vej "
          "drejefeltet drejer, og dermed omløbsretningen for trefasede motorer. Ved verifikationen kontrolleres "
          "fasefølgen i trefasede stikkontakter med en fasefølgeindikator eller installationstesteren, så alle "
          "udtag har højreomløb. Er fasefølgen forkert, kører en motor baglæns, og en pumpe eller et "
          "transportbånd kan tage skade.",
          {},
          "",
          {"insttest", "trefase"}},
         {"Udsatte ledende dele",
          "",
          "",
          "Udsatte ledende dele er de ledende dele af det elektriske materiel, som kan berøres, og som normalt "
          "ikke er spændingsførende, men kan blive det ved en fejl – fx metalkappen på en vaskemaskine, et komfur "
          "eller en lampe i klasse I. De skal forbindes til beskyttelseslederen, så en isolationsfejl giver en "
          "fejlstrøm, der får sikringen eller fejlstrømsafbryderen til at afbryde. Materiel i klasse II er "
          "dobbeltisoleret og har ingen udsatte ledende dele.",
          {},
          "",
          {"insttest"}},
         {"Fremmede ledende dele",
          "",
          "",
          "Fremmede ledende dele er ledende dele, som ikke hører til den elektriske installation, men som kan føre "
          "et potentiale ind i bygningen, som regel jordens: vandrør, fjernvarmerør, gasrør, metalkonstruktioner "
          "og armering. Rører man på samme tid et vandrør og en defekt lampe, kan der løbe strøm gennem kroppen. "
          "Derfor forbindes de fremmede ledende dele til hovedjordklemmen med potentialudligningsledere.",
          {},
          "",
          {"insttest"}},
         {"Potentialudligning",
          "",
          "",
          "Potentialudligning betyder, at alle udsatte og fremmede ledende dele forbindes, så de får samme "
          "potentiale. Så kan der ikke opstå en farlig spænding mellem dem, heller ikke ved en fejl. "
          "Hovedpotentialudligningen forbinder vand-, varme- og gasrør, hvor de går ind i bygningen, med "
          "hovedjordklemmen. I baderum og andre særlige rum kan der kræves supplerende potentialudligning. Ved "
          "verifikationen måles forbindelsernes kontinuitet.",
          {},
          "",
          {"insttest", "install"}},
         {"Spændingsfald (test)",
          "ΔU%",
          "%",
          "Ved verifikationen kan spændingsfaldet kontrolleres ved at måle spændingen ved tavlen og ved det "
          "fjerneste udtag under belastning, eller ved at måle sløjfeimpedansen begge steder og regne "
          "spændingsfaldet ud ved den aktuelle strøm. Resultatet angives i procent af forsyningsspændingen. Er "
          "spændingsfaldet større end tilladt, fx 4 %, skal kablet have større tværsnit eller gruppen være "
          "kortere.",
          {"ΔU% = (U<sub>0</sub> − U<sub>B</sub>) / U<sub>0</sub> · 100"},
          "",
          {"insttest", "vd3", "kabel"}},
         {"Rapport",
          "",
          "",
          "Efter verifikationen udarbejdes en rapport, der dokumenterer, hvad der er kontrolleret og målt: visuel "
          "kontrol, kontinuitet, isolationsmodstand, polaritet, fejlstrømsafbrydernes udløsetid, sløjfeimpedans og "
          "eventuelt spændingsfald og jordmodstand. For hver måling noteres den målte værdi og kravet. Rapporten "
          "underskrives og udleveres til ejeren. Den er også installatørens dokumentation for, at arbejdet er "
          "udført korrekt.",
          {},
          "",
          {"insttest"}},
     }},
    {"Installation",
     "Sikringer",
     {
         {"Automatsikring",
          "MCB",
          "",
          "En automatsikring, også kaldet en MCB, er en sikring, der kan slås til igen efter udløsning. Den har to "
          "udløsere: en termisk, der reagerer langsomt på overbelastning, og en magnetisk, der afbryder på få "
          "millisekunder ved kortslutning. Mærkestrømmen, fx 10, 13 eller 16 A, og karakteristikken B, C eller D "
          "står på forsiden. Sikringen beskytter kablet mod overbelastning og kortslutning – mod elektrisk stød "
          "beskytter fejlstrømsafbryderen.",
          {"I<sub>a</sub> = k · I<sub>n</sub>"},
          "",
          {"instIa", "install"}},
         {"Karakteristik B, C og D",
          "",
          "",
          "Karakteristikken fortæller, ved hvilken strøm en automatsikrings magnetiske udløser afbryder "
          "øjeblikkeligt. B-sikringer udløser ved 3–5 gange mærkestrømmen og bruges i boliger. C-sikringer "
          "udløser ved 5–10 gange og tåler startstrømme fra motorer og lysarmaturer. D-sikringer udløser først ved "
          "10–20 gange og bruges ved store startstrømme, fx fra transformere. Jo højere karakteristik, desto lavere "
          "skal sløjfeimpedansen være.",
          {"I<sub>a</sub> = 5 · I<sub>n</sub> (B)", "I<sub>a</sub> = 10 · I<sub>n</sub> (C)",
           "I<sub>a</sub> = 20 · I<sub>n</sub> (D)"},
          "",
          {"instZs", "instIa"}},
         {"Smeltesikring",
          "",
          "",
          "En smeltesikring afbryder, når en tynd tråd i patronen smelter over, fordi strømmen har været for stor "
          "for længe; derefter skal patronen udskiftes. Smeltesikringer bruges som forsikringer i stikledningen "
          "og i ældre tavler, og kendemelderens farve viser patronens mærkestrøm. En smeltesikring har stor "
          "brydeevne og afbryder meget hurtigt ved kortslutning. Den må aldrig repareres eller erstattes af en "
          "større patron.",
          {},
          "",
          {"install"}},
         {"Udløsestrøm",
          "I<sub>a</sub>",
          "A",
          "Udløsestrømmen I<sub>a</sub> er den strøm, der får sikringen til at afbryde inden for den tid, som "
          "beskyttelsen mod elektrisk stød kræver – for en automatsikring den strøm, hvor den magnetiske udløser "
          "slår til. For en 16 A B-sikring er I<sub>a</sub> = 5 · 16 = 80 A, for en C-sikring 160 A. Fejlstrømmen "
          "ved en fejl mod jord skal være mindst så stor, og derfor bruges I<sub>a</sub> til at finde den største "
          "tilladte sløjfeimpedans.",
          {"I<sub>a</sub> = k · I<sub>n</sub>"},
          "",
          {"instIa", "instZs"}},
         {"Brydeevne",
          "I<sub>cn</sub>",
          "kA",
          "Brydeevnen er den største kortslutningsstrøm, en sikring eller afbryder kan afbryde uden at gå i "
          "stykker eller starte en brand. Den angives i kA, fx 6 kA eller 10 kA på en automatsikring. Brydeevnen "
          "skal være mindst lige så stor som den største kortslutningsstrøm, der kan opstå på stedet. Tæt ved en "
          "stor transformer kan den blive meget høj, og så sættes en forsikring med stor brydeevne foran. "
          "Brydeevnen har intet med mærkestrømmen at gøre.",
          {},
          "",
          {"install"}},
         {"Selektivitet",
          "",
          "",
          "Selektivitet betyder, at kun den sikring, der sidder nærmest fejlen, afbryder, mens sikringerne længere "
          "oppe i anlægget bliver siddende. Så går kun den gruppe, hvor fejlen er, og resten af huset har stadig "
          "strøm. Selektivitet opnås ved, at forsikringen har væsentligt større mærkestrøm eller en langsommere "
          "karakteristik end gruppesikringen. Fabrikanternes selektivitetstabeller viser, hvilke kombinationer der "
          "er selektive.",
          {},
          "",
          {"install"}},
     }},
    {"Installation",
     "Måling",
     {
         {"Multimeter",
          "",
          "",
          "Et multimeter er et håndinstrument, der måler spænding, strøm og modstand og ofte også frekvens, "
          "kapacitet og dioder. Til spænding sættes det parallelt, til strøm i serie, og prøveledningerne skal "
          "sidde i de rigtige bøsninger. Modstand måles kun på spændingsløse kredse. Et multimeter, der måler den "
          "ægte effektværdi, viser rigtigt også ved forvrængede kurveformer. Et multimeter er ikke godkendt som "
          "spændingstester til at konstatere spændingsløs tilstand.",
          {},
          "",
          {"install"}},
         {"Tangamperemeter",
          "",
          "A",
          "Et tangamperemeter måler strømmen uden at afbryde kredsen: tangen lukkes om én leder og måler "
          "magnetfeltet omkring den. Lukkes tangen om et helt kabel med fase og nul, ophæver strømmene hinanden, "
          "og instrumentet viser nul – eller fejlstrømmen, hvis der er en. Almindelige tanger måler kun "
          "vekselstrøm, mens tanger med Hall-element også måler jævnstrøm. Tangen er praktisk til at se, hvordan "
          "faserne i en tavle er belastet.",
          {},
          "",
          {"install"}},
         {"Målekategori (CAT)",
          "CAT II–IV",
          "",
          "Målekategorien fortæller, hvor i installationen et instrument må bruges, og hvor store overspændinger "
          "det kan tåle. CAT II gælder apparater og stikkontakter, CAT III den faste installation med tavler og "
          "faste forbindelser, og CAT IV forsyningen, stikledningen og måleren. Instrument og prøveledninger skal "
          "være mærket med mindst den kategori og spænding, man måler ved, fx CAT III 600 V. Et instrument i for "
          "lav kategori kan eksplodere ved en overspænding.",
          {},
          "",
          {"install"}},
         {"Spændingstester",
          "",
          "",
          "En spændingstester er et topolet instrument til at kontrollere, om en installation er spændingsløs. "
          "Den er robust, viser spænding også uden batteri og er godkendt til formålet, hvad et multimeter ikke "
          "er. Før og efter hver måling kontrolleres testeren på en kendt spændingskilde. En enpolet "
          "spændingspen er ikke nok til at konstatere spændingsløs tilstand, fordi den kan svigte, uden at man "
          "opdager det.",
          {},
          "",
          {"install", "insttest"}},
     }},
    {"Matematik",
     "Trekanter",
     {
         {"Retvinklet trekant",
          "",
          "",
          "En retvinklet trekant har én vinkel på 90°. De to sider, der danner den rette vinkel, kaldes kateter, "
          "og den længste side, over for den rette vinkel, kaldes hypotenusen. Vinkelsummen er 180°, så de to "
          "spidse vinkler er tilsammen 90°. I el-lære er den retvinklede trekant overalt: i modstands-, "
          "spændings-, strøm- og effekttrekanten står den ohmske og den reaktive del vinkelret på hinanden. "
          "Programmets trekantside regner den ud, når du kender to størrelser.",
          {},
          "ztri",
          {"tri", "pyth"}},
         {"Pythagoras",
          "",
          "",
          "Pythagoras' sætning siger, at i en retvinklet trekant er kvadratet på hypotenusen lig summen af "
          "kvadraterne på kateterne. Kender du to sider, kan du altid finde den tredje: kateterne 3 og 4 giver "
          "hypotenusen 5. I vekselstrøm bruges sætningen til at lægge størrelser sammen, der står vinkelret på "
          "hinanden: Z = √(R² + X²) og S = √(P² + Q²). Husk at tage kvadratroden til sidst, og læg aldrig siderne "
          "sammen direkte.",
          {"c² = a² + b²", "c = √(a² + b²)"},
          "ztri",
          {"pyth", "tri"}},
         {"Sinus, cosinus og tangens",
          "sin, cos, tan",
          "",
          "Sinus, cosinus og tangens forbinder vinklerne i en retvinklet trekant med forholdet mellem siderne. "
          "Sinus er den modstående katete divideret med hypotenusen, cosinus den hosliggende katete divideret med "
          "hypotenusen og tangens den modstående divideret med den hosliggende. Vinklen findes med de omvendte "
          "funktioner, fx cos⁻¹ 0,8 ≈ 36,9°. I el-lære er cos φ = R / Z = P / S og tan φ = Q / P. Lommeregneren "
          "skal stå i grader.",
          {"sin v = mod / hyp", "cos v = hos / hyp", "tan v = mod / hos"},
          "ztri",
          {"sinV", "cosV", "tanV", "tri"}},
         {"Vinkelsum",
          "",
          "",
          "Vinkelsummen i en trekant er altid 180°. Kender du to vinkler, er den tredje 180° minus de to. I en "
          "retvinklet trekant er den ene vinkel 90°, så de to andre er tilsammen 90°: er φ = 30°, er den anden "
          "vinkel 60°. En firkant har vinkelsummen 360°, og en polygon med n sider har (n − 2) · 180°, fordi den "
          "kan deles i n − 2 trekanter. Vinkelsummen er en god kontrol af udregnede vinkler.",
          {"A + B + C = 180°"},
          "",
          {"polyS", "tri"}},
         {"Grader og radianer",
          "°, rad",
          "",
          "Vinkler kan måles i grader eller radianer. En hel omgang er 360° eller 2π radianer, så 180° = π rad og "
          "1 rad ≈ 57,3°. Radianer bruges i formler med vinkelfrekvens, fx ω = 2 · π · f i rad/s, og mange "
          "regneprogrammer regner i radianer, hvis man ikke vælger andet. Får du mærkelige resultater med sin og "
          "cos, står lommeregneren ofte i den forkerte vinkelenhed.",
          {"rad = grader · π / 180"},
          "",
          {"enheder", "acW"}},
     }},
    {"Matematik",
     "Vektorer og figurer",
     {
         {"Vektor",
          "",
          "",
          "En vektor er en størrelse med både længde og retning, tegnet som en pil. Kræfter og hastigheder er "
          "vektorer, og i vekselstrøm er spændinger og strømme det også. To vektorer lægges sammen ved at sætte "
          "dem i forlængelse af hinanden: summen går fra den førstes start til den sidstes spids. Står de "
          "vinkelret på hinanden, findes summens længde med Pythagoras. Programmets vektorside lægger vektorer "
          "sammen og tegner dem.",
          {"|v| = √(x² + y²)"},
          "",
          {"vec", "vecL"}},
         {"Komposant",
          "",
          "",
          "En komposant er en vektors projektion på en akse – det stykke, vektoren rækker vandret eller lodret. En "
          "vektor med længden 10 og vinklen 30° har en x-komposant på 10 · cos 30° ≈ 8,66 og en y-komposant på "
          "10 · sin 30° = 5. Vektorer lægges nemmest sammen ved at lægge komposanterne sammen hver for sig. I "
          "vekselstrøm er den aktive strøm strømmens komposant i spændingens retning.",
          {"x = v · cos V", "y = v · sin V"},
          "",
          {"vecX", "vecY", "vec"}},
         {"Areal og omkreds",
          "A, O",
          "m², m",
          "Arealet er, hvor stor en flade er, og det måles i kvadratenheder som m². Omkredsen er længden rundt om "
          "figuren og måles i m. Et rektangel på 4 m gange 3 m har arealet 12 m² og omkredsen 14 m. En trekants "
          "areal er det halve af grundlinjen gange højden. Elektrikere bruger arealer til gulvvarme og belysning "
          "pr. m² og til lederes tværsnit, og omkredse til kabel- og kanallængder.",
          {"A = a · b (rektangel)", "A = ½ · h · g (trekant)", "O = 2 · (a + b)"},
          "",
          {"rect", "triA", "trap"}},
         {"Cirkel",
          "r, d",
          "",
          "En cirkel er bestemt af sin radius r, afstanden fra centrum til kanten, eller sin diameter d = 2 · r. "
          "Omkredsen er 2 · π · r, og arealet er π · r². I el-faget bruges cirklen især til at finde en leders "
          "tværsnit ud fra diameteren: en leder med d = 1,38 mm har q = π / 4 · 1,38² ≈ 1,5 mm². Diameteren står "
          "i anden potens, så dobbelt diameter giver fire gange så stort tværsnit.",
          {"O = 2 · π · r", "A = π · r²", "A = π / 4 · d²"},
          "",
          {"circO", "circA", "qd"}},
     }},
    {"Matematik",
     "Regning",
     {
         {"Omskrivning af formler",
          "",
          "",
          "At omskrive en formel betyder at isolere den ukendte størrelse, så den står alene på den ene side af "
          "lighedstegnet. Man må gøre det samme på begge sider: gange, dividere, lægge til, trække fra, kvadrere "
          "eller tage kvadratroden. Fra U = I · R fås R = U / I ved at dividere begge sider med I, og fra "
          "Z² = R² + X<sub>L</sub>² fås X<sub>L</sub> = √(Z² − R²). Kontrollér ved at sætte resultatet ind i den "
          "oprindelige formel. Programmet viser hvert trin i omskrivningen.",
          {},
          "",
          {"ohm", "ZRL"}},
         {"Kvadratrod",
          "√",
          "",
          "Kvadratroden af et tal er det positive tal, der ganget med sig selv giver tallet: √25 = 5, fordi "
          "5 · 5 = 25. Kvadratroden er det omvendte af at sætte i anden potens og bruges, når en størrelse, der "
          "står i anden, skal isoleres, fx i Pythagoras. I trefaset vekselstrøm optræder √3 ≈ 1,732 hele tiden. "
          "Kvadratroden af en sum er ikke summen af kvadratrødderne: √(9 + 16) = 5, mens √9 + √16 = 7.",
          {"√(a · b) = √a · √b"},
          "",
          {"pyth", "calc"}},
         {"Procent",
          "%",
          "",
          "Procent betyder hundrededele: 4 % er 4 / 100 = 0,04. En procentdel findes ved at dividere delen med "
          "helheden og gange med 100. Er spændingsfaldet 9,2 V af 230 V, er det 9,2 / 230 · 100 = 4 %. Omvendt "
          "er 4 % af 230 V lig 0,04 · 230 = 9,2 V. Læg mærke til, om en formel vil have tallet i procent eller som "
          "decimaltal – slip og spændingsfald skrives i procent, virkningsgrad ofte som decimaltal.",
          {"procent = del / helhed · 100"},
          "",
          {"vd3", "motSlip"}},
         {"Tierpotenser",
          "10ⁿ",
          "",
          "Tierpotenser er en kort måde at skrive meget store og meget små tal på: 10³ = 1000 og 10⁻³ = 0,001. "
          "Tallet 0,000047 skrives 4,7 · 10⁻⁵. Ved multiplikation lægges eksponenterne sammen, ved division "
          "trækkes de fra hinanden. Præfikserne svarer til tierpotenser i spring på tre: k = 10³, M = 10⁶, "
          "m = 10⁻³ og µ = 10⁻⁶. På lommeregneren tastes tierpotenser med EXP-tasten.",
          {"10<sup>a</sup> · 10<sup>b</sup> = 10<sup>a+b</sup>", "10<sup>a</sup> / 10<sup>b</sup> = 10<sup>a−b</sup>"},
          "",
          {"enheder", "calc"}},
         {"Afrunding og betydende cifre",
          "",
          "",
          "Et resultat skal ikke have flere betydende cifre end de tal, det er regnet ud fra. Er spænding og strøm "
          "målt til 230 V og 4,3 A, giver det ingen mening at skrive effekten som 989,000 W; 989 W eller ca. "
          "990 W er passende. Regn med alle cifre undervejs og afrund først det endelige resultat, ellers kan "
          "afrundingsfejlene hobe sig op. Ved 5 og derover rundes op. I programmets indstillinger vælger du, hvor "
          "mange cifre resultaterne vises med.",
          {},
          "",
          {"calc"}},
     }},
};

// Turns a formula list into the single HTML string that GlossEntry stores. No separator is put
// first or last: no formulas give an empty string, one formula is returned as it is, and n
// formulas get n - 1 separators. The parameter is passed by value because an initializer_list is
// only a small handle to its elements.
std::string joined(std::initializer_list<const char*> formulas)
{
    // Starts empty, and the loop relies on that to recognise the first formula.
    std::string out;
    // For {"P = U · I", "P = I² · R"} the first round adds only the formula, because out is still
    // empty; the second adds sep and then the formula. The test looks at the text so far and not
    // at a counter, so an empty first formula would leave no separator behind it. The conversion
    // to std::string is needed because two character pointers cannot be added.
    for (const char* f : formulas) out += (out.empty() ? "" : sep) + std::string(f);
    return out;
}

}  // namespace

// Builds a new, independent vector with all its strings on every call. glossary() calls it once
// and keeps the result, so readers should go through that function; calling this one repeatedly
// repeats all the work and gives entries at other addresses. The result depends on nothing but the
// constant table, so each call gives the same content.
std::vector<GlossEntry> glossaryEntries()
{
    std::vector<GlossEntry> t;
    // Makes room for all entries at once, so the vector does not have to grow and move its strings
    // while it is filled. The number is a capacity and not a limit: with more entries the vector
    // still grows correctly, and with fewer some memory stays unused.
    t.reserve(163);
    // Walks the sections and their entries in written order, which becomes the stored order.
    // emplace_back constructs each entry directly in the vector with the nine constructor
    // arguments. All but the last are strings, so two swapped arguments would compile without
    // warning; they must follow the constructor's order, where the unit comes before the text and
    // the formula before the key. The links are copied into an owned vector. Going through the
    // constructor matters, as it adjusts the circuit links of the AC group.
    for (const SectionText& s : sections)
        for (const EntryText& e : s.entries)
            t.emplace_back(s.group, s.section, e.title, e.symbol, e.unit, e.text, joined(e.formulas), e.key,
                           std::vector<std::string>(e.links.begin(), e.links.end()));
    // Returned by value without copying the entries: the local vector is either built directly in
    // the caller's object or moved into it.
    return t;
}

}  // namespace fl
