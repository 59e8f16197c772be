/*
 * Pins the installation flash-card deck to expectations written down here, so that a changed id,
 * order, count or text fails a test. Two tables carry literal values: the ids in deck order, and
 * the full back text of many cards with fixed wording. Cards that contain colour swatches or are
 * made from reference rows are compared with strings assembled from the same helpers and rows.
 * Tests that need a single card go through card(), which searches the one shared deck that
 * installCards() hands out.
 */
#include "install_cards.h"

#include "conductor_colours.h"
#include "ip_codes.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// The position in this list is the position in the deck, so a new card must be entered where the
// deck puts it. A section need not be one block: 18 farve cards open the deck, and the last four,
// gyBrug to 1f, follow the test cards. Because the practice schedule is kept under the id,
// renaming one cuts the card off from its saved schedule.
const std::vector<std::string> expectedIds = {
    "in:farve:L1",     "in:farve:L2",      "in:farve:L3",       "in:farve:N",        "in:farve:PE",
    "in:farve:PEN",    "in:farve:rj45:1",  "in:farve:rj45:2",   "in:farve:rj45:3",   "in:farve:rj45:4",
    "in:farve:rj45:5", "in:farve:rj45:6",  "in:farve:rj45:7",   "in:farve:rj45:8",   "in:farve:rj45:ret",
    "in:farve:poe:a",  "in:farve:poe:b",   "in:farve:poe:w",    "in:plan:stik",      "in:plan:stikj",
    "in:plan:stik2",   "in:plan:afb",      "in:plan:korr",      "in:plan:kron",      "in:plan:tryk",
    "in:plan:daemp",   "in:plan:lampe",    "in:plan:vlampe",    "in:plan:lysror",    "in:plan:tavle",
    "in:plan:daase",   "in:plan:kabel",    "in:plan:data",      "in:plan:term",      "in:sikring:bcd",
    "in:sikring:ia",   "in:sikring:bryde", "in:sikring:selek",  "in:sikring:smelte", "in:sikring:farve",
    "in:maal:par",     "in:maal:cat",      "in:maal:tang",      "in:maal:ohm",       "in:maal:ac",
    "in:maal:sikring", "in:test:orden",    "in:test:iso",       "in:test:pe",        "in:test:rcd",
    "in:test:re",      "in:test:tntt",     "in:test:fald",      "in:test:pol",       "in:test:elek",
    "in:test:type",    "in:farve:gyBrug",  "in:farve:blaaBrug", "in:farve:G",        "in:farve:1f",
    "in:ip:1-0",       "in:ip:1-1",        "in:ip:1-2",         "in:ip:1-3",         "in:ip:1-4",
    "in:ip:1-5",       "in:ip:1-6",        "in:ip:2-0",         "in:ip:2-1",         "in:ip:2-2",
    "in:ip:2-3",       "in:ip:2-4",        "in:ip:2-5",         "in:ip:2-6",         "in:ip:2-7",
    "in:ip:2-8",       "in:ip:2-9",        "in:ip:X",           "in:ip:44",          "in:ip:20",
    "in:ip:7vs5",      "in:ip:bad",        "in:sym:res",        "in:sym:vres",       "in:sym:coil",
    "in:sym:coilFe",   "in:sym:cap",       "in:sym:pcap",       "in:sym:diode",      "in:sym:led",
    "in:sym:lamp",     "in:sym:fuse",      "in:sym:no",         "in:sym:nc",         "in:sym:push",
    "in:sym:co",       "in:sym:batt",      "in:sym:acsrc",      "in:sym:earth",      "in:sym:pe",
    "in:sym:meters",   "in:sym:motor",     "in:sym:gen",        "in:sym:trafo",      "in:sym:relay",
    "in:sym:node"};

