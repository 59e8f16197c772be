// Texts of the installation page's sheets.
#pragma once

namespace app::installtext {

// Bullets below the common codes on the IP tab. As in the other lists, the entries are HTML and
// are not escaped. The raw strings end only at a bracket, tilde and quote together, so brackets
// and quotes can stand in the text as they are.
const char* const ipNotes[] = {
    R"~(<b>X</b> betyder, at cifferet ikke er angivet – fx IPX4 siger kun noget om vand.)~",
    R"~(<b>7 og 8</b> (nedsænkning) dækker ikke automatisk vandstråler (5 og 6). Skal det tåle begge dele, står der fx IPX5/IPX7.)~",
    R"~(<b>Badeværelse</b> (DS/HD 60364-7-701): zone 0 mindst IPX7, zone 1 og 2 mindst IPX4 – IPX5, hvis der spules med vandstråler.)~",
    R"~(Efter tallene kan der stå et bogstav: A, B, C eller D (beskyttelse mod berøring med hånd, finger, værktøj eller tråd) og H, M, S eller W (særlige oplysninger).)~"};
// The second note repeats the pairs of the plug table in colourSheetHtml (1–2 orange, 3 and 6
// green, 4–5 blue, 7–8 brown); the two have to agree. These notes get no word breaks.
const char* const rj45Notes[] = {
    R"~(<b>Lige kabel</b> (det normale, fra pc til switch eller stikdåse): samme standard i begge ender – brug <b>T-568B</b>. Et <b>krydskabel</b> har A i den ene ende og B i den anden; det bruges næsten ikke mere, fordi moderne udstyr selv bytter om.)~",
    R"~(<b>Parrene:</b> 1–2 orange, 3–6 grøn, 4–5 blå, 7–8 brun. Lederne i et par er snoet om hinanden; det er derfor det grønne par deler sig om det blå i midten. Snoningen må kun rettes ud de sidste ca. 13 mm, ellers falder hastigheden.)~",
    R"~(<b>Cat 6</b> har tykkere ledere og en plastkryds-skillevæg mellem parrene; stikkene er derfor ofte i to dele eller med en indføringsguide. Farverne og benene er de samme som Cat 5e.)~",
    R"~(<b>Stikdåser (keystone):</b> farverne står trykt på dåsen for både A og B – følg den samme standard som i stikket. Set forfra på dåsen er ben-rækkefølgen spejlvendt i forhold til stikket.)~",
    R"~(<b>Tjek:</b> hold de to stik ved siden af hinanden med låsetappen samme vej – farverne skal stå i samme rækkefølge. En kabeltester viser, om alle otte ben har forbindelse.)~"};
// The cable loss in the fourth note is the gap between the two powers in the PoE table: 15.4 −
// 12.95 = 2.45 W for Type 1, and 90 − 71 = 19 W for Type 4.
const char* const poeNotes[] = {
    R"~(<b>Mode A</b> ("endspan"): strømmen ligger på de samme par som data, 1–2 og 3–6 – den ene polaritet på det orange par, den anden på det grønne. Det kan lade sig gøre, fordi strømmen lægges på parrets midtpunkt (fantomspænding) og ikke forstyrrer datasignalet.)~",
    R"~(<b>Mode B</b> ("midspan"): strømmen ligger på de to par, der ikke bruges til data ved 10/100 Mbit/s: 4–5 (+) og 7–8 (−). Udstyret skal kunne tage imod begge modes; det er switchen, der vælger.)~",
    R"~(<b>4 par</b> (802.3bt): alle fire par bruges, så strømmen deles på to veje – det halverer tabet i kablet og giver plads til 60–90 W. Kræver Cat 5e eller bedre i god stand og alle otte ben forbundet.)~",
    R"~(<b>Tabet i kablet</b> er grunden til forskellen mellem det, switchen leverer, og det, udstyret får: ved 100 m og 0,35 A pr. par tabes et par watt som varme i lederne. Tyndere kabler (Cat 5e med 24 AWG) bliver varmere end Cat 6/6A (23 AWG), så i tætte kabelbundter med PoE++ bør man vælge det tykkere kabel.)~",
    R"~(<b>Passiv PoE</b> (fx 24 V på 4–5/7–8 fra visse routere og antenner) forhandler ikke og kan ødelægge udstyr, der ikke er lavet til det. Brug kun passiv PoE til det udstyr, den hører til.)~",
    R"~(<b>Målt:</b> der er kun spænding på kablet, når et PoE-apparat er tilsluttet og godkendt. Med et multimeter mellem ben 1 og 3 (Mode A) eller 4 og 7 (Mode B) måles ca. 48 V DC, når der leveres strøm.)~"};
// Closes the colour tab, just above its card button. The first note allows green-yellow for PEN as
// well as PE, which fits the PEN row's green-yellow and light blue swatches.
const char* const colourNotes[] = {
    R"~(<b>Grøn-gul</b> må kun bruges til beskyttelsesleder (PE) eller PEN – aldrig til noget andet.)~",
    R"~(<b>Lyseblå</b> bruges til nul. Er der ingen nul i kablet, må den lyseblå leder bruges til noget andet – men aldrig som beskyttelsesleder.)~",
    R"~(<b>Kabelbetegnelse:</b> 3G1,5 = 3 ledere på 1,5 mm², hvoraf den ene er grøn-gul. 5G2,5 = 5 ledere på 2,5 mm² med grøn-gul. X i stedet for G (fx 3X1,5) betyder uden grøn-gul.)~",
    R"~(Farverne her er de fælles europæiske (IEC 60445). <b>Ældre installationer kan have andre farver</b> – mål altid, før du rører ved noget.)~"};
// Follows the plan symbols and explains what the grid cannot show: the lines, numbers and heights
// written beside a symbol. Soft breaks are added later, so none belong in the text.
const char* const planNotes[] = {
    R"~(<b>Sådan læses en plantegning:</b> hver afbryder er forbundet med en tynd streg (en "tændstreg") til det lampeudtag, den styrer. Tal ved en stikkontakt er antallet af udtag; et lille tal ved ledningsvejen er antallet af ledere.)~",
    R"~(<b>Højder</b> skrives tit ved symbolet eller i en liste: stikkontakter 0,3 m over gulv (1,1 m i køkken over bordplade), afbrydere 1,0–1,2 m, tavle 1,2–1,8 m til overkant.)~",
    R"~(<b>Grupper:</b> tavlen deles i grupper (lys, stikkontakter, komfur, opvaskemaskine …), og gruppenummeret skrives ved symbolerne eller i en gruppeoversigt.)~"};
// The last note in numbers for a B16: 1.13 × 16 = 18.08 A is carried for at least an hour, and
// 1.45 × 16 = 23.2 A must trip it within one.
const char* const fuseNotes[] = {
    R"~(<b>Brydeevne</b> (fx 6 kA eller 10 kA på automatsikringen) er den største kortslutningsstrøm, den kan afbryde uden at tage skade. Tæt på transformeren kan kortslutningsstrømmen være over 6 kA – så skal der 10 kA til, eller en smeltesikring foran, der begrænser strømmen.)~",
    R"~(<b>Selektivitet:</b> ved en fejl skal kun den sikring nærmest fejlen udløse, ikke hovedsikringen. Det kræver, at sikringen foran er større og langsommere (fx NH 35 A gG foran B13-automatsikringer). Selektivitet mellem to automatsikringer af samme type opnås sjældent ved kortslutning.)~",
    R"~(<b>RCBO (kombiafbryder)</b> er fejlstrømsafbryder og automatsikring i én enhed – én pr. gruppe, så en fejl kun slår den gruppe fra.)~",
    R"~(<b>Kabel og sikring skal passe sammen:</b> sikringens mærkestrøm må ikke være større end kablets strømværdi, som afhænger af tværsnit, oplægningsmåde og omgivelsestemperatur – typisk 1,5 mm² → 10–13 A og 2,5 mm² → 16–20 A, men slå altid op i tabellerne (værktøjet Kabeldimensionering regner spændingsfaldet).)~",
    R"~(<b>Termisk udløsning</b> er langsom: en B16 tåler 1,13 × I<sub>n</sub> i mindst en time og skal udløse ved 1,45 × I<sub>n</sub> inden en time. Det er derfor, en lidt for stor belastning ikke slår fra med det samme.)~"};
// A test looks for "3¾ cifre" on this tab and fails if "3½" turns up anywhere on it, so another
// kind of instrument cannot be named here without changing the test.
const char* const rangeNotes[] = {
    R"~(<b>Område:</b> kender du ikke størrelsen, så start på det største område og gå nedad. Auto-range gør det selv, men bruger et øjeblik på at finde området.)~",
    R"~(<b>Opløsning og nøjagtighed:</b> et instrument med 3¾ cifre viser fx 229,8 V. Nøjagtigheden står i databladet som ± % af visningen + antal cifre – de sidste cifre er ikke altid "sande".)~",
    R"~(<b>CAT II</b>: apparater og stikkontakter. <b>CAT III</b>: tavler, faste installationer, motorer. <b>CAT IV</b>: indføringen, måleren, luftledninger. Kategorien fortæller, hvor store transienter (spændingsspidser) instrumentet og prøveledningerne tåler – brug mindst CAT III 600 V til arbejde i tavler. Prøveledningerne har deres egen kategori; den laveste gælder.)~",
    R"~(<b>True RMS:</b> et True RMS-instrument måler effektværdien rigtigt, også når kurven ikke er en ren sinus (frekvensomformere, LED-drivere, dæmpere). Et almindeligt instrument viser for lidt på forvrængede kurver.)~"};
// Some of these repeat advice given higher up on the tab: 0 V on V= at a socket stands in the
// function table, and the clamp around a whole cable in clampText. A change to one belongs in both
// places.
const char* const mistakes[] = {
    R"~(<b>Strøm målt parallelt</b> eller ledningen glemt i A-bøsningen under en spændingsmåling: kortslutning, instrumentets sikring springer – i værste fald en lysbue. Tjek bøsningerne, før du måler spænding.)~",
    R"~(<b>Ohm på en kreds med spænding</b>: forkert visning eller ødelagt instrument. Afbryd først.)~",
    R"~(<b>AC og DC byttet om</b>: 0 V i stikkontakten på V=, eller for lidt på et batteri målt med V~.)~",
    R"~(<b>Forkert område</b>: "1" eller "OL" betyder overløb – gå et område op. Et for stort område giver for få cifre.)~",
    R"~(<b>Tangen om hele kablet</b> viser 0 A. Sæt den om én leder.)~",
    R"~(<b>Målt mellem to punkter med samme potentiale</b> (fx N og PE) giver 0 V, selv om der er spænding på fasen – mål altid fase mod nul og fase mod jord.)~",
    R"~(<b>Billige prøveledninger</b> uden berøringsværn eller med for lav CAT-kategori i en tavle. Hold fingrene bag fingerværnet.)~"};
// Fixes the way the plug is held, and so what "pin 1" means in the table below it, which counts
// from 1 at the left. Turned over, the same plug would read from 8 to 1.
const char* const rj45Hint =
    R"~(Stikket set forfra med kontakterne (de gyldne ben) opad og låsetappen nedad, væk fra dig. Så er <b>ben 1 til venstre</b> og ben 8 til højre. Farvekoden er den samme for Cat 5e og Cat 6.)~";
// Stands above the PoE figure. The 48 V given here returns in the last of poeNotes as the value to
// expect on a meter, so the two go together.
const char* const poeHint =
    R"~(Power over Ethernet sender jævnspænding (ca. 48 V, tilladt 44–57 V) gennem netværkskablet sammen med data, så fx IP-kameraer, accesspoints, IP-telefoner og adgangskontrol kun skal have ét kabel. Switchen eller en injektor (PSE) leverer strømmen, og udstyret (PD) tager imod. Standarderne IEEE 802.3af/at/bt forhandler først, om udstyret kan tåle strøm – en almindelig pc får derfor ingen strøm på sin netport.)~";
// Introduces the grid of electrical symbols. It sends the reader to floor plans for further
// symbols, and those have their own tab with planHint.
const char* const symbolHint =
    R"~(De mest brugte symboler i strømvejs- og kredsløbsdiagrammer. Jeres skole kan bruge flere – fx installationssymboler på plantegninger.)~";
// Tells how a symbol is turned: seen from above, with its stroke running to the wall. The pictures
// in the plan grid are to be read that way.
const char* const planHint =
    R"~(Sådan tegnes stikkontakter, afbrydere, lampeudtag og ledningsveje på en plantegning (installationstegning). Symbolerne sidder på væggene set ovenfra; en streg fra symbolet går ind til væggen. Skoler og tegneprogrammer kan bruge små varianter – betydningen er den samme.)~";
// Explains the letter that sorts the table right below it. The currents listed are examples ending
// in an ellipsis; the impedance table goes further, up to 40 A.
const char* const mcbHint =
    R"~(En automatsikring (MCB) beskytter kablet: mod overbelastning med en termisk udløser (bimetal, langsom) og mod kortslutning med en magnetisk udløser (øjeblikkelig). Bogstavet foran mærkestrømmen fortæller, ved hvor stor en strøm den magnetiske udløser slår fra med det samme. Mærkestrømmen I<sub>n</sub> (6, 10, 13, 16, 20, 25, 32 A …) vælges efter kablet.)~";
// The worked currents use the upper limits 5, 10 and 20: 5 × 16 = 80 A, 10 × 16 = 160 A and 20 ×
// 16 = 320 A. They are the same multiples that fuseSheetHtml loops over for the impedance table.
const char* const iaHint =
    R"~(I<sub>a</sub> er den strøm, der med sikkerhed får sikringen til at udløse inden for 0,4 s (den øverste grænse i området). Den bruges til kravet om sløjfeimpedans: Z<sub>s</sub> ≤ U<sub>0</sub> / I<sub>a</sub>. En B16 kræver altså mindst 80 A fejlstrøm, en C16 160 A og en D16 320 A – derfor stiller C og D større krav til installationens sløjfeimpedans.)~";
// With the 80 % margin, the table's 2.875 Ω for a B16 becomes 0.8 × 2.875 = 2.3 Ω as the highest
// value to accept when measuring. The table itself shows the limits without that margin.
const char* const zsHint =
    R"~(Z<sub>s</sub> = U<sub>0</sub> / I<sub>a</sub> med U<sub>0</sub> = 230 V. Målt Z<sub>s</sub> (se Test af installation) skal være mindre end tallet – og med margin, fordi lederne bliver varmere og får større modstand under drift (mange bruger 80 % af tabelværdien).)~";
// Goes into an ordinary paragraph instead of a hint, above the table of D fuse colours. The colour
// mark it mentions is what that table lists.
const char* const meltHint =
    R"~(En smeltesikring har en tynd tråd, der smelter, når strømmen er for stor i for lang tid. Den skal skiftes efter udløsning, men har stor brydeevne og er meget driftsikker, så den bruges som hovedsikring, stikledningssikring og i ældre tavler. <b>D-sikringer</b> (DIAZED, skruesikringer) har et farvet kendemærke og en pasindsats i soklen, så der ikke kan sættes en for stor sikring i. <b>NH-sikringer</b> (knivsikringer) bruges i kabelskabe og store tavler. Betegnelsen <b>gG</b> betyder almindelig beskyttelse af kabler, <b>aM</b> er til motorer (tåler startstrøm, beskytter kun mod kortslutning).)~";
// Opens the measuring tab, above the placement figure and the function table. It names the
// functions in general; how the leads are placed for each is left to the table.
const char* const meterHint =
    R"~(Et multimeter måler spænding (V), strøm (A) og modstand (Ω) og har tit kontinuitetstest (bip), diodetest og temperatur. Drejeknappen vælger funktion og ofte måleområde; mange instrumenter vælger området selv (auto-range).)~";
// The two uses rest on one sum. With 5.010 A out in the phase and 5.000 A back in the neutral, a
// clamp around both shows only the 0.010 A that returns through earth; without leakage it shows 0.
const char* const clampText =
    R"~(Tangen måler strømmen ud fra magnetfeltet om lederen, så kredsen ikke skal brydes. <b>Kun én leder i tangen</b>: sidder tangen om hele kablet, ophæver fasens og nullens magnetfelt hinanden, og instrumentet viser 0. Brug en måleadapter ("line splitter") til apparater med stik. En almindelig tang måler kun vekselstrøm (transformerprincippet); en <b>AC/DC-tang</b> (Hall-element) måler også jævnstrøm, fx fra solceller og batterier, og skal nulstilles før målingen. En <b>lækstrømstang</b> sættes om alle ledere på én gang og måler forskellen – altså fejlstrømmen til jord – med mA-opløsning; den bruges til at finde, hvorfor en fejlstrømsafbryder slår fra.)~";
// The order of the three steps matters: known voltage, the conductors, known voltage again. The
// last step shows that the tester still worked while it read nothing, so it must not be shortened
// away.
const char* const testerText =
    R"~(En <b>toleder-spændingstester</b> (fx Duspol) viser med lysdioder eller display, om der er spænding, polaritet, AC/DC og tit fasefølge, og den tåler at blive brugt forkert. Den er det rigtige værktøj til at <b>kontrollere spændingsløshed</b>, før man rører ved noget: prøv testeren på en kendt spænding først, mål så på alle ledere mod hinanden og mod jord, og prøv testeren igen bagefter. En <b>faseprøver</b> (skruetrækker med lampe) viser kun, at der er en fase – ikke at der ikke er – og duer ikke til kontrol af spændingsløshed.)~";
// Shown for any input, also a blank or wrong one, as it stands outside the check of the code. Its
// last sentence relies on the links that ipDigitRowHtml puts in each row.
const char* const ipCrumb =
    R"~(IP = "International Protection". Første ciffer: beskyttelse mod faste genstande og støv (og mod at røre ved farlige dele). Andet ciffer: beskyttelse mod vand. Jo højere tal, jo bedre. Tryk på en linje i tabellerne for at slå den op.)~";
// Comes after ipNotes and before the card button, as a reservation about the whole tab and not
// only about the notes.
const char* const ipRulesCrumb =
    R"~(Tjek altid de gældende regler og jeres undervisningsmateriale – tabellen er et opslag, ikke hele reglen.)~";

}  // namespace app::installtext
