#include "circuit/solver/rule_hint_texts.h"

namespace fl {

// A longer key stands before a shorter one it contains: the first match wins.
const std::vector<RuleHint>& ruleHintTable()
{
    static const std::vector<RuleHint> table = {
        {"Serieforbindelse", nullptr, false,
         "I en serieforbindelse sidder komponenterne efter hinanden på én strømvej, så den samme strøm løber gennem "
         "dem alle, og modstandene lægges bare sammen. <b>Sådan:</b> læg værdierne for de komponenter, der sidder i "
         "serie, sammen – resultatet er gruppens samlede modstand."},
        {"Parallelforbindelse", nullptr, false,
         "I en parallelforbindelse har alle grenene den samme spænding, og strømmen deler sig mellem dem. Den samlede "
         "modstand er mindre end den mindste gren. <b>Sådan:</b> læg 1/R for hver gren sammen og tag 1 divideret med "
         "summen – for to modstande kan du bruge R = (R₁ · R₂) / (R₁ + R₂)."},
        {"Serie: strømmen", nullptr, false,
         "I en serieforbindelse er der kun én strømvej, så strømmen er den samme i alle komponenterne. <b>Sådan:</b> "
         "her skal du ikke regne – skriv gruppens strøm på hver komponent i serien."},
        {"Parallel: spændingen", nullptr, false,
         "Alle grene i en parallelforbindelse sidder mellem de samme to punkter, så de har samme spænding som gruppen. "
         "<b>Sådan:</b> her skal du ikke regne – skriv gruppens spænding på hver gren."},
        {"Ohms lov for hele kredsen", nullptr, false,
         "Ohms lov U = I · R gælder også for hele kredsen, når du bruger kildespændingen, den samlede strøm og den "
         "samlede modstand. <b>Sådan:</b> brug de tre størrelser for <i>hele</i> kredsen – bland dem ikke med værdier "
         "for en enkelt komponent. Isolér den, du mangler."},
        {"Ohms lov med impedans", nullptr, false,
         "Ohms lov gælder også for vekselstrøm, når impedansen tager modstandens plads: U = I · Z. <b>Sådan:</b> brug "
         "impedansen i ohm, og isolér den størrelse, du mangler."},
        {"Ohms lov", nullptr, false,
         "Ohms lov binder spænding, strøm og modstand sammen: U = I · R. Kender du to af dem for den samme komponent, "
         "finder du den tredje. <b>Sådan:</b> isolér den størrelse, du mangler (I = U/R eller R = U/I), og sæt de to "
         "kendte ind."},
        {"Kirchhoffs 2. lov", nullptr, false,
         "Kirchhoffs 2. lov: rundt i en lukket strømvej giver delspændingerne tilsammen kildespændingen. <b>Sådan:</b> "
         "læg spændingerne over komponenterne i serien sammen, eller træk de kendte fra kildespændingen for at finde "
         "den sidste. Loven er også en god kontrol til sidst."},
        {"Kirchhoffs 1. lov", nullptr, false,
         "Kirchhoffs 1. lov: den strøm, der løber ind i et forgreningspunkt, løber også ud igen. Grenstrømmene giver "
         "tilsammen den samlede strøm. <b>Sådan:</b> læg grenstrømmene sammen, eller træk de kendte fra den samlede "
         "strøm for at finde den sidste."},
        {"Effektloven", nullptr, false,
         "Effektloven P = U · I siger, at effekten er spændingen gange strømmen. Den gælder for en enkelt komponent og "
         "for hele kredsen. <b>Sådan:</b> brug spænding og strøm for det samme sted i kredsen – resultatet er i watt."},
        {"P = I²·R", nullptr, false,
         "Kender du strømmen og modstanden, finder du effekten uden spændingen: P = I² · R. <b>Sådan:</b> sæt strømmen "
         "i anden, og gang med modstanden – husk at det er strømmen gennem netop den modstand."},
        {"P = U²/R", nullptr, false,
         "Kender du spændingen og modstanden, finder du effekten uden strømmen: P = U² / R. <b>Sådan:</b> sæt "
         "spændingen over modstanden i anden, og divider med modstanden."},
        {"Effekterne lægges sammen", nullptr, false,
         "Den samlede effekt er summen af effekterne i alle komponenterne, uanset om de sidder i serie eller "
         "parallelt. <b>Sådan:</b> læg komponenternes effekter sammen i watt – resultatet skal passe med U · I for "
         "hele kredsen."},
        {"kapacitive reaktans", nullptr, false,
         "En kondensator yder modstand mod vekselstrøm, kaldet kapacitiv reaktans. Den falder, jo højere frekvensen og "
         "kapaciteten er: X<sub>C</sub> = 1 / (2 · π · f · C). <b>Sådan:</b> C i farad (47 µF = 0,000047 F), f i hertz "
         "– resultatet er i ohm."},
        {"induktive reaktans", nullptr, false,
         "En spole yder modstand mod vekselstrøm, kaldet induktiv reaktans. Den stiger med frekvensen og induktansen: "
         "X<sub>L</sub> = 2 · π · f · L. <b>Sådan:</b> L i henry (200 mH = 0,2 H), f i hertz – resultatet er i ohm."},
        {"Spolens impedans", nullptr, false,
         "En rigtig spole har både reaktans og en modstand i viklingen, og de to står vinkelret på hinanden: "
         "z<sub>L</sub> = √(R<sub>L</sub>² + X<sub>L</sub>²), tan φ = X<sub>L</sub>/R<sub>L</sub>. <b>Sådan:</b> find "
         "X<sub>L</sub> først, og regn så spolens impedans og vinkel ud."},
        {"Samlet impedans: I = U / z", nullptr, false,
         "Når den samlede impedans er fundet i trinnet før, giver Ohms lov den samlede strøm. <b>Sådan:</b> divider "
         "kildespændingen med den samlede impedans: I = U / Z."},
        {"modstandstrekanten", nullptr, false,
         "Modstand og reaktans står vinkelret på hinanden og danner modstandstrekanten (impedanstrekanten): Z = √(R² + "
         "X²), hvor X = X<sub>L</sub> − X<sub>C</sub>, og cos φ = R/Z. <b>Sådan:</b> træk X<sub>C</sub> fra "
         "X<sub>L</sub>, og brug Pythagoras."},
        {"Effekt og effektfaktor", nullptr, false,
         "Når spænding, strøm og cos φ er kendt, følger alle tre effekter. <b>Sådan:</b> P = U · I · cos φ, Q = U · I "
         "· sin φ og S = U · I."},
        {"Effektfaktor", nullptr, false,
         "Effektfaktoren cos φ fortæller, hvor stor en del af strømmen der udfører arbejde. Den er et tal mellem 0 og "
         "1. <b>Sådan:</b> cos φ = R/Z i en serie, eller I<sub>R</sub>/I i en parallel."},
        {"Faseforskydningsvinkel", nullptr, false,
         "Faseforskydningsvinklen φ er vinklen mellem strøm og spænding. <b>Sådan:</b> tag cos⁻¹ af effektfaktoren på "
         "lommeregneren – husk at den skal stå i grader (DEG)."},
        {"Spænding over", "Spændingen over", false,
         "Spændingen over en enkelt komponent findes med Ohms lov for den komponent: U = I · R for en modstand, U = I "
         "· X for spole eller kondensator (reaktansen spiller modstandens rolle). <b>Sådan:</b> brug strømmen gennem "
         "netop den komponent."},
        {"Strømmen i", nullptr, false,
         "Strømmen i en gren findes med Ohms lov for grenen: I = U / Z. I en parallelkreds er grenens spænding "
         "kildespændingen. <b>Sådan:</b> divider grenens spænding med grenens modstand eller impedans."},
        {"Seriekreds i grenen", nullptr, false,
         "En gren, der selv er en seriekreds, regnes færdig som én kreds først. <b>Sådan:</b> find grenens samlede "
         "modstand eller impedans, og brug den bagefter som én gren i parallelforbindelsen."},
        {"strømtrekanten", nullptr, false,
         "Grenstrømmene i en parallelkreds er ikke i fase, så de lægges sammen i strømtrekanten: I = √(I<sub>R</sub>² "
         "+ (I<sub>L</sub> − I<sub>C</sub>)²). <b>Sådan:</b> træk kondensatorstrømmen fra spolestrømmen, og brug "
         "Pythagoras med strømmen i modstanden."},
        {"reaktive strømme sammen", nullptr, false,
         "Strømmen i spolen og strømmen i kondensatoren er modsat rettede, så de ophæver delvis hinanden. "
         "<b>Sådan:</b> træk den kapacitive strøm fra den induktive – fortegnet viser, om kredsen er induktiv eller "
         "kapacitiv."},
        {"Aktiv effekt ud fra den aktive strøm", "kun modstandene bruger aktiv effekt", false,
         "Kun modstande omsætter aktiv effekt; spoler og kondensatorer pendler energi frem og tilbage. <b>Sådan:</b> P "
         "= U · I<sub>R</sub> med strømmen i modstanden (eller den aktive del af den samlede strøm)."},
        {"Effekt (tab) i spolen", nullptr, false,
         "En rigtig spole har en modstand i viklingen, og den giver et tab, som bliver til varme. <b>Sådan:</b> P = I² "
         "· R<sub>L</sub> med strømmen gennem spolen og viklingens modstand."},
        {"Effekt i ", "cos φ = 1", true,
         "I en modstand er strøm og spænding i fase, så cos φ = 1, og hele effekten er aktiv. <b>Sådan:</b> gang "
         "spændingen over modstanden med strømmen gennem den: P = U · I (eller P = I² · R – samme tal)."},
        {"Aktiv effekt ud fra strøm og modstand", nullptr, false,
         "Den aktive effekt afsættes kun i modstandene, så reaktanserne skal ikke med. <b>Sådan:</b> P = I² · R med "
         "strømmen og den samlede modstand."},
        {"Reaktiv effekt", nullptr, false,
         "Den reaktive effekt pendler frem og tilbage mellem kilden og spoler og kondensatorer uden at udføre arbejde. "
         "<b>Sådan:</b> Q = U · I · sin φ – enheden er var."},
        {"Aktiv effekt", nullptr, false,
         "Den aktive effekt er den del af effekten, der bliver til varme, lys eller arbejde. <b>Sådan:</b> P = U · I · "
         "cos φ – resultatet er i watt."},
        {"Tilsyneladende effekt", nullptr, false,
         "Den tilsyneladende effekt er spænding gange strøm uden hensyn til vinklen, og det er den, kabler og kilde "
         "skal kunne klare. <b>Sådan:</b> S = U · I, eller S = √(P² + Q²) – enheden er VA."},
        {"hele kredsen regnes igennem", nullptr, false,
         "Nu kender du alle komponenternes værdier, så resten er en almindelig udregning af kredsen. <b>Sådan:</b> "
         "regn kredsen igennem trin for trin, som hvis værdierne havde været opgivet fra starten."},
        {"ikke opgivet", nullptr, false,
         "Hverken spænding eller strøm er opgivet, men forholdene i kredsen kan stadig findes. <b>Sådan:</b> regn med "
         "en vilkårlig hjælpespænding – impedans, vinkel og cos φ bliver de samme uanset spændingen."},
        {"prøve sig frem", nullptr, false,
         "Her hænger de ukendte sammen gennem hele kredsen, så de kan ikke findes én ad gangen. På papir gør du det "
         "samme som programmet: gæt på den ukendte, regn kredsen igennem, og ret gættet, til de udregnede tal passer "
         "med de opgivne – eller opstil to ligninger og løs dem sammen."},
        {"Reaktanserne", nullptr, false,
         "Spoler og kondensatorer har en reaktans, der afhænger af frekvensen: X<sub>L</sub> = 2 · π · f · L stiger "
         "med frekvensen, X<sub>C</sub> = 1 / (2 · π · f · C) falder. <b>Sådan:</b> L i henry, C i farad og f i hertz "
         "– begge reaktanser kommer ud i ohm."},
        {"hjælpespænding", nullptr, false,
         "Når kun strømmen er opgivet, kan du regne kredsen igennem med en vilkårlig hjælpespænding: forholdene i "
         "kredsen er de samme uanset spændingen, så impedansen Z bliver rigtig. <b>Sådan:</b> find Z med "
         "hjælpespændingen, og regn bagefter den rigtige spænding ud som U = I · Z."},
        {"Spændingen: U = I · Z", nullptr, false,
         "Ohms lov for vekselstrøm giver spændingen ud fra strøm og impedans. <b>Sådan:</b> U = I · Z med den samlede "
         "strøm og den samlede impedans."},
        {"Impedans og vinkel", nullptr, false,
         "Impedansen samler modstand og reaktans: Z = √(R² + X²). Vinklen φ viser, hvor meget strømmen er forskudt. "
         "<b>Sådan:</b> find Z med Pythagoras, og φ af tan φ = X/R eller cos φ = R/Z."},
        {"Impedans", nullptr, false,
         "Impedansen er vekselstrømmens samlede modstand: Z = √(R² + X²), hvor X = X<sub>L</sub> − X<sub>C</sub>. "
         "<b>Sådan:</b> træk X<sub>C</sub> fra X<sub>L</sub>, brug Pythagoras, og find cos φ = R/Z."},
        {"strøm og effekt", nullptr, false,
         "I en parallelkreds regnes hver gren for sig, før grenene lægges sammen. <b>Sådan:</b> find strøm, vinkel og "
         "effekt for én gren ad gangen med grenens spænding og impedans."},
        {"Grenene lagt sammen", nullptr, false,
         "Grenstrømmene er forskudt i forhold til hinanden, så de deles i en aktiv del (I · cos φ) og en reaktiv del "
         "(I · sin φ). <b>Sådan:</b> læg de aktive dele sammen og de reaktive dele sammen, og find I = "
         "√(I<sub>v</sub>² + I<sub>r</sub>²)."},
        {"Effekten for hele kredsen", nullptr, false,
         "Den aktive effekt lægges direkte sammen, den reaktive er Q = Q<sub>L</sub> − Q<sub>C</sub>, og S = U · I. "
         "<b>Sådan:</b> find cos φ = P/S, og tjek at S² = P² + Q²."},
        {"Grenenes effekter", nullptr, false,
         "Effekterne i grenene lægges sammen, den aktive og den reaktive hver for sig; induktiv Q regnes positiv og "
         "kapacitiv Q negativ. <b>Sådan:</b> læg P'erne sammen og Q'erne sammen, og find S = √(P² + Q²)."},
        {"komplekse tal", "Parallel (", false,
         "To eller flere grene parallelt i vekselstrøm: den samlede impedans findes af 1/z = 1/z₁ + 1/z₂ + …, men "
         "regnet med vinkler (komplekse tal), fordi grenene ikke er i fase. <b>Sådan:</b> skriv hver grens impedans "
         "som størrelse og vinkel, tag 1/z for hver, læg dem sammen som vektorer, og tag 1 divideret med summen."},
        {"er ens", nullptr, false,
         "Ens grupper deler strømmen eller spændingen ligeligt mellem sig. <b>Sådan:</b> regn én af grupperne igennem "
         "– de andre har de samme tal."},
        {"Amperemeter", "Voltmeter", false,
         "Et amperemeter sidder i serie og viser strømmen i grenen; et voltmeter sidder parallelt og viser spændingen "
         "over det, det er sat over. <b>Sådan:</b> brug målerens visning som en kendt strøm eller spænding på det sted "
         "i kredsen."},
        {"Spændingstrekant", nullptr, false,
         "Spændingen over modstanden og spændingen over reaktansen står vinkelret på hinanden og danner "
         "spændingstrekanten: U = √(U<sub>R</sub>² + U<sub>X</sub>²). <b>Sådan:</b> find U<sub>X</sub> = U<sub>L</sub> "
         "− U<sub>C</sub>, og brug Pythagoras."},
    };
    return table;
}

const char* const kGeneralHintAc =
    "Brug formlen med de værdier, du allerede kender eller har fundet i trinnene ovenfor. Husk at vinkler og "
    "reaktanser skal med, når strøm og spænding er forskudt.";
const char* const kGeneralHintDc =
    "Brug formlen med de værdier, du allerede kender eller har fundet i trinnene ovenfor. Isolér den størrelse, du "
    "mangler, før du sætter tal ind.";

}  // namespace fl
