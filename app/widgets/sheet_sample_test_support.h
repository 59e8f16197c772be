#pragma once
// A sheet with every block the views know, written the way producers write them; to be called
// from inside a producer, since it registers a figure and a formula image.

#include <string>

#include "core/html.h"
#include "core/palette.h"
#include "core/registries.h"
#include "core/sheet_card.h"
#include "engine/formula_markup.h"
#include "engine/parser.h"

namespace app::test {

inline std::string sampleFigure(int width, int height)
{
    const std::string w = std::to_string(width), h = std::to_string(height);
    const std::string body = "<rect x=\"20\" y=\"20\" width=\"" + std::to_string(width - 40) + "\" height=\"" +
                             std::to_string(height - 40) +
                             "\" fill=\"none\" stroke=\"#2457d6\" stroke-width=\"3\"/>"
                             "<line x1=\"20\" y1=\"20\" x2=\"" +
                             std::to_string(width - 20) + "\" y2=\"" + std::to_string(height - 20) +
                             "\" stroke=\"#d9480f\" stroke-width=\"3\"/>"
                             "<circle cx=\"" +
                             std::to_string(width / 2) + "\" cy=\"" + std::to_string(height / 2) +
                             "\" r=\"40\" fill=\"#0b7a75\"/>"
                             "<text x=\"40\" y=\"60\" font-size=\"22\" fill=\"" +
                             inkPalette().text + "\">R = 115 Ω</text>";
    return htmlSvgFigure(body, width, height, "Kredsen med de to modstande", width);
}

// Four steps (two stating what is known and sought), a FACIT spoiler with its alternative,
// message boxes, a note, a striped table, a figure, a typeset formula, a block not to be
// printed, and a tile table after the card.
inline fl::SheetText sampleSheetHtml()
{
    const std::string formula = fl::formulaHtml(fl::parseExpr("U/(R_1+R_2)"));
    const fl::SheetText steps = htmlSteps({
        {"Det kender vi", "<p>U = 230 V, R<sub>1</sub> = 40 Ω og R<sub>2</sub> = 75 Ω</p>", fl::StepKind::given},
        {"Det skal vi finde", "<p>Strømmen I i kredsen</p>", fl::StepKind::sought},
        {"Formlen", "<p>I = " + formula + "</p>"},
        {"Sæt tallene ind og regn ud", "<p>I = 230 V / 115 Ω = 2 A</p>"},
    });
    std::string rows;
    const char* const values[][2] = {{"R1", "40 Ω"}, {"R2", "75 Ω"}, {"R i alt", "115 Ω"}, {"I", "2 A"}};
    for (const auto& v : values) rows += std::string("<tr><td>") + v[0] + "</td><td>" + v[1] + "</td></tr>";
    return std::string(
               "<div class=\"card sheet\"><div class=\"crumb\">Formel · Ohms lov</div><h2>Strøm i en "
               "serieforbindelse</h2>") +
           htmlMessageBox("Alle værdier er læst.") + htmlMessageBox("Et eksempel på en fejlbesked.", true) +
           "<div class=\"msg ok-box\">✓ Rigtigt svar</div>"
           "<div class=\"spoiler\"><div class=\"facit\"><span class=\"k\">FACIT</span> &nbsp; I = 2 A</div></div>"
           "<div class=\"spoiler-alt\"><p class=\"hint0\">Facit vises sammen med det sidste trin.</p></div>" +
           steps +
           "<div class=\"note\">Husk: strømmen er den samme overalt i en serieforbindelse.</div>"
           "<h3 class=\"sh\">Tabel</h3><div class=\"tbl\"><table><tr><th>Størrelse</th><th>Værdi</th></tr>" +
           rows + "</table></div>" + sampleFigure(640, 240) +
           "<div class=\"no-print\"><p>Kun på skærmen</p></div></div>"
           "<table width=\"100%\" cellspacing=\"8\" cellpadding=\"10\"><tr>"
           "<td class=\"tile\"><a href=\"go:ohm\"><b>Ohms lov</b><br><span class=\"crumb\">U = R · I</span></a></td>"
           "<td class=\"tile\"><a href=\"go:kreds\"><b>Kredsløb</b><br><span class=\"crumb\">Tegn og "
           "regn</span></a></td>"
           "</tr></table>";
}

}  // namespace app::test
