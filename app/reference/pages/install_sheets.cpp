/*
 * Writes the HTML of the installation page's six sheets. installSheetHtml picks the sheet by tab
 * key; each sheet function joins cards made of a heading, a hint, figures, a table and bullets,
 * taking fixed prose from installtext and data from the fl tables. Small helpers keep the markup
 * alike, and the texts go in as ready HTML without escaping. Links carry the page's actions: "ip:"
 * looks up a code, "cards:" opens a deck and "go:" leads to another page. Only the IP sheet
 * depends on input, the text of the page's field.
 */
#include "reference/pages/install_sheets.h"

#include "core/format.h"
#include "core/html.h"
#include "core/palette.h"
#include "core/registries.h"
#include "core/strings.h"
#include "reference/content/conductor_colours.h"
#include "reference/content/install_cards.h"
#include "reference/content/ip_codes.h"
#include "reference/content/meter_placement.h"
#include "reference/content/network_cable.h"
#include "reference/content/symbols.h"
#include "reference/pages/install_texts.h"

#include <algorithm>
#include <vector>

namespace app {

namespace {

using namespace installtext;

// The title is taken as markup, which lets the impedance heading carry its subscript. A plain "<"
// or "&" has to arrive as an entity.
std::string heading(const std::string& title)
{
    return "<h3 class=\"sh\">" + title + "</h3>";
}
std::string hint0(const std::string& text)
{
    return "<p class=\"hint0\">" + text + "</p>";
}

// The length is deduced from the array, so a note can be added to a list without changing a count.
// It needs the array itself: a pointer to the first note would not match.
template <std::size_t N>
std::string bulletList(const char* const (&items)[N])
{
    std::string html = "<ul>";
    for (const char* item : items) html += std::string("<li>") + item + "</li>";
    return html + "</ul>";
}

// A head over its column's cells: a column of left-aligned cells (leftColumns) gets a left-aligned
// head, the others stay right-aligned like their numbers.
std::string headerRow(const std::vector<std::string>& cells, const std::vector<std::size_t>& leftColumns = {})
{
    std::string html = "<tr>";
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Columns count from 0: {1, 2} turns the second and third heads to the left. The body
        // cells in those columns must use leftCell, or head and cells part ways.
        const bool left = std::find(leftColumns.begin(), leftColumns.end(), i) != leftColumns.end();
        html += (left ? "<th style=\"text-align:left\">" : "<th>") + cells[i] + "</th>";
    }
    return html + "</tr>";
}

// The partner of headerRow's leftColumns. It is a plain pointer, so an expression that begins with
// it needs a std::string to join to.
const char* const leftCell = "<td style=\"text-align:left\">";

// Lays the symbols out three to a row in the order of the list; an empty list gives a table
// without rows.
std::string symbolGrid(const std::vector<fl::SymbolInfo>& symbols)
{
    // The border takes the ink palette's line colour, not the current theme's. In the dark theme
    // the colour is exchanged only when the sheet makes its text for display.
    const std::string cellStart =
        "<td style=\"vertical-align:top;border:1px solid " + inkPalette().line + "\" width=\"33%\">";
    std::string html = "<table width=\"100%\" cellpadding=\"8\">";
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        if (i % 3 == 0) html += "<tr>";
        const fl::SymbolInfo& s = symbols[i];
        // The picture is its own centred paragraph.
        html += cellStart + fl::planSymbolSvg(s.body, 150) + "<p><b>" + s.name + "</b></p><p class=\"crumb\">" +
                s.description + "</p></td>";
        // Closes the row after its third cell or after the last symbol. With 16 symbols, index 15
        // both opens and closes the last row.
        if (i % 3 == 2 || i + 1 == symbols.size()) html += "</tr>";
    }
    return html + "</table>";
}

}  // namespace