// Pairs of card id and complete back HTML. The strings are compared byte for byte, so markup,
// spacing and look-alike characters count: in poe:b the range dash in 7–8 and the minus sign in
// (−) are different characters. The order here has no effect, since each card is looked up by its
// id. The worked numbers are part of the text: for sikring:ia, 10 · 16 A gives 160 A, and 230 /
// 160 = 1.4375 is shown as 1,44 Ω.
const std::vector<std::pair<std::string, std::string>> expectedBacks = {
    {"in:farve:rj45:ret",
     "<p><b>Kontakterne (de gyldne ben) opad og låsetappen nedad</b> – så tæller du 1–8 fra venstre. T-568B: "
     "hvid/orange, orange, hvid/grøn, blå, hvid/blå, grøn, hvid/brun, brun.</p>"},
    {"in:farve:poe:a",
     "<p><b>Ben 1–2 og 3–6</b> – de samme par, der fører data (orange og grønt par). Spændingen er ca. 48 V DC.</p>"},
    {"in:farve:poe:b",
     "<p><b>Ben 4–5 (+) og 7–8 (−)</b> – de to ledige par (blåt og brunt par), som ikke bruges til data ved 100 "
     "Mbit/s.</p>"},
    {"in:farve:poe:w",
     "<p><b>15,4 W · 30 W · 60/90 W</b> fra switchen – udstyret får lidt mindre (12,95 · 25,5 · 51/71 W) på grund af "
     "tabet i kablet.</p>"},
    {"in:sikring:bcd",
     "<p>Udløsekarakteristikken – hvor stor strøm der skal til, for at den slår fra med det samme: <b>B: 3–5 × "
     "I<sub>n</sub></b>, <b>C: 5–10 × I<sub>n</sub></b>, <b>D: 10–20 × I<sub>n</sub></b>. B i boliger, C ved motorer "
     "og startstrømme, D ved transformere.</p>"},
    {"in:sikring:ia",
     "<p><b>I<sub>a</sub> = 10 · 16 A = 160 A</b> (øverste grænse i C-området bruges). <b>Z<sub>s</sub> ≤ 230 / 160 = "
     "1,44 Ω.</b></p>"},
    {"in:sikring:bryde",
     "<p>Den største kortslutningsstrøm, afbryderen kan afbryde uden at gå i stykker. <b>6 kA</b> er det almindelige i "
     "boliger; i tavler tæt på transformeren kræves 10 kA eller mere.</p>"},
    {"in:sikring:selek",
     "<p>At det kun er <b>den sikring, der sidder nærmest fejlen</b>, der udløser – ikke hovedsikringen foran. Opnås "
     "med større mærkestrøm og langsommere karakteristik på den sikring, der sidder foran.</p>"},
    {"in:sikring:smelte",
     "<p><b>Smeltesikringen</b> (D-sikring, NH) har en tråd, der smelter – den skal skiftes efter udløsning. "
     "<b>Automatsikringen</b> (MCB) kan slås til igen. Smeltesikringer har stor brydeevne og bruges som hoved- og "
     "stikledningssikringer.</p>"},
    {"in:sikring:farve",
     "<p><b>Grå.</b> 10 A er rød, 20 A blå, 25 A gul. Farven sidder på kendemærket i bunden og på pasindsatsen, så en "
     "for stor sikring ikke passer i soklen.</p>"},
    {"in:maal:par",
     "<p><b>Voltmeter parallelt</b> over det, man måler over (meget stor indre modstand). <b>Amperemeter i serie</b>, "
     "så hele strømmen løber igennem (meget lille indre modstand). Et amperemeter parallelt er en kortslutning.</p>"},
    {"in:maal:cat",
     "<p>Målekategorien – hvor i installationen instrumentet må bruges: <b>CAT II</b> apparater og stikkontakter, "
     "<b>CAT III</b> tavler og den faste installation, <b>CAT IV</b> ved indføringen og måleren. Jo højere kategori, "
     "jo større transienter kan det tåle.</p>"},
    {"in:maal:tang",
     "<p>Fordi strømmen ud i fasen og hjem i nul ophæver hinandens magnetfelt. <b>Tangen skal kun om én leder</b>. En "
     "lækstrømstang udnytter det omvendt: om alle ledere måler den forskellen, altså fejlstrømmen.</p>"},
    {"in:maal:ohm",
     "<p><b>Kredsen skal være spændingsløs.</b> Ohmmeteret sender selv en lille strøm ud; er der spænding på, viser "
     "det forkert eller går i stykker. Mål også komponenten løsnet fra kredsen, ellers måler du de parallelle veje "
     "med.</p>"},
    {"in:maal:ac",
     "<p>Stikkontakten har <b>vekselspænding</b> – brug V~ (AC). Et DC-område viser middelværdien af en sinus, og den "
     "er 0. Omvendt viser AC-området ikke en jævnspænding rigtigt.</p>"},
    {"in:maal:sikring",
     "<p><b>Instrumentets egen sikring</b> i mA/A-bøsningen – den springer, hvis man har målt strøm parallelt eller "
     "har stået i A-bøsningen under en spændingsmåling. Tjek også, at ledningen sidder i den rigtige bøsning (mA eller "
     "10 A).</p>"},
    {"in:test:orden",
     "<p><b>Spændingsløst:</b> beskyttelsesledernes kontinuitet og isolationsmodstand. <b>Med spænding:</b> polaritet, "
     "RCD-test, sløjfeimpedans, fasefølge og spændingsfald. De spændingsløse prøver skal være i orden, før der sættes "
     "spænding på.</p>"},
    {"in:test:iso", "<p><b>500 V og mindst 1 MΩ.</b> SELV/PELV: 250 V og 0,5 MΩ. Over 500 V: 1000 V og 1 MΩ.</p>"},
    {"in:test:pe",
     "<p>Fra <b>tavlens jordklemme</b> til PE i alle udtag, udsatte ledende dele og udligningsforbindelser. Værdien "
     "skal være <b>lav</b> (brøkdele af en ohm; instrumentgrænse 2 Ω). Husk at nulstille prøveledningerne først.</p>"},
    {"in:test:rcd",
     "<p><b>≤ 300 ms ved IΔn og ≤ 40 ms ved 5 · IΔn.</b> Ved ½ · IΔn må den ikke udløse. 30 mA beskytter personer, 300 "
     "mA mod brand.</p>"},
    {"in:test:re",
     "<p><b>R<sub>e</sub> = U<sub>L</sub> / IΔn = 50 / 0,03 = 1667 Ω.</b> Med 300 mA: 167 Ω. Man sigter efter langt "
     "lavere værdier, fordi jorden tørrer ud.</p>"},
    {"in:test:tntt",
     "<p><b>TN: jordsløjfeimpedansen Z<sub>s</sub></b> (jorden kommer fra forsyningens nul). <b>TT: "
     "overgangsmodstanden til jord R<sub>e</sub></b> med hjælpeelektroder – eller Z<sub>s</sub>, hvor der ikke er "
     "plads til elektroder.</p>"},
    {"in:test:fald",
     "<p><b>3 % for belysning, 5 % for andre grupper</b> (Tabel G.52.1) – ved 230 V altså 6,9 V og 11,5 V.</p>"},
    {"in:test:pol",
     "<p>At <b>fase og nul sidder rigtigt</b> i alle udtag: afbrydere og enpolede sikringer i fasen, fasen på "
     "midterkontakten i skruefatninger. Testeren viser L–N, L–PE og N–PE og melder, hvis noget er byttet.</p>"},
    {"in:test:elek",
     "<p>Spændingselektroden ca. <b>20 m</b> fra jordelektroden, strømelektroden ca. <b>40 m</b>. Midterelektroden "
     "flyttes 2 m frem og 2 m tilbage; er de tre værdier ens, er målingen troværdig, og gennemsnittet bruges.</p>"},
    {"in:test:type",
     "<p><b>AC:</b> kun vekselfejlstrøm. <b>A:</b> også pulserende jævnstrøm (ladere, frekvensomformere, induktion) – "
     "standard i boliger. <b>B:</b> også glat jævnstrøm (elbilladere, solceller).</p>"},
    {"in:farve:gyBrug", "<p><b>Kun til beskyttelsesleder (PE) eller PEN</b> – aldrig til noget andet.</p>"},
    {"in:farve:blaaBrug",
     "<p><b>Nul (N).</b> Er der ingen nul i kablet, må den bruges til noget andet – men aldrig som "
     "beskyttelsesleder.</p>"},
    {"in:farve:G",
     "<p><b>Kablet har en grøn-gul leder.</b> 3G1,5 = 3 ledere på 1,5 mm², hvoraf den ene er grøn-gul. X (fx 3X1,5) "
     "betyder uden grøn-gul.</p>"},
    {"in:ip:X",
     "<p><b>Det ciffer er ikke angivet</b> (ikke prøvet). IPX4 siger kun noget om vand – ikke om faste genstande.</p>"},
    {"in:ip:44",
     "<p><b>4:</b> beskyttet mod faste genstande over 1 mm. <b>4:</b> beskyttet mod vandstænk fra alle retninger.</p>"},
    {"in:ip:20",
     "<p><b>2:</b> beskyttet mod genstande over 12,5 mm (fingre). <b>0:</b> ingen beskyttelse mod vand – kun til tørre "
     "rum.</p>"},
    {"in:ip:7vs5",
     "<p><b>Ikke nødvendigvis.</b> 7 og 8 handler om nedsænkning. Skal det også tåle vandstråler, skal det være mærket "
     "med begge, fx IPX5/IPX7.</p>"},
    {"in:ip:bad", "<p><b>IPX4</b> (IPX5, hvis der spules med vandstråler). I zone 0 (i karret) kræves IPX7.</p>"},
};

