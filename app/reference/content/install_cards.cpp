/*
 * Builds the deck of Danish question cards on electrical installation work. Part of it is
 * generated from tables of conductors, plug pins, plan symbols, IP digits and circuit symbols; the
 * rest is fixed text, looked up by id and appended at chosen places. buildInstallCards() puts the
 * parts together in a set order and then completes a few fixed cards that need colour swatches or
 * voltage limits. installCards() builds the deck on first use and hands out that same deck
 * afterwards. Card faces are ready HTML, apart from the placeholders where symbols are to be
 * drawn.
 */
#include "install_cards.h"

#include "conductor_colours.h"
#include "core/format.h"
#include "core/installation_limits.h"
#include "core/strings.h"
#include "ip_codes.h"
#include "network_cable.h"
#include "symbols.h"

#include <stdexcept>

namespace fl {

// Also holds "test", which has cards in the deck but is missing from the two tab tables below.
const std::map<std::string, std::string> installSectionTitles = {
    {"farve", "Ledningsfarver"}, {"ip", "IP-koder"}, {"sym", "El-symboler"},           {"plan", "Plantegning"},
    {"sikring", "Sikringer"},    {"maal", "Måling"}, {"test", "Test af installation"},
};

// Gives the order of the tabs, which the title map cannot do because std::map sorts by key.
const std::vector<std::string> installTabs = {"farve", "ip", "sym", "plan", "sikring", "maal"};

// Needs a title for every key in installTabs that is passed to cardsButtonHtml(), which throws for
// a missing one.
const std::map<std::string, std::string> installTabTitles = {
    {"farve", "Ledningsfarver"}, {"ip", "IP-koder"},       {"sym", "El-symboler"},
    {"plan", "Plantegning"},     {"sikring", "Sikringer"}, {"maal", "Måling"},
};

namespace {

// The members point at string literals, which live as long as the program, so the table owns
// nothing.
struct FixedCard {
    const char* id;
    const char* question;
    const char* back;  // empty: built with swatches, or from the limits
};

// The order here does not decide the order of the deck: buildInstallCards() picks each card by id,
// and a new row shows up only once its name is added to a list there. Questions and backs are
// HTML. Figures in the text are written out by hand, such as 10 · 16 A = 160 A and 230 / 160 =
// 1,44 Ω, so they must be edited here if the values behind them change.
const FixedCard fixedCards[] = {
    {"in:farve:rj45:ret", "Hvordan holder du et RJ45-stik, så ben 1 er til venstre?",
     "<p><b>Kontakterne (de gyldne ben) opad og låsetappen nedad</b> – så tæller du 1–8 fra venstre. T-568B: "
     "hvid/orange, orange, hvid/grøn, blå, hvid/blå, grøn, hvid/brun, brun.</p>"},
    {"in:farve:poe:a", "PoE Mode A: hvilke ben fører strømmen?",
     "<p><b>Ben 1–2 og 3–6</b> – de samme par, der fører data (orange og grønt par). Spændingen er ca. 48 V DC.</p>"},
    {"in:farve:poe:b", "PoE Mode B: hvilke ben fører strømmen?",
     "<p><b>Ben 4–5 (+) og 7–8 (−)</b> – de to ledige par (blåt og brunt par), som ikke bruges til data ved 100 "
     "Mbit/s.</p>"},
    {"in:farve:poe:w", "Hvor meget effekt giver PoE (802.3af), PoE+ (802.3at) og PoE++ (802.3bt)?",
     "<p><b>15,4 W · 30 W · 60/90 W</b> fra switchen – udstyret får lidt mindre (12,95 · 25,5 · 51/71 W) på grund af "
     "tabet i kablet.</p>"},
    {"in:sikring:bcd", "Hvad betyder B, C og D på en automatsikring?",
     "<p>Udløsekarakteristikken – hvor stor strøm der skal til, for at den slår fra med det samme: <b>B: 3–5 × "
     "I<sub>n</sub></b>, <b>C: 5–10 × I<sub>n</sub></b>, <b>D: 10–20 × I<sub>n</sub></b>. B i boliger, C ved motorer "
     "og startstrømme, D ved transformere.</p>"},
    {"in:sikring:ia",
     "En C16-automatsikring: hvilken strøm skal der til for hurtig udkobling, og hvor stor må sløjfeimpedansen højst "
     "være ved 230 V?",
     "<p><b>I<sub>a</sub> = 10 · 16 A = 160 A</b> (øverste grænse i C-området bruges). <b>Z<sub>s</sub> ≤ 230 / 160 = "
     "1,44 Ω.</b></p>"},
    {"in:sikring:bryde", "Hvad betyder brydeevnen på en automatsikring, fx 6 kA?",
     "<p>Den største kortslutningsstrøm, afbryderen kan afbryde uden at gå i stykker. <b>6 kA</b> er det almindelige i "
     "boliger; i tavler tæt på transformeren kræves 10 kA eller mere.</p>"},
    {"in:sikring:selek", "Hvad er selektivitet mellem sikringer?",
     "<p>At det kun er <b>den sikring, der sidder nærmest fejlen</b>, der udløser – ikke hovedsikringen foran. Opnås "
     "med større mærkestrøm og langsommere karakteristik på den sikring, der sidder foran.</p>"},
    {"in:sikring:smelte", "Hvad er forskellen på en smeltesikring og en automatsikring?",
     "<p><b>Smeltesikringen</b> (D-sikring, NH) har en tråd, der smelter – den skal skiftes efter udløsning. "
     "<b>Automatsikringen</b> (MCB) kan slås til igen. Smeltesikringer har stor brydeevne og bruges som hoved- og "
     "stikledningssikringer.</p>"},
    {"in:sikring:farve", "Farven på en 16 A D-sikring (DIAZED)?",
     "<p><b>Grå.</b> 10 A er rød, 20 A blå, 25 A gul. Farven sidder på kendemærket i bunden og på pasindsatsen, så en "
     "for stor sikring ikke passer i soklen.</p>"},
    {"in:maal:par", "Hvordan sættes et voltmeter og et amperemeter i kredsen?",
     "<p><b>Voltmeter parallelt</b> over det, man måler over (meget stor indre modstand). <b>Amperemeter i serie</b>, "
     "så hele strømmen løber igennem (meget lille indre modstand). Et amperemeter parallelt er en kortslutning.</p>"},
    {"in:maal:cat", "Hvad betyder CAT II, CAT III og CAT IV på et måleinstrument?",
     "<p>Målekategorien – hvor i installationen instrumentet må bruges: <b>CAT II</b> apparater og stikkontakter, "
     "<b>CAT III</b> tavler og den faste installation, <b>CAT IV</b> ved indføringen og måleren. Jo højere kategori, "
     "jo større transienter kan det tåle.</p>"},
    {"in:maal:tang", "Hvorfor viser tangamperemeteret 0 A, når tangen sidder om hele kablet?",
     "<p>Fordi strømmen ud i fasen og hjem i nul ophæver hinandens magnetfelt. <b>Tangen skal kun om én leder</b>. En "
     "lækstrømstang udnytter det omvendt: om alle ledere måler den forskellen, altså fejlstrømmen.</p>"},
    {"in:maal:ohm", "Hvad er den vigtigste regel, før du måler modstand (Ω) eller kontinuitet?",
     "<p><b>Kredsen skal være spændingsløs.</b> Ohmmeteret sender selv en lille strøm ud; er der spænding på, viser "
     "det forkert eller går i stykker. Mål også komponenten løsnet fra kredsen, ellers måler du de parallelle veje "
     "med.</p>"},
    {"in:maal:ac", "Du måler 230 V på V= (DC) i en stikkontakt og får 0 V. Hvad er galt?",
     "<p>Stikkontakten har <b>vekselspænding</b> – brug V~ (AC). Et DC-område viser middelværdien af en sinus, og den "
     "er 0. Omvendt viser AC-området ikke en jævnspænding rigtigt.</p>"},
    {"in:maal:sikring",
     "Multimeteret viser 0 A på strømområdet, selv om der tydeligt løber strøm. Hvad tjekker du først?",
     "<p><b>Instrumentets egen sikring</b> i mA/A-bøsningen – den springer, hvis man har målt strøm parallelt eller "
     "har stået i A-bøsningen under en spændingsmåling. Tjek også, at ledningen sidder i den rigtige bøsning (mA eller "
     "10 A).</p>"},
    {"in:test:orden", "Hvilke prøver laves spændingsløst, og hvilke med spænding?",
     "<p><b>Spændingsløst:</b> beskyttelsesledernes kontinuitet og isolationsmodstand. <b>Med spænding:</b> polaritet, "
     "RCD-test, sløjfeimpedans, fasefølge og spændingsfald. De spændingsløse prøver skal være i orden, før der sættes "
     "spænding på.</p>"},
    {"in:test:iso", "Isolationstest af en almindelig 230/400 V-gruppe: testspænding og grænse?",
     "<p><b>500 V og mindst 1 MΩ.</b> SELV/PELV: 250 V og 0,5 MΩ. Over 500 V: 1000 V og 1 MΩ.</p>"},
    {"in:test:pe", "Hvor måles beskyttelsesledernes kontinuitet fra, og hvad skal værdien være?",
     "<p>Fra <b>tavlens jordklemme</b> til PE i alle udtag, udsatte ledende dele og udligningsforbindelser. Værdien "
     "skal være <b>lav</b> (brøkdele af en ohm; instrumentgrænse 2 Ω). Husk at nulstille prøveledningerne først.</p>"},
    {"in:test:rcd", "Hvor hurtigt skal en almindelig fejlstrømsafbryder udløse ved IΔn og ved 5 · IΔn?",
     "<p><b>≤ 300 ms ved IΔn og ≤ 40 ms ved 5 · IΔn.</b> Ved ½ · IΔn må den ikke udløse. 30 mA beskytter personer, 300 "
     "mA mod brand.</p>"},
    {"in:test:re", "Største tilladte overgangsmodstand til jord med en 30 mA RCD og 50 V berøringsspænding?",
     "<p><b>R<sub>e</sub> = U<sub>L</sub> / IΔn = 50 / 0,03 = 1667 Ω.</b> Med 300 mA: 167 Ω. Man sigter efter langt "
     "lavere værdier, fordi jorden tørrer ud.</p>"},
    {"in:test:tntt",
     "Hvilken prøve bruges i et TN-system og hvilken i et TT-system for at tjekke beskyttelsen ved fejl?",
     "<p><b>TN: jordsløjfeimpedansen Z<sub>s</sub></b> (jorden kommer fra forsyningens nul). <b>TT: "
     "overgangsmodstanden til jord R<sub>e</sub></b> med hjælpeelektroder – eller Z<sub>s</sub>, hvor der ikke er "
     "plads til elektroder.</p>"},
    {"in:test:fald", "Hvor stort må spændingsfaldet være fra tilslutningsstedet til brugsstedet?",
     ""},  // written from the limits by dropLimitsBack
    {"in:test:pol", "Hvad kontrollerer polaritetsprøven?",
     "<p>At <b>fase og nul sidder rigtigt</b> i alle udtag: afbrydere og enpolede sikringer i fasen, fasen på "
     "midterkontakten i skruefatninger. Testeren viser L–N, L–PE og N–PE og melder, hvis noget er byttet.</p>"},
    {"in:test:elek", "Hvordan placeres hjælpeelektroderne ved måling af jordmodstand, og hvorfor måles tre gange?",
     "<p>Spændingselektroden ca. <b>20 m</b> fra jordelektroden, strømelektroden ca. <b>40 m</b>. Midterelektroden "
     "flyttes 2 m frem og 2 m tilbage; er de tre værdier ens, er målingen troværdig, og gennemsnittet bruges.</p>"},
    {"in:test:type", "Hvad er forskellen på RCD type AC, A og B?",
     "<p><b>AC:</b> kun vekselfejlstrøm. <b>A:</b> også pulserende jævnstrøm (ladere, frekvensomformere, induktion) – "
     "standard i boliger. <b>B:</b> også glat jævnstrøm (elbilladere, solceller).</p>"},
    {"in:farve:gyBrug", "Hvad må en grøn-gul leder bruges til?",
     "<p><b>Kun til beskyttelsesleder (PE) eller PEN</b> – aldrig til noget andet.</p>"},
    {"in:farve:blaaBrug", "Hvad bruges en lyseblå leder til?",
     "<p><b>Nul (N).</b> Er der ingen nul i kablet, må den bruges til noget andet – men aldrig som "
     "beskyttelsesleder.</p>"},
    {"in:farve:G", "Hvad betyder G i et kabel som 3G1,5?",
     "<p><b>Kablet har en grøn-gul leder.</b> 3G1,5 = 3 ledere på 1,5 mm², hvoraf den ene er grøn-gul. X (fx 3X1,5) "
     "betyder uden grøn-gul.</p>"},
    {"in:farve:1f", "Hvilke farver har et enfaset kabel med jord?", ""},
    {"in:ip:X", "Hvad betyder X i fx IPX4?",
     "<p><b>Det ciffer er ikke angivet</b> (ikke prøvet). IPX4 siger kun noget om vand – ikke om faste genstande.</p>"},
    {"in:ip:44", "Hvad betyder IP44?",
     "<p><b>4:</b> beskyttet mod faste genstande over 1 mm. <b>4:</b> beskyttet mod vandstænk fra alle retninger.</p>"},
    {"in:ip:20", "Hvad betyder IP20?",
     "<p><b>2:</b> beskyttet mod genstande over 12,5 mm (fingre). <b>0:</b> ingen beskyttelse mod vand – kun til tørre "
     "rum.</p>"},
    {"in:ip:7vs5", "Kan et IPX7-produkt tåle vandstråler?",
     "<p><b>Ikke nødvendigvis.</b> 7 og 8 handler om nedsænkning. Skal det også tåle vandstråler, skal det være mærket "
     "med begge, fx IPX5/IPX7.</p>"},
    {"in:ip:bad", "Hvilken IP-klasse skal udstyr mindst have i badeværelsets zone 1 og 2?",
     "<p><b>IPX4</b> (IPX5, hvis der spules med vandstråler). I zone 0 (i karret) kræves IPX7.</p>"},
};

// Searches the table from the top by comparing the text of the ids. The reference stays valid, as
// the table is static.
const FixedCard& fixedCard(const std::string& id)
{
    for (const FixedCard& card : fixedCards)
        if (id == card.id) return card;
    // An id without a row stops the building of the deck with its name in the message, instead of
    // leaving a card out silently.
    throw std::out_of_range("fixed card " + id);
}

// Inserts the html as it stands, without escaping. Callers rely on that to pass markup such as
// "IP<u>4</u>X", so plain text containing "<" or "&" must be written as entities first.
std::string para(const std::string& cls, const std::string& html)
{
    return "<p class=\"" + cls + "\">" + html + "</p>";
}

// Where a card face draws a symbol: the drawing is a paragraph of its own, so its place is a block
// that may hold one.
std::string symbolPlace(const std::string& placeholder)
{
    return "<div class=\"center\">" + placeholder + "</div>";
}

// Takes the topic from between the first two colons of an id: in "in:farve:poe:a" the search
// starts after "in:", finds the colon at 8, and substr(3, 5) gives "farve". Further colons do not
// matter. Without a second colon, the rest of the id is the topic.
std::string topicOf(const std::string& id)
{
    const std::size_t end = id.find(':', 3);
    return id.substr(3, end - 3);
}

// Appends one fixed card at the end of the deck. The question gets its paragraph here, while the
// back is taken over as it is because it already holds its own. For the two rows with an empty
// back, the caller must fill it in afterwards.
void addFixed(std::vector<InstallCard>& deck, const std::string& id)
{
    const FixedCard& card = fixedCard(id);
    deck.push_back({id, topicOf(id), para("fcq", card.question), card.back});
}

// The largest voltage drops of an installation fed from the public supply, in per cent and in
// volts at 230 V.
std::string dropLimitsBack()
{
    // Both the percentages and the volts come from this one set of limits, so the card follows
    // when a limit changes.
    const DropLimits& limit = kPublicSupplyDrop;
    // The share of 230 V: a limit of 3 per cent would give 230 * 3 / 100 = 6.9 V.
    const auto volts = [](double percent) { return app::formatQuantity(230 * percent / 100, "V"); };
    return "<p><b>" + app::formatQuantity(limit.lighting, "%") + " for belysning, " +
           app::formatQuantity(limit.other, "%") + " for andre grupper</b> (Tabel G.52.1) – ved 230 V altså " +
           volts(limit.lighting) + " og " + volts(limit.other) + ".</p>";
}

// Shared by the cards for the first and the second digit, so both show their answers alike.
std::string digitBack(const IpDigit& d)
{
    std::string back = "<p><b>" + d.protection + "</b>";
    // The line break is added together with the example, so a digit without one leaves no blank
    // line.
    if (!d.example.empty()) back += "<br><span class=\"crumb\">" + d.example + "</span>";
    return back + "</p>";
}

}  // namespace

// Returns a new deck on each call; the order of the blocks below is the order of the cards. Ids
// are built from a topic prefix and a table key or fixed name, and several blocks share a prefix,
// so a new key must not repeat a name already used under it.
std::vector<InstallCard> buildInstallCards()
{
    std::vector<InstallCard> deck;
    // Only sets space aside. More cards than this still fit, but the vector then moves its
    // elements, so pointers into the deck must not be kept across a push_back.
    deck.reserve(106);

    for (const ConductorInfo& c : conductorCodes) {
        // "pen" is not passed on as a swatch key: it is drawn as a large green-yellow swatch
        // followed by a smaller blue one. Other keys give a single swatch.
        const std::string swatch = c.swatchKey == "pen"
                                       ? powerColourSwatch("gy", 70) + " " + powerColourSwatch("blå", 24)
                                       : powerColourSwatch(c.swatchKey, 70);
        // A conductor code becomes part of the id, next to fixed names such as "G" and "1f" that
        // are added under the same prefix further down. A conductor with one of those codes would
        // end up with the same id.
        deck.push_back({"in:farve:" + c.code, "farve",
                        para("fcq", "Hvilken farve har " + c.code + "?") + para("hint0", c.function),
                        "<p>" + swatch + "</p><p><b>" + c.colourText + "</b></p>"});
    }

    // Pins are numbered from 1 and the table from 0: index 0 gives pin "1" and the id
    // "in:farve:rj45:1". The table must therefore list the colours in pin order.
    for (std::size_t i = 0; i < t568bPins.size(); ++i) {
        const std::string pin = app::intToString(static_cast<int>(i) + 1);
        const std::string& name = t568bPins[i];
        deck.push_back({"in:farve:rj45:" + pin, "farve",
                        para("fcq", "RJ45-stik (T-568B): hvilken farve sidder på ben " + pin + "?") +
                            para("hint0", "Kontakterne opad, låsetappen nedad – ben 1 er til venstre."),
                        "<p>" + netColourSwatch(name, 70) + "</p><p><b>" + netColourLabel(name) + "</b></p>"});
    }

    // These cards follow the pin cards they belong with. Their ids have a fourth part, but
    // topicOf() still files them under "farve".
    for (const char* id : {"in:farve:rj45:ret", "in:farve:poe:a", "in:farve:poe:b", "in:farve:poe:w"})
        addFixed(deck, id);

    // The drawing is made by the card face in the run of the sheet that shows the card.
    for (const SymbolInfo& s : planSymbols)
        deck.push_back({"in:plan:" + s.id, "plan",
                        symbolPlace("__PLAN:" + s.id + "__") + para("fcq", "Hvad betyder symbolet på plantegningen?"),
                        "<p><b>" + s.name + "</b></p><p>" + s.description + "</p>"});

    // The names are the last part of the ids in the fixed table, and the order written here is the
    // order in the deck. The prefix is made a std::string because two character pointers cannot be
    // joined with +.
    for (const char* name : {"bcd", "ia", "bryde", "selek", "smelte", "farve"})
        addFixed(deck, std::string("in:sikring:") + name);
    for (const char* name : {"par", "cat", "tang", "ohm", "ac", "sikring"})
        addFixed(deck, std::string("in:maal:") + name);
    for (const char* name : {"orden", "iso", "pe", "rcd", "re", "tntt", "fald", "pol", "elek", "type"}) {
        addFixed(deck, std::string("in:test:") + name);
        // The row in the table has an empty back, filled in here while the card is still the last
        // one in the deck. Wrapping the name in a std::string compares the text instead of the
        // pointers.
        if (std::string(name) == "fald") deck.back().back = dropLimitsBack();
    }

    // The order of these four matters: the lines below find them by their distance from the end,
    // with "gyBrug" at 4, "blaaBrug" at 3 and "1f" last. Adding a name, moving one or appending
    // another card before those lines would change the wrong card.
    for (const char* name : {"gyBrug", "blaaBrug", "G", "1f"}) addFixed(deck, std::string("in:farve:") + name);
    // Taken after the four cards are in, since appending could have moved the elements. Neither
    // this pointer nor the next is used once the deck grows again.
    InstallCard* gy = &deck[deck.size() - 4];
    // Puts the swatch above the question that addFixed() has already wrapped, so the old front has
    // to come last.
    gy->front = "<p>" + powerColourSwatch("gy", 70) + "</p>" + gy->front;
    InstallCard* blue = &deck[deck.size() - 3];
    blue->front = "<p>" + powerColourSwatch("blå", 70) + "</p>" + blue->front;
    // Fills the empty back of "1f", which needs three swatches and so cannot be a literal in the
    // table.
    deck.back().back = "<p>" + powerColourSwatch("brun", 34) + " fase (L) – brun &nbsp; " +
                       powerColourSwatch("blå", 34) + " nul (N) – lyseblå &nbsp; " + powerColourSwatch("gy", 34) +
                       " jord (PE) – grøn-gul</p>";

    // The "1-" in the id separates these from the second-digit cards, as the same digit can occur
    // in both tables: a 4 gives "in:ip:1-4" here and "in:ip:2-4" below. The digit asked about is
    // underlined and the other position shows X.
    for (const IpDigit& d : ipFirstDigits)
        deck.push_back({"in:ip:1-" + d.digit, "ip",
                        para("fcq", "IP<u>" + d.digit + "</u>X") +
                            para("hint0", "Hvad betyder det <b>første</b> ciffer " + d.digit + "?"),
                        digitBack(d)});
    // The mirror of the loop above, with X in the first position and the underlined digit after
    // it.
    for (const IpDigit& d : ipSecondDigits)
        deck.push_back({"in:ip:2-" + d.digit, "ip",
                        para("fcq", "IPX<u>" + d.digit + "</u>") +
                            para("hint0", "Hvad betyder det <b>andet</b> ciffer " + d.digit + "?"),
                        digitBack(d)});
    // The whole-code questions come after the single digits they build on, such as IP44 after the
    // cards for each 4.
    for (const char* name : {"X", "44", "20", "7vs5", "bad"}) addFixed(deck, std::string("in:ip:") + name);

    // The front holds only a placeholder with the symbol's id, as for the plan symbols, so it has
    // to be replaced by the drawing before the card is shown. The name is the answer and stands on
    // the back with its description.
    for (const SymbolInfo& s : symbolLibrary)
        deck.push_back({"in:sym:" + s.id, "sym",
                        symbolPlace("__SYM:" + s.id + "__") + para("hint0", "Hvad er symbolet?"),
                        para("fcq", s.name) + para("crumb", s.description)});
    return deck;
}

// The deck is built on the first call, and C++ makes sure that only one thread does so. The
// reference stays valid until the program ends. If building throws, nothing is stored and the next
// call tries again.
const std::vector<InstallCard>& installCards()
{
    static const std::vector<InstallCard> deck = buildInstallCards();
    return deck;
}

// Makes the link that opens the cards of one tab: "farve" gives the target "cards:farve" and the
// text "Øv ledningsfarver med kort". The key must be one of the tabs; at() throws
// std::out_of_range for others, and that includes "test", which has a section title but no tab
// title.
std::string cardsButtonHtml(const std::string& key)
{
    return "<p><a class=\"btn primary\" href=\"cards:" + key + "\">Øv " + app::toLowerAscii(installTabTitles.at(key)) +
           " med kort</a></p>";
}

}  // namespace fl