std::string installSheetHtml(const std::string& tab, const std::string& ipText)
{
    // These two sheets go out without the general word breaking; the colour sheet applies it
    // itself, to the cells of its PoE table only.
    if (tab == "farve") return colourSheetHtml();
    if (tab == "ip") return ipSheetHtml(ipText);
    // Long words in the tables' narrow cells break where a word may.
    if (tab == "plan") return withWordBreaks(planSheetHtml());
    if (tab == "sikring") return withWordBreaks(fuseSheetHtml());
    if (tab == "maal") return withWordBreaks(measureSheetHtml());
    // The fallback for "sym" and for any key that is not a tab, such as an old one left in the
    // store.
    return withWordBreaks(symbolSheetHtml());
}

std::string ipDigitRowHtml(const std::string& first, const std::string& second, int which, const fl::IpDigit& row)
{
    // A row's link replaces its own digit and keeps the other. With IP44 current, row 6 of the
    // first table links to IP64 and row 5 of the second to IP45.
    const std::string code = which == 1 ? "IP" + row.digit + second : "IP" + first + row.digit;
    // An X equals no row's digit, so the table of a digit that is not given stays unmarked.
    const bool marked = row.digit == (which == 1 ? first : second);
    // The same link wraps the digit and the description, so either text can be pressed.
    const std::string href = "<a href=\"ip:" + code + "\">";
    std::string html = marked ? "<tr class=\"calc\">" : "<tr>";
    html += "<td>" + href + "<b>" + row.digit + "</b></a></td>" + leftCell + href + row.protection + "</a>";
    // The second cell is still open here, so that the example joins it; the return closes both
    // cell and row.
    if (!row.example.empty()) html += " <span class=\"crumb\">– " + row.example + "</span>";
    return html + "</td></tr>";
}

std::string ipSheetHtml(const std::string& ipText)
{
    std::vector<fl::IpCodeParts> codes;
    // codes may be read only when this succeeds; each use below is guarded by ok.
    const bool ok = fl::parseIpCode(ipText, codes);
    std::string html = "<div class=\"card\">";
    // An empty or blank field shows neither a result nor an error, just the explanation and the
    // tables.
    if (!trim(ipText).empty()) {
        if (!ok)
            html += htmlMessageBox(
                "Skriv en IP-kode som IP44, IPX4, IP2X eller IP65 (første ciffer 0–6, andet ciffer 0–9).", true);
        else
            html += fl::ipCodeHtml(codes);
    }
    html += std::string("<p class=\"crumb\">") + ipCrumb + "</p></div>";

    // The tables follow the first code when the text holds more than one. After a failed parse
    // both digits are X: no row is marked, and the links become IP0X, IPX0 and so on.
    const std::string first = ok ? codes.front().first : "X";
    const std::string second = ok ? codes.front().second : "X";
    // An outer table without borders sets the two digit tables side by side, each in a card of its
    // own. The tags opened here are closed in three steps, after each loop.
    html += "<table width=\"100%\"><tr><td style=\"vertical-align:top;border:0\"><div class=\"card\">" +
            heading("1. ciffer – faste genstande og støv") + "<table>";
    for (const fl::IpDigit& d : fl::ipFirstDigits) html += ipDigitRowHtml(first, second, 1, d);
    html += "</table></div></td><td style=\"vertical-align:top;border:0\"><div class=\"card\">" +
            heading("2. ciffer – vand") + "<table>";
    for (const fl::IpDigit& d : fl::ipSecondDigits) html += ipDigitRowHtml(first, second, 2, d);
    html += "</table></div></td></tr></table>";

    html += "<div class=\"card\">" + heading("Typisk brug") + "<table>";
    // Plain text, not links: only the digit tables above look a code up.
    for (const auto& [code, use] : fl::ipCommonCodes)
        html += "<tr><td><b>" + code + "</b></td>" + leftCell + use + "</td></tr>";
    html += "</table>" + bulletList(ipNotes) + "<p class=\"crumb\">" + ipRulesCrumb + "</p>" +
            fl::cardsButtonHtml("ip") + "</div>";
    return html;
}