// Finds a card by linear search and returns a reference into the shared deck. The reference stays
// valid after the call because installCards() returns the same vector each time.
const fl::InstallCard& card(const std::string& id)
{
    // The loop variable has to be a reference: with a copy, the function would return a reference
    // to a local that is already gone.
    for (const fl::InstallCard& c : fl::installCards())
        if (c.id == id) return c;
    // An unknown id throws instead of returning an empty card, so a misspelt or removed id fails
    // the test with that id as the exception text.
    throw std::out_of_range(id);
}

// Checks the deck as a whole: the same object on every call, the exact id sequence, unique ids,
// and a topic that agrees with the id.
TEST(InstallCards, IdsInDeckOrderAndSameVector)
{
    const auto& deck = fl::installCards();
    // Compares addresses, not contents: a deck rebuilt on each call would have equal cards but
    // would leave the references from card() dangling.
    EXPECT_EQ(&deck, &fl::installCards());
    // Must stop the test on a mismatch, because the loop below runs to the deck's size and indexes
    // expectedIds with the same counter.
    ASSERT_EQ(deck.size(), expectedIds.size());
    std::set<std::string> seen;
    for (std::size_t i = 0; i < deck.size(); ++i) {
        EXPECT_EQ(deck[i].id, expectedIds[i]) << i;
        // insert reports false in second when the id is already in the set. This catches a
        // duplicate that was entered both in the deck and in expectedIds, which the comparison
        // above would accept.
        EXPECT_TRUE(seen.insert(deck[i].id).second) << deck[i].id;
        // The search starts at 3 to skip the colon of the leading "in:". For in:farve:rj45:ret it
        // finds the colon at 8, so the topic is the 5 characters from 3, farve; the colon inside
        // the name is not reached.
        const std::size_t colon = deck[i].id.find(':', 3);
        EXPECT_EQ(deck[i].topic, deck[i].id.substr(3, colon - 3));
    }
}