std::string colourSheetHtml()
{
    std::string html = "<div class=\"card\">" + heading("Ledernes farver") +
                       fl::figureImg(fl::cableFigureHtml(), 680, 262, 680) + "<div class=\"tbl\"><table>" +
                       headerRow({"Leder", "Navn", "Farve"}, {1, 2});
    for (const fl::ConductorInfo& c : fl::conductorCodes) {
        // "pen" is not looked up as a colour of its own: the conductor gets a green-yellow swatch
        // followed by a light blue one.
        const std::string swatch = c.swatchKey == "pen"
                                       ? fl::powerColourSwatch("gy", 34) + fl::powerColourSwatch("blå", 14)
                                       : fl::powerColourSwatch(c.swatchKey, 34);
        html += "<tr><td><b>" + c.code + "</b></td>" + leftCell + c.function + "</td>" + leftCell + swatch + " " +
                c.colourText + "</td></tr>";
    }
    html +=
        "</table></div>" + hint0("<b>Enfaset:</b> fase (L) brun, nul (N) lyseblå og jord (PE) grøn-gul.") + "</div>";

    // The pair of each pin, by position: index 0 is pin 1. Pins 3 and 6 share the green pair, as
    // pins 4 and 5 lie between them. The colours named are those of T-568B.
    static const char* const pairs[] = {"2 (orange)", "2 (orange)", "3 (grøn)", "1 (blå)",
                                        "1 (blå)",    "3 (grøn)",   "4 (brun)", "4 (brun)"};
    int rj45Width = 0, rj45Height = 0;
    // Must run before the figureImg call, as a statement of its own: it fills in the width and
    // height that are passed there, and the order in which arguments are evaluated is not fixed.
    const std::string rj45 = fl::rj45Html(&rj45Width, &rj45Height);
    html += "<div class=\"card\">" + heading("Netværkskabel (Cat 5e / Cat 6) – RJ45-stik") + hint0(rj45Hint) +
            fl::figureImg(rj45, rj45Width, rj45Height, rj45Width) + "<div class=\"tbl\"><table>" +
            headerRow({"Ben", "T-568B", "T-568A", "Par"}, {1, 2, 3});
    // Both pin lists are read with at(), so a list shorter than eight throws instead of reading
    // past its end.
    for (std::size_t i = 0; i < 8; ++i) {
        const std::string& b = fl::t568bPins.at(i);
        const std::string& a = fl::t568aPins.at(i);
        html += "<tr><td><b>" + intToString(static_cast<int>(i) + 1) + "</b></td>" + leftCell +
                fl::netColourSwatch(b, 34) + " " + fl::netColourLabel(b) + "</td>" + leftCell +
                fl::netColourSwatch(a, 34) + " " + fl::netColourLabel(a) + "</td>" + leftCell + pairs[i] + "</td></tr>";
    }
    html += "</table></div>" + bulletList(rj45Notes) + "</div>";

    // Four columns, so that each word keeps to its line in a narrow window with large text.
    static const char* const poeRows[4][4] = {
        {"<b>802.3af</b> (2003)<br>PoE, Type 1", "15,4 W / 12,95 W", "2 par (Mode A eller B)",
         "IP-telefon, lille kamera, sensor"},
        {"<b>802.3at</b> (2009)<br>PoE+, Type 2", "30 W / 25,5 W", "2 par (Mode A eller B)",
         "Accesspoint, PTZ-kamera med varme"},
        {"<b>802.3bt</b> (2018)<br>PoE++, Type 3", "60 W / 51 W", "4 par (alle 8 ben)",
         "Videokonference, større kameraer"},
        {"<b>802.3bt</b> (2018)<br>PoE++, Type 4", "90 W / 71 W", "4 par (alle 8 ben)",
         "Bærbare, skærme, LED-belysning"},
    };
    html += "<div class=\"card\">" + heading("PoE – strøm i netværkskablet") + hint0(poeHint) +
            fl::figureImg(fl::poeHtml(), 680, fl::poeHeight, 680) + "<p class=\"figcap\">" + fl::poePolarityNote +
            "</p>" + "<div class=\"tbl\"><table>" +
            headerRow({"Standard", "Effekt fra switchen / til udstyret", "Par i brug", "Typisk udstyr"}, {0, 3});
    for (const auto& row : poeRows) {
        html += "<tr>";
        // Columns 0 and 3 are the ones named in the headerRow call above; change both together.
        // The breaks go in cell by cell, because this sheet skips the general word breaking.
        for (int c = 0; c < 4; ++c)
            html += std::string(c == 0 || c == 3 ? leftCell : "<td>") + withWordBreaks(row[c]) + "</td>";
        html += "</tr>";
    }
    html += "</table></div>" + bulletList(poeNotes) + "</div>";

    html += "<div class=\"card\">" + heading("Godt at vide") + bulletList(colourNotes) + fl::cardsButtonHtml("farve") +
            "</div>";
    return html;
}

std::string symbolSheetHtml()
{
    // The grid holds whatever symbolLibrary holds; a test counts 24 cells in 8 rows, so a new
    // symbol changes its numbers.
    return "<div class=\"card\">" + heading("El-symboler (europæiske, IEC 60617)") + hint0(symbolHint) +
           symbolGrid(fl::symbolLibrary) + fl::cardsButtonHtml("sym") + "</div>";
}

std::string planSheetHtml()
{
    // Uses the same grid as the electrical symbols, with notes on reading a plan between the grid
    // and the card button.
    return "<div class=\"card\">" + heading("Installationssymboler på plantegningen") + hint0(planHint) +
           symbolGrid(fl::planSymbols) + bulletList(planNotes) + fl::cardsButtonHtml("plan") + "</div>";
}

std::string fuseSheetHtml()
{
    std::string html =
        "<div class=\"card\">" + heading("Automatsikringer – karakteristik B, C og D") + hint0(mcbHint) +
        "<div class=\"tbl\"><table>" +
        headerRow({"Type", "Magnetisk udløsning", "I<sub>a</sub> til hurtig udkobling", "Bruges til"}, {3});
    // The limits are shown as whole numbers; the cast drops any fraction instead of rounding it.
    for (const fl::FuseCharacteristic& f : fl::fuseCharacteristics)
        html += "<tr><td><b>" + f.letter + "</b></td><td>" + intToString(static_cast<int>(f.tripMin)) + "–" +
                intToString(static_cast<int>(f.tripMax)) + " × I<sub>n</sub></td><td>" + f.k + " × I<sub>n</sub></td>" +
                leftCell + f.typicalUse + "</td></tr>";
    html += "</table></div>" + hint0(iaHint) + "</div>";

    html += "<div class=\"card\">" + heading("Største sløjfeimpedans Z<sub>s</sub> ved 230 V") + hint0(zsHint) +
            "<div class=\"tbl\"><table>" +
            headerRow({"I<sub>n</sub>", "B (5 × I<sub>n</sub>)", "C (10 × I<sub>n</sub>)", "D (20 × I<sub>n</sub>)"});
    // Rated currents down, trip multiples across. The inner list must keep the order of the heads
    // B, C and D.
    for (int current : {6, 10, 13, 16, 20, 25, 32, 40}) {
        html += "<tr><td><b>" + intToString(current) + " A</b></td>";
        for (int multiple : {5, 10, 20})
            html += "<td>" + formatQuantity(230.0 / (static_cast<double>(current) * multiple), "Ω") + "</td>";
        html += "</tr>";
    }
    // Leads on from the table to the two calculators behind its formula and to the page on testing
    // an installation.
    html +=
        "</table></div><p><a class=\"chip\" href=\"go:instZs\">→ Udregner: Z<sub>s</sub> = U<sub>0</sub> / "
        "I<sub>a</sub></a> &nbsp; <a class=\"chip\" href=\"go:instIa\">→ Udregner: I<sub>a</sub> = k · "
        "I<sub>n</sub></a> &nbsp; <a class=\"chip\" href=\"go:insttest\">→ Test af installation</a></p></div>";

    html += "<div class=\"card\">" + heading("Smeltesikringer (D-sikringer og NH)") + "<p>" + meltHint +
            "</p><div class=\"tbl\"><table>" + headerRow({"D-sikring", "Farve"}, {1});
    // A row a fuse: eleven columns would break the colour names in a narrow window.
    for (const fl::FuseColour& f : fl::dFuseColours)
        html += "<tr><td><b>" + intToString(f.ratedCurrent) + "&nbsp;A</b></td>" + leftCell + f.colour + "</td></tr>";
    html += "</table></div></div>";

    html += "<div class=\"card\">" + heading("Godt at vide") + bulletList(fuseNotes) + fl::cardsButtonHtml("sikring") +
            "</div>";
    return html;
}