// Counts cards by topic, which is independent of their order in the deck. The expected numbers add
// up to 106: 22 + 22 + 24 + 16 + 6 + 6 + 10.
TEST(InstallCards, CountsPerSection)
{
    std::map<std::string, int> counts;
    // operator[] starts a topic at 0 when it is first met, so topics without cards do not appear
    // in the map at all.
    for (const auto& c : fl::installCards()) ++counts[c.topic];
    const std::map<std::string, int> expected = {{"farve", 22},  {"ip", 22},  {"sym", 24}, {"plan", 16},
                                                 {"sikring", 6}, {"maal", 6}, {"test", 10}};
    // Map equality covers the keys as well as the numbers, so an unexpected topic or a section
    // that lost its cards fails here too.
    EXPECT_EQ(counts, expected);
    // Each topic in use needs a section title. Together with the check for exactly seven titles in
    // ButtonsAndSections, this leaves no title without cards.
    for (const auto& [key, n] : counts) EXPECT_EQ(fl::installSectionTitles.count(key), 1u) << key;
}

// Compares fixed texts in full. The backs come from the table above, while the texts with swatches
// are put together here because their markup comes from powerColourSwatch.
TEST(InstallCards, FixedBacksExactly)
{
    // The id is printed on a mismatch, since the long texts alone would not quickly show which
    // card differs.
    for (const auto& [id, back] : expectedBacks) EXPECT_EQ(card(id).back, back) << id;
    EXPECT_EQ(card("in:test:iso").front,
              "<p class=\"fcq\">Isolationstest af en almindelig 230/400 V-gruppe: testspænding og grænse?</p>");
    const std::string oneF = card("in:farve:1f").back;
    // The swatch is requested by the key blå while the visible text says lyseblå; the key and the
    // wording are separate and both have to match.
    EXPECT_EQ(oneF, "<p>" + fl::powerColourSwatch("brun", 34) + " fase (L) – brun &nbsp; " +
                        fl::powerColourSwatch("blå", 34) + " nul (N) – lyseblå &nbsp; " +
                        fl::powerColourSwatch("gy", 34) + " jord (PE) – grøn-gul</p>");
    // Here the swatch belongs to the front, in a paragraph of its own before the question; the
    // back of the same card is covered by the table.
    EXPECT_EQ(card("in:farve:gyBrug").front, "<p>" + fl::powerColourSwatch("gy", 70) +
                                                 "</p><p class=\"fcq\">Hvad må en grøn-gul leder bruges til?</p>");
}

// Checks cards generated from reference rows, so an edit to a row is followed by the expectation
// instead of breaking it.
TEST(InstallCards, RowMadeCards)
{
    // Stays null if no row has the code PEN. The loop takes rows by reference, so the pointer
    // refers to the table's own row and not to a loop copy.
    const fl::ConductorInfo* pen = nullptr;
    for (const auto& c : fl::conductorCodes)
        if (c.code == "PEN") pen = &c;
    // An ASSERT, not an EXPECT, because the next statement dereferences the pointer.
    ASSERT_NE(pen, nullptr);
    EXPECT_EQ(card("in:farve:PEN").back, "<p>" + fl::powerColourSwatch("gy", 70) + " " +
                                             fl::powerColourSwatch("blå", 24) + "</p><p><b>" + pen->colourText +
                                             "</b></p>");
    // A question about the first digit underlines that digit and puts X in the other place, so
    // digit 4 is shown as IP4X.
    EXPECT_EQ(card("in:ip:1-4").front,
              "<p class=\"fcq\">IP<u>4</u>X</p><p class=\"hint0\">Hvad betyder det <b>første</b> ciffer 4?</p>");
    // Walks the table of second digits rather than the cards: a digit without a card makes card()
    // throw.
    for (const auto& d : fl::ipSecondDigits) {
        const std::string back = card("in:ip:2-" + d.digit).back;
        // The check works both ways: a row with an example must give a line break on the back, and
        // a row without one must not leave an empty line behind.
        EXPECT_EQ(back.find("<br>") != std::string::npos, !d.example.empty()) << d.digit;
    }
    for (const auto& c : fl::installCards()) {
        if (c.topic == "sym") {
            // The front must carry the marker and no finished drawing, since the card face draws
            // the symbol itself.
            EXPECT_EQ(c.front.find("<svg"), std::string::npos);
            // "in:sym:" is 7 characters long, so the rest is the symbol's id: in:sym:coilFe must
            // contain __SYM:coilFe__. The closing underscores keep coil from matching coilFe.
            EXPECT_NE(c.front.find("__SYM:" + c.id.substr(7) + "__"), std::string::npos);
        }
        if (c.topic == "plan") {
            EXPECT_EQ(c.front.find("<img"), std::string::npos);
            // The prefix "in:plan:" is one character longer, hence 8: in:plan:stik2 must contain
            // __PLAN:stik2__.
            EXPECT_NE(c.front.find("__PLAN:" + c.id.substr(8) + "__"), std::string::npos);
        }
    }
}

// Checks the practice buttons, matched to the tabs by position, and the sizes of the two title
// maps.
TEST(InstallCards, ButtonsAndSections)
{
    // The labels follow the order of installTabs, so moving a tab means moving its label here.
    // They are written out because the wording differs in case from an ordinary title, as in
    // ip-koder.
    const std::vector<std::string> labels = {"Øv ledningsfarver med kort", "Øv ip-koder med kort",
                                             "Øv el-symboler med kort",    "Øv plantegning med kort",
                                             "Øv sikringer med kort",      "Øv måling med kort"};
    // Guards the indexing of installTabs in the loop below.
    ASSERT_EQ(fl::installTabs.size(), labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const std::string html = fl::cardsButtonHtml(fl::installTabs[i]);
        // The link target carries the tab key after cards:, and the closing quote in the searched
        // text ensures that nothing follows the key.
        EXPECT_NE(html.find("href=\"cards:" + fl::installTabs[i] + "\""), std::string::npos);
        EXPECT_NE(html.find(">" + labels[i] + "</a>"), std::string::npos) << html;
    }
    // test is a section with ten cards but has no tab, so it gets no button. This is also why
    // there are seven section titles and six tab titles.
    EXPECT_THROW(fl::cardsButtonHtml("test"), std::out_of_range);
    EXPECT_EQ(fl::installSectionTitles.size(), 7u);
    EXPECT_EQ(fl::installTabTitles.size(), 6u);
}

}  // namespace