std::string measureSheetHtml()
{
    // Each row has four cells in the order of the heads below. They hold markup, and the whole
    // sheet later goes through withWordBreaks.
    static const char* const rows[6][4] = {
        {"<b>V~</b> vekselspænding", "parallelt over det, du måler over", "COM + VΩ",
         "230 V i stikkontakten er AC – V= viser 0 V."},
        {"<b>V=</b> jævnspænding", "parallelt, rød på plus", "COM + VΩ",
         "Minus foran tallet = ledningerne er byttet. Batterier, biler, solceller, 24 V-styring."},
        {"<b>A</b> strøm", "i serie – kredsen brydes, og instrumentet sættes ind i bruddet", "COM + mA eller 10 A",
         "Aldrig parallelt: det er en kortslutning, og instrumentets sikring springer. Flyt ledningen tilbage til "
         "VΩ bagefter."},
        {"<b>Ω</b> modstand", "over komponenten, taget ud af kredsen", "COM + VΩ",
         "Kun spændingsløst. Parallelle veje måles med. OL = uendelig (åben)."},
        {"<b>Kontinuitet</b> (bip)", "over ledningen eller sikringen", "COM + VΩ",
         "Bipper under ca. 30–50 Ω. God til at finde en knækket leder eller en sprunget sikring – spændingsløst."},
        {"<b>Diode</b>", "rød på anode, sort på katode", "COM + VΩ",
         "Viser ca. 0,6 V i lederetningen og OL den anden vej."},
    };
    std::string html = "<div class=\"card\">" + heading("Multimeteret") + hint0(meterHint) +
                       fl::meterPlacementFigure() + "<div class=\"tbl\"><table>" +
                       headerRow({"Funktion", "Sættes", "Bøsninger", "Husk"}, {1, 3});
    for (const auto& row : rows) {
        html += "<tr>";
        // Columns 1 and 3 hold sentences and stand to the left, in step with headerRow's {1, 3}.
        for (int c = 0; c < 4; ++c) html += std::string(c == 1 || c == 3 ? leftCell : "<td>") + row[c] + "</td>";
        html += "</tr>";
    }
    html += "</table></div></div>";
    html += "<div class=\"card\">" + heading("Måleområde og målekategori (CAT)") + bulletList(rangeNotes) + "</div>";
    html += "<div class=\"card\">" + heading("Tangamperemeter") + "<p>" + clampText + "</p></div>";
    html += "<div class=\"card\">" + heading("Spændingstester og spændingsløshed") + "<p>" + testerText + "</p></div>";
    // The tab's closing card: its heading is the text by which a test recognises this sheet, and
    // it carries the tab's one card button.
    html += "<div class=\"card\">" + heading("Klassiske fejl") + bulletList(mistakes) + fl::cardsButtonHtml("maal") +
            "</div>";
    return html;
}

}  // namespace app
